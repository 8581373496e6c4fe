//! Both macros expanded by the real compiler, compared with the arrays they
//! must give, row by row. Uses whose types fix the array's length are in the
//! fixture crate tests/compile_errors/constant_items, where a wrong length
//! stops the build of that crate only.

/// One row of a table: the invocation as written, the array the compiler got
/// from the macro, and the array it must be.
struct Row {
    written: &'static str,
    got: Vec<u8>,
    want: Vec<u8>,
}

/// `rows!(bytes: LITERAL => EXPECTED, ..)`. Each literal is forwarded as a
/// single `tt`, so the macro sees exactly the token written here. EXPECTED is
/// anything `Vec<u8>` can be made from.
macro_rules! rows {
    ($mac:ident: $($lit:tt => $want:expr),* $(,)?) => {
        vec![$(Row {
            written: concat!(stringify!($mac), "!(", stringify!($lit), ")"),
            got: quorvan::$mac!($lit).to_vec(),
            want: Vec::<u8>::from($want),
        }),*]
    };
}

/// Fails once, listing every row whose array differs.
fn check(rows: Vec<Row>) {
    let failures: Vec<String> = rows
        .iter()
        .filter(|row| row.got != row.want)
        .map(|row| {
            format!(
                "{}\n    got  {:?}\n    want {:?}",
                row.written, row.got, row.want
            )
        })
        .collect();
    assert!(
        failures.is_empty(),
        "{} of {} expansions differ:\n{}",
        failures.len(),
        rows.len(),
        failures.join("\n")
    );
}

/// `parts` joined into one array, for long expectations.
fn cat(parts: &[&[u8]]) -> Vec<u8> {
    parts.concat()
}

#[test]
fn bytesmin_gives_the_fewest_bytes_of_the_value() {
    check(rows! { bytesmin:
        // small values, every radix
        0 => [0],
        1 => [1],
        9 => [9],
        255 => [255],
        256 => [1, 0],
        1_000 => [3, 232],
        0o10 => [8],
        0o17 => [15],
        0o777 => [1, 255],
        0b_1010 => [10],
        0b1111_1111_1 => [1, 255],
        0xFFe3 => [255, 227],
        0xABCDEFabcdef => [171, 205, 239, 171, 205, 239],
        // zeros and leading zero digits are dropped, whatever the width
        0x0 => [0],
        0x000 => [0],
        0x0000 => [0],
        0b0 => [0],
        0o000 => [0],
        0x01 => [1],
        0x001 => [1],
        0x0ff => [255],
        0x00ff => [255],
        0x100 => [1, 0],
        0x0001 => [1],
        0x_0001 => [1],
        0x00_01 => [1],
        0x0001_ => [1],
        0b0000_0001 => [1],
        0b0_0000_0001 => [1],
        0b0000_0000_0000_0000_0 => [0],
        0x0000_0000_0000_0000_0000_0000_0000_0000_01 => [1],
        // and where bytes! refuses them, in decimal and octal
        00 => [0],
        007 => [7],
        0o0 => [0],
        0o07 => [7],
        // any suffix, including identifiers that are no integer type
        255u8 => [255],
        255u64 => [255],
        256u8 => [1, 0],
        5i8 => [5],
        7usize => [7],
        9isize => [9],
        3_u8 => [3],
        0x0001u32 => [1],
        0x00u8 => [0],
        1_000foo => [3, 232],
        1f32 => [1],
        2f64 => [2],
        7é => [7],
        0x1Fé => [31],
        5_ü_ => [5],
        // a letter new in Unicode 16; one of Unicode 17 would stop older
        // compilers (1.85) lexing this file, so the identifier tables'
        // agreement with the compiler is checked by scripts/generate/xid-tables
        7𐗀 => [7],
        // the first letters of three and four bytes in UTF-8, and the last of three
        7ࠀ => [7],
        7𐀀 => [7],
        7ￜ => [7],
        // a radix letter after any digit but a leading 0 starts a suffix
        2x10 => [2],
        // upper-case prefix letters are a suffix on the decimal zero
        0X1F => [0],
        0O17 => [0],
        0B1 => [0],
        0B11 => [0],
        // but hex digits are digits: `0x1_f32` is 0x1f32
        0x1_f32 => [0x1f, 0x32],
        // beyond 64 and 128 bits
        0x1_0000_0000_0000_0000 => cat(&[&[1], &[0; 8]]),
        0x1ffffffffffffffffffffffffffffffff => cat(&[&[1], &[255; 16]]),
        340282366920938463463374607431768211456 => cat(&[&[1], &[0; 16]]),
        10000000000000000000000000000000000000000 =>
            [29, 99, 41, 241, 195, 92, 164, 191, 171, 185, 245, 97, 0, 0, 0, 0, 0],
        0o7777777777777777777777777777777777777777777777777 => cat(&[&[7], &[255; 18]]),
        0b11111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111 =>
            cat(&[&[15], &[255; 17]]),
        // 64 hex digits, the first eight of them zero
        0x00000000884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08 => [
            0x88, 0x4c, 0x7d, 0x65, 0x9a, 0x2f, 0xea, 0xa0, 0xc5, 0x5a, 0xd0, 0x15, 0xa3, 0xbf,
            0x4f, 0x1b, 0x2b, 0x0b, 0x82, 0x2c, 0xd1, 0x5d, 0x6c, 0x15, 0xb0, 0xf0, 0x0a, 0x08,
        ],
        0x00000000123456789abcdef0123456789abcdef0123456789abcdef012345678 => [
            0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc,
            0xde, 0xf0, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0x12, 0x34, 0x56, 0x78,
        ],
        // 81 hex digits, 80 of them zero
        0x000000000000000000000000000000000000000000000000000000000000000000000000000000001 => [1],
    });
}

