"""Drawing kernel objects, arrays of them, polygons and hulls,
triangulations, meshes and the cells of their diagrams with matplotlib, an
optional extra of the distribution (`pip install "tarvelo_core[plot]"`);
tarvelo imports without it, and plot() says what to install when it is
missing."""

from __future__ import annotations

import math
from collections.abc import Callable
from typing import Any

import numpy as np
import tarvelo_core as core
from numpy.typing import ArrayLike

from tarvelo._arguments import LAYOUTS, REFUSALS, broadcast
from tarvelo._constrained import ConstrainedDelaunay
from tarvelo._operations import to_array
from tarvelo._polygon import Polygon2
from tarvelo._region import PolygonWithHoles2, Region
from tarvelo._triangulation import Delaunay, RegularTriangulation

__all__ = ["plot"]

# The class an array stands for, by its trailing shape, when kind= is not
# given, tried in this order; a two-axis layout needs a leading axis too, so
# that an array (2, 2) or (3, 2) is points. Boxes, circles and rectangles
# share (..., 4) and always need kind=.
_DEFAULT_KIND = {(2, 2): core.Segment2, (3, 2): core.Triangle2, (3,): core.Line2, (2,): core.Point2}


def _outline(style: dict[str, Any]) -> dict[str, Any]:
    """Shapes are drawn as outlines unless the style gives a face colour;
    color= then colours the outline (matplotlib would fill with it)."""
    if "facecolor" in style or "facecolors" in style:
        return style
    outline = {key: value for key, value in style.items() if key != "color"}
    if "color" in style:
        outline.setdefault("edgecolor", style["color"])
    return {"facecolor": "none", **outline}


def _pyplot() -> Any:
    try:
        import matplotlib.pyplot as pyplot
    except ImportError:
        raise ImportError('tarvelo.plot needs matplotlib, an optional extra of tarvelo_core: '
                          'pip install "tarvelo_core[plot]" (or pip install matplotlib)') from None
    return pyplot


def _axes_class() -> type:
    from matplotlib.axes import Axes

    return Axes


def plot(obj: Any, ax: Any = None, *, kind: type | None = None, values: ArrayLike | None = None,
         **style: Any) -> list[Any]:
    """Draws obj on the matplotlib Axes ax (the current one by default) and
    returns the artists it added. obj is a kernel object, a Polygon2, a
    sequence of kernel objects of one class or of Polygon2s, or an array in
    tarvelo's layouts: (..., n, 2, 2) segments, (..., n, 3, 2) triangles,
    (..., 3) lines, (..., 2) points (so (2, 2) and (3, 2) are points), or
    any layout with kind= naming its class (Vector2, Direction2, Ray2,
    WeightedPoint2, Circle2, IsoRectangle2, Bbox2; and Polygon2 for the
    vertices (n, 2) of one polygon, such as a convex hull, or a list of such
    vertex arrays, such as Voronoi or power cells). obj may also be a
    Delaunay, RegularTriangulation or ConstrainedDelaunay, or a mesh: the
    pair (points (n, 2), triangles (m, 3)) that tarvelo.mesh and
    tarvelo.triangulate_polygon return; or a Region, a PolygonWithHoles2 or
    a list of them, drawn with their holes as holes (values= then gives one
    number per item).

    Points are markers, vectors and directions arrows from the origin,
    weighted points a marker with the circle of their weight (its squared
    radius), shapes outlines (pass facecolor= to fill them). Lines and rays
    are clipped to the axes' view as it is when plot is called, after the
    view has taken in what the axes already show. A triangulation or a mesh
    is drawn as its edges, the constrained edges of a ConstrainedDelaunay
    over them at 2.5 times the line width (with gid= given, their artist's
    gid is gid + "-constrained"). values= colours triangulations, meshes and
    polygons by one number per triangle or polygon through a colour map
    (cmap= and norm= choose it; for a triangulation the faces are an artist
    of their own, drawn first, with gid + "-faces"). style goes to
    matplotlib unchanged (color=, linewidth=, label=, gid=, ...). Rows with
    a NaN or an infinity, and circles of negative squared radius, are
    refused with a ValueError naming the row."""
    pyplot = _pyplot()
    if ax is None:
        ax = pyplot.gca()
    elif not isinstance(ax, _axes_class()):
        raise TypeError(f"ax: expected a matplotlib Axes, got {type(ax).__name__}")
    if isinstance(obj, _TRIANGULATIONS) or _is_mesh(obj):
        if kind is not None:
            raise TypeError(f"kind: a triangulation or a mesh is drawn without kind=, got kind={kind.__name__}")
        return _triangulation(ax, obj, values, style)
    if isinstance(obj, (Region, PolygonWithHoles2)):
        return _regions(ax, [obj], values, style)
    if isinstance(obj, (list, tuple)) and obj and all(isinstance(item, (Region, PolygonWithHoles2)) for item in obj):
        return _regions(ax, list(obj), values, style)
    if isinstance(obj, Polygon2):
        return _polygons(ax, [obj.vertices()], values, style)
    if isinstance(obj, (list, tuple)) and obj and all(isinstance(item, Polygon2) for item in obj):
        return _polygons(ax, [polygon.vertices() for polygon in obj], values, style)
    if kind is Polygon2 and isinstance(obj, (list, tuple)) and obj and np.ndim(obj[0]) == 2:
        return _polygons(ax, _vertex_sets(obj), values, style)
    cls, rows = _rows(obj, kind)
    if cls is Polygon2:
        return _polygons(ax, [rows], values, style)
    if values is not None:
        raise TypeError("values: only triangulations, meshes and polygons are coloured by values")
    artists = _DRAW[cls](ax, rows, style)
    ax.autoscale_view()
    return artists


