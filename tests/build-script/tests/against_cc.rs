//! The build script's choices beside the cc crate's for the same host and
//! variables: which compiler runs behind which wrapper, which variables are
//! read and in which order, and the flags both decide. (Where cc would link
//! a C++ runtime, the script links none: the core needs none.)

mod common;

use common::*;

/// What the build script runs to compile, and what cc would: their words up
/// to the first of the script's own flags.
fn compile_commands(
    host: Host,
    vars: &[(&str, String)],
) -> (Vec<String>, Vec<String>, Vec<String>) {
    let tools = logging_tools();
    let log = tools.join("log");
    let mut vars = vars.to_vec();
    vars.push(("PATH", path_with(&tools)));
    vars.push(("QUORVAN_TEST_LOG", log.display().to_string()));
    let crate_dir = fixture("commands", VALID, VALID);
    let output = build_script(&crate_dir, host, &vars).output().unwrap();
    let compiles = logged_compiles(&log);
    assert!(
        !compiles.is_empty(),
        "{vars:?}: nothing compiled:\n{}",
        text(&output.stderr)
    );
    let ours: Vec<String> = compiles[0].split(' ').map(String::from).collect();
    let cc = cc_words(&cc_answers(host, &vars));
    (ours, cc, linked(&output.stdout))
}

fn before_flags(words: &[String]) -> Vec<String> {
    words
        .iter()
        .take_while(|w| *w != "-std=c++17")
        .cloned()
        .collect()
}

#[test]
fn the_compiler_runs_behind_the_wrapper_cc_would_put_there() {
    let s = String::from;
    // CXX | RUSTC_WRAPPER | CC_KNOWN_WRAPPER_CUSTOM
    let cases: &[(Option<&str>, &str, &str)] = &[
        (Some("ccache g++"), "sccache", ""),
        (Some("sccache g++"), "", ""),
        (Some("distcc g++ -DWORD"), "sccache", ""),
        (Some("icecc g++"), "buildcache", ""),
        (Some("CCACHE g++"), "sccache", ""),
        (Some("g++"), "sccache", ""),
        (Some("g++ -DWORD"), "kache", ""),
        (Some("g++"), "cachepot", ""),
        // Not a cache of C++ as a rustc wrapper.
        (Some("g++"), "ccache", ""),
        (Some("g++"), "mywrap", ""),
        (Some("mywrap g++"), "sccache", "mywrap"),
        (Some("mywrap g++"), "sccache", ""),
        // A wrapper's name alone is the compiler.
        (Some("ccache"), "", ""),
        (None, "sccache", ""),
        (None, "", ""),
    ];
    // A path to the compiler is taken whole, and still goes behind the
    // rustc wrapper.
    let path = require("g++").display().to_string();
    let path_cases = [(Some(path.as_str()), "sccache", "")];
    for &(cxx, rustc_wrapper, custom) in cases.iter().chain(&path_cases) {
        let mut vars = Vec::new();
        if let Some(cxx) = cxx {
            vars.push(("CXX", s(cxx)));
        }
        if !rustc_wrapper.is_empty() {
            vars.push(("RUSTC_WRAPPER", s(rustc_wrapper)));
        }
        if !custom.is_empty() {
            vars.push(("CC_KNOWN_WRAPPER_CUSTOM", s(custom)));
        }
        let (ours, cc, _) = compile_commands(LINUX, &vars);
        let ours = before_flags(&ours);
        assert_eq!(
            ours,
            cc[..ours.len()],
            "CXX={cxx:?} RUSTC_WRAPPER={rustc_wrapper:?} custom={custom:?}: cc runs {cc:?}"
        );
    }
}

