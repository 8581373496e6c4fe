//! Compiles the C++ core into a static library linked into the macro crate.
//!
//! Every clean build of every crate that uses the macros waits for this, so
//! it is kept short: on GCC and Clang hosts the compiler and the archiver are
//! called directly, with no build dependency; only MSVC hosts go through the
//! `cc` crate, which knows how Visual Studio is installed. The core is built
//! optimised whatever the profile, as two translation units (the big
//! integer, and one unit that includes every other source) compiled at once
//! when cargo's jobserver has a token to spare. This script is itself
//! compiled in every cold build, so it is plain code with few generics.
//!
//! Honoured as `cc` honours them, each also in its target-suffixed forms
//! (`CXX_x86_64-unknown-linux-gnu`, `CXX_x86_64_unknown_linux_gnu`,
//! `HOST_CXX`): `CXX` (a wrapper such as `sccache c++` included), `CXXFLAGS`,
//! `AR`, `CXXSTDLIB`, and `MACOSX_DEPLOYMENT_TARGET` on macOS.

// Each host takes one path: MSVC hosts the one through cc, every other host
// the direct one, and only MSVC hosts see the MSVC families.
#![cfg_attr(target_env = "msvc", allow(dead_code))]

#[cfg_attr(not(target_env = "msvc"), allow(dead_code))]
#[path = "buildscript/compiler.rs"]
mod compiler;
#[path = "buildscript/jobserver.rs"]
mod jobserver;
#[cfg(target_env = "msvc")]
#[path = "buildscript/msvc.rs"]
mod msvc;

use std::env;
use std::fs;
use std::io::{self, Write};
use std::path::{Path, PathBuf};
use std::process::{self, Command, ExitStatus};

use compiler::{Family, Host, Runtime};

/// Sources compiled as a unit of their own, beside the one unit that
/// includes every other source: the big integer takes about as long to
/// compile as the rest together.
const OWN_UNITS: &[&str] = &["big_unsigned.cpp"];

const LIBRARY: &str = "quorvan_core";

fn main() {
    let os = cargo_var("CARGO_CFG_TARGET_OS");
    let env = cargo_var("CARGO_CFG_TARGET_ENV");
    let vendor = cargo_var("CARGO_CFG_TARGET_VENDOR");
    let arch = cargo_var("CARGO_CFG_TARGET_ARCH");
    // The crate's own directory, found from this script's path rather than
    // the manifest's, so that a test crate can build the core with this very
    // script (`build = "../../build.rs"`).
    let script = Path::new(file!());
    let crate_dir =
        PathBuf::from(cargo_var("CARGO_MANIFEST_DIR")).join(script.parent().unwrap_or(script));
    let mut build = Build {
        host: Host {
            os: &os,
            env: &env,
            vendor: &vendor,
            arch: &arch,
        },
        target: cargo_var("TARGET"),
        out_dir: PathBuf::from(cargo_var("OUT_DIR")),
        core: crate_dir.join("core"),
        instructions: String::new(),
    };
    for part in &["build.rs", "buildscript", "core"] {
        build.instruct(&format!(
            "rerun-if-changed={}",
            crate_dir.join(part).display()
        ));
    }
    let units = build.write_units();
    #[cfg(target_env = "msvc")]
    build.with_cc(&units);
    #[cfg(not(target_env = "msvc"))]
    build.directly(&units);
    // Printed only once the library is built, so that a failed build shows
    // nothing but its error (cargo reruns a failed script anyway).
    let _ = io::stdout().write_all(build.instructions.as_bytes());
}

fn cargo_var(name: &str) -> String {
    match env::var(name) {
        Ok(value) => value,
        Err(_) => fail(&format!("{name} is not set; build with cargo")),
    }
}

/// Prints `message` as the build's whole error and stops.
fn fail(message: &str) -> ! {
    let _ = io::stderr().write_all(format!("error: {message}\n").as_bytes());
    process::exit(1)
}

struct Build<'a> {
    host: Host<'a>,
    target: String,
    out_dir: PathBuf,
    core: PathBuf,
    /// Cargo's instructions, one per line.
    instructions: String,
}

