"""Arguments of the array functions turned into what the row loops read:
float64 arrays whose trailing axes hold one layout and whose leading axes
broadcast to one shape. Every public function goes through here, so each bad
argument is refused with its name and the shape it should have."""

from __future__ import annotations

from dataclasses import dataclass
from typing import Any, cast

import numpy as np
import tarvelo_core as core

from tarvelo import _arrays

KERNEL_CLASSES: tuple[type, ...] = _arrays.kernel_classes()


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


# The native row records, one per class with a layout: the class, its noun,
# the shape of its row, and whether tarvelo.exact reads it.
_RECORDS = _arrays.row_records()
LAYOUTS = {cls: Layout(noun, core_shape, cls) for cls, noun, core_shape, _ in _RECORDS}
EXACT_CLASSES: tuple[type, ...] = tuple(cls for cls, _, _, exact in _RECORDS if exact)
# Why a row is refused, by name: the texts of the native checks.
REFUSALS: dict[str, str] = _arrays.refusals

POINTS = LAYOUTS[core.Point2]
VECTORS = LAYOUTS[core.Vector2]
DIRECTIONS = LAYOUTS[core.Direction2]
LINES = LAYOUTS[core.Line2]
SEGMENTS = LAYOUTS[core.Segment2]
RAYS = LAYOUTS[core.Ray2]
TRIANGLES = LAYOUTS[core.Triangle2]
CIRCLES = LAYOUTS[core.Circle2]
RECTANGLES = LAYOUTS[core.IsoRectangle2]
BOXES = LAYOUTS[core.Bbox2]
WEIGHTED_POINTS = LAYOUTS[core.WeightedPoint2]


def is_own_object(value: object) -> bool:
    """Whether value is an object of tarvelo or tarvelo_core (a kernel
    object, a polygon...) rather than numbers: one that an array function
    names when it is not what it takes, even when it converts to an array
    (a Polygon2 gives its vertices)."""
    return not isinstance(value, type) and type(value).__module__.partition(".")[0] in ("tarvelo", "tarvelo_core")


def as_rows(name: str, value: object, layout: Layout) -> np.ndarray:
    """value as a float64 array of rows of `layout`, without a copy when it
    already is one (views included); a single object of the layout's class
    becomes its one row."""
    if isinstance(value, layout.cls):
        return _arrays.to_array(value, None)
    if is_own_object(value) or value is None or isinstance(value, (str, bytes, bytearray)):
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


def object_rows(name: str, value: object, layout: Layout) -> np.ndarray:
    """value as rows (n, *layout.core): an array of that shape, or a
    sequence of the layout's objects; an empty sequence has no rows."""
    if isinstance(value, (list, tuple)) and len(value) == 0:
        return np.empty((0,) + layout.core)
    if isinstance(value, (list, tuple)) and any(isinstance(item, layout.cls) for item in value):
        wrong = next((i for i, item in enumerate(value) if not isinstance(item, layout.cls)), None)
        if wrong is not None:
            raise TypeError(f"{name}[{wrong}]: expected {layout.cls.__name__}, got {type(value[wrong]).__name__}")
        rows = _arrays.to_array(value, layout.cls)
    else:
        _, (rows,) = broadcast((name, value, layout))
    if rows.ndim != 1 + len(layout.core):
        raise ValueError(f"{name}: expected {layout.noun} of shape (n, {', '.join(map(str, layout.core))}) or a "
                         f"sequence of {layout.cls.__name__}, got an array of shape {rows.shape}")
    return rows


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
    else `kind`, which must name one of `table`'s classes, else the one class
    of `table` whose layout the array's trailing axes have."""
    allowed = ", ".join(cls.__name__ for cls in table)
    if kind is not None and not isinstance(kind, type):
        raise TypeError(f"kind: expected a class, one of {allowed}, got {type(kind).__name__}")
    own = next((cls for cls in KERNEL_CLASSES if isinstance(shape, cls)), None)
    if own is not None:
        if kind is not None and not issubclass(own, kind):
            raise TypeError(f"{name}: a {own.__name__} given with kind={kind.__name__}")
        kind = own
    elif is_own_object(shape):
        raise TypeError(f"{name}: expected one of {allowed} or an array of them, got {type(shape).__name__}")
    elif kind is None:
        kind = _class_of_layout(name, shape, table)
    match = next((cls for cls in table if issubclass(kind, cls)), None)
    if match is None:
        raise TypeError(f"{name}: expected one of {allowed} (or an array of them with kind=), "
                        f"got {getattr(kind, '__name__', repr(kind))}")
    return match


def _class_of_layout(name: str, shape: object, table: dict[type, object]) -> type:
    """The class of `table` whose row shape ends the array's shape, when
    exactly one does; kind= decides between classes of one layout (circles
    and rectangles both have rows of 4)."""
    try:
        dims = np.shape(cast(Any, shape))
    except ValueError as error:  # ragged nesting
        raise ValueError(f"{name}: expected {_layouts_text(table)}; {error}") from None
    fits = [cls for cls in table if len(dims) >= len(LAYOUTS[cls].core)
            and dims[len(dims) - len(LAYOUTS[cls].core):] == LAYOUTS[cls].core]
    if len(fits) > 1:
        raise TypeError(f"{name}: an array of shape {dims} may hold {' or '.join(c.__name__ for c in fits)}; "
                        "say which with kind=")
    if not fits:
        raise ValueError(f"{name}: expected {_layouts_text(table)}, got an array of shape {dims}")
    return fits[0]


def _layouts_text(table: dict[type, object]) -> str:
    return ", ".join(LAYOUTS[cls].expected() for cls in table)


def single(result: np.ndarray) -> object:
    """A result of no lead axes as its numpy scalar, as numpy's own
    functions return one for scalar arguments; any other result as it is."""
    return result[()] if result.ndim == 0 else result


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
