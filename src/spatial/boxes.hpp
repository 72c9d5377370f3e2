// The box filter of the many-against-many queries: each object's box, one
// that holds the whole exact object, and the pairs of boxes that meet, found
// by the library's box_intersection_d (a sweep along x with a segment tree
// on y, Zomorodian and Edelsbrunner), closed boxes, so touching counts.
#pragma once

#include <CGAL/box_intersection_d.h>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "adapter/wrappers.hpp"
#include "common/box_limits.hpp"
#include "rows/loops.hpp"
#include "rows/records.hpp"
#include "rows/row_errors.hpp"
#include "rules/circle_rules.hpp"

namespace spatial {

namespace py = pybind11;
using loops::index_t;

// The rows of one operand: an (n, width) C-contiguous float64 array, which
// the Python side makes.
struct Rows {
    const double *data;
    index_t count;
    std::size_t width;
    const double *row(index_t i) const { return data + static_cast<std::size_t>(i) * width; }
};

template <class T>
Rows rows_of(const py::array_t<double, py::array::c_style> &a) {
    constexpr std::size_t width = loops::width(row_record<T>::layout);
    const index_t n = a.ndim() == 0 ? 0 : a.shape(0);
    if (static_cast<std::size_t>(a.size()) != static_cast<std::size_t>(n) * width)
        throw py::value_error("rows of the wrong width");
    return {a.data(), n, width};
}

// Refuses the first row of class T that rows::defect refuses (a non-finite
// value, an inverted rectangle, a negative squared radius...), naming the
// operand and the row.
template <class T>
void check_rows(const Rows &rows, int operand) {
    for (index_t i = 0; i < rows.count; ++i)
        if (const char *reason = rows::defect<T>(rows.row(i))) throw rows::BadRow{{operand, reason}, i};
}

// A box of the sweep: its bounds, its row, and its key. The sweep skips a
// pair of boxes of one key (a box met by itself) and orders boxes of equal
// lower bounds by their keys, so the keys of both sets together are all
// different: a row's index, after the first set's count in the second set.
struct IndexedBox {
    double lo[2], hi[2];
    index_t index, key;

    using NT = double;
    using ID = index_t;
    static int dimension() { return 2; }
    double min_coord(int d) const { return lo[d]; }
    double max_coord(int d) const { return hi[d]; }
    index_t id() const { return key; }
};

using box_limits::inside_sentinels;

// The box of the row of class T: the extreme coordinates of its vertices,
// a rectangle's own bounds, or the circle's outward box (the circle's rule,
// rules/circle_rules.hpp).
template <class T>
IndexedBox box_of(const double *row, index_t index, index_t key) {
    double xmin, ymin, xmax, ymax;
    if constexpr (std::is_same_v<T, Circle2>) {
        const CGAL::Bbox_2 b = circle_outward_box(row_record<Circle2>::read(row).value);
        xmin = b.xmin(), ymin = b.ymin(), xmax = b.xmax(), ymax = b.ymax();
    } else if constexpr (std::is_same_v<T, IsoRectangle2> || std::is_same_v<T, Bbox2>) {
        xmin = row[0], ymin = row[1], xmax = row[2], ymax = row[3];
    } else {
        constexpr std::size_t vertices = loops::width(row_record<T>::layout) / 2;
        xmin = xmax = row[0];
        ymin = ymax = row[1];
        for (std::size_t v = 1; v < vertices; ++v) {
            xmin = std::min(xmin, row[2 * v]), xmax = std::max(xmax, row[2 * v]);
            ymin = std::min(ymin, row[2 * v + 1]), ymax = std::max(ymax, row[2 * v + 1]);
        }
    }
    return {{inside_sentinels(xmin), inside_sentinels(ymin)},
            {inside_sentinels(xmax), inside_sentinels(ymax)},
            index,
            key};
}

template <class T>
std::vector<IndexedBox> boxes_of(const Rows &rows, index_t first_key) {
    std::vector<IndexedBox> boxes;
    boxes.reserve(static_cast<std::size_t>(rows.count));
    for (index_t i = 0; i < rows.count; ++i) boxes.push_back(box_of<T>(rows.row(i), i, first_key + i));
    return boxes;
}

using IndexPair = std::pair<index_t, index_t>;

// Calls visit(i, j) for every pair of a's box i and b's box j that meet;
// with the same set on both sides (b null), each pair once with i < j and
// no box with itself. Each pair is visited as the sweep finds it, so that
// the candidates, which may be many more than the answers, are never held
// all at once; visit looks for signals. The vectors are reordered.
template <class Visit>
void for_each_box_pair(std::vector<IndexedBox> &a, std::vector<IndexedBox> *b, Visit &visit) {
    if (b == nullptr) {
        CGAL::box_self_intersection_d(a.begin(), a.end(), [&visit](const IndexedBox &p, const IndexedBox &q) {
            if (p.index < q.index)
                visit(p.index, q.index);
            else
                visit(q.index, p.index);
        });
    } else {
        // Bipartite: the callback takes a box of the first range first.
        CGAL::box_intersection_d(a.begin(), a.end(), b->begin(), b->end(),
                                 [&visit](const IndexedBox &p, const IndexedBox &q) { visit(p.index, q.index); });
    }
}

// The pairs as an int64 array (k, 2).
inline py::array_t<std::int64_t> pair_array(const std::vector<IndexPair> &pairs) {
    py::array_t<std::int64_t> out({static_cast<py::ssize_t>(pairs.size()), py::ssize_t{2}});
    std::int64_t *at = out.mutable_data();
    for (const IndexPair &p : pairs) {
        *at++ = p.first;
        *at++ = p.second;
    }
    return out;
}

}  // namespace spatial
