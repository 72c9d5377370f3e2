"""Running out of memory in the middle of making an object ends in MemoryError,
never in an aborted interpreter: every allocation of the C++ heap that a
constructor or a method result makes is failed in turn (operator new replaced
by the preloaded library of the `extensions` fixture)."""

import os
import subprocess
import sys
import textwrap

import pytest

SCRIPT = """
import ctypes, tarvelo_core as tc
fail_allocation = ctypes.CDLL(None).fail_allocation
p = tc.Point2(1.0, 2.0)
# The binding layer notes a subclass's bases at its first object, in code of
# its own that no exception may leave: a first object is made here.
P = type("P", (tc.Point2,), {})
P(0.0, 0.0)
calls = [lambda: tc.Point2(1.0, 2.0), lambda: tc.Segment2(p, p), lambda: tc.AffTransformation2(2.0),
         lambda: p - p, lambda: tc.Line2(p, tc.Point2(0, 0)).opposite(), lambda: tc.Circle2(p, 1.0).bbox(),
         lambda: P(3.0, 4.0)]
for call in calls:
    outcomes = set()
    for n in range(1, 12):
        fail_allocation(n)
        try:
            call()
            outcomes.add("made")
        except MemoryError:
            outcomes.add("MemoryError")
        fail_allocation(0)
    print(sorted(outcomes))
"""


@pytest.mark.skipif("libasan" in os.environ.get("LD_PRELOAD", ""),
                    reason="the address sanitizer's runtime replaces operator new and must be preloaded first")
def test_a_failed_allocation_while_making_an_object_raises_memory_error(extensions):
    env = {**os.environ, "LD_PRELOAD": str(extensions / "libfailing_new.so")}
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(SCRIPT)], capture_output=True, text=True, env=env)
    assert done.returncode == 0, done.stderr
    assert done.stdout.splitlines() == ["['MemoryError', 'made']"] * 7


def run_script(script, env=None, timeout=600):
    return subprocess.run([sys.executable, "-c", textwrap.dedent(script)], capture_output=True, text=True,
                          env=env, timeout=timeout)


# Every call with the interpreter's allocators failing from its n-th allocation
# on (_testcapi.set_nomemory), for n from 0 until the call gets through: each
# ends in MemoryError or in its own outcome, never in another error or a crash.
# The native functions are called directly: the interpreter itself can loop
# forever in a Python function's `except` clause when no allocation succeeds
# (it needs an int for the handler's position), which the tarvelo package's
# argument checks have.
NO_PYTHON_MEMORY = """
import _testcapi
import numpy as np
import tarvelo_core as tc
from tarvelo import _arrays, _exact, _polygons

p = tc.Point2(1.0, 2.0)
P = type("P", (tc.Point2,), {})
P(0.0, 0.0)
tri = tc.Triangle2(tc.Point2(0.1, 0.3), tc.Point2(4.7, 0.2), tc.Point2(0.3, 4.9))
tri2 = tc.Triangle2(tc.Point2(1, -1), tc.Point2(5, 1), tc.Point2(1, 3))
rows = np.arange(24.0).reshape(2, 3, 2, 2)
nan = tc.Point2(float("nan"), 0.0)
blank = tc.Point2.__new__(tc.Point2)
# Arrays made beforehand: numpy's functions are Python functions too.
tri_rows = np.broadcast_to(_arrays.to_array(tri, None), (2, 3, 2))
nan_rows = np.array([[0.0, 0.0], [np.nan, 0.0]])
nan_vertices = np.array([[0.0, 0.0], [1.0, 0.0], [np.nan, 1.0]])
calls = {
    "Point2(x, y)": (lambda: tc.Point2(1.0, 2.0), "made"),
    "Point2.__new__": (lambda: tc.Point2.__new__(tc.Point2), "made"),
    "a subclass": (lambda: P(3.0, 4.0), "made"),
    "a result": (lambda: p - p, "made"),
    "Segment2(p, q)": (lambda: tc.Segment2(p, p), "made"),
    "Line2.opposite": (lambda: tc.Line2(p, tc.Point2(0, 0)).opposite(), "made"),
    "points(array)": (lambda: _arrays.objects(tc.Point2, rows[:, :, 0], 2), "made"),
    "segments(array)": (lambda: _arrays.objects(tc.Segment2, rows, 2), "made"),
    "to_array(objects)": (lambda: _arrays.to_array([p, p, p], None), "made"),
    "exact.intersection": (lambda: _exact.intersection(tri, tri2), "made"),
    "exact.squared_distance": (lambda: _exact.squared_distance(tri, tc.Point2(9, 9)), "made"),
    "a blank argument": (lambda: _arrays.to_array([blank], None), "TypeError"),
    "an object of another class": (lambda: _arrays.to_array([p, tri], None), "TypeError"),
    "a NaN object": (lambda: _exact.bounded_side(tri, nan), "ValueError"),
    "a NaN row": (lambda: _exact.triangle_bounded_side_rows(1, tri_rows, nan_rows), "BadRow"),
    "a NaN vertex": (lambda: _polygons.Polygon(nan_vertices), "BadRow"),
}



# In a function: the handler itself must not need memory (binding a new
# global would grow the module's dict).
def outcome(call, start, fail=_testcapi.set_nomemory, restore=_testcapi.remove_mem_hooks):
    fail(start, 0)
    try:
        call()
    except BaseException as error:
        restore()
        return type(error).__name__
    restore()
    return "made"


for name, (call, expected) in calls.items():
    outcome(call, 10**9)  # first calls settle caches
    outcomes = set()
    for start in range(5000):
        outcomes.add(outcome(call, start))
        if expected in outcomes:
            break
    print(f"{name}: {sorted(outcomes) == sorted({'MemoryError', expected})} {sorted(outcomes)}")
"""


