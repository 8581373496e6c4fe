//! The crate's build: every unit of the core's `units/` folder compiled for
//! the host and linked into the macro, and cargo told to rerun it when a
//! source changes. MSVC hosts compile through the `cc` crate (msvc.rs);
//! every other host runs GCC or Clang itself (direct.rs, with the modules
//! marked for it below).

#[cfg(not(target_env = "msvc"))]
mod cargo;
#[cfg(not(target_env = "msvc"))]
mod compiler;
#[cfg(not(target_env = "msvc"))]
mod direct;
#[cfg(not(target_env = "msvc"))]
mod flags;
#[cfg(not(target_env = "msvc"))]
mod jobserver;
#[cfg(not(target_env = "msvc"))]
mod machine;
#[cfg(target_env = "msvc")]
mod msvc;
#[cfg(not(target_env = "msvc"))]
mod tool;

/// Every host but MSVC builds the units with GCC or Clang, run by the
/// script itself.
#[cfg(not(target_env = "msvc"))]
use direct::build as build_units;

/// Builds the core in the folder `core` and prints cargo's instructions, or
/// says why it cannot, through the host's path. Cargo reruns the build when
/// anything in `core` changes: the folder holds only what the build compiles
/// (the core's C++ tests are elsewhere).
pub fn build(core: &str) -> Result<(), String> {
    let units = units_in(core)?;
    build_units(core, &units)
}

/// The core's translation units: the name of every `.cpp` file in
/// `core/units`, in order, as CMake lists them for the C++ tests, so that
/// both build the same core.
fn units_in(core: &str) -> Result<Vec<String>, String> {
    let folder = format!("{core}/units");
    let entries = match std::fs::read_dir(folder.as_str()) {
        Ok(entries) => entries,
        Err(e) => return Err(format!("cannot list the core's units in {folder}: {e}")),
    };
    let mut units: Vec<String> = Vec::new();
    for entry in entries {
        // An entry listed but unreadable (an I/O error): no test reaches it.
        let Ok(entry) = entry else {
            continue;
        };
        let name = entry.file_name();
        let name = name.to_string_lossy();
        if !name.as_bytes().ends_with(b".cpp") {
            continue;
        }
        // After every unit whose name sorts before it.
        let mut at = 0;
        for listed in &units {
            if **listed < *name {
                at += 1;
            }
        }
        units.insert(at, String::from(&*name));
    }
    if units.is_empty() {
        return Err(format!("{folder} holds no unit of the core (no .cpp file)"));
    }
    Ok(units)
}

/// An MSVC host's build: cc compiles the `units` of `core` and prints
/// cargo's instructions to link them itself; then the folder cargo reruns
/// the build for, as on every host.
#[cfg(target_env = "msvc")]
fn build_units(core: &str, units: &[String]) -> Result<(), String> {
    let mut sources = Vec::new();
    for unit in units {
        sources.push(format!("{core}/units/{unit}"));
    }
    // No test reaches this mapping (none builds the script for an MSVC
    // host); tests/hosts/msvc runs msvc::build itself.
    match msvc::build(&sources) {
        Ok(()) => {}
        Err(msvc::Failure::NoCompiler(found)) => {
            return Err(no_compiler("windows", "msvc", &found));
        }
        Err(msvc::Failure::Cc(e)) => return Err(format!("cannot build the C++ core: {e}")),
    }
    println!("cargo:rerun-if-changed={core}");
    Ok(())
}

/// What to print, and nothing else, when no C++ compiler can be run on a
/// host of cargo's `os` and `env`: what the core needs, what was `found`,
/// and how to get one there. A cross build gives a plain `CXX` to the
/// target's C++ too, hence `HOST_CXX`.
fn no_compiler(os: &str, env: &str, found: &str) -> String {
    let install = match (os, env) {
        ("macos", _) => "Install Xcode's command-line tools (`xcode-select --install`)",
        ("windows", "msvc") => {
            "Install Visual Studio's C++ build tools (\"Desktop development with C++\")"
        }
        ("windows", _) => "Install MinGW-w64's g++ (in MSYS2: `pacman -S mingw-w64-x86_64-gcc`)",
        _ => "Install one (e.g. `apt install g++` or `dnf install gcc-c++`)",
    };
    format!(
        "quorvan needs a C++17 compiler (GCC 9+, Clang 10+, Apple clang or MSVC 2019+) to build \
         its core, and {found}.\n{install}, or name one in CXX (HOST_CXX in a cross build, where \
         CXX is the target's compiler too)."
    )
}
