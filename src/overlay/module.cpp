// tarvelo._overlay: regions (sets of polygons with holes) and their exact
// Boolean operations, CGAL's Polygon_set_2 over the exact-constructions
// kernel, for tarvelo.Region, which checks and converts the arguments first
// (coordinates finite, arrays of the right shapes and dtypes). Every
// operation runs without the GIL as one computation of GMP's memory
// (rows/gmp_memory.hpp), looking for signals between its steps. Regions
// never change once made, but the library's operations are not safe on
// arrangements that another thread reads at the same time (two threads
// operating on shared regions crashed in the thread tests), so the
// computations of this module run one at a time, each waiting for the
// last without the GIL.
#include <CGAL/Aff_transformation_2.h>
#include <CGAL/Arr_batched_point_location.h>
#include <CGAL/Arr_point_location_result.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "exact/answers.hpp"
#include "overlay/export.hpp"
#include "overlay/region.hpp"
#include "rows/gmp_memory.hpp"
#include "rows/loops.hpp"

namespace {

namespace py = pybind11;
using namespace overlay;

using Points = py::array_t<double, py::array::c_style>;
using Indices = py::array_t<index_t, py::array::c_style>;

struct Region {
    SetPtr set;
};

// f(look) without the GIL, as one computation, where look() looks for a
// signal (and raises KeyboardInterrupt's exception through).
std::mutex one_at_a_time;

template <class F>
auto computed(F &&f) {
    py::gil_scoped_release free;
    const std::lock_guard<std::mutex> turn(one_at_a_time);
    const gmp_memory::Computation computation;
    loops::Interruptions interruptions(false);
    auto result = f([&] { interruptions.look(); });
    computation.done();
    return result;
}

template <class T>
py::array owned_rows(std::vector<T> &&values, std::vector<py::ssize_t> shape) {
    if (values.empty()) return py::array_t<T>(shape);
    auto held = std::make_unique<std::vector<T>>(std::move(values));
    const py::capsule owner(held.get(), [](void *p) { delete static_cast<std::vector<T> *>(p); });
    const T *data = held.release()->data();
    return py::array_t<T>(shape, data, owner);
}

py::list region_list(std::vector<SetPtr> &&sets) {
    py::list out(sets.size());
    for (std::size_t i = 0; i < sets.size(); ++i) out[i] = py::cast(Region{std::move(sets[i])});
    return out;
}

// Rings packed as build_regions reads them (region.hpp), from the arrays
// that tarvelo.Region makes; the arrays must outlive it.
PackedRings packed_rings(const Points &points, const Indices &ring_starts, const Indices &polygon_starts,
                         const Indices &region_starts) {
    return {points.data(), ring_starts.data(), polygon_starts.data(), region_starts.data(),
            static_cast<index_t>(region_starts.shape(0)) - 1};
}

py::list build(const Points &points, const Indices &ring_starts, const Indices &polygon_starts,
               const Indices &region_starts) {
    const PackedRings packed = packed_rings(points, ring_starts, polygon_starts, region_starts);
    return region_list(computed([&](auto look) { return build_regions(packed, look); }));
}

// The Boolean operations, by code: 0 intersection, 1 union, 2 difference,
// 3 symmetric difference; the library's forms that overlay both operands
// into a new set, not a copy of the first.
SetPtr operated(const Set &a, const Set &b, int operation) {
    auto result = std::make_unique<Set>();
    switch (operation) {
    case 0: result->intersection(a, b); break;
    case 1: result->join(a, b); break;
    case 2: result->difference(a, b); break;
    default: result->symmetric_difference(a, b); break;
    }
    return result;
}

Region operate(const Region &a, const Region &b, int operation) {
    return Region{computed([&](auto) { return operated(*a.set, *b.set, operation); })};
}

std::vector<const Set *> sets_of(const py::list &regions) {
    std::vector<const Set *> sets;
    sets.reserve(regions.size());
    for (const py::handle r : regions) sets.push_back(r.cast<const Region &>().set.get());
    return sets;
}

// One operand column of pairwise: a list of regions, or the arrays of
// packed rings (a tuple as build_regions takes them), whose regions are
// made one at a time as their pairs come, so that the operands of all the
// pairs are never held at once.
class Column {
public:
    explicit Column(const py::object &given) {
        if (py::isinstance<py::tuple>(given)) {
            const auto arrays = given.cast<std::tuple<Points, Indices, Indices, Indices>>();
            points_ = std::get<0>(arrays), ring_starts_ = std::get<1>(arrays);
            polygon_starts_ = std::get<2>(arrays), region_starts_ = std::get<3>(arrays);
            packed_ = packed_rings(points_, ring_starts_, polygon_starts_, region_starts_);
            size_ = static_cast<std::size_t>(packed_.region_count);
        } else {
            made_ = sets_of(given.cast<py::list>());
            size_ = made_.size();
        }
    }

