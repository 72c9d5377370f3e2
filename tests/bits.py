"""Bit-exact comparison of doubles (same bits, so the sign of zero counts),
common values of the tests, and exact rational distances to check against."""

import math
import struct
from fractions import Fraction as F

import numpy as np

NAN = float("nan")
INF = float("inf")
MAX = 1.7976931348623157e308  # the largest finite double
TINY = 5e-324  # the smallest positive subnormal
DEFAULT_NAN = INF * 0.0  # the NaN x86-64 makes of an invalid operation: sign bit set


def bits(x):
    return struct.pack("<d", x)


def same_value(a, b):
    """Bit-exact float equality (signed zeros told apart); any NaN matches any NaN."""
    if math.isnan(a) or math.isnan(b):
        return math.isnan(a) and math.isnan(b)
    return bits(a) == bits(b)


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


def xy(obj):
    return obj.x, obj.y


def nudged(values, rng, ulps):
    """Each value moved by up to `ulps` ulps either way, at random."""
    out = np.array(values, dtype=np.float64)
    for _ in range(ulps):
        step = rng.integers(-1, 2, size=out.shape)
        out = np.where(step > 0, np.nextafter(out, np.inf), np.where(step < 0, np.nextafter(out, -np.inf), out))
    return out


def fr(p):
    """A point's coordinates as exact rationals."""
    return F(float(p[0])), F(float(p[1]))


def point_segment(p, s):
    """The exact squared distance from point p to segment s."""
    (px, py), (ax, ay), (bx, by) = fr(p), fr(s[0]), fr(s[1])
    dx, dy = bx - ax, by - ay
    dot, length = (px - ax) * dx + (py - ay) * dy, dx * dx + dy * dy
    t = F(0) if length == 0 else min(max(dot / length, F(0)), F(1))
    return (px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2


def point_line(p, line):
    """The exact squared distance from point p to the line (a, b, c)."""
    a, b, c = (F(float(v)) for v in line)
    x, y = fr(p)
    return (a * x + b * y + c) ** 2 / (a * a + b * b)


def sample_numbers(special, source, shape, seed):
    """An array of the shape drawn from one source: "special" (the given
    special values), "random" (normal, scale 10) or "grid" (small integers:
    points on edges and lines, ties)."""
    rng = np.random.default_rng(seed)
    if source == "special":
        return np.array(special)[rng.integers(0, len(special), shape)]
    if source == "random":
        return rng.normal(scale=10.0, size=shape)
    return rng.integers(-2, 3, shape).astype(np.float64)
