//! Both macros' output wherever a constant array can stand: `const` and
//! `static` items of a declared type, array lengths, and patterns. A wrong
//! length is a compile error of this file, so these uses are kept apart from
//! the tables of tests/expansions.rs, which report each row that differs.

const MAGIC: [u8; 4] = quorvan::bytes!(0x7f45_4c46);
const ZERO_WORD: [u8; 4] = quorvan::bytes!(0x0000_0000);
static KEY: [u8; 16] = quorvan::bytes!(0x000102030405060708090a0b0c0d0e0f);
static BIG: [u8; 17] = quorvan::bytesmin!(340282366920938463463374607431768211456);
const LEN: usize = quorvan::bytesmin!(5)[0] as usize;

fn header_kind(header: [u8; 2]) -> &'static str {
    match header {
        quorvan::bytes!(0x0001) => "one",
        quorvan::bytes![0xfffe] => "marker",
        [0, _] => "small",
        _ => "other",
    }
}

#[test]
fn output_is_a_constant_array_and_a_pattern() {
    assert_eq!(MAGIC, *b"\x7fELF");
    assert_eq!(ZERO_WORD, [0; 4]);
    assert_eq!(KEY, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]);
    assert_eq!(BIG[..2], [1, 0]);

    let buffer = [0u8; quorvan::bytesmin!(5)[0] as usize];
    assert_eq!(buffer.len(), 5);
    assert_eq!(LEN, 5);
    let sized: [u8; quorvan::bytes!(0x0000).len()] = [7, 7];
    assert_eq!(sized, [7, 7]);

    // header, expected arm
    let table: [([u8; 2], &str); 4] = [
        ([0, 1], "one"),
        ([0xff, 0xfe], "marker"),
        ([0, 2], "small"),
        ([1, 1], "other"),
    ];
    for (header, arm) in table {
        assert_eq!(header_kind(header), arm, "header {header:?}");
    }
}
