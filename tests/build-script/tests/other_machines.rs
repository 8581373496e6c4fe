//! A compiler or flags for another machine, as cross builds set them in the
//! plain `CXX` and `CXXFLAGS`: the build stops before any link, with one
//! line that names the variable and its value, the machine the objects are
//! for, the one the macro needs and the variable that sets the host's alone.

mod common;

use common::user_crate::*;
use common::*;

const NEEDED: &str = "the macro runs on this machine, x86_64-unknown-linux-gnu, which needs \
                      x86_64 (64-bit little-endian ELF)";
const FIX: &str =
    "set HOST_CXX or CXX_x86_64_unknown_linux_gnu to a compiler for x86_64-unknown-linux-gnu";

/// The build script's stderr for a fixture crate with `vars`, which must
/// fail having printed nothing for cargo.
fn failure(vars: &[(&str, String)]) -> String {
    let crate_dir = fixture("other-machine", VALID, VALID);
    let output = build_script(&crate_dir, LINUX, vars).output().unwrap();
    let stderr = text(&output.stderr);
    assert!(!output.status.success(), "{vars:?} built:\n{stderr}");
    assert!(
        output.stdout.is_empty(),
        "{vars:?}: {}",
        text(&output.stdout)
    );
    stderr
}

#[test]
fn a_compiler_for_another_machine_stops_the_build_with_the_fix() {
    // variable | compiler | the machine the line names | the fix
    let cases = [
        (
            "CXX",
            "aarch64-linux-gnu-g++",
            "aarch64 (64-bit little-endian ELF)",
            FIX,
        ),
        (
            "CXX",
            "s390x-linux-gnu-g++",
            "s390x (64-bit big-endian ELF)",
            FIX,
        ),
        (
            "CXX",
            "i686-linux-gnu-g++",
            "x86 (32-bit little-endian ELF)",
            FIX,
        ),
        (
            "HOST_CXX",
            "aarch64-linux-gnu-g++",
            "aarch64 (64-bit little-endian ELF)",
            "set HOST_CXX to a compiler for x86_64-unknown-linux-gnu",
        ),
    ];
    for (name, cxx, builds_for, fix) in cases {
        require(cxx);
        let stderr = failure(&[(name, cxx.to_string())]);
        let expected =
            format!("error: {name}={cxx} builds objects for {builds_for}, but {NEEDED}: {fix}");
        let lines: Vec<&str> = stderr.lines().collect();
        assert!(
            lines.len() == 1 && lines[0].starts_with(&expected),
            "{name}={cxx}: expected one line starting\n{expected}\nin:\n{stderr}"
        );
    }
}

#[test]
fn flags_for_another_machine_are_named_with_where_they_came_from() {
    let target_cpu = "-mcpu=cortex-a72";
    // variable | whether the line says HOST_CXXFLAGS sets the host's alone
    for (name, shared) in [("CXXFLAGS", true), ("HOST_CXXFLAGS", false)] {
        let stderr = failure(&[("CXX", "g++".to_string()), (name, target_cpu.to_string())]);
        let ours = stderr.lines().last().unwrap_or_default();
        let named = ours.starts_with("error: `g++ ")
            && ours.contains(&format!("` failed (with CXX=g++, {name}={target_cpu})"));
        let advice = "; CXXFLAGS reaches the host's C++ too in a cross build: HOST_CXXFLAGS sets \
                      the host's flags alone, TARGET_CXXFLAGS the target's";
        assert!(
            named && ours.ends_with(advice) == shared,
            "{name}={target_cpu}: the last line names the variable, {}:\n{stderr}",
            if shared {
                "then the advice"
            } else {
                "without the advice"
            }
        );
    }
}

/// As cross-compiling guides set it: the compiler of the target crates'
/// C++ in plain `CXX`, and `cargo build --target`. The proc macro is built
/// for the host, and its build stops at its objects, before the link that
/// would name neither the variable nor the fix.
#[test]
fn a_cross_build_with_a_plain_cxx_names_it_before_any_link() {
    let cxx = "aarch64-linux-gnu-g++";
    require(cxx);
    let app = user_crate_beside_package(&scratch("cross-cxx"));
    let args = ["--target", "aarch64-unknown-linux-gnu"];
    let output = cargo_output(&app, &args, "", &[("CXX", cxx.to_string())]);
    let stderr = text(&output.stderr);
    let expected = format!("error: CXX={cxx} builds objects for aarch64 (64-bit little-endian ELF), but {NEEDED}: {FIX}");
    assert!(
        !output.status.success() && stderr.contains(&expected) && !stderr.contains("linking"),
        "expected\n{expected}\nin:\n{stderr}"
    );
}
