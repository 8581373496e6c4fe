//! The core needs no C++ runtime on any host: its objects, as the build
//! script compiles them, link with the C compiler driver alone into a C
//! program that calls the C entry (`freestanding/entry.c`), which fails on
//! any symbol of a C++ runtime; and the macro's shared library needs no
//! C++ runtime library.
//!
//! - Linux: the objects and the library that `cargo build` makes; the
//!   program runs.
//! - macOS, aarch64 and x86_64: the build script run as on an Apple host,
//!   with zig's clang (PyPI's `ziglang`, which carries Apple's headers and
//!   libSystem's stubs) as its compiler and zig's `ar`; the program is
//!   linked against libSystem's stubs, and cannot run here.
//! - MinGW-w64: the build script run as on that host with its g++; the
//!   program is linked, not run (scripts/cross-tests runs the core under
//!   wine).
//!
//! Each check prints what it found (`-- --nocapture` shows it). The tests'
//! names hold `freestanding`, which scripts/test-all runs as a step of its
//! own.

mod common;

use std::path::{Path, PathBuf};
use std::process::Command;

use common::*;

/// The compilers behind one kind of host.
#[derive(Clone, Copy)]
enum Toolchain {
    /// `c++` for the build script, `cc` for the program.
    Native,
    /// zig's `c++`, `ar` and `cc` for this `-target`.
    Zig(&'static str),
    /// MinGW-w64's g++ and gcc.
    MinGw,
}

#[derive(Clone, Copy)]
struct Target {
    name: &'static str,
    host: Host,
    toolchain: Toolchain,
}

const LINUX_TARGET: Target = Target {
    name: "x86_64 Linux",
    host: LINUX,
    toolchain: Toolchain::Native,
};

const MACOS_AARCH64: Target = Target {
    name: "aarch64 macOS",
    host: MACOS,
    toolchain: Toolchain::Zig("aarch64-macos"),
};

const MACOS_X86_64: Target = Target {
    name: "x86_64 macOS",
    host: Host {
        triple: "x86_64-apple-darwin",
        os: "macos",
        env: "",
        vendor: "apple",
        arch: "x86_64",
    },
    toolchain: Toolchain::Zig("x86_64-macos"),
};

const MINGW: Target = Target {
    name: "x86_64 MinGW-w64",
    host: Host {
        triple: "x86_64-pc-windows-gnu",
        os: "windows",
        env: "gnu",
        vendor: "pc",
        arch: "x86_64",
    },
    toolchain: Toolchain::MinGw,
};

const MINGW_CXX: &str = "x86_64-w64-mingw32-g++-posix";
const MINGW_CC: &str = "x86_64-w64-mingw32-gcc-posix";

/// What one check found, in order, and what of it fails the check.
struct Report {
    target: &'static str,
    lines: Vec<String>,
    failures: Vec<String>,
}

impl Report {
    fn new(target: &Target) -> Report {
        Report {
            target: target.name,
            lines: Vec::new(),
            failures: Vec::new(),
        }
    }

    fn found(&mut self, line: String) {
        self.lines.push(line);
    }

    fn fail(&mut self, line: String) {
        self.lines.push(format!("FAILS: {line}"));
        self.failures.push(line);
    }

