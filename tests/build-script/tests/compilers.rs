//! The compilers take the build's command lines: GCC and Clang every flag
//! the script gives for each host, clang-cl the command line cc builds on
//! MSVC hosts; and a standard too old for the core gives one error.

#[allow(dead_code)]
#[path = "../../../buildscript/cargo.rs"]
mod cargo;
mod common;
#[path = "../../../buildscript/flags.rs"]
mod flags;
#[allow(dead_code)]
#[path = "../../../buildscript/msvc.rs"]
mod msvc;

use std::path::{Path, PathBuf};
use std::process::Command;

use common::*;

/// A small C++17 file that includes nothing, so any compiler mode builds it.
fn header_free_source(dir: &Path) -> PathBuf {
    let source = dir.join("probe.cpp");
    std::fs::write(
        &source,
        "namespace probe { inline constexpr int kAnswer = 42; }\n\
         int probe_answer() noexcept { if constexpr (probe::kAnswer > 0) return probe::kAnswer; }\n",
    )
    .unwrap();
    source
}

/// Runs `command` and fails on an error exit or on any diagnostic, so that a
/// flag the compiler ignores with a warning counts as refused.
fn assert_quiet(mut command: Command) {
    let output = command
        .output()
        .unwrap_or_else(|e| panic!("cannot run {command:?}: {e}"));
    let printed = text(&output.stderr) + &text(&output.stdout);
    assert!(
        output.status.success() && printed.trim().is_empty(),
        "{command:?} exited with {}:\n{printed}",
        output.status
    );
}

fn host(os: &str, env: &str, vendor: &str, arch: &str) -> cargo::Host {
    cargo::Host {
        triple: String::new(),
        os: os.to_string(),
        env: env.to_string(),
        vendor: vendor.to_string(),
        arch: arch.to_string(),
        pointer_width: "64".to_string(),
        endian: "little".to_string(),
    }
}

#[test]
fn gcc_and_clang_take_every_gnu_flag() {
    let dir = scratch("gnu-flags");
    let source = header_free_source(&dir);
    // compiler | extra arguments (a target for the other hosts) | host
    let cases: &[(&str, &[&str], cargo::Host)] = &[
        ("g++", &[], host("linux", "gnu", "unknown", "x86_64")),
        ("clang++", &[], host("linux", "gnu", "unknown", "x86_64")),
        (
            "clang++",
            &["--target=arm64-apple-macos11", "-stdlib=libc++"],
            host("macos", "", "apple", "aarch64"),
        ),
        (
            "clang++",
            &["--target=x86_64-apple-macos10.12", "-stdlib=libc++"],
            host("macos", "", "apple", "x86_64"),
        ),
        (
            "clang++",
            &["--target=x86_64-w64-windows-gnu"],
            host("windows", "gnu", "pc", "x86_64"),
        ),
    ];
    for (program, extra, host) in cases {
        let mut command = Command::new(require(program));
        command
            .args(*extra)
            .args(flags::before_users(host, ""))
            .args(flags::after_users(&[]).unwrap())
            .arg("-Werror");
        command
            .arg("-c")
            .arg(&source)
            .arg("-o")
            .arg(dir.join("probe.o"));
        assert_quiet(command);
    }
}

/// clang-cl: on PATH, or beside the clang++ that is.
fn clang_cl() -> PathBuf {
    if let Some(dir) = std::env::split_paths(&std::env::var_os("PATH").unwrap())
        .find(|d| d.join("clang-cl").is_file())
    {
        return dir.join("clang-cl");
    }
    let beside = std::fs::canonicalize(require("clang++"))
        .unwrap()
        .with_file_name("clang-cl");
    assert!(
        beside.is_file(),
        "clang-cl is required (scripts/lib/tools.sh installs it)"
    );
    beside
}