    std::size_t size() const { return size_; }

    // The i-th region: one made already, or one made now into scratch.
    template <class Look>
    const Set &at(std::size_t i, SetPtr &scratch, Look &&look) const {
        if (packed_.xy == nullptr) return *made_[i];
        scratch = packed_.region(static_cast<index_t>(i), look);
        return *scratch;
    }

private:
    Points points_;
    Indices ring_starts_, polygon_starts_, region_starts_;
    PackedRings packed_{};
    std::vector<const Set *> made_;
    std::size_t size_ = 0;
};

// f(), a ring refused in it marked as column k's.
template <class F>
auto in_column(int column, F &&f) {
    try {
        return f();
    } catch (BadRing &bad) {
        bad.column = column;
        throw;
    }
}

// The operation on each pair (a[i], b[i]) of two columns of one length. A
// ring of a packed column refused raises BadRing with the column (0 or 1)
// as its last argument.
py::list pairwise(const py::object &a, const py::object &b, int operation) {
    const Column left(a), right(b);
    if (left.size() != right.size()) throw py::value_error("columns of different lengths");
    return region_list(computed([&](auto look) {
        std::vector<SetPtr> out;
        out.reserve(left.size());
        SetPtr left_made, right_made;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const Set &x = *in_column(0, [&] { return &left.at(i, left_made, look); });
            const Set &y = *in_column(1, [&] { return &right.at(i, right_made, look); });
            out.push_back(operated(x, y, operation));
            look();
        }
        return out;
    }));
}

Region union_all(const py::list &regions) {
    const std::vector<const Set *> sets = sets_of(regions);
    return Region{computed([&](auto look) { return union_of_sets(sets, look); })};
}

// The box less the region.
Region complement(const Region &r, double xmin, double ymin, double xmax, double ymax) {
    return Region{computed([&](auto) {
        auto result = std::make_unique<Set>();
        if (!(xmin < xmax && ymin < ymax)) return result;
        Ring box;
        box.push_back(Point(xmin, ymin));
        box.push_back(Point(xmax, ymin));
        box.push_back(Point(xmax, ymax));
        box.push_back(Point(xmin, ymax));
        result->difference(Set(box), *r.set);
        return result;
    })};
}

bool do_intersect(const Region &a, const Region &b) {
    // Polygon_set_2 hides its base's const do_intersect behind a non-const
    // one that only calls it; the sets, held by pointer, are not const here.
    return computed([&](auto) { return a.set->do_intersect(*b.set); });
}

bool equal(const Region &a, const Region &b) {
    return computed([&](auto) {
        Set difference;
        difference.symmetric_difference(*a.set, *b.set);
        return difference.is_empty();
    });
}

double area(const Region &r) {
    return computed([&](auto) { return exact_area(*r.set); });
}

// The smallest box of doubles holding the region: its extreme exact
// coordinates each rounded outwards. A region with no vertex (empty) has
// the box of no points, (inf, inf, -inf, -inf).
std::tuple<double, double, double, double> bbox(const Region &r) {
    return computed([&](auto) {
        const double inf = std::numeric_limits<double>::infinity();
        double xmin = inf, ymin = inf, xmax = -inf, ymax = -inf;
        const auto &arrangement = r.set->arrangement();
        if (arrangement.number_of_vertices() == 0) return std::make_tuple(xmin, ymin, xmax, ymax);
        auto v = arrangement.vertices_begin();
        CGAL::Gmpq lo_x = exact_value(v->point().x()), hi_x = lo_x, lo_y = exact_value(v->point().y()), hi_y = lo_y;
        for (; v != arrangement.vertices_end(); ++v) {
            const CGAL::Gmpq x = exact_value(v->point().x()), y = exact_value(v->point().y());
            if (x < lo_x) lo_x = x;
            if (x > hi_x) hi_x = x;
            if (y < lo_y) lo_y = y;
            if (y > hi_y) hi_y = y;
        }
        auto down = [&](const CGAL::Gmpq &q) {
            const double d = rows::nearest_double(q);
            return CGAL::Gmpq(d) > q ? std::nextafter(d, -inf) : d;
        };
        auto up = [&](const CGAL::Gmpq &q) {
            const double d = rows::nearest_double(q);
            return CGAL::Gmpq(d) < q ? std::nextafter(d, inf) : d;
        };
        return std::make_tuple(down(lo_x), down(lo_y), up(hi_x), up(hi_y));
    });
}

