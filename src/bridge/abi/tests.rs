//! The mirror checked against `core/abi.h` itself, read as text: the
//! number of every enumerator the header names, and each record's fields in
//! order, at the offsets and with the sizes C gives them on this host. A
//! change on either side alone fails here, naming what differs.

use super::*;
use core::mem::{self, offset_of};

const HEADER: &str = include_str!("../../../core/abi.h");

/// The header's code: its text without comments.
fn header_code() -> String {
    let mut code = String::new();
    let mut rest = HEADER;
    while let Some(start) = rest.find("/*") {
        code.push_str(&rest[..start]);
        let end = rest[start..]
            .find("*/")
            .expect("core/abi.h: a comment is left open");
        rest = &rest[start + end + 2..];
    }
    code.push_str(rest);
    let lines = code
        .lines()
        .map(|line| line.split("//").next().unwrap_or(""));
    lines.collect::<Vec<_>>().join("\n")
}

/// Every `QUORVAN_NAME = NUMBER` of the header's enums, in its order.
fn header_numbers() -> Vec<(String, u64)> {
    let code = header_code();
    let mut numbers = Vec::new();
    for item in code.split([',', '{', '}', ';', '\n']) {
        let Some((name, value)) = item.trim().split_once(" = ") else {
            continue;
        };
        if name.starts_with("QUORVAN_") {
            let value = value.parse().unwrap_or_else(|_| {
                panic!("core/abi.h: {name} = {value} is not a plain number, as the test reads it")
            });
            numbers.push((name.to_string(), value));
        }
    }
    numbers
}

/// A record's fields in order, each a name, an offset and a size, and the
/// record's size.
#[derive(Debug, PartialEq)]
struct Layout {
    fields: Vec<(String, usize, usize)>,
    size: usize,
}

/// The layout C gives `struct NAME` of the header: each field at the next
/// offset its alignment allows, the record's size rounded up to its widest
/// alignment. The header's fields are fixed-size integers, `size_t`,
/// pointers and arrays of them, each aligned to its own size.
fn header_layout(record: &str) -> Layout {
    let code = header_code();
    let open = format!("struct {record} {{");
    let start = code
        .find(&open)
        .unwrap_or_else(|| panic!("core/abi.h has no `{open}`"))
        + open.len();
    let body = &code[start..start + code[start..].find('}').expect("the record closes")];
    let word = mem::size_of::<usize>();
    let (mut fields, mut end, mut widest) = (Vec::new(), 0, 1);
    for field in body
        .split(';')
        .map(str::trim)
        .filter(|field| !field.is_empty())
    {
        // `uint64_t* (*room)(void* context, size_t words)` is a function pointer.
        let (c_type, name) = match field.split_once("(*") {
            Some((_, pointer)) => ("*", pointer.split(')').next().unwrap_or_default()),
            None => field
                .rsplit_once([' ', '*'])
                .unwrap_or_else(|| panic!("core/abi.h: `{field}` in {record} is no field")),
        };
        let (name, count) = match name.split_once('[') {
            Some((name, count)) => (name, count.trim_end_matches(']').parse().unwrap()),
            None => (name, 1),
        };
        let align = match c_type.trim() {
            c_type if c_type.contains('*') || field.contains('*') => word,
            "uint8_t" => 1,
            "uint32_t" => 4,
            "uint64_t" => 8,
            "size_t" => word,
            c_type => {
                panic!("core/abi.h: {record}.{name} has a type the test does not know, {c_type}")
            }
        };
        let offset = round_up(end, align);
        fields.push((name.to_string(), offset, align * count));
        end = offset + align * count;
        widest = widest.max(align);
    }
    Layout {
        fields,
        size: round_up(end, widest),
    }
}

fn round_up(offset: usize, align: usize) -> usize {
    (offset + align - 1) / align * align
}

/// The size of what `field` points at: a field's size, from a closure that
/// borrows the field of its record.
fn size_of_field<R, F>(_field: fn(&R) -> &F) -> usize {
    mem::size_of::<F>()
}

