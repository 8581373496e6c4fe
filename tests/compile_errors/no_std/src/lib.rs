//! Both macros in a `no_std` library, in `const` and `static` items and an
//! array length: this must build with no error and no warning.
#![no_std]

pub const MAGIC: [u8; 4] = quorvan::bytes!(0x7f45_4c46);
pub const PADDED: [u8; 4] = quorvan::bytes!(0x0000_00ff);
pub static KEY: [u8; 17] = quorvan::bytesmin!(0x1_0000_0000_0000_0000_0000_0000_0000_0000);
pub static SMALL: [u8; 1] = quorvan::bytesmin!(0x0000_00ff);
pub const BUFFER: [u8; quorvan::bytesmin!(16)[0] as usize] = [0; 16];

pub fn is_marker(header: [u8; 2]) -> bool {
    matches!(header, quorvan::bytes!(0xfffe))
}
