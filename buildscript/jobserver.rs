//! One compiler process more than the build script's own, when cargo's
//! jobserver has a token to spare.
//!
//! Cargo runs the build script with one token already taken; a second
//! compiler process at once needs a second token, read as one byte from the
//! jobserver and written back when the process ends. The token is only ever
//! tried for, never waited on: with none free, the units compile one after
//! another.
//!
//! The byte is read without blocking, which std can do only through a new
//! open of the jobserver's pipe or fifo with `O_NONBLOCK` (Linux reopens a
//! pipe through `/proc/self/fd`). Elsewhere no token is taken.

use std::fs::File;

/// A token taken from the jobserver, given back when dropped.
pub struct Token {
    jobserver: File,
    byte: u8,
}

impl Drop for Token {
    fn drop(&mut self) {
        use std::io::Write;
        // Nothing more can be done if this fails; cargo then runs one job
        // fewer at a time until the build ends.
        let _ = self.jobserver.write(&[self.byte]);
    }
}

/// Where cargo's jobserver is, from `CARGO_MAKEFLAGS`: `--jobserver-auth=R,W`
/// (file descriptors; older makes said `--jobserver-fds`) or
/// `--jobserver-auth=fifo:PATH`. The last one given counts.
#[derive(Debug, PartialEq, Eq)]
pub enum Auth<'a> {
    /// The read and write ends, as their decimal numbers.
    Fds(&'a str, &'a str),
    Fifo(&'a str),
}

pub fn parse_makeflags(makeflags: &str) -> Option<Auth<'_>> {
    let mut value = None;
    for word in makeflags.split_whitespace() {
        let auth = word.strip_prefix("--jobserver-auth=");
        if let Some(auth) = auth.or(word.strip_prefix("--jobserver-fds=")) {
            value = Some(auth);
        }
    }
    let value = value?;
    if let Some(path) = value.strip_prefix("fifo:") {
        return Some(Auth::Fifo(path));
    }
    let (read, write) = value.split_once(',')?;
    let number = |text: &str| !text.is_empty() && !text.bytes().any(|b| !b.is_ascii_digit());
    (number(read) && number(write)).then_some(Auth::Fds(read, write))
}

/// Takes one token if one is free right now.
pub fn try_acquire() -> Option<Token> {
    let makeflags = std::env::var("CARGO_MAKEFLAGS").ok()?;
    let path = match parse_makeflags(&makeflags)? {
        Auth::Fifo(path) => path.to_string(),
        Auth::Fds(read, _) => format!("/proc/self/fd/{read}"),
    };
    let mut jobserver = open_nonblocking(&path)?;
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

/// Opens `path` for reading and writing without blocking; `None` where std
/// cannot say so (O_NONBLOCK differs between Linux architectures: these
/// share the generic value).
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
        use std::os::unix::fs::OpenOptionsExt;
        const O_NONBLOCK: i32 = 0o4000;
        return std::fs::OpenOptions::new()
            .read(true)
            .write(true)
            .custom_flags(O_NONBLOCK)
            .open(path)
            .ok();
    }
    #[allow(unreachable_code)]
    {
        let _ = path;
        None
    }
}
