// tarvelo._polygons: polygons (CGAL's Polygon_2) and convex hulls (CGAL's
// convex_hull_2) over the exact-predicates kernel, for tarvelo.Polygon2 and
// tarvelo.convex_hull, which check and convert the arguments first. Every
// vertex and point must be finite: the kernel's exact fallback cannot
// represent NaN or infinity. Every call that decides with the kernel's exact
// predicates (or sums exactly) is a computation of GMP's memory
// (rows/gmp_memory.hpp): out of memory, it raises MemoryError.
#include <CGAL/Convex_hull_traits_adapter_2.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/ch_akl_toussaint.h>
#include <CGAL/property_map.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "adapter/core_classes.hpp"
#include "adapter/type_record.hpp"
#include "adapter/wrappers.hpp"
#include "rows/records.hpp"
#include "rows/row_errors.hpp"
#include "polygons/exact_area.hpp"
#include "polygons/point_location.hpp"
#include "rows/gmp_memory.hpp"
#include "rows/loops.hpp"

namespace {

namespace py = pybind11;
using polygons::Point;

// A row with a NaN or an infinity is refused as tarvelo.exact refuses one
// (rows::BadRow: the row's index in C order of the lead axes); tarvelo
// turns it into a ValueError naming the argument and the row.
Point finite_point(const double *row, loops::index_t index) {
    if (const char *reason = rows::defect<Point2>(row)) throw rows::BadRow{{0, reason}, index};
    return {row[0], row[1]};
}


// The points of a float64 array of shape (n, 2), any strides; rows in C
// order, the common case, are read in one sweep of the array's memory
// (memcpy: the data need not be aligned for double). Called with the GIL.
std::vector<Point> read_points(const py::array &rows) {
    const std::array<const py::array *, 1> list{&rows};
    const std::vector<loops::index_t> lead = loops::common_lead(list, 1);
    const std::tuple<loops::Operand<2>> ops{loops::operand<2>(rows, loops::point, 1, "points")};
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(lead[0]));
    if (rows.flags() & py::array::c_style) {
        const char *data = static_cast<const char *>(rows.data());
        double row[2];
        loops::Interruptions interruptions(true);
        for (loops::index_t i = 0; i < lead[0]; ++i, data += sizeof row) {
            std::memcpy(row, data, sizeof row);
            points.push_back(finite_point(row, i));
            if ((i + 1) % loops::rows_per_look == 0) interruptions.look();
        }
        return points;
    }
    loops::for_each_row(lead, ops, true, [&](const double *const row[], loops::index_t i) {
        points.push_back(finite_point(row[0], i));
    });
    return points;
}

py::array_t<double> point_rows(const std::vector<Point> &points) {
    py::array_t<double> result({static_cast<py::ssize_t>(points.size()), py::ssize_t{2}});
    double *out = result.mutable_data();
    for (const Point &p : points) {
        *out++ = p.x();
        *out++ = p.y();
    }
    return result;
}

// The extreme points of the rows counterclockwise, as CGAL's Akl-Toussaint
// hull gives them: from the lexicographically smallest point, no point in
// the middle of an edge, one point of each set of duplicates. The hull is
// taken of the rows' indices, compared through their points, so the index of
// each corner in the input comes with it. (Akl-Toussaint is CGAL's default
// convex_hull_2; on 10**6 random points it took a quarter of the time of
// ch_graham_andrew, which sorts them all.)
std::pair<py::array, py::array> convex_hull(const py::array &rows) {
    const std::vector<Point> points = read_points(rows);
    std::vector<std::int64_t> indices(points.size()), hull;
    {
        py::gil_scoped_release free;
        const gmp_memory::Computation computation;
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::int64_t>(i);
        using Traits = CGAL::Convex_hull_traits_adapter_2<polygons::Epick,
                                                          CGAL::Pointer_property_map<Point>::const_type>;
        // From the data pointer: CGAL's overload for a vector takes &v[0],
        // undefined for no points.
        const Traits traits(CGAL::make_property_map(points.data()));
        CGAL::ch_akl_toussaint(indices.begin(), indices.end(), std::back_inserter(hull), traits);
        computation.done();
    }
    std::vector<Point> corners;
    corners.reserve(hull.size());
    for (std::int64_t i : hull) corners.push_back(points[static_cast<std::size_t>(i)]);
    py::array_t<std::int64_t> hull_indices(static_cast<py::ssize_t>(hull.size()));
    std::copy(hull.begin(), hull.end(), hull_indices.mutable_data());
    return {point_rows(corners), hull_indices};
}

// A polygon of at least three finite vertices, simple or not. What needs a
// simple polygon (orientation and the side tests) asks for it, and the
// answer, found once by CGAL's sweep, is kept, as is the slab index of the
// side tests. Neither changes, because the vertices never do.
class Polygon {
public:
    explicit Polygon(std::vector<Point> vertices) : polygon_(vertices.begin(), vertices.end()) {}

