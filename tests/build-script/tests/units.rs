//! The core is what its `units/` folder holds: the build compiles every
//! `.cpp` file there, however many, and links each into the macro, in order
//! of name; other files there are no units, and a crate without one (or a
//! run without cargo's `OUT_DIR`) stops the build with one line.

mod common;

use std::path::Path;
use std::process::Command;

use common::*;

/// Three units created out of order, each defining a function of its own,
/// beside files that are no units (a unit's own header, notes).
const FILES: [(&str, &str); 5] = [
    ("zeta.cpp", "extern \"C\" int unit_zeta() { return 3; }\n"),
    ("alpha.cpp", "extern \"C\" int unit_alpha() { return 1; }\n"),
    ("shared.h", "#error \"a header is no unit\"\n"),
    ("mid.cpp", "extern \"C\" int unit_mid() { return 2; }\n"),
    ("notes.txt", "not C++\n"),
];

/// The functions `FILES` defines, in order of their units' names.
const FUNCTIONS: [&str; 3] = ["unit_alpha", "unit_mid", "unit_zeta"];

/// The functions `files` define, as llvm-nm reads them (objects and
/// archives alike, ELF and Mach-O), less Mach-O's leading `_`.
fn defined_functions(files: &[std::path::PathBuf]) -> Vec<String> {
    let output = Command::new(require("llvm-nm"))
        .args(["--defined-only", "--just-symbol-name"])
        .args(files)
        .output()
        .unwrap();
    assert!(
        output.status.success(),
        "llvm-nm {files:?}:\n{}",
        text(&output.stderr)
    );
    text(&output.stdout)
        .lines()
        .filter_map(|line| line.trim_start_matches('_').strip_prefix("unit_"))
        .map(|name| format!("unit_{name}"))
        .collect()
}

#[test]
fn every_unit_of_the_folder_is_compiled_and_linked_in_order() {
    let s = String::from;
    let verbatim = |name: &str| format!("static:+verbatim=quorvan_{name}.cpp.o");
    // host | variables | the libraries cargo is told to link, and their files
    type Case = (
        Host,
        Vec<(&'static str, String)>,
        Vec<String>,
        Vec<&'static str>,
    );
    let cases: [Case; 2] = [
        (
            LINUX,
            vec![("CXX", s("g++"))],
            vec![verbatim("alpha"), verbatim("mid"), verbatim("zeta")],
            vec![
                "quorvan_alpha.cpp.o",
                "quorvan_mid.cpp.o",
                "quorvan_zeta.cpp.o",
            ],
        ),
        // Apple's linker takes the objects in one archive.
        (
            MACOS,
            vec![
                ("CXX", s("clang++ --target=arm64-apple-macos11")),
                ("AR", s("llvm-ar")),
            ],
            vec![s("static=quorvan_core")],
            vec!["libquorvan_core.a"],
        ),
    ];
    let crate_dir = fixture_of("units", &FILES);
    for (host, mut vars, libraries, files) in cases {
        let out_dir = scratch("units-out");
        vars.push(("OUT_DIR", out_dir.display().to_string()));
        let output = build_script(&crate_dir, host, &vars).output().unwrap();
        let stdout = text(&output.stdout);
        assert!(
            output.status.success(),
            "{}: {vars:?}:\n{}",
            host.triple,
            text(&output.stderr)
        );
        let linked: Vec<String> = stdout
            .lines()
            .filter_map(|line| line.strip_prefix("cargo:rustc-link-lib="))
            .map(String::from)
            .collect();
        assert_eq!(
            linked, libraries,
            "{}: the libraries cargo is told to link",
            host.triple
        );
        let files: Vec<_> = files.iter().map(|file| out_dir.join(file)).collect();
        assert_eq!(
            defined_functions(&files),
            FUNCTIONS,
            "{}: the functions {files:?} define",
            host.triple
        );
    }
}

/// On Apple hosts an archiver that fails stops the build with its line,
/// naming the variable that named it.
#[test]
fn a_failing_archiver_stops_the_build_naming_ar() {
    let crate_dir = fixture_of("failing-ar", &[("core.cpp", VALID)]);
    let out_dir = scratch("failing-ar-out");
    let out = out_dir.display();
    let vars = [
        ("CXX", String::from("clang++ --target=arm64-apple-macos11")),
        ("AR", String::from("false")),
        ("OUT_DIR", out.to_string()),
    ];
    let output = build_script(&crate_dir, MACOS, &vars).output().unwrap();
    let stderr = text(&output.stderr);
    let expected = format!(
        "error: `false crs {out}/libquorvan_core.a {out}/quorvan_core.cpp.o` failed (with \
         AR=false)"
    );
    assert!(
        !output.status.success()
            && output.stdout.is_empty()
            && stderr.lines().last() == Some(expected.as_str()),
        "expected the last line\n{expected}\ngot:\n{stderr}"
    );
}

/// `{crate}` in `line` as the crate's folder.
fn at(line: &str, crate_dir: &Path) -> String {
    line.replace("{crate}", &crate_dir.display().to_string())
}

#[test]
fn without_units_or_an_out_dir_the_build_stops_with_one_line() {
    // the units folder's files (None: no folder) | a variable of cargo's
    // left unset | the line
    type Case<'a> = (Option<&'a [(&'a str, &'a str)]>, Option<&'a str>, &'a str);
    let cases: [Case; 3] = [
        (
            None,
            None,
            "cannot list the core's units in {crate}/core/units: No such file or directory (os \
             error 2)",
        ),
        (
            Some(&[("notes.txt", ""), ("shared.h", "")]),
            None,
            "{crate}/core/units holds no unit of the core (no .cpp file)",
        ),
        (
            Some(&[("core.cpp", VALID)]),
            Some("OUT_DIR"),
            "OUT_DIR is not set; build with cargo",
        ),
    ];
    for (files, unset, line) in cases {
        let crate_dir = match files {
            Some(files) => fixture_of("no-units", files),
            None => scratch("no-units"),
        };
        let mut script = build_script(&crate_dir, LINUX, &[]);
        if let Some(name) = unset {
            script.env_remove(name);
        }
        let output = script.output().unwrap();
        let expected = format!("error: {}\n", at(line, &crate_dir));
        assert!(
            !output.status.success()
                && output.stdout.is_empty()
                && output.stderr == expected.as_bytes(),
            "{files:?}, {unset:?} unset: expected only\n{expected}got:\n{}{}",
            text(&output.stdout),
            text(&output.stderr)
        );
    }
}
