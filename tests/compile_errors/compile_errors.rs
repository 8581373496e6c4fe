//! Refused invocations, checked through the real compiler.
//!
//! Fixture crates in this harness's folder: `compile_fail` (edition 2021)
//! has one binary per theme, `compile_fail_2015` and `compile_fail_2024`
//! one binary each with a refusal of every message
//! in those editions. Each line that must fail carries its expectation as a
//! trailing comment:
//!
//! ```text
//! let _ = quorvan::bytes!(5 6); //~ ERROR col 31-32: unexpected token
//! let _ = via!("5"); //~ ERROR line 8 col 28-30: expected integer literal
//! ```
//!
//! Columns are those of the compiler's JSON diagnostics for the error's
//! primary span: 1-based, the end exclusive. The line is the comment's own
//! unless given (an error can point into a `macro_rules!` body). Each crate
//! is checked once with `--message-format=json --keep-going`, and every
//! binary must report exactly its expected errors, no fewer and no more.
//! Two libraries must build with no diagnostic at all: `no_std`, and
//! `constant_items`, whose typed items, array lengths and patterns
//! fail to build when an array has the wrong length (kept apart so that
//! every other test still builds and reports the rows it fails).
//!
//! The harness only reads the compiler's output, so this machine's compiler
//! builds it whichever compiler builds the fixture crates: by default the
//! one cargo runs, and with `QUORVAN_FIXTURE_RUSTC=PATH` another (another
//! host's, in scripts/foreign-host-tests), into `QUORVAN_FIXTURE_TARGET_DIR`.

use std::collections::{BTreeMap, BTreeSet};
use std::fmt;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::OnceLock;

use serde_json::Value;

/// One error as the compiler reported it, or as a fixture expects it.
#[derive(Debug, Clone, PartialEq, Eq, PartialOrd, Ord)]
struct Error {
    line: u64,
    column_start: u64,
    column_end: u64,
    message: String,
}

impl fmt::Display for Error {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(
            f,
            "line {} col {}-{}: {}",
            self.line, self.column_start, self.column_end, self.message
        )
    }
}

/// What one target of the fixture crate produced.
#[derive(Default)]
struct Report {
    errors: Vec<Error>,
    /// Every diagnostic of the target, errors or not, as the compiler renders it.
    rendered: Vec<String>,
}

/// A fixture crate, by its directory beside this test.
#[derive(Clone, Copy)]
enum Fixture {
    /// Edition 2021: one binary per theme.
    Themes,
    Edition2015,
    Edition2024,
    /// A `no_std` library.
    NoStd,
    /// Typed items, array lengths and patterns, checked at compile time.
    ConstantItems,
}

impl Fixture {
    /// The crate's directory in this harness's folder.
    fn name(self) -> &'static str {
        match self {
            Fixture::Themes => "compile_fail",
            Fixture::Edition2015 => "compile_fail_2015",
            Fixture::Edition2024 => "compile_fail_2024",
            Fixture::NoStd => "no_std",
            Fixture::ConstantItems => "constant_items",
        }
    }

    /// A file of the crate as a failure names it: relative to the
    /// repository, so it can be opened from where cargo runs.
    fn file(self, relative: &str) -> String {
        format!("tests/compile_errors/{}/{relative}", self.name())
    }

    fn dir(self) -> PathBuf {
        let dir = Path::new(env!("CARGO_MANIFEST_DIR")).join(self.name());
        assert!(
            dir.join("Cargo.toml").is_file(),
            "no fixture crate {}",
            dir.display()
        );
        dir
    }

    /// The crate, checked once for all its targets.
    fn checked(self) -> &'static Checked {
        static CHECKED: [OnceLock<Checked>; 5] = [const { OnceLock::new() }; 5];
        CHECKED[self as usize].get_or_init(|| run_cargo_check(self))
    }
}

/// A fixture crate's targets, as the compiler reported them.
struct Checked {
    /// Keyed by the target's source file, relative to the fixture crate.
    reports: BTreeMap<String, Report>,
    /// Source files of the targets that cargo built or found fresh.
    built: BTreeSet<String>,
    stderr: String,
}

/// Where the fixture crates are built: `QUORVAN_FIXTURE_TARGET_DIR`, or the
/// target directory that tests/long_literals builds its scratch crate in
/// too, so that every crate depending on quorvan shares one build of it
/// (the crate's own tests build it apart: cargo keys a package's build by
/// its path from the workspace's root). Never the target directory this
/// harness is built in, whose lock the outer cargo may hold.
fn fixture_target_dir() -> PathBuf {
    std::env::var_os("QUORVAN_FIXTURE_TARGET_DIR")
        .map(PathBuf::from)
        .unwrap_or_else(|| Path::new(env!("CARGO_TARGET_TMPDIR")).join("dependents"))
}

