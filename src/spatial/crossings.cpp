// The crossings of an array of segments: the candidate pairs of the box
// filter (boxes.hpp), each met exactly and rounded once by the rule of
// tarvelo.exact.intersection (exact/segment_meeting.hpp), so a point has the
// bits that function gives its pair; and whether any two segments cross in
// their interiors, by the library's sweep (do_curves_intersect).
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Surface_sweep_2_algorithms.h>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "exact/filtered_rounding.hpp"
#include "exact/segment_meeting.hpp"
#include "rows/gmp_memory.hpp"
#include "spatial/boxes.hpp"
#include "spatial/registry.hpp"

namespace spatial {
namespace {

using RowArray = py::array_t<double, py::array::c_style>;

constexpr const char *zero_length = "zero-length segment: a point crosses nothing in its interior";

// A pair of segments that meet in one point, and that point.
struct Crossing {
    double x, y;
    index_t i, j;
};

struct Overlap {
    double ends[4];
    index_t i, j;
};

// Meets each pair of the sweep, exactly, and keeps where it meets.
class CrossingTest {
public:
    explicit CrossingTest(const Rows &rows) : rows_(rows), interruptions_(false) {}

    void operator()(index_t i, index_t j) {
        double meet[3], ends[4];
        exact_rules::segments_meeting(rows_.row(i), rows_.row(j), meet, ends);
        if (meet[2] == 1) crossed.push_back({meet[0], meet[1], i, j});
        if (meet[2] == 2) overlaps.push_back({{ends[0], ends[1], ends[2], ends[3]}, i, j});
        if (++visited_ % loops::rows_per_look == 0) {
            computation_.between_blocks();
            interruptions_.look();
        }
    }

    void done() const { computation_.done(); }

    std::vector<Crossing> crossed;
    std::vector<Overlap> overlaps;

private:
    const Rows &rows_;
    loops::Interruptions interruptions_;
    gmp_memory::Computation computation_;
    std::size_t visited_ = 0;
};

py::tuple crossings(const RowArray &segments) {
    const Rows rows = rows_of<Segment2>(segments);
    std::vector<Crossing> crossed;
    std::vector<Overlap> overlaps;
    std::vector<double> points;
    std::vector<index_t> point_of;
    {
        py::gil_scoped_release free;
        check_rows<Segment2>(rows, 0);
        std::vector<IndexedBox> boxes = boxes_of<Segment2>(rows, 0);
        const exact_rules::filtered::Call call;
        CrossingTest test(rows);
        for_each_box_pair(boxes, nullptr, test);
        test.done();
        crossed = std::move(test.crossed);
        // The sweep finds the pairs in no particular order.
        overlaps = std::move(test.overlaps);
        std::sort(overlaps.begin(), overlaps.end(),
                  [](const Overlap &a, const Overlap &b) { return std::tie(a.i, a.j) < std::tie(b.i, b.j); });
        // The distinct points in lexicographic order (a point rounded from
        // several exact crossings is one), then the pairs in their order.
        std::sort(crossed.begin(), crossed.end(), [](const Crossing &a, const Crossing &b) {
            return std::tie(a.x, a.y, a.i, a.j) < std::tie(b.x, b.y, b.i, b.j);
        });
        std::vector<std::pair<IndexPair, index_t>> by_pair;
        by_pair.reserve(crossed.size());
        for (const Crossing &c : crossed) {
            if (points.empty() || points[points.size() - 2] != c.x || points.back() != c.y) {
                points.push_back(c.x);
                points.push_back(c.y);
            }
            by_pair.push_back({{c.i, c.j}, static_cast<index_t>(points.size() / 2 - 1)});
        }
        std::sort(by_pair.begin(), by_pair.end());
        for (std::size_t t = 0; t < by_pair.size(); ++t) {
            crossed[t].i = by_pair[t].first.first;
            crossed[t].j = by_pair[t].first.second;
        }
        point_of.reserve(by_pair.size());
        for (const auto &p : by_pair) point_of.push_back(p.second);
    }
    const auto m = static_cast<py::ssize_t>(points.size() / 2);
    const auto k = static_cast<py::ssize_t>(crossed.size());
    const auto l = static_cast<py::ssize_t>(overlaps.size());
    py::array_t<double> point_array({m, py::ssize_t{2}});
    std::copy(points.begin(), points.end(), point_array.mutable_data());
    py::array_t<std::int64_t> pairs_out({k, py::ssize_t{2}}), at_array(k);
    for (py::ssize_t t = 0; t < k; ++t) {
        pairs_out.mutable_data()[2 * t] = crossed[static_cast<std::size_t>(t)].i;
        pairs_out.mutable_data()[2 * t + 1] = crossed[static_cast<std::size_t>(t)].j;
        at_array.mutable_data()[t] = point_of[static_cast<std::size_t>(t)];
    }
    py::array_t<double> overlap_array({l, py::ssize_t{2}, py::ssize_t{2}});
    py::array_t<std::int64_t> overlap_pairs({l, py::ssize_t{2}});
    for (py::ssize_t t = 0; t < l; ++t) {
        const Overlap &o = overlaps[static_cast<std::size_t>(t)];
        std::copy(o.ends, o.ends + 4, overlap_array.mutable_data() + 4 * t);
        overlap_pairs.mutable_data()[2 * t] = o.i;
        overlap_pairs.mutable_data()[2 * t + 1] = o.j;
    }
    return py::make_tuple(point_array, pairs_out, at_array, overlap_array, overlap_pairs);
}

// The sweep needs the points where segments cross as exact constructions:
// the exact-constructions kernel, whose interval filter answers most
// comparisons. A zero-length segment is no curve of the sweep: refused.
bool any_crossing(const RowArray &segments) {
    using Epeck = CGAL::Exact_predicates_exact_constructions_kernel;
    using Traits = CGAL::Arr_segment_traits_2<Epeck>;
    const Rows rows = rows_of<Segment2>(segments);
    py::gil_scoped_release free;
    check_rows<Segment2>(rows, 0);
    std::vector<Traits::Curve_2> curves;
    curves.reserve(static_cast<std::size_t>(rows.count));
    const gmp_memory::Computation computation;
    for (index_t i = 0; i < rows.count; ++i) {
        const double *r = rows.row(i);
        if (r[0] == r[2] && r[1] == r[3]) throw rows::BadRow{{0, zero_length}, i};
        curves.emplace_back(Epeck::Point_2(r[0], r[1]), Epeck::Point_2(r[2], r[3]));
    }
    const bool found = CGAL::do_curves_intersect(curves.begin(), curves.end());
    computation.done();
    return found;
}

}  // namespace

void register_crossings(py::module_ &m) {
    m.def("crossings", &crossings, py::arg("segments"),
          "(points (m, 2), pairs (k, 2), point of each pair (k,), overlaps (l, 2, 2), overlap pairs (l, 2)).");
    m.def("any_crossing", &any_crossing, py::arg("segments"),
          "Whether two segments meet in a point interior to one of them, or overlap.");
}

}  // namespace spatial