#[test]
fn msvc_command_line_is_built_by_cc_and_taken_by_clang_cl() {
    let dir = scratch("msvc-flags");
    let compiler = clang_cl();
    // What an MSVC host's build script does, with the compiler named.
    let mut build = cc::Build::new();
    build
        .target("x86_64-pc-windows-msvc")
        .host("x86_64-pc-windows-msvc")
        .compiler(&compiler)
        .out_dir(&dir)
        .cargo_metadata(false);
    msvc::configure(&mut build).expect("cc drives clang-cl");
    let tool = build.try_get_compiler().unwrap();
    assert!(tool.is_like_clang_cl(), "{tool:?}");
    let args: Vec<String> = tool
        .args()
        .iter()
        .map(|a| a.to_string_lossy().into_owned())
        .collect();
    for flag in [
        "-std:c++17",
        "-O2",
        "-W4",
        "/EHs-c-",
        "-D_HAS_EXCEPTIONS=0",
        "/GR-",
        "/permissive-",
        "/utf-8",
        "-MD",
    ] {
        let count = args.iter().filter(|a| *a == flag).count();
        assert_eq!(count, 1, "{flag} given {count} times in {args:?}");
    }
    let mut command = Command::new(&compiler);
    command
        .args(&args)
        .arg("/WX")
        .arg("-Werror=unused-command-line-argument")
        .arg("-Werror=unknown-argument");
    // After `--`, a path beginning with `/` is no option.
    command
        .arg("/c")
        .arg(format!("/Fo{}", dir.join("probe.obj").display()))
        .arg("--")
        .arg(header_free_source(&dir));
    assert_quiet(command);
}

#[test]
fn a_standard_too_old_gives_one_error() {
    for compiler in ["g++", "clang++"] {
        let vars = [
            ("CXX", compiler.to_string()),
            ("CXXFLAGS", "-std=c++14".to_string()),
        ];
        let output = build_script(&repo(), LINUX, &vars).output().unwrap();
        let stderr = text(&output.stderr);
        assert!(
            !output.status.success(),
            "{compiler}: built with -std=c++14"
        );
        let diagnostic = |l: &&str| l.contains(": error:") || l.contains(": fatal error:");
        let errors: Vec<&str> = stderr.lines().filter(diagnostic).collect();
        assert_eq!(errors.len(), 1, "{compiler}:\n{stderr}");
        if compiler == "g++" {
            assert!(errors[0].contains("needs C++17"), "{compiler}:\n{stderr}");
        }
        // A native build's flags: nothing of cross builds.
        assert!(!stderr.contains("TARGET_"), "{compiler}:\n{stderr}");
    }
}

/// A unit whose file is gone, as a link left pointing nowhere.
#[test]
fn a_missing_unit_is_named_with_its_path() {
    let crate_dir = fixture("missing-unit", VALID, VALID);
    let unit = crate_dir.join("core/units/core.cpp");
    std::fs::remove_file(&unit).unwrap();
    std::os::unix::fs::symlink("gone.cpp", &unit).unwrap();
    let output = build_script(&crate_dir, LINUX, &[]).output().unwrap();
    let stderr = text(&output.stderr);
    assert!(!output.status.success(), "built without {}", unit.display());
    let named = stderr
        .lines()
        .any(|l| l.contains("error") && l.contains(&*unit.to_string_lossy()));
    assert!(named, "{} not named:\n{stderr}", unit.display());
}

/// A compiler's messages reach the user from either stream when it fails
/// (some write their errors on stdout), and never the script's stdout,
/// which cargo reads for its instructions.
#[test]
fn a_failing_compilers_messages_are_shown_from_either_stream() {
    // what the compiler prints after compiling, and where | its exit status
    // | whether the script shows it
    let cases = [
        ("echo 'planted message' >&2", 1, true),
        ("echo 'planted message'", 1, true),
        ("echo 'planted message'", 0, false),
    ];
    for (print, status, shown) in cases {
        let dir = scratch("compiler-streams");
        let compiler = dir.join("c++");
        write_executable(
            &compiler,
            &format!(
                "#!/bin/sh\n[ \"$1\" = --version ] && exit 0\n{} \"$@\" || exit\n{print}\nexit {status}\n",
                require("g++").display()
            ),
        );
        let crate_dir = fixture("compiler-streams-crate", VALID, VALID);
        let vars = [("CXX", compiler.display().to_string())];
        let output = build_script(&crate_dir, LINUX, &vars).output().unwrap();
        let (stdout, stderr) = (text(&output.stdout), text(&output.stderr));
        assert!(
            output.status.success() == (status == 0)
                && stderr.contains("planted message") == shown
                && !stdout.contains("planted message"),
            "`{print}`, exit {status}: expected the build to {} with the message {} stderr \
             and not on stdout.\nstdout:\n{stdout}\nstderr:\n{stderr}",
            if status == 0 { "succeed" } else { "fail" },
            if shown { "on" } else { "neither on" }
        );
    }
}

