//! The core needs no C++ runtime on any host. Its two objects, as the build
//! script compiles them, import nothing beyond the C library's memory
//! functions and the compiler's own helpers, and link with the C compiler
//! driver alone into a C program that calls the C entry
//! (`freestanding/entry.c`); the macro's shared library needs no C++
//! runtime library.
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
//! Each check prints what it found (`-- --nocapture` shows it) and fails
//! naming every object's runtime symbols. The tests' names hold
//! `freestanding`, which scripts/test-all runs as a step of its own.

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
    host: Host {
        triple: "aarch64-apple-darwin",
        os: "macos",
        env: "",
        vendor: "apple",
        arch: "aarch64",
    },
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

/// What the core may take from outside its two objects: the C library's
/// memory functions (clang turns a memcmp against zero into bcmp, and on
/// Apple hosts a zeroing memset into bzero, `__bzero` on x86_64), the stack
/// protector's guard and its failure call, and the GOT, which the linker
/// makes. Besides these, the compiler's helpers (`compiler_helper`).
const ALLOWED: [&str; 10] = [
    "memcpy",
    "memmove",
    "memset",
    "memcmp",
    "bcmp",
    "bzero",
    "__bzero",
    "__stack_chk_fail",
    "__stack_chk_guard",
    "_GLOBAL_OFFSET_TABLE_",
];

/// Whether `name` is one of the arithmetic helpers of libgcc and
/// compiler-rt, which the C driver links too: each is named for its machine
/// mode, `__udivti3`, `__multi3`, `__floatundidf`. No C++ runtime symbol has
/// that form (theirs are mangled, or hold a second underscore).
fn compiler_helper(name: &str) -> bool {
    let Some(stem) = name.strip_prefix("__") else {
        return false;
    };
    let stem = stem.trim_end_matches(|c: char| c.is_ascii_digit());
    stem.bytes().all(|b| b.is_ascii_lowercase())
        && ["qi", "hi", "si", "di", "ti", "sf", "df", "tf", "xf"]
            .iter()
            .any(|mode| stem.len() > mode.len() && stem.ends_with(mode))
}

/// The libraries of a C++ runtime, as `-l` names them.
const RUNTIME_LIBRARIES: [&str; 6] = [
    "stdc++",
    "c++",
    "c++abi",
    "supc++",
    "c++_shared",
    "c++_static",
];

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
        "the core needs the C++ runtime on {}: see FAILS above",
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

