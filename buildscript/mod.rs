//! Compiles the C++ core into a static library linked into the macro crate.
//!
//! Every clean build of every crate that uses the macros waits for this, so
//! it is kept short: on GCC and Clang hosts the compiler and the archiver are
//! called directly, with no build dependency; only MSVC hosts go through the
//! `cc` crate, which knows how Visual Studio is installed. The script is
//! itself compiled in every clean build, so it is plain code that asks for
//! few generic instantiations: strings for paths, loops, no closures.

mod jobserver;
#[cfg(target_env = "msvc")]
mod msvc;
pub mod rules;

use std::env;
use std::io::{self, Write};
use std::process::{Command, Output, Stdio};

use rules::Host;

/// The translation units in `core/units/`, each a list of `#include`s of
/// the core's sources, compiled where they are so that a compiler cache
/// sees the same paths from every target folder. The big integer alone
/// takes about as long to compile as every other source together.
const UNITS: [&str; 2] = ["big_unsigned", "core"];

const LIBRARY: &str = "quorvan_core";

/// Builds the core in the folder `core` and prints cargo's instructions, or
/// prints why it cannot and exits.
pub fn build(core: &str) {
    let mut build = Build {
        instructions: String::new(),
        target: var("TARGET"),
        cross: var("HOST") != var("TARGET"),
    };
    // Whatever the build started, a jobserver token and compilers included,
    // has ended once `run` returns.
    let error = build.run(core);
    if error.is_empty() {
        // Printed only once the library is built, so that a failed build
        // shows nothing but its error.
        let _ = io::stdout().write_all(build.instructions.as_bytes());
    } else {
        let _ = io::stderr().write_all(format!("error: {error}\n").as_bytes());
        std::process::exit(1);
    }
}

/// A variable's value, empty when unset.
fn var(name: &str) -> String {
    env::var(name).unwrap_or_default()
}

struct Build {
    /// Cargo's instructions, one per line.
    instructions: String,
    target: String,
    cross: bool,
}

impl Build {
    fn instruct(&mut self, line: &str) {
        self.instructions.push_str("cargo:");
        self.instructions.push_str(line);
        self.instructions.push('\n');
    }

    /// The values of a variable's forms that are set, most specific first,
    /// asking cargo to rerun the build when any of them changes.
    fn forms(&mut self, name: &str) -> Vec<String> {
        let mut values = Vec::new();
        for name in rules::variable_names(name, &self.target, self.cross) {
            self.instruct(&format!("rerun-if-env-changed={name}"));
            if let Ok(value) = env::var(&name) {
                values.push(value);
            }
        }
        values
    }

    /// A variable's most specific form that is set, empty when none is.
    fn first_form(&mut self, name: &str) -> Option<String> {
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
        self.instruct(&format!("rerun-if-changed={core}"));
        self.compile(&host, core, &out_dir)
    }

    #[cfg(target_env = "msvc")]
    fn compile(&mut self, host: &Host, core: &str, _: &str) -> String {
        let mut build = cc::Build::new();
        if let Err(e) = msvc::configure(&mut build) {
            return format!("{}\n({e})", rules::no_compiler_message(host, "cl.exe"));
        }
        for unit in UNITS.iter() {
            build.file(format!("{core}/units/{unit}.cpp"));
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
            self.instruct("rerun-if-env-changed=MACOSX_DEPLOYMENT_TARGET");
            deployment_target = var("MACOSX_DEPLOYMENT_TARGET");
        }
        let mut flags = rules::gnu_flags(host, &deployment_target);
        // The user's flags come last, so they can override ours: every form
        // that is set, the most specific last, as `cc` joins them.
        let user_flags = self.forms("CXXFLAGS");
        for value in user_flags.iter().rev() {
            for word in value.split_whitespace() {
                flags.push(word.to_string());
            }
        }
        let objects = [
            format!("{out_dir}/{}.o", UNITS[0]),
            format!("{out_dir}/{}.o", UNITS[1]),
        ];
        let mut commands = [command(&cxx), command(&cxx)];
        for i in 0..2 {
            commands[i].args(&flags).arg("-c");
            commands[i].arg(format!("{core}/units/{}.cpp", UNITS[i]));
            commands[i].arg("-o").arg(&objects[i]);
        }
        let error = compile_units(&mut commands);
        if !error.is_empty() {
            return error;
        }

        let archive = format!("{out_dir}/lib{LIBRARY}.a");
        let _ = std::fs::remove_file(&archive);
        let mut ar = self.first_form("AR").unwrap_or_default();
        if ar.split_whitespace().next().is_none() {
            ar = "ar".to_string();
        }
        // Split as `CXX` is.
        let ar = rules::compiler_command(&ar, is_file(&ar), "", "").0;
        let mut archiving = command(&ar);
        archiving.arg("crs").arg(&archive).args(&objects);
        let output = archiving.output();
        let error = finished(&archiving, output);
        if !error.is_empty() {
            return error;
        }

        self.instruct(&format!("rustc-link-search=native={out_dir}"));
        self.instruct(&format!("rustc-link-lib=static={LIBRARY}"));
        // A MinGW host's compiler must load the macro with no MinGW DLL on its
        // path, so the runtime is linked in from the compiler's own folder,
        // where llvm-mingw has libc++ and no libstdc++.
        let windows = host.os == "windows";
        let libcxx = rules::chooses_libcxx(&cxx, &flags)
            || (windows && library_dir(&cxx, "stdc++").is_empty());
        let stdlib = self.first_form("CXXSTDLIB");
        let name = rules::runtime(host, stdlib.as_deref(), libcxx);
        if name.is_empty() {
        } else if windows {
            let dir = library_dir(&cxx, &name);
            if !dir.is_empty() {
                self.instruct(&format!("rustc-link-search=native={dir}"));
            }
            self.instruct(&format!("rustc-link-lib=static={name}"));
        } else {
            self.instruct(&format!("rustc-link-lib={name}"));
        }
        String::new()
    }

