// The module function squared_distance, of two points given as numbers.
#include "adapter/wrappers.hpp"
#include "module/registry.hpp"

void register_squared_distance(py::module_ &m) {
    m.def(
        "squared_distance",
        [](double x1, double y1, double x2, double y2) {
            return CGAL::squared_distanceC2(x1, y1, x2, y2);
        },
        py::arg("x1"), py::arg("y1"), py::arg("x2"), py::arg("y2"));
}
