//! Building the crate on a machine with no C++ compiler stops with one short
//! message saying what is needed and how to get it.

use std::path::{Path, PathBuf};
use std::process::Command;

fn scratch_crate() -> PathBuf {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join("no-compiler");
    std::fs::create_dir_all(dir.join("src")).unwrap();
    std::fs::write(
        dir.join("Cargo.toml"),
        format!(
            "[package]\nname = \"no-compiler\"\nversion = \"0.0.0\"\nedition = \"2021\"\npublish = false\n\n\
             [dependencies]\nquorvan = {{ path = {:?} }}\n\n[workspace]\n",
            env!("CARGO_MANIFEST_DIR")
        ),
    )
    .unwrap();
    std::fs::write(
        dir.join("src/lib.rs"),
        "pub const X: [u8; 1] = quorvan::bytes!(1);\n",
    )
    .unwrap();
    dir
}

fn find_on_path(program: &str) -> Option<PathBuf> {
    std::env::split_paths(&std::env::var_os("PATH")?)
        .map(|dir| dir.join(program))
        .find(|path| path.is_file())
}

/// A directory holding only the C linker that rustc links the build script
/// with: no C++ compiler can be found through it.
fn path_without_cxx() -> PathBuf {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join("no-compiler-bin");
    std::fs::create_dir_all(&dir).unwrap();
    let linker = dir.join("cc");
    if !linker.exists() {
        let cc = find_on_path("cc").expect("a C linker named cc on PATH");
        std::os::unix::fs::symlink(cc, &linker).unwrap();
    }
    dir
}

fn rustc() -> PathBuf {
    let sysroot = Command::new(std::env::var_os("RUSTC").unwrap_or_else(|| "rustc".into()))
        .args(["--print", "sysroot"])
        .output()
        .expect("rustc runs");
    Path::new(String::from_utf8(sysroot.stdout).unwrap().trim()).join("bin/rustc")
}

/// The build's stderr when the crate is built with `path` and `cxx`, a
/// variable's name and value.
fn build_stderr(path: &Path, cxx: Option<(&str, &str)>) -> String {
    let crate_dir = scratch_crate();
    let mut cargo = Command::new(env!("CARGO"));
    cargo
        .args(["build", "--quiet", "--offline"])
        .current_dir(&crate_dir)
        .env("PATH", path)
        .env("RUSTC", rustc())
        .env("CARGO_TARGET_DIR", crate_dir.join("target"))
        .env_remove("RUSTC_WRAPPER");
    // Every name a C++ compiler can be given by, for whichever host this is.
    for (name, _) in std::env::vars_os() {
        let text = name.to_string_lossy();
        if text == "CXX" || text == "HOST_CXX" || text.starts_with("CXX_") {
            cargo.env_remove(&name);
        }
    }
    if let Some((name, value)) = cxx {
        cargo.env(name, value);
    }
    let output = cargo.output().expect("cargo runs");
    assert!(
        !output.status.success(),
        "the build succeeded without a C++ compiler"
    );
    String::from_utf8_lossy(&output.stderr).into_owned()
}

#[test]
#[cfg(target_os = "linux")]
fn no_cxx_compiler_gives_one_short_message() {
    let bin = path_without_cxx();
    // the variable naming a compiler | what the message says of it
    let cases = [
        (None, "found none on PATH (tried c++, g++, clang++)."),
        (
            Some(("CXX", "/opt/gcc-13/bin/g++")),
            "CXX=/opt/gcc-13/bin/g++ does not run: No such file or directory",
        ),
        (
            Some(("HOST_CXX", "/opt/gcc-13/bin/g++")),
            "HOST_CXX=/opt/gcc-13/bin/g++ does not run: No such file or directory",
        ),
    ];
    for (cxx, tried) in cases {
        let stderr = build_stderr(&bin, cxx);
        let ours: Vec<&str> = stderr
            .lines()
            .map(str::trim)
            .skip_while(|line| !line.starts_with("error: quorvan needs a C++17 compiler"))
            .take_while(|line| !line.trim().is_empty())
            .collect();
        // A cross build gives a plain CXX to the target's C++ too.
        let advice = [
            "apt install g++",
            "name one in CXX (HOST_CXX in a cross build",
        ];
        assert!(
            ours.len() == 2
                && ours[0].contains(tried)
                && advice.iter().all(|words| ours[1].contains(words)),
            "{cxx:?}: no short message in:\n{stderr}"
        );
        assert!(
            !stderr.contains("panicked"),
            "{cxx:?}: the build script panicked:\n{stderr}"
        );
    }
}
