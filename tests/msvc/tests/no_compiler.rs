//! An MSVC host with no C++ compiler to run stops with one line of ours,
//! before cc runs anything or prints a line of its own: the decision on
//! cc's answer, and cc's answers for a host with nothing on PATH.

// The decision alone: the build is the program's.
#[allow(dead_code)]
#[path = "../../../buildscript/msvc.rs"]
mod msvc;

use std::ffi::OsString;
use std::path::{Path, PathBuf};
use std::process::Command;

fn scratch(name: &str) -> PathBuf {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join(name);
    let _ = std::fs::remove_dir_all(&dir);
    std::fs::create_dir_all(&dir).unwrap();
    dir
}

#[test]
fn runnable_finds_programs_as_windows_does() {
    let dir = scratch("runnable");
    let bin = dir.join("bin");
    let empty = dir.join("empty");
    std::fs::create_dir_all(&empty).unwrap();
    // A folder named like a compiler is no compiler.
    std::fs::create_dir_all(dir.join("folder/cl.exe")).unwrap();
    std::fs::create_dir_all(&bin).unwrap();
    for file in ["cl.exe", "clang-cl.exe"] {
        std::fs::write(bin.join(file), "").unwrap();
    }
    let path = |folders: &[&Path]| Some(std::env::join_paths(folders).unwrap());
    let cl_exe = bin.join("cl.exe");
    // program | PATH | runnable
    let cases: &[(&Path, Option<OsString>, bool)] = &[
        (Path::new("cl.exe"), path(&[&empty, &bin]), true),
        (Path::new("cl.exe"), path(&[&empty]), false),
        (Path::new("cl.exe"), path(&[&dir.join("folder")]), false),
        (Path::new("cl.exe"), None, false),
        (Path::new("clang-cl"), path(&[&bin]), true),
        (&cl_exe, None, true),
        (&bin.join("clang-cl"), None, true),
        (&empty.join("cl.exe"), path(&[&bin]), false),
    ];
    for (program, path, expected) in cases {
        assert_eq!(
            msvc::runnable(program, path.as_deref()),
            *expected,
            "{program:?} with PATH {path:?}"
        );
    }
}

/// The core built as an MSVC host's build script builds it, with `path` as
/// PATH and nothing else but `vars` and cargo's variables: the exit status
/// and all it printed.
fn build_core(path: &Path, vars: &[(&str, &str)]) -> (i32, String) {
    let out = scratch("out");
    let mut command = Command::new(env!("CARGO_BIN_EXE_quorvan-msvc-tests"));
    command
        .env_clear()
        .env("PATH", path)
        .env("TARGET", "x86_64-pc-windows-msvc")
        .env("HOST", "x86_64-pc-windows-msvc")
        .env("OUT_DIR", &out)
        .envs(vars.iter().copied());
    let output = command.output().unwrap();
    let printed = String::from_utf8_lossy(&output.stdout) + String::from_utf8_lossy(&output.stderr);
    (output.status.code().unwrap_or(-1), printed.into_owned())
}

#[test]
fn no_compiler_to_run_is_one_line() {
    let empty = scratch("no-compiler-path");
    let missing = empty.join("cl.exe");
    let missing = missing.to_str().unwrap();
    // what names the compiler | the line
    let cases: &[(&[(&str, &str)], String)] = &[
        // cc's own answer with nothing to find: a bare name.
        (&[], String::from("found none (no ")),
        (
            &[("CXX", missing)],
            format!("found none ({missing} is not there)"),
        ),
        (
            &[("CXX_x86_64_pc_windows_msvc", missing)],
            format!("found none ({missing} is not there)"),
        ),
    ];
    for (vars, line) in cases {
        let (code, printed) = build_core(&empty, vars);
        assert!(
            code == 2 && printed.lines().count() == 1 && printed.starts_with("no compiler: "),
            "{vars:?}: exit {code}, printed:\n{printed}"
        );
        assert!(printed.contains(line.as_str()), "{vars:?}: {printed}");
    }
}
