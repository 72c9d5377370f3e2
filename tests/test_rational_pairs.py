"""Every pair of the eight classes through do_intersect, intersection and
squared_distance, against the independent rational oracle of rational.py:
the answer must be the exact one, each constructed coordinate the exact one
rounded once to the nearest double (bit for bit), and no finite input may
raise (RuntimeError or any other exception).

Each sample draws a small pool of points that the two shapes are built from
(so they touch, overlap and are collinear often), in one of these modes:
"grid", small integers; "apart", small integers, the second shape's pool
moved away from the first's; "line", points on one line, half of the time
scaled by a power of two; "scaled", small integers scaled by a power of two
anywhere in the double range (the same touching configurations from
subnormals to 2^1016); "random" and "mixed", random doubles at one magnitude
or at a magnitude per coordinate (5e-324 to 1e308); "special", special
values (signed zeros, 5e-324, 2^341, 1e308, the largest double); "near",
points a few ulps off the lines through random points.

A failing pair lists each family of failures (function, argument classes,
what is wrong), its count, the modes it shows in and its simplest input."""

import itertools
import math
from fractions import Fraction as F

import numpy as np
import pytest
import tarvelo
import tarvelo_core as core
from tarvelo import exact
from tarvelo_core import Bbox2, Circle2, IsoRectangle2, Line2, Point2, Ray2, Segment2, Triangle2

import rational as R
from bits import MAX, TINY, bits, nudged

P = Point2
CLASSES = ("Point2", "Line2", "Segment2", "Ray2", "Triangle2", "IsoRectangle2", "Bbox2", "Circle2")
RECTANGLES = ("IsoRectangle2", "Bbox2")
SAMPLES = 500  # per unordered pair of classes
MODES = ("grid", "grid", "grid", "apart", "apart", "line", "line", "scaled", "scaled", "random", "mixed", "special",
         "near")
MAGNITUDES = (1e-323, 1e-310, 1e-300, 1e-150, 1e-20, 1.0, 1e20, 1e100, 1e103, 2.0 ** 341, 1e160, 1e300, 1e308)
SPECIALS = (0.0, -0.0, TINY, -TINY, 1e-300, 1.0, -1.0, 3.0, 2.0 ** 341, 1.5 * 2.0 ** 341, 2.0 ** 342, 1e100,
            -1e103, 1e160, -1e160, 1e308, -1e308, MAX)


# ---- Inputs ----------------------------------------------------------------------

def pool_of(rng, mode):
    """Three to six points (pairs of floats), and the scale of their
    coordinates; for the mode "apart", two pools and the scale."""
    if mode == "apart":  # the second shape's pool is the first's moved: shapes often apart
        pts, scale = pool_of(rng, "grid")
        dx, dy = (float(v) for v in rng.integers(-8, 9, 2))
        return pts, [(x + dx, y + dy) for x, y in pts], scale
    if mode == "line":  # points on one line (and at times one off it), at a random scale half of the time
        scale = 1.0 if rng.random() < 0.5 else math.ldexp(1.0, int(rng.integers(-1074, 1014)))
        (bx, by), (dx, dy) = rng.integers(-3, 4, 2), rng.integers(-2, 3, 2)
        if dx == dy == 0:
            dx = 1
        ks = rng.integers(-3, 4, int(rng.integers(3, 6)))
        pts = [(float(bx + k * dx) * scale, float(by + k * dy) * scale) for k in ks]
        if rng.random() < 0.3:
            pts.append((float(bx + dy) * scale, float(by - dx) * scale))
        return pts, scale
    if mode in ("grid", "scaled"):
        scale = 1.0 if mode == "grid" else math.ldexp(1.0, int(rng.choice(
            [-1074, -1073, -1060, -1022, -1000, -500, -60, 60, 341, 500, 1000, 1016, int(rng.integers(-1074, 1017))])))
        pts = [(float(x) * scale, float(y) * scale) for x, y in rng.integers(-4, 5, (int(rng.integers(3, 7)), 2))]
        return pts, scale
    if mode == "random":
        m = float(rng.choice(MAGNITUDES))
        return [tuple(float(v) for v in rng.uniform(-1, 1, 2) * m) for _ in range(6)], m
    if mode == "mixed":
        return [tuple(float(rng.uniform(-1, 1) * rng.choice(MAGNITUDES)) for _ in range(2)) for _ in range(6)], 1.0
    if mode == "special":
        return [tuple(float(rng.choice(SPECIALS)) for _ in range(2)) for _ in range(6)], 1.0
    # near: three random points, then points a few ulps off the lines through them
    m = float(rng.choice(MAGNITUDES[:-1]))
    base = rng.uniform(-1, 1, (3, 2)) * m
    extra = []
    for _ in range(3):
        i, j = rng.choice(3, 2, replace=False)
        t = rng.choice([0.0, 0.25, 0.5, 1.0, rng.uniform(-1, 2)])
        extra.append(nudged(base[i] + t * (base[j] - base[i]), rng, ulps=int(rng.integers(0, 4))))
    pts = [tuple(float(v) for v in p) for p in list(base) + extra]
    return pts, m


