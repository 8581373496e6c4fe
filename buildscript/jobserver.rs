//! A second compiler beside the build script's own needs a token from
//! cargo's jobserver: a byte read from its fifo or pipe, written back once
//! that compiler has ended. It is only tried for, through a new open with
//! `O_NONBLOCK` (Linux reopens a pipe through `/proc/self/fd`); with none
//! free, or where std cannot open so, the units compile one after the other.

use std::fs::File;
use std::io::{Read, Write};
use std::mem::ManuallyDrop;

/// A token taken from the jobserver, given back when dropped. The file is
/// left open: the script ends soon, and closing it would compile std's
/// checks of a closing descriptor into every clean build.
pub struct Token(ManuallyDrop<File>, u8);

impl Drop for Token {
    fn drop(&mut self) {
        // Nothing more can be done if this fails.
        let _ = self.0.write(&[self.1]);
    }
}

/// Takes a token if one is free now, from the jobserver that the last
/// `--jobserver-auth=fifo:PATH` or `--jobserver-auth=R,W` (`--jobserver-fds`
/// in older makes) in `CARGO_MAKEFLAGS` names.
pub fn try_acquire() -> Option<Token> {
    let mut path = String::new();
    let mut words = Vec::new();
    super::rules::split(&super::var("CARGO_MAKEFLAGS"), &mut words);
    for word in words.iter() {
        let auth = match word.strip_prefix("--jobserver-auth=") {
            Some(auth) => auth,
            None => word.strip_prefix("--jobserver-fds=").unwrap_or_default(),
        };
        if let Some(fifo) = auth.strip_prefix("fifo:") {
            path = fifo.to_string();
        } else {
            let mut fds = Vec::new();
            super::rules::split_at(auth, |byte| byte == b',', &mut fds);
            if fds.len() == 2 {
                path = super::rules::cat(&["/proc/self/fd/", &fds[0]]);
            }
        }
    }
    let mut jobserver = open_nonblocking(&path)?;
    let mut byte = [0];
    match jobserver.read(&mut byte) {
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
        let file = match options
            .read(true)
            .write(true)
            .custom_flags(0o4000)
            .open(path)
        {
            Ok(file) => ManuallyDrop::new(file),
            Err(_error) => return None,
        };
        // A descriptor number cargo did not hand down may be any file here.
        if file.metadata().ok()?.file_type().is_fifo() {
            return Some(file);
        }
    }
    let _ = path;
    None
}
