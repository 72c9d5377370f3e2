"""Every operation, called many times, keeps the reference counts of its
arguments and the amount of live memory as they were: on its normal path, with
arguments that need converting, and on each way of failing (a mismatch, a
blank instance, a conversion that raises, the dilation's own errors).

Live Python objects are counted by the interpreter's allocated blocks, and the
C++ values (and the shared transformation maps) by the C heap's allocated
bytes, since they come from operator new rather than from Python."""

import ctypes
import gc
import math
import sys
from operator import attrgetter

import numpy as np
import pytest
import tarvelo
from surface import ARRAY_CALLS, OPERATIONS, argument_lists
from tarvelo_core import (
    AffTransformation2, Bbox2, Circle2, Direction2, IsoRectangle2, Line2, Point2, Segment2, Triangle2,
    Vector2, WeightedPoint2,
)

CALLS = 2000


class MallInfo2(ctypes.Structure):
    _fields_ = [(name, ctypes.c_size_t) for name in (
        "arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks", "uordblks", "fordblks", "keepcost")]


_libc = ctypes.CDLL(None)
_libc.mallinfo2.restype = MallInfo2


def heap_bytes():
    return _libc.mallinfo2().uordblks


def call_quietly(op, args):
    try:
        op.target(*args)
    except (TypeError, ValueError, OverflowError):
        pass


def assert_no_leak(op, args):
    call_quietly(op, args)  # caches and interned names settle on the first call
    refs = [sys.getrefcount(a) for a in args]
    blocks, heap = sys.getallocatedblocks(), heap_bytes()
    for _ in range(CALLS):
        call_quietly(op, args)
    assert [sys.getrefcount(a) for a in args] == refs, (op.label, args)
    # A leak of anything per call grows these by CALLS or more.
    assert sys.getallocatedblocks() - blocks < CALLS // 10, (op.label, args)
    assert heap_bytes() - heap < CALLS, (op.label, args)


@pytest.mark.parametrize("op", [op for op in OPERATIONS if op.overloads], ids=lambda op: op.label)
def test_repeated_calls_keep_references_and_memory(op):
    for args in argument_lists(op):
        assert_no_leak(op, args)


@pytest.mark.parametrize("box, dist", [(Bbox2(0, 0, math.inf, 1), 1), (Bbox2(0, 0, 1, 1.7976931348623157e308), 1),
                                       (Bbox2(0, 0, 1, 2**1023), 2)])
def test_dilation_errors_keep_references_and_memory(box, dist):
    op = next(op for op in OPERATIONS if op.label == "Bbox2.dilate")
    with pytest.raises((ValueError, OverflowError)):
        op.target(Bbox2(box.xmin, box.ymin, box.xmax, box.ymax), dist)
    assert_no_leak(op, [box, dist])


def test_shared_transformation_maps_are_released():
    # Products, inverses and copies share maps by count; a count that never
    # reaches zero keeps every map alive.
    t = AffTransformation2(1, 2, 3, 4, 5, 6)
    u = AffTransformation2(Line2(1, 1, 0))
    maps = [shape.transform for shape in (
        Point2(1, 2), Vector2(1, 2), Direction2(1, 2), Line2(1, 2, 3), Segment2(Point2(0, 0), Point2(1, 1)),
        Triangle2(Point2(0, 0), Point2(1, 0), Point2(0, 1)), IsoRectangle2(Point2(0, 0), Point2(1, 1)),
        WeightedPoint2(Point2(1, 1), 2.0))] + [Circle2(Point2(0, 0), 1.0).orthogonal_transform]

    def work():
        for _ in range(CALLS):
            v = (t * u).inverse() * t
            for apply in maps:
                apply(v)

    work()
    refs, blocks, heap = sys.getrefcount(t), sys.getallocatedblocks(), heap_bytes()
    work()
    assert sys.getrefcount(t) == refs
    assert sys.getallocatedblocks() - blocks < CALLS // 10
    assert heap_bytes() - heap < CALLS