def pools(rng, mode):
    """The pools of points of the two shapes (the same one but in the mode
    "apart"), and their scale."""
    if mode == "apart":
        return pool_of(rng, mode)
    pool, scale = pool_of(rng, mode)
    return pool, pool, scale


def pick(rng, pool, k):
    return [pool[int(i)] for i in rng.choice(len(pool), k)]


def finite(*values):
    return all(math.isfinite(v) for v in values)


def make_spec(rng, cls, pool, scale):
    """A shape description (class name, data) built from the pool's points."""
    if cls == "Point2":
        if rng.random() < 0.4:  # a point of its own, mostly at the pool's scale
            with np.errstate(over="ignore"):
                xy = rng.integers(-6, 7, 2) * scale if rng.random() < 0.7 else \
                    rng.uniform(-1, 1, 2) * rng.choice(MAGNITUDES)
            if finite(*xy):
                return cls, (float(xy[0]), float(xy[1]))
        return cls, pick(rng, pool, 1)[0]
    if cls == "Segment2":
        p, q = pick(rng, pool, 2)
        if rng.random() < 0.1:
            q = p  # zero length
        return cls, (p, q)
    if cls == "Ray2":
        p, q = pick(rng, pool, 2)
        if p == q:
            q = (p[0] + (scale if p[0] + scale != p[0] else 1.0), p[1])
            if not finite(*q) or q == p:
                q = (p[0] - abs(p[0]) / 2 - 1.0, p[1])
        return cls, (p, q)
    if cls == "Triangle2":
        p, q, r = pick(rng, pool, 3)
        u = rng.random()
        if u < 0.1:
            r = p  # two vertices coincide
        elif u < 0.15:
            q = r = p  # a point
        elif u < 0.25 and finite(p[0] / 2 + q[0] / 2, p[1] / 2 + q[1] / 2):
            r = (p[0] / 2 + q[0] / 2, p[1] / 2 + q[1] / 2)  # flat (exactly, when the halves are exact)
        return cls, (p, q, r)
    if cls in RECTANGLES:
        p, q = pick(rng, pool, 2)
        x0, x1 = sorted((p[0], q[0]))
        y0, y1 = sorted((p[1], q[1]))
        u = rng.random()
        if u < 0.1:
            x1 = x0
        elif u < 0.2:
            y1 = y0
        elif u < 0.25:
            x1, y1 = x0, y0
        return cls, (x0, y0, x1, y1)
    if cls == "Line2":
        p, q = pick(rng, pool, 2)
        u = rng.random()
        if u < 0.6 and scale != 0:
            # through p, normal (a, b) small integers: exact at any scale
            a, b = (float(v) for v in rng.integers(-3, 4, 2))
            if a == b == 0:
                a = 1.0
            if p != q and rng.random() < 0.7:
                a, b = (q[1] - p[1]) / scale, (p[0] - q[0]) / scale
                if not finite(a, b) or a == b == 0:
                    a, b = 1.0, 0.0
            c = -(a * p[0] + b * p[1])
        elif u < 0.85:
            a, b = q[1] - p[1], p[0] - q[0]
            c = -(a * p[0] + b * p[1])
        else:
            a, b, c = (float(v) for v in rng.uniform(-1, 1, 3) * rng.choice(MAGNITUDES, 3))
        if rng.random() < 0.3:
            f = math.ldexp(1.0, int(rng.choice([-600, -60, 60, 500])))
            if finite(a * f, b * f, c * f) and (a * f, b * f) != (0, 0):
                a, b, c = a * f, b * f, c * f
        if not finite(a, b, c) or a == b == 0:
            a, b, c = 1.0, -1.0, 0.0
        return cls, (a, b, c)
    if cls == "Circle2":
        centre, other = pick(rng, pool, 2)
        u = rng.random()
        if u < 0.6:
            dx, dy = other[0] - centre[0], other[1] - centre[1]
            r2 = dx * dx + dy * dy
        elif u < 0.7:
            r2 = 0.0
        elif u < 0.85:
            r2 = float(rng.integers(0, 20)) * scale * scale
        else:
            r2 = float(rng.uniform(0, 1) * rng.choice(MAGNITUDES))
        if not math.isfinite(r2):
            r2 = MAX
        return cls, (centre, r2, int(rng.choice([-1, 1])))
    raise ValueError(cls)


