// Token streams for the fuzz targets: decoding one from fuzz bytes, the cut
// the bridge makes after the tokens the reader can look at, and a second,
// tree-shaped reading of the literal to compare the reader against.
#ifndef QUORVAN_FUZZ_TOKEN_STREAMS_H
#define QUORVAN_FUZZ_TOKEN_STREAMS_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "big_unsigned.h"
#include "diagnostic.h"
#include "fuzz_support.h"
#include "integer_text.h"
#include "literal.h"
#include "support/token_builders.h"
#include "token.h"

namespace fuzz {

using quorvan::Delimiter;
using quorvan::Span;
using quorvan::Token;
using quorvan::TokenKind;

// Literal texts worth reaching often: integers of every radix, the shapes
// the rule refuses, other literal kinds, and texts only other macros make.
inline constexpr std::string_view kLiteralTexts[] = {
    "5",
    "0",
    "0x0001",
    "0b_1010",
    "0o17",
    "1_000",
    "0xFFe3",
    "1f32",
    "256u8",
    "0O17",
    "0X1F",
    "1.0",
    "1e3",
    "1e-3",
    "\"5\"",
    "'5'",
    "b'5'",
    "-5",
    "-0x1",
    "0x",
    "0E",
    "1e_",
    "0_x1",
    "0_b1",
    "0_o7",
    "007",
    "0x00",
    "0b0_0000_0001",
    "0x1_0000_0000_0000_0000",
    "0o0",
    "00",
    "c\"x\"",
    "1u128",
};

inline constexpr Delimiter kDelimiters[] = {Delimiter::Parenthesis, Delimiter::Brace,
                                            Delimiter::Bracket};
inline constexpr char32_t kPunctuation[] = {U'-', U',', U';', U'+', U'!', U'#', U'\'', U'.'};
inline constexpr std::string_view kIdentifiers[] = {"x", "true", "false", "r#x", "_"};

// A token tree: a record, and a group's contents.
struct Tree {
  Token token;
  std::vector<Tree> inner;
};

// A token stream as the compiler hands it to the macro. Every token gets
// fresh span indices, so `span_count` bounds the spans that exist.
struct DecodedStream {
  std::vector<Tree> trees;
  std::uint32_t span_count = 1;  // the call site
};

// One operation per byte (the low three bits choose it, the others and the
// following bytes parametrise it):
//   0 open an undelimited group        1 close the innermost open group
//   2 an empty delimited group         3 open a delimited group with contents
//   4 a punctuation character          5 an identifier
//   6 a literal from kLiteralTexts     7 a literal whose text follows (length, bytes)
// Open groups are closed at the end.
inline DecodedStream decode_stream(ByteReader& in) {
  DecodedStream out;
  // The groups open, outermost first, each with the contents read so far.
  std::vector<Tree> open;
  const auto add = [&](Tree tree) {
    (open.empty() ? out.trees : open.back().inner).push_back(std::move(tree));
  };
  const auto close = [&] {
    Tree group = std::move(open.back());
    open.pop_back();
    add(std::move(group));
  };
  const auto span = [&]() { return Span{out.span_count++}; };
  while (!in.empty()) {
    const std::uint8_t op = in.byte();
    const unsigned arg = op >> 3;
    switch (op & 7) {
      case 0: {
        const Span s = span();
        open.push_back(Tree{quorvan::testing::make_group(Delimiter::None, s, span()), {}});
        break;
      }
      case 1:
        if (!open.empty()) close();
        break;
      case 2:
      case 3: {
        const Span s = span();
        Tree group{quorvan::testing::make_group(kDelimiters[arg % 3], s, span()), {}};
        if ((op & 7) == 2) {
          add(std::move(group));
        } else {
          open.push_back(std::move(group));
        }
        break;
      }
      case 4: add(Tree{quorvan::testing::make_punct(kPunctuation[arg % 8], span()), {}}); break;
      case 5: add(Tree{quorvan::testing::make_ident(kIdentifiers[arg % 5], span()), {}}); break;
      case 6:
        add(Tree{quorvan::testing::make_literal(
                     kLiteralTexts[in.byte() % (sizeof kLiteralTexts / sizeof kLiteralTexts[0])],
                     span()),
                 {}});
        break;
      default: add(Tree{quorvan::testing::make_literal(in.text(arg), span()), {}}); break;
    }
  }
  while (!open.empty()) close();
  return out;
}

// The records the bridge sends for `trees`, as it walks them: a delimited
// group without its contents, an undelimited one followed by its contents;
// with `cut`, it stops when a tree comes after the last token the reader
// can look at. Returns the records and whether it stopped early.
inline std::pair<std::vector<Token>, bool> bridge_records(const std::vector<Tree>& trees,
                                                          bool cut) {
  std::vector<Token> out;
  std::size_t taken = 0;
  // The levels being walked: each a tree list and the position in it.
  std::vector<std::pair<const std::vector<Tree>*, std::size_t>> levels{{&trees, 0}};
  while (!levels.empty()) {
    auto& [level, next] = levels.back();
    if (next == level->size()) {
      levels.pop_back();
      continue;
    }
    const Tree& tree = (*level)[next++];
    if (cut && taken == quorvan::kTokensLookedAt) return {out, true};
    out.push_back(tree.token);
    if (quorvan::is_group(tree.token, Delimiter::None)) {
      levels.emplace_back(&tree.inner, 0);
    } else {
      ++taken;
    }
  }
  return {out, false};
}

// The tokens in reading order: undelimited groups replaced by their
// contents, a delimited group one token.
inline void reading_order(const std::vector<Tree>& trees, std::vector<const Token*>& out) {
  for (const Tree& tree : trees) {
    if (quorvan::is_group(tree.token, Delimiter::None)) {
      reading_order(tree.inner, out);
    } else {
      out.push_back(&tree.token);
    }
  }
}

struct ReferenceReading {
  std::optional<quorvan::Diagnostic> refusal;
  const Token* literal = nullptr;  // set when there is no refusal
  Span span{0};                    // the literal's span
  std::optional<quorvan::IntegerText> parsed;
};

// The reading steps in order over the tree form, applying the integer rule
// to `-` followed by the literal's text for a negated literal.
inline ReferenceReading reference_read(const std::vector<Tree>& trees) {
  namespace msg = quorvan::messages;
  ReferenceReading r;
  if (trees.empty()) {
    r.refusal = quorvan::Diagnostic{msg::kEndOfInput, Span::call_site()};
    return r;
  }
  const Token& head = trees.front().token;
  const Span head_span = quorvan::kind_of(head) == TokenKind::Group ? quorvan::open_span_of(head)
                                                                    : quorvan::span_of(head);
  std::vector<const Token*> order;
  reading_order(trees, order);

  const auto is_literal = [&](std::size_t i) {
    return i < order.size() && quorvan::kind_of(*order[i]) == TokenKind::Literal;
  };
  std::size_t literal_at = 0;
  std::string negated;
  if (is_literal(0) && (r.parsed = integer_text(quorvan::token_text(*order[0])))) {
    r.span = quorvan::span_of(*order[0]);
  } else if (!order.empty() && quorvan::kind_of(*order[0]) == TokenKind::Punct &&
             order[0]->ch == U'-' && is_literal(1)) {
    negated = "-" + text_of(quorvan::token_text(*order[1]));
    r.parsed = integer_text(negated);
    literal_at = 1;
    r.span = quorvan::span_of(*order[0]);
  }
  if (!r.parsed) {
    r.refusal = quorvan::Diagnostic{msg::kExpectedIntegerLiteral, head_span};
    return r;
  }
  if (literal_at + 1 < order.size()) {
    r.refusal =
        quorvan::Diagnostic{msg::kUnexpectedToken, quorvan::span_of(*order[literal_at + 1])};
    return r;
  }
  if (r.parsed->negative) {
    r.refusal = quorvan::Diagnostic{msg::kNegative, r.span};
    return r;
  }
  r.literal = order[literal_at];
  // The digits must point into the token's own text, which outlives `negated`.
  r.parsed = integer_text(quorvan::token_text(*r.literal));
  return r;
}

}  // namespace fuzz

#endif  // QUORVAN_FUZZ_TOKEN_STREAMS_H
