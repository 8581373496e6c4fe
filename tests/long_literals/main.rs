//! Literals far longer than any test file should hold, through the real
//! compiler: decimal literals long enough for the core's conversion by
//! halves (up to four times the length where it takes over), random and
//! structured (all nines, long runs of zeros and nines on either side of the
//! halves' split, where carries and borrows run furthest), and a hex literal
//! of the same size, each written into a scratch crate that prints its
//! arrays.
//! The expected bytes come from the digits by schoolbook arithmetic here,
//! which shares nothing with the core.
//!
//! Then inputs long or deep in other ways, in a scratch crate of their own:
//! a literal forwarded through hundreds of `macro_rules!` levels or inside
//! 100,000 undelimited groups expands as written in place, and 100,000
//! tokens after a literal are refused at the first of them, each error at
//! its line and column.

use std::fmt::Write;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::OnceLock;

/// Digits of a pseudo-random value, the first one not zero.
fn digits(radix: u32, count: usize, mut state: u64) -> String {
    let mut text = String::with_capacity(count);
    while text.len() < count {
        state = state
            .wrapping_mul(6364136223846793005)
            .wrapping_add(1442695040888963407);
        let digit = ((state >> 33) % u64::from(radix)) as u32;
        if text.is_empty() && digit == 0 {
            continue;
        }
        text.push(char::from_digit(digit, radix).unwrap());
    }
    text
}

/// The big-endian bytes of `digits` in `radix` (10 or 16): the value times
/// radix^k plus the next k digits, in 32-bit limbs, least significant first,
/// with radix^k at most 2^32.
fn big_endian(digits: &str, radix: u32) -> Vec<u8> {
    let k = if radix == 10 { 9 } else { 8 };
    let mut limbs: Vec<u32> = Vec::new();
    for piece in digits.as_bytes().chunks(k) {
        let piece = std::str::from_utf8(piece).unwrap();
        let factor = u64::from(radix).pow(piece.len() as u32);
        let mut carry = u64::from_str_radix(piece, radix).unwrap();
        for limb in &mut limbs {
            let x = u64::from(*limb) * factor + carry;
            *limb = x as u32;
            carry = x >> 32;
        }
        if carry != 0 {
            limbs.push(carry as u32);
        }
    }
    let mut bytes: Vec<u8> = limbs.iter().rev().flat_map(|l| l.to_be_bytes()).collect();
    let zeros = bytes.iter().take_while(|&&b| b == 0).count();
    bytes.drain(..zeros.min(bytes.len().saturating_sub(1)));
    bytes
}

/// `bytes` behind as many zero bytes as make `width` bytes.
fn at_width(bytes: Vec<u8>, width: usize) -> Vec<u8> {
    assert!(width >= bytes.len(), "{width} bytes cannot hold the value");
    let mut padded = vec![0; width - bytes.len()];
    padded.extend(bytes);
    padded
}

/// A scratch package `name` in the test's target folder, depending on
/// quorvan and on `more_dependencies`, lines of the manifest's
/// `[dependencies]`; its sources are the caller's to write, in `src`.
fn scratch_package(name: &str, more_dependencies: &str) -> PathBuf {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join(name);
    std::fs::create_dir_all(dir.join("src")).unwrap();
    std::fs::write(
        dir.join("Cargo.toml"),
        format!(
            "[package]\nname = \"{name}\"\nversion = \"0.0.0\"\nedition = \"2021\"\n\
             publish = false\n\n[dependencies]\nquorvan = {{ path = {:?} }}\n\
             {more_dependencies}\n[workspace]\n",
            env!("CARGO_MANIFEST_DIR")
        ),
    )
    .unwrap();
    dir
}

/// A program that prints, one line each, the arrays of `invocations` in hex,
/// after `items` (macros and attributes it uses).
fn printing_main<'a>(items: &str, invocations: impl IntoIterator<Item = &'a String>) -> String {
    let mut main = format!("{items}\nfn main() {{\n");
    for invocation in invocations {
        writeln!(
            main,
            "    println!(\"{{}}\", {invocation}.iter().map(|b| format!(\"{{b:02x}}\")).collect::<String>());"
        )
        .unwrap();
    }
    main.push_str("}\n");
    main
}

