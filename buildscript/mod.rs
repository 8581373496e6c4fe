//! Compiles the C++ core into a static library linked into the macro crate.
//!
//! Every clean build of every crate that uses the macros waits for this, so
//! it is kept short: on GCC and Clang hosts the compiler and the archiver are
//! called directly, with no build dependency; only MSVC hosts go through the
//! `cc` crate, which knows how Visual Studio is installed. The script is
//! itself compiled in every clean build, so it asks for few generic
//! instantiations: strings for paths and arguments, every argument list a
//! `&[String]`, loops rather than closures.

mod jobserver;
#[cfg(target_env = "msvc")]
mod msvc;
pub mod rules;

use std::io::{self, Write};
use std::process::{Command, Output, Stdio};

use rules::{cat, Host};

/// The translation units in `core/units/`, each a list of `#include`s of the
/// core's sources, compiled where they are so that a compiler cache sees
/// the same paths from every target folder. The big integer alone takes
/// about as long to compile as every other source together.
const UNITS: [&str; 2] = ["big_unsigned", "core"];

const LIBRARY: &str = "quorvan_core";

/// Builds the core in the folder `core` and prints cargo's instructions, or
/// prints why it cannot and exits.
pub fn build(core: &str) {
    let mut build = Build {
        out: String::new(),
        target: var("TARGET"),
        cross: var("HOST") != var("TARGET"),
    };
    // Whatever the build started, a jobserver token and compilers included,
    // has ended once `run` returns. Cargo's instructions are printed only
    // once the library is built, so a failed build shows nothing but why.
    let error = build.run(core);
    if error.is_empty() {
        let _ = io::stdout().write_all(build.out.as_bytes());
        return;
    }
    let _ = io::stderr().write_all(cat(&["error: ", &error, "\n"]).as_bytes());
    std::process::exit(1);
}

fn var_os(name: &str) -> Option<String> {
    std::env::var(name).ok()
}

/// A variable's value, empty when unset.
fn var(name: &str) -> String {
    var_os(name).unwrap_or_default()
}

struct Build {
    /// Cargo's instructions, one per line.
    out: String,
    target: String,
    cross: bool,
}

impl Build {
    fn instruct(&mut self, parts: &[&str]) {
        self.out.push_str("cargo:");
        for part in parts.iter() {
            self.out.push_str(part);
        }
        self.out.push('\n');
    }

    /// The values of a variable's forms that are set, most specific first,
    /// asking cargo to rerun the build when any of them changes.
    fn forms(&mut self, name: &str) -> Vec<String> {
        let mut values = Vec::new();
        for name in rules::variable_names(name, &self.target, self.cross) {
            self.instruct(&["rerun-if-env-changed=", &name]);
            if let Some(value) = var_os(&name) {
                values.push(value);
            }
        }
        values
    }

    /// A variable's most specific form that is set.
    fn first(&mut self, name: &str) -> Option<String> {
        self.forms(name).into_iter().next()
    }

    /// Builds the core; returns the error, empty when there is none.
    fn run(&mut self, core: &str) -> String {
        let out_dir = var("OUT_DIR");
        if out_dir.is_empty() {
            return "OUT_DIR is not set; build with cargo".to_string();
        }
        let host = Host {
            os: var("CARGO_CFG_TARGET_OS"),
            env: var("CARGO_CFG_TARGET_ENV"),
            vendor: var("CARGO_CFG_TARGET_VENDOR"),
            arch: var("CARGO_CFG_TARGET_ARCH"),
        };
        self.instruct(&["rerun-if-changed=", core]);
        self.compile(&host, core, &out_dir)
    }

    #[cfg(target_env = "msvc")]
    fn compile(&mut self, host: &Host, core: &str, _: &str) -> String {
        let mut build = cc::Build::new();
        if let Err(e) = msvc::configure(&mut build) {
            return format!("{}\n({e})", rules::no_compiler_message(host, "cl.exe"));
        }
        for unit in UNITS.iter() {
            build.file(cat(&[core, "/units/", unit, ".cpp"]));
        }
        match build.try_compile(LIBRARY) {
            Ok(()) => String::new(),
            Err(e) => format!("cannot build the C++ core: {e}"),
        }
    }

