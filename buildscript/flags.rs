//! The flags of every GCC or Clang compile of the core, around the user's.

use super::host::Host;

/// Before the user's flags, so that theirs can override these. -O1 whatever
/// the profile, as the core runs in every build that uses the macros: it
/// compiles faster than -O2 and converts as fast (bench/core/run). No
/// warnings: they cost time, and the test builds hold the core to them all.
/// The first error stops the compile, so a compiler or standard too old for
/// the core says so in one line (`core/portable.h`). Without exceptions and
/// RTTI the core imports nothing but the C library's memory functions, so
/// no C++ runtime is linked, whichever the compiler would choose.
/// `deployment_target` is `MACOSX_DEPLOYMENT_TARGET`, empty when unset.
pub fn before_users(host: &Host, deployment_target: &str) -> Vec<&'static str> {
    let mut flags = vec![
        "-std=c++17",
        "-O1",
        "-g0",
        "-pipe",
        "-Wfatal-errors",
        "-fno-exceptions",
        "-fno-rtti",
        "-fvisibility=hidden",
        "-fvisibility-inlines-hidden",
    ];
    // The core ends up in a shared library: ELF and Mach-O need PIC there.
    if host.os != "windows" {
        flags.push("-fPIC");
    }
    if host.os == "macos" {
        // rustc's own default, so that no object is newer than the library.
        flags.push(match deployment_target {
            "" if host.arch == "aarch64" => "-mmacosx-version-min=11.0",
            "" => "-mmacosx-version-min=10.12",
            version => super::keep(format!("-mmacosx-version-min={version}")),
        });
    }
    flags
}

/// After the user's flags, so that none of theirs undoes these. No link-time
/// optimisation (`-flto` is common in distributions' `CXXFLAGS`): GCC would
/// write only its own IR, which no linker rustc uses can read, so the macro
/// would link without the core; and a proc macro gains nothing from it.
pub const AFTER_USERS: [&str; 1] = ["-fno-lto"];
