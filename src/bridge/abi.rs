//! The core's C interface, mirrored from `core/abi.h` (which describes the
//! protocol of its one call): the same names, numbers and layouts, which
//! the tests here read from the header and compare.
#![allow(non_camel_case_types)]

use std::{ffi::c_void, ptr::NonNull};

pub const QUORVAN_BYTES: u32 = 0;
pub const QUORVAN_BYTESMIN: u32 = 1;

pub const QUORVAN_TOKEN_GROUP: u8 = 0;
pub const QUORVAN_TOKEN_PUNCT: u8 = 1;
pub const QUORVAN_TOKEN_IDENT: u8 = 2;
pub const QUORVAN_TOKEN_LITERAL: u8 = 3;

pub const QUORVAN_DELIMITER_PARENTHESIS: u8 = 0;
pub const QUORVAN_DELIMITER_BRACE: u8 = 1;
pub const QUORVAN_DELIMITER_BRACKET: u8 = 2;
pub const QUORVAN_DELIMITER_NONE: u8 = 3;

pub const QUORVAN_STATUS_BYTES: u32 = 0;
pub const QUORVAN_STATUS_REFUSAL: u32 = 1;
pub const QUORVAN_STATUS_STOP: u32 = 2;
pub const QUORVAN_STATUS_LAYOUT_MISMATCH: u32 = 3;
// The bridge always hands a result record, so this never comes back to it.
#[allow(dead_code)]
pub const QUORVAN_STATUS_NO_RESULT: u32 = 4;

pub const QUORVAN_TOKENS_LOOKED_AT: usize = 3;

/// One input record. `quorvan_token::BLANK` gives the fields a record's
/// kind does not use. (No derives in these records: each derived impl
/// costs every clean build its checks.)
#[repr(C)]
pub struct quorvan_token {
    pub kind: u8,
    pub delimiter: u8,
    pub reserved: [u8; 2],
    pub ch: u32,
    pub span: u32,
    pub span_open: u32,
    pub text_data: Option<NonNull<u8>>,
    pub text_size: usize,
}

impl quorvan_token {
    pub const BLANK: quorvan_token = quorvan_token {
        kind: 0,
        delimiter: 0,
        reserved: [0; 2],
        ch: 0,
        span: 0,
        span_open: 0,
        text_data: None,
        text_size: 0,
    };
}

/// The memory the core asks for room once.
#[repr(C)]
pub struct quorvan_memory {
    pub context: *mut c_void,
    pub room: unsafe extern "C" fn(context: *mut c_void, words: usize) -> *mut u64,
}

/// What the core writes back besides the bytes.
#[repr(C)]
pub struct quorvan_result {
    pub message_data: Option<NonNull<u8>>,
    pub message_size: usize,
    pub byte_count: usize,
    pub span: u32,
}

extern "C" {
    pub fn quorvan_expand(
        macro_kind: u32,
        input: *const quorvan_token,
        input_count: usize,
        input_cut: bool,
        token_size: usize,
        result_size: usize,
        memory: quorvan_memory,
        result: *mut quorvan_result,
    ) -> u32;
}

#[cfg(test)]
#[path = "abi/tests.rs"]
mod tests;
