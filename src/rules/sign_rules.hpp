// The comparisons under the point predicates, written out without
// data-dependent branches: the kernel's forms branch on every comparison,
// and random inputs mispredict those branches (a triangle side test runs
// twice as slowly as on repeated rows). Every comparison is evaluated, each
// gives 0 or 1, and the results are combined by arithmetic and bitwise
// operations, so each rule gives the kernel's answer for all doubles, NaN
// included.
#pragma once

#include "adapter/wrappers.hpp"
#include "rules/lanes.hpp"
#include "rules/xy.hpp"

// CGAL::compare on doubles, as -1, 0 or 1: a NaN on either side compares
// equal, as the kernel's two less-than tests find neither smaller.
template <class C>
inline auto sign_of_difference(C a, C b) {
    return truth(a > b) - truth(a < b);
}

// CGAL's orientationC2: the sign of (q - p) x (r - p) by comparing its two
// products, rounded, in that order.
template <class C>
inline auto orientation_of(C px, C py, C qx, C qy, C rx, C ry) {
    return sign_of_difference((qx - px) * (ry - py), (rx - px) * (qy - py));
}

template <class C>
inline auto orientation_of(const xy<C> &p, const xy<C> &q, const xy<C> &r) {
    return orientation_of(p.x, p.y, q.x, q.y, r.x, r.y);
}

inline int orientation_of(const Kernel::Point_2 &p, const Kernel::Point_2 &q, const Kernel::Point_2 &r) {
    return orientation_of(coordinates(p), coordinates(q), coordinates(r));
}

// CGAL's collinear_are_ordered_along_lineC2 for q on the line through p and
// r: q lies between them, ends included, judged along x unless p and q share
// x, then along y; p equal to q counts as between. Each of the kernel's
// branches becomes one term, only the one whose conditions hold being true.
template <class C>
inline truth_of<C> collinear_are_ordered(const xy<C> &p, const xy<C> &q, const xy<C> &r) {
    using Truth = truth_of<C>;
    const Truth x_up = p.x < q.x, x_down = q.x < p.x;
    const Truth y_up = p.y < q.y, y_down = q.y < p.y;
    const Truth same_x = negation(x_up | x_down), same_xy = negation(x_up | x_down | y_up | y_down);
    const Truth r_x_not_below = negation(r.x < q.x), r_x_not_above = negation(q.x < r.x);
    const Truth r_y_not_below = negation(r.y < q.y), r_y_not_above = negation(q.y < r.y);
    return truth(x_up & r_x_not_below) + truth(x_down & r_x_not_above) + truth(same_x & y_up & r_y_not_below) +
               truth(same_x & y_down & r_y_not_above) + truth(same_xy) !=
           0;
}

inline bool collinear_are_ordered(const Kernel::Point_2 &p, const Kernel::Point_2 &q, const Kernel::Point_2 &r) {
    return collinear_are_ordered(coordinates(p), coordinates(q), coordinates(r));
}
