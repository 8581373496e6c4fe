//! A second compiler process beside the build script's own needs a token
//! from cargo's jobserver (the script runs on one already taken): one byte
//! read from its pipe or fifo, written back once that compiler has ended.
//! The token is only tried for, never waited on: with none free, the units
//! compile one after the other.
//!
//! The byte is read without blocking, which std can do only through a new
//! open of the pipe or fifo with `O_NONBLOCK` (Linux reopens a pipe through
//! `/proc/self/fd`). Elsewhere no token is taken.

use std::fs::File;
use std::io::{Read, Write};

/// A token taken from the jobserver, given back when dropped.
pub struct Token {
    jobserver: File,
    byte: u8,
}

impl Drop for Token {
    fn drop(&mut self) {
        // Nothing more can be done if this fails; the build then runs one
        // job fewer at a time until it ends.
        let _ = self.jobserver.write(&[self.byte]);
    }
}

/// Takes one token if one is free right now. The jobserver is named in
/// `CARGO_MAKEFLAGS` by the last `--jobserver-auth=fifo:PATH`, or
/// `--jobserver-auth=R,W` (older makes said `--jobserver-fds`) whose read end
/// `R` is reopened.
pub fn try_acquire() -> Option<Token> {
    let mut words = Vec::new();
    super::rules::split(&super::var("CARGO_MAKEFLAGS"), &mut words);
    let mut path = String::new();
    for word in words.iter() {
        let mut auth = super::rules::after(word, "--jobserver-auth=");
        if auth.is_empty() {
            auth = super::rules::after(word, "--jobserver-fds=");
        }
        let fifo = super::rules::after(auth, "fifo:");
        if !fifo.is_empty() {
            path = fifo.to_string();
        } else if !auth.is_empty() {
            let read = auth.as_bytes();
            let mut end = 0;
            while end < read.len() && read[end].is_ascii_digit() {
                end += 1;
            }
            if end > 0 && end < read.len() && read[end] == b',' {
                path = super::rules::cat(&["/proc/self/fd/", &auth[..end]]);
            }
        }
    }
    let mut jobserver = open_nonblocking(&path)?;
    let mut byte = [0u8];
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
        let mut options = std::fs::OpenOptions::new();
        options.read(true).write(true).custom_flags(0o4000);
        let file = options.open(path).ok()?;
        // A descriptor number cargo did not hand down may be any file here.
        if file.metadata().ok()?.file_type().is_fifo() {
            return Some(file);
        }
    }
    let _ = path;
    None
}
