//! Typed items, array lengths and patterns built from both macros, each
//! value checked where it is defined; a wrong length or value is a compile
//! error at that line.

pub const MAGIC: [u8; 4] = quorvan::bytes!(0x7f45_4c46);
const _: () = assert!(equal(&MAGIC, b"\x7fELF"));

pub const ZERO_WORD: [u8; 4] = quorvan::bytes!(0x0000_0000);
const _: () = assert!(equal(&ZERO_WORD, &[0; 4]));

pub static KEY: [u8; 16] = quorvan::bytes!(0x000102030405060708090a0b0c0d0e0f);
const _: () = assert!(equal(
    &KEY,
    &[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]
));

pub static BIG: [u8; 17] = quorvan::bytesmin!(340282366920938463463374607431768211456);
const _: () = assert!(equal(
    &BIG,
    &[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
));

pub const LEN: usize = quorvan::bytesmin!(5)[0] as usize;
const _: () = assert!(LEN == 5);

pub const BUFFER: [u8; quorvan::bytesmin!(5)[0] as usize] = [0; 5];
pub const SIZED: [u8; quorvan::bytes!(0x0000).len()] = [7, 7];

pub enum Kind {
    One,
    Marker,
    Small,
    Other,
}

pub const fn header_kind(header: [u8; 2]) -> Kind {
    match header {
        quorvan::bytes!(0x0001) => Kind::One,
        quorvan::bytes![0xfffe] => Kind::Marker,
        [0, _] => Kind::Small,
        _ => Kind::Other,
    }
}
const _: () = assert!(matches!(header_kind([0, 1]), Kind::One));
const _: () = assert!(matches!(header_kind([0xff, 0xfe]), Kind::Marker));
const _: () = assert!(matches!(header_kind([0, 2]), Kind::Small));
const _: () = assert!(matches!(header_kind([1, 1]), Kind::Other));

// Public: only `const _` items call it, which older compilers (1.85) do not
// count as a use.
pub const fn equal(got: &[u8], want: &[u8]) -> bool {
    if got.len() != want.len() {
        return false;
    }
    let mut i = 0;
    while i < got.len() {
        if got[i] != want[i] {
            return false;
        }
        i += 1;
    }
    true
}
