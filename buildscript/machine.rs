//! The machine an object is for, read from its header, beside the machine
//! the macro runs on. A compiler for another machine (a cross compiler in a
//! plain `CXX`, or flags such as `-m32`) compiles the core without a word,
//! and the link fails later naming neither; the header says it exactly,
//! whatever flags the user gave.

use super::cargo::Host;

const FORMATS: [&str; 3] = ["ELF", "Mach-O", "COFF"];
const ELF: usize = 0;
const MACH_O: usize = 1;
const COFF: usize = 2;

/// Each architecture as `CARGO_CFG_TARGET_ARCH` names it, with its machine
/// number in each of `FORMATS` (ELF's `e_machine`, Mach-O's `cputype`,
/// COFF's `Machine`), 0 where that format has none. Others are checked for
/// their format, width and byte order alone.
const ARCHITECTURES: [(&str, [u32; 3]); 10] = [
    ("x86_64", [62, 0x0100_0007, 0x8664]),
    ("x86", [3, 7, 0x14c]),
    ("aarch64", [183, 0x0100_000c, 0xaa64]),
    ("arm", [40, 12, 0x1c4]),
    ("riscv64", [243, 0, 0x5064]),
    ("powerpc64", [21, 0x0100_0012, 0]),
    ("powerpc", [20, 18, 0]),
    ("s390x", [22, 0, 0]),
    ("loongarch64", [258, 0, 0x6264]),
    ("sparc64", [43, 0, 0]),
];

/// What a header says an object is for. COFF says nothing of width and
/// byte order (`bits` 0): its machine number holds them.
#[derive(Clone, Copy, PartialEq)]
struct Machine {
    format: usize,
    number: u32,
    bits: u32,
    big_endian: bool,
}

/// When the object at `path` is not for `host`: what it is for, and what
/// the host needs, each as `aarch64 (64-bit little-endian ELF)`.
pub fn mismatch(path: &str, host: &Host) -> Option<(String, String)> {
    let mut needed = Machine {
        format: ELF,
        number: 0,
        bits: if host.pointer_width == "32" { 32 } else { 64 },
        big_endian: host.endian == "big",
    };
    if host.vendor == "apple" {
        needed.format = MACH_O;
    } else if host.os == "windows" {
        needed = Machine {
            format: COFF,
            number: 0,
            bits: 0,
            big_endian: false,
        };
    }
    let found = of_object(path, needed.format == COFF);
    if let Some(found) = found {
        needed.number = found.number;
    }
    for (arch, numbers) in &ARCHITECTURES {
        if *arch == host.arch {
            needed.number = numbers[needed.format];
        }
    }
    let found = match found {
        Some(found) if found == needed => return None,
        Some(found) => describe(found),
        None => format!(
            "no machine it can tell ({path} has no {} header)",
            FORMATS[needed.format]
        ),
    };
    Some((found, describe(needed)))
}

/// The machine of the object at `path`, or `None` when its header is
/// neither ELF nor Mach-O, nor COFF. COFF has no magic number: where COFF
/// objects are not expected (`coff` false), only a machine of
/// `ARCHITECTURES` makes a header COFF, so that a MinGW object on another
/// host is named as what it is.
fn of_object(path: &str, coff: bool) -> Option<Machine> {
    let object = std::fs::read(path).ok()?;
    let header: &[u8] = &object;
    if header.len() < 20 {
        return None;
    }
    if header.starts_with(b"\x7fELF") {
        let big_endian = header[5] == 2;
        return Some(Machine {
            format: ELF,
            number: number_at(header, 18, 2, big_endian),
            bits: 32 * u32::from(header[4]),
            big_endian,
        });
    }
    // Mach-O's magic, read in the object's own byte order, is 0xfeedface
    // for 32 bits and 0xfeedfacf for 64.
    let big_endian = header[0] == 0xfe;
    let bits = match number_at(header, 0, 4, big_endian) {
        0xfeed_face => 32,
        0xfeed_facf => 64,
        _ => 0,
    };
    if bits != 0 {
        return Some(Machine {
            format: MACH_O,
            number: number_at(header, 4, 4, big_endian),
            bits,
            big_endian,
        });
    }
    // COFF's header opens with the machine, or, in the big-object form,
    // with 0 and 0xffff, and has it at offset 6.
    let mut number = number_at(header, 0, 2, false);
    if number == 0 && number_at(header, 2, 2, false) == 0xffff {
        number = number_at(header, 6, 2, false);
    }
    if !coff && architecture(COFF, number).is_empty() {
        return None;
    }
    Some(Machine {
        format: COFF,
        number,
        bits: 0,
        big_endian: false,
    })
}

/// The architecture of `ARCHITECTURES` whose number in `format` is
/// `number`, or nothing (0 is none's).
fn architecture(format: usize, number: u32) -> &'static str {
    for (arch, numbers) in &ARCHITECTURES {
        if number != 0 && numbers[format] == number {
            return arch;
        }
    }
    ""
}

/// Such as `aarch64 (64-bit little-endian ELF)`.
fn describe(machine: Machine) -> String {
    let mut name = String::from(architecture(machine.format, machine.number));
    if name.is_empty() {
        name = format!("machine {:#x}", machine.number);
    }
    let format = FORMATS[machine.format];
    if machine.bits == 0 {
        return format!("{name} ({format})");
    }
    let order = if machine.big_endian { "big" } else { "little" };
    format!("{name} ({}-bit {order}-endian {format})", machine.bits)
}

/// The number of `size` bytes at `at` in `header`, in the byte order given.
fn number_at(header: &[u8], at: usize, size: usize, big_endian: bool) -> u32 {
    let mut number = 0;
    for byte in 0..size {
        let byte = if big_endian {
            at + byte
        } else {
            at + size - 1 - byte
        };
        number = number * 256 + u32::from(header[byte]);
    }
    number
}
