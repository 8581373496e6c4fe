//! `nest!(MACRO, DEPTH, TOKENS)` expands to `::quorvan::MACRO!(TOKENS)` with
//! TOKENS inside DEPTH nested undelimited groups.

use proc_macro::{Delimiter, Group, Ident, Punct, Spacing, Span, TokenStream, TokenTree};

#[proc_macro]
pub fn nest(input: TokenStream) -> TokenStream {
    let mut trees = input.into_iter();
    let mac = trees.next().expect("a macro name");
    trees.next(); // the comma
    let depth: usize = trees
        .next()
        .and_then(|depth| depth.to_string().parse().ok())
        .expect("a depth");
    trees.next(); // the comma
    let mut inner: TokenStream = trees.collect();
    for _ in 0..depth {
        inner = TokenTree::Group(Group::new(Delimiter::None, inner)).into();
    }
    [
        TokenTree::Punct(Punct::new(':', Spacing::Joint)),
        TokenTree::Punct(Punct::new(':', Spacing::Alone)),
        TokenTree::Ident(Ident::new("quorvan", Span::call_site())),
        TokenTree::Punct(Punct::new(':', Spacing::Joint)),
        TokenTree::Punct(Punct::new(':', Spacing::Alone)),
        mac,
        TokenTree::Punct(Punct::new('!', Spacing::Alone)),
        TokenTree::Group(Group::new(Delimiter::Parenthesis, inner)),
    ]
    .into_iter()
    .collect()
}
