"""Arguments of the array functions turned into what the row loops read:
float64 arrays whose trailing axes hold one layout and whose leading axes
broadcast to one shape. Every public function goes through here, so each bad
argument is refused with its name and the shape it should have."""

from __future__ import annotations

from dataclasses import dataclass

import numpy as np
import tarvelo_core as core

from tarvelo import _arrays

KERNEL_CLASSES = (core.Point2, core.Vector2, core.Direction2, core.Line2, core.Segment2, core.Ray2,
                  core.Triangle2, core.Circle2, core.IsoRectangle2, core.Bbox2, core.WeightedPoint2,
                  core.AffTransformation2, core.OrientationResult)


@dataclass(frozen=True)
class Layout:
    """The trailing axes of one kind of row, and the class a single object of
    which may stand for an array of them."""

    noun: str
    core: tuple[int, ...]
    cls: type

    @property
    def shape_text(self) -> str:
        return "(..., " + ", ".join(map(str, self.core)) + ")"

    def expected(self) -> str:
        return f"{self.noun} of shape {self.shape_text} or a {self.cls.__name__}"


POINTS = Layout("points", (2,), core.Point2)
VECTORS = Layout("vectors", (2,), core.Vector2)
DIRECTIONS = Layout("directions", (2,), core.Direction2)
LINES = Layout("lines (a, b, c)", (3,), core.Line2)
SEGMENTS = Layout("segments (source, target)", (2, 2), core.Segment2)
RAYS = Layout("rays (source, second point)", (2, 2), core.Ray2)
TRIANGLES = Layout("triangles", (3, 2), core.Triangle2)
CIRCLES = Layout("circles (cx, cy, squared radius, orientation)", (4,), core.Circle2)
RECTANGLES = Layout("iso-rectangles (xmin, ymin, xmax, ymax)", (4,), core.IsoRectangle2)
BOXES = Layout("boxes (xmin, ymin, xmax, ymax)", (4,), core.Bbox2)
WEIGHTED_POINTS = Layout("weighted points (x, y, weight)", (3,), core.WeightedPoint2)

LAYOUTS = {layout.cls: layout for layout in (POINTS, VECTORS, DIRECTIONS, LINES, SEGMENTS, RAYS, TRIANGLES,
                                             CIRCLES, RECTANGLES, BOXES, WEIGHTED_POINTS)}


def as_rows(name: str, value: object, layout: Layout) -> np.ndarray:
    """value as a float64 array of rows of `layout`, without a copy when it
    already is one (views included); a single object of the layout's class
    becomes its one row."""
    if isinstance(value, layout.cls):
        return _arrays.to_array(value, None)
    if isinstance(value, KERNEL_CLASSES) or value is None or isinstance(value, (str, bytes, bytearray)):
        raise TypeError(f"{name}: expected {layout.expected()}, got {type(value).__name__}")
    try:
        array = np.asarray(value)
    except (ValueError, TypeError) as error:  # ragged nesting, or a failing __array__
        raise ValueError(f"{name}: expected {layout.expected()}; {error}") from None
    if not np.can_cast(array.dtype, np.float64):
        raise TypeError(f"{name}: expected {layout.expected()}, got an array of dtype {array.dtype} "
                        "(numbers convertible to float64 only; kernel objects go through tarvelo.to_array)")
    if array.shape[array.ndim - len(layout.core):] != layout.core or array.ndim < len(layout.core):
        raise ValueError(f"{name}: expected {layout.expected()}, got an array of shape {array.shape}")
    return np.asarray(array, dtype=np.float64)


def broadcast(*named: tuple[str, object, Layout]) -> tuple[int, list[np.ndarray]]:
    """The arguments as rows broadcast against each other by their leading
    axes: the number of leading axes and the arrays, as read-only views."""
    arrays = [as_rows(name, value, layout) for name, value, layout in named]
    leads = [a.shape[:a.ndim - len(layout.core)] for a, (_, _, layout) in zip(arrays, named)]
    try:
        lead = np.broadcast_shapes(*leads)
    except ValueError:
        described = ", ".join(f"{name} of shape {a.shape} ({layout.noun} {layout.shape_text})"
                              for a, (name, _, layout) in zip(arrays, named))
        raise ValueError(f"shapes do not broadcast: {described}") from None
    return len(lead), [np.broadcast_to(a, lead + layout.core) for a, (_, _, layout) in zip(arrays, named)]


def shape_class(name: str, shape: object, kind: type | None, table: dict[type, object]) -> type:
    """The class whose rule applies: the shape's own when it is an object,
    else `kind`, which must name one of `table`'s classes."""
    allowed = ", ".join(cls.__name__ for cls in table)
    if kind is not None and not isinstance(kind, type):
        raise TypeError(f"kind: expected a class, one of {allowed}, got {type(kind).__name__}")
    own = next((cls for cls in KERNEL_CLASSES if isinstance(shape, cls)), None)
    if own is not None:
        if kind is not None and not issubclass(own, kind):
            raise TypeError(f"{name}: a {own.__name__} given with kind={kind.__name__}")
        kind = own
    elif kind is None:
        raise TypeError(f"{name}: an array of shapes needs kind=, one of {allowed}")
    match = next((cls for cls in table if issubclass(kind, cls)), None)
    if match is None:
        raise TypeError(f"{name}: expected one of {allowed} (or an array of them with kind=), "
                        f"got {getattr(kind, '__name__', repr(kind))}")
    return match


def nest(flat: list[object], lead: tuple[int, ...]) -> object:
    """A flat list in C order as nested lists of the lead shape; a lead of no
    axes is its one element. Each list is allocated whole before it is
    filled, as ndarray.tolist() does, so a lead whose lists cannot exist
    (np.empty((2**40, 0, 2)) has no rows but 2**40 lists) raises
    MemoryError at once."""
    if not lead:
        return flat[0]
    if len(lead) == 1:
        return flat
    nested: list[object] = [None] * lead[0]
    step = len(flat) // lead[0] if lead[0] else 0
    for i in range(lead[0]):
        nested[i] = nest(flat[i * step:(i + 1) * step], lead[1:])
    return nested


def layout_of(kind: object) -> Layout:
    """The layout of the class named by `kind`, for the conversions."""
    layout = LAYOUTS.get(kind) if isinstance(kind, type) else None
    if layout is None:
        raise TypeError(f"kind: expected a class with an array layout, got {getattr(kind, '__name__', repr(kind))}")
    return layout