def test_python_out_of_memory_while_making_objects_raises_memory_error():
    done = run_script(NO_PYTHON_MEMORY)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert len(lines) == 16, done.stdout
    for line in lines:
        assert ": True [" in line, line


# The same with the C heap failing from its n-th allocation on (malloc, calloc
# and realloc, preloaded): GMP's and MPFR's numbers, C++ objects and the
# interpreter's large blocks. GMP's own functions would end the process; the
# reserve lets the computation finish, then MemoryError, every block of the
# reserve given back.
NO_C_MEMORY = """
import ctypes
import numpy as np
import tarvelo, tarvelo_core as tc
from tarvelo import _exact, exact

fail_malloc = ctypes.CDLL(None).fail_malloc
P = tc.Point2
tri = tc.Triangle2(P(0.1, 0.3), P(4.7, 0.2), P(0.3, 4.9))
tri2 = tc.Triangle2(P(1.1, -1.3), P(5.7, 1.1), P(1.3, 3.7))
segments = np.array([[[0.1, 0.2], [3.3, 4.9]], [[0.7, 0.1], [0.3, 5.1]]])
near = [P(0.5, 0.5 + 2.0**-53), P(12, 12), P(24, 24)]
far = np.array([[1e9, 1e9], [1e9 + 0.1, 1e9], [1e9, 1e9 + 0.3], [1e9 - 0.7, 1e9 + 0.1]])
calls = {
    "intersection of triangles": lambda: exact.intersection(tri, tri2),
    "intersection of segments": lambda: exact.intersection(tc.Segment2(P(0.1, 0.2), P(3.3, 4.9)),
                                                           tc.Segment2(P(0.7, 0.1), P(0.3, 5.1))),
    "intersection rows": lambda: exact.intersection(segments, segments[::-1]),
    "squared_distance": lambda: exact.squared_distance(tc.Ray2(P(0.1, 7.3), P(3.9, 5.1)), tri),
    "squared_distance rows": lambda: exact.squared_distance(far[:2], segments, kind=tc.Segment2),
    "orientation": lambda: exact.orientation(*near),
    "do_intersect": lambda: exact.do_intersect(tri, tri2),
    "polygon area": lambda: tarvelo.Polygon2(far).area(),
    "polygon side": lambda: tarvelo.Polygon2(far).bounded_side(far + 0.05),
    "convex hull": lambda: tarvelo.convex_hull(far),
}



def outcome(call, n):
    fail_malloc(n)
    try:
        call()
    except BaseException as error:
        fail_malloc(0)
        return type(error).__name__
    fail_malloc(0)
    return "made"


for name, call in calls.items():
    call()  # first calls settle caches, and the threads' storage of MPFR
    outcomes = set()
    for n in range(1, 20000):
        outcomes.add(outcome(call, n))
        if "made" in outcomes:
            break
    print(name, sorted(outcomes))
reserve = _exact._gmp_reserve()
print(reserve["served"] > 0, reserve["in_use"], reserve["peak"] < reserve["bytes"] // 8)
"""