#[test]
fn bytes_keeps_the_width_of_hex_and_binary_digits() {
    check(rows! { bytes:
        // decimal and octal without leading zeros: the fewest bytes
        1 => [1],
        9 => [9],
        255 => [255],
        256 => [1, 0],
        1_000u64 => [3, 232],
        0o10 => [8],
        0o17 => [15],
        0o777 => [1, 255],
        340282366920938463463374607431768211456 => cat(&[&[1], &[0; 16]]),
        // octal: the value's bytes, one fewer than its digits' 3 bits each
        // would round up to (9, 18, 66 and 129 bits of digits)
        0o377 => [255],
        0o177777 => [255, 255],
        0o1777777777777777777777 => [255; 8],
        0o3777777777777777777777777777777777777777777 => [255; 16],
        // hex: two digits a byte, odd counts rounded up, leading zeros kept
        0x01 => [1],
        0x001 => [0, 1],
        0x0001 => [0, 1],
        0x0ff => [0, 255],
        0x100 => [1, 0],
        0x0 => [0],
        0x00 => [0],
        0x000 => [0, 0],
        0x0000 => [0, 0],
        0x00000 => [0, 0, 0],
        0xFFe3 => [255, 227],
        0xABCDEFabcdef => [171, 205, 239, 171, 205, 239],
        // binary: eight digits a byte
        0b0 => [0],
        0b_1010 => [10],
        0b0000_0001 => [1],
        0b0_0000_0001 => [0, 1],
        0b1111_1111_1 => [1, 255],
        0b0000_0000_0000_0000_1 => [0, 0, 1],
        0b0000_0000_0000_0000_0 => [0, 0, 0],
        // underscores and suffixes never count as digits
        0x00_01 => [0, 1],
        0x_0001 => [0, 1],
        0x0_0_0_1 => [0, 1],
        0x0001_ => [0, 1],
        0x0001u32 => [0, 1],
        0x00u8 => [0],
        0x00_FFu16 => [0, 255],
        0b0_0000_0001_u16 => [0, 1],
        0x1Fé => [31],
        // but hex digits are digits: `0x1_f32` is 0x1f32
        0x1_f32 => [0x1f, 0x32],
        // decimal with any suffix: the fewest bytes
        255u8 => [255],
        256u8 => [1, 0],
        5i8 => [5],
        7usize => [7],
        9isize => [9],
        3_u8 => [3],
        1f32 => [1],
        2f64 => [2],
        7é => [7],
        5_ü_ => [5],
        // beyond 64 and 128 bits, with and without leading zeros
        0x1_0000_0000_0000_0000 => cat(&[&[1], &[0; 8]]),
        0x0000_0000_0000_0000_0000_0000_0000_0000_01 => cat(&[&[0; 16], &[1]]),
        0x0000_0001_0000_0000_0000_0000_0000_0000_0000 => cat(&[&[0, 0, 0, 1], &[0; 14]]),
        0x1ffffffffffffffffffffffffffffffff => cat(&[&[1], &[255; 16]]),
        0x00000000884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08 => [
            0, 0, 0, 0, 0x88, 0x4c, 0x7d, 0x65, 0x9a, 0x2f, 0xea, 0xa0, 0xc5, 0x5a, 0xd0, 0x15,
            0xa3, 0xbf, 0x4f, 0x1b, 0x2b, 0x0b, 0x82, 0x2c, 0xd1, 0x5d, 0x6c, 0x15, 0xb0, 0xf0,
            0x0a, 0x08,
        ],
        0x00000000123456789abcdef0123456789abcdef0123456789abcdef012345678 => [
            0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0x12, 0x34, 0x56, 0x78,
            0x9a, 0xbc, 0xde, 0xf0, 0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0x12, 0x34,
            0x56, 0x78,
        ],
        // 81 hex digits, 80 of them zero
        0x000000000000000000000000000000000000000000000000000000000000000000000000000000001 =>
            cat(&[&[0; 40], &[1]]),
    });
}