def build(spec):
    cls, d = spec
    if cls == "Point2":
        return P(*d)
    if cls == "Line2":
        return Line2(*d)
    if cls in ("Segment2", "Ray2"):
        return getattr(core, cls)(P(*d[0]), P(*d[1]))
    if cls == "Triangle2":
        return Triangle2(*(P(*v) for v in d))
    if cls == "IsoRectangle2":
        return IsoRectangle2(P(d[0], d[1]), P(d[2], d[3]))
    if cls == "Bbox2":
        return Bbox2(*d)
    return Circle2(P(*d[0]), d[1], d[2])


def source(spec):
    """Python source building the shape, every double written so that it
    reads back to the same bits."""
    cls, d = spec
    f = repr
    pt = lambda p: f"Point2({f(p[0])}, {f(p[1])})"
    if cls == "Point2":
        return pt(d)
    if cls == "Line2":
        return f"Line2({f(d[0])}, {f(d[1])}, {f(d[2])})"
    if cls in ("Segment2", "Ray2"):
        return f"{cls}({pt(d[0])}, {pt(d[1])})"
    if cls == "Triangle2":
        return f"Triangle2({', '.join(pt(v) for v in d)})"
    if cls == "IsoRectangle2":
        return f"IsoRectangle2(Point2({f(d[0])}, {f(d[1])}), Point2({f(d[2])}, {f(d[3])}))"
    if cls == "Bbox2":
        return f"Bbox2({', '.join(f(v) for v in d)})"
    return f"Circle2({pt(d[0])}, {f(d[1])}, {d[2]})"


def oracle_spec(spec):
    """The shape description as rational.py reads it: a circle is (centre, squared radius)."""
    return (spec[0], spec[1][:2]) if spec[0] == "Circle2" else spec


# ---- Comparison of a constructed result with the exact set ----------------------

def rounded(p):
    return bits(R.to_double(p[0])) + bits(R.to_double(p[1]))


def got_point(p):
    return bits(p.x) + bits(p.y)


def exact_point(p):
    return R.point((p.x, p.y))


def vertices_of(obj):
    """The corners of a constructed two-dimensional result, or None for
    another type."""
    if isinstance(obj, list) and all(type(p) is Point2 for p in obj):
        return obj
    if type(obj) is Triangle2:
        return [obj.vertex(i) for i in range(3)]
    if type(obj) is IsoRectangle2:
        return [obj.vertex(i) for i in range(4)]
    if type(obj) is Bbox2:
        return [P(obj.xmin, obj.ymin), P(obj.xmax, obj.ymin), P(obj.xmax, obj.ymax), P(obj.xmin, obj.ymax)]
    return None