// Points located in blocks of at least this many, each block by the
// library's batched point location (one sweep over the block and the
// region's edges), the signal look between blocks.
constexpr std::size_t locate_block = 1 << 16;

// 1 inside the region, 0 on its boundary, -1 outside, for each row of a
// float64 array (n, 2) of finite points. The rows are located once per
// distinct point, in the order of the sweep, and the answers found back by
// binary search.
py::array locate(const Region &r, const Points &rows) {
    const std::size_t n = static_cast<std::size_t>(rows.shape(0));
    const double *xy = rows.data();
    std::vector<std::int8_t> sides(n);
    computed([&](auto look) {
        using Arrangement = Set::Arrangement_2;
        using Location = CGAL::Arr_point_location_result<Arrangement>::Type;
        std::vector<std::pair<double, double>> distinct(n);
        for (std::size_t i = 0; i < n; ++i) distinct[i] = {xy[2 * i], xy[2 * i + 1]};
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        std::vector<std::int8_t> answers(distinct.size());
        const Arrangement &arrangement = r.set->arrangement();
        const std::size_t block = std::max(locate_block, arrangement.number_of_edges());
        for (std::size_t start = 0; start < distinct.size(); start += block) {
            const std::size_t stop = std::min(distinct.size(), start + block);
            std::vector<Point> queries;
            queries.reserve(stop - start);
            for (std::size_t i = start; i < stop; ++i) queries.emplace_back(distinct[i].first, distinct[i].second);
            std::vector<std::pair<Point, Location>> found;
            CGAL::locate(arrangement, queries.begin(), queries.end(), std::back_inserter(found));
            for (const auto &[point, location] : found) {
                const std::pair<double, double> key{CGAL::to_double(point.x()), CGAL::to_double(point.y())};
                const std::size_t at = static_cast<std::size_t>(
                    std::lower_bound(distinct.begin(), distinct.end(), key) - distinct.begin());
                std::int8_t side = 0;
                if (const auto *face = exact_rules::answer_as<Arrangement::Face_const_handle>(location))
                    side = (*face)->contained() ? 1 : -1;
                answers[at] = side;
            }
            look();
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::pair<double, double> key{xy[2 * i], xy[2 * i + 1]};
            sides[i] = answers[static_cast<std::size_t>(std::lower_bound(distinct.begin(), distinct.end(), key) -
                                                        distinct.begin())];
        }
        return 0;
    });
    return owned_rows(std::move(sides), {static_cast<py::ssize_t>(n)});
}

// The region's image under the affine map (x, y) -> (m00 x + m01 y + m02,
// m10 x + m11 y + m12), exactly: every vertex mapped in the exact numbers.
// A map that reverses orientation reverses each ring, so that outer rings
// still run counterclockwise; a singular one flattens the region to nothing.
Region transform(const Region &r, double m00, double m01, double m02, double m10, double m11, double m12) {
    return Region{computed([&](auto) {
        const FT determinant = FT(m00) * FT(m11) - FT(m01) * FT(m10);
        auto result = std::make_unique<Set>();
        if (CGAL::is_zero(determinant)) return result;
        const CGAL::Aff_transformation_2<Kernel> map(m00, m01, m02, m10, m11, m12);
        const bool reverses = CGAL::is_negative(determinant);
        auto image = [&](const Ring &ring) {
            Ring mapped = CGAL::transform(map, ring);
            if (reverses) mapped.reverse_orientation();
            return mapped;
        };
        std::vector<PolygonWithHoles> polygons, images;
        r.set->polygons_with_holes(std::back_inserter(polygons));
        for (const PolygonWithHoles &p : polygons) {
            PolygonWithHoles mapped(image(p.outer_boundary()));
            for (auto h = p.holes_begin(); h != p.holes_end(); ++h) mapped.add_hole(image(*h));
            images.push_back(std::move(mapped));
        }
        result->insert(images.begin(), images.end());
        return result;
    })};
}