impl Build<'_> {
    fn instruct(&mut self, line: &str) {
        self.instructions.push_str("cargo:");
        self.instructions.push_str(line);
        self.instructions.push('\n');
    }

    /// The first of a variable's target-suffixed forms that is set, asking
    /// cargo to rerun the build when any of them changes.
    fn variable(&mut self, name: &str) -> Option<String> {
        let mut value = None;
        for name in &compiler::variable_names(name, &self.target) {
            self.instruct(&format!("rerun-if-env-changed={name}"));
            if value.is_none() {
                value = env::var(name).ok();
            }
        }
        value
    }

    /// Writes the translation units into OUT_DIR, each a list of `#include`s
    /// found through the include path, and returns their paths.
    fn write_units(&self) -> Vec<PathBuf> {
        let list = fs::read_to_string(self.core.join("sources.txt")).unwrap_or_default();
        let mut rest = String::new();
        let mut units = Vec::new();
        for line in list.lines() {
            let source = line.trim();
            if source.is_empty() || source.starts_with('#') {
                continue;
            }
            let include = format!("#include \"{source}\"\n");
            if OWN_UNITS.contains(&source) {
                units.push(self.write_unit(source, &include));
            } else {
                rest.push_str(&include);
            }
        }
        if rest.is_empty() {
            fail("core/sources.txt lists no sources");
        }
        units.push(self.write_unit("core", &rest));
        units
    }

    fn write_unit(&self, name: &str, text: &str) -> PathBuf {
        let stem = name.strip_suffix(".cpp").unwrap_or(name);
        let path = self.out_dir.join(format!("{LIBRARY}_{stem}.cpp"));
        if let Err(e) = fs::write(&path, text) {
            fail(&format!("cannot write {}: {e}", path.display()));
        }
        path
    }

    #[cfg(target_env = "msvc")]
    fn with_cc(&mut self, units: &[PathBuf]) {
        let mut build = cc::Build::new();
        if let Err(error) = msvc::configure(&mut build, self.host) {
            let message = compiler::no_compiler_message(self.host, &["cl.exe".to_string()]);
            fail(&format!("{message}\n({error})"));
        }
        if let Err(error) = build.include(&self.core).files(units).try_compile(LIBRARY) {
            fail(&format!("cannot build the C++ core: {error}"));
        }
    }

    fn directly(&mut self, units: &[PathBuf]) {
        let cxx = self.find_compiler();
        let mut flags = compiler::standard_and_optimisation();
        let mut deployment_target = None;
        if self.host.os == "macos" {
            self.instruct("rerun-if-env-changed=MACOSX_DEPLOYMENT_TARGET");
            deployment_target = env::var("MACOSX_DEPLOYMENT_TARGET").ok();
        }
        flags.append(&mut compiler::compile_flags(
            Family::Gnu,
            self.host,
            deployment_target.as_deref(),
        ));
        // The user's flags come last, so they can override ours.
        let user_flags = self.variable("CXXFLAGS").unwrap_or_default();
        flags.append(&mut compiler::words(&user_flags));

        let objects = compile_units(&cxx, &flags, &self.core, units);

        let archive = self.out_dir.join(format!("lib{LIBRARY}.a"));
        let _ = fs::remove_file(&archive);
        let ar = match self.variable("AR") {
            Some(ar) => compiler::split_command(&ar, is_file),
            None => vec!["ar".to_string()],
        };
        let mut archive_command = command(&ar);
        archive_command.arg("crs").arg(&archive).args(&objects);
        check(
            archive_command.status(),
            &archive_command,
            "archive the C++ core",
        );

        self.instruct(&format!(
            "rustc-link-search=native={}",
            self.out_dir.display()
        ));
        self.instruct(&format!("rustc-link-lib=static={LIBRARY}"));
        let stdlib = self.variable("CXXSTDLIB");
        let mut libcxx = self.host.os == "windows" && library_dir(&cxx, "stdc++").is_none();
        for flag in &flags {
            libcxx |= flag == "-stdlib=libc++";
        }
        match compiler::runtime(self.host, stdlib.as_deref(), libcxx) {
            Runtime::Shared(name) => self.instruct(&format!("rustc-link-lib={name}")),
            Runtime::Static(name) => {
                if let Some(dir) = library_dir(&cxx, &name) {
                    self.instruct(&format!("rustc-link-search=native={}", dir.display()));
                }
                self.instruct(&format!("rustc-link-lib=static={name}"));
            }
            Runtime::Implicit => {}
        }
    }

    /// The compiler as a program and its leading arguments: the first
    /// variable set, else the first of c++, g++ and clang++ on the path. A
    /// `RUSTC_WRAPPER` that also caches C++ (sccache) wraps it too, as `cc`
    /// does.
    fn find_compiler(&mut self) -> Vec<String> {
        let mut cxx = match self.variable("CXX") {
            Some(value) => compiler::split_command(&value, is_file),
            None => Vec::new(),
        };
        if cxx.is_empty() {
            for name in &compiler::DEFAULT_COMPILERS {
                if on_path(name) {
                    cxx.push(name.to_string());
                    break;
                }
            }
        }
        if cxx.is_empty() {
            let mut tried = Vec::new();
            for name in &compiler::DEFAULT_COMPILERS {
                tried.push(name.to_string());
            }
            fail(&compiler::no_compiler_message(self.host, &tried));
        }
        // Said here, before any compile, when the named compiler is missing.
        if !is_program(&cxx[0]) {
            fail(&compiler::no_compiler_message(self.host, &[cxx[0].clone()]));
        }
        self.instruct("rerun-if-env-changed=RUSTC_WRAPPER");
        if let Ok(wrapper) = env::var("RUSTC_WRAPPER") {
            if compiler::wraps_cxx(&wrapper, &cxx[0]) {
                let mut wrapped = vec![wrapper];
                wrapped.append(&mut cxx);
                cxx = wrapped;
            }
        }
        cxx
    }
}

