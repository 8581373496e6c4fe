//! Every host but MSVC: the script runs GCC or Clang itself, one step at a
//! time (`build`), and says why a build fails, naming the variables behind
//! what failed.

use std::process::{Command, Output, Stdio};

use super::cargo::{var, words_of, Cargo, Host, Setting};
use super::compiler::{self, Compiler};
use super::{cargo, flags, jobserver, machine, tool};

/// Builds the core's `units` (their paths) into objects in `OUT_DIR`, or
/// says why it cannot, and gives back cargo's instructions to link them.
/// Every compiler it started has ended, and every jobserver token it took
/// is back, whichever way it returns.
pub fn build(units: &[String]) -> Result<String, String> {
    let out_dir = var("OUT_DIR");
    if out_dir.is_empty() {
        return Err(String::from("OUT_DIR is not set; build with cargo"));
    }
    let host = Host::from_cargo();
    let mut cargo = Cargo::new();
    let compiler = compiler::find(&mut cargo, &host)?;
    let flags = Flags::read(&mut cargo, &host, &compiler)?;
    let mut names = Vec::new();
    let mut objects = Vec::new();
    for unit in units {
        let name = object_name(unit);
        objects.push(format!("{out_dir}/{name}"));
        names.push(name);
    }
    compile(&compiler, &flags, units, &objects, &out_dir)?;
    for object in &objects {
        check_machine(object, &host, &compiler, &flags)?;
    }
    link(&mut cargo, &host, &out_dir, &names, &objects)?;
    Ok(cargo.instructions)
}

/// `quorvan_NAME.o`, the object of the unit `.../NAME.cpp`.
fn object_name(unit: &str) -> String {
    let file = match unit.rfind('/') {
        Some(slash) => &unit[slash + 1..],
        None => unit,
    };
    let name = file.strip_suffix(".cpp").unwrap_or(file);
    format!("quorvan_{name}.o")
}

/// The flags of every compile, and the variables they came from.
struct Flags {
    /// `flags::before_users`, the user's `CXXFLAGS`, `flags::after_users`.
    words: Vec<String>,
    /// Every form of `CXXFLAGS` that is set, in cc's order.
    users: Vec<Setting>,
    /// Every variable behind the compile's command, for its messages.
    settings: Vec<Setting>,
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
        for setting in &users {
            settings.push(setting.clone());
        }
        let cxxflags = words_of_all(&users);
        // After the user's flags come those that take back theirs, which
        // `CXX` may hold too.
        let mut users_words = Vec::new();
        for word in compiler.flags() {
            users_words.push(word.as_str());
        }
        users_words.extend_from_slice(&cxxflags);
        let mut after_users = match flags::after_users(&users_words) {
            Ok(flags) => flags,
            Err(flag) => return Err(not_undone(flag, &settings)),
        };
        let mut words = flags::before_users(host, &deployment_target);
        for word in cxxflags {
            words.push(String::from(word));
        }
        words.append(&mut after_users);
        Ok(Flags {
            words,
            users,
            settings,
        })
    }

    /// Whether the plain `CXXFLAGS` is among the user's, which a cross build
    /// gives the target's C++ too.
    fn plain(&self) -> bool {
        for setting in &self.users {
            if !setting.for_host_alone() {
                return true;
            }
        }
        false
    }
}

/// The words of every one of `settings`, in order.
fn words_of_all(settings: &[Setting]) -> Vec<&str> {
    let mut words = Vec::new();
    for setting in settings {
        words.extend_from_slice(&words_of(&setting.value));
    }
    words
}

/// Compiles each unit into its object, or fails with the first compile
/// that fails, saying after it when the plain `CXXFLAGS` may be why.
fn compile(
    compiler: &Compiler,
    flags: &Flags,
    units: &[String],
    objects: &[String],
    out_dir: &str,
) -> Result<(), String> {
    let mut commands = Vec::new();
    for unit in 0..units.len() {
        let mut words = compiler.command();
        for flag in &flags.words {
            words.push(flag.as_str());
        }
        words.extend_from_slice(&["-c", &units[unit], "-o", &objects[unit]]);
        commands.push(words);
    }
    match compile_units(&commands, &with(&flags.settings)) {
        Err(why) if flags.plain() => {
            Err(why + &flags_hint(compiler, &words_of_all(&flags.users), out_dir))
        }
        done => done,
    }
}

/// Runs the compiles of `commands` in batches, each side by side: the first
/// of a batch on the script's own token, each next beside it while the
/// jobserver has a token free now, the rest in the batches after. Each
/// compiler of a batch is waited for, and its token given back, whatever
/// became of the others, so that none is left running and no token kept.
/// Shows the compilers' messages in order, up to the first that failed, and
/// fails with it.
fn compile_units(commands: &[Vec<&str>], because: &str) -> Result<(), String> {
    let mut next = 0;
    while next < commands.len() {
        let mut batch = vec![(command(&commands[next]).spawn(), None)];
        while next + batch.len() < commands.len() {
            let Some(token) = jobserver::try_acquire() else {
                break;
            };
            let started = command(&commands[next + batch.len()]).spawn();
            batch.push((started, Some(token)));
        }
        let mut failed = None;
        for (started, token) in batch {
            let output = match started {
                Ok(child) => child.wait_with_output(),
                Err(e) => Err(e),
            };
            drop(token);
            if failed.is_none() {
                failed = finished(output, &commands[next], because).err();
            }
            next += 1;
        }
        if let Some(why) = failed {
            return Err(why);
        }
    }
    Ok(())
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
/// it can be why: the compiler refuses the user's flags (`cxxflags`) on an
/// empty file too (`-mcpu=cortex-a72`), rather than the core with them
/// (`-std=c++14`). Else nothing.
fn flags_hint(compiler: &Compiler, cxxflags: &[&str], out_dir: &str) -> String {
    let mut words = compiler.command();
    words.extend_from_slice(cxxflags);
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
    let fix = match &compiler.named_by {
        Some(setting) if !setting.for_host_alone() => format!(
            "set HOST_CXX or CXX_{} to a compiler for {triple} (a plain CXX is the compiler of a \
             cross build's target too)",
            cargo::underscored(triple)
        ),
        // The host's own compiler: the flags are for another machine.
        _ if flags.plain() => String::from(CROSS_FLAGS),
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

/// Tells cargo to link the objects (`names`, at `objects`). Apple's linker
/// takes no object through `-l`: there they go in one archive. Elsewhere
/// each goes to the linker as it is (`-l:NAME`), and no archiver runs:
/// bfd's loads every linker plugin, LLVM's too.
fn link(
    cargo: &mut Cargo,
    host: &Host,
    out_dir: &str,
    names: &[String],
    objects: &[String],
) -> Result<(), String> {
    cargo.say(&format!("rustc-link-search=native={out_dir}"));
    if host.vendor != "apple" {
        for name in names {
            cargo.say(&format!("rustc-link-lib=static:+verbatim={name}"));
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
