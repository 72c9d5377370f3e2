// Whether two of the kernel's objects meet, exactly: the rule of
// tarvelo.exact.do_intersect, shared by its object form and by the pairs of
// tarvelo._spatial, which tests the candidate pairs of a box filter with it.
// Through the filtered kernel's Do_intersect_2 (a predicate, so evaluated on
// intervals first and on rationals when they cannot decide), or the rational
// kernel's where the filtered one is not exact.
#pragma once

#include <CGAL/Cartesian_converter.h>
#include <CGAL/intersections.h>

#include <type_traits>

#include "exact/dispatch.hpp"
#include "exact/kernels.hpp"
#include "exact/segments.hpp"

namespace exact_rules {
namespace meeting {

inline constexpr Epick kernel{};

template <class T>
constexpr bool is_straight_or_triangle = std::is_same_v<T, Epick::Line_2> || std::is_same_v<T, Epick::Ray_2> ||
                                         std::is_same_v<T, Epick::Segment_2> || std::is_same_v<T, Epick::Triangle_2>;

// The library decides these pairs through the point where two supporting
// lines cross (Line_2_Line_2_pair, the clipping of Straight_2), and takes a
// point that is not finite for no point at all. On the filter's intervals a
// coordinate of that point, or a product on the way to it, overflows from
// coordinates of about 2^341 (line coefficients of about 2^512) on, or
// whenever the lines are nearly parallel enough for the point to lie beyond
// the largest double: the answer is then a certain "no", or an assertion
// when one edge of a triangle is lost that way and its others are not. The
// rational kernel runs the same code without overflow. Two segments are
// decided by orientations alone (the filtered kernel's own static filter),
// which are exact at every magnitude.
template <class A, class B>
constexpr bool crosses_supporting_lines() {
    return is_straight_or_triangle<A> && is_straight_or_triangle<B> &&
           !(std::is_same_v<A, Epick::Segment_2> && std::is_same_v<B, Epick::Segment_2>);
}

template <class T>
constexpr bool is_bounded = std::is_same_v<T, Epick::Segment_2> || std::is_same_v<T, Epick::Triangle_2>;

// Whether every one of the points lies strictly inside the circle.
template <class... Points>
inline bool all_inside(const Epick::Circle_2 &c, const Points &...points) {
    return ((kernel.bounded_side_2_object()(c, points) == CGAL::ON_BOUNDED_SIDE) && ...);
}

// Whether the circle's curve meets a closed convex set: the set comes within
// the radius of the centre, and not all its vertices (where its farthest
// point from the centre lies) are strictly inside the circle. The library's
// own rule for a triangle takes the distance from the centre to the triangle
// from its point-triangle distance, which is wrong for some points (see
// squared_distance), so the nearness is taken from the centre's side of
// the triangle and the disk against each edge instead.
inline bool curve_meets(const Epick::Circle_2 &c, const Epick::Segment_2 &s) {
    return kernel.do_intersect_2_object()(c, s) && !all_inside(c, s.source(), s.target());
}

inline bool curve_meets(const Epick::Circle_2 &c, const Epick::Triangle_2 &t) {
    const auto disk_meets_edge = [&](int i) {
        return kernel.do_intersect_2_object()(c, Epick::Segment_2(t.vertex(i), t.vertex(i + 1)));
    };
    const bool near = kernel.bounded_side_2_object()(t, c.center()) != CGAL::ON_UNBOUNDED_SIDE ||
                      disk_meets_edge(0) || disk_meets_edge(1) || disk_meets_edge(2);
    return near && !all_inside(c, t.vertex(0), t.vertex(1), t.vertex(2));
}

// Whether the point sets a and b meet; A and B are the declared classes.
// A circle is a curve against points, circles, triangles and rectangles and
// a disk against lines, rays and segments (the library's rules), whatever
// the degeneracy of the other shape: a flat triangle, which reaches here as
// its segment, is met by the curve, not by the disk.
template <class A, class B, class SetA, class SetB>
bool meets(const SetA &a, const SetB &b) {
    constexpr bool circle_a = std::is_same_v<SetA, Epick::Circle_2>;
    constexpr bool circle_b = std::is_same_v<SetB, Epick::Circle_2>;
    if constexpr (circle_b && !circle_a) {
        return meets<B, A>(b, a);
    } else if constexpr (circle_a && std::is_same_v<B, Triangle2> && !std::is_same_v<SetB, Epick::Point_2>) {
        return curve_meets(a, b);
    } else if constexpr (std::is_same_v<SetA, Epick::Segment_2> && std::is_same_v<SetB, Epick::Segment_2>) {
        return SegmentsMeet::eval(a, b);
    } else if constexpr (crosses_supporting_lines<SetA, SetB>()) {
        // Boxes that do not overlap hold shapes that do not meet: most
        // bounded pairs far apart need no rational arithmetic.
        if constexpr (is_bounded<SetA> && is_bounded<SetB>)
            if (!CGAL::do_overlap(a.bbox(), b.bbox())) return false;
        const CGAL::Cartesian_converter<Epick, Rational> to_rational;
        return CGAL::do_intersect(to_rational(a), to_rational(b));
    } else {
        return kernel.do_intersect_2_object()(a, b);
    }
}

}  // namespace meeting

using meeting::meets;

// Whether the rows a of class A and b of class B meet, read as what they are
// as point sets (dispatch.hpp's as_proper). The rows are finite and of a
// valid form (rows::defect).
template <class A, class B>
bool rows_meet(const double *a, const double *b) {
    return with_proper_pair<Epick, A, B>(a, b, [](const auto &a_set, const auto &b_set) {
        return meeting::meets<A, B, std::decay_t<decltype(a_set)>, std::decay_t<decltype(b_set)>>(a_set, b_set);
    });
}

}  // namespace exact_rules
