//! The build's side of cargo: the host it describes, the user's variables
//! the build reads, in every form the `cc` crate reads them and split as it
//! splits them, and the instructions the build gives back.

/// The host: the machine that runs the compiler, and so the macro. A proc
/// macro and its build script are always built for it, whatever `--target`
/// the user builds for, so cargo's `TARGET` and `CARGO_CFG_TARGET_*`
/// describe it.
pub struct Host {
    /// Its triple, such as `x86_64-unknown-linux-gnu`.
    pub triple: String,
    pub os: String,
    pub env: String,
    pub vendor: String,
    pub arch: String,
    /// `64` or `32`.
    pub pointer_width: String,
    /// `little` or `big`.
    pub endian: String,
}

impl Host {
    pub fn from_cargo() -> Host {
        Host {
            triple: var("TARGET"),
            os: var("CARGO_CFG_TARGET_OS"),
            env: var("CARGO_CFG_TARGET_ENV"),
            vendor: var("CARGO_CFG_TARGET_VENDOR"),
            arch: var("CARGO_CFG_TARGET_ARCH"),
            pointer_width: var("CARGO_CFG_TARGET_POINTER_WIDTH"),
            endian: var("CARGO_CFG_TARGET_ENDIAN"),
        }
    }
}

/// A variable that is set, with its name: messages name where each value
/// came from.
#[derive(Clone)]
pub struct Setting {
    pub name: String,
    pub value: String,
}

impl Setting {
    /// As the user would set it: `CXX=g++`.
    pub fn shown(&self) -> String {
        format!("{}={}", self.name, self.value)
    }

    /// Whether it holds for the host alone: `HOST_` or a form with the
    /// host's triple (each with a `_`), rather than the plain one, which a
    /// cross build also gives to the target's C++.
    pub fn for_host_alone(&self) -> bool {
        self.name.as_bytes().contains(&b'_')
    }
}

/// The instructions for cargo, kept until the core is built so that a failed
/// build prints nothing but why.
pub struct Cargo {
    pub instructions: String,
    /// The host's triple: a proc macro's build script is built for the host,
    /// so cargo's `TARGET` and `HOST` are the same, and `cc` reads the
    /// `HOST_` forms.
    target: String,
}

impl Cargo {
    pub fn new() -> Cargo {
        Cargo {
            instructions: String::new(),
            target: var("TARGET"),
        }
    }

    /// Adds `cargo:{instruction}` to the instructions.
    pub fn say(&mut self, instruction: &str) {
        self.instructions += "cargo:";
        self.instructions += instruction;
        self.instructions += "\n";
    }

    /// The user's variable `name`, when it is set and Unicode. Cargo reruns
    /// the build when it changes.
    pub fn read(&mut self, name: &str) -> Option<Setting> {
        self.say(&format!("rerun-if-env-changed={name}"));
        let value = std::env::var(name).ok()?;
        Some(Setting {
            name: String::from(name),
            value,
        })
    }

    /// The forms of the variable `name` that are set, the most specific
    /// last, as `cc` reads them: `CXX`, `HOST_CXX`,
    /// `CXX_x86_64_unknown_linux_gnu`, `CXX_x86_64-unknown-linux-gnu`. A
    /// tool is the last of them, flags are all of them in this order.
    pub fn forms(&mut self, name: &str) -> Vec<Setting> {
        let forms = [
            String::from(name),
            format!("HOST_{name}"),
            format!("{name}_{}", underscored(&self.target)),
            format!("{name}_{}", self.target),
        ];
        let mut settings = Vec::new();
        for form in &forms {
            if let Some(setting) = self.read(form) {
                settings.push(setting);
            }
        }
        settings
    }
}

/// A variable cargo sets for the script, empty when unset or not Unicode.
pub fn var(name: &str) -> String {
    std::env::var(name).unwrap_or_default()
}

/// The runs of `text` between ASCII whitespace: the words of a variable's
/// value, as `cc` splits them.
pub fn words_of(text: &str) -> Vec<&str> {
    let mut words = Vec::new();
    let bytes = text.as_bytes();
    let mut start = 0;
    for end in 0..bytes.len() + 1 {
        if end == bytes.len() || bytes[end].is_ascii_whitespace() {
            if start < end {
                words.push(&text[start..end]);
            }
            start = end + 1;
        }
    }
    words
}

/// A triple as a variable's name ends in it: `x86_64_unknown_linux_gnu`.
pub fn underscored(triple: &str) -> String {
    let mut name = String::new();
    for c in triple.chars() {
        name.push(if c == '-' || c == '.' { '_' } else { c });
    }
    name
}