def _rows(obj: Any, kind: type | None) -> tuple[type, np.ndarray]:
    """The class obj's rows stand for, and the rows as a 2-D or 3-D array
    (one row per object)."""
    if kind is not None and not (isinstance(kind, type) and (kind is Polygon2 or kind in LAYOUTS)):
        raise TypeError(f"kind: expected a kernel class with an array layout or Polygon2, "
                        f"got {getattr(kind, '__name__', repr(kind))}")
    own = next((cls for cls in LAYOUTS if isinstance(obj, cls)), None)
    if own is None and isinstance(obj, (list, tuple)) and obj:
        own = next((cls for cls in LAYOUTS if isinstance(obj[0], cls)), None)
    if own is not None:
        if kind is not None and kind is not own:
            raise TypeError(f"obj: a {own.__name__} given with kind={kind.__name__}")
        array = to_array(obj)
        layout = LAYOUTS[own]
    else:
        if isinstance(obj, core.AffTransformation2 | core.OrientationResult):
            raise TypeError(f"obj: a {type(obj).__name__} cannot be drawn")
        try:
            shape = np.shape(obj) if not isinstance(obj, (str, bytes)) else ()
        except (ValueError, TypeError) as error:  # ragged nesting
            raise ValueError(f"obj: expected an array of rows; {error}") from None
        own = kind or next((cls for core_shape, cls in _DEFAULT_KIND.items()
                            if len(shape) > len(core_shape) > 1 or len(shape) >= len(core_shape) == 1
                            if shape[len(shape) - len(core_shape):] == core_shape), None)
        if own is None:
            raise ValueError(f"obj: an array of shape {shape} needs kind= to say what its rows are")
        layout = LAYOUTS[core.Point2 if own is Polygon2 else own]
        _, (array,) = broadcast(("obj", obj, layout))
    rows = array.reshape((-1,) + layout.core)
    # matplotlib cannot place a shape at an infinity, and NaN has no place.
    bad = np.flatnonzero(~np.isfinite(rows.reshape(len(rows), math.prod(layout.core))).all(axis=1))
    if len(bad):
        raise ValueError(f"obj[{bad[0]}]: {REFUSALS['non_finite']}")
    if own is core.Circle2 and (rows[:, 2] < 0).any():
        raise ValueError(f"obj[{np.flatnonzero(rows[:, 2] < 0)[0]}]: {REFUSALS['negative_squared_radius']}")
    return own, rows


