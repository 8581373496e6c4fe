//! A second compiler process beside the build script's own needs a token
//! from cargo's jobserver (the build script runs on one already taken):
//! one byte read from its pipe or fifo, written back when that compiler has
//! ended. The token is only tried for, never waited on: with none free, the
//! units compile one after the other.
//!
//! The byte is read without blocking, which std can do only through a new
//! open of the pipe or fifo with `O_NONBLOCK` (Linux reopens a pipe through
//! `/proc/self/fd`). Elsewhere no token is taken.

use std::fs::File;

/// A token taken from the jobserver, given back when dropped.
pub struct Token {
    jobserver: File,
    byte: u8,
}

impl Drop for Token {
    fn drop(&mut self) {
        use std::io::Write;
        // Nothing more can be done if this fails; the build then runs one
        // job fewer at a time until it ends.
        let _ = self.jobserver.write(&[self.byte]);
    }
}

/// The jobserver's path from `CARGO_MAKEFLAGS`: `--jobserver-auth=fifo:PATH`,
/// or the read end of `--jobserver-auth=R,W` (older makes said
/// `--jobserver-fds`). The last one given counts.
pub fn path(makeflags: &str) -> Option<String> {
    let mut auth = "";
    for word in makeflags.split_whitespace() {
        if let Some(value) = word.strip_prefix("--jobserver-auth=") {
            auth = value;
        } else if let Some(value) = word.strip_prefix("--jobserver-fds=") {
            auth = value;
        }
    }
    if let Some(path) = auth.strip_prefix("fifo:") {
        return Some(path.to_string());
    }
    let read = match auth.find(',') {
        Some(comma) => &auth[..comma],
        None => return None,
    };
    for digit in read.bytes() {
        if !digit.is_ascii_digit() {
            return None;
        }
    }
    match read.is_empty() {
        true => None,
        false => Some(format!("/proc/self/fd/{read}")),
    }
}

/// Takes one token if one is free right now.
pub fn try_acquire() -> Option<Token> {
    let makeflags = std::env::var("CARGO_MAKEFLAGS").unwrap_or_default();
    let mut jobserver = match path(&makeflags) {
        Some(path) => open_nonblocking(&path)?,
        None => return None,
    };
    let mut byte = [0u8];
    use std::io::Read;
    match jobserver.read(&mut byte) {
        Ok(1) => Some(Token {
            jobserver,
            byte: byte[0],
        }),
        _ => None,
    }
}

/// Opens the fifo or pipe at `path` for reading and writing without
/// blocking; `None` for anything else, and where std cannot say so
/// (O_NONBLOCK differs between Linux architectures: these share the generic
/// value).
fn open_nonblocking(path: &str) -> Option<File> {
    #[cfg(all(
        target_os = "linux",
        any(
            target_arch = "x86",
            target_arch = "x86_64",
            target_arch = "arm",
            target_arch = "aarch64",
            target_arch = "riscv64",
            target_arch = "s390x",
            target_arch = "powerpc",
            target_arch = "powerpc64",
            target_arch = "loongarch64"
        )
    ))]
    {
        use std::os::unix::fs::{FileTypeExt, OpenOptionsExt};
        let is_fifo = |file: &File| match file.metadata() {
            Ok(metadata) => metadata.file_type().is_fifo(),
            Err(_) => false,
        };
        const O_NONBLOCK: i32 = 0o4000;
        let mut options = std::fs::OpenOptions::new();
        options.read(true).write(true).custom_flags(O_NONBLOCK);
        // A descriptor number cargo did not hand down may be any file here.
        return match options.open(path) {
            Ok(file) if is_fifo(&file) => Some(file),
            _ => None,
        };
    }
    #[allow(unreachable_code)]
    {
        let _ = path;
        None
    }
}
