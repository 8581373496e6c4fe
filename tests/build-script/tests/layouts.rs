//! User crates built as users and CI systems build them: the macro crate as
//! a workspace member, with paths remapped, cached by ccache from a second
//! target folder, and with the compilers and flags users have for their own
//! C++.

mod common;

use std::path::Path;
use std::process::Command;

use common::user_crate::*;
use common::*;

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
    let app = user_crate_beside_package(&dir);
    cargo_build(
        &app,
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
/// none, so neither can be the wrong one. Link-time optimisation, which
/// distributions' packaging sets, never reaches the core: GCC's IR alone
/// would leave the macro without it, with the linker rustc uses.
#[test]
fn builds_and_expands_with_users_compilers_and_flags() {
    let dir = scratch("users-compilers");
    let app = user_crate_beside_package(&dir);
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
    let s = String::from;
    let setups = [
        vec![("CXXFLAGS", s("-fno-exceptions -fno-rtti"))],
        vec![("CXX", libcxx_clang.display().to_string())],
        vec![("CXX", s("g++")), ("CXXFLAGS", s("-flto=auto"))],
        vec![
            ("CXX", s("g++")),
            ("CXXFLAGS", s("-flto -ffat-lto-objects")),
        ],
        vec![("CXX", s("clang++")), ("CXXFLAGS", s("-flto"))],
    ];
    for vars in &setups {
        let _ = std::fs::remove_dir_all(app.join("target"));
        cargo_build_with(&app, &[], "", vars);
    }
}

/// The crate's `rust-version`, from its manifest.
fn rust_version() -> String {
    let manifest = std::fs::read_to_string(repo().join("Cargo.toml")).unwrap();
    let line = manifest
        .lines()
        .find_map(|line| line.strip_prefix("rust-version = "))
        .expect("Cargo.toml has a rust-version");
    line.trim_matches('"').to_string()
}

/// The program `name` of rustup's toolchain `version`.
fn toolchain_program(version: &str, name: &str) -> String {
    let output = Command::new("rustup")
        .args(["which", "--toolchain", version, name])
        .output()
        .expect("rustup runs");
    assert!(
        output.status.success(),
        "Rust {version} is required (scripts/lib/tools.sh installs it: rustup toolchain install \
         {version} --profile minimal):\n{}",
        text(&output.stderr)
    );
    text(&output.stdout).trim().to_string()
}

/// The oldest Rust the crate promises builds it, build script and all, and
/// the macro expands: clippy's `incompatible_msrv` sees std's items, not the
/// language. Not offline: on its first run that cargo fetches the index
/// entries of the MSVC hosts' dependency, which it resolves too.
#[test]
fn builds_and_expands_with_the_oldest_rust_it_promises() {
    let version = rust_version();
    let (cargo, rustc) = (
        toolchain_program(&version, "cargo"),
        toolchain_program(&version, "rustc"),
    );
    let app = user_crate_beside_package(&scratch("oldest-rust"));
    let output = Command::new(cargo)
        .args(["build", "--quiet"])
        .current_dir(&app)
        .env("RUSTC", rustc)
        .env_remove("RUSTUP_TOOLCHAIN")
        .env_remove("RUSTC_WRAPPER")
        .env_remove("CARGO_TARGET_DIR")
        .env("CARGO_INCREMENTAL", "0")
        .output()
        .unwrap();
    assert!(
        output.status.success(),
        "cargo {version} build in {}:\n{}",
        app.display(),
        text(&output.stderr)
    );
}
