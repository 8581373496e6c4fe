//! Every error message the documents quote is one the core really gives.
//!
//! A quoted message is a text in double quotes inside a section headed
//! "Errors" (`## Errors` in Markdown, `# Errors` in a doc comment), outside
//! code blocks and `inline code`, in README.md, BUILDING.md, CHANGELOG.md,
//! CONTRIBUTING.md and the doc comments of src/. Each must equal, character for character, a string
//! literal of the core's C++ sources (core/*.h, core/*.cpp, core/*.inc), so
//! a message changed in the core and not in the documents fails here, one
//! line per quote.

use std::fs;
use std::path::{Path, PathBuf};

fn root() -> &'static Path {
    Path::new(env!("CARGO_MANIFEST_DIR"))
}

/// The packaged crate leaves CONTRIBUTING.md out; cargo marks a package
/// with the `Cargo.toml.orig` it writes.
fn in_package() -> bool {
    root().join("Cargo.toml.orig").exists()
}

struct Quote {
    line: usize,
    text: String,
}

/// The quotes in the Errors sections of a document's lines, each given as
/// (line number, text with any doc-comment marker already removed).
fn quotes_in(lines: &[(usize, String)]) -> Vec<Quote> {
    let mut quotes = Vec::new();
    let mut errors_level = None; // heading level of the open Errors section
    let mut in_code_block = false;
    // The prose of the section so far, with the line each character came from.
    let mut prose: Vec<(usize, char)> = Vec::new();
    for (number, line) in lines {
        let trimmed = line.trim_start();
        if trimmed.starts_with("```") {
            in_code_block = !in_code_block;
            continue;
        }
        if in_code_block {
            continue;
        }
        let level = trimmed.chars().take_while(|&c| c == '#').count();
        if level > 0 && trimmed[level..].starts_with(' ') {
            if errors_level.is_some_and(|open| level <= open) {
                quotes.extend(quoted(&prose));
                prose.clear();
                errors_level = None;
            }
            if trimmed[level..].trim() == "Errors" {
                errors_level = Some(level);
            }
            continue;
        }
        if errors_level.is_some() {
            prose.extend(line.chars().map(|c| (*number, c)));
            prose.push((*number, '\n'));
        }
    }
    quotes.extend(quoted(&prose));
    quotes
}

/// The double-quoted texts of some prose, inline code left out, whitespace
/// runs (line breaks of wrapped text) read as one space.
fn quoted(prose: &[(usize, char)]) -> Vec<Quote> {
    let mut quotes = Vec::new();
    let mut in_code = false;
    let mut open: Option<Quote> = None;
    for &(line, c) in prose {
        match (c, in_code, open.as_mut()) {
            ('`', _, None) => in_code = !in_code,
            (_, true, _) => {}
            ('"', _, None) => {
                open = Some(Quote {
                    line,
                    text: String::new(),
                })
            }
            ('"', _, Some(_)) => quotes.extend(open.take()),
            (c, _, Some(quote)) if c.is_whitespace() && !quote.text.ends_with(' ') => {
                quote.text.push(' ')
            }
            (c, _, Some(_)) if c.is_whitespace() => {}
            (c, _, Some(quote)) => quote.text.push(c),
            _ => {}
        }
    }
    quotes
}

/// The lines of a Markdown file, numbered from 1.
fn markdown_lines(text: &str) -> Vec<(usize, String)> {
    text.lines()
        .enumerate()
        .map(|(i, l)| (i + 1, l.to_string()))
        .collect()
}

/// Each run of doc comments of a Rust source (`//!` or `///`), as lines
/// without the marker; a run ends at the first line that is not one.
fn doc_comment_runs(text: &str) -> Vec<Vec<(usize, String)>> {
    let mut runs = vec![Vec::new()];
    for (i, line) in text.lines().enumerate() {
        let trimmed = line.trim_start();
        let doc = trimmed
            .strip_prefix("//!")
            .or_else(|| trimmed.strip_prefix("///"));
        match doc {
            Some(doc) => runs
                .last_mut()
                .unwrap()
                .push((i + 1, doc.strip_prefix(' ').unwrap_or(doc).to_string())),
            None if !runs.last().unwrap().is_empty() => runs.push(Vec::new()),
            None => {}
        }
    }
    runs
}