    fn text(&self) -> String {
        let mut text = format!("{}:\n", self.target);
        for line in &self.lines {
            text += &format!("  {line}\n");
        }
        text
    }
}

/// Prints every report, then fails naming the targets that need the
/// runtime (cargo test shows what a failed test printed).
fn assert_freestanding(reports: &[Report]) {
    let mut failed = Vec::new();
    for report in reports {
        eprint!("{}", report.text());
        if !report.failures.is_empty() {
            failed.push(report.target);
        }
    }
    assert!(
        failed.is_empty(),
        "the core's objects do not link and run alone, with no C++ runtime, on {}: see FAILS \
         above",
        failed.join(", ")
    );
}

/// Where tools.sh keeps what it installs from PyPI and zig's cache:
/// `$XDG_CACHE_HOME/quorvan`, else `~/.cache/quorvan`.
fn quorvan_cache() -> PathBuf {
    match std::env::var_os("XDG_CACHE_HOME") {
        Some(dir) if !dir.is_empty() => PathBuf::from(dir).join("quorvan"),
        _ => PathBuf::from(std::env::var_os("HOME").expect("HOME is set")).join(".cache/quorvan"),
    }
}

/// The variables that run zig from PyPI's ziglang: tools.sh's folder first,
/// then wherever python3 finds it; its caches kept between runs.
fn zig_env() -> Vec<(&'static str, String)> {
    let cache = quorvan_cache();
    let mut path = cache.join("ziglang").display().to_string();
    if let Some(more) = std::env::var_os("PYTHONPATH") {
        path = format!("{path}:{}", more.to_string_lossy());
    }
    let zig_cache = cache.join("zig-cache").display().to_string();
    vec![
        ("PYTHONPATH", path),
        ("ZIG_GLOBAL_CACHE_DIR", zig_cache.clone()),
        ("ZIG_LOCAL_CACHE_DIR", zig_cache),
    ]
}

/// The words that run zig: the interpreter itself, as the build script runs
/// its compiler with no other variable than PATH.
fn zig() -> Vec<String> {
    let output = Command::new(require("python3"))
        .args(["-c", "import sys; print(sys.executable)"])
        .output()
        .unwrap();
    let python = text(&output.stdout).trim().to_string();
    let words = vec![python, "-m".to_string(), "ziglang".to_string()];
    let version = Command::new(&words[0])
        .args(&words[1..])
        .arg("version")
        .envs(zig_env())
        .output()
        .unwrap();
    assert!(
        version.status.success(),
        "PyPI's ziglang is required (scripts/lib/tools.sh installs it in {}):\n{}",
        quorvan_cache().join("ziglang").display(),
        text(&version.stderr)
    );
    words
}

/// A shell script at `path` that runs `words` and its own arguments, with
/// `env` set.
fn write_wrapper(path: &Path, env: &[(&str, String)], words: &[String]) {
    let mut script = String::from("#!/bin/sh\n");
    for (name, value) in env {
        script += &format!("export {name}='{value}'\n");
    }
    script += "exec";
    for word in words {
        script += &format!(" '{word}'");
    }
    script += " \"$@\"\n";
    write_executable(path, &script);
}

/// The build script's variables for the compilers of `target`, and the C
/// compiler driver's command, with wrappers written in `tools`.
fn toolchain(target: &Target, tools: &Path) -> (Vec<(&'static str, String)>, Command) {
    match target.toolchain {
        Toolchain::Native => (Vec::new(), Command::new(require("cc"))),
        Toolchain::MinGw => (
            vec![("CXX", require(MINGW_CXX).display().to_string())],
            Command::new(require(MINGW_CC)),
        ),
        Toolchain::Zig(zig_target) => {
            let zig = zig();
            let with = |tool: &[&str]| {
                let mut words = zig.clone();
                words.extend(tool.iter().map(|w| w.to_string()));
                words
            };
            let env = zig_env();
            write_wrapper(
                &tools.join("c++"),
                &env,
                &with(&["c++", "-target", zig_target]),
            );
            write_wrapper(&tools.join("ar"), &env, &with(&["ar"]));
            let vars = vec![
                ("CXX", tools.join("c++").display().to_string()),
                ("AR", tools.join("ar").display().to_string()),
            ];
            let words = with(&["cc", "-target", zig_target]);
            let mut cc = Command::new(&words[0]);
            cc.args(&words[1..]).envs(env);
            (vars, cc)
        }
    }
}

/// The core as the build script's instructions (`stdout`) tell rustc to
/// link it from `out_dir`: each object, or, on Apple hosts, their archive.
fn linked_core(out_dir: &Path, stdout: &str) -> Vec<PathBuf> {
    let mut files = Vec::new();
    for line in stdout.lines() {
        let Some(library) = line.strip_prefix("cargo:rustc-link-lib=") else {
            continue;
        };
        if library == "static=quorvan_core" {
            files.push(out_dir.join("libquorvan_core.a"));
        } else if let Some(object) = library.strip_prefix("static:+verbatim=") {
            files.push(out_dir.join(object));
        }
    }
    assert!(
        !files.is_empty(),
        "no core among the build script's instructions:\n{stdout}"
    );
    files
}

fn file_name(path: &Path) -> String {
    path.file_name().unwrap().to_string_lossy().into_owned()
}

/// What `program` with `args` prints for `file`, which it must take.
fn stdout_of(program: &Path, args: &[&str], file: &Path) -> String {
    let output = Command::new(program).args(args).arg(file).output().unwrap();
    assert!(
        output.status.success(),
        "{} {args:?} {}:\n{}",
        program.display(),
        file.display(),
        text(&output.stderr)
    );
    text(&output.stdout)
}

/// The first lines of a tool's complaint.
fn first_lines(bytes: &[u8], count: usize) -> String {
    let all = text(bytes);
    let lines: Vec<&str> = all.lines().collect();
    let mut shown = lines[..lines.len().min(count)].join("\n      ");
    if lines.len() > count {
        shown += &format!("\n      ({} more lines)", lines.len() - count);
    }
    shown
}

/// Links `entry.c` with the core's `files` by the C compiler driver `cc`
/// alone, into `dir`; on Linux runs it, which prints the array.
fn check_c_program(report: &mut Report, mut cc: Command, files: &[PathBuf], dir: &Path, run: bool) {
    let entry = Path::new(env!("CARGO_MANIFEST_DIR")).join("tests/freestanding/entry.c");
    let program = dir.join("entry");
    cc.args(["-std=c11", "-Wall", "-Wextra", "-Werror"])
        .arg(&entry)
        .args(files)
        .arg("-o")
        .arg(&program);
    let output = cc.output().unwrap();
    if !output.status.success() {
        report.fail(format!(
            "does not link into a C program with the C compiler driver alone:\n      {}",
            first_lines(&output.stderr, 4)
        ));
        return;
    }
    if !run {
        report.found("links into a C program with the C compiler driver alone".to_string());
        return;
    }
    let ran = Command::new(&program).output().unwrap();
    let printed = text(&ran.stdout).trim().to_string();
    if ran.status.success() && printed == "bytes!(0x0001) = [0x00, 0x01]" {
        report.found(format!(
            "links into a C program with cc alone, which prints {printed}"
        ));
    } else {
        report.fail(format!(
            "the C program linked with cc alone ran wrong ({}): {printed}{}",
            ran.status,
            text(&ran.stderr)
        ));
    }
}

/// Checks the libraries the macro's shared library needs (its NEEDED
/// entries): none of a C++ runtime.
fn check_library(report: &mut Report, library: &Path) {
    let needed: Vec<String> = stdout_of(&require("objdump"), &["-p"], library)
        .lines()
        .filter_map(|line| line.trim().strip_prefix("NEEDED"))
        .map(|name| name.trim().to_string())
        .collect();
    // So that a listing gone wrong cannot pass as one with nothing to show.
    assert!(
        needed.iter().any(|l| l.starts_with("libc.so")),
        "objdump -p shows no libc needed by {}: {needed:?}",
        library.display()
    );
    let name = file_name(library);
    let runtime: Vec<&String> = needed
        .iter()
        .filter(|l| {
            ["libstdc++", "libc++", "libsupc++"]
                .iter()
                .any(|lib| l.starts_with(lib))
        })
        .collect();
    if runtime.is_empty() {
        report.found(format!("{name} needs {}", needed.join(" ")));
    } else {
        report.fail(format!(
            "{name} needs {runtime:?} of a C++ runtime, in {}",
            needed.join(" ")
        ));
    }
}

/// `cargo build --lib` of the macro crate, in a target folder of this
/// check's own, kept between runs: the build script's OUT_DIR and the
/// proc-macro library, from cargo's JSON messages.
fn cargo_build_lib() -> (PathBuf, PathBuf) {
    let output = Command::new(env!("CARGO"))
        .args([
            "build",
            "--lib",
            "--locked",
            "--offline",
            "--message-format=json",
        ])
        .current_dir(repo())
        .env("CARGO_TARGET_DIR", repo().join("build/freestanding/target"))
        .output()
        .unwrap();
    let messages = text(&output.stdout);
    assert!(
        output.status.success(),
        "cargo build --lib:\n{}{}",
        text(&output.stderr),
        messages
    );
    // The crate is the build's one path package. Its id names it only when
    // its folder has another name (`path+file:///src/q#quorvan@0.1.0`, but
    // `path+file:///src/quorvan#0.1.0`).
    let ours = |line: &&str| line.contains(r#""package_id":"path+file://"#);
    let field = |line: &str, key: &str| {
        let start = line.find(key)? + key.len();
        Some(line[start..].split('"').next()?.to_string())
    };
    let out_dir = messages
        .lines()
        .filter(ours)
        .filter(|l| l.contains(r#""reason":"build-script-executed""#))
        .find_map(|l| field(l, r#""out_dir":""#))
        .expect("cargo names the build script's OUT_DIR");
    let library = messages
        .lines()
        .filter(ours)
        .filter(|l| l.contains(r#""reason":"compiler-artifact""#) && l.contains(r#""proc-macro""#))
        .find_map(|l| field(l, r#""filenames":[""#))
        .expect("cargo names the proc-macro library");
    (PathBuf::from(out_dir), PathBuf::from(library))
}

/// The build script's run for `target` over the crate in `crate_dir`, and
/// the checks of its objects and of the C program they link into; the
/// program runs only for this machine's own host.
fn check_target(target: &Target, crate_dir: &Path, more: &[(&'static str, String)]) -> Report {
    let mut report = Report::new(target);
    let dir = scratch("freestanding");
    let (mut vars, cc) = toolchain(target, &dir);
    vars.extend_from_slice(more);
    let out_dir = dir.join("out");
    std::fs::create_dir(&out_dir).unwrap();
    vars.push(("OUT_DIR", out_dir.display().to_string()));
    // In the scratch folder: `zig c++ --version`, the script's probe, leaves
    // an empty a.o where it runs.
    let output = build_script(crate_dir, target.host, &vars)
        .current_dir(&dir)
        .output()
        .unwrap();
    assert!(
        output.status.success(),
        "{}: the build script failed:\n{}",
        target.name,
        text(&output.stderr)
    );
    let files = linked_core(&out_dir, &text(&output.stdout));
    let native = matches!(target.toolchain, Toolchain::Native);
    check_c_program(&mut report, cc, &files, &dir, native);
    report
}

/// `check_target` for each target at once.
fn check_targets(
    targets: &[Target],
    crate_dir: &Path,
    more: &[(&'static str, String)],
) -> Vec<Report> {
    std::thread::scope(|s| {
        let checks: Vec<_> = targets
            .iter()
            .map(|target| s.spawn(move || check_target(target, crate_dir, more)))
            .collect();
        checks.into_iter().map(|c| c.join().unwrap()).collect()
    })
}

#[test]
fn freestanding_core_as_cargo_builds_it_on_linux() {
    let (out_dir, library) = cargo_build_lib();
    let mut report = Report::new(&LINUX_TARGET);
    // Cargo keeps the script's instructions beside its OUT_DIR.
    let instructions = std::fs::read_to_string(out_dir.with_file_name("output")).unwrap();
    let objects = linked_core(&out_dir, &instructions);
    let dir = scratch("freestanding-linux");
    check_c_program(
        &mut report,
        Command::new(require("cc")),
        &objects,
        &dir,
        true,
    );
    check_library(&mut report, &library);
    assert_freestanding(&[report]);
}

#[test]
fn freestanding_core_for_macos_and_windows() {
    assert_freestanding(&check_targets(
        &[MACOS_AARCH64, MACOS_X86_64, MINGW],
        &repo(),
        &[],
    ));
}