    #[cfg(not(target_env = "msvc"))]
    fn compile(&mut self, host: &Host, core: &str, out_dir: &str) -> String {
        let (cxx, error) = self.compiler(host);
        if !error.is_empty() {
            return error;
        }
        let mut deployment_target = String::new();
        if host.os == "macos" {
            self.instruct(&["rerun-if-env-changed=MACOSX_DEPLOYMENT_TARGET"]);
            deployment_target = var("MACOSX_DEPLOYMENT_TARGET");
        }
        let mut flags = rules::gnu_flags(host, &deployment_target);
        // The user's flags come last, so they can override ours: every form
        // that is set, the most specific last, as `cc` joins them.
        let user_flags = self.forms("CXXFLAGS");
        let mut i = user_flags.len();
        while i > 0 {
            i -= 1;
            rules::split(&user_flags[i], &mut flags);
        }
        let mut ar = Vec::new();
        let mut commands = [command(&cxx), command(&cxx)];
        for i in 0..2 {
            let object = cat(&[out_dir, "/", UNITS[i], ".o"]);
            let source = cat(&[core, "/units/", UNITS[i], ".cpp"]);
            let files = ["-c".to_string(), source, "-o".to_string(), object.clone()];
            commands[i].args(&flags[..]).args(&files[..]);
            ar.push(object);
        }
        let error = compile_units(&mut commands);
        if !error.is_empty() {
            return error;
        }

        let archive = cat(&[out_dir, "/lib", LIBRARY, ".a"]);
        let _ = std::fs::remove_file(&archive);
        let mut archiver = self.first("AR").unwrap_or_default();
        if archiver.trim().is_empty() {
            archiver = "ar".to_string();
        }
        // Split as `CXX` is.
        let (mut archiving, _) = rules::compiler_command(&archiver, is_file(&archiver), "", "");
        archiving.push("crs".to_string());
        archiving.push(archive);
        archiving.append(&mut ar);
        let mut archiving = command(&archiving);
        let output = archiving.output();
        let error = finished(&archiving, output);
        if !error.is_empty() {
            return error;
        }

        self.instruct(&["rustc-link-search=native=", out_dir]);
        self.instruct(&["rustc-link-lib=static=", LIBRARY]);
        // A MinGW host's compiler must load the macro with no MinGW DLL on its
        // path, so the runtime is linked in from the compiler's own folder,
        // where llvm-mingw has libc++ and no libstdc++.
        let windows = host.os == "windows";
        let libcxx = rules::chooses_libcxx(&cxx, &flags)
            || (windows && library_dir(&cxx, "stdc++").is_empty());
        let stdlib = self.first("CXXSTDLIB");
        let name = rules::runtime(host, &stdlib, libcxx);
        if !name.is_empty() && !windows {
            self.instruct(&["rustc-link-lib=", &name]);
        } else if !name.is_empty() {
            let dir = library_dir(&cxx, &name);
            if !dir.is_empty() {
                self.instruct(&["rustc-link-search=native=", &dir]);
            }
            self.instruct(&["rustc-link-lib=static=", &name]);
        }
        String::new()
    }

    /// The compiler and its leading words, or why there is none: `CXX`'s
    /// most specific form that is set, else the first of c++, g++ and
    /// clang++ that runs, behind the wrapper `cc` would put in front.
    fn compiler(&mut self, host: &Host) -> (Vec<String>, String) {
        let mut cxx = self.first("CXX").unwrap_or_default();
        if cxx.trim().is_empty() {
            cxx = String::new();
            for name in ["c++", "g++", "clang++"].iter() {
                if runs(name) {
                    cxx = name.to_string();
                    break;
                }
            }
        }
        self.instruct(&["rerun-if-env-changed=RUSTC_WRAPPER"]);
        self.instruct(&["rerun-if-env-changed=CC_KNOWN_WRAPPER_CUSTOM"]);
        let wrapper = var("RUSTC_WRAPPER");
        let custom = var("CC_KNOWN_WRAPPER_CUSTOM");
        let (words, compiler) = rules::compiler_command(&cxx, is_file(&cxx), &wrapper, &custom);
        // Said here, before any compile, when the compiler is missing.
        let mut error = String::new();
        if words.is_empty() {
            error = rules::no_compiler_message(host, "c++, g++, clang++");
        } else if !runs(&words[compiler]) {
            error = rules::no_compiler_message(host, &words[compiler]);
        }
        (words, error)
    }
}

fn command(words: &[String]) -> Command {
    let mut command = Command::new(words[0].as_str());
    command.args(&words[1..]);
    command
}

/// Whether `program` is a compiler that runs.
fn runs(program: &str) -> bool {
    let mut probe = command(&[program.to_string(), "--version".to_string()]);
    probe.stdout(Stdio::null()).stderr(Stdio::null());
    probe.status().is_ok()
}

fn is_file(path: &str) -> bool {
    std::path::Path::new(path).is_file()
}

/// Runs the compiles: the first beside the second while the jobserver has a
/// token to spare, else one after the other. The first is waited for
/// whatever becomes of the second, so the token goes back with no compiler
/// left running. Then shows the compilers' messages up to the first that
/// failed, and returns its error.
#[cfg(not(target_env = "msvc"))]
fn compile_units(commands: &mut [Command; 2]) -> String {
    let [first, second] = commands;
    first.stdout(Stdio::piped()).stderr(Stdio::piped());
    second.stdout(Stdio::piped()).stderr(Stdio::piped());
    let token = jobserver::try_acquire();
    let mut other = None;
    let output = match token {
        None => first.output(),
        Some(_) => match first.spawn() {
            Ok(child) => {
                other = Some(second.output());
                child.wait_with_output()
            }
            Err(e) => Err(e),
        },
    };
    drop(token);
    let error = finished(first, output);
    if !error.is_empty() {
        return error;
    }
    let output = match other {
        Some(output) => output,
        None => second.output(),
    };
    finished(second, output)
}

/// Shows what `command` printed; returns its error, empty when it succeeded.
fn finished(command: &Command, output: io::Result<Output>) -> String {
    match output {
        Err(e) => format!("cannot run `{command:?}`: {e}"),
        Ok(output) if output.status.success() => {
            let _ = io::stderr().write_all(&output.stderr);
            String::new()
        }
        Ok(output) => {
            let _ = io::stderr().write_all(&output.stdout);
            let _ = io::stderr().write_all(&output.stderr);
            format!("`{command:?}` failed ({})", output.status)
        }
    }
}

/// The folder of the compiler's own `lib<name>.a`, empty where it has none.
fn library_dir(cxx: &[String], name: &str) -> String {
    let mut command = command(cxx);
    command.args(&[cat(&["-print-file-name=lib", name, ".a"])][..]);
    let mut path = match command.output() {
        Ok(output) => output.stdout,
        Err(_) => Vec::new(),
    };
    // A file the compiler does not know is printed back as its bare name.
    let mut end = path.len();
    while end > 0 && path[end - 1] != b'/' && path[end - 1] != b'\\' {
        end -= 1;
    }
    path.truncate(end.saturating_sub(1));
    String::from_utf8(path).unwrap_or_default()
}
