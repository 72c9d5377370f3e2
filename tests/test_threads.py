"""Python threads using the module at once: every operation on shared objects
gives in each thread what it gives in one, and so does every array function
of tarvelo, whose loops run without the GIL; and the rounding mode that
`Circle2.bbox` switches around its own operations never reaches any float
arithmetic outside it, in its own thread or another."""

import math
import sys
import threading
from operator import attrgetter

import numpy as np
import pytest
import tarvelo
from surface import ARRAY_CALLS, MUTATING, OPERATIONS, argument_lists
from tarvelo_core import Circle2, Point2

THREADS = 4


@pytest.fixture
def frequent_switches():
    # Hand the interpreter lock over as often as it allows, so that threads
    # interleave between almost every pair of calls.
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-6)
    yield
    sys.setswitchinterval(interval)


def run_together(work, count=THREADS):
    """Runs work(i) in `count` threads started at once; returns their results."""
    start = threading.Barrier(count)
    results = [None] * count

    def run(i):
        start.wait()
        results[i] = work(i)

    threads = [threading.Thread(target=run, args=(i,)) for i in range(count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return results


def outcome(op, args):
    """What a call gives, as text that tells apart every double (signed zeros
    included) and every exception."""
    try:
        result = op.target(*args)
    except Exception as error:  # noqa: BLE001 - the outcome is compared, not judged
        return f"{type(error).__name__}: {error}"
    if hasattr(result, "__next__"):
        result = list(result)
    return repr(result)


# Every operation that changes nothing, with shared arguments: plain,
# converted and refused.
SHARED_CALLS = [(op, args) for op in OPERATIONS if op.overloads and (op.owner, op.name) not in MUTATING
                for args in argument_lists(op)]


def test_threads_calling_every_operation_on_shared_objects_agree_with_one(frequent_switches):
    expected = [outcome(op, args) for op, args in SHARED_CALLS]
    results = run_together(lambda i: [[outcome(op, args) for op, args in SHARED_CALLS] for _ in range(3)])
    for runs in results:
        for run in runs:
            assert run == expected


TINY_STEP = 2.0**-60  # below half an ulp of 1.0: rounding to nearest drops it, directed rounding does not


def nearest_arithmetic_holds(one, tiny, two):
    """Float operations whose results differ between round-to-nearest and
    every directed rounding mode."""
    return (one + tiny == 1.0 and one - tiny == 1.0 and -one - tiny == -1.0
            and math.sqrt(two) == 1.4142135623730951 and one / 3.0 == 0.3333333333333333)


def test_circle_box_leaves_every_threads_rounding_to_nearest(frequent_switches):
    circle = Circle2(Point2(0.1, 0.3), 2.0)
    box = circle.bbox()
    expected = (box.xmin, box.ymin, box.xmax, box.ymax)
    # Directed rounding really shows: the box is wider than with bounds rounded to nearest.
    assert expected[0] < 0.1 - math.sqrt(2.0) and expected[2] >= 0.1 + math.sqrt(2.0)

    def boxes(_):
        for _ in range(20000):
            b = circle.bbox()
            if (b.xmin, b.ymin, b.xmax, b.ymax) != expected:
                return "box changed"
            if not nearest_arithmetic_holds(1.0, TINY_STEP, 2.0):
                return "rounding mode left changed in the thread of bbox"
        return "ok"

    def arithmetic(_):
        for _ in range(100000):
            if not nearest_arithmetic_holds(1.0, TINY_STEP, 2.0):
                return "rounding mode changed in another thread"
        return "ok"

    assert run_together(lambda i: (boxes if i % 2 else arithmetic)(i)) == ["ok"] * THREADS


def array_outcome(name, args, kwargs):
    """An array function's result as bytes (or text), so that results compare exactly."""
    return exact_outcome(attrgetter(name)(tarvelo)(*args, **kwargs))


def exact_outcome(result):
    if isinstance(result, np.ndarray):
        return result.dtype.str, result.shape, result.tobytes()
    if isinstance(result, tuple):  # intersection's (points, kind)
        return tuple(map(exact_outcome, result))
    return repr(result)


def test_threads_running_the_array_loops_at_once_agree_with_one():
    # Rows enough that each loop runs without the GIL, so the loops of
    # different threads overlap on the same shared inputs.
    expected = [array_outcome(*call) for call in ARRAY_CALLS]
    results = run_together(lambda i: [[array_outcome(*call) for call in ARRAY_CALLS[i:] + ARRAY_CALLS[:i]]
                                      for _ in range(3)])
    for i, runs in enumerate(results):
        for run in runs:
            assert run == expected[i:] + expected[:i]


def test_threads_querying_one_triangulation_at_once_agree_with_one():
    # Enough queries that each call runs without the GIL; the cells and the
    # arrays are asked at the same time.
    rng = np.random.default_rng(8)
    shared = tarvelo.Delaunay(rng.random((2000, 2)))
    regular = tarvelo.RegularTriangulation(np.column_stack((rng.random((300, 2)), rng.uniform(0, 0.01, 300))))
    queries = rng.uniform(-0.1, 1.1, (20000, 2))
    calls = [lambda: shared.locate(queries), lambda: shared.nearest(queries), lambda: shared.voronoi_cells()[::97],
             lambda: regular.locate(queries), lambda: regular.power_cells()[::13],
             lambda: tarvelo.Delaunay(shared.points).triangles]

    def outcome(call):
        result = call()
        return [a.tobytes() for a in result] if isinstance(result, list) else result.tobytes()

    expected = [outcome(call) for call in calls]
    results = run_together(lambda i: [[outcome(call) for call in calls[i:] + calls[:i]] for _ in range(2)])
    for i, runs in enumerate(results):
        for run in runs:
            assert run == expected[i:] + expected[:i]


def test_queries_while_another_thread_inserts_see_a_whole_triangulation():
    rng = np.random.default_rng(9)
    shared = tarvelo.Delaunay(rng.random((500, 2)))
    batches = [rng.random((3000, 2)) for _ in range(4)]
    queries = rng.random((5000, 2))

    def work(i):
        if i == 0:
            for batch in batches:
                shared.insert(batch)
            return None
        # Every answer names a triangle or a row of some state of the
        # triangulation: none is out of range of the largest.
        return [(shared.locate(queries).max(), shared.nearest(queries).max()) for _ in range(5)]

    results = run_together(work)
    final = len(tarvelo.Delaunay(np.concatenate([shared.points])).triangles)
    assert len(shared) == 500 + 12000
    for runs in results[1:]:
        for triangle, row in runs:
            assert triangle < final and row < len(shared)


def test_threads_building_constrained_triangulations_at_once_agree_with_one():
    # Large enough that each call runs long without the GIL, so the
    # triangulations and meshes of different threads overlap.
    rng = np.random.default_rng(11)
    points = rng.uniform(-1, 1, (4000, 2))
    segments = np.arange(400).reshape(-1, 2)
    angles = np.linspace(0, 2 * np.pi, 300, endpoint=False)
    outer = np.column_stack((3 * np.cos(angles), 3 * np.sin(angles)))
    hole = np.column_stack((np.cos(angles[::3]), np.sin(angles[::3])))

    def work(i):
        cdt = tarvelo.ConstrainedDelaunay(points, segments)
        meshed = tarvelo.mesh(outer, [hole], min_angle=20.0 + i, max_area=0.005)
        return [getattr(cdt, name) for name in tarvelo.ConstrainedDelaunay.__slots__] + list(meshed)

    expected = [work(i) for i in range(THREADS)]
    for result, alone in zip(run_together(work), expected):
        assert all(np.array_equal(a, b) for a, b in zip(result, alone))


def test_threads_running_the_spatial_queries_at_once_agree_with_one():
    # One point index queried from every thread, and the pairs and crossings
    # of shared arrays, each call without the GIL.
    rng = np.random.default_rng(9)
    points, queries = rng.random((5000, 2)), rng.random((20000, 2))
    starts = rng.random((3000, 2))
    segments = np.stack([starts, starts + rng.normal(scale=0.05, size=(3000, 2))], axis=1)
    index = tarvelo.PointIndex(points)
    calls = [lambda: index.query(queries, 4), lambda: index.within_distance(queries, 0.01),
             lambda: index.within_box(np.hstack([queries[:2000], queries[:2000] + 0.02])),
             lambda: tarvelo.intersecting_pairs(segments), lambda: tarvelo.crossings(segments),
             lambda: tarvelo.any_crossing(segments), lambda: tarvelo.PointIndex(points).query(queries[:100], 2)]
    expected = [exact_outcome(call()) for call in calls]
    results = run_together(lambda i: [[exact_outcome(call()) for call in calls[i:] + calls[:i]] for _ in range(2)])
    for i, runs in enumerate(results):
        for run in runs:
            assert run == expected[i:] + expected[:i]


def test_threads_sharing_regions_agree_with_one():
    # The regions are shared by every thread (their exact numbers are
    # evaluated lazily, on first need, by whichever thread asks first); each
    # thread operates on them, exports and locates without the GIL.
    rng = np.random.default_rng(12)
    angles = np.linspace(0, 2 * np.pi, 400, endpoint=False)
    star = np.column_stack((np.cos(angles), np.sin(angles))) * rng.uniform(0.5, 1.0, (400, 1))
    shared = [tarvelo.Region(star), tarvelo.Region(star * 0.9 + 0.1), tarvelo.Region(star[::-1] * 1.1 - 0.05)]
    points = rng.uniform(-1.2, 1.2, (20000, 2))

    def work(i):
        a, b, c = shared[i % 3], shared[(i + 1) % 3], shared[(i + 2) % 3]
        result = ((a & b) - c) | (a ^ c)
        return result.rings(), result.locate(points), result.area(), tarvelo.union_all(shared).area()

    # Fresh regions for the threads, so that no exact number is evaluated yet.
    expected = [work(i) for i in range(THREADS)]
    shared = [tarvelo.Region(star), tarvelo.Region(star * 0.9 + 0.1), tarvelo.Region(star[::-1] * 1.1 - 0.05)]
    for result, alone in zip(run_together(work), expected):
        assert len(result[0]) == len(alone[0])
        assert all(np.array_equal(x, y) for p, q in zip(result[0], alone[0]) for x, y in zip(p, q))
        assert np.array_equal(result[1], alone[1]) and result[2:] == alone[2:]
