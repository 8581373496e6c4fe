//! Every error message the documents quote is one the crate really gives.
//!
//! A quoted message is a text in double quotes inside a section headed
//! "Errors" (`## Errors` in Markdown, `# Errors` in a doc comment), outside
//! code blocks and `inline code`, or a line `error: MESSAGE` of a code
//! block there (the compiler's output, as a page shows it). The documents
//! are every Markdown file of the repository and the doc comments of every
//! Rust file under src/, all found by walking the folders, so a page or
//! module that is added or moved is read too. Each quote must equal,
//! character for character, a string literal of the crate's own code: the
//! core's C++ under core/ (the refusals in diagnostic.h, the stops in
//! expansion.h) or the Rust under src/ (the bridge's stops), tests left out
//! of both. A message changed in the code and not in a document fails here,
//! one line per quote, with the document and line. And the crate docs,
//! which hold the one list of the refusals, must quote every message of
//! core/diagnostic.h.

use std::fs;
use std::path::{Path, PathBuf};

fn root() -> &'static Path {
    Path::new(env!("CARGO_MANIFEST_DIR"))
}

/// Every file under `dir` whose name `wanted` takes, in order of path,
/// skipping hidden folders, cargo's `target` and the scratch `build` (which
/// holds copies of the tree), and, when `with_tests` is false, any folder or
/// file named `tests` (a module's unit tests, the core's C++ tests).
fn files_under(dir: &Path, with_tests: bool, wanted: &dyn Fn(&str) -> bool) -> Vec<PathBuf> {
    let mut files = Vec::new();
    let mut folders = vec![dir.to_path_buf()];
    while let Some(folder) = folders.pop() {
        let entries = fs::read_dir(&folder).unwrap_or_else(|e| panic!("{}: {e}", folder.display()));
        for entry in entries {
            let path = entry.unwrap().path();
            let name = path.file_name().unwrap().to_string_lossy().into_owned();
            let stem = name.split('.').next().unwrap_or_default();
            if !with_tests && stem == "tests" {
                continue;
            }
            if path.is_dir() {
                if !(name.starts_with('.') || name == "target" || name == "build") {
                    folders.push(path);
                }
            } else if wanted(&name) {
                files.push(path);
            }
        }
    }
    files.sort();
    files
}

/// A path as the failures name it: from the repository root, with `/`.
fn shown(path: &Path) -> String {
    let relative = path.strip_prefix(root()).unwrap_or(path);
    relative.to_string_lossy().replace('\\', "/")
}

struct Quote {
    line: usize,
    text: String,
}

/// The quotes in the Errors sections of a document's lines, each given as
/// (line number, text with any doc-comment marker already removed), and the
/// message of each `error: ` line of a code block there, the compiler's
/// output as a page shows it.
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
            // A compiler's output shown in the section quotes its message.
            if let (Some(_), Some(message)) = (errors_level, trimmed.strip_prefix("error: ")) {
                quotes.push(Quote {
                    line: *number,
                    text: message.trim_end().to_string(),
                });
            }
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
    quotes.sort_by_key(|quote| quote.line);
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

/// The string literals of a C++ or Rust source, comments (doc comments
/// included) and `#include`s left out, and adjacent literals joined as C++
/// joins them (Rust never writes two side by side). An escaped character
/// stands for itself, and a `\` before a line break drops the break and the
/// next line's indent, as Rust reads it.
fn string_literals(text: &str) -> Vec<String> {
    let mut literals = Vec::new();
    let code: String = text
        .lines()
        .filter(|line| !line.trim_start().starts_with("#include"))
        .flat_map(|line| line.chars().chain(['\n']))
        .collect();
    let mut chars = code.chars().peekable();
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
                // (1'000) or a lifetime ('static) is skipped the same way,
                // harmlessly.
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
                        '\\' if chars.next_if_eq(&'\n').is_some() => {
                            while chars.next_if(|c| c.is_whitespace()).is_some() {}
                        }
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
    literals
}

/// A document and the quotes of its Errors sections.
struct Document {
    name: String,
    quotes: Vec<Quote>,
}