fn run_cargo_check(fixture: Fixture) -> Checked {
    let cargo = std::env::var_os("CARGO").unwrap_or_else(|| "cargo".into());
    // With no target named, `cargo check` checks the library and the
    // binaries, whichever the crate has.
    let mut command = Command::new(cargo);
    command
        .args(["check", "--message-format=json", "--keep-going"])
        .arg("--manifest-path")
        .arg(fixture.dir().join("Cargo.toml"))
        .arg("--target-dir")
        .arg(fixture_target_dir())
        .env_remove("CARGO_TARGET_DIR");
    if let Some(rustc) = std::env::var_os("QUORVAN_FIXTURE_RUSTC") {
        command.env("RUSTC", rustc);
    }
    let output = command.output().expect("cannot run cargo");
    let stdout = String::from_utf8_lossy(&output.stdout);
    let stderr = String::from_utf8_lossy(&output.stderr).into_owned();

    let mut reports: BTreeMap<String, Report> = BTreeMap::new();
    let mut built = BTreeSet::new();
    for line in stdout.lines().filter(|l| l.starts_with('{')) {
        let record: Value =
            serde_json::from_str(line).unwrap_or_else(|e| panic!("{e} in cargo output: {line}"));
        let Some(target) = record.get("target") else {
            continue;
        };
        let source = target["src_path"].as_str().unwrap_or_default();
        let relative = Path::new(source)
            .strip_prefix(fixture.dir())
            .unwrap_or(Path::new(source))
            .to_string_lossy()
            .into_owned();
        if record["reason"] == "compiler-artifact" {
            built.insert(relative);
            continue;
        }
        let Some(message) = record.get("message") else {
            continue;
        };
        if record["reason"] != "compiler-message" {
            continue;
        }
        let report = reports.entry(relative).or_default();
        report
            .rendered
            .push(message["rendered"].as_str().unwrap_or_default().to_owned());
        if message["level"] == "error" {
            report.errors.extend(errors_of(message));
        }
    }
    Checked {
        reports,
        built,
        stderr,
    }
}

/// The error a compiler message states at each of its primary spans.
fn errors_of(message: &Value) -> Vec<Error> {
    let text = message["message"].as_str().unwrap_or_default();
    if text.starts_with("aborting due to") {
        return Vec::new();
    }
    let primary: Vec<Error> = message["spans"]
        .as_array()
        .into_iter()
        .flatten()
        .filter(|span| span["is_primary"] == true)
        .map(|span| Error {
            line: span["line_start"].as_u64().unwrap_or(0),
            column_start: span["column_start"].as_u64().unwrap_or(0),
            column_end: span["column_end"].as_u64().unwrap_or(0),
            message: text.to_owned(),
        })
        .collect();
    if primary.is_empty() {
        // An error with no place in the source is unexpected by any fixture.
        return vec![Error {
            line: 0,
            column_start: 0,
            column_end: 0,
            message: text.to_owned(),
        }];
    }
    primary
}

/// The errors that the `//~ ERROR` comments of a fixture expect.
fn expected_errors(source: &str) -> Result<Vec<Error>, String> {
    let mut expected = Vec::new();
    for (index, line) in source.lines().enumerate() {
        let Some((_, expectation)) = line.split_once("//~ ERROR ") else {
            continue;
        };
        let bad = || {
            format!(
                "line {}: cannot read expectation `{expectation}`",
                index + 1
            )
        };
        let (place, message) = expectation.split_once(": ").ok_or_else(bad)?;
        let mut words = place.split_whitespace();
        let mut line_number = index as u64 + 1;
        let mut columns = None;
        while let Some(word) = words.next() {
            let value = words.next().ok_or_else(bad)?;
            match word {
                "line" => line_number = value.parse().map_err(|_| bad())?,
                "col" => columns = value.split_once('-'),
                _ => return Err(bad()),
            }
        }
        let (start, end) = columns.ok_or_else(bad)?;
        expected.push(Error {
            line: line_number,
            column_start: start.parse().map_err(|_| bad())?,
            column_end: end.parse().map_err(|_| bad())?,
            message: message.trim_end().to_owned(),
        });
    }
    Ok(expected)
}

/// Differences between two sorted lists, as (missing, unexpected).
fn difference(expected: &[Error], actual: &[Error]) -> (Vec<Error>, Vec<Error>) {
    let mut unexpected = actual.to_vec();
    let mut missing = Vec::new();
    for error in expected {
        match unexpected.iter().position(|e| e == error) {
            Some(found) => {
                unexpected.remove(found);
            }
            None => missing.push(error.clone()),
        }
    }
    (missing, unexpected)
}

