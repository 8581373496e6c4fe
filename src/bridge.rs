//! The bridge between the compiler's tokens and the C++ core.
//!
//! One macro invocation is one call of `quorvan_expand`:
//!
//! 1. The input is flattened into `Token` records in pre-order: a group is an
//!    open record, its contents and a close record. Delimited groups come
//!    without their contents (the core never needs them); undelimited groups
//!    with them, so the core can look through them. Spans stay here, in a
//!    table; a record names a span by its index, the call site being index 0.
//! 2. The core answers with a status and, on success, hands its output records
//!    to `receive` once, during the call. They are rebuilt into the compiler's
//!    tokens with the `proc_macro` constructors.
//!
//! The record layout mirrors `core/token.h`; its size is passed along so that
//! the core refuses a mismatched build instead of misreading it.

use std::any::Any;
use std::ffi::c_void;
use std::panic::{self, AssertUnwindSafe};
use std::{mem, slice, str};

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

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

// Token kinds, delimiters, spacings, literal kinds and resolutions, as in
// `core/token.h`.
const GROUP_OPEN: u8 = 0;
const GROUP_CLOSE: u8 = 1;
const PUNCT: u8 = 2;
const IDENT: u8 = 3;
const LITERAL: u8 = 4;

const PARENTHESIS: u8 = 0;
const BRACE: u8 = 1;
const BRACKET: u8 = 2;
const NONE: u8 = 3;

const JOINT: u8 = 1;

const LITERAL_SOURCE: u8 = 0;
const LITERAL_U8: u8 = 1;
const LITERAL_STRING: u8 = 2;

const AS_SPAN: u8 = 0;
const MIXED_SITE: u8 = 1;

/// One token record, shared with the core.
#[repr(C)]
#[derive(Clone, Copy)]
struct Token {
    kind: u8,
    delimiter: u8,
    spacing: u8,
    literal_kind: u8,
    byte: u8,
    resolution: u8,
    reserved: [u8; 2],
    ch: u32,
    span: u32,
    span_open: u32,
    text_data: *const u8,
    text_size: usize,
}

impl Token {
    fn new(kind: u8, span: u32) -> Self {
        Token {
            kind,
            delimiter: NONE,
            spacing: 0,
            literal_kind: LITERAL_SOURCE,
            byte: 0,
            resolution: AS_SPAN,
            reserved: [0; 2],
            ch: 0,
            span,
            span_open: span,
            text_data: std::ptr::null(),
            text_size: 0,
        }
    }

    /// The record's text.
    ///
    /// # Safety
    /// `text_data` must point at `text_size` readable bytes (or be anything
    /// when `text_size` is 0).
    unsafe fn text(&self) -> &[u8] {
        if self.text_size == 0 {
            return &[];
        }
        // SAFETY: the caller guarantees the pointer and length; the core
        // keeps its texts alive for the whole `receive` call.
        unsafe { slice::from_raw_parts(self.text_data, self.text_size) }
    }
}

/// Where the core delivers its output.
#[repr(C)]
struct Sink {
    context: *mut c_void,
    receive: unsafe extern "C" fn(context: *mut c_void, tokens: *const Token, count: usize),
}

extern "C" {
    fn quorvan_expand(
        macro_kind: u32,
        input: *const Token,
        input_count: usize,
        input_cut: bool,
        token_size: usize,
        sink: Sink,
    ) -> u32;
}

/// Statuses of `quorvan_expand`, as in `core/expansion.h`.
const STATUS_OK: u32 = 0;

/// The panic message for a status that ends an invocation without output, or
/// `None` for success.
fn stop_message(status: u32) -> Option<&'static str> {
    match status {
        STATUS_OK => None,
        1 => Some("overflow"),
        2 => Some("quorvan: the expansion ran out of memory"),
        4 => Some("quorvan: the macro crate and its C++ core disagree on the token layout"),
        // The bit count's conversion to a machine word, as `usize::try_from`
        // describes its failure.
        5 => Some("overflow: out of range integral type conversion attempted"),
        _ => Some("quorvan: internal error in the C++ core"),
    }
}

