/*
 * Builds the Python class Bbox2 around the kernel's bounding box. Most methods only read the box,
 * but dilate, scale and += write to the one the Python object holds, so other names bound to that
 * object see the change. dilate and scale return None and cannot be chained.
 */
#include "adapter/wrappers.hpp"
#include "bindings/text.hpp"
#include "module/class_guards.hpp"
#include "module/registry.hpp"
#include "rules/box_rules.hpp"

void register_Bbox2(py::module_ &m) {
    // The parentheses in (b.value.min)(i) keep a function-like min or max macro, as some Windows
    // headers define, from expanding there.
    value_class<Bbox2>(m, "Bbox2")
        .def(value_init([] { return Bbox2{}; }))
        .def(value_init([](double xmin, double ymin, double xmax, double ymax) {
                 // Both lower bounds come before both upper ones; the lambda passes them on
                 // without sorting.
                 return Bbox2{{xmin, ymin, xmax, ymax}};
             }),
             py::arg("xmin"), py::arg("ymin"), py::arg("xmax"), py::arg("ymax"))
        .def_property_readonly("xmin", [](const Bbox2 &b) { return b.value.xmin(); })
        .def_property_readonly("ymin", [](const Bbox2 &b) { return b.value.ymin(); })
        .def_property_readonly("xmax", [](const Bbox2 &b) { return b.value.xmax(); })
        .def_property_readonly("ymax", [](const Bbox2 &b) { return b.value.ymax(); })
        .def("dimension", [](const Bbox2 &b) { return b.value.dimension(); })
        // x for 0, y for every other index.
        .def("min", [](const Bbox2 &b, int i) { return (b.value.min)(i); },
             py::arg("i"))
        .def("max", [](const Bbox2 &b, int i) { return (b.value.max)(i); },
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
                 // (0, 0, 1, 1) joined with (2, -1, 3, 0) gives (0, -1, 3, 1).
                 a.value = box_union(a.value, b.value);
                 // The deduced return type is Bbox2, not a reference, hence the copy. After c = a;
                 // a += b, a later a.dilate(1) leaves c at the union.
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
