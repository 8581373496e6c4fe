//! The C++ compiler that builds the core: its family, the flags each family
//! gets, and the C++ runtime each host links.
//!
//! Everything here is a plain function of the family and the host, so the
//! tests can check every family's command line, MSVC's included, on any
//! machine.

/// A compiler family, as the flags it takes tell them apart. GCC, Clang
/// and Apple clang all take the GNU driver's flags; the one difference
/// between them that matters here, the macOS deployment target, belongs to
/// the host. The compiler's version is checked by the core itself
/// (`core/portable.h`), which stops with a short message on one too old.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub enum Family {
    /// GCC, Clang and Apple clang, called directly.
    Gnu,
    /// `cl.exe`, driven through the `cc` crate.
    Msvc,
    /// clang in MSVC mode, driven through the `cc` crate like `cl.exe`.
    ClangCl,
}

/// The machine the macro runs on, which is the machine the core is built
/// for: a proc macro is always compiled for the host. The fields are cargo's
/// `CARGO_CFG_TARGET_*` values.
#[derive(Clone, Copy, Debug)]
pub struct Host<'a> {
    pub os: &'a str,
    pub env: &'a str,
    pub vendor: &'a str,
    pub arch: &'a str,
}

/// The language standard, spelled `-std=c++17` by GCC and Clang; `cc` spells
/// it for MSVC.
pub const STANDARD: &str = "c++17";

/// The core is built optimised whatever the profile, since it runs inside
/// every build of every crate that uses the macros. -O1 compiles faster
/// than -O2 and converts huge literals as fast (bench/core/run).
pub const OPT_LEVEL: u32 = 1;

/// The oldest compilers that build the core, named in the messages.
pub const SUPPORTED: &str = "GCC 9+, Clang 10+, Apple clang or MSVC 2019+";

/// The standard and the optimisation level as GCC and Clang spell them,
/// for the hosts that call the compiler directly. On MSVC hosts `cc` spells
/// both from `STANDARD` and its optimisation level.
pub fn standard_and_optimisation() -> Vec<String> {
    vec![format!("-std={STANDARD}"), format!("-O{OPT_LEVEL}")]
}

/// The flags of every compile of the core beyond the standard and the
/// optimisation level, before the user's `CXXFLAGS`.
///
/// MSVC and clang-cl are driven through `cc`, which already gives `-nologo`,
/// the runtime (`-MD`), `-O2`, `-std:c++17` and the warning level (`-W4`), so
/// theirs are only what `cc` does not give: C++ exceptions with cleanup
/// (`/EHsc`; without it an exception turned into a status would unwind
/// without destructors), standard conformance and UTF-8 sources.
pub fn compile_flags(family: Family, host: Host, deployment_target: Option<&str>) -> Vec<String> {
    let listed: &[&str] = match family {
        // Only the C entry is exported from the macro's shared library. No
        // warning flags: they cost compile time, the build script's output
        // is shown only when it fails, and the test builds already hold the
        // core to every warning as an error.
        Family::Gnu => &[
            "-g0",
            // No temporary assembly file between the compiler and assembler.
            "-pipe",
            "-fvisibility=hidden",
            "-fvisibility-inlines-hidden",
        ],
        Family::Msvc | Family::ClangCl => &["/EHsc", "/permissive-", "/utf-8"],
    };
    let mut flags: Vec<String> = Vec::new();
    for flag in listed {
        flags.push(flag.to_string());
    }
    if family == Family::Gnu {
        // The core ends up in a shared library, which on ELF and Mach-O needs
        // position-independent code; Windows code needs no flag.
        if host.os != "windows" {
            flags.push("-fPIC".to_string());
        }
        if host.os == "macos" {
            let version = deployment_target.unwrap_or(default_macos_deployment_target(host));
            flags.push(format!("-mmacosx-version-min={version}"));
        }
    }
    flags
}

/// rustc's own default when `MACOSX_DEPLOYMENT_TARGET` is unset, so the core's
/// objects are never newer than the library they are linked into.
fn default_macos_deployment_target(host: Host) -> &'static str {
    if host.arch == "aarch64" {
        "11.0"
    } else {
        "10.12"
    }
}