/// Every Markdown file of the repository, and the doc comments of every
/// Rust file under src/, unit tests included.
fn documents() -> Vec<Document> {
    let mut documents = Vec::new();
    for path in files_under(root(), true, &|name| name.ends_with(".md")) {
        let text = fs::read_to_string(&path).unwrap();
        documents.push(Document {
            name: shown(&path),
            quotes: quotes_in(&markdown_lines(&text)),
        });
    }
    for path in files_under(&root().join("src"), true, &|name| name.ends_with(".rs")) {
        let text = fs::read_to_string(&path).unwrap();
        let quotes = doc_comment_runs(&text)
            .iter()
            .flat_map(|run| quotes_in(run))
            .collect();
        documents.push(Document {
            name: shown(&path),
            quotes,
        });
    }
    documents
}

/// The sources of the messages the crate gives, each with its string
/// literals: the core's C++ and the Rust under src/, their tests left out.
fn message_sources() -> Vec<(PathBuf, Vec<String>)> {
    let cpp = |name: &str| [".h", ".cpp", ".inc"].iter().any(|e| name.ends_with(e));
    let rust = |name: &str| name.ends_with(".rs");
    let mut sources = files_under(&root().join("core"), false, &cpp);
    sources.extend(files_under(&root().join("src"), false, &rust));
    sources
        .into_iter()
        .map(|path| {
            let literals = string_literals(&fs::read_to_string(&path).unwrap());
            (path, literals)
        })
        .collect()
}

#[test]
fn every_quoted_message_is_one_the_crate_gives() {
    let sources = message_sources();
    let given: Vec<&String> = sources.iter().flat_map(|(_, l)| l).collect();
    let refusals = &sources
        .iter()
        .find(|(path, _)| path.ends_with("core/diagnostic.h"))
        .expect("core/diagnostic.h, the refusals' messages, is not there: has it moved?")
        .1;
    let documents = documents();
    let crate_docs = documents
        .iter()
        .find(|document| document.name == "src/lib.rs")
        .expect("no doc comments read from src/lib.rs");

    let mut failures = Vec::new();
    for document in &documents {
        for quote in &document.quotes {
            if !given.contains(&&quote.text) {
                failures.push(format!(
                    "{}:{}: \"{}\" is not a message of the crate (no such string literal in \
                     core/ or src/)",
                    document.name, quote.line, quote.text
                ));
            }
        }
    }
    for refusal in refusals {
        if !crate_docs.quotes.iter().any(|quote| quote.text == *refusal) {
            failures.push(format!(
                "src/lib.rs: the crate docs' Errors section does not quote \"{refusal}\" \
                 (core/diagnostic.h)"
            ));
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
error: negative values unsupported
 --> \"inside a code block\"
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
            (9, "negative values unsupported".to_string()),
            (12, "unexpected token".to_string()),
            (16, "nested".to_string()),
        ]
    );
}

/// A comment must not pass for a source of a message, and a message that
/// spans lines must be read whole, as the compilers read it.
#[test]
fn string_literals_are_read_as_the_compilers_read_them() {
    let cpp = r#"
#include "token.h"
// "in a line comment"
/* "in a block
   comment" */
inline constexpr TextView kLong =
    "leading zeros are not preserved "
    "in octal form";
char quote = '"'; int n = 1'000; const char* after = "after a character literal";
"#;
    let rust = r#"
/// "in a doc comment"
const STOP: &str = "quorvan: the core wrote past the memory; \
     this is a bug";
fn span(&mut self) -> &'static str { "after a lifetime" }
const ESCAPED: &str = "a \"quoted\" word";
"#;
    let cases: [(&str, &[&str]); 2] = [
        (
            cpp,
            &[
                "leading zeros are not preserved in octal form",
                "after a character literal",
            ],
        ),
        (
            rust,
            &[
                "quorvan: the core wrote past the memory; this is a bug",
                "after a lifetime",
                "a \"quoted\" word",
            ],
        ),
    ];
    for (source, expected) in cases {
        assert_eq!(string_literals(source), expected, "in:\n{source}");
    }
}
