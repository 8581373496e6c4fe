//! Runs the build script and cc's answers with the variables cargo would
//! give them, in scratch folders of their own.
#![allow(dead_code)]

pub mod user_crate;

use std::path::{Path, PathBuf};
use std::process::{Command, Output};
use std::sync::atomic::{AtomicUsize, Ordering};

/// The macro crate's folder.
pub fn repo() -> PathBuf {
    Path::new(env!("CARGO_MANIFEST_DIR"))
        .join("../..")
        .canonicalize()
        .unwrap()
}

/// A new empty folder.
pub fn scratch(name: &str) -> PathBuf {
    static COUNT: AtomicUsize = AtomicUsize::new(0);
    let n = COUNT.fetch_add(1, Ordering::Relaxed);
    let dir =
        Path::new(env!("CARGO_TARGET_TMPDIR")).join(format!("{name}-{}-{n}", std::process::id()));
    let _ = std::fs::remove_dir_all(&dir);
    std::fs::create_dir_all(&dir).unwrap();
    dir
}

/// A crate folder whose core is two small units, `core.cpp` holding
/// `core_source` and `big_unsigned.cpp` holding `big_source`.
pub fn fixture(name: &str, big_source: &str, core_source: &str) -> PathBuf {
    fixture_of(
        name,
        &[("big_unsigned.cpp", big_source), ("core.cpp", core_source)],
    )
}

/// A crate folder whose core's `units/` holds `files`, each a name and its
/// text.
pub fn fixture_of(name: &str, files: &[(&str, &str)]) -> PathBuf {
    let dir = scratch(name);
    let units = dir.join("core/units");
    std::fs::create_dir_all(&units).unwrap();
    for (file, text) in files {
        std::fs::write(units.join(file), text).unwrap();
    }
    dir
}

pub const VALID: &str = "int quorvan_fixture() { return 1; }\n";
pub const PLANTED_ERROR: &str = "#error \"planted\"\nint second_error = ;\n";

/// A host as cargo describes it to a build script.
#[derive(Clone, Copy, Debug)]
pub struct Host {
    pub triple: &'static str,
    pub os: &'static str,
    pub env: &'static str,
    pub vendor: &'static str,
    pub arch: &'static str,
}

pub const LINUX: Host = Host {
    triple: "x86_64-unknown-linux-gnu",
    os: "linux",
    env: "gnu",
    vendor: "unknown",
    arch: "x86_64",
};

pub const MACOS: Host = Host {
    triple: "aarch64-apple-darwin",
    os: "macos",
    env: "",
    vendor: "apple",
    arch: "aarch64",
};

/// A command with only PATH kept from this environment, and the variables
/// cargo gives a build script for `host` on this machine.
pub fn cargo_env(program: &Path, host: Host, out_dir: &Path) -> Command {
    let mut command = Command::new(program);
    command
        .env_clear()
        .env("PATH", std::env::var_os("PATH").unwrap());
    command
        .env("TARGET", host.triple)
        .env("HOST", host.triple)
        .env("OUT_DIR", out_dir)
        .env("CARGO_CFG_TARGET_OS", host.os)
        .env("CARGO_CFG_TARGET_ENV", host.env)
        .env("CARGO_CFG_TARGET_VENDOR", host.vendor)
        .env("CARGO_CFG_TARGET_ARCH", host.arch);
    // The width and byte order of the hosts the tests describe.
    let width = match host.arch {
        "x86" | "arm" => "32",
        _ => "64",
    };
    let endian = match host.arch {
        "s390x" => "big",
        _ => "little",
    };
    command
        .env("CARGO_CFG_TARGET_POINTER_WIDTH", width)
        .env("CARGO_CFG_TARGET_ENDIAN", endian);
    command
}

/// The build script, run for the crate in `crate_dir`.
pub fn build_script(crate_dir: &Path, host: Host, vars: &[(&str, String)]) -> Command {
    let out_dir = scratch("out");
    let mut command = cargo_env(
        Path::new(env!("CARGO_BIN_EXE_build-script")),
        host,
        &out_dir,
    );
    command.env("CARGO_MANIFEST_DIR", crate_dir);
    command.envs(vars.iter().map(|(k, v)| (k, v)));
    command
}

