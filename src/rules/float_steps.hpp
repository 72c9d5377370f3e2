// Moving a double a number of representable values up or down, with the
// results and errors of Boost.Math's float_advance but in constant time.
//
// Boost walks values below 2^-968 one step at a time, so a box bound near zero
// dilated by 2^31 - 1 steps would hold the interpreter for seconds. Finite
// doubles of one sign are ordered like their bit patterns read as integers, so
// n steps are one integer addition. Like Boost, a negative value is advanced as
// the negation of its magnitude moved the other way, which fixes the sign of a
// zero result: stepping down onto zero from above gives +0, from below -0.
#pragma once

#include <boost/math/policies/error_handling.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace float_steps {

inline std::int64_t magnitude_bits(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return static_cast<std::int64_t>(u & 0x7FFFFFFFFFFFFFFFu);
}

inline double from_magnitude_bits(std::int64_t bits) {
    const std::uint64_t u = static_cast<std::uint64_t>(bits);
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

constexpr std::int64_t largest_finite_bits = 0x7FEFFFFFFFFFFFFF;
constexpr std::int64_t two_to_1023_bits = 0x7FE0000000000000;

// val >= 0 or -0.0, steps != 0. Past 2^1023 Boost's walk from power of two to
// power of two reaches an infinite limit, and its single-step path reports
// overflow at the largest double; both errors are raised here with Boost's own
// texts and exception types.
inline double advance_magnitude(double val, std::int64_t steps) {
    using boost::math::policies::policy;
    const std::int64_t target = magnitude_bits(val) + steps;
    if (steps == 1 && target > largest_finite_bits)
        return boost::math::policies::raise_overflow_error<double>("float_next<%1%>(%1%)", nullptr,
                                                                   policy<>());
    if (steps > 1 && target > two_to_1023_bits)
        return boost::math::policies::raise_domain_error<double>(
            "float_distance<%1%>(%1%, %1%)", "Argument b must be finite, but got %1%",
            std::numeric_limits<double>::infinity(), policy<>());
    return target >= 0 ? from_magnitude_bits(target) : -from_magnitude_bits(-target);
}

// The value `steps` representable doubles above val (below for negative steps).
// Takes a 64-bit count so that the negation of every 32-bit distance is exact.
inline double advance(double val, std::int64_t steps) {
    if (!std::isfinite(val))
        return boost::math::policies::raise_domain_error<double>(
            "float_advance<%1%>(%1%, int)", "Argument val must be finite, but got %1%", val,
            boost::math::policies::policy<>());
    if (steps == 0) return val;
    if (val < 0) return -advance_magnitude(-val, -steps);
    return advance_magnitude(val, steps);
}

}  // namespace float_steps
