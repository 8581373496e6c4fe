//! Prints several invocations of both macros beside the arrays they expand to.
//!
//! Run with `cargo run --example demo`.

macro_rules! show {
    ($($name:ident ! ( $lit:literal )),* $(,)?) => {
        $(
            println!(
                "{:<58} {:?}",
                concat!(stringify!($name), "!(", stringify!($lit), ")"),
                quorvan::$name!($lit)
            );
        )*
    };
}

fn main() {
    show! {
        bytes!(0x0001),
        bytesmin!(0x0001),
        bytes!(0b0_0000_0001),
        bytes!(256),
        bytesmin!(1_000),
        bytesmin!(0o777),
        bytes!(0x00ffu16),
        bytesmin!(0x1_0000_0000_0000_0000),
        bytes!(0x00000000_9f86d081_884c7d65_9a2feaa0_c55ad015_a3bf4f1b_2b0b822c),
    }
}
