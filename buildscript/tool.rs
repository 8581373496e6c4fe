//! A tool's command words from its variable, as the `cc` crate takes `CXX`
//! and `AR`, and the compiler cache it puts in front.

use std::path::Path;

/// Wrappers that `cc` recognises as the first word of `CXX`.
const WRAPPERS: [&str; 3] = ["ccache", "distcc", "icecc"];

/// Wrappers that cache C++ as well as Rust: `cc` recognises them in `CXX`,
/// and puts a `RUSTC_WRAPPER` that is one of them in front of the compiler.
const CACHES: [&str; 4] = ["sccache", "cachepot", "buildcache", "kache"];

/// The words of a command from a tool's variable, and which of them is the
/// program.
pub struct Words {
    pub words: Vec<String>,
    pub program: usize,
}

/// An existing file is the program itself, spaces and all; anything else is
/// split at whitespace, so that a wrapper and flags come along. A wrapper
/// is a first word of `WRAPPERS`, `CACHES` or `custom`
/// (`CC_KNOWN_WRAPPER_CUSTOM`) followed by more words.
pub fn split(value: &str, custom: &str) -> Words {
    let mut words = Vec::new();
    if Path::new(value).is_file() {
        words.push(String::from(value));
    } else {
        for word in &super::cargo::words_of(value) {
            words.push(String::from(*word));
        }
    }
    let wrapped = words.len() > 1
        && (named(&words[0], &WRAPPERS)
            || named(&words[0], &CACHES)
            || named(&words[0], &[custom]));
    Words {
        words,
        program: usize::from(wrapped),
    }
}

/// Whether `rustc_wrapper` caches C++ too, and so goes in front of a
/// compiler that has no wrapper of its own.
pub fn caches_cxx(rustc_wrapper: &str) -> bool {
    named(rustc_wrapper, &CACHES)
}

/// Whether the file name of `program`, less its extension, is one of
/// `names` in any case.
fn named(program: &str, names: &[&str]) -> bool {
    let Some(stem) = Path::new(program).file_stem() else {
        return false;
    };
    let stem = stem.to_string_lossy().to_ascii_lowercase();
    for name in names {
        if stem == name.to_ascii_lowercase() {
            return true;
        }
    }
    false
}
