"""The module declares no support for sub-interpreters: an isolated one (which
checks its extensions for that support) refuses to import it, while the main
interpreter keeps using it. Run in a fresh interpreter each, since the module
may or may not be imported there first."""

import subprocess
import sys
import textwrap

import pytest

REFUSAL = "module tarvelo_core does not support loading in subinterpreters"

SCRIPT = """
import _interpreters, sys
{before}
interp = _interpreters.create("isolated")
failure = _interpreters.exec(interp, "import tarvelo_core")
print(failure.type.__name__, failure.msg, sep=": ")
_interpreters.destroy(interp)
import tarvelo_core
del sys.modules["tarvelo_core"]
import tarvelo_core as again
assert again is tarvelo_core
t = tarvelo_core.AffTransformation2(tarvelo_core.Vector2(1, 0)) * tarvelo_core.AffTransformation2(2)
print(tarvelo_core.Point2(1, 1).transform(t), tarvelo_core.Circle2(tarvelo_core.Point2(0, 0), 2.0).bbox())
"""


@pytest.mark.parametrize("before", ["", "import tarvelo_core; tarvelo_core.Point2(0, 0)"],
                         ids=["first import in the sub-interpreter", "imported in main first"])
def test_isolated_subinterpreter_refuses_the_module_and_main_keeps_working(before):
    out = subprocess.run([sys.executable, "-c", textwrap.dedent(SCRIPT.format(before=before))],
                         capture_output=True, text=True, check=True).stdout
    assert out.splitlines() == [
        f"ImportError: {REFUSAL}",
        "Point2(3.000000, 2.000000) Bbox2(-1.414214, -1.414214, 1.414214, 1.414214)",
    ]
