"""Many against many: the pairs of objects that meet, the points where
segments cross, and a point index for nearest and range queries."""

from collections.abc import Sequence
from typing import NamedTuple, TypeAlias

import numpy as np
from numpy.typing import ArrayLike, NDArray
from tarvelo_core import Bbox2, Circle2, IsoRectangle2, Point2, Segment2, Triangle2

_Floats: TypeAlias = NDArray[np.float64]
_Indices: TypeAlias = NDArray[np.int64]
_Bounded: TypeAlias = Point2 | Segment2 | Triangle2 | IsoRectangle2 | Bbox2 | Circle2
_Shapes: TypeAlias = Sequence[_Bounded] | ArrayLike
_BoundedClass: TypeAlias = (type[Point2] | type[Segment2] | type[Triangle2] | type[IsoRectangle2] | type[Bbox2]
                             | type[Circle2])

__all__ = ["Crossings", "PointIndex", "any_crossing", "crossings", "intersecting_pairs", "polyline_crossings"]

def intersecting_pairs(a: _Shapes, b: _Shapes | None = None, *, kind: _BoundedClass | None = None,
                       kind_b: _BoundedClass | None = None, boxes_only: bool = False) -> _Indices: ...

class Crossings(NamedTuple):
    points: _Floats
    pairs: _Indices
    pair_points: _Indices
    overlaps: _Floats
    overlap_pairs: _Indices

def crossings(segments: Sequence[Segment2] | ArrayLike) -> Crossings: ...
def polyline_crossings(polylines: Sequence[Sequence[Point2] | ArrayLike] | ArrayLike) -> Crossings: ...
def any_crossing(segments: Sequence[Segment2] | ArrayLike) -> bool: ...

class PointIndex:
    def __init__(self, points: Sequence[Point2] | ArrayLike) -> None: ...
    @property
    def points(self) -> _Floats: ...
    def __len__(self) -> int: ...
    def query(self, points: Point2 | Sequence[Point2] | ArrayLike, k: int = 1) -> tuple[_Floats, _Indices]: ...
    def within_distance(self, points: Point2 | Sequence[Point2] | ArrayLike, r: float | ArrayLike) -> _Indices: ...
    def within_box(self, boxes: Bbox2 | IsoRectangle2 | Sequence[Bbox2] | ArrayLike) -> _Indices: ...
