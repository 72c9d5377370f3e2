// Segment2: the directed closed segment from a source to a target.
// No parameter has a name; every index is reduced by its lowest bit.
#include "adapter/wrappers.hpp"
#include "bindings/text.hpp"
#include "module/class_guards.hpp"
#include "module/registry.hpp"
#include "rules/affine.hpp"
#include "rules/box_rules.hpp"
#include "rules/segment_rules.hpp"

namespace {

using S = Kernel::Segment_2;

// Source for even indices, target for odd ones, negative ones included.
Point2 vertex(const Segment2 &s, int i) { return Point2{s.value.vertex(i)}; }

}  // namespace

void register_Segment2(py::module_ &m) {
    value_class<Segment2>(m, "Segment2")
        .def(value_init([](const Point2 &p, const Point2 &q) { return Segment2{S(p.value, q.value)}; }))
        .def("source", [](const Segment2 &s) { return Point2{s.value.source()}; })
        .def("target", [](const Segment2 &s) { return Point2{s.value.target()}; })
        // Lexicographic order by x, then y; on a tie (or NaN) min is the target.
        .def("min", [](const Segment2 &s) { return Point2{(s.value.min)()}; })
        .def("max", [](const Segment2 &s) { return Point2{(s.value.max)()}; })
        .def("vertex", vertex)
        .def("point", vertex)
        .def("__getitem__", vertex)
        .def("squared_length",
             [](const Segment2 &s) { return segment_squared_length(s.value); })
        .def("direction", [](const Segment2 &s) { return Direction2{s.value.direction()}; })
        .def("to_vector", [](const Segment2 &s) { return Vector2{s.value.to_vector()}; })
        .def("opposite", [](const Segment2 &s) { return Segment2{s.value.opposite()}; })
        .def("supporting_line", [](const Segment2 &s) { return Line2{s.value.supporting_line()}; })
        .def("is_degenerate", [](const Segment2 &s) { return s.value.is_degenerate(); })
        .def("is_horizontal", [](const Segment2 &s) { return s.value.is_horizontal(); })
        .def("is_vertical", [](const Segment2 &s) { return s.value.is_vertical(); })
        .def("has_on",
             [](const Segment2 &s, const Point2 &p) { return segment_has_on(s.value, p.value); })
        .def("collinear_has_on",
             [](const Segment2 &s, const Point2 &p) { return segment_collinear_has_on(s.value, p.value); })
        .def("bbox",
             [](const Segment2 &s) { return Bbox2{segment_box(s.value)}; })
        .def("__eq__", [](const Segment2 &s, const Segment2 &t) { return segments_equal(s.value, t.value); })
        .def("__ne__", [](const Segment2 &s, const Segment2 &t) { return !segments_equal(s.value, t.value); })
        .def("__repr__",
             [](const Segment2 &s) {
                 const Kernel::Point_2 &p = s.value.source(), &q = s.value.target();
                 return "Segment2((" + format_numbers(p.x(), p.y()) + "), (" + format_numbers(q.x(), q.y()) + "))";
             })
        // Since __getitem__ never raises IndexError,
        // Python's fallback iteration (and `in`) would never end. Iteration
        // yields the source, then the target, as two new Point2 objects.
        .def("__iter__", [](const Segment2 &s) {
            return py::iter(py::make_tuple(Point2{s.value.source()}, Point2{s.value.target()}));
        })
        .def(
            "transform",
            [](const Segment2 &s, const AffTransformation2 &t) { return Segment2{affine::image(t, s.value)}; },
            py::arg("t"));
}
