//! Builds the C++ core in this crate's `core/` folder (buildscript/).

#[path = "buildscript/mod.rs"]
mod buildscript;

fn main() {
    let manifest_dir = std::env::var("CARGO_MANIFEST_DIR").unwrap_or_default();
    if let Err(why) = buildscript::build(&format!("{manifest_dir}/core")) {
        eprintln!("error: {why}");
        std::process::exit(1);
    }
}
