#!/usr/bin/env python3
"""The exact model behind the reference cases in tests/data/.

Every step is done in exact rationals and rounded to the 80-bit extended
format on its own, as the core's arithmetic rounds it: a 64-bit significand,
to nearest with ties to even, gradual underflow, and an overflow when the
rounded value leaves the finite range. Nothing here shares code with the
core, so agreeing with it is a check of its own.

    reference_model.py parse|format|operations [FILE]

reads the case lines of FILE (standard input without one), takes only their
input fields (tag, separator, operand texts or value, operation), and writes
the whole file anew on standard output: the header, then every case with
the results this model computes. Run on the files of tests/data/ it gives
them back byte for byte; after a change of behaviour it rebuilds them.
"""

import sys
from fractions import Fraction

# The extended format.
SIGNIFICAND_BITS = 64
BIAS = 16383
MAX_EXPONENT_FIELD = 32767
LOWEST_UNIT_EXPONENT = 1 - BIAS - (SIGNIFICAND_BITS - 1)  # the unit of a subnormal: 2^-16445
MAX_FINITE = Fraction((1 << SIGNIFICAND_BITS) - 1) * Fraction(2) ** (BIAS - (SIGNIFICAND_BITS - 1))


class Overflow(Exception):
    """A rounded result beyond the largest finite value."""


def floor_log2(q):
    """floor(log2 q) of a positive rational."""
    guess = q.numerator.bit_length() - q.denominator.bit_length()
    if Fraction(2) ** guess > q:
        guess -= 1
    return guess


def round_half_even(q):
    """q to the nearest integer, ties to even."""
    whole, part = divmod(q.numerator, q.denominator)
    twice = 2 * part
    if twice > q.denominator or (twice == q.denominator and whole % 2 == 1):
        whole += 1
    return whole


def to_extended(q):
    """The one rounding: q to the nearest extended value, ties to even.

    Returns the exact rational of that value; raises Overflow when it is
    beyond the largest finite value. Below the normal range the unit stays
    2^-16445 (gradual underflow)."""
    if q == 0:
        return Fraction(0)
    sign = -1 if q < 0 else 1
    magnitude = abs(q)
    unit = max(floor_log2(magnitude) - (SIGNIFICAND_BITS - 1), LOWEST_UNIT_EXPONENT)
    significand = round_half_even(magnitude / Fraction(2) ** unit)
    value = Fraction(significand) * Fraction(2) ** unit
    if value > MAX_FINITE:
        raise Overflow()
    return sign * value


def encode(value, negative):
    """An extended value's fields: (sign and exponent field, significand)."""
    if value == 0:
        return (0x8000 if negative else 0), 0
    magnitude = abs(value)
    unit = max(floor_log2(magnitude) - (SIGNIFICAND_BITS - 1), LOWEST_UNIT_EXPONENT)
    significand = magnitude / Fraction(2) ** unit
    assert significand.denominator == 1
    significand = significand.numerator
    field = unit + (SIGNIFICAND_BITS - 1) + BIAS if significand >> (SIGNIFICAND_BITS - 1) else 0
    return field | (0x8000 if negative else 0), significand


def decode(sign_exponent, significand):
    """The value of normal fields, as a rational (its sign apart)."""
    field = sign_exponent & 0x7FFF
    return Fraction(significand) * Fraction(2) ** (field - BIAS - (SIGNIFICAND_BITS - 1))


# The power-of-ten tables, each entry the nearest extended value.
SMALL = [to_extended(Fraction(10) ** k) for k in range(32)]
MIDDLE = [None] + [to_extended(Fraction(10) ** (32 * k)) for k in range(1, 16)]
LARGE = [None] + [to_extended(Fraction(10) ** (512 * k)) for k in range(1, 10)]


