//! The build script's choices, checked for every compiler family and host
//! on any machine: the flags each family gets (and that the compilers here
//! take them), the C++ runtime each host links, and how the environment
//! names the tools. MSVC cannot run here, so its command line is built by
//! `cc` exactly as on an MSVC host and given to clang-cl, which must take
//! every flag.

#[allow(dead_code)]
#[path = "../buildscript/compiler.rs"]
mod compiler;
#[allow(dead_code)]
#[path = "../buildscript/jobserver.rs"]
mod jobserver;
#[path = "../buildscript/msvc.rs"]
mod msvc;

use std::path::{Path, PathBuf};
use std::process::Command;

use compiler::{Family, Host, Runtime};

const LINUX: Host = Host {
    os: "linux",
    env: "gnu",
    vendor: "unknown",
    arch: "x86_64",
};
const LINUX_ARM: Host = Host {
    os: "linux",
    env: "gnu",
    vendor: "unknown",
    arch: "aarch64",
};
const MACOS_ARM: Host = Host {
    os: "macos",
    env: "",
    vendor: "apple",
    arch: "aarch64",
};
const MACOS_X86: Host = Host {
    os: "macos",
    env: "",
    vendor: "apple",
    arch: "x86_64",
};
const MINGW: Host = Host {
    os: "windows",
    env: "gnu",
    vendor: "pc",
    arch: "x86_64",
};
const MSVC: Host = Host {
    os: "windows",
    env: "msvc",
    vendor: "pc",
    arch: "x86_64",
};
const FREEBSD: Host = Host {
    os: "freebsd",
    env: "",
    vendor: "unknown",
    arch: "x86_64",
};

const GNU_COMMON: &[&str] = &[
    "-std=c++17",
    "-O1",
    "-g0",
    "-pipe",
    "-fvisibility=hidden",
    "-fvisibility-inlines-hidden",
];

fn gnu_command(host: Host, deployment_target: Option<&str>) -> Vec<String> {
    let mut flags = compiler::standard_and_optimisation().to_vec();
    flags.extend(compiler::compile_flags(
        Family::Gnu,
        host,
        deployment_target,
    ));
    flags
}

#[test]
fn each_family_and_host_gets_its_flags() {
    // family | host | MACOSX_DEPLOYMENT_TARGET | flags beyond GNU_COMMON (GNU) or all flags (MSVC)
    let cases: &[(Family, Host, Option<&str>, &[&str])] = &[
        (Family::Gnu, LINUX, None, &["-fPIC"]),
        (Family::Gnu, LINUX_ARM, None, &["-fPIC"]),
        (Family::Gnu, FREEBSD, None, &["-fPIC"]),
        (
            Family::Gnu,
            MACOS_ARM,
            None,
            &["-fPIC", "-mmacosx-version-min=11.0"],
        ),
        (
            Family::Gnu,
            MACOS_X86,
            None,
            &["-fPIC", "-mmacosx-version-min=10.12"],
        ),
        (
            Family::Gnu,
            MACOS_ARM,
            Some("13.1"),
            &["-fPIC", "-mmacosx-version-min=13.1"],
        ),
        // Windows code needs no -fPIC.
        (Family::Gnu, MINGW, None, &[]),
        (
            Family::Msvc,
            MSVC,
            None,
            &["/EHsc", "/permissive-", "/utf-8"],
        ),
        (
            Family::ClangCl,
            MSVC,
            None,
            &["/EHsc", "/permissive-", "/utf-8"],
        ),
    ];
    for &(family, host, deployment_target, extra) in cases {
        let got = if family == Family::Gnu {
            gnu_command(host, deployment_target)
        } else {
            compiler::compile_flags(family, host, deployment_target)
        };
        let mut want: Vec<&str> = if family == Family::Gnu {
            GNU_COMMON.to_vec()
        } else {
            Vec::new()
        };
        want.extend(extra);
        assert_eq!(
            got, want,
            "{family:?} on {host:?} with deployment target {deployment_target:?}"
        );
    }
}

#[test]
fn each_host_links_its_cxx_runtime() {
    let shared = |name: &str| Runtime::Shared(name.into());
    let static_ = |name: &str| Runtime::Static(name.into());
    // host | CXXSTDLIB | compiler uses libc++ | runtime
    let cases: &[(Host, Option<&str>, bool, Runtime)] = &[
        (LINUX, None, false, shared("stdc++")),
        (LINUX, None, true, shared("c++")),
        (LINUX, Some("c++"), false, shared("c++")),
        (LINUX, Some(""), false, Runtime::Implicit),
        (MACOS_ARM, None, false, shared("c++")),
        (FREEBSD, None, false, shared("c++")),
        // MinGW: linked in, so the compiler loads the macro with no MinGW DLL.
        (MINGW, None, false, static_("stdc++")),
        (MINGW, None, true, static_("c++")),
        (MSVC, None, false, Runtime::Implicit),
        (MSVC, Some("stdc++"), false, Runtime::Implicit),
    ];
    for (host, stdlib, libcxx, want) in cases {
        assert_eq!(
            &compiler::runtime(*host, *stdlib, *libcxx),
            want,
            "{host:?} with CXXSTDLIB {stdlib:?}, libc++ {libcxx}"
        );
    }
}

