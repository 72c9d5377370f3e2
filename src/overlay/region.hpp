// Regions: sets of polygons with holes as CGAL's Polygon_set_2 over the
// exact-constructions kernel (Epeck), so that every vertex an operation
// makes (a crossing of two edges) is kept as its exact rational, and chained
// operations stay exact. Reading rings, checking them, and the exact area.
#pragma once

#include <CGAL/Boolean_set_operations_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Gmpq.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/Polygon_set_2.h>
#include <CGAL/Polygon_with_holes_2.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/hilbert_sort.h>
#include <CGAL/property_map.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "rows/loops.hpp"
#include "rows/nearest_double.hpp"

namespace overlay {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Epick = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;
using FT = Kernel::FT;
using Ring = CGAL::Polygon_2<Kernel>;
using PolygonWithHoles = CGAL::Polygon_with_holes_2<Kernel>;
using Set = CGAL::Polygon_set_2<Kernel>;
// Sets live on the heap and are passed by pointer: the library's polygon set
// has no move constructor, so every "move" of one would copy its whole
// arrangement.
using SetPtr = std::unique_ptr<Set>;
using index_t = std::int64_t;

// A ring refused: the region (its index in the call), the polygon within the
// region, the ring within the polygon (0 the outer ring, k the k-th hole),
// why, and in a call with two operand columns, which.
struct BadRing {
    index_t region, polygon, ring;
    std::string reason;
    int column = 0;
};

template <class T, class = void>
struct has_mpq_t : std::false_type {};
template <class T>
struct has_mpq_t<T, std::void_t<decltype(std::declval<const T &>().get_mpq_t())>> : std::true_type {};

// The exact value of a coordinate as a Gmpq, whichever rational type the
// kernel's exact number is (CGAL::Gmpq, gmpxx's mpq_class or Boost's
// gmp_rational, by CGAL's version and configuration).
template <class Rational>
CGAL::Gmpq as_gmpq(const Rational &q) {
    if constexpr (std::is_same_v<Rational, CGAL::Gmpq>) {
        return q;
    } else if constexpr (has_mpq_t<Rational>::value) {
        CGAL::Gmpq out;
        mpq_set(out.mpq(), q.get_mpq_t());
        return out;
    } else {
        CGAL::Gmpq out;
        mpq_set(out.mpq(), q.backend().data());
        return out;
    }
}

inline CGAL::Gmpq exact_value(const FT &x) { return as_gmpq(CGAL::exact(x)); }

// The double nearest to x: the bounds of its interval when they are one
// double (a coordinate given as a double, or made exactly one), else its
// exact value rounded by MPFR.
inline double nearest(const FT &x) {
    const std::pair<double, double> bounds = CGAL::to_interval(x);
    if (bounds.first == bounds.second) return bounds.first;
    return rows::nearest_double(exact_value(x));
}

// The ring's vertices read from rows [begin, end) of a float64 (n, 2) array:
// a last vertex that repeats the first (a closed ring, as GeoJSON and
// shapely write them) and a vertex that repeats the one before it are
// dropped, since they add no edge.
inline std::vector<Epick::Point_2> ring_vertices(const double *xy, index_t begin, index_t end) {
    std::vector<Epick::Point_2> vertices;
    vertices.reserve(static_cast<std::size_t>(end - begin));
    for (index_t i = begin; i < end; ++i) {
        const Epick::Point_2 p(xy[2 * i], xy[2 * i + 1]);
        if (vertices.empty() || p != vertices.back()) vertices.push_back(p);
    }
    while (vertices.size() > 1 && vertices.back() == vertices.front()) vertices.pop_back();
    return vertices;
}

// The ring as an exact polygon running counterclockwise. The ring must have
// 3 distinct vertices and be simple (CGAL's is_simple_2 over the
// exact-predicates kernel, since the vertices are doubles).
inline Ring checked_ring(const std::vector<Epick::Point_2> &vertices, index_t region, index_t polygon, index_t ring) {
    if (vertices.size() < 3)
        throw BadRing{region, polygon, ring,
                      "has " + std::to_string(vertices.size()) + " distinct vertices, and a ring needs 3"};
    const CGAL::Polygon_2<Epick> plain(vertices.begin(), vertices.end());
    if (!plain.is_simple())
        throw BadRing{region, polygon, ring,
                      "is not simple (its edges cross, touch or overlap, or it passes a vertex twice)"};
    Ring exact;
    for (const Epick::Point_2 &p : vertices) exact.push_back(Point(p.x(), p.y()));
    if (plain.orientation() == CGAL::CLOCKWISE) exact.reverse_orientation();
    return exact;
}

// The exact signed area of the set (its polygons' outer rings run
// counterclockwise and their holes clockwise), rounded once.
inline double exact_area(const Set &set) {
    std::vector<PolygonWithHoles> polygons;
    set.polygons_with_holes(std::back_inserter(polygons));
    CGAL::Gmpq sum(0);
    for (const PolygonWithHoles &p : polygons) {
        sum += exact_value(p.outer_boundary().area());
        for (auto h = p.holes_begin(); h != p.holes_end(); ++h) sum += exact_value(h->area());
    }
    return rows::nearest_double(sum);
}

inline FT area_of(const std::vector<Ring> &rings) {
    FT sum(0);
    for (const Ring &r : rings) sum += r.area();
    return sum;
}

// The polygon bounded by the outer ring less the holes, each ring checked:
// a hole must lie inside the outer ring (it may touch it) and no two holes
// may overlap (they may touch). Both are decided on the exact sets: the
// holes' union has the sum of their areas exactly when no two overlap, and
// lies inside the outer ring exactly when nothing is left of it outside.
inline SetPtr polygon_set(const Ring &outer, const std::vector<Ring> &holes, index_t region, index_t polygon) {
    auto result = std::make_unique<Set>(outer);
    if (holes.empty()) return result;
    Set hole_union;
    hole_union.join(holes.begin(), holes.end());
    std::vector<PolygonWithHoles> parts;
    hole_union.polygons_with_holes(std::back_inserter(parts));
    FT union_area(0);
    for (const PolygonWithHoles &p : parts) {
        union_area += p.outer_boundary().area();
        for (auto h = p.holes_begin(); h != p.holes_end(); ++h) union_area += h->area();
    }
    if (union_area != area_of(holes)) {
        for (std::size_t j = 1; j < holes.size(); ++j)
            for (std::size_t i = 0; i < j; ++i)
                if (CGAL::do_intersect(holes[i], holes[j]))
                    throw BadRing{region, polygon, static_cast<index_t>(j + 1),
                                  "overlaps hole " + std::to_string(i)};
    }
    Set outside;
    outside.difference(hole_union, *result);
    if (!outside.is_empty()) {
        for (std::size_t i = 0; i < holes.size(); ++i) {
            Set part(holes[i]);
            part.difference(*result);
            if (!part.is_empty())
                throw BadRing{region, polygon, static_cast<index_t>(i + 1), "is not inside the outer ring"};
        }
    }
    result->difference(hole_union);
    return result;
}

// Polygons joined in groups of this many by the library's aggregated join
// (its own divide and conquer over the polygons' arrangements, merged a few
// at a time by one sweep each), the groups' unions then joined pairwise; the
// signal look comes between groups and between pairs. (Of 10**4 small
// overlapping polygons, groups of 64 joined in 9 s, one group of all in
// 3.7 s: the library's merging of many at once beats pairwise joins.)
constexpr std::size_t join_group = 1 << 14;

// The polygons in the Hilbert order of their boxes' centres (the library's
// hilbert_sort). The aggregated join divides its range by position in it,
// so in this order each part it merges is a compact patch of the plane,
// whose inner edges vanish early: of 10**4 small overlapping polygons in
// random order, the union took 2.4 times as long. (The join's own fan-in,
// 5 arrangements a sweep, is kept: 2, 3 and 5 took about the same time
// there, 8 and 16 longer.)
inline std::vector<PolygonWithHoles> in_hilbert_order(std::vector<PolygonWithHoles> &&polygons) {
    using Keyed = std::pair<Epick::Point_2, std::size_t>;
    std::vector<Keyed> keyed;
    keyed.reserve(polygons.size());
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        const CGAL::Bbox_2 box = polygons[i].outer_boundary().bbox();
        keyed.emplace_back(Epick::Point_2(box.xmin() / 2 + box.xmax() / 2, box.ymin() / 2 + box.ymax() / 2), i);
    }
    CGAL::hilbert_sort(keyed.begin(), keyed.end(),
                       CGAL::Spatial_sort_traits_adapter_2<Epick, CGAL::First_of_pair_property_map<Keyed>>());
    std::vector<PolygonWithHoles> sorted;
    sorted.reserve(polygons.size());
    for (const Keyed &k : keyed) sorted.push_back(std::move(polygons[k.second]));
    return sorted;
}

