/*
 * Exposes a triangle as three ordered vertices, whose order matters to equality, opposite and the
 * text form. Access by vertex and by [] goes through the same index rule, while iteration and the
 * text form read the vertices 0, 1 and 2 directly. The side tests, area and box are handed to the
 * shared triangle rules, and results come back wrapped as new Python-facing values.
 */
#include "adapter/wrappers.hpp"
#include "bindings/text.hpp"
#include "module/class_guards.hpp"
#include "module/registry.hpp"
#include "rules/affine.hpp"
#include "rules/box_rules.hpp"
#include "rules/triangle_rules.hpp"

namespace {

using Point = Kernel::Point_2;

}  // namespace

void register_Triangle2(py::module_ &m) {
    // Equality accepts a rotation but not a reversal. (0,0), (1,0), (0,1) equals (1,0), (0,1),
    // (0,0), but not its own opposite (0,0), (0,1), (1,0): vertex 0 matches there, and the next
    // vertex already differs.
    value_class<Triangle2>(m, "Triangle2")
        .def(value_init([](const Point2 &p, const Point2 &q, const Point2 &r) {
                 // The inner braces build the kernel triangle from the points in the order given,
                 // and that order becomes the indices 0, 1 and 2.
                 return Triangle2{{p.value, q.value, r.value}};
             }),
             py::arg("p"), py::arg("q"), py::arg("r"))
        .def("vertex", [](const Triangle2 &t, int i) { return Point2{t.value.vertex(triangle_vertex_index(i))}; },
             py::arg("i"))
        .def("__getitem__",
             [](const Triangle2 &t, int i) { return Point2{t.value.vertex(triangle_vertex_index(i))}; },
             py::arg("i"))
        // Indexing never runs out, so iteration walks the three vertices once.
        .def("__iter__",
             [](const Triangle2 &t) {
                 // The constants are already in range, so they skip triangle_vertex_index. The
                 // iterator keeps the tuple alive, and the tuple holds its own Point2 objects.
                 return py::iter(py::make_tuple(Point2{t.value.vertex(0)}, Point2{t.value.vertex(1)},
                                                Point2{t.value.vertex(2)}));
             })
        .def("is_degenerate", [](const Triangle2 &t) { return t.value.is_degenerate(); })
        .def("orientation", [](const Triangle2 &t) { return triangle_orientation(t.value); })
        .def("oriented_side",
             [](const Triangle2 &t, const Point2 &p) { return triangle_oriented_side(t.value, p.value); },
             py::arg("p"))
        .def("bounded_side",
             [](const Triangle2 &t, const Point2 &p) { return triangle_bounded_side(t.value, p.value); },
             py::arg("p"))
        .def("has_on_positive_side",
             [](const Triangle2 &t, const Point2 &p) { return triangle_has_on_positive_side(t.value, p.value); },
             py::arg("p"))
        .def("has_on_negative_side",
             [](const Triangle2 &t, const Point2 &p) { return triangle_has_on_negative_side(t.value, p.value); },
             py::arg("p"))
        .def("has_on_boundary",
             [](const Triangle2 &t, const Point2 &p) { return triangle_has_on_boundary(t.value, p.value); },
             py::arg("p"))
        .def("has_on_bounded_side",
             [](const Triangle2 &t, const Point2 &p) { return triangle_has_on_bounded_side(t.value, p.value); },
             py::arg("p"))
        .def("has_on_unbounded_side",
             [](const Triangle2 &t, const Point2 &p) { return triangle_has_on_unbounded_side(t.value, p.value); },
             py::arg("p"))
        // Vertices 0, 2, 1.
        .def("opposite", [](const Triangle2 &t) { return Triangle2{t.value.opposite()}; })
        .def("area", [](const Triangle2 &t) { return triangle_signed_area(t.value); })
        .def("bbox", [](const Triangle2 &t) { return Bbox2{triangle_box(t.value)}; })
        // The first vertex of the other triangle equal to vertex 0 fixes the
        // rotation; the other two vertices must then follow in cyclic order.
        .def("__eq__", [](const Triangle2 &a, const Triangle2 &b) { return a.value == b.value; })
        .def("__ne__", [](const Triangle2 &a, const Triangle2 &b) { return !(a.value == b.value); })
        .def("__repr__", [](const Triangle2 &t) {
            // Stored order, starting at vertex 0, with no rotation to a common first vertex.
            const Point &a = t.value.vertex(0), &b = t.value.vertex(1), &c = t.value.vertex(2);
            // Equal triangles can therefore print differently: the two rotations that start at
            // (0,0) and at (1,0) compare equal but give different texts, so the text can't stand
            // in for equality.
            return "Triangle2((" + format_numbers(a.x(), a.y()) + "), (" + format_numbers(b.x(), b.y()) + "), (" +
                   format_numbers(c.x(), c.y()) + "))";
        })
        .def(
            "transform",
            [](const Triangle2 &r, const AffTransformation2 &t) { return Triangle2{affine::image(t, r.value)}; },
            py::arg("t"));
}
