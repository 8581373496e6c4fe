mod cargo;
mod compiler;
pub mod flags;
pub mod host;
mod jobserver;
mod machine;
#[cfg(target_env = "msvc")]
mod msvc;
mod sources;
mod text;
mod tool;

use std::process::{Command, Output, Stdio};

use cargo::{Cargo, Setting};
use compiler::Compiler;
use host::Host;
use text::{var, words_of};

/// The units in `core/units/`, each a list of `#include`s, compiled where
/// they are, so that a compiler cache sees the same paths from every target
/// folder.
const UNITS: [&str; 2] = ["big_unsigned", "core"];

/// Builds the core in the folder `core` and prints cargo's instructions, or
/// says why it cannot. Either way, every compiler it started has ended and
/// the jobserver token it took is back.
pub fn build(core: &str) -> Result<(), String> {
    let host = Host::from_cargo();
    let mut cargo = Cargo::new();
    let units = [
        format!("{core}/units/{}.cpp", UNITS[0]),
        format!("{core}/units/{}.cpp", UNITS[1]),
    ];
    compile(&mut cargo, &host, &units)?;
    for file in sources::rerun_list(core) {
        cargo.say(&format!("rerun-if-changed={file}"));
    }
    cargo.print();
    Ok(())
}

#[cfg(target_env = "msvc")]
fn compile(_: &mut Cargo, host: &Host, units: &[String]) -> Result<(), String> {
    // No test reaches this mapping (none builds the script for an MSVC
    // host); tests/msvc runs msvc::build itself.
    msvc::build(units).map_err(|failure| match failure {
        msvc::Failure::NoCompiler(found) => compiler::no_compiler(host, &found),
        msvc::Failure::Cc(e) => format!("cannot build the C++ core: {e}"),
    })
}

#[cfg(not(target_env = "msvc"))]
fn compile(cargo: &mut Cargo, host: &Host, units: &[String]) -> Result<(), String> {
    let out_dir = var("OUT_DIR");
    if out_dir.is_empty() {
        return Err(String::from("OUT_DIR is not set; build with cargo"));
    }
    let compiler = compiler::find(cargo, host)?;
    let mut deployment_target = String::new();
    if host.os == "macos" {
        if let Some(setting) = cargo.read("MACOSX_DEPLOYMENT_TARGET") {
            deployment_target = setting.value;
        }
    }
    let users_flags = cargo.forms("CXXFLAGS");
    let mut settings = compiler.settings();
    for setting in &users_flags {
        settings.push(setting.clone());
    }
    // Whether the plain `CXXFLAGS` is among them, which a cross build gives
    // the target's C++ too.
    let plain_flags = users_flags.iter().any(|setting| !setting.for_host_alone());
    let mut users_words = Vec::new();
    for word in compiler.flags() {
        users_words.push(word.as_str());
    }
    for setting in &users_flags {
        users_words.extend_from_slice(&words_of(&setting.value));
    }
    let after_users = match flags::after_users(&users_words) {
        Ok(flags) => flags,
        Err(flag) => return Err(not_undone(flag, &settings)),
    };
    let cxxflags_words = &users_words[compiler.flags().len()..];
    let before_users = flags::before_users(host, &deployment_target);
    let mut flags = Vec::new();
    for flag in &before_users {
        flags.push(flag.as_str());
    }
    flags.extend_from_slice(cxxflags_words);
    for flag in &after_users {
        flags.push(flag.as_str());
    }

    let objects = [
        format!("{out_dir}/quorvan_{}.o", UNITS[0]),
        format!("{out_dir}/quorvan_{}.o", UNITS[1]),
    ];
    let compile = |unit: usize| {
        let mut words = compiler.command();
        words.extend_from_slice(&flags);
        words.push("-c");
        words.push(&units[unit]);
        words.push("-o");
        words.push(&objects[unit]);
        words
    };
    let because = with(&settings);
    let failed = compile_units(&compile(0), &compile(1), &because);
    if let Err(why) = failed {
        if plain_flags {
            return Err(why + &flags_hint(&compiler, cxxflags_words, &out_dir));
        }
        return Err(why);
    }
    for object in &objects {
        check_machine(object, host, &compiler, &users_flags, plain_flags)?;
    }

    cargo.say(&format!("rustc-link-search=native={out_dir}"));
    if host.vendor == "apple" {
        // Apple's linker takes no object through `-l`. `ar` adds to an
        // archive that is there.
        let archive = format!("{out_dir}/libquorvan_core.a");
        let _ = std::fs::remove_file(&archive);
        let ar = cargo.forms("AR").pop();
        let ar_words = match &ar {
            Some(setting) => tool::split(&setting.value, "").words,
            None => Vec::new(),
        };
        let mut words = Vec::new();
        for word in &ar_words {
            words.push(word.as_str());
        }
        if words.is_empty() {
            words.push("ar");
        }
        words.push("crs");
        words.push(&archive);
        for object in &objects {
            words.push(object);
        }
        let because = match ar {
            Some(setting) => with(&[setting]),
            None => String::new(),
        };
        finished(command(&words).output(), &words, &because)?;
        cargo.say("rustc-link-lib=static=quorvan_core");
    } else {
        // Elsewhere the objects go to the linker as they are (`-l:NAME`), and
        // no archiver runs: bfd's loads every linker plugin, LLVM's too.
        for unit in &UNITS {
            cargo.say(&format!("rustc-link-lib=static:+verbatim=quorvan_{unit}.o"));
        }
    }
    Ok(())
}