#[test]
fn every_form_of_a_variable_is_read_in_ccs_order() {
    let s = String::from;
    let cross = Host {
        triple: "aarch64-unknown-linux-gnu",
        arch: "aarch64",
        ..LINUX
    };
    for host in [LINUX, cross] {
        let t = host.triple;
        let u = t.replace('-', "_");
        // A proc macro's build script is built for the host, so cargo's
        // TARGET is its HOST, and cc reads the HOST_ forms (TARGET_ never).
        let flags = [
            (format!("CXXFLAGS_{t}"), s("-DFLAGS_TARGET")),
            (format!("CXXFLAGS_{u}"), s("-DFLAGS_TARGET_UNDERSCORED")),
            (s("HOST_CXXFLAGS"), s("-DFLAGS_HOST")),
            (s("TARGET_CXXFLAGS"), s("-DFLAGS_NEVER_READ")),
            (s("CXXFLAGS"), s("-DFLAGS_PLAIN -DFLAGS_PLAIN_2")),
        ];
        let compilers = [
            (format!("CXX_{t}"), s("g++ -DCXX_TARGET")),
            (format!("CXX_{u}"), s("g++ -DCXX_TARGET_UNDERSCORED")),
            (s("HOST_CXX"), s("g++ -DCXX_HOST")),
            (s("TARGET_CXX"), s("g++ -DCXX_NEVER_READ")),
            (s("CXX"), s("g++ -DCXX_PLAIN")),
        ];
        // Every flags form at once; the compiler forms from the most
        // specific one down to the plain one.
        for first in 0..compilers.len() {
            let mut vars: Vec<(&str, String)> = Vec::new();
            for (name, value) in flags.iter().chain(&compilers[first..]) {
                vars.push((name.as_str(), value.clone()));
            }
            let (ours, cc, _) = compile_commands(host, &vars);
            let ours_then_cc = [ours, cc].map(|words| {
                let marked = |w: &String| w.starts_with("-DFLAGS") || w.starts_with("-DCXX");
                words.into_iter().filter(marked).collect::<Vec<_>>()
            });
            assert_eq!(
                ours_then_cc[0], ours_then_cc[1],
                "{host:?} with {vars:?} (ours, then cc's)"
            );
        }
    }
}

/// The flags of the script's that cc decides too, in order of name.
fn decided_by_cc(words: &[String]) -> Vec<String> {
    let decided = |w: &&String| {
        *w == "-fPIC"
            || w.starts_with("-mmacosx-version-min=")
            || w.starts_with("-std=")
            || w.starts_with("-O")
    };
    let mut flags: Vec<String> = words.iter().filter(decided).cloned().collect();
    flags.sort();
    flags
}

#[test]
fn the_flags_cc_decides_are_ccs_and_no_cxx_runtime_is_linked() {
    let s = String::from;
    let host = |triple, os, env, vendor, arch| Host {
        triple,
        os,
        env,
        vendor,
        arch,
    };
    let android = host("aarch64-linux-android", "android", "", "unknown", "aarch64");
    let freebsd = host("x86_64-unknown-freebsd", "freebsd", "", "unknown", "x86_64");
    let mingw = host("x86_64-pc-windows-gnu", "windows", "gnu", "pc", "x86_64");
    let macos_x86 = host("x86_64-apple-darwin", "macos", "", "apple", "x86_64");
    let mac_clang = "clang++ --target=arm64-apple-macos11";
    let mac_x86_clang = "clang++ --target=x86_64-apple-macos10.12";
    // host | CXX | CXXFLAGS | CXXSTDLIB (or, on macOS, MACOSX_DEPLOYMENT_TARGET)
    type Case<'a> = (Host, &'a str, &'a str, Option<&'a str>);
    let cases: &[Case] = &[
        (LINUX, "g++", "", None),
        (LINUX, "clang++", "", None),
        (LINUX, "clang++ -stdlib=libc++", "", None),
        (LINUX, "clang++", "-stdlib=libc++", None),
        (LINUX, "g++", "", Some("c++")),
        (android, "g++", "", None),
        (freebsd, "g++", "", None),
        (mingw, "g++", "", None),
        (MACOS, mac_clang, "", None),
        (MACOS, mac_clang, "", Some("13.1")),
        // x86-64 macOS without a deployment target is left out: cc asks
        // Xcode there, and has only a fallback elsewhere.
        (macos_x86, mac_x86_clang, "", Some("10.13")),
    ];
    for &(host, cxx, cxxflags, cxxstdlib) in cases {
        let mut vars = vec![("CXX", s(cxx)), ("AR", s("llvm-ar"))];
        if !cxxflags.is_empty() {
            vars.push(("CXXFLAGS", s(cxxflags)));
        }
        match cxxstdlib {
            Some(version) if host.os == "macos" => {
                vars.push(("MACOSX_DEPLOYMENT_TARGET", s(version)))
            }
            Some(stdlib) => vars.push(("CXXSTDLIB", s(stdlib))),
            None => {}
        }
        let (words, cc_words, ours) = compile_commands(host, &vars);
        let (ours_decided, cc_decided) = (decided_by_cc(&words), decided_by_cc(&cc_words));
        assert_eq!(
            ours_decided, cc_decided,
            "{host:?} with {vars:?}: flags (ours, then cc's)"
        );
        assert!(ours.is_empty(), "{host:?} with {vars:?} links {ours:?}");
    }
}
