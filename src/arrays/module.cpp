// tarvelo._arrays: the kernel's rules over rows of float64 arrays. Each
// function takes its operands already converted and broadcast by the Python
// side (tarvelo/_arguments.py), with the number of lead axes they share.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "adapter/core_classes.hpp"
#include "arrays/conversions.hpp"
#include "arrays/intersections.hpp"
#include "arrays/operations.hpp"
#include "arrays/polyline_distance.hpp"
#include "rows/loops.hpp"
#include "rows/row_errors.hpp"
#include "rules/circle_rules.hpp"
#include "rules/distance_rules.hpp"
#include "rules/line_rules.hpp"
#include "rules/ray_rules.hpp"
#include "rules/rectangle_rules.hpp"
#include "rules/segment_rules.hpp"
#include "rules/triangle_rules.hpp"

namespace {

using namespace array_operations;

// The shape is operand 0 and the point operand 1. The order is fixed by RefusingNaNPoints, which
// tests row[1] for NaN and names operand 1 in the BadRow it throws, so swapping the arrays would
// test and blame the shape.
template <class Op>
void def_shape_and_point(py::module_ &m, const char *name) {
    m.def(name, [](int n, const py::array &shapes, const py::array &points) {
        return loops::apply(RefusingNaNPoints<Op>{}, n, shapes, points);
    }, py::arg("lead_ndim"), py::arg("shapes"), py::arg("points"));
}

// Here the point comes first, as operand 0, the reverse of def_shape_and_point. Op is applied
// without the RefusingNaNPoints wrapper, so this helper adds no refusal of NaN points.
template <class Op>
void def_distance(py::module_ &m, const char *name) {
    m.def(name, [](int n, const py::array &points, const py::array &shapes) {
        return loops::apply(Op{}, n, points, shapes);
    }, py::arg("lead_ndim"), py::arg("points"), py::arg("shapes"));
}

// The polyline is read once, before the points' loop; vertices (n, 2),
// C-contiguous and finite (the Python side checks them).
py::array polyline_squared_distance(int n, const py::array &points,
                                    const py::array_t<double, py::array::c_style> &vertices, bool closed) {
    // ndim is tested first because shape(1) exists only for two or more axes. An array (5, 2)
    // passes and gives 5 vertices; a flat one of 10 numbers raises ValueError.
    if (vertices.ndim() != 2 || vertices.shape(1) != 2) throw py::value_error("vertices: expected an array (n, 2)");
    // PolylineDistance keeps only a pointer to this local, so it has to stay alive until apply
    // returns.
    const Polyline polyline(vertices.data(), static_cast<std::size_t>(vertices.shape(0)), closed);
    return loops::apply(PolylineDistance{&polyline}, n, points);
}

// One operand per row. The result's layout comes from Op: one number, or four for a box when the
// measure's rule returns a Bbox_2.
template <class Op>
void def_measure(py::module_ &m, const char *name) {
    m.def(name, [](int n, const py::array &shapes) { return loops::apply(Op{}, n, shapes); }, py::arg("lead_ndim"),
          py::arg("shapes"));
}

}  // namespace

