#include "common/affine.hpp"
#include "common/box_union.hpp"
#include "common/text.hpp"
#include "common/value_class.hpp"
#include "common/wrappers.hpp"
#include "module/registry.hpp"

namespace {

using Rectangle = Kernel::Iso_rectangle_2;
using Point = Kernel::Point_2;

// The rectangle with opposite corners a and b, each axis put in order; on a
// tie or a NaN the value from b becomes the minimum.
IsoRectangle2 spanned_by(double ax, double ay, double bx, double by) {
    return IsoRectangle2{Rectangle(Point(ax, ay), Point(bx, by))};
}

}  // namespace

void register_IsoRectangle2(py::module_ &m) {
    value_class<IsoRectangle2>(m, "IsoRectangle2")
        .def(value_init([](const Point2 &p, const Point2 &q) {
                 return spanned_by(p.value.x(), p.value.y(), q.value.x(), q.value.y());
             }),
             py::arg("p"), py::arg("q"))
        // The four extreme points are taken as they are: a left point right
        // of the right point gives an inverted rectangle.
        .def(value_init([](const Point2 &left, const Point2 &right, const Point2 &bottom, const Point2 &top) {
                 return IsoRectangle2{Rectangle(Point(left.value.x(), bottom.value.y()),
                                                Point(right.value.x(), top.value.y()), 0)};
             }),
             py::arg("left"), py::arg("right"), py::arg("bottom"), py::arg("top"))
        .def(value_init([](double min_x, double min_y, double max_x, double max_y) {
                 return spanned_by(min_x, min_y, max_x, max_y);
             }),
             py::arg("min_x"), py::arg("min_y"), py::arg("max_x"), py::arg("max_y"))
        .def(value_init([](const Bbox2 &bbox) {
                 return spanned_by(bbox.value.xmin(), bbox.value.ymin(), bbox.value.xmax(), bbox.value.ymax());
             }),
             py::arg("bbox"))
        // Counterclockwise from the min corner by the truncating remainder
        // i % 4, so every negative index that is no multiple of 4 gives vertex 3.
        .def("vertex", [](const IsoRectangle2 &r, int i) { return Point2{r.value.vertex(i)}; }, py::arg("i"))
        .def("__getitem__", [](const IsoRectangle2 &r, int i) { return Point2{r.value.vertex(i)}; },
             py::arg("i"))
        // Indexing never runs out, so iteration walks the four vertices once.
        .def("__iter__",
             [](const IsoRectangle2 &r) {
                 return py::iter(py::make_tuple(Point2{r.value.vertex(0)}, Point2{r.value.vertex(1)},
                                                Point2{r.value.vertex(2)}, Point2{r.value.vertex(3)}));
             })
        .def("min", [](const IsoRectangle2 &r) { return Point2{(r.value.min)()}; })
        .def("max", [](const IsoRectangle2 &r) { return Point2{(r.value.max)()}; })
        .def("xmin", [](const IsoRectangle2 &r) { return r.value.xmin(); })
        .def("ymin", [](const IsoRectangle2 &r) { return r.value.ymin(); })
        .def("xmax", [](const IsoRectangle2 &r) { return r.value.xmax(); })
        .def("ymax", [](const IsoRectangle2 &r) { return r.value.ymax(); })
        .def("min_coord", [](const IsoRectangle2 &r, int i) { return i == 0 ? r.value.xmin() : r.value.ymin(); },
             py::arg("i"))
        .def("max_coord", [](const IsoRectangle2 &r, int i) { return i == 0 ? r.value.xmax() : r.value.ymax(); },
             py::arg("i"))
        .def("is_degenerate", [](const IsoRectangle2 &r) { return r.value.is_degenerate(); })
        // Strictly between the bounds on both axes is inside; the sides,
        // corners included, are the boundary. Comparisons with NaN are false.
        .def("bounded_side",
             [](const IsoRectangle2 &r, const Point2 &p) { return static_cast<int>(r.value.bounded_side(p.value)); },
             py::arg("p"))
        .def("has_on_boundary",
             [](const IsoRectangle2 &r, const Point2 &p) { return r.value.bounded_side(p.value) == CGAL::ON_BOUNDARY; },
             py::arg("p"))
        .def("has_on_bounded_side",
             [](const IsoRectangle2 &r, const Point2 &p) {
                 return r.value.bounded_side(p.value) == CGAL::ON_BOUNDED_SIDE;
             },
             py::arg("p"))
        .def("has_on_unbounded_side",
             [](const IsoRectangle2 &r, const Point2 &p) {
                 return r.value.bounded_side(p.value) == CGAL::ON_UNBOUNDED_SIDE;
             },
             py::arg("p"))
        // Signed side lengths: an inverted rectangle can have a negative area.
        .def("area",
             [](const IsoRectangle2 &r) {
                 return (r.value.xmax() - r.value.xmin()) * (r.value.ymax() - r.value.ymin());
             })
        // The union of the two corner boxes, so an inverted rectangle gets
        // ordered bounds.
        .def("bbox",
             [](const IsoRectangle2 &r) {
                 return Bbox2{box_union(point_box(r.value.min()), point_box(r.value.max()))};
             })
        .def("__eq__", [](const IsoRectangle2 &a, const IsoRectangle2 &b) { return a.value == b.value; })
        .def("__ne__", [](const IsoRectangle2 &a, const IsoRectangle2 &b) { return !(a.value == b.value); })
        .def("__repr__", [](const IsoRectangle2 &r) {
            return "IsoRectangle2(xmin=" + format_number(r.value.xmin()) + ", ymin=" + format_number(r.value.ymin()) +
                   ", xmax=" + format_number(r.value.xmax()) + ", ymax=" + format_number(r.value.ymax()) + ")";
        })
        .def(
            "transform",
            [](const IsoRectangle2 &r, const AffTransformation2 &t) { return IsoRectangle2{affine::image(t, r.value)}; },
            py::arg("t"));
}
