// The constructions of tarvelo.exact in plain double arithmetic over rows,
// through the same row loop as tarvelo's array operations: what the exact
// squared distances and segment intersection points are measured against.
// Each row calls the double kernel's own function (the one tarvelo_core's
// classes use), rounded at every operation.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <CGAL/intersections.h>
#include <CGAL/squared_distance_2.h>

#include <boost/variant/get.hpp>

#include <limits>
#include <variant>

#include "adapter/wrappers.hpp"
#include "rows/loops.hpp"

namespace {

using Point = Kernel::Point_2;
using Segment = Kernel::Segment_2;

// The point of an intersection result: a boost::variant up to CGAL 5.x, a
// std::variant from 6.0 on.
template <class... T>
const Point *point_of(const boost::variant<T...> &answer) {
    return boost::get<Point>(&answer);
}
template <class... T>
const Point *point_of(const std::variant<T...> &answer) {
    return std::get_if<Point>(&answer);
}

Point point_at(const double *row) { return {row[0], row[1]}; }
Segment segment_at(const double *row) { return {point_at(row), point_at(row + 2)}; }

// As tarvelo.squared_distance's rows (tarvelo._arrays).
struct PointDistance {
    static constexpr std::array<loops::Layout, 2> operands{loops::point, loops::point};
    static constexpr loops::Layout result = loops::scalar;
    using Result = double;
    void operator()(const double *const row[], Result *out) const {
        *out = CGAL::squared_distanceC2(row[0][0], row[0][1], row[1][0], row[1][1]);
    }
};

struct SegmentDistance {
    static constexpr std::array<loops::Layout, 2> operands{loops::point, loops::segment};
    static constexpr loops::Layout result = loops::scalar;
    using Result = double;
    void operator()(const double *const row[], Result *out) const {
        *out = CGAL::squared_distance(point_at(row[0]), segment_at(row[1]));
    }
};

// Rows (x, y, kind) as tarvelo.exact's: the point and kind 1 where the
// segments meet in one point, NaN and kind 2 where they overlap, kind 0 where
// they do not meet.
struct SegmentsIntersection {
    static constexpr std::array<loops::Layout, 2> operands{loops::segment, loops::segment};
    static constexpr loops::Layout result{3, 0};
    using Result = double;
    void operator()(const double *const row[], Result *out) const {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        out[0] = nan;
        out[1] = nan;
        out[2] = 0;
        const auto meet = CGAL::intersection(segment_at(row[0]), segment_at(row[1]));
        if (!meet) return;
        if (const Point *p = point_of(*meet)) {
            out[0] = p->x();
            out[1] = p->y();
            out[2] = 1;
        } else {
            out[2] = 2;
        }
    }
};

}  // namespace

PYBIND11_MODULE(plain_constructions, m) {
    namespace py = pybind11;
    m.def("point_squared_distance_rows", [](int lead_ndim, const py::array &p, const py::array &q) {
        return loops::apply(PointDistance{}, lead_ndim, p, q);
    });
    m.def("segment_squared_distance_rows", [](int lead_ndim, const py::array &p, const py::array &s) {
        return loops::apply(SegmentDistance{}, lead_ndim, p, s);
    });
    m.def("segments_intersection_rows", [](int lead_ndim, const py::array &a, const py::array &b) {
        return loops::apply(SegmentsIntersection{}, lead_ndim, a, b);
    });
}
