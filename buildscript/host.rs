//! The host: the machine that runs the compiler, and so the macro. A proc
//! macro and its build script are always built for it, whatever `--target`
//! the user builds for, so cargo's `TARGET` and `CARGO_CFG_TARGET_*`
//! describe it.

pub struct Host {
    /// Its triple, such as `x86_64-unknown-linux-gnu`.
    pub triple: String,
    pub os: String,
    pub env: String,
    pub vendor: String,
    pub arch: String,
    /// `64` or `32`.
    pub pointer_width: String,
    /// `little` or `big`.
    pub endian: String,
}

impl Host {
    pub fn from_cargo() -> Host {
        Host {
            triple: super::var("TARGET"),
            os: super::var("CARGO_CFG_TARGET_OS"),
            env: super::var("CARGO_CFG_TARGET_ENV"),
            vendor: super::var("CARGO_CFG_TARGET_VENDOR"),
            arch: super::var("CARGO_CFG_TARGET_ARCH"),
            pointer_width: super::var("CARGO_CFG_TARGET_POINTER_WIDTH"),
            endian: super::var("CARGO_CFG_TARGET_ENDIAN"),
        }
    }
}
