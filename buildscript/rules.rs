//! What the build decides from the host and the variables, as the `cc` crate
//! decides it where the two overlap. Plain loops over bytes rather than
//! patterns, iterator chains or closures, since every clean build compiles
//! this.

/// The host of the core, which is the host of the build: a proc macro is
/// always compiled for it. The fields are cargo's `CARGO_CFG_TARGET_*`.
pub struct Host {
    pub os: String,
    pub env: String,
    pub vendor: String,
    pub arch: String,
}

/// Appends the words of `text`, split on ASCII whitespace, to `words`.
pub fn split(text: &str, words: &mut Vec<String>) {
    let bytes = text.as_bytes();
    let (mut start, mut i) = (0, 0);
    while i <= bytes.len() {
        if i == bytes.len() || bytes[i].is_ascii_whitespace() {
            if start < i {
                words.push(text[start..i].to_string());
            }
            start = i + 1;
        }
        i += 1;
    }
}

/// The parts, joined.
pub fn cat(parts: &[&str]) -> String {
    let mut text = String::new();
    for part in parts.iter() {
        text.push_str(part);
    }
    text
}

/// `word` after `prefix`, or empty.
pub fn after<'a>(word: &'a str, prefix: &str) -> &'a str {
    let n = prefix.len();
    if word.len() >= n && word.is_char_boundary(n) && &word[..n] == prefix {
        return &word[n..];
    }
    ""
}

/// The variables read for `name`, most specific first, as `cc` reads them:
/// `CXX_x86_64-unknown-linux-gnu`, `CXX_x86_64_unknown_linux_gnu`, then
/// `HOST_CXX` (`TARGET_CXX` when the build script's target is not its host),
/// then `CXX`.
pub fn variable_names(name: &str, target: &str, cross: bool) -> Vec<String> {
    let mut underscored = String::new();
    for &b in target.as_bytes() {
        underscored.push(if b == b'-' || b == b'.' {
            '_'
        } else {
            b as char
        });
    }
    let kind = if cross { "TARGET_" } else { "HOST_" };
    let names = vec![
        cat(&[name, "_", target]),
        cat(&[name, "_", &underscored]),
        cat(&[kind, name]),
        name.to_string(),
    ];
    names
}

/// A path's file name without its extension, in lower case.
fn stem(path: &str) -> String {
    let bytes = path.as_bytes();
    let (mut start, mut end, mut i) = (0, bytes.len(), 0);
    while i < bytes.len() {
        if bytes[i] == b'/' || bytes[i] == b'\\' {
            start = i + 1;
            end = bytes.len();
        } else if bytes[i] == b'.' && i > start {
            end = i;
        }
        i += 1;
    }
    path[start..end].to_ascii_lowercase()
}

fn listed(name: &str, names: &[&str]) -> bool {
    for listed in names.iter() {
        if *listed == name {
            return true;
        }
    }
    false
}

/// The compiler command from `CXX` (`is_file` when it names an existing
/// file, which is the program itself, its path maybe holding spaces; any
/// other value is split into words, so a wrapper and flags come along), with
/// `RUSTC_WRAPPER` in front when it caches C++ and `CXX` starts with no
/// wrapper of its own (`CC_KNOWN_WRAPPER_CUSTOM` names one more). Returns the
/// words, none when `CXX` is empty, and which one is the compiler.
pub fn compiler_command(
    cxx: &str,
    is_file: bool,
    rustc_wrapper: &str,
    custom: &str,
) -> (Vec<String>, usize) {
    let mut words = Vec::new();
    if is_file {
        words.push(cxx.to_string());
    } else {
        split(cxx, &mut words);
    }
    // cc's known wrappers; the last four cache C++ as a `RUSTC_WRAPPER` too.
    let wrappers = [
        "ccache",
        "distcc",
        "icecc",
        "sccache",
        "cachepot",
        "buildcache",
        "kache",
    ];
    if words.len() > 1 && !is_file {
        let first = stem(&words[0]);
        if listed(&first, &wrappers) || (!custom.is_empty() && first == custom.to_ascii_lowercase())
        {
            return (words, 1);
        }
    }
    if !words.is_empty() && listed(&stem(rustc_wrapper), &wrappers[3..]) {
        words.insert(0, rustc_wrapper.to_string());
        return (words, 1);
    }
    (words, 0)
}

/// The flags of every compile of the core, before the user's. Optimised
/// whatever the profile, since the core runs inside every build of every
/// crate that uses the macros: -O1 compiles faster than -O2 and converts
/// huge literals as fast (bench/core/run). No warning flags: they cost
/// compile time, and the test builds hold the core to every warning. The
/// first error stops the compile, so a compiler or standard too old for the
/// core says so in one line (`core/portable.h`).
pub fn gnu_flags(host: &Host, deployment_target: &str) -> Vec<String> {
    let mut flags = Vec::new();
    split(
        "-std=c++17 -O1 -g0 -pipe -Wfatal-errors -fvisibility=hidden -fvisibility-inlines-hidden",
        &mut flags,
    );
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
            let library = after(word, "-stdlib=");
            if !library.is_empty() {
                libcxx = library == "libc++";
            }
        }
    }
    libcxx
}

/// The C++ runtime to link, none when empty, as `cc` picks it: `CXXSTDLIB`
/// when set, else by host, else libc++ where the compiler uses it.
pub fn runtime(host: &Host, cxxstdlib: &Option<String>, libcxx: bool) -> String {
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
    cat(&[
        "quorvan needs a C++17 compiler (GCC 9+, Clang 10+, Apple clang or MSVC 2019+) \
         to build its core, and found none (tried ",
        tried,
        ").\n",
        install,
        ", or set CXX to a compiler.",
    ])
}
