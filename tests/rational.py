"""An independent oracle in exact rational arithmetic (fractions.Fraction,
no tolerance anywhere) for do_intersect, intersection and squared_distance
of the eight classes Point2, Line2, Segment2, Ray2, Triangle2, IsoRectangle2,
Bbox2 and Circle2.

Shapes are given as specs, the plain doubles they are built from, never
through the library: ("Point2", (x, y)), ("Line2", (a, b, c)),
("Segment2", (p, q)), ("Ray2", (p, q)), ("Triangle2", (p, q, r)),
("IsoRectangle2", (xmin, ymin, xmax, ymax)), ("Bbox2", (xmin, ymin, xmax,
ymax)), ("Circle2", (centre, squared radius)); points are pairs of doubles.

Every shape but the circle is a closed convex set, and the algorithms are
the plain ones: each such set is described by linear constraints (u x + v y
+ w = 0 or >= 0), a point by its coordinates, a one-dimensional set by a
parameter interval p + t d, t in [lo, hi] (None for an infinite end), a
two-dimensional one by its polygon. A point is tested against the
constraints, a one-dimensional set has its interval cut by them, and a
polygon is clipped by the other's half-planes. The result is one of

    ("empty",), ("point", P), ("segment", P, Q), ("ray", S, d), ("line", P, d),
    ("polygon", [V0, V1, ...])   # at least three corners, none collinear

with rational points."""

from fractions import Fraction as F

MEASURABLE = ("Point2", "Line2", "Segment2", "Ray2", "Triangle2")
# The double just above the largest finite one, halfway to 2**1024: a value
# at least this large rounds to infinity.
OVERFLOW = F(2 ** 1024 - 2 ** 970)


def to_double(q):
    """The double nearest to the rational q, ties to even, infinity beyond
    the largest double (Python's int / int division rounds correctly, also
    to subnormals, but raises on overflow)."""
    if abs(q) >= OVERFLOW:
        return float("inf") if q > 0 else float("-inf")
    return q.numerator / q.denominator


def point(p):
    return F(p[0]), F(p[1])


def sub(p, q):
    return p[0] - q[0], p[1] - q[1]


def add(p, d, t=1):
    return p[0] + t * d[0], p[1] + t * d[1]


def cross(u, v):
    return u[0] * v[1] - u[1] * v[0]


def dot(u, v):
    return u[0] * v[0] + u[1] * v[1]


def orient(p, q, r):
    c = cross(sub(q, p), sub(r, p))
    return (c > 0) - (c < 0)


# ---- Shapes as point sets ----------------------------------------------------

def lexicographic_hull(points):
    """The extreme two of collinear points (lexicographic order)."""
    return min(points), max(points)


def point_set(spec):
    """A linear shape as ("point", P), ("param", P, d, lo, hi) or
    ("polygon", corners counterclockwise), with rationals."""
    kind, data = spec
    if kind == "Point2":
        return ("point", point(data))
    if kind == "Line2":
        a, b, c = (F(v) for v in data)
        assert a != 0 or b != 0
        p = (-c / a, F(0)) if a != 0 else (F(0), -c / b)
        return ("param", p, (b, -a), None, None)
    if kind in ("Segment2", "Ray2"):
        p, q = point(data[0]), point(data[1])
        if p == q:
            assert kind == "Segment2"
            return ("point", p)
        return ("param", p, sub(q, p), F(0), F(1) if kind == "Segment2" else None)
    if kind == "Triangle2":
        v = [point(x) for x in data]
        o = orient(*v)
        if o == 0:
            lo, hi = lexicographic_hull(v)
            if lo == hi:
                return ("point", lo)
            return ("param", lo, sub(hi, lo), F(0), F(1))
        return ("polygon", v if o > 0 else v[::-1])
    if kind in ("IsoRectangle2", "Bbox2"):
        x0, y0, x1, y1 = (F(v) for v in data)
        assert x0 <= x1 and y0 <= y1
        if x0 == x1 and y0 == y1:
            return ("point", (x0, y0))
        if x0 == x1 or y0 == y1:
            return ("param", (x0, y0), (x1 - x0, y1 - y0), F(0), F(1))
        return ("polygon", [(x0, y0), (x1, y0), (x1, y1), (x0, y1)])
    raise ValueError(kind)


