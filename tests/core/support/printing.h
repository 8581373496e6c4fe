// Readable renderings for failure messages: a failing case is printed in
// full, bytes that do not print as themselves escaped.
#ifndef QUORVAN_TESTS_PRINTING_H
#define QUORVAN_TESTS_PRINTING_H

#include <cstdio>
#include <ostream>
#include <string>

#include "token.h"
#include "view.h"

namespace quorvan {

inline void PrintTo(Span span, std::ostream* os) { *os << "span " << span.index; }

inline std::ostream& operator<<(std::ostream& os, TextView text) {
  return os.write(text.data(), static_cast<std::streamsize>(text.size()));
}

namespace testing {

// A text view as a standard string, for comparisons and printing.
inline std::string text_of(TextView text) { return std::string(text.data(), text.size()); }

// `text` between backquotes, with control and non-ASCII bytes as \xNN.
inline std::string escaped(TextView text) {
  std::string out = "`";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      char buffer[5];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", byte);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "`";
}

// The records as words, in the notation of token_builders.h, with spans.
inline std::string describe(TokenView input) {
  std::string out;
  for (const Token& t : input) {
    if (!out.empty()) out += ' ';
    switch (kind_of(t)) {
      case TokenKind::Group:
        out += is_group(t, Delimiter::Parenthesis) ? "("
               : is_group(t, Delimiter::Bracket)   ? "["
               : is_group(t, Delimiter::Brace)     ? "{"
                                                   : "<<";
        out += "#" + std::to_string(t.span) + "/" + std::to_string(t.span_open);
        continue;
      case TokenKind::Punct: out += static_cast<char>(t.ch); break;
      case TokenKind::Ident: out += text_of(token_text(t)); break;
      case TokenKind::Literal: out += "lit:" + escaped(token_text(t)); break;
    }
    out += "#" + std::to_string(t.span);
  }
  return "[" + out + "]";
}

}  // namespace testing

inline void PrintTo(TextView text, std::ostream* os) { *os << testing::escaped(text); }

}  // namespace quorvan

#endif  // QUORVAN_TESTS_PRINTING_H
