//! MSVC hosts build the core through the `cc` crate, which finds `cl.exe`
//! (or clang-cl) and its environment the way Visual Studio installs them.

use super::compiler::{self, Family, Host};

/// MSVC's `/O1` optimises for size; `/O2` is its ordinary optimised build.
pub const OPT_LEVEL: u32 = 2;

/// Sets up `build` for the core and returns the family of the compiler `cc`
/// found. The standard and the optimisation level go through `cc`'s own
/// settings, which spell them for that compiler, and so does the warning
/// level (`-W4` for MSVC).
pub fn configure(build: &mut cc::Build, host: Host) -> Result<Family, cc::Error> {
    build
        .cpp(true)
        .std(compiler::STANDARD)
        .opt_level(OPT_LEVEL)
        .debug(false)
        .warnings(true);
    let tool = build.try_get_compiler()?;
    let family = if tool.is_like_clang_cl() {
        Family::ClangCl
    } else if tool.is_like_msvc() {
        Family::Msvc
    } else {
        // clang++ with the GNU driver, targeting MSVC's ABI.
        Family::Gnu
    };
    for flag in compiler::compile_flags(family, host, None) {
        build.flag(&flag);
    }
    Ok(family)
}
