// An empty `vis` fragment arrives as an empty undelimited group. Holding only
// such groups, the input is not empty: the error is "expected integer literal"
// at the first group's opening, the fragment in the macro's body.
macro_rules! only_vis {
    ($v:vis,) => {
        quorvan::bytesmin!($v)
    };
}
macro_rules! vis_twice {
    ($v:vis,) => {
        quorvan::bytes!($v $v)
    };
}
macro_rules! vis_then_tokens {
    ($v:vis, $($t:tt)*) => {
        quorvan::bytes!($v $($t)* $v)
    };
}

fn main() {
    let _ = only_vis!(,); //~ ERROR line 6 col 28-30: expected integer literal
    let _ = vis_twice!(,); //~ ERROR line 11 col 25-27: expected integer literal
    let _ = vis_then_tokens!(, 5 6); //~ ERROR col 34-35: unexpected token
    let _ = vis_then_tokens!(, -1); //~ ERROR col 32-33: negative values unsupported
    let _ = vis_then_tokens!(, 007); //~ ERROR col 32-35: leading zeros are not preserved or supported on integer literals in decimal form
}