/// `both!(LITERAL => EXPECTED, ..)`: a row of each macro for every literal,
/// for literals with no leading zero, whose written width holds just the
/// value's bytes.
macro_rules! both {
    ($($lit:tt => $want:expr),* $(,)?) => {{
        let mut rows = rows!(bytes: $($lit => $want),*);
        rows.extend(rows!(bytesmin: $($lit => $want),*));
        rows
    }};
}

#[test]
fn both_macros_are_exact_at_the_edges_of_the_machine_integers_and_far_past_them() {
    check(both! {
        0b1 => [1],
        65535 => [255, 255],
        65536 => [1, 0, 0],
        // 32, 64 and 128 bits, and one past them, in every radix
        4294967295 => [255; 4],
        4294967296 => cat(&[&[1], &[0; 4]]),
        0xffff_ffff => [255; 4],
        0x1_0000_0000 => cat(&[&[1], &[0; 4]]),
        18446744073709551615 => [255; 8],
        18446744073709551616 => cat(&[&[1], &[0; 8]]),
        0xFFFF_FFFF_FFFF_FFFF => [255; 8],
        0x8000_0000_0000_0000_0000_0000_0000_0000 => cat(&[&[128], &[0; 15]]),
        340282366920938463463374607431768211455 => [255; 16],
        0xffffffff_ffffffff_ffffffff_ffffffff => [255; 16],
        0x1_00000000_00000000_00000000_00000000 => cat(&[&[1], &[0; 16]]),
        0o3_777777777777777777777777777777777777777777 => [255; 16],
        0o4_000000000000000000000000000000000000000000 => cat(&[&[1], &[0; 16]]),
        0b100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000 =>
            cat(&[&[1], &[0; 16]]),
        // far past them: 128 hex digits, 10^100, 3^400, 150 octal and 300
        // binary digits
        0xfedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210 =>
            [0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10].repeat(8),
        10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000 => cat(&[
            &[
                18, 73, 173, 37, 148, 195, 124, 235, 11, 39, 132, 196, 206, 11, 243, 138, 206, 64,
                142, 33, 26, 124, 170, 178, 67, 8, 168, 46, 143, 16,
            ],
            &[0; 12],
        ]),
        70550791086553325712464271575934796216507949612787315762871223209262085551582934156579298529447134158154952334825355911866929793071824566694145084454535257027960285323760313192443283334088001 => [
            3, 245, 104, 155, 61, 210, 34, 61, 243, 26, 153, 37, 245, 61, 41, 150, 168, 62, 62,
            207, 250, 149, 41, 206, 202, 235, 87, 184, 100, 14, 212, 106, 47, 129, 205, 62, 185,
            222, 188, 137, 18, 77, 135, 230, 187, 127, 34, 117, 182, 164, 51, 163, 75, 21, 96, 185,
            149, 123, 1, 227, 229, 163, 129, 74, 53, 84, 200, 135, 199, 232, 158, 87, 100, 205, 95,
            232, 133, 205, 197, 65,
        ],
        0o777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777777 =>
            cat(&[&[3], &[255; 56]]),
        0b101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010 =>
            cat(&[&[10], &[170; 37]]),
    });
}