/// Runs the two compiles: the second beside the first while the jobserver
/// has a token to spare, else after it. The first is waited for whatever
/// becomes of the second, so the token goes back with no compiler left
/// running. Then shows the compilers' messages up to the first that failed,
/// and fails with it.
fn compile_units(first: &[&str], second: &[&str], because: &str) -> Result<(), String> {
    let token = jobserver::try_acquire();
    let running = command(first).spawn();
    let mut second_output = None;
    if token.is_some() {
        second_output = Some(command(second).output());
    }
    let first_output = match running {
        Ok(child) => child.wait_with_output(),
        Err(e) => Err(e),
    };
    drop(token);
    finished(first_output, first, because)?;
    let second_output = match second_output {
        Some(output) => output,
        None => command(second).output(),
    };
    finished(second_output, second, because)
}

/// A command of `words`, its output captured.
fn command(words: &[&str]) -> Command {
    let mut command = Command::new(words[0]);
    command
        .args(&words[1..])
        .stdout(Stdio::piped())
        .stderr(Stdio::piped());
    command
}

/// Shows what the command of `words` printed; fails when it failed, naming
/// the variables behind it (`because`).
fn finished(output: std::io::Result<Output>, words: &[&str], because: &str) -> Result<(), String> {
    let output = match output {
        Ok(output) => output,
        Err(e) => return Err(format!("cannot run `{}`{because}: {e}", line(words))),
    };
    if !output.status.success() {
        eprint!("{}", String::from_utf8_lossy(&output.stdout));
    }
    eprint!("{}", String::from_utf8_lossy(&output.stderr));
    if output.status.success() {
        Ok(())
    } else {
        Err(format!("`{}` failed{because}", line(words)))
    }
}

/// A command's words as its line.
fn line(words: &[&str]) -> String {
    let mut line = String::new();
    for word in words {
        if !line.is_empty() {
            line.push(' ');
        }
        line += word;
    }
    line
}

/// ` (with CXX=g++, CXXFLAGS=-O3)`, or nothing when no variable is behind
/// a command.
fn with(settings: &[Setting]) -> String {
    let mut text = String::new();
    for setting in settings {
        text += if text.is_empty() { " (with " } else { ", " };
        text += &setting.shown();
    }
    if !text.is_empty() {
        text += ")";
    }
    text
}

/// What to say of the plain `CXXFLAGS`, which a cross build gives the
/// host's C++ as well as the target's: its flags add up with the host's
/// own forms, so only moving the target's flags out of it helps.
const CROSS_FLAGS: &str =
    "CXXFLAGS reaches the host's C++ too: in a cross build, the target's flags go in \
     TARGET_CXXFLAGS";

/// `CROSS_FLAGS` after a failed compile with the plain `CXXFLAGS` set, where
/// it can be why: the compiler refuses the user's flags (`cxxflags_words`)
/// on an empty file too (`-mcpu=cortex-a72`), rather than the core with them
/// (`-std=c++14`). Else nothing.
fn flags_hint(compiler: &Compiler, cxxflags_words: &[&str], out_dir: &str) -> String {
    let mut words = compiler.command();
    words.extend_from_slice(cxxflags_words);
    let probe = format!("{out_dir}/quorvan_probe.o");
    words.extend_from_slice(&["-x", "c++", "-c", "-", "-o", &probe]);
    let mut probe = command(&words);
    probe.stdin(Stdio::null());
    match probe.output() {
        Ok(output) if output.status.success() => String::new(),
        _ => format!("; {CROSS_FLAGS}"),
    }
}

/// Why the build stops for `flag` (`flags::NOT_UNDONE`), naming the
/// variable of `settings` that holds it and how the user's own C++ keeps the
/// same.
fn not_undone(flag: &str, settings: &[Setting]) -> String {
    let mut shown = String::new();
    for setting in settings {
        if shown.is_empty() && words_of(&setting.value).contains(&flag) {
            shown = setting.shown();
        }
    }
    format!(
        "{shown} would build the core with coverage counters, whose runtime the macro cannot \
         load into rustc, and no flag after {flag} takes it back: -fprofile-arcs \
         -ftest-coverage give your own C++ the same, and the build script takes them back for \
         the core"
    )
}

/// Fails unless the object at `path` is for the machine the macro runs on,
/// saying which compiler and flags built it for which machine, and how to
/// name a compiler for the host alone, or, with `plain_flags` and the host's
/// own compiler, where a cross build's target flags go.
fn check_machine(
    path: &str,
    host: &Host,
    compiler: &Compiler,
    users_flags: &[Setting],
    plain_flags: bool,
) -> Result<(), String> {
    let Some((found, needed)) = machine::mismatch(path, host) else {
        return Ok(());
    };
    let mut by = compiler.describe();
    for setting in users_flags {
        by += &format!(" with {}", setting.shown());
    }
    let triple = &host.triple;
    let fix = match &compiler.named_by {
        Some(setting) if !setting.for_host_alone() => format!(
            "set HOST_CXX or CXX_{} to a compiler for {triple} (a plain CXX is the compiler of a \
             cross build's target too)",
            cargo::underscored(triple)
        ),
        // The host's own compiler: the flags are for another machine.
        _ if plain_flags => String::from(CROSS_FLAGS),
        Some(setting) => format!("set {} to a compiler for {triple}", setting.name),
        None => format!(
            "set HOST_CXX or CXX_{} to a compiler for {triple}",
            cargo::underscored(triple)
        ),
    };
    Err(format!(
        "{by} builds objects for {found}, but the macro runs on this machine, {triple}, which \
         needs {needed}: {fix}"
    ))
}