/// A crate whose binary prints, one line each, the arrays of `invocations`
/// in hex.
fn scratch_crate(invocations: &[String]) -> PathBuf {
    let dir = scratch_package("long-literals", "");
    std::fs::write(dir.join("src/main.rs"), printing_main("", invocations)).unwrap();
    dir
}

fn hex(bytes: &[u8]) -> String {
    bytes.iter().map(|b| format!("{b:02x}")).collect()
}

/// Equal hex texts, or their lengths and where they first differ, not the
/// texts whole.
fn difference(expected: &str, got: &str) -> Option<String> {
    if expected == got {
        return None;
    }
    let at = expected
        .bytes()
        .zip(got.bytes())
        .take_while(|(a, b)| a == b)
        .count();
    let around = |text: &str| {
        text.get(at..(at + 16).min(text.len()))
            .unwrap_or("")
            .to_owned()
    };
    Some(format!(
        "expected {} bytes, got {}; first difference at byte {}: expected {}, got {}",
        expected.len() / 2,
        got.len() / 2,
        at / 2,
        around(expected),
        around(got)
    ))
}

/// `runs` of (digit, count), one after another.
fn runs(runs: &[(char, usize)]) -> String {
    runs.iter()
        .flat_map(|&(digit, count)| std::iter::repeat(digit).take(count))
        .collect()
}

#[test]
fn long_decimal_and_hex_literals_expand_exactly() {
    let decimal = digits(10, 60_000, 1);
    let hex_digits = digits(16, 60_000, 2);
    // The widths are stated, not worked out: the 60,003 hex digits written,
    // three of them leading zeros, make 30,002 bytes.
    let mut wanted = vec![
        (
            format!("quorvan::bytesmin!({decimal})"),
            big_endian(&decimal, 10),
        ),
        (
            format!("quorvan::bytes!({decimal}u128)"),
            big_endian(&decimal, 10),
        ),
        (
            format!("quorvan::bytes!(0x000{hex_digits})"),
            at_width(big_endian(&hex_digits, 16), 30_002),
        ),
    ];
    // The halves split a literal near its middle: runs that cross it, and a
    // value that fills every limb of every piece.
    let structured = [
        runs(&[('9', 19_477)]),
        runs(&[('9', 60_000)]),
        runs(&[('1', 1), ('0', 59_999)]),
        runs(&[('9', 30_000), ('0', 30_000)]),
        runs(&[('1', 1), ('0', 29_999), ('9', 30_000)]),
        runs(&[('9', 20_000), ('0', 20_000), ('9', 20_000)]),
    ];
    for literal in &structured {
        wanted.push((
            format!("quorvan::bytesmin!({literal})"),
            big_endian(literal, 10),
        ));
    }
    let invocations: Vec<String> = wanted.iter().map(|(call, _)| call.clone()).collect();
    let output = Command::new(env!("CARGO"))
        .args(["run", "--quiet", "--offline", "--target-dir"])
        .arg(dependents_target_dir())
        .current_dir(scratch_crate(&invocations))
        .env_remove("CARGO_TARGET_DIR")
        .output()
        .expect("cargo runs");
    let stdout = String::from_utf8_lossy(&output.stdout);
    assert!(
        output.status.success(),
        "the scratch crate failed:\n{}",
        String::from_utf8_lossy(&output.stderr)
    );
    let lines: Vec<&str> = stdout.lines().collect();
    assert_eq!(lines.len(), wanted.len());
    let mut wrong = Vec::new();
    for ((call, bytes), got) in wanted.iter().zip(&lines) {
        let name = &call[..call.find('(').unwrap() + 12];
        let digits = call.len() - call.find('(').unwrap() - 2;
        if let Some(why) = difference(&hex(bytes), got) {
            wrong.push(format!("{name}... ({digits} characters): {why}"));
        }
    }
    assert!(wrong.is_empty(), "{}", wrong.join("\n"));
}

/// Levels of `macro_rules!` forwarding an `expr`, each wrapping the literal
/// in one more undelimited group: past the compiler's default recursion
/// limit, which the scratch crate raises as a user's crate may.
const MACRO_LEVELS: usize = 256;
/// Undelimited groups around a literal, made by `nest!` (the fixture crate
/// `nested_groups`, beside this file): deep enough that flattening them by recursion
/// overflows the compiler's stack, as 30,000 may not.
const GROUP_DEPTH: usize = 100_000;
/// Tokens after a literal, of which the bridge copies only those the reader
/// looks at (a copy of them all would cost time, which `bench/huge-inputs`
/// measures, not the place of the error).
const TRAILING_TOKENS: usize = 100_000;

