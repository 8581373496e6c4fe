//! The one call of the core: the memory lent to it, with guard words around
//! the room it asks for, and what the call comes to.

use std::{ffi::c_void, mem, ptr, slice, str};

use super::abi::*;

/// Which macro the core should run.
#[repr(u32)]
pub(crate) enum Macro {
    Bytes = QUORVAN_BYTES,
    Bytesmin = QUORVAN_BYTESMIN,
}

/// What one invocation comes to.
pub(crate) enum Expansion {
    /// The array's bytes.
    Bytes(ArrayBytes),
    /// The compile error that replaces the invocation: its message, and
    /// the index of its span in the input's table.
    Refusal(&'static str, u32),
    /// The message of the panic that fails the macro.
    Stop(&'static str),
}

/// Words on each side of the room the core asked for, filled with `GUARD`:
/// the core never writes there, so a changed one is a write in front of its
/// room or past it, found when the call returns.
const GUARD_WORDS: usize = 4;
const GUARD: u64 = 0x5bd1_e995_c2b2_ae35;
type Guards = [u64; GUARD_WORDS];
const GUARDS: Guards = [GUARD; GUARD_WORDS];

/// The memory lent to the core for one call.
struct Lent {
    /// Empty throughout: its capacity is the guard words, the room and the
    /// guard words again.
    memory: Vec<u64>,
    /// Whether the core has asked, and the words it got, if any.
    asked: bool,
    granted: Option<usize>,
}

impl Lent {
    /// The stop for a guard word on either side of the room that is no
    /// longer as `room` wrote it, if any.
    fn guard_breach(&self) -> Option<&'static str> {
        // A match rather than `?`, which would compile one more of std's
        // generics in every clean build.
        match self.granted {
            None => None,
            Some(words) => {
                let front = self.memory.as_ptr();
                // SAFETY: `room` reserved the guard words before and after
                // the `words` granted and wrote each of them, so they are
                // there and initialised, whatever the core wrote over them.
                let (before, after) = unsafe {
                    let after = front.add(GUARD_WORDS).add(words);
                    (front.cast::<Guards>().read(), after.cast::<Guards>().read())
                };
                if before != GUARDS {
                    Some(WROTE_IN_FRONT_OF_ROOM)
                } else if after != GUARDS {
                    Some(WROTE_PAST_ROOM)
                } else {
                    None
                }
            }
        }
    }
}

/// Reserves `words` words and the guard words around them in the `Lent` at
/// `context`, which `run` passed, without a panic, and returns the room
/// after the front guard words; null when they cannot be had, and for any
/// request after the first: the core asks once, and a second reservation
/// could move the block it is writing in.
unsafe extern "C" fn room(context: *mut c_void, words: usize) -> *mut u64 {
    // SAFETY: `run` passes its own `Lent` and does not touch it during the call.
    let lent = unsafe { &mut *context.cast::<Lent>() };
    if mem::replace(&mut lent.asked, true) {
        return ptr::null_mut();
    }
    let Some(with_front) = words.checked_add(GUARD_WORDS) else {
        return ptr::null_mut();
    };
    let Some(with_guards) = with_front.checked_add(GUARD_WORDS) else {
        return ptr::null_mut();
    };
    // The capacity is checked too, since the guard words are written
    // through a raw pointer: no reservation may fall short unseen.
    if lent.memory.try_reserve_exact(with_guards).is_err() || lent.memory.capacity() < with_guards {
        return ptr::null_mut();
    }
    let front = lent.memory.as_mut_ptr();
    // SAFETY: the guard words, the room and the guard words after it are
    // reserved and aligned for `u64`.
    let room = unsafe {
        front.cast::<Guards>().write(GUARDS);
        let room = front.add(GUARD_WORDS);
        room.add(words).cast::<Guards>().write(GUARDS);
        room
    };
    lent.granted = Some(words);
    // The core writes before it reads; the vector stays empty, its capacity
    // lent for the call.
    room
}

/// The array's bytes, at the start of the room the core asked for, after
/// the front guard words of `memory`.
pub(crate) struct ArrayBytes {
    memory: Vec<u64>,
    len: usize,
}

impl ArrayBytes {
    pub(crate) fn as_slice(&self) -> &[u8] {
        // SAFETY: `run` made sure the core was granted a room and wrote
        // `len` bytes, no more than the room, at its start, after the front
        // guard words of `memory`'s allocation; `u8` has no alignment or
        // validity to keep.
        unsafe {
            let room = self.memory.as_ptr().add(GUARD_WORDS);
            slice::from_raw_parts(room.cast::<u8>(), self.len)
        }
    }
}

/// Calls the core over `tokens`.
pub(super) fn run(which: Macro, tokens: &[quorvan_token], cut: bool) -> Expansion {
    let mut lent = Lent {
        memory: Vec::new(),
        asked: false,
        granted: None,
    };
    let context = (&mut lent as *mut Lent).cast();
    let mut result = quorvan_result {
        message_data: None,
        message_size: 0,
        byte_count: 0,
        span: 0,
    };
    let memory = quorvan_memory { context, room };
    // SAFETY: the core reads `tokens.len()` records, and the texts they point
    // at, which the caller keeps alive; it calls `room` only during the call,
    // with `lent` alive and untouched here, and writes no more than the room
    // it asked for (the guard words around it are checked below).
    let status = unsafe {
        quorvan_expand(
            which as u32,
            tokens.as_ptr(),
            tokens.len(),
            cut,
            mem::size_of::<quorvan_token>(),
            mem::size_of::<quorvan_result>(),
            memory,
            &mut result,
        )
    };
    let message = || {
        let text = result.message_data.map_or(&[][..], |data| {
            // SAFETY: for a refusal and a stop the core points at one of its
            // own string constants, which live as long as the library.
            unsafe { slice::from_raw_parts(data.as_ptr(), result.message_size) }
        });
        str::from_utf8(text).expect("the core's messages are UTF-8")
    };
    // Before anything of the result is used: a write outside the room may
    // have reached anything of the compiler's.
    if let Some(stop) = lent.guard_breach() {
        return Expansion::Stop(stop);
    }
    match status {
        QUORVAN_STATUS_BYTES => match lent.granted {
            // No test reaches a failing check: the core never misreports its array.
            Some(words) if result.byte_count <= words * mem::size_of::<u64>() => {
                Expansion::Bytes(ArrayBytes {
                    memory: lent.memory,
                    len: result.byte_count,
                })
            }
            _ => Expansion::Stop(ARRAY_PAST_ROOM),
        },
        QUORVAN_STATUS_REFUSAL => Expansion::Refusal(message(), result.span),
        QUORVAN_STATUS_STOP => Expansion::Stop(message()),
        // No test reaches it: this call always passes the core its own sizes.
        QUORVAN_STATUS_LAYOUT_MISMATCH => Expansion::Stop(LAYOUT_MISMATCH),
        _ => Expansion::Stop(UNKNOWN_STATUS),
    }
}

const LAYOUT_MISMATCH: &str =
    "quorvan: the macro crate and its C++ core disagree on the record layout";
const WROTE_IN_FRONT_OF_ROOM: &str = "quorvan: the C++ core wrote in front of the memory it \
     asked for; this is a bug in quorvan, please report it";
const WROTE_PAST_ROOM: &str = "quorvan: the C++ core wrote past the memory it asked for; \
     this is a bug in quorvan, please report it";
const ARRAY_PAST_ROOM: &str = "quorvan: the C++ core's array runs past the memory it asked for; \
     this is a bug in quorvan, please report it";
const UNKNOWN_STATUS: &str =
    "quorvan: the C++ core answered with a status the macro crate does not know (a bug)";

#[cfg(test)]
mod tests;
