// Line2: the oriented line a*x + b*y + c = 0 (rules in rules/line_rules.hpp).
#include "adapter/wrappers.hpp"
#include "bindings/text.hpp"
#include "module/class_guards.hpp"
#include "module/registry.hpp"
#include "rules/affine.hpp"
#include "rules/line_rules.hpp"
#include "rules/line_through.hpp"

namespace {

using L = Kernel::Line_2;

// The kernel's equality (equal_lineC2), with its identity shortcut: an object
// is always equal to itself, even with a NaN coefficient, as the binding layer
// hands the same object over at the same address. Parallel, then the same
// orientation and offset by the first non-zero coefficient of self, so not
// symmetric for degenerate or NaN lines.
bool equal(const Line2 &self, const Line2 &other) { return self.value == other.value; }

}  // namespace

void register_Line2(py::module_ &m) {
    value_class<Line2>(m, "Line2")
        .def(value_init([](double a, double b, double c) { return Line2{L(a, b, c)}; }), py::arg("a"), py::arg("b"),
             py::arg("c"))
        .def(value_init([](const Point2 &p, const Point2 &q) { return Line2{line_through(p.value, q.value)}; }),
             py::arg("p"), py::arg("q"))
        // Through p along (dx, dy): (-dy, dx, px*dy - py*dx).
        .def(value_init([](const Point2 &p, const Direction2 &d) { return Line2{L(p.value, d.value)}; }),
             py::arg("p"), py::arg("d"))
        .def(value_init([](const Point2 &p, const Vector2 &v) { return Line2{L(p.value, v.value)}; }),
             py::arg("p"), py::arg("v"))
        // Through the source and the target (the second point of a ray) by
        // the line-through-two-points rule.
        .def(value_init([](const Segment2 &s) { return Line2{L(s.value)}; }), py::arg("s"))
        .def(value_init([](const Ray2 &r) { return Line2{L(r.value)}; }), py::arg("r"))
        .def_static("from_ray", [](const Ray2 &r) { return Line2{L(r.value)}; }, py::arg("r"))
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
        .def("is_degenerate", [](const Line2 &l) { return l.value.is_degenerate(); })
        .def("is_horizontal", [](const Line2 &l) { return l.value.is_horizontal(); })
        .def("is_vertical", [](const Line2 &l) { return l.value.is_vertical(); })
        .def(
            "oriented_side",
            [](const Line2 &l, const Point2 &p) { return line_oriented_side(l.value, p.value); },
            py::arg("p"))
        .def(
            "has_on",
            [](const Line2 &l, const Point2 &p) { return line_has_on(l.value, p.value); },
            py::arg("p"))
        .def(
            "has_on_positive_side",
            [](const Line2 &l, const Point2 &p) { return line_has_on_positive_side(l.value, p.value); },
            py::arg("p"))
        .def(
            "has_on_negative_side",
            [](const Line2 &l, const Point2 &p) { return line_has_on_negative_side(l.value, p.value); },
            py::arg("p"))
        // Along (b, -a).
        .def("to_vector", [](const Line2 &l) { return Vector2{l.value.to_vector()}; })
        .def("direction", [](const Line2 &l) { return Direction2{l.value.direction()}; })
        .def("opposite", [](const Line2 &l) { return Line2{l.value.opposite()}; })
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
