// The kernel's angle order of directions, counterclockwise from the positive
// x axis, and the counterclockwise-in-between test built on it.
#pragma once

#include "common/wrappers.hpp"

// Quadrant 1 to 4 by floating-point >= 0: -0.0 counts as non-negative, NaN as
// negative.
inline int direction_quadrant(const Kernel::Direction_2 &d) {
    if (d.dx() >= 0) return d.dy() >= 0 ? 1 : 4;
    return d.dy() >= 0 ? 2 : 3;
}

// -1 (SMALLER), 0 (EQUAL), 1 (LARGER). By quadrant first; in the same
// quadrant by the two products of the cross product d1 x d2, a NaN product
// giving EQUAL.
inline int compare_angle(const Kernel::Direction_2 &d1, const Kernel::Direction_2 &d2) {
    const int q1 = direction_quadrant(d1), q2 = direction_quadrant(d2);
    if (q1 > q2) return 1;
    if (q1 < q2) return -1;
    const double u = d1.dx() * d2.dy();
    const double w = d1.dy() * d2.dx();
    if (w > u) return 1;
    if (w < u) return -1;
    return 0;
}

inline bool angle_less(const Kernel::Direction_2 &a, const Kernel::Direction_2 &b) {
    return compare_angle(a, b) == -1;
}

inline bool angle_less_equal(const Kernel::Direction_2 &a, const Kernel::Direction_2 &b) {
    return compare_angle(a, b) != 1;
}

// Whether d, other than d1, is reached strictly before d2 when turning
// counterclockwise from d1; with d1 equal to d2 every other direction is.
inline bool counterclockwise_in_between(const Kernel::Direction_2 &d, const Kernel::Direction_2 &d1,
                                        const Kernel::Direction_2 &d2) {
    if (angle_less(d1, d)) return angle_less(d, d2) || angle_less_equal(d2, d1);
    return angle_less(d, d2) && angle_less_equal(d2, d1);
}
