//! The bridge between the compiler's tokens and the C++ core: one macro
//! invocation is one call of the core (`call`), over the records of its C
//! interface (`abi`, after `core/abi.h`, which describes the protocol).
//! Spans stay here, in a table; a record names one by its index. The core
//! answers with the bytes, a refusal or a stop, which the library root turns
//! into the compiler's tokens.

mod abi;
mod call;

use std::ptr::NonNull;

use abi::*;
use call::run;
pub(crate) use call::{Expansion, Macro};
use proc_macro::{Delimiter, Span, TokenStream, TokenTree};

/// The input as the core reads it, with the spans its records name.
struct Input {
    tokens: Vec<quorvan_token>,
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

    fn push(&mut self, kind: u8, span: u32) -> &mut quorvan_token {
        // `span_open` is read only for a group, which sets its own.
        self.tokens.push(quorvan_token {
            kind,
            span,
            ..quorvan_token::BLANK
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
            if taken == QUORVAN_TOKENS_LOOKED_AT {
                input.cut = true;
                break;
            }
            let span = input.span(tree.span());
            match tree {
                TokenTree::Group(group) => {
                    let span_open = input.span(group.span_open());
                    let token = input.push(QUORVAN_TOKEN_GROUP, span);
                    token.span_open = span_open;
                    token.delimiter = match group.delimiter() {
                        Delimiter::Parenthesis => QUORVAN_DELIMITER_PARENTHESIS,
                        Delimiter::Brace => QUORVAN_DELIMITER_BRACE,
                        Delimiter::Bracket => QUORVAN_DELIMITER_BRACKET,
                        Delimiter::None => QUORVAN_DELIMITER_NONE,
                    };
                    if token.delimiter == QUORVAN_DELIMITER_NONE {
                        open.push(group.stream().into_iter());
                        continue;
                    }
                }
                TokenTree::Punct(punct) => {
                    input.push(QUORVAN_TOKEN_PUNCT, span).ch = u32::from(punct.as_char())
                }
                TokenTree::Ident(_) => _ = input.push(QUORVAN_TOKEN_IDENT, span),
                TokenTree::Literal(literal) => {
                    let text = literal.to_string();
                    let token = input.push(QUORVAN_TOKEN_LITERAL, span);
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

/// Runs the core over one invocation of `which`: what it comes to, and the
/// spans a refusal's index names.
pub(crate) fn expand(which: Macro, input: TokenStream) -> (Expansion, Vec<Span>) {
    let input = Input::flatten(input);
    (run(which, &input.tokens, input.cut), input.spans)
}
