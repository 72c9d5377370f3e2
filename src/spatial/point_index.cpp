// A point index: the library's k-d tree (Spatial_searching: Kd_tree with
// the sliding midpoint rule, Orthogonal_k_neighbor_search, and the fuzzy
// sphere and box of its range search) over the rows of an (n, 2) array.
//
// The tree compares squared distances in doubles, (qx - px)^2 + (qy - py)^2
// (the kernel's squared_distance of two points), whose relative error is
// below 4.01u (u = 2^-53) for results of at least 2^-900 that do not
// overflow; its bounds of the cells (an update of such a sum by a square and
// minus a smaller one) within a few more u. The answers are exact all the
// same: the order of the k nearest is the exact order of the squared
// distances, ties by index, and a range holds the points whose exact
// distance is within the bound. The double order is taken where it is
// certain, with a margin of 2^-40 relative that covers every rounding above
// by far; where it is not, the candidates are compared exactly (the
// filtered kernel's compare_distance_2, or rationals for a radius).
#include <CGAL/Fuzzy_iso_box.h>
#include <CGAL/Fuzzy_sphere.h>
#include <CGAL/Kd_tree.h>
#include <CGAL/Orthogonal_k_neighbor_search.h>
#include <CGAL/Search_traits.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/hilbert_sort.h>
#include <CGAL/squared_distance_2.h>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

#include "exact/kernels.hpp"
#include "rows/gmp_memory.hpp"
#include "spatial/boxes.hpp"
#include "spatial/registry.hpp"

namespace spatial {
namespace {

using RowArray = py::array_t<double, py::array::c_style>;
using exact_rules::Epick;

// A point of the index: its coordinates and its row.
struct Site {
    double xy[2];
    index_t index;
};

struct SiteCoordinates {
    using result_type = const double *;
    const double *operator()(const Site &p) const { return p.xy; }
    const double *operator()(const Site &p, int) const { return p.xy + 2; }
};

struct SiteBox {
    Site lo, hi;
};

// The search traits of a Site, with the box type that the fuzzy box reads.
struct SiteTraits : CGAL::Search_traits<double, Site, const double *, SiteCoordinates, CGAL::Dimension_tag<2>> {
    using Iso_box_d = SiteBox;
    struct Construct_iso_box_d {
        SiteBox operator()(const Site &lo, const Site &hi) const { return {lo, hi}; }
    };
    struct Construct_min_vertex_d {
        using result_type = Site;
        Site operator()(const SiteBox &b) const { return b.lo; }
    };
    struct Construct_max_vertex_d {
        using result_type = Site;
        Site operator()(const SiteBox &b) const { return b.hi; }
    };
};

using Distance = CGAL::Euclidean_distance<SiteTraits>;
using Splitter = CGAL::Sliding_midpoint<SiteTraits>;
using Tree = CGAL::Kd_tree<SiteTraits, Splitter, CGAL::Tag_true, CGAL::Tag_true>;
using Neighbours = CGAL::Orthogonal_k_neighbor_search<SiteTraits, Distance, Splitter, Tree>;

// Squared distances from here down to zero may have lost their relative
// accuracy to underflow; they are compared exactly.
constexpr double smallest_certain = 0x1p-900;
constexpr double margin = 0x1p-40;
// The least radius of a search around a point: its square is far above the
// squares that underflow.
constexpr double least_radius = 0x1p-400;

// The kernel's squared distance of two points (tarvelo_core's
// squared_distance), the double the tree compares.
double squared_distance(const double *q, const Site &p) {
    return CGAL::squared_distance(Kernel::Point_2(q[0], q[1]), Kernel::Point_2(p.xy[0], p.xy[1]));
}

// Whether the exact squared distance of a is less than b's (both from q),
// given their doubles da and db; ties by index.
bool nearer(const double *q, const Site &a, double da, const Site &b, double db) {
    if (da < db - db * margin && db >= smallest_certain && std::isfinite(db)) return true;
    if (db < da - da * margin && da >= smallest_certain && std::isfinite(da)) return false;
    const Epick::Point_2 query(q[0], q[1]);
    const CGAL::Comparison_result c =
        Epick().compare_distance_2_object()(query, Epick::Point_2(a.xy[0], a.xy[1]), Epick::Point_2(b.xy[0], b.xy[1]));
    return c == CGAL::SMALLER || (c == CGAL::EQUAL && a.index < b.index);
}

// Whether the exact distance of p from q is at most r (r >= 0, finite).
bool within(const double *q, const Site &p, double r) {
    const double d = squared_distance(q, p), r2 = r * r;
    if (r2 >= smallest_certain && std::isfinite(r2)) {
        if (d >= smallest_certain && d < r2 - r2 * margin) return true;
        if (d > r2 + r2 * margin) return false;
    }
    const CGAL::Gmpq dx = CGAL::Gmpq(q[0]) - CGAL::Gmpq(p.xy[0]), dy = CGAL::Gmpq(q[1]) - CGAL::Gmpq(p.xy[1]);
    const CGAL::Gmpq exact_r(r);
    return dx * dx + dy * dy <= exact_r * exact_r;
}

// A query's point with its row, in the order the queries are answered.
using QueryRow = std::pair<Epick::Point_2, index_t>;

struct QueryPosition {
    using key_type = QueryRow;
    using value_type = Epick::Point_2;
    using reference = const Epick::Point_2 &;
    using category = boost::readable_property_map_tag;
    friend reference get(const QueryPosition &, const key_type &row) { return row.first; }
};

// The rows of the queries in a Hilbert order (CGAL's hilbert_sort, each
// split at the middle of the box): queries answered one after the other
// then walk down to nearby cells of the tree, which stay in the caches.
std::vector<QueryRow> hilbert_order(const Rows &rows) {
    std::vector<QueryRow> order;
    order.reserve(static_cast<std::size_t>(rows.count));
    for (index_t i = 0; i < rows.count; ++i) order.emplace_back(Epick::Point_2(rows.row(i)[0], rows.row(i)[1]), i);
    if (!order.empty())
        CGAL::hilbert_sort(order.begin(), order.end(), CGAL::Spatial_sort_traits_adapter_2<Epick, QueryPosition>(),
                           CGAL::Hilbert_sort_middle_policy());
    return order;
}

struct Candidate {
    Site site;
    double distance;
};

class PointIndex {
public:
    explicit PointIndex(const RowArray &points) {
        const Rows rows = rows_of<Point2>(points);
        py::gil_scoped_release free;
        check_rows<Point2>(rows, 0);
        sites_.reserve(static_cast<std::size_t>(rows.count));
        for (index_t i = 0; i < rows.count; ++i) sites_.push_back({{rows.row(i)[0], rows.row(i)[1]}, i});
        tree_ = std::make_unique<Tree>(sites_.begin(), sites_.end());
        // The tree of no points is never built (the library asserts); its
        // searches find nothing.
        if (!sites_.empty()) tree_->build();
    }

