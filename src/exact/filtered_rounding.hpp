// A filter for the correctly rounded constructions: the squared distance of
// a point to a point, a segment or a line, and the point where two segments
// cross, each computed in double-double arithmetic (error-free
// transformations, about 106 bits) with a proven bound on the error of the
// result. A row's answer is taken from here when the exact value, somewhere
// within that bound of the approximation, lies strictly inside the rounding
// interval of one double, which is then the value rounded to nearest (ties to
// even) whatever the exact value is: the bits the rational evaluation and
// MPFR give (exact/rounding.hpp). Every other row (a value too near a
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
// go to the rational path. Each function states the bound of its error; the
// constants used are rounded up with room for the rounding of the bound's own
// evaluation (a handful of operations on positive terms, each losing at most
// a factor 1 - u) and for the eta terms, which the magnitude checks make at
// most 2^-20 times the terms they sit beside.
#pragma once

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

struct dd {
    double hi, lo;
};

// A value whose exact counterpart lies within err of hi + lo, with hi the
// sum rounded (|lo| <= u|hi|). err = +inf marks a value the filter gave up on.
struct bounded {
    double hi, lo, err;
};

constexpr double infinity = std::numeric_limits<double>::infinity();

// ---- Error-free transformations (Knuth, Dekker; in Shewchuk's form) ---------

inline dd two_sum(double a, double b) {
    const double x = a + b;
    const double b_virtual = x - a;
    const double a_virtual = x - b_virtual;
    return {x, (a - a_virtual) + (b - b_virtual)};
}

// Exact when |a| >= |b| (or a = 0).
inline dd fast_two_sum(double a, double b) {
    const double x = a + b;
    return {x, b - (x - a)};
}

inline dd two_diff(double a, double b) {
    const double x = a - b;
    const double b_virtual = a - x;
    const double a_virtual = x + b_virtual;
    return {x, (a - a_virtual) + (b_virtual - b)};
}

inline dd split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double big = c - a;
    const double hi = c - big;
    return {hi, a - hi};
}

inline dd two_prod(double a, double b) {
    const double x = a * b;
    const dd as = split(a), bs = split(b);
    const double err1 = x - as.hi * bs.hi;
    const double err2 = err1 - as.lo * bs.hi;
    const double err3 = err2 - as.hi * bs.lo;
    return {x, as.lo * bs.lo - err3};
}

inline dd two_square(double a) {
    const double x = a * a;
    const dd as = split(a);
    const double err1 = x - as.hi * as.hi;
    const double err3 = err1 - (as.hi + as.hi) * as.lo;
    return {x, as.lo * as.lo - err3};
}

// ---- Magnitudes and the rounding decision --------------------------------

// 0, or a magnitude whose products and squares two_prod takes exactly.
inline bool in_range(double v) {
    const double a = std::fabs(v);
    return (a == 0) | ((a >= 0x1p-200) & (a <= 0x1p200));
}

// Half the distance from r to its nearest neighbour on the nearer side, for
// a normal r: half an ulp, or a quarter when |r| is a power of two (the gap
// towards zero is then half the gap away from it).
inline double half_gap(double r) {
    std::uint64_t bits;
    std::memcpy(&bits, &r, sizeof bits);
    const std::uint64_t exponent = bits & 0x7ff0000000000000ULL;
    double binade;  // 2^e with 2^e <= |r| < 2^(e+1)
    std::memcpy(&binade, &exponent, sizeof binade);
    const double half_ulp = binade * 0x1p-53;
    return (bits & 0x000fffffffffffffULL) == 0 ? half_ulp * 0.5 : half_ulp;
}

// Whether v decides its rounding: the exact value x satisfies
// |x - hi| <= |lo| + err < half_gap(hi), so x lies strictly inside hi's
// rounding interval (never on its boundary, where a tie would be) and rounds
// to hi. Only normal results well inside the exponent range are taken
// (zero, whose sign the rational path decides, and subnormals are not).
// fl(|lo| + err) < g implies |lo| + err < g, rounding being monotonic and g
// a double. A NaN anywhere fails the comparisons.
inline bool decided(const bounded &v, double &out) {
    const double a = std::fabs(v.hi);
    if ((a >= 0x1p-900) & (a <= 0x1p1000) & (std::fabs(v.lo) + v.err < half_gap(v.hi))) {
        out = v.hi;
        return true;
    }
    return false;
}

