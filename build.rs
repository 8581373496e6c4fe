//! Compiles the C++ core into a static library linked into the macro crate.
//!
//! Every clean build of every crate that uses the macros waits for this, so
//! it is kept short: on GCC and Clang hosts the compiler and the archiver are
//! called directly, with no build dependency; only MSVC hosts go through the
//! `cc` crate, which knows how Visual Studio is installed. The core is built
//! optimised whatever the profile, as two translation units (the big
//! integer, and one unit that includes every other source) compiled at once
//! when cargo's jobserver has a token to spare. This script is compiled in
//! every cold build too, so it stays small.
//!
//! Honoured as `cc` honours them, each also in its target-suffixed forms
//! (`CXX_x86_64-unknown-linux-gnu`, `CXX_x86_64_unknown_linux_gnu`,
//! `HOST_CXX`): `CXX` (a wrapper such as `sccache c++` included), `CXXFLAGS`,
//! `AR`, `CXXSTDLIB`, and `MACOSX_DEPLOYMENT_TARGET` on macOS.

// The MSVC families are only ever seen on MSVC hosts.
#[cfg_attr(not(target_env = "msvc"), allow(dead_code))]
#[path = "build/compiler.rs"]
mod compiler;
#[path = "build/jobserver.rs"]
mod jobserver;
#[cfg(target_env = "msvc")]
#[path = "build/msvc.rs"]
mod msvc;

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{self, Command, ExitStatus};
use std::sync::Mutex;

use compiler::{Family, Host, Runtime};

/// Sources compiled as a unit of their own, beside the one unit that
/// includes every other source: the big integer takes about as long to
/// compile as the rest together.
const OWN_UNITS: &[&str] = &["big_unsigned.cpp"];

const LIBRARY: &str = "quorvan_core";

/// Cargo's instructions, printed only once the library is built: a failed
/// build then shows cargo nothing but the error (and is rerun anyway).
static INSTRUCTIONS: Mutex<String> = Mutex::new(String::new());

fn instruct(line: &str) {
    let mut instructions = INSTRUCTIONS.lock().unwrap_or_else(|e| e.into_inner());
    instructions.push_str("cargo:");
    instructions.push_str(line);
    instructions.push('\n');
}

fn main() {
    let (os, env, vendor, arch) = (
        cargo_var("CARGO_CFG_TARGET_OS"),
        cargo_var("CARGO_CFG_TARGET_ENV"),
        cargo_var("CARGO_CFG_TARGET_VENDOR"),
        cargo_var("CARGO_CFG_TARGET_ARCH"),
    );
    let host = Host {
        os: &os,
        env: &env,
        vendor: &vendor,
        arch: &arch,
    };
    let out_dir = PathBuf::from(cargo_var("OUT_DIR"));
    let core = PathBuf::from(cargo_var("CARGO_MANIFEST_DIR")).join("core");
    for path in ["build.rs", "build", "core"] {
        instruct(&format!("rerun-if-changed={path}"));
    }
    let units = write_units(&core, &out_dir);
    #[cfg(target_env = "msvc")]
    build_with_cc(&core, &units, host);
    #[cfg(not(target_env = "msvc"))]
    build_directly(&core, &units, &out_dir, host);
    print!("{}", INSTRUCTIONS.lock().unwrap_or_else(|e| e.into_inner()));
}

fn cargo_var(name: &str) -> String {
    env::var(name).unwrap_or_else(|_| fail(&format!("{name} is not set; build with cargo")))
}

/// Prints `message` as the build's whole error and stops.
fn fail(message: &str) -> ! {
    eprintln!("error: {message}");
    process::exit(1)
}

/// Writes the translation units into `out_dir`, each a list of `#include`s
/// found through the include path, and returns their paths.
fn write_units(core: &Path, out_dir: &Path) -> Vec<PathBuf> {
    let list = fs::read_to_string(core.join("sources.txt")).unwrap_or_default();
    let mut rest = String::new();
    let mut units = Vec::new();
    for source in list.lines().map(str::trim) {
        if source.is_empty() || source.starts_with('#') {
            continue;
        }
        let include = format!("#include \"{source}\"\n");
        if OWN_UNITS.contains(&source) {
            units.push(write_unit(out_dir, source, &include));
        } else {
            rest.push_str(&include);
        }
    }
    if rest.is_empty() {
        fail("core/sources.txt lists no sources");
    }
    units.push(write_unit(out_dir, "core", &rest));
    units
}

fn write_unit(out_dir: &Path, name: &str, text: &str) -> PathBuf {
    let path = out_dir.join(format!("{LIBRARY}_{}.cpp", name.trim_end_matches(".cpp")));
    if let Err(e) = fs::write(&path, text) {
        fail(&format!("cannot write {}: {e}", path.display()));
    }
    path
}

/// The first of a variable's target-suffixed forms that is set, asking cargo
/// to rerun the build when any of them changes.
fn variable(name: &str) -> Option<String> {
    let mut value = None;
    for name in compiler::variable_names(name, &cargo_var("TARGET")) {
        instruct(&format!("rerun-if-env-changed={name}"));
        value = value.or_else(|| env::var(name).ok());
    }
    value
}

#[cfg(target_env = "msvc")]
fn build_with_cc(core: &Path, units: &[PathBuf], host: Host) {
    let mut build = cc::Build::new();
    if let Err(error) = msvc::configure(&mut build, host) {
        fail(&format!(
            "{}\n({error})",
            compiler::no_compiler_message(host, &["cl.exe".into()])
        ));
    }
    if let Err(error) = build.include(core).files(units).try_compile(LIBRARY) {
        fail(&format!("cannot build the C++ core: {error}"));
    }
}