def mismatch(got, expected, a_cls, b_cls):
    """None when the constructed object is the exact set rounded once, else
    (what kind of fault, a description)."""
    kind = expected[0]
    if kind == "empty":
        return None if got is None else ("a set where none is", f"expected None, got {got!r}")
    if got is None:
        return "None where they meet", f"expected {expected_repr(expected)}, got None"
    wrong = f"expected {expected_repr(expected)}, got {got!r}"
    if a_cls in RECTANGLES and b_cls in RECTANGLES:
        # Two rectangles meet in a rectangle (a box for two boxes), flat or a
        # single point included, as the library constructs it.
        wanted = Bbox2 if a_cls == b_cls == "Bbox2" else IsoRectangle2
        if type(got) is not wanted:
            return f"{type(got).__name__} for two rectangles", wrong
        corners = {got_point(p) for p in vertices_of(got)}
        exact_corners = expected[1] if kind == "polygon" else expected[1:]
        return None if corners == {rounded(p) for p in exact_corners} else ("wrong set", wrong)
    wanted = {"point": Point2, "segment": Segment2, "ray": Ray2, "line": Line2}.get(kind)
    if wanted is not None and type(got) is not wanted:
        return f"{type(got).__name__} for a {kind}", wrong
    if kind == "point":
        return None if got_point(got) == rounded(expected[1]) else ("wrong coordinates", wrong)
    if kind == "segment":
        ends = sorted([got_point(got.source()), got_point(got.target())])
        return None if ends == sorted(rounded(p) for p in expected[1:]) else ("wrong coordinates", wrong)
    if kind == "ray":
        if not finite(got.source().x, got.source().y, got.point(1).x, got.point(1).y):
            return "wrong set", wrong
        s, q = exact_point(got.source()), exact_point(got.point(1))
        d = R.sub(q, s)
        same = s == expected[1] and R.cross(d, expected[2]) == 0 and R.dot(d, expected[2]) > 0
        return None if same else ("wrong set", wrong)
    if kind == "line":
        if not finite(got.a, got.b, got.c):
            return "wrong set", wrong
        a, b, c = R.F(got.a), R.F(got.b), R.F(got.c)
        p, d = expected[1], expected[2]
        same = (a, b) != (0, 0) and a * d[0] + b * d[1] == 0 and a * p[0] + b * p[1] + c == 0
        return None if same else ("wrong set", wrong)
    # two-dimensional
    corners = vertices_of(got)
    if corners is None:
        return f"{type(got).__name__} for a polygon", wrong
    got_corners, want = sorted(got_point(p) for p in corners), sorted(rounded(p) for p in expected[1])
    if got_corners == want:
        return None
    if sorted(set(got_corners)) == want:
        return "repeated corners", wrong
    if set(got_corners) >= set(want):
        return "extra corners (on an edge, or repeated)", wrong
    return "wrong corners", wrong


def expected_repr(result):
    def pt(p):
        return f"({R.to_double(p[0])!r}, {R.to_double(p[1])!r})"
    kind = result[0]
    if kind == "empty":
        return "None"
    if kind == "point":
        return f"Point2{pt(result[1])}"
    if kind == "segment":
        return f"Segment2 {pt(result[1])}-{pt(result[2])}"
    if kind == "ray":
        return f"Ray2 from {pt(result[1])} along {pt(result[2])}"
    if kind == "line":
        return f"Line2 through {pt(result[1])} along {pt(result[2])}"
    return f"polygon [{', '.join(pt(p) for p in result[1])}]"


def constructed(a_cls, b_cls):
    pair = {a_cls, b_cls}
    if "Circle2" in pair:
        return pair == {"Circle2", "Point2"}
    return not ("Bbox2" in pair and pair & {"Line2", "Ray2"})


# ---- One pair of shapes through every function -----------------------------------

