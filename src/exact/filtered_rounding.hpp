// A filter for the correctly rounded constructions: the squared distance of
// a point to a point, a segment or a line, and the point where two segments
// cross, each computed in double-double arithmetic (error-free
// transformations, about 106 bits; 73 for the distance of two points, which
// trades bits for speed) with a proven bound on the error of the result. A
// row's answer is taken from here when the exact value, somewhere within
// that bound of the approximation, lies strictly inside the rounding
// interval of one double, which is then the value rounded to nearest (ties to
// even) whatever the exact value is: the bits the rational evaluation and
// MPFR give (rows/nearest_double.hpp). Every other row (a value too near a
// rounding boundary or an exact tie, a decision of the formula near its
// boundary, magnitudes where the transformations could underflow or
// overflow, zero or subnormal results, non-finite inputs) is answered false,
// and its caller evaluates it in rational arithmetic as before.
//
// Conventions of the proofs. u = 2^-53; every operation rounds to nearest
// (the loops run in that mode, filtered::Call), so
// fl(a op b) = (a op b)(1 + d), |d| <= u, unless a product or a quotient
// underflows, which adds an absolute error of at most eta = 2^-1075 (a sum
// that underflows is exact). A dd value is an unevaluated sum hi + lo; an
// exact input (a coordinate, or the difference of two, which two_diff makes
// exact) has |lo| <= u|hi| and lo = 0 when hi = 0. The error-free
// transformations are exact: two_sum and two_diff always (barring overflow),
// two_prod and two_square (Dekker's product, Veltkamp's splitting: no fused
// multiply-add, which the build disables and the baseline x86-64 lacks) when
// the operands are at most 2^995 and the product at least 2^-967 (or an
// operand is 0). The inputs are therefore required to be 0 or within
// [2^-200, 2^200] (in_range; a line's c within [2^-400, 2^400]), and every
// computed operand of a later product is checked the same way; rows outside
// go to the rational path. The arithmetic is written for one row (double) and
// for two rows in the lanes of an SSE2 register (double_pair,
// rules/lanes.hpp: the same IEEE operation in each lane); where the rows'
// formulas branch, the pairs compute every branch and select. Each function
// states the bound of its error; the
// constants used are rounded up with room for the rounding of the bound's own
// evaluation (a handful of operations on positive terms, each losing at most
// a factor 1 - u) and for the eta terms, which the magnitude checks make at
// most 2^-20 times the terms they sit beside.
#pragma once

#include <algorithm>
#include <array>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

#include "exact/rules.hpp"
#include "rules/lanes.hpp"

// The transformations need every operation rounded to double on its own.
static_assert(FLT_EVAL_METHOD == 0, "double operations evaluated in wider precision");

