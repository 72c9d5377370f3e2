// tarvelo._arrays' conversions between kernel objects and rows of float64
// arrays, in the layouts of rows/records.hpp.
#include "arrays/conversions.hpp"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "adapter/type_record.hpp"
#include "adapter/wrappers.hpp"
#include "rows/loops.hpp"
#include "rows/records.hpp"
#include "rules/box_rules.hpp"
#include "rules/box_union.hpp"

namespace {

using loops::Layout;

template <class T>
PyTypeObject *type_of() {
    return registration<T>::info->type;
}

// Whether `cls` is (or derives from) a class with a row layout.
bool laid_out(py::handle cls) {
    return PyType_Check(cls.ptr()) &&
           with_class_of(reinterpret_cast<PyTypeObject *>(cls.ptr()), laid_out_classes{}, [](auto) {});
}

// f(tag<T>{}) for the class T with a row layout that `cls` is (or derives
// from).
template <class F>
py::object dispatch_class(py::handle cls, F &&f) {
    py::object result;
    if (!PyType_Check(cls.ptr()) || !with_class_of(reinterpret_cast<PyTypeObject *>(cls.ptr()), laid_out_classes{},
                                                   [&](auto tag) { result = f(tag); }))
        throw py::type_error("kind must be one of tarvelo's shape classes, not " + std::string(py::repr(cls)));
    return result;
}

template <class T>
py::array_t<double> empty_rows(const std::vector<py::ssize_t> &lead) {
    constexpr Layout l = row_record<T>::layout;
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
        row_record<T>::write(py::detail::cast_op<const T &>(caster), out);
        out += loops::width(row_record<T>::layout);
    }
    return std::move(result);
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

}  // namespace

py::array to_array(py::handle objects, py::handle kind) {
    const py::handle own_class(reinterpret_cast<PyObject *>(Py_TYPE(objects.ptr())));
    if (kind.is_none() && laid_out(own_class)) {
        return dispatch_class(
            own_class,
            [&](auto tag) -> py::object {
                using T = typename decltype(tag)::type;
                py::array_t<double> result = empty_rows<T>({});
                row_record<T>::write(py::cast<const T &>(objects), result.mutable_data());
                return std::move(result);
            });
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
        if (!laid_out(cls))
            throw py::type_error(std::string("objects[0]: expected a kernel object with an array layout, got ") +
                                 Py_TYPE(first.ptr())->tp_name);
    }
    return dispatch_class(cls,
                          [&](auto tag) -> py::object { return rows_of<typename decltype(tag)::type>(items); });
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
                   using T = typename decltype(tag)::type;
                   constexpr Layout l = row_record<T>::layout;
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
                       PyList_SET_ITEM(result.ptr(), i, py::cast(row_record<T>::read(row[0])).release().ptr());
                   });
                   PyObject_GC_Track(result.ptr());
                   return std::move(result);
               })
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
            const CGAL::Bbox_2 b = point_box(rows::point_at<Kernel>(row[0]));
            box = i == 0 ? b : box_union(box, b);
        });
    };
    loops::run_for_rows(loops::row_count(lead), fold);
    return Bbox2{box};
}

namespace {

template <class T>
py::tuple row_record_entry() {
    constexpr Layout l = row_record<T>::layout;
    py::tuple core;
    if constexpr (l.cols == 0)
        core = py::make_tuple(l.rows);
    else
        core = py::make_tuple(l.rows, l.cols);
    return py::make_tuple(py::handle(reinterpret_cast<PyObject *>(type_of<T>())), row_record<T>::noun, core,
                          exactly_read<T>::value);
}

template <class... T>
py::tuple row_record_entries(class_list<T...>) {
    return py::make_tuple(row_record_entry<T>()...);
}

}  // namespace

py::tuple row_records() { return row_record_entries(laid_out_classes{}); }

py::tuple kernel_classes() {
    py::list classes;
#define TARVELO_APPEND_CLASS(name) classes.append(py::handle(reinterpret_cast<PyObject *>(type_of<name>())));
    TARVELO_FOR_EACH_CLASS(TARVELO_APPEND_CLASS)
#undef TARVELO_APPEND_CLASS
    return py::tuple(classes);
}

py::dict refusals() {
    namespace r = rows::refusal;
    py::dict texts;
    texts["non_finite"] = r::non_finite;
    texts["not_a_line"] = r::not_a_line;
    texts["no_direction"] = r::no_direction;
    texts["negative_squared_radius"] = r::negative_squared_radius;
    texts["no_orientation"] = r::no_orientation;
    texts["inverted"] = r::inverted;
    texts["nan_point"] = r::nan_point;
    texts["degenerate_triangle"] = r::degenerate_triangle;
    return texts;
}
