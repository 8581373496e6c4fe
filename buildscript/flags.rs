//! The flags of every GCC or Clang compile of the core, around the user's.

use super::cargo::Host;

/// The flags every host shares, one a line after its reasons; the C++
/// tests' CMake build reads the same file.
const SHARED: &str = include_str!("core_flags.txt");

/// Before the user's flags, so that theirs can override these: `SHARED`,
/// then the host's own. `deployment_target` is `MACOSX_DEPLOYMENT_TARGET`,
/// empty when unset.
pub fn before_users(host: &Host, deployment_target: &str) -> Vec<String> {
    let mut flags = Vec::new();
    for line in SHARED.split('\n') {
        if line.starts_with('-') {
            flags.push(String::from(line));
        }
    }
    // The core ends up in a shared library: ELF and Mach-O need PIC there.
    if host.os != "windows" {
        flags.push(String::from("-fPIC"));
    }
    if host.os == "macos" {
        // rustc's own default, so that no object is newer than the library.
        let version = match deployment_target {
            "" if host.arch == "aarch64" => "11.0",
            "" => "10.12",
            version => version,
        };
        flags.push(format!("-mmacosx-version-min={version}"));
    }
    flags
}

/// Each flag that makes the compiler's code call into a runtime (a
/// sanitizer's, coverage counters', a profile's), with the flag after it
/// that takes it back, as GCC and Clang both spell it (the Clang-only
/// flags only Clang takes in the first place). A sanitizer or coverage job
/// sets these in `CXXFLAGS` for its own C++; but the macro is a library
/// that rustc loads, and neither rustc nor the linker it runs for the macro
/// has these runtimes, so the macro would fail to load, and rustc would
/// say only that it cannot find the crate.
const UNDONE: [(&str, &str); 5] = [
    ("-fsanitize", "-fno-sanitize=all"),
    ("-fprofile-arcs", "-fno-profile-arcs"),
    ("-fprofile-generate", "-fno-profile-generate"),
    ("-fprofile-instr-generate", "-fno-profile-instr-generate"),
    // Clang refuses it without the flag above.
    ("-fcoverage-mapping", "-fno-coverage-mapping"),
];

/// Instruments the core like those, and no later flag takes it back: both
/// compilers' drivers put its flags after all of the command's own.
pub const NOT_UNDONE: &str = "--coverage";

/// After the user's flags (`users`, those of `CXX` and `CXXFLAGS`), so that
/// none of theirs undoes these. No link-time optimisation (`-flto` is
/// common in distributions' `CXXFLAGS`): GCC would write only its own IR,
/// which no linker rustc uses can read, so the macro would link without the
/// core; and a proc macro gains nothing from it. Then the flags that take
/// back each of `UNDONE` that `users` holds, and `-fsanitize-coverage=`'s
/// kinds, which only a negation of the same kinds takes back. Fails with
/// `NOT_UNDONE` when `users` holds it.
pub fn after_users(users: &[&str]) -> Result<Vec<String>, &'static str> {
    let mut flags = Vec::new();
    flags.push(String::from("-fno-lto"));
    for word in users {
        if *word == NOT_UNDONE {
            return Err(NOT_UNDONE);
        }
        let mut undo = String::new();
        if let Some(kinds) = word.strip_prefix("-fsanitize-coverage=") {
            undo = format!("-fno-sanitize-coverage={kinds}");
        }
        for (flag, undone_by) in &UNDONE {
            // The flag itself, or with its value (`-fsanitize=address`).
            if let Some(rest) = word.strip_prefix(*flag) {
                if rest.is_empty() || rest.starts_with('=') {
                    undo = String::from(*undone_by);
                }
            }
        }
        if !undo.is_empty() && !flags.contains(&undo) {
            flags.push(undo);
        }
    }
    Ok(flags)
}
