//! Builds the C++ core in this crate's `core/` folder (buildscript/).

#[path = "buildscript/mod.rs"]
mod buildscript;

fn main() {
    if let Err(why) = buildscript::build() {
        eprintln!("error: {why}");
        std::process::exit(1);
    }
}
