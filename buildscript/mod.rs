//! Compiles the C++ core and links it into the macro crate.
//!
//! Every clean build of every crate that uses the macros compiles this first,
//! so it is short and asks std for few generic instantiations: each one used
//! is compiled into the script again (bench/build-script-cost). GCC and Clang
//! are called directly; only MSVC hosts go through the `cc` crate, which knows
//! how Visual Studio is installed.

mod jobserver;
#[cfg(target_env = "msvc")]
mod msvc;
pub mod rules;

use std::io::{self, Write};
use std::mem::ManuallyDrop;
use std::process::{Command, Output, Stdio};

use rules::{cat, split};

/// The units in `core/units/`, each a list of `#include`s, compiled where
/// they are so that a compiler cache sees the same paths from every target
/// folder.
const UNITS: [&str; 2] = ["big_unsigned", "core"];

/// Builds the core in the folder `core` and prints cargo's instructions, or
/// prints why it cannot and exits. Either way, every compiler it started has
/// ended and the jobserver token it took is back.
pub fn build(core: &str) {
    let host = rules::Host {
        os: var("CARGO_CFG_TARGET_OS"),
        env: var("CARGO_CFG_TARGET_ENV"),
        vendor: var("CARGO_CFG_TARGET_VENDOR"),
        arch: var("CARGO_CFG_TARGET_ARCH"),
    };
    // Printed once the core is built, so that a failed build shows only why.
    let mut out = cat(&["cargo:rerun-if-changed=", core, "\n"]);
    compile(&mut out, &host, core, &var("OUT_DIR"));
    print!("{out}");
}

/// A variable's value, empty when unset.
fn var(name: &str) -> String {
    std::env::var(name).unwrap_or_default()
}

fn instruct(out: &mut String, key: &str, value: &str) {
    out.push_str(&cat(&["cargo:", key, value, "\n"]));
}

fn fail(why: std::fmt::Arguments) -> ! {
    eprintln!("error: {why}");
    std::process::exit(1)
}

/// The values of a variable's forms that are set, most specific last, as
/// `cc` reads them: `CXX`, `HOST_CXX` (`TARGET_CXX` when the build script's
/// target is not its host), `CXX_x86_64_unknown_linux_gnu`,
/// `CXX_x86_64-unknown-linux-gnu`. Cargo reruns the build when any changes.
fn forms(out: &mut String, name: &str) -> Vec<String> {
    let target = var("TARGET");
    let kind = if var("HOST") == target {
        "HOST_"
    } else {
        "TARGET_"
    };
    let mut underscored = target.clone().into_bytes();
    for byte in underscored.iter_mut() {
        if *byte == b'-' || *byte == b'.' {
            *byte = b'_';
        }
    }
    let underscored = String::from_utf8(underscored).unwrap_or_default();
    let mut values = Vec::new();
    for form in [
        name,
        &cat(&[kind, name]),
        &cat(&[name, "_", &underscored]),
        &cat(&[name, "_", &target]),
    ]
    .iter()
    {
        instruct(out, "rerun-if-env-changed=", form);
        if let Ok(value) = std::env::var(form) {
            values.push(value);
        }
    }
    values
}

#[cfg(target_env = "msvc")]
fn compile(_: &mut String, host: &rules::Host, core: &str, _: &str) {
    let mut build = cc::Build::new();
    if let Err(e) = msvc::configure(&mut build) {
        let message = rules::no_compiler_message(host, "cl.exe");
        fail(format_args!("{message}\n({e})"));
    }
    for unit in UNITS.iter() {
        build.file(cat(&[core, "/units/", unit, ".cpp"]));
    }
    if let Err(e) = build.try_compile("quorvan_core") {
        fail(format_args!("cannot build the C++ core: {e}"));
    }
}

#[cfg(not(target_env = "msvc"))]
fn compile(out: &mut String, host: &rules::Host, core: &str, out_dir: &str) {
    if out_dir.is_empty() {
        fail(format_args!("OUT_DIR is not set; build with cargo"));
    }
    let cxx = compiler(out, host);
    if host.os == "macos" {
        instruct(out, "rerun-if-env-changed=", "MACOSX_DEPLOYMENT_TARGET");
    }
    // The user's flags come last, so they can override ours: every form that
    // is set, the most specific last, as `cc` joins them.
    let mut flags = rules::gnu_flags(host, &var("MACOSX_DEPLOYMENT_TARGET"));
    for value in forms(out, "CXXFLAGS").iter() {
        split(value, &mut flags);
    }
    let mut compiles = Vec::new();
    let mut objects = Vec::new();
    for unit in UNITS.iter() {
        objects.push(cat(&["quorvan_", unit, ".o"]));
        let mut compile = command(&cxx);
        compile
            .args(&flags)
            .arg("-c")
            .arg(cat(&[core, "/units/", unit, ".cpp"]));
        compile
            .arg("-o")
            .arg(cat(&[out_dir, "/quorvan_", unit, ".o"]));
        compiles.push(compile);
    }
    compile_units(&mut compiles);
    instruct(out, "rustc-link-search=native=", out_dir);
    if host.vendor == "apple" {
        // Apple's linker takes no object through `-l`.
        let (mut archiving, _) = rules::tool_command(&last(out, "AR"), "", "");
        if archiving.is_empty() {
            archiving.push("ar".to_string());
        }
        let archive = cat(&[out_dir, "/libquorvan_core.a"]);
        // `ar` adds to an archive that is there.
        let _ = std::fs::remove_file(&archive);
        archiving.push("crs".to_string());
        archiving.push(archive);
        for object in objects.iter() {
            archiving.push(cat(&[out_dir, "/", object]));
        }
        let mut archiving = command(&archiving);
        finished(archiving.output(), &archiving);
        instruct(out, "rustc-link-lib=static=", "quorvan_core");
    } else {
        // Elsewhere the objects go to the linker as they are (`-l:NAME`), and
        // no archiver runs: bfd's loads every linker plugin, LLVM's too.
        for object in objects.iter() {
            instruct(out, "rustc-link-lib=static:+verbatim=", object);
        }
    }
    // A MinGW host's compiler must load the macro with no MinGW DLL on its
    // path, so the runtime is linked in from the compiler's own folder, where
    // llvm-mingw has libc++ and no libstdc++.
    let windows = host.os == "windows";
    let libcxx =
        rules::chooses_libcxx(&cxx, &flags) || (windows && library_dir(&cxx, "stdc++").is_empty());
    let name = rules::runtime(host, forms(out, "CXXSTDLIB").pop(), libcxx);
    if windows && !name.is_empty() {
        let dir = library_dir(&cxx, &name);
        if !dir.is_empty() {
            instruct(out, "rustc-link-search=native=", &dir);
        }
        instruct(out, "rustc-link-lib=static=", &name);
    } else if !name.is_empty() {
        instruct(out, "rustc-link-lib=", &name);
    }
}

