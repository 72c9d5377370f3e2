// Direction2: a vector whose length does not matter, with the
// kernel's angle order, equality up to a positive factor and the
// counterclockwise-in-between test.
#include "common/affine.hpp"
#include "common/direction_equality.hpp"
#include "common/direction_order.hpp"
#include "common/text.hpp"
#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

namespace {

using Dir = Kernel::Direction_2;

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
                return counterclockwise_in_between(self.value, d1.value, d2.value);
            },
            py::arg("d1"), py::arg("d2"))
        .def("vector", [](const Direction2 &d) { return Vector2{{d.value.dx(), d.value.dy()}}; })
        .def("opposite", [](const Direction2 &d) { return Direction2{Dir(-d.value.dx(), -d.value.dy())}; })
        .def("__neg__", [](const Direction2 &d) { return Direction2{Dir(-d.value.dx(), -d.value.dy())}; })
        .def("__eq__", [](const Direction2 &a, const Direction2 &b) { return equal(a, b); })
        .def("__ne__", [](const Direction2 &a, const Direction2 &b) { return !equal(a, b); })
        .def("__lt__", [](const Direction2 &a, const Direction2 &b) { return angle_less(a.value, b.value); })
        .def("__gt__", [](const Direction2 &a, const Direction2 &b) { return angle_less(b.value, a.value); })
        .def("__le__", [](const Direction2 &a, const Direction2 &b) { return angle_less_equal(a.value, b.value); })
        .def("__ge__", [](const Direction2 &a, const Direction2 &b) { return compare_angle(a.value, b.value) != -1; })
        .def("__repr__", [](const Direction2 &d) {
            return "Direction2(" + format_numbers(d.value.dx(), d.value.dy()) + ")";
        })
        .def(
            "transform",
            [](const Direction2 &d, const AffTransformation2 &t) { return Direction2{affine::image(t, d.value)}; },
            py::arg("t"));
}
