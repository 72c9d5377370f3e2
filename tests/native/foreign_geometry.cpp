// Another extension's geometry, as third-party code writes it: a global C++
// type named like one of tarvelo_core's, bound the binding layer's usual
// (global) way.
#include <pybind11/pybind11.h>

namespace py = pybind11;

struct Point2 {
    double x, y, weight;
};

PYBIND11_MODULE(foreign_geometry, m) {
    py::class_<Point2>(m, "Point2")
        .def(py::init([](double x, double y) { return Point2{x, y, 1.0}; }))
        .def_readonly("weight", &Point2::weight);
    m.def("norm2", [](const Point2 &p) { return p.x * p.x + p.y * p.y; });
}
