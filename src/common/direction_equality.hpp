// The direction-equality rule: (dx1, dy1) and (dx2, dy2) point the
// same way, up to a positive factor, when the signs of their components agree
// (NaN counting as 0) and the products dy1*dx2 and dx1*dy2 do not differ (a
// NaN product passes). Direction2 adds an identity shortcut in front of it;
// Ray2 uses it as it is, for its equality and for has_on.
#pragma once

#include "common/signs.hpp"

inline bool same_direction(double dx1, double dy1, double dx2, double dy2) {
    return sign_of(dx1) == sign_of(dx2) && sign_of(dy1) == sign_of(dy2) &&
           do_not_differ(dy1 * dx2, dx1 * dy2);
}
