//! The core built with clang-cl standing in for cl.exe, as an MSVC host's
//! build script builds it in a dev profile: the flags each compile takes,
//! the archiver that runs and its arguments, the library cargo is told to
//! link, and no line that cargo would show as a warning. `QUORVAN_CLANG_CL`
//! names clang-cl (`scripts/cross-tests msvc` sets it); its llvm-lib is the
//! one beside it.

mod common;

use std::path::Path;

use common::{build_core, scratch};

/// Every compile's words from msvc.rs, as cc spells them for clang-cl.
const REQUIRED: [&str; 8] = [
    "-std:c++17",
    "-O2",
    "-W4",
    "/EHs-c-",
    "/GR-",
    "/permissive-",
    "/utf-8",
    "-D_HAS_EXCEPTIONS=0",
];
/// What cargo's dev profile (`DEBUG=true`) would give cc's compiles
/// otherwise: the core is built without debug information, as it is always
/// built optimised.
const DEBUG_INFORMATION: &str = "-Z7";

/// The words of a command cc says it runs (`running: "prog" "arg" ...`).
fn command_words(line: &str) -> Option<Vec<&str>> {
    let quoted = line.strip_prefix("running: \"")?.strip_suffix('"')?;
    Some(quoted.split("\" \"").collect())
}

/// What is wrong with a build that printed `printed` and ended with `code`,
/// for compiles by `clang_cl` and an archive by `llvm_lib` taking
/// `archiver_arguments` before its own.
fn faults(
    code: i32,
    printed: &str,
    clang_cl: &str,
    llvm_lib: &str,
    archiver_arguments: &[&str],
) -> Vec<String> {
    let mut faults = Vec::new();
    if code != 0 {
        faults.push(format!("exit {code}"));
    }
    let mut compiles = 0;
    let mut archives = Vec::new();
    for line in printed.lines() {
        if line.starts_with("cargo:warning=") {
            faults.push(format!("a warning: {line}"));
        }
        let Some(words) = command_words(line) else {
            continue;
        };
        if words[0] == clang_cl && words.contains(&"-c") {
            compiles += 1;
            for word in REQUIRED {
                if !words.contains(&word) {
                    faults.push(format!("a compile without {word}: {line}"));
                }
            }
            if words.contains(&DEBUG_INFORMATION) {
                faults.push(format!("a compile with {DEBUG_INFORMATION}: {line}"));
            }
        } else if words.iter().any(|word| word.starts_with("-out:")) {
            archives.push(words);
        }
    }
    if compiles != 2 {
        faults.push(format!("{compiles} compiles by {clang_cl}, not one a unit"));
    }
    let mut expected = vec![llvm_lib];
    expected.extend_from_slice(archiver_arguments);
    match archives.as_slice() {
        [words] if words.len() > expected.len() && words[..expected.len()] == expected[..] => {}
        _ => faults.push(format!(
            "the archive made {archives:?}, not once by {expected:?} and its own arguments"
        )),
    }
    for line in [
        "cargo:rustc-link-lib=static=quorvan_core",
        "cargo:rustc-link-search=native=out",
    ] {
        if !printed.lines().any(|printed| printed == line) {
            faults.push(format!("no {line}"));
        }
    }
    faults
}

#[test]
fn clang_cl_builds_the_core_with_the_flags_and_archiver_of_msvc_rs() {
    let Some(clang_cl) = std::env::var_os("QUORVAN_CLANG_CL") else {
        panic!(
            "QUORVAN_CLANG_CL is not set: name clang-cl in it, as scripts/cross-tests msvc does"
        );
    };
    let clang_cl = clang_cl.into_string().unwrap();
    let llvm_lib = Path::new(&clang_cl).with_file_name("llvm-lib");
    let llvm_lib = llvm_lib.to_str().unwrap();
    let include = concat!(env!("CARGO_MANIFEST_DIR"), "/include");
    let path = std::env::var_os("PATH").unwrap_or_default();
    let ar_with_argument = format!("{llvm_lib} /llvmlibthin");
    // what is set besides cargo's variables | the archiver's arguments
    // before those cc gives it
    type Case<'a> = (&'a [(&'a str, &'a str)], &'a [&'a str]);
    let cases: &[Case] = &[
        (&[], &[]),
        // cc adds ARFLAGS to the archiver it keeps.
        (&[("ARFLAGS", "/llvmlibthin")], &["/llvmlibthin"]),
        // Keeping the program alone would drop AR's own argument.
        (&[("AR", &ar_with_argument)], &["/llvmlibthin"]),
    ];
    let failures = std::thread::scope(|scope| {
        let mut builds = Vec::new();
        for (index, (vars, archiver_arguments)) in cases.iter().enumerate() {
            let dir = scratch(&format!("clang-cl-{index}"));
            let (clang_cl, path) = (&clang_cl, &path);
            builds.push(scope.spawn(move || {
                let mut all = vec![
                    ("CXX", clang_cl.as_str()),
                    ("CXXFLAGS", "/WX"),
                    ("INCLUDE", include),
                    ("OPT_LEVEL", "0"),
                    ("DEBUG", "true"),
                    ("PROFILE", "debug"),
                    ("CC_ENABLE_DEBUG_OUTPUT", "1"),
                ];
                all.extend_from_slice(vars);
                let (code, printed) = build_core(&dir, path, &all);
                let faults = faults(code, &printed, clang_cl, llvm_lib, archiver_arguments);
                if faults.is_empty() {
                    String::new()
                } else {
                    format!(
                        "with {vars:?}:\n  {}\nprinted:\n{printed}\n",
                        faults.join("\n  ")
                    )
                }
            }));
        }
        let mut failures = String::new();
        for build in builds {
            failures += &build.join().unwrap();
        }
        failures
    });
    assert!(failures.is_empty(), "{failures}");
}
