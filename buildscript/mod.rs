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

use std::mem::ManuallyDrop;
use std::process::{Command, Output, Stdio};

use cargo::{Cargo, Setting};
use compiler::Compiler;
use host::Host;
use text::{keep, var, words_of};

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
    let units = [source(core, UNITS[0]), source(core, UNITS[1])];
    compile(&mut cargo, &host, &units)?;
    for file in sources::compiled(&units) {
        cargo.say(&format!("rerun-if-changed={file}"));
    }
    cargo.print();
    Ok(())
}

fn source(core: &str, unit: &str) -> &'static str {
    keep(format!("{core}/units/{unit}.cpp"))
}

fn object(out_dir: &str, unit: &str) -> &'static str {
    keep(format!("{out_dir}/quorvan_{unit}.o"))
}

#[cfg(target_env = "msvc")]
fn compile(_: &mut Cargo, host: &Host, units: &[&'static str]) -> Result<(), String> {
    let mut build = cc::Build::new();
    msvc::configure(&mut build).map_err(|failure| match failure {
        msvc::Failure::NoCompiler(found) => compiler::no_compiler(host, &found),
        msvc::Failure::Cc(e) => format!("cannot build the C++ core: {e}"),
    })?;
    for unit in units {
        build.file(unit);
    }
    build
        .try_compile("quorvan_core")
        .map_err(|e| format!("cannot build the C++ core: {e}"))
}

#[cfg(not(target_env = "msvc"))]
fn compile(cargo: &mut Cargo, host: &Host, units: &[&'static str]) -> Result<(), String> {
    let out_dir = var("OUT_DIR");
    if out_dir.is_empty() {
        return Err(String::from("OUT_DIR is not set; build with cargo"));
    }
    let compiler = compiler::find(cargo, host)?;
    let mut deployment_target = "";
    if host.os == "macos" {
        if let Some(setting) = cargo.read("MACOSX_DEPLOYMENT_TARGET") {
            deployment_target = setting.value;
        }
    }
    let users_flags = cargo.forms("CXXFLAGS");
    let mut flags = flags::before_users(host, deployment_target);
    for setting in &users_flags {
        flags.extend_from_slice(&words_of(setting.value));
    }
    for flag in flags::AFTER_USERS {
        flags.push(flag);
    }

    let objects = [object(out_dir, UNITS[0]), object(out_dir, UNITS[1])];
    let compile = |unit: usize| {
        let mut words = compiler.words.clone();
        words.extend_from_slice(&flags);
        words.push("-c");
        words.push(units[unit]);
        words.push("-o");
        words.push(objects[unit]);
        words
    };
    let mut settings = compiler.settings();
    settings.extend_from_slice(&users_flags);
    let because = with(&settings) + &shared_flags(cargo, &users_flags);
    compile_units(&compile(0), &compile(1), &because)?;
    for object in &objects {
        check_machine(object, host, cargo, &compiler, &users_flags)?;
    }

    cargo.say(&format!("rustc-link-search=native={out_dir}"));
    if host.vendor == "apple" {
        // Apple's linker takes no object through `-l`. `ar` adds to an
        // archive that is there.
        let archive = keep(format!("{out_dir}/libquorvan_core.a"));
        let _ = std::fs::remove_file(archive);
        let ar = cargo.forms("AR").pop();
        let mut words = match ar {
            Some(setting) => tool::split(setting.value, "").words,
            None => Vec::new(),
        };
        if words.is_empty() {
            words.push("ar");
        }
        words.push("crs");
        words.push(archive);
        words.extend_from_slice(&objects);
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

/// A command of `words`, its output captured. Never dropped: a `Command`'s
/// drop brings the cleanup of its environment map, the largest piece of std
/// the script would otherwise compile for itself, and the script ends soon
/// after anyway (as with its text, text.rs).
fn command(words: &[&str]) -> ManuallyDrop<Command> {
    let mut command = ManuallyDrop::new(Command::new(words[0]));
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

/// What to say of flags that a cross build gives the host's C++ as well as
/// the target's, which are often for the target alone (`-mcpu=cortex-a72`).
fn shared_flags(cargo: &Cargo, users_flags: &[Setting]) -> String {
    for setting in users_flags {
        if !cargo.for_host_alone(setting) {
            return format!(
                "; {} reaches the host's C++ too in a cross build: HOST_CXXFLAGS sets the \
                 host's flags alone, TARGET_CXXFLAGS the target's",
                setting.name
            );
        }
    }
    String::new()
}

/// Fails unless the object at `path` is for the machine the macro runs on,
/// saying which compiler and flags built it for which machine, and how to
/// name a compiler for the host alone.
fn check_machine(
    path: &str,
    host: &Host,
    cargo: &Cargo,
    compiler: &Compiler,
    users_flags: &[Setting],
) -> Result<(), String> {
    let Some((found, needed)) = machine::mismatch(path, host) else {
        return Ok(());
    };
    let mut by = compiler.describe();
    for setting in users_flags {
        by += &format!(" with {}", setting.shown());
    }
    let triple = host.triple;
    let fix = match compiler.named_by {
        Some(setting) if cargo.for_host_alone(&setting) => {
            format!("set {} to a compiler for {triple}", setting.name)
        }
        _ => format!(
            "set HOST_CXX or CXX_{} to a compiler for {triple} (a plain CXX is the compiler of a \
             cross build's target too)",
            cargo::underscored(triple)
        ),
    };
    Err(format!(
        "{by} builds objects for {found}, but the macro runs on this machine, {triple}, which \
         needs {needed}: {fix}{}",
        shared_flags(cargo, users_flags)
    ))
}
