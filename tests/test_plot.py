"""tarvelo.plot on matplotlib's non-interactive Agg backend: every kind of
object and array drawn once, lines and rays clipped to the view,
triangulations, meshes and cells with their colours by value, refusals;
and the ImportError that names the extra to install when matplotlib is
missing."""

import subprocess
import sys

import matplotlib
import numpy as np
import pytest
import tarvelo
from tarvelo import (
    Bbox2, Circle2, Direction2, IsoRectangle2, Line2, Point2, Polygon2, Ray2, Segment2, Triangle2, Vector2,
    WeightedPoint2,
)

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

P, Q, R = Point2(0, 0), Point2(4, 1), Point2(1, 3)
ROWS = np.array([[0.0, 0.0], [4.0, 1.0], [1.0, 3.0], [2.0, 2.0]])

# (what to draw, kind=, the number of shapes it makes)
DRAWABLE = {
    "Point2": (P, None, 1),
    "points": (ROWS, None, 4),
    "Vector2": (Vector2(1, 2), None, 1),
    "directions": (ROWS, Direction2, 4),
    "WeightedPoint2": (WeightedPoint2(Q, 2.0), None, 1),
    "Segment2": (Segment2(P, Q), None, 1),
    "segments": (np.stack((ROWS, ROWS[::-1]), axis=1), None, 4),
    "list of Segment2": ([Segment2(P, Q), Segment2(Q, R)], None, 2),
    "Triangle2": (Triangle2(P, Q, R), None, 1),
    "triangles": (ROWS[:3][np.newaxis].repeat(2, axis=0), None, 2),
    "Circle2": (Circle2(R, 2.0), None, 1),
    "circles": (np.array([[0, 0, 1, 1], [2, 2, 4, -1]]), Circle2, 2),
    "IsoRectangle2": (IsoRectangle2(P, Q), None, 1),
    "Bbox2": (Bbox2(-1, -1, 2, 0.5), None, 1),
    "boxes": (np.array([[0, 0, 1, 1], [2, 2, 3, 4]]), Bbox2, 2),
    "Polygon2": (Polygon2(ROWS[[0, 1, 3, 2]]), None, 1),
    "list of Polygon2": ([Polygon2(ROWS[[0, 1, 3, 2]]), Polygon2(ROWS[:3] + 5)], None, 2),
    "hull": (tarvelo.convex_hull(ROWS), Polygon2, 1),
}


@pytest.fixture
def ax():
    figure, axes = plt.subplots()
    yield axes
    plt.close(figure)


def shapes_in(artist):
    """How many shapes an artist holds: points of a marker line, paths of a
    collection, one for a patch."""
    if isinstance(artist, matplotlib.lines.Line2D):
        return len(artist.get_xdata())
    if isinstance(artist, matplotlib.quiver.Quiver):
        return len(artist.U)
    if isinstance(artist, matplotlib.collections.Collection):
        return len(artist.get_offsets()) if isinstance(artist, matplotlib.collections.EllipseCollection) else len(
            artist.get_paths())
    return 1


@pytest.mark.parametrize("name", DRAWABLE)
def test_each_kind_is_drawn(ax, name):
    obj, kind, count = DRAWABLE[name]
    artists = tarvelo.plot(obj, ax, kind=kind, color="tab:red")
    assert artists and all(a.axes is ax for a in artists)
    assert shapes_in(artists[0]) == count
    ax.figure.canvas.draw()  # the backend renders them without error


def test_view_takes_in_the_shapes(ax):
    tarvelo.plot(Circle2(Point2(10, 10), 4.0), ax)
    tarvelo.plot(Polygon2([(-3, 0), (0, -2), (1, 1)]), ax)
    (x0, x1), (y0, y1) = ax.get_xlim(), ax.get_ylim()
    assert x0 <= -3 and x1 >= 12 and y0 <= -2 and y1 >= 12


@pytest.mark.parametrize("obj, kind, on_the_line", [
    (Line2(1, -2, 0.5), None, lambda x, y: x - 2 * y + 0.5),
    (Line2(0, 1, -0.5), None, lambda x, y: y - 0.5),  # horizontal
    (np.array([[1.0, 0.0, -1.5]]), None, lambda x, y: x - 1.5),  # vertical, as an array
    (Ray2(Point2(1, 1), Point2(2, 1.5)), None, lambda x, y: (x - 1) * 0.5 - (y - 1)),
    (np.array([[[1.0, 1.0], [0.0, 0.0]]]), Ray2, lambda x, y: x - y),
])
def test_lines_and_rays_are_clipped_to_the_view(ax, obj, kind, on_the_line):
    tarvelo.plot(Bbox2(-2, -1, 3, 2), ax)
    view = ax.get_xlim(), ax.get_ylim()
    (segment,) = tarvelo.plot(obj, ax, kind=kind)[0].get_segments()
    assert (ax.get_xlim(), ax.get_ylim()) == view  # the line does not widen the view
    (x0, x1), (y0, y1) = view
    for x, y in segment:
        assert x0 - 1e-9 <= x <= x1 + 1e-9 and y0 - 1e-9 <= y <= y1 + 1e-9
        assert on_the_line(x, y) == pytest.approx(0, abs=1e-9)
    # A line ends on the view's border at both ends, a ray at one (the other
    # is its source, inside the view).
    on_border = [min(abs(x - x0), abs(x - x1), abs(y - y0), abs(y - y1)) < 1e-9 for x, y in segment]
    assert sum(on_border) == (1 if kind is Ray2 or isinstance(obj, Ray2) else 2)


