// Rules of the triangle with vertices V0, V1, V2: the kernel's own, except
// the vertex index.
#pragma once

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

// Inside when p turns the same way against all three edges, which includes
// all three collinear, so a degenerate triangle holds every point of its line;
// on an edge by the ordering test.
inline int triangle_bounded_side(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p) {
    return static_cast<int>(t.bounded_side(p));
}

// The inside takes the triangle's own orientation as its sign, the outside
// the opposite one; a degenerate triangle (orientation 0) gives 0 everywhere.
inline int triangle_oriented_side(const Kernel::Triangle_2 &t, const Kernel::Point_2 &p) {
    return static_cast<int>(t.oriented_side(p));
}

// Half the cross product of the two edges leaving vertex 0: positive for a
// counterclockwise triangle.
inline double triangle_signed_area(const Kernel::Triangle_2 &t) { return t.area(); }
