"""The module's whole callable surface, read from its generated signatures,
and a pool of awkward arguments that knows which parameters each one fits.

The robustness tests (fuzzing, reference leaks, threads, odd moves) call every
operation through this one description, so a binding added later is covered
without being listed here."""

import math
import re
from dataclasses import dataclass

import tarvelo_core
from tarvelo_core import AffTransformation2, Bbox2, Direction2, Line2, Point2, Segment2, Vector2, orientation

CLASSES = [getattr(tarvelo_core, name) for name in (
    "Point2", "Vector2", "OrientationResult", "Bbox2", "Direction2", "Line2", "Segment2", "Ray2",
    "Triangle2", "Circle2", "IsoRectangle2", "WeightedPoint2", "AffTransformation2")]
CLASS_BY_NAME = {cls.__name__: cls for cls in CLASSES}
FUNCTIONS = [tarvelo_core.squared_distance, tarvelo_core.orientation]

# The methods that change their Bbox2 in place; nothing else changes anything.
MUTATING = {("Bbox2", "dilate"), ("Bbox2", "scale"), ("Bbox2", "__iadd__")}
# Refused for every argument: objects cannot be pickled.
ALWAYS_REFUSED = {"__reduce__", "__reduce_ex__"}


@dataclass(frozen=True)
class Overload:
    params: tuple  # "float", "int", "object" or a class name, self included for methods
    required: int  # parameters without a default value
    returns: str


@dataclass(frozen=True)
class Operation:
    owner: str  # class name, or "" for a module function
    name: str
    kind: str  # "function", "constructor", "method" or "property"
    target: object  # what is called: the function, the class, the unbound method or the getter
    overloads: tuple  # empty where the binding layer gives no signature
    refused: bool = False  # every call raises TypeError

    @property
    def label(self):
        return f"{self.owner}.{self.name}" if self.owner else self.name


_SIGNATURE = re.compile(r"^(?:\d+\. )?\w*\((.*)\) -> (.*)$")
_KINDS = {"typing.SupportsFloat | typing.SupportsIndex": "float",
          "typing.SupportsInt | typing.SupportsIndex": "int", "object": "object"}


def _parse(doc):
    overloads = []
    for line in (doc or "").splitlines():
        match = _SIGNATURE.match(line.strip())
        if not match:
            continue
        params, required = [], 0
        for param in filter(None, match.group(1).split(", ")):
            annotation, _, default = param.partition(": ")[2].partition(" = ")
            kind = _KINDS.get(annotation) or annotation.removeprefix("tarvelo_core.")
            assert kind in _KINDS.values() or kind in CLASS_BY_NAME, line
            params.append(kind)
            required += not default
        overloads.append(Overload(tuple(params), required, match.group(2).removeprefix("tarvelo_core.")))
    return tuple(overloads)


def _operations():
    ops = [Operation("", f.__name__, "function", f, _parse(f.__doc__)) for f in FUNCTIONS]
    for cls in CLASSES:
        for name, attr in vars(cls).items():
            if name == "__new__":
                continue  # the interpreter's wrapper of the class's tp_new; objects are made through __init__
            if isinstance(attr, property):
                ops.append(Operation(cls.__name__, name, "property", attr.fget, _parse(attr.fget.__doc__)))
            elif name == "__init__":
                ctor = tuple(Overload(o.params[1:], o.required - 1, o.returns) for o in _parse(attr.__doc__))
                ops.append(Operation(cls.__name__, name, "constructor", cls, ctor, refused=not ctor))
            elif isinstance(attr, staticmethod):
                target = getattr(cls, name)
                ops.append(Operation(cls.__name__, name, "function", target, _parse(target.__doc__)))
            elif callable(attr):
                ops.append(Operation(cls.__name__, name, "method", attr, _parse(attr.__doc__),
                                     refused=name in ALWAYS_REFUSED))
    return ops


OPERATIONS = _operations()


def matches(overload, fits, args):
    """Whether args, described by `fits` (arg -> set of parameter kinds it fits), fit the overload."""
    if not overload.required <= len(args) <= len(overload.params):
        return False
    return all(kind == "object" or kind in fits(arg) for kind, arg in zip(overload.params, args))


# --- the pool ---------------------------------------------------------------

class Real(float):
    pass


class FloatLike:
    def __float__(self):
        return 2.5


class IndexLike:
    def __index__(self):
        return 3


class IntOnly:
    def __int__(self):
        return 4


