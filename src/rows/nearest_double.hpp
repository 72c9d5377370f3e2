// The double nearest to an exact rational, ties to even. CGAL's to_double of
// a Gmpq truncates (GMP's mpq_get_d), so the rounding is MPFR's: the rational
// rounded once to 53 bits within a double's exponent range, and a subnormal
// result rounded to its own shorter precision by mpfr_subnormalize, which
// knows the first rounding's direction and so never rounds twice. A value
// beyond the largest double rounds to an infinity of its sign. The exponent
// range is MPFR's per-thread state when MPFR is built thread-safe, which the
// module requires at import, so loops in several threads do not disturb each
// other.
#pragma once

#include <CGAL/Gmpq.h>
#include <mpfr.h>

namespace rows {

class DoubleExponentRange {
public:
    DoubleExponentRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
    }
    ~DoubleExponentRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    DoubleExponentRange(const DoubleExponentRange &) = delete;
    DoubleExponentRange &operator=(const DoubleExponentRange &) = delete;

private:
    mpfr_exp_t emin_, emax_;
};

inline double nearest_double(const CGAL::Gmpq &q) {
    const DoubleExponentRange range;
    mpfr_t x;
    mpfr_init2(x, 53);
    const int direction = mpfr_set_q(x, q.mpq(), MPFR_RNDN);
    mpfr_subnormalize(x, direction, MPFR_RNDN);
    const double d = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clear(x);
    return d;
}

}  // namespace rows