def _points(ax: Any, rows: np.ndarray, style: dict[str, Any]) -> list[Any]:
    return ax.plot(rows[:, 0], rows[:, 1], **{"marker": "o", "linestyle": "none", **style})


def _arrows(ax: Any, rows: np.ndarray, style: dict[str, Any]) -> list[Any]:
    origin = np.zeros(len(rows))
    return [ax.quiver(origin, origin, rows[:, 0], rows[:, 1],
                      **{"angles": "xy", "scale_units": "xy", "scale": 1, **style})]


def _collection(ax: Any, collection: Any, autolim: bool = True) -> list[Any]:
    ax.add_collection(collection, autolim=autolim)
    return [collection]


def _segments(ax: Any, rows: np.ndarray, style: dict[str, Any]) -> list[Any]:
    from matplotlib.collections import LineCollection

    return _collection(ax, LineCollection(list(rows), **style))


def _closed_shapes(ax: Any, corners: np.ndarray | list[np.ndarray], style: dict[str, Any]) -> list[Any]:
    from matplotlib.collections import PolyCollection

    return _collection(ax, PolyCollection(list(corners), closed=True, **_outline(style)))


def _colour_values(values: ArrayLike, count: int, noun: str) -> np.ndarray:
    """values as one float per triangle or polygon."""
    try:
        array = np.asarray(values, dtype=np.float64)
    except (TypeError, ValueError):
        raise TypeError(f"values: expected numbers, one per {noun}, got {type(values).__name__}") from None
    if array.shape != (count,):
        raise ValueError(f"values: expected one value per {noun} ({count},), got shape {array.shape}")
    return array


def _coloured(vertex_sets: list[np.ndarray], values: np.ndarray, style: dict[str, Any]) -> Any:
    """The shapes filled by values through the colour map; edges in the
    style's colour (none unless given)."""
    from matplotlib.collections import PolyCollection

    fill = {key: value for key, value in style.items() if key not in ("color", "facecolor", "facecolors")}
    if "color" in style:
        fill.setdefault("edgecolor", style["color"])
    fill.setdefault("edgecolor", "none")
    return PolyCollection(vertex_sets, closed=True, array=values, **fill)


def _vertex_sets(polygons: list[Any] | tuple[Any, ...]) -> list[np.ndarray]:
    """Each item's vertices (k, 2) as floats, such as the cells of a diagram
    (a cell may have none)."""
    vertex_sets = []
    for i, polygon in enumerate(polygons):
        try:
            vertices = np.asarray(polygon, dtype=np.float64)
        except (TypeError, ValueError) as error:
            raise ValueError(f"obj[{i}]: expected the vertices (k, 2) of a polygon; {error}") from None
        if vertices.ndim != 2 or vertices.shape[1] != 2:
            raise ValueError(f"obj[{i}]: expected the vertices (k, 2) of a polygon, got shape {vertices.shape}")
        if not np.isfinite(vertices).all():
            raise ValueError(f"obj[{i}]: {REFUSALS['non_finite']}")
        vertex_sets.append(vertices)
    return vertex_sets


def _polygons(ax: Any, vertex_sets: list[np.ndarray], values: ArrayLike | None,
              style: dict[str, Any]) -> list[Any]:
    if values is None:
        artists = _closed_shapes(ax, vertex_sets, style)
    else:
        colours = _colour_values(values, len(vertex_sets), "polygon")
        artists = _collection(ax, _coloured(vertex_sets, colours, style))
    ax.autoscale_view()
    return artists


