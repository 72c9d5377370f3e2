// Ray2: the half-line from a source through a stored second point (rules in
// rules/ray_rules.hpp). It has no transform.
#include "adapter/wrappers.hpp"
#include "bindings/text.hpp"
#include "module/class_guards.hpp"
#include "module/registry.hpp"
#include "rules/ray_rules.hpp"

void register_Ray2(py::module_ &m) {
    // The four constructors differ in the type and keyword of their second argument, and each ends
    // up storing two points. From p = (1, 2) and a line with a = 3, b = 4, the second point is (1
    // + 4, 2 - 3) = (5, -1). The addition is done in double and can round a short step away: from
    // (1e20, 0) along (1, 0) the second point equals the source, which makes the ray degenerate.
    value_class<Ray2>(m, "Ray2")
        .def(value_init([](const Point2 &p, const Point2 &q) { return Ray2{Kernel::Ray_2(p.value, q.value)}; }),
             py::arg("p"), py::arg("q"))
        // The second point is p plus the direction's components, the vector,
        // or the line's direction (b, -a).
        .def(value_init([](const Point2 &p, const Direction2 &d) { return Ray2{Kernel::Ray_2(p.value, d.value)}; }),
             py::arg("p"), py::arg("d"))
        .def(value_init([](const Point2 &p, const Vector2 &v) { return Ray2{Kernel::Ray_2(p.value, v.value)}; }),
             py::arg("p"), py::arg("v"))
        .def(value_init([](const Point2 &p, const Line2 &l) { return Ray2{Kernel::Ray_2(p.value, l.value)}; }),
             py::arg("p"), py::arg("l"))
        .def("source", [](const Ray2 &r) { return Point2{r.value.source()}; })
        .def(
            "point",
            [](const Ray2 &r, double i) { return Point2{ray_point(r.value, i)}; },
            py::arg("i"))
        .def("direction", [](const Ray2 &r) { return Direction2{r.value.direction()}; })
        .def("to_vector", [](const Ray2 &r) { return Vector2{r.value.to_vector()}; })
        .def("supporting_line", [](const Ray2 &r) { return Line2{r.value.supporting_line()}; })
        .def("opposite", [](const Ray2 &r) { return Ray2{ray_opposite(r.value)}; })
        .def("is_degenerate", [](const Ray2 &r) { return r.value.is_degenerate(); })
        .def("is_horizontal", [](const Ray2 &r) { return r.value.is_horizontal(); })
        .def("is_vertical", [](const Ray2 &r) { return r.value.is_vertical(); })
        .def("has_on", [](const Ray2 &r, const Point2 &p) { return ray_has_on(r.value, p.value); }, py::arg("p"))
        .def(
            "collinear_has_on", [](const Ray2 &r, const Point2 &p) { return ray_collinear_has_on(r.value, p.value); },
            py::arg("p"))
        .def("__eq__", [](const Ray2 &a, const Ray2 &b) { return rays_equal(a.value, b.value); })
        .def("__ne__", [](const Ray2 &a, const Ray2 &b) { return !rays_equal(a.value, b.value); })
        .def("__repr__", [](const Ray2 &r) {
            // The reference stays valid while the text is built, since r outlives this call.
            const Kernel::Point_2 &s = r.value.source();
            // The step is the second point minus the source, not normalized, so its length shows
            // how far apart the two stored points lie.
            const Kernel::Vector_2 step = r.value.to_vector();
            // With source (1, 2) and second point (4, 6) the text ends in direction=(3.000000,
            // 4.000000)), so the second point itself never appears.
            return "Ray2(source=(" + format_numbers(s.x(), s.y()) + "), direction=(" +
                   format_numbers(step.x(), step.y()) + "))";
        });
}
