//! The build script under a jobserver of its own: a fifo holding N tokens.
//! Whatever the compiles do, every token is back when the script ends, and
//! no compiler it started is still running; each compiler beside the first
//! runs only on a token.

mod common;

use std::io::{Read, Write};
use std::os::unix::fs::OpenOptionsExt;
use std::path::Path;
use std::process::Command;

use common::*;

const O_NONBLOCK: i32 = 0o4000;

/// The most compilers the log of `start` and `end` lines shows running at
/// once.
fn most_at_once(events: &str) -> usize {
    let (mut running, mut most) = (0, 0);
    for event in events.lines() {
        if event == "start" {
            running += 1;
            most = most.max(running);
        } else {
            running -= 1;
        }
    }
    most
}

/// `script` run with `fifo` open as its descriptor 3, as cargo hands down
/// its jobserver's pipe.
fn with_descriptor_3(script: &Command, fifo: &Path) -> Command {
    let mut command = Command::new("/bin/sh");
    command
        .args(["-c", "exec 3<>\"$0\" && exec \"$1\""])
        .arg(fifo)
        .arg(script.get_program())
        .env_clear();
    for (name, value) in script.get_envs() {
        if let Some(value) = value {
            command.env(name, value);
        }
    }
    command
}

#[test]
fn every_token_is_back_and_every_compiler_ended() {
    // tokens | the units' sources, in order | succeeds | the most compilers
    // at once: the first unit's, and one beside it on each token, as long
    // as tokens last; the rest after them
    type Case<'a> = (usize, &'a [&'a str], bool, usize);
    let cases: &[Case] = &[
        (3, &[VALID, VALID], true, 2),
        (3, &[PLANTED_ERROR, VALID], false, 2),
        (3, &[VALID, PLANTED_ERROR], false, 2),
        (3, &[PLANTED_ERROR, PLANTED_ERROR], false, 2),
        (0, &[VALID, VALID], true, 1),
        (0, &[PLANTED_ERROR, VALID], false, 1),
        (3, &[VALID, VALID, VALID], true, 3),
        (1, &[VALID, VALID, VALID], true, 2),
        (1, &[VALID, PLANTED_ERROR, VALID], false, 2),
        (1, &[VALID, VALID, PLANTED_ERROR], false, 2),
        (2, &[VALID, PLANTED_ERROR, PLANTED_ERROR], false, 3),
        (0, &[VALID, VALID, PLANTED_ERROR], false, 1),
    ];
    // Each case with the jobserver named as a fifo (make 4.4), and as a
    // descriptor handed down (cargo's `R,W`).
    let mut runs = Vec::new();
    for case in cases {
        runs.push((case, false));
        runs.push((case, true));
    }
    for (&(tokens, sources, succeeds, most), handed_down) in runs {
        let dir = scratch("jobserver");
        let fifo = dir.join("fifo");
        assert!(Command::new("mkfifo")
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

        let names: Vec<String> = (0..sources.len())
            .map(|i| format!("unit_{i}.cpp"))
            .collect();
        let files: Vec<(&str, &str)> = names
            .iter()
            .map(String::as_str)
            .zip(sources.iter().copied())
            .collect();
        let crate_dir = fixture_of("jobserver-crate", &files);
        let auth = if handed_down {
            String::from("-j --jobserver-fds=3,3 --jobserver-auth=3,3")
        } else {
            format!("-j --jobserver-auth=fifo:{}", fifo.display())
        };
        let vars = [
            ("CXX", slow.display().to_string()),
            ("CARGO_MAKEFLAGS", auth.clone()),
        ];
        let mut script = build_script(&crate_dir, LINUX, &vars);
        if handed_down {
            script = with_descriptor_3(&script, &fifo);
        }
        let output = script.output().unwrap();
        // Read the moment the script has ended.
        let events = std::fs::read_to_string(&log).unwrap_or_default();
        let mut left = Vec::new();
        let _ = jobserver.read_to_end(&mut left);
        let stderr = text(&output.stderr);
        let case = format!("{tokens} tokens in {auth}, units {sources:?}:\n{stderr}");
        assert_eq!(output.status.success(), succeeds, "{case}");
        assert_eq!(left.len(), tokens, "tokens left in the jobserver; {case}");
        let starts = events.matches("start").count();
        assert_eq!(
            events.matches("end").count(),
            starts,
            "a compiler still running: {events}; {case}"
        );
        assert_eq!(
            most_at_once(&events),
            most,
            "compilers at once: {events}; {case}"
        );
        if !succeeds {
            // The first error stops the compile, and only the first failing
            // unit's is shown, the last line naming it.
            let first_failing = sources.iter().position(|s| *s == PLANTED_ERROR).unwrap();
            let unit = crate_dir.join("core/units").join(&names[first_failing]);
            let ours = stderr.lines().last().unwrap_or_default();
            assert!(
                stderr.matches("error: #error").count() == 1
                    && !stderr.contains("second_error")
                    && ours.contains(&format!(" -c {} ", unit.display())),
                "one reason, once, of {}; {case}",
                unit.display()
            );
        }
    }
}
