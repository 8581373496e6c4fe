// A negated literal points at its minus sign, and `bytes!` refuses it before
// it looks at the literal's form.
fn main() {
    let _ = quorvan::bytesmin!(-5); //~ ERROR col 32-33: negative values unsupported
    let _ = quorvan::bytesmin!(- 5); //~ ERROR col 32-33: negative values unsupported
    let _ = quorvan::bytesmin!(-0); //~ ERROR col 32-33: negative values unsupported
    let _ = quorvan::bytesmin!(-0x1); //~ ERROR col 32-33: negative values unsupported
    let _ = quorvan::bytesmin!(-1_000u64); //~ ERROR col 32-33: negative values unsupported
    let _ = quorvan::bytes!(-1); //~ ERROR col 29-30: negative values unsupported
    let _ = quorvan::bytes!(-0x01); //~ ERROR col 29-30: negative values unsupported
    let _ = quorvan::bytes!(-0); //~ ERROR col 29-30: negative values unsupported
    let _ = quorvan::bytes!(-007); //~ ERROR col 29-30: negative values unsupported
    let _ = quorvan::bytes!(-0o07); //~ ERROR col 29-30: negative values unsupported
    // One literal token `-5` from another macro: refused at that token.
    let _ = negative_literal::bytesmin_of!(-5); //~ ERROR col 45-46: negative values unsupported
}
