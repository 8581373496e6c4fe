//! MSVC hosts build the core through the `cc` crate, which finds `cl.exe`
//! (or clang-cl) and its environment the way Visual Studio installs them.

use std::ffi::OsStr;
use std::path::Path;

/// Why `cc` cannot build the core.
#[derive(Debug)]
pub enum Failure {
    /// What `cc` would run is not there: why, for the one-line message.
    NoCompiler(String),
    /// Any other error, as `cc` gives it.
    Cc(cc::Error),
}

/// Builds the core's `units` into the static library `quorvan_core` in
/// `OUT_DIR`, printing cargo's instructions to link it, or says why it
/// cannot: the whole of an MSVC host's build, from `cc`'s configuration to
/// the archive.
pub fn build(units: &[String]) -> Result<(), Failure> {
    let mut build = cc::Build::new();
    configure(&mut build)?;
    for unit in units {
        build.file(unit);
    }
    build.try_compile("quorvan_core").map_err(Failure::Cc)
}

/// Sets up `build` for the core, or says why it cannot be built. The
/// standard, the optimisation level (`/O2`, MSVC's ordinary optimised build;
/// its `/O1` optimises for size) and the warning level (`-W4`) go through
/// `cc`'s own settings, which spell them for the compiler it finds. Beyond
/// them, for `cl.exe` and clang-cl: no exceptions (`/EHs-c-`, with the
/// standard headers told so) and no RTTI, as the core uses neither and so
/// needs no C++ runtime; standard conformance and UTF-8 sources.
pub fn configure(build: &mut cc::Build) -> Result<(), Failure> {
    build
        .cpp(true)
        .std("c++17")
        .opt_level(2)
        .debug(false)
        .warnings(true);
    // cc's answers are asked of a quiet copy: when there is no compiler,
    // the reason is the build's whole output, and cc's probes of clang-cl
    // print warnings that are not the build's. The copy shares cc's cache of
    // what it found.
    let mut probe = build.clone();
    probe.cargo_metadata(false).cargo_warnings(false);
    let compiler = probe.try_get_compiler().map_err(Failure::Cc)?;
    // With no Visual Studio found, cc falls back to a bare `cl.exe` and
    // fails only when it runs it.
    let program = compiler.path();
    if !runnable(program, std::env::var_os("PATH").as_deref()) {
        let found = if program.components().count() > 1 {
            format!("found none ({} is not there)", program.display())
        } else {
            format!(
                "found none (no {} on PATH or in a Visual Studio installation)",
                program.display()
            )
        };
        return Err(Failure::NoCompiler(found));
    }
    // clang-cl's archiver, llvm-lib, cc finds by asking clang-cl
    // `--print-search-dirs`, which it refuses: found once, quietly, and
    // kept, unless keeping the program alone would lose arguments that `AR`
    // gave it (cc adds `ARFLAGS` to whichever archiver it runs). Visual
    // Studio's lib.exe is left to cc, which runs it in an environment of its
    // own.
    if compiler.is_like_clang_cl() {
        if let Ok(found) = probe.try_get_archiver() {
            let program = Path::new(found.get_program());
            let llvm_lib = program
                .file_stem()
                .is_some_and(|stem| stem.eq_ignore_ascii_case("llvm-lib"));
            let mut kept = probe.clone();
            kept.archiver(program);
            let same = kept
                .try_get_archiver()
                .is_ok_and(|kept| kept.get_args().eq(found.get_args()));
            if llvm_lib && same {
                build.archiver(program);
            }
        }
    }
    if compiler.is_like_msvc() {
        build
            .flag("/EHs-c-")
            .define("_HAS_EXCEPTIONS", "0")
            .flag("/GR-")
            .flag("/permissive-")
            .flag("/utf-8");
    }
    Ok(())
}

/// Whether `program`, as `cc` names it, is a file to run: a path with a
/// folder as it stands, a bare name in one of the folders of `path`; either
/// with `.exe` added when it has no extension, as Windows looks for it.
pub fn runnable(program: &Path, path: Option<&OsStr>) -> bool {
    let exists = |candidate: &Path| {
        candidate.is_file()
            || (candidate.extension().is_none() && candidate.with_extension("exe").is_file())
    };
    if program.components().count() > 1 {
        return exists(program);
    }
    let Some(path) = path else {
        return false;
    };
    for folder in std::env::split_paths(path) {
        if exists(&folder.join(program)) {
            return true;
        }
    }
    false
}
