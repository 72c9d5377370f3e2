// Where a point lies against a simple polygon, by CGAL's bounded_side_2
// (Polygon_2_algorithms_impl.h): the parity of the polygon's crossings with
// the horizontal ray from the point to the right, each edge half-closed
// (its upper end counts, its lower end does not), and the boundary reported
// as soon as an edge holds the point. Every decision is an exact comparison
// of coordinates or an exact orientation of the exact-predicates kernel.
//
// CGAL walks every edge for every point. An edge whose two ends both lie
// above the point, or both below, never changes the answer, so here the
// edges are sorted once into horizontal slabs and a point visits only the
// edges of its slab, which are those whose y-range may hold its y: the same
// decisions for the edges that matter, in O(edges per slab) per point.
#pragma once

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2_algorithms.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace polygons {

using Epick = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Epick::Point_2;

enum class Crossing { none, crosses, boundary };

// One step of CGAL's bounded_side_2 loop: what the edge from `current` to
// `next` says about the ray from `point` (the same cases in the same order).
inline Crossing edge_crossing(const Point &point, const Point &current, const Point &next) {
    const Epick kernel;
    // Not const: CGAL's which_side_in_slab takes its functors by reference.
    auto compare_x = kernel.compare_x_2_object();
    auto orientation = kernel.orientation_2_object();
    const auto compare_y = kernel.compare_y_2_object();
    const auto toggle_left_of = [&](const Point &vertex) {
        switch (compare_x(point, vertex)) {
            case CGAL::SMALLER: return Crossing::crosses;
            case CGAL::EQUAL: return Crossing::boundary;
            default: return Crossing::none;
        }
    };
    const auto in_slab = [&](const Point &low, const Point &high) {
        switch (CGAL::i_polygon::which_side_in_slab(point, low, high, orientation, compare_x)) {
            case -1: return Crossing::crosses;
            case 0: return Crossing::boundary;
            default: return Crossing::none;
        }
    };
    const CGAL::Comparison_result current_y = compare_y(current, point), next_y = compare_y(next, point);
    switch (current_y) {
        case CGAL::SMALLER:
            if (next_y == CGAL::EQUAL) return toggle_left_of(next);
            if (next_y == CGAL::LARGER) return in_slab(current, next);
            return Crossing::none;
        case CGAL::EQUAL:
            if (next_y == CGAL::SMALLER) return toggle_left_of(current);
            if (next_y == CGAL::EQUAL) {
                switch (compare_x(point, current)) {
                    case CGAL::SMALLER: return compare_x(point, next) != CGAL::SMALLER ? Crossing::boundary : Crossing::none;
                    case CGAL::EQUAL: return Crossing::boundary;
                    default: return compare_x(point, next) != CGAL::LARGER ? Crossing::boundary : Crossing::none;
                }
            }
            return compare_x(point, current) == CGAL::EQUAL ? Crossing::boundary : Crossing::none;
        default:
            if (next_y == CGAL::SMALLER) return in_slab(next, current);
            if (next_y == CGAL::EQUAL) return compare_x(point, next) == CGAL::EQUAL ? Crossing::boundary : Crossing::none;
            return Crossing::none;
    }
}

// The edges of a polygon (edge i from vertex i to vertex i + 1, the last
// back to vertex 0) sorted into horizontal slabs of equal height between the
// lowest and the highest vertex.
class SlabIndex {
public:
    explicit SlabIndex(const std::vector<Point> &vertices) : vertices_(vertices) {
        const auto [low, high] = std::minmax_element(vertices.begin(), vertices.end(),
                                                     [](const Point &a, const Point &b) { return a.y() < b.y(); });
        bottom_ = low->y();
        top_ = high->y();
        // Few slabs for an edge set that would fill many slabs each (long
        // edges across the whole height): the slab lists stay within a
        // small multiple of the number of edges.
        const std::size_t n = vertices.size();
        const std::size_t budget = 8 * n + 64;
        for (slabs_ = std::max<std::size_t>(n, 1); slabs_ > 1 && entries() > budget; slabs_ /= 2) {
        }
        fill();
    }

    CGAL::Bounded_side bounded_side(const Point &p) const {
        if (p.y() < bottom_ || p.y() > top_) return CGAL::ON_UNBOUNDED_SIDE;
        const std::size_t s = slab(p.y());
        const std::size_t n = vertices_.size();
        bool inside = false;
        for (std::size_t k = start_[s]; k < start_[s + 1]; ++k) {
            const std::size_t i = edges_[k];
            switch (edge_crossing(p, vertices_[i], vertices_[i + 1 == n ? 0 : i + 1])) {
                case Crossing::boundary: return CGAL::ON_BOUNDARY;
                case Crossing::crosses: inside = !inside; break;
                case Crossing::none: break;
            }
        }
        return inside ? CGAL::ON_BOUNDED_SIDE : CGAL::ON_UNBOUNDED_SIDE;
    }

private:
    // The slab of height y, a function that never decreases with y (each
    // rounded step is monotone), so an edge listed in the slabs of its two
    // ends' heights and all between is found from every height it spans.
    // A height range too large for a double puts everything in slab 0.
    std::size_t slab(double y) const {
        const double scale = static_cast<double>(slabs_) / (top_ - bottom_);
        const double t = (y - bottom_) * scale;
        if (!(t > 0)) return 0;
        if (t >= static_cast<double>(slabs_)) return slabs_ - 1;
        return static_cast<std::size_t>(t);
    }

    template <class Visit>
    void for_each_edge(Visit &&visit) const {
        const std::size_t n = vertices_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const double a = vertices_[i].y(), b = vertices_[i + 1 == n ? 0 : i + 1].y();
            visit(i, slab(std::min(a, b)), slab(std::max(a, b)));
        }
    }

    std::size_t entries() const {
        std::size_t total = 0;
        for_each_edge([&](std::size_t, std::size_t first, std::size_t last) { total += last - first + 1; });
        return total;
    }

    void fill() {
        start_.assign(slabs_ + 1, 0);
        for_each_edge([&](std::size_t, std::size_t first, std::size_t last) {
            for (std::size_t s = first; s <= last; ++s) ++start_[s + 1];
        });
        for (std::size_t s = 0; s < slabs_; ++s) start_[s + 1] += start_[s];
        edges_.resize(start_[slabs_]);
        std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
        for_each_edge([&](std::size_t i, std::size_t first, std::size_t last) {
            for (std::size_t s = first; s <= last; ++s) edges_[next[s]++] = i;
        });
    }

    const std::vector<Point> &vertices_;
    double bottom_ = 0, top_ = 0;
    std::size_t slabs_ = 1;
    std::vector<std::size_t> start_, edges_;
};

}  // namespace polygons
