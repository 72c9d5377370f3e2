"""Rules shared by every binding: argument conversion, keywords, errors,
equality and hashing, text form, and what no class provides."""

import copy
import ctypes
import pickle

import pytest
from bits import INF, NAN, same
from surface import BrokenFloat, BrokenIndex, FloatLike, IndexLike, IntOnly, Real
from tarvelo_core import Bbox2, Point2, Vector2, orientation, squared_distance


@pytest.mark.parametrize(
    "arg, value",
    [(1, 1.0), (True, 1.0), (-0.0, -0.0), (Real(0.25), 0.25), (FloatLike(), 2.5),
     (IndexLike(), 3.0), (2**53 + 1, 9007199254740992.0), (INF, INF), (NAN, NAN)],
)
def test_float_parameter_accepts_numbers(arg, value):
    assert same([Point2(arg, 0).x], [value])


@pytest.mark.parametrize(
    "arg", ["1", b"1", None, 1 + 0j, 10**400, -(10**400), BrokenFloat(), IntOnly(), Point2(0, 0), [1.0]]
)
def test_float_parameter_refuses_everything_else(arg):
    with pytest.raises(TypeError, match="incompatible constructor arguments"):
        Point2(arg, 0)


@pytest.mark.parametrize(
    "arg, value",
    [(0, 0), (True, 1), (IndexLike(), 3), (IntOnly(), 4), (-1, -1), (2**31 - 1, 2**31 - 1), (-(2**31), -(2**31))],
)
def test_int_parameter_accepts_32_bit_ints(arg, value):
    box = Bbox2(1, 2, 3, 4)
    assert box.min(arg) == (1.0 if value == 0 else 2.0)


@pytest.mark.parametrize("arg", [1.0, Real(0.0), 2**31, -(2**31) - 1, 10**30, "0", None, BrokenIndex()])
def test_int_parameter_refuses_floats_and_out_of_range(arg):
    with pytest.raises(TypeError, match=r"min\(\): incompatible function arguments"):
        Bbox2(1, 2, 3, 4).min(arg)


def test_class_parameter_takes_instances_and_subclasses_only():
    class MyPoint(Point2):
        pass

    a, b, c = MyPoint(0, 0), Point2(1, 0), MyPoint(0, 1)
    assert orientation(a, b, c).left_turn()
    for wrong in [None, (0, 0), Vector2(0, 0), 0]:
        with pytest.raises(TypeError, match="incompatible function arguments"):
            orientation(a, b, wrong)


def test_keywords_only_where_parameters_have_names():
    a, b, c = Point2(0, 0), Point2(1, 0), Point2(0, 1)
    assert orientation(p1=a, p3=c, p2=b).left_turn()
    assert squared_distance(x2=3, y2=4, x1=0, y1=0) == 25.0
    assert Bbox2(xmin=1, ymin=2, xmax=3, ymax=4).max(i=0) == 3.0
    for call in [
        lambda: Point2(x=1, y=2),
        lambda: Point2(1, y=2),
        lambda: orientation(a, b, p4=c),
        lambda: squared_distance(0, 0, 3, 4, z=1),
        lambda: Vector2(1, 2).__mul__(s=2),
    ]:
        with pytest.raises(TypeError, match="incompatible"):
            call()


def test_mismatch_message_lists_signatures_and_arguments():
    with pytest.raises(TypeError) as err:
        Point2("a", 2)
    assert str(err.value) == (
        "__init__(): incompatible constructor arguments. The following argument types are supported:\n"
        "    1. tarvelo_core.Point2(arg0: typing.SupportsFloat | typing.SupportsIndex, "
        "arg1: typing.SupportsFloat | typing.SupportsIndex)\n\n"
        "Invoked with: 'a', 2"
    )
    with pytest.raises(TypeError) as err:
        orientation(Point2(0, 0), Point2(1, 0))
    assert str(err.value).startswith(
        "orientation(): incompatible function arguments. The following argument types are supported:\n"
        "    1. (p1: tarvelo_core.Point2, p2: tarvelo_core.Point2, p3: tarvelo_core.Point2)"
        " -> tarvelo_core.OrientationResult\n\nInvoked with: "
    )


def test_overloads_are_listed_in_registration_order():
    with pytest.raises(TypeError) as err:
        Bbox2(1, 2)
    text = str(err.value)
    assert "1. tarvelo_core.Bbox2()" in text
    assert text.index("1. tarvelo_core.Bbox2()") < text.index("2. tarvelo_core.Bbox2(xmin:")


def test_operators_never_defer_to_the_other_operand():
    p, v = Point2(1, 1), Vector2(1, 2)
    for call in [lambda: p + p, lambda: v + p, lambda: p - v, lambda: p + 1, lambda: v * v, lambda: v * "2"]:
        with pytest.raises(TypeError, match="incompatible function arguments"):
            call()
    for call in [lambda: v - v, lambda: -v, lambda: v / 2, lambda: abs(v)]:
        with pytest.raises(TypeError, match="unsupported operand|bad operand"):
            call()


@pytest.mark.parametrize("make", [lambda: Point2(1, 2), lambda: Vector2(1, 2),
                                  lambda: orientation(Point2(0, 0), Point2(1, 0), Point2(0, 1))])
def test_identity_equality_and_hashing(make):
    a, b = make(), make()
    assert a == a and not (a == b) and a != b
    assert not (a == 5) and a != "x"
    assert len({a, b, a}) == 2
    assert hash(a) == hash(a)


