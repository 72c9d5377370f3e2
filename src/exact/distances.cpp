// squared_distance(a, b): the library's squared distance computed in
// rational arithmetic (it is rational for every pair of these objects),
// rounded once to the nearest double.
// CGAL 5.5's ray-ray distance calls the kernel's internal orientation of two
// vectors without including its declaration.
#include <CGAL/Kernel/global_functions_internal_2.h>
#include <CGAL/intersections.h>
#include <CGAL/squared_distance_2.h>

#include <algorithm>
#include <type_traits>

#include "exact/dispatch.hpp"
#include "exact/filtered_rounding.hpp"
#include "exact/registry.hpp"
#include "exact/rules.hpp"
#include "rows/nearest_double.hpp"

namespace exact_rules {
namespace {

// The library measures no distance to a circle or a rectangle.
template <class T>
struct measured : std::bool_constant<!std::is_same_v<T, Circle2> && !is_rectangle<T>> {};
using Measurable = kept_t<measured, exactly_read_classes>;

// CGAL's distances to a triangle (distance_index in Point_2_Triangle_2,
// which its segment, ray and triangle distances call too) pick the wrong
// vertex for some points outside the triangle: from (4, 4) to the triangle
// (0, 0), (3, 1), (2, 2) they answer the vertex (0, 0), at 32, where (2, 2)
// is at 8, whatever the rounding (the rational kernel gives 32 as well). A
// triangle is its closed region, so the distance is 0 when the shape meets
// it and otherwise the least distance to one of its edges.
template <class A, class B>
Rational::FT exact_squared_distance(const A &a, const B &b) {
    if constexpr (std::is_same_v<B, Rational::Triangle_2>) {
        if (CGAL::do_intersect(a, b)) return 0;
        Rational::FT least = exact_squared_distance(a, Rational::Segment_2(b.vertex(0), b.vertex(1)));
        for (int i = 1; i < 3; ++i)
            least = std::min(least, exact_squared_distance(a, Rational::Segment_2(b.vertex(i), b.vertex(i + 1))));
        return least;
    } else if constexpr (std::is_same_v<A, Rational::Triangle_2>) {
        return exact_squared_distance(b, a);
    } else {
        return CGAL::squared_distance(a, b);
    }
}

struct SquaredDistance {
    using OperandKernel = Rational;
    using Result = double;
    template <class A, class B>
    static double eval(const A &a, const B &b) {
        return rows::nearest_double(exact_squared_distance(a, b));
    }
};

// The rows of a point and a point, a segment or a line: the filter of
// exact/filtered_rounding.hpp (FilteredRows runs it on two rows at a time),
// and SquaredDistance on the rows it leaves.
struct FilteredSquaredDistance {
    using OperandKernel = Epick;
    using Result = double;
    using P = Epick::Point_2;
    static Rational::Point_2 rational(const P &p) { return {p.x(), p.y()}; }
    template <class A, class B>
    static double rational_path(const A &a, const B &b) {
        ++rational_rows;
        return SquaredDistance::eval(a, b);
    }
    static double eval(const P &p, const P &q) {
        double d;
        if (filtered::squared_distance(p.x(), p.y(), q.x(), q.y(), d)) return d;
        return rational_path(rational(p), rational(q));
    }
    static double eval(const P &p, const Epick::Segment_2 &s) {
        double d;
        const P &a = s.source(), &b = s.target();
        if (filtered::squared_distance(p.x(), p.y(), a.x(), a.y(), b.x(), b.y(), d)) return d;
        return rational_path(rational(p), Rational::Segment_2(rational(a), rational(b)));
    }
    static double eval(const P &p, const Epick::Line_2 &l) {
        double d;
        if (filtered::squared_distance_to_line(p.x(), p.y(), l.a(), l.b(), l.c(), d)) return d;
        return rational_path(rational(p), Rational::Line_2(l.a(), l.b(), l.c()));
    }
};

struct PointFilter {
    template <class C>
    static truth_of<C> decide(const C *const rows[], C &out) {
        return filtered::squared_distance(rows[0][0], rows[0][1], rows[1][0], rows[1][1], out);
    }
};

struct SegmentFilter {
    template <class C>
    static truth_of<C> decide(const C *const rows[], C &out) {
        const C *s = rows[1];
        return filtered::squared_distance(rows[0][0], rows[0][1], s[0], s[1], s[2], s[3], out);
    }
};

struct LineFilter {
    template <class C>
    static truth_of<C> decide(const C *const rows[], C &out) {
        const C *l = rows[1];
        return filtered::squared_distance_to_line(rows[0][0], rows[0][1], l[0], l[1], l[2], out);
    }
};

template <class Filter, class T>
using DistanceRows = FilteredRows<Filter, FilteredSquaredDistance, Point2, T>;

}  // namespace

void register_distances(py::module_ &m) {
    m.def("squared_distance", [](py::handle a, py::handle b) {
        return with_checked_pair(a, b, Measurable{}, [](const double *ra, const double *rb, auto a_tag, auto b_tag) {
            return with_proper_pair<Rational, typename decltype(a_tag)::type, typename decltype(b_tag)::type>(
                ra, rb, [](const auto &a_set, const auto &b_set) {
                    return py::float_(SquaredDistance::eval(a_set, b_set));
                });
        });
    }, py::arg("a"), py::arg("b"));
    m.def("point_squared_distance_rows", [](int lead_ndim, const py::array &p, const py::array &q) {
        const filtered::Call call;
        return loops::apply(DistanceRows<PointFilter, Point2>{}, lead_ndim, p, q);
    }, py::arg("lead_ndim"), py::arg("a"), py::arg("b"));
    m.def("segment_squared_distance_rows", [](int lead_ndim, const py::array &p, const py::array &s) {
        const filtered::Call call;
        return loops::apply(DistanceRows<SegmentFilter, Segment2>{}, lead_ndim, p, s);
    }, py::arg("lead_ndim"), py::arg("a"), py::arg("b"));
    m.def("line_squared_distance_rows", [](int lead_ndim, const py::array &p, const py::array &l) {
        const filtered::Call call;
        return loops::apply(DistanceRows<LineFilter, Line2>{}, lead_ndim, p, l);
    }, py::arg("lead_ndim"), py::arg("a"), py::arg("b"));
    m.def("_rational_rows", [] { return rational_rows; },
          "The rows that the last filtered row function called in this thread (the squared distances and the "
          "segment intersections over arrays) evaluated in rational arithmetic.");
}

}  // namespace exact_rules
