// The first token after the literal is refused, a delimited group as a
// whole; reading stops there, before the sign or the leading zeros count.
fn main() {
    let _ = quorvan::bytesmin!(5 6); //~ ERROR col 34-35: unexpected token
    let _ = quorvan::bytesmin!(5,); //~ ERROR col 33-34: unexpected token
    let _ = quorvan::bytesmin!(5u8 -1); //~ ERROR col 36-37: unexpected token
    let _ = quorvan::bytesmin!(5 (6)); //~ ERROR col 34-37: unexpected token
    let _ = quorvan::bytesmin!(5 [6, 7]); //~ ERROR col 34-40: unexpected token
    let _ = quorvan::bytesmin!(5 x y); //~ ERROR col 34-35: unexpected token
    let _ = quorvan::bytes!(-5 6); //~ ERROR col 32-33: unexpected token
    let _ = quorvan::bytes!(0x01 0x02); //~ ERROR col 34-38: unexpected token
    let _ = quorvan::bytes!(007 1); //~ ERROR col 33-34: unexpected token
}
