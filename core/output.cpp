#include "output.h"

namespace quorvan {

namespace {

// Templates for the array's records, in read-only storage. Copying a record
// from here and then patching its byte is a plain copy; building each one
// afresh made GCC assemble it on the stack with narrow stores and read it
// back with wide loads, which stall on store forwarding (about 14 ns a byte).
constexpr Token kComma = make_punct(U',', Spacing::Alone, Span::call_site());
constexpr Token kByte = make_u8_literal(0, Span::call_site());

}  // namespace

TokenStream emit_byte_array(View<std::uint8_t> bytes) {
  const Span site = Span::call_site();
  // open + close + one literal per byte + one comma between each pair
  const std::size_t count = 2 + (bytes.empty() ? 0 : 2 * bytes.size() - 1);
  TokenStream out(count, kComma);
  out.front() = make_group_open(Delimiter::Bracket, site, site);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    Token& literal = out[1 + 2 * i];
    literal = kByte;
    literal.byte = bytes[i];
  }
  out.back() = make_group_close(site);
  return out;
}

TokenStream diagnostic_tokens(const Diagnostic& diagnostic) {
  const Span s = diagnostic.span;
  const Token records[] = {
      make_punct(U':', Spacing::Joint, s),
      make_punct(U':', Spacing::Alone, s),
      make_ident("core", s),
      make_punct(U':', Spacing::Joint, s),
      make_punct(U':', Spacing::Alone, s),
      make_ident("compile_error", s),
      make_punct(U'!', Spacing::Alone, s),
      make_group_open(Delimiter::Brace, s, s),
      make_string_literal(diagnostic.message, s),
      make_group_close(s),
  };
  return TokenStream(TokenView(records, sizeof records / sizeof records[0]));
}

}  // namespace quorvan