def call(f, *args):
    """(answer, None) or (None, the exception's description)."""
    try:
        return f(*args), None
    except Exception as e:  # noqa: BLE001 - any exception on a finite input is a failure
        return None, f"{type(e).__name__}: {e}"


def check_pair(a_spec, b_spec):
    """The failures for one pair: a list of (family, message)."""
    failures = []
    a, b = build(a_spec), build(b_spec)
    ra, rb = oracle_spec(a_spec), oracle_spec(b_spec)
    ac, bc = a_spec[0], b_spec[0]
    meet = R.do_intersect(ra, rb)
    library_meets = {}
    for (x, y, xs, ys) in ((a, b, ac, bc), (b, a, bc, ac)):
        got, error = call(tarvelo.do_intersect, x, y)
        library_meets[(xs, ys)] = got
        if error is not None:
            failures.append((f"do_intersect({xs}, {ys}) raises", error))
        elif got is not meet:
            failures.append((f"do_intersect({xs}, {ys}) wrong", f"expected {meet}, got {got!r}"))
    if constructed(ac, bc):
        expected = R.intersection(ra, rb)
        assert (expected[0] != "empty") == meet
        for (x, y, xs, ys) in ((a, b, ac, bc), (b, a, bc, ac)):
            got, error = call(tarvelo.intersection, x, y)
            if error is not None:
                failures.append((f"intersection({xs}, {ys}) raises", error))
                continue
            wrong = mismatch(got, expected, xs, ys)
            if wrong is not None:
                failures.append((f"intersection({xs}, {ys}): {wrong[0]}", wrong[1]))
            said = library_meets[(xs, ys)]
            if said is not None and (got is None) == said:
                failures.append((f"intersection({xs}, {ys}) disagrees with do_intersect",
                                 f"do_intersect {said}, intersection {got!r}"))
    else:
        for (x, y, xs, ys) in ((a, b, ac, bc), (b, a, bc, ac)):
            got, error = call(tarvelo.intersection, x, y)
            if error is None or not error.startswith("TypeError"):
                failures.append((f"intersection({xs}, {ys}) is not refused",
                                 f"expected a TypeError, got {error or repr(got)}"))
    if ac in R.MEASURABLE and bc in R.MEASURABLE:
        d2 = R.squared_distance(ra, rb)
        want = R.to_double(d2)
        for (x, y, xs, ys) in ((a, b, ac, bc), (b, a, bc, ac)):
            got, error = call(exact.squared_distance, x, y)
            if error is not None:
                failures.append((f"squared_distance({xs}, {ys}) raises", error))
            elif bits(got) != bits(want):
                failures.append((f"squared_distance({xs}, {ys}) wrong", f"expected {want!r}, got {got!r}"))
    return failures


def simplicity(*specs):
    """How simple the numbers of the shapes are: small exponents and short
    decimals first."""
    values = []

    def walk(x):
        if isinstance(x, tuple):
            for y in x:
                walk(y)
        elif isinstance(x, float):
            values.append(x)
    for spec in specs:
        walk(spec[1])
    return sum(0 if v == 0 else abs(math.frexp(v)[1]) + len(repr(v)) for v in values)


def report(failures):
    """One line per family: its count and its simplest reproducer."""
    families = {}
    for family, mode, a_spec, b_spec, message in failures:
        families.setdefault(family, []).append((simplicity(a_spec, b_spec), mode, a_spec, b_spec, message))
    lines = []
    for family, cases in sorted(families.items()):
        _, mode, a_spec, b_spec, message = min(cases, key=lambda c: c[0])
        modes = sorted({c[1] for c in cases})
        lines.append(f"{family}: {len(cases)} cases (modes {', '.join(modes)}); simplest: "
                     f"a = {source(a_spec)}; b = {source(b_spec)}: {message}")
    return "\n".join(lines)


PAIRS = list(itertools.combinations_with_replacement(CLASSES, 2))


