//! Re-exports the core's C entry from a DLL. A cdylib exports only what Rust
//! defines, so the entry is wrapped under a name of its own,
//! `quorvan_dll_expand`, with the same signature (`core/abi.h`).

use std::ffi::c_void;

/// `quorvan_sink`: the records are passed through untouched, so they stay
/// opaque here.
#[repr(C)]
pub struct Sink {
    context: *mut c_void,
    receive: unsafe extern "C" fn(context: *mut c_void, tokens: *const c_void, count: usize),
}

extern "C" {
    fn quorvan_expand(
        macro_kind: u32,
        input: *const c_void,
        input_count: usize,
        input_cut: bool,
        token_size: usize,
        sink: Sink,
    ) -> u32;
}

/// # Safety
/// As for `quorvan_expand`: `input` points at `input_count` token records of
/// `token_size` bytes each, and `sink.receive` may be called with `sink.context`.
#[no_mangle]
pub unsafe extern "C" fn quorvan_dll_expand(
    macro_kind: u32,
    input: *const c_void,
    input_count: usize,
    input_cut: bool,
    token_size: usize,
    sink: Sink,
) -> u32 {
    // SAFETY: the caller upholds the entry's contract, stated above; the
    // arguments are handed on unchanged.
    unsafe { quorvan_expand(macro_kind, input, input_count, input_cut, token_size, sink) }
}
