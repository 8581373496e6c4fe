//! The files the units compile, so that cargo reruns the build when one of
//! them changes and for nothing else beside them, such as the core's tests.

use std::path::{Component, Path, PathBuf};

/// The units, and every file they include by a quoted `#include`, followed
/// from file to file, each once. Headers included with `<>` are the
/// compiler's. A file that cannot be read is left for the compiler to name.
pub fn compiled(units: Vec<PathBuf>) -> Vec<PathBuf> {
    let mut files = units;
    let mut next = 0;
    while next < files.len() {
        let file = files[next].clone();
        next += 1;
        let Ok(text) = std::fs::read_to_string(&file) else {
            continue;
        };
        let folder = file.parent().unwrap_or(Path::new(""));
        for line in text.lines() {
            let Some(name) = quoted_include(line) else {
                continue;
            };
            let included = beside(folder, name);
            if !listed(&files, &included) {
                files.push(included);
            }
        }
    }
    files
}

/// The name in a line `#include "NAME"`, as the core writes them.
fn quoted_include(line: &str) -> Option<&str> {
    let (name, _) = line.strip_prefix("#include \"")?.split_once('"')?;
    Some(name)
}

/// Whether `path` is one of `files`, compared as text: both are spelled
/// the same way, from the same folder.
fn listed(files: &[PathBuf], path: &Path) -> bool {
    for file in files {
        if file.as_os_str() == path.as_os_str() {
            return true;
        }
    }
    false
}

/// `name` in `folder`, with each `..` taken off the folder, so that a file
/// reached by two paths is seen once.
fn beside(folder: &Path, name: &str) -> PathBuf {
    let mut path = folder.to_path_buf();
    for part in Path::new(name).components() {
        match part {
            Component::ParentDir => {
                path.pop();
            }
            Component::CurDir => {}
            part => path.push(part),
        }
    }
    path
}