/// Our layout of `$record`, whose fields are listed in order.
macro_rules! layout {
    ($record:ident { $($field:ident),* }) => {
        Layout {
            fields: vec![$((
                stringify!($field).to_string(),
                offset_of!($record, $field),
                size_of_field(|record: &$record| &record.$field),
            )),*],
            size: mem::size_of::<$record>(),
        }
    };
}

/// What differs between `ours` and `theirs`, position by position.
fn differences(ours: &Layout, theirs: &Layout) -> Vec<String> {
    let describe = |field: Option<&(String, usize, usize)>| match field {
        Some((name, offset, size)) => format!("`{name}` at {offset}, {size} bytes"),
        None => "nothing".to_string(),
    };
    let mut found = Vec::new();
    for i in 0..ours.fields.len().max(theirs.fields.len()) {
        let (a, b) = (ours.fields.get(i), theirs.fields.get(i));
        if a != b {
            found.push(format!(
                "field {i}: the bridge has {}, core/abi.h {}",
                describe(a),
                describe(b)
            ));
        }
    }
    if ours.size != theirs.size {
        found.push(format!(
            "size: the bridge's is {}, core/abi.h's {}",
            ours.size, theirs.size
        ));
    }
    found
}

#[test]
fn records_are_laid_out_as_the_header_lays_them_out() {
    let records = [
        (
            "quorvan_token",
            layout!(quorvan_token {
                kind,
                delimiter,
                reserved,
                ch,
                span,
                span_open,
                text_data,
                text_size
            }),
        ),
        ("quorvan_memory", layout!(quorvan_memory { context, room })),
        (
            "quorvan_result",
            layout!(quorvan_result {
                message_data,
                message_size,
                byte_count,
                span
            }),
        ),
    ];
    for (record, ours) in records {
        let found = differences(&ours, &header_layout(record));
        assert!(
            found.is_empty(),
            "{record} is not laid out as core/abi.h lays it out:\n  {}",
            found.join("\n  ")
        );
    }
}

/// Ours, as (name, number) for each constant of the header.
macro_rules! numbers {
    ($($name:ident),* $(,)?) => {
        [$((stringify!($name), $name as u64)),*]
    };
}

#[test]
fn every_number_of_the_header_is_ours() {
    let ours = numbers![
        QUORVAN_BYTES,
        QUORVAN_BYTESMIN,
        QUORVAN_TOKEN_GROUP,
        QUORVAN_TOKEN_PUNCT,
        QUORVAN_TOKEN_IDENT,
        QUORVAN_TOKEN_LITERAL,
        QUORVAN_DELIMITER_PARENTHESIS,
        QUORVAN_DELIMITER_BRACE,
        QUORVAN_DELIMITER_BRACKET,
        QUORVAN_DELIMITER_NONE,
        QUORVAN_STATUS_BYTES,
        QUORVAN_STATUS_REFUSAL,
        QUORVAN_STATUS_STOP,
        QUORVAN_STATUS_LAYOUT_MISMATCH,
        QUORVAN_STATUS_NO_RESULT,
        QUORVAN_TOKENS_LOOKED_AT,
    ];
    let theirs = header_numbers();
    let mut found = Vec::new();
    for (name, number) in &theirs {
        match ours.iter().find(|(ours, _)| ours == name) {
            Some((_, ours)) if ours == number => {}
            Some((_, ours)) => found.push(format!(
                "{name}: core/abi.h has {number}, the bridge {ours}"
            )),
            None => found.push(format!(
                "{name} = {number} of core/abi.h is not in the bridge"
            )),
        }
    }
    for (name, number) in ours {
        if !theirs.iter().any(|(theirs, _)| theirs == name) {
            found.push(format!(
                "{name} = {number} of the bridge is not in core/abi.h"
            ));
        }
    }
    assert!(
        found.is_empty(),
        "the bridge's numbers are not core/abi.h's:\n  {}",
        found.join("\n  ")
    );
}
