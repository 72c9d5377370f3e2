// The double kernel's own functions for the pairs the array functions
// evaluate by rules of src/rules, called directly on tarvelo_core objects:
// the tests compare each array row with them bit for bit.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <CGAL/intersections.h>
#include <CGAL/squared_distance_2.h>
// Not included by the header above; it needs that header's optional first.
#include <CGAL/Intersections_2/Bbox_2_Bbox_2.h>

#include <type_traits>
#include <vector>

#include "adapter/core_classes.hpp"
#include "exact/answers.hpp"

namespace {

template <class Shape>
void def_squared_distance(py::module_ &m) {
    m.def("squared_distance",
          [](const Point2 &p, const Shape &s) -> double { return CGAL::squared_distance(p.value, s.value); });
}

// do_intersect, and the intersection as the list of its points (x, y): a
// point, a segment's source and target, a triangle's vertices, a polygon's
// corners, a box's (xmin, ymin) and (xmax, ymax); None when they do not meet.
template <class A, class B>
void def_intersections(py::module_ &m) {
    m.def("do_intersect", [](const A &a, const B &b) { return CGAL::do_intersect(a.value, b.value); });
    m.def("intersection", [](const A &a, const B &b) -> py::object {
        const auto answer = CGAL::intersection(a.value, b.value);
        if (!answer) return py::none();
        std::vector<std::pair<double, double>> points;
        const auto put = [&](const Kernel::Point_2 &p) { points.emplace_back(p.x(), p.y()); };
        exact_rules::visit_answer(
            [&](const auto &shape) {
                using Shape = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<Shape, Kernel::Point_2>) {
                    put(shape);
                } else if constexpr (std::is_same_v<Shape, Kernel::Segment_2>) {
                    put(shape.source());
                    put(shape.target());
                } else if constexpr (std::is_same_v<Shape, Kernel::Triangle_2>) {
                    for (int k = 0; k < 3; ++k) put(shape.vertex(k));
                } else if constexpr (std::is_same_v<Shape, CGAL::Bbox_2>) {
                    points.emplace_back(shape.xmin(), shape.ymin());
                    points.emplace_back(shape.xmax(), shape.ymax());
                } else {
                    for (const Kernel::Point_2 &p : shape) put(p);
                }
            },
            *answer);
        return py::cast(points);
    });
}

}  // namespace

PYBIND11_MODULE(kernel_reference, m) {
    adopt_core_classes();
    def_squared_distance<Segment2>(m);
    def_squared_distance<Ray2>(m);
    def_squared_distance<Line2>(m);
    def_squared_distance<Triangle2>(m);
    def_intersections<Triangle2, Triangle2>(m);
    def_intersections<Segment2, Triangle2>(m);
    def_intersections<Segment2, IsoRectangle2>(m);
    def_intersections<Bbox2, Bbox2>(m);
}