class BrokenFloat:
    def __float__(self):
        raise ValueError("no number here")


class BrokenIndex:
    def __index__(self):
        raise ValueError("no index here")


class BrokenBoth:
    def __float__(self):
        raise ArithmeticError("no float")

    def __index__(self):
        raise ArithmeticError("no index")


# Each class's Python subclasses: one kept, one its objects are moved to (the
# class assignment allowed within a family).
SUBCLASSES = {cls.__name__: type(f"My{cls.__name__}", (cls,), {}) for cls in CLASSES}
SIBLINGS = {cls.__name__: type(f"Other{cls.__name__}", (cls,), {}) for cls in CLASSES}
# Subclasses with a plain Python class as second base: still one value each.
MIXED = {cls.__name__: type(f"Mixed{cls.__name__}", (cls, type("Mixin", (), {})), {}) for cls in CLASSES}

# The two ways to change an object's class: the attribute, and the
# interpreter's own setter behind it.
ASSIGNMENTS = [lambda obj, cls: setattr(obj, "__class__", cls), object.__dict__["__class__"].__set__]

INT32_MIN, INT32_MAX = -(2**31), 2**31 - 1


def _number_fits(value):
    """The parameter kinds a plain Python number fits."""
    if isinstance(value, bool) or isinstance(value, int):
        kinds = {"float"} if abs(value) <= 1.7976931348623157e308 else set()
        return kinds | ({"int"} if INT32_MIN <= value <= INT32_MAX else set())
    if isinstance(value, float):
        return {"float"}
    return set()


NUMBERS = [0.0, -0.0, math.inf, -math.inf, math.nan, -math.nan, 5e-324, -5e-324, 2.225073858507201e-308,
           2.2250738585072014e-308, 1.7976931348623157e308, -1.7976931348623157e308, 0.5, -2.5, 1e-300,
           2**53, 2**53 + 1, 2**31, INT32_MAX, INT32_MIN, -(2**31) - 1, 10**400, -(10**400), 2**1024,
           True, False, 0, 1, -1, 2, 7, Real(1.5), Real(-0.0)]


def _instances(k):
    """Ordinary and degenerate values of every constructible class, built by
    the classes k maps each name to (the classes or their subclasses)."""
    p, q, r = Point2(0, 0), Point2(1, 0), Point2(0, 1)
    return {
        "Point2": [k["Point2"](0, 0), k["Point2"](-0.0, math.nan), k["Point2"](math.inf, 5e-324)],
        "Vector2": [k["Vector2"](1, 2), k["Vector2"](0.0, -0.0), k["Vector2"](math.nan, math.inf)],
        "Bbox2": [k["Bbox2"](), k["Bbox2"](0, 0, 1, 1), k["Bbox2"](math.nan, 0, 5e-324, math.inf),
                  k["Bbox2"](-1.7976931348623157e308, 0, 1.7976931348623157e308, 0)],
        "Direction2": [k["Direction2"](1, 0), k["Direction2"](0, 0), k["Direction2"](-0.0, math.nan)],
        "Line2": [k["Line2"](p, q), k["Line2"](0, 0, 0), k["Line2"](math.nan, 1, math.inf)],
        "Segment2": [k["Segment2"](p, q), k["Segment2"](p, p), k["Segment2"](Point2(math.inf, 0), q)],
        "Ray2": [k["Ray2"](p, q), k["Ray2"](p, p), k["Ray2"](r, Direction2(math.nan, 0))],
        "Triangle2": [k["Triangle2"](p, q, r), k["Triangle2"](p, p, q), k["Triangle2"](p, Point2(math.inf, 0), r)],
        "Circle2": [k["Circle2"](p, 4.0), k["Circle2"](p, q, Point2(2, 0)), k["Circle2"](p, -1.0, -1)],
        "IsoRectangle2": [k["IsoRectangle2"](p, Point2(2, 3)), k["IsoRectangle2"](q, q),
                          k["IsoRectangle2"](0, 0, math.nan, 1)],
        "WeightedPoint2": [k["WeightedPoint2"](p, 2.0), k["WeightedPoint2"](),
                           k["WeightedPoint2"](Point2(math.nan, 0), -0.0)],
        "AffTransformation2": [k["AffTransformation2"](1, 2, 3, 4, 5, 6), k["AffTransformation2"](),
                               k["AffTransformation2"](Line2(1, 1, 0)), k["AffTransformation2"](0.6, 0.8),
                               k["AffTransformation2"](0, 0, 0, 0), k["AffTransformation2"](Vector2(1, 2)),
                               k["AffTransformation2"](-0.0)],
    }


