"""Running out of memory in the middle of making an object ends in MemoryError,
never in an aborted interpreter: every allocation of the C++ heap that a
constructor or a method result makes is failed in turn (operator new replaced
by the preloaded library of the `extensions` fixture)."""

import os
import subprocess
import sys
import textwrap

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


def test_a_failed_allocation_while_making_an_object_raises_memory_error(extensions):
    env = {**os.environ, "LD_PRELOAD": str(extensions / "libfailing_new.so")}
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(SCRIPT)], capture_output=True, text=True, env=env)
    assert done.returncode == 0, done.stderr
    assert done.stdout.splitlines() == ["['MemoryError', 'made']"] * 7
