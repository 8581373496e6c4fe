//! The build script under a jobserver of its own: a fifo holding N tokens.
//! Whatever the compiles do, every token is back when the script ends, and
//! no compiler it started is still running; a second compiler runs only on
//! a token.

mod common;

use std::io::{Read, Write};
use std::os::unix::fs::OpenOptionsExt;

use common::*;

const O_NONBLOCK: i32 = 0o4000;

#[test]
fn every_token_is_back_and_every_compiler_ended() {
    // tokens | big_unsigned.cpp | core.cpp | succeeds | compiles overlap
    let cases = [
        (3, VALID, VALID, true, true),
        (3, PLANTED_ERROR, VALID, false, true),
        (3, VALID, PLANTED_ERROR, false, true),
        (3, PLANTED_ERROR, PLANTED_ERROR, false, true),
        (0, VALID, VALID, true, false),
        (0, PLANTED_ERROR, VALID, false, false),
    ];
    for (tokens, big, core, succeeds, overlap) in cases {
        let dir = scratch("jobserver");
        let fifo = dir.join("fifo");
        assert!(std::process::Command::new("mkfifo")
            .arg(&fifo)
            .status()
            .unwrap()
            .success());
        // Held open throughout, so the fifo keeps its bytes.
        let mut jobserver = std::fs::OpenOptions::new()
            .read(true)
            .write(true)
            .custom_flags(O_NONBLOCK)
            .open(&fifo)
            .unwrap();
        jobserver.write_all(&vec![b'+'; tokens]).unwrap();
        // A compiler that takes its time, logging when it starts and ends.
        let log = dir.join("log");
        let slow = dir.join("slow-cxx");
        write_executable(
            &slow,
            &format!(
                "#!/bin/sh\n[ \"$1\" = --version ] && exit 0\necho start >>{log}\nsleep 0.3\n{} \"$@\"\nstatus=$?\necho end >>{log}\nexit $status\n",
                require("g++").display(),
                log = log.display()
            ),
        );

        let crate_dir = fixture("jobserver-crate", big, core);
        let vars = [
            ("CXX", slow.display().to_string()),
            (
                "CARGO_MAKEFLAGS",
                format!("-j --jobserver-auth=fifo:{}", fifo.display()),
            ),
        ];
        let output = build_script(&crate_dir, LINUX, &vars).output().unwrap();
        // Read the moment the script has ended.
        let events = std::fs::read_to_string(&log).unwrap_or_default();
        let mut left = Vec::new();
        let _ = jobserver.read_to_end(&mut left);
        let stderr = text(&output.stderr);
        let case = format!("{tokens} tokens, {big:?}, {core:?}:\n{stderr}");
        assert_eq!(output.status.success(), succeeds, "{case}");
        assert_eq!(left.len(), tokens, "tokens left in the jobserver; {case}");
        let starts = events.matches("start").count();
        assert_eq!(
            events.matches("end").count(),
            starts,
            "a compiler still running: {events}; {case}"
        );
        assert_eq!(
            events.starts_with("start\nstart"),
            overlap,
            "compiles overlapping: {events}; {case}"
        );
        if !succeeds {
            // The first error stops the compile, and only one unit's is shown.
            assert_eq!(
                stderr.matches("error: #error").count(),
                1,
                "one reason, once; {case}"
            );
            assert!(!stderr.contains("second_error"), "{case}");
        }
    }
}
