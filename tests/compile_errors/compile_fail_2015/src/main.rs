// Every refusal keeps its message in an edition-2015 crate that uses std,
// where a path starting with `::` would name this crate's root, also when the
// error points into a `macro_rules!` body written in this edition.
macro_rules! via_literal {
    ($l:literal) => {
        quorvan::bytesmin!($l)
    };
}

fn main() {
    let _ = quorvan::bytes!(); //~ ERROR col 13-30: unexpected end of input, expected integer literal
    let _ = quorvan::bytesmin!(x); //~ ERROR col 32-33: expected integer literal
    let _ = quorvan::bytesmin!(5 6); //~ ERROR col 34-35: unexpected token
    let _ = quorvan::bytes!(-1); //~ ERROR col 29-30: negative values unsupported
    let _ = quorvan::bytes!(007); //~ ERROR col 29-32: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = quorvan::bytes!(0o07); //~ ERROR col 29-33: leading zeros are not preserved or supported on integer literals in octal form
    let _ = via_literal!("5"); //~ ERROR line 6 col 28-30: expected integer literal
    println!("{:?}", quorvan::bytes!(0x0001));
}
