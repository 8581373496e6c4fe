//! Compiles the core as one translation unit and links the C++ run-time
//! statically, as the macro crate's build script does for windows-gnu
//! hosts: cc's default would link libstdc++ as a DLL, which is not beside
//! the compiler when it loads the macro.

use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;

fn main() {
    let manifest_dir =
        PathBuf::from(std::env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets it"));
    let core = manifest_dir.join("../../core");
    let out_dir = PathBuf::from(std::env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));

    let mut unity = String::new();
    let sources =
        fs::read_to_string(core.join("sources.txt")).expect("cannot read core/sources.txt");
    for source in sources.lines().map(str::trim) {
        if !source.is_empty() && !source.starts_with('#') {
            unity.push_str(&format!("#include \"{source}\"\n"));
        }
    }
    let unity_path = out_dir.join("quorvan_core.cpp");
    fs::write(&unity_path, unity).expect("cannot write the core's translation unit");

    let mut build = cc::Build::new();
    build
        .cpp(true)
        .std("c++17")
        .opt_level(2)
        .debug(false)
        .include(&core)
        .file(&unity_path)
        // No `cargo:rustc-link-lib=stdc++` from cc: that is the DLL.
        .cpp_link_stdlib(None);
    build.compile("quorvan_core");

    // The static libstdc++ lives in the compiler's own library folder.
    let compiler = build.get_compiler();
    let printed = Command::new(compiler.path())
        .arg("-print-file-name=libstdc++.a")
        .output()
        .expect("cannot run the C++ compiler");
    let archive = PathBuf::from(String::from_utf8(printed.stdout).expect("a path").trim());
    assert!(
        archive.is_absolute(),
        "{} found no libstdc++.a",
        compiler.path().display()
    );
    let dir = archive.parent().unwrap_or(Path::new("."));
    println!("cargo:rustc-link-search=native={}", dir.display());
    println!("cargo:rustc-link-lib=static=stdc++");
    println!("cargo:rerun-if-changed={}", core.display());
}
