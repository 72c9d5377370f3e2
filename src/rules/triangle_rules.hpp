// Rules of the triangle with vertices V0, V1, V2: the kernel's own, except
// the vertex index.
#pragma once

#include <array>

#include "adapter/wrappers.hpp"
#include "rules/sign_rules.hpp"
#include "rules/xy.hpp"

// Every int names a vertex: indices cycle with period 3 in both directions,
// so the negative multiples of 3 give vertex 0 like 0, 3, 6. Written out
// because the kernel's Triangle_2::vertex gives vertex 2 for those.
inline int triangle_vertex_index(int i) {
    if (i > 2) return i % 3;
    if (i < 0) {
        const int r = i % 3;
        return r == 0 ? 0 : r + 3;
    }
    return i;
}

// The side tests below take the vertices and the point as xy<C>, for one row
// or two (rules/lanes.hpp): the array loops hand them rows in place.

// The signs of p against the edges v0 v1, v1 v2 and v2 v0.
template <class C>
inline auto edge_signs(const xy<C> &v0, const xy<C> &v1, const xy<C> &v2, const xy<C> &p) {
    return std::array<decltype(orientation_of(v0, v1, p)), 3>{orientation_of(v0, v1, p), orientation_of(v1, v2, p),
                                                              orientation_of(v2, v0, p)};
}

// Between the ends of an edge it is collinear with (its sign oN is 0). Out
// of line: few points take it, and the side tests stay small enough to be
// inlined into the array loops.
template <class C, class Sign>
[[gnu::noinline, gnu::cold]] truth_of<C> on_a_collinear_edge(const xy<C> &v0, const xy<C> &v1, const xy<C> &v2,
                                                             const xy<C> &p, Sign o1, Sign o2, Sign o3) {
    return truth((o1 == 0) & collinear_are_ordered(v0, p, v1)) + truth((o2 == 0) & collinear_are_ordered(v1, p, v2)) +
               truth((o3 == 0) & collinear_are_ordered(v2, p, v0)) !=
           0;
}

// On an edge of the triangle: collinear with it and between its ends. Most
// points are collinear with no edge, and for those the ordering tests are
// skipped: a branch that points in general position never take, where the
// kernel's branches on the signs themselves go either way.
template <class C, class Signs>
inline truth_of<C> triangle_edge_holds(const xy<C> &v0, const xy<C> &v1, const xy<C> &v2, const xy<C> &p,
                                       const Signs &o) {
    if (none(o[0] * o[1] * o[2] == 0)) return truth_of<C>{};
    return on_a_collinear_edge(v0, v1, v2, p, o[0], o[1], o[2]);
}

// Inside when p turns the same way against all three edges, which includes
// all three collinear, so a degenerate triangle holds every point of its line;
// on an edge by the ordering test. Triangle_2::bounded_side, written out
// with the signs combined arithmetically (rules/sign_rules.hpp): the
// kernel's branches on them are mispredicted by points all around.
template <class C>
inline auto triangle_bounded_side(const xy<C> &v0, const xy<C> &v1, const xy<C> &v2, const xy<C> &p) {
    const auto o = edge_signs(v0, v1, v2, p);
    const truth_of<C> inside = all_equal(o[0], o[1], o[2]);
    const truth_of<C> on_edge = triangle_edge_holds(v0, v1, v2, p, o);
    return truth(inside) - truth(negation(inside | on_edge));
}

inline int triangle_bounded_side(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p) {
    return triangle_bounded_side(coordinates(t.vertex(0)), coordinates(t.vertex(1)), coordinates(t.vertex(2)),
                                 coordinates(p));
}

// The inside takes the triangle's own orientation as its sign, the outside
// the opposite one; a degenerate triangle (orientation 0) gives 0 everywhere.
// Triangle_2::oriented_side, written out like triangle_bounded_side.
template <class C>
inline auto triangle_oriented_side(const xy<C> &v0, const xy<C> &v1, const xy<C> &v2, const xy<C> &p) {
    const auto o = edge_signs(v0, v1, v2, p);
    const auto turn = orientation_of(v0, v1, v2);
    const truth_of<C> inside = all_equal(turn, o[0], o[1], o[2]);
    const truth_of<C> on_edge = triangle_edge_holds(v0, v1, v2, p, o);
    return (truth(inside) - truth(negation(inside | on_edge))) * turn;
}

inline int triangle_oriented_side(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p) {
    return triangle_oriented_side(coordinates(t.vertex(0)), coordinates(t.vertex(1)), coordinates(t.vertex(2)),
                                  coordinates(p));
}

// The has_on_ tests are the kernel's, on the two side tests.
inline bool triangle_has_on_positive_side(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p) {
    return triangle_oriented_side(t, p) == 1;
}

inline bool triangle_has_on_negative_side(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p) {
    return triangle_oriented_side(t, p) == -1;
}

inline bool triangle_has_on_boundary(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p) {
    return triangle_bounded_side(t, p) == 0;
}

inline bool triangle_has_on_bounded_side(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p) {
    return triangle_bounded_side(t, p) == 1;
}

inline bool triangle_has_on_unbounded_side(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p) {
    return triangle_bounded_side(t, p) == -1;
}

// The sign of the turn v0, v1, v2: Triangle_2::orientation.
inline int triangle_orientation(const Kernel::Triangle_2 &t) {
    return orientation_of(t.vertex(0), t.vertex(1), t.vertex(2));
}

// Half the cross product of the two edges leaving vertex 0: positive for a
// counterclockwise triangle.
inline double triangle_signed_area(const Kernel::Triangle_2 &t) { return t.area(); }
