//! A compiler or flags for another machine, as cross builds set them in the
//! plain `CXX` and `CXXFLAGS`: the build stops before any link, with one
//! line that names the variable and its value, the machine the objects are
//! for, the one the macro needs and the variable that sets the host's alone.

#[allow(dead_code)]
#[path = "../../../buildscript/cargo.rs"]
mod cargo;
mod common;
#[path = "../../../buildscript/machine.rs"]
mod machine;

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
    let plain_cxx = format!("{FIX} (a plain CXX is the compiler of a cross build's target too)");
    let plain_cxxflags =
        "CXXFLAGS reaches the host's C++ too: in a cross build, the target's flags go in \
         TARGET_CXXFLAGS";
    // variables | the machine the line names | the fix
    type Case<'a> = (&'a [(&'a str, &'a str)], &'a str, &'a str);
    let cases: [Case; 6] = [
        (
            &[("CXX", "aarch64-linux-gnu-g++")],
            "aarch64 (64-bit little-endian ELF)",
            &plain_cxx,
        ),
        (
            &[("CXX", "s390x-linux-gnu-g++")],
            "s390x (64-bit big-endian ELF)",
            &plain_cxx,
        ),
        (
            &[("CXX", "i686-linux-gnu-g++")],
            "x86 (32-bit little-endian ELF)",
            &plain_cxx,
        ),
        // COFF has no magic number: its machine names it on any host.
        (
            &[("CXX", "x86_64-w64-mingw32-g++-posix")],
            "x86_64 (COFF)",
            &plain_cxx,
        ),
        (
            &[("HOST_CXX", "aarch64-linux-gnu-g++")],
            "aarch64 (64-bit little-endian ELF)",
            "set HOST_CXX to a compiler for x86_64-unknown-linux-gnu",
        ),
        // The host's compiler, and flags for another machine.
        (
            &[("HOST_CXX", "g++"), ("CXXFLAGS", "-m32")],
            "x86 (32-bit little-endian ELF)",
            plain_cxxflags,
        ),
    ];
    for (vars, builds_for, fix) in cases {
        require(vars[0].1);
        let vars: Vec<(&str, String)> = vars.iter().map(|(n, v)| (*n, v.to_string())).collect();
        let stderr = failure(&vars);
        let mut by = String::new();
        for (name, value) in &vars {
            by += &format!(
                "{}{name}={value}",
                if by.is_empty() { "" } else { " with " }
            );
        }
        let expected = format!("error: {by} builds objects for {builds_for}, but {NEEDED}: {fix}");
        let lines: Vec<&str> = stderr.lines().collect();
        assert!(
            lines.len() == 1 && lines[0] == expected,
            "{vars:?}: expected the one line\n{expected}\nin:\n{stderr}"
        );
    }
}

#[test]
fn flags_for_another_machine_are_named_with_where_they_came_from() {
    let target_cpu = "-mcpu=cortex-a72";
    let advice = "; CXXFLAGS reaches the host's C++ too: in a cross build, the target's flags go \
                  in TARGET_CXXFLAGS";
    let s = String::from;
    // variables | the variables the line names | whether it ends in the
    // advice. The forms add up, so a host's own form beside the plain one
    // does not help (a plain CXXFLAGS that the compiler takes, with which
    // the core fails, gets no advice: compilers.rs).
    type Case<'a> = (Vec<(&'a str, String)>, String, bool);
    let cases: [Case; 3] = [
        (
            vec![("CXX", s("g++")), ("CXXFLAGS", s(target_cpu))],
            format!("CXX=g++, CXXFLAGS={target_cpu}"),
            true,
        ),
        (
            vec![("CXX", s("g++")), ("HOST_CXXFLAGS", s(target_cpu))],
            format!("CXX=g++, HOST_CXXFLAGS={target_cpu}"),
            false,
        ),
        (
            vec![
                ("CXX", s("g++")),
                ("HOST_CXXFLAGS", s("-O2")),
                ("CXXFLAGS", s(target_cpu)),
            ],
            format!("CXX=g++, CXXFLAGS={target_cpu}, HOST_CXXFLAGS=-O2"),
            true,
        ),
    ];
    for (vars, named, advised) in cases {
        let stderr = failure(&vars);
        let ours = stderr.lines().last().unwrap_or_default();
        let names =
            ours.starts_with("error: `g++ ") && ours.contains(&format!("` failed (with {named})"));
        assert!(
            names
                && ours.ends_with(advice) == advised
                && !ours[..ours.len() - advice.len()].contains("TARGET_"),
            "{vars:?}: the last line names {named}, {}:\n{stderr}",
            if advised {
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

/// The object headers the check reads beyond those of the cross compilers
/// above, as bytes (the first of MinGW g++'s objects with `-Wa,-mbig-obj`,
/// and of clang's with `--target=i386-apple-macos10.7` and `-emit-llvm`):
/// each is taken as the host's, or named beside what the host needs.
#[test]
fn each_objects_header_names_its_machine() {
    let host = |os: &str, vendor: &str| cargo::Host {
        triple: String::new(),
        os: os.to_string(),
        env: String::from("gnu"),
        vendor: vendor.to_string(),
        arch: String::from("x86_64"),
        pointer_width: String::from("64"),
        endian: String::from("little"),
    };
    let (linux, windows) = (host("linux", "unknown"), host("windows", "pc"));
    let elf = "x86_64 (64-bit little-endian ELF)";
    let big_object: &[u8] = b"\0\0\xff\xff\x02\0\x64\x86\0\0\0\0\xc7\xa1\xba\xd1\xee\xba\xa9\x4b";
    // A COFF header of the unknown machine, 0, that is no big object: its
    // time stamp's high half, where a big object has its machine, is 0x8664.
    let machine_0: &[u8] = b"\0\0\x01\0\0\0\x64\x86\0\0\0\0\0\0\0\0\0\0\0\0";
    let mach_o_32: &[u8] = b"\xce\xfa\xed\xfe\x07\0\0\0\x03\0\0\0\x01\0\0\0\x04\0\0\0";
    let bitcode: &[u8] = b"BC\xc0\xde\x35\x14\0\0\x05\0\0\0\x62\x0c\x30\x24\x4a\x59\xbe\x66";
    let dir = scratch("headers");
    let object = dir.join("object.o");
    let path = object.display().to_string();
    let no_elf = format!("no machine it can tell ({path} has no ELF header)");
    // header | host | what it is for and what the host needs, or None
    type Case<'a> = (&'a [u8], &'a cargo::Host, Option<(&'a str, &'a str)>);
    let cases: [Case; 5] = [
        (big_object, &windows, None),
        (big_object, &linux, Some(("x86_64 (COFF)", elf))),
        (
            machine_0,
            &windows,
            Some(("machine 0x0 (COFF)", "x86_64 (COFF)")),
        ),
        (
            mach_o_32,
            &linux,
            Some(("x86 (32-bit little-endian Mach-O)", elf)),
        ),
        // COFF has no magic number, but bitcode is no COFF for a host that
        // expects none.
        (bitcode, &linux, Some((&no_elf, elf))),
    ];
    for (header, host, expected) in cases {
        std::fs::write(&object, header).unwrap();
        let found = machine::mismatch(&path, host);
        let expected = expected.map(|(found, needed)| (found.to_string(), needed.to_string()));
        assert!(
            found == expected,
            "{header:02x?} on {}: expected {expected:?}, read {found:?}",
            host.os
        );
    }
}
