"""The two-dimensional CGAL kernel over doubles, one object at a time (the
classes and functions of tarvelo_core, re-exported) or over numpy arrays of
many rows at once.

Array layouts: points and vectors (..., 2); segments (..., 2, 2) as (source,
target); rays (..., 2, 2) as (source, second point); triangles (..., 3, 2);
lines (..., 3) as (a, b, c); circles (..., 4) as (cx, cy, squared radius,
orientation); iso-rectangles and boxes (..., 4) as (xmin, ymin, xmax, ymax).
Arguments broadcast by numpy's rules, and one kernel object may stand for any
array argument of its layout. Every row gives exactly the bits the object's
method gives for the same numbers."""

from tarvelo_core import (
    AffTransformation2, Bbox2, Circle2, Direction2, IsoRectangle2, Line2, OrientationResult, Point2, Ray2,
    Segment2, Triangle2, Vector2, WeightedPoint2,
)

from tarvelo._operations import (
    area, bbox, bounded_side, boxes, circles, circumcenter, circumcircle, directions, do_overlap, has_on,
    iso_rectangles, lines, orientation, oriented_side, points, rays, segments, squared_distance, squared_length,
    to_array, to_objects, transform, triangle_orientation, triangles, vectors, weighted_points,
)
from tarvelo._operations import do_intersect, intersection, overlap_area, polyline_squared_distance
from tarvelo import exact
from tarvelo._polygon import Polygon2, convex_hull
from tarvelo._triangulation import Delaunay, RegularTriangulation
from tarvelo._constrained import ConstrainedDelaunay, mesh, triangulate_polygon
from tarvelo.spatial import Crossings, PointIndex, any_crossing, crossings, intersecting_pairs, polyline_crossings
from tarvelo._region import (
    PolygonWithHoles2, Region, from_ragged_array, overlay_pairs, regions, to_ragged_array, union_all,
)
from tarvelo.plot import plot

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
