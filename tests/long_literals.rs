//! Literals far longer than any test file should hold, through the real
//! compiler: decimal literals long enough for the core's conversion by
//! halves (up to four times the length where it takes over), random and
//! structured (all nines, long runs of zeros and nines on either side of the
//! halves' split, where carries and borrows run furthest), and a hex literal
//! of the same size, each written into a scratch crate that prints its
//! arrays.
//! The expected bytes come from the digits by schoolbook arithmetic here,
//! which shares nothing with the core.

use std::fmt::Write;
use std::path::{Path, PathBuf};
use std::process::Command;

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

/// A crate whose binary prints, one line each, the arrays of `invocations`
/// in hex.
fn scratch_crate(invocations: &[String]) -> PathBuf {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join("long-literals");
    std::fs::create_dir_all(dir.join("src")).unwrap();
    std::fs::write(
        dir.join("Cargo.toml"),
        format!(
            "[package]\nname = \"long-literals\"\nversion = \"0.0.0\"\nedition = \"2021\"\n\
             publish = false\n\n[dependencies]\nquorvan = {{ path = {:?} }}\n\n[workspace]\n",
            env!("CARGO_MANIFEST_DIR")
        ),
    )
    .unwrap();
    let mut main = String::from("fn main() {\n");
    for invocation in invocations {
        writeln!(
            main,
            "    println!(\"{{}}\", {invocation}.iter().map(|b| format!(\"{{b:02x}}\")).collect::<String>());"
        )
        .unwrap();
    }
    main.push_str("}\n");
    std::fs::write(dir.join("src/main.rs"), main).unwrap();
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
    // The target directory the compile-error fixtures are built in too
    // (tests/compile_errors), so that the crates depending on quorvan share
    // one build of it.
    let output = Command::new(env!("CARGO"))
        .args(["run", "--quiet", "--offline", "--target-dir"])
        .arg(Path::new(env!("CARGO_TARGET_TMPDIR")).join("dependents"))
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
