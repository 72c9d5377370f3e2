// Direction2: a vector whose length does not matter, with the
// kernel's angle order, equality up to a positive factor and the
// counterclockwise-in-between test.
#include "adapter/wrappers.hpp"
#include "bindings/text.hpp"
#include "module/class_guards.hpp"
#include "module/registry.hpp"
#include "rules/affine.hpp"
#include "rules/direction_order.hpp"

namespace {

using Dir = Kernel::Direction_2;

// The kernel's equality, with its identity shortcut: a value is always equal
// to itself, even with a NaN component. The binding layer hands both operands
// over by reference to the values the Python objects hold, so the same object
// gives the same address.
bool equal(const Direction2 &a, const Direction2 &b) { return a.value == b.value; }

}  // namespace

void register_Direction2(py::module_ &m) {
    value_class<Direction2>(m, "Direction2")
        .def(value_init([](double x, double y) { return Direction2{Dir(x, y)}; }), py::arg("x"), py::arg("y"))
        .def(value_init([](const Vector2 &v) { return Direction2{Dir(v.value)}; }), py::arg("v"))
        // Target - source, second point - source.
        .def(value_init([](const Segment2 &s) { return Direction2{Dir(s.value)}; }), py::arg("s"))
        .def(value_init([](const Ray2 &r) { return Direction2{Dir(r.value)}; }), py::arg("r"))
        .def_property_readonly("dx", [](const Direction2 &d) { return d.value.dx(); })
        .def_property_readonly("dy", [](const Direction2 &d) { return d.value.dy(); })
        // dx for 0, dy for every other index.
        .def("delta", [](const Direction2 &d, int i) { return d.value.delta(i); })
        .def(
            "counterclockwise_in_between",
            [](const Direction2 &self, const Direction2 &d1, const Direction2 &d2) {
                return counterclockwise_in_between(self.value, d1.value, d2.value);
            },
            py::arg("d1"), py::arg("d2"))
        .def("vector", [](const Direction2 &d) { return Vector2{d.value.vector()}; })
        .def("opposite", [](const Direction2 &d) { return Direction2{-d.value}; })
        .def("__neg__", [](const Direction2 &d) { return Direction2{-d.value}; })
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
