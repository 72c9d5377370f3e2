/*
 * Exposes a point paired with a weight, readable through named accessors, by index or by
 * iteration. The indexed forms accept any int and fall back to a fixed answer instead of raising,
 * so iteration is defined separately over a finite pair. Equality and the box use the point alone,
 * while the text form shows the weight too.
 */
#include "adapter/wrappers.hpp"
#include "bindings/text.hpp"
#include "module/class_guards.hpp"
#include "module/registry.hpp"
#include "rules/affine.hpp"
#include "rules/box_union.hpp"

namespace {

using WeightedPoint = Kernel::Weighted_point_2;
using Point = Kernel::Point_2;

}  // namespace

// The weight is carried along but never enters a computation: the box and
// equality look at the point alone.
void register_WeightedPoint2(py::module_ &m) {
    // The two-argument constructors are told apart by their first argument: after a Point2 the
    // second value is the weight, after a number it is y. The forms that take no weight leave it
    // at 0. Because the homogeneous weight is 1, hx and hy equal x and y. Out-of-range indices
    // still answer: for the point (3, 4), cartesian(-1) and [2] give 4, and homogeneous(-1) gives
    // 1.
    value_class<WeightedPoint2>(m, "WeightedPoint2")
        .def(value_init([] { return WeightedPoint2{WeightedPoint(Point(0, 0), 0)}; }))
        .def(value_init([](const Point2 &p) { return WeightedPoint2{WeightedPoint(p.value)}; }), py::arg("p"))
        .def(value_init([](const Point2 &p, double w) { return WeightedPoint2{WeightedPoint(p.value, w)}; }),
             py::arg("p"), py::arg("w"))
        .def(value_init([](double x, double y) { return WeightedPoint2{WeightedPoint(x, y)}; }), py::arg("x"),
             py::arg("y"))
        .def("point", [](const WeightedPoint2 &wp) { return Point2{wp.value.point()}; })
        .def("weight", [](const WeightedPoint2 &wp) { return wp.value.weight(); })
        .def("hx", [](const WeightedPoint2 &wp) { return wp.value.hx(); })
        .def("hy", [](const WeightedPoint2 &wp) { return wp.value.hy(); })
        .def("hw", [](const WeightedPoint2 &wp) { return wp.value.hw(); })
        .def("x", [](const WeightedPoint2 &wp) { return wp.value.x(); })
        .def("y", [](const WeightedPoint2 &wp) { return wp.value.y(); })
        // 0 is x, 1 is y, and every other index the homogeneous weight 1.
        .def("homogeneous", [](const WeightedPoint2 &wp, int i) { return wp.value.homogeneous(i); }, py::arg("i"))
        // 0 is x, every other index y.
        .def("cartesian", [](const WeightedPoint2 &wp, int i) { return wp.value.cartesian(i); }, py::arg("i"))
        .def("__getitem__", [](const WeightedPoint2 &wp, int i) { return wp.value.cartesian(i); }, py::arg("i"))
        // Indexing never runs out, so iteration gives x and y once.
        .def("__iter__",
             [](const WeightedPoint2 &wp) { return py::iter(py::make_tuple(wp.value.x(), wp.value.y())); })
        .def("dimension", [](const WeightedPoint2 &wp) { return wp.value.dimension(); })
        .def("bbox", [](const WeightedPoint2 &wp) { return Bbox2{point_box(wp.value.point())}; })
        .def("__eq__", [](const WeightedPoint2 &a, const WeightedPoint2 &b) { return a.value == b.value; })
        .def("__ne__", [](const WeightedPoint2 &a, const WeightedPoint2 &b) { return !(a.value == b.value); })
        .def("__repr__", [](const WeightedPoint2 &wp) {
            // The weight is printed although equality ignores it: (1, 2) with weight 3 and (1, 2)
            // with weight 5 compare equal, yet their texts end in weight=3.000000) and
            // weight=5.000000).
            return "WeightedPoint2(point=(" + format_numbers(wp.value.x(), wp.value.y()) +
                   "), weight=" + format_number(wp.value.weight()) + ")";
        })
        .def(
            "transform",
            [](const WeightedPoint2 &w, const AffTransformation2 &t) { return WeightedPoint2{affine::image(t, w.value)}; },
            py::arg("t"));
}
