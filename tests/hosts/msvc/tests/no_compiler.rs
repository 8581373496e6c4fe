//! An MSVC host with no C++ compiler to run stops with one line of ours,
//! before cc runs anything or prints a line of its own: the decision on
//! cc's answer, and cc's answers for a host with nothing on PATH.

// The decision alone: the build is the program's.
#[allow(dead_code)]
#[path = "../../../../buildscript/msvc.rs"]
mod msvc;

mod common;

use std::ffi::OsString;
use std::path::Path;

use common::{build_core, scratch};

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
        (Path::new("clang-cl"), path(&[&empty]), false),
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

#[test]
fn no_compiler_to_run_is_one_line() {
    let dir = scratch("no-compiler");
    let empty = dir.join("empty");
    std::fs::create_dir_all(&empty).unwrap();
    let missing = empty.join("cl.exe");
    let missing = missing.to_str().unwrap();
    // what names the compiler | the one line
    let cases: &[(&[(&str, &str)], String)] = &[
        // cc's own answer with nothing to find: a bare name, cl.exe on
        // Windows and c++ on this host.
        (
            &[],
            String::from(
                "no compiler: found none (no c++ on PATH or in a Visual Studio installation)",
            ),
        ),
        (
            &[("CXX", missing)],
            format!("no compiler: found none ({missing} is not there)"),
        ),
        (
            &[("CXX_x86_64_pc_windows_msvc", missing)],
            format!("no compiler: found none ({missing} is not there)"),
        ),
    ];
    for (vars, line) in cases {
        let (code, printed) = build_core(&dir, empty.as_os_str(), vars);
        assert!(
            code == 2 && printed == format!("{line}\n"),
            "{vars:?}: exit {code}, expected 2 and the one line\n{line}\nprinted:\n{printed}"
        );
    }
}