/// Deep and long inputs that expand: each invocation and its array in hex.
fn deep_expansions() -> Vec<(String, &'static str)> {
    vec![
        (format!("level{MACRO_LEVELS}!(bytes, 0x0001)"), "0001"),
        (format!("level{MACRO_LEVELS}!(bytesmin, 0x0001)"), "01"),
        (
            format!("nested_groups::nest!(bytes, {GROUP_DEPTH}, 0x0001)"),
            "0001",
        ),
        (
            format!("nested_groups::nest!(bytesmin, {GROUP_DEPTH}, 0x01_00)"),
            "0100",
        ),
    ]
}

/// A refused invocation: the text before the token the error points at,
/// the text from it on, the message, and how a failure shows the input.
struct Refusal {
    before: String,
    from: String,
    message: &'static str,
    shown: String,
}

fn deep_refusals() -> Vec<Refusal> {
    let row = |before: String, from: String, message, shown: Option<String>| Refusal {
        shown: shown.unwrap_or_else(|| format!("{before}{from}")),
        before,
        from,
        message,
    };
    vec![
        row(
            "quorvan::bytesmin!(5 ".into(),
            format!("{})", "x ".repeat(TRAILING_TOKENS)),
            "unexpected token",
            Some(format!(
                "quorvan::bytesmin!(5 x x ... ({TRAILING_TOKENS} x in all))"
            )),
        ),
        row(
            format!("level{MACRO_LEVELS}!(bytes, "),
            "-5)".into(),
            "negative values unsupported",
            None,
        ),
        row(
            format!("nested_groups::nest!(bytes, {GROUP_DEPTH}, "),
            "-5)".into(),
            "negative values unsupported",
            None,
        ),
        row(
            format!("nested_groups::nest!(bytesmin, {GROUP_DEPTH}, 5 "),
            "x y)".into(),
            "unexpected token",
            None,
        ),
    ]
}

/// Where the refusals stand in `refused.rs`: row `i` on line `FIRST_REFUSAL_LINE + i`,
/// after `REFUSAL_INDENT`.
const FIRST_REFUSAL_LINE: usize = 3;
const REFUSAL_INDENT: &str = "    let _ = ";

/// The fixture crate of `nest!`. (The published package holds neither it
/// nor this suite: cargo packages no crate nested in another.)
fn nested_groups_crate() -> PathBuf {
    let dir = Path::new(env!("CARGO_MANIFEST_DIR")).join("tests/long_literals/nested_groups");
    assert!(
        dir.join("Cargo.toml").is_file(),
        "no fixture crate {}",
        dir.display()
    );
    dir
}

/// A scratch package, written once for both tests: its binary `expands`
/// prints the arrays of `deep_expansions` in hex, one line each, and its
/// binary `refused` holds `deep_refusals`.
fn deep_inputs_crate() -> &'static Path {
    static DIR: OnceLock<PathBuf> = OnceLock::new();
    DIR.get_or_init(|| {
        let nested_groups = format!("nested-groups = {{ path = {:?} }}\n", nested_groups_crate());
        let dir = scratch_package("deep-inputs", &nested_groups);
        std::fs::create_dir_all(dir.join("src/bin")).unwrap();
        // On one line, so that the refusals' lines are known.
        let mut macros = String::from(
            "#![recursion_limit = \"1024\"] \
             macro_rules! level0 { ($mac:ident, $e:expr) => { quorvan::$mac!($e) }; }",
        );
        for i in 1..=MACRO_LEVELS {
            write!(
                macros,
                " macro_rules! level{i} {{ ($mac:ident, $e:expr) => {{ level{}!($mac, $e) }}; }}",
                i - 1
            )
            .unwrap();
        }
        let expands = printing_main(&macros, deep_expansions().iter().map(|(call, _)| call));
        std::fs::write(dir.join("src/bin/expands.rs"), expands).unwrap();
        let mut refused = format!("{macros}\nfn main() {{\n");
        for refusal in deep_refusals() {
            writeln!(
                refused,
                "{REFUSAL_INDENT}{}{};",
                refusal.before, refusal.from
            )
            .unwrap();
        }
        refused.push_str("}\n");
        std::fs::write(dir.join("src/bin/refused.rs"), refused).unwrap();
        dir
    })
}

