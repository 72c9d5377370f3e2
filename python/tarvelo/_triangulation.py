"""Point triangulations on CGAL's exact-predicates kernel
(tarvelo._triangulations): the Delaunay triangulation of points and the
regular triangulation of weighted points, with point location, nearest
points and the cells of their dual diagrams (Voronoi and power cells)."""

from __future__ import annotations

from collections.abc import Callable, Sequence
from typing import Any, TypeAlias, TypeVar, cast, overload

import numpy as np
import tarvelo_core as core
from numpy.typing import ArrayLike, NDArray

from tarvelo import _triangulations
from tarvelo._arguments import BOXES, POINTS, WEIGHTED_POINTS, Layout, as_rows, broadcast, object_rows, single
from tarvelo.exact import _refused_rows

Result = TypeVar("Result")
PointsLike: TypeAlias = ArrayLike | Sequence[core.Point2]
WeightedPointsLike: TypeAlias = ArrayLike | Sequence[core.WeightedPoint2]
BboxLike: TypeAlias = core.Bbox2 | Sequence[float] | ArrayLike

# The default box of the cells: the points' bounding box with this fraction
# of its larger side added on every side (1.0 when all points are equal),
# within the finite doubles.
_CELL_MARGIN = 0.1


def _rows(name: str, value: object, layout: Layout) -> np.ndarray:
    """value as rows (n, k) of `layout`, an empty sequence as no rows."""
    if isinstance(value, (list, tuple)) and len(value) == 0:
        return np.empty((0,) + layout.core)
    return object_rows(name, value, layout)


def _checked(call: Callable[[], Result], name: str, rows: np.ndarray, layout: Layout) -> Result:
    return _refused_rows(call, _triangulations.BadRow, name, rows, layout)


def _box(bbox: object, points: np.ndarray) -> tuple[float, float, float, float]:
    """The box of the cells: bbox as (xmin, ymin, xmax, ymax), or the
    default one around the points."""
    if bbox is None:
        if len(points) == 0:
            return (-1.0, -1.0, 1.0, 1.0)
        xmin, ymin = (float(v) for v in points[:, :2].min(axis=0))
        xmax, ymax = (float(v) for v in points[:, :2].max(axis=0))
        side = max(xmax - xmin, ymax - ymin)
        margin = _CELL_MARGIN * side if side > 0 else 1.0
        # Points near the largest doubles: the box stops at them.
        largest = float(np.finfo(np.float64).max)
        return (max(xmin - margin, -largest), max(ymin - margin, -largest), min(xmax + margin, largest),
                min(ymax + margin, largest))
    array = as_rows("bbox", bbox, BOXES)
    if array.shape != (4,):
        raise ValueError(f"bbox: expected one box (xmin, ymin, xmax, ymax), got an array of shape {array.shape}")
    values = (float(array[0]), float(array[1]), float(array[2]), float(array[3]))
    xmin, ymin, xmax, ymax = values
    if not all(np.isfinite(values)):
        raise ValueError(f"bbox: the bounds must be finite, got {values}")
    if not (xmin < xmax and ymin < ymax):
        raise ValueError(f"bbox: expected xmin < xmax and ymin < ymax (a box with an area), got {values}")
    return values


def _read_only(array: np.ndarray) -> np.ndarray:
    array.flags.writeable = False
    return array


