//! Compiles the C++ core into a static library linked into the macro crate.
//!
//! Every clean build of every crate that uses the macros compiles and runs
//! this first, so it is short and asks for few generic instantiations. GCC
//! and Clang are called directly, with no build dependency; only MSVC hosts
//! go through the `cc` crate, which knows how Visual Studio is installed.

mod jobserver;
#[cfg(target_env = "msvc")]
mod msvc;
pub mod rules;

use std::io::{self, Write};
use std::process::{Command, Output, Stdio};

use rules::Host;

/// The units in `core/units/`, each a list of `#include`s, compiled where
/// they are so that a compiler cache sees the same paths from every target
/// folder. The big integer alone takes as long as the rest together.
const UNITS: [&str; 2] = ["big_unsigned", "core"];

const LIBRARY: &str = "quorvan_core";

/// Builds the core in the folder `core` and prints cargo's instructions, or
/// prints why it cannot and exits.
pub fn build(core: &str) {
    let host = Host {
        os: var("CARGO_CFG_TARGET_OS"),
        env: var("CARGO_CFG_TARGET_ENV"),
        vendor: var("CARGO_CFG_TARGET_VENDOR"),
        arch: var("CARGO_CFG_TARGET_ARCH"),
    };
    let mut build = Build { out: String::new() };
    build.instruct("rerun-if-changed=", core);
    // Whatever the build started (a jobserver token, compilers) has ended
    // once `compile` returns; cargo's instructions are printed only once the
    // library is built, so a failed build shows nothing but why.
    match build.compile(&host, core, &var("OUT_DIR")) {
        Ok(()) => print!("{}", build.out),
        Err(error) => {
            eprintln!("error: {error}");
            std::process::exit(1);
        }
    }
}

/// The parts, joined.
fn cat(parts: &[&str]) -> String {
    let mut text = String::new();
    for part in parts {
        text.push_str(part);
    }
    text
}

/// A variable's value, empty when unset.
fn var(name: &str) -> String {
    std::env::var(name).unwrap_or_default()
}

struct Build {
    /// Cargo's instructions, one per line.
    out: String,
}

impl Build {
    fn instruct(&mut self, key: &str, value: &str) {
        self.out.push_str("cargo:");
        self.out.push_str(key);
        self.out.push_str(value);
        self.out.push('\n');
    }

    /// The values of a variable's forms that are set, most specific last, as
    /// `cc` reads them: `CXX`, `HOST_CXX` (`TARGET_CXX` when the build
    /// script's target is not its host), `CXX_x86_64_unknown_linux_gnu`,
    /// `CXX_x86_64-unknown-linux-gnu`. Cargo reruns the build when any of
    /// them changes.
    fn forms(&mut self, name: &str) -> Vec<String> {
        let target = var("TARGET");
        let kind = if var("HOST") == target {
            "HOST"
        } else {
            "TARGET"
        };
        // The triple as a variable's name may spell it.
        let mut underscored = String::new();
        for c in target.chars() {
            underscored.push(if c == '-' || c == '.' { '_' } else { c });
        }
        let names = [
            name.to_string(),
            cat(&[kind, "_", name]),
            cat(&[name, "_", &underscored]),
            cat(&[name, "_", &target]),
        ];
        let mut values = Vec::new();
        for name in names.iter() {
            self.instruct("rerun-if-env-changed=", name);
            if let Ok(value) = std::env::var(name.as_str()) {
                values.push(value);
            }
        }
        values
    }

    /// A variable's most specific form that is set, empty when unset or blank.
    fn first(&mut self, name: &str) -> String {
        let value = self.forms(name).pop().unwrap_or_default();
        match value.split_ascii_whitespace().next() {
            Some(_) => value,
            None => String::new(),
        }
    }

    #[cfg(target_env = "msvc")]
    fn compile(&mut self, host: &Host, core: &str, _: &str) -> Result<(), String> {
        let mut build = cc::Build::new();
        if let Err(e) = msvc::configure(&mut build) {
            let message = rules::no_compiler_message(host, "cl.exe");
            return Err(format!("{message}\n({e})"));
        }
        for unit in UNITS.iter() {
            build.file(cat(&[core, "/units/", unit, ".cpp"]));
        }
        let built = build.try_compile(LIBRARY);
        built.map_err(|e| format!("cannot build the C++ core: {e}"))
    }

