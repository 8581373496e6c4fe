// Literals forwarded through `macro_rules!` are refused like literals written
// in place, at the tokens of the outermost call. When the first token is the
// undelimited group an `expr` or `literal` fragment arrives in, the error
// points at that group's opening, the fragment in the macro's body; an
// empty invocation points at the call written in the macro's body.
macro_rules! via_expr {
    ($e:expr) => {
        quorvan::bytes!($e)
    };
}
macro_rules! via_literal {
    ($l:literal) => {
        quorvan::bytesmin!($l)
    };
}
macro_rules! via_expr_twice {
    ($e:expr) => {
        via_expr!($e)
    };
}
macro_rules! pair {
    ($a:expr, $b:expr) => {
        quorvan::bytesmin!($a $b)
    };
}
macro_rules! via_tokens {
    ($($t:tt)*) => {
        quorvan::bytesmin!($($t)*)
    };
}

fn main() {
    let _ = via_expr!(-5); //~ ERROR col 23-24: negative values unsupported
    let _ = via_literal!(-5); //~ ERROR col 26-27: negative values unsupported
    let _ = via_expr_twice!(-0x01); //~ ERROR col 29-30: negative values unsupported
    let _ = via_expr!(007); //~ ERROR col 23-26: leading zeros are not preserved or supported on integer literals in decimal form
    let _ = via_expr_twice!(0o07); //~ ERROR col 29-33: leading zeros are not preserved or supported on integer literals in octal form
    let _ = via_expr!(5 + 6); //~ ERROR col 25-26: unexpected token
    let _ = pair!(5, 6); //~ ERROR col 22-23: unexpected token
    let _ = via_literal!("5"); //~ ERROR line 13 col 28-30: expected integer literal
    let _ = via_expr!((5)); //~ ERROR line 8 col 25-27: expected integer literal
    let _ = via_tokens!(5 (6)); //~ ERROR col 27-30: unexpected token
    let _ = via_tokens!(-x); //~ ERROR col 25-26: expected integer literal
    let _ = via_tokens!(); //~ ERROR line 28 col 9-35: unexpected end of input, expected integer literal
}