#[test]
fn every_delimiter_invokes_the_same_macro() {
    // expansion, expected
    let rows = [
        (quorvan::bytes!(0x0001).to_vec(), vec![0, 1]),
        (quorvan::bytes![0x0001].to_vec(), vec![0, 1]),
        (quorvan::bytes! {0x0001}.to_vec(), vec![0, 1]),
        (quorvan::bytesmin!(0x0001).to_vec(), vec![1]),
        (quorvan::bytesmin![0x0001].to_vec(), vec![1]),
        (quorvan::bytesmin! {0x0001}.to_vec(), vec![1]),
    ];
    for (index, (got, want)) in rows.iter().enumerate() {
        assert_eq!(got, want, "row {index}");
    }
}

// Forwarding layers: an `expr` fragment reaches the macro wrapped in an
// undelimited group, a `literal` fragment as matched, and every further layer
// may wrap it again.
macro_rules! via_expr {
    ($mac:ident, $e:expr) => {
        quorvan::$mac!($e)
    };
}
macro_rules! via_literal {
    ($mac:ident, $l:literal) => {
        quorvan::$mac!($l)
    };
}
macro_rules! via_expr_twice {
    ($mac:ident, $e:expr) => {
        via_expr!($mac, $e)
    };
}
macro_rules! via_literal_then_expr {
    ($mac:ident, $l:literal) => {
        via_expr_twice!($mac, $l)
    };
}
macro_rules! via_expr_then_tt {
    ($mac:ident, $e:expr) => {
        via_tt!($mac, $e)
    };
}
macro_rules! via_tt {
    ($mac:ident, $t:tt) => {
        via_expr_twice!($mac, $t)
    };
}

// An empty `vis` fragment is an empty undelimited group around the literal.
macro_rules! between_empty_groups {
    ($mac:ident, $v:vis, $l:literal) => {
        quorvan::$mac!($v $l $v)
    };
}

/// Rows of: the literal, then each forwarded expansion beside the one written
/// in place.
macro_rules! forwarded {
    ($($mac:ident: $lit:tt),* $(,)?) => {
        vec![$((
            concat!(stringify!($mac), "!(", stringify!($lit), ")"),
            quorvan::$mac!($lit).to_vec(),
            [
                ("expr", via_expr!($mac, $lit).to_vec()),
                ("literal", via_literal!($mac, $lit).to_vec()),
                ("expr, expr", via_expr_twice!($mac, $lit).to_vec()),
                ("literal, expr, expr", via_literal_then_expr!($mac, $lit).to_vec()),
                ("expr, tt, expr, expr", via_expr_then_tt!($mac, $lit).to_vec()),
                ("between empty groups", between_empty_groups!($mac, , $lit).to_vec()),
            ],
        )),*]
    };
}

#[test]
fn forwarded_literals_read_like_literals_written_in_place() {
    let rows = forwarded! {
        bytes: 0x0001,
        bytes: 0b0_0000_0001,
        bytes: 0x00_FFu16,
        bytes: 1_000,
        bytes: 256,
        bytes: 0o777,
        bytes: 0x1ffffffffffffffffffffffffffffffff,
        bytesmin: 0x0001,
        bytesmin: 0x00ff,
        bytesmin: 0b0_0000_0001,
        bytesmin: 0,
        bytesmin: 0X1F,
        bytesmin: 255u8,
        bytesmin: 340282366920938463463374607431768211456,
    };
    let mut failures = Vec::new();
    for (written, in_place, layers) in &rows {
        for (layers_name, got) in layers {
            if got != in_place {
                failures.push(format!(
                    "{written} through {layers_name}: got {got:?}, written in place {in_place:?}"
                ));
            }
        }
    }
    assert!(failures.is_empty(), "{}", failures.join("\n"));
    // The in-place arrays themselves are checked by the tables above; these
    // two pin the forwarded width and value directly.
    assert_eq!(via_expr_then_tt!(bytes, 0x0001).to_vec(), [0, 1]);
    assert_eq!(via_literal_then_expr!(bytesmin, 0x0001).to_vec(), [1]);
}
