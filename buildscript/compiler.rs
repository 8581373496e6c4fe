//! Which C++ compiler builds the core, and behind which wrapper.

use std::process::Stdio;

use super::cargo::{Cargo, Host, Setting};
use super::{no_compiler, tool};

/// Tried in turn when no form of `CXX` is set, as `cc` tries them.
const ON_PATH: [&str; 3] = ["c++", "g++", "clang++"];

pub struct Compiler {
    /// The words of `CXX` (a wrapper, the program, flags), or the program
    /// found on `PATH`.
    words: Vec<String>,
    /// Which word is the program.
    program: usize,
    /// The form of `CXX` that named it, or `None` for one found on `PATH`.
    pub named_by: Option<Setting>,
    /// `RUSTC_WRAPPER`, when it caches C++ too and so goes in front.
    pub wrapped_by: Option<Setting>,
}

impl Compiler {
    /// The variables behind the compiler.
    pub fn settings(&self) -> Vec<Setting> {
        let mut settings = Vec::new();
        if let Some(setting) = &self.named_by {
            settings.push(setting.clone());
        }
        if let Some(setting) = &self.wrapped_by {
            settings.push(setting.clone());
        }
        settings
    }

    /// The command's words, to add to.
    pub fn command(&self) -> Vec<&str> {
        let mut words = Vec::new();
        if let Some(setting) = &self.wrapped_by {
            words.push(setting.value.as_str());
        }
        for word in &self.words {
            words.push(word.as_str());
        }
        words
    }

    /// The flags that came with it in `CXX`, after the program.
    pub fn flags(&self) -> &[String] {
        &self.words[self.program + 1..]
    }

    /// Where the compiler came from, for messages: `CXX=ccache g++`, or
    /// `c++ (found on PATH)`, and the `RUSTC_WRAPPER` put in front.
    pub fn describe(&self) -> String {
        let mut text = match &self.named_by {
            Some(setting) => setting.shown(),
            None => format!("{} (found on PATH)", self.words[self.program]),
        };
        if let Some(setting) = &self.wrapped_by {
            text += &format!(" behind {}", setting.shown());
        }
        text
    }
}

/// The compiler from the most specific form of `CXX` that is set, else the
/// first of `ON_PATH` that runs; behind the wrapper `cc` would put in front.
/// Fails when it cannot be run, before any compile.
pub fn find(cargo: &mut Cargo, host: &Host) -> Result<Compiler, String> {
    let named_by = cargo.forms("CXX").pop();
    let custom = match cargo.read("CC_KNOWN_WRAPPER_CUSTOM") {
        Some(setting) => setting.value,
        None => String::new(),
    };
    let mut tool = match &named_by {
        Some(setting) => tool::split(&setting.value, &custom),
        None => tool::split("", ""),
    };
    match &named_by {
        Some(setting) => {
            let Some(program) = tool.words.get(tool.program) else {
                let found = format!("{} names no compiler", setting.shown());
                return Err(no_compiler(&host.os, &host.env, &found));
            };
            if let Err(e) = runs(program) {
                let names = if *program == setting.value {
                    String::new()
                } else {
                    format!(" names {program}, which")
                };
                let found = format!("{}{names} does not run: {e}", setting.shown());
                return Err(no_compiler(&host.os, &host.env, &found));
            }
        }
        None => {
            for name in &ON_PATH {
                if runs(name).is_ok() {
                    tool.words.push(String::from(*name));
                    break;
                }
            }
        }
    }
    if tool.words.len() <= tool.program {
        let found = "found none on PATH (tried c++, g++, clang++)";
        return Err(no_compiler(&host.os, &host.env, found));
    }
    let mut wrapped_by = None;
    if let Some(setting) = cargo.read("RUSTC_WRAPPER") {
        if tool.program == 0 && tool::caches_cxx(&setting.value) {
            wrapped_by = Some(setting);
        }
    }
    Ok(Compiler {
        words: tool.words,
        program: tool.program,
        named_by,
        wrapped_by,
    })
}

/// Whether `program` can be run, whatever it answers.
fn runs(program: &str) -> std::io::Result<()> {
    let mut probe = std::process::Command::new(program);
    probe
        .arg("--version")
        .stdout(Stdio::null())
        .stderr(Stdio::null());
    probe.status()?;
    Ok(())
}