class _Triangulation:
    """What the two triangulations share: the arrays and point location."""

    __slots__ = ("_native", "_arrays")
    _native: Any

    # Each array is made on first use (each is one pass over the
    # triangulation) and kept, read-only, until insert() changes it.
    def _array(self, name: str) -> NDArray[Any]:
        array = self._arrays.get(name)
        if array is None:
            array = self._arrays[name] = _read_only(getattr(self._native, name)())
        return array

    def _refresh(self) -> None:
        self._arrays: dict[str, np.ndarray] = {}

    @property
    def triangles(self) -> NDArray[np.int64]:
        """The triangles as rows of three row indices (m, 3), counterclockwise
        (scipy.spatial's `simplices`). A vertex is named by the first row
        at its point (see first_index)."""
        return self._array("triangles")

    @property
    def neighbors(self) -> NDArray[np.int64]:
        """neighbors[t, i]: the triangle across the edge opposite vertex
        triangles[t, i], -1 on the hull (scipy.spatial's `neighbors`)."""
        return self._array("neighbors")

    @property
    def edges(self) -> NDArray[np.int64]:
        """Every edge once, as rows (e, 2) of row indices, the smaller first;
        with all points on one line, the edges along it."""
        return self._array("edges")

    @property
    def hull(self) -> NDArray[np.int64]:
        """The vertices of the boundary, counterclockwise from the
        lexicographically smallest (scipy.spatial's `convex_hull` gives its
        edges instead; this is its vertex cycle). A vertex in the middle of a
        hull edge is listed, since it is one of the triangulation's. With all
        points on one line: its two extreme points, lexicographically
        smallest first; with one distinct point: that one; with none:
        empty."""
        return self._array("hull")

    @property
    def first_index(self) -> NDArray[np.int64]:
        """For each row, the first row with the same point (itself when it
        is the first): the row that names its vertex."""
        return self._array("first_index")

    def __len__(self) -> int:
        return len(self._native)

    @overload
    def locate(self, queries: core.Point2) -> int: ...
    @overload
    def locate(self, queries: ArrayLike) -> NDArray[np.int64]: ...
    def locate(self, queries: Any) -> Any:
        """The index of the triangle holding each query point (scipy.spatial's
        `find_simplex`), an int for one Point2, else an int64 array of the
        queries' lead shape (..., 2); -1 outside the hull, and everywhere
        when there are no triangles (fewer than three points, or all on one
        line). A point on an edge or at a vertex lies in several triangles
        and gets the one of smallest index, whatever the order of the
        queries. Decided by exact predicates; NaN or infinite queries are
        refused with a ValueError naming the row."""
        return self._query(self._native.locate, queries)

    def _query(self, method: Callable[[np.ndarray, int], np.ndarray], queries: Any) -> Any:
        lead_ndim, (rows,) = broadcast(("queries", queries, POINTS))
        answers = _checked(lambda: method(rows, lead_ndim), "queries", rows, POINTS)
        if isinstance(queries, core.Point2):
            return int(answers[0])
        return single(answers.reshape(rows.shape[:-1]))

    def _cells(self, bbox: object) -> list[NDArray[np.float64]]:
        xmin, ymin, xmax, ymax = _box(bbox, self._array("rows"))
        vertices, offsets = self._native.cells(xmin, ymin, xmax, ymax)
        return np.split(vertices, offsets[1:-1]) if len(offsets) > 1 else []