    index_t size() const { return static_cast<index_t>(sites_.size()); }

    // Distances (m, k) and indices (m, k) of the k nearest points of each
    // query, nearest first; beyond the index's points, index n and an
    // infinite distance.
    py::tuple query(const RowArray &queries, index_t k) const {
        const Rows rows = rows_of<Point2>(queries);
        const auto m = static_cast<py::ssize_t>(rows.count);
        py::array_t<double> distances({m, static_cast<py::ssize_t>(k)});
        py::array_t<std::int64_t> indices({m, static_cast<py::ssize_t>(k)});
        double *d_out = distances.mutable_data();
        std::int64_t *i_out = indices.mutable_data();
        {
            py::gil_scoped_release free;
            check_rows<Point2>(rows, 0);
            loops::Interruptions interruptions(false);
            const gmp_memory::Computation computation;
            std::vector<Candidate> candidates;
            const std::vector<QueryRow> order = hilbert_order(rows);
            for (std::size_t step = 0; step < order.size(); ++step) {
                const index_t i = order[step].second;
                nearest(rows.row(i), k, candidates);
                const std::size_t found = std::min(candidates.size(), static_cast<std::size_t>(k));
                double *d_row = d_out + static_cast<std::size_t>(i) * static_cast<std::size_t>(k);
                std::int64_t *i_row = i_out + static_cast<std::size_t>(i) * static_cast<std::size_t>(k);
                for (std::size_t t = 0; t < static_cast<std::size_t>(k); ++t) {
                    d_row[t] = t < found ? std::sqrt(candidates[t].distance) : std::numeric_limits<double>::infinity();
                    i_row[t] = t < found ? candidates[t].site.index : size();
                }
                if ((step + 1) % loops::rows_per_look == 0) {
                    computation.between_blocks();
                    interruptions.look();
                }
            }
            computation.done();
        }
        return py::make_tuple(distances, indices);
    }

