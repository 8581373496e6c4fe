// The reader over arbitrary token trees: every token kind, nested
// undelimited groups, minus signs, delimited groups with and without
// contents, flattened as the bridge flattens them. Checked against a
// tree-shaped reading of the same steps, and through the entry: the stream
// as the bridge cuts it must expand exactly like the whole stream, memory is
// asked for once and only for an array, and every output is one of the two
// shapes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "abi.h"
#include "expansion.h"
#include "fuzz_support.h"
#include "literal.h"
#include "support/entry.h"
#include "support/test_memory.h"
#include "token.h"
#include "token_streams.h"

namespace {

using quorvan::Token;

// The stream, printed for a failure report.
std::string describe(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    switch (quorvan::kind_of(t)) {
      case quorvan::TokenKind::Group:
        out += "group" + std::to_string(static_cast<int>(t.delimiter)) + ' ';
        break;
      case quorvan::TokenKind::Punct:
        out += "punct(" + std::string(1, static_cast<char>(t.ch)) + ") ";
        break;
      case quorvan::TokenKind::Ident:
        out += "ident(" + fuzz::text_of(quorvan::token_text(t)) + ") ";
        break;
      case quorvan::TokenKind::Literal:
        out += "lit(" + fuzz::text_of(quorvan::token_text(t)) + ") ";
        break;
    }
  }
  return out;
}

bool same_expansion(const quorvan::Expansion& a, const quorvan::Expansion& b) {
  return a.status == b.status && fuzz::as_byte_array(a) == fuzz::as_byte_array(b) &&
         a.diagnostic.message == b.diagnostic.message && a.diagnostic.span == b.diagnostic.span;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader in(data, size);
  const fuzz::DecodedStream stream = fuzz::decode_stream(in);
  const std::vector<Token> records = fuzz::bridge_records(stream.trees, false).first;
  const std::string context = describe(records);

  const quorvan::LiteralReading got = quorvan::read_integer_literal(records);
  const fuzz::ReferenceReading want = fuzz::reference_read(stream.trees);
  fuzz::check(got.accepted == !want.refusal.has_value(), "accepts or refuses alike", context);
  if (want.refusal) {
    fuzz::check(got.diagnostic.message == want.refusal->message, "refusal message", context);
    fuzz::check(got.diagnostic.span == want.refusal->span, "refusal span", context);
  } else {
    fuzz::check(got.literal.span == want.span, "literal span", context);
    fuzz::check(got.literal.text.data() == want.literal->text_data &&
                    got.literal.text.size() == want.literal->text_size,
                "literal text is the token's own", context);
    fuzz::check(
        quorvan::testing::value_of(*want.parsed) == quorvan::testing::value_of(got.literal.written),
        "literal value", context);
  }

  const auto [cut, was_cut] = fuzz::bridge_records(stream.trees, true);
  for (const quorvan_macro macro : {QUORVAN_BYTES, QUORVAN_BYTESMIN}) {
    quorvan::testing::TestMemory memory, cut_memory;
    const quorvan::Expansion whole =
        quorvan::testing::expand(macro, records, false, memory.source());
    const quorvan::Expansion seen =
        quorvan::testing::expand(macro, cut, was_cut, cut_memory.source());
    fuzz::check(same_expansion(whole, seen), "the cut input expands alike", context);
    const std::size_t requests = whole.status == quorvan::Status::Refusal ? 0 : 1;
    fuzz::check(memory.requests().size() == requests && cut_memory.requests().size() == requests,
                "memory asked for once, and only for an array", context);
    if (whole.status == quorvan::Status::Stop) {
      // Only a width overflow stops an expansion, and no literal here is that long.
      fuzz::fail("no stop for a short input", context);
    }
    if (const auto diagnostic = fuzz::as_diagnostic(whole)) {
      fuzz::check(fuzz::is_one_of_the_messages(diagnostic->message), "a known message", context);
      fuzz::check(diagnostic->span.index < stream.span_count, "a span that exists", context);
      fuzz::check(!got.accepted || macro == QUORVAN_BYTES,
                  "bytesmin refuses only what the reader refuses", context);
      fuzz::check(got.accepted || (diagnostic->message == got.diagnostic.message &&
                                   diagnostic->span == got.diagnostic.span),
                  "a reading refusal is the output", context);
    } else {
      fuzz::check(got.accepted, "an array only for a literal", context);
    }
  }
  return 0;
}
