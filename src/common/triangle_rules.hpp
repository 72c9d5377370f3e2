// Rules of the triangle with vertices V0, V1, V2.
#pragma once

#include <array>

#include "common/ordering.hpp"
#include "common/wrappers.hpp"

// Every int names a vertex: indices cycle with period 3 in both directions,
// so the negative multiples of 3 give vertex 0 like 0, 3, 6.
inline int triangle_vertex_index(int i) {
    if (i > 2) return i % 3;
    if (i < 0) {
        const int r = i % 3;
        return r == 0 ? 0 : r + 3;
    }
    return i;
}

// Orientations of p against the directed edges V0V1, V1V2, V2V0.
inline std::array<CGAL::Orientation, 3> triangle_edge_orientations(const Kernel::Triangle_2 &t,
                                                                   const Kernel::Point_2 &p) {
    return {CGAL::orientation(t.vertex(0), t.vertex(1), p), CGAL::orientation(t.vertex(1), t.vertex(2), p),
            CGAL::orientation(t.vertex(2), t.vertex(0), p)};
}

// Whether p lies on one of the edges whose supporting line holds it, edges
// tried in vertex order.
inline bool triangle_edge_holds(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p,
                                const std::array<CGAL::Orientation, 3> &o) {
    return (o[0] == CGAL::COLLINEAR && collinear_between(t.vertex(0), p, t.vertex(1))) ||
           (o[1] == CGAL::COLLINEAR && collinear_between(t.vertex(1), p, t.vertex(2))) ||
           (o[2] == CGAL::COLLINEAR && collinear_between(t.vertex(2), p, t.vertex(0)));
}

// Inside when p turns the same way against all three edges. That includes
// all three collinear, so a degenerate triangle holds every point of its line.
inline int triangle_bounded_side(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p) {
    const auto o = triangle_edge_orientations(t, p);
    if (o[1] == o[0] && o[2] == o[0]) return CGAL::ON_BOUNDED_SIDE;
    return triangle_edge_holds(t, p, o) ? CGAL::ON_BOUNDARY : CGAL::ON_UNBOUNDED_SIDE;
}

// The inside takes the triangle's own orientation as its sign, the outside
// the opposite one; a degenerate triangle (orientation 0) gives 0 everywhere.
inline int triangle_oriented_side(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p) {
    const auto o = triangle_edge_orientations(t, p);
    const int turn = CGAL::orientation(t.vertex(0), t.vertex(1), t.vertex(2));
    if (o[0] == turn && o[1] == turn && o[2] == turn) return turn;
    return triangle_edge_holds(t, p, o) ? CGAL::ON_ORIENTED_BOUNDARY : -turn;
}

// Half the cross product of the two edges leaving vertex 0: positive for a
// counterclockwise triangle.
inline double triangle_signed_area(const Kernel::Triangle_2 &t) {
    const Kernel::Point_2 &a = t.vertex(0), &b = t.vertex(1), &c = t.vertex(2);
    return ((b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x())) * 0.5;
}
