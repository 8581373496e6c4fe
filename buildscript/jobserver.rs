//! A second compiler beside the build script's own needs a token from
//! cargo's jobserver: a byte read from its fifo or pipe, written back once
//! that compiler has ended. It is only tried for, through a new open with
//! `O_NONBLOCK` (Linux reopens a pipe through `/proc/self/fd`); with none
//! free, or where std cannot open so, the units compile one after the other.

use std::fs::File;
use std::io::{Read, Write};
use std::mem::ManuallyDrop;

use super::rules::{cat, split, split_at, words};

/// A token taken from the jobserver, and the jobserver to give it back to.
/// The file is never closed, like all else the script opens (see mod.rs).
pub struct Token(ManuallyDrop<File>, u8);

/// Takes a token if one is free now, from the jobserver that the last
/// `--jobserver-auth=fifo:PATH` or `--jobserver-auth=R,W` in
/// `CARGO_MAKEFLAGS` names (cargo writes the second form, make 4.4 the
/// first).
pub fn try_acquire() -> Option<Token> {
    let mut flags = words();
    split(super::var("CARGO_MAKEFLAGS"), &mut flags);
    let (mut flags, mut path): (&[&str], _) = (&flags, "");
    while let [flag, more @ ..] = flags {
        flags = more;
        if let Some(auth) = flag.strip_prefix("--jobserver-auth=") {
            let mut fds = words();
            split_at(auth, b",", &mut fds);
            path = match (auth.strip_prefix("fifo:"), &fds[..]) {
                (Some(fifo), _) => fifo,
                (None, [read, _]) => cat(&["/proc/self/fd/", read]),
                _ => "",
            };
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

/// Gives the token back. Not left to `Drop`, which would compile a cleanup
/// path into every call made while a token is held; those calls only start
/// and wait for a compiler, which return their errors rather than panic.
pub fn give_back(token: &mut Token) {
    // Nothing more can be done if this fails.
    let _ = ManuallyDrop::new(token.0.write(&[token.1]));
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
