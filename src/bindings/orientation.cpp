// The module function orientation and the class OrientationResult it returns.
#include "adapter/wrappers.hpp"
#include "module/class_guards.hpp"
#include "module/registry.hpp"
#include "rules/sign_rules.hpp"

void register_OrientationResult(py::module_ &m) {
    value_class<OrientationResult>(m, "OrientationResult")
        .def("left_turn", [](const OrientationResult &r) { return r.value == CGAL::LEFT_TURN; })
        .def("right_turn", [](const OrientationResult &r) { return r.value == CGAL::RIGHT_TURN; })
        .def("collinear", [](const OrientationResult &r) { return r.value == CGAL::COLLINEAR; })
        .def("__repr__", [](const OrientationResult &r) {
            return r.value == CGAL::LEFT_TURN    ? "Left turn"
                   : r.value == CGAL::RIGHT_TURN ? "Right turn"
                                                 : "Collinear";
        });
}

void register_orientation(py::module_ &m) {
    // The sign of (p2 - p1) x (p3 - p1), decided by comparing its two products
    // in plain double arithmetic; a NaN product gives collinear.
    m.def(
        "orientation",
        [](const Point2 &p1, const Point2 &p2, const Point2 &p3) {
            return OrientationResult{static_cast<CGAL::Orientation>(orientation_of(p1.value, p2.value, p3.value))};
        },
        "Returns orientation of three Point2 objects", py::arg("p1"), py::arg("p2"), py::arg("p3"));
}