def _values(name):
    """A class's plain values, its subclass's values (one of them moved to a
    sibling subclass, the class assignment allowed within a family) and the
    values that other classes' methods return."""
    plain = _instances(CLASS_BY_NAME).get(name, [])
    subclassed = _instances(SUBCLASSES).get(name, [])
    if subclassed:
        subclassed[-1].__class__ = SIBLINGS[name]
    p, q, r = Point2(0, 0), Point2(1, 0), Point2(0, 1)
    returned = {
        "OrientationResult": [orientation(p, q, r), orientation(p, p, p), orientation(p, r, q)],
        "AffTransformation2": [AffTransformation2(1, 2, 3, 4, 5, 6).inverse(),
                               AffTransformation2(0.6, 0.8) * AffTransformation2(Vector2(1, 2))],
        "Bbox2": [Segment2(p, q).bbox() + Bbox2(1, 1, 2, 2)],
    }.get(name, [])
    return plain + subclassed + returned


@dataclass
class Entry:
    value: object
    fits: frozenset  # parameter kinds the value fits


def make_pool():
    """A fresh pool: Bbox2 methods change boxes in place, so every test run
    that may call them gets its own objects."""
    entries = [Entry(v, frozenset(_number_fits(v))) for v in NUMBERS]
    entries += [Entry(v, frozenset(kinds)) for v, kinds in [
        (FloatLike(), {"float"}), (IndexLike(), {"float", "int"}), (IntOnly(), {"int"}),
        (BrokenFloat(), set()), (BrokenIndex(), set()), (BrokenBoth(), set()), (1 + 0j, set()),
        ("", set()), ("1", set()), ("x", set()), (b"", set()), (b"1", set()), (bytearray(b"2"), set()),
        (None, set()), ((), set()), ((1.0, 2.0), set()), ([1.0], set()), ({}, set()), (object(), set()),
        (Point2, set()), (len, set()),
    ]]
    for cls in CLASSES:
        name, values = cls.__name__, _values(cls.__name__)
        # Refused attempts to move an object out of its family, through the
        # attribute or the interpreter's own setter, leave it as it was.
        for other in CLASSES + list(SUBCLASSES.values()) + [int]:
            for assign in ASSIGNMENTS:
                if not issubclass(other, cls):
                    try:
                        assign(values[0], other)
                    except TypeError:
                        pass
            # Refused attempts to give a subclass a second bound base leave it as it was.
            if other not in (cls, int):
                try:
                    SUBCLASSES[name].__bases__ = (cls, other)
                except TypeError:
                    pass
        entries += [Entry(v, frozenset({name})) for v in values]
        # Blank instances: storage without a value, refused wherever they go.
        entries += [Entry(c.__new__(c), frozenset()) for c in (cls, SUBCLASSES[name])]
    return entries


# --- well-formed calls ------------------------------------------------------

def canonical(name, subclass=False):
    """An ordinary value of the named class, fresh (a Bbox2 may be changed in place)."""
    p, q, r = Point2(0, 0), Point2(1, 0), Point2(0, 1)
    if name == "OrientationResult":
        return orientation(p, q, r)
    make = SUBCLASSES[name] if subclass else CLASS_BY_NAME[name]
    return {
        "Point2": lambda: make(1.5, -2.0), "Vector2": lambda: make(0.5, 3.0), "Bbox2": lambda: make(0, 0, 1, 1),
        "Direction2": lambda: make(1.0, 2.0), "Line2": lambda: make(p, Point2(1, 1)),
        "Segment2": lambda: make(p, q), "Ray2": lambda: make(p, r), "Triangle2": lambda: make(p, q, r),
        "Circle2": lambda: make(p, 2.0), "IsoRectangle2": lambda: make(p, Point2(2, 3)),
        "WeightedPoint2": lambda: make(q, 2.0), "AffTransformation2": lambda: make(0.6, 0.8),
    }[name]()


def argument(kind, way):
    """An argument for a parameter of `kind`: plain, one that needs converting,
    or one that is refused."""
    if kind == "float":
        return {"plain": 1.5, "converted": FloatLike(), "refused": BrokenFloat()}[way]
    if kind == "int":
        return {"plain": 1, "converted": IntOnly(), "refused": BrokenIndex()}[way]
    if kind == "object":
        return IndexLike()
    if way == "refused":
        cls = SUBCLASSES[kind]
        return cls.__new__(cls)  # blank
    return canonical(kind, subclass=way == "converted")


