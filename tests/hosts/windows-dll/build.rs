//! The crate's own build script, naming the core three folders up.

#[path = "../../../buildscript/mod.rs"]
mod buildscript;

fn main() {
    if let Err(why) = buildscript::build(concat!(env!("CARGO_MANIFEST_DIR"), "/../../../core")) {
        eprintln!("error: {why}");
        std::process::exit(1);
    }
}