fn is_file(path: &str) -> bool {
    Path::new(path).is_file()
}

/// A program named by a path, or found on PATH.
fn is_program(program: &str) -> bool {
    if program.bytes().any(|b| b == b'/' || b == b'\\') {
        return Path::new(program).is_file();
    }
    on_path(program)
}

fn on_path(program: &str) -> bool {
    let path = env::var_os("PATH").unwrap_or_default();
    for dir in env::split_paths(&path) {
        let candidate = dir.join(program);
        if candidate.is_file()
            || candidate
                .with_extension(env::consts::EXE_EXTENSION)
                .is_file()
        {
            return true;
        }
    }
    false
}

fn command(words: &[String]) -> Command {
    let mut command = Command::new(&words[0]);
    command.args(&words[1..]);
    command
}

/// Compiles each unit into an object beside it, two at a time while a
/// jobserver token is to be had, else one after another, and returns the
/// objects. The compiler's own messages reach the build script's output,
/// which cargo shows when the build fails.
fn compile_units(cxx: &[String], flags: &[String], core: &Path, units: &[PathBuf]) -> Vec<PathBuf> {
    let token = if units.len() > 1 {
        jobserver::try_acquire()
    } else {
        None
    };
    let mut objects = Vec::new();
    let mut background = None;
    for unit in units {
        let object = unit.with_extension("o");
        let mut compile = command(cxx);
        compile.args(flags).arg("-I").arg(core);
        compile.arg("-c").arg(unit).arg("-o").arg(&object);
        objects.push(object);
        // With a token the first unit compiles alongside the others.
        if token.is_some() && background.is_none() {
            match compile.spawn() {
                Ok(child) => background = Some((compile, child)),
                Err(e) => check(Err(e), &compile, "compile the C++ core"),
            }
        } else {
            check(compile.status(), &compile, "compile the C++ core");
        }
    }
    if let Some((compile, mut child)) = background {
        check(child.wait(), &compile, "compile the C++ core");
    }
    drop(token);
    objects
}

fn check(status: io::Result<ExitStatus>, command: &Command, what: &str) {
    match status {
        Ok(status) if status.success() => {}
        Ok(status) => fail(&format!(
            "cannot {what}: `{command:?}` exited with {status}"
        )),
        Err(e) => fail(&format!("cannot {what}: cannot run `{command:?}`: {e}")),
    }
}

/// The directory of the compiler's own `lib<name>.a`, where it has one.
fn library_dir(cxx: &[String], name: &str) -> Option<PathBuf> {
    let output = command(cxx)
        .arg(format!("-print-file-name=lib{name}.a"))
        .output()
        .ok()?;
    let path = PathBuf::from(String::from_utf8_lossy(&output.stdout).trim());
    // A file the compiler does not know is printed back as its bare name.
    match path.parent() {
        Some(dir) if path.is_absolute() => Some(dir.to_path_buf()),
        _ => None,
    }
}