def test_value_equality_makes_a_class_unhashable_and_strict():
    box = Bbox2(0, 0, 1, 1)
    assert Bbox2.__hash__ is None
    with pytest.raises(TypeError):
        hash(box)
    with pytest.raises(TypeError):
        {box}
    for call in [lambda: box == 5, lambda: 5 == box, lambda: box != "x", lambda: 5 in [box]]:
        with pytest.raises(TypeError, match="incompatible function arguments"):
            call()


def c_printf_f(x):
    buf = ctypes.create_string_buffer(328)
    ctypes.CDLL(None).snprintf(buf, 328, b"%f", ctypes.c_double(x))
    return buf.value.decode()


NEG_NAN = -NAN  # the sign bit set, printed "-nan"


@pytest.mark.parametrize(
    "x",
    [0.0, -0.0, 1.0, -2.5, 2 / 3, 1e-7, -1e-7, 5e-7, 0.0000005, 2.5e-6, 1e20, -1.7976931348623157e308,
     123456.7890125, 5e-324, INF, -INF, NAN, NEG_NAN],
)
def test_numbers_print_like_c_printf_f(x):
    assert repr(Point2(x, 1)) == f"Point2({c_printf_f(x)}, 1.000000)"


def test_text_form_examples():
    assert repr(Point2(-0.0, NAN)) == "Point2(-0.000000, nan)"
    assert repr(Vector2(INF, 1e-7)) == "Vector2(inf, 0.000000)"
    assert repr(Point2(1e20, 0)) == "Point2(100000000000000000000.000000, 0.000000)"


@pytest.fixture(params=["point", "vector", "orientation", "box"])
def some_object(request):
    return {
        "point": lambda: Point2(1, 2),
        "vector": lambda: Vector2(1, 2),
        "orientation": lambda: orientation(Point2(0, 0), Point2(1, 1), Point2(2, 2)),
        "box": lambda: Bbox2(),
    }[request.param]()


def test_str_is_repr_and_every_object_is_truthy(some_object):
    assert str(some_object) == repr(some_object)
    assert bool(some_object) is True


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
def test_pickling_fails_cleanly_at_every_protocol(some_object, protocol):
    message = f"cannot pickle 'tarvelo_core.{type(some_object).__name__}' object"
    with pytest.raises(TypeError, match=message):
        pickle.dumps(some_object, protocol)
    with pytest.raises(TypeError, match=message):
        some_object.__reduce_ex__(protocol)


def test_copying_and_direct_reduce_fail_cleanly(some_object):
    for call in [copy.copy, copy.deepcopy, lambda o: o.__reduce__()]:
        with pytest.raises(TypeError, match="cannot pickle"):
            call(some_object)


def test_no_instance_attributes_and_read_only_properties(some_object):
    with pytest.raises(AttributeError):
        some_object.z = 1
    assert not hasattr(some_object, "__dict__")
    p = Point2(1, 2)
    with pytest.raises(AttributeError):
        p.x = 3
    with pytest.raises(TypeError):
        p.x()


@pytest.mark.parametrize("name", ["__len__", "__iter__", "__bool__", "__int__", "__float__", "__index__",
                                  "__getstate__", "__setstate__", "__copy__", "__deepcopy__", "__str__"])
def test_not_provided(name):
    for cls in [Point2, Vector2, Bbox2]:
        assert name not in vars(cls)


def test_subclasses_work_everywhere_and_results_are_plain():
    class P(Point2):
        pass

    class V(Vector2):
        pass

    p = P(3, 4)
    d = p - Point2(1, 1)
    moved = p + V(1, 1)
    assert type(d) is Vector2 and type(moved) is Point2
    assert (moved.x, moved.y) == (4.0, 5.0)
    assert type(V(1, 2) * 2) is Vector2
    with pytest.raises(TypeError, match="cannot pickle 'P' object"):
        pickle.dumps(p, 0)


def test_an_instance_whose_init_never_ran_is_refused_everywhere():
    blank_point = Point2.__new__(Point2)
    blank_vector = Vector2.__new__(Vector2)
    blank_box = Bbox2.__new__(Bbox2)
    for call in [
        lambda: blank_point.x,
        lambda: repr(blank_point),
        lambda: blank_point - Point2(0, 0),
        lambda: Point2(0, 0) - blank_point,
        lambda: Point2(0, 0) + blank_vector,
        lambda: blank_vector * 2,
        lambda: orientation(Point2(0, 0), blank_point, Point2(1, 1)),
        lambda: blank_box.xmin,
        lambda: Bbox2() == blank_box,
    ]:
        with pytest.raises(TypeError, match=r"^'tarvelo_core\.\w+' object has no value: its __init__ never ran$"):
            call()


def test_class_assignment_stays_within_a_class_family():
    class P(Point2):
        pass

    class Q(Point2):
        pass

    class V(Vector2):
        pass

    p = P(1, 2)
    assert p.__class__ is P and isinstance(p, Point2)
    p.__class__ = Q  # the same wrapped value: allowed
    assert type(p) is Q and p.x == 1.0
    for other in [V, Vector2, Bbox2, Point2, int, 5]:
        with pytest.raises(TypeError):
            p.__class__ = other
        assert type(p) is Q
    box = Bbox2(1, 2, 3, 4)
    with pytest.raises(TypeError):
        box.__class__ = P
    assert repr(box) == "Bbox2(1.000000, 2.000000, 3.000000, 4.000000)"