def least_growth(call, windows=3):
    """The least growth of live blocks and of heap bytes over a few windows
    of calls. A leak grows both in every window; numpy keeps a few small
    objects now and then on the error path of a broadcast that fails (some
    tens in one window of the whole suite, none in the next), and the
    interpreter's free lists fill once."""
    gc.collect()
    blocks, heap = [], []
    for _ in range(windows):
        before = sys.getallocatedblocks(), heap_bytes()
        for _ in range(CALLS // 4):
            call()
        blocks.append(sys.getallocatedblocks() - before[0])
        heap.append(heap_bytes() - before[1])
    return min(blocks), min(heap)


BAD_ARRAY_CALLS = [
    ("orientation", (np.zeros((3, 3)), np.zeros(2), np.zeros(2)), {}),
    ("orientation", (np.zeros((3, 2)), np.zeros((4, 2)), np.zeros(2)), {}),
    ("bounded_side", (np.zeros((2, 4)), np.zeros(2)), {}),
    ("to_array", ([Point2(0, 0), Vector2(0, 0)],), {}),
    ("to_array", ([Point2.__new__(Point2)],), {}),
    ("points", ([[1.0], [2.0, 3.0]],), {}),
    ("convex_hull", (np.array([[0.0, 1.0], [np.nan, 0.0]]),), {}),
    ("polyline_squared_distance", (np.array([[0.0, 1.0], [np.nan, 0.0]]), np.zeros((3, 2))), {}),
    ("polyline_squared_distance", (np.zeros((3, 2)), np.array([[0.0, 1.0], [np.inf, 0.0]])), {}),
    ("intersection", (np.zeros((3, 3, 2)), np.ones((3, 3, 2))), {}),
    ("overlap_area", (np.zeros((3, 3, 2)), np.zeros((3, 2, 2))), {}),
]


@pytest.mark.parametrize("name, args, kwargs", ARRAY_CALLS + BAD_ARRAY_CALLS,
                         ids=lambda x: x if isinstance(x, str) else "")
def test_repeated_array_calls_keep_references_and_memory(name, args, kwargs):
    function = attrgetter(name)(tarvelo)

    def call():
        try:
            function(*args, **kwargs)
        except (TypeError, ValueError):
            pass

    for _ in range(CALLS // 4):  # the interpreter specialises the calling code over the first few hundred
        call()
    refs = [sys.getrefcount(a) for a in args]
    blocks, heap = least_growth(call)
    assert [sys.getrefcount(a) for a in args] == refs
    assert blocks < CALLS // 40
    assert heap < CALLS


def polygon_round(vertices, points, bow_tie):
    """A polygon made, asked everything and dropped; and the refusals."""
    polygon = tarvelo.Polygon2(vertices)
    polygon.area(), polygon.is_convex(), polygon.orientation(), polygon.bbox(), polygon.vertices()
    polygon.bounded_side(points), polygon.oriented_side(Point2(0.1, 0.2)), polygon == polygon
    for refused in (lambda: bow_tie.bounded_side(points), lambda: polygon.bounded_side(np.array([np.nan, 0.0])),
                    lambda: tarvelo.Polygon2(np.array([[0.0, 0.0], [1.0, 0.0], [np.inf, 1.0]]))):
        try:
            refused()
        except ValueError:
            pass


def test_polygons_keep_references_and_memory():
    # Each round builds a polygon, its simplicity answer and its slab index
    # anew, and frees them.
    angles = np.linspace(0, 2 * np.pi, 40, endpoint=False)
    args = (np.column_stack((np.cos(angles), np.sin(angles))), np.random.default_rng(3).normal(size=(50, 2)),
            tarvelo.Polygon2([(0, 0), (1, 1), (1, 0), (0, 1)]))
    polygon_round(*args)
    refs = [sys.getrefcount(a) for a in args]
    blocks, heap = sys.getallocatedblocks(), heap_bytes()
    for _ in range(CALLS // 4):
        polygon_round(*args)
    assert [sys.getrefcount(a) for a in args] == refs
    assert sys.getallocatedblocks() - blocks < CALLS // 40
    assert heap_bytes() - heap < CALLS


def triangulation_round(rows, weighted, queries):
    """Triangulations made, asked everything and dropped; and the refusals."""
    t = tarvelo.Delaunay(rows)
    t.triangles, t.neighbors, t.edges, t.hull, t.first_index, t.points
    t.locate(queries), t.nearest(queries), t.voronoi_cells(), t.insert(queries[:3])
    r = tarvelo.RegularTriangulation(weighted)
    r.triangles, r.hidden, r.locate(queries), r.power_cells()
    for refused in (lambda: tarvelo.Delaunay(np.array([[0.0, 0.0], [np.nan, 1.0]])),
                    lambda: t.locate(np.array([np.inf, 0.0])), lambda: t.insert([[np.nan, 0.0]]),
                    lambda: t.voronoi_cells((0, 0, 0, 0)),
                    lambda: tarvelo.RegularTriangulation(np.array([[0.0, 0.0, np.nan]]))):
        try:
            refused()
        except ValueError:
            pass


def test_triangulations_keep_references_and_memory():
    rng = np.random.default_rng(4)
    args = (rng.random((40, 2)), np.column_stack((rng.random((30, 2)), rng.uniform(0, 0.01, 30))),
            rng.random((50, 2)))
    for _ in range(CALLS // 8):  # the interpreter specialises the calling code over the first few hundred
        triangulation_round(*args)
    refs = [sys.getrefcount(a) for a in args]
    blocks, heap = sys.getallocatedblocks(), heap_bytes()
    for _ in range(CALLS // 8):
        triangulation_round(*args)
    assert [sys.getrefcount(a) for a in args] == refs
    assert sys.getallocatedblocks() - blocks < CALLS // 40
    assert heap_bytes() - heap < CALLS


def constrained_round(points, segments, outer, holes):
    """A constrained triangulation (with crossings), a polygon's triangles
    and a mesh made and dropped; and their refusals, native and Python."""
    tarvelo.ConstrainedDelaunay(points, segments, rings=[outer])
    tarvelo.triangulate_polygon(outer, holes)
    tarvelo.mesh(outer, holes, min_angle=20.0, max_area=0.05, seeds=[(5.0, 5.0)])
    for refused in (lambda: tarvelo.ConstrainedDelaunay(np.array([[0.0, 0.0], [np.nan, 1.0]])),
                    lambda: tarvelo.ConstrainedDelaunay(points, [[0, len(points)]]),
                    lambda: tarvelo.triangulate_polygon(outer, [[(0.1, 0.1), (0.4, 0.4), (0.4, 0.1), (0.1, 0.4)]]),
                    lambda: tarvelo.mesh(outer, min_angle=45.0)):
        try:
            refused()
        except ValueError:
            pass


def test_constrained_triangulations_keep_references_and_memory():
    rng = np.random.default_rng(5)
    points = rng.uniform(-1, 1, (40, 2))
    args = (points, np.arange(40).reshape(-1, 2), np.array([(-1.5, -1.5), (1.5, -1.5), (1.5, 1.5), (-1.5, 1.5)]),
            [np.array([(-0.5, -0.5), (0.5, -0.5), (0.0, 0.5)])])
    # The interpreter's free lists of small objects fill over the first rounds.
    for _ in range(20):
        constrained_round(*args)
    refs = [sys.getrefcount(a) for a in args]
    blocks, heap = sys.getallocatedblocks(), heap_bytes()
    for _ in range(CALLS // 10):
        constrained_round(*args)
    assert [sys.getrefcount(a) for a in args] == refs
    assert sys.getallocatedblocks() - blocks < CALLS // 40
    assert heap_bytes() - heap < CALLS


def spatial_round(segments, points, queries):
    """The many-against-many queries made and dropped; and their refusals,
    native and Python."""
    tarvelo.intersecting_pairs(segments), tarvelo.intersecting_pairs(segments, points, boxes_only=True)
    tarvelo.crossings(segments), tarvelo.any_crossing(segments)
    index = tarvelo.PointIndex(points)
    index.query(queries, 3), index.within_distance(queries, 0.2), index.within_box([[0, 0, 0.5, 0.5]])
    for refused in (lambda: tarvelo.intersecting_pairs(np.array([[[0.0, 0.0], [np.nan, 1.0]]])),
                    lambda: tarvelo.crossings(np.array([[[0.0, 0.0], [np.inf, 1.0]]])),
                    lambda: tarvelo.any_crossing(np.zeros((2, 2, 2))),
                    lambda: tarvelo.PointIndex([[0.0, np.nan]]), lambda: index.query([[np.nan, 0.0]], 2),
                    lambda: index.within_distance(queries, -1.0), lambda: index.within_box([[1.0, 0.0, 0.0, 1.0]])):
        try:
            refused()
        except ValueError:
            pass


def region_round(square, triangles, points, bad_hole):
    """Regions made, operated on, asked everything, exported and dropped;
    and the refusals, native and Python."""
    a, b = tarvelo.Region(square), tarvelo.Region(triangles)
    a & b, a | b, a - b, a.complement((-1, -1, 5, 5)), a.transform(tarvelo.AffTransformation2(2.0))
    r = a ^ b
    r.area(), r.bbox(), r.locate(points), r.polygons(), r == a, r.do_intersect(b)
    tarvelo.union_all(triangles), tarvelo.overlay_pairs(triangles, square)
    tarvelo.to_ragged_array([a ^ b])
    for refused in (lambda: tarvelo.PolygonWithHoles2(square, [bad_hole]), lambda: a.locate([[np.nan, 0.0]]),
                    lambda: tarvelo.Region([(0.0, 0.0), (1.0, 1.0), (1.0, 0.0), (0.0, 1.0)]),
                    lambda: tarvelo.Region(np.array([(0.0, 0.0), (np.inf, 1.0), (1.0, 1.0)]))):
        try:
            refused()
        except ValueError:
            pass


def test_spatial_queries_keep_references_and_memory():
    rng = np.random.default_rng(6)
    starts = rng.random((60, 2))
    args = (np.stack([starts, starts + rng.normal(scale=0.3, size=(60, 2))], axis=1), rng.random((80, 2)),
            rng.random((30, 2)))
    for _ in range(CALLS // 8):  # the interpreter specialises the calling code over the first few hundred
        spatial_round(*args)
    refs = [sys.getrefcount(a) for a in args]
    blocks, heap = sys.getallocatedblocks(), heap_bytes()
    for _ in range(CALLS // 8):
        spatial_round(*args)
    assert [sys.getrefcount(a) for a in args] == refs
    assert sys.getallocatedblocks() - blocks < CALLS // 40
    assert heap_bytes() - heap < CALLS


def test_regions_keep_references_and_memory():
    rng = np.random.default_rng(6)
    triangles = rng.uniform(0, 4, (12, 3, 2))
    triangles[:, 2] = triangles[:, 0] + rng.uniform(0.1, 1, (12, 2))
    triangles[:, 1] = triangles[:, 0] + (0.5, -0.3)
    args = (np.array([(0.0, 0.0), (4.0, 0.0), (4.0, 4.0), (0.0, 4.0)]), triangles, rng.uniform(0, 4, (30, 2)),
            np.array([(3.0, 3.0), (5.0, 3.0), (5.0, 5.0)]))
    # Caches of the libraries fill over the first few hundred rounds, now
    # and then by a few kB after that (the heap grew by 73 kB over the first
    # hundred rounds, by less than 1 kB over each of the next four, then not
    # at all): a leak grows the heap in every window of rounds, a cache in
    # some.
    for _ in range(CALLS // 5):
        region_round(*args)
    refs = [sys.getrefcount(a) for a in args]
    blocks = sys.getallocatedblocks()
    growth = []
    for _ in range(4):
        heap = heap_bytes()
        for _ in range(CALLS // 40):
            region_round(*args)
        growth.append(heap_bytes() - heap)
    assert [sys.getrefcount(a) for a in args] == refs
    assert sys.getallocatedblocks() - blocks < CALLS // 40
    assert min(growth) < CALLS // 2, growth
