// The direction-equality rule: (dx1, dy1) and (dx2, dy2) point the same way,
// up to a positive factor, when the signs of their components agree (NaN
// counting as 0) and the products dy1*dx2 and dx1*dy2 do not differ (a NaN
// product passes). The kernel's equal_directionC2, through the equality of two
// distinct Direction_2 values, so without the kernel's identity shortcut.
// Direction2 adds that shortcut in front of it; Ray2's equality and has_on
// use it as it is.
#pragma once

#include "common/wrappers.hpp"

inline bool same_direction(double dx1, double dy1, double dx2, double dy2) {
    return Kernel::Direction_2(dx1, dy1) == Kernel::Direction_2(dx2, dy2);
}