/// Checks the binary of `fixture` whose source is `relative`, a path inside
/// the fixture crate.
fn check_binary(fixture: Fixture, relative: &str) {
    let file = fixture.file(relative);
    let source = std::fs::read_to_string(fixture.dir().join(relative))
        .unwrap_or_else(|e| panic!("cannot read {file}: {e}"));
    let mut expected = expected_errors(&source).unwrap_or_else(|e| panic!("{file}: {e}"));
    assert!(!expected.is_empty(), "{file} expects no error");
    expected.sort();

    let checked = fixture.checked();
    let empty = Report::default();
    let report = checked.reports.get(relative).unwrap_or(&empty);
    let mut actual = report.errors.clone();
    actual.sort();

    let (missing, unexpected) = difference(&expected, &actual);
    if missing.is_empty() && unexpected.is_empty() {
        return;
    }
    let list = |errors: &[Error]| {
        errors
            .iter()
            .map(|e| format!("    {e}\n"))
            .collect::<String>()
    };
    panic!(
        "{file}: the compiler's errors differ from the expected ones\n\
         missing:\n{}unexpected:\n{}\n--- compiler output for {file} ---\n{}\n--- cargo stderr ---\n{}",
        list(&missing),
        list(&unexpected),
        report.rendered.join(""),
        checked.stderr
    );
}

macro_rules! themes {
    ($($theme:ident),* $(,)?) => {
        const THEMES: &[&str] = &[$(stringify!($theme)),*];
        $(
            #[test]
            fn $theme() {
                check_binary(Fixture::Themes, concat!("src/bin/", stringify!($theme), ".rs"));
            }
        )*
    };
}

themes! {
    end_of_input,
    not_a_literal,
    trailing_tokens,
    negative,
    leading_zeros,
    forwarding,
    empty_groups,
}

/// `::core` at the caller's span names the crate root in edition 2015, so
/// each refusal must resolve its path at the macro's own site.
#[test]
fn every_message_in_edition_2015() {
    check_binary(Fixture::Edition2015, "src/main.rs");
}

#[test]
fn every_message_in_edition_2024() {
    check_binary(Fixture::Edition2024, "src/main.rs");
}

#[test]
fn every_fixture_is_a_theme() {
    let mut files: Vec<String> = std::fs::read_dir(Fixture::Themes.dir().join("src/bin"))
        .expect("cannot list the fixtures")
        .map(|entry| entry.expect("cannot list the fixtures").path())
        .filter(|path| path.extension().is_some_and(|e| e == "rs"))
        .map(|path| path.file_stem().unwrap().to_string_lossy().into_owned())
        .collect();
    files.sort();
    let mut themes: Vec<String> = THEMES.iter().map(|t| t.to_string()).collect();
    themes.sort();
    assert_eq!(
        files, themes,
        "each fixture in src/bin needs its entry in `themes!`"
    );
}

/// Checks that the library of `fixture` builds with no diagnostic at all.
fn check_clean_library(fixture: Fixture) {
    let checked = fixture.checked();
    let file = fixture.file("src/lib.rs");
    let report = checked.reports.get("src/lib.rs");
    let rendered = report.map(|r| r.rendered.join("")).unwrap_or_default();
    assert!(
        rendered.is_empty(),
        "{file} must build cleanly:\n{rendered}"
    );
    // A library that never got checked would report nothing either.
    assert!(
        checked.built.contains("src/lib.rs"),
        "{file} was not checked; cargo stderr:\n{}",
        checked.stderr
    );
}

#[test]
fn no_std_library_builds_without_a_diagnostic() {
    check_clean_library(Fixture::NoStd);
}

#[test]
fn constant_items_have_their_types_and_values() {
    check_clean_library(Fixture::ConstantItems);
}

#[test]
fn expectations_are_read_as_written() {
    let source = "a //~ ERROR col 3-4: unexpected token\n\
                  b\n\
                  c //~ ERROR line 9 col 28-30: expected integer literal\n";
    let expected = expected_errors(source).unwrap();
    let want = [
        Error {
            line: 1,
            column_start: 3,
            column_end: 4,
            message: "unexpected token".into(),
        },
        Error {
            line: 9,
            column_start: 28,
            column_end: 30,
            message: "expected integer literal".into(),
        },
    ];
    assert_eq!(expected, want);
    // expectation, why it cannot be read
    for bad in [
        "x //~ ERROR col 3: m",
        "x //~ ERROR 3-4: m",
        "x //~ ERROR col 3-4 m",
        "x //~ ERROR row 2 col 3-4: m",
    ] {
        assert!(expected_errors(bad).is_err(), "read {bad:?}");
    }
}
