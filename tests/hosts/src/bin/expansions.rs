//! Both macros over a table of literals whose arrays were worked out from
//! the literals' text by `scripts/generate-host-table`; regenerate rather
//! than edit. Prints every expansion, one a line, and fails listing each row
//! that differs from the table.

// The literals are written oddly on purpose.
#![allow(
    clippy::inconsistent_digit_grouping,
    clippy::mixed_case_hex_literals,
    clippy::unusual_byte_groupings,
    clippy::zero_prefixed_literal,
    clippy::large_digit_groups
)]

macro_rules! via_expr {
    ($e:expr) => {
        quorvan::bytes!($e)
    };
}
macro_rules! via_literal {
    ($l:literal) => {
        quorvan::bytesmin!($l)
    };
}
macro_rules! via_tt {
    ($($t:tt)*) => {
        quorvan::bytes!($($t)*)
    };
}

/// One invocation, the array it gave and the array it must give. Slices,
/// so that an array of the wrong length is a failing row, not a type error
/// of the whole program.
struct Row {
    written: &'static str,
    got: &'static [u8],
    want: &'static [u8],
}

const ROWS: &[Row] = &[
    Row { written: "bytes!(1)", got: &quorvan::bytes!(1), want: &[1] },
    Row { written: "bytesmin!(1)", got: &quorvan::bytesmin!(1), want: &[1] },
    Row { written: "bytes!(9)", got: &quorvan::bytes!(9), want: &[9] },
    Row { written: "bytesmin!(9)", got: &quorvan::bytesmin!(9), want: &[9] },
    Row { written: "bytes!(255)", got: &quorvan::bytes!(255), want: &[255] },
    Row { written: "bytesmin!(255)", got: &quorvan::bytesmin!(255), want: &[255] },
    Row { written: "bytes!(256)", got: &quorvan::bytes!(256), want: &[1, 0] },
    Row { written: "bytesmin!(256)", got: &quorvan::bytesmin!(256), want: &[1, 0] },
    Row { written: "bytes!(1_000)", got: &quorvan::bytes!(1_000), want: &[3, 232] },
    Row { written: "bytesmin!(1_000)", got: &quorvan::bytesmin!(1_000), want: &[3, 232] },
    Row { written: "bytes!(65535)", got: &quorvan::bytes!(65535), want: &[255, 255] },
    Row { written: "bytesmin!(65535)", got: &quorvan::bytesmin!(65535), want: &[255, 255] },
    Row { written: "bytes!(65536)", got: &quorvan::bytes!(65536), want: &[1, 0, 0] },
    Row { written: "bytesmin!(65536)", got: &quorvan::bytesmin!(65536), want: &[1, 0, 0] },
    Row { written: "bytes!(0o10)", got: &quorvan::bytes!(0o10), want: &[8] },
    Row { written: "bytesmin!(0o10)", got: &quorvan::bytesmin!(0o10), want: &[8] },
    Row { written: "bytes!(0o17)", got: &quorvan::bytes!(0o17), want: &[15] },
    Row { written: "bytesmin!(0o17)", got: &quorvan::bytesmin!(0o17), want: &[15] },
    Row { written: "bytes!(0o777)", got: &quorvan::bytes!(0o777), want: &[1, 255] },
    Row { written: "bytesmin!(0o777)", got: &quorvan::bytesmin!(0o777), want: &[1, 255] },
    Row { written: "bytes!(0b1)", got: &quorvan::bytes!(0b1), want: &[1] },
    Row { written: "bytesmin!(0b1)", got: &quorvan::bytesmin!(0b1), want: &[1] },
    Row { written: "bytes!(0b_1010)", got: &quorvan::bytes!(0b_1010), want: &[10] },
    Row { written: "bytesmin!(0b_1010)", got: &quorvan::bytesmin!(0b_1010), want: &[10] },
    Row { written: "bytes!(0b1111_1111_1)", got: &quorvan::bytes!(0b1111_1111_1), want: &[1, 255] },
    Row { written: "bytesmin!(0b1111_1111_1)", got: &quorvan::bytesmin!(0b1111_1111_1), want: &[1, 255] },
    Row { written: "bytes!(0xFFe3)", got: &quorvan::bytes!(0xFFe3), want: &[255, 227] },
    Row { written: "bytesmin!(0xFFe3)", got: &quorvan::bytesmin!(0xFFe3), want: &[255, 227] },
    Row { written: "bytes!(0xABCDEFabcdef)", got: &quorvan::bytes!(0xABCDEFabcdef), want: &[171, 205, 239, 171, 205, 239] },
    Row { written: "bytesmin!(0xABCDEFabcdef)", got: &quorvan::bytesmin!(0xABCDEFabcdef), want: &[171, 205, 239, 171, 205, 239] },
    Row { written: "bytes!(0x0)", got: &quorvan::bytes!(0x0), want: &[0] },
    Row { written: "bytesmin!(0x0)", got: &quorvan::bytesmin!(0x0), want: &[0] },
    Row { written: "bytes!(0x00)", got: &quorvan::bytes!(0x00), want: &[0] },
    Row { written: "bytesmin!(0x00)", got: &quorvan::bytesmin!(0x00), want: &[0] },
    Row { written: "bytes!(0x000)", got: &quorvan::bytes!(0x000), want: &[0, 0] },
    Row { written: "bytesmin!(0x000)", got: &quorvan::bytesmin!(0x000), want: &[0] },
    Row { written: "bytes!(0x0000)", got: &quorvan::bytes!(0x0000), want: &[0, 0] },
    Row { written: "bytesmin!(0x0000)", got: &quorvan::bytesmin!(0x0000), want: &[0] },
    Row { written: "bytes!(0x01)", got: &quorvan::bytes!(0x01), want: &[1] },
    Row { written: "bytesmin!(0x01)", got: &quorvan::bytesmin!(0x01), want: &[1] },
    Row { written: "bytes!(0x001)", got: &quorvan::bytes!(0x001), want: &[0, 1] },
    Row { written: "bytesmin!(0x001)", got: &quorvan::bytesmin!(0x001), want: &[1] },
    Row { written: "bytes!(0x0001)", got: &quorvan::bytes!(0x0001), want: &[0, 1] },
    Row { written: "bytesmin!(0x0001)", got: &quorvan::bytesmin!(0x0001), want: &[1] },
    Row { written: "bytes!(0x0ff)", got: &quorvan::bytes!(0x0ff), want: &[0, 255] },
    Row { written: "bytesmin!(0x0ff)", got: &quorvan::bytesmin!(0x0ff), want: &[255] },
    Row { written: "bytes!(0x100)", got: &quorvan::bytes!(0x100), want: &[1, 0] },
    Row { written: "bytesmin!(0x100)", got: &quorvan::bytesmin!(0x100), want: &[1, 0] },
    Row { written: "bytes!(0x00_01)", got: &quorvan::bytes!(0x00_01), want: &[0, 1] },
    Row { written: "bytesmin!(0x00_01)", got: &quorvan::bytesmin!(0x00_01), want: &[1] },
    Row { written: "bytes!(0x_0001)", got: &quorvan::bytes!(0x_0001), want: &[0, 1] },
    Row { written: "bytesmin!(0x_0001)", got: &quorvan::bytesmin!(0x_0001), want: &[1] },
    Row { written: "bytes!(0x0001_)", got: &quorvan::bytes!(0x0001_), want: &[0, 1] },
    Row { written: "bytesmin!(0x0001_)", got: &quorvan::bytesmin!(0x0001_), want: &[1] },
    Row { written: "bytes!(0b0)", got: &quorvan::bytes!(0b0), want: &[0] },
    Row { written: "bytesmin!(0b0)", got: &quorvan::bytesmin!(0b0), want: &[0] },
    Row { written: "bytes!(0b0000_0001)", got: &quorvan::bytes!(0b0000_0001), want: &[1] },
    Row { written: "bytesmin!(0b0000_0001)", got: &quorvan::bytesmin!(0b0000_0001), want: &[1] },
    Row { written: "bytes!(0b0_0000_0001)", got: &quorvan::bytes!(0b0_0000_0001), want: &[0, 1] },
    Row { written: "bytesmin!(0b0_0000_0001)", got: &quorvan::bytesmin!(0b0_0000_0001), want: &[1] },
    Row { written: "bytes!(0b0000_0000_0000_0000_0)", got: &quorvan::bytes!(0b0000_0000_0000_0000_0), want: &[0, 0, 0] },
    Row { written: "bytesmin!(0b0000_0000_0000_0000_0)", got: &quorvan::bytesmin!(0b0000_0000_0000_0000_0), want: &[0] },
    Row { written: "bytes!(0x0000_0000_0000_0000_0000_0000_0000_0000_01)", got: &quorvan::bytes!(0x0000_0000_0000_0000_0000_0000_0000_0000_01), want: &[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1] },
    Row { written: "bytesmin!(0x0000_0000_0000_0000_0000_0000_0000_0000_01)", got: &quorvan::bytesmin!(0x0000_0000_0000_0000_0000_0000_0000_0000_01), want: &[1] },
    Row { written: "bytesmin!(0)", got: &quorvan::bytesmin!(0), want: &[0] },
    Row { written: "bytesmin!(00)", got: &quorvan::bytesmin!(00), want: &[0] },
    Row { written: "bytesmin!(007)", got: &quorvan::bytesmin!(007), want: &[7] },
    Row { written: "bytesmin!(0o0)", got: &quorvan::bytesmin!(0o0), want: &[0] },
    Row { written: "bytesmin!(0o07)", got: &quorvan::bytesmin!(0o07), want: &[7] },
    Row { written: "bytesmin!(0u8)", got: &quorvan::bytesmin!(0u8), want: &[0] },
    Row { written: "bytes!(255u8)", got: &quorvan::bytes!(255u8), want: &[255] },
    Row { written: "bytesmin!(255u8)", got: &quorvan::bytesmin!(255u8), want: &[255] },
    Row { written: "bytes!(256u8)", got: &quorvan::bytes!(256u8), want: &[1, 0] },
    Row { written: "bytesmin!(256u8)", got: &quorvan::bytesmin!(256u8), want: &[1, 0] },
    Row { written: "bytes!(0x0001u32)", got: &quorvan::bytes!(0x0001u32), want: &[0, 1] },
    Row { written: "bytesmin!(0x0001u32)", got: &quorvan::bytesmin!(0x0001u32), want: &[1] },
    Row { written: "bytes!(0x00u8)", got: &quorvan::bytes!(0x00u8), want: &[0] },
    Row { written: "bytesmin!(0x00u8)", got: &quorvan::bytesmin!(0x00u8), want: &[0] },
    Row { written: "bytes!(5i8)", got: &quorvan::bytes!(5i8), want: &[5] },
    Row { written: "bytesmin!(5i8)", got: &quorvan::bytesmin!(5i8), want: &[5] },
    Row { written: "bytes!(7usize)", got: &quorvan::bytes!(7usize), want: &[7] },
    Row { written: "bytesmin!(7usize)", got: &quorvan::bytesmin!(7usize), want: &[7] },
    Row { written: "bytes!(9isize)", got: &quorvan::bytes!(9isize), want: &[9] },
    Row { written: "bytesmin!(9isize)", got: &quorvan::bytesmin!(9isize), want: &[9] },
    Row { written: "bytes!(3_u8)", got: &quorvan::bytes!(3_u8), want: &[3] },
    Row { written: "bytesmin!(3_u8)", got: &quorvan::bytesmin!(3_u8), want: &[3] },
    Row { written: "bytes!(1f32)", got: &quorvan::bytes!(1f32), want: &[1] },
    Row { written: "bytesmin!(1f32)", got: &quorvan::bytesmin!(1f32), want: &[1] },
    Row { written: "bytes!(2f64)", got: &quorvan::bytes!(2f64), want: &[2] },
    Row { written: "bytesmin!(2f64)", got: &quorvan::bytesmin!(2f64), want: &[2] },
    Row { written: "bytes!(0x1_f32)", got: &quorvan::bytes!(0x1_f32), want: &[31, 50] },
    Row { written: "bytesmin!(0x1_f32)", got: &quorvan::bytesmin!(0x1_f32), want: &[31, 50] },
    Row { written: "bytesmin!(0O17)", got: &quorvan::bytesmin!(0O17), want: &[0] },
    Row { written: "bytesmin!(0X1F)", got: &quorvan::bytesmin!(0X1F), want: &[0] },
    Row { written: "bytesmin!(0B11)", got: &quorvan::bytesmin!(0B11), want: &[0] },
    Row { written: "bytes!(7é)", got: &quorvan::bytes!(7é), want: &[7] },
    Row { written: "bytesmin!(7é)", got: &quorvan::bytesmin!(7é), want: &[7] },
    Row { written: "bytes!(0x1Fé)", got: &quorvan::bytes!(0x1Fé), want: &[31] },
    Row { written: "bytesmin!(0x1Fé)", got: &quorvan::bytesmin!(0x1Fé), want: &[31] },
    Row { written: "bytes!(5_ü_)", got: &quorvan::bytes!(5_ü_), want: &[5] },
    Row { written: "bytesmin!(5_ü_)", got: &quorvan::bytesmin!(5_ü_), want: &[5] },
    Row { written: "bytes!(4294967295)", got: &quorvan::bytes!(4294967295), want: &[255, 255, 255, 255] },
    Row { written: "bytesmin!(4294967295)", got: &quorvan::bytesmin!(4294967295), want: &[255, 255, 255, 255] },
    Row { written: "bytes!(4294967296)", got: &quorvan::bytes!(4294967296), want: &[1, 0, 0, 0, 0] },
    Row { written: "bytesmin!(4294967296)", got: &quorvan::bytesmin!(4294967296), want: &[1, 0, 0, 0, 0] },
    Row { written: "bytes!(0xffff_ffff)", got: &quorvan::bytes!(0xffff_ffff), want: &[255, 255, 255, 255] },
    Row { written: "bytesmin!(0xffff_ffff)", got: &quorvan::bytesmin!(0xffff_ffff), want: &[255, 255, 255, 255] },
    Row { written: "bytes!(0x1_0000_0000)", got: &quorvan::bytes!(0x1_0000_0000), want: &[1, 0, 0, 0, 0] },
    Row { written: "bytesmin!(0x1_0000_0000)", got: &quorvan::bytesmin!(0x1_0000_0000), want: &[1, 0, 0, 0, 0] },
    Row { written: "bytes!(18446744073709551615)", got: &quorvan::bytes!(18446744073709551615), want: &[255, 255, 255, 255, 255, 255, 255, 255] },
    Row { written: "bytesmin!(18446744073709551615)", got: &quorvan::bytesmin!(18446744073709551615), want: &[255, 255, 255, 255, 255, 255, 255, 255] },
    Row { written: "bytes!(18446744073709551616)", got: &quorvan::bytes!(18446744073709551616), want: &[1, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytesmin!(18446744073709551616)", got: &quorvan::bytesmin!(18446744073709551616), want: &[1, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytes!(0xFFFF_FFFF_FFFF_FFFF)", got: &quorvan::bytes!(0xFFFF_FFFF_FFFF_FFFF), want: &[255, 255, 255, 255, 255, 255, 255, 255] },
    Row { written: "bytesmin!(0xFFFF_FFFF_FFFF_FFFF)", got: &quorvan::bytesmin!(0xFFFF_FFFF_FFFF_FFFF), want: &[255, 255, 255, 255, 255, 255, 255, 255] },
    Row { written: "bytes!(0x1_0000_0000_0000_0000)", got: &quorvan::bytes!(0x1_0000_0000_0000_0000), want: &[1, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytesmin!(0x1_0000_0000_0000_0000)", got: &quorvan::bytesmin!(0x1_0000_0000_0000_0000), want: &[1, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytes!(0x8000_0000_0000_0000_0000_0000_0000_0000)", got: &quorvan::bytes!(0x8000_0000_0000_0000_0000_0000_0000_0000), want: &[128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytesmin!(0x8000_0000_0000_0000_0000_0000_0000_0000)", got: &quorvan::bytesmin!(0x8000_0000_0000_0000_0000_0000_0000_0000), want: &[128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytes!(340282366920938463463374607431768211455)", got: &quorvan::bytes!(340282366920938463463374607431768211455), want: &[255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255] },
    Row { written: "bytesmin!(340282366920938463463374607431768211455)", got: &quorvan::bytesmin!(340282366920938463463374607431768211455), want: &[255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255] },
    Row { written: "bytes!(340282366920938463463374607431768211456)", got: &quorvan::bytes!(340282366920938463463374607431768211456), want: &[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytesmin!(340282366920938463463374607431768211456)", got: &quorvan::bytesmin!(340282366920938463463374607431768211456), want: &[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytes!(0xffffffff_ffffffff_ffffffff_ffffffff)", got: &quorvan::bytes!(0xffffffff_ffffffff_ffffffff_ffffffff), want: &[255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255] },
    Row { written: "bytesmin!(0xffffffff_ffffffff_ffffffff_ffffffff)", got: &quorvan::bytesmin!(0xffffffff_ffffffff_ffffffff_ffffffff), want: &[255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255] },
    Row { written: "bytes!(0x1_00000000_00000000_00000000_00000000)", got: &quorvan::bytes!(0x1_00000000_00000000_00000000_00000000), want: &[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytesmin!(0x1_00000000_00000000_00000000_00000000)", got: &quorvan::bytesmin!(0x1_00000000_00000000_00000000_00000000), want: &[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytes!(0o3_777777777777777777777777777777777777777777)", got: &quorvan::bytes!(0o3_777777777777777777777777777777777777777777), want: &[255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255] },
    Row { written: "bytesmin!(0o3_777777777777777777777777777777777777777777)", got: &quorvan::bytesmin!(0o3_777777777777777777777777777777777777777777), want: &[255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255] },
    Row { written: "bytes!(0o4_000000000000000000000000000000000000000000)", got: &quorvan::bytes!(0o4_000000000000000000000000000000000000000000), want: &[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytesmin!(0o4_000000000000000000000000000000000000000000)", got: &quorvan::bytesmin!(0o4_000000000000000000000000000000000000000000), want: &[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytes!(0b100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000)", got: &quorvan::bytes!(0b100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000), want: &[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytesmin!(0b100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000)", got: &quorvan::bytesmin!(0b100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000), want: &[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytes!(0x00000000123456789abcdef0123456789abcdef0123456789abcdef012345678)", got: &quorvan::bytes!(0x00000000123456789abcdef0123456789abcdef0123456789abcdef012345678), want: &[0, 0, 0, 0, 18, 52, 86, 120, 154, 188, 222, 240, 18, 52, 86, 120, 154, 188, 222, 240, 18, 52, 86, 120, 154, 188, 222, 240, 18, 52, 86, 120] },
    Row { written: "bytesmin!(0x00000000123456789abcdef0123456789abcdef0123456789abcdef012345678)", got: &quorvan::bytesmin!(0x00000000123456789abcdef0123456789abcdef0123456789abcdef012345678), want: &[18, 52, 86, 120, 154, 188, 222, 240, 18, 52, 86, 120, 154, 188, 222, 240, 18, 52, 86, 120, 154, 188, 222, 240, 18, 52, 86, 120] },
    Row { written: "bytes!(0xfedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210)", got: &quorvan::bytes!(0xfedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210), want: &[254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16] },
    Row { written: "bytesmin!(0xfedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210)", got: &quorvan::bytesmin!(0xfedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210), want: &[254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16, 254, 220, 186, 152, 118, 84, 50, 16] },
    Row { written: "bytes!(10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000)", got: &quorvan::bytes!(10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000), want: &[18, 73, 173, 37, 148, 195, 124, 235, 11, 39, 132, 196, 206, 11, 243, 138, 206, 64, 142, 33, 26, 124, 170, 178, 67, 8, 168, 46, 143, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytesmin!(10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000)", got: &quorvan::bytesmin!(10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000), want: &[18, 73, 173, 37, 148, 195, 124, 235, 11, 39, 132, 196, 206, 11, 243, 138, 206, 64, 142, 33, 26, 124, 170, 178, 67, 8, 168, 46, 143, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0] },
    Row { written: "bytes!(70550791086553325712464271575934796216507949612787315762871223209262085551582934156579298529447134158154952334825355911866929793071824566694145084454535257027960285323760313192443283334088001)", got: &quorvan::bytes!(70550791086553325712464271575934796216507949612787315762871223209262085551582934156579298529447134158154952334825355911866929793071824566694145084454535257027960285323760313192443283334088001), want: &[3, 245, 104, 155, 61, 210, 34, 61, 243, 26, 153, 37, 245, 61, 41, 150, 168, 62, 62, 207, 250, 149, 41, 206, 202, 235, 87, 184, 100, 14, 212, 106, 47, 129, 205, 62, 185, 222, 188, 137, 18, 77, 135, 230, 187, 127, 34, 117, 182, 164, 51, 163, 75, 21, 96, 185, 149, 123, 1, 227, 229, 163, 129, 74, 53, 84, 200, 135, 199, 232, 158, 87, 100, 205, 95, 232, 133, 205, 197, 65] },
    Row { written: "bytesmin!(70550791086553325712464271575934796216507949612787315762871223209262085551582934156579298529447134158154952334825355911866929793071824566694145084454535257027960285323760313192443283334088001)", got: &quorvan::bytesmin!(70550791086553325712464271575934796216507949612787315762871223209262085551582934156579298529447134158154952334825355911866929793071824566694145084454535257027960285323760313192443283334088001), want: &[3, 245, 104, 155, 61, 210, 34, 61, 243, 26, 153, 37, 245, 61, 41, 150, 168, 62, 62, 207, 250, 149, 41, 206, 202, 235, 87, 184, 100, 14, 212, 106, 47, 129, 205, 62, 185, 222, 188, 137, 18, 77, 135, 230, 187, 127, 34, 117, 182, 164, 51, 163, 75, 21, 96, 185, 149, 123, 1, 227, 229, 163, 129, 74, 53, 84, 200, 135, 199, 232, 158, 87, 100, 205, 95, 232, 133, 205, 197, 65] },
    Row { written: "bytes!(0o777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777)", got: &quorvan::bytes!(0o777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777), want: &[3, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255] },
    Row { written: "bytesmin!(0o777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777)", got: &quorvan::bytesmin!(0o777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777), want: &[3, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255] },
    Row { written: "bytes!(0b101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010)", got: &quorvan::bytes!(0b101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010), want: &[10, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170] },
    Row { written: "bytesmin!(0b101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010)", got: &quorvan::bytesmin!(0b101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010), want: &[10, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170, 170] },
    Row { written: "bytes!(0x000000000000000000000000000000000000000000000000000000000000000000000000000000001)", got: &quorvan::bytes!(0x000000000000000000000000000000000000000000000000000000000000000000000000000000001), want: &[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1] },
    Row { written: "bytesmin!(0x000000000000000000000000000000000000000000000000000000000000000000000000000000001)", got: &quorvan::bytesmin!(0x000000000000000000000000000000000000000000000000000000000000000000000000000000001), want: &[1] },
    Row { written: "via_expr!(0x0001)", got: &via_expr!(0x0001), want: &[0, 1] },
    Row { written: "via_expr!(256)", got: &via_expr!(256), want: &[1, 0] },
    Row { written: "via_literal!(0b0_0000_0001)", got: &via_literal!(0b0_0000_0001), want: &[1] },
    Row { written: "via_literal!(0x00ff)", got: &via_literal!(0x00ff), want: &[255] },
    Row { written: "via_tt!(0o777)", got: &via_tt!(0o777), want: &[1, 255] },
];

fn main() {
    let mut wrong = Vec::new();
    for row in ROWS {
        println!("{} = {:?}", row.written, row.got);
        if row.got != row.want {
            wrong.push(row);
        }
    }
    for row in &wrong {
        eprintln!(
            "{}\n    got  {:?}\n    want {:?}",
            row.written, row.got, row.want
        );
    }
    if !wrong.is_empty() {
        eprintln!("{} of {} expansions differ", wrong.len(), ROWS.len());
        std::process::exit(1);
    }
}