def scale_by_power_of_ten(x, n):
    """x times 10^n through the tables, each step rounded."""
    if n == 0:
        return x
    if n <= -5120:
        return Fraction(0)
    m = abs(n)
    for factor in (SMALL[m % 32], MIDDLE[(m // 32) % 16], LARGE[m // 512]):
        if factor is None:
            continue
        x = to_extended(x * factor if n > 0 else x / factor)
    return x


# Operand texts.
def message_of(text):
    return b"'" + text + b"' is not a valid floating point value"


class Rejected(Exception):
    """The text is not a number."""


def parse_operand(text, separator):
    """(value, negative) of an operand text, or Rejected; negative tells
    the sign of a zero too."""
    seen = text.split(b"\0", 1)[0]
    at = 0

    def take_digits():
        nonlocal at
        start = at
        while at < len(seen) and 0x30 <= seen[at] <= 0x39:
            at += 1
        return seen[start:at]

    def take_sign():
        """Whether an optional "+" or "-" here is a "-"."""
        nonlocal at
        if at < len(seen) and seen[at] in b"+-":
            at += 1
            return seen[at - 1] == ord("-")
        return False

    while at < len(seen) and seen[at] == 0x20:
        at += 1
    negative = take_sign()
    integer_digits = take_digits()
    fraction_digits = b""
    has_separator = at < len(seen) and seen[at] == separator
    if has_separator:
        at += 1
        fraction_digits = take_digits()
    if not integer_digits and not has_separator:
        raise Rejected()
    exponent = 0
    if at < len(seen) and seen[at] in b"Ee":
        at += 1
        exponent_negative = take_sign()
        digits = take_digits()
        exponent = int(digits) if digits else 0
        if exponent > 4999:
            raise Rejected()
        if exponent_negative:
            exponent = -exponent
    while at < len(seen) and seen[at] == 0x20:
        at += 1
    if at != len(seen):
        raise Rejected()
    try:
        digit_value = Fraction(0)
        for digit in integer_digits + fraction_digits:
            digit_value = to_extended(digit_value * 10)
            digit_value = to_extended(digit_value + (digit - 0x30))
        value = scale_by_power_of_ten(digit_value, exponent - len(fraction_digits))
    except Overflow:
        raise Rejected() from None
    return (-value if negative else value), negative


# Result texts.
def format_result(sign_exponent, significand, separator):
    field = sign_exponent & 0x7FFF
    negative = bool(sign_exponent & 0x8000)
    if field == 0:
        return b"0"
    if field == MAX_EXPONENT_FIELD:
        if significand >> 63 and significand & ((1 << 63) - 1):
            return b"NAN"
        return b"-INF" if negative else b"INF"
    value = decode(sign_exponent, significand)
    exponent = (field - BIAS) * 19728 // 65536 + 1
    digits = round_half_even(scale_by_power_of_ten(value, 18 - exponent))
    if digits >= 10**18:
        digits = round_half_even(to_extended(Fraction(digits, 10)))
        exponent += 1
    if digits < 10**17:
        digits *= 10
        exponent -= 1
    text = str(digits)
    kept = int(text[:15]) + (1 if text[15] >= "5" else 0)
    if kept == 10**15:
        kept = 10**14
        exponent += 1
    s = str(kept).rstrip("0").encode()
    sep = bytes([separator])
    out = b"-" if negative else b""
    if exponent > 15 or exponent < -3:
        out += s[:1] + (sep + s[1:] if len(s) > 1 else b"") + b"E" + str(exponent - 1).encode()
    elif exponent <= 0:
        out += b"0" + sep + b"0" * -exponent + s
    else:
        out += s[:exponent] + b"0" * (exponent - len(s)) + (sep + s[exponent:] if len(s) > exponent else b"")
    return out


# The operations, as a button press runs them.
FAULT_MESSAGES = {
    "EZeroDivide": b"Floating point division by zero",
    "EInvalidOp": b"Invalid floating point operation",
    "EOverflow": b"Floating point overflow",
}


def run_operation(operation, text1, text2, separator):
    """('text', bytes) | ('message', class, bytes) | ('nothing',)."""
    if not text1 or not text2:
        return ("nothing",)
    operands = []
    for text in (text1, text2):
        try:
            operands.append(parse_operand(text, separator))
        except Rejected:
            return ("message", "EConvertError", message_of(text))
    (a, _), (b, _) = operands
    if operation == "/" and b == 0:
        return ("message", "EInvalidOp" if a == 0 else "EZeroDivide",
                FAULT_MESSAGES["EInvalidOp" if a == 0 else "EZeroDivide"])
    exact = {"+": a + b, "-": a - b, "*": a * b, "/": a / b if b else None}[operation]
    try:
        result = to_extended(exact)
    except Overflow:
        return ("message", "EOverflow", FAULT_MESSAGES["EOverflow"])
    return ("text", format_result(*encode(result, result < 0), separator))


# The files.
def hex_text(data):
    return "h:" + data.hex().upper()


def text_of(field):
    assert field.startswith("h:"), field
    return bytes.fromhex(field[2:])


HEADERS = {
    "parse": """\
# Parse vectors (ParseOperand).  One case per line, fields separated by one space:
#   <tag> <sep> <text> ok <SSSS> <MMMMMMMMMMMMMMMM>
#   <tag> <sep> <text> reject
# <tag>  the kind of case (informative only; "example" marks the worked examples).
# <sep>  the decimal separator in force, one byte as two hex digits (2E = '.', 2C = ',').
# <text> "h:" followed by the bytes of the text in upper-case hex ("h:" alone = the empty text);
#        the text is passed whole (NUL bytes and what follows them included).
# ok     the value: 16-bit sign/exponent field and 64-bit significand, upper-case hex.
# reject EConvertError whose message is "'" + text + "' is not a valid floating point value".
""",
    "format": """\
# Format vectors (FormatResult).  One case per line, fields separated by one space:
#   <tag> <sep> <SSSS> <MMMMMMMMMMMMMMMM> <text>
# <sep>  the decimal separator in force, two hex digits.  <SSSS> <M...> the 80-bit value
# (sign/exponent field, significand; upper-case hex).  <text> the expected result text as
# "h:" + hex bytes.  Tag "pseudo": encodings with exponent field 0 and the integer bit set,
# or exponent field 7FFF and the integer bit clear (classified by the exponent field).
""",
    "operations": """\
# Operation vectors (the handler steps: Edit1, Edit2 -> Edit3).  One case per line:
#   <tag> <sep> <op> <text1> <text2> text <result>
#   <tag> <sep> <op> <text1> <text2> message <ExceptionClass> <message>
#   <tag> <sep> <op> <text1> <text2> nothing
# <sep> two hex digits; <op> one of + - * /; <text1> (Edit1) <text2> (Edit2) <result>
# <message> as "h:" + hex bytes.  "text": Edit3 becomes <result>.  "message": the operation
# raises that class with exactly that message (no full stop); Edit3 keeps its text.
# "nothing": an empty operand box, no change and no exception.
""",
}


def parse_case(fields):
    tag, sep, text = fields[:3]
    try:
        value, negative = parse_operand(text_of(text), int(sep, 16))
    except Rejected:
        return f"{tag} {sep} {text} reject"
    sign_exponent, significand = encode(value, negative)
    return f"{tag} {sep} {text} ok {sign_exponent:04X} {significand:016X}"


def format_case(fields):
    tag, sep, sign_exponent, significand = fields[:4]
    text = format_result(int(sign_exponent, 16), int(significand, 16), int(sep, 16))
    return f"{tag} {sep} {sign_exponent} {significand} {hex_text(text)}"


def operations_case(fields):
    tag, sep, operation, text1, text2 = fields[:5]
    outcome = run_operation(operation, text_of(text1), text_of(text2), int(sep, 16))
    head = f"{tag} {sep} {operation} {text1} {text2}"
    if outcome[0] == "nothing":
        return head + " nothing"
    if outcome[0] == "text":
        return f"{head} text {hex_text(outcome[1])}"
    return f"{head} message {outcome[1]} {hex_text(outcome[2])}"


CASES = {"parse": parse_case, "format": format_case, "operations": operations_case}


def main(argv):
    if len(argv) not in (2, 3) or argv[1] not in CASES:
        sys.exit("usage: reference_model.py parse|format|operations [FILE]")
    source = open(argv[2], encoding="ascii") if len(argv) == 3 else sys.stdin
    out = [HEADERS[argv[1]]]
    with source:
        for line in source:
            if line.startswith("#") or not line.strip():
                continue
            out.append(CASES[argv[1]](line.split()) + "\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main(sys.argv)
