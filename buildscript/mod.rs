//! Compiles the C++ core and links it into the macro crate.
//!
//! Every clean build of every crate that uses the macros compiles this first,
//! so it is kept cheap to compile (bench/build-script-cost): little code, few
//! of std's generics (loops walk slices by pattern, not by iterator), and
//! nothing ever dropped. Drop glue, and a cleanup path for every call made
//! while a value lives, cost the most; the script ends soon anyway, so text
//! is leaked and std's results are kept in `ManuallyDrop`. GCC and Clang are
//! called directly; only MSVC hosts go through the `cc` crate, which knows
//! how Visual Studio is installed.

// The forms these lints prefer each compile one more generic of std's.
#![allow(clippy::manual_map, clippy::question_mark)]

mod jobserver;
#[cfg(target_env = "msvc")]
mod msvc;
pub mod rules;

use std::io::{Result, Write};
use std::mem::ManuallyDrop;
use std::process::{Command, Output, Stdio};

use rules::{cat, join, push_all, split, words, Host, Words};

/// The units in `core/units/`, each a list of `#include`s, compiled where
/// they are, so that a compiler cache sees the same paths from every target
/// folder.
const UNITS: [&str; 2] = ["big_unsigned", "core"];

/// Builds the core in the folder `core` and prints cargo's instructions, or
/// prints why it cannot and exits. Either way, every compiler it started has
/// ended and the jobserver token it took is back.
pub fn build(core: &'static str) {
    let host = Host {
        os: var("CARGO_CFG_TARGET_OS"),
        env: var("CARGO_CFG_TARGET_ENV"),
        vendor: var("CARGO_CFG_TARGET_VENDOR"),
        arch: var("CARGO_CFG_TARGET_ARCH"),
    };
    // Printed once the core is built, so that a failed build shows only why.
    let mut out = words();
    say(&mut out, "rerun-if-changed=", core);
    compile(&mut out, &host, core, var("OUT_DIR"));
    let _ = ManuallyDrop::new(std::io::stdout().write_all(cat(&out).as_bytes()));
}

/// A variable's value, empty when unset or not Unicode.
pub fn var(name: &str) -> &'static str {
    value(name).unwrap_or("")
}

fn value(name: &str) -> Option<&'static str> {
    match &*ManuallyDrop::new(std::env::var(name)) {
        Ok(value) => Some(cat(&[value])),
        Err(_) => None,
    }
}

fn say(out: &mut Words, key: &'static str, value: &'static str) {
    push_all(out, &["cargo:", key, value, "\n"]);
}

fn fail(why: &str) -> ! {
    show(cat(&["error: ", why, "\n"]).as_bytes());
    std::process::exit(1)
}

fn show(text: &[u8]) {
    let _ = ManuallyDrop::new(std::io::stderr().write_all(text));
}

/// The values of a variable's forms that are set, most specific last, as
/// `cc` reads them: `CXX`, `HOST_CXX` (`TARGET_CXX` when the build script's
/// target is not its host), `CXX_x86_64_unknown_linux_gnu`,
/// `CXX_x86_64-unknown-linux-gnu`. Cargo reruns the build when any changes.
fn forms(out: &mut Words, name: &'static str) -> Words {
    let target = var("TARGET");
    let kind = if var("HOST") == target {
        "HOST_"
    } else {
        "TARGET_"
    };
    let mut parts = words();
    rules::split_at(target, b"-.", &mut parts);
    let mut forms: &[&str] = &[
        name,
        cat(&[kind, name]),
        cat(&[name, "_", join(&parts, "_")]),
        cat(&[name, "_", target]),
    ];
    let mut values = words();
    while let [form, more @ ..] = forms {
        forms = more;
        say(out, "rerun-if-env-changed=", form);
        if let Some(value) = value(form) {
            values.push(value);
        }
    }
    values
}

#[cfg(target_env = "msvc")]
fn compile(_: &mut Words, host: &Host, core: &str, _: &str) {
    let mut build = cc::Build::new();
    if let Err(e) = msvc::configure(&mut build) {
        let why = e.to_string();
        fail(cat(&[
            rules::no_compiler_message(host, "cl.exe"),
            "\n(",
            &why,
            ")",
        ]));
    }
    build.file(cat(&[core, "/units/", UNITS[0], ".cpp"]));
    build.file(cat(&[core, "/units/", UNITS[1], ".cpp"]));
    if let Err(e) = build.try_compile("quorvan_core") {
        fail(cat(&["cannot build the C++ core: ", &e.to_string()]));
    }
}

