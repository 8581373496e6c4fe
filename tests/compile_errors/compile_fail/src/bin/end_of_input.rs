// An empty invocation, whatever its delimiters, points at the whole call.
fn main() {
    let _ = quorvan::bytes!(); //~ ERROR col 13-30: unexpected end of input, expected integer literal
    let _ = quorvan::bytesmin![]; //~ ERROR col 13-33: unexpected end of input, expected integer literal
    let _ = quorvan::bytes! {}; //~ ERROR col 13-31: unexpected end of input, expected integer literal
    let _ = quorvan::bytesmin!(   ); //~ ERROR col 13-36: unexpected end of input, expected integer literal
}
