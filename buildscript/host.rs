//! The host: the machine that runs the compiler, and so the macro. A proc
//! macro and its build script are always built for it, whatever `--target`
//! the user builds for, so cargo's `TARGET` and `CARGO_CFG_TARGET_*`
//! describe it.

#[derive(Clone, Copy)]
pub struct Host {
    /// Its triple, such as `x86_64-unknown-linux-gnu`.
    pub triple: &'static str,
    pub os: &'static str,
    pub env: &'static str,
    pub vendor: &'static str,
    pub arch: &'static str,
    /// `64` or `32`.
    pub pointer_width: &'static str,
    /// `little` or `big`.
    pub endian: &'static str,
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
