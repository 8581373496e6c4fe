/* The C interface of the core: its one entry, the records that cross it and
 * their numbers. Plain C (C99 and later) and C++ both compile it; the Rust
 * bridge mirrors it in src/bridge/abi.rs, whose tests read this file and
 * check the mirror against it.
 *
 * One call per macro invocation:
 *  1. The caller flattens the invocation's tokens into `quorvan_token`
 *     records in pre-order. A delimited group is one record, without its
 *     contents (the reader never looks inside one); an undelimited group is
 *     a record followed by its contents, with nothing to mark where they
 *     end, since reading looks through such groups. Spans travel as indices
 *     into the caller's own table, 0 being the call site.
 *  2. The caller may leave out every record after the
 *     QUORVAN_TOKENS_LOOKED_AT-th token in reading order (undelimited groups
 *     looked through, a delimited group counting as one): the reader looks
 *     at no more. `input_cut` says whether it left any out; a cut input
 *     must still hold that many tokens.
 *  3. It calls `quorvan_expand` with the macro, the records, the sizes of
 *     its `quorvan_token` and `quorvan_result`, its memory and its result
 *     record.
 *  4. The core reads the literal, works out the memory its conversion
 *     takes and returns one of the statuses:
 *     - QUORVAN_STATUS_BYTES: it asked `memory.room` once for that memory,
 *       built the value there and wrote the array's `byte_count` bytes, in
 *       order, at its start;
 *     - QUORVAN_STATUS_REFUSAL: the result holds the message of the compile
 *       error that replaces the invocation and the index of the span it
 *       points at; no memory was asked for;
 *     - QUORVAN_STATUS_STOP: the result holds the message of the panic that
 *       fails the macro (among them the out-of-memory one, when `room` gave
 *       nothing, and those of a caller's fault: a short cut input, an
 *       unknown macro, a null `input` with a count);
 *     - QUORVAN_STATUS_LAYOUT_MISMATCH: `token_size` or `result_size` is not
 *       the core's; nothing was written;
 *     - QUORVAN_STATUS_NO_RESULT: `result` is null; nothing was written and
 *       no memory asked for.
 *  5. Messages are string constants of the core, valid for as long as it is
 *     loaded. The memory belongs to the caller throughout.
 * Nothing is kept between calls; the core reads no more than `input_count`
 * records, asks for memory at most once, and writes no more than it asked
 * for. It is built without exceptions, so none can leave it.
 */
#ifndef QUORVAN_ABI_H
#define QUORVAN_ABI_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <assert.h> /* static_assert, from C11 */
#include <stdbool.h>
#endif

#ifdef __cplusplus
#define QUORVAN_NOEXCEPT noexcept
extern "C" {
#else
#define QUORVAN_NOEXCEPT
#endif

/* The macros the entry runs. */
enum quorvan_macro {
  QUORVAN_BYTES = 0,
  QUORVAN_BYTESMIN = 1,
};

/* What a token record is: `quorvan_token.kind`. */
enum quorvan_token_kind {
  QUORVAN_TOKEN_GROUP = 0,
  QUORVAN_TOKEN_PUNCT = 1,
  QUORVAN_TOKEN_IDENT = 2,
  QUORVAN_TOKEN_LITERAL = 3,
};

/* A group's delimiters: `quorvan_token.delimiter`. NONE is an undelimited
 * group, as macro_rules! makes for `$e:expr`. */
enum quorvan_delimiter {
  QUORVAN_DELIMITER_PARENTHESIS = 0,
  QUORVAN_DELIMITER_BRACE = 1,
  QUORVAN_DELIMITER_BRACKET = 2,
  QUORVAN_DELIMITER_NONE = 3,
};

/* What `quorvan_expand` returns (step 4 above). */
enum quorvan_status {
  QUORVAN_STATUS_BYTES = 0,
  QUORVAN_STATUS_REFUSAL = 1,
  QUORVAN_STATUS_STOP = 2,
  QUORVAN_STATUS_LAYOUT_MISMATCH = 3,
  QUORVAN_STATUS_NO_RESULT = 4,
};

/* The tokens the reader looks at, in reading order: a minus sign, its
 * literal, and one trailing token (step 2 above). */
enum quorvan_reading {
  QUORVAN_TOKENS_LOOKED_AT = 3,
};

/* One input record; the fields a record's kind does not use are zero. */
typedef struct quorvan_token {
  uint8_t kind;      /* a quorvan_token_kind */
  uint8_t delimiter; /* GROUP: a quorvan_delimiter */
  uint8_t reserved[2];
  uint32_t ch;           /* PUNCT: the character as a Unicode scalar value */
  uint32_t span;         /* every kind; for GROUP the whole group */
  uint32_t span_open;    /* GROUP: the opening delimiter */
  const char* text_data; /* LITERAL: its text as printed; UTF-8, not terminated */
  size_t text_size;
} quorvan_token;

/* The caller's memory: `room(context, words)` returns that many writable
 * 64-bit words, aligned for them, or null when it has no memory for them. */
typedef struct quorvan_memory {
  void* context;
  uint64_t* (*room)(void* context, size_t words);
} quorvan_memory;

/* What the core writes back besides the bytes. */
typedef struct quorvan_result {
  const char* message_data; /* REFUSAL and STOP: UTF-8, not terminated */
  size_t message_size;
  size_t byte_count; /* BYTES: the array's length */
  uint32_t span;     /* REFUSAL: the index of the span the error points at */
} quorvan_result;

/* Returns a quorvan_status; see above. */
uint32_t quorvan_expand(uint32_t macro, const quorvan_token* input, size_t input_count,
                        bool input_cut, size_t token_size, size_t result_size,
                        quorvan_memory memory, quorvan_result* result) QUORVAN_NOEXCEPT;

#ifdef __cplusplus
} /* extern "C" */
#endif

