// Each rule of src/common that is written out by hand, against the kernel
// function it mirrors, over seeded inputs drawn from special values (signed
// zeros, infinities, NaN, subnormals, the largest double), small integers (so
// that ties, collinear and degenerate cases are common) and random doubles:
// the same bits, the sign of zero included; a NaN must meet a NaN, of either
// sign (see `same`). A kernel release that changes one of these rules fails
// here. The rules that differ from the kernel on purpose are checked to differ
// only in the way src/rules/DIFFERENCES.md states, or left out with the
// reason.
#include "rules/affine.hpp"
#include "rules/box_rules.hpp"
#include "rules/circle_rules.hpp"
#include "rules/distance_rules.hpp"
#include "rules/line_rules.hpp"
#include "rules/rectangle_rules.hpp"
#include "rules/sign_rules.hpp"
#include "rules/triangle_rules.hpp"

#include <CGAL/Aff_transformation_2.h>
#include <CGAL/version.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using P = Kernel::Point_2;
using V = Kernel::Vector_2;
using D = Kernel::Direction_2;
using L = Kernel::Line_2;
using T = Kernel::Triangle_2;
using C = Kernel::Circle_2;
using I = Kernel::Iso_rectangle_2;
using B = CGAL::Bbox_2;
using Aff = CGAL::Aff_transformation_2<Kernel>;

constexpr int cases_per_rule = 200000;

std::uint64_t bits_of(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// Inputs: a third special values, a third small integers, a third random
// doubles of every magnitude.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : rng_(seed) {}

    double number() {
        static const double inf = std::numeric_limits<double>::infinity();
        static const double nan = std::numeric_limits<double>::quiet_NaN();
        static const std::vector<double> special = {0.0,
                                                    -0.0,
                                                    1.0,
                                                    -1.0,
                                                    0.5,
                                                    0.1,
                                                    3.0,
                                                    inf,
                                                    -inf,
                                                    nan,
                                                    -nan,
                                                    std::numeric_limits<double>::denorm_min(),
                                                    -std::numeric_limits<double>::denorm_min(),
                                                    1e-310,
                                                    std::numeric_limits<double>::min(),
                                                    std::numeric_limits<double>::max(),
                                                    -std::numeric_limits<double>::max(),
                                                    1e300,
                                                    -1e-300};
        switch (rng_() % 3) {
        case 0:
            return special[rng_() % special.size()];
        case 1:
            return static_cast<double>(static_cast<int>(rng_() % 7) - 3);
        default:
            break;
        }
        const double mantissa = std::uniform_real_distribution<double>(-1.0, 1.0)(rng_);
        return std::ldexp(mantissa, static_cast<int>(rng_() % 80) - 40);
    }

    bool coin() { return rng_() % 2; }

    int index() {
        static const std::vector<int> special = {INT_MIN, INT_MIN + 1, -7, -6, -4, -3, -2, -1, 0,
                                                 1,       2,           3,  4,  5,  6,  INT_MAX};
        return rng_() % 2 ? special[rng_() % special.size()] : static_cast<int>(rng_());
    }

    P point() {
        const double x = number();
        return {x, number()};
    }
    L line() {
        const double a = number(), b = number();
        return {a, b, number()};
    }
    D direction() {
        const double x = number();
        return {x, number()};
    }
    // Of the points drawn, many share coordinates, so ties and degenerate
    // triangles are frequent.
    T triangle() {
        const P p = point(), q = point();
        return {p, q, point()};
    }
    C circle() {
        const P c = point();
        const double r2 = number();
        return {c, r2, rng_() % 2 ? CGAL::COUNTERCLOCKWISE : CGAL::CLOCKWISE};
    }
    B box() {
        const double xmin = number(), ymin = number(), xmax = number();
        return {xmin, ymin, xmax, number()};
    }

private:
    std::mt19937_64 rng_;
};