PYBIND11_MODULE(_arrays, m) {
    // Comes before the definitions because pybind11 writes a signature's type names when def runs,
    // and transform_points, for one, takes an AffTransformation2.
    adopt_core_classes();
    m.doc() = "Row loops of tarvelo; call them through the tarvelo package, which checks the arguments.";
    rows::register_bad_row(m, "tarvelo._arrays.BadRow");
    const auto lead = py::arg("lead_ndim");
    m.def("orientation", [](int n, const py::array &p, const py::array &q, const py::array &r) {
        return loops::apply(Orientation{}, n, p, q, r);
    }, lead, py::arg("p"), py::arg("q"), py::arg("r"));
    m.def("squared_distance", [](int n, const py::array &p, const py::array &q) {
        return loops::apply(SquaredDistance{}, n, p, q);
    }, lead, py::arg("p"), py::arg("q"));
    // PointAndShapeDistance calls its rule with the point first and the shape second, so a rule
    // listed here must take them in that order.
    def_distance<PointAndShapeDistance<Segment2, point_segment_squared_distance>>(m, "segment_squared_distance");
    def_distance<PointAndShapeDistance<Line2, point_line_squared_distance>>(m, "line_squared_distance");
    def_distance<PointAndShapeDistance<Ray2, point_ray_squared_distance>>(m, "ray_squared_distance");
    def_distance<PointAndShapeDistance<Triangle2, point_triangle_squared_distance>>(m, "triangle_squared_distance");
    m.def("polyline_squared_distance", &polyline_squared_distance, lead, py::arg("points"), py::arg("vertices"),
          py::arg("closed"));
    register_intersections(m);
    // The braces copy the handle, which raises the map's plain, non-atomic count. That is sound
    // here because the lambda runs with the GIL held; a copy made where the GIL is released could
    // corrupt the count.
    m.def("transform_points", [](int n, const AffTransformation2 &t, const py::array &p) {
        return loops::apply(Image<Point>{t}, n, p);
    }, lead, py::arg("t"), py::arg("points"));
    // Points and vectors share one row layout, so only the type given to Image selects the right
    // affine::image; a mix-up would raise no error.
    m.def("transform_vectors", [](int n, const AffTransformation2 &t, const py::array &v) {
        return loops::apply(Image<Kernel::Vector_2>{t}, n, v);
    }, lead, py::arg("t"), py::arg("vectors"));
    m.def("triangle_orientation", [](int n, const py::array &t) { return loops::apply(TriangleOrientation{}, n, t); },
          lead, py::arg("triangles"));
    // Four numbers a row: centre x, centre y, squared radius, orientation. The variant below does
    // the same computation and stores only the first two.
    m.def("circumcircle", [](int n, const py::array &t) { return loops::apply(Circumcircle<false>{}, n, t); }, lead,
          py::arg("triangles"));
    m.def("circumcenter", [](int n, const py::array &t) { return loops::apply(Circumcircle<true>{}, n, t); }, lead,
          py::arg("triangles"));
    def_shape_and_point<ShapeAndPoint<Line2, line_oriented_side>>(m, "line_oriented_side");
    // True selects the oriented test, false the bounded one.
    def_shape_and_point<TriangleAndPoint<true>>(m, "triangle_oriented_side");
    def_shape_and_point<ShapeAndPoint<Circle2, circle_oriented_side>>(m, "circle_oriented_side");
    def_shape_and_point<TriangleAndPoint<false>>(m, "triangle_bounded_side");
    def_shape_and_point<ShapeAndPoint<Circle2, circle_bounded_side>>(m, "circle_bounded_side");
    def_shape_and_point<ShapeAndPoint<IsoRectangle2, rectangle_bounded_side>>(m, "rectangle_bounded_side");
    def_shape_and_point<ShapeAndPoint<Line2, line_has_on>>(m, "line_has_on");
    def_shape_and_point<ShapeAndPoint<Segment2, segment_has_on>>(m, "segment_has_on");
    def_shape_and_point<ShapeAndPoint<Ray2, ray_has_on>>(m, "ray_has_on");
    // Measure writes the rule's value unchanged, with no absolute value taken, unlike
    // triangle_overlap_area.
    def_measure<Measure<Triangle2, triangle_signed_area>>(m, "triangle_area");
    def_measure<Measure<IsoRectangle2, rectangle_area>>(m, "rectangle_area");
    def_measure<Measure<Segment2, segment_squared_length>>(m, "segment_squared_length");
    def_measure<Measure<Segment2, segment_box>>(m, "segment_box");
    def_measure<Measure<Triangle2, triangle_box>>(m, "triangle_box");
    def_measure<Measure<IsoRectangle2, rectangle_box>>(m, "rectangle_box");
    def_measure<Measure<Circle2, circle_outward_box>>(m, "circle_box");
    m.def("do_overlap", [](int n, const py::array &a, const py::array &b) {
        return loops::apply(BoxesOverlap{}, n, a, b);
    }, lead, py::arg("a"), py::arg("b"));
    // Argument names bind by position, so lead goes last here and in objects, where the C++
    // functions take lead_ndim last.
    m.def("points_box", &points_box, py::arg("points"), lead);
    // kind has no default, so a caller who wants the class taken from the objects must pass None.
    m.def("to_array", &to_array, py::arg("objects"), py::arg("kind"));
    m.def("objects", &objects_of, py::arg("kind"), py::arg("rows"), lead);
    m.def("row_records", &row_records);
    m.def("kernel_classes", &kernel_classes);
    // Built once, at import: readers share this one dict, while row_records and kernel_classes
    // build a new tuple on each call.
    m.attr("refusals") = refusals();
}
