/*
 * Builds the Python class IsoRectangle2 around the kernel's rectangle with sides parallel to the
 * axes. Three of the four constructors go through rectangle_spanned_by, so corners, plain numbers
 * and a Bbox2 get the same treatment; the fourth takes one point for each side. Side tests, area
 * and box come from the rectangle rules, the other queries from the kernel's rectangle.
 */
#include "adapter/wrappers.hpp"
#include "bindings/text.hpp"
#include "module/class_guards.hpp"
#include "module/registry.hpp"
#include "rules/affine.hpp"
#include "rules/box_rules.hpp"
#include "rules/rectangle_rules.hpp"

void register_IsoRectangle2(py::module_ &m) {
    // With corners (0, 0) and (2, 1), index 5 gives vertex 1, (2, 0), while index -3 gives vertex
    // 3, (0, 1), unlike Python's counting from the end. transform returns an IsoRectangle2 for
    // every map, so after a rotation by 45 degrees the result cannot be the exact image of a
    // rectangle with area.
    value_class<IsoRectangle2>(m, "IsoRectangle2")
        .def(value_init([](const Point2 &p, const Point2 &q) {
                 return IsoRectangle2{rectangle_spanned_by(p.value.x(), p.value.y(), q.value.x(), q.value.y())};
             }),
             py::arg("p"), py::arg("q"))
        .def(value_init([](const Point2 &left, const Point2 &right, const Point2 &bottom, const Point2 &top) {
                 // All four arguments have one type, so the compiler would not notice a swap: the
                 // order is left, right, bottom, top, not corner by corner.
                 return IsoRectangle2{rectangle_from_extremes(left.value, right.value, bottom.value, top.value)};
             }),
             py::arg("left"), py::arg("right"), py::arg("bottom"), py::arg("top"))
        .def(value_init([](double min_x, double min_y, double max_x, double max_y) {
                 // The same call as for two points, so (0, 0, 2, 1) equals the rectangle of
                 // Point2(0, 0) and Point2(2, 1).
                 return IsoRectangle2{rectangle_spanned_by(min_x, min_y, max_x, max_y)};
             }),
             py::arg("min_x"), py::arg("min_y"), py::arg("max_x"), py::arg("max_y"))
        .def(value_init([](const Bbox2 &bbox) {
                 // A reference to the box inside the argument, used only during this call.
                 const CGAL::Bbox_2 &b = bbox.value;
                 // The bounds are read as two corners, lower then upper, the order
                 // rectangle_spanned_by is given in the other constructors.
                 return IsoRectangle2{rectangle_spanned_by(b.xmin(), b.ymin(), b.xmax(), b.ymax())};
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
                 // The tuple holds its own Point2 objects and the iterator keeps the tuple alive,
                 // so neither depends on this call's temporaries. Each call builds a new tuple, so
                 // nested loops over one rectangle do not disturb each other.
                 return py::iter(py::make_tuple(Point2{r.value.vertex(0)}, Point2{r.value.vertex(1)},
                                                Point2{r.value.vertex(2)}, Point2{r.value.vertex(3)}));
             })
        .def("min", [](const IsoRectangle2 &r) { return Point2{(r.value.min)()}; })
        .def("max", [](const IsoRectangle2 &r) { return Point2{(r.value.max)()}; })
        .def("xmin", [](const IsoRectangle2 &r) { return r.value.xmin(); })
        .def("ymin", [](const IsoRectangle2 &r) { return r.value.ymin(); })
        .def("xmax", [](const IsoRectangle2 &r) { return r.value.xmax(); })
        .def("ymax", [](const IsoRectangle2 &r) { return r.value.ymax(); })
        .def("min_coord", [](const IsoRectangle2 &r, int i) { return r.value.min_coord(i); },
             py::arg("i"))
        .def("max_coord", [](const IsoRectangle2 &r, int i) { return r.value.max_coord(i); },
             py::arg("i"))
        .def("is_degenerate", [](const IsoRectangle2 &r) { return r.value.is_degenerate(); })
        .def("bounded_side",
             [](const IsoRectangle2 &r, const Point2 &p) { return rectangle_bounded_side(r.value, p.value); },
             py::arg("p"))
        .def("has_on_boundary",
             [](const IsoRectangle2 &r, const Point2 &p) { return rectangle_has_on_boundary(r.value, p.value); },
             py::arg("p"))
        .def("has_on_bounded_side",
             [](const IsoRectangle2 &r, const Point2 &p) { return rectangle_has_on_bounded_side(r.value, p.value); },
             py::arg("p"))
        .def("has_on_unbounded_side",
             [](const IsoRectangle2 &r, const Point2 &p) { return rectangle_has_on_unbounded_side(r.value, p.value); },
             py::arg("p"))
        .def("area", [](const IsoRectangle2 &r) { return rectangle_area(r.value); })
        .def("bbox", [](const IsoRectangle2 &r) { return Bbox2{rectangle_box(r.value)}; })
        .def("__eq__", [](const IsoRectangle2 &a, const IsoRectangle2 &b) { return a.value == b.value; })
        .def("__ne__", [](const IsoRectangle2 &a, const IsoRectangle2 &b) { return !(a.value == b.value); })
        .def("__repr__", [](const IsoRectangle2 &r) {
            // The labels are the names of the accessors xmin() to ymax(), not the constructor's
            // keywords min_x to max_y.
            return "IsoRectangle2(xmin=" + format_number(r.value.xmin()) + ", ymin=" + format_number(r.value.ymin()) +
                   ", xmax=" + format_number(r.value.xmax()) + ", ymax=" + format_number(r.value.ymax()) + ")";
        })
        .def(
            "transform",
            [](const IsoRectangle2 &r, const AffTransformation2 &t) { return IsoRectangle2{affine::image(t, r.value)}; },
            py::arg("t"));
}