/// cc's answers for the same host and variables.
pub fn cc_answers(host: Host, vars: &[(&str, String)]) -> Output {
    let mut command = cargo_env(
        Path::new(env!("CARGO_BIN_EXE_cc-answers")),
        host,
        &scratch("cc-out"),
    );
    command.envs(vars.iter().map(|(k, v)| (k, v)));
    let output = command.output().unwrap();
    assert!(
        output.status.success(),
        "cc-answers failed:\n{}",
        text(&output.stderr)
    );
    output
}

pub fn text(bytes: &[u8]) -> String {
    String::from_utf8_lossy(bytes).into_owned()
}

/// The words of cc's compiler command.
pub fn cc_words(output: &Output) -> Vec<String> {
    let stdout = text(&output.stdout);
    stdout
        .lines()
        .filter_map(|l| l.strip_prefix("word "))
        .map(String::from)
        .collect()
}

/// The libraries linked besides the core (`cargo:rustc-link-lib=` lines, the
/// kind dropped, the core's objects left out).
pub fn linked(stdout: &[u8]) -> Vec<String> {
    let stdout = text(stdout);
    stdout
        .lines()
        .filter_map(|l| l.strip_prefix("cargo:rustc-link-lib="))
        .map(|l| l.strip_prefix("static=").unwrap_or(l).to_string())
        .filter(|l| l != "quorvan_core" && !l.starts_with("static:+verbatim=quorvan_"))
        .collect()
}

/// A program that must be here: the test command installs it
/// (scripts/lib/tools.sh).
pub fn require(program: &str) -> PathBuf {
    on_path(program).unwrap_or_else(|| {
        panic!("{program} is required on PATH (scripts/lib/tools.sh installs it)")
    })
}

/// Where `program` is on PATH, if it is.
pub fn on_path(program: &str) -> Option<PathBuf> {
    std::env::split_paths(&std::env::var_os("PATH").unwrap())
        .map(|dir| dir.join(program))
        .find(|path| path.is_file())
}

/// A script at `path` that runs as a program. A child process writes it: a
/// file this process held open for writing would be inherited by any
/// process another test thread started meanwhile, until that one's exec,
/// and running the script then fails ("Text file busy").
pub fn write_executable(path: &Path, text: &str) {
    let mut writer = Command::new("sh")
        .args(["-c", "cat >\"$0\" && chmod 755 \"$0\""])
        .arg(path)
        .stdin(std::process::Stdio::piped())
        .spawn()
        .unwrap();
    std::io::Write::write_all(&mut writer.stdin.take().unwrap(), text.as_bytes()).unwrap();
    let status = writer.wait().unwrap();
    assert!(status.success(), "cannot write {}", path.display());
}

/// A folder of stand-ins for compilers and wrappers, each logging its
/// command line to `$QUORVAN_TEST_LOG` before running the real compiler or
/// the command it wraps.
pub fn logging_tools() -> PathBuf {
    let dir = scratch("tools");
    let write = |name: &str, body: String| {
        write_executable(
            &dir.join(name),
            &format!("#!/bin/sh\necho \"{name} $*\" >>\"$QUORVAN_TEST_LOG\"\n{body}\n"),
        );
    };
    for compiler in ["c++", "g++", "clang++"] {
        write(
            compiler,
            format!("exec {} \"$@\"", require(compiler).display()),
        );
    }
    for wrapper in [
        "ccache",
        "distcc",
        "sccache",
        "icecc",
        "cachepot",
        "buildcache",
        "kache",
        "mywrap",
        "CCACHE",
    ] {
        write(wrapper, "exec \"$@\"".to_string());
    }
    dir
}

/// PATH with `tools` first.
pub fn path_with(tools: &Path) -> String {
    format!("{}:{}", tools.display(), std::env::var("PATH").unwrap())
}

/// The logged command lines that compile (`-c`), in order.
pub fn logged_compiles(log: &Path) -> Vec<String> {
    let log = std::fs::read_to_string(log).unwrap_or_default();
    log.lines()
        .filter(|l| l.split(' ').any(|w| w == "-c"))
        .map(String::from)
        .collect()
}
