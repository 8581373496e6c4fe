//! Integer literals as exact byte arrays, at compile time.
//!
//! Two macros turn one integer literal, of any radix and any size, into a
//! `[u8; N]` array expression, most significant byte first:
//!
//! ```
//! assert_eq!(quorvan::bytes!(0x0001), [0, 1]); // the width the digits give
//! assert_eq!(quorvan::bytesmin!(0x0001), [1]); // the fewest bytes
//! ```
//!
//! # Which macro
//!
//! - [`bytes!`] when the digits you wrote fix the width: keys, hashes,
//!   protocol magic and register values written in hexadecimal or binary.
//!   Each hex digit is four bits and each binary digit one, leading zeros
//!   included, so `bytes!(0x0000_00ff)` is four bytes. Decimal and octal
//!   digits do not map onto whole bytes (an octal digit is three bits, a
//!   decimal digit no whole number of them), so those literals give the
//!   fewest bytes that hold the value, and leading zeros on them are refused
//!   rather than silently dropped.
//! - [`bytesmin!`] when only the value matters: it always gives the fewest
//!   bytes, whatever the radix or the written width (`bytesmin!(0)` is `[0]`).
//!
//! Underscores and type suffixes never count: `bytes!(0x00_01u32)` is
//! `[0, 1]`. Values are exact at any size: a 4096-bit literal is 512 bytes.
//!
//! # Where the output works
//!
//! The expansion is a plain array of `u8` literals, such as `[0u8, 1u8]`, so
//! it is a constant expression: `const` and `static` items and array lengths
//! take it.
//!
//! ```
//! const MAGIC: [u8; 4] = quorvan::bytes!(0x7f45_4c46);
//! static KEY: [u8; 16] = quorvan::bytes!(0x000102030405060708090a0b0c0d0e0f);
//! let buffer = [0u8; quorvan::bytesmin!(64)[0] as usize];
//! assert_eq!(MAGIC, *b"\x7fELF");
//! assert_eq!(KEY[15], 15);
//! assert_eq!(buffer.len(), 64);
//! ```
//!
//! A reference to it is a `&'static [u8]`: the compiler promotes a constant
//! expression behind `&` to a static, so no item needs to be named.
//!
//! ```
//! fn magic() -> &'static [u8] {
//!     &quorvan::bytes!(0x7f45_4c46)
//! }
//! static PREFIXES: [&[u8]; 2] = [&quorvan::bytes!(0x0000_5e), &quorvan::bytesmin!(0x5e)];
//! assert_eq!(magic(), b"\x7fELF");
//! assert_eq!(PREFIXES[0].len(), 3);
//! ```
//!
//! It is a pattern, too: in `match` arms against an array, against a slice
//! (where it matches a slice of exactly that length) and behind `&`.
//!
//! ```
//! fn header(bytes: [u8; 2]) -> &'static str {
//!     match bytes {
//!         quorvan::bytes!(0x0001) => "one",
//!         quorvan::bytes!(0xfffe) => "marker",
//!         _ => "other",
//!     }
//! }
//! fn packet(bytes: &[u8]) -> &'static str {
//!     match bytes {
//!         quorvan::bytes!(0x7f45_4c46) => "magic alone",
//!         [0x7f, 0x45, 0x4c, 0x46, ..] => "magic first",
//!         _ => "other",
//!     }
//! }
//! fn by_reference(bytes: &[u8; 2]) -> bool {
//!     matches!(bytes, &quorvan::bytes!(0xfffe))
//! }
//! assert_eq!(header([0, 1]), "one");
//! assert_eq!(packet(b"\x7fELF"), "magic alone");
//! assert_eq!(packet(b"\x7fELF\x02"), "magic first");
//! assert!(by_reference(&[0xff, 0xfe]));
//! ```
//!
//! A const-generic argument takes a value computed from it, in braces, and a
//! function generic over the length infers it from the array. On Rust 1.79
//! or later (the crate itself needs 1.70), an inline `const {}` block takes
//! it as any constant expression.
//!
//! ```
//! struct Buffer<const N: usize>([u8; N]);
//! let buffer: Buffer<{ quorvan::bytes!(0x0000_0000).len() }> = Buffer([0; 4]);
//!
//! fn length<const N: usize>(_: [u8; N]) -> usize {
//!     N
//! }
//! assert_eq!(buffer.0.len(), 4);
//! assert_eq!(length(quorvan::bytes!(0x00_0001)), 3);
//!
//! let key = const { quorvan::bytes!(0x0102) };
//! const { assert!(quorvan::bytesmin!(1500)[0] == 0x05) };
//! assert_eq!(key, [1, 2]);
//! ```
//!
//! It needs nothing from `std`, so it works the same in `#![no_std]` crates.
//!
//! # Pitfall: a suffix is any identifier
//!
//! The compiler reads a literal's digits up to the first character that
//! cannot be one, and the rest as a type suffix, which the macros ignore. A
//! forgotten `0x` or an upper-case `0X` is therefore another number, not an
//! error, and a typo near the end of a long hex literal drops a digit while
//! the array keeps its length:
//!
//! ```
//! assert_eq!(quorvan::bytes!(884c7d65), [3, 116]); // 884, suffix c7d65
//! assert_eq!(quorvan::bytesmin!(0XFF), [0]); // 0, suffix XFF
//! assert_eq!(quorvan::bytes!(0x0a0g), [0x00, 0xa0]); // 0a0, suffix g: not 0a08
//! ```
//!
//! Write the lower-case prefix (`0x`, `0b`, `0o`), and check long constants
//! against a known value: a binding such as `let k: [u8; 32]` does not catch
//! a dropped digit.
//!
//! # Errors
//!
//! Anything but one non-negative integer literal is a compile error at the
//! offending token:
//!
//! ```text
//! error: negative values unsupported
//!  --> src/main.rs:2:32
//!   |
//! 2 |     let x = quorvan::bytesmin!(-1);
//!   |                                ^
//!   |
//!   = note: this error originates in the macro `quorvan::bytesmin`
//!     (in Nightly builds, run with -Z macro-backtrace for more info)
//! ```
//!
//! Every message, and the inputs that give it:
//!
//! | Input | Message |
//! |---|---|
//! | nothing, as in `bytes!()`; the error points at the whole invocation | "unexpected end of input, expected integer literal" |
//! | no integer literal, nor a minus sign and one, first: `1.5`, `"5"`, `x`, `(5)` | "expected integer literal" |
//! | anything after the literal: `5 6`, `5,` | "unexpected token" |
//! | a minus sign before the literal: `-1`, `-0`; the bytes carry no sign | "negative values unsupported" |
//! | for [`bytes!`] only, a decimal literal that starts with `0`: `007`, `0`, `0_x00`, `0XFF` | "leading zeros are not preserved or supported on integer literals in decimal form" |
//! | for [`bytes!`] only, an octal literal whose digits start with `0`: `0o07` | "leading zeros are not preserved or supported on integer literals in octal form" |
//!
//! Write `0x00` for a zero byte with `bytes!`.
//!
//! An invocation the macro cannot finish fails as a macro instead, with its
//! message in the compiler's error: "quorvan: the C++ core ran out of
//! memory" when the memory for the conversion cannot be had; any other
//! message names a fault the macro found in itself, a bug to report.
//!
//! ```compile_fail
//! let x = quorvan::bytes!(0); // decimal zero has a leading zero
//! ```
//!
//! ```compile_fail
//! let x = quorvan::bytesmin!(1.5); // not an integer literal
//! ```

