// The constant-time stepper against Boost.Math's float_advance: the same value
// (bit for bit, so the sign of zero counts), or the same exception type and
// message, over a seeded set of values and distances chosen where the two
// could part: subnormals, zeros, zero crossings, powers of two, the top of the
// range and the largest double.
#include "rules/float_steps.hpp"

#include <boost/math/special_functions/next.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

struct Outcome {
    double value = 0;
    std::string error_type;  // empty when a value came out
    std::string message;
};

template <class F>
Outcome run(F f) {
    Outcome o;
    try {
        o.value = f();
    } catch (const std::domain_error &e) {
        o.error_type = "domain_error";
        o.message = e.what();
    } catch (const std::overflow_error &e) {
        o.error_type = "overflow_error";
        o.message = e.what();
    } catch (const std::exception &e) {
        o.error_type = typeid(e).name();
        o.message = e.what();
    }
    return o;
}

std::uint64_t bits_of(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

long checked = 0;
long failures = 0;
long errors_seen = 0;

void check(double val, int distance) {
    const Outcome expected = run([&] { return boost::math::float_advance(val, distance); });
    const Outcome actual = run([&] { return float_steps::advance(val, distance); });
    ++checked;
    if (!expected.error_type.empty()) ++errors_seen;
    const bool same = expected.error_type == actual.error_type && expected.message == actual.message &&
                      (!expected.error_type.empty() || bits_of(expected.value) == bits_of(actual.value));
    if (!same && failures++ < 20) {
        std::printf("MISMATCH val=%.17g (0x%016llx) distance=%d: boost %s%s%.17g, stepper %s%s%.17g\n", val,
                    static_cast<unsigned long long>(bits_of(val)), distance, expected.error_type.c_str(),
                    expected.message.c_str(), expected.value, actual.error_type.c_str(),
                    actual.message.c_str(), actual.value);
    }
}

double from_bits(std::uint64_t u) {
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

}  // namespace

int main() {
    std::mt19937_64 rng(20261215);
    const double max = std::numeric_limits<double>::max();
    const double dmin = std::numeric_limits<double>::denorm_min();
    const double tiny_limit = std::ldexp(1.0, -968);  // Boost steps one by one below this
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int int_max = std::numeric_limits<int>::max();

    // Values where the two could part, each with distances around the edges.
    std::vector<double> special = {0.0, -0.0, dmin, -dmin, 2 * dmin, std::numeric_limits<double>::min(),
                                   -std::numeric_limits<double>::min(), tiny_limit, -tiny_limit,
                                   std::nextafter(tiny_limit, 0.0), 1.0, -1.0, 0.5, 2.0, 0.1, -0.1,
                                   std::ldexp(1.0, 1023), -std::ldexp(1.0, 1023),
                                   std::nextafter(std::ldexp(1.0, 1023), 0.0), max, -max,
                                   std::nextafter(max, 0.0), -std::nextafter(max, 0.0), inf, -inf, nan, -nan};
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        special.push_back(p);
        special.push_back(-p);
        special.push_back(std::nextafter(p, 0.0));
        special.push_back(std::nextafter(p, inf));
    }
    const std::vector<int> small_distances = {0, 1, -1, 2, -2, 3, -3, 7, -7, 100, -100, 4096, -4096};
    for (double v : special)
        for (int d : small_distances) check(v, d);
    // Large distances only where Boost does not step one by one.
    for (double v : special)
        if (!(std::fabs(v) < tiny_limit))
            for (int d : {int_max, -int_max, 1 << 20, -(1 << 20), 1 << 30, -(1 << 30)}) check(v, d);

    // Landing on 2^1023 from below succeeds; one step further fails.
    const double below_top = from_bits(bits_of(std::ldexp(1.0, 1023)) - 1000);
    check(below_top, 1000);
    check(below_top, 1001);
    check(-below_top, -1000);
    check(-below_top, -1001);

    // Random values of every magnitude, with random distances.
    std::uniform_int_distribution<int> any_distance(-int_max, int_max);
    std::uniform_int_distribution<int> near_distance(-5000, 5000);
    std::uniform_int_distribution<int> subnormal_distance(-600, 600);
    std::uniform_int_distribution<std::uint64_t> any_bits(0, 0x7FEFFFFFFFFFFFFFull);
    std::uniform_int_distribution<std::uint64_t> subnormal_bits(0, 0x000FFFFFFFFFFFFFull);
    std::uniform_int_distribution<std::uint64_t> top_bits(0x7FE0000000000000ull - 5000, 0x7FEFFFFFFFFFFFFFull);
    std::uniform_int_distribution<int> pick(0, 5);
    while (checked < 1100000) {
        double v;
        int d;
        switch (pick(rng)) {
            case 0:  // subnormals and tiny normals: small distances cross zero
                v = from_bits(subnormal_bits(rng));
                d = subnormal_distance(rng);
                break;
            case 1:  // values near the top of the range
                v = from_bits(top_bits(rng));
                d = near_distance(rng);
                break;
            case 2:  // near a power of two
                v = from_bits(bits_of(std::ldexp(1.0, static_cast<int>(rng() % 1900) - 950)) +
                              static_cast<std::uint64_t>(near_distance(rng) + 5000));
                d = near_distance(rng);
                break;
            default:  // anything finite at least 2^-968, any distance
                do v = from_bits(any_bits(rng));
                while (v < tiny_limit);
                d = pick(rng) < 3 ? any_distance(rng) : near_distance(rng);
                break;
        }
        if (rng() & 1) v = -v;
        if (std::fabs(v) < tiny_limit && std::abs(d) > 5000) continue;
        check(v, d);
    }

    std::printf("%ld cases checked, %ld of them errors in Boost, %ld mismatches\n", checked, errors_seen,
                failures);
    return failures == 0 ? 0 : 1;
}
