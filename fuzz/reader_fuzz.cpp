// The reader over arbitrary token streams: every token kind, nested
// undelimited groups, minus signs, delimited groups with and without
// contents. Checked against a tree-shaped reading of the same steps, and
// through the entry: the stream as the bridge cuts it must expand exactly
// like the whole stream, and every output is one of the two shapes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "abi.h"
#include "literal.h"
#include "support.h"
#include "token_streams.h"

namespace {

using quorvan::Token;

// The stream, printed for a failure report.
std::string describe(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    switch (t.kind) {
      case quorvan::TokenKind::GroupOpen:
        // The delimiter is printed as its number, which tells an undelimited group from a
        // delimited one in the report.
        out += "open" + std::to_string(static_cast<int>(t.delimiter)) + ' ';
        break;
      case quorvan::TokenKind::GroupClose: out += "close "; break;
      case quorvan::TokenKind::Punct:
        out += "punct(" + std::string(1, static_cast<char>(t.ch)) + ") ";
        break;
      case quorvan::TokenKind::Ident: out += "ident(" + fuzz::text_of(t.text()) + ") "; break;
      case quorvan::TokenKind::Literal: out += "lit(" + fuzz::text_of(t.text()) + ") "; break;
    }
  }
  return out;
}

// Compares field by field rather than as raw memory, so padding bytes cannot make equal records
// differ. The sizes are compared first, which keeps `b[i]` in range; two empty views are equal.
bool same_records(quorvan::TokenView a, quorvan::TokenView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Token& x = a[i];
    const Token& y = b[i];
    if (x.kind != y.kind || x.delimiter != y.delimiter || x.spacing != y.spacing ||
        x.literal_kind != y.literal_kind || x.byte != y.byte || x.ch != y.ch || x.span != y.span ||
        x.span_open != y.span_open || x.text() != y.text()) {
      return false;
    }
  }
  return true;
}

// What the C entry hands its sink, copied out during the call.
struct Received {
  // Counted because `tokens` alone cannot show a second call: each call replaces what the one
  // before it left.
  int calls = 0;
  std::vector<Token> tokens;
};

// `context` is the `Received` that the caller put in the `quorvan_sink`. The copy is shallow: a
// record's text is still reached through the pointer it came with, so that text must outlive the
// comparison made after the call.
extern "C" void receive(void* context, const Token* tokens, std::size_t count) {
  auto& received = *static_cast<Received*>(context);
  ++received.calls;
  received.tokens.assign(tokens, tokens + count);
}

}  // namespace

// libFuzzer finds this entry by its unmangled name and runs it once for each input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader in(data, size);
  const fuzz::DecodedStream stream = fuzz::decode_stream(in);
  const std::string context = describe(stream.tokens);

  const quorvan::LiteralReading got = quorvan::read_integer_literal(stream.tokens);
  const fuzz::ReferenceReading want = fuzz::reference_read(stream.tokens);
  // Agreement comes first because the branch below follows the reference alone, then reads the
  // diagnostic or the literal of `got` to match.
  fuzz::check(got.accepted == !want.refusal.has_value(), "accepts or refuses alike",
              context);
  if (want.refusal) {
    fuzz::check(got.diagnostic.message == want.refusal->message, "refusal message", context);
    fuzz::check(got.diagnostic.span == want.refusal->span, "refusal span", context);
  } else {
    fuzz::check(got.literal.span == want.span, "literal span", context);
    // Compares the pointer, not the characters: in a stream with two literals `5`, taking the text
    // of the wrong one would fail here.
    fuzz::check(got.literal.text.data() == want.literal->text_data &&
                    got.literal.text.size() == want.literal->text_size,
                "literal text is the token's own", context);
    // The digits and radix are the reference's, so a literal split differently by the reader shows
    // up as a different value.
    const auto value = quorvan::BigUnsigned::from_digits(want.parsed->digits, want.parsed->radix);
    fuzz::check(value.valid && value.value == got.literal.value, "literal value", context);
  }

  const auto [cut, was_cut] = fuzz::bridge_cut(stream.tokens);
  // The whole stream is expanded as uncut, the shortened one with the flag `bridge_cut` gave it.
  for (const quorvan_macro macro : {QUORVAN_BYTES, QUORVAN_BYTESMIN}) {
    const quorvan::Expansion whole = quorvan::expand(macro, stream.tokens, false);
    const quorvan::Expansion seen = quorvan::expand(macro, cut, was_cut);
    fuzz::check(whole.status == seen.status, "the cut input stops alike", context);
    fuzz::check(same_records(whole.tokens, seen.tokens), "the cut input expands alike", context);
    // Declared inside the loop so that the call count starts from 0 for each macro.
    Received received;
    const std::uint32_t status = quorvan_expand(macro, cut.data(), cut.size(), was_cut,
                                                sizeof(Token), quorvan_sink{&received, receive});
    // Compared with the output for the whole stream although the entry was given the cut one, so
    // this covers the cut and the C boundary together.
    fuzz::check(status == static_cast<std::uint32_t>(whole.status) && received.calls == 1 &&
                    same_records(received.tokens, whole.tokens),
                "the C entry hands the same output to its sink once", context);
    if (whole.status != quorvan::Status::Ok) {
      // Only a width overflow stops an expansion, and no literal here is that long.
      fuzz::fail("no stop for a short input", context);
    }
    if (const auto diagnostic = fuzz::as_diagnostic(whole.tokens)) {
      fuzz::check(fuzz::is_one_of_the_messages(diagnostic->message), "a known message", context);
      fuzz::check(diagnostic->span.index < stream.span_count, "a span that exists", context);
      // With a literal accepted, only `QUORVAN_BYTES` may still end in a diagnostic.
      fuzz::check(!got.accepted || macro == QUORVAN_BYTES,
                  "bytesmin refuses only what the reader refuses", context);
      // Holds trivially for an accepted literal, where the diagnostic is the macro's own;
      // otherwise the reader's message and span must come through unchanged.
      fuzz::check(got.accepted || (diagnostic->message == got.diagnostic.message &&
                                  diagnostic->span == got.diagnostic.span),
                  "a reading refusal is the output", context);
    } else {
      fuzz::check(fuzz::as_byte_array(whole.tokens).has_value(), "a byte array or an error",
                  context);
      // The other half of the check on refusals above: a refused reading must never end in an
      // array.
      fuzz::check(got.accepted, "an array only for a literal", context);
    }
  }
  return 0;
}