/// How the C++ runtime reaches the macro's shared library.
#[derive(Clone, Debug, PartialEq, Eq)]
pub enum Runtime {
    /// Linked dynamically by name: the host has it wherever it has the compiler.
    Shared(String),
    /// Linked statically from the compiler's own library directory: a MinGW
    /// host's compiler must load the macro with no MinGW DLL on its path.
    Static(String),
    /// The linker adds it by itself (MSVC).
    Implicit,
}

/// The C++ runtime of `host`. `stdlib` is the user's `CXXSTDLIB`, which
/// names another library (or none, when empty); `libcxx` says the compiler
/// uses libc++ where libstdc++ is the rule (llvm-mingw, `-stdlib=libc++`).
pub fn runtime(host: Host, stdlib: Option<&str>, libcxx: bool) -> Runtime {
    if host.env == "msvc" {
        return Runtime::Implicit;
    }
    let name = match stdlib {
        Some("") => return Runtime::Implicit,
        Some(name) => name,
        None if libcxx || host.vendor == "apple" || matches!(host.os, "freebsd" | "openbsd") => {
            "c++"
        }
        None => "stdc++",
    };
    if host.os == "windows" {
        Runtime::Static(name.into())
    } else {
        Runtime::Shared(name.into())
    }
}

/// The compiler named by a `CXX`-style variable: a program and its leading
/// arguments. A value that is an existing file is the program itself (a
/// path may hold spaces); otherwise words split on whitespace, so a wrapper
/// (`sccache c++`, `ccache g++`) and flags (`g++ -m64`) come along.
pub fn split_command(value: &str, is_file: fn(&str) -> bool) -> Vec<String> {
    if is_file(value) {
        return vec![value.to_string()];
    }
    words(value)
}

/// `value` split on whitespace, as `CXXFLAGS` is.
pub fn words(value: &str) -> Vec<String> {
    let mut words = Vec::new();
    for word in value.split_whitespace() {
        words.push(word.to_string());
    }
    words
}

/// The variables read for `name`, most specific first, as `cc` reads them
/// for a build on the host: `CXX_x86_64-unknown-linux-gnu`,
/// `CXX_x86_64_unknown_linux_gnu`, `HOST_CXX`, `CXX`.
pub fn variable_names(name: &str, target: &str) -> [String; 4] {
    let mut underscored = String::new();
    for c in target.chars() {
        underscored.push(if c == '-' || c == '.' { '_' } else { c });
    }
    [
        format!("{name}_{target}"),
        format!("{name}_{underscored}"),
        format!("HOST_{name}"),
        name.to_string(),
    ]
}

/// Compilers tried, in order, when no variable names one.
pub const DEFAULT_COMPILERS: [&str; 3] = ["c++", "g++", "clang++"];

/// What to print, and nothing else, when no C++ compiler can be found.
pub fn no_compiler_message(host: Host, tried: &[String]) -> String {
    let install = match (host.os, host.env) {
        ("macos", _) => "Install Xcode's command-line tools (`xcode-select --install`)",
        ("windows", "msvc") => {
            "Install Visual Studio's C++ build tools (\"Desktop development with C++\")"
        }
        ("windows", _) => "Install MinGW-w64's g++ (in MSYS2: `pacman -S mingw-w64-x86_64-gcc`)",
        _ => "Install one (e.g. `apt install g++` or `dnf install gcc-c++`)",
    };
    let mut tried_list = String::new();
    for (i, name) in tried.iter().enumerate() {
        if i > 0 {
            tried_list.push_str(", ");
        }
        tried_list.push_str(name);
    }
    format!(
        "quorvan needs a C++17 compiler ({SUPPORTED}) to build its core, and found none \
         (tried {tried_list}).\n{install}, or set CXX to a compiler."
    )
}

/// Whether `RUSTC_WRAPPER` also wraps the C++ compiler: a cache that knows
/// C++ (sccache and its kin), and not already the compiler's own wrapper.
pub fn wraps_cxx(wrapper: &str, program: &str) -> bool {
    let wrapper = file_stem(wrapper).to_ascii_lowercase();
    let caches_cxx = matches!(wrapper.as_str(), "sccache" | "cachepot" | "buildcache");
    caches_cxx && wrapper != file_stem(program).to_ascii_lowercase()
}

fn file_stem(path: &str) -> &str {
    match std::path::Path::new(path).file_stem() {
        Some(stem) => stem.to_str().unwrap_or(""),
        None => "",
    }
}
