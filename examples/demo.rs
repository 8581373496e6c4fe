//! Prints several invocations of both macros beside the arrays they expand to.
//!
//! Run with `cargo run --example demo`.

macro_rules! show {
    ($($name:ident ! ( $lit:literal )),* $(,)?) => {
        [$(
            (
                concat!(stringify!($name), "!(", stringify!($lit), ")"),
                &quorvan::$name!($lit)[..],
            ),
        )*]
    };
}

/// Bytes per output line; longer arrays continue below, aligned.
const PER_LINE: usize = 8;

/// One byte in the radix the literal was written in: hex as hex, binary as
/// binary, decimal and octal as decimal.
fn byte(invocation: &str, value: u8) -> String {
    if invocation.contains("(0x") {
        format!("0x{value:02x}")
    } else if invocation.contains("(0b") {
        format!("0b{value:08b}")
    } else {
        value.to_string()
    }
}

fn main() {
    let rows = show! {
        bytes!(0x0001),
        bytesmin!(0x0001),
        bytes!(0b0_0000_0001),
        bytes!(256),
        bytesmin!(1_000),
        bytesmin!(0o777),
        bytes!(0x00ffu16),
        bytesmin!(0x1_0000_0000_0000_0000),
        bytes!(0x00000000_9f86d081_884c7d65_9a2feaa0),
    };
    let width = rows
        .iter()
        .map(|(invocation, _)| invocation.len())
        .max()
        .unwrap_or(0);
    for (invocation, bytes) in rows {
        let elements: Vec<String> = bytes.iter().map(|&b| byte(invocation, b)).collect();
        let lines: Vec<String> = elements
            .chunks(PER_LINE)
            .map(|chunk| chunk.join(", "))
            .collect();
        let body = lines.join(&format!(",\n{:indent$}", "", indent = width + 3));
        println!("{invocation:width$}  [{body}]");
    }
}
