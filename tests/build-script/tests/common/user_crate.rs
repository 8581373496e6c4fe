//! User crates that depend on a copy of the macro crate, built by cargo as
//! users build them.

use std::path::Path;
use std::process::{Command, Output};

use super::{repo, text};

/// A copy of the macro crate's package files in `dest`.
pub fn copy_package(dest: &Path) {
    fn copy(from: &Path, to: &Path) {
        if from.is_dir() {
            std::fs::create_dir_all(to).unwrap();
            for entry in std::fs::read_dir(from).unwrap() {
                let name = entry.unwrap().file_name();
                if name != "target" {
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

/// A crate `app` in `dir` whose library uses the macro crate at `quorvan`,
/// a workspace of its own unless `workspace`.
pub fn write_user_crate(dir: &Path, quorvan: &Path, workspace: bool) {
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

/// A user crate in `dir/app` beside a copy of the macro crate in
/// `dir/quorvan`, with the macro crate's lock file; returns `dir/app`.
pub fn user_crate_beside_package(dir: &Path) -> std::path::PathBuf {
    copy_package(&dir.join("quorvan"));
    write_user_crate(&dir.join("app"), &dir.join("quorvan"), false);
    std::fs::copy(repo().join("Cargo.lock"), dir.join("app/Cargo.lock")).unwrap();
    dir.join("app")
}

/// `cargo build --quiet --offline ARGS` in `dir`, in its own target folder,
/// with `RUSTFLAGS` and `vars` and no `RUSTC_WRAPPER` of this environment.
pub fn cargo_output(dir: &Path, args: &[&str], rustflags: &str, vars: &[(&str, String)]) -> Output {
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
    cargo.output().unwrap()
}

pub fn cargo_build(dir: &Path, args: &[&str], rustflags: &str) {
    cargo_build_with(dir, args, rustflags, &[]);
}

pub fn cargo_build_with(dir: &Path, args: &[&str], rustflags: &str, vars: &[(&str, String)]) {
    let output = cargo_output(dir, args, rustflags, vars);
    assert!(
        output.status.success(),
        "cargo build {args:?} in {} with RUSTFLAGS={rustflags:?} and {vars:?}:\n{}",
        dir.display(),
        text(&output.stderr)
    );
}
