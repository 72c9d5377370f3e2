// Line2: the oriented line a*x + b*y + c = 0 (rules in common/line_rules.hpp).
#include "common/affine.hpp"
#include "common/line_rules.hpp"
#include "common/line_through.hpp"
#include "common/text.hpp"
#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

namespace {

using L = Kernel::Line_2;

L from_ray(const Ray2 &r) { return line_through(r.value.source(), r.value.second_point()); }

// The identity shortcut in front of the kernel's equality: an object is always
// equal to itself, even with a NaN coefficient.
bool equal(const Line2 &self, const Line2 &other) { return &self == &other || lines_equal(self.value, other.value); }

}  // namespace

void register_Line2(py::module_ &m) {
    value_class<Line2>(m, "Line2")
        .def(value_init([](double a, double b, double c) { return Line2{L(a, b, c)}; }), py::arg("a"), py::arg("b"),
             py::arg("c"))
        .def(value_init([](const Point2 &p, const Point2 &q) { return Line2{line_through(p.value, q.value)}; }),
             py::arg("p"), py::arg("q"))
        .def(value_init([](const Point2 &p, const Direction2 &d) {
                 return Line2{line_through_point_along(p.value, d.value.dx(), d.value.dy())};
             }),
             py::arg("p"), py::arg("d"))
        .def(value_init([](const Point2 &p, const Vector2 &v) {
                 return Line2{line_through_point_along(p.value, v.value.x(), v.value.y())};
             }),
             py::arg("p"), py::arg("v"))
        .def(value_init([](const Segment2 &s) { return Line2{line_through(s.value.source(), s.value.target())}; }),
             py::arg("s"))
        .def(value_init([](const Ray2 &r) { return Line2{from_ray(r)}; }), py::arg("r"))
        .def_static("from_ray", [](const Ray2 &r) { return Line2{from_ray(r)}; }, py::arg("r"))
        .def_property_readonly("a", [](const Line2 &l) { return l.value.a(); })
        .def_property_readonly("b", [](const Line2 &l) { return l.value.b(); })
        .def_property_readonly("c", [](const Line2 &l) { return l.value.c(); })
        .def(
            "point",
            [](const Line2 &l, double i) { return Point2{line_point(l.value, i)}; },
            py::arg("i"))
        .def(
            "projection",
            [](const Line2 &l, const Point2 &p) { return Point2{line_projection(l.value, p.value)}; },
            py::arg("p"))
        .def(
            "x_at_y", [](const Line2 &l, double y) { return line_x_at_y(l.value, y); },
            py::arg("y"))
        .def(
            "y_at_x", [](const Line2 &l, double x) { return line_y_at_x(l.value, x); },
            py::arg("x"))
        .def("is_degenerate", [](const Line2 &l) { return l.value.a() == 0 && l.value.b() == 0; })
        .def("is_horizontal", [](const Line2 &l) { return l.value.a() == 0; })
        .def("is_vertical", [](const Line2 &l) { return l.value.b() == 0; })
        .def(
            "oriented_side",
            [](const Line2 &l, const Point2 &p) { return line_oriented_side(l.value, p.value); },
            py::arg("p"))
        .def(
            "has_on",
            [](const Line2 &l, const Point2 &p) { return line_has_on(l.value, p.value); },
            py::arg("p"))
        .def(
            "has_on_positive_side", [](const Line2 &l, const Point2 &p) { return line_has_on_positive_side(l.value, p.value); },
            py::arg("p"))
        .def(
            "has_on_negative_side", [](const Line2 &l, const Point2 &p) { return line_has_on_negative_side(l.value, p.value); },
            py::arg("p"))
        .def("to_vector", [](const Line2 &l) { return Vector2{{l.value.b(), -l.value.a()}}; })
        .def("direction", [](const Line2 &l) { return Direction2{{l.value.b(), -l.value.a()}}; })
        .def("opposite", [](const Line2 &l) { return Line2{L(-l.value.a(), -l.value.b(), -l.value.c())}; })
        .def(
            "perpendicular",
            [](const Line2 &l, const Point2 &p) { return Line2{line_perpendicular(l.value, p.value)}; },
            py::arg("p"))
        .def("__eq__", [](const Line2 &a, const Line2 &b) { return equal(a, b); })
        .def("__ne__", [](const Line2 &a, const Line2 &b) { return !equal(a, b); })
        .def("__repr__", [](const Line2 &l) {
            return "Line2(a=" + format_number(l.value.a()) + ", b=" + format_number(l.value.b()) +
                   ", c=" + format_number(l.value.c()) + ")";
        })
        .def(
            "transform",
            [](const Line2 &l, const AffTransformation2 &t) { return Line2{affine::image(t, l.value)}; },
            py::arg("t"));
}
