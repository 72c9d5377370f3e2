/*
 * Exposes a plane point with read-only coordinates, where subtracting two points gives a Vector2
 * and adding a Vector2 gives a new Point2.
 */
#include "adapter/wrappers.hpp"
#include "bindings/text.hpp"
#include "module/class_guards.hpp"
#include "module/registry.hpp"
#include "rules/affine.hpp"

void register_Point2(py::module_ &m) {
    // The constructor declares no argument names, so Python passes x and y by position.
    value_class<Point2>(m, "Point2")
        .def(value_init([](double x, double y) { return Point2{{x, y}}; }))
        .def_property_readonly("x", [](const Point2 &p) { return p.value.x(); })
        .def_property_readonly("y", [](const Point2 &p) { return p.value.y(); })
        .def("__sub__", [](const Point2 &p, const Point2 &q) { return Vector2{p.value - q.value}; })
        .def("__add__", [](const Point2 &p, const Vector2 &v) { return Point2{p.value + v.value}; })
        .def("__repr__", [](const Point2 &p) {
            // Six decimals can hide a difference: x = 0.1234567 prints as 0.123457.
            return "Point2(" + format_numbers(p.value.x(), p.value.y()) + ")";
        })
        .def("transform",
             [](const Point2 &p, const AffTransformation2 &t) { return Point2{affine::image(t, p.value)}; },
             py::arg("t"));
}