def argument_lists(op):
    """For each overload: its arguments plain, converted, and with each
    parameter in turn refused."""
    for overload in op.overloads:
        for way in ("plain", "converted"):
            yield [argument(kind, way) for kind in overload.params]
        for refused in range(len(overload.params)):
            yield [argument(kind, "refused" if i == refused else "plain") for i, kind in enumerate(overload.params)]


# --- the tarvelo package's array functions ------------------------------------

import numpy as np  # noqa: E402
import tarvelo  # noqa: E402

# Every function of tarvelo that is not tarvelo_core's, with well-formed
# arguments: rows enough that the loops run without the GIL.
_ROWS = 3000
_rng = np.random.default_rng(5)
_POINTS = _rng.integers(-3, 4, (_ROWS, 2)).astype(np.float64)
_TRIANGLES = _rng.normal(size=(_ROWS, 3, 2))
_SEGMENTS = _rng.integers(-2, 3, (_ROWS, 2, 2)).astype(np.float64)
_BOXES = np.sort(_rng.normal(size=(_ROWS, 2, 2)), axis=1).transpose(0, 2, 1).reshape(_ROWS, 4)
_LINES = _rng.normal(size=(_ROWS, 3))
_CIRCLES = np.concatenate([_POINTS, _rng.uniform(0, 9, (_ROWS, 1)), np.sign(_rng.normal(size=(_ROWS, 1)))], axis=1)
_T = AffTransformation2(0.1, 0.2, 0.3, 0.4, 0.5, 0.6)

