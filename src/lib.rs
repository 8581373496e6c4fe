//! Integer literals as exact byte arrays at compile time.

mod bridge;

use proc_macro::TokenStream;

/// Bytes converts literals into an array of bytes.
#[proc_macro]
pub fn bytes(input: TokenStream) -> TokenStream {
    bridge::expand(bridge::Macro::Bytes, input)
}

/// Converts literals into an array of bytes of the minimal size that captures the value.
#[proc_macro]
pub fn bytesmin(input: TokenStream) -> TokenStream {
    bridge::expand(bridge::Macro::Bytesmin, input)
}
