// An expansion rendered as one line, so that tables can compare whole
// results and a failure shows both in full:
//   [0, 1]                                   a byte array
//   error "negative values unsupported" @3   a compile-error invocation at span 3
//   stop 1                                   no output, with that status
#ifndef QUORVAN_TESTS_EXPANSION_RENDERING_H
#define QUORVAN_TESTS_EXPANSION_RENDERING_H

#include <string>
#include <string_view>

#include "expansion.h"
#include "printing.h"
#include "token.h"
#include "token_builders.h"

namespace quorvan::testing {

inline std::string error_at(TextView message, Span span) {
  return "error \"" + text_of(message) + "\" @" + std::to_string(span.index);
}

// Recognises the two output shapes; their token-by-token form is checked
// by the output builders' own tests.
inline std::string render(Status status, TokenView t) {
  if (status != Status::Ok) return "stop " + std::to_string(static_cast<unsigned>(status));
  if (t.size() == 10 && t[7].is_group_open(Delimiter::Brace) && t[2].text() == "core") {
    return error_at(t[8].text(), t[0].span);
  }
  if (t.size() >= 2 && t[0].is_group_open(Delimiter::Bracket)) {
    std::string out = "[";
    for (std::size_t i = 1; i + 1 < t.size(); i += 2) {
      if (i > 1) out += ", ";
      out += std::to_string(t[i].byte);
    }
    return out + "]";
  }
  return "unrecognised " + describe(t);
}

inline std::string render(const Expansion& expansion) {
  return render(expansion.status, expansion.tokens);
}

// One row of an expansion table.
struct ExpansionCase {
  std::string_view input;     // words of token_builders.h; `@` marks a refusal's span
  TextView expected;          // the array, or the refusal's message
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
  return {render(expand(stream.view())),
          c.expected[0] == '[' ? text_of(c.expected) : error_at(c.expected, stream.expected)};
}

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_EXPANSION_RENDERING_H
