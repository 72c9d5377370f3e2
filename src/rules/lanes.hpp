// The branch-free rules as templates over their coordinate type C: double
// for one row, double_pair for two rows held in the two lanes of one SSE2
// register, which the array loops use. The lanes never mix: every operation
// on a pair is the same IEEE operation on each lane, so a rule gives each row
// the bits it gives that row alone.
//
// A comparison of doubles gives a bool; of pairs, a mask_pair whose lanes
// are all ones where true (the vector extensions of GCC and clang). The
// helpers below let a rule combine truths the same way for both. A truth
// counted as a number is an int for one row and a double (0.0 or 1.0) per
// lane for pairs: small integers are exact in doubles, and SSE2 compares
// doubles in one instruction where it has no compare of 64-bit integers.
#pragma once

#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using double_pair = double __attribute__((vector_size(16)));
using mask_pair = decltype(double_pair{} < double_pair{});

// The truth type of coordinate type C.
template <class C>
using truth_of = decltype(C{} < C{});

// 1 where true, 0 where false: an int for a bool, a double per lane for a
// mask (the bits of 1.0 kept where the mask is set).
inline int truth(bool b) { return static_cast<int>(b); }
inline double_pair truth(mask_pair m) {
    const double_pair one{1.0, 1.0};
    return reinterpret_cast<double_pair>(m & reinterpret_cast<mask_pair>(one));
}

// Whether a equals every one of rest.
template <class... Rest>
inline bool all_equal(int a, int b, Rest... rest) {
    return (a == b) + ((a == rest) + ... + 0) == 1 + static_cast<int>(sizeof...(rest));
}
// For pairs by the SSE2 compare and and of doubles: GCC combines comparisons
// written as `==` and `&` into a boolean vector, then widens it lane by lane
// in scalar code, for want of SSE2's 64-bit integer compare.
template <class... Rest>
inline mask_pair all_equal(double_pair a, double_pair b, Rest... rest) {
#if defined(__SSE2__)
    const auto equal = [a](double_pair x) {
        return _mm_cmpeq_pd(reinterpret_cast<__m128d>(a), reinterpret_cast<__m128d>(x));
    };
    __m128d all = equal(b);
    ((all = _mm_and_pd(all, equal(rest))), ...);
    return reinterpret_cast<mask_pair>(all);
#else
    return ((a == b) & ... & (a == rest));
#endif
}

inline bool negation(bool b) { return !b; }
inline mask_pair negation(mask_pair m) { return ~m; }

// True when no lane holds: lets a rule skip work that no row of the pair
// needs, as the one-row form skips it for its row.
inline bool none(bool b) { return !b; }
inline bool none(mask_pair m) {
#if defined(__SSE2__)
    return _mm_movemask_pd(reinterpret_cast<__m128d>(m)) == 0;
#else
    return (m[0] | m[1]) == 0;
#endif
}

// True where x or y is NaN; for pairs SSE2's unordered compare, which is
// true exactly there, in one instruction.
inline bool either_nan(double x, double y) { return std::isnan(x) || std::isnan(y); }
inline mask_pair either_nan(double_pair x, double_pair y) {
#if defined(__SSE2__)
    return reinterpret_cast<mask_pair>(_mm_cmpunord_pd(reinterpret_cast<__m128d>(x), reinterpret_cast<__m128d>(y)));
#else
    return (x != x) | (y != y);
#endif
}

// The first row (0, or 1 for the second lane of a pair) where m holds, for
// an m that holds somewhere.
inline int first_true(bool) { return 0; }
inline int first_true(mask_pair m) { return m[0] ? 0 : 1; }

// Stores one row's result at out, or two rows' results at out and at out +
// stride (the results' row width).
template <class R>
void store(R *out, std::size_t, int value) {
    *out = static_cast<R>(value);
}
template <class R>
void store(R *out, std::size_t, double value) {
    *out = static_cast<R>(value);
}
template <class R>
void store(R *out, std::size_t stride, double_pair value) {
    out[0] = static_cast<R>(value[0]);
    out[stride] = static_cast<R>(value[1]);
}
