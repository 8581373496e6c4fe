//! The files the units compile, so that cargo reruns the build when one of
//! them changes and for nothing else beside them, such as the core's tests.

/// The units, and every file they include by a quoted `#include`, followed
/// from file to file, each once. Headers included with `<>` are the
/// compiler's. A file that cannot be read is left for the compiler to name.
pub fn compiled(units: &[&'static str]) -> Vec<&'static str> {
    let mut files = units.to_vec();
    let mut next = 0;
    while next < files.len() {
        let file = files[next];
        next += 1;
        let Ok(text) = std::fs::read_to_string(file) else {
            continue;
        };
        for line in text.split('\n') {
            let Some(name) = quoted_include(line) else {
                continue;
            };
            let included = beside(file, name);
            if !files.contains(&included) {
                files.push(included);
            }
        }
    }
    files
}

/// The name in a line `#include "NAME"`, as the core writes them.
fn quoted_include(line: &str) -> Option<&str> {
    let name = line.strip_prefix("#include \"")?;
    Some(&name[..name.find('"')?])
}

/// `name` in the folder of `file`, each `..` taking a folder off, so that a
/// file reached by two paths is named the same way. The script names every
/// file with `/` after the core's folder, whatever the host's separator.
fn beside(file: &str, name: &str) -> &'static str {
    let mut folder = parent(file);
    let mut name = name;
    while let Some(rest) = name.strip_prefix("../") {
        folder = parent(folder);
        name = rest;
    }
    super::keep(format!("{folder}/{name}"))
}

fn parent(path: &str) -> &str {
    match path.rfind('/') {
        Some(end) => &path[..end],
        None => "",
    }
}