#[cfg(not(target_env = "msvc"))]
fn build_directly(core: &Path, units: &[PathBuf], out_dir: &Path, host: Host) {
    let cxx = find_compiler(host);
    let mut flags = compiler::standard_and_optimisation().to_vec();
    let deployment_target = if host.os == "macos" {
        instruct("rerun-if-env-changed=MACOSX_DEPLOYMENT_TARGET");
        env::var("MACOSX_DEPLOYMENT_TARGET").ok()
    } else {
        None
    };
    flags.extend(compiler::compile_flags(
        Family::Gnu,
        host,
        deployment_target.as_deref(),
    ));
    // The user's flags come last, so they can override ours.
    let user_flags = variable("CXXFLAGS").unwrap_or_default();
    flags.extend(user_flags.split_whitespace().map(String::from));

    let mut compiles = Vec::new();
    let mut objects = Vec::new();
    for unit in units {
        let object = unit.with_extension("o");
        let mut compile = command(&cxx);
        compile
            .args(&flags)
            .arg("-I")
            .arg(core)
            .arg("-c")
            .arg(unit)
            .arg("-o")
            .arg(&object);
        compiles.push(compile);
        objects.push(object);
    }
    compile_all(compiles, &cxx, host);

    let archive = out_dir.join(format!("lib{LIBRARY}.a"));
    let _ = fs::remove_file(&archive);
    let ar = match variable("AR") {
        Some(ar) => compiler::split_command(&ar, is_file),
        None => vec!["ar".to_string()],
    };
    let mut archive_command = command(&ar);
    archive_command.arg("crs").arg(&archive).args(&objects);
    let status = archive_command.status();
    check(status, &archive_command, "archive the C++ core");

    instruct(&format!("rustc-link-search=native={}", out_dir.display()));
    instruct(&format!("rustc-link-lib=static={LIBRARY}"));
    let stdlib = variable("CXXSTDLIB");
    let libcxx = user_flags.contains("-stdlib=libc++")
        || (host.os == "windows" && library_dir(&cxx, "stdc++").is_none());
    match compiler::runtime(host, stdlib.as_deref(), libcxx) {
        Runtime::Shared(name) => instruct(&format!("rustc-link-lib={name}")),
        Runtime::Static(name) => {
            if let Some(dir) = library_dir(&cxx, &name) {
                instruct(&format!("rustc-link-search=native={}", dir.display()));
            }
            instruct(&format!("rustc-link-lib=static={name}"));
        }
        Runtime::Implicit => {}
    }
}

fn is_file(path: &str) -> bool {
    Path::new(path).is_file()
}

/// The compiler as a program and its leading arguments: the first variable
/// set, else the first of c++, g++ and clang++ on the path. A wrapper named
/// by `RUSTC_WRAPPER` that also caches C++ (sccache) wraps it too, as `cc`
/// does.
#[cfg(not(target_env = "msvc"))]
fn find_compiler(host: Host) -> Vec<String> {
    let mut cxx = match variable("CXX") {
        Some(value) => compiler::split_command(&value, is_file),
        None => match compiler::DEFAULT_COMPILERS
            .into_iter()
            .find(|name| on_path(name))
        {
            Some(name) => vec![name.to_string()],
            None => fail(&compiler::no_compiler_message(
                host,
                &compiler::DEFAULT_COMPILERS.map(String::from),
            )),
        },
    };
    if cxx.is_empty() {
        fail("CXX is set but empty");
    }
    instruct("rerun-if-env-changed=RUSTC_WRAPPER");
    if let Ok(wrapper) = env::var("RUSTC_WRAPPER") {
        if compiler::wraps_cxx(&wrapper, &cxx[0]) {
            cxx.insert(0, wrapper);
        }
    }
    cxx
}

fn on_path(program: &str) -> bool {
    let path = env::var_os("PATH").unwrap_or_default();
    env::split_paths(&path).any(|dir| {
        let candidate = dir.join(program);
        candidate.is_file()
            || candidate
                .with_extension(env::consts::EXE_EXTENSION)
                .is_file()
    })
}

fn command(words: &[String]) -> Command {
    let mut command = Command::new(&words[0]);
    command.args(&words[1..]);
    command
}

/// Runs the compiles, two at a time while a jobserver token is to be had,
/// else one after another. The compiler's own messages reach the build
/// script's output, which cargo shows when the build fails.
fn compile_all(compiles: Vec<Command>, cxx: &[String], host: Host) {
    let token = if compiles.len() > 1 {
        jobserver::try_acquire()
    } else {
        None
    };
    let mut compiles = compiles.into_iter();
    let mut background = None;
    if token.is_some() {
        if let Some(mut compile) = compiles.next() {
            let child = compile.spawn();
            background = Some((compile, child));
        }
    }
    let mut finished: Vec<(Command, std::io::Result<ExitStatus>)> = Vec::new();
    for mut compile in compiles {
        let status = compile.status();
        finished.push((compile, status));
    }
    if let Some((compile, child)) = background {
        finished.insert(0, (compile, child.and_then(|mut child| child.wait())));
    }
    drop(token);
    for (compile, status) in finished {
        if matches!(&status, Err(e) if e.kind() == std::io::ErrorKind::NotFound) {
            fail(&compiler::no_compiler_message(host, &[cxx.join(" ")]));
        }
        check(status, &compile, "compile the C++ core");
    }
}

fn check(status: std::io::Result<ExitStatus>, command: &Command, what: &str) {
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
    let path = PathBuf::from(String::from_utf8(output.stdout).ok()?.trim());
    // A file the compiler does not know is printed back as its bare name.
    match path.parent() {
        Some(dir) if path.is_absolute() => Some(dir.to_path_buf()),
        _ => None,
    }
}
