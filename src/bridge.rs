//! The bridge between the compiler's tokens and the C++ core: one macro
//! invocation is one call of `quorvan_expand` (`core/abi.h`, which checks its
//! side of the numbers and layouts below; the tests check ours).
//!
//! The input goes as `Token` records in pre-order: a group is an open record,
//! its contents and a close record, but a delimited group comes without its
//! contents, which the core never needs. Spans stay here, in a table; a record
//! names one by its index, the call site being 0. The core answers with the
//! bytes, written into a buffer of ours that it asks to grow, a refusal, or a
//! stop; its messages are string constants of its own.

use std::ffi::c_void;
use std::ptr::{self, NonNull};
use std::{mem, slice, str};

use proc_macro::{Delimiter, Span, TokenStream, TokenTree};

use crate::Diagnostic;

/// Which macro the core should run.
#[derive(Clone, Copy)]
#[repr(u32)]
pub(crate) enum Macro {
    Bytes = 0,
    Bytesmin = 1,
}

/// The core's reader never looks past its third token in reading order (a
/// minus sign, the literal, one trailing token), so no more are copied. The
/// core checks a cut input against its own count.
const TOKENS_LOOKED_AT: usize = 3;

// Token kinds, delimiters, statuses and resolutions, as in `core/abi.h`.
const GROUP_OPEN: u8 = 0;
const GROUP_CLOSE: u8 = 1;
const PUNCT: u8 = 2;
const IDENT: u8 = 3;
const LITERAL: u8 = 4;
const PARENTHESIS: u8 = 0;
const BRACE: u8 = 1;
const BRACKET: u8 = 2;
const NONE: u8 = 3;

const STATUS_BYTES: u32 = 0;
const STATUS_REFUSAL: u32 = 1;
const STATUS_STOP: u32 = 2;
const MIXED_SITE: u32 = 1;

/// One input record. `Default` gives the fields a record's kind does not use.
#[repr(C)]
#[derive(Default)]
struct Token {
    kind: u8,
    delimiter: u8,
    reserved: [u8; 2],
    ch: u32,
    span: u32,
    span_open: u32,
    text_data: Option<NonNull<u8>>,
    text_size: usize,
}

/// What the core writes back besides the bytes.
#[repr(C)]
#[derive(Default)]
struct Outcome {
    span: u32,
    resolution: u32,
    message_data: Option<NonNull<u8>>,
    message_size: usize,
}

/// Our byte buffer, which the core asks for room once.
#[repr(C)]
struct Output {
    context: *mut c_void,
    room: unsafe extern "C" fn(context: *mut c_void, size: usize) -> *mut u8,
}

extern "C" {
    fn quorvan_expand(
        macro_kind: u32,
        input: *const Token,
        input_count: usize,
        input_cut: bool,
        token_size: usize,
        outcome_size: usize,
        output: Output,
        outcome: *mut Outcome,
    ) -> u32;
}

/// Grows the `Vec<u8>` at `context`, which `run` passed, to `size` zero
/// bytes, without a panic.
unsafe extern "C" fn room(context: *mut c_void, size: usize) -> *mut u8 {
    // SAFETY: `run` passes its own vector and does not touch it during the call.
    let bytes = unsafe { &mut *context.cast::<Vec<u8>>() };
    if bytes.try_reserve_exact(size).is_err() {
        return ptr::null_mut();
    }
    bytes.resize(size, 0); // within the capacity just reserved: no allocation
    bytes.as_mut_ptr()
}

