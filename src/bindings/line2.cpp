// Line2: the oriented line a*x + b*y + c = 0, directed along
// (b, -a), its positive side on the left. Every formula is evaluated in the
// same order of operations as the kernel's, so signed zeros and NaN come out
// as the kernel gives them.
#include "common/affine.hpp"
#include "common/line_through.hpp"
#include "common/signs.hpp"
#include "common/text.hpp"
#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

namespace {

using L = Kernel::Line_2;
using P = Kernel::Point_2;

L from_point_and_components(const P &p, double dx, double dy) {
    return L(-dy, dx, p.x() * dy - p.y() * dx);
}

L from_ray(const Ray2 &r) { return line_through(r.value.source(), r.value.second_point()); }

// (a*px + b*py) + c: the two products, their sum, then c.
double side_value(const L &l, const P &p) { return (l.a() * p.x() + l.b() * p.y()) + l.c(); }

// Equality of oriented lines: same object; else parallel, and the
// same orientation and offset by the first non-zero coefficient of self. Not
// symmetric for degenerate or NaN lines: that is the kernel's rule.
bool equal(const Line2 &self, const Line2 &other) {
    if (&self == &other) return true;
    const double a1 = self.value.a(), b1 = self.value.b(), c1 = self.value.c();
    const double a2 = other.value.a(), b2 = other.value.b(), c2 = other.value.c();
    if (!do_not_differ(a1 * b2, a2 * b1)) return false;
    if (sign_of(a1) != 0) return sign_of(a2) == sign_of(a1) && do_not_differ(a1 * c2, a2 * c1);
    return sign_of(b2) == sign_of(b1) && do_not_differ(b1 * c2, b2 * c1);
}

}  // namespace

void register_Line2(py::module_ &m) {
    value_class<Line2>(m, "Line2")
        .def(value_init([](double a, double b, double c) { return Line2{L(a, b, c)}; }), py::arg("a"), py::arg("b"),
             py::arg("c"))
        .def(value_init([](const Point2 &p, const Point2 &q) { return Line2{line_through(p.value, q.value)}; }),
             py::arg("p"), py::arg("q"))
        .def(value_init([](const Point2 &p, const Direction2 &d) {
                 return Line2{from_point_and_components(p.value, d.value.dx(), d.value.dy())};
             }),
             py::arg("p"), py::arg("d"))
        .def(value_init([](const Point2 &p, const Vector2 &v) {
                 return Line2{from_point_and_components(p.value, v.value.x(), v.value.y())};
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
            [](const Line2 &l, double i) {
                const double a = l.value.a(), b = l.value.b(), c = l.value.c();
                if (b == 0) return Point2{{-c / a, 1 - i * a}};
                return Point2{{1 + i * b, -(a + c) / b - i * a}};
            },
            py::arg("i"))
        .def(
            "projection",
            [](const Line2 &l, const Point2 &pt) {
                const double a = l.value.a(), b = l.value.b(), c = l.value.c();
                const double px = pt.value.x(), py = pt.value.y();
                if (a == 0) return Point2{{px, -c / b}};
                if (b == 0) return Point2{{-c / a, py}};
                const double a2 = a * a, b2 = b * b, d = a2 + b2;
                const double ab = a * b;
                return Point2{{(b2 * px - ab * py - a * c) / d, (-ab * px + a2 * py - b * c) / d}};
            },
            py::arg("p"))
        .def(
            "x_at_y", [](const Line2 &l, double y) { return (-l.value.b() * y - l.value.c()) / l.value.a(); },
            py::arg("y"))
        .def(
            "y_at_x", [](const Line2 &l, double x) { return (-l.value.a() * x - l.value.c()) / l.value.b(); },
            py::arg("x"))
        .def("is_degenerate", [](const Line2 &l) { return l.value.a() == 0 && l.value.b() == 0; })
        .def("is_horizontal", [](const Line2 &l) { return l.value.a() == 0; })
        .def("is_vertical", [](const Line2 &l) { return l.value.b() == 0; })
        .def(
            "oriented_side",
            [](const Line2 &l, const Point2 &p) {
                const double v = side_value(l.value, p.value);
                return v < 0 ? -1 : (v > 0 ? 1 : 0);
            },
            py::arg("p"))
        .def(
            "has_on",
            [](const Line2 &l, const Point2 &p) {
                const double v = side_value(l.value, p.value);
                return !(v < 0) && !(v > 0);
            },
            py::arg("p"))
        .def(
            "has_on_positive_side", [](const Line2 &l, const Point2 &p) { return side_value(l.value, p.value) > 0; },
            py::arg("p"))
        .def(
            "has_on_negative_side", [](const Line2 &l, const Point2 &p) { return side_value(l.value, p.value) < 0; },
            py::arg("p"))
        .def("to_vector", [](const Line2 &l) { return Vector2{{l.value.b(), -l.value.a()}}; })
        .def("direction", [](const Line2 &l) { return Direction2{{l.value.b(), -l.value.a()}}; })
        .def("opposite", [](const Line2 &l) { return Line2{L(-l.value.a(), -l.value.b(), -l.value.c())}; })
        .def(
            "perpendicular",
            [](const Line2 &l, const Point2 &p) {
                const double a = l.value.a(), b = l.value.b();
                return Line2{L(-b, a, b * p.value.x() - a * p.value.y())};
            },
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
