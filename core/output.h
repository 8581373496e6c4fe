// The two shapes in which output leaves the library: the byte-array
// expression and the compile-error invocation.
#ifndef QUORVAN_OUTPUT_H
#define QUORVAN_OUTPUT_H

#include <cstdint>

#include "diagnostic.h"
#include "token.h"
#include "view.h"

namespace quorvan {

// `[b1, b2, ...]`: one bracket group of `u8`-suffixed literals separated by
// lone commas, every token at the call site. Throws only std::bad_alloc.
TokenStream emit_byte_array(View<std::uint8_t> bytes);

// `::core::compile_error! { "message" }`: eight token trees, every one of
// them (the brace group's open and close included) at the diagnostic's span.
TokenStream diagnostic_tokens(const Diagnostic& diagnostic);

}  // namespace quorvan

#endif  // QUORVAN_OUTPUT_H
