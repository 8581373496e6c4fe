//! MSVC hosts build the core through the `cc` crate, which finds `cl.exe`
//! (or clang-cl) and its environment the way Visual Studio installs them.

/// Sets up `build` for the core, or says why no compiler can be had. The
/// standard, the optimisation level (`/O2`, MSVC's ordinary optimised build;
/// its `/O1` optimises for size) and the warning level (`-W4`) go through
/// `cc`'s own settings, which spell them for the compiler it finds. Beyond
/// them, for `cl.exe` and clang-cl: no exceptions (`/EHs-c-`, with the
/// standard headers told so) and no RTTI, as the core uses neither and so
/// needs no C++ runtime; standard conformance and UTF-8 sources.
pub fn configure(build: &mut cc::Build) -> Result<(), cc::Error> {
    build
        .cpp(true)
        .std("c++17")
        .opt_level(2)
        .debug(false)
        .warnings(true);
    if build.try_get_compiler()?.is_like_msvc() {
        build
            .flag("/EHs-c-")
            .define("_HAS_EXCEPTIONS", "0")
            .flag("/GR-")
            .flag("/permissive-")
            .flag("/utf-8");
    }
    Ok(())
}
