// The signed area of a polygon, exact and rounded once: the shoelace sum
// ½·Σ (x_i·y_{i+1} − x_{i+1}·y_i) of the vertices' exact values, then the
// double nearest to it. CGAL's Polygon_2::area() evaluates the same sum in
// the kernel's field type, which for the exact-predicates kernel is double,
// so each product and each partial sum is rounded and the sum of a large
// polygon can be wrong in every digit; this one is exact for any finite
// vertices.
//
// Each product of two doubles is an integer of at most 106 bits times a
// power of two between 2^-2148 and 2^1942, so every product, and any sum of
// fewer than 2^63 of them, is an integer multiple of 2^-2148 below 2^4261: a
// fixed-point accumulator of 67 words holds it without rounding (a Kulisch
// accumulator). Products of each sign go to their own accumulator, which
// then only ever adds and whose carries stop after a word or two on
// average; the difference, halved, is rounded by MPFR at the end.
#pragma once

#include <CGAL/Gmpq.h>
#include <gmp.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "rows/loops.hpp"
#include "rows/nearest_double.hpp"

namespace polygons {

__extension__ typedef unsigned __int128 uint128;

class ExactSum {
public:
    // Adds the exact product x·y of two finite doubles.
    void add_product(double x, double y) {
        const Parts a = parts(x), b = parts(y);
        if (a.mantissa == 0 || b.mantissa == 0) return;
        const uint128 product = static_cast<uint128>(a.mantissa) * b.mantissa;
        (a.negative != b.negative ? negative_ : positive_).add(product, a.exponent + b.exponent + lowest_exponent);
    }

    void subtract_product(double x, double y) { add_product(-x, y); }

    // The double nearest to the sum times 2^scale (ties to even).
    // The rational is made first: its allocation may throw (std::bad_alloc),
    // which must not happen while the bare mpz_t's below hold memory.
    double nearest(int scale) const {
        CGAL::Gmpq value;
        mpz_t difference, negative;
        mpz_init(difference);
        mpz_init(negative);
        positive_.to_mpz(difference);
        negative_.to_mpz(negative);
        mpz_sub(difference, difference, negative);
        mpq_set_z(value.mpq(), difference);
        const int exponent = scale - lowest_exponent;
        if (exponent < 0) {
            mpq_div_2exp(value.mpq(), value.mpq(), static_cast<mp_bitcnt_t>(-exponent));
        } else {
            mpq_mul_2exp(value.mpq(), value.mpq(), static_cast<mp_bitcnt_t>(exponent));
        }
        mpz_clear(difference);
        mpz_clear(negative);
        return rows::nearest_double(value);
    }

private:
    // A double's value as ±mantissa·2^exponent with an integer mantissa.
    struct Parts {
        std::uint64_t mantissa;
        int exponent;
        bool negative;
    };

    static Parts parts(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        const bool negative = (bits >> 63) != 0;
        if (biased == 0) return {fraction, -1074, negative};  // zero or subnormal
        return {fraction | (std::uint64_t{1} << 52), biased - 1075, negative};
    }

    // The exponent of the accumulators' lowest bit, negated: the smallest
    // product of two doubles is 2^-1074 · 2^-1074.
    static constexpr int lowest_exponent = 2148;

    class Accumulator {
    public:
        // Adds value·2^shift.
        void add(uint128 value, int shift) {
            const int word = shift / 64, offset = shift % 64;
            const std::uint64_t low = static_cast<std::uint64_t>(value << offset);
            const std::uint64_t middle = static_cast<std::uint64_t>((value << offset) >> 64);
            const std::uint64_t high = offset == 0 ? 0 : static_cast<std::uint64_t>(value >> (128 - offset));
            std::uint64_t carry = add_word(word, low, 0);
            carry = add_word(word + 1, middle, carry);
            carry = add_word(word + 2, high, carry);
            for (int w = word + 3; carry != 0; ++w) carry = add_word(w, 0, carry);
        }

        void to_mpz(mpz_t out) const {
            mpz_import(out, words_.size(), -1, sizeof(std::uint64_t), 0, 0, words_.data());
        }

    private:
        std::uint64_t add_word(int w, std::uint64_t value, std::uint64_t carry) {
            std::uint64_t &target = words_[static_cast<std::size_t>(w)];
            const std::uint64_t sum = target + value;
            const std::uint64_t out = (sum < value) + ((sum + carry) < sum);
            target = sum + carry;
            return out;
        }

        // 2148 + 1942 + 106 bits of one product, 63 more of count.
        std::array<std::uint64_t, 67> words_{};
    };

    Accumulator positive_, negative_;
};

// ½·Σ (x_i·y_{i+1} − x_{i+1}·y_i) over the closed ring of the vertices, a
// non-empty random-access range of points, exactly, rounded to the nearest
// double. between_blocks() is called after every loops::rows_per_look
// vertices (the signal look of rows/loops.hpp), and may throw.
template <class Points, class Between>
double exact_signed_area(const Points &vertices, Between &&between_blocks) {
    ExactSum sum;
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto &p = vertices[i];
        const auto &q = vertices[i + 1 == n ? 0 : i + 1];
        sum.add_product(p.x(), q.y());
        sum.subtract_product(q.x(), p.y());
        if ((i + 1) % loops::rows_per_look == 0) between_blocks();
    }
    return sum.nearest(-1);
}

}  // namespace polygons
