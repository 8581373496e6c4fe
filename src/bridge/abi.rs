//! The records and the one call of the C ABI, as `core/abi.h` declares and
//! checks them on its side; the tests here check ours.

use std::{ffi::c_void, mem, ptr, ptr::NonNull, slice, str};

/// Which macro the core should run.
#[repr(u32)]
pub(crate) enum Macro {
    Bytes = 0,
    Bytesmin = 1,
}

// Token kinds, delimiters, statuses and resolutions, as in `core/abi.h`.
pub(super) const GROUP_OPEN: u8 = 0;
pub(super) const GROUP_CLOSE: u8 = 1;
pub(super) const PUNCT: u8 = 2;
pub(super) const IDENT: u8 = 3;
pub(super) const LITERAL: u8 = 4;
pub(super) const PARENTHESIS: u8 = 0;
pub(super) const BRACE: u8 = 1;
pub(super) const BRACKET: u8 = 2;
pub(super) const NONE: u8 = 3;

const STATUS_BYTES: u32 = 0;
const STATUS_REFUSAL: u32 = 1;
const STATUS_STOP: u32 = 2;
const MIXED_SITE: u32 = 1;

/// One input record. `Token::BLANK` gives the fields a record's kind does not
/// use. (No derives in these records: each derived impl costs every clean
/// build its checks.)
#[repr(C)]
pub(super) struct Token {
    pub kind: u8,
    pub delimiter: u8,
    pub reserved: [u8; 2],
    pub ch: u32,
    pub span: u32,
    pub span_open: u32,
    pub text_data: Option<NonNull<u8>>,
    pub text_size: usize,
}

impl Token {
    pub const BLANK: Token = Token {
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

/// What the core writes back besides the bytes.
#[repr(C)]
struct Outcome {
    span: u32,
    resolution: u32,
    message_data: Option<NonNull<u8>>,
    message_size: usize,
}

/// Our byte buffer, which the core asks for room once.
#[repr(C)]
struct Output {
    context: *mut c_void,
    room: unsafe extern "C" fn(context: *mut c_void, size: usize) -> *mut u8,
}

extern "C" {
    fn quorvan_expand(
        macro_kind: u32,
        input: *const Token,
        input_count: usize,
        input_cut: bool,
        token_size: usize,
        outcome_size: usize,
        output: Output,
        outcome: *mut Outcome,
    ) -> u32;
}

/// Grows the `Vec<u8>` at `context`, which `run` passed, to `size` zero
/// bytes, without a panic.
unsafe extern "C" fn room(context: *mut c_void, size: usize) -> *mut u8 {
    // SAFETY: `run` passes its own vector and does not touch it during the call.
    let bytes = unsafe { &mut *context.cast::<Vec<u8>>() };
    if bytes.try_reserve_exact(size).is_err() {
        return ptr::null_mut();
    }
    bytes.resize(size, 0); // within the capacity just reserved: no allocation
    bytes.as_mut_ptr()
}

/// What one call of the core comes to.
// Compared only in tests.
#[cfg_attr(test, derive(Debug, PartialEq))]
pub(super) enum Expansion {
    Bytes(Vec<u8>),
    /// The message, the index of its span and whether the path's first colon
    /// resolves at the macro's own site.
    Refusal(&'static str, u32, bool),
    Stop(&'static str),
}

/// Calls the core over `tokens`, telling it our record sizes.
pub(super) fn run(which: Macro, tokens: &[Token], cut: bool, token_size: usize) -> Expansion {
    let mut bytes = Vec::new();
    let context = (&mut bytes as *mut Vec<u8>).cast();
    let mut outcome = Outcome {
        span: 0,
        resolution: 0,
        message_data: None,
        message_size: 0,
    };
    let output = Output { context, room };
    // SAFETY: the core reads `tokens.len()` records, and the texts they point
    // at, which the caller keeps alive; it calls `room` only during the call,
    // with `bytes` alive and untouched here, and writes no more than it asked
    // room for.
    let status = unsafe {
        quorvan_expand(
            which as u32,
            tokens.as_ptr(),
            tokens.len(),
            cut,
            token_size,
            mem::size_of::<Outcome>(),
            output,
            &mut outcome,
        )
    };
    let message = || {
        let text = outcome.message_data.map_or(&[][..], |data| {
            // SAFETY: for a refusal and a stop the core points at one of its
            // own string constants, which live as long as the library.
            unsafe { slice::from_raw_parts(data.as_ptr(), outcome.message_size) }
        });
        str::from_utf8(text).expect("the core's messages are UTF-8")
    };
    let mixed_site = outcome.resolution == MIXED_SITE;
    match status {
        STATUS_BYTES => Expansion::Bytes(bytes),
        STATUS_REFUSAL => Expansion::Refusal(message(), outcome.span, mixed_site),
        STATUS_STOP => Expansion::Stop(message()),
        _ => Expansion::Stop(LAYOUT_MISMATCH),
    }
}

const LAYOUT_MISMATCH: &str =
    "quorvan: the macro crate and its C++ core disagree on the record layout";

#[cfg(test)]
mod tests;
