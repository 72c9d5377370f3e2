/*
 * Builds the Python class Circle2 around the kernel's circle, which holds a center, a squared
 * radius and an orientation. The constructors turn an integer orientation into the kernel's type
 * through circle_orientation_from_int, and orientation() casts it back to an integer. The side
 * tests go to the functions of the circle rules, while the accessors and the equality use the
 * kernel's circle itself.
 */
#include "adapter/wrappers.hpp"
#include "bindings/text.hpp"
#include "module/class_guards.hpp"
#include "module/registry.hpp"
#include "rules/affine.hpp"
#include "rules/circle_rules.hpp"

void register_Circle2(py::module_ &m) {
    // A point with one number fits two signatures, and the keyword tells them apart:
    // squared_radius=1 takes the first constructor, orientation=1 the last. The bbox needs the
    // radius, a square root that a double often cannot hold exactly, as for squared radius 2. An
    // affine map in general turns a circle into an ellipse, so orthogonal_transform has a circle
    // as its exact image only for maps that keep shapes.
    value_class<Circle2>(m, "Circle2")
        .def(value_init([](const Point2 &center, double squared_radius, int orientation) {
                 // The radius is given squared: 9 for a circle of radius 3.
                 return Circle2{{center.value, squared_radius, circle_orientation_from_int(orientation)}};
             }),
             py::arg("center"), py::arg("squared_radius"), py::arg("orientation") = 1)
        .def(value_init([](const Point2 &p, const Point2 &q, const Point2 &r) {
                 // No orientation is taken here; the circle keeps the one circumcircle gives it.
                 // (1, 0), (0, 1) and (-1, 0) lie on the circle about (0, 0) with squared radius
                 // 1.
                 return Circle2{circumcircle(p.value, q.value, r.value)};
             }),
             py::arg("p"), py::arg("q"), py::arg("r"))
        // The circle with diameter pq, its squared radius measured from p.
        .def(value_init([](const Point2 &p, const Point2 &q, int orientation) {
                 // For p = (0, 0) and q = (4, 0) the center is (2, 0) and the squared radius 4,
                 // not the 16 between the points.
                 return Circle2{{p.value, q.value, circle_orientation_from_int(orientation)}};
             }),
             py::arg("p"), py::arg("q"), py::arg("orientation") = 1)
        .def(value_init([](const Point2 &center, int orientation) {
                 // A circle of squared radius 0, for which is_degenerate is true.
                 return Circle2{{center.value, circle_orientation_from_int(orientation)}};
             }),
             py::arg("center"), py::arg("orientation") = 1)
        .def("center", [](const Circle2 &c) { return Point2{c.value.center()}; })
        .def("squared_radius", [](const Circle2 &c) { return c.value.squared_radius(); })
        .def("orientation", [](const Circle2 &c) { return static_cast<int>(c.value.orientation()); })
        .def("is_degenerate", [](const Circle2 &c) { return c.value.is_degenerate(); })
        .def("oriented_side", [](const Circle2 &c, const Point2 &p) { return circle_oriented_side(c.value, p.value); },
             py::arg("p"))
        .def("bounded_side", [](const Circle2 &c, const Point2 &p) { return circle_bounded_side(c.value, p.value); },
             py::arg("p"))
        .def("has_on_positive_side",
             [](const Circle2 &c, const Point2 &p) { return circle_has_on_positive_side(c.value, p.value); },
             py::arg("p"))
        .def("has_on_negative_side",
             [](const Circle2 &c, const Point2 &p) { return circle_has_on_negative_side(c.value, p.value); },
             py::arg("p"))
        .def("has_on_boundary",
             [](const Circle2 &c, const Point2 &p) { return circle_has_on_boundary(c.value, p.value); },
             py::arg("p"))
        .def("has_on_bounded_side",
             [](const Circle2 &c, const Point2 &p) { return circle_has_on_bounded_side(c.value, p.value); },
             py::arg("p"))
        .def("has_on_unbounded_side",
             [](const Circle2 &c, const Point2 &p) { return circle_has_on_unbounded_side(c.value, p.value); },
             py::arg("p"))
        .def("opposite", [](const Circle2 &c) { return Circle2{c.value.opposite()}; })
        .def("bbox", [](const Circle2 &c) { return Bbox2{circle_outward_box(c.value)}; })
        .def("__eq__", [](const Circle2 &a, const Circle2 &b) { return a.value == b.value; })
        .def("__ne__", [](const Circle2 &a, const Circle2 &b) { return !(a.value == b.value); })
        .def("__repr__", [](const Circle2 &c) {
            // The orientation is left out, so a circle and its opposite() print alike although ==
            // tells them apart.
            return "Circle2(center=(" + format_numbers(c.value.center().x(), c.value.center().y()) +
                   "), squared_radius=" + format_number(c.value.squared_radius()) + ")";
        })
        .def(
            "orthogonal_transform",
            [](const Circle2 &c, const AffTransformation2 &t) { return Circle2{affine::orthogonal_image(t, c.value)}; },
            py::arg("t"));
}
