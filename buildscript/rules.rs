//! What the build decides from the host and the variables, as the `cc` crate
//! decides it where the two overlap; and the text the script works in.

use std::mem::ManuallyDrop;
use std::path::Path;

/// The host of the build, for which a proc macro is always compiled: cargo's
/// `CARGO_CFG_TARGET_*`.
pub struct Host {
    pub os: &'static str,
    pub env: &'static str,
    pub vendor: &'static str,
    pub arch: &'static str,
}

/// Words of a command line, or text to print; never freed (see mod.rs).
pub type Words = ManuallyDrop<Vec<&'static str>>;

pub fn words() -> Words {
    ManuallyDrop::new(Vec::new())
}

pub fn push_all(words: &mut Words, mut more: &[&'static str]) {
    while let [word, rest @ ..] = more {
        more = rest;
        words.push(word);
    }
}

/// The words, `between` each two, in text that lives to the end of the
/// script.
pub fn join(mut words: &[&str], between: &str) -> &'static str {
    let mut text = ManuallyDrop::new(String::new());
    while let [word, more @ ..] = words {
        words = more;
        text.push_str(word);
        if !more.is_empty() {
            text.push_str(between);
        }
    }
    text_of(ManuallyDrop::into_inner(text).into_bytes().leak())
}

/// `bytes` as text, empty when they are not UTF-8.
pub fn text_of(bytes: &[u8]) -> &str {
    std::str::from_utf8(bytes).unwrap_or("")
}

pub fn cat(parts: &[&str]) -> &'static str {
    join(parts, "")
}

/// The last of `words`, empty when there is none.
pub fn last(words: &[&'static str]) -> &'static str {
    match words {
        [.., last] => last,
        [] => "",
    }
}

/// Appends the runs of `text` between any of the bytes `apart` (ASCII
/// whitespace by default), the empty ones left out, to `words`.
pub fn split_at(text: &'static str, apart: &[u8], words: &mut Words) {
    let (mut start, mut end) = (0, 0);
    while end <= text.len() {
        if end == text.len() || apart.contains(&text.as_bytes()[end]) {
            if start < end {
                words.push(&text[start..end]);
            }
            start = end + 1;
        }
        end += 1;
    }
}

pub fn split(text: &'static str, words: &mut Words) {
    split_at(text, b" \t\n\x0c\r", words);
}

/// Whether the file name of `program`, less its extension, is one of `names`
/// in any case.
fn named(program: &str, mut names: &[&str]) -> bool {
    let stem = Path::new(program)
        .file_stem()
        .and_then(std::ffi::OsStr::to_str);
    while let ([name, more @ ..], Some(stem)) = (names, stem) {
        names = more;
        if stem.eq_ignore_ascii_case(name) {
            return true;
        }
    }
    false
}

/// The wrappers `cc` knows that cache C++ as a `RUSTC_WRAPPER` too.
const CACHES: [&str; 4] = ["sccache", "cachepot", "buildcache", "kache"];

/// A tool's words from its variable, as `cc` takes `CXX` and `AR`: an
/// existing file is the program itself (spaces and all), anything else is
/// split, so a wrapper and flags come along. `rustc_wrapper` goes in front
/// when it caches C++ and the value names no wrapper of its own (`custom` is
/// `CC_KNOWN_WRAPPER_CUSTOM`). Also says which word is the program.
pub fn tool(value: &'static str, rustc_wrapper: &'static str, custom: &str) -> (Words, usize) {
    let mut words = words();
    if Path::new(value).is_file() {
        words.push(value);
    } else {
        split(value, &mut words);
    }
    let known = ["ccache", "distcc", "icecc", custom];
    let wrapped = words.len() > 1 && (named(words[0], &known) || named(words[0], &CACHES));
    if wrapped || words.is_empty() || !named(rustc_wrapper, &CACHES) {
        return (words, usize::from(wrapped));
    }
    let mut behind = self::words();
    behind.push(rustc_wrapper);
    push_all(&mut behind, &words);
    (behind, 1)
}

/// The flags of every compile of the core, before the user's. -O1 whatever
/// the profile, as the core runs in every build that uses the macros: it
/// compiles faster than -O2 and converts as fast (bench/core/run). No
/// warnings: they cost time, and the test builds hold the core to them all.
/// The first error stops the compile, so a compiler or standard too old for
/// the core says so in one line (`core/portable.h`). The core needs no C++
/// runtime: without exceptions and RTTI it imports nothing but the C
/// library's memory functions, so no runtime is linked, whichever the
/// compiler would choose.
pub fn gnu_flags(host: &Host, deployment_target: &'static str) -> Words {
    let mut flags = words();
    split(
        "-std=c++17 -O1 -g0 -pipe -Wfatal-errors -fno-exceptions -fno-rtti -fvisibility=hidden \
         -fvisibility-inlines-hidden",
        &mut flags,
    );
    // The core ends up in a shared library: ELF and Mach-O need PIC there.
    if host.os != "windows" {
        flags.push("-fPIC");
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

/// What to print, and nothing else, when no C++ compiler can be found.
pub fn no_compiler_message(host: &Host, tried: &str) -> &'static str {
    let install = match (host.os, host.env) {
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