def constraints(pset):
    """The set as linear constraints ((u, v, w), equality): u x + v y + w is
    0 (equality) or >= 0."""
    if pset[0] == "point":
        x, y = pset[1]
        return [((F(1), F(0), -x), True), ((F(0), F(1), -y), True)]
    if pset[0] == "param":
        _, p, d, lo, hi = pset
        # The supporting line: cross(d, X - p) = 0, i.e. -d.y x + d.x y + (d.y p.x - d.x p.y) = 0.
        out = [((-d[1], d[0], d[1] * p[0] - d[0] * p[1]), True)]
        # (X - p).d >= lo |d|^2 and <= hi |d|^2.
        n = dot(d, d)
        if lo is not None:
            out.append(((d[0], d[1], -dot(p, d) - lo * n), False))
        if hi is not None:
            out.append(((-d[0], -d[1], dot(p, d) + hi * n), False))
        return out
    corners = pset[1]
    out = []
    for i, a in enumerate(corners):
        b = corners[(i + 1) % len(corners)]
        e = sub(b, a)  # counterclockwise: the inside is on the left, cross(e, X - a) >= 0
        out.append(((-e[1], e[0], e[1] * a[0] - e[0] * a[1]), False))
    return out


def satisfies(p, cons):
    for (u, v, w), equality in cons:
        s = u * p[0] + v * p[1] + w
        if s < 0 or (equality and s != 0):
            return False
    return True


def cut_interval(p, d, lo, hi, cons):
    """The interval of t with p + t d meeting the constraints, or None."""
    for (u, v, w), equality in cons:
        alpha, beta = u * d[0] + v * d[1], u * p[0] + v * p[1] + w  # alpha t + beta
        if alpha == 0:
            if beta < 0 or (equality and beta != 0):
                return None
            continue
        t = -beta / alpha
        if equality:
            if (lo is not None and t < lo) or (hi is not None and t > hi):
                return None
            lo = hi = t
        elif alpha > 0:  # t >= -beta / alpha
            if lo is None or t > lo:
                lo = t
        elif hi is None or t < hi:
            hi = t
        if lo is not None and hi is not None and lo > hi:
            return None
    return lo, hi


def clip(corners, cons):
    """The convex polygon clipped by half-planes (Sutherland-Hodgman), the
    corners kept in order; repeated points may remain."""
    for (u, v, w), equality in cons:
        assert not equality
        value = [u * x + v * y + w for x, y in corners]
        out = []
        for i, a in enumerate(corners):
            j = (i + 1) % len(corners)
            b = corners[j]
            if value[i] >= 0:
                out.append(a)
            if (value[i] > 0 > value[j]) or (value[i] < 0 < value[j]):
                t = value[i] / (value[i] - value[j])
                out.append(add(a, sub(b, a), t))
        corners = out
        if not corners:
            return []
    return corners


def polygon_result(corners):
    """A clipped polygon's corners as a result: repeats and points in the
    middle of an edge dropped, by dimension."""
    distinct = []
    for c in corners:
        if c not in distinct:
            distinct.append(c)
    if not distinct:
        return ("empty",)
    if len(distinct) == 1:
        return ("point", distinct[0])
    if all(orient(distinct[0], distinct[1], c) == 0 for c in distinct):
        lo, hi = lexicographic_hull(distinct)
        return ("segment", lo, hi)
    changed = True
    while changed:  # drop corners in the middle of an edge (or coinciding in cyclic order)
        changed = False
        for i in range(len(distinct)):
            a, b, c = distinct[i - 1], distinct[i], distinct[(i + 1) % len(distinct)]
            if orient(a, b, c) == 0:
                del distinct[i]
                changed = True
                break
    return ("polygon", distinct)


def interval_result(p, d, lo, hi):
    if lo is not None and hi is not None:
        if lo == hi:
            return ("point", add(p, d, lo))
        return ("segment", add(p, d, lo), add(p, d, hi))
    if lo is not None:
        return ("ray", add(p, d, lo), d)
    if hi is not None:
        return ("ray", add(p, d, hi), (-d[0], -d[1]))
    return ("line", p, d)


