// Every refusal of both macros, one a line (each marked `// refused`), for
// the hosts' compilers to report alike: message, line and columns.
use quorvan_hosts::{via_expr, via_literal};

// Written as the tokens are meant to stand: `- 5` and `5u8 -1` included.
#[rustfmt::skip]
fn main() {
    let _ = quorvan::bytes!(); // refused
    let _ = quorvan::bytesmin! {}; // refused
    let _ = quorvan::bytes!(1.0); // refused
    let _ = quorvan::bytesmin!(1e3); // refused
    let _ = quorvan::bytes!("5"); // refused
    let _ = quorvan::bytesmin!('5'); // refused
    let _ = quorvan::bytes!(b'5'); // refused
    let _ = quorvan::bytesmin!(true); // refused
    let _ = quorvan::bytes!(x); // refused
    let _ = quorvan::bytesmin!((5)); // refused
    let _ = quorvan::bytes!([5]); // refused
    let _ = quorvan::bytesmin!(-x); // refused
    let _ = quorvan::bytes!(--5); // refused
    let _ = quorvan::bytesmin!(-); // refused
    let _ = quorvan::bytes!(-1.5); // refused
    let _ = quorvan::bytesmin!(5 6); // refused
    let _ = quorvan::bytes!(5,); // refused
    let _ = quorvan::bytesmin!(5u8 -1); // refused
    let _ = quorvan::bytes!(5 (6)); // refused
    let _ = quorvan::bytesmin!(-5 6); // refused
    let _ = quorvan::bytes!(-5); // refused
    let _ = quorvan::bytesmin!(- 5); // refused
    let _ = quorvan::bytes!(-0); // refused
    let _ = quorvan::bytesmin!(-0x1); // refused
    let _ = quorvan::bytes!(0); // refused
    let _ = quorvan::bytes!(00); // refused
    let _ = quorvan::bytes!(007); // refused
    let _ = quorvan::bytes!(0u8); // refused
    let _ = quorvan::bytes!(0X1F); // refused
    let _ = quorvan::bytes!(0é); // refused
    let _ = quorvan::bytes!(0o0); // refused
    let _ = quorvan::bytes!(0o07); // refused
    let _ = quorvan::bytes!(0x0001 0x02); // refused
    let _ = via_expr!(-5); // refused
    let _ = via_expr!(007); // refused
    let _ = via_expr!(5 + 6); // refused
    let _ = via_literal!("5"); // refused
}