    std::size_t size() const { return polygon_.size(); }
    py::array vertices() const { return point_rows(polygon_.container()); }
    Bbox2 bbox() const { return Bbox2{polygon_.bbox()}; }

    double area() const {
        py::gil_scoped_release free;
        loops::Interruptions interruptions(false);
        return gmp_memory::computed(
            [&] { return polygons::exact_signed_area(polygon_.container(), [&] { interruptions.look(); }); });
    }

    bool is_convex() const {
        py::gil_scoped_release free;
        return gmp_memory::computed([&] { return polygon_.is_convex(); });
    }

    // The sweep runs without the GIL; its answer is stored with the GIL
    // held, so threads asking at once never write the cache together (the
    // slab index likewise).
    bool is_simple() const {
        if (!simple_) {
            bool simple;
            {
                py::gil_scoped_release free;
                simple = gmp_memory::computed([&] { return polygon_.is_simple(); });
            }
            simple_ = simple;
        }
        return *simple_;
    }

    int orientation() const {
        require_simple("orientation");
        return gmp_memory::computed([&] { return static_cast<int>(polygon_.orientation()); });
    }

    // Rows of points against the polygon: bounded_side (1 inside, 0 on the
    // boundary, -1 outside), or oriented_side (as CGAL's oriented_side_2:
    // the bounded side times the orientation).
    py::array bounded_side(const py::array &points, int lead_ndim, bool oriented) const {
        require_simple(oriented ? "oriented_side" : "bounded_side");
        const int sign = oriented ? orientation() : 1;
        if (!index_) {
            std::unique_ptr<polygons::SlabIndex> index;
            {
                py::gil_scoped_release free;
                index = gmp_memory::computed(
                    [&] { return std::make_unique<polygons::SlabIndex>(polygon_.container()); });
            }
            if (!index_) index_ = std::move(index);
        }
        return loops::apply(Side{index_.get(), sign}, lead_ndim, points);
    }

    bool operator==(const Polygon &other) const { return polygon_ == other.polygon_; }

private:
    struct Side {
        static constexpr std::array<loops::Layout, 1> operands{loops::point};
        static constexpr loops::Layout result = loops::scalar;
        using Result = std::int8_t;
        using Guard = gmp_memory::Computation;
        const polygons::SlabIndex *index;
        int sign;
        void operator()(const double *const rows[], Result *out, loops::index_t row) const {
            *out = static_cast<Result>(sign * static_cast<int>(index->bounded_side(finite_point(rows[0], row))));
        }
    };

    void require_simple(const char *what) const {
        if (!is_simple())
            throw py::value_error(std::string(what) + " needs a simple polygon, and this one is not simple "
                                  "(its edges cross, touch or overlap, or it repeats a vertex)");
    }

    CGAL::Polygon_2<polygons::Epick> polygon_;
    mutable std::optional<bool> simple_;
    mutable std::unique_ptr<polygons::SlabIndex> index_;
};

}  // namespace

PYBIND11_MODULE(_polygons, m) {
    adopt_core_classes();
    gmp_memory::use_installed();
    m.doc() = "Polygons and convex hulls of tarvelo; use them through tarvelo.Polygon2 and tarvelo.convex_hull, "
              "which check the arguments.";
    rows::register_bad_row(m, "tarvelo._polygons.BadRow");
    m.def("convex_hull", &convex_hull, py::arg("points"));
    // Objects are made as the core classes' are (adapter/type_record.hpp), so that
    // running out of memory at any step is a MemoryError: by the checked
    // tp_new, from a value handed over in a holder, and registered after the
    // holder owns the value (the binding layer registers first, and frees the
    // value twice when that fails).
    py::class_<Polygon> polygon(m, "Polygon", py::module_local(), py::custom_type_setup([](PyHeapTypeObject *type) {
                                    type->ht_type.tp_new = new_value_object;
                                }));
    registration<Polygon>::info = py::detail::get_type_info(typeid(Polygon));
    const_cast<py::detail::type_info *>(registration<Polygon>::info)->init_instance = init_instance<Polygon>;
    polygon.def(value_init([](const py::array &rows) { return Polygon(read_points(rows)); }), py::arg("vertices"))
        .def("__len__", &Polygon::size)
        .def("vertices", &Polygon::vertices)
        .def("area", &Polygon::area)
        .def("is_simple", &Polygon::is_simple)
        .def("is_convex", &Polygon::is_convex)
        .def("orientation", &Polygon::orientation)
        .def("bbox", &Polygon::bbox)
        .def("bounded_side", &Polygon::bounded_side, py::arg("points"), py::arg("lead_ndim"), py::arg("oriented"))
        .def("__eq__", [](const Polygon &a, const Polygon &b) { return a == b; })
        .def("__reduce_ex__", [](const Polygon &, int) -> py::object {
            throw py::type_error("cannot pickle the native polygon; pickle the tarvelo.Polygon2 that holds it");
        });
}
