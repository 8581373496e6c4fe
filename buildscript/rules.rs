//! What the build decides from the host and the variables, as the `cc` crate
//! decides it where the two overlap.

use std::path::Path;

/// The host of the build, for which a proc macro is always compiled: cargo's
/// `CARGO_CFG_TARGET_*`.
pub struct Host {
    pub os: String,
    pub env: String,
    pub vendor: String,
    pub arch: String,
}

/// The wrappers `cc` knows that cache C++ as a `RUSTC_WRAPPER` too.
const CACHES: [&str; 4] = ["sccache", "cachepot", "buildcache", "kache"];

/// The parts, joined.
pub fn cat(parts: &[&str]) -> String {
    let mut text = String::new();
    for part in parts.iter() {
        text.push_str(part);
    }
    text
}

/// Appends the words of `text`, split on ASCII whitespace, to `words`.
pub fn split(text: &str, words: &mut Vec<String>) {
    split_at(text, |byte| byte.is_ascii_whitespace(), words);
}

/// Appends the runs of `text` between the bytes that `apart` marks, the
/// empty ones left out, to `words`.
pub fn split_at(text: &str, apart: fn(u8) -> bool, words: &mut Vec<String>) {
    let bytes = text.as_bytes();
    let mut start = 0;
    let mut end = 0;
    while end <= bytes.len() {
        if end == bytes.len() || apart(bytes[end]) {
            if start < end {
                words.push(text[start..end].to_string());
            }
            start = end + 1;
        }
        end += 1;
    }
}

/// Whether `program`'s file name, less its extension, is one of `names` in
/// any case.
fn named(program: &str, names: &[&str]) -> bool {
    let stem = Path::new(program)
        .file_stem()
        .and_then(std::ffi::OsStr::to_str);
    let stem = stem.unwrap_or_default().to_ascii_lowercase();
    for name in names.iter() {
        if stem == name.to_ascii_lowercase() {
            return true;
        }
    }
    false
}

/// A tool's words from its variable, as `cc` takes `CXX` and `AR`: an
/// existing file is the program itself (spaces and all), anything else is
/// split, so a wrapper and flags come along. `rustc_wrapper` goes in front
/// when it caches C++ and the value names no wrapper of its own (`custom`
/// is `CC_KNOWN_WRAPPER_CUSTOM`). Also says which word is the program.
pub fn tool_command(value: &str, rustc_wrapper: &str, custom: &str) -> (Vec<String>, usize) {
    let mut words = Vec::new();
    if Path::new(value).is_file() {
        words.push(value.to_string());
    } else {
        split(value, &mut words);
    }
    // cc's other known wrappers, and the one `custom` names.
    let known = ["ccache", "distcc", "icecc", custom];
    let wrapped = words.len() > 1 && (named(&words[0], &known) || named(&words[0], &CACHES));
    if wrapped || words.is_empty() || !named(rustc_wrapper, &CACHES) {
        return (words, usize::from(wrapped));
    }
    let mut command = Vec::new();
    command.push(rustc_wrapper.to_string());
    command.append(&mut words);
    (command, 1)
}

/// The flags of every compile of the core, before the user's. -O1 whatever
/// the profile, as the core runs in every build that uses the macros: it
/// compiles faster than -O2 and converts as fast (bench/core/run). No
/// warnings: they cost time, and the test builds hold the core to them all.
/// The first error stops the compile, so a compiler or standard too old for
/// the core says so in one line (`core/portable.h`).
pub fn gnu_flags(host: &Host, deployment_target: &str) -> Vec<String> {
    let mut flags = Vec::new();
    split(
        "-std=c++17 -O1 -g0 -pipe -Wfatal-errors -fvisibility=hidden -fvisibility-inlines-hidden",
        &mut flags,
    );
    // The core ends up in a shared library: ELF and Mach-O need PIC there.
    if host.os != "windows" {
        flags.push("-fPIC".to_string());
    }
    // rustc's own default, so no object is newer than the library.
    let version = match deployment_target {
        "" if host.arch == "aarch64" => "11.0",
        "" => "10.12",
        version => version,
    };
    if host.os == "macos" {
        flags.push(cat(&["-mmacosx-version-min=", version]));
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

/// The C++ runtime to link, none when empty, as `cc` picks it off MSVC:
/// `CXXSTDLIB` when set, else by host, else libc++ where the compiler uses
/// it.
pub fn runtime(host: &Host, cxxstdlib: Option<String>, libcxx: bool) -> String {
    let os = host.os.as_str();
    let name = match cxxstdlib {
        Some(name) => return name,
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
    cat(&[
        "quorvan needs a C++17 compiler (GCC 9+, Clang 10+, Apple clang or MSVC 2019+) \
         to build its core, and found none (tried ",
        tried,
        ").\n",
        install,
        ", or set CXX to a compiler.",
    ])
}
