//! Compiles the C++ core into a static library linked into the macro crate.
//!
//! The list of sources and the compiler flags live in `core/sources.txt` and
//! `core/flags.txt`, which the unit-test build (CMake) reads too. The core is
//! built optimised whatever the profile: it runs inside every debug build of
//! every crate that uses the macros.
//!
//! The sources are compiled as one translation unit that includes them all:
//! the standard headers are parsed once instead of once per file, which
//! takes about two seconds off every cold build of a user crate, and no
//! parallel compile (with its extra build dependencies) is needed. The unit
//! tests still build each source on its own.

use std::fs;
use std::path::{Path, PathBuf};

fn lines(path: &Path) -> Vec<String> {
    println!("cargo:rerun-if-changed={}", path.display());
    fs::read_to_string(path)
        .unwrap_or_else(|e| panic!("cannot read {}: {e}", path.display()))
        .lines()
        .map(str::trim)
        .filter(|line| !line.is_empty() && !line.starts_with('#'))
        .map(String::from)
        .collect()
}

fn main() {
    let core = Path::new("core");
    let mut build = cc::Build::new();
    build.cpp(true).opt_level(2).debug(false).warnings(false);
    for flag in lines(&core.join("flags.txt")) {
        build.flag(&flag);
    }
    // The sources are found through the include path, so the generated file
    // holds no platform-specific paths.
    let mut unity = String::new();
    for source in lines(&core.join("sources.txt")) {
        assert!(core.join(&source).is_file(), "core/{source} is missing");
        unity.push_str(&format!("#include \"{source}\"\n"));
    }
    let manifest_dir =
        PathBuf::from(std::env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets it"));
    let out_dir = PathBuf::from(std::env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    let unity_path = out_dir.join("quorvan_core.cpp");
    fs::write(&unity_path, unity).expect("cannot write the core's translation unit");
    build.file(&unity_path).include(manifest_dir.join(core));
    for entry in fs::read_dir(core).expect("cannot list core/") {
        let path = entry.expect("cannot list core/").path();
        if matches!(
            path.extension().and_then(|e| e.to_str()),
            Some("h" | "cpp" | "inc")
        ) {
            println!("cargo:rerun-if-changed={}", path.display());
        }
    }
    build.compile("quorvan_core");
}
