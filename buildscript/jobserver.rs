//! Each compiler beside the build script's own needs a token from cargo's
//! jobserver: a byte read from its fifo or pipe, written back once that
//! compiler has ended. It is only tried for, through a new open with
//! `O_NONBLOCK` (Linux reopens a pipe through `/proc/self/fd`), so the build
//! never waits for one; with none free, or where std cannot open so, the
//! units compile one after the other.

use std::fs::File;
use std::io::{Read, Write};

/// A token taken from the jobserver, given back when dropped.
pub struct Token {
    jobserver: File,
    byte: u8,
}

impl Drop for Token {
    fn drop(&mut self) {
        // Nothing more can be done if this fails.
        let _ = self.jobserver.write(&[self.byte]);
    }
}

/// Takes a token if one is free now, from the jobserver that the last
/// `--jobserver-auth=fifo:PATH` or `--jobserver-auth=R,W` in
/// `CARGO_MAKEFLAGS` names (cargo writes the second form, make 4.4 the
/// first).
pub fn try_acquire() -> Option<Token> {
    let mut auth = None;
    let makeflags = super::cargo::var("CARGO_MAKEFLAGS");
    let flags = super::cargo::words_of(&makeflags);
    for flag in &flags {
        if let Some(value) = flag.strip_prefix("--jobserver-auth=") {
            auth = Some(value);
        }
    }
    let auth = auth?;
    let path = match auth.strip_prefix("fifo:") {
        Some(fifo) => String::from(fifo),
        // R,W: the descriptor to read from is R.
        None => format!("/proc/self/fd/{}", auth.split(',').next()?),
    };
    let mut jobserver = open_nonblocking(&path)?;
    let mut byte = [0];
    match jobserver.read(&mut byte) {
        Ok(1) => Some(Token {
            jobserver,
            byte: byte[0],
        }),
        _ => None,
    }
}

/// Opens the fifo or pipe at `path` to read and write without blocking;
/// `None` for anything else. O_NONBLOCK differs between Linux
/// architectures: these share the generic value.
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
        const O_NONBLOCK: i32 = 0o4000;
        let file = std::fs::OpenOptions::new()
            .read(true)
            .write(true)
            .custom_flags(O_NONBLOCK)
            .open(path)
            .ok()?;
        // A descriptor number cargo did not hand down may be any file.
        if file.metadata().ok()?.file_type().is_fifo() {
            return Some(file);
        }
    }
    let _ = path;
    None
}
