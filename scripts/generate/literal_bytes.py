"""The arrays both macros must give for an integer literal, worked out from
the literal's text alone (radix, digits, leading zeros), never by the crate:
the one statement of the width rule outside it, for the generators of test
cases (scripts/generate/host-table, scripts/generate/differential) and the
hand-written arrays of bench/huge-inputs.

    bytesmin!  the value's fewest bytes, big-endian; zero is one byte
    bytes!     hex and binary: the width the digits written give, leading
               zeros included (4 bits a hex digit, 1 a binary one, rounded
               up to whole bytes); decimal and octal: the fewest bytes, and
               a refusal when the literal has a leading zero
"""

PREFIXES = {"0x": 16, "0o": 8, "0b": 2}
DIGIT_BITS = {16: 4, 2: 1}


def read(text):
    """(radix, digits, value) of an integer literal as written: its radix
    from a lower-case prefix, its digits without underscores, up to the
    suffix (the first character that is no digit of the radix)."""
    radix, rest = PREFIXES.get(text[:2], 10), text
    if radix != 10:
        rest = text[2:]
    allowed = "0123456789abcdefABCDEF"[: 22 if radix == 16 else radix]
    digits = ""
    for c in rest:
        if c == "_":
            continue
        if c not in allowed:
            break
        digits += c
    return radix, digits, int(digits, radix)


def fewest_bytes(value):
    """bytesmin!'s array of a value."""
    return list(value.to_bytes(max(1, (value.bit_length() + 7) // 8), "big"))


def bytes_width(text):
    """How many bytes bytes! gives for the literal, or None when it refuses
    the literal's leading zeros."""
    radix, digits, value = read(text)
    if radix in DIGIT_BITS:
        return (len(digits) * DIGIT_BITS[radix] + 7) // 8
    if digits.startswith("0"):
        return None
    return len(fewest_bytes(value))


def bytes_array(text):
    """bytes!'s array of the literal, or None when it refuses it."""
    width = bytes_width(text)
    if width is None:
        return None
    return list(read(text)[2].to_bytes(width, "big"))