/// The input as the core reads it, with what the records point at.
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

    fn group_open(&mut self, group: &Group) {
        let mut token = Token::new(GROUP_OPEN, self.span(group.span()));
        token.span_open = self.span(group.span_open());
        token.delimiter = match group.delimiter() {
            Delimiter::Parenthesis => PARENTHESIS,
            Delimiter::Brace => BRACE,
            Delimiter::Bracket => BRACKET,
            Delimiter::None => NONE,
        };
        self.tokens.push(token);
    }

    fn group_close(&mut self) {
        self.tokens.push(Token::new(GROUP_CLOSE, 0));
    }

    /// Flattens `stream` up to the last token the reader can look at, walking
    /// undelimited groups with an explicit stack rather than recursion.
    fn flatten(stream: TokenStream) -> Input {
        let mut input = Input {
            tokens: Vec::new(),
            spans: vec![Span::call_site()],
            texts: Vec::new(),
            cut: false,
        };
        let mut open = vec![stream.into_iter()];
        let mut taken = 0;
        while let Some(level) = open.last_mut() {
            let Some(tree) = level.next() else {
                open.pop();
                if !open.is_empty() {
                    input.group_close();
                }
                continue;
            };
            if taken == TOKENS_LOOKED_AT {
                input.cut = true;
                break;
            }
            match tree {
                TokenTree::Group(group) if group.delimiter() == Delimiter::None => {
                    input.group_open(&group);
                    open.push(group.stream().into_iter());
                    continue;
                }
                TokenTree::Group(group) => {
                    input.group_open(&group);
                    input.group_close();
                }
                TokenTree::Punct(punct) => {
                    let mut token = Token::new(PUNCT, input.span(punct.span()));
                    token.ch = u32::from(punct.as_char());
                    input.tokens.push(token);
                }
                TokenTree::Ident(ident) => {
                    let token = Token::new(IDENT, input.span(ident.span()));
                    input.tokens.push(token);
                }
                TokenTree::Literal(literal) => {
                    let text = literal.to_string();
                    let mut token = Token::new(LITERAL, input.span(literal.span()));
                    token.text_data = text.as_ptr();
                    token.text_size = text.len();
                    input.texts.push(text);
                    input.tokens.push(token);
                }
            }
            taken += 1;
        }
        input
    }
}

/// What `receive` leaves behind for `expand`.
struct Receiver<'a> {
    spans: &'a [Span],
    output: Option<Result<TokenStream, Box<dyn Any + Send>>>,
}

/// Called by the core, during `quorvan_expand`, with its output records.
///
/// # Safety
/// `context` must be the `Receiver` that `expand` passed, and `tokens` must
/// point at `count` records whose texts stay valid during the call.
unsafe extern "C" fn receive(context: *mut c_void, tokens: *const Token, count: usize) {
    // SAFETY: `expand` passes a pointer to its own `Receiver`, alive and not
    // otherwise borrowed while the core runs.
    let receiver = unsafe { &mut *context.cast::<Receiver>() };
    let tokens = if count == 0 {
        &[]
    } else {
        // SAFETY: the core hands over `count` initialised records it owns for
        // the duration of this call.
        unsafe { slice::from_raw_parts(tokens, count) }
    };
    // A panic must not unwind into C++: keep it and rethrow after the call.
    let spans = receiver.spans;
    receiver.output = Some(panic::catch_unwind(AssertUnwindSafe(|| {
        rebuild(tokens, spans)
    })));
}

