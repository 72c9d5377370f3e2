#include <cfenv>
#include <cmath>

#include "common/affine.hpp"
#include "common/text.hpp"
#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

namespace {

using Circle = Kernel::Circle_2;
using Point = Kernel::Point_2;

// An int names a circle's orientation by its sign alone: negative is
// clockwise, zero and positive are counterclockwise.
CGAL::Orientation orientation_from_int(int orientation) {
    return orientation < 0 ? CGAL::CLOCKWISE : CGAL::COUNTERCLOCKWISE;
}

// Squared distance from the centre to p: differences, squares, sum, x first.
double squared_distance_to_center(const Circle &c, const Point &p) {
    const double dx = c.center().x() - p.x();
    const double dy = c.center().y() - p.y();
    return dx * dx + dy * dy;
}

// A NaN on either side of the comparison counts as on the circle.
int bounded_side(const Circle &c, const Point &p) {
    const double d = squared_distance_to_center(c, p);
    if (d < c.squared_radius()) return CGAL::ON_BOUNDED_SIDE;
    if (d > c.squared_radius()) return CGAL::ON_UNBOUNDED_SIDE;
    return CGAL::ON_BOUNDARY;
}

// Keeps the caller's floating-point rounding mode and puts it back when the
// scope ends, however it ends.
class CallerRoundingMode {
public:
    CallerRoundingMode() : mode_(std::fegetround()) {}
    ~CallerRoundingMode() { std::fesetround(mode_); }
    CallerRoundingMode(const CallerRoundingMode &) = delete;
    CallerRoundingMode &operator=(const CallerRoundingMode &) = delete;

private:
    int mode_;
};

// Each operation below runs in its own rounding mode. Its operands and its
// result pass through volatile objects after the mode is set, so the compiler
// can neither fold the operation nor move it across the mode switch.
double sqrt_upward(double v) {
    std::fesetround(FE_UPWARD);
    volatile double operand = v;
    volatile double result = std::sqrt(operand);
    return result;
}

double difference_downward(double a, double b) {
    std::fesetround(FE_DOWNWARD);
    volatile double lhs = a, rhs = b;
    volatile double result = lhs - rhs;
    return result;
}

double sum_upward(double a, double b) {
    std::fesetround(FE_UPWARD);
    volatile double lhs = a, rhs = b;
    volatile double result = lhs + rhs;
    return result;
}

// A box that holds every point of the exact circle: the radius rounded up,
// then each bound rounded away from the centre. A negative squared radius
// has a NaN root and so NaN bounds.
Bbox2 outward_bbox(const Circle &c) {
    const CallerRoundingMode caller_mode;
    const double cx = c.center().x(), cy = c.center().y();
    const double radius = sqrt_upward(c.squared_radius());
    const double xmin = difference_downward(cx, radius);
    const double ymin = difference_downward(cy, radius);
    const double xmax = sum_upward(cx, radius);
    const double ymax = sum_upward(cy, radius);
    return Bbox2{{xmin, ymin, xmax, ymax}};
}

}  // namespace

void register_Circle2(py::module_ &m) {
    value_class<Circle2>(m, "Circle2")
        .def(value_init([](const Point2 &center, double squared_radius, int orientation) {
                 return Circle2{{center.value, squared_radius, orientation_from_int(orientation)}};
             }),
             py::arg("center"), py::arg("squared_radius"), py::arg("orientation") = 1)
        // The circumcircle; three collinear points give a non-finite centre
        // and the stored orientation 0.
        .def(value_init([](const Point2 &p, const Point2 &q, const Point2 &r) {
                 return Circle2{{p.value, q.value, r.value}};
             }),
             py::arg("p"), py::arg("q"), py::arg("r"))
        // The circle with diameter pq, its squared radius measured from p.
        .def(value_init([](const Point2 &p, const Point2 &q, int orientation) {
                 return Circle2{{p.value, q.value, orientation_from_int(orientation)}};
             }),
             py::arg("p"), py::arg("q"), py::arg("orientation") = 1)
        .def(value_init([](const Point2 &center, int orientation) {
                 return Circle2{{center.value, orientation_from_int(orientation)}};
             }),
             py::arg("center"), py::arg("orientation") = 1)
        .def("center", [](const Circle2 &c) { return Point2{c.value.center()}; })
        .def("squared_radius", [](const Circle2 &c) { return c.value.squared_radius(); })
        .def("orientation", [](const Circle2 &c) { return static_cast<int>(c.value.orientation()); })
        .def("is_degenerate", [](const Circle2 &c) { return c.value.squared_radius() == 0; })
        .def("oriented_side",
             [](const Circle2 &c, const Point2 &p) {
                 return bounded_side(c.value, p.value) * static_cast<int>(c.value.orientation());
             },
             py::arg("p"))
        .def("bounded_side", [](const Circle2 &c, const Point2 &p) { return bounded_side(c.value, p.value); },
             py::arg("p"))
        // A circle with orientation 0 has its positive side outside, like a
        // clockwise one.
        .def("has_on_positive_side",
             [](const Circle2 &c, const Point2 &p) {
                 const double d = squared_distance_to_center(c.value, p.value);
                 return c.value.orientation() == CGAL::COUNTERCLOCKWISE ? d < c.value.squared_radius()
                                                                        : d > c.value.squared_radius();
             },
             py::arg("p"))
        .def("has_on_negative_side",
             [](const Circle2 &c, const Point2 &p) {
                 const double d = squared_distance_to_center(c.value, p.value);
                 return c.value.orientation() == CGAL::COUNTERCLOCKWISE ? d > c.value.squared_radius()
                                                                        : d < c.value.squared_radius();
             },
             py::arg("p"))
        .def("has_on_boundary",
             [](const Circle2 &c, const Point2 &p) {
                 const double d = squared_distance_to_center(c.value, p.value);
                 return !(d < c.value.squared_radius()) && !(d > c.value.squared_radius());
             },
             py::arg("p"))
        .def("has_on_bounded_side",
             [](const Circle2 &c, const Point2 &p) {
                 return squared_distance_to_center(c.value, p.value) < c.value.squared_radius();
             },
             py::arg("p"))
        .def("has_on_unbounded_side",
             [](const Circle2 &c, const Point2 &p) {
                 return squared_distance_to_center(c.value, p.value) > c.value.squared_radius();
             },
             py::arg("p"))
        .def("opposite", [](const Circle2 &c) { return Circle2{c.value.opposite()}; })
        .def("bbox", [](const Circle2 &c) { return outward_bbox(c.value); })
        .def("__eq__", [](const Circle2 &a, const Circle2 &b) { return a.value == b.value; })
        .def("__ne__", [](const Circle2 &a, const Circle2 &b) { return !(a.value == b.value); })
        .def("__repr__", [](const Circle2 &c) {
            return "Circle2(center=(" + format_numbers(c.value.center().x(), c.value.center().y()) +
                   "), squared_radius=" + format_number(c.value.squared_radius()) + ")";
        })
        .def(
            "orthogonal_transform",
            [](const Circle2 &c, const AffTransformation2 &t) { return Circle2{affine::orthogonal_image(t, c.value)}; },
            py::arg("t"));
}