std::string text(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", v);
    return buffer;
}
std::string text(const P &p) { return "(" + text(p.x()) + ", " + text(p.y()) + ")"; }
std::string text(const L &l) { return "line(" + text(l.a()) + ", " + text(l.b()) + ", " + text(l.c()) + ")"; }
std::string text(const D &d) { return "dir(" + text(d.dx()) + ", " + text(d.dy()) + ")"; }
std::string text(const V &v) { return "vec(" + text(v.x()) + ", " + text(v.y()) + ")"; }
std::string text(const C &c) {
    return "circle" + text(c.center()) + " " + text(c.squared_radius()) + " " +
           std::to_string(static_cast<int>(c.orientation()));
}
std::string text(const B &b) {
    return "box(" + text(b.xmin()) + ", " + text(b.ymin()) + ", " + text(b.xmax()) + ", " + text(b.ymax()) + ")";
}
std::string text(const I &r) { return "rect" + text((r.min)()) + text((r.max)()); }
std::string text(int i) { return std::to_string(i); }
std::string text(bool b) { return b ? "true" : "false"; }
template <std::size_t N>
std::string text(const std::array<double, N> &a) {
    std::string all = "[";
    for (double v : a) all += text(v) + " ";
    return all + "]";
}
template <class... Parts>
std::string text(const std::tuple<Parts...> &t) {
    return std::apply([](const auto &...x) { return ((text(x) + "; ") + ...); }, t);
}

template <class First, class... Rest>
std::string texts(const First &first, const Rest &...rest) {
    std::string all = text(first);
    ((all += " ", all += text(rest)), ...);
    return all;
}

// Bit-for-bit sameness of results, except that any NaN matches any NaN: when
// two NaNs meet in a product or a sum, which one comes out depends on the
// operand order, which the compiler may swap for either side.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || bits_of(a) == bits_of(b); }
bool same(int a, int b) { return a == b; }
bool same(bool a, bool b) { return a == b; }
bool same(const P &a, const P &b) { return same(a.x(), b.x()) && same(a.y(), b.y()); }
bool same(const V &a, const V &b) { return same(a.x(), b.x()) && same(a.y(), b.y()); }
bool same(const D &a, const D &b) { return same(a.dx(), b.dx()) && same(a.dy(), b.dy()); }
bool same(const L &a, const L &b) { return same(a.a(), b.a()) && same(a.b(), b.b()) && same(a.c(), b.c()); }
bool same(const B &a, const B &b) {
    return same(a.xmin(), b.xmin()) && same(a.ymin(), b.ymin()) && same(a.xmax(), b.xmax()) &&
           same(a.ymax(), b.ymax());
}
bool same(const I &a, const I &b) { return same((a.min)(), (b.min)()) && same((a.max)(), (b.max)()); }
bool same(const C &a, const C &b) {
    return same(a.center(), b.center()) && same(a.squared_radius(), b.squared_radius()) &&
           a.orientation() == b.orientation();
}
template <std::size_t N>
bool same(const std::array<double, N> &a, const std::array<double, N> &b) {
    for (std::size_t i = 0; i < N; ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}
template <class... Parts>
bool same(const std::tuple<Parts...> &a, const std::tuple<Parts...> &b) {
    const auto with_b = [&](const auto &...x) {
        return std::apply([&](const auto &...y) { return (same(x, y) && ...); }, b);
    };
    return std::apply(with_b, a);
}

// The six entries of a map's first two rows.
std::array<double, 6> entries(const AffTransformation2 &t) {
    return {affine::entry(t, 0, 0), affine::entry(t, 0, 1), affine::entry(t, 0, 2),
            affine::entry(t, 1, 0), affine::entry(t, 1, 1), affine::entry(t, 1, 2)};
}
std::array<double, 6> entries(const Aff &t) {
    return {t.cartesian(0, 0), t.cartesian(0, 1), t.cartesian(0, 2),
            t.cartesian(1, 0), t.cartesian(1, 1), t.cartesian(1, 2)};
}

// Entries (i, j) for i and j from -2 to 3, the indices outside 0..2 included.
constexpr int index_low = -2, index_high = 3, index_count = index_high - index_low + 1;
std::array<double, index_count * index_count> all_entries(const AffTransformation2 &t) {
    std::array<double, index_count * index_count> e{};
    for (int i = index_low; i <= index_high; ++i)
        for (int j = index_low; j <= index_high; ++j)
            e[(i - index_low) * index_count + (j - index_low)] = affine::entry(t, i, j);
    return e;
}
std::array<double, index_count * index_count> all_entries(const Aff &t) {
    std::array<double, index_count * index_count> e{};
    for (int i = index_low; i <= index_high; ++i)
        for (int j = index_low; j <= index_high; ++j)
            e[(i - index_low) * index_count + (j - index_low)] = t.cartesian(i, j);
    return e;
}

int failures = 0;

// Runs `cases_per_rule` cases of one rule: `make` draws the inputs and
// returns {ours, the library's, a description}; the first few differences
// are printed.
template <class Case>
void check(const char *rule, std::uint64_t seed, Case one_case) {
    Draw draw(seed);
    int wrong = 0;
    for (int n = 0; n < cases_per_rule; ++n) {
        const auto [ours, library, inputs] = one_case(draw);
        if (same(ours, library)) continue;
        if (++wrong <= 3)
            std::printf("%s differs from the kernel for %s: %s against %s\n", rule, inputs.c_str(),
                        text(ours).c_str(), text(library).c_str());
    }
    if (wrong) ++failures;
    std::printf("%-40s %s (%d of %d cases differ)\n", rule, wrong ? "FAILED" : "ok", wrong, cases_per_rule);
}

template <class Ours, class Library, class Inputs>
auto outcome(Ours ours, Library library, Inputs inputs) {
    return std::make_tuple(ours, library, inputs);
}

}  // namespace

