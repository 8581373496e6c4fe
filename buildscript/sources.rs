//! What cargo reruns the build for: the core's folder, less its C++ tests.

/// Every file and folder of `core` (a folder is one entry: cargo looks at
/// each file in it) but `tests/`, the C++ unit tests, which no unit
/// includes, so that editing them leaves the crate fresh. The script names
/// every file with `/` after the core's folder, whatever the host's
/// separator. A folder that cannot be read is left for the compiler to
/// name.
pub fn rerun_list(core: &str) -> Vec<String> {
    let mut list = Vec::new();
    let Ok(entries) = std::fs::read_dir(core) else {
        return list;
    };
    for entry in entries {
        let Ok(entry) = entry else {
            continue;
        };
        let name = entry.file_name();
        if name != "tests" {
            list.push(format!("{core}/{}", name.to_string_lossy()));
        }
    }
    list
}
