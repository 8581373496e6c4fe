//! Sanitizer, coverage and profile flags, which CI jobs set in `CXXFLAGS`
//! for their own C++, never reach the core: the macro's library would
//! call a runtime that neither rustc nor the linker it runs for the macro
//! has, and rustc would say only that it cannot find the crate. Each is
//! taken back by a flag after the user's, or, where none can be, the build
//! stops with one line that says what to write instead.

mod common;

use common::user_crate::*;
use common::*;

#[test]
fn a_user_crate_builds_and_expands_with_each_compilers_instrumenting_flags() {
    let app = user_crate_beside_package(&scratch("instrumenting-flags"));
    // compiler | CXXFLAGS. -Werror: the flags that take these back must be
    // taken quietly.
    let setups = [
        ("g++", "-fsanitize=address -fno-omit-frame-pointer"),
        ("g++", "-fsanitize=undefined -Werror"),
        ("g++", "-fsanitize=thread"),
        ("g++", "-fprofile-arcs -ftest-coverage"),
        ("g++", "-fprofile-generate -Werror"),
        ("g++", "-fsanitize-coverage=trace-pc,trace-cmp"),
        ("clang++", "-fsanitize=address,undefined -Werror"),
        ("clang++", "-fsanitize=thread"),
        (
            "clang++",
            "-fsanitize=memory -fsanitize-memory-track-origins",
        ),
        ("clang++", "-fsanitize=fuzzer-no-link -Werror"),
        ("clang++", "-fsanitize-coverage=trace-pc-guard,trace-cmp"),
        ("clang++", "-fprofile-arcs -Werror"),
        ("clang++", "-fprofile-generate"),
        (
            "clang++",
            "-fprofile-instr-generate -fcoverage-mapping -Werror",
        ),
    ];
    // One target folder: each setup reruns the build script and relinks
    // the macro, which the user crate then loads.
    for (cxx, cxxflags) in setups {
        let vars = [("CXX", cxx.to_string()), ("CXXFLAGS", cxxflags.to_string())];
        cargo_build_with(&app, &[], "", &vars);
    }
}

#[test]
fn coverage_that_no_flag_takes_back_stops_the_build_with_what_to_write() {
    let why = "would build the core with coverage counters, whose runtime the macro cannot load \
               into rustc, and no flag after --coverage takes it back: -fprofile-arcs \
               -ftest-coverage give your own C++ the same, and the build script takes them back \
               for the core";
    // the variables, the first holding the flag named
    let cases: [&[(&str, &str)]; 4] = [
        &[("CXXFLAGS", "-O2 --coverage")],
        &[("HOST_CXXFLAGS", "--coverage")],
        &[("CXX", "clang++ --coverage")],
        &[
            ("CXXFLAGS", "-O2 --coverage"),
            ("HOST_CXXFLAGS", "--coverage"),
        ],
    ];
    for vars in cases {
        let (name, value) = vars[0];
        let vars: Vec<(&str, String)> = vars.iter().map(|(n, v)| (*n, v.to_string())).collect();
        let output = build_script(&repo(), LINUX, &vars).output().unwrap();
        let stderr = text(&output.stderr);
        let expected = format!("error: {name}={value} {why}\n");
        assert!(
            !output.status.success() && stderr == expected && output.stdout.is_empty(),
            "{vars:?}: expected only\n{expected}got:\n{stderr}"
        );
    }
}
