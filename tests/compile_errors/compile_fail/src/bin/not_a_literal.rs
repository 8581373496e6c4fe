// Anything but an integer literal, or a minus sign and one, points at the
// first token: at the opening delimiter of a group.
fn main() {
    let _ = quorvan::bytesmin!(1.0); //~ ERROR col 32-35: expected integer literal
    let _ = quorvan::bytesmin!(1e3); //~ ERROR col 32-35: expected integer literal
    let _ = quorvan::bytesmin!(1e-3); //~ ERROR col 32-36: expected integer literal
    let _ = quorvan::bytesmin!(1.5f32); //~ ERROR col 32-38: expected integer literal
    let _ = quorvan::bytesmin!("5"); //~ ERROR col 32-35: expected integer literal
    let _ = quorvan::bytesmin!('5'); //~ ERROR col 32-35: expected integer literal
    let _ = quorvan::bytesmin!(b'5'); //~ ERROR col 32-36: expected integer literal
    let _ = quorvan::bytesmin!(b"5"); //~ ERROR col 32-36: expected integer literal
    let _ = quorvan::bytesmin!(c"5"); //~ ERROR col 32-36: expected integer literal
    let _ = quorvan::bytesmin!(true); //~ ERROR col 32-36: expected integer literal
    let _ = quorvan::bytesmin!(x); //~ ERROR col 32-33: expected integer literal
    let _ = quorvan::bytes!(+5); //~ ERROR col 29-30: expected integer literal
    let _ = quorvan::bytes!((5)); //~ ERROR col 29-30: expected integer literal
    let _ = quorvan::bytes!([5]); //~ ERROR col 29-30: expected integer literal
    let _ = quorvan::bytes!({ 5 }); //~ ERROR col 29-30: expected integer literal
    let _ = quorvan::bytes!(-1.5); //~ ERROR col 29-30: expected integer literal
    let _ = quorvan::bytes!(-x); //~ ERROR col 29-30: expected integer literal
    let _ = quorvan::bytes!(--5); //~ ERROR col 29-30: expected integer literal
    let _ = quorvan::bytes!(-); //~ ERROR col 29-30: expected integer literal
    let _ = quorvan::bytes!(- (5)); //~ ERROR col 29-30: expected integer literal
}
