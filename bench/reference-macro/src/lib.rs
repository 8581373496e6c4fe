//! `bytes!` and `bytesmin!` for well-formed literals only, in plain Rust: hex and binary keep
//! their written width, decimal and octal give the fewest bytes. The output is
//! built token by token, as quorvan's bridge builds it, so that the two differ
//! only in how they get from the literal to the bytes.

use proc_macro::{Delimiter, Group, Literal, Punct, Spacing, TokenStream, TokenTree};

#[proc_macro]
pub fn bytes(input: TokenStream) -> TokenStream {
    expand(input, true)
}

#[proc_macro]
pub fn bytesmin(input: TokenStream) -> TokenStream {
    expand(input, false)
}

fn expand(input: TokenStream, keep_width: bool) -> TokenStream {
    let text = match input.into_iter().next() {
        Some(TokenTree::Literal(literal)) => literal.to_string(),
        _ => panic!("expected integer literal"),
    };
    let (radix, bits_per_digit, body) = match text.get(..2) {
        Some("0x") => (16, 4, &text[2..]),
        Some("0b") => (2, 1, &text[2..]),
        Some("0o") => (8, 0, &text[2..]),
        _ => (10, 0, &text[..]),
    };
    let digits: Vec<u32> = body
        .chars()
        .filter(|&c| c != '_')
        .map_while(|c| c.to_digit(radix))
        .collect();
    // Little-endian bytes of the value: bits packed directly for radix 2, 8
    // and 16, a multiply-add pass per digit for decimal.
    let mut value: Vec<u8> = Vec::new();
    if radix.is_power_of_two() {
        let bits = radix.trailing_zeros();
        let (mut acc, mut filled) = (0u32, 0);
        for &digit in digits.iter().rev() {
            acc |= digit << filled;
            filled += bits;
            while filled >= 8 {
                value.push(acc as u8);
                acc >>= 8;
                filled -= 8;
            }
        }
        value.push(acc as u8);
    } else {
        for &digit in &digits {
            let mut carry = digit;
            for byte in value.iter_mut() {
                let next = u32::from(*byte) * radix + carry;
                *byte = next as u8;
                carry = next >> 8;
            }
            while carry != 0 {
                value.push(carry as u8);
                carry >>= 8;
            }
        }
    }
    while value.last() == Some(&0) {
        value.pop();
    }
    value.reverse();
    let width = if bits_per_digit == 0 || !keep_width {
        value.len().max(1)
    } else {
        (digits.len() * bits_per_digit).div_ceil(8)
    };
    let mut out = vec![0u8; width - value.len()];
    out.extend_from_slice(&value);

    let mut trees = Vec::with_capacity(2 * out.len());
    for (i, byte) in out.into_iter().enumerate() {
        if i > 0 {
            trees.push(TokenTree::Punct(Punct::new(',', Spacing::Alone)));
        }
        trees.push(TokenTree::Literal(Literal::u8_suffixed(byte)));
    }
    let group = Group::new(Delimiter::Bracket, trees.into_iter().collect());
    TokenTree::Group(group).into()
}
