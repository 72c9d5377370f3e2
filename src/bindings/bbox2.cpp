#include "common/box_union.hpp"
#include "common/text.hpp"
#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

#include <boost/math/special_functions/next.hpp>

#include <climits>

namespace {

// Boost.Math's float_advance (default policy: errors are thrown) by `steps`
// representable doubles. Boost takes an int and negates it for a negative value
// (and takes its absolute value), so INT_MIN must never reach it; a step count
// of magnitude 2^31 (only from dilate(INT_MIN)) is made of two calls instead,
// INT_MAX (or -INT_MAX) steps and then one more: the double 2^31 steps away,
// or the error of whichever call fails.
double advance(double v, long long steps) {
    using boost::math::float_advance;
    if (steps > INT_MAX) return float_advance(float_advance(v, INT_MAX), static_cast<int>(steps - INT_MAX));
    if (steps < -INT_MAX) return float_advance(float_advance(v, -INT_MAX), static_cast<int>(steps + INT_MAX));
    return float_advance(v, static_cast<int>(steps));
}

// Bbox_2::dilate, bound by bound, each result stored before the next bound is
// advanced, so the bounds already replaced stay replaced when a later one
// throws. The lower bounds move by -dist, computed in 64 bits: dilate(INT_MIN)
// moves every bound by 2^31 steps, the lower ones up and the upper ones down.
void dilate_box(CGAL::Bbox_2 &b, int dist) {
    const long long up = dist, down = -static_cast<long long>(dist);
    b = CGAL::Bbox_2(advance(b.xmin(), down), b.ymin(), b.xmax(), b.ymax());
    b = CGAL::Bbox_2(b.xmin(), advance(b.ymin(), down), b.xmax(), b.ymax());
    b = CGAL::Bbox_2(b.xmin(), b.ymin(), advance(b.xmax(), up), b.ymax());
    b = CGAL::Bbox_2(b.xmin(), b.ymin(), b.xmax(), advance(b.ymax(), up));
}

// Part 5.4's scaling about the centre (CGAL 5.5.1's Bbox_2 has none): per axis
// centre = (lo + hi) * 0.5, half = (hi - lo) * 0.5 * factor, then centre -+ half.
void scale_box(CGAL::Bbox_2 &b, double factor) {
    const double cx = (b.xmin() + b.xmax()) * 0.5, hx = (b.xmax() - b.xmin()) * 0.5 * factor;
    const double cy = (b.ymin() + b.ymax()) * 0.5, hy = (b.ymax() - b.ymin()) * 0.5 * factor;
    b = CGAL::Bbox_2(cx - hx, cy - hy, cx + hx, cy + hy);
}

// Intersecting boxes, boundaries included; a comparison with NaN is false, so
// NaN bounds never rule overlap out.
bool boxes_overlap(const CGAL::Bbox_2 &self, const CGAL::Bbox_2 &other) {
    if (other.xmin() > self.xmax()) return false;
    if (self.xmin() > other.xmax()) return false;
    if (other.ymin() > self.ymax()) return false;
    if (self.ymin() > other.ymax()) return false;
    return true;
}

}  // namespace

void register_Bbox2(py::module_ &m) {
    value_class<Bbox2>(m, "Bbox2")
        .def(py::init([] { return Bbox2{}; }))
        .def(py::init([](double xmin, double ymin, double xmax, double ymax) {
                 return Bbox2{{xmin, ymin, xmax, ymax}};
             }),
             py::arg("xmin"), py::arg("ymin"), py::arg("xmax"), py::arg("ymax"))
        .def_property_readonly("xmin", [](const Bbox2 &b) { return b.value.xmin(); })
        .def_property_readonly("ymin", [](const Bbox2 &b) { return b.value.ymin(); })
        .def_property_readonly("xmax", [](const Bbox2 &b) { return b.value.xmax(); })
        .def_property_readonly("ymax", [](const Bbox2 &b) { return b.value.ymax(); })
        .def("dimension", [](const Bbox2 &) { return 2; })
        .def("min", [](const Bbox2 &b, int i) { return i == 0 ? b.value.xmin() : b.value.ymin(); },
             py::arg("i"))
        .def("max", [](const Bbox2 &b, int i) { return i == 0 ? b.value.xmax() : b.value.ymax(); },
             py::arg("i"))
        .def("dilate", [](Bbox2 &b, int dist) { dilate_box(b.value, dist); }, py::arg("dist"))
        .def("scale", [](Bbox2 &b, double factor) { scale_box(b.value, factor); }, py::arg("factor"))
        .def(
            "do_overlap", [](const Bbox2 &b, const Bbox2 &other) { return boxes_overlap(b.value, other.value); },
            py::arg("other"))
        .def("__add__", [](const Bbox2 &a, const Bbox2 &b) { return Bbox2{box_union(a.value, b.value)}; })
        // In place, then a new object holding a copy: `a += b` rebinds a.
        .def("__iadd__",
             [](Bbox2 &a, const Bbox2 &b) {
                 a.value = box_union(a.value, b.value);
                 return a;
             })
        // Bound by bound with ==, so a NaN bound makes a box unequal to everything.
        .def("__eq__", [](const Bbox2 &a, const Bbox2 &b) { return a.value == b.value; })
        .def("__ne__", [](const Bbox2 &a, const Bbox2 &b) { return !(a.value == b.value); })
        .def("__repr__", [](const Bbox2 &b) {
            return "Bbox2(" +
                   format_numbers(b.value.xmin(), b.value.ymin(), b.value.xmax(), b.value.ymax()) + ")";
        });
}