    /// The compiler and its leading words: `CXX`'s most specific form that
    /// is set, else the first of c++, g++ and clang++ that runs, with the
    /// wrapper `cc` would put in front; or the error.
    fn compiler(&mut self, host: &Host) -> (Vec<String>, String) {
        let cxx = self.first_form("CXX").unwrap_or_default();
        let mut cxx = cxx.as_str();
        if cxx.is_empty() {
            for name in ["c++", "g++", "clang++"].iter() {
                if runs(name) {
                    cxx = name;
                    break;
                }
            }
        }
        self.instruct("rerun-if-env-changed=RUSTC_WRAPPER");
        self.instruct("rerun-if-env-changed=CC_KNOWN_WRAPPER_CUSTOM");
        let wrapper = var("RUSTC_WRAPPER");
        let custom = var("CC_KNOWN_WRAPPER_CUSTOM");
        let (words, compiler) = rules::compiler_command(cxx, is_file(cxx), &wrapper, &custom);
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
    let mut command = Command::new(&words[0]);
    command.args(&words[1..]);
    command
}

/// Whether `program` is a compiler that runs.
fn runs(program: &str) -> bool {
    let mut probe = Command::new(program);
    probe
        .arg("--version")
        .stdout(Stdio::null())
        .stderr(Stdio::null());
    probe.status().is_ok()
}

/// Runs the compiles: the first beside the second while the jobserver has a
/// token to spare, else one after the other. The other compiler is waited
/// for whatever becomes of one, so the token goes back with no compiler left
/// running. Then shows the compilers' messages, up to the first that failed,
/// and returns its error.
#[cfg(not(target_env = "msvc"))]
fn compile_units(commands: &mut [Command; 2]) -> String {
    let [first, second] = commands;
    for command in [&mut *first, &mut *second] {
        command.stdout(Stdio::piped()).stderr(Stdio::piped());
    }
    let token = jobserver::try_acquire();
    let (output, other) = if token.is_some() {
        let background = first.spawn();
        let foreground = second.output();
        let background = match background {
            Ok(child) => child.wait_with_output(),
            Err(e) => Err(e),
        };
        (background, Some(foreground))
    } else {
        (first.output(), None)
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
        Ok(output) => {
            let _ = io::stderr().write_all(&output.stdout);
            let _ = io::stderr().write_all(&output.stderr);
            match output.status.success() {
                true => String::new(),
                false => format!("`{command:?}` failed ({})", output.status),
            }
        }
    }
}

fn is_file(path: &str) -> bool {
    std::path::Path::new(path).is_file()
}

/// The folder of the compiler's own `lib<name>.a`, empty where it has none.
fn library_dir(cxx: &[String], name: &str) -> String {
    let mut command = command(cxx);
    command.arg(format!("-print-file-name=lib{name}.a"));
    let path = match command.output() {
        Ok(output) => String::from_utf8(output.stdout).unwrap_or_default(),
        Err(_) => String::new(),
    };
    // A file the compiler does not know is printed back as its bare name.
    match path.rfind('/').max(path.rfind('\\')) {
        Some(slash) => path[..slash].to_string(),
        None => String::new(),
    }
}