// The union of the polygons, by divide and conquer (see join_group).
template <class Look>
SetPtr union_of(std::vector<PolygonWithHoles> &&given, Look &&look) {
    if (given.empty()) return std::make_unique<Set>();
    if (given.size() == 1) return std::make_unique<Set>(given.front());
    const std::vector<PolygonWithHoles> polygons = in_hilbert_order(std::move(given));
    std::vector<SetPtr> level;
    for (std::size_t start = 0; start < polygons.size(); start += join_group) {
        const auto first = polygons.begin() + static_cast<std::ptrdiff_t>(start);
        const auto last = polygons.begin() + static_cast<std::ptrdiff_t>(std::min(polygons.size(), start + join_group));
        level.push_back(std::make_unique<Set>());
        level.back()->join(first, last);
        look();
    }
    while (level.size() > 1) {
        std::vector<SetPtr> next;
        next.reserve(level.size() / 2 + 1);
        for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
            level[i]->join(*level[i + 1]);
            next.push_back(std::move(level[i]));
            look();
        }
        if (level.size() % 2 == 1) next.push_back(std::move(level.back()));
        level = std::move(next);
    }
    return std::move(level.front());
}

// The union of sets: of all their polygons at once.
template <class Look>
SetPtr union_of_sets(const std::vector<const Set *> &sets, Look &&look) {
    std::vector<PolygonWithHoles> polygons;
    for (const Set *s : sets) s->polygons_with_holes(std::back_inserter(polygons));
    return union_of(std::move(polygons), look);
}