def _regions(ax: Any, items: list[Region | PolygonWithHoles2], values: ArrayLike | None,
             style: dict[str, Any]) -> list[Any]:
    """Each region or polygon with holes as one path of all its rings,
    outer rings counterclockwise and holes clockwise, so that the non-zero
    winding rule of the fill leaves the holes empty."""
    from matplotlib.collections import PathCollection
    from matplotlib.path import Path

    paths = []
    for item in items:
        polygons = item.rings() if isinstance(item, Region) else [[item.outer, *item.holes]]
        rings = []
        for polygon in polygons:
            for i, ring in enumerate(polygon):
                x, y = ring[:, 0], ring[:, 1]
                counterclockwise = float(np.dot(x, np.roll(y, -1)) - np.dot(np.roll(x, -1), y)) > 0
                rings.append(ring if counterclockwise == (i == 0) else ring[::-1])
        paths.append(Path.make_compound_path(*[Path(np.vstack((r, r[:1])), closed=True) for r in rings])
                     if rings else Path(np.empty((0, 2))))
    if values is None:
        collection = PathCollection(paths, **_outline(style))
    else:
        colours = _colour_values(values, len(paths), "region")
        fill = {key: value for key, value in style.items() if key not in ("color", "facecolor", "facecolors")}
        if "color" in style:
            fill.setdefault("edgecolor", style["color"])
        fill.setdefault("edgecolor", "none")
        collection = PathCollection(paths, array=colours, **fill)
    artists = _collection(ax, collection)
    ax.autoscale_view()
    return artists


_TRIANGULATIONS = (Delaunay, RegularTriangulation, ConstrainedDelaunay)


def _is_mesh(obj: Any) -> bool:
    """Whether obj is a pair (points (n, 2), triangles (m, 3) of integers)."""
    if not (isinstance(obj, tuple) and len(obj) == 2):
        return False
    triangles = obj[1]
    return (isinstance(triangles, np.ndarray) and triangles.dtype.kind in "iu" and triangles.ndim == 2
            and triangles.shape[1] == 3)


def _mesh_edges(triangles: np.ndarray) -> np.ndarray:
    """Every edge of the triangles once, as index pairs."""
    pairs = np.concatenate((triangles[:, [0, 1]], triangles[:, [1, 2]], triangles[:, [2, 0]]))
    return np.unique(np.sort(pairs, axis=1), axis=0)


def _triangulation(ax: Any, obj: Any, values: ArrayLike | None, style: dict[str, Any]) -> list[Any]:
    """A triangulation's or a mesh's edges, over its faces coloured by
    values, under its constrained edges."""
    from matplotlib.collections import LineCollection, PolyCollection

    if isinstance(obj, _TRIANGULATIONS):
        points, triangles, edges = obj.points[:, :2], obj.triangles, obj.edges
        constrained = obj.constrained_edges if isinstance(obj, ConstrainedDelaunay) else None
    else:
        points = _rows(obj[0], core.Point2)[1]
        triangles = obj[1]
        if len(triangles) and (triangles.min() < 0 or triangles.max() >= len(points)):
            raise ValueError(f"obj: a triangle names a point outside 0..{len(points) - 1}")
        edges, constrained = _mesh_edges(triangles), None
    gid = style.get("gid")
    line_style = {key: value for key, value in style.items() if key not in ("cmap", "norm")}
    artists = []
    if values is not None:
        colours = _colour_values(values, len(triangles), "triangle")
        faces = PolyCollection(list(points[triangles]), closed=True, array=colours, edgecolor="none",
                               **{key: style[key] for key in ("cmap", "norm", "alpha") if key in style})
        if gid is not None:
            faces.set_gid(f"{gid}-faces")
        artists += _collection(ax, faces)
    artists += _collection(ax, LineCollection(list(points[edges]), **line_style))
    if constrained is not None and len(constrained):
        width = 2.5 * style.get("linewidth", style.get("lw", _default_linewidth()))
        emphasized = {**line_style, "linewidth": width}
        emphasized.pop("lw", None)
        if gid is not None:
            emphasized["gid"] = f"{gid}-constrained"
        artists += _collection(ax, LineCollection(list(points[constrained]), **emphasized))
    ax.update_datalim(points)
    ax.autoscale_view()
    return artists


def _default_linewidth() -> float:
    import matplotlib

    return float(matplotlib.rcParams["lines.linewidth"])