@pytest.mark.skipif("libasan" in os.environ.get("LD_PRELOAD", ""),
                    reason="the address sanitizer's runtime replaces malloc and must be preloaded first")
def test_gmp_out_of_memory_raises_memory_error(extensions):
    env = {**os.environ, "LD_PRELOAD": str(extensions / "libfailing_malloc.so")}
    done = run_script(NO_C_MEMORY, env=env)
    assert done.returncode == 0, done.stderr
    *lines, reserve = done.stdout.splitlines()
    assert len(lines) == 10, done.stdout
    for line in lines:
        # do_intersect's filters decide these triangles without an allocation.
        assert line.endswith(" ['MemoryError', 'made']") or line == "do_intersect ['made']", line
    # The reserve served GMP where malloc failed, got every block back, and
    # is far larger than these computations need.
    assert reserve == "True 0 True"


# Another extension that installed allocation functions of its own before
# tarvelo._exact was imported (or after): every block goes back to the family
# of functions that made it, the neighbour's number held across our
# computations included.
NEIGHBOUR = """
import sys
sys.path.insert(0, {directory!r})
import gmp_neighbour
if {first}:
    gmp_neighbour.install()
    gmp_neighbour.hold()
import tarvelo
from tarvelo import exact, Point2, Ray2, Triangle2
if not {first}:
    gmp_neighbour.install()
    gmp_neighbour.hold()
tri = Triangle2(Point2(0.1, 0.3), Point2(4.7, 0.2), Point2(0.3, 4.9))
tri2 = Triangle2(Point2(1.1, -1.3), Point2(5.7, 1.1), Point2(1.3, 3.7))
for _ in range(100):
    exact.intersection(tri, tri2)
    exact.squared_distance(Ray2(Point2(0.1, 7.3), Point2(3.9, 5.1)), tri)
    tarvelo.Polygon2([[1e9, 1e9], [1e9 + 0.1, 1e9], [1e9, 1e9 + 0.3]]).area()
gmp_neighbour.release_held()
made, foreign = gmp_neighbour.counts()
print(made > 0, foreign)
"""


@pytest.mark.parametrize("first", [True, False], ids=["neighbour first", "tarvelo first"])
def test_gmp_blocks_go_back_to_the_functions_that_made_them(extensions, first):
    done = run_script(NEIGHBOUR.format(directory=str(extensions), first=first))
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == ["True", "0"]


# An address space nearly full: making the objects of a large array runs out
# part-way, which raises MemoryError and frees the objects made so far.
ADDRESS_SPACE = """
import resource
import numpy as np
import tarvelo

with open("/proc/self/status") as status:
    used = next(int(line.split()[1]) * 1024 for line in status if line.startswith("VmSize:"))
resource.setrlimit(resource.RLIMIT_AS, (used + 200 * 2**20, resource.RLIM_INFINITY))
rows = np.broadcast_to(np.ones(2), (5 * 10**6, 2))
try:
    tarvelo.points(rows)
    print("made")
except MemoryError:
    print("MemoryError")
print(len(tarvelo.points(rows[:10**5])))
"""


@pytest.mark.skipif("libasan" in os.environ.get("LD_PRELOAD", ""),
                    reason="the address sanitizer maps terabytes of shadow memory and allocates beyond an address-space "
                           "limit")
def test_objects_that_run_out_of_address_space_raise_memory_error():
    done = run_script(ADDRESS_SPACE)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == ["MemoryError", "100000"]