// The regions of rings packed in arrays: points (n, 2); ring r from row
// ring_starts[r] to ring_starts[r + 1]; polygon p the rings polygon_starts[p]
// to polygon_starts[p + 1] (its outer ring, then its holes); region g the
// polygons region_starts[g] to region_starts[g + 1], joined (they may
// overlap). Every coordinate must be finite.
struct PackedRings {
    const double *xy;
    const index_t *ring_starts, *polygon_starts, *region_starts;
    index_t region_count;

    // Region g, its rings checked.
    template <class Look>
    SetPtr region(index_t g, Look &&look) const {
        std::vector<PolygonWithHoles> polygons;
        for (index_t p = region_starts[g]; p < region_starts[g + 1]; ++p) {
            const index_t first = polygon_starts[p], last = polygon_starts[p + 1];
            if (first == last) continue;  // an empty polygon
            const index_t local = p - region_starts[g];
            const Ring outer = checked_ring(ring_vertices(xy, ring_starts[first], ring_starts[first + 1]), g, local, 0);
            std::vector<Ring> holes;
            for (index_t r = first + 1; r < last; ++r) {
                Ring hole = checked_ring(ring_vertices(xy, ring_starts[r], ring_starts[r + 1]), g, local, r - first);
                holes.push_back(std::move(hole));
            }
            if (holes.empty()) {
                polygons.emplace_back(outer);
            } else {
                polygon_set(outer, holes, g, local)->polygons_with_holes(std::back_inserter(polygons));
            }
            if ((p + 1) % loops::rows_per_look == 0) look();
        }
        return union_of(std::move(polygons), look);
    }
};

template <class Look>
std::vector<SetPtr> build_regions(const PackedRings &packed, Look &&look) {
    std::vector<SetPtr> regions;
    regions.reserve(static_cast<std::size_t>(packed.region_count));
    for (index_t g = 0; g < packed.region_count; ++g) {
        regions.push_back(packed.region(g, look));
        look();
    }
    return regions;
}

}  // namespace overlay