/* The numbers and layouts src/bridge/abi.rs has too: changing one here
 * means changing it there (its tests compare the two). C99 has no static
 * assertion, so only C11, C++ and later check them. */
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L)
static_assert(QUORVAN_BYTES == 0 && QUORVAN_BYTESMIN == 1, "macros: bytes 0, bytesmin 1");
static_assert(QUORVAN_TOKEN_GROUP == 0 && QUORVAN_TOKEN_PUNCT == 1 && QUORVAN_TOKEN_IDENT == 2 &&
                  QUORVAN_TOKEN_LITERAL == 3,
              "token kinds: group 0, punct 1, ident 2, literal 3");
static_assert(QUORVAN_DELIMITER_PARENTHESIS == 0 && QUORVAN_DELIMITER_BRACE == 1 &&
                  QUORVAN_DELIMITER_BRACKET == 2 && QUORVAN_DELIMITER_NONE == 3,
              "delimiters: parenthesis 0, brace 1, bracket 2, none 3");
static_assert(QUORVAN_STATUS_BYTES == 0 && QUORVAN_STATUS_REFUSAL == 1 &&
                  QUORVAN_STATUS_STOP == 2 && QUORVAN_STATUS_LAYOUT_MISMATCH == 3 &&
                  QUORVAN_STATUS_NO_RESULT == 4,
              "statuses: bytes 0, refusal 1, stop 2, layout mismatch 3, no result 4");
static_assert(QUORVAN_TOKENS_LOOKED_AT == 3, "tokens looked at: 3");
static_assert(offsetof(quorvan_token, kind) == 0 && offsetof(quorvan_token, delimiter) == 1 &&
                  offsetof(quorvan_token, reserved) == 2 && offsetof(quorvan_token, ch) == 4 &&
                  offsetof(quorvan_token, span) == 8 && offsetof(quorvan_token, span_open) == 12 &&
                  offsetof(quorvan_token, text_data) == 16 &&
                  offsetof(quorvan_token, text_size) == 16 + sizeof(void*) &&
                  sizeof(quorvan_token) == 16 + 2 * sizeof(void*),
              "quorvan_token: kind at 0, delimiter 1, reserved 2, ch 4, span 8, span_open 12, "
              "text_data 16, text_size 16 + a pointer; 16 + two pointers in all");
static_assert(offsetof(quorvan_memory, context) == 0 &&
                  offsetof(quorvan_memory, room) == sizeof(void*) &&
                  sizeof(quorvan_memory) == 2 * sizeof(void*),
              "quorvan_memory: context at 0, room at a pointer; two pointers in all");
static_assert(offsetof(quorvan_result, message_data) == 0 &&
                  offsetof(quorvan_result, message_size) == sizeof(void*) &&
                  offsetof(quorvan_result, byte_count) == 2 * sizeof(void*) &&
                  offsetof(quorvan_result, span) == 3 * sizeof(void*) &&
                  sizeof(quorvan_result) == 4 * sizeof(void*),
              "quorvan_result: message_data at 0, message_size at a pointer, byte_count at two, "
              "span at three; four pointers in all");
#endif

#endif /* QUORVAN_ABI_H */
