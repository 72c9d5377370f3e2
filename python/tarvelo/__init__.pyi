"""The two-dimensional CGAL kernel over doubles, one object at a time or over
numpy arrays of many rows at once."""

from collections.abc import Iterable, Sequence
from typing import Any, SupportsFloat, SupportsIndex, TypeAlias, overload

import numpy as np
from numpy.typing import ArrayLike, NDArray
from tarvelo_core import AffTransformation2 as AffTransformation2
from tarvelo_core import Bbox2 as Bbox2
from tarvelo_core import Circle2 as Circle2
from tarvelo_core import Direction2 as Direction2
from tarvelo_core import IsoRectangle2 as IsoRectangle2
from tarvelo_core import Line2 as Line2
from tarvelo_core import OrientationResult as OrientationResult
from tarvelo_core import Point2 as Point2
from tarvelo_core import Ray2 as Ray2
from tarvelo_core import Segment2 as Segment2
from tarvelo_core import Triangle2 as Triangle2
from tarvelo_core import Vector2 as Vector2
from tarvelo_core import WeightedPoint2 as WeightedPoint2

from tarvelo import exact as exact
from tarvelo._polygon import Polygon2 as Polygon2
from tarvelo._polygon import convex_hull as convex_hull
from tarvelo._triangulation import Delaunay as Delaunay
from tarvelo._triangulation import RegularTriangulation as RegularTriangulation
from tarvelo._constrained import ConstrainedDelaunay as ConstrainedDelaunay
from tarvelo._region import PolygonWithHoles2 as PolygonWithHoles2
from tarvelo._region import Region as Region
from tarvelo._region import from_ragged_array as from_ragged_array
from tarvelo._region import overlay_pairs as overlay_pairs
from tarvelo._region import regions as regions
from tarvelo._region import to_ragged_array as to_ragged_array
from tarvelo._region import union_all as union_all
from tarvelo._constrained import mesh as mesh
from tarvelo._constrained import triangulate_polygon as triangulate_polygon
from tarvelo.spatial import Crossings as Crossings
from tarvelo.spatial import PointIndex as PointIndex
from tarvelo.spatial import any_crossing as any_crossing
from tarvelo.spatial import crossings as crossings
from tarvelo.spatial import intersecting_pairs as intersecting_pairs
from tarvelo.spatial import polyline_crossings as polyline_crossings
from tarvelo.plot import plot as plot

_Floats: TypeAlias = NDArray[np.float64]
_Signs: TypeAlias = NDArray[np.int8]
_Bools: TypeAlias = NDArray[np.bool_]
_Number: TypeAlias = SupportsFloat | SupportsIndex
# A kernel object of a layout's class stands for an array of that layout.
_Points: TypeAlias = Point2 | ArrayLike
_Triangles: TypeAlias = Triangle2 | ArrayLike
_Shape: TypeAlias = Line2 | Segment2 | Ray2 | Triangle2 | Circle2 | IsoRectangle2
_LaidOut: TypeAlias = (
    Point2 | Vector2 | Direction2 | Line2 | Segment2 | Ray2 | Triangle2 | Circle2 | IsoRectangle2 | Bbox2
    | WeightedPoint2
)

__all__ = [
    "AffTransformation2", "Bbox2", "Circle2", "Direction2", "IsoRectangle2", "Line2", "OrientationResult",
    "Point2", "Ray2", "Segment2", "Triangle2", "Vector2", "WeightedPoint2",
    "area", "bbox", "bounded_side", "boxes", "circles", "circumcenter", "circumcircle", "directions",
    "do_overlap", "has_on", "iso_rectangles", "lines", "orientation", "oriented_side", "points", "rays",
    "segments", "squared_distance", "squared_length", "to_array", "to_objects", "transform",
    "triangle_orientation", "triangles", "vectors", "weighted_points",
    "polyline_squared_distance", "overlap_area",
    "exact", "do_intersect", "intersection",
    "Polygon2", "convex_hull", "plot",
    "Delaunay", "RegularTriangulation",
    "ConstrainedDelaunay", "triangulate_polygon", "mesh",
    "intersecting_pairs", "crossings", "polyline_crossings", "Crossings", "any_crossing", "PointIndex",
    "PolygonWithHoles2", "Region", "union_all", "regions", "overlay_pairs", "from_ragged_array", "to_ragged_array",
]