def linear_intersection(a, b):
    """The exact intersection of two linear shapes (specs)."""
    sa, sb = point_set(a), point_set(b)
    rank = {"point": 0, "param": 1, "polygon": 2}
    if rank[sa[0]] > rank[sb[0]]:
        sa, sb = sb, sa
    if sa[0] == "point":
        return ("point", sa[1]) if satisfies(sa[1], constraints(sb)) else ("empty",)
    if sa[0] == "param":
        _, p, d, lo, hi = sa
        cut = cut_interval(p, d, lo, hi, constraints(sb))
        return ("empty",) if cut is None else interval_result(p, d, *cut)
    return polygon_result(clip(sa[1], constraints(sb)))


# ---- Squared distances ---------------------------------------------------------

def point_param_distance(x, p, d, lo, hi):
    """Squared distance of point x to p + t d, t in [lo, hi]."""
    t = dot(sub(x, p), d) / dot(d, d)
    if lo is not None and t < lo:
        t = lo
    if hi is not None and t > hi:
        t = hi
    e = sub(x, add(p, d, t))
    return dot(e, e)


def point_set_distance(x, pset):
    if pset[0] == "point":
        e = sub(x, pset[1])
        return dot(e, e)
    if pset[0] == "param":
        return point_param_distance(x, *pset[1:])
    if satisfies(x, constraints(pset)):
        return F(0)
    corners = pset[1]
    return min(point_param_distance(x, a, sub(corners[(i + 1) % len(corners)], a), F(0), F(1))
               for i, a in enumerate(corners))


def corners_of(pset):
    """The points a closest pair between two disjoint sets can be taken at:
    the set's point, its interval's finite ends, its polygon's corners."""
    if pset[0] == "point":
        return [pset[1]]
    if pset[0] == "param":
        _, p, d, lo, hi = pset
        return [add(p, d, t) for t in (lo, hi) if t is not None]
    return list(pset[1])


def squared_distance(a, b):
    """The exact squared distance of two shapes among Point2, Line2,
    Segment2, Ray2 and Triangle2 (a triangle is its closed region). Two
    disjoint closed convex polyhedral sets are nearest at a corner of one of
    them (if the nearest pair lay inside an edge of each, the edges would be
    parallel and the pair could slide to an end), except two parallel lines,
    which have no corners."""
    if linear_intersection(a, b)[0] != "empty":
        return F(0)
    sa, sb = point_set(a), point_set(b)
    candidates = [point_set_distance(x, sb) for x in corners_of(sa)]
    candidates += [point_set_distance(x, sa) for x in corners_of(sb)]
    if not candidates:  # two parallel lines
        return point_set_distance(sa[1], sb)
    return min(candidates)


def max_corner_distance(x, pset):
    """The largest squared distance from x to a bounded convex set: at one of
    its corners (a convex function's maximum on a polytope)."""
    return max(dot(sub(x, c), sub(x, c)) for c in corners_of(pset))


# ---- do_intersect ----------------------------------------------------------------

def do_intersect(a, b):
    """Whether two shapes meet, with the project's rules for circles: the
    curve against a point, a circle, a triangle or a rectangle (its closed
    region), the closed disk against a line, a ray or a segment."""
    if a[0] != "Circle2" and b[0] == "Circle2":
        a, b = b, a
    if a[0] != "Circle2":
        return linear_intersection(a, b)[0] != "empty"
    centre, r2 = point(a[1][0]), F(a[1][1])
    if b[0] == "Circle2":
        c2, s2 = point(b[1][0]), F(b[1][1])
        d2 = dot(sub(centre, c2), sub(centre, c2))
        # |r - s| <= d <= r + s, squared twice: (d^2 - r^2 - s^2)^2 <= 4 r^2 s^2.
        return (d2 - r2 - s2) ** 2 <= 4 * r2 * s2
    pset = point_set(b)
    nearest = point_set_distance(centre, pset)
    if b[0] == "Point2":
        return nearest == r2
    if b[0] in ("Line2", "Segment2", "Ray2"):
        return nearest <= r2
    # The distances from the centre to a connected compact set fill the
    # interval [nearest, farthest]: the curve meets it when r lies in it.
    return nearest <= r2 <= max_corner_distance(centre, pset)


def intersection(a, b):
    """The exact intersection as a result (see the module's docstring); a
    circle only with a point."""
    if a[0] == "Circle2" or b[0] == "Circle2":
        p, c = (a, b) if b[0] == "Circle2" else (b, a)
        assert p[0] == "Point2"
        return ("point", point(p[1])) if do_intersect(p, c) else ("empty",)
    return linear_intersection(a, b)

