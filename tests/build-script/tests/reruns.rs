//! Cargo reruns the build when a file the units compile changes, and not
//! for the core's C++ tests (tests/core).

mod common;

use std::path::{Path, PathBuf};
use std::process::Command;

use common::user_crate::*;
use common::*;

/// The paths the build script names in `rerun-if-changed` for `crate_dir`.
fn reruns(crate_dir: &Path) -> Vec<PathBuf> {
    let output = build_script(crate_dir, LINUX, &[]).output().unwrap();
    assert!(output.status.success(), "{}", text(&output.stderr));
    text(&output.stdout)
        .lines()
        .filter_map(|line| line.strip_prefix("cargo:rerun-if-changed="))
        .map(|path| {
            Path::new(path)
                .canonicalize()
                .unwrap_or_else(|e| panic!("rerun-if-changed={path}: {e}"))
        })
        .collect()
}

/// What `g++ -MM` reads for each unit of the crate's own core: the files it
/// opens, less the system's headers.
fn compiler_reads(core: &Path) -> Vec<PathBuf> {
    let mut files = Vec::new();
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
            files.push(Path::new(path).canonicalize().unwrap());
        }
    }
    files
}

#[test]
fn every_file_the_compiler_reads_is_rerun_for_and_no_test() {
    let core = repo().join("core");
    let reruns = reruns(&repo());
    for file in compiler_reads(&core) {
        assert!(
            reruns.iter().any(|path| file.starts_with(path)),
            "{} is compiled, but no rerun-if-changed covers it: {reruns:?}",
            file.display()
        );
    }
    let tests = repo().join("tests/core").canonicalize().unwrap();
    for path in &reruns {
        assert!(
            !tests.starts_with(path),
            "rerun-if-changed={} covers the C++ tests",
            path.display()
        );
    }
}

/// Edits `file`, rebuilds `app` and says whether quorvan was compiled
/// again.
fn rebuilt_after_editing(app: &Path, file: &Path) -> bool {
    let mut text_now = std::fs::read_to_string(file).unwrap_or_default();
    text_now += "\n// edited\n";
    std::fs::write(file, text_now).unwrap();
    let output = cargo_output(app, &["--message-format=json"], "", &[]);
    assert!(
        output.status.success(),
        "{}:\n{}",
        file.display(),
        text(&output.stderr)
    );
    let messages = text(&output.stdout);
    let library = messages
        .lines()
        .find(|l| l.contains(r#""kind":["proc-macro"]"#))
        .unwrap_or_else(|| panic!("cargo names no quorvan library:\n{messages}"));
    library.contains(r#""fresh":false"#)
}

#[test]
fn cargo_rebuilds_for_the_cores_files_and_stays_fresh_for_its_tests() {
    let dir = scratch("reruns");
    let app = user_crate_beside_package(&dir);
    let package = dir.join("quorvan");
    std::fs::create_dir_all(package.join("tests/core")).unwrap();
    std::fs::write(package.join("tests/core/abi_test.cpp"), "// a test\n").unwrap();
    cargo_build(&app, &[], "");
    // file | whether quorvan is built again
    let cases = [
        ("tests/core/abi_test.cpp", false),
        ("core/abi.h", true),
        ("tests/core/abi_test.cpp", false),
        ("core/units/core.cpp", true),
        ("core/xid_tables.inc", true),
    ];
    for (file, rebuilds) in cases {
        assert_eq!(
            rebuilt_after_editing(&app, &package.join(file)),
            rebuilds,
            "after an edit of {file}, quorvan {} built again",
            if rebuilds {
                "should be"
            } else {
                "should not be"
            }
        );
    }
}
