// The point of the rules, for either coordinate type C of rules/lanes.hpp:
// one row's coordinates as doubles, or two rows' as double_pair lanes.
#pragma once

#include "adapter/wrappers.hpp"

template <class C>
struct xy {
    C x, y;
};

inline xy<double> coordinates(const Kernel::Point_2 &p) { return {p.x(), p.y()}; }

// Point i of a row of coordinates x0, y0, x1, y1, ..., as the array loops
// hold a triangle's vertices.
template <class C>
inline xy<C> row_point(const C *row, int i) {
    return {row[2 * i], row[2 * i + 1]};
}
