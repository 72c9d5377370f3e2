// The line-through-two-points rule: the line through p and q,
// directed from p to q. Horizontal and vertical lines get exact unit
// coefficients; every comparison is a floating-point one, so NaN coordinates
// fall through the tests to the general case. Used by Line2's constructors from
// points, segments and rays, and by the supporting lines of segments and rays.
#pragma once

#include "common/wrappers.hpp"

inline Kernel::Line_2 line_through(const Kernel::Point_2 &p, const Kernel::Point_2 &q) {
    const double px = p.x(), py = p.y(), qx = q.x(), qy = q.y();
    if (py == qy) {
        if (qx > px) return Kernel::Line_2(0.0, 1.0, -py);
        if (qx == px) return Kernel::Line_2(0.0, 0.0, 0.0);
        return Kernel::Line_2(0.0, -1.0, py);
    }
    if (qx == px) {
        if (qy > py) return Kernel::Line_2(-1.0, 0.0, px);
        return Kernel::Line_2(1.0, 0.0, -px);
    }
    const double a = py - qy;
    const double b = qx - px;
    const double c = (-px) * a - py * b;
    return Kernel::Line_2(a, b, c);
}
