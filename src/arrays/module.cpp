// tarvelo._arrays: the kernel's rules over rows of float64 arrays. Each
// function takes its operands already converted and broadcast by the Python
// side (tarvelo/_arguments.py), with the number of lead axes they share, and
// applies one rule of src/common (or the kernel function the scalar method
// calls) to every row, so each row gives the scalar method's bits.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "arrays/layouts.hpp"
#include "arrays/loops.hpp"
#include "common/affine.hpp"
#include "common/box_rules.hpp"
#include "common/box_union.hpp"
#include "common/circle_rules.hpp"
#include "common/core_classes.hpp"
#include "common/line_rules.hpp"
#include "common/ray_rules.hpp"
#include "common/rectangle_rules.hpp"
#include "common/segment_rules.hpp"
#include "common/sign_rules.hpp"
#include "common/triangle_rules.hpp"
#include "common/value_class.hpp"
#include "common/wrappers.hpp"

namespace {

using loops::Layout;
using Point = Kernel::Point_2;

Point point_at(const double *row) { return {row[0], row[1]}; }

void write_point(const Point &p, double *out) {
    out[0] = p.x();
    out[1] = p.y();
}

struct Orientation {
    static constexpr std::array<Layout, 3> operands{loops::point, loops::point, loops::point};
    static constexpr Layout result = loops::scalar;
    using Result = std::int8_t;
    static constexpr bool pairs = true;
    template <class C>
    void operator()(const C *const row[], Result *out) const {
        store(out, 1, orientation_of(row[0][0], row[0][1], row[1][0], row[1][1], row[2][0], row[2][1]));
    }
};

struct SquaredDistance {
    static constexpr std::array<Layout, 2> operands{loops::point, loops::point};
    static constexpr Layout result = loops::scalar;
    using Result = double;
    void operator()(const double *const row[], Result *out) const {
        *out = CGAL::squared_distanceC2(row[0][0], row[0][1], row[1][0], row[1][1]);
    }
};

struct PointImage {
    static constexpr std::array<Layout, 1> operands{loops::point};
    static constexpr Layout result = loops::point;
    using Result = double;
    AffTransformation2 t;
    void operator()(const double *const row[], Result *out) const { write_point(affine::image(t, point_at(row[0])), out); }
};

struct VectorImage {
    static constexpr std::array<Layout, 1> operands{loops::point};
    static constexpr Layout result = loops::point;
    using Result = double;
    AffTransformation2 t;
    void operator()(const double *const row[], Result *out) const {
        const Kernel::Vector_2 v = affine::image(t, Kernel::Vector_2(row[0][0], row[0][1]));
        out[0] = v.x();
        out[1] = v.y();
    }
};

// The orientation of a triangle's vertices, as Triangle2.orientation gives it.
struct TriangleOrientation {
    static constexpr std::array<Layout, 1> operands{loops::triangle};
    static constexpr Layout result = loops::scalar;
    using Result = std::int8_t;
    static constexpr bool pairs = true;
    template <class C>
    void operator()(const C *const row[], Result *out) const {
        const C *v = row[0];
        store(out, 1, orientation_of(v[0], v[1], v[2], v[3], v[4], v[5]));
    }
};

// The three-point Circle2 constructor, as (centre, squared radius,
// orientation) rows, or the centres alone.
template <bool centers_only>
struct Circumcircle {
    static constexpr std::array<Layout, 1> operands{loops::triangle};
    static constexpr Layout result = centers_only ? loops::point : loops::circle;
    using Result = double;
    static constexpr bool pairs = true;
    template <class C>
    void operator()(const C *const row[], Result *out) const {
        const C *v = row[0];
        const auto c = circumcircle(vertex_of(v, 0), vertex_of(v, 1), vertex_of(v, 2));
        constexpr std::size_t stride = loops::width(result);
        store(out, stride, c.center.x);
        store(out + 1, stride, c.center.y);
        if constexpr (!centers_only) {
            store(out + 2, stride, c.squared_radius);
            store(out + 3, stride, c.orientation);
        }
    }
};

// A rule of a shape against a point, as the shape's method applies it: the
// shape of row[0] in its class's layout, the point of row[1].
template <class Shape, auto rule>
struct ShapeAndPoint {
    static constexpr std::array<Layout, 2> operands{row_layout<Shape>::layout, loops::point};
    static constexpr Layout result = loops::scalar;
    using Result = std::conditional_t<std::is_same_v<decltype(rule(std::declval<const decltype(Shape::value) &>(),
                                                                   std::declval<const Point &>())),
                                                     bool>,
                                      bool, std::int8_t>;
    void operator()(const double *const row[], Result *out) const {
        *out = static_cast<Result>(rule(row_layout<Shape>::read(row[0]).value, point_at(row[1])));
    }
};

// A side test of a triangle against a point, `side` calling the rule of
// common/triangle_rules.hpp for either coordinate type.
template <class Side>
struct TriangleAndPoint {
    static constexpr std::array<Layout, 2> operands{loops::triangle, loops::point};
    static constexpr Layout result = loops::scalar;
    using Result = std::int8_t;
    static constexpr bool pairs = true;
    template <class C>
    void operator()(const C *const row[], Result *out) const {
        store(out, 1, Side{}(row[0], row[1]));
    }
};

struct TriangleBoundedSide {
    template <class C>
    auto operator()(const C *v, const C *p) const {
        return triangle_bounded_side(v, p);
    }
};

struct TriangleOrientedSide {
    template <class C>
    auto operator()(const C *v, const C *p) const {
        return triangle_oriented_side(v, p);
    }
};

// A measure of each shape: a number, or a box as (xmin, ymin, xmax, ymax).
template <class Shape, auto rule, bool gives_box = false>
struct Measure {
    static constexpr std::array<Layout, 1> operands{row_layout<Shape>::layout};
    static constexpr Layout result = gives_box ? loops::box : loops::scalar;
    using Result = double;
    void operator()(const double *const row[], Result *out) const {
        if constexpr (gives_box) {
            row_layout<Bbox2>::write(Bbox2{rule(row_layout<Shape>::read(row[0]).value)}, out);
        } else {
            *out = rule(row_layout<Shape>::read(row[0]).value);
        }
    }
};

struct BoxesOverlap {
    static constexpr std::array<Layout, 2> operands{loops::box, loops::box};
    static constexpr Layout result = loops::scalar;
    using Result = bool;
    void operator()(const double *const row[], Result *out) const {
        *out = boxes_overlap(row_layout<Bbox2>::read(row[0]).value, row_layout<Bbox2>::read(row[1]).value);
    }
};

template <class Op>
void def_shape_and_point(py::module_ &m, const char *name) {
    m.def(name, [](int n, const py::array &shapes, const py::array &points) {
        return loops::apply(Op{}, n, shapes, points);
    }, py::arg("lead_ndim"), py::arg("shapes"), py::arg("points"));
}

template <class Op>
void def_measure(py::module_ &m, const char *name) {
    m.def(name, [](int n, const py::array &shapes) { return loops::apply(Op{}, n, shapes); }, py::arg("lead_ndim"),
          py::arg("shapes"));
}

// The classes that have a row layout, for dispatch on a Python class.
template <class... T>
struct class_list {};
using LaidOut = class_list<Point2, Vector2, Direction2, Line2, Segment2, Ray2, Triangle2, Circle2, IsoRectangle2,
                           Bbox2, WeightedPoint2>;

template <class T>
PyTypeObject *type_of() {
    return registration<T>::info->type;
}

// Calls f(T{}) for the class T that `cls` is (or derives from).
template <class F, class T, class... Rest>
py::object dispatch_class(py::handle cls, F &&f, class_list<T, Rest...>) {
    if (PyType_Check(cls.ptr()) &&
        PyType_IsSubtype(reinterpret_cast<PyTypeObject *>(cls.ptr()), type_of<T>()))
        return f(T{});
    if constexpr (sizeof...(Rest) > 0) {
        return dispatch_class(cls, std::forward<F>(f), class_list<Rest...>{});
    } else {
        throw py::type_error("kind must be one of tarvelo's shape classes, not " + std::string(py::repr(cls)));
    }
}

template <class T>
py::array_t<double> empty_rows(const std::vector<py::ssize_t> &lead) {
    constexpr Layout l = row_layout<T>::layout;
    std::vector<py::ssize_t> shape = lead;
    shape.push_back(l.rows);
    if (l.cols != 0) shape.push_back(l.cols);
    return py::array_t<double>(shape);
}

template <class T>
std::string class_name() {
    return type_of<T>()->tp_name;
}

// Rows of kernel objects of class T, written straight into a new array.
template <class T>
py::array rows_of(const py::sequence &objects) {
    const py::ssize_t n = static_cast<py::ssize_t>(py::len(objects));
    py::array_t<double> result = empty_rows<T>({n});
    double *out = result.mutable_data();
    loops::Interruptions interruptions(true);
    for (py::ssize_t i = 0; i < n; ++i) {
        if (i % loops::rows_per_look == 0 && i != 0) interruptions.look();
        py::handle item = PySequence_Fast_GET_ITEM(objects.ptr(), i);
        py::detail::make_caster<T> caster;
        if (!caster.load(item, false))
            throw py::type_error("objects[" + std::to_string(i) + "]: expected " + class_name<T>() + ", got " +
                                 Py_TYPE(item.ptr())->tp_name);
        row_layout<T>::write(py::detail::cast_op<const T &>(caster), out);
        out += loops::width(row_layout<T>::layout);
    }
    return std::move(result);
}

template <class... T>
bool laid_out(py::handle cls, class_list<T...>) {
    return (PyType_IsSubtype(reinterpret_cast<PyTypeObject *>(cls.ptr()), type_of<T>()) || ...);
}

py::array to_array(py::handle objects, py::handle kind) {
    const py::handle own_class(reinterpret_cast<PyObject *>(Py_TYPE(objects.ptr())));
    if (kind.is_none() && laid_out(own_class, LaidOut{})) {
        return dispatch_class(
            own_class,
            [&](auto tag) -> py::object {
                using T = decltype(tag);
                py::array_t<double> result = empty_rows<T>({});
                row_layout<T>::write(py::cast<const T &>(objects), result.mutable_data());
                return std::move(result);
            },
            LaidOut{});
    }
    const py::sequence items = py::reinterpret_steal<py::sequence>(
        PySequence_Fast(objects.ptr(), "objects: expected a kernel object or a sequence of them"));
    if (!items) throw py::error_already_set();
    py::handle cls = kind;
    if (cls.is_none()) {
        if (py::len(items) == 0)
            throw py::value_error("objects: an empty sequence has no layout; say which with kind=");
        py::handle first = PySequence_Fast_GET_ITEM(items.ptr(), 0);
        cls = py::handle(reinterpret_cast<PyObject *>(Py_TYPE(first.ptr())));
        if (!laid_out(cls, LaidOut{}))
            throw py::type_error(std::string("objects[0]: expected a kernel object with an array layout, got ") +
                                 Py_TYPE(first.ptr())->tp_name);
    }
    return dispatch_class(
        cls, [&](auto tag) -> py::object { return rows_of<decltype(tag)>(items); }, LaidOut{});
}

// Refuses at once, with MemoryError, n objects of class T that could never
// all exist: more bytes than the machine's memory and swap together, or than
// the process's address-space limit. Each needs at least its object, its
// value and its place in the list.
template <class T>
void require_room_for_objects(loops::index_t n) {
    const double each = static_cast<double>(type_of<T>()->tp_basicsize + sizeof(T) + sizeof(PyObject *));
    const double needed = each * static_cast<double>(n);
    double limit = std::numeric_limits<double>::infinity();
    struct sysinfo machine;
    if (sysinfo(&machine) == 0)
        limit = (static_cast<double>(machine.totalram) + static_cast<double>(machine.totalswap)) * machine.mem_unit;
    struct rlimit address_space;
    if (getrlimit(RLIMIT_AS, &address_space) == 0 && address_space.rlim_cur != RLIM_INFINITY)
        limit = std::min(limit, static_cast<double>(address_space.rlim_cur));
    if (needed > limit) {
        char message[160];
        std::snprintf(message, sizeof message, "Unable to allocate %.3g GiB for %lld %s objects",
                      needed / (1 << 30), static_cast<long long>(n), type_of<T>()->tp_name);
        PyErr_SetString(PyExc_MemoryError, message);
        throw py::error_already_set();
    }
}

// The objects of class `kind` that the rows of `rows` hold, in C order of
// its lead_ndim lead axes, as a flat list. A count of objects that cannot
// be made is refused before any is (numpy's tolist refuses a list it cannot
// allocate the same way); running out of memory while they are made raises
// MemoryError, and the objects made so far are freed with the list.
py::list objects_of(py::handle kind, const py::array &rows, int lead_ndim) {
    return dispatch_class(
               kind,
               [&](auto tag) -> py::object {
                   using T = decltype(tag);
                   constexpr Layout l = row_layout<T>::layout;
                   const std::array<const py::array *, 1> list{&rows};
                   const std::vector<loops::index_t> lead = loops::common_lead(list, lead_ndim);
                   const std::tuple<loops::Operand<loops::width(l)>> ops{
                       loops::operand<loops::width(l)>(rows, l, lead_ndim, "rows")};
                   const loops::index_t n = loops::row_count(lead);
                   require_room_for_objects<T>(n);
                   auto result = py::reinterpret_steal<py::list>(PyList_New(n));
                   if (!result) throw py::error_already_set();
                   // Until every slot is filled the list is hidden from the
                   // garbage collector, which a signal look may run and
                   // whose gc.get_objects() would hand out the empty slots.
                   PyObject_GC_UnTrack(result.ptr());
                   loops::for_each_row(lead, ops, true, [&](const double *const row[], loops::index_t i) {
                       PyList_SET_ITEM(result.ptr(), i, py::cast(row_layout<T>::read(row[0])).release().ptr());
                   });
                   PyObject_GC_Track(result.ptr());
                   return std::move(result);
               },
               LaidOut{})
        .cast<py::list>();
}

// The union of the point boxes in row order, the first point's box first,
// as Triangle2.bbox folds its vertices; no rows give the empty Bbox2().
Bbox2 points_box(const py::array &points, int lead_ndim) {
    const std::array<const py::array *, 1> list{&points};
    const std::vector<loops::index_t> lead = loops::common_lead(list, lead_ndim);
    const std::tuple<loops::Operand<2>> ops{loops::operand<2>(points, loops::point, lead_ndim, "points")};
    CGAL::Bbox_2 box;
    const auto fold = [&](bool gil_held) {
        loops::for_each_row(lead, ops, gil_held, [&](const double *const row[], loops::index_t i) {
            const CGAL::Bbox_2 b = point_box(point_at(row[0]));
            box = i == 0 ? b : box_union(box, b);
        });
    };
    if (loops::row_count(lead) >= loops::gil_free_rows) {
        py::gil_scoped_release free;
        fold(false);
    } else {
        fold(true);
    }
    return Bbox2{box};
}

}  // namespace

