//! User crates built as users and CI systems build them: the macro crate as
//! a workspace member, with paths remapped, cached by ccache from a second
//! target folder, and with the compilers and flags users have for their own
//! C++.

mod common;

use std::path::Path;
use std::process::Command;

use common::*;

/// A copy of the macro crate's package files in `dest`.
fn copy_package(dest: &Path) {
    fn copy(from: &Path, to: &Path) {
        if from.is_dir() {
            std::fs::create_dir_all(to).unwrap();
            for entry in std::fs::read_dir(from).unwrap() {
                let name = entry.unwrap().file_name();
                if name != "tests" && name != "target" {
                    copy(&from.join(&name), &to.join(&name));
                }
            }
        } else {
            std::fs::copy(from, to).unwrap();
        }
    }
    std::fs::create_dir_all(dest).unwrap();
    for part in [
        "Cargo.toml",
        "Cargo.lock",
        "README.md",
        "build.rs",
        "buildscript",
        "src",
        "core",
    ] {
        copy(&repo().join(part), &dest.join(part));
    }
}

fn write_user_crate(dir: &Path, quorvan: &Path, workspace: bool) {
    std::fs::create_dir_all(dir.join("src")).unwrap();
    let workspace = if workspace { "" } else { "\n[workspace]\n" };
    std::fs::write(
        dir.join("Cargo.toml"),
        format!(
            "[package]\nname = \"app\"\nversion = \"0.0.0\"\nedition = \"2021\"\npublish = false\n\n\
             [dependencies]\nquorvan = {{ path = {:?} }}\n{workspace}",
            quorvan.display().to_string()
        ),
    )
    .unwrap();
    // Checked as it compiles: the macro loaded and expanded.
    std::fs::write(
        dir.join("src/lib.rs"),
        "pub const MAGIC: [u8; 2] = quorvan::bytes!(0x0001);\n\
         const _: () = assert!(MAGIC[0] == 0 && MAGIC[1] == 1);\n",
    )
    .unwrap();
}

fn cargo_build(dir: &Path, args: &[&str], rustflags: &str) {
    cargo_build_with(dir, args, rustflags, &[]);
}

fn cargo_build_with(dir: &Path, args: &[&str], rustflags: &str, vars: &[(&str, String)]) {
    let mut cargo = Command::new(env!("CARGO"));
    cargo
        .args(["build", "--quiet", "--offline"])
        .args(args)
        .current_dir(dir);
    cargo
        .env("CARGO_TARGET_DIR", dir.join("target"))
        .env("CARGO_INCREMENTAL", "0");
    cargo
        .env("RUSTFLAGS", rustflags)
        .env_remove("RUSTC_WRAPPER")
        .envs(vars.iter().map(|(name, value)| (name, value)));
    let output = cargo.output().unwrap();
    assert!(
        output.status.success(),
        "cargo build {args:?} in {} with RUSTFLAGS={rustflags:?} and {vars:?}:\n{}",
        dir.display(),
        text(&output.stderr)
    );
}

#[test]
fn builds_as_a_workspace_member() {
    let ws = scratch("workspace");
    copy_package(&ws.join("vendor/quorvan"));
    std::fs::copy(repo().join("Cargo.lock"), ws.join("Cargo.lock")).unwrap();
    std::fs::write(
        ws.join("Cargo.toml"),
        "[workspace]\nmembers = [\"vendor/quorvan\", \"app\"]\nresolver = \"2\"\n",
    )
    .unwrap();
    write_user_crate(&ws.join("app"), Path::new("../vendor/quorvan"), true);
    cargo_build(&ws, &["-p", "app"], "");
}

#[test]
fn builds_with_paths_remapped() {
    let dir = scratch("remapped");
    copy_package(&dir.join("quorvan"));
    write_user_crate(&dir.join("app"), &dir.join("quorvan"), false);
    std::fs::copy(repo().join("Cargo.lock"), dir.join("app/Cargo.lock")).unwrap();
    cargo_build(
        &dir.join("app"),
        &[],
        &format!("--remap-path-prefix={}=/remapped", dir.display()),
    );
}

#[test]
fn ccache_hits_from_a_second_target_folder() {
    let ccache = require("ccache");
    let cache = scratch("ccache");
    let crate_dir = fixture("ccache-crate", VALID, VALID);
    let stats = |args: &[&str]| {
        let output = Command::new(&ccache)
            .args(args)
            .env("CCACHE_DIR", &cache)
            .output()
            .unwrap();
        text(&output.stdout)
    };
    let hits = || {
        let stats = stats(&["--print-stats"]);
        let count = |name: &str| -> u64 {
            let line = stats
                .lines()
                .find(|l| l.starts_with(&format!("{name}\t")))
                .unwrap_or_default();
            line.split('\t').nth(1).unwrap_or("0").parse().unwrap()
        };
        count("direct_cache_hit") + count("preprocessed_cache_hit")
    };
    stats(&["--zero-stats"]);
    // Each run has an OUT_DIR of its own, as two target folders give.
    for expected_hits in [0, 2] {
        let vars = [
            ("CXX", format!("{} g++", ccache.display())),
            ("CCACHE_DIR", cache.display().to_string()),
        ];
        let output = build_script(&crate_dir, LINUX, &vars).output().unwrap();
        assert!(output.status.success(), "{}", text(&output.stderr));
        assert_eq!(hits(), expected_hits, "{}", stats(&["--print-stats"]));
    }
}

/// The core takes flags users set for their own C++, and a compiler whose
/// own runtime is libc++ (as distribution clangs and zig's are): it links
/// none, so neither can be the wrong one.
#[test]
fn builds_and_expands_with_users_compilers_and_flags() {
    let dir = scratch("users-compilers");
    copy_package(&dir.join("quorvan"));
    write_user_crate(&dir.join("app"), &dir.join("quorvan"), false);
    std::fs::copy(repo().join("Cargo.lock"), dir.join("app/Cargo.lock")).unwrap();
    // A clang++ that chooses libc++ itself, as its configuration would.
    let libcxx_clang = dir.join("clang++-libc++");
    let clang = require("clang++");
    write_executable(
        &libcxx_clang,
        &format!(
            "#!/bin/sh\nexec {} -stdlib=libc++ \"$@\"\n",
            clang.display()
        ),
    );
    let setups = [
        vec![("CXXFLAGS", "-fno-exceptions -fno-rtti".to_string())],
        vec![("CXX", libcxx_clang.display().to_string())],
    ];
    for vars in &setups {
        let _ = std::fs::remove_dir_all(dir.join("app/target"));
        cargo_build_with(&dir.join("app"), &[], "", vars);
    }
}
