// Rules of the triangle with vertices V0, V1, V2: the kernel's own, except
// the vertex index.
#pragma once

#include "common/sign_rules.hpp"
#include "common/wrappers.hpp"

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

// On an edge of the triangle: collinear with it (its sign oN is 0) and
// between its ends. Most points are collinear with no edge, and for those the
// ordering tests are skipped: a branch that points in general position never
// take, where the kernel's branches on the signs themselves go either way.
inline bool triangle_edge_holds(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p, int o1, int o2, int o3) {
    if ((o1 != 0) & (o2 != 0) & (o3 != 0)) return false;
    const Kernel::Point_2 &v0 = t.vertex(0), &v1 = t.vertex(1), &v2 = t.vertex(2);
    return ((o1 == 0) & collinear_are_ordered(v0, p, v1)) + ((o2 == 0) & collinear_are_ordered(v1, p, v2)) +
               ((o3 == 0) & collinear_are_ordered(v2, p, v0)) !=
           0;
}

// Inside when p turns the same way against all three edges, which includes
// all three collinear, so a degenerate triangle holds every point of its line;
// on an edge by the ordering test. Triangle_2::bounded_side, written out
// with the signs combined arithmetically (common/sign_rules.hpp): the
// kernel's branches on them are mispredicted by points all around.
inline int triangle_bounded_side(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p) {
    const Kernel::Point_2 &v0 = t.vertex(0), &v1 = t.vertex(1), &v2 = t.vertex(2);
    const int o1 = orientation_of(v0, v1, p), o2 = orientation_of(v1, v2, p), o3 = orientation_of(v2, v0, p);
    const bool inside = (o1 == o2) & (o1 == o3);
    const bool outside = !inside & !triangle_edge_holds(t, p, o1, o2, o3);
    return static_cast<int>(inside) - static_cast<int>(outside);
}

// The inside takes the triangle's own orientation as its sign, the outside
// the opposite one; a degenerate triangle (orientation 0) gives 0 everywhere.
// Triangle_2::oriented_side, written out like triangle_bounded_side.
inline int triangle_oriented_side(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p) {
    const Kernel::Point_2 &v0 = t.vertex(0), &v1 = t.vertex(1), &v2 = t.vertex(2);
    const int o1 = orientation_of(v0, v1, p), o2 = orientation_of(v1, v2, p), o3 = orientation_of(v2, v0, p);
    const int turn = orientation_of(v0, v1, v2);
    const bool inside = (o1 == turn) & (o2 == turn) & (o3 == turn);
    const bool outside = !inside & !triangle_edge_holds(t, p, o1, o2, o3);
    return (static_cast<int>(inside) - static_cast<int>(outside)) * turn;
}

// The sign of the turn v0, v1, v2: Triangle_2::orientation.
inline int triangle_orientation(const Kernel::Triangle_2 &t) {
    return orientation_of(t.vertex(0), t.vertex(1), t.vertex(2));
}

// Half the cross product of the two edges leaving vertex 0: positive for a
// counterclockwise triangle.
inline double triangle_signed_area(const Kernel::Triangle_2 &t) { return t.area(); }