mod bridge;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

/// Bytes converts literals into an array of bytes. It takes one integer
/// literal, of any radix and any size, and expands to a `[u8; N]` array
/// expression of its value, most significant byte first; a hexadecimal or
/// binary literal keeps the width its digits give, leading zeros included.
///
/// Currently supports only integer literals, of unbounded size.
///
/// Hexadecimal (base 16) and binary (base 2) literals keep their leading
/// zeros: zeros at the front become zero bytes, so the number of bytes follows
/// from the number of digits written. `0x0001` gives `[0, 1]`.
///
/// Decimal (base 10) and octal (base 8) literals refuse leading zeros, and
/// give the minimum number of bytes that represents the integer: they have
/// no whole number of digits a byte, so leading zeros could not say how wide
/// the array is, and are refused rather than dropped silently. That includes
/// the lone `0`: write `0x00` for a zero byte.
///
/// Underscores and type suffixes never count: `bytes!(0x00_01u32)` is
/// `[0, 1]`, and `bytes!(1_000u64)` is `[3, 232]`, not eight bytes.
///
/// Only the lower-case prefixes `0x`, `0b` and `0o` make a radix. The
/// compiler lexes `0XFF` as the integer `0` with the suffix `XFF`, and
/// refuses it only where it is an expression or a pattern, not in a macro's
/// input; so `bytes!(0XFF)` is the decimal zero, and refused.
///
/// # Examples
///
/// ```
/// assert_eq!(quorvan::bytes!(1), [1]);
/// assert_eq!(quorvan::bytes!(9), [9]);
/// assert_eq!(quorvan::bytes!(0x0001), [0, 1]);
///
/// let hash = quorvan::bytes!(
///     0x9f86d081_884c7d65_9a2feaa0_c55ad015_a3bf4f1b_2b0b822c_d15d6c15_b0f00a08
/// );
/// assert_eq!(hash.len(), 32);
///
/// let padded = quorvan::bytes!(
///     0x00000000_884c7d65_9a2feaa0_c55ad015_a3bf4f1b_2b0b822c_d15d6c15_b0f00a08
/// );
/// assert_eq!(padded.len(), 32);
/// assert_eq!(padded[..4], [0, 0, 0, 0]);
/// ```
///
/// # Errors
///
/// Anything but one non-negative integer literal is a compile error at the
/// offending token, and so is a decimal or octal literal with a leading
/// zero; the [crate docs](crate#errors) list every message.
///
/// ```compile_fail
/// let zero = quorvan::bytes!(0); // a leading zero: write 0x00
/// ```
#[proc_macro]
pub fn bytes(input: TokenStream) -> TokenStream {
    output(bridge::expand(bridge::Macro::Bytes, input))
}

