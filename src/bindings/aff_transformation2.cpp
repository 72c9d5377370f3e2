/*
 * Builds the Python class AffTransformation2 over the functions in the affine namespace. The
 * constructors hand plain numbers or unwrapped kernel values to a builder there; the transform
 * methods unwrap the argument, pass it to affine::image and wrap the result in the argument's own
 * class. The four kind tests from is_scaling to is_reflection compare the stored tag t.map->kind
 * and do not look at the matrix entries.
 */
#include "adapter/wrappers.hpp"
#include "bindings/text.hpp"
#include "module/class_guards.hpp"
#include "module/registry.hpp"
#include "rules/affine.hpp"

void register_AffTransformation2(py::module_ &m) {
    const auto entry = [](const AffTransformation2 &t, int i, int j) { return affine::entry(t, i, j); };
    // Shared by transform_point and __call__, so t(p) and t.transform_point(p) cannot drift apart.
    const auto point_image = [](const AffTransformation2 &t, const Point2 &p) {
        return Point2{affine::image(t, p.value)};
    };
    // is_odd is the plain negation of is_even, so exactly one of them holds for a given map.
    // __mul__ passes its operands on in the written order, which must stay, since affine maps do
    // not commute in general.
    value_class<AffTransformation2>(m, "AffTransformation2")
        .def(value_init([] { return affine::matrix(1.0, 0.0, 0.0, 0.0, 1.0, 0.0); }))
        .def(value_init([](const Vector2 &v) { return affine::translation(v.value.x(), v.value.y()); }),
             py::arg("v"))
        .def(value_init([](double s) { return affine::scaling(s); }), py::arg("s"))
        .def(value_init([](const Line2 &l) { return affine::reflection(l.value); }), py::arg("l"))
        .def(value_init([](double sine, double cosine) { return affine::rotation(sine, cosine); }),
             py::arg("sine"), py::arg("cosine"))
        .def(value_init([](double m00, double m01, double m02, double m10, double m11, double m12) {
                 // Row by row, with the translation third in each row: (1, 0, 5, 0, 1, 7) moves
                 // (x, y) to (x + 5, y + 7).
                 return affine::matrix(m00, m01, m02, m10, m11, m12);
             }),
             py::arg("m00"), py::arg("m01"), py::arg("m02"), py::arg("m10"), py::arg("m11"), py::arg("m12"))
        .def(value_init([](double m00, double m01, double m10, double m11) {
                 // The linear part alone; the two zeros fill the translation places. (2, 0, 0, 3)
                 // becomes the rows (2, 0, 0) and (0, 3, 0), which send (1, 1) to (2, 3).
                 return affine::matrix(m00, m01, 0.0, m10, m11, 0.0);
             }),
             py::arg("m00"), py::arg("m01"), py::arg("m10"), py::arg("m11"))
        .def("transform_point", point_image, py::arg("p"))
        .def("transform_vector",
             [](const AffTransformation2 &t, const Vector2 &v) { return Vector2{affine::image(t, v.value)}; },
             py::arg("v"))
        .def("transform_direction",
             [](const AffTransformation2 &t, const Direction2 &d) {
                 return Direction2{affine::image(t, d.value)};
             },
             py::arg("d"))
        .def("transform_line",
             [](const AffTransformation2 &t, const Line2 &l) { return Line2{affine::image(t, l.value)}; },
             py::arg("l"))
        .def("__call__", point_image, py::arg("p"))
        .def("inverse", [](const AffTransformation2 &t) { return affine::inverse(t); })
        .def("is_even", [](const AffTransformation2 &t) { return affine::is_even(t); })
        .def("is_odd", [](const AffTransformation2 &t) { return !affine::is_even(t); })
        .def("is_scaling", [](const AffTransformation2 &t) { return t.map->kind == affine::Kind::scaling; })
        .def("is_translation",
             [](const AffTransformation2 &t) { return t.map->kind == affine::Kind::translation; })
        .def("is_rotation", [](const AffTransformation2 &t) { return t.map->kind == affine::Kind::rotation; })
        .def("is_reflection",
             [](const AffTransformation2 &t) { return t.map->kind == affine::Kind::reflection; })
        // The homogeneous weight is 1, so both name the same entries.
        .def("cartesian", entry, py::arg("i"), py::arg("j"))
        .def("homogeneous", entry, py::arg("i"), py::arg("j"))
        .def("__mul__", [](const AffTransformation2 &a, const AffTransformation2 &b) { return affine::product(a, b); })
        .def("__eq__",
             [](const AffTransformation2 &a, const AffTransformation2 &b) { return affine::equal_entries(a, b); })
        // Only the linear part: a translation prints like the identity.
        .def("__repr__", [](const AffTransformation2 &t) {
            // Column 2 is never read, so maps that differ only in translation share one text,
            // which cannot serve to tell them apart.
            const auto &e = t.map->m;
            return "AffTransformation2(m00=" + format_number(e[0][0]) + ", m01=" + format_number(e[0][1]) +
                   ", m10=" + format_number(e[1][0]) + ", m11=" + format_number(e[1][1]) + ")";
        });
}
