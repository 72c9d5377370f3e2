// A region's polygons with holes in doubles: the library's polygons with
// their rings split where they pass a vertex twice, each exact vertex
// rounded to the nearest double; and, where that rounding would make rings
// cross (vertices or edges of the exact region closer than the rounding),
// the library's snap rounding of all edges instead, on a grid of doubles.
#pragma once

#include <CGAL/Arr_extended_dcel.h>
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/box_intersection_d.h>
#include <CGAL/Polygon_2_algorithms.h>
#include <CGAL/Snap_rounding_2.h>
#include <CGAL/Snap_rounding_traits_2.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <list>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

#include "common/box_limits.hpp"
#include "overlay/region.hpp"

namespace overlay {

// Rings packed as the constructor reads them (region.hpp): points, ring
// starts and polygon starts; whether snap rounding made them.
struct Exported {
    std::vector<double> xy;
    std::vector<index_t> ring_starts{0}, polygon_starts{0};
    bool snapped = false;

    void add_polygon(const std::vector<std::vector<Epick::Point_2>> &rings) {
        for (const auto &ring : rings) {
            for (const Epick::Point_2 &p : ring) {
                xy.push_back(p.x());
                xy.push_back(p.y());
            }
            ring_starts.push_back(static_cast<index_t>(xy.size() / 2));
        }
        polygon_starts.push_back(static_cast<index_t>(ring_starts.size() - 1));
    }
};

// A corner of a face boundary: the arrangement's vertex (its address, one
// per distinct point, so that telling corners apart compares no
// coordinates, which for a vertex made by a crossing would mean computing
// it exactly) and its point.
template <class P>
struct Corner {
    const void *vertex;
    P point;
};

// A closed chain of corners (a face boundary of the library's arrangement,
// which may pass a vertex twice where a hole touches the outer boundary or
// two holes touch) split into loops of points that pass no vertex twice:
// each time the walk comes back to a vertex, the loop since its last visit
// is cut off. Loops of fewer than 3 vertices bound nothing and are dropped.
template <class P>
std::vector<std::vector<P>> simple_loops(const std::vector<Corner<P>> &chain) {
    std::vector<std::vector<P>> loops;
    std::vector<Corner<P>> stack;
    std::map<const void *, std::size_t> at;
    auto cut = [&loops, &stack](std::size_t from) {
        std::vector<P> loop;
        loop.reserve(stack.size() - from);
        for (std::size_t k = from; k < stack.size(); ++k) loop.push_back(stack[k].point);
        loops.push_back(std::move(loop));
    };
    for (const Corner<P> &c : chain) {
        const auto found = at.find(c.vertex);
        if (found == at.end()) {
            at.emplace(c.vertex, stack.size());
            stack.push_back(c);
            continue;
        }
        const std::size_t i = found->second;
        if (stack.size() - i >= 3) cut(i);
        for (std::size_t k = i + 1; k < stack.size(); ++k) at.erase(stack[k].vertex);
        stack.resize(i + 1);
    }
    if (stack.size() >= 3) cut(0);
    return loops;
}

// The corners of a face boundary, each vertex's point made by point_of.
template <class Circulator, class PointOf>
auto corners_of(Circulator first, PointOf point_of) {
    std::vector<Corner<decltype(point_of(first->source()->point()))>> chain;
    auto e = first;
    do {
        chain.push_back({&*e->source(), point_of(e->source()->point())});
    } while (++e != first);
    return chain;
}

// A polygon with holes as loops: the outer ring counterclockwise, then the
// holes clockwise.
template <class P>
using Loops = std::vector<std::vector<P>>;

// The bounded face's boundaries split into simple loops and sorted into
// polygons: of the outer boundary's loops, the counterclockwise one is the
// outer ring and the clockwise ones (cut off where a hole touches it) are
// holes; every loop of a hole boundary is a hole. Loops that pass no vertex
// twice are simple, since the library's arrangement has no vertex inside an
// edge.
template <class K, class Face, class PointOf>
void add_face(const Face &f, PointOf point_of, std::vector<Loops<typename K::Point_2>> &out) {
    Loops<typename K::Point_2> polygon(1);
    std::vector<Loops<typename K::Point_2>> more;
    for (auto &loop : simple_loops(corners_of(f->outer_ccb(), point_of))) {
        if (CGAL::orientation_2(loop.begin(), loop.end(), K()) == CGAL::COUNTERCLOCKWISE) {
            if (polygon[0].empty()) {
                polygon[0] = std::move(loop);
            } else {
                more.push_back(Loops<typename K::Point_2>{std::move(loop)});
            }
        } else {
            polygon.push_back(std::move(loop));
        }
    }
    for (auto h = f->inner_ccbs_begin(); h != f->inner_ccbs_end(); ++h)
        for (auto &loop : simple_loops(corners_of(*h, point_of))) polygon.push_back(std::move(loop));
    if (!polygon[0].empty()) out.push_back(std::move(polygon));
    for (auto &p : more) out.push_back(std::move(p));
}

// The set's polygons as exact loops, one polygon per face of its
// arrangement inside the set. (The library's polygons_with_holes gives one
// polygon for faces that touch at vertices, with holes touching the outer
// boundary at several points, which other libraries, after the OGC rule,
// take for a polygon whose interior is not connected; a face's interior
// always is.)
inline std::vector<Loops<Point>> exact_loops(const Set &set) {
    std::vector<Loops<Point>> out;
    const auto &arrangement = set.arrangement();
    for (auto f = arrangement.faces_begin(); f != arrangement.faces_end(); ++f)
        if (!f->is_unbounded() && f->contained()) add_face<Kernel>(f, [](const Point &p) { return p; }, out);
    return out;
}

// An edge of the rounded rings.
struct RoundedEdge {
    Epick::Point_2 a, b;
};

// Whether two edges of the rounded rings meet only at a common vertex, if
// at all: by the exact predicates of Epick on the doubles. Edges with one
// common vertex meet elsewhere only when they run along one line the same
// way from it; edges with two are one edge twice.
inline bool meet_at_most_at_an_end(const RoundedEdge &e, const RoundedEdge &f) {
    const bool a_common = e.a == f.a || e.a == f.b, b_common = e.b == f.a || e.b == f.b;
    if (a_common && b_common) return false;
    if (!a_common && !b_common) return !CGAL::do_intersect(Epick::Segment_2(e.a, e.b), Epick::Segment_2(f.a, f.b));
    const Epick::Point_2 &common = a_common ? e.a : e.b, &q = a_common ? e.b : e.a;
    const Epick::Point_2 &r = f.a == common ? f.b : f.a;
    return !CGAL::collinear(common, q, r) || CGAL::collinear_are_ordered_along_line(q, common, r);
}

// Whether the rings of doubles bound the region the exact loops bound with
// the same rings: each ring keeps 3 distinct vertices, none twice, and its
// orientation; no two edges of any rings meet but at common vertices (the
// pairs whose boxes meet, found by the library's box_intersection_d, each
// tested exactly); and the rings of one polygon touch in no cycle (a hole
// touching the outer ring at two points, or two holes touching each other
// and the outer ring, would cut the polygon's interior in two), which a
// union-find of the rings over their common vertices tells.
inline bool rings_stay_apart(const std::vector<Loops<Epick::Point_2>> &polygons) {
    std::vector<RoundedEdge> edges;
    for (const auto &polygon : polygons) {
        std::vector<std::size_t> parent(polygon.size());
        std::iota(parent.begin(), parent.end(), std::size_t{0});
        auto root = [&](std::size_t r) {
            while (parent[r] != r) r = parent[r] = parent[parent[r]];
            return r;
        };
        std::map<Epick::Point_2, std::size_t> ring_at;
        for (std::size_t r = 0; r < polygon.size(); ++r) {
            const auto &ring = polygon[r];
            std::vector<Epick::Point_2> sorted(ring);
            std::sort(sorted.begin(), sorted.end());
            if (ring.size() < 3 || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
            const CGAL::Orientation expected = r == 0 ? CGAL::COUNTERCLOCKWISE : CGAL::CLOCKWISE;
            if (CGAL::orientation_2(ring.begin(), ring.end(), Epick()) != expected) return false;
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const Epick::Point_2 &a = ring[i];
                edges.push_back({a, ring[i + 1 == ring.size() ? 0 : i + 1]});
                const auto [at, fresh] = ring_at.emplace(a, r);
                if (fresh) continue;
                const std::size_t x = root(at->second), y = root(r);
                if (x == y) return false;
                parent[x] = y;
            }
        }
    }
    using Box = CGAL::Box_intersection_d::Box_with_handle_d<double, 2, const RoundedEdge *>;
    std::vector<Box> boxes;
    boxes.reserve(edges.size());
    for (const RoundedEdge &e : edges) {
        const CGAL::Bbox_2 b = e.a.bbox() + e.b.bbox();
        double lo[2] = {box_limits::inside_sentinels(b.xmin()), box_limits::inside_sentinels(b.ymin())};
        double hi[2] = {box_limits::inside_sentinels(b.xmax()), box_limits::inside_sentinels(b.ymax())};
        boxes.emplace_back(lo, hi, &e);
    }
    bool apart = true;
    CGAL::box_self_intersection_d(boxes.begin(), boxes.end(), [&apart](const Box &p, const Box &q) {
        if (apart && !meet_at_most_at_an_end(*p.handle(), *q.handle())) apart = false;
    });
    return apart;
}

// The pixel of the snap rounding: twice the spacing of doubles at the
// largest coordinate (2^(e-52) for a largest coordinate in [2^(e-1), 2^e)),
// a power of two, so that every pixel centre (an odd multiple of half the
// pixel, within the doubles' range) is a double; at least 2^-1073, whose
// half is the smallest subnormal.
inline double snap_pixel(const std::vector<Loops<Epick::Point_2>> &rounded) {
    double largest = 0;
    for (const auto &polygon : rounded)
        for (const auto &ring : polygon)
            for (const Epick::Point_2 &p : ring) largest = std::max({largest, std::fabs(p.x()), std::fabs(p.y())});
    int exponent = 0;
    std::frexp(largest, &exponent);
    return std::ldexp(1.0, std::max(exponent - 52, -1073));
}

// The region's boundary snap rounded (CGAL's Snap_rounding_2, iterated, onto
// the pixel's grid): every vertex, and every crossing the edges make, moves
// to the centre of its pixel, and each edge becomes a chain through the
// centres of the pixels it passes, so chains meet only at their vertices.
// The region is then what the chains bound by the parity rule: an edge that
// two chains run along both ways cancels, and the faces of the arrangement
// of the remaining edges alternate inside and outside from the unbounded
// face out. Where the exact region was thinner than a pixel, it may vanish
// there.
inline std::vector<Loops<Epick::Point_2>> snap_rounded(const std::vector<Loops<Point>> &exact, double pixel) {
    using Snap_traits = CGAL::Snap_rounding_traits_2<Kernel>;
    std::vector<Snap_traits::Segment_2> segments;
    for (const auto &polygon : exact)
        for (const auto &ring : polygon)
            for (std::size_t i = 0; i < ring.size(); ++i) segments.emplace_back(ring[i], ring[(i + 1) % ring.size()]);
    std::list<std::list<Point>> chains;
    CGAL::snap_rounding_2<Snap_traits>(segments.begin(), segments.end(), chains, FT(pixel), true, false);

    using Key = std::pair<std::pair<double, double>, std::pair<double, double>>;
    std::map<Key, int> multiplicity;
    for (const auto &chain : chains) {
        for (auto a = chain.begin(), b = std::next(a); a != chain.end() && b != chain.end(); ++a, ++b) {
            std::pair<double, double> p{nearest(a->x()), nearest(a->y())}, q{nearest(b->x()), nearest(b->y())};
            if (p == q) continue;
            if (q < p) std::swap(p, q);
            ++multiplicity[{p, q}];
        }
    }
    using Traits = CGAL::Arr_segment_traits_2<Kernel>;
    using Arrangement = CGAL::Arrangement_2<Traits, CGAL::Arr_face_extended_dcel<Traits, int>>;
    std::vector<Traits::Curve_2> edges;
    for (const auto &[key, count] : multiplicity)
        if (count % 2 == 1)
            edges.emplace_back(Point(key.first.first, key.first.second), Point(key.second.first, key.second.second));
    Arrangement arrangement;
    CGAL::insert(arrangement, edges.begin(), edges.end());
    for (auto f = arrangement.faces_begin(); f != arrangement.faces_end(); ++f) f->set_data(-1);
    std::deque<Arrangement::Face_handle> queue{arrangement.unbounded_face()};
    arrangement.unbounded_face()->set_data(0);
    auto visit = [&](Arrangement::Ccb_halfedge_circulator first, int inside) {
        auto e = first;
        do {
            const Arrangement::Face_handle beyond = e->twin()->face();
            if (beyond->data() < 0) {
                beyond->set_data(1 - inside);
                queue.push_back(beyond);
            }
        } while (++e != first);
    };
    while (!queue.empty()) {
        const Arrangement::Face_handle f = queue.front();
        queue.pop_front();
        if (!f->is_unbounded()) visit(f->outer_ccb(), f->data());
        for (auto h = f->inner_ccbs_begin(); h != f->inner_ccbs_end(); ++h) visit(*h, f->data());
    }
    std::vector<Loops<Epick::Point_2>> out;
    auto rounded = [](const Point &p) { return Epick::Point_2(nearest(p.x()), nearest(p.y())); };
    for (auto f = arrangement.faces_begin(); f != arrangement.faces_end(); ++f)
        if (!f->is_unbounded() && f->data() == 1) add_face<Epick>(f, rounded, out);
    return out;
}

// The set's polygons in doubles (see the top of this file).
inline Exported export_set(const Set &set) {
    const std::vector<Loops<Point>> exact = exact_loops(set);
    std::vector<Loops<Epick::Point_2>> rounded;
    rounded.reserve(exact.size());
    for (const auto &polygon : exact) {
        Loops<Epick::Point_2> rings;
        for (const auto &ring : polygon) {
            std::vector<Epick::Point_2> vertices;
            vertices.reserve(ring.size());
            for (const Point &p : ring) vertices.emplace_back(nearest(p.x()), nearest(p.y()));
            rings.push_back(std::move(vertices));
        }
        rounded.push_back(std::move(rings));
    }
    Exported out;
    if (!rings_stay_apart(rounded)) {
        rounded = snap_rounded(exact, snap_pixel(rounded));
        out.snapped = true;
    }
    for (const auto &polygon : rounded) out.add_polygon(polygon);
    return out;
}

}  // namespace overlay
