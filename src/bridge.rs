//! The bridge between the compiler's tokens and the C++ core: one macro
//! invocation is one call of the core (`abi`). The input goes as `Token`
//! records in pre-order: a delimited group is one record, without its
//! contents, which the core never needs; an undelimited group is a record
//! followed by its contents, whose end the core need not know, since it
//! reads through such groups. Spans stay here, in a table; a record names one by its index,
//! the call site being 0. The core answers with the bytes, a refusal or a stop,
//! which the library root turns into the compiler's tokens.

mod abi;

use std::{mem, ptr::NonNull};

use abi::*;
pub(crate) use abi::{ArrayBytes, Macro};
use proc_macro::{Delimiter, Span, TokenStream, TokenTree};

use crate::Diagnostic;

/// What one invocation comes to.
pub(crate) enum Outcome {
    /// The array's bytes.
    Bytes(ArrayBytes),
    /// The compile error that replaces the invocation.
    Refusal(Diagnostic),
    /// The message of the panic that fails the macro.
    Stop(&'static str),
}

/// The core's reader never looks past its third token in reading order (a
/// minus sign, the literal, one trailing token), so no more are copied. The
/// core checks a cut input against its own count.
const TOKENS_LOOKED_AT: usize = 3;

/// The input as the core reads it, with the spans its records name.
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
        // `span_open` is read only for a group, which sets its own.
        self.tokens.push(Token {
            kind,
            span,
            ..Token::BLANK
        });
        self.tokens.last_mut().expect("a record was just pushed")
    }

    /// Flattens `stream` up to the last token the reader can look at, walking
    /// undelimited groups with an explicit stack rather than recursion.
    fn flatten(stream: TokenStream) -> Input {
        let mut input = Input {
            tokens: Vec::new(),
            spans: Vec::new(),
            texts: Vec::new(),
            cut: false,
        };
        input.span(Span::call_site());
        let mut open = vec![stream.into_iter()];
        let mut taken = 0;
        while let Some(level) = open.last_mut() {
            let Some(tree) = level.next() else {
                open.pop();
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
                    let token = input.push(GROUP, span);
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

/// Runs the core over one invocation of `which`.
pub(crate) fn expand(which: Macro, input: TokenStream) -> Outcome {
    let input = Input::flatten(input);
    match run(which, &input.tokens, input.cut, mem::size_of::<Token>()) {
        Expansion::Bytes(bytes) => Outcome::Bytes(bytes),
        Expansion::Refusal(message, index) => Outcome::Refusal(Diagnostic {
            message,
            span: input.spans[index as usize],
        }),
        Expansion::Stop(message) => Outcome::Stop(message),
    }
}
