// An expansion rendered as one line, so that tables can compare whole
// results and a failure shows both in full:
//   [0, 1]                                   the bytes of the array
//   error "negative values unsupported" @3   a refusal at span 3
//   stop "overflow"                          a stop, with its message
#ifndef QUORVAN_TESTS_EXPANSION_RENDERING_H
#define QUORVAN_TESTS_EXPANSION_RENDERING_H

#include <string>
#include <string_view>

#include "expansion.h"
#include "printing.h"
#include "test_memory.h"
#include "token_builders.h"

namespace quorvan::testing {

inline std::string error_at(TextView message, Span span) {
  return "error \"" + text_of(message) + "\" @" + std::to_string(span.index);
}

inline std::string render(const Expansion& expansion) {
  switch (expansion.status) {
    case Status::Bytes: break;
    case Status::Refusal: return error_at(expansion.diagnostic.message, expansion.diagnostic.span);
    case Status::Stop: return "stop \"" + text_of(expansion.diagnostic.message) + "\"";
    case Status::LayoutMismatch: return "layout mismatch";
    case Status::NoResult: return "no result";
  }
  std::string out = "[";
  for (std::size_t i = 0; i < expansion.bytes.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(expansion.bytes[i]);
  }
  return out + "]";
}

// `expand(input, memory)`, a conversion or the entry, rendered, with memory
// of its own.
template <typename Expand>
std::string expand_and_render(Expand expand, TokenView input) {
  TestMemory memory;
  return render(expand(input, memory.source()));
}

// One row of an expansion table.
struct ExpansionCase {
  std::string_view input;  // words of token_builders.h; `@` marks a refusal's span
  TextView expected;       // the array, or the refusal's message
};

// A row's rendered result beside what it expects: its array, or its message
// at the span the input marks.
struct ExpansionCheck {
  std::string actual;
  std::string expected;
};

template <typename Expand>
ExpansionCheck check_expansion(const ExpansionCase& c, Expand expand) {
  const auto stream = tokens(c.input);
  return {expand_and_render(expand, stream.view()),
          c.expected[0] == '[' ? text_of(c.expected) : error_at(c.expected, stream.expected)};
}

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_EXPANSION_RENDERING_H
