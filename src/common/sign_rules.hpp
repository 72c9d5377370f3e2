// The comparisons under the point predicates, written out without
// data-dependent branches: the kernel's forms branch on every comparison,
// and random inputs mispredict those branches (a triangle side test runs
// twice as slowly as on repeated rows). Every comparison is evaluated, each
// gives 0 or 1, and the results are combined by arithmetic and bitwise
// operations, so each rule gives the kernel's answer for all doubles, NaN
// included.
#pragma once

#include "common/wrappers.hpp"

// CGAL::compare on doubles, as -1, 0 or 1: a NaN on either side compares
// equal, as the kernel's two less-than tests find neither smaller.
inline int sign_of_difference(double a, double b) { return static_cast<int>(a > b) - static_cast<int>(a < b); }

// CGAL's orientationC2: the sign of (q - p) x (r - p) by comparing its two
// products, rounded, in that order.
inline int orientation_of(double px, double py, double qx, double qy, double rx, double ry) {
    return sign_of_difference((qx - px) * (ry - py), (rx - px) * (qy - py));
}

inline int orientation_of(const Kernel::Point_2 &p, const Kernel::Point_2 &q, const Kernel::Point_2 &r) {
    return orientation_of(p.x(), p.y(), q.x(), q.y(), r.x(), r.y());
}

// CGAL's collinear_are_ordered_along_lineC2 for q on the line through p and
// r: q lies between them, ends included, judged along x unless p and q share
// x, then along y; p equal to q counts as between. Each of the kernel's
// branches becomes one term, only the one whose conditions hold being 1.
inline bool collinear_are_ordered(const Kernel::Point_2 &p, const Kernel::Point_2 &q, const Kernel::Point_2 &r) {
    const bool x_up = p.x() < q.x(), x_down = q.x() < p.x();
    const bool y_up = p.y() < q.y(), y_down = q.y() < p.y();
    const bool same_x = !x_up & !x_down, same_xy = same_x & !y_up & !y_down;
    return (x_up & !(r.x() < q.x())) + (x_down & !(q.x() < r.x())) + (same_x & y_up & !(r.y() < q.y())) +
               (same_x & y_down & !(q.y() < r.y())) + same_xy !=
           0;
}