/// Converts literals into an array of bytes of the minimal size that captures
/// the value: one integer literal, of any radix and any size, expands to a
/// `[u8; N]` array expression of the fewest bytes that hold its value, most
/// significant byte first, however many digits were written.
///
/// Currently supports only integer literals, of unbounded size.
///
/// Leading zeros are discarded; to keep them, use [`bytes!`].
///
/// Only the value counts, in any radix: leading zeros, underscores and type
/// suffixes never do, so `bytesmin!(0)` and `bytesmin!(0x0000)` are both
/// `[0]`, and `bytesmin!(255u64)` is `[255]`.
///
/// Only the lower-case prefixes `0x`, `0b` and `0o` make a radix. The
/// compiler lexes `0XFF` as the integer `0` with the suffix `XFF`, and
/// refuses it only where it is an expression or a pattern, not in a macro's
/// input; so `bytesmin!(0XFF)` is `[0]`.
///
/// # Examples
///
/// ```
/// assert_eq!(quorvan::bytesmin!(1), [1]);
/// assert_eq!(quorvan::bytesmin!(9), [9]);
/// assert_eq!(quorvan::bytesmin!(0x0001), [1]);
///
/// let hash = quorvan::bytesmin!(
///     0x9f86d081_884c7d65_9a2feaa0_c55ad015_a3bf4f1b_2b0b822c_d15d6c15_b0f00a08
/// );
/// assert_eq!(hash.len(), 32);
///
/// let trimmed = quorvan::bytesmin!(
///     0x00000000_884c7d65_9a2feaa0_c55ad015_a3bf4f1b_2b0b822c_d15d6c15_b0f00a08
/// );
/// assert_eq!(trimmed.len(), 28);
///
/// assert_eq!(quorvan::bytesmin!(0XFF), [0]); // `0` with the suffix `XFF`
/// ```
///
/// # Errors
///
/// Anything but one non-negative integer literal is a compile error at the
/// offending token; the [crate docs](crate#errors) list every message.
///
/// ```compile_fail
/// let negative = quorvan::bytesmin!(-1); // the bytes carry no sign
/// ```
#[proc_macro]
pub fn bytesmin(input: TokenStream) -> TokenStream {
    output(bridge::expand(bridge::Macro::Bytesmin, input))
}

/// What the compiler gets for an invocation: the array, the compile error
/// at the span its index names, or the panic that fails the macro.
fn output((expansion, spans): (bridge::Expansion, Vec<Span>)) -> TokenStream {
    match expansion {
        bridge::Expansion::Bytes(bytes) => emit_byte_array(bytes.as_slice()),
        bridge::Expansion::Refusal(message, span) => diagnostic_tokens(&Diagnostic {
            message,
            span: spans[span as usize],
        }),
        bridge::Expansion::Stop(message) => panic!("{message}"),
    }
}

/// A refusal: the message the compiler shows and the span it points at.
struct Diagnostic {
    message: &'static str,
    span: Span,
}

/// `[b1, b2, ...]`: one bracket group of `u8`-suffixed literals separated by
/// lone commas, every token at the call site.
fn emit_byte_array(bytes: &[u8]) -> TokenStream {
    let mut inner = Vec::with_capacity(2 * bytes.len());
    for &byte in bytes {
        if !inner.is_empty() {
            inner.push(TokenTree::from(Punct::new(',', Spacing::Alone)));
        }
        inner.push(Literal::u8_suffixed(byte).into());
    }
    TokenTree::from(Group::new(Delimiter::Bracket, inner.into_iter().collect())).into()
}

/// `::core::compile_error! { "message" }`: eight token trees, every one of
/// them (the brace group's open and close included) at the diagnostic's span.
fn diagnostic_tokens(diagnostic: &Diagnostic) -> TokenStream {
    let s = diagnostic.span;
    // The leading `::` is read under the edition of its first colon's span.
    // At a span the user wrote, in a 2015 crate, it names the crate root,
    // where `core` is not found; resolved at the macro's own site (the
    // location stays the diagnostic's) it names the extern crates in every
    // edition.
    let root = s.resolved_at(Span::mixed_site());
    let punct = |ch, spacing, span| {
        let mut punct = Punct::new(ch, spacing);
        punct.set_span(span);
        TokenTree::from(punct)
    };
    let mut message = Literal::string(diagnostic.message);
    message.set_span(s);
    let mut group = Group::new(Delimiter::Brace, TokenTree::from(message).into());
    group.set_span(s);
    // Collected from a Vec, as the byte array is: one instantiation of the
    // collecting code for both, where an array's iterator would be another.
    let trees = vec![
        punct(':', Spacing::Joint, root),
        punct(':', Spacing::Alone, s),
        Ident::new("core", s).into(),
        punct(':', Spacing::Joint, s),
        punct(':', Spacing::Alone, s),
        Ident::new("compile_error", s).into(),
        punct('!', Spacing::Alone, s),
        group.into(),
    ];
    trees.into_iter().collect()
}

/// The README's examples run as doctests too.
#[cfg(doctest)]
#[doc = include_str!("../README.md")]
struct ReadmeExamples;