/// What one call of the core comes to.
#[derive(Debug, PartialEq)]
enum Expansion {
    Bytes(Vec<u8>),
    /// The message, the index of its span and whether the path's first colon
    /// resolves at the macro's own site.
    Refusal(&'static str, u32, bool),
    Stop(&'static str),
}

/// Calls the core over `tokens`, telling it our record sizes.
fn run(which: Macro, tokens: &[Token], cut: bool, token_size: usize) -> Expansion {
    let mut bytes = Vec::new();
    let context = (&mut bytes as *mut Vec<u8>).cast();
    let mut outcome = Outcome::default();
    let (input, count, size) = (tokens.as_ptr(), tokens.len(), mem::size_of::<Outcome>());
    let output = Output { context, room };
    // SAFETY: the core reads `count` records, and the texts they point at,
    // which the caller keeps alive; it calls `room` only during the call,
    // with `bytes` alive and untouched here, and writes no more than it asked
    // room for.
    let status = unsafe {
        let outcome = &mut outcome;
        quorvan_expand(
            which as u32,
            input,
            count,
            cut,
            token_size,
            size,
            output,
            outcome,
        )
    };
    let message = || {
        let text = outcome.message_data.map_or(&[][..], |data| {
            // SAFETY: for a refusal and a stop the core points at one of its
            // own string constants, which live as long as the library.
            unsafe { slice::from_raw_parts(data.as_ptr(), outcome.message_size) }
        });
        str::from_utf8(text).expect("the core's messages are UTF-8")
    };
    let mixed_site = outcome.resolution == MIXED_SITE;
    match status {
        STATUS_BYTES => Expansion::Bytes(bytes),
        STATUS_REFUSAL => Expansion::Refusal(message(), outcome.span, mixed_site),
        STATUS_STOP => Expansion::Stop(message()),
        _ => Expansion::Stop(LAYOUT_MISMATCH),
    }
}

const LAYOUT_MISMATCH: &str =
    "quorvan: the macro crate and its C++ core disagree on the record layout";

/// The input as the core reads it, with the spans its records name.
#[derive(Default)]
struct Input {
    tokens: Vec<Token>,
    spans: Vec<Span>,
    /// Literal texts; records point into them, so they live as long as `tokens`.
    texts: Vec<String>,
    cut: bool,
}

impl Input {
    fn span(&mut self, span: Span) -> u32 {
        let index = u32::try_from(self.spans.len()).expect("more spans than u32 can count");
        self.spans.push(span);
        index
    }

    fn push(&mut self, kind: u8, span: u32) -> &mut Token {
        let span_open = span;
        self.tokens.push(Token {
            kind,
            span,
            span_open,
            ..Token::default()
        });
        self.tokens.last_mut().expect("a record was just pushed")
    }

    /// Flattens `stream` up to the last token the reader can look at, walking
    /// undelimited groups with an explicit stack rather than recursion.
    fn flatten(stream: TokenStream) -> Input {
        let mut input = Input::default();
        input.span(Span::call_site());
        let mut open = vec![stream.into_iter()];
        let mut taken = 0;
        while let Some(level) = open.last_mut() {
            let Some(tree) = level.next() else {
                open.pop();
                if !open.is_empty() {
                    input.push(GROUP_CLOSE, 0);
                }
                continue;
            };
            if taken == TOKENS_LOOKED_AT {
                input.cut = true;
                break;
            }
            let span = input.span(tree.span());
            match tree {
                TokenTree::Group(group) => {
                    let span_open = input.span(group.span_open());
                    let token = input.push(GROUP_OPEN, span);
                    token.span_open = span_open;
                    token.delimiter = match group.delimiter() {
                        Delimiter::Parenthesis => PARENTHESIS,
                        Delimiter::Brace => BRACE,
                        Delimiter::Bracket => BRACKET,
                        Delimiter::None => NONE,
                    };
                    if token.delimiter == NONE {
                        open.push(group.stream().into_iter());
                        continue;
                    }
                    input.push(GROUP_CLOSE, 0);
                }
                TokenTree::Punct(punct) => input.push(PUNCT, span).ch = u32::from(punct.as_char()),
                TokenTree::Ident(_) => _ = input.push(IDENT, span),
                TokenTree::Literal(literal) => {
                    let text = literal.to_string();
                    let token = input.push(LITERAL, span);
                    token.text_data = NonNull::new(text.as_ptr().cast_mut());
                    token.text_size = text.len();
                    input.texts.push(text); // moving the String keeps its heap text in place
                }
            }
            taken += 1;
        }
        input
    }
}

/// Expands one invocation of `which` over `input`.
pub(crate) fn expand(which: Macro, input: TokenStream) -> TokenStream {
    let input = Input::flatten(input);
    match run(which, &input.tokens, input.cut, mem::size_of::<Token>()) {
        Expansion::Bytes(bytes) => crate::emit_byte_array(&bytes),
        Expansion::Refusal(message, index, mixed_site) => {
            let span = input.spans[index as usize];
            let root = mixed_site.then(|| span.resolved_at(Span::mixed_site()));
            let root = root.unwrap_or(span);
            crate::diagnostic_tokens(&Diagnostic {
                message,
                span,
                root,
            })
        }
        Expansion::Stop(message) => panic!("{message}"),
    }
}

#[cfg(test)]
mod tests;
