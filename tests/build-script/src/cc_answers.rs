//! Prints what the cc crate decides, as a build script for the host named by
//! `TARGET` (and `HOST`) with the variables this runs with: the words of the
//! C++ compiler command, one a line after `word `.

fn main() {
    let var = |name: &str| std::env::var(name).unwrap_or_else(|_| panic!("{name} is not set"));
    let mut build = cc::Build::new();
    build
        .cpp(true)
        .std("c++17")
        .opt_level(1)
        .debug(false)
        .target(&var("TARGET"))
        .host(&var("HOST"))
        .out_dir(var("OUT_DIR"))
        .cargo_metadata(true);
    let command = build
        .try_get_compiler()
        .expect("cc finds a compiler")
        .to_command();
    println!("word {}", command.get_program().to_string_lossy());
    for arg in command.get_args() {
        println!("word {}", arg.to_string_lossy());
    }
}