#[test]
fn tools_are_named_as_cc_names_them() {
    assert_eq!(
        compiler::variable_names("CXX", "x86_64-unknown-linux-gnu"),
        [
            "CXX_x86_64-unknown-linux-gnu",
            "CXX_x86_64_unknown_linux_gnu",
            "HOST_CXX",
            "CXX"
        ]
    );
    fn no_file(_: &str) -> bool {
        false
    }
    fn llvm_clang(path: &str) -> bool {
        path == "C:/Program Files/LLVM/bin/clang++.exe"
    }
    type Case = (&'static str, fn(&str) -> bool, &'static [&'static str]);
    // value | which files exist | command
    let cases: &[Case] = &[
        ("g++", no_file, &["g++"]),
        ("sccache c++", no_file, &["sccache", "c++"]),
        ("ccache  g++ -m64", no_file, &["ccache", "g++", "-m64"]),
        // A path with spaces that exists is the program itself.
        (
            "C:/Program Files/LLVM/bin/clang++.exe",
            llvm_clang,
            &["C:/Program Files/LLVM/bin/clang++.exe"],
        ),
    ];
    for &(value, is_file, want) in cases {
        assert_eq!(compiler::split_command(value, is_file), want, "{value:?}");
    }
    // RUSTC_WRAPPER | compiler | wraps it
    let wrappers = [
        ("sccache", "c++", true),
        ("/usr/bin/sccache", "g++", true),
        ("C:/tools/SCCACHE.EXE", "c++", true),
        ("sccache", "sccache", false),
        ("/usr/bin/ccache", "c++", false),
        ("", "c++", false),
    ];
    for (wrapper, program, want) in wrappers {
        assert_eq!(
            compiler::wraps_cxx(wrapper, program),
            want,
            "{wrapper:?} around {program:?}"
        );
    }
}

#[test]
fn the_jobserver_is_found_in_cargo_makeflags() {
    use jobserver::Auth;
    // CARGO_MAKEFLAGS | jobserver
    let cases = [
        (
            "-j --jobserver-fds=9,11 --jobserver-auth=9,11",
            Some(Auth::Fds("9", "11")),
        ),
        ("-j8 --jobserver-fds=3,4", Some(Auth::Fds("3", "4"))),
        (
            "-j --jobserver-auth=fifo:/tmp/GMfifo8134",
            Some(Auth::Fifo("/tmp/GMfifo8134")),
        ),
        (
            "--jobserver-auth=3,4 --jobserver-auth=fifo:/tmp/f",
            Some(Auth::Fifo("/tmp/f")),
        ),
        ("-j1", None),
        ("--jobserver-auth=x,4", None),
        ("", None),
    ];
    for (makeflags, want) in cases {
        assert_eq!(jobserver::parse_makeflags(makeflags), want, "{makeflags:?}");
    }
}

#[test]
fn no_compiler_message_says_how_to_get_one() {
    let tried = ["c++".to_string(), "g++".to_string(), "clang++".to_string()];
    // host | what the message must tell
    let cases = [
        (LINUX, "apt install g++"),
        (MACOS_ARM, "xcode-select --install"),
        (MSVC, "Visual Studio's C++ build tools"),
        (MINGW, "MinGW-w64"),
    ];
    for (host, hint) in cases {
        let message = compiler::no_compiler_message(host, &tried);
        assert!(message.contains(hint), "{host:?}: {message}");
        assert!(message.contains("tried c++, g++, clang++"), "{message}");
        assert!(message.lines().count() <= 2, "{message}");
    }
}

/// A small C++17 file that includes nothing, so any compiler mode can build it.
fn header_free_source(dir: &Path) -> PathBuf {
    let source = dir.join("probe.cpp");
    std::fs::write(
        &source,
        "namespace probe { inline constexpr int kAnswer = 42; }\n\
         int probe_answer() noexcept { if constexpr (probe::kAnswer > 0) return probe::kAnswer; }\n",
    )
    .unwrap();
    source
}

fn scratch(name: &str) -> PathBuf {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join(name);
    std::fs::create_dir_all(&dir).unwrap();
    dir
}

fn available(program: &str) -> bool {
    Command::new(program)
        .arg("--version")
        .output()
        .is_ok_and(|o| o.status.success())
}

/// Runs `command` and fails on an error exit or on any diagnostic, so that a
/// flag the compiler ignores with a warning counts as refused.
fn assert_quiet(mut command: Command) {
    let output = command
        .output()
        .unwrap_or_else(|e| panic!("cannot run {command:?}: {e}"));
    let stderr = String::from_utf8_lossy(&output.stderr);
    assert!(
        output.status.success()
            && stderr.trim().is_empty()
            && String::from_utf8_lossy(&output.stdout).trim().is_empty(),
        "{command:?} exited with {}:\n{stderr}{}",
        output.status,
        String::from_utf8_lossy(&output.stdout)
    );
}

/// Compilers that must be here; the test command installs them.
fn required(program: &str) -> bool {
    let here = available(program);
    assert!(
        here || std::env::var_os("QUORVAN_REQUIRE_COMPILERS").is_none(),
        "{program} is required but missing"
    );
    if !here {
        eprintln!("note: {program} not found; its part of this test is skipped");
    }
    here
}

#[test]
fn gcc_and_clang_take_every_gnu_flag() {
    let dir = scratch("gnu-flags");
    let source = header_free_source(&dir);
    // compiler | extra arguments (a target for the macOS flags) | host
    let cases: &[(&str, &[&str], Host)] = &[
        ("g++", &[], LINUX),
        ("clang++", &[], LINUX),
        (
            "clang++",
            &["--target=arm64-apple-macos11", "-stdlib=libc++"],
            MACOS_ARM,
        ),
        ("clang++", &["--target=x86_64-w64-windows-gnu"], MINGW),
    ];
    for &(program, extra, host) in cases {
        if !required(program) {
            continue;
        }
        let mut command = Command::new(program);
        command
            .args(extra)
            .args(gnu_command(host, None))
            .arg("-Werror")
            .arg("-c")
            .arg(&source)
            .arg("-o")
            .arg(dir.join("probe.o"));
        assert_quiet(command);
    }
}

/// clang-cl: on PATH, or beside the clang that is.
fn clang_cl() -> Option<PathBuf> {
    if available("clang-cl") {
        return Some("clang-cl".into());
    }
    let clang = Command::new("clang")
        .arg("-print-prog-name=clang")
        .output()
        .ok()?;
    let clang = PathBuf::from(String::from_utf8(clang.stdout).ok()?.trim());
    let beside = std::fs::canonicalize(which(&clang)?)
        .ok()?
        .with_file_name("clang-cl");
    beside.is_file().then_some(beside)
}

fn which(program: &Path) -> Option<PathBuf> {
    if program.is_absolute() {
        return Some(program.to_path_buf());
    }
    std::env::split_paths(&std::env::var_os("PATH")?)
        .map(|dir| dir.join(program))
        .find(|p| p.is_file())
}

#[test]
fn msvc_command_line_is_built_by_cc_and_taken_by_clang_cl() {
    let dir = scratch("msvc-flags");
    let clang_cl = clang_cl();
    let compiler = clang_cl.clone().unwrap_or_else(|| "clang-cl".into());
    // What an MSVC host's build script does, with the compiler named.
    let mut build = cc::Build::new();
    build
        .target("x86_64-pc-windows-msvc")
        .host("x86_64-pc-windows-msvc")
        .compiler(&compiler)
        .out_dir(&dir)
        .cargo_metadata(false);
    let family = msvc::configure(&mut build, MSVC).expect("cc drives clang-cl");
    assert_eq!(family, Family::ClangCl);
    let tool = build.try_get_compiler().unwrap();
    let args: Vec<String> = tool
        .args()
        .iter()
        .map(|a| a.to_string_lossy().into_owned())
        .collect();
    for flag in [
        "-std:c++17",
        "-O2",
        "-W4",
        "/EHsc",
        "/permissive-",
        "/utf-8",
        "-MD",
    ] {
        let count = args.iter().filter(|a| *a == flag).count();
        assert_eq!(count, 1, "{flag} given {count} times in {args:?}");
    }
    for a in &args {
        assert!(
            !a.starts_with("-W") || a == "-W4",
            "second warning level or GNU flag {a} in {args:?}"
        );
        assert!(!a.starts_with("/W"), "second warning level {a} in {args:?}");
        assert!(
            !a.starts_with("-f") && !a.starts_with("-std="),
            "GNU flag {a} in {args:?}"
        );
    }

    if clang_cl.is_none() && !required("clang-cl") {
        return;
    }
    let source = header_free_source(&dir);
    let mut command = Command::new(&compiler);
    command
        .args(&args)
        .arg("/WX")
        .arg("-Werror=unused-command-line-argument")
        .arg("-Werror=unknown-argument");
    // After `--`, a path beginning with `/` is no option.
    command
        .arg("/c")
        .arg(format!("/Fo{}", dir.join("probe.obj").display()))
        .arg("--")
        .arg(&source);
    let output = command.output().unwrap();
    let stdout = String::from_utf8_lossy(&output.stdout);
    assert!(
        output.status.success(),
        "clang-cl refused cc's MSVC command line {args:?}:\n{stdout}{}",
        String::from_utf8_lossy(&output.stderr)
    );
}
