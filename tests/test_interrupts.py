"""Ctrl-C stops a long call: its loops look for signals between blocks of
rows, with the GIL or without it, and the Python handler's KeyboardInterrupt
leaves the call with no result. Each call runs in a child process, which is
sent SIGINT once it is inside the call; unstopped, each would run for
minutes."""

import signal
import subprocess
import sys
import textwrap
import time

import pytest

CALLS = {
    # Without the GIL: a fold over 2**32 runs of one row each.
    "bbox": "tarvelo.bbox(np.broadcast_to(np.ones(2), (2**32, 1, 2)))",
    # Without the GIL: the row loop of an operation, one run of 2**32 rows.
    "orientation": "tarvelo.orientation(np.broadcast_to(np.ones(2), (2**32, 2)), [0, 0], [1, 0])",
    "exact orientation": "exact.orientation(np.broadcast_to(np.ones(2), (2**31, 2)), [0, 0], [1, 0])",
    # Without the GIL: a polyline of 10**6 edges around each point, so that
    # no run of edges can be skipped, and the kernel's do_intersect of two
    # triangles in each row.
    "polyline": "tarvelo.polyline_squared_distance(np.zeros((10**6, 2)), "
                "np.exp(1j * np.linspace(0, 6.28, 10**6 + 1))[:, None].view(np.float64))",
    "triangles do_intersect": "tarvelo.do_intersect(np.broadcast_to([[0.0, 0.0], [2.0, 0.0], [0.0, 2.0]], "
                              "(2**32, 3, 2)), [[1.0, -1.0], [3.0, 1.0], [1.0, 1.0]])",
    # With the GIL: objects made from rows.
    "points": "tarvelo.points(np.broadcast_to(np.ones(2), (10**8, 2)))",
    # Without the GIL: insertions, walks to queries, and exact cells.
    "Delaunay": "tarvelo.Delaunay(np.random.default_rng(0).random((10**7, 2)))",
    "nearest": "tarvelo.Delaunay(np.ones((9, 2)) * np.arange(9)[:, None] ** [1, 2]).nearest("
               "np.random.default_rng(0).random((5 * 10**7, 2)))",
    "voronoi_cells": "tarvelo.Delaunay(np.random.default_rng(0).random((10**6, 2))).voronoi_cells()",
    # Without the GIL: the box sweep's pairs of 30000 parallel segments, all
    # of whose boxes meet, each tested exactly; and nearest neighbours.
    "intersecting_pairs": "tarvelo.intersecting_pairs(np.arange(30000.0)[:, None, None] * [[1e-6, 0], [1e-6, 0]]"
                          " + [[0, 0], [1, 1]])",
    "PointIndex.query": "tarvelo.PointIndex(np.random.default_rng(0).random((10**4, 2))).query("
                        "np.random.default_rng(1).random((10**7, 2)), 1)",
    # Without the GIL: regions built and joined, and points located in blocks.
    "union_all": "tarvelo.union_all(np.random.default_rng(0).random((10**6, 3, 2)))",
    "Region.locate": "tarvelo.Region([(0, 0), (1, 0), (0, 1)]).locate(np.random.default_rng(0).random((10**7, 2)))",
}

# The child handles SIGINT with Python's own handler even when it was
# started with SIGINT ignored (as a background job of a shell is), where
# Python would leave it ignored.
CHILD = """
import signal
import time
import numpy as np
import tarvelo
from tarvelo import exact
signal.signal(signal.SIGINT, signal.default_int_handler)
print("calling", flush=True)
try:
    {call}
    print("finished")
except KeyboardInterrupt:
    print("KeyboardInterrupt")
"""


@pytest.mark.parametrize("call", CALLS.values(), ids=CALLS.keys())
def test_sigint_stops_a_long_call(call):
    child = subprocess.Popen([sys.executable, "-c", textwrap.dedent(CHILD.format(call=call))],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "calling\n"
        time.sleep(1.0)
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=60)
    finally:
        child.kill()
        child.wait()
    assert out == "KeyboardInterrupt\n", err
