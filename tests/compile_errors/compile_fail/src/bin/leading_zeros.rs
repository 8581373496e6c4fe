// `bytes!` refuses leading zeros on decimal and octal literals, at the
// literal. A radix prefix is only `0b`, `0o` or `0x` as the first two
// characters: `0X1F` and `0_x1` are decimal zeros with a suffix. Columns
// count characters, not bytes: `0é` is two.
fn main() {
    let _ = quorvan::bytes!(0); //~ ERROR col 29-30: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(00); //~ ERROR col 29-31: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(0u8); //~ ERROR col 29-32: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(0é); //~ ERROR col 29-31: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(007); //~ ERROR col 29-32: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(0_1); //~ ERROR col 29-32: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(0X1F); //~ ERROR col 29-33: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(0B1); //~ ERROR col 29-32: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(0_x1); //~ ERROR col 29-33: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(0_b1); //~ ERROR col 29-33: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(0_o7); //~ ERROR col 29-33: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(0_x00); //~ ERROR col 29-34: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(0o0); //~ ERROR col 29-32: leading zeros are not preserved or supported on integer literals in octal form
    let _ = quorvan::bytes!(0o07); //~ ERROR col 29-33: leading zeros are not preserved or supported on integer literals in octal form
    let _ = quorvan::bytes!(0o_07u32); //~ ERROR col 29-37: leading zeros are not preserved or supported on integer literals in octal form
}
