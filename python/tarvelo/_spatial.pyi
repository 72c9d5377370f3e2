"""Many-against-many queries of tarvelo; use them through its functions, which check the arguments."""

import numpy as np
from numpy.typing import NDArray

_Rows = NDArray[np.float64]
_Indices = NDArray[np.int64]

class BadRow(ValueError): ...

class _BindingType(type):
    """The binding layer's metaclass."""

def pairs(a_class: object, a: _Rows, b_class: object, b: object, boxes_only: bool) -> _Indices:
    """Index pairs (k, 2) of rows of a and b (of a against itself when b is None, i < j) that meet (whose boxes meet with boxes_only), in increasing order."""

def crossings(segments: _Rows) -> tuple[_Rows, _Indices, _Indices, _Rows, _Indices]:
    """(points (m, 2), pairs (k, 2), point of each pair (k,), overlaps (l, 2, 2), overlap pairs (l, 2))."""

def any_crossing(segments: _Rows) -> bool:
    """Whether two segments meet in a point interior to one of them, or overlap."""

class PointIndex(metaclass=_BindingType):
    def __init__(self, points: _Rows) -> None: ...
    def __len__(self) -> int: ...
    def query(self, queries: _Rows, k: int) -> tuple[_Rows, _Indices]: ...
    def within_distance(self, queries: _Rows, radii: _Rows) -> _Indices: ...
    def within_box(self, boxes: _Rows) -> _Indices: ...