/// Rebuilds the core's output records into the compiler's tokens.
fn rebuild(tokens: &[Token], spans: &[Span]) -> TokenStream {
    fn text(token: &Token) -> &str {
        // SAFETY: output records point at text the core keeps alive while
        // `receive` runs, which is when `rebuild` is called.
        let bytes = unsafe { token.text() };
        str::from_utf8(bytes).expect("core text is UTF-8")
    }
    let mut open: Vec<(Delimiter, Span, Vec<TokenTree>)> = Vec::new();
    let mut trees: Vec<TokenTree> = Vec::new();
    for token in tokens {
        let span = |index: u32| {
            let span = spans[index as usize];
            if token.resolution == MIXED_SITE {
                span.resolved_at(Span::mixed_site())
            } else {
                span
            }
        };
        let tree: TokenTree = match (token.kind, token.literal_kind) {
            (GROUP_OPEN, _) => {
                let delimiter = match token.delimiter {
                    PARENTHESIS => Delimiter::Parenthesis,
                    BRACE => Delimiter::Brace,
                    BRACKET => Delimiter::Bracket,
                    _ => Delimiter::None,
                };
                open.push((delimiter, span(token.span), mem::take(&mut trees)));
                continue;
            }
            (GROUP_CLOSE, _) => {
                let (delimiter, group_span, outer) = open.pop().expect("unbalanced group");
                let mut group = Group::new(delimiter, trees.into_iter().collect());
                group.set_span(group_span);
                trees = outer;
                group.into()
            }
            (PUNCT, _) => {
                let ch = char::from_u32(token.ch).expect("punctuation is a char");
                let spacing = if token.spacing == JOINT {
                    Spacing::Joint
                } else {
                    Spacing::Alone
                };
                let mut punct = Punct::new(ch, spacing);
                punct.set_span(span(token.span));
                punct.into()
            }
            (IDENT, _) => Ident::new(text(token), span(token.span)).into(),
            (LITERAL, LITERAL_U8) => {
                let mut literal = Literal::u8_suffixed(token.byte);
                literal.set_span(span(token.span));
                literal.into()
            }
            (LITERAL, LITERAL_STRING) => {
                let mut literal = Literal::string(text(token));
                literal.set_span(span(token.span));
                literal.into()
            }
            _ => panic!("unknown output record"),
        };
        trees.push(tree);
    }
    assert!(open.is_empty(), "unbalanced group");
    trees.into_iter().collect()
}

/// Expands one invocation of `which` over `input`.
pub(crate) fn expand(which: Macro, input: TokenStream) -> TokenStream {
    let input = Input::flatten(input);
    let mut receiver = Receiver {
        spans: &input.spans,
        output: None,
    };
    let sink = Sink {
        context: (&mut receiver as *mut Receiver).cast(),
        receive,
    };
    // SAFETY: the records and the texts they point at live in `input` for the
    // whole call; the core reads no more than `input.tokens.len()` records and
    // calls `receive` only before it returns, with `receiver` still alive.
    let status = unsafe {
        quorvan_expand(
            which as u32,
            input.tokens.as_ptr(),
            input.tokens.len(),
            input.cut,
            mem::size_of::<Token>(),
            sink,
        )
    };
    if let Some(message) = stop_message(status) {
        panic!("{message}");
    }
    match receiver.output {
        Some(Ok(output)) => output,
        Some(Err(payload)) => panic::resume_unwind(payload),
        None => panic!("quorvan: the C++ core reported success without output"),
    }
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn statuses_map_to_stops() {
        // status, panic message
        let table = [
            (0, None),
            (1, Some("overflow")),
            (2, Some("quorvan: the expansion ran out of memory")),
            (3, Some("quorvan: internal error in the C++ core")),
            (
                4,
                Some("quorvan: the macro crate and its C++ core disagree on the token layout"),
            ),
            (
                5,
                Some("overflow: out of range integral type conversion attempted"),
            ),
            (99, Some("quorvan: internal error in the C++ core")),
        ];
        for (status, message) in table {
            assert_eq!(stop_message(status), message, "status {status}");
        }
    }

    #[test]
    fn record_layout_matches_the_core() {
        // Eight bytes, three 32-bit fields, then the text's pointer and
        // length, aligned as pointers are: 40 bytes on 64-bit hosts, 28 on
        // 32-bit ones.
        let word = mem::size_of::<usize>();
        assert_eq!(
            mem::size_of::<Token>(),
            (20usize).next_multiple_of(word) + 2 * word
        );
        assert_eq!(mem::align_of::<Token>(), mem::align_of::<usize>());
    }
}