class Delaunay(_Triangulation):
    """The Delaunay triangulation of points (an array (n, 2) or a sequence
    of Point2), on CGAL's Delaunay_triangulation_2 over the exact-predicates
    kernel: every decision is an exact predicate for the double
    coordinates, and among cocircular points (an integer grid) CGAL's
    symbolic perturbation chooses the diagonals, so the same points give
    the same triangles on every call.

    scipy.spatial.Delaunay's names map to: `points` to `points`, `simplices`
    to `triangles`, `neighbors` to `neighbors` (also -1 on the hull),
    `convex_hull` to `hull` (its vertex cycle), `find_simplex` to `locate`;
    `nearest` (cKDTree.query's index) and `voronoi_cells` (the regions of
    scipy.spatial.Voronoi, clipped to a box) come with it.

    Attributes, read-only int64 arrays unless said: `points` (n, 2) float64,
    every input row, duplicates included; `triangles`, `neighbors`, `edges`,
    `hull` and `first_index` as their own docstrings say. Duplicate points
    share one vertex, named by their first row. Degenerate inputs: no
    points or one distinct point give no triangles and no edges; points all
    on one line give no triangles, the edges between neighbours along the
    line and the two extreme points as `hull`. NaN or infinite coordinates
    are refused with a ValueError naming the row."""

    __slots__ = ()

    def __init__(self, points: PointsLike) -> None:
        rows = _rows("points", points, POINTS)
        self._native = _checked(lambda: _triangulations.Delaunay(rows), "points", rows, POINTS)
        self._refresh()

    @property
    def points(self) -> NDArray[np.float64]:
        """Every input row (n, 2), duplicates included, in input order."""
        return self._array("rows")

    @overload
    def nearest(self, queries: core.Point2) -> int: ...
    @overload
    def nearest(self, queries: ArrayLike) -> NDArray[np.int64]: ...
    def nearest(self, queries: Any) -> Any:
        """The index of the input row nearest to each query point, an int for
        one Point2, else an int64 array of the queries' lead shape (..., 2),
        as scipy.spatial.cKDTree(points).query(queries)[1] but with
        distances compared exactly: of several rows equally near, the
        smallest index (so a duplicate row is never answered, its first row
        is). -1 when there are no points."""
        return self._query(self._native.nearest, queries)

    def insert(self, points: PointsLike) -> None:
        """Adds the points as rows after the present ones, and makes every
        array anew (the triangles' order may change)."""
        rows = _rows("points", points, POINTS)
        _checked(lambda: self._native.insert(rows), "points", rows, POINTS)
        self._refresh()

    def voronoi_cells(self, bbox: BboxLike | None = None) -> list[NDArray[np.float64]]:
        """The Voronoi cell of every row within the box, as a list of n
        float64 arrays (k, 2), each a convex polygon counterclockwise from
        its lexicographically smallest vertex. Vertices are computed exactly
        (circumcentres of triangles, and where bisectors cross the box) and
        rounded once to the nearest double.

        bbox is a Bbox2 or (xmin, ymin, xmax, ymax) with xmin < xmax and
        ymin < ymax; by default the points' bounding box with a tenth of its
        larger side added on every side (1.0 when all points are equal). A
        duplicate row gets its first row's cell; a cell that meets the box
        in no area is empty (0, 2). One distinct point has the whole box;
        points on one line have strips."""
        return self._cells(bbox)

    def __repr__(self) -> str:
        return f"Delaunay({len(self)} points)"


class RegularTriangulation(_Triangulation):
    """The regular (weighted Delaunay) triangulation of weighted points (an
    array (n, 3) of rows (x, y, weight) or a sequence of WeightedPoint2), on
    CGAL's Regular_triangulation_2 over the exact-predicates kernel: the
    dual of the power diagram, where a point's power at p is |p - (x, y)|^2
    - weight. Weights may be negative or zero (all zero: the Delaunay
    triangulation). A weighted point whose power cell is empty has no
    vertex: it is hidden (`hidden`), as are the lighter of two points at
    the same place.

    Attributes as Delaunay's, with `points` (n, 3) float64 and `hidden`
    (n,) bool; `first_index` names for each row the first row equal to it
    in x, y and weight, and a vertex by that row. NaN or infinite
    coordinates or weights are refused with a ValueError naming the row."""

    __slots__ = ()

    def __init__(self, weighted_points: WeightedPointsLike) -> None:
        rows = _rows("weighted_points", weighted_points, WEIGHTED_POINTS)
        self._native = _checked(lambda: _triangulations.RegularTriangulation(rows), "weighted_points", rows,
                                WEIGHTED_POINTS)
        self._refresh()

    @property
    def points(self) -> NDArray[np.float64]:
        """Every input row (n, 3) as (x, y, weight), duplicates included."""
        return self._array("rows")

    @property
    def hidden(self) -> NDArray[np.bool_]:
        """Whether each row has no vertex: its power cell is empty."""
        return self._array("hidden")

    def power_cells(self, bbox: BboxLike | None = None) -> list[NDArray[np.float64]]:
        """The power cell of every row within the box, as a list of n float64
        arrays (k, 2), each a convex polygon counterclockwise from its
        lexicographically smallest vertex; its vertices are computed exactly
        (weighted circumcentres, and where radical axes cross the box) and
        rounded once to the nearest double. A hidden row's cell is empty
        (0, 2), as is one that meets the box in no area; a duplicate row
        gets its first row's cell. bbox as for Delaunay.voronoi_cells, the
        default box around the points' (x, y)."""
        return self._cells(bbox)

    def __repr__(self) -> str:
        return f"RegularTriangulation({len(self)} weighted points)"
