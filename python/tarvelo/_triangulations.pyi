"""Triangulations of tarvelo; tarvelo.ConstrainedDelaunay,
tarvelo.triangulate_polygon and tarvelo.mesh check the arguments before
calling them."""

import numpy as np
from numpy.typing import NDArray

_Rows = NDArray[np.float64]
_Indices = NDArray[np.int64]

class BadRow(ValueError): ...

def constrained_delaunay(
    points: _Rows, constraints: _Indices
) -> tuple[_Rows, _Indices, _Indices, _Indices, _Indices, _Indices, _Indices]: ...
def triangulate_domain(
    points: _Rows, ring_starts: _Indices, seeds: _Rows, refine: bool, shape_bound: float, edge_bound: float,
    area_bound: float
) -> tuple[_Rows, _Indices]: ...
