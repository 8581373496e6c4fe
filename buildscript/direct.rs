//! Every host but MSVC: the script runs GCC or Clang itself, one step at a
//! time (`build`), and says why a build fails, naming the variables behind
//! what failed.

use std::process::{Command, Output, Stdio};

use super::cargo::{var, words_of, Cargo, Host, Setting};
use super::compiler::{self, Compiler};
use super::jobserver::Token;
use super::{cargo, flags, jobserver, machine, tool};

/// Builds the `units` of `core` (their file names) into objects in
/// `OUT_DIR`, `quorvan_core.cpp.o` for `core.cpp`, and prints cargo's
/// instructions to link them and when to rerun, or says why it cannot,
/// having printed nothing for cargo. Every compiler it started has ended,
/// and every jobserver token it took is back, whichever way it returns.
pub fn build(core: &str, units: &[String]) -> Result<(), String> {
    let out_dir = var("OUT_DIR");
    if out_dir.is_empty() {
        return Err(String::from("OUT_DIR is not set; build with cargo"));
    }
    let host = Host::from_cargo();
    let mut cargo = Cargo::new();
    let compiler = compiler::find(&mut cargo, &host)?;
    let flags = Flags::read(&mut cargo, &host, &compiler)?;
    // Each compiled where it is, so that a compiler cache sees the same
    // paths from every target folder.
    let mut sources = Vec::new();
    let mut objects = Vec::new();
    for unit in units {
        sources.push(format!("{core}/units/{unit}"));
        objects.push(format!("{out_dir}/quorvan_{unit}.o"));
    }
    compile(&compiler, &flags, &sources, &objects, &out_dir)?;
    for object in &objects {
        check_machine(object, &host, &compiler, &flags)?;
    }
    link(&mut cargo, &host, &out_dir, units, &objects)?;
    cargo.say(&format!("rerun-if-changed={core}"));
    print!("{}", cargo.instructions);
    Ok(())
}

/// The flags of every compile, and the variables they came from.
struct Flags {
    /// `flags::before_users`, the user's `CXXFLAGS`, `flags::after_users`.
    words: Vec<String>,
    /// Every form of `CXXFLAGS` that is set, in cc's order.
    users: Vec<Setting>,
    /// Whether the plain `CXXFLAGS` is among them, which a cross build
    /// gives the target's C++ too.
    plain: bool,
    /// Every variable behind the compile's command, for its messages.
    because: String,
}

impl Flags {
    /// Reads the user's flags and puts the compile's together around them.
    /// Fails when they hold one that no later flag takes back.
    fn read(cargo: &mut Cargo, host: &Host, compiler: &Compiler) -> Result<Flags, String> {
        let mut settings = compiler.settings();
        let mut deployment_target = String::new();
        if host.os == "macos" {
            if let Some(setting) = cargo.read("MACOSX_DEPLOYMENT_TARGET") {
                deployment_target = setting.value.clone();
                settings.push(setting);
            }
        }
        let users = cargo.forms("CXXFLAGS");
        let mut plain = false;
        // After the user's flags, those of `CXX` and `CXXFLAGS`, come those
        // that take back theirs.
        let mut users_words = Vec::new();
        for word in compiler.flags() {
            users_words.push(word.as_str());
        }
        for setting in &users {
            if !setting.for_host_alone() {
                plain = true;
            }
            users_words.extend_from_slice(&words_of(&setting.value));
            settings.push(setting.clone());
        }
        let mut after_users = match flags::after_users(&users_words) {
            Ok(flags) => flags,
            Err(flag) => return Err(not_undone(flag, &settings)),
        };
        let mut words = flags::before_users(host, &deployment_target);
        for word in &users_words[compiler.flags().len()..] {
            words.push(String::from(*word));
        }
        words.append(&mut after_users);
        Ok(Flags {
            words,
            users,
            plain,
            because: with(&settings),
        })
    }
}

/// Compiles each of `sources` into its object, or fails with the first
/// compile that fails, saying after it when the plain `CXXFLAGS` may be
/// why.
fn compile(
    compiler: &Compiler,
    flags: &Flags,
    sources: &[String],
    objects: &[String],
    out_dir: &str,
) -> Result<(), String> {
    let compiles = Compiles {
        compiler,
        flags,
        sources,
        objects,
    };
    let (shown, failed) = compiles.run(0, None);
    eprint!("{shown}");
    match failed {
        Some(why) if flags.plain => Err(why + &flags_hint(compiler, &flags.users, out_dir)),
        Some(why) => Err(why),
        None => Ok(()),
    }
}

/// The compiles of the units, each source into its object.
struct Compiles<'a> {
    compiler: &'a Compiler,
    flags: &'a Flags,
    sources: &'a [String],
    objects: &'a [String],
}

