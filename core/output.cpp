#include "output.h"

namespace quorvan {

TokenStream emit_byte_array(const std::vector<std::uint8_t>& bytes) {
  const Span site = Span::call_site();
  TokenStream out;
  // open + close + one literal per byte + one comma between each pair
  out.reserve(2 + (bytes.empty() ? 0 : 2 * bytes.size() - 1));
  out.push_back(make_group_open(Delimiter::Bracket, site, site));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out.push_back(make_punct(U',', Spacing::Alone, site));
    out.push_back(make_u8_literal(bytes[i], site));
  }
  out.push_back(make_group_close(site));
  return out;
}

TokenStream diagnostic_tokens(const Diagnostic& diagnostic) {
  const Span s = diagnostic.span;
  return TokenStream{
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
}

}  // namespace quorvan