ARRAY_CALLS = [
    ("orientation", (_POINTS, _POINTS[::-1], Point2(0.5, 0.25)), {}),
    ("squared_distance", (_POINTS, _POINTS[:1]), {}),
    ("transform", (_T, _POINTS), {}),
    ("transform", (AffTransformation2(Line2(1, 2, 3)), _POINTS), {"kind": tarvelo.Vector2}),
    ("triangle_orientation", (_TRIANGLES,), {}),
    ("circumcircle", (_TRIANGLES,), {}),
    ("circumcenter", (_TRIANGLES,), {}),
    ("area", (_TRIANGLES,), {}),
    ("area", (_BOXES,), {"kind": tarvelo.IsoRectangle2}),
    ("squared_length", (_SEGMENTS,), {}),
    ("oriented_side", (_LINES, _POINTS), {"kind": Line2}),
    ("oriented_side", (tarvelo.Triangle2(Point2(0, 0), Point2(2, 0), Point2(0, 2)), _POINTS), {}),
    ("oriented_side", (_CIRCLES, _POINTS), {"kind": tarvelo.Circle2}),
    ("bounded_side", (_TRIANGLES, _POINTS), {"kind": tarvelo.Triangle2}),
    ("bounded_side", (tarvelo.Circle2(Point2(0, 0), 4.0), _POINTS), {}),
    ("bounded_side", (_BOXES, _POINTS), {"kind": tarvelo.IsoRectangle2}),
    ("has_on", (_SEGMENTS, _POINTS), {"kind": Segment2}),
    ("has_on", (_SEGMENTS, _POINTS), {"kind": tarvelo.Ray2}),
    ("has_on", (Line2(1, -1, 0), _POINTS), {}),
    ("boxes", (_TRIANGLES,), {"kind": tarvelo.Triangle2}),
    ("boxes", (_SEGMENTS,), {"kind": Segment2}),
    ("boxes", (_BOXES,), {"kind": tarvelo.IsoRectangle2}),
    ("boxes", (_CIRCLES,), {"kind": tarvelo.Circle2}),
    ("do_overlap", (_BOXES, _BOXES[::-1]), {}),
    ("bbox", (_POINTS,), {}),
    ("to_array", (tarvelo.points(_POINTS[:50]),), {}),
    ("to_objects", (_TRIANGLES[:50], tarvelo.Triangle2), {}),
    ("points", (_POINTS[:50],), {}),
    ("circles", (_CIRCLES[:50],), {}),
    ("exact.orientation", (_POINTS, _POINTS[::-1], Point2(0.5, 0.25)), {}),
    ("exact.side_of_oriented_circle", (_POINTS, _POINTS[::-1], Point2(0.5, 0.25), Point2(-1, 2)), {}),
    ("exact.compare_distance_to_point", (_POINTS, _POINTS[::-1], Point2(0.5, 0.25)), {}),
    ("exact.are_ordered_along_line", (_POINTS, _POINTS[::-1], Point2(0.5, 0.25)), {}),
    ("exact.oriented_side", (_CIRCLES, _POINTS), {"kind": tarvelo.Circle2}),
    ("exact.bounded_side", (np.concatenate([_POINTS, _POINTS + 1], axis=1), _POINTS), {"kind": tarvelo.IsoRectangle2}),
    ("exact.has_on", (_SEGMENTS, _POINTS), {"kind": Segment2}),
    ("exact.squared_distance", (_POINTS, _LINES), {"kind": Line2}),
    ("do_intersect", (_SEGMENTS, _SEGMENTS[::-1]), {}),
    ("intersection", (_SEGMENTS, _SEGMENTS[::-1]), {}),
    ("convex_hull", (_TRIANGLES.reshape(-1, 2),), {}),
    ("convex_hull", (_POINTS,), {"return_indices": True}),
    ("squared_distance", (_POINTS, _SEGMENTS), {"kind": Segment2}),
    ("squared_distance", (_POINTS, _SEGMENTS), {"kind": tarvelo.Ray2}),
    ("squared_distance", (_POINTS, _LINES), {"kind": Line2}),
    ("squared_distance", (_POINTS, _TRIANGLES), {"kind": tarvelo.Triangle2}),
    ("squared_distance", (_POINTS, tarvelo.Polygon2([[0, 0], [2, 0], [2, 1], [0, 2]])), {}),
    ("polyline_squared_distance", (_POINTS, _TRIANGLES.reshape(-1, 2)[:200]), {}),
    ("polyline_squared_distance", (_POINTS, _TRIANGLES.reshape(-1, 2)[:200]), {"closed": True}),
    ("do_intersect", (_TRIANGLES, _TRIANGLES[::-1]), {}),
    ("intersection", (_TRIANGLES, _TRIANGLES[::-1]), {}),
    ("overlap_area", (_TRIANGLES, _TRIANGLES[::-1]), {}),
    ("intersection", (_SEGMENTS, _TRIANGLES), {}),
    ("intersection", (_SEGMENTS, np.concatenate([_POINTS, _POINTS + 1], axis=1)), {}),
    ("intersection", (np.concatenate([_POINTS, _POINTS + 1], axis=1),
                      np.concatenate([_POINTS, _POINTS + 2], axis=1)[::-1]), {}),
]
# Dotted names reach into tarvelo.exact (operator.attrgetter resolves them).
ARRAY_FUNCTIONS = sorted({name for name, _, _ in ARRAY_CALLS} | {
    name for name in tarvelo.__all__
    if name[0].islower() and name not in ("orientation", "squared_distance", "exact")} | {
    f"exact.{name}" for name in tarvelo.exact.__all__})


def array_pool():
    """Arguments for the array functions: arrays of every layout and of the
    wrong ones, odd dtypes, views, empty and 0-d arrays, ragged lists, kernel
    objects and classes, and the scalar pool's awkward values."""
    grid = np.arange(24.0).reshape(3, 4, 2)
    values = [
        np.zeros(2), np.zeros((5, 2)), grid, grid[:, ::-1], grid.transpose(1, 0, 2), np.empty((0, 2)),
        np.empty((2, 0, 3, 2)), np.zeros((4, 3)), np.zeros((4, 4)), np.zeros((6, 3, 2)), np.zeros((6, 2, 2)),
        np.zeros(()), np.zeros((3, 5)), np.arange(8).reshape(4, 2), np.ones((2, 2), dtype=np.float32),
        np.array([[np.nan, -0.0], [np.inf, 5e-324]]), np.array([True, False]), np.array([[1 + 2j, 0]]),
        np.array(["a", "b"]), np.array([Point2(0, 0)], dtype=object), np.zeros(2, dtype=np.longdouble),
        [[1.0, 2.0], [3.0]], [[0, 1], [2, 3]], [1.0, 2.0], [], [[]], tarvelo.Vector2,
    ]
    for cls in (tarvelo.Point2, tarvelo.Triangle2, tarvelo.Circle2, tarvelo.Segment2, tarvelo.IsoRectangle2,
                tarvelo.Line2, tarvelo.Ray2, tarvelo.Bbox2):
        values += [cls, canonical(cls.__name__)]
    return values + [entry.value for entry in make_pool()]
