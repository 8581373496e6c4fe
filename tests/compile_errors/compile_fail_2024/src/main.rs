// Every refusal keeps its message in an edition-2024 crate.
fn main() {
    let _ = quorvan::bytes!(); //~ ERROR col 13-30: unexpected end of input, expected integer literal
    let _ = quorvan::bytesmin!(x); //~ ERROR col 32-33: expected integer literal
    let _ = quorvan::bytesmin!(5 6); //~ ERROR col 34-35: unexpected token
    let _ = quorvan::bytes!(-1); //~ ERROR col 29-30: negative values unsupported
    let _ = quorvan::bytes!(007); //~ ERROR col 29-32: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(0o07); //~ ERROR col 29-33: leading zeros are not preserved or supported on integer literals in octal form
    println!("{:?}", quorvan::bytes!(0x0001));
}