impl Compiles<'_> {
    /// Compiles unit `at` and every one after it. `at` runs on `token`
    /// (`None`: the script's own); the next and those after it run beside
    /// it on a token taken while one is free now, or else, once it has
    /// ended, on the same token. When it returns, every compiler it started
    /// has ended and every token is back. Gives back what the compilers
    /// printed, in order, up to the first that failed, and why that one
    /// failed.
    // `token` is only held: dropped, it goes back to the jobserver.
    #[allow(clippy::only_used_in_recursion)]
    fn run(&self, at: usize, token: Option<Token>) -> (String, Option<String>) {
        let mut words = self.compiler.command();
        for flag in &self.flags.words {
            words.push(flag.as_str());
        }
        words.extend_from_slice(&["-c", &self.sources[at], "-o", &self.objects[at]]);
        let started = command(&words).spawn();
        let more = at + 1 < self.sources.len();
        let mut beside = None;
        if more {
            if let Some(free) = jobserver::try_acquire() {
                beside = Some(self.run(at + 1, Some(free)));
            }
        }
        let output = match started {
            Ok(child) => child.wait_with_output(),
            Err(e) => Err(e),
        };
        let (mut shown, done) = outcome(output, &words, &self.flags.because);
        if let Err(why) = done {
            return (shown, Some(why));
        }
        let after = match beside {
            Some(after) => after,
            None if more => self.run(at + 1, token),
            None => return (shown, None),
        };
        shown += &after.0;
        (shown, after.1)
    }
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

/// Shows what the command of `words` printed; fails when it failed.
fn finished(output: std::io::Result<Output>, words: &[&str], because: &str) -> Result<(), String> {
    let (shown, done) = outcome(output, words, because);
    eprint!("{shown}");
    done
}

/// What of the command's output the user is shown (its errors, and all it
/// printed when it failed), and whether it failed, naming the variables
/// behind it (`because`).
fn outcome(
    output: std::io::Result<Output>,
    words: &[&str],
    because: &str,
) -> (String, Result<(), String>) {
    let output = match output {
        Ok(output) => output,
        Err(e) => {
            let why = format!("cannot run `{}`{because}: {e}", line(words));
            return (String::new(), Err(why));
        }
    };
    let mut shown = String::new();
    if !output.status.success() {
        shown += &String::from_utf8_lossy(&output.stdout);
    }
    shown += &String::from_utf8_lossy(&output.stderr);
    if output.status.success() {
        (shown, Ok(()))
    } else {
        (shown, Err(format!("`{}` failed{because}", line(words))))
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
/// it can be why: the compiler refuses the user's flags (those of `users`)
/// on an empty file too (`-mcpu=cortex-a72`), rather than the core with
/// them (`-std=c++14`). Else nothing.
fn flags_hint(compiler: &Compiler, users: &[Setting], out_dir: &str) -> String {
    let mut words = compiler.command();
    for setting in users {
        words.extend_from_slice(&words_of(&setting.value));
    }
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
/// name a compiler for the host alone, or, with the plain `CXXFLAGS` and
/// the host's own compiler, where a cross build's target flags go.
fn check_machine(
    path: &str,
    host: &Host,
    compiler: &Compiler,
    flags: &Flags,
) -> Result<(), String> {
    let Some((found, needed)) = machine::mismatch(path, host) else {
        return Ok(());
    };
    let mut by = compiler.describe();
    for setting in &flags.users {
        by += &format!(" with {}", setting.shown());
    }
    let triple = &host.triple;
    let host_alone = format!(
        "set HOST_CXX or CXX_{} to a compiler for {triple}",
        cargo::underscored(triple)
    );
    let fix = match &compiler.named_by {
        Some(setting) if !setting.for_host_alone() => {
            host_alone + " (a plain CXX is the compiler of a cross build's target too)"
        }
        // The host's own compiler: the flags are for another machine.
        _ if flags.plain => String::from(CROSS_FLAGS),
        Some(setting) => format!("set {} to a compiler for {triple}", setting.name),
        None => host_alone,
    };
    Err(format!(
        "{by} builds objects for {found}, but the macro runs on this machine, {triple}, which \
         needs {needed}: {fix}"
    ))
}

/// Tells cargo to link the objects of `units`, at `objects`. Apple's linker
/// takes no object through `-l`: there they go in one archive. Elsewhere
/// each goes to the linker as it is (`-l:NAME`), and no archiver runs:
/// bfd's loads every linker plugin, LLVM's too.
fn link(
    cargo: &mut Cargo,
    host: &Host,
    out_dir: &str,
    units: &[String],
    objects: &[String],
) -> Result<(), String> {
    cargo.say(&format!("rustc-link-search=native={out_dir}"));
    if host.vendor != "apple" {
        for unit in units {
            cargo.say(&format!("rustc-link-lib=static:+verbatim=quorvan_{unit}.o"));
        }
        return Ok(());
    }
    // `ar` adds to an archive that is there.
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
    for object in objects {
        words.push(object);
    }
    let because = match ar {
        Some(setting) => with(&[setting]),
        None => String::new(),
    };
    finished(command(&words).output(), &words, &because)?;
    cargo.say("rustc-link-lib=static=quorvan_core");
    Ok(())
}
