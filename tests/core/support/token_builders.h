// Token streams for tests, written as a line of words.
//
// `tokens("- 5 ( 6 ) << 7 >>")` gives the flat pre-order records the bridge
// would send. Each word separated by spaces is one token:
//
//   ( ) [ ] { }   open / close of a delimited group: one record, the words
//                 between them dropped, as the bridge sends no contents
//   << >>         open / close of an undelimited group: a record for the
//                 open, the contents after it, nothing for the close
//   lit:TEXT      a literal whose text is exactly TEXT (`lit:-5`)
//   5 0x1 1.0     a literal: a word that begins with a digit
//   "s" 'c' b'c'  a literal: a word holding a quote
//   - , ! $       a punct: one character that is no letter, digit or `_`
//   x true        an identifier: anything else
//
// The word at position i has span 2i+1 and, if it opens a group, span_open
// 2i+2: no two spans coincide and none is the call site (0).
// One word may carry a mark for the span a test expects: `@word` marks the
// record's span, `@@word` its span_open. Unmarked, `expected` is the call site.
//
// The record makers it uses serve on their own too: tests, fuzzers and
// benchmarks build their input with them.
#ifndef QUORVAN_TESTS_TOKEN_BUILDERS_H
#define QUORVAN_TESTS_TOKEN_BUILDERS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "abi.h"
#include "token.h"
#include "view.h"

namespace quorvan::testing {

// Records as the bridge makes them: the fields a kind does not use are
// zero, and a span_open that is not a group's is its span. Text arguments
// must outlive the record.
constexpr Token make_record(std::uint8_t kind, Span span) noexcept {
  return Token{kind, 0, {0, 0}, 0, span.index, span.index, nullptr, 0};
}
constexpr Token make_group(Delimiter delimiter, Span span, Span span_open) noexcept {
  Token group = make_record(QUORVAN_TOKEN_GROUP, span);
  group.delimiter = static_cast<std::uint8_t>(delimiter);
  group.span_open = span_open.index;
  return group;
}
constexpr Token make_punct(char32_t ch, Span span) noexcept {
  Token punct = make_record(QUORVAN_TOKEN_PUNCT, span);
  punct.ch = static_cast<std::uint32_t>(ch);
  return punct;
}
constexpr Token make_text_record(std::uint8_t kind, TextView text, Span span) noexcept {
  Token record = make_record(kind, span);
  record.text_data = text.data();
  record.text_size = text.size();
  return record;
}
constexpr Token make_ident(TextView name, Span span) noexcept {
  return make_text_record(QUORVAN_TOKEN_IDENT, name, span);
}
constexpr Token make_literal(TextView source_text, Span span) noexcept {
  return make_text_record(QUORVAN_TOKEN_LITERAL, source_text, span);
}

class TestStream {
 public:
  TestStream() = default;
  // Records point into `texts_`; moving keeps the strings where they are,
  // copying would not.
  TestStream(TestStream&&) = default;
  TestStream& operator=(TestStream&&) = default;
  TestStream(const TestStream&) = delete;
  TestStream& operator=(const TestStream&) = delete;

  std::vector<Token> records;
  Span expected = Span::call_site();

  TokenView view() const noexcept { return records; }

  // Keeps `text` alive as long as the stream and returns a view of it.
  std::string_view keep(std::string_view text) {
    texts_.push_back(std::make_unique<std::string>(text));
    return *texts_.back();
  }

 private:
  std::vector<std::unique_ptr<std::string>> texts_;
};

inline Span span_at(std::size_t position) noexcept {
  return Span{static_cast<std::uint32_t>(2 * position + 1)};
}
inline Span span_open_at(std::size_t position) noexcept {
  return Span{static_cast<std::uint32_t>(2 * position + 2)};
}

inline bool is_punct_word(std::string_view word) noexcept {
  if (word.size() != 1) return false;
  const char c = word[0];
  const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return !alnum && c != '_' && static_cast<unsigned char>(c) < 0x80;
}

inline bool opens_group(std::string_view word) noexcept {
  return word == "(" || word == "[" || word == "{" || word == "<<";
}
inline bool closes_group(std::string_view word) noexcept {
  return word == ")" || word == "]" || word == "}" || word == ">>";
}

inline Token word_record(TestStream& stream, std::string_view word, std::size_t position) {
  const Span span = span_at(position);
  const Span open = span_open_at(position);
  if (word == "(") return make_group(Delimiter::Parenthesis, span, open);
  if (word == "[") return make_group(Delimiter::Bracket, span, open);
  if (word == "{") return make_group(Delimiter::Brace, span, open);
  if (word == "<<") return make_group(Delimiter::None, span, open);
  if (word.substr(0, 4) == "lit:") return make_literal(stream.keep(word.substr(4)), span);
  const bool digit_first = word[0] >= '0' && word[0] <= '9';
  if (digit_first || word.find_first_of("'\"") != std::string_view::npos) {
    return make_literal(stream.keep(word), span);
  }
  if (is_punct_word(word)) return make_punct(static_cast<char32_t>(word[0]), span);
  return make_ident(stream.keep(word), span);
}

inline TestStream tokens(std::string_view line) {
  TestStream stream;
  std::size_t pos = 0;
  std::size_t position = 0;
  // Inside a delimited group, how deep: its words are dropped.
  std::size_t dropped_depth = 0;
  while (pos < line.size()) {
    if (line[pos] == ' ') {
      ++pos;
      continue;
    }
    const std::size_t end = std::min(line.find(' ', pos), line.size());
    std::string_view word = line.substr(pos, end - pos);
    pos = end;
    const std::size_t at = position++;
    if (word.size() > 2 && word.substr(0, 2) == "@@") {
      word.remove_prefix(2);
      stream.expected = span_open_at(at);
    } else if (word.size() > 1 && word[0] == '@') {
      word.remove_prefix(1);
      stream.expected = span_at(at);
    }
    if (dropped_depth > 0) {
      if (opens_group(word)) ++dropped_depth;
      if (closes_group(word)) --dropped_depth;
      continue;
    }
    if (closes_group(word)) continue;
    stream.records.push_back(word_record(stream, word, at));
    if (opens_group(word) && word != "<<") dropped_depth = 1;
  }
  return stream;
}

// A stream of one literal with exactly `text` (which may hold spaces or any
// byte), at span_at(0).
inline TestStream single_literal(std::string_view text) {
  TestStream stream;
  stream.records.push_back(make_literal(stream.keep(text), span_at(0)));
  stream.expected = span_at(0);
  return stream;
}

// The records up to and including the `limit`-th token in reading order
// (undelimited groups looked through), as the bridge cuts its input.
inline std::vector<Token> cut_after_tokens(TokenView input, std::size_t limit) {
  std::vector<Token> out;
  std::size_t taken = 0;
  for (const Token& t : input) {
    if (taken == limit) break;
    out.push_back(t);
    if (!is_group(t, Delimiter::None)) ++taken;
  }
  return out;
}

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_TOKEN_BUILDERS_H
