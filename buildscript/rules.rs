//! What the build decides from the host and the environment, as the `cc`
//! crate decides it where the two overlap: the variables read, the compiler
//! command, the flags and the C++ runtime. Plain functions of their inputs,
//! so the tests can set them beside `cc`'s answers for any host; written
//! with loops rather than iterator chains, since every clean build compiles
//! them.

/// The host of the core, which is the host of the build: a proc macro is
/// always compiled for it. The fields are cargo's `CARGO_CFG_TARGET_*`.
pub struct Host {
    pub os: String,
    pub env: String,
    pub vendor: String,
    pub arch: String,
}

/// The variables read for `name`, most specific first, as `cc` reads them:
/// `CXX_x86_64-unknown-linux-gnu`, `CXX_x86_64_unknown_linux_gnu`, then
/// `HOST_CXX` (`TARGET_CXX` when the build script's target is not its
/// host), then `CXX`.
pub fn variable_names(name: &str, target: &str, cross: bool) -> Vec<String> {
    let mut underscored = String::new();
    for c in target.chars() {
        underscored.push(if c == '-' || c == '.' { '_' } else { c });
    }
    let kind = if cross { "TARGET" } else { "HOST" };
    vec![
        format!("{name}_{target}"),
        format!("{name}_{underscored}"),
        format!("{kind}_{name}"),
        name.to_string(),
    ]
}

/// First words of `CXX` that make it a wrapper of its own, as `cc` knows
/// them; `CC_KNOWN_WRAPPER_CUSTOM` names one more.
const WRAPPERS: &[&str] = &[
    "ccache",
    "distcc",
    "sccache",
    "icecc",
    "cachepot",
    "buildcache",
    "kache",
];

/// `RUSTC_WRAPPER`s that cache C++ too, and so also wrap the compiler.
const CXX_CACHES: &[&str] = &["sccache", "cachepot", "buildcache", "kache"];

/// The compiler command from `CXX` (trimmed, and named `is_file` when it is
/// an existing file): such a file is the program itself (its path may hold
/// spaces); any other value splits on whitespace, so a wrapper (`ccache
/// g++`) and flags (`g++ -m64`) come along. `RUSTC_WRAPPER` goes in front
/// when it caches C++, unless `CXX` starts with a wrapper of its own.
/// Returns the words (none when `CXX` is empty) and which one is the
/// compiler.
pub fn compiler_command(
    cxx: &str,
    is_file: bool,
    rustc_wrapper: &str,
    custom_wrapper: &str,
) -> (Vec<String>, usize) {
    let mut words = Vec::new();
    if is_file {
        words.push(cxx.to_string());
    } else {
        for word in cxx.split_whitespace() {
            words.push(word.to_string());
        }
    }
    if words.len() > 1 && !is_file {
        let first = stem(&words[0]);
        let own = !custom_wrapper.is_empty() && first.eq_ignore_ascii_case(custom_wrapper);
        if own || listed(WRAPPERS, first) {
            return (words, 1);
        }
    }
    if !words.is_empty() && listed(CXX_CACHES, stem(rustc_wrapper)) {
        words.insert(0, rustc_wrapper.to_string());
        return (words, 1);
    }
    (words, 0)
}

fn listed(names: &[&str], name: &str) -> bool {
    for listed in names {
        if listed.eq_ignore_ascii_case(name) {
            return true;
        }
    }
    false
}

/// A path's file name without its extension.
fn stem(path: &str) -> &str {
    let mut name = path;
    if let Some(slash) = path.rfind('/') {
        name = &path[slash + 1..];
    }
    if cfg!(windows) {
        if let Some(slash) = name.rfind('\\') {
            name = &name[slash + 1..];
        }
    }
    match name.rfind('.') {
        Some(dot) if dot > 0 => &name[..dot],
        _ => name,
    }
}

/// The flags of every compile of the core, before the user's. The core is
/// built optimised whatever the profile, since it runs inside every build of
/// every crate that uses the macros: -O1 compiles faster than -O2 and
/// converts huge literals as fast (bench/core/run). No warning flags: they
/// cost compile time, and the test builds hold the core to every warning.
/// The first error stops the compile, so a compiler or standard too old for
/// the core says so in one line (`core/portable.h`).
pub fn gnu_flags(host: &Host, deployment_target: &str) -> Vec<String> {
    let mut flags = Vec::new();
    for flag in [
        "-std=c++17",
        "-O1",
        "-g0",
        "-pipe",
        "-Wfatal-errors",
        "-fvisibility=hidden",
        "-fvisibility-inlines-hidden",
    ]
    .iter()
    {
        flags.push(flag.to_string());
    }
    // The core ends up in a shared library, which on ELF and Mach-O needs
    // position-independent code.
    if host.os != "windows" {
        flags.push("-fPIC".to_string());
    }
    if host.os == "macos" {
        // rustc's own default, so the objects are never newer than the
        // library they are linked into.
        let mut version = deployment_target;
        if version.is_empty() {
            version = if host.arch == "aarch64" {
                "11.0"
            } else {
                "10.12"
            };
        }
        flags.push(format!("-mmacosx-version-min={version}"));
    }
    flags
}

/// Whether the compiler's words, then its flags, choose libc++: the last
/// `-stdlib=` among them.
pub fn chooses_libcxx(words: &[String], flags: &[String]) -> bool {
    let mut libcxx = false;
    for list in [words, flags].iter() {
        for word in list.iter() {
            if let Some(library) = word.strip_prefix("-stdlib=") {
                libcxx = library == "libc++";
            }
        }
    }
    libcxx
}

/// The C++ runtime to link, as `cc` picks it: `CXXSTDLIB` when set (none
/// when empty), else by host, else libc++ where the compiler uses it.
pub fn runtime(host: &Host, cxxstdlib: Option<&str>, libcxx: bool) -> String {
    let os = host.os.as_str();
    let name = match cxxstdlib {
        Some(name) => name,
        None if host.env == "msvc" => "",
        None if host.vendor == "apple"
            || matches!(os, "freebsd" | "openbsd" | "aix" | "wasi")
            || (os == "linux" && host.env == "ohos") =>
        {
            "c++"
        }
        None if os == "android" => "c++_shared",
        None if libcxx => "c++",
        None => "stdc++",
    };
    name.to_string()
}

/// What to print, and nothing else, when no C++ compiler can be found.
pub fn no_compiler_message(host: &Host, tried: &str) -> String {
    let install = match (host.os.as_str(), host.env.as_str()) {
        ("macos", _) => "Install Xcode's command-line tools (`xcode-select --install`)",
        ("windows", "msvc") => {
            "Install Visual Studio's C++ build tools (\"Desktop development with C++\")"
        }
        ("windows", _) => "Install MinGW-w64's g++ (in MSYS2: `pacman -S mingw-w64-x86_64-gcc`)",
        _ => "Install one (e.g. `apt install g++` or `dnf install gcc-c++`)",
    };
    format!(
        "quorvan needs a C++17 compiler (GCC 9+, Clang 10+, Apple clang or MSVC 2019+) \
         to build its core, and found none (tried {tried}).\n{install}, or set CXX to a compiler."
    )
}
