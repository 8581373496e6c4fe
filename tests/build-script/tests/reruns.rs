//! Cargo reruns the build when a file the units compile changes, and for
//! nothing else beside them: each unit and every file it includes, as the
//! compiler itself lists them, and not the core's tests.

mod common;

use std::collections::BTreeSet;
use std::path::{Path, PathBuf};
use std::process::Command;

use common::*;

/// The files the build script names in `rerun-if-changed` for `crate_dir`.
fn reruns(crate_dir: &Path) -> BTreeSet<PathBuf> {
    let output = build_script(crate_dir, LINUX, &[]).output().unwrap();
    assert!(output.status.success(), "{}", text(&output.stderr));
    text(&output.stdout)
        .lines()
        .filter_map(|line| line.strip_prefix("cargo:rerun-if-changed="))
        .map(|path| Path::new(path).canonicalize().unwrap())
        .collect()
}

fn write(dir: &Path, file: &str, text: &str) {
    let path = dir.join(file);
    std::fs::create_dir_all(path.parent().unwrap()).unwrap();
    std::fs::write(path, text).unwrap();
}

#[test]
fn a_rerun_for_each_file_the_units_include_and_none_other() {
    let dir = fixture(
        "reruns",
        "#include \"../a.h\"\n#include <cstddef>\nint big() { return a(); }\n",
        "#include \"../b.cpp\"  // a comment after it\n#include \"../a.h\"\n",
    );
    let core = dir.join("core");
    // a.h reaches sub/c.h, which reaches a.h again; the rest is never compiled.
    write(
        &core,
        "a.h",
        "#pragma once\n#include \"sub/c.h\"\ninline int a() { return c(); }\n",
    );
    write(
        &core,
        "sub/c.h",
        "#pragma once\n#include \"../a.h\"\ninline int c() { return 1; }\n",
    );
    write(
        &core,
        "b.cpp",
        "#include \"a.h\"\nint b() { return a(); }\n",
    );
    write(&core, "unused.h", "#error \"never compiled\"\n");
    write(&core, "tests/a_test.cpp", "#include \"../a.h\"\n");
    let expected: BTreeSet<PathBuf> = [
        "units/big_unsigned.cpp",
        "units/core.cpp",
        "a.h",
        "sub/c.h",
        "b.cpp",
    ]
    .iter()
    .map(|file| core.join(file).canonicalize().unwrap())
    .collect();
    assert_eq!(reruns(&dir), expected);
}

/// What `g++ -MM` reads for each unit of the crate's own core: the files it
/// opens, less the system's headers.
fn compiler_reads(core: &Path) -> BTreeSet<PathBuf> {
    let mut files = BTreeSet::new();
    for unit in ["big_unsigned", "core"] {
        let output = Command::new(require("g++"))
            .args(["-std=c++17", "-MM"])
            .arg(core.join(format!("units/{unit}.cpp")))
            .output()
            .unwrap();
        assert!(output.status.success(), "{}", text(&output.stderr));
        let rule = text(&output.stdout);
        let (_, prerequisites) = rule.split_once(':').unwrap();
        for path in prerequisites
            .split_whitespace()
            .filter(|word| *word != "\\")
        {
            files.insert(Path::new(path).canonicalize().unwrap());
        }
    }
    files
}

#[test]
fn the_crates_own_units_rerun_for_what_the_compiler_reads() {
    let core = repo().join("core");
    let reruns = reruns(&repo());
    assert_eq!(reruns, compiler_reads(&core));
    assert!(!reruns
        .iter()
        .any(|path| path.starts_with(core.join("tests"))));
}
