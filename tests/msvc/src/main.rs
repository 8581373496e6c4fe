//! Builds the core as the crate's build script does on an MSVC host: `cc`
//! configured by buildscript/msvc.rs, reading cargo's variables as there
//! (`TARGET`, `HOST`, `OUT_DIR`, every form of `CXX` and `CXXFLAGS`), and
//! the units of core/units/ compiled and archived by `cc`. Prints the
//! compiler's command line, one word a line, before compiling. Exits 2 with
//! the reason when there is no compiler to run, 1 on any other failure.

#[path = "../../../buildscript/msvc.rs"]
mod msvc;

use std::process::exit;

fn main() {
    let mut build = cc::Build::new();
    match msvc::configure(&mut build) {
        Ok(()) => {}
        Err(msvc::Failure::NoCompiler(found)) => {
            eprintln!("no compiler: {found}");
            exit(2);
        }
        Err(msvc::Failure::Cc(e)) => {
            eprintln!("cc: {e}");
            exit(1);
        }
    }
    let compiler = build.get_compiler();
    println!("{}", compiler.path().display());
    for arg in compiler.args() {
        println!("{}", arg.to_string_lossy());
    }
    let units = concat!(env!("CARGO_MANIFEST_DIR"), "/../../core/units");
    let mut sources: Vec<_> = std::fs::read_dir(units)
        .unwrap_or_else(|e| panic!("{units}: {e}"))
        .map(|entry| entry.unwrap().path())
        .filter(|path| path.extension().is_some_and(|e| e == "cpp"))
        .collect();
    sources.sort();
    build.files(sources);
    if let Err(e) = build.try_compile("quorvan_core") {
        eprintln!("cannot build the C++ core: {e}");
        exit(1);
    }
}
