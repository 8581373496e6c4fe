//! Re-exports the core's C entry from a DLL. A cdylib exports only what Rust
//! defines, so the entry is wrapped under a name of its own,
//! `quorvan_dll_expand`, with the same signature (`core/abi.h`).

use std::ffi::c_void;

/// `quorvan_output`: handed on untouched, so its callback's argument stays
/// opaque here.
#[repr(C)]
pub struct Output {
    context: *mut c_void,
    room: unsafe extern "C" fn(context: *mut c_void, size: usize) -> *mut u8,
}

extern "C" {
    fn quorvan_expand(
        macro_kind: u32,
        input: *const c_void,
        input_count: usize,
        input_cut: bool,
        token_size: usize,
        result_size: usize,
        output: Output,
        result: *mut c_void,
    ) -> u32;
}

/// # Safety
/// As for `quorvan_expand`: `input` points at `input_count` token records of
/// `token_size` bytes each, `result` at a result record of `result_size`
/// bytes, and `output.room` may be called with `output.context`.
#[no_mangle]
pub unsafe extern "C" fn quorvan_dll_expand(
    macro_kind: u32,
    input: *const c_void,
    input_count: usize,
    input_cut: bool,
    token_size: usize,
    result_size: usize,
    output: Output,
    result: *mut c_void,
) -> u32 {
    // SAFETY: the caller upholds the entry's contract, stated above; the
    // arguments are handed on unchanged.
    unsafe {
        quorvan_expand(
            macro_kind,
            input,
            input_count,
            input_cut,
            token_size,
            result_size,
            output,
            result,
        )
    }
}
