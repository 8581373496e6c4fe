//! A second compiler beside the build script's own needs a token from
//! cargo's jobserver: a byte read from its fifo or pipe, written back once
//! that compiler has ended. It is only tried for, through a new open with
//! `O_NONBLOCK` (Linux reopens a pipe through `/proc/self/fd`); with none
//! free, or where std cannot open so, the units compile one after the other.

use std::fs::File;
use std::io::{Read, Write};
use std::mem::ManuallyDrop;

use super::rules::{after, split, split_at, words};

/// A token taken from the jobserver, given back when dropped. The file is
/// never closed, like all else the script opens (see mod.rs).
pub struct Token(ManuallyDrop<File>, u8);

impl Drop for Token {
    fn drop(&mut self) {
        // Nothing more can be done if this fails.
        let _ = ManuallyDrop::new(self.0.write(&[self.1]));
    }
}

/// Takes a token if one is free now, from the jobserver that the last
/// `--jobserver-auth=fifo:PATH` or `--jobserver-auth=R,W` (`--jobserver-fds`
/// in older makes) in `CARGO_MAKEFLAGS` names.
pub fn try_acquire() -> Option<Token> {
    let mut path = "";
    let mut flags = words();
    split(super::var("CARGO_MAKEFLAGS"), &mut flags);
    let mut flags: &[&str] = &flags;
    while let [flag, more @ ..] = flags {
        flags = more;
        let auth = match (
            after(flag, "--jobserver-auth="),
            after(flag, "--jobserver-fds="),
        ) {
            (Some(auth), _) | (None, Some(auth)) => auth,
            (None, None) => "",
        };
        let mut fds = words();
        split_at(auth, b",", &mut fds);
        if let Some(fifo) = after(auth, "fifo:") {
            path = fifo;
        } else if fds.len() == 2 {
            path = super::rules::cat(&["/proc/self/fd/", fds[0]]);
        }
    }
    let mut jobserver = match open_nonblocking(path) {
        Some(file) => file,
        None => return None,
    };
    let mut byte = [0];
    match &*ManuallyDrop::new(jobserver.read(&mut byte)) {
        Ok(1) => Some(Token(jobserver, byte[0])),
        _ => None,
    }
}

/// Opens the fifo or pipe at `path` to read and write without blocking;
/// `None` for anything else. O_NONBLOCK differs between Linux
/// architectures: these share the generic value.
fn open_nonblocking(path: &str) -> Option<ManuallyDrop<File>> {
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
        let file = match options.open(path) {
            Ok(file) => ManuallyDrop::new(file),
            Err(e) => {
                std::mem::forget(e);
                return None;
            }
        };
        // A descriptor number cargo did not hand down may be any file.
        if let Ok(metadata) = &*ManuallyDrop::new(file.metadata()) {
            if metadata.file_type().is_fifo() {
                return Some(file);
            }
        }
    }
    let _ = path;
    None
}
