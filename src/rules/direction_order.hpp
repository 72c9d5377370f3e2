// The kernel's angle order of directions, counterclockwise from the positive
// x axis (compare_angle_with_x_axisC2): by quadrant first, by floating-point
// >= 0, so -0.0 counts as non-negative and NaN as negative; in the same
// quadrant by the two products of the cross product d1 x d2, a NaN product
// giving EQUAL.
#pragma once

#include "adapter/wrappers.hpp"

// -1 (SMALLER), 0 (EQUAL), 1 (LARGER).
inline int compare_angle(const Kernel::Direction_2 &d1, const Kernel::Direction_2 &d2) {
    return static_cast<int>(CGAL::compare_angle_with_x_axis(d1, d2));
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
    return d.counterclockwise_in_between(d1, d2);
}
