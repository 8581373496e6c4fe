//! The script's text: the values of variables and the words of commands are
//! kept until it ends, as `&'static str`. A build script is a short run
//! whose memory the system takes back at its end, and every clean build of
//! every user compiles this one unoptimised, where the drop code of owned
//! text costs more to compile than the rest of the script
//! (bench/build-script-cost): text that is never freed needs none.

/// `text`, kept until the script ends.
pub fn keep(text: String) -> &'static str {
    Box::leak(text.into_boxed_str())
}

/// A variable's value, empty when unset or not Unicode.
pub fn var(name: &str) -> &'static str {
    keep(std::env::var(name).unwrap_or_default())
}