/// Every string literal of the core's sources, comments left out and
/// adjacent literals joined as the compiler joins them.
fn core_literals() -> Vec<String> {
    let mut literals = Vec::new();
    let mut sources: Vec<PathBuf> = fs::read_dir(root().join("core"))
        .expect("the core's sources in core/")
        .map(|entry| entry.unwrap().path())
        .filter(|path| {
            matches!(
                path.extension().and_then(|e| e.to_str()),
                Some("h" | "cpp" | "inc")
            )
        })
        .collect();
    sources.sort();
    for source in sources {
        let text = fs::read_to_string(&source).unwrap();
        let mut chars = text.chars().peekable();
        let mut current: Option<String> = None; // the literal being joined
        while let Some(c) = chars.next() {
            match c {
                '/' if chars.peek() == Some(&'/') => {
                    chars.by_ref().take_while(|&c| c != '\n').for_each(drop);
                }
                '/' if chars.peek() == Some(&'*') => {
                    let mut last = ' ';
                    for c in chars.by_ref() {
                        if last == '*' && c == '/' {
                            break;
                        }
                        last = c;
                    }
                }
                '\'' => {
                    // A character literal, such as '"'; a digit separator
                    // (1'000) is skipped the same way, harmlessly.
                    if chars.next() == Some('\\') {
                        chars.next();
                    }
                    chars.next_if_eq(&'\'');
                }
                '"' => {
                    let literal = current.get_or_insert_with(String::new);
                    while let Some(c) = chars.next() {
                        match c {
                            '"' => break,
                            '\\' => literal.extend(chars.next()),
                            c => literal.push(c),
                        }
                    }
                    continue;
                }
                c if c.is_whitespace() => continue,
                _ => {}
            }
            literals.extend(current.take());
        }
        literals.extend(current.take());
    }
    literals
}

#[test]
fn every_quoted_message_is_one_of_the_cores() {
    let literals = core_literals();
    assert!(
        !literals.is_empty(),
        "no string literal in core/*.h, core/*.cpp: has the core moved?"
    );
    let mut documents: Vec<(String, Vec<Quote>, bool)> = Vec::new(); // name, quotes, must quote some
    let markdown = [
        ("README.md", true),
        ("BUILDING.md", false),
        ("CHANGELOG.md", false),
        ("CONTRIBUTING.md", false),
    ];
    for (name, required) in markdown {
        match fs::read_to_string(root().join(name)) {
            Ok(text) => documents.push((name.into(), quotes_in(&markdown_lines(&text)), required)),
            Err(_) if in_package() && name == "CONTRIBUTING.md" => {}
            Err(e) => panic!("{name}: {e}"),
        }
    }
    let mut rustdoc = Vec::new();
    for entry in fs::read_dir(root().join("src")).unwrap() {
        let path = entry.unwrap().path();
        if path.extension().is_some_and(|e| e == "rs") {
            let text = fs::read_to_string(&path).unwrap();
            let quotes = doc_comment_runs(&text)
                .iter()
                .flat_map(|run| quotes_in(run))
                .collect();
            let name = format!("src/{}", path.file_name().unwrap().to_string_lossy());
            rustdoc.push((name.clone(), quotes, name == "src/lib.rs"));
        }
    }
    rustdoc.sort_by(|a, b| a.0.cmp(&b.0));
    documents.extend(rustdoc);

    let mut failures = Vec::new();
    for (name, quotes, required) in &documents {
        if *required && quotes.is_empty() {
            failures.push(format!(
                "{name}: quotes no message in a section headed Errors"
            ));
        }
        for quote in quotes {
            if !literals.contains(&quote.text) {
                failures.push(format!(
                    "{name}:{}: \"{}\" is not a message of the core (no such string literal in core/)",
                    quote.line, quote.text
                ));
            }
        }
    }
    assert!(failures.is_empty(), "\n{}", failures.join("\n"));
}

#[test]
fn quotes_are_read_from_errors_sections_only() {
    let document = "\
# Usage
\"not a message: outside an Errors section\"

## Errors

| `bytes!(\"5\")` | \"expected integer\nliteral\" |
```text
error: \"inside a code block\"
```
- \"unexpected token\": `\"in code\"`

### Errors of one kind

\"nested\"

## Next

\"outside again\"
";
    let quotes: Vec<(usize, String)> = quotes_in(&markdown_lines(document))
        .into_iter()
        .map(|q| (q.line, q.text))
        .collect();
    assert_eq!(
        quotes,
        [
            (6, "expected integer literal".to_string()),
            (11, "unexpected token".to_string()),
            (15, "nested".to_string()),
        ]
    );
}
