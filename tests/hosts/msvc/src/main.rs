//! An MSVC host's build of the core, as the crate's build script runs it:
//! buildscript/msvc.rs's `build` over the units of core/units/, reading
//! cargo's variables as there (`TARGET`, `HOST`, `OUT_DIR`, every form of
//! `CXX`, `CXXFLAGS`, `AR` and `ARFLAGS`); with `CC_ENABLE_DEBUG_OUTPUT` set,
//! cc prints each command it runs. Exits 2 with the reason when there is no
//! compiler to run, 1 on any other failure.

#[path = "../../../../buildscript/msvc.rs"]
mod msvc;

use std::process::exit;

fn main() {
    let folder = concat!(env!("CARGO_MANIFEST_DIR"), "/../../../core/units");
    let mut units = Vec::new();
    for entry in std::fs::read_dir(folder).unwrap_or_else(|e| panic!("{folder}: {e}")) {
        let path = entry.unwrap().path();
        if path.extension().is_some_and(|e| e == "cpp") {
            units.push(path.to_string_lossy().into_owned());
        }
    }
    units.sort();
    match msvc::build(&units) {
        Ok(()) => {}
        Err(msvc::Failure::NoCompiler(found)) => {
            eprintln!("no compiler: {found}");
            exit(2);
        }
        Err(msvc::Failure::Cc(e)) => {
            eprintln!("cannot build the C++ core: {e}");
            exit(1);
        }
    }
}