/// A program of this machine: on PATH, or beside the clang++ that is, as
/// Debian's LLVM tools are.
fn llvm_tool(name: &str) -> PathBuf {
    if let Some(path) = on_path(name) {
        return path;
    }
    let beside = std::fs::canonicalize(require("clang++"))
        .unwrap()
        .with_file_name(name);
    assert!(
        beside.is_file(),
        "{name} is required (scripts/lib/tools.sh installs it)"
    );
    beside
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

/// The core's two objects in a build script's OUT_DIR.
fn objects_in(out_dir: &Path) -> Vec<PathBuf> {
    let mut objects: Vec<PathBuf> = std::fs::read_dir(out_dir)
        .unwrap()
        .map(|entry| entry.unwrap().path())
        .filter(|path| {
            let name = path.file_name().unwrap().to_string_lossy();
            name.starts_with("quorvan_") && name.ends_with(".o")
        })
        .collect();
    objects.sort();
    assert_eq!(
        objects.len(),
        2,
        "the core's objects in {}",
        out_dir.display()
    );
    objects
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

/// The symbol names `llvm-nm` prints for `object` with `filter`, without
/// the underscore Mach-O puts in front of every C name.
fn symbols(object: &Path, filter: &str, mach_o: bool) -> Vec<String> {
    let nm = llvm_tool("llvm-nm");
    stdout_of(&nm, &[filter, "--just-symbol-name"], object)
        .lines()
        .map(|name| match name.strip_prefix('_') {
            Some(name) if mach_o => name.to_string(),
            _ => name.to_string(),
        })
        .collect()
}

/// Each symbol with what `c++filt` makes of it, where that differs.
fn demangled(names: &[String]) -> Vec<String> {
    let output = Command::new(require("c++filt"))
        .args(names)
        .output()
        .unwrap();
    let plain = text(&output.stdout);
    names
        .iter()
        .zip(plain.lines().chain(std::iter::repeat("")))
        .map(|(name, plain)| match plain {
            "" => name.clone(),
            plain if plain == name => name.clone(),
            plain => format!("{name}  {plain}"),
        })
        .collect()
}

/// Checks what the objects take from outside the two of them: each object's
/// symbols beyond the memory functions and the compiler's helpers fail it.
fn check_imports(report: &mut Report, objects: &[PathBuf], mach_o: bool) {
    let defined: Vec<String> = objects
        .iter()
        .flat_map(|o| symbols(o, "--defined-only", mach_o))
        .collect();
    // So that a listing gone wrong cannot pass as one with nothing to show.
    assert!(
        defined.iter().any(|name| name == "quorvan_expand"),
        "{}: llvm-nm shows no quorvan_expand in {objects:?}",
        report.target
    );
    for object in objects {
        let mut imports = symbols(object, "--undefined-only", mach_o);
        imports.retain(|name| !defined.contains(name));
        let (allowed, runtime): (Vec<String>, Vec<String>) = imports
            .into_iter()
            .partition(|name| ALLOWED.contains(&name.as_str()) || compiler_helper(name));
        let name = file_name(object);
        let allowed = match &allowed[..] {
            [] => "nothing".to_string(),
            allowed => allowed.join(" "),
        };
        if runtime.is_empty() {
            report.found(format!("{name} imports {allowed}"));
        } else {
            report.fail(format!(
                "{name} imports {} of the C++ runtime (besides {allowed}):\n      {}",
                count(runtime.len(), "symbol"),
                demangled(&runtime).join("\n      ")
            ));
        }
    }
}

/// "1 symbol", "2 symbols".
fn count(n: usize, what: &str) -> String {
    format!("{n} {what}{}", if n == 1 { "" } else { "s" })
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

/// Checks the macro's shared library: the libraries it needs (`ldd`, which
/// follows the ones it needs in turn, and its own NEEDED entries) and the
/// symbols it imports (`objdump -T`). Rust's std imports glibc's `__cxa_*`
/// (thread-local destructors, `__cxa_finalize`) and libgcc_s's unwinder:
/// neither is a C++ runtime.
fn check_library(report: &mut Report, library: &Path) {
    let run = |program: &str, args: &[&str]| stdout_of(&require(program), args, library);
    let runtime_library = |name: &str| {
        ["libstdc++", "libc++", "libsupc++"]
            .iter()
            .any(|lib| name.starts_with(lib))
    };
    let loaded: Vec<String> = run("ldd", &[])
        .lines()
        .filter_map(|line| line.split_whitespace().next())
        .map(String::from)
        .collect();
    let needed: Vec<String> = run("objdump", &["-p"])
        .lines()
        .filter_map(|line| line.trim().strip_prefix("NEEDED"))
        .map(|name| name.trim().to_string())
        .collect();
    assert!(
        loaded.iter().any(|l| l.starts_with("libc.so")) && !needed.is_empty(),
        "ldd and objdump -p show no libc in {}: {loaded:?} {needed:?}",
        library.display()
    );
    let name = file_name(library);
    report.found(format!("{name} needs {}", needed.join(" ")));
    let mut runtime: Vec<String> = loaded
        .iter()
        .chain(&needed)
        .filter(|l| runtime_library(l))
        .cloned()
        .collect();
    runtime.dedup();
    if !runtime.is_empty() {
        report.fail(format!("{name} loads {}", runtime.join(" ")));
    }
    // objdump -T: `ADDRESS FLAGS *UND* SIZE (VERSION) NAME`.
    let mut imports = Vec::new();
    let mut symbols = Vec::new();
    for line in run("objdump", &["-T"]).lines() {
        let fields: Vec<&str> = line.split_whitespace().collect();
        if !fields.contains(&"*UND*") {
            continue;
        }
        let symbol = fields[fields.len() - 1];
        let version = fields.iter().find(|f| f.starts_with('(')).copied();
        imports.push(symbol.to_string());
        let glibc = version.is_some_and(|v| v.starts_with("(GLIBC_"));
        let runtime_version =
            version.is_some_and(|v| v.starts_with("(GLIBCXX_") || v.starts_with("(CXXABI_"));
        let runtime_name = ["_Z", "__cxa_", "__gxx_"]
            .iter()
            .any(|prefix| symbol.starts_with(prefix));
        if runtime_version || (runtime_name && !glibc) {
            symbols.push(symbol.to_string());
        }
    }
    assert!(
        imports.iter().any(|s| s == "memcpy"),
        "objdump -T shows no import of memcpy in {}",
        library.display()
    );
    report.found(format!("{name} imports {}", count(imports.len(), "symbol")));
    if !symbols.is_empty() {
        report.fail(format!(
            "{name} imports {} of the C++ runtime:\n      {}",
            count(symbols.len(), "symbol"),
            demangled(&symbols).join("\n      ")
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
    let ours = |line: &&str| line.contains("#quorvan@");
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
    let objects = objects_in(&out_dir);
    let apple = target.host.vendor == "apple";
    check_imports(&mut report, &objects, apple);
    let runtime: Vec<String> = linked(&output.stdout)
        .into_iter()
        .filter(|l| RUNTIME_LIBRARIES.contains(&l.as_str()))
        .collect();
    if !runtime.is_empty() {
        report.fail(format!("the build script links {}", runtime.join(" ")));
    }
    // The core as rustc is given it: Apple hosts' archive, elsewhere the
    // objects.
    let files = if apple {
        vec![out_dir.join("libquorvan_core.a")]
    } else {
        objects
    };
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
    let objects = objects_in(&out_dir);
    check_imports(&mut report, &objects, false);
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

/// A stand-in core for the check itself: in core.cpp the C entry, which
/// gives the bytes of `bytes!(0x0001)` after `call`, declared by `declare`;
/// `big` is the other unit.
fn stand_in(name: &str, big: &str, declare: &str, call: &str) -> PathBuf {
    let abi = repo().join("core/abi.h");
    let core = format!(
        r#"#include "{}"
{declare}
extern "C" std::uint32_t quorvan_expand(std::uint32_t, const quorvan::Token*,
                                        std::size_t input_count, bool, std::size_t, std::size_t,
                                        quorvan_memory memory, quorvan_result* result) noexcept {{
  static const std::uint8_t bytes[] = {{0, 1, 2, 3}};
  const std::size_t size = input_count + 1;  // not a constant: memcpy is called
  {call}
  __builtin_memcpy(memory.room(memory.context, 1), bytes, size);
  *result = quorvan_result{{}};
  result->byte_count = size;
  return 0;
}}
"#,
        abi.display()
    );
    fixture(name, big, &core)
}

/// 128-bit division and a zeroing memset: a compiler helper and a memory
/// function (bzero on Apple hosts).
const FREE_BIG: &str = "\
unsigned __int128 quorvan_fixture_quotient(unsigned __int128 a, unsigned __int128 b) { return a / b; }
void quorvan_fixture_clear(unsigned char* to, __SIZE_TYPE__ size) { __builtin_memset(to, 0, size); }
";

/// `new[]`, and a local static made on first use (`__cxa_guard_*`): what a
/// core compiled freestanding can still import. Called from the other unit,
/// so that Apple's linker takes this object from the archive.
const BOUND_BIG: &str = "\
unsigned char* quorvan_fixture_grow(__SIZE_TYPE__ size) {
  static unsigned char* const first = new unsigned char[size];
  return first;
}
";

#[test]
fn freestanding_check_fails_on_the_runtime_and_passes_memory_functions() {
    let targets = [LINUX_TARGET, MACOS_AARCH64, MACOS_X86_64, MINGW];
    // The stand-ins compiled as a freestanding core is: without them, a
    // noexcept entry that calls `room` needs the runtime's personality.
    let flags = [("CXXFLAGS", "-fno-exceptions -fno-rtti".to_string())];
    // What the build script links is left to the checks of the crate's own
    // core above; here the stand-ins' objects and programs are checked.
    let of_objects = |report: &Report| -> Vec<String> {
        let linked = |f: &&String| f.starts_with("the build script links ");
        report
            .failures
            .iter()
            .filter(|f| !linked(f))
            .cloned()
            .collect()
    };
    let free = stand_in("free-core", FREE_BIG, "", "");
    for report in check_targets(&targets, &free, &flags) {
        assert!(of_objects(&report).is_empty(), "{}", report.text());
    }
    let bound = stand_in(
        "bound-core",
        BOUND_BIG,
        "unsigned char* quorvan_fixture_grow(__SIZE_TYPE__ size);",
        "static_cast<void>(quorvan_fixture_grow(size));",
    );
    for report in check_targets(&targets, &bound, &flags) {
        // Only the unit with the runtime's symbols is named: what the other
        // takes from it is no import.
        let failures = of_objects(&report);
        let named = failures.len() == 2
            && failures[0].contains("quorvan_big_unsigned.o imports")
            && ["_Zna", "__cxa_guard_acquire"]
                .iter()
                .all(|s| failures[0].contains(s))
            && failures[1].contains("does not link");
        assert!(
            named,
            "expected new[] and __cxa_guard_acquire named in quorvan_big_unsigned.o, and no link; {}",
            report.text()
        );
    }
}
