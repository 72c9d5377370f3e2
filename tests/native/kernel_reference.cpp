// The double kernel's own functions for the pairs the array functions
// evaluate by rules of src/rules, called directly on tarvelo_core objects:
// the tests compare each array row with them bit for bit.
#include <pybind11/pybind11.h>

#include <CGAL/squared_distance_2.h>

#include "adapter/core_classes.hpp"

namespace {

template <class Shape>
void def_squared_distance(py::module_ &m) {
    m.def("squared_distance",
          [](const Point2 &p, const Shape &s) -> double { return CGAL::squared_distance(p.value, s.value); });
}

}  // namespace

PYBIND11_MODULE(kernel_reference, m) {
    adopt_core_classes();
    def_squared_distance<Segment2>(m);
    def_squared_distance<Ray2>(m);
    def_squared_distance<Line2>(m);
    def_squared_distance<Triangle2>(m);
}
