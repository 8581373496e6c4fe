//! Compiles the C++ core into a static library linked into the macro crate.
//!
//! The list of sources and the compiler flags live in `core/sources.txt` and
//! `core/flags.txt`, which the unit-test build (CMake) reads too. The core is
//! built optimised whatever the profile: it runs inside every debug build of
//! every crate that uses the macros.

use std::fs;
use std::path::Path;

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
    for source in lines(&core.join("sources.txt")) {
        build.file(core.join(source));
    }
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