/// The target directory the compile-error fixtures are built in too
/// (tests/compile_errors), so that the crates depending on quorvan share one
/// build of it.
fn dependents_target_dir() -> PathBuf {
    Path::new(env!("CARGO_TARGET_TMPDIR")).join("dependents")
}

/// Cargo's output in the scratch package.
fn cargo_in_deep_inputs(args: &[&str]) -> std::process::Output {
    Command::new(env!("CARGO"))
        .args(args)
        .args(["--quiet", "--offline", "--target-dir"])
        .arg(dependents_target_dir())
        .current_dir(deep_inputs_crate())
        .env_remove("CARGO_TARGET_DIR")
        .output()
        .expect("cargo runs")
}

#[test]
fn deep_and_long_inputs_expand_as_written_in_place() {
    let output = cargo_in_deep_inputs(&["run", "--bin", "expands"]);
    assert!(
        output.status.success(),
        "the scratch crate's binary expands failed:\n{}",
        String::from_utf8_lossy(&output.stderr)
    );
    let stdout = String::from_utf8_lossy(&output.stdout);
    let got: Vec<&str> = stdout.lines().collect();
    let rows = deep_expansions();
    assert_eq!(got.len(), rows.len(), "one line per invocation:\n{stdout}");
    let wrong: Vec<String> = rows
        .iter()
        .zip(&got)
        .filter(|((_, wanted), got)| wanted != *got)
        .map(|((invocation, wanted), got)| format!("{invocation}: expected {wanted}, got {got}"))
        .collect();
    assert!(wrong.is_empty(), "{}", wrong.join("\n"));
}

#[test]
fn deep_and_long_inputs_are_refused_at_the_token_that_fails() {
    // The short form: the JSON one nests each error's expansion backtrace
    // deeper than serde_json reads.
    let output = cargo_in_deep_inputs(&["build", "--bin", "refused", "--message-format=short"]);
    assert!(
        !output.status.success(),
        "the scratch crate's binary refused compiled"
    );
    // (line, column, message) of each error the compiler placed in refused.rs:
    // `src/bin/refused.rs:LINE:COLUMN: error: MESSAGE`.
    let stderr = String::from_utf8_lossy(&output.stderr);
    let mut errors: Vec<(u64, u64, String)> = Vec::new();
    for line in stderr.lines() {
        let Some(rest) = line.strip_prefix("src/bin/refused.rs:") else {
            continue;
        };
        let mut fields = rest.splitn(3, ':');
        let mut number = || fields.next().and_then(|n| n.parse().ok()).unwrap_or(0);
        let (line, column) = (number(), number());
        let message = fields.next().unwrap_or_default().trim();
        if let Some(message) = message.strip_prefix("error: ") {
            errors.push((line, column, message.to_owned()));
        }
    }
    let mut wrong = Vec::new();
    for (index, refusal) in deep_refusals().iter().enumerate() {
        let line = (FIRST_REFUSAL_LINE + index) as u64;
        let column = (REFUSAL_INDENT.len() + refusal.before.len() + 1) as u64;
        let expected = (line, column, refusal.message.to_owned());
        if let Some(at) = errors.iter().position(|error| *error == expected) {
            errors.remove(at);
        } else {
            // The errors on the row's line are its own, shown with it.
            let on_line: Vec<String> = errors
                .iter()
                .filter(|(l, _, _)| *l == line)
                .map(|(_, c, m)| format!("\"{m}\" at column {c}"))
                .collect();
            errors.retain(|(l, _, _)| *l != line);
            wrong.push(format!(
                "{}: expected \"{}\" at {line}:{column}, got {}",
                refusal.shown,
                refusal.message,
                if on_line.is_empty() {
                    "no error on that line".to_owned()
                } else {
                    on_line.join(", ")
                }
            ));
        }
    }
    for (line, column, message) in errors {
        wrong.push(format!("unexpected error \"{message}\" at {line}:{column}"));
    }
    assert!(
        wrong.is_empty(),
        "{}\n(the scratch crate: {})",
        wrong.join("\n"),
        deep_inputs_crate().display()
    );
}
