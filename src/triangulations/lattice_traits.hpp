// Exact predicates for points of a small lattice, without the filters.
//
// On an integer grid every cell's four corners are cocircular and every row
// is collinear, so most in-circle and many orientation tests of a Delaunay
// triangulation are exactly zero. The exact-predicates kernel cannot certify
// a zero with its floating-point filters and falls back to exact arithmetic
// for each of them, a quarter of the time of the 1000 x 1000 grid. Yet for
// points on a small lattice the plain double formulas of CGAL's Cartesian
// kernel (orientationC2, side_of_oriented_circleC2) round nothing:
//
// - every coordinate is an integer multiple of one power of two q, and in
//   each axis the points span less than 2^12 q;
// - then each difference of coordinates is a multiple of q below 2^12 q in
//   magnitude, exact; the in-circle test's degree-two terms
//   (qpx*tpy - qpy*tpx, tpx*(tx-qx) + tpy*(ty-qy)) are multiples of q^2
//   below 2^25 q^2, exact; and the two products it compares are multiples of
//   q^4 below 2^50 q^4, exact; the orientation test is the first step of
//   that;
// - with 2^-268 <= q <= 2^240, q^4 is no finer than the smallest subnormal
//   and 2^50 q^4 does not overflow.
//
// So while the triangulation's points satisfy that (Lattice says whether
// they do), these two predicates take the plain formulas, which give the
// exact sign; otherwise, and for query points, which need not lie on the
// lattice, they are the kernel's own.
#pragma once

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/predicates/kernel_ftC2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

namespace triangulations {

using Epick = CGAL::Exact_predicates_inexact_constructions_kernel;

// The bounds of the points added so far: their box and the exponent of the
// lowest set bit of any coordinate (the lattice's step q = 2^step).
class Lattice {
public:
    void add(double x, double y) {
        min_x_ = std::min(min_x_, x);
        max_x_ = std::max(max_x_, x);
        min_y_ = std::min(min_y_, y);
        max_y_ = std::max(max_y_, y);
        step_ = std::min(step_, std::min(lowest_bit(x), lowest_bit(y)));
    }

    // Whether every orientation and in-circle test among the points is
    // exact in doubles. The spans are rounded, but rounding is monotonic
    // and the bound a power of two, so a span rounded below the bound is
    // below it exactly.
    bool exact_in_doubles() const {
        if (step_ < -268 || step_ > 240) return false;
        const double bound = std::ldexp(1.0, step_ + 12);
        return max_x_ - min_x_ < bound && max_y_ - min_y_ < bound;
    }

private:
    // The exponent of the lowest set bit of a finite double; a zero has none.
    static int lowest_bit(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        if (biased == 0 && fraction == 0) return std::numeric_limits<int>::max();
        if (biased == 0) return -1074 + __builtin_ctzll(fraction);
        return biased - 1075 + __builtin_ctzll(fraction | (std::uint64_t{1} << 52));
    }

    double min_x_ = std::numeric_limits<double>::infinity();
    double max_x_ = -std::numeric_limits<double>::infinity();
    double min_y_ = std::numeric_limits<double>::infinity();
    double max_y_ = -std::numeric_limits<double>::infinity();
    int step_ = std::numeric_limits<int>::max();
};

// The kernel, whose orientation and in-circle tests take the plain formulas
// while *exact_in_doubles is set. Copies of the traits (the triangulation
// keeps one) share the switch.
struct LatticeTraits : Epick {
    std::shared_ptr<bool> exact_in_doubles = std::make_shared<bool>(false);

    struct Orientation_2 {
        const bool *plain;
        CGAL::Orientation operator()(const Point_2 &p, const Point_2 &q, const Point_2 &r) const {
            if (*plain) return CGAL::orientationC2(p.x(), p.y(), q.x(), q.y(), r.x(), r.y());
            return Epick().orientation_2_object()(p, q, r);
        }
    };
    struct Side_of_oriented_circle_2 {
        const bool *plain;
        CGAL::Oriented_side operator()(const Point_2 &p, const Point_2 &q, const Point_2 &r, const Point_2 &t) const {
            if (*plain) return CGAL::side_of_oriented_circleC2(p.x(), p.y(), q.x(), q.y(), r.x(), r.y(), t.x(), t.y());
            return Epick().side_of_oriented_circle_2_object()(p, q, r, t);
        }
    };
    Orientation_2 orientation_2_object() const { return {exact_in_doubles.get()}; }
    Side_of_oriented_circle_2 side_of_oriented_circle_2_object() const { return {exact_in_doubles.get()}; }
};

// Sets the switch of a triangulation over LatticeTraits for a scope (an
// insertion), and clears it at the end, exception or not; over another
// kernel it does nothing.
template <class Tr>
class LatticeSwitch {
public:
    static constexpr bool applies = std::is_same_v<typename Tr::Geom_traits, LatticeTraits>;

    LatticeSwitch(const Tr &tr, bool exact_in_doubles) : tr_(tr) { set(exact_in_doubles); }
    ~LatticeSwitch() { set(false); }
    LatticeSwitch(const LatticeSwitch &) = delete;
    LatticeSwitch &operator=(const LatticeSwitch &) = delete;

private:
    void set(bool on) const {
        if constexpr (applies) *tr_.geom_traits().exact_in_doubles = on;
    }
    const Tr &tr_;
};

}  // namespace triangulations
