//! Builds the C++ core in this crate's `core/` folder (buildscript/).

// Each host takes one path: MSVC hosts the one through cc, every other host
// the direct one.
#![cfg_attr(target_env = "msvc", allow(dead_code, unused_imports))]

#[path = "buildscript/mod.rs"]
mod buildscript;

fn main() {
    let manifest_dir = std::env::var("CARGO_MANIFEST_DIR").unwrap_or_default();
    if let Err(why) = buildscript::build(&format!("{manifest_dir}/core")) {
        eprintln!("error: {why}");
        std::process::exit(1);
    }
}
