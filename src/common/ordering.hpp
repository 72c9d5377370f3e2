// The ordering test for a point p already known to be collinear with a and b:
// whether p lies between them, endpoints included. It compares coordinates
// only, x first, then y; every comparison with NaN is false, so NaN
// coordinates (like p equal to a) end in the last branch and count as between.
#pragma once

#include "common/wrappers.hpp"

inline bool collinear_between(const Kernel::Point_2 &a, const Kernel::Point_2 &p,
                              const Kernel::Point_2 &b) {
    if (a.x() < p.x()) return !(b.x() < p.x());
    if (p.x() < a.x()) return !(p.x() < b.x());
    if (a.y() < p.y()) return !(b.y() < p.y());
    if (p.y() < a.y()) return !(p.y() < b.y());
    return true;
}