@overload
def orientation(p: Point2, q: Point2, r: Point2) -> OrientationResult:  # type: ignore[overload-overlap]
    """Orientation of each row of p, q, r as int8 (1 left turn, -1 right turn, 0 collinear)."""

@overload
def orientation(p: _Points, q: _Points, r: _Points) -> _Signs: ...
@overload
def squared_distance(x1: _Number, y1: _Number, x2: _Number, y2: _Number) -> float:
    """Squared distance between the rows of two point arrays, as float64."""

@overload
def squared_distance(  # type: ignore[overload-overlap]
    p: Point2, q: Point2 | Segment2 | Ray2 | Line2 | Triangle2 | Polygon2, *, kind: type | None = ...
) -> np.float64: ...
@overload
def squared_distance(p: _Points, q: ArrayLike | Point2 | Segment2 | Ray2 | Line2 | Triangle2 | Polygon2, *,
                     kind: type | None = ...) -> _Floats: ...
_Intersectable: TypeAlias = Point2 | Line2 | Segment2 | Ray2 | Triangle2 | IsoRectangle2 | Bbox2 | Circle2

@overload
def do_intersect(a: _Intersectable, b: _Intersectable) -> bool:  # type: ignore[overload-overlap]
    """Whether a and b meet: exactly for objects and segment arrays, by the double kernel for the array pairs."""

@overload
def do_intersect(a: _Intersectable | ArrayLike, b: _Intersectable | ArrayLike) -> _Bools: ...
@overload
def intersection(a: _Intersectable, b: _Intersectable) -> Any:  # type: ignore[overload-overlap]
    """An object's exact intersection; arrays of pairs give (points, count)."""

@overload
def intersection(a: _Intersectable | ArrayLike,
                 b: _Intersectable | ArrayLike) -> tuple[_Floats, _Signs | np.int8]: ...
def overlap_area(a: _Triangles, b: _Triangles) -> _Floats:
    """The area of the intersection of each pair of triangles, by the double kernel."""

def polyline_squared_distance(points: _Points, vertices: ArrayLike | Sequence[Point2], *,
                              closed: bool = ...) -> _Floats:
    """Squared distance from each point to the polyline (or ring) through the vertices, as float64."""

def transform(t: AffTransformation2, points: ArrayLike | Point2 | Vector2 | Segment2 | Triangle2, *,
              kind: type[Point2] | type[Vector2] = ...) -> _Floats:
    """Images under t of the points (or vectors, kind=Vector2) in the last axis."""

def triangle_orientation(triangles: _Triangles) -> _Signs:
    """Triangle2.orientation of each triangle, as int8."""

def circumcircle(triangles: _Triangles) -> _Floats:
    """The circle through each triangle's vertices: rows (cx, cy, squared radius, orientation)."""

def circumcenter(triangles: _Triangles) -> _Floats:
    """The centre of each triangle's circumcircle."""

@overload
def oriented_side(shape: Line2 | Triangle2 | Circle2 | Polygon2, points: Point2, *,  # type: ignore[overload-overlap]
                  kind: None = None) -> np.int8:
    """oriented_side of each shape against each point, as int8 (a Polygon2 answers exactly)."""

@overload
def oriented_side(shape: Line2 | Triangle2 | Circle2 | Polygon2 | ArrayLike, points: _Points, *,
                  kind: type[Line2] | type[Triangle2] | type[Circle2] | None = None) -> _Signs: ...
