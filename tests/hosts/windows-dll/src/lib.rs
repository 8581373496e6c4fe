//! Re-exports the core's C entry from a DLL. A cdylib exports only what Rust
//! defines, so the entry is wrapped under a name of its own,
//! `quorvan_dll_expand`, with `quorvan_expand`'s signature, declared by the
//! macro crate's own mirror of `core/abi.h` (`src/bridge/abi.rs`).

// Of the mirror, only the entry and the records it takes are used here.
#[allow(dead_code)]
#[path = "../../../../src/bridge/abi.rs"]
mod abi;

use abi::{quorvan_expand, quorvan_memory, quorvan_result, quorvan_token};

/// # Safety
/// As for `quorvan_expand` (`core/abi.h`): `input` points at `input_count`
/// records of `token_size` bytes each, `result` at a result record of
/// `result_size` bytes (or is null), and `memory.room` may be called with
/// `memory.context`.
#[no_mangle]
pub unsafe extern "C" fn quorvan_dll_expand(
    macro_kind: u32,
    input: *const quorvan_token,
    input_count: usize,
    input_cut: bool,
    token_size: usize,
    result_size: usize,
    memory: quorvan_memory,
    result: *mut quorvan_result,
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
            memory,
            result,
        )
    }
}