def test_a_line_outside_the_view_draws_nothing(ax):
    tarvelo.plot(Bbox2(0, 0, 1, 1), ax)
    assert len(tarvelo.plot(Line2(0, 1, -50), ax)[0].get_segments()) == 0


@pytest.mark.parametrize("obj, kind, error, text", [
    (tarvelo.AffTransformation2(), None, TypeError, "AffTransformation2 cannot be drawn"),
    (np.zeros((3, 4)), None, ValueError, r"array of shape \(3, 4\) needs kind="),
    (np.zeros((3, 5)), None, ValueError, r"array of shape \(3, 5\) needs kind="),
    (np.zeros((3, 2)), int, TypeError, "kind: expected a kernel class"),
    (Point2(0, 0), Segment2, TypeError, "a Point2 given with kind=Segment2"),
    (np.zeros((3, 2)), np.zeros(2), TypeError, "kind: expected a kernel class"),
    ([[0, 0], [1]], None, ValueError, "obj: expected an array of rows"),
    (np.array([[0, 0], [1, np.nan]]), None, ValueError, r"obj\[1\]: NaN or infinite value"),
    (Line2(np.inf, 1, 0), None, ValueError, r"obj\[0\]: NaN or infinite value"),
    (np.array([[0, 0, -1, 1]]), Circle2, ValueError, r"obj\[0\]: negative squared radius"),
])
def test_refusals(ax, obj, kind, error, text):
    with pytest.raises(error, match=text):
        tarvelo.plot(obj, ax, kind=kind)


def test_ax_must_be_axes():
    with pytest.raises(TypeError, match="ax: expected a matplotlib Axes, got Point2"):
        tarvelo.plot(P, P)


def test_without_matplotlib_the_call_says_what_to_install():
    program = (
        "import sys; sys.modules['matplotlib'] = None\n"
        "import tarvelo\n"  # the package itself imports without matplotlib
        "try:\n"
        "    tarvelo.plot(tarvelo.Point2(0, 0))\n"
        "except ImportError as error:\n"
        "    print(error)\n"
    )
    done = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert 'pip install "tarvelo_core[plot]"' in done.stdout


def test_shapes_are_outlines_unless_given_a_face_colour(ax):
    triangle = Triangle2(P, Q, R)
    (outline,) = tarvelo.plot(triangle, ax, color="red")
    assert len(outline.get_facecolor()) == 0  # "none"
    assert tuple(outline.get_edgecolor()[0]) == matplotlib.colors.to_rgba("red")
    (filled,) = tarvelo.plot(triangle, ax, facecolor="blue")
    assert tuple(filled.get_facecolor()[0]) == matplotlib.colors.to_rgba("blue")


# ---- Triangulations, meshes and cells --------------------------------------

SITES = np.array([[0.0, 0.0], [4.0, 0.0], [4.0, 3.0], [0.0, 3.0], [1.5, 1.0], [2.5, 2.0]])
SQUARE = np.array([[0.0, 0.0], [6.0, 0.0], [6.0, 6.0], [0.0, 6.0]])
SQUARE_HOLE = np.array([[2.0, 2.0], [2.0, 4.0], [4.0, 4.0], [4.0, 2.0]])


def drawn_segments(collection):
    """A LineCollection's segments as a set of endpoint pairs, each pair sorted."""
    return {tuple(sorted(map(tuple, segment.tolist()))) for segment in collection.get_segments()}


def point_pairs(points, pairs):
    return {tuple(sorted((tuple(points[i].tolist()), tuple(points[j].tolist())))) for i, j in pairs}


TRIANGULATIONS = {
    "Delaunay": lambda: tarvelo.Delaunay(SITES),
    "Delaunay of points on a line": lambda: tarvelo.Delaunay([[0, 0], [2, 1.5], [4, 3], [2, 1.5]]),
    "RegularTriangulation": lambda: tarvelo.RegularTriangulation(np.column_stack((SITES, [0, 1, 0, 2, 0.5, 0]))),
    "ConstrainedDelaunay": lambda: tarvelo.ConstrainedDelaunay(SITES, [[0, 2], [4, 5]]),
}