int main() {
    std::printf("CGAL %s\n", CGAL_VERSION_STR);

    // Lines: the projection negates a*b where the kernel negates a first,
    // which differs in the sign of a NaN only.
    check("line_projection", 9, [](Draw &g) {
        const L l = g.line();
        const P p = g.point();
        return outcome(line_projection(l, p), l.projection(p), texts(l, p));
    });

    // Triangles: negative multiples of 3 name vertex 0, where the kernel
    // takes vertex 2; every other index names the kernel's vertex.
    check("triangle_vertex_index", 30, [](Draw &g) {
        const T t = g.triangle();
        const int i = g.index();
        const int kernel = static_cast<int>(&t.vertex(i) - &t.vertex(0));
        const bool negative_multiple_of_3 = i < 0 && i % 3 == 0;
        return outcome(triangle_vertex_index(i), negative_multiple_of_3 ? (kernel == 2 ? 0 : -1) : kernel, texts(i));
    });

    // Signs written out without branches: the same answers as the kernel's
    // compare, orientation and ordering test. Points of small integers are
    // often collinear, so every branch of the ordering test is taken.
    check("sign_of_difference", 60, [](Draw &g) {
        const double a = g.number(), b = g.number();
        return outcome(sign_of_difference(a, b), static_cast<int>(CGAL::compare(a, b)), texts(a, b));
    });
    check("orientation_of", 61, [](Draw &g) {
        const P p = g.point(), q = g.point(), r = g.point();
        return outcome(orientation_of(p, q, r), static_cast<int>(CGAL::orientation(p, q, r)), texts(p, q, r));
    });
    check("collinear_are_ordered", 62, [](Draw &g) {
        const P p = g.point(), q = g.point(), r = g.point();
        return outcome(collinear_are_ordered(p, q, r), CGAL::collinear_are_ordered_along_line(p, q, r),
                       texts(p, q, r));
    });
    check("triangle sides and orientation", 63, [](Draw &g) {
        const T t = g.triangle();
        const P p = g.coin() ? t.vertex(triangle_vertex_index(g.index())) : g.point();
        return outcome(std::make_tuple(triangle_bounded_side(t, p), triangle_oriented_side(t, p),
                                       triangle_orientation(t)),
                       std::make_tuple(static_cast<int>(t.bounded_side(p)), static_cast<int>(t.oriented_side(p)),
                                       static_cast<int>(t.orientation())),
                       texts(t.vertex(0), t.vertex(1), t.vertex(2), p));
    });
    check("circle sides", 64, [](Draw &g) {
        const C c = g.circle();
        const P p = g.point();
        return outcome(std::make_tuple(circle_bounded_side(c, p), circle_oriented_side(c, p),
                                       circle_has_on_positive_side(c, p), circle_has_on_negative_side(c, p),
                                       circle_has_on_boundary(c, p), circle_has_on_bounded_side(c, p),
                                       circle_has_on_unbounded_side(c, p)),
                       std::make_tuple(static_cast<int>(c.bounded_side(p)), static_cast<int>(c.oriented_side(p)),
                                       c.has_on_positive_side(p), c.has_on_negative_side(p), c.has_on_boundary(p),
                                       c.has_on_bounded_side(p), c.has_on_unbounded_side(p)),
                       texts(c, p));
    });
    check("circumcircle", 66, [](Draw &g) {
        const P p = g.point(), q = g.point(), r = g.point();
        return outcome(circumcircle(p, q, r), C(p, q, r), texts(p, q, r));
    });
    // Two rows in the lanes of a pair give each row's own answer: rows[k]
    // holds row k's p, q, r (a triangle) and s (a point).
    check("rules on pairs", 67, [](Draw &g) {
        const std::array<std::array<P, 4>, 2> rows{
            {{g.point(), g.point(), g.point(), g.point()}, {g.point(), g.point(), g.point(), g.point()}}};
        const auto pair_of = [&](int i) {
            return xy<double_pair>{{rows[0][i].x(), rows[1][i].x()}, {rows[0][i].y(), rows[1][i].y()}};
        };
        const std::array<xy<double_pair>, 4> points{{pair_of(0), pair_of(1), pair_of(2), pair_of(3)}};
        const circle_through<double_pair> c = circumcircle(points[0], points[1], points[2]);
        // Signs as ints, as the array loops store them (a lane may hold -0.0).
        const auto signs = [](auto pair) {
            return std::make_tuple(static_cast<int>(pair[0]), static_cast<int>(pair[1]));
        };
        const auto lanes = [](auto pair) { return std::array<double, 2>{pair[0], pair[1]}; };
        const auto each_sign = [&](auto rule) {
            return std::make_tuple(static_cast<int>(rule(rows[0])), static_cast<int>(rule(rows[1])));
        };
        const auto each_row = [&](auto rule) { return std::array<double, 2>{rule(rows[0]), rule(rows[1])}; };
        return outcome(
            std::make_tuple(signs(orientation_of(points[0], points[1], points[2])),
                            signs(triangle_bounded_side(points[0], points[1], points[2], points[3])),
                            signs(triangle_oriented_side(points[0], points[1], points[2], points[3])),
                            lanes(c.center.x), lanes(c.center.y),
                            lanes(c.squared_radius), signs(c.orientation)),
            std::make_tuple(
                each_sign([](const auto &r) { return orientation_of(r[0], r[1], r[2]); }),
                each_sign([](const auto &r) { return triangle_bounded_side(T(r[0], r[1], r[2]), r[3]); }),
                each_sign([](const auto &r) { return triangle_oriented_side(T(r[0], r[1], r[2]), r[3]); }),
                each_row([](const auto &r) { return circumcircle(r[0], r[1], r[2]).center().x(); }),
                each_row([](const auto &r) { return circumcircle(r[0], r[1], r[2]).center().y(); }),
                each_row([](const auto &r) { return circumcircle(r[0], r[1], r[2]).squared_radius(); }),
                each_sign([](const auto &r) { return circumcircle(r[0], r[1], r[2]).orientation(); })),
            texts(rows[0][0], rows[0][1], rows[0][2], rows[0][3], rows[1][0], rows[1][1], rows[1][2], rows[1][3]));
    });
    // The point-segment distance, written out: the kernel's bits, one row or
    // two in the lanes of a pair. Half the points are drawn on the segment's
    // line or at its ends, where the rule's three cases meet.
    const auto segment_and_point = [](Draw &g) {
        const P s = g.point(), t = g.point();
        P p = g.point();
        if (g.coin()) p = g.coin() ? (g.coin() ? s : t) : P(s.x() + (t.x() - s.x()) * 0.5, s.y() + (t.y() - s.y()) * 3);
        return std::make_pair(Kernel::Segment_2(s, t), p);
    };
    check("point_segment_squared_distance", 70, [&](Draw &g) {
        const auto [s, p] = segment_and_point(g);
        return outcome(point_segment_squared_distance(p, s), CGAL::squared_distance(p, s), texts(s.source(), s.target(), p));
    });
    check("point_segment_squared_distance on pairs", 71, [&](Draw &g) {
        const auto [s0, p0] = segment_and_point(g);
        const auto [s1, p1] = segment_and_point(g);
        const segment_numbers<double> n0 = numbers_of(s0), n1 = numbers_of(s1);
        const auto lanes = [&](auto field) { return double_pair{n0.*field, n1.*field}; };
        using N = segment_numbers<double>;
        const segment_numbers<double_pair> pair{lanes(&N::sx), lanes(&N::sy), lanes(&N::tx), lanes(&N::ty),
                                                lanes(&N::vx), lanes(&N::vy), lanes(&N::squared_length),
                                                lanes(&N::a), lanes(&N::b), lanes(&N::c), lanes(&N::norm)};
        const double_pair v = squared_distance_to_segment(xy<double_pair>{{p0.x(), p1.x()}, {p0.y(), p1.y()}}, pair);
        return outcome(std::array<double, 2>{v[0], v[1]},
                       std::array<double, 2>{CGAL::squared_distance(p0, s0), CGAL::squared_distance(p1, s1)},
                       texts(s0.source(), s0.target(), p0, s1.source(), s1.target(), p1));
    });
    check("boxes_overlap", 65, [](Draw &g) {
        const B a = g.box(), b = g.box();
        return outcome(boxes_overlap(a, b), CGAL::do_overlap(a, b), texts(a, b));
    });

    // Circles: the same outward box; for a negative squared radius the
    // kernel's interval gives xmin and ymin a NaN of the other sign.
    check("circle_outward_box", 39, [](Draw &g) {
        const C c = g.circle();
        return outcome(circle_outward_box(c), c.bbox(), texts(c));
    });

    // Rectangles: four numbers and a box are put in order like two corners;
    // the kernel takes the four numbers as given (and, before 6.0, the box
    // too), which is the same rectangle when they are in order.
    check("rectangle_spanned_by", 41, [](Draw &g) {
        const double ax = g.number(), ay = g.number(), bx = g.number(), by = g.number();
        const I ours = rectangle_spanned_by(ax, ay, bx, by), numbers(ax, ay, bx, by), box(B(ax, ay, bx, by));
        const bool ordered = ax < bx && ay < by;
        const I as_given(P(ax, ay), P(bx, by), 0);
        const I two_corners(P(ax, ay), P(bx, by));
        return outcome(std::make_tuple(ours, numbers, box),
                       std::make_tuple(ordered ? numbers : two_corners, as_given,
                                       CGAL_VERSION_NR >= CGAL_VERSION_NUMBER(6, 0, 0) ? two_corners : as_given),
                       texts(ax, ay, bx, by));
    });

    // Boxes: scale_box is left out (5.5 has no Bbox_2::scale; 6.0's rounds
    // differently, see DIFFERENCES.md). Dilation in constant time: finite
    // bounds and distances the
    // library's step-by-step walk covers quickly; the library negates
    // INT_MIN, which is undefined.
    check("dilate_box", 45, [](Draw &g) {
        B ours = g.box();
        const int dist = g.index() % 1000;
        const auto walkable = [](double v) { return std::fabs(v) <= 1e300; };
        if (!walkable(ours.xmin()) || !walkable(ours.ymin()) || !walkable(ours.xmax()) || !walkable(ours.ymax()))
            ours = B(1.0, -0.0, 1e-310, 3.0);
        B library = ours;
        const std::string inputs = texts(ours, dist);
        dilate_box(ours, dist);
        library.dilate(dist);
        return outcome(ours, library, inputs);
    });

    // Affine maps of each kind against the kernel's map of that kind. Left
    // out: products other than of two general matrices (the kernel multiplies
    // constant zeros, and composes reflections with entries of its own).
    check("translation images", 50, [](Draw &g) {
        const double vx = g.number(), vy = g.number();
        const AffTransformation2 ours = affine::translation(vx, vy);
        const Aff kernel(CGAL::TRANSLATION, V(vx, vy));
        const P p = g.point();
        const L l = g.line();
        const C c = g.circle();
        return outcome(std::make_tuple(affine::image(ours, p), affine::image(ours, l),
                                       affine::orthogonal_image(ours, c), all_entries(ours),
                                       all_entries(affine::inverse(ours))),
                       std::make_tuple(kernel.transform(p), kernel.transform(l), c.orthogonal_transform(kernel),
                                       all_entries(kernel), all_entries(kernel.inverse())),
                       texts(vx, vy, p, l, c));
    });
    check("rotation images", 51, [](Draw &g) {
        const double sine = g.number(), cosine = g.number();
        const AffTransformation2 ours = affine::rotation(sine, cosine);
        const Aff kernel(CGAL::ROTATION, sine, cosine);
        const P p = g.point();
        const D d = g.direction();
        const L l = g.line();
        const C c = g.circle();
        return outcome(std::make_tuple(affine::image(ours, p), affine::image(ours, d), affine::image(ours, l),
                                       affine::orthogonal_image(ours, c), all_entries(ours),
                                       all_entries(affine::inverse(ours))),
                       std::make_tuple(kernel.transform(p), kernel.transform(d), kernel.transform(l),
                                       c.orthogonal_transform(kernel), all_entries(kernel),
                                       all_entries(kernel.inverse())),
                       texts(sine, cosine, p, d, l, c));
    });
    // A direction keeps itself under a positive factor and turns into its
    // opposite under a negative one; the kernel keeps it whatever the factor.
    check("scaling images", 52, [](Draw &g) {
        const double s = g.number();
        const AffTransformation2 ours = affine::scaling(s);
        const Aff kernel(CGAL::SCALING, s);
        const P p = g.point();
        const V v(g.number(), g.number());
        const D d = g.direction();
        const D expected_d = s > 0 ? kernel.transform(d)
                             : s < 0 ? D(-kernel.transform(d).dx(), -kernel.transform(d).dy())
                                     : D(kernel.transform(V(d.dx(), d.dy())));
        const C c = g.circle();
        return outcome(std::make_tuple(affine::image(ours, p), affine::image(ours, v), affine::image(ours, d),
                                       affine::orthogonal_image(ours, c), all_entries(ours),
                                       all_entries(affine::inverse(ours))),
                       std::make_tuple(kernel.transform(p), kernel.transform(v), expected_d,
                                       c.orthogonal_transform(kernel), all_entries(kernel),
                                       all_entries(kernel.inverse())),
                       texts(s, p, v, d, c));
    });
    check("matrix images, inverse, parity", 53, [](Draw &g) {
        double m[6];
        for (double &e : m) e = g.number();
        const AffTransformation2 ours = affine::matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
        const Aff kernel(m[0], m[1], m[2], m[3], m[4], m[5]);
        const P p = g.point();
        const V v(g.number(), g.number());
        const D d = g.direction();
        const L l = g.line();
        return outcome(std::make_tuple(affine::image(ours, p), affine::image(ours, v), affine::image(ours, d),
                                       affine::image(ours, l), entries(affine::inverse(ours)), affine::is_even(ours),
                                       all_entries(ours)),
                       std::make_tuple(kernel.transform(p), kernel.transform(v), kernel.transform(d),
                                       kernel.transform(l), entries(kernel.inverse()), kernel.is_even(),
                                       all_entries(kernel)),
                       texts(m[0], m[1], m[2], m[3], m[4], m[5]) + " " + texts(p, v, d, l));
    });
    // A reflection maps points as the kernel's does, with the same sine and
    // cosine of twice the line's angle; vectors by that linear part alone,
    // where the kernel adds its translation part; it is odd, where the kernel
    // calls it even; and its translation entries are the point image's, where
    // the kernel reports 0.
    check("reflection images", 55, [](Draw &g) {
        const L l = g.line();
        const AffTransformation2 ours = affine::reflection(l);
        const Aff kernel(CGAL::REFLECTION, l);
        const P p = g.point();
        const V v(g.number(), g.number());
        const std::array<double, 6> e = entries(ours), k = entries(kernel);
        const V linear_part(k[0] * v.x() + k[1] * v.y(), k[3] * v.x() + k[4] * v.y());
        return outcome(std::make_tuple(affine::image(ours, p), affine::image(ours, v), e[0], e[1], e[3], e[4],
                                       affine::is_even(ours), k[2], k[5]),
                       std::make_tuple(kernel.transform(p), linear_part, k[0], k[1], k[3], k[4],
                                       !kernel.is_even(), 0.0, 0.0),
                       texts(l, p) + " " + text(v));
    });
    check("matrix products and equality", 54, [](Draw &g) {
        double m[12];
        for (double &e : m) e = g.number();
        const AffTransformation2 a = affine::matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
        const AffTransformation2 b = affine::matrix(m[6], m[7], m[8], m[9], m[10], m[11]);
        const Aff ka(m[0], m[1], m[2], m[3], m[4], m[5]), kb(m[6], m[7], m[8], m[9], m[10], m[11]);
        const AffTransformation2 a_again = affine::matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
        return outcome(std::make_tuple(entries(affine::product(a, b)), affine::equal_entries(a, b),
                                       affine::equal_entries(a, a_again)),
                       std::make_tuple(entries(ka * kb), ka == kb, ka == Aff(m[0], m[1], m[2], m[3], m[4], m[5])),
                       texts(m[0], m[1], m[2], m[3], m[4], m[5]) + " " + texts(m[6], m[7], m[8], m[9], m[10], m[11]));
    });
    return failures == 0 ? 0 : 1;
}