py::tuple packed(Exported &&e, std::vector<index_t> &&region_starts) {
    const py::ssize_t n = static_cast<py::ssize_t>(e.xy.size() / 2);
    const py::ssize_t rings = static_cast<py::ssize_t>(e.ring_starts.size());
    const py::ssize_t polygons = static_cast<py::ssize_t>(e.polygon_starts.size());
    const py::ssize_t regions = static_cast<py::ssize_t>(region_starts.size());
    return py::make_tuple(owned_rows(std::move(e.xy), {n, 2}), owned_rows(std::move(e.ring_starts), {rings}),
                          owned_rows(std::move(e.polygon_starts), {polygons}),
                          owned_rows(std::move(region_starts), {regions}), e.snapped);
}

// The regions' polygons in doubles, packed: points (n, 2), ring starts,
// polygon starts (into the rings), region starts (into the polygons), and
// whether any region was snap rounded (overlay/export.hpp).
py::tuple export_regions(const py::list &regions) {
    const std::vector<const Set *> sets = sets_of(regions);
    std::vector<index_t> region_starts{0};
    Exported all = computed([&](auto look) {
        Exported out;
        for (const Set *s : sets) {
            Exported one = export_set(*s);
            const index_t point_base = static_cast<index_t>(out.xy.size() / 2);
            const index_t ring_base = static_cast<index_t>(out.ring_starts.size() - 1);
            out.xy.insert(out.xy.end(), one.xy.begin(), one.xy.end());
            for (std::size_t i = 1; i < one.ring_starts.size(); ++i)
                out.ring_starts.push_back(point_base + one.ring_starts[i]);
            for (std::size_t i = 1; i < one.polygon_starts.size(); ++i)
                out.polygon_starts.push_back(ring_base + one.polygon_starts[i]);
            out.snapped = out.snapped || one.snapped;
            region_starts.push_back(static_cast<index_t>(out.polygon_starts.size() - 1));
            look();
        }
        return out;
    });
    return packed(std::move(all), std::move(region_starts));
}

}  // namespace

PYBIND11_MODULE(_overlay, m) {
    gmp_memory::use_installed();
    m.doc() = "Exact Boolean operations on regions of tarvelo; use them through tarvelo.Region, which checks the "
              "arguments.";
    static PyObject *bad_ring_type = nullptr;
    bad_ring_type = PyErr_NewException("tarvelo._overlay.BadRing", PyExc_ValueError, nullptr);
    if (bad_ring_type == nullptr) throw py::error_already_set();
    m.add_object("BadRing", py::reinterpret_steal<py::object>(bad_ring_type));
    py::register_local_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const BadRing &bad) {
            PyObject *args = Py_BuildValue("(LLLsi)", static_cast<long long>(bad.region),
                                           static_cast<long long>(bad.polygon), static_cast<long long>(bad.ring),
                                           bad.reason.c_str(), bad.column);
            if (args == nullptr) return;
            PyErr_SetObject(bad_ring_type, args);
            Py_DECREF(args);
        }
    });
    py::class_<Region>(m, "Region", py::module_local())
        .def("operate", &operate, py::arg("other"), py::arg("operation"))
        .def("complement", &complement, py::arg("xmin"), py::arg("ymin"), py::arg("xmax"), py::arg("ymax"))
        .def("is_empty", [](const Region &r) { return r.set->is_empty(); })
        .def("do_intersect", &do_intersect, py::arg("other"))
        .def("equals", &equal, py::arg("other"))
        .def("area", &area)
        .def("bbox", &bbox)
        .def("locate", &locate, py::arg("points"))
        .def("transform", &transform, py::arg("m00"), py::arg("m01"), py::arg("m02"), py::arg("m10"),
             py::arg("m11"), py::arg("m12"))
        .def("polygon_count", [](const Region &r) { return r.set->number_of_polygons_with_holes(); })
        .def("__reduce_ex__", [](const Region &, int) -> py::object {
            throw py::type_error("cannot pickle the native region; pickle the tarvelo.Region that holds it");
        });
    m.def("build_regions", &build, py::arg("points"), py::arg("ring_starts"), py::arg("polygon_starts"),
          py::arg("region_starts"));
    m.def("pairwise", &pairwise, py::arg("a"), py::arg("b"), py::arg("operation"));
    m.def("union_all", &union_all, py::arg("regions"));
    m.def("export_regions", &export_regions, py::arg("regions"));
}