/// A variable's most specific form that is set, empty when none is.
fn last(out: &mut String, name: &str) -> String {
    forms(out, name).pop().unwrap_or_default()
}

/// The compiler's words: from `CXX`'s most specific form that is set, else
/// the first of c++, g++ and clang++ that runs; behind the wrapper `cc` would
/// put in front. Fails, before any compile, when there is none.
fn compiler(out: &mut String, host: &rules::Host) -> Vec<String> {
    let mut cxx = last(out, "CXX");
    let mut words = Vec::new();
    split(&cxx, &mut words);
    // A compiler found by running it need not be run again below.
    let named = !words.is_empty();
    for name in ["c++", "g++", "clang++"].iter() {
        if words.is_empty() && runs(name) {
            cxx = name.to_string();
            words.push(cxx.clone());
        }
    }
    instruct(out, "rerun-if-env-changed=", "RUSTC_WRAPPER");
    instruct(out, "rerun-if-env-changed=", "CC_KNOWN_WRAPPER_CUSTOM");
    let wrapper = var("RUSTC_WRAPPER");
    let (words, compiler) = rules::tool_command(&cxx, &wrapper, &var("CC_KNOWN_WRAPPER_CUSTOM"));
    match words.get(compiler) {
        None => fail(format_args!(
            "{}",
            rules::no_compiler_message(host, "c++, g++, clang++")
        )),
        Some(program) if named && !runs(program) => fail(format_args!(
            "{}",
            rules::no_compiler_message(host, program)
        )),
        Some(_) => words,
    }
}

/// A command of `words`, its output captured. Never dropped, as the script
/// ends soon after: dropping one compiles std's cleanup of it into every
/// clean build.
fn command(words: &[String]) -> ManuallyDrop<Command> {
    let mut command = ManuallyDrop::new(Command::new(&words[0]));
    command
        .args(&words[1..])
        .stdout(Stdio::piped())
        .stderr(Stdio::piped());
    command
}

/// Whether `program` is a compiler that runs.
fn runs(program: &str) -> bool {
    command(&[program.to_string(), "--version".to_string()])
        .output()
        .is_ok()
}

/// Runs the two compiles: the first beside the second while the jobserver
/// has a token to spare, else one after the other. The first is waited for
/// whatever becomes of the second, so the token goes back with no compiler
/// left running. Then shows the compilers' messages up to the first that
/// failed, and fails with it.
#[cfg(not(target_env = "msvc"))]
fn compile_units(compiles: &mut [ManuallyDrop<Command>]) {
    let token = jobserver::try_acquire();
    let mut second = None;
    let first = match token {
        None => compiles[0].output(),
        Some(_) => match compiles[0].spawn() {
            Ok(child) => {
                let child = ManuallyDrop::new(child);
                second = Some(compiles[1].output());
                ManuallyDrop::into_inner(child).wait_with_output()
            }
            Err(e) => Err(e),
        },
    };
    drop(token);
    finished(first, &compiles[0]);
    finished(second.unwrap_or_else(|| compiles[1].output()), &compiles[1]);
}

/// Shows what `command` printed; fails when it failed.
fn finished(output: io::Result<Output>, command: &Command) {
    let output = match output {
        Ok(output) => output,
        Err(e) => fail(format_args!("cannot run `{command:?}`: {e}")),
    };
    let failed = !output.status.success();
    if failed {
        let _ = io::stderr().write_all(&output.stdout);
    }
    let _ = io::stderr().write_all(&output.stderr);
    if failed {
        fail(format_args!("`{command:?}` failed ({})", output.status));
    }
}

/// The folder of the compiler's own `lib<name>.a`, empty where it has none:
/// a file the compiler does not know is printed back as its bare name.
fn library_dir(cxx: &[String], name: &str) -> String {
    let mut probe = command(cxx);
    let printed = match probe
        .arg(cat(&["-print-file-name=lib", name, ".a"]))
        .output()
    {
        Ok(output) => String::from_utf8(output.stdout).unwrap_or_default(),
        Err(_) => String::new(),
    };
    let dir = std::path::Path::new(&printed).parent();
    dir.and_then(std::path::Path::to_str)
        .unwrap_or_default()
        .to_string()
}
