//! The script's text: the values of variables, and their words.

/// The runs of `text` between ASCII whitespace: the words of a variable's
/// value, as `cc` splits them.
pub fn words_of(text: &str) -> Vec<&str> {
    let mut words = Vec::new();
    let bytes = text.as_bytes();
    let mut start = 0;
    for end in 0..=bytes.len() {
        if end == bytes.len() || bytes[end].is_ascii_whitespace() {
            if start < end {
                words.push(&text[start..end]);
            }
            start = end + 1;
        }
    }
    words
}

/// A variable's value, empty when unset or not Unicode.
pub fn var(name: &str) -> String {
    std::env::var(name).unwrap_or_default()
}
