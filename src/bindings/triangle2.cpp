#include <array>

#include "common/affine.hpp"
#include "common/box_union.hpp"
#include "common/ordering.hpp"
#include "common/text.hpp"
#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

namespace {

using Triangle = Kernel::Triangle_2;
using Point = Kernel::Point_2;

// Every int names a vertex: indices cycle with period 3 in both directions,
// so the negative multiples of 3 give vertex 0 like 0, 3, 6.
int vertex_index(int i) {
    if (i > 2) return i % 3;
    if (i < 0) {
        const int r = i % 3;
        return r == 0 ? 0 : r + 3;
    }
    return i;
}

// Orientations of p against the directed edges V0V1, V1V2, V2V0.
std::array<CGAL::Orientation, 3> edge_orientations(const Triangle &t, const Point &p) {
    return {CGAL::orientation(t.vertex(0), t.vertex(1), p),
            CGAL::orientation(t.vertex(1), t.vertex(2), p),
            CGAL::orientation(t.vertex(2), t.vertex(0), p)};
}

// Whether p lies on one of the edges whose supporting line holds it, edges
// tried in vertex order.
bool on_an_edge(const Triangle &t, const Point &p, const std::array<CGAL::Orientation, 3> &o) {
    return (o[0] == CGAL::COLLINEAR && collinear_between(t.vertex(0), p, t.vertex(1))) ||
           (o[1] == CGAL::COLLINEAR && collinear_between(t.vertex(1), p, t.vertex(2))) ||
           (o[2] == CGAL::COLLINEAR && collinear_between(t.vertex(2), p, t.vertex(0)));
}

// Inside when p turns the same way against all three edges. That includes
// all three collinear, so a degenerate triangle holds every point of its line.
int bounded_side(const Triangle &t, const Point &p) {
    const auto o = edge_orientations(t, p);
    if (o[1] == o[0] && o[2] == o[0]) return CGAL::ON_BOUNDED_SIDE;
    return on_an_edge(t, p, o) ? CGAL::ON_BOUNDARY : CGAL::ON_UNBOUNDED_SIDE;
}

// The inside takes the triangle's own orientation as its sign, the outside
// the opposite one; a degenerate triangle (orientation 0) gives 0 everywhere.
int oriented_side(const Triangle &t, const Point &p) {
    const auto o = edge_orientations(t, p);
    const int turn = CGAL::orientation(t.vertex(0), t.vertex(1), t.vertex(2));
    if (o[0] == turn && o[1] == turn && o[2] == turn) return turn;
    return on_an_edge(t, p, o) ? CGAL::ON_ORIENTED_BOUNDARY : -turn;
}

}  // namespace

void register_Triangle2(py::module_ &m) {
    value_class<Triangle2>(m, "Triangle2")
        .def(value_init([](const Point2 &p, const Point2 &q, const Point2 &r) {
                 return Triangle2{{p.value, q.value, r.value}};
             }),
             py::arg("p"), py::arg("q"), py::arg("r"))
        .def("vertex", [](const Triangle2 &t, int i) { return Point2{t.value.vertex(vertex_index(i))}; },
             py::arg("i"))
        .def("__getitem__",
             [](const Triangle2 &t, int i) { return Point2{t.value.vertex(vertex_index(i))}; },
             py::arg("i"))
        // Indexing never runs out, so iteration walks the three vertices once.
        .def("__iter__",
             [](const Triangle2 &t) {
                 return py::iter(py::make_tuple(Point2{t.value.vertex(0)}, Point2{t.value.vertex(1)},
                                                Point2{t.value.vertex(2)}));
             })
        .def("is_degenerate", [](const Triangle2 &t) { return t.value.is_degenerate(); })
        .def("orientation", [](const Triangle2 &t) { return static_cast<int>(t.value.orientation()); })
        .def("oriented_side", [](const Triangle2 &t, const Point2 &p) { return oriented_side(t.value, p.value); },
             py::arg("p"))
        .def("bounded_side", [](const Triangle2 &t, const Point2 &p) { return bounded_side(t.value, p.value); },
             py::arg("p"))
        .def("has_on_positive_side",
             [](const Triangle2 &t, const Point2 &p) { return oriented_side(t.value, p.value) == 1; }, py::arg("p"))
        .def("has_on_negative_side",
             [](const Triangle2 &t, const Point2 &p) { return oriented_side(t.value, p.value) == -1; },
             py::arg("p"))
        .def("has_on_boundary",
             [](const Triangle2 &t, const Point2 &p) { return bounded_side(t.value, p.value) == 0; }, py::arg("p"))
        .def("has_on_bounded_side",
             [](const Triangle2 &t, const Point2 &p) { return bounded_side(t.value, p.value) == 1; }, py::arg("p"))
        .def("has_on_unbounded_side",
             [](const Triangle2 &t, const Point2 &p) { return bounded_side(t.value, p.value) == -1; },
             py::arg("p"))
        .def("opposite",
             [](const Triangle2 &t) {
                 return Triangle2{{t.value.vertex(0), t.value.vertex(2), t.value.vertex(1)}};
             })
        // Half the cross product of the two edges leaving vertex 0.
        .def("area",
             [](const Triangle2 &t) {
                 const Point &a = t.value.vertex(0), &b = t.value.vertex(1), &c = t.value.vertex(2);
                 return ((b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x())) * 0.5;
             })
        // The union of the three vertex boxes, folded in vertex order.
        .def("bbox",
             [](const Triangle2 &t) {
                 const auto &v = t.value;
                 return Bbox2{box_union(box_union(point_box(v[0]), point_box(v[1])), point_box(v[2]))};
             })
        // The first vertex of the other triangle equal to vertex 0 fixes the
        // rotation; the other two vertices must then follow in cyclic order.
        .def("__eq__", [](const Triangle2 &a, const Triangle2 &b) { return a.value == b.value; })
        .def("__ne__", [](const Triangle2 &a, const Triangle2 &b) { return !(a.value == b.value); })
        .def("__repr__", [](const Triangle2 &t) {
            const Point &a = t.value.vertex(0), &b = t.value.vertex(1), &c = t.value.vertex(2);
            return "Triangle2((" + format_numbers(a.x(), a.y()) + "), (" + format_numbers(b.x(), b.y()) + "), (" +
                   format_numbers(c.x(), c.y()) + "))";
        })
        .def(
            "transform",
            [](const Triangle2 &r, const AffTransformation2 &t) { return Triangle2{affine::image(t, r.value)}; },
            py::arg("t"));
}
