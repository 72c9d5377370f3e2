// The line-through-two-points rule: the line through p and q, directed from p
// to q. The kernel's line_from_pointsC2: horizontal and vertical lines get
// exact unit coefficients; every comparison is a floating-point one, so NaN
// coordinates fall through the tests to the general case. Used by Line2's
// constructors from points, segments and rays, and by the supporting lines of
// segments and rays.
#pragma once

#include "adapter/wrappers.hpp"

inline Kernel::Line_2 line_through(const Kernel::Point_2 &p, const Kernel::Point_2 &q) {
    return Kernel::Line_2(p, q);
}
