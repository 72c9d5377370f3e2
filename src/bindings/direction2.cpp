// Direction2: a vector whose length does not matter, with the
// kernel's angle order, equality up to a positive factor and the
// counterclockwise-in-between test.
#include "common/affine.hpp"
#include "common/direction_equality.hpp"
#include "common/text.hpp"
#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

namespace {

using Dir = Kernel::Direction_2;

// Quadrant 1 to 4 by floating-point >= 0: -0.0 counts as non-negative, NaN as
// negative.
int quadrant(const Dir &d) {
    if (d.dx() >= 0) return d.dy() >= 0 ? 1 : 4;
    return d.dy() >= 0 ? 2 : 3;
}

// The angle order: -1 (SMALLER), 0 (EQUAL), 1 (LARGER). By quadrant first; in
// the same quadrant by the two products of the cross product d1 x d2, a NaN
// product giving EQUAL.
int compare_angle(const Dir &d1, const Dir &d2) {
    const int q1 = quadrant(d1), q2 = quadrant(d2);
    if (q1 > q2) return 1;
    if (q1 < q2) return -1;
    const double u = d1.dx() * d2.dy();
    const double w = d1.dy() * d2.dx();
    if (w > u) return 1;
    if (w < u) return -1;
    return 0;
}

bool less(const Dir &a, const Dir &b) { return compare_angle(a, b) == -1; }
bool less_equal(const Dir &a, const Dir &b) { return compare_angle(a, b) != 1; }

// Equality with the identity shortcut: an object is always equal to itself,
// even with a NaN component. The binding layer hands both operands over by
// reference to the values the Python objects hold, so the same object gives
// the same address.
bool equal(const Direction2 &a, const Direction2 &b) {
    if (&a == &b) return true;
    return same_direction(a.value.dx(), a.value.dy(), b.value.dx(), b.value.dy());
}

}  // namespace

void register_Direction2(py::module_ &m) {
    value_class<Direction2>(m, "Direction2")
        .def(value_init([](double x, double y) { return Direction2{Dir(x, y)}; }), py::arg("x"), py::arg("y"))
        .def(value_init([](const Vector2 &v) { return Direction2{Dir(v.value.x(), v.value.y())}; }), py::arg("v"))
        .def(value_init([](const Segment2 &s) {
                 const auto &p = s.value.source(), &q = s.value.target();
                 return Direction2{Dir(q.x() - p.x(), q.y() - p.y())};
             }),
             py::arg("s"))
        .def(value_init([](const Ray2 &r) {
                 const auto &p = r.value.source(), &q = r.value.second_point();
                 return Direction2{Dir(q.x() - p.x(), q.y() - p.y())};
             }),
             py::arg("r"))
        .def_property_readonly("dx", [](const Direction2 &d) { return d.value.dx(); })
        .def_property_readonly("dy", [](const Direction2 &d) { return d.value.dy(); })
        .def("delta", [](const Direction2 &d, int i) { return i == 0 ? d.value.dx() : d.value.dy(); })
        .def(
            "counterclockwise_in_between",
            [](const Direction2 &self, const Direction2 &d1, const Direction2 &d2) {
                const Dir &d = self.value, &a = d1.value, &b = d2.value;
                if (less(a, d)) return less(d, b) || less_equal(b, a);
                return less(d, b) && less_equal(b, a);
            },
            py::arg("d1"), py::arg("d2"))
        .def("vector", [](const Direction2 &d) { return Vector2{{d.value.dx(), d.value.dy()}}; })
        .def("opposite", [](const Direction2 &d) { return Direction2{Dir(-d.value.dx(), -d.value.dy())}; })
        .def("__neg__", [](const Direction2 &d) { return Direction2{Dir(-d.value.dx(), -d.value.dy())}; })
        .def("__eq__", [](const Direction2 &a, const Direction2 &b) { return equal(a, b); })
        .def("__ne__", [](const Direction2 &a, const Direction2 &b) { return !equal(a, b); })
        .def("__lt__", [](const Direction2 &a, const Direction2 &b) { return less(a.value, b.value); })
        .def("__gt__", [](const Direction2 &a, const Direction2 &b) { return less(b.value, a.value); })
        .def("__le__", [](const Direction2 &a, const Direction2 &b) { return less_equal(a.value, b.value); })
        .def("__ge__", [](const Direction2 &a, const Direction2 &b) { return compare_angle(a.value, b.value) != -1; })
        .def("__repr__", [](const Direction2 &d) {
            return "Direction2(" + format_numbers(d.value.dx(), d.value.dy()) + ")";
        })
        .def(
            "transform",
            [](const Direction2 &d, const AffTransformation2 &t) { return Direction2{affine::image(t, d.value)}; },
            py::arg("t"));
}
