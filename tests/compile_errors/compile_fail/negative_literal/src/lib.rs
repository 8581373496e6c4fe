//! `bytesmin_of!(-5)` expands to `::quorvan::bytesmin!(L)`, where `L` is one
//! literal token with the text `-5` and the span of the `5` written.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

#[proc_macro]
pub fn bytesmin_of(input: TokenStream) -> TokenStream {
    let tokens: Vec<TokenTree> = input.into_iter().collect();
    let (Some(TokenTree::Punct(minus)), Some(TokenTree::Literal(digits))) =
        (tokens.first(), tokens.get(1))
    else {
        panic!("expected a minus sign and a literal");
    };
    assert_eq!(minus.as_char(), '-');
    let value: i64 = digits.to_string().parse().expect("decimal digits");
    let mut literal = Literal::i64_unsuffixed(-value);
    literal.set_span(digits.span());

    let call = Span::call_site();
    let path_separator = || -> [TokenTree; 2] {
        [
            Punct::new(':', Spacing::Joint).into(),
            Punct::new(':', Spacing::Alone).into(),
        ]
    };
    let mut output: Vec<TokenTree> = Vec::new();
    output.extend(path_separator());
    output.push(Ident::new("quorvan", call).into());
    output.extend(path_separator());
    output.push(Ident::new("bytesmin", call).into());
    output.push(Punct::new('!', Spacing::Alone).into());
    output.push(Group::new(Delimiter::Parenthesis, TokenTree::from(literal).into()).into());
    output.into_iter().collect()
}