PYBIND11_MODULE(_arrays, m) {
    adopt_core_classes();
    m.doc() = "Row loops of tarvelo; call them through the tarvelo package, which checks the arguments.";
    const auto lead = py::arg("lead_ndim");
    m.def("orientation", [](int n, const py::array &p, const py::array &q, const py::array &r) {
        return loops::apply(Orientation{}, n, p, q, r);
    }, lead, py::arg("p"), py::arg("q"), py::arg("r"));
    m.def("squared_distance", [](int n, const py::array &p, const py::array &q) {
        return loops::apply(SquaredDistance{}, n, p, q);
    }, lead, py::arg("p"), py::arg("q"));
    m.def("transform_points", [](int n, const AffTransformation2 &t, const py::array &p) {
        return loops::apply(PointImage{t}, n, p);
    }, lead, py::arg("t"), py::arg("points"));
    m.def("transform_vectors", [](int n, const AffTransformation2 &t, const py::array &v) {
        return loops::apply(VectorImage{t}, n, v);
    }, lead, py::arg("t"), py::arg("vectors"));
    m.def("triangle_orientation", [](int n, const py::array &t) { return loops::apply(TriangleOrientation{}, n, t); },
          lead, py::arg("triangles"));
    m.def("circumcircle", [](int n, const py::array &t) { return loops::apply(Circumcircle<false>{}, n, t); }, lead,
          py::arg("triangles"));
    m.def("circumcenter", [](int n, const py::array &t) { return loops::apply(Circumcircle<true>{}, n, t); }, lead,
          py::arg("triangles"));
    def_shape_and_point<ShapeAndPoint<Line2, line_oriented_side>>(m, "line_oriented_side");
    def_shape_and_point<TriangleAndPoint<TriangleOrientedSide>>(m, "triangle_oriented_side");
    def_shape_and_point<ShapeAndPoint<Circle2, circle_oriented_side>>(m, "circle_oriented_side");
    def_shape_and_point<TriangleAndPoint<TriangleBoundedSide>>(m, "triangle_bounded_side");
    def_shape_and_point<ShapeAndPoint<Circle2, circle_bounded_side>>(m, "circle_bounded_side");
    def_shape_and_point<ShapeAndPoint<IsoRectangle2, rectangle_bounded_side>>(m, "rectangle_bounded_side");
    def_shape_and_point<ShapeAndPoint<Line2, line_has_on>>(m, "line_has_on");
    def_shape_and_point<ShapeAndPoint<Segment2, segment_has_on>>(m, "segment_has_on");
    def_shape_and_point<ShapeAndPoint<Ray2, ray_has_on>>(m, "ray_has_on");
    def_measure<Measure<Triangle2, triangle_signed_area>>(m, "triangle_area");
    def_measure<Measure<IsoRectangle2, rectangle_area>>(m, "rectangle_area");
    def_measure<Measure<Segment2, segment_squared_length>>(m, "segment_squared_length");
    def_measure<Measure<Segment2, segment_box, true>>(m, "segment_box");
    def_measure<Measure<Triangle2, triangle_box, true>>(m, "triangle_box");
    def_measure<Measure<IsoRectangle2, rectangle_box, true>>(m, "rectangle_box");
    def_measure<Measure<Circle2, circle_outward_box, true>>(m, "circle_box");
    m.def("do_overlap", [](int n, const py::array &a, const py::array &b) {
        return loops::apply(BoxesOverlap{}, n, a, b);
    }, lead, py::arg("a"), py::arg("b"));
    m.def("points_box", &points_box, py::arg("points"), lead);
    m.def("to_array", &to_array, py::arg("objects"), py::arg("kind"));
    m.def("objects", &objects_of, py::arg("kind"), py::arg("rows"), lead);
}
