//! Runs the program, an MSVC host's build of the core, as cargo runs a build
//! script.

use std::ffi::OsStr;
use std::path::{Path, PathBuf};
use std::process::Command;

/// An empty folder of the test's own.
pub fn scratch(name: &str) -> PathBuf {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join(name);
    let _ = std::fs::remove_dir_all(&dir);
    std::fs::create_dir_all(&dir).unwrap();
    dir
}

/// The core built in `dir` as an MSVC host's build script builds it, into
/// `dir/out`, with `path` as PATH and no variable but cargo's and `vars`:
/// the exit status and all it printed, its output before its errors.
/// OUT_DIR is relative, as cc names it to the compiler: clang-cl would read
/// a path such as /work/... as an option.
pub fn build_core(dir: &Path, path: &OsStr, vars: &[(&str, &str)]) -> (i32, String) {
    std::fs::create_dir_all(dir.join("out")).unwrap();
    let output = Command::new(env!("CARGO_BIN_EXE_quorvan-msvc-tests"))
        .current_dir(dir)
        .env_clear()
        .env("PATH", path)
        .env("TARGET", "x86_64-pc-windows-msvc")
        .env("HOST", "x86_64-pc-windows-msvc")
        .env("OUT_DIR", "out")
        .envs(vars.iter().copied())
        .output()
        .unwrap();
    let printed = String::from_utf8_lossy(&output.stdout) + String::from_utf8_lossy(&output.stderr);
    (output.status.code().unwrap_or(-1), printed.into_owned())
}
