// Ray2: the half-line from a source through a stored second point.
// Whatever it is built from, only the two points are kept and its direction is
// always recomputed as second - source. It has no transform.
#include "common/direction_equality.hpp"
#include "common/line_through.hpp"
#include "common/text.hpp"
#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

namespace {

using P = Kernel::Point_2;
using R = Kernel::Ray_2;

Ray2 from_point_and_step(const P &p, double dx, double dy) { return Ray2{R(p, P(p.x() + dx, p.y() + dy))}; }

double step_x(const R &r) { return r.second_point().x() - r.source().x(); }
double step_y(const R &r) { return r.second_point().y() - r.source().y(); }

// p lies on the ray: p is the source, or p - s points the same way as q - s by
// the direction-equality rule (no identity shortcut).
bool has_on(const R &r, const P &p) {
    const P &s = r.source();
    if (p.x() == s.x() && p.y() == s.y()) return true;
    return same_direction(p.x() - s.x(), p.y() - s.y(), step_x(r), step_y(r));
}

// For p known to lie on the supporting line: p is not behind the source. The
// direction is read from the two points; a degenerate ray (or NaN) takes all.
bool collinear_has_on(const R &r, const P &p) {
    const P &s = r.source(), &q = r.second_point();
    if (s.x() < q.x()) return !(p.x() < s.x());
    if (q.x() < s.x()) return !(p.x() > s.x());
    if (s.y() < q.y()) return !(p.y() < s.y());
    if (q.y() < s.y()) return !(p.y() > s.y());
    return true;
}

// Same source (x, then y, by ==) and the same direction; no identity shortcut.
bool equal(const R &r1, const R &r2) {
    return r1.source().x() == r2.source().x() && r1.source().y() == r2.source().y() &&
           same_direction(step_x(r1), step_y(r1), step_x(r2), step_y(r2));
}

}  // namespace

void register_Ray2(py::module_ &m) {
    value_class<Ray2>(m, "Ray2")
        .def(value_init([](const Point2 &p, const Point2 &q) { return Ray2{R(p.value, q.value)}; }), py::arg("p"),
             py::arg("q"))
        .def(value_init([](const Point2 &p, const Direction2 &d) {
                 return from_point_and_step(p.value, d.value.dx(), d.value.dy());
             }),
             py::arg("p"), py::arg("d"))
        .def(value_init([](const Point2 &p, const Vector2 &v) {
                 return from_point_and_step(p.value, v.value.x(), v.value.y());
             }),
             py::arg("p"), py::arg("v"))
        .def(value_init([](const Point2 &p, const Line2 &l) {
                 return from_point_and_step(p.value, l.value.b(), -l.value.a());
             }),
             py::arg("p"), py::arg("l"))
        .def("source", [](const Ray2 &r) { return Point2{r.value.source()}; })
        .def(
            "point",
            [](const Ray2 &r, double i) {
                const P &s = r.value.source();
                if (i == 0) return Point2{s};
                if (i == 1) return Point2{r.value.second_point()};
                return Point2{P(i * step_x(r.value) + s.x(), i * step_y(r.value) + s.y())};
            },
            py::arg("i"))
        .def("direction",
             [](const Ray2 &r) { return Direction2{Kernel::Direction_2(step_x(r.value), step_y(r.value))}; })
        .def("to_vector", [](const Ray2 &r) { return Vector2{Kernel::Vector_2(step_x(r.value), step_y(r.value))}; })
        .def("supporting_line",
             [](const Ray2 &r) { return Line2{line_through(r.value.source(), r.value.second_point())}; })
        .def("opposite",
             [](const Ray2 &r) {
                 const P &s = r.value.source();
                 return Ray2{R(s, P(s.x() - step_x(r.value), s.y() - step_y(r.value)))};
             })
        .def("is_degenerate",
             [](const Ray2 &r) {
                 const P &s = r.value.source(), &q = r.value.second_point();
                 return q.x() == s.x() && q.y() == s.y();
             })
        .def("is_horizontal", [](const Ray2 &r) { return r.value.source().y() == r.value.second_point().y(); })
        .def("is_vertical", [](const Ray2 &r) { return r.value.source().x() == r.value.second_point().x(); })
        .def("has_on", [](const Ray2 &r, const Point2 &p) { return has_on(r.value, p.value); }, py::arg("p"))
        .def(
            "collinear_has_on", [](const Ray2 &r, const Point2 &p) { return collinear_has_on(r.value, p.value); },
            py::arg("p"))
        .def("__eq__", [](const Ray2 &a, const Ray2 &b) { return equal(a.value, b.value); })
        .def("__ne__", [](const Ray2 &a, const Ray2 &b) { return !equal(a.value, b.value); })
        .def("__repr__", [](const Ray2 &r) {
            const P &s = r.value.source();
            return "Ray2(source=(" + format_numbers(s.x(), s.y()) + "), direction=(" +
                   format_numbers(step_x(r.value), step_y(r.value)) + "))";
        });
}