@overload
def bounded_side(shape: Triangle2 | Circle2 | IsoRectangle2 | Polygon2, points: Point2, *,  # type: ignore[overload-overlap]
                 kind: None = None) -> np.int8:
    """bounded_side of each shape against each point, as int8 (a Polygon2 answers exactly)."""

@overload
def bounded_side(shape: Triangle2 | Circle2 | IsoRectangle2 | Polygon2 | ArrayLike, points: _Points, *,
                 kind: type[Triangle2] | type[Circle2] | type[IsoRectangle2] | None = None) -> _Signs: ...
@overload
def has_on(shape: Line2 | Segment2 | Ray2, points: Point2, *,  # type: ignore[overload-overlap]
           kind: None = None) -> np.bool_:
    """has_on of each shape for each point, as bool."""

@overload
def has_on(shape: Line2 | Segment2 | Ray2 | ArrayLike, points: _Points, *,
           kind: type[Line2] | type[Segment2] | type[Ray2] | None = None) -> _Bools: ...
@overload
def area(shapes: Triangle2 | IsoRectangle2, *, kind: type[Triangle2] | type[IsoRectangle2] | None = None) -> np.float64:
    """The signed area of each triangle or iso-rectangle, as float64."""

@overload
def area(shapes: ArrayLike, *, kind: type[Triangle2] | type[IsoRectangle2] | None = None) -> _Floats: ...
def boxes(shapes: Segment2 | Triangle2 | IsoRectangle2 | Circle2 | ArrayLike, *,
          kind: type[Segment2] | type[Triangle2] | type[IsoRectangle2] | type[Circle2] | None = None) -> _Floats:
    """The bbox() of each shape, as float64 rows (xmin, ymin, xmax, ymax)."""

@overload
def squared_length(segments: Segment2) -> np.float64:  # type: ignore[overload-overlap]
    """Segment2.squared_length of each segment, as float64."""

@overload
def squared_length(segments: ArrayLike) -> _Floats: ...
@overload
def do_overlap(a: Bbox2, b: Bbox2) -> np.bool_:  # type: ignore[overload-overlap]
    """Bbox2.do_overlap of each pair of boxes, as bool."""

@overload
def do_overlap(a: Bbox2 | ArrayLike, b: Bbox2 | ArrayLike) -> _Bools: ...
def bbox(points: _Points) -> Bbox2:
    """The Bbox2 of all points, folded in row order."""

def to_array(objects: _LaidOut | Iterable[_LaidOut], *, kind: type[_LaidOut] | None = None) -> _Floats:
    """The rows of a kernel object or of a sequence of objects of one class."""

def to_objects(array: ArrayLike, kind: type[_LaidOut]) -> object:
    """The objects held by the rows of array, as nested lists of its leading shape."""

def points(array: ArrayLike) -> list[Point2]:
    """Point2 objects of an array (n, 2)."""

def vectors(array: ArrayLike) -> list[Vector2]:
    """Vector2 objects of an array (n, 2)."""

def directions(array: ArrayLike) -> list[Direction2]:
    """Direction2 objects of an array (n, 2)."""

def lines(array: ArrayLike) -> list[Line2]:
    """Line2 objects of an array (n, 3)."""

def segments(array: ArrayLike) -> list[Segment2]:
    """Segment2 objects of an array (n, 2, 2)."""

def rays(array: ArrayLike) -> list[Ray2]:
    """Ray2 objects of an array (n, 2, 2)."""

def triangles(array: ArrayLike) -> list[Triangle2]:
    """Triangle2 objects of an array (n, 3, 2)."""

def circles(array: ArrayLike) -> list[Circle2]:
    """Circle2 objects of an array (n, 4)."""

def iso_rectangles(array: ArrayLike) -> list[IsoRectangle2]:
    """IsoRectangle2 objects of an array (n, 4)."""

def weighted_points(array: ArrayLike) -> list[WeightedPoint2]:
    """WeightedPoint2 objects of an array (n, 3)."""
