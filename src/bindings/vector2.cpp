/*
 * Exposes a plane vector with read-only coordinates, addition, scaling by a number from either
 * side, and an affine transform, each operation returning a new Vector2.
 */
#include "adapter/wrappers.hpp"
#include "bindings/text.hpp"
#include "module/class_guards.hpp"
#include "module/registry.hpp"
#include "rules/affine.hpp"

void register_Vector2(py::module_ &m) {
    // One lambda serves both products because Python calls __rmul__ with the vector first as well:
    // 2 * (1.5, -2) and (1.5, -2) * 2 both give (3, -4).
    const auto scaled = [](const Vector2 &v, double s) { return Vector2{v.value * s}; };
    value_class<Vector2>(m, "Vector2")
        .def(value_init([](double x, double y) { return Vector2{{x, y}}; }))
        .def_property_readonly("x", [](const Vector2 &v) { return v.value.x(); })
        .def_property_readonly("y", [](const Vector2 &v) { return v.value.y(); })
        .def("__add__", [](const Vector2 &v, const Vector2 &w) { return Vector2{v.value + w.value}; })
        .def("__mul__", scaled)
        .def("__rmul__", scaled)
        .def("__repr__", [](const Vector2 &v) {
            return "Vector2(" + format_numbers(v.value.x(), v.value.y()) + ")";
        })
        .def("transform",
             [](const Vector2 &v, const AffTransformation2 &t) { return Vector2{affine::image(t, v.value)}; },
             py::arg("t"));
}
