// The ordering test for a point p already known to be collinear with a and b:
// whether p lies between them, endpoints included. The kernel's
// collinear_are_ordered_along_line: coordinates compared x first, then y;
// every comparison with NaN is false, so NaN coordinates (like p equal to a)
// count as between.
#pragma once

#include "common/wrappers.hpp"

inline bool collinear_between(const Kernel::Point_2 &a, const Kernel::Point_2 &p, const Kernel::Point_2 &b) {
    return CGAL::collinear_are_ordered_along_line(a, p, b);
}