/// A failing compile's line names every variable behind its command, in
/// the order they were read.
#[test]
fn a_failing_compile_names_the_variables_behind_it() {
    let tools = logging_tools();
    let s = String::from;
    // host | variables | what the line names
    let cases = [
        (
            LINUX,
            vec![("CXX", s("g++")), ("CXXFLAGS", s("-O2"))],
            "CXX=g++, CXXFLAGS=-O2",
        ),
        (
            LINUX,
            vec![("CXX", s("g++")), ("RUSTC_WRAPPER", s("sccache"))],
            "CXX=g++, RUSTC_WRAPPER=sccache",
        ),
        (
            MACOS,
            vec![
                ("CXX", s("clang++ --target=arm64-apple-macos11")),
                ("MACOSX_DEPLOYMENT_TARGET", s("12.0")),
                ("HOST_CXXFLAGS", s("-O2")),
            ],
            "CXX=clang++ --target=arm64-apple-macos11, MACOSX_DEPLOYMENT_TARGET=12.0, \
             HOST_CXXFLAGS=-O2",
        ),
    ];
    let crate_dir = fixture("named-variables", VALID, PLANTED_ERROR);
    for (host, vars, named) in cases {
        // sccache on PATH, as a wrapper that runs the compiler.
        let mut with_tools = vars.clone();
        with_tools.push(("PATH", path_with(&tools)));
        with_tools.push(("QUORVAN_TEST_LOG", tools.join("log").display().to_string()));
        let output = build_script(&crate_dir, host, &with_tools)
            .output()
            .unwrap();
        let stderr = text(&output.stderr);
        let ours = stderr.lines().last().unwrap_or_default();
        assert!(
            !output.status.success() && ours.ends_with(&format!("` failed (with {named})")),
            "{vars:?}: the last line names {named}:\n{stderr}"
        );
    }
}

/// With no compiler, each host is told how to get one, in the second of
/// the message's two lines.
#[test]
fn each_host_is_told_how_to_get_a_compiler() {
    let host = |triple, os, env, vendor| Host {
        triple,
        os,
        env,
        vendor,
        arch: "x86_64",
    };
    // host | how to get a compiler there
    let cases = [
        (
            LINUX,
            "Install one (e.g. `apt install g++` or `dnf install gcc-c++`)",
        ),
        (
            host("x86_64-apple-darwin", "macos", "", "apple"),
            "Install Xcode's command-line tools (`xcode-select --install`)",
        ),
        (
            host("x86_64-pc-windows-msvc", "windows", "msvc", "pc"),
            "Install Visual Studio's C++ build tools (\"Desktop development with C++\")",
        ),
        (
            host("x86_64-pc-windows-gnu", "windows", "gnu", "pc"),
            "Install MinGW-w64's g++ (in MSYS2: `pacman -S mingw-w64-x86_64-gcc`)",
        ),
    ];
    let crate_dir = fixture("no-compiler", VALID, VALID);
    let cxx = "/nonexistent/g++";
    for (host, install) in cases {
        let output = build_script(&crate_dir, host, &[("CXX", cxx.to_string())])
            .output()
            .unwrap();
        let stderr = text(&output.stderr);
        let expected = format!(
            "error: quorvan needs a C++17 compiler (GCC 9+, Clang 10+, Apple clang or MSVC 2019+) \
             to build its core, and CXX={cxx} does not run: No such file or directory (os error \
             2).\n{install}, or name one in CXX (HOST_CXX in a cross build, where CXX is the \
             target's compiler too).\n"
        );
        assert!(
            !output.status.success() && stderr == expected,
            "{host:?}: expected only\n{expected}got:\n{stderr}"
        );
    }
}