@pytest.mark.parametrize("name", TRIANGULATIONS)
def test_triangulation_is_drawn_as_its_edges(ax, name):
    triangulation = TRIANGULATIONS[name]()
    artists = tarvelo.plot(triangulation, ax, color="tab:red", linewidth=0.5, gid="t")
    points = triangulation.points[:, :2]
    assert drawn_segments(artists[0]) == point_pairs(points, triangulation.edges)
    assert artists[0].get_gid() == "t" and artists[0].get_linewidth()[0] == 0.5
    if name == "ConstrainedDelaunay":
        constrained = artists[1]
        assert drawn_segments(constrained) == point_pairs(points, triangulation.constrained_edges)
        assert constrained.get_gid() == "t-constrained" and constrained.get_linewidth()[0] == 1.25
    else:
        assert len(artists) == 1
    (x0, x1), (y0, y1) = ax.get_xlim(), ax.get_ylim()
    assert x0 <= 0 and x1 >= 4 and y0 <= 0 and y1 >= 3
    ax.figure.canvas.draw()


def test_values_colour_the_triangles_under_the_edges(ax):
    points, triangles = tarvelo.triangulate_polygon(SQUARE, [SQUARE_HOLE])
    values = np.arange(len(triangles), dtype=float)
    faces, edges = tarvelo.plot((points, triangles), ax, values=values, cmap="viridis", gid="m")
    assert [path.vertices[:3].tolist() for path in faces.get_paths()] == points[triangles].tolist()
    assert faces.get_array().tolist() == values.tolist() and faces.get_cmap().name == "viridis"
    assert faces.get_gid() == "m-faces" and edges.get_gid() == "m"
    # A mesh's edges are each triangle side once: 8 on the rings, the rest shared by two triangles.
    assert len(edges.get_segments()) == (3 * len(triangles) + 8) // 2
    ax.figure.canvas.draw()


def test_cells_are_polygons_of_any_size(ax):
    cells = tarvelo.Delaunay(SITES).voronoi_cells((-1, -1, 5, 4))
    assert len({len(cell) for cell in cells}) > 1  # a ragged list
    (outlines,) = tarvelo.plot(cells, ax, kind=Polygon2, edgecolor="black")
    assert [len(path.vertices) for path in outlines.get_paths()] == [len(cell) + 1 for cell in cells]  # closed
    (filled,) = tarvelo.plot(cells + [np.empty((0, 2))], ax, kind=Polygon2, values=np.arange(len(cells) + 1))
    assert filled.get_array().tolist() == list(range(len(cells) + 1))
    ax.figure.canvas.draw()


@pytest.mark.parametrize("obj, kwargs, error, text", [
    (lambda: tarvelo.Delaunay(SITES), {"values": [1.0, 2.0]}, ValueError,
     r"values: expected one value per triangle \(\d+,\), got shape \(2,\)"),
    (lambda: tarvelo.Delaunay(SITES), {"kind": Polygon2}, TypeError, "drawn without kind="),
    (lambda: (SITES, np.array([[0, 1, 6]])), {}, ValueError, r"a triangle names a point outside 0\.\.5"),
    (lambda: (SITES, np.array([[0, 1, -1]])), {}, ValueError, r"a triangle names a point outside 0\.\.5"),
    (lambda: [SITES, SITES[:, :1]], {"kind": Polygon2}, ValueError, r"obj\[1\]: expected the vertices \(k, 2\)"),
    (lambda: [SITES, np.array([[0, 0], [np.inf, 1], [1, 1]])], {"kind": Polygon2}, ValueError,
     r"obj\[1\]: NaN or infinite value"),
    (lambda: [SITES], {"kind": Polygon2, "values": ["a"]}, TypeError, "values: expected numbers, one per polygon"),
    (lambda: SITES, {"values": np.zeros(6)}, TypeError, "only triangulations, meshes and polygons"),
])
def test_triangulation_refusals(ax, obj, kwargs, error, text):
    with pytest.raises(error, match=text):
        tarvelo.plot(obj(), ax, **kwargs)


def test_regions_are_drawn_with_their_holes_as_holes(ax):
    from matplotlib.path import Path

    square = np.array([(0.0, 0.0), (4.0, 0.0), (4.0, 4.0), (0.0, 4.0)])
    hole = np.array([(1.0, 1.0), (1.0, 2.0), (2.0, 2.0), (2.0, 1.0)])  # given counterclockwise
    donut = tarvelo.PolygonWithHoles2(square, [hole[::-1]])
    region = tarvelo.Region(donut) | tarvelo.Region(square + 10)
    (drawn,) = tarvelo.plot([region, donut], ax, values=[1.0, 2.0], gid="regions")
    paths = drawn.get_paths()
    assert len(paths) == 2 and drawn.get_gid() == "regions" and list(drawn.get_array()) == [1.0, 2.0]
    # Three rings in the region, two in the polygon, each outer ring
    # counterclockwise and each hole clockwise, so that the non-zero fill
    # leaves the holes empty.
    assert [list(p.codes).count(Path.MOVETO) for p in paths] == [3, 2]

    def signed_area(ring):
        x, y = ring[:, 0], ring[:, 1]
        return float(np.dot(x, np.roll(y, -1)) - np.dot(np.roll(x, -1), y)) / 2

    areas = [sorted(signed_area(ring) for ring in p.to_polygons()) for p in paths]
    assert areas == [[-1.0, 16.0, 16.0], [-1.0, 16.0]]
    with pytest.raises(ValueError, match=r"values: expected one value per region \(2,\)"):
        tarvelo.plot([region, donut], ax, values=[1.0])
