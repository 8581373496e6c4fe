//! The real core driven through every status this call can meet, and the
//! memory lent to it with its guards.

use super::*;
use std::ptr::NonNull;

/// An expansion as plain values, to compare.
#[derive(Debug, PartialEq)]
enum Seen {
    Bytes(Vec<u8>),
    Refusal(&'static str, u32),
    Stop(&'static str),
}

fn seen(expansion: Expansion) -> Seen {
    match expansion {
        Expansion::Bytes(bytes) => Seen::Bytes(bytes.as_slice().to_vec()),
        Expansion::Refusal(message, span) => Seen::Refusal(message, span),
        Expansion::Stop(message) => Seen::Stop(message),
    }
}

fn record(kind: u8, span: u32, text: &'static str) -> quorvan_token {
    let text_data = NonNull::new(text.as_ptr().cast_mut());
    let (span_open, text_size) = (span, text.len());
    quorvan_token {
        kind,
        span,
        span_open,
        text_data,
        text_size,
        ..quorvan_token::BLANK
    }
}

/// Every status the core can reach from here, with what it writes for each.
/// (A layout mismatch it cannot: `run` passes the core its own sizes.)
#[test]
fn every_status_through_the_core() {
    use Seen::{Bytes, Refusal, Stop};
    let literal = |text, span| record(QUORVAN_TOKEN_LITERAL, span, text);
    let minus = quorvan_token {
        ch: u32::from('-'),
        ..record(QUORVAN_TOKEN_PUNCT, 1, "")
    };
    let bracket = quorvan_token {
        delimiter: QUORVAN_DELIMITER_BRACKET,
        span_open: 2,
        ..record(QUORVAN_TOKEN_GROUP, 1, "")
    };
    let cut =
        "quorvan: the C++ core was handed a cut input with fewer tokens than it reads (a bug)";
    let leading = "leading zeros are not preserved or supported on integer literals in octal form";
    let expand = |which, tokens: &[quorvan_token]| seen(run(which, tokens, false));
    assert_eq!(
        expand(Macro::Bytes, &[literal("0x0001", 1)]),
        Bytes(vec![0, 1])
    );
    assert_eq!(
        expand(Macro::Bytesmin, &[literal("0x0001", 1)]),
        Bytes(vec![1])
    );
    assert_eq!(
        expand(Macro::Bytes, &[literal("0o07", 1)]),
        Refusal(leading, 1)
    );
    let negative = Refusal("negative values unsupported", 1);
    assert_eq!(expand(Macro::Bytesmin, &[minus, literal("5", 2)]), negative);
    let trailing = [literal("5", 1), record(QUORVAN_TOKEN_IDENT, 2, "")];
    assert_eq!(
        expand(Macro::Bytesmin, &trailing),
        Refusal("unexpected token", 2)
    );
    let head = Refusal("expected integer literal", 2); // the group's opening span
    assert_eq!(expand(Macro::Bytesmin, &[bracket]), head);
    assert_eq!(
        seen(run(Macro::Bytesmin, &[literal("5", 1)], true)),
        Stop(cut)
    );
}

/// The core gets its room once, and the guard words on either side of it
/// show a write in front of it or past it, one byte being enough.
#[test]
fn room_is_lent_once_and_guarded() {
    let front = Some(WROTE_IN_FRONT_OF_ROOM);
    let past = Some(WROTE_PAST_ROOM);
    for (written, breach) in [
        (&[0isize, 1, 2][..], None),
        (&[-1][..], front),
        (&[-4][..], front),
        (&[3][..], past),
        (&[6][..], past),
    ] {
        let mut lent = Lent {
            memory: Vec::new(),
            asked: false,
            granted: None,
        };
        let context: *mut c_void = (&mut lent as *mut Lent).cast();
        // SAFETY: `lent` outlives these calls and is not touched during them,
        // as in a call of the core.
        let (block, again) = unsafe { (room(context, 3), room(context, 3)) };
        assert!(!block.is_null(), "the first request gets its room");
        assert!(again.is_null(), "a second request must get nothing");
        for &word in written {
            // SAFETY: the room and the guard words around it are reserved;
            // one byte of each word is written, as a stray byte store would.
            unsafe { block.offset(word).cast::<u8>().write(0) };
        }
        assert_eq!(
            lent.guard_breach(),
            breach,
            "words {written:?} written in a room of 3"
        );
    }
}