    #[cfg(not(target_env = "msvc"))]
    fn compile(&mut self, host: &Host, core: &str, out_dir: &str) -> Result<(), String> {
        if out_dir.is_empty() {
            return Err("OUT_DIR is not set; build with cargo".to_string());
        }
        let cxx = self.compiler(host)?;
        let mut deployment_target = String::new();
        if host.os == "macos" {
            self.instruct("rerun-if-env-changed=", "MACOSX_DEPLOYMENT_TARGET");
            deployment_target = var("MACOSX_DEPLOYMENT_TARGET");
        }
        let mut flags = rules::gnu_flags(host, &deployment_target);
        // The user's flags come last, so they can override ours: every form
        // that is set, the most specific last, as `cc` joins them.
        for value in self.forms("CXXFLAGS").iter() {
            rules::split(value, &mut flags);
        }
        let archive = cat(&[out_dir, "/lib", LIBRARY, ".a"]);
        let (mut archiving, _) = rules::tool_command(&self.first("AR"), "", "");
        if archiving.is_empty() {
            archiving.push("ar".to_string());
        }
        archiving.push("crs".to_string());
        archiving.push(archive.clone());
        let mut compiles = Vec::new();
        for unit in UNITS.iter() {
            let object = cat(&[out_dir, "/", unit, ".o"]);
            let source = cat(&[core, "/units/", unit, ".cpp"]);
            let files = ["-c".to_string(), source, "-o".to_string(), object.clone()];
            let mut compile = command(&cxx);
            compile.args(&flags[..]).args(&files[..]);
            compile.stdout(Stdio::piped()).stderr(Stdio::piped());
            compiles.push(compile);
            archiving.push(object);
        }
        compile_units(&mut compiles)?;
        // `ar` adds to an archive that is there.
        let _ = std::fs::remove_file(archive);
        let mut archiving = command(&archiving);
        finished(archiving.output(), &archiving)?;

        self.instruct("rustc-link-search=native=", out_dir);
        self.instruct("rustc-link-lib=static=", LIBRARY);
        // A MinGW host's compiler must load the macro with no MinGW DLL on
        // its path, so the runtime is linked in from the compiler's own
        // folder, where llvm-mingw has libc++ and no libstdc++.
        let windows = host.os == "windows";
        let libcxx = rules::chooses_libcxx(&cxx, &flags)
            || (windows && library_dir(&cxx, "stdc++").is_empty());
        let stdlib = self.forms("CXXSTDLIB").pop();
        let name = rules::runtime(host, stdlib, libcxx);
        if !name.is_empty() && windows {
            let dir = library_dir(&cxx, &name);
            if !dir.is_empty() {
                self.instruct("rustc-link-search=native=", &dir);
            }
            self.instruct("rustc-link-lib=static=", &name);
        } else if !name.is_empty() {
            self.instruct("rustc-link-lib=", &name);
        }
        Ok(())
    }

    /// The compiler's words, or why there is none: from `CXX`'s most specific
    /// form that is set, else the first of c++, g++ and clang++ that runs;
    /// behind the wrapper `cc` would put in front.
    fn compiler(&mut self, host: &Host) -> Result<Vec<String>, String> {
        let mut cxx = self.first("CXX");
        // A compiler found by running it need not be run again below.
        let named = !cxx.is_empty();
        for name in ["c++", "g++", "clang++"].iter() {
            if cxx.is_empty() && runs(name) {
                cxx = name.to_string();
            }
        }
        self.instruct("rerun-if-env-changed=", "RUSTC_WRAPPER");
        self.instruct("rerun-if-env-changed=", "CC_KNOWN_WRAPPER_CUSTOM");
        let wrapper = var("RUSTC_WRAPPER");
        let (words, compiler) =
            rules::tool_command(&cxx, &wrapper, &var("CC_KNOWN_WRAPPER_CUSTOM"));
        // Said here, before any compile, when the compiler is missing.
        match words.get(compiler) {
            None => Err(rules::no_compiler_message(host, "c++, g++, clang++")),
            Some(program) if named && !runs(program) => {
                Err(rules::no_compiler_message(host, program))
            }
            Some(_) => Ok(words),
        }
    }
}

fn command(words: &[String]) -> Command {
    let mut command = Command::new(&words[0]);
    command.args(&words[1..]);
    command
}

/// Whether `program` is a compiler that runs.
fn runs(program: &str) -> bool {
    let mut probe = command(&[program.to_string(), "--version".to_string()]);
    probe.stdout(Stdio::null()).stderr(Stdio::null());
    probe.status().is_ok()
}

/// Runs the two compiles: the first beside the second while the jobserver
/// has a token to spare, else one after the other. The first is waited for
/// whatever becomes of the second, so the token goes back with no compiler
/// left running. Then shows the compilers' messages up to the first that
/// failed, and returns its error.
#[cfg(not(target_env = "msvc"))]
fn compile_units(compiles: &mut [Command]) -> Result<(), String> {
    let token = jobserver::try_acquire();
    let mut second = None;
    let first = match token {
        None => compiles[0].output(),
        Some(_) => match compiles[0].spawn() {
            Ok(child) => {
                second = Some(compiles[1].output());
                child.wait_with_output()
            }
            Err(e) => Err(e),
        },
    };
    drop(token);
    finished(first, &compiles[0])?;
    let second = match second {
        Some(output) => output,
        None => compiles[1].output(),
    };
    finished(second, &compiles[1])
}

/// Shows what `command` printed; returns its error when it failed.
fn finished(output: io::Result<Output>, command: &Command) -> Result<(), String> {
    let output = match output {
        Ok(output) => output,
        Err(e) => return Err(format!("cannot run `{command:?}`: {e}")),
    };
    if output.status.success() {
        let _ = io::stderr().write_all(&output.stderr);
        return Ok(());
    }
    let _ = io::stderr().write_all(&output.stdout);
    let _ = io::stderr().write_all(&output.stderr);
    Err(format!("`{command:?}` failed ({})", output.status))
}

/// The folder of the compiler's own `lib<name>.a`, empty where it has none.
fn library_dir(cxx: &[String], name: &str) -> String {
    let mut probe = command(cxx);
    probe.args(&[cat(&["-print-file-name=lib", name, ".a"])][..]);
    let path = match probe.output() {
        Ok(output) => String::from_utf8(output.stdout).unwrap_or_default(),
        Err(_) => String::new(),
    };
    // A file the compiler does not know is printed back as its bare name,
    // whose folder is empty.
    let dir = std::path::Path::new(&path).parent();
    dir.and_then(std::path::Path::to_str)
        .unwrap_or_default()
        .to_string()
}
