//! The script's text: the values of variables and the words of commands are
//! kept until it ends, as `&'static str`. A build script is a short run
//! whose memory the system takes back at its end, so text that is never
//! freed costs nothing; and words borrowed from it, split from a variable's
//! value or put together into a command, need no lifetimes or clones, and
//! a variable with its name (`Setting`) is `Copy`.

/// `text`, kept until the script ends. (Through its bytes: `String::leak`
/// is newer than the crate's Rust, and a boxed `str` would be shrunk first.)
pub fn keep(text: String) -> &'static str {
    std::str::from_utf8(text.into_bytes().leak()).unwrap_or("")
}

/// The runs of `text` between ASCII whitespace: the words of a variable's
/// value, as `cc` splits them.
pub fn words_of(text: &'static str) -> Vec<&'static str> {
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
pub fn var(name: &str) -> &'static str {
    keep(std::env::var(name).unwrap_or_default())
}