@pytest.mark.parametrize("a_cls, b_cls", PAIRS, ids=[f"{a}-{b}" for a, b in PAIRS])
def test_pair_against_rationals(a_cls, b_cls):
    rng = np.random.default_rng([CLASSES.index(a_cls), CLASSES.index(b_cls), 2024])
    failures = []
    for i in range(SAMPLES):
        mode = MODES[i % len(MODES)]
        pool_a, pool_b, scale = pools(rng, mode)
        a_spec, b_spec = make_spec(rng, a_cls, pool_a, scale), make_spec(rng, b_cls, pool_b, scale)
        for family, message in check_pair(a_spec, b_spec):
            failures.append((family, mode, a_spec, b_spec, message))
    if failures:
        pytest.fail(report(failures), pytrace=False)


# ---- Reproducers, with their exact answers -------------------------------------------
# Each row: (function, a, b, exact answer), checked in both argument orders; the
# oracle must give the same answer. An intersection answer is the exact set
# (rational.py's form, small integers or fractions); "agree" rows must pass
# every check of check_pair.

Q = 2.0 ** 341
T0 = ("Triangle2", ((0.0, 0.0), (2.0, 2.0), (3.0, 1.0)))
BRIEF_CASES = [
    ("squared_distance", ("Point2", (4.0, 4.0)), T0, 8.0),
    ("do_intersect", ("Circle2", ((4.0, 4.0), 10.0, 1)), T0, True),
    ("do_intersect", ("Ray2", ((0.0, 0.0), (1e103, 1e103))), ("Ray2", ((1e103, 0.0), (0.0, 1e103))), True),
    ("do_intersect", ("Line2", (1e160, 1e160, -1e160)), ("Line2", (1e160, -1e160, 0.0)), True),
    ("do_intersect", ("Triangle2", ((Q, 0.0), (Q, 1.5 * Q), (2 * Q, 2 * Q))),
     ("Line2", (-1.5 * Q, -2 * Q, 1.5 * 4 * Q)), False),
    ("do_intersect", ("Ray2", ((0.0, Q), (Q / 2, 1.5 * Q))),
     ("Triangle2", ((0.0, 2 * Q), (2 * Q, 1.5 * Q), (Q / 2, Q))), True),
    ("intersection", ("IsoRectangle2", (0.0, 0.0, 4.0, 4.0)), ("Triangle2", ((0.0, 4.0), (-3.0, 5.0), (-2.0, 7.0))),
     ("point", (0, 4))),
    ("intersection", ("Triangle2", ((0.0, 3.0), (0.0, 0.0), (2.0, 3.0))), ("IsoRectangle2", (0.0, 0.0, 0.0, 2.0)),
     ("segment", (0, 0), (0, 2))),
    ("intersection", ("Triangle2", ((2.0, 3.0), (1.0, 0.0), (1.0, 3.0))), ("IsoRectangle2", (1.0, 2.0, 1.0, 2.0)),
     ("point", (1, 2))),
    ("intersection", ("Triangle2", ((3.0, 2.0), (2.0, 0.0), (3.0, 0.0))), ("Bbox2", (3.0, 0.0, 3.0, 1.0)),
     ("segment", (3, 0), (3, 1))),
    ("do_intersect", ("Circle2", ((0.0, 0.0), 10.0, 1)), ("Segment2", ((3.0, 0.0), (3.0, 0.0))), True),
    ("do_intersect", ("Circle2", ((0.0, 0.0), 10.0, 1)), ("Segment2", ((3.0, 0.0), (3.0, TINY))), True),
    # The exact answer: the ray, nearly straight down from (-2, 2), crosses the triangle.
    ("agree", ("Triangle2", ((3.0, -1.0), (-3.0, -2.0), (3.0, 1.0))), ("Ray2", ((-2.0, 2.0), (-0.0, -1e308))), None),
    ("do_intersect", ("Triangle2", ((3.0, -1.0), (-3.0, -2.0), (3.0, 1.0))), ("Ray2", ((-2.0, 2.0), (-0.0, -1e308))),
     True),
]
# The smallest input found of each family of failures of test_pair_against_rationals.
FOUND_CASES = [
    # the nearest point of the triangle is a vertex
    ("squared_distance", ("Point2", (0.0, 2.0)), ("Triangle2", ((0.0, 0.0), (1.0, 0.0), (0.0, 1.0))), 1.0),
    ("squared_distance", ("Segment2", ((3.0, 0.0), (3.0, 0.0))), ("Triangle2", ((0.0, -2.0), (1.0, -8.0), (0.0, -1.0))),
     10.0),
    ("squared_distance", ("Triangle2", ((3.0, 1.0), (3.0, 1.0), (3.0, 1.0))),
     ("Triangle2", ((0.0, -1.0), (0.0, -3.0), (1.0, 0.0))), 5.0),
    # the circle rules for a zero-length segment (the disk) and a flat triangle (the curve)
    ("do_intersect", ("Circle2", ((0.0, 0.0), 2.0, 1)), ("Segment2", ((0.0, 1.0), (0.0, 1.0))), True),
    ("do_intersect", ("Circle2", ((0.0, 0.0), 2.0, 1)), ("Triangle2", ((0.0, 0.0), (1.0, 0.0), (0.0, 0.0))), False),
    # large or tiny coordinates and coefficients
    ("do_intersect", ("Line2", (5e-324, 1.0, 0.0)), ("Line2", (0.0, 1.0, -1.0)), True),  # they meet at (-2**1074, 1)
    ("do_intersect", ("Line2", (0.0, 7e307, 0.0)), ("Segment2", ((0.0, 2.0), (2.0, 0.0))), True),
    ("do_intersect", ("Line2", (0.0, 1.0, 0.0)), ("Ray2", ((-1e308, -1.0), (0.0, 1.0))), True),
    ("do_intersect", ("Line2", (0.0, 4e307, 0.0)), ("Triangle2", ((0.0, 3.0), (2.0, 0.0), (3.0, 0.0))), True),
    ("do_intersect", ("Line2", (1.0, 0.0, 0.0)), ("Triangle2", ((0.0, 2.0), (0.0, 0.0), (9e307, 0.0))), True),
    ("do_intersect", ("Ray2", ((-0.0, 0.0), (0.0, 1.0))), ("Ray2", ((-1e308, 2.0), (-0.0, 0.0))), True),
    ("do_intersect", ("Segment2", ((1e308, 0.0), (0.0, 1.0))), ("Ray2", ((3.0, 1.0), (0.0, 0.0))), True),
    ("do_intersect", ("Ray2", ((1.0, 0.0), (0.0, -7e307))), ("Triangle2", ((0.0, 0.0), (0.0, 0.0), (1.0, -3.0))), True),
    ("do_intersect", ("Ray2", ((0.0, 0.0), (-1.0, 1e144))), ("Triangle2", ((-1e144, 0.0), (0.0, 0.0), (0.0, 6e143))),
     True),
    ("do_intersect", ("Segment2", ((-1e19, 0.0), (0.0, 1.0))), ("Triangle2", ((0.0, 0.0), (0.0, -0.6), (-1e299, 0.5))),
     True),
    ("do_intersect", ("Segment2", ((8e307, -0.0), (0.0, 1e-151))),
     ("Triangle2", ((0.0, -1e-21), (0.0, -1.0), (3.0, -0.0))), False),
    ("do_intersect", ("Triangle2", ((3.0, 0.0), (0.0, 2.0), (3.0, 0.0))),
     ("Triangle2", ((0.0, 0.0), (1e308, 0.0), (0.0, 1.0))), True),
    # a ray from inside a segment (or a flat triangle) along it, towards decreasing x
    ("intersection", ("Segment2", ((0.0, 0.0), (2.0, 0.0))), ("Ray2", ((1.0, 0.0), (0.0, 0.0))),
     ("segment", (0, 0), (1, 0))),
    ("intersection", ("Triangle2", ((0.0, 0.0), (2.0, 0.0), (2.0, 0.0))), ("Ray2", ((1.0, 0.0), (0.0, 0.0))),
     ("segment", (0, 0), (1, 0))),
    # a triangle and a rectangle
    ("intersection", ("IsoRectangle2", (0.0, 0.0, 1.0, 1.0)), ("Triangle2", ((1.0, 1.0), (2.0, 2.0), (2.0, 1.0))),
     ("point", (1, 1))),
    ("intersection", ("IsoRectangle2", (-1.0, -1.0, 0.0, 1.0)), ("Triangle2", ((1.0, 3.0), (-1.0, -1.0), (3.0, 1.0))),
     ("polygon", [(-1, -1), (0, F(-1, 2)), (0, 1)])),
    ("intersection", ("Triangle2", ((0.0, 1.0), (0.0, -1.0), (1.0, 0.0))), ("IsoRectangle2", (0.0, 0.0, 0.0, 0.0)),
     ("point", (0, 0))),
    ("intersection", ("Triangle2", ((0.0, 0.0), (1.0, 0.0), (0.0, 2.0))), ("IsoRectangle2", (0.0, 0.0, 0.0, 1.0)),
     ("segment", (0, 0), (0, 1))),
    ("intersection", ("Triangle2", ((0.0, 1.0), (1.0, -2.0), (0.0, 3.0))), ("IsoRectangle2", (1.0, -2.0, 2.0, -2.0)),
     ("point", (1, -2))),
    # two rectangles meeting in a segment or a point: the flat rectangle (box) with those corners
    ("intersection", ("IsoRectangle2", (0.0, 0.0, 0.0, 1.0)), ("IsoRectangle2", (0.0, 0.0, 1.0, 1.0)),
     ("segment", (0, 0), (0, 1))),
    ("intersection", ("Bbox2", (0.0, 0.0, 1.0, 1.0)), ("Bbox2", (1.0, 1.0, 2.0, 2.0)), ("point", (1, 1))),
    ("intersection", ("IsoRectangle2", (0.0, 0.0, 1.0, 1.0)), ("Bbox2", (1.0, 0.0, 2.0, 1.0)),
     ("segment", (1, 0), (1, 1))),
]
CASES = BRIEF_CASES + FOUND_CASES


