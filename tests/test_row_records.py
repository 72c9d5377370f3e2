"""The Python side's lists of classes come from the native row records: the
layouts, the classes tarvelo.exact reads and the texts of its refusals."""

import math

import numpy as np
import pytest
import tarvelo_core as core
from tarvelo_core import Bbox2, Circle2, Line2, Point2, Ray2, Segment2

import tarvelo
from tarvelo import _arguments, exact


def test_kernel_classes_are_every_class_of_the_core_module():
    classes = {value for value in vars(core).values() if isinstance(value, type) and value.__module__ == "tarvelo_core"}
    assert set(_arguments.KERNEL_CLASSES) == classes
    assert set(_arguments.LAYOUTS) < classes


@pytest.mark.parametrize("cls", list(_arguments.LAYOUTS), ids=lambda cls: cls.__name__)
def test_exact_functions_read_exactly_the_classes_their_records_say(cls):
    core_shape = _arguments.LAYOUTS[cls].core
    row = np.arange(1.0, math.prod(core_shape) + 1).reshape(core_shape)
    obj = tarvelo.to_objects(row[np.newaxis], cls)[0]
    if cls in _arguments.EXACT_CLASSES:
        try:
            exact.do_intersect(obj, Point2(0, 0))
        except ValueError:  # a row of the right class but of a refused form
            pass
    else:
        with pytest.raises(TypeError, match=f"got {cls.__name__}$"):
            exact.do_intersect(obj, Point2(0, 0))


SEGMENT = Segment2(Point2(0, 0), Point2(1, 0))


@pytest.mark.parametrize("call, refusal", [
    (lambda: exact.do_intersect(Point2(math.nan, 0), SEGMENT), "non_finite"),
    (lambda: exact.do_intersect(Line2(0, 0, 1), SEGMENT), "not_a_line"),
    (lambda: exact.do_intersect(Ray2(Point2(1, 1), Point2(1, 1)), SEGMENT), "no_direction"),
    (lambda: exact.do_intersect(Circle2(Point2(0, 0), -1.0), SEGMENT), "negative_squared_radius"),
    (lambda: exact.bounded_side(np.array([0, 0, 1, 0.0]), Point2(0, 0), kind=Circle2), "no_orientation"),
    (lambda: exact.do_intersect(Bbox2(2, 0, 1, 1), SEGMENT), "inverted"),
], ids=lambda x: x if isinstance(x, str) else "")
def test_refusals_say_the_records_reason(call, refusal):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value).endswith(f": {_arguments.REFUSALS[refusal]}")
