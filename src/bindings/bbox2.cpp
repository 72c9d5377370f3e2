#include <cstdint>

#include "common/box_union.hpp"
#include "common/float_steps.hpp"
#include "common/text.hpp"
#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

namespace {

// Bbox_2::dilate, bound by bound, each result stored before the next bound is
// advanced, so the bounds already replaced stay replaced when a later one
// throws. The lower bounds move by -dist, computed in 64 bits: dilate(INT_MIN)
// moves every bound by 2^31 steps, the lower ones up and the upper ones down.
void dilate_box(CGAL::Bbox_2 &b, int dist) {
    const std::int64_t up = dist, down = -up;
    b = CGAL::Bbox_2(float_steps::advance(b.xmin(), down), b.ymin(), b.xmax(), b.ymax());
    b = CGAL::Bbox_2(b.xmin(), float_steps::advance(b.ymin(), down), b.xmax(), b.ymax());
    b = CGAL::Bbox_2(b.xmin(), b.ymin(), float_steps::advance(b.xmax(), up), b.ymax());
    b = CGAL::Bbox_2(b.xmin(), b.ymin(), b.xmax(), float_steps::advance(b.ymax(), up));
}

// Scaling about the centre (CGAL 5.5.1's Bbox_2 has none): per axis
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
        .def(value_init([] { return Bbox2{}; }))
        .def(value_init([](double xmin, double ymin, double xmax, double ymax) {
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