#[cfg(not(target_env = "msvc"))]
fn compile(out: &mut Words, host: &Host, core: &str, out_dir: &'static str) {
    if out_dir.is_empty() {
        fail("OUT_DIR is not set; build with cargo");
    }
    let cxx = compiler(out, host);
    if host.os == "macos" {
        say(out, "rerun-if-env-changed=", "MACOSX_DEPLOYMENT_TARGET");
    }
    // The user's flags come last, so they can override ours: every form that
    // is set, the most specific last, as `cc` joins them.
    let mut flags = rules::gnu_flags(host, var("MACOSX_DEPLOYMENT_TARGET"));
    split(join(&forms(out, "CXXFLAGS"), " "), &mut flags);
    let objects = [object(UNITS[0]), object(UNITS[1])];
    let paths = [
        cat(&[out_dir, "/", objects[0]]),
        cat(&[out_dir, "/", objects[1]]),
    ];
    let compile = |i: usize| {
        let mut words = words();
        push_all(&mut words, &cxx);
        push_all(&mut words, &flags);
        let source = cat(&[core, "/units/", UNITS[i], ".cpp"]);
        push_all(&mut words, &["-c", source, "-o", paths[i]]);
        words
    };
    compile_units(&[compile(0), compile(1)]);
    say(out, "rustc-link-search=native=", out_dir);
    if host.vendor == "apple" {
        // Apple's linker takes no object through `-l`. `ar` adds to an
        // archive that is there.
        let archive = cat(&[out_dir, "/libquorvan_core.a"]);
        let _ = ManuallyDrop::new(std::fs::remove_file(archive));
        let mut archiving = rules::tool(rules::last(&forms(out, "AR")), "", "").0;
        if archiving.is_empty() {
            archiving.push("ar");
        }
        push_all(&mut archiving, &["crs", archive, paths[0], paths[1]]);
        finished(&ManuallyDrop::new(command(&archiving).output()), &archiving);
        say(out, "rustc-link-lib=static=", "quorvan_core");
    } else {
        // Elsewhere the objects go to the linker as they are (`-l:NAME`), and
        // no archiver runs: bfd's loads every linker plugin, LLVM's too.
        say(out, "rustc-link-lib=static:+verbatim=", objects[0]);
        say(out, "rustc-link-lib=static:+verbatim=", objects[1]);
    }
}

fn object(unit: &str) -> &'static str {
    cat(&["quorvan_", unit, ".o"])
}

/// The compiler's words: from `CXX`'s most specific form that is set, else
/// the first of c++, g++ and clang++ that runs; behind the wrapper `cc` would
/// put in front. Fails, before any compile, when there is none.
fn compiler(out: &mut Words, host: &Host) -> Words {
    let mut cxx = rules::last(&forms(out, "CXX"));
    // A compiler found by running it need not be run again below.
    let named = !cxx.is_empty();
    let mut found: &[&str] = if named {
        &[]
    } else {
        &["c++", "g++", "clang++"]
    };
    while let [name, more @ ..] = found {
        found = more;
        if runs(name) {
            (cxx, found) = (name, &[]);
        }
    }
    say(out, "rerun-if-env-changed=", "RUSTC_WRAPPER");
    say(out, "rerun-if-env-changed=", "CC_KNOWN_WRAPPER_CUSTOM");
    let (words, program) = rules::tool(cxx, var("RUSTC_WRAPPER"), var("CC_KNOWN_WRAPPER_CUSTOM"));
    if words.len() <= program {
        fail(rules::no_compiler_message(host, "c++, g++, clang++"));
    }
    if named && !runs(words[program]) {
        fail(rules::no_compiler_message(host, words[program]));
    }
    words
}

/// A command of `words`, its output captured.
fn command(words: &[&str]) -> ManuallyDrop<Command> {
    let mut command = ManuallyDrop::new(Command::new(words[0]));
    let mut args = &words[1..];
    while let [arg, more @ ..] = args {
        args = more;
        command.arg(arg);
    }
    command.stdout(Stdio::piped()).stderr(Stdio::piped());
    command
}

/// Whether `program` is a compiler that runs.
fn runs(program: &str) -> bool {
    let mut probe = command(&[program, "--version"]);
    probe.stdout(Stdio::null()).stderr(Stdio::null());
    ManuallyDrop::new(probe.status()).is_ok()
}

/// Runs the two compiles: the second beside the first while the jobserver
/// has a token to spare, else after it. The first is waited for whatever
/// becomes of the second, so the token goes back with no compiler left
/// running. Then shows the compilers' messages up to the first that failed,
/// and fails with it.
fn compile_units(compiles: &[Words; 2]) {
    let mut token = jobserver::try_acquire();
    let first = ManuallyDrop::new(command(&compiles[0]).spawn());
    let second = ManuallyDrop::new(match token {
        Some(_) => Some(command(&compiles[1]).output()),
        None => None,
    });
    let first = ManuallyDrop::new(match ManuallyDrop::into_inner(first) {
        Ok(child) => child.wait_with_output(),
        Err(e) => Err(e),
    });
    if let Some(token) = &mut token {
        jobserver::give_back(token);
    }
    finished(&first, &compiles[0]);
    let second = ManuallyDrop::new(match ManuallyDrop::into_inner(second) {
        Some(second) => second,
        None => command(&compiles[1]).output(),
    });
    finished(&second, &compiles[1]);
}

/// Shows what the command of `words` printed; fails when it failed.
fn finished(output: &Result<Output>, words: &[&str]) {
    match output {
        Ok(output) if output.status.success() => show(&output.stderr),
        Ok(output) => {
            show(&output.stdout);
            show(&output.stderr);
            fail(cat(&["`", join(words, " "), "` failed"]));
        }
        Err(_) => fail(cat(&["cannot run `", join(words, " "), "`"])),
    }
}
