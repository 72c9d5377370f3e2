"""Exact comparison of doubles: same bits, so the sign of zero and NaN count."""

import struct


def bits(x):
    return struct.pack("<d", x)


def same(actual, expected):
    """True when the two sequences of doubles are equal bit for bit, except that
    any NaN matches any NaN of the same sign."""
    actual, expected = tuple(actual), tuple(expected)
    if len(actual) != len(expected):
        return False
    for a, e in zip(actual, expected):
        if a != a and e != e:
            if bits(a)[7] >> 7 != bits(e)[7] >> 7:
                return False
        elif bits(a) != bits(e):
            return False
    return True


NAN = float("nan")
INF = float("inf")