namespace exact_rules {

// Rows of the last row function called in this thread that went to the
// rational path: reset by the filtered row functions, read through
// tarvelo._exact._rational_rows(). The loops run in the calling thread, so
// each thread counts its own calls.
inline thread_local std::uint64_t rational_rows = 0;

namespace filtered {

// A filtered row function's call: resets rational_rows, and runs the loop in
// round-to-nearest, the mode the proofs assume (Python's own; a thread that
// set another one has it back after the call). Nothing else in the loops
// depends on the mode: the rational path rounds through MPFR with its own
// mode, and the filtered kernel's interval stage sets and restores its own.
class Call {
public:
    Call() : mode_(std::fegetround()) {
        rational_rows = 0;
        if (mode_ != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    }
    ~Call() {
        if (mode_ != FE_TONEAREST) std::fesetround(mode_);
    }
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;

private:
    int mode_;
};

template <class C>
struct dd {
    C hi, lo;
};

// A value whose exact counterpart lies within err of hi + lo, with hi the
// sum rounded (|lo| <= u|hi|). err = +inf marks a value the filter gave up on.
template <class C>
struct bounded {
    C hi, lo, err;
};

constexpr double infinity = std::numeric_limits<double>::infinity();

// The building blocks are small and called from several constructions; GCC
// would keep some of them out of line, returning their dd through memory, at
// about a third of the loops' time.
#define TARVELO_FILTER_INLINE [[gnu::always_inline]] inline

// ---- Lanes -------------------------------------------------------------

TARVELO_FILTER_INLINE double abs_of(double v) { return std::fabs(v); }
TARVELO_FILTER_INLINE double_pair abs_of(double_pair v) {
    const mask_pair sign = reinterpret_cast<mask_pair>(double_pair{-0.0, -0.0});
    return reinterpret_cast<double_pair>(reinterpret_cast<mask_pair>(v) & ~sign);
}

TARVELO_FILTER_INLINE double select(bool m, double a, double b) { return m ? a : b; }
// By the SSE2 and, and-not and or: GCC turns the same written with vector
// operators into a conditional move per lane.
TARVELO_FILTER_INLINE double_pair select(mask_pair m, double_pair a, double_pair b) {
#if defined(__SSE2__)
    const __m128d mask = reinterpret_cast<__m128d>(m);
    return reinterpret_cast<double_pair>(_mm_or_pd(_mm_and_pd(mask, reinterpret_cast<__m128d>(a)),
                                                   _mm_andnot_pd(mask, reinterpret_cast<__m128d>(b))));
#else
    return reinterpret_cast<double_pair>((m & reinterpret_cast<mask_pair>(a)) |
                                         (~m & reinterpret_cast<mask_pair>(b)));
#endif
}

// Bit k set where lane k holds.
inline int lane_bits(mask_pair m) {
#if defined(__SSE2__)
    return _mm_movemask_pd(reinterpret_cast<__m128d>(m));
#else
    return (m[0] != 0) | ((m[1] != 0) << 1);
#endif
}

// The larger and the smaller of a and b, for values that are not NaN (for
// pairs, SSE2's max and min: with a NaN in a lane they give b's lane).
TARVELO_FILTER_INLINE double larger_of(double a, double b) { return std::max(a, b); }
TARVELO_FILTER_INLINE double smaller_of(double a, double b) { return std::min(a, b); }
TARVELO_FILTER_INLINE double_pair larger_of(double_pair a, double_pair b) {
#if defined(__SSE2__)
    return reinterpret_cast<double_pair>(_mm_max_pd(reinterpret_cast<__m128d>(a), reinterpret_cast<__m128d>(b)));
#else
    return select(a > b, a, b);
#endif
}
TARVELO_FILTER_INLINE double_pair smaller_of(double_pair a, double_pair b) {
#if defined(__SSE2__)
    return reinterpret_cast<double_pair>(_mm_min_pd(reinterpret_cast<__m128d>(a), reinterpret_cast<__m128d>(b)));
#else
    return select(a < b, a, b);
#endif
}

// Doubles as their bits, one 64-bit integer per lane.
TARVELO_FILTER_INLINE std::int64_t bits_of(double v) {
    std::int64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
TARVELO_FILTER_INLINE mask_pair bits_of(double_pair v) { return reinterpret_cast<mask_pair>(v); }
TARVELO_FILTER_INLINE double from_bits(std::int64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
TARVELO_FILTER_INLINE double_pair from_bits(mask_pair bits) { return reinterpret_cast<double_pair>(bits); }

// 2^e for |r| in [2^e, 2^(e+1)), r normal; 0 for 0.
template <class C>
TARVELO_FILTER_INLINE C binade_of(C r) {
    return from_bits(bits_of(r) & 0x7ff0000000000000LL);
}

// 2^-e for a binade 2^e with -1022 <= e <= 1022, exactly: the exponent
// field of 2^-e is 2046 minus that of 2^e.
template <class C>
TARVELO_FILTER_INLINE C reciprocal_of_binade(C binade) {
    return from_bits(0x7fe0000000000000LL - bits_of(binade));
}

// ---- Error-free transformations (Knuth, Dekker; in Shewchuk's form) ---------

template <class C>
TARVELO_FILTER_INLINE dd<C> two_sum(C a, C b) {
    const C x = a + b;
    const C b_virtual = x - a;
    const C a_virtual = x - b_virtual;
    return {x, (a - a_virtual) + (b - b_virtual)};
}

// Exact when |a| >= |b| (or a = 0).
template <class C>
TARVELO_FILTER_INLINE dd<C> fast_two_sum(C a, C b) {
    const C x = a + b;
    return {x, b - (x - a)};
}

template <class C>
TARVELO_FILTER_INLINE dd<C> two_diff(C a, C b) {
    const C x = a - b;
    const C b_virtual = a - x;
    const C a_virtual = x + b_virtual;
    return {x, (a - a_virtual) + (b_virtual - b)};
}

template <class C>
TARVELO_FILTER_INLINE dd<C> split(C a) {
    const C c = 134217729.0 * a;  // 2^27 + 1
    const C big = c - a;
    const C hi = c - big;
    return {hi, a - hi};
}

// a = hi + lo exactly, hi being a with the 27 low bits of its significand
// cleared (26 significant bits, so hi^2 is a double) and lo the 27 bits
// cleared (|lo| < 2^-25 |hi| for a normal a): one and, one subtraction, no
// product that could overflow. A subnormal a splits the same way, and an
// infinite or NaN one gives a NaN lo.
template <class C>
TARVELO_FILTER_INLINE dd<C> truncated_split(C a) {
    const C hi = from_bits(bits_of(a) & ~std::int64_t{0x7ffffff});
    return {hi, a - hi};
}

template <class C>
TARVELO_FILTER_INLINE dd<C> two_prod(C a, C b) {
    const C x = a * b;
    const dd<C> as = split(a), bs = split(b);
    const C err1 = x - as.hi * bs.hi;
    const C err2 = err1 - as.lo * bs.hi;
    const C err3 = err2 - as.hi * bs.lo;
    return {x, as.lo * bs.lo - err3};
}

template <class C>
TARVELO_FILTER_INLINE dd<C> two_square(C a) {
    const C x = a * a;
    const dd<C> as = split(a);
    const C err1 = x - as.hi * as.hi;
    const C err3 = err1 - (as.hi + as.hi) * as.lo;
    return {x, as.lo * as.lo - err3};
}

// ---- Magnitudes and the rounding decision --------------------------------

// 0, or a magnitude whose products and squares two_prod takes exactly.
template <class C>
TARVELO_FILTER_INLINE truth_of<C> in_range(C v) {
    const C a = abs_of(v);
    return (a == 0.0) | ((a >= 0x1p-200) & (a <= 0x1p200));
}

// in_range of every one of the values. Each truth is a named value before
// it is combined: clang takes `&` between calls for a slip of `&&`.
template <class C, class... Rest>
TARVELO_FILTER_INLINE truth_of<C> all_in_range(C v, Rest... rest) {
    const truth_of<C> first = in_range(v);
    if constexpr (sizeof...(rest) == 0) {
        return first;
    } else {
        const truth_of<C> others = all_in_range(rest...);
        return first & others;
    }
}

// Half the distance from r >= 0 to its nearest neighbour on the nearer side,
// which is the one towards zero (for a power of two, half as far as the
// other): half of r minus its predecessor, the double whose bits are one
// less, both exact for a normal r. Nothing usable for 0 (a NaN) nor for
// subnormals and the smallest normals (0). For an infinite r it is infinite:
// each construction's hi is infinite only with an infinite or NaN lo or err.
template <class C>
TARVELO_FILTER_INLINE C half_gap_of_positive(C r) {
    return (r - from_bits(bits_of(r) - 1)) * 0.5;
}

// Whether v decides its rounding: the exact value x satisfies
// |x - hi| <= |lo| + err < half_gap_of_positive(|hi|), so x lies strictly
// inside hi's rounding interval (never on its boundary, where a tie would
// be) and rounds to hi. Zero (whose sign the rational path decides) and subnormals are
// never taken; the constructions check the magnitudes their proofs need.
// fl(|lo| + err) < g implies |lo| + err < g, rounding being monotonic and g
// a double. A NaN or an infinity anywhere (an overflow) fails the comparison.
template <class C>
TARVELO_FILTER_INLINE truth_of<C> decided(const bounded<C> &v) {
    return abs_of(v.lo) + v.err < half_gap_of_positive(abs_of(v.hi));
}

// The same for a value known not to be negative (a squared distance).
template <class C>
TARVELO_FILTER_INLINE truth_of<C> decided_positive(const bounded<C> &v) {
    return abs_of(v.lo) + v.err < half_gap_of_positive(v.hi);
}

// ---- Exact-input building blocks ---------------------------------------------

// x^2 + y^2 for exact inputs x, y of in_range heads. With x^2 = ah + al and
// y^2 = bh + bl exact and (sh, sl) = two_sum(ah, bh), the exact value is
//   sh + [sl + al + bl + 2(xh xl + yh yl)] + (xl^2 + yl^2).
// Writing W = ah + bh: |al|, |sl| <= uW-ish, |xh xl| <= u(1+u) ah; the
// bracket is evaluated with errors u^2 W (al + bl), 2u^2 W (+ sl), 4u^2 W
// (the two products, doubled, with 2 eta), 4u^2 W (the last sum), and the
// neglected squares are at most u^2 W: in all 12u^2(1 + 5u) sh + 4 eta,
// within err = 16u^2 sh = 2^-102 sh (sh >= 2^-400 unless both heads are 0,
// when so is every term). The final fast_two_sum is exact
// (|t| <= 4.1u sh); err <= 16u^2(1 + 6u) hi.
template <class C>
TARVELO_FILTER_INLINE bounded<C> sum_of_squares(dd<C> x, dd<C> y) {
    const dd<C> a = two_square(x.hi), b = two_square(y.hi);
    const dd<C> s = two_sum(a.hi, b.hi);
    const C products = x.hi * x.lo + y.hi * y.lo;
    const C t = (s.lo + (a.lo + b.lo)) + 2.0 * products;
    const dd<C> r = fast_two_sum(s.hi, t);
    return {r.hi, r.lo, s.hi * 0x1p-102};
}

// x1 y2 - y1 x2 for exact inputs of in_range his. Each product
// (x1h + x1l)(y2h + y2l) keeps two_prod(x1h, y2h) exactly and adds the cross
// terms with error 8u^2(1 + u)^2 |x1h y2h| + 2 eta (x1l y2l neglected, two
// roundings of the cross terms, one of their sum, one added to the
// product's tail); the difference of the two is two_diff of the heads, exact,
// plus the tails with errors 3u^2 and 4u^2 times M = |x1h y2h| + |y1h x2h|.
// In all 15u^2(1 + 7u) m + 4.02 eta with m = |p.hi| + |q.hi| as computed,
// within err = 32u^2 m = 2^-101 m (m >= 2^-400 unless both products are
// exactly 0, when so is every term and the error).
template <class C>
TARVELO_FILTER_INLINE bounded<C> cross(dd<C> x1, dd<C> y1, dd<C> x2, dd<C> y2) {
    const dd<C> p = two_prod(x1.hi, y2.hi), q = two_prod(y1.hi, x2.hi);
    const C p_tail = p.lo + (x1.hi * y2.lo + x1.lo * y2.hi);
    const C q_tail = q.lo + (y1.hi * x2.lo + y1.lo * x2.hi);
    const dd<C> c = two_diff(p.hi, q.hi);
    const dd<C> r = two_sum(c.hi, c.lo + (p_tail - q_tail));
    return {r.hi, r.lo, (abs_of(p.hi) + abs_of(q.hi)) * 0x1p-101};
}

// n / d for a dd numerator with |n.lo| <= 3.01u|n.hi| and a normalized dd
// denominator, with one division: r = fl(1/dh), q1 = fl(nh r) (within
// 2.01u of nh/dh), the remainder n - q1 d from two_prod(q1, dh) (nh - ph
// exact by Sterbenz's lemma) with roundings of 4.02, 7.04, 1 and 8.05 times
// u^2|nh|, then q2 = fl(remainder r) (within 2.01u of remainder/dh). The
// result q1 + q2 (exact fast_two_sum, |q2| <= 8.1u|q1|) is within 45u^2|q1|
// of n/d, given |nh| >= 2^-942 and |q1| in [2^-900, 2^900] (two_prod exact,
// the eta terms below 2^-20 u^2|q1|): the caller checks those.
template <class C>
TARVELO_FILTER_INLINE dd<C> divide(dd<C> n, dd<C> d) {
    const C reciprocal = 1.0 / d.hi;
    const C q1 = n.hi * reciprocal;
    const dd<C> p = two_prod(q1, d.hi);
    const C remainder = (((n.hi - p.hi) - p.lo) + n.lo) - q1 * d.lo;
    return fast_two_sum(q1, remainder * reciprocal);
}

// c^2 / e for c from cross() (or a sum bounded the same way, err <= 32u^2
// times its magnitude m >= 2^-400) and e from sum_of_squares (e > 0).
// c^2 as nh + nl = two_square(ch) + 2 ch cl has error 6u^2(1 + u)^2 ch^2
// against (ch + cl)^2, and |nl| <= 3.01u nh; with C the exact c, |C - ca| <=
// c.err <= 2^-30|ch| (checked: then |ch| >= 2^-471, nh >= 2^-942 and C != 0),
// |C^2 - ca^2| <= 2.0001 |ch| c.err. Dividing (45u^2|q1|), and e's own
// error (16.1u^2 of the quotient), the exact C^2/E is within
//   67.3u^2 |q1| + 2.0001 |ch| c.err / eh <= 67.3u^2 |q1| + 2.001 |q| c.err / |ch|
// of the result q (ch^2 <= (1 + u) nh, nh / eh <= (1 + 3u)|q1|). With
// c.err < 2 B(c.err) and |ch| >= B(ch) for the binades B, that is inside
//   err = |q| (2^-100 + 5 B(c.err) / B(ch)),
// which takes no division (a product that underflows is below 2^-17 u^2|q|).
// e must come from in_range heads, and the quotient have a magnitude in
// [2^-899, 2^899].
template <class C>
TARVELO_FILTER_INLINE bounded<C> square_over(const bounded<C> &c, const bounded<C> &e) {
    const dd<C> n0 = two_square(c.hi);
    const dd<C> n{n0.hi, n0.lo + 2.0 * (c.hi * c.lo)};
    const dd<C> q = divide(n, dd<C>{e.hi, e.lo});
    const C a = abs_of(q.hi);
    const auto valid = (c.err < abs_of(c.hi) * 0x1p-30) & (a >= 0x1p-899) & (a <= 0x1p899);
    const C ratio = 5.0 * binade_of(c.err) * reciprocal_of_binade(binade_of(c.hi));
    const C err = a * (0x1p-100 + ratio);
    return {q.hi, q.lo, select(valid, err, C{} + infinity)};
}

// Whether the dot product of two exact vectors, given by their his (the
// los at most u times theirs), is certainly positive, or certainly not. The
// exact dot product differs from fl(fl(x1 x2) + fl(y1 y2)) by at most
// (2u + u^2) for the los, u per product and u for the sum, i.e.
// 4u(1 + 4u)(|m1| + |m2|) with m the computed products, within
// fl(fl(|m1| + |m2|) 5u). A dot product that is exactly 0 with both
// products 0 has bound 0 and is certainly not positive.
template <class C>
struct dot_sign {
    truth_of<C> positive, not_positive;
    TARVELO_FILTER_INLINE dot_sign(C x1, C y1, C x2, C y2) {
        const C m1 = x1 * x2, m2 = y1 * y2;
        const C dot = m1 + m2;
        const C err = (abs_of(m1) + abs_of(m2)) * 0x1.4p-51;
        positive = dot > err;
        not_positive = dot <= -err;
    }
};

// ---- The constructions -----------------------------------------------------

// |p - q|^2 rounded to nearest, where the filter decides it: the
// construction that rows of points spend most of their time on, so its
// squares take fewer operations than two_square's, for a looser bound that
// still leaves about one row in 2^20 of random ones undecided.
//
// Per axis, d + e = two_diff(p, q) exactly (|e| <= u|d|), and d splits into
// its leading 26 significant bits h and the rest l = d - h (truncated_split:
// exact, at most 27 bits, |l| < 2^-25 |h|), so that
//   (d + e)^2 = h^2 + (2h + l) l + 2 d e + e^2,
// where h^2 (52 bits) is exact and m = fl(fl(h + d) l) takes two roundings:
// |m - (2h + l) l| <= (2u + u^2)|2h + l||l| < 2^-75.99 h^2, and
// |m| < 2^-23.99 h^2. With W = hx^2 + hy^2 and (s, t) = fast_two_sum of the
// squares, the larger first (exact, |t| <= u s), rest = fl(fl(t + fl(mx +
// my)) + 2 fl(dx ex + dy ey)) is evaluated with errors 2^-76 W (the two m),
// three roundings of sums below 2^-23.98 W (2^-76.97 W each), 3u^2 W for
// the products dx ex and their sum, and u^2 W neglected (e^2): in all under
// 2^-74.6 W. The final fast_two_sum is exact (|rest| < 2^-23.9 s). Products
// that underflow (six of them; sums are then exact) add at most 6 eta, which
// also covers a subnormal d, whose l is not that small but whose terms are
// all such products; err = 2^-73 s + 2^-1060 covers it all, with room for
// its own two roundings. A NaN or an infinite
// input, or a difference that overflows, makes e NaN, and rest with it (the
// max and min of the squares may drop a NaN; the products keep it); a square
// that overflows makes t NaN, and a sum that does makes r.lo infinite. All
// of these decided_positive refuses.
template <class C>
TARVELO_FILTER_INLINE truth_of<C> squared_distance(C px, C py, C qx, C qy, C &out) {
    const dd<C> x = two_diff(px, qx), y = two_diff(py, qy);
    const dd<C> xs = truncated_split(x.hi), ys = truncated_split(y.hi);
    const C a = xs.hi * xs.hi, b = ys.hi * ys.hi;
    const dd<C> s = fast_two_sum(larger_of(a, b), smaller_of(a, b));
    const C m = (xs.hi + x.hi) * xs.lo + (ys.hi + y.hi) * ys.lo;
    const C products = x.hi * x.lo + y.hi * y.lo;
    const C rest = (s.lo + m) + 2.0 * products;
    const dd<C> r = fast_two_sum(s.hi, rest);
    out = r.hi;
    return decided_positive(bounded<C>{r.hi, r.lo, s.hi * 0x1p-73 + 0x1p-1060});
}

// The squared distance of p to the segment ab, as CGAL's
// squared_distance(Point_2, Segment_2) chooses it: with d = (p - a).(b - a),
// |p - a|^2 where d <= 0, |p - b|^2 where d > |b - a|^2, that is where
// (p - b).(b - a) > 0, else the distance to the supporting line,
// ((p - a) x (b - a))^2 / |b - a|^2. The choice must be certain from the
// enclosures of the two dot products; the exact values of the three
// formulas agree where a choice is on its boundary, but not near it. Both the
// endpoint's distance and the line's are computed and one is taken: rows in
// random positions take either about as often, and a pair of rows may need
// both.
template <class C>
TARVELO_FILTER_INLINE truth_of<C> squared_distance(C px, C py, C ax, C ay, C bx, C by, C &out) {
    const dd<C> dx = two_diff(px, ax), dy = two_diff(py, ay);
    const dd<C> sx = two_diff(bx, ax), sy = two_diff(by, ay);
    const dd<C> gx = two_diff(px, bx), gy = two_diff(py, by);
    const dot_sign<C> from_source(dx.hi, dy.hi, sx.hi, sy.hi), beyond_target(gx.hi, gy.hi, sx.hi, sy.hi);
    const auto at_source = from_source.not_positive;
    const auto at_target = from_source.positive & beyond_target.positive;
    const auto on_line = from_source.positive & beyond_target.not_positive;
    const dd<C> ex{select(at_source, dx.hi, gx.hi), select(at_source, dx.lo, gx.lo)};
    const dd<C> ey{select(at_source, dy.hi, gy.hi), select(at_source, dy.lo, gy.lo)};
    const bounded<C> endpoint = sum_of_squares(ex, ey);
    const bounded<C> line = square_over(cross(dx, dy, sx, sy), sum_of_squares(sx, sy));
    const bounded<C> v{select(on_line, line.hi, endpoint.hi), select(on_line, line.lo, endpoint.lo),
                       select(on_line, line.err, endpoint.err)};
    out = v.hi;
    const truth_of<C> in = all_in_range(dx.hi, dy.hi, sx.hi, sy.hi, gx.hi, gy.hi);
    const truth_of<C> decided = decided_positive(v);
    return in & (at_source | at_target | on_line) & decided;
}

// The squared distance of p to the line a x + b y + c = 0 (a, b not both 0),
// (a px + b py + c)^2 / (a^2 + b^2). The numerator's sum: two_prod of the
// products, two_sum of their heads and c, and the tails added with errors
// u^2, 2u^2(1 + u)^2 and 3u^2(1 + u)^3 times m = |a px| + |b py| + |c|: in
// all 6u^2(1 + u)^3 m, no underflow (every term is 0 or at least 2^-400),
// inside 2^-101 m as square_over expects.
template <class C>
TARVELO_FILTER_INLINE truth_of<C> squared_distance_to_line(C px, C py, C a, C b, C c, C &out) {
    const C ac = abs_of(c);
    const dd<C> m1 = two_prod(a, px), m2 = two_prod(b, py);
    const dd<C> s1 = two_sum(m1.hi, m2.hi);
    const dd<C> s2 = two_sum(s1.hi, c);
    const dd<C> n = two_sum(s2.hi, (s1.lo + s2.lo) + (m1.lo + m2.lo));
    const bounded<C> numerator{n.hi, n.lo, ((abs_of(m1.hi) + abs_of(m2.hi)) + ac) * 0x1p-101};
    const bounded<C> v = square_over(numerator, sum_of_squares(dd<C>{a, C{}}, dd<C>{b, C{}}));
    out = v.hi;
    const truth_of<C> in = all_in_range(px, py, a, b);
    const truth_of<C> decided = decided_positive(v);
    return in & ((ac == 0.0) | ((ac >= 0x1p-400) & (ac <= 0x1p400))) & decided;
}

// The point where the segments a0a1 and b0b1 cross, for segments known to
// meet (the caller's exact test) in a single point: a0 + t (a1 - a0) with
//   t = N / D,  N = (b0 - a0) x (b1 - b0),  D = (a1 - a0) x (b1 - b0).
// D != 0 is certain here (|D - Dc| <= ED < 2^-30|Dh|), so the lines are not
// parallel and meet in that one point: the rational path's kind 1, with
// 0 <= t <= 1. With EN < 2^-30|Dh| too and |q1| <= 1.5, |t| < 2, and the
// quotient T is within 45u^2|q1| + (EN + 2 ED)(1 + u)/|Dh| of t. Then
// x = a0x + T dax, T dax as a dd product (error 8.01u^2|th dh|, its tail at
// most 3.01u|th dh|) and the sum with a0x (two_sum, the tails' sum rounded:
// u^2|a0x| + 4.01u^2|th dh|): x is within
//   58u^2 |ph| + 1.01u^2 |a0x| + |dh| (EN + 2 ED)(1 + 2u) / |Dh|
// of the result, inside err = 2^-100 (|ph| + |a0x|) + |dh| G with
// G = 2 (EN + 2 ED) / |Dh|, for x of a magnitude in [2^-900, 2^1000]. The
// same for y. One row at a time: most pairs of random segments do not meet,
// and those that do are answered here.
inline bool segments_crossing(const double *a, const double *b, double &x, double &y) {
    const dd<double> dax = two_diff(a[2], a[0]), day = two_diff(a[3], a[1]);
    const dd<double> dbx = two_diff(b[2], b[0]), dby = two_diff(b[3], b[1]);
    const dd<double> wx = two_diff(b[0], a[0]), wy = two_diff(b[1], a[1]);
    if (!all_in_range(dax.hi, day.hi, dbx.hi, dby.hi, wx.hi, wy.hi)) return false;
    const bounded<double> d = cross(dax, day, dbx, dby);
    const bounded<double> n = cross(wx, wy, dbx, dby);
    const double d_abs = std::fabs(d.hi), n_abs = std::fabs(n.hi);
    if (!((d.err < d_abs * 0x1p-30) & (n.err < d_abs * 0x1p-30))) return false;
    const dd<double> t = divide(dd<double>{n.hi, n.lo}, dd<double>{d.hi, d.lo});
    const double q1_abs = std::fabs(n.hi / d.hi);  // divide's first quotient
    if (!((q1_abs <= 1.5) & ((n_abs == 0) | ((n_abs >= 0x1p-900) & (q1_abs >= 0x1p-900))))) return false;
    const double g = 2.0 * (n.err + 2.0 * d.err) / d_abs;
    const auto coordinate = [&](double origin, dd<double> delta, double &out) {
        const dd<double> p = two_prod(t.hi, delta.hi);
        if (!((t.hi == 0) | (delta.hi == 0) | (std::fabs(p.hi) >= 0x1p-900))) return false;
        const double tail = p.lo + (t.hi * delta.lo + t.lo * delta.hi);
        const dd<double> s = two_sum(origin, p.hi);
        const dd<double> r = two_sum(s.hi, s.lo + tail);
        const double err = (std::fabs(p.hi) + std::fabs(origin)) * 0x1p-100 + std::fabs(delta.hi) * g;
        out = r.hi;
        return static_cast<bool>((std::fabs(r.hi) >= 0x1p-900) & (std::fabs(r.hi) <= 0x1p1000) &
                                 decided(bounded<double>{r.hi, r.lo, err}));
    };
    return coordinate(a[0], dax, x) && coordinate(a[1], day, y);
}

#undef TARVELO_FILTER_INLINE

}  // namespace filtered

// The row loop's operation for a rule whose rows a filter decides first,
// two rows at a time: Filter::decide(rows, out) answers the rows it decides
// (a mask of them for a pair), which are finite and of a valid form, since
// the filter decides no other; every other row goes through RowRule<Rule,
// T...>, which refuses it or evaluates it (the rule's eval runs the filter
// again for that row, and the rational path). Rows are answered in order,
// so the first row refused is the same.
template <class Filter, class Rule, class... T>
struct FilteredRows {
    static constexpr std::array<loops::Layout, sizeof...(T)> operands{row_record<T>::layout...};
    static constexpr loops::Layout result = loops::scalar;
    using Result = double;
    static constexpr bool pairs = true;

    RowRule<Rule, T...> rule;

    void operator()(const double *const rows[], double *out, loops::index_t row) const {
        double answer;
        if (Filter::decide(rows, answer))
            *out = answer;
        else
            rule(rows, out, row);
    }

    // Rows `row` and row + 1, one in each lane.
    void operator()(const double_pair *const rows[], double *out, loops::index_t row) const {
        double_pair answers;
        const int decided = filtered::lane_bits(Filter::decide(rows, answers));
        if (decided == 3) {
            out[0] = answers[0];
            out[1] = answers[1];
            return;
        }
        for (int lane = 0; lane < 2; ++lane) {
            if (decided & (1 << lane))
                out[lane] = answers[lane];
            else
                one_row(rows, lane, out + lane, row + lane, std::index_sequence_for<T...>{});
        }
    }

private:
    template <std::size_t... K>
    void one_row(const double_pair *const rows[], int lane, double *out, loops::index_t row,
                 std::index_sequence<K...>) const {
        std::tuple<std::array<double, loops::width(row_record<T>::layout)>...> values;
        ((fill(rows[K], lane, std::get<K>(values))), ...);
        const std::array<const double *, sizeof...(T)> lane_row{std::get<K>(values).data()...};
        rule(lane_row.data(), out, row);
    }
    template <std::size_t W>
    static void fill(const double_pair *row, int lane, std::array<double, W> &values) {
        for (std::size_t c = 0; c < W; ++c) values[c] = row[c][lane];
    }
};

}  // namespace exact_rules
