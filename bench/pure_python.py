"""The operations the benchmark measures, written as a Python user would write
them instead of using tarvelo_core: small classes with __slots__ and the same
formulas in the same order, so that given floats they give the same doubles
(there is no conversion of ints).

Plain Python has no overloaded constructors, so the line through two points
and the circle through three are class methods (`Line2.through(p, q)`,
`Circle2.through(p, q, r)`). Transformations are general matrices only, and
Python cannot switch the rounding mode, so the circle's outward-rounded box is
computed in round-to-nearest with exact error terms (math.fma and the
two-sum) that tell which way each result was rounded.
"""

import math

_INF = math.inf


class Point2:
    __slots__ = ("x", "y")

    def __init__(self, x, y):
        self.x = x
        self.y = y

    def __sub__(self, q):
        return Vector2(self.x - q.x, self.y - q.y)

    def transform(self, t):
        x, y = self.x, self.y
        return Point2(t.m00 * x + t.m01 * y + t.m02, t.m10 * x + t.m11 * y + t.m12)


class Vector2:
    __slots__ = ("x", "y")

    def __init__(self, x, y):
        self.x = x
        self.y = y

    def __mul__(self, s):
        return Vector2(self.x * s, self.y * s)


class OrientationResult:
    __slots__ = ("value",)

    def __init__(self, value):
        self.value = value


def _orient(p, q, r):
    u = (r.x - p.x) * (q.y - p.y)
    w = (r.y - p.y) * (q.x - p.x)
    return -1 if u > w else (1 if w > u else 0)


def orientation(p1, p2, p3):
    return OrientationResult(_orient(p1, p2, p3))


def _between(a, p, b):
    """For p collinear with a and b: whether it lies between them."""
    if a.x < p.x:
        return not b.x < p.x
    if p.x < a.x:
        return not p.x < b.x
    if a.y < p.y:
        return not b.y < p.y
    if p.y < a.y:
        return not p.y < b.y
    return True


class Direction2:
    __slots__ = ("dx", "dy")

    def __init__(self, x, y):
        self.dx = x
        self.dy = y

    def _quadrant(self):
        if self.dx >= 0:
            return 1 if self.dy >= 0 else 4
        return 2 if self.dy >= 0 else 3

    def __lt__(self, other):
        q1, q2 = self._quadrant(), other._quadrant()
        if q1 != q2:
            return q1 < q2
        return self.dy * other.dx < self.dx * other.dy


class Line2:
    __slots__ = ("a", "b", "c")

    def __init__(self, a, b, c):
        self.a = a
        self.b = b
        self.c = c

    @classmethod
    def through(cls, p, q):
        """The line through p and q, directed from p to q."""
        px, py, qx, qy = p.x, p.y, q.x, q.y
        if py == qy:
            if qx > px:
                return cls(0.0, 1.0, -py)
            if qx == px:
                return cls(0.0, 0.0, 0.0)
            return cls(0.0, -1.0, py)
        if qx == px:
            if qy > py:
                return cls(-1.0, 0.0, px)
            return cls(1.0, 0.0, -px)
        a = py - qy
        b = qx - px
        return cls(a, b, (-px) * a - py * b)

    def __repr__(self):
        return f"Line2(a={self.a:f}, b={self.b:f}, c={self.c:f})"


class Segment2:
    __slots__ = ("source", "target")

    def __init__(self, p, q):
        self.source = p
        self.target = q

    def has_on(self, p):
        a, b = self.source, self.target
        u = (b.x - a.x) * (p.y - a.y)
        w = (b.y - a.y) * (p.x - a.x)
        if u < w or w < u:
            return False
        return _between(a, p, b)


class Triangle2:
    __slots__ = ("v0", "v1", "v2")

    def __init__(self, p, q, r):
        self.v0, self.v1, self.v2 = p, q, r

    def bounded_side(self, p):
        v0, v1, v2 = self.v0, self.v1, self.v2
        o1, o2, o3 = _orient(v0, v1, p), _orient(v1, v2, p), _orient(v2, v0, p)
        if o2 == o1 and o3 == o1:
            return 1
        if (o1 == 0 and _between(v0, p, v1)) or (o2 == 0 and _between(v1, p, v2)) or (
            o3 == 0 and _between(v2, p, v0)
        ):
            return 0
        return -1


