// An extension of this project's own kind: it takes and returns tarvelo_core
// objects through the adopted binding records.
#include <pybind11/pybind11.h>

#include "adapter/core_classes.hpp"
#include "rules/affine.hpp"

PYBIND11_MODULE(core_client, m) {
    adopt_core_classes();
    m.def("midpoint", [](const Segment2 &s) { return Point2{CGAL::midpoint(s.value.source(), s.value.target())}; });
    m.def("moved", [](const Point2 &p, const AffTransformation2 &t) { return Point2{affine::image(t, p.value)}; });
}