// ---- Exact-input building blocks ---------------------------------------------

// x^2 + y^2 for exact inputs x, y of in_range his. With x^2 = ah + al and
// y^2 = bh + bl exact and (sh, sl) = two_sum(ah, bh), the exact value is
//   sh + [sl + al + bl + 2(xh xl + yh yl)] + (xl^2 + yl^2).
// Writing W = ah + bh: |al|, |sl| <= uW-ish, |xh xl| <= u(1+u) ah; the
// bracket is evaluated with errors u^2 W (al + bl), 2u^2 W (+ sl), 4u^2 W
// (the two products, doubled, with 2 eta), 4u^2 W (the last sum), and the
// neglected squares are at most u^2 W: in all 12u^2(1 + 5u) sh + 4 eta,
// within err = 16u^2 sh = 2^-102 sh since sh >= 2^-400 when x or y is not 0.
// The final fast_two_sum is exact (|t| <= 4.1u sh). err <= 16u^2(1 + 6u) hi.
inline bounded sum_of_squares(dd x, dd y) {
    const dd a = two_square(x.hi), b = two_square(y.hi);
    const dd s = two_sum(a.hi, b.hi);
    const double products = x.hi * x.lo + y.hi * y.lo;
    const double t = (s.lo + (a.lo + b.lo)) + 2.0 * products;
    const dd r = fast_two_sum(s.hi, t);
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
inline bounded cross(dd x1, dd y1, dd x2, dd y2) {
    const dd p = two_prod(x1.hi, y2.hi), q = two_prod(y1.hi, x2.hi);
    const double p_tail = p.lo + (x1.hi * y2.lo + x1.lo * y2.hi);
    const double q_tail = q.lo + (y1.hi * x2.lo + y1.lo * x2.hi);
    const dd c = two_diff(p.hi, q.hi);
    const dd r = two_sum(c.hi, c.lo + (p_tail - q_tail));
    return {r.hi, r.lo, (std::fabs(p.hi) + std::fabs(q.hi)) * 0x1p-101};
}

// n / d for a dd numerator with |n.lo| <= 3.01u|n.hi| and a normalized dd
// denominator: q1 = fl(nh/dh), the remainder n - q1 d from two_prod(q1, dh)
// (nh - ph exact by Sterbenz's lemma) with roundings of 3, 6.02, 1 and 7.02
// times u^2|nh|, then q2 = fl(remainder/dh). The result q1 + q2 (exact
// fast_two_sum, |q2| <= 7.1u|q1|) is within 31.2u^2|q1| of n/d, given
// |nh| >= 2^-942 and |q1| in [2^-900, 2^900] (two_prod exact, the eta terms
// below 2^-20 u^2|q1|): the caller checks those.
inline dd divide(dd n, dd d) {
    const double q1 = n.hi / d.hi;
    const dd p = two_prod(q1, d.hi);
    const double remainder = (((n.hi - p.hi) - p.lo) + n.lo) - q1 * d.lo;
    return fast_two_sum(q1, remainder / d.hi);
}

// c^2 / e for c from cross() (or a sum bounded the same way, err <= 32u^2
// times its magnitude m >= 2^-400) and e from sum_of_squares (e > 0).
// c^2 as nh + nl = two_square(ch) + 2 ch cl has error 6u^2(1 + u)^2 ch^2
// against (ch + cl)^2, and |nl| <= 3.01u nh; with C the exact c, |C - ca| <=
// c.err <= 2^-30|ch| (checked: then |ch| >= 2^-471, nh >= 2^-942 and C != 0),
// |C^2 - ca^2| <= 2.0001 |ch| c.err. Dividing (31.2u^2|q1|), and e's own
// error (16.1u^2 of the quotient), the exact C^2/E is within
//   53.6u^2 |q1| + 2.0001 |ch| c.err / eh
// of the result, inside err = 2^-100 |q1| + 3 |ch| c.err / eh.
inline bounded square_over(const bounded &c, const bounded &e) {
    const dd n0 = two_square(c.hi);
    const dd n{n0.hi, n0.lo + 2.0 * (c.hi * c.lo)};
    const dd q = divide(n, {e.hi, e.lo});
    const double a = std::fabs(q.hi);
    const bool valid = (c.err < std::fabs(c.hi) * 0x1p-30) & (a >= 0x1p-899) & (a <= 0x1p899);
    const double err = a * 0x1p-100 + 3.0 * std::fabs(c.hi) * c.err / e.hi;
    return {q.hi, q.lo, valid ? err : infinity};
}

// ---- The constructions -----------------------------------------------------

// |p - q|^2 rounded to nearest, when the filter decides it.
inline bool squared_distance(double px, double py, double qx, double qy, double &out) {
    const dd dx = two_diff(px, qx), dy = two_diff(py, qy);
    if (!(in_range(dx.hi) & in_range(dy.hi))) return false;
    return decided(sum_of_squares(dx, dy), out);
}

// The sign of the dot product of two exact vectors given by their his (the
// los at most u times theirs): +1, -1 or 0 when it is not certain. The
// exact dot product differs from fl(fl(x1 x2) + fl(y1 y2)) by at most
// (2u + u^2) for the los, u per product and u for the sum, i.e.
// 4u(1 + 4u)(|m1| + |m2|) with m the computed products, within
// fl(fl(|m1| + |m2|) 5u). A dot product that is exactly 0 with both
// products 0 gives -1 with bound 0 (dot <= 0 is then certain).
inline int dot_sign(double x1, double y1, double x2, double y2) {
    const double m1 = x1 * x2, m2 = y1 * y2;
    const double dot = m1 + m2;
    const double err = (std::fabs(m1) + std::fabs(m2)) * 0x1.4p-51;
    return dot > err ? 1 : (dot <= -err ? -1 : 0);
}

// The squared distance of p to the segment ab, as CGAL's
// squared_distance(Point_2, Segment_2) chooses it: with d = (p - a).(b - a),
// |p - a|^2 where d <= 0, |p - b|^2 where d > |b - a|^2, that is where
// (p - b).(b - a) > 0, else the distance to the supporting line,
// ((p - a) x (b - a))^2 / |b - a|^2. The choice must be certain from the
// enclosures of the two dot products; the exact values of the three
// formulas agree where a choice is on its boundary, but not near it.
inline bool squared_distance(double px, double py, double ax, double ay, double bx, double by, double &out) {
    const dd dx = two_diff(px, ax), dy = two_diff(py, ay);
    const dd sx = two_diff(bx, ax), sy = two_diff(by, ay);
    if (!(in_range(dx.hi) & in_range(dy.hi) & in_range(sx.hi) & in_range(sy.hi))) return false;
    const int at_source = dot_sign(dx.hi, dy.hi, sx.hi, sy.hi);
    if (at_source < 0) return decided(sum_of_squares(dx, dy), out);
    if (at_source == 0) return false;
    const dd gx = two_diff(px, bx), gy = two_diff(py, by);
    if (!(in_range(gx.hi) & in_range(gy.hi))) return false;
    const int beyond_target = dot_sign(gx.hi, gy.hi, sx.hi, sy.hi);
    if (beyond_target > 0) return decided(sum_of_squares(gx, gy), out);
    if (beyond_target == 0) return false;
    return decided(square_over(cross(dx, dy, sx, sy), sum_of_squares(sx, sy)), out);
}

// The squared distance of p to the line a x + b y + c = 0 (a, b not both 0),
// (a px + b py + c)^2 / (a^2 + b^2). The numerator's sum: two_prod of the
// products, two_sum of their heads and c, and the tails added with errors
// u^2, 2u^2(1 + u)^2 and 3u^2(1 + u)^3 times m = |a px| + |b py| + |c|: in
// all 6u^2(1 + u)^3 m, no underflow (every term is 0 or at least 2^-400),
// inside 2^-101 m as square_over expects.
inline bool squared_distance_to_line(double px, double py, double a, double b, double c, double &out) {
    const double ac = std::fabs(c);
    if (!(in_range(px) & in_range(py) & in_range(a) & in_range(b) & ((ac == 0) | ((ac >= 0x1p-400) & (ac <= 0x1p400)))))
        return false;
    const dd m1 = two_prod(a, px), m2 = two_prod(b, py);
    const dd s1 = two_sum(m1.hi, m2.hi);
    const dd s2 = two_sum(s1.hi, c);
    const dd n = two_sum(s2.hi, (s1.lo + s2.lo) + (m1.lo + m2.lo));
    const bounded numerator{n.hi, n.lo, ((std::fabs(m1.hi) + std::fabs(m2.hi)) + ac) * 0x1p-101};
    return decided(square_over(numerator, sum_of_squares({a, 0.0}, {b, 0.0})), out);
}

// The point where the segments a0a1 and b0b1 cross, for segments known to
// meet (the caller's exact test) in a single point: a0 + t (a1 - a0) with
//   t = N / D,  N = (b0 - a0) x (b1 - b0),  D = (a1 - a0) x (b1 - b0).
// D != 0 is certain here (|D - Dc| <= ED < 2^-30|Dh|), so the lines are not
// parallel and meet in that one point: the rational path's kind 1, with
// 0 <= t <= 1. With EN < 2^-30|Dh| too and |q1| <= 1.5, |t| < 2, and the
// quotient T is within 31.2u^2|q1| + (EN + 2 ED)(1 + u)/|Dh| of t. Then
// x = a0x + T dax, T dax as a dd product (error 8.01u^2|th dh|, its tail at
// most 3.01u|th dh|) and the sum with a0x (two_sum, the tails' sum rounded:
// u^2|a0x| + 4.01u^2|th dh|): x is within
//   44u^2 |ph| + 1.01u^2 |a0x| + |dh| (EN + 2 ED)(1 + 2u) / |Dh|
// of the result, inside err = 2^-100 (|ph| + |a0x|) + |dh| G with
// G = 2 (EN + 2 ED) / |Dh|. The same for y.
inline bool segments_crossing(const double *a, const double *b, double &x, double &y) {
    const dd dax = two_diff(a[2], a[0]), day = two_diff(a[3], a[1]);
    const dd dbx = two_diff(b[2], b[0]), dby = two_diff(b[3], b[1]);
    const dd wx = two_diff(b[0], a[0]), wy = two_diff(b[1], a[1]);
    if (!(in_range(dax.hi) & in_range(day.hi) & in_range(dbx.hi) & in_range(dby.hi) & in_range(wx.hi) &
          in_range(wy.hi)))
        return false;
    const bounded d = cross(dax, day, dbx, dby);
    const bounded n = cross(wx, wy, dbx, dby);
    const double d_abs = std::fabs(d.hi), n_abs = std::fabs(n.hi);
    if (!((d.err < d_abs * 0x1p-30) & (n.err < d_abs * 0x1p-30))) return false;
    const dd t = divide({n.hi, n.lo}, {d.hi, d.lo});
    const double q1 = n.hi / d.hi;  // divide's first quotient, computed again (the same operation)
    const double q1_abs = std::fabs(q1);
    if (!((q1_abs <= 1.5) & ((n_abs == 0) | ((n_abs >= 0x1p-900) & (q1_abs >= 0x1p-900))))) return false;
    const double g = 2.0 * (n.err + 2.0 * d.err) / d_abs;
    const auto coordinate = [&](double origin, dd delta, double &out) {
        const dd p = two_prod(t.hi, delta.hi);
        if (!((t.hi == 0) | (delta.hi == 0) | (std::fabs(p.hi) >= 0x1p-900))) return false;
        const double tail = p.lo + (t.hi * delta.lo + t.lo * delta.hi);
        const dd s = two_sum(origin, p.hi);
        const dd r = two_sum(s.hi, s.lo + tail);
        const double err = (std::fabs(p.hi) + std::fabs(origin)) * 0x1p-100 + std::fabs(delta.hi) * g;
        return decided({r.hi, r.lo, err}, out);
    };
    return coordinate(a[0], dax, x) && coordinate(a[1], day, y);
}

}  // namespace filtered
}  // namespace exact_rules