    // Pairs (query row, point index) of the points within the distance of
    // each query (radii: one per query), in increasing order.
    py::array_t<std::int64_t> within_distance(const RowArray &queries, const RowArray &radii) const {
        const Rows rows = rows_of<Point2>(queries);
        std::vector<IndexPair> pairs;
        {
            py::gil_scoped_release free;
            check_rows<Point2>(rows, 0);
            loops::Interruptions interruptions(false);
            const gmp_memory::Computation computation;
            std::vector<Site> found;
            const std::vector<QueryRow> order = hilbert_order(rows);
            for (std::size_t step = 0; step < order.size(); ++step) {
                const index_t i = order[step].second;
                const double *q = rows.row(i);
                const double r = radii.data()[i];
                found.clear();
                const double reach = std::max(r + r * margin, least_radius);
                tree_->search(std::back_inserter(found), CGAL::Fuzzy_sphere<SiteTraits>(site_at(q), reach, 0.0));
                for (const Site &p : found)
                    if (within(q, p, r)) pairs.emplace_back(i, p.index);
                if ((step + 1) % loops::rows_per_look == 0) {
                    computation.between_blocks();
                    interruptions.look();
                }
            }
            computation.done();
            std::sort(pairs.begin(), pairs.end());
        }
        return pair_array(pairs);
    }

    // Pairs (box row, point index) of the points in each closed box
    // (xmin, ymin, xmax, ymax), in increasing order.
    py::array_t<std::int64_t> within_box(const RowArray &boxes) const {
        const Rows rows = rows_of<Bbox2>(boxes);
        std::vector<IndexPair> pairs;
        {
            py::gil_scoped_release free;
            check_rows<Bbox2>(rows, 0);
            loops::Interruptions interruptions(false);
            std::vector<Site> found;
            for (index_t i = 0; i < rows.count; ++i) {
                const double *b = rows.row(i);
                found.clear();
                tree_->search(std::back_inserter(found),
                              CGAL::Fuzzy_iso_box<SiteTraits>(site_at(b), site_at(b + 2), 0.0));
                const std::size_t first = pairs.size();
                for (const Site &p : found) pairs.emplace_back(i, p.index);
                std::sort(pairs.begin() + static_cast<std::ptrdiff_t>(first), pairs.end());
                if ((i + 1) % loops::rows_per_look == 0) interruptions.look();
            }
        }
        return pair_array(pairs);
    }

private:
    static Site site_at(const double *xy) { return {{xy[0], xy[1]}, -1}; }

    // The k nearest sites of q in exact order (fewer when the index has
    // fewer), into `out`.
    void nearest(const double *q, index_t k, std::vector<Candidate> &out) const {
        out.clear();
        const index_t n = size();
        if (n == 0) return;
        // One more than asked, to see whether the k-th is certainly nearer
        // than every other point.
        const index_t asked = std::min(k + 1, n);
        const Neighbours search(*tree_, site_at(q), static_cast<unsigned int>(asked));
        for (const auto &found : search) out.push_back({found.first, squared_distance(q, found.first)});
        bool certain = asked == n;
        double reach = 0;
        if (!certain) {
            const double kth = std::max(out[static_cast<std::size_t>(k - 1)].distance, smallest_certain);
            reach = kth + kth * margin;
            certain = std::isfinite(reach) && out.back().distance > reach;
        }
        if (!certain) {
            // Every point whose exact distance is at most the k-th's has a
            // double distance of at most `reach`: all of them, compared
            // exactly.
            out.clear();
            std::vector<Site> found;
            if (std::isfinite(reach)) {
                const double radius = std::max(std::sqrt(reach) * (1 + margin), least_radius);
                tree_->search(std::back_inserter(found), CGAL::Fuzzy_sphere<SiteTraits>(site_at(q), radius, 0.0));
            } else {
                found = sites_;
            }
            for (const Site &p : found) out.push_back({p, squared_distance(q, p)});
        }
        std::sort(out.begin(), out.end(), [q](const Candidate &a, const Candidate &b) {
            return nearer(q, a.site, a.distance, b.site, b.distance);
        });
        if (out.size() > static_cast<std::size_t>(k)) out.resize(static_cast<std::size_t>(k));
    }

    std::vector<Site> sites_;
    std::unique_ptr<Tree> tree_;
};

}  // namespace

void register_point_index(py::module_ &m) {
    py::class_<PointIndex>(m, "PointIndex", py::module_local())
        .def(py::init<const RowArray &>(), py::arg("points"))
        .def("__len__", &PointIndex::size)
        .def("query", &PointIndex::query, py::arg("queries"), py::arg("k"))
        .def("within_distance", &PointIndex::within_distance, py::arg("queries"), py::arg("radii"))
        .def("within_box", &PointIndex::within_box, py::arg("boxes"));
}

}  // namespace spatial