def _boxes(ax: Any, rows: np.ndarray, style: dict[str, Any]) -> list[Any]:
    xmin, ymin, xmax, ymax = rows.T
    corners = np.stack([np.stack(c, axis=-1) for c in ((xmin, ymin), (xmax, ymin), (xmax, ymax), (xmin, ymax))],
                       axis=1)
    return _closed_shapes(ax, corners, style)


def _circles(ax: Any, rows: np.ndarray, style: dict[str, Any], centre_markers: bool = False) -> list[Any]:
    from matplotlib.collections import EllipseCollection

    diameters = 2 * np.sqrt(rows[:, 2])
    circles = EllipseCollection(diameters, diameters, np.zeros(len(rows)), units="xy", offsets=rows[:, :2],
                                offset_transform=ax.transData, **_outline(style))
    artists = _collection(ax, circles, autolim=False)
    # The collection's offsets alone would not take in the circles' extent.
    radius = diameters / 2
    ax.update_datalim(np.concatenate((rows[:, :2] - radius[:, None], rows[:, :2] + radius[:, None])))
    return artists


def _weighted_points(ax: Any, rows: np.ndarray, style: dict[str, Any]) -> list[Any]:
    power = np.column_stack((rows[:, :2], np.maximum(rows[:, 2], 0)))
    return _points(ax, rows[:, :2], style) + _circles(ax, power, style)


def _view(ax: Any) -> tuple[float, float, float, float]:
    ax.autoscale_view()
    (x0, x1), (y0, y1) = ax.get_xlim(), ax.get_ylim()
    return min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)


def _clipped(ax: Any, origins: np.ndarray, directions: np.ndarray, t_min: float,
             style: dict[str, Any]) -> list[Any]:
    """The parts within the view of origin + t·direction for t ≥ t_min
    (Liang and Barsky's clipping), drawn without widening the view."""
    from matplotlib.collections import LineCollection

    xmin, ymin, xmax, ymax = _view(ax)
    low = np.full(len(origins), t_min, dtype=float)
    high = np.full(len(origins), np.inf)
    with np.errstate(divide="ignore", invalid="ignore", over="ignore"):
        for axis, (lo, hi) in enumerate(((xmin, xmax), (ymin, ymax))):
            o, d = origins[:, axis], directions[:, axis]
            t1, t2 = (lo - o) / d, (hi - o) / d
            flat = d == 0
            outside = flat & ((o < lo) | (o > hi))
            low = np.where(flat, low, np.maximum(low, np.minimum(t1, t2)))
            high = np.where(flat, high, np.minimum(high, np.maximum(t1, t2)))
            high = np.where(outside, -np.inf, high)
        shown = low <= high
        starts = origins[shown] + low[shown, None] * directions[shown]
        ends = origins[shown] + high[shown, None] * directions[shown]
    return _collection(ax, LineCollection(list(np.stack((starts, ends), axis=1)), **style), autolim=False)


def _lines(ax: Any, rows: np.ndarray, style: dict[str, Any]) -> list[Any]:
    a, b, c = rows.T
    # A point of each line: where it meets the axis it is less parallel to.
    on_x = np.abs(a) >= np.abs(b)
    with np.errstate(divide="ignore", invalid="ignore"):
        origins = np.where(on_x[:, None], np.column_stack((-c / a, np.zeros_like(a))),
                           np.column_stack((np.zeros_like(b), -c / b)))
    return _clipped(ax, origins, np.column_stack((b, -a)), -np.inf, style)


def _rays(ax: Any, rows: np.ndarray, style: dict[str, Any]) -> list[Any]:
    return _clipped(ax, rows[:, 0], rows[:, 1] - rows[:, 0], 0.0, style)


_DRAW: dict[type, Callable[[Any, np.ndarray, dict[str, Any]], list[Any]]] = {
    core.Point2: _points,
    core.Vector2: _arrows,
    core.Direction2: _arrows,
    core.WeightedPoint2: _weighted_points,
    core.Segment2: _segments,
    core.Line2: _lines,
    core.Ray2: _rays,
    core.Triangle2: _closed_shapes,
    core.Circle2: _circles,
    core.IsoRectangle2: _boxes,
    core.Bbox2: _boxes,
}