def _sqrt_up(v):
    s = math.sqrt(v)
    return math.nextafter(s, _INF) if math.fma(s, s, -v) < 0 else s


def _rounding_error(a, b, total):
    """The exact a + b - total for total = a + b rounded to nearest (two-sum)."""
    b_part = total - a
    return (a - (total - b_part)) + (b - b_part)


def _difference_down(a, b):
    d = a - b
    if d == 0:  # exact: rounded downward, only +0 - -0 is +0
        return 0.0 if a == 0 and math.copysign(1.0, a) > 0 > math.copysign(1.0, b) else -0.0
    return math.nextafter(d, -_INF) if _rounding_error(a, -b, d) < 0 else d


def _sum_up(a, b):
    s = a + b
    return math.nextafter(s, _INF) if _rounding_error(a, b, s) > 0 else s


class Circle2:
    __slots__ = ("cx", "cy", "squared_radius", "orientation")

    def __init__(self, cx, cy, squared_radius, orientation):
        self.cx = cx
        self.cy = cy
        self.squared_radius = squared_radius
        self.orientation = orientation

    @classmethod
    def through(cls, p, q, r):
        """The circle through three points, oriented like them."""
        px, py = p.x, p.y
        qx, qy, rx, ry = q.x - px, q.y - py, r.x - px, r.y - py
        o = -1 if rx * qy > ry * qx else (1 if ry * qx > rx * qy else 0)
        det = qx * ry - rx * qy
        den = det + det
        rr = rx * rx + ry * ry
        qq = qx * qx + qy * qy
        cx = px + (ry * qq - qy * rr) / den
        cy = py + (-(rx * qq - qx * rr)) / den
        return cls(cx, cy, (px - cx) * (px - cx) + (py - cy) * (py - cy), o)

    def bbox(self):
        s = _sqrt_up(self.squared_radius)
        cx, cy = self.cx, self.cy
        return Bbox2(_difference_down(cx, s), _difference_down(cy, s), _sum_up(cx, s), _sum_up(cy, s))


class Bbox2:
    __slots__ = ("xmin", "ymin", "xmax", "ymax")

    def __init__(self, xmin=_INF, ymin=_INF, xmax=-_INF, ymax=-_INF):
        self.xmin = xmin
        self.ymin = ymin
        self.xmax = xmax
        self.ymax = ymax

    def __add__(self, other):
        return Bbox2(
            other.xmin if other.xmin < self.xmin else self.xmin,
            other.ymin if other.ymin < self.ymin else self.ymin,
            other.xmax if other.xmax > self.xmax else self.xmax,
            other.ymax if other.ymax > self.ymax else self.ymax,
        )


class AffTransformation2:
    """A general matrix (m00 m01 m02 / m10 m11 m12 / 0 0 1)."""

    __slots__ = ("m00", "m01", "m02", "m10", "m11", "m12")

    def __init__(self, m00, m01, m02, m10, m11, m12):
        self.m00, self.m01, self.m02 = m00, m01, m02
        self.m10, self.m11, self.m12 = m10, m11, m12

    def __call__(self, p):
        x, y = p.x, p.y
        return Point2(self.m00 * x + self.m01 * y + self.m02, self.m10 * x + self.m11 * y + self.m12)

    def __mul__(self, b):
        """b first, then self."""
        return AffTransformation2(
            self.m00 * b.m00 + self.m01 * b.m10,
            self.m00 * b.m01 + self.m01 * b.m11,
            self.m00 * b.m02 + self.m01 * b.m12 + self.m02,
            self.m10 * b.m00 + self.m11 * b.m10,
            self.m10 * b.m01 + self.m11 * b.m11,
            self.m10 * b.m02 + self.m11 * b.m12 + self.m12,
        )