def exact_result(result):
    """A hand-written exact set, its numbers as rationals."""
    if result[0] == "polygon":
        return "polygon", [(F(x), F(y)) for x, y in result[1]]
    return (result[0],) + tuple((F(p[0]), F(p[1])) for p in result[1:])


def same_set(oracle, expected):
    """The oracle's result and a hand-written one, polygons compared as sets
    of corners."""
    if oracle[0] == expected[0] == "polygon":
        return sorted(oracle[1]) == sorted(expected[1])
    if oracle[0] == expected[0] == "segment":
        return sorted(oracle[1:]) == sorted(expected[1:])
    return oracle == expected


@pytest.mark.parametrize("function, a_spec, b_spec, expected", CASES,
                         ids=[f"{c[0]}-{c[1][0]}-{c[2][0]}-{i}" for i, c in enumerate(CASES)])
def test_reproducer(function, a_spec, b_spec, expected):
    ra, rb = oracle_spec(a_spec), oracle_spec(b_spec)
    if function == "agree":
        assert check_pair(a_spec, b_spec) == []
        return
    a, b = build(a_spec), build(b_spec)
    for x, y, xs, ys in ((a, b, a_spec[0], b_spec[0]), (b, a, b_spec[0], a_spec[0])):
        if function == "squared_distance":
            assert bits(R.to_double(R.squared_distance(ra, rb))) == bits(expected)  # the table agrees with the oracle
            got = exact.squared_distance(x, y)
            assert bits(got) == bits(expected), f"expected {expected!r}, got {got!r}"
        elif function == "do_intersect":
            assert R.do_intersect(ra, rb) is expected
            assert tarvelo.do_intersect(x, y) is expected  # a RuntimeError fails the test too
        else:
            exact_set = exact_result(expected)
            assert same_set(R.intersection(ra, rb), exact_set)
            assert mismatch(tarvelo.intersection(x, y), exact_set, xs, ys) is None
            assert tarvelo.do_intersect(x, y) is True
