// Box bounds for the library's box_intersection_d, which keeps -DBL_MAX and
// DBL_MAX for its own sentinels (Box_intersection_d::box_limits): a bound is
// kept strictly between them. Clamping is monotone, so boxes that met still
// meet; boxes at the very ends of the double range may meet only after it,
// which the exact test of each pair found then answers.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace box_limits {

inline double inside_sentinels(double v) {
    constexpr double largest = std::numeric_limits<double>::max();
    const double limit = std::nextafter(largest, 0.0);
    return std::clamp(v, -limit, limit);
}

}  // namespace box_limits
