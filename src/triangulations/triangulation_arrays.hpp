// The arrays every triangulation of tarvelo._triangulations hands out, read
// from a CGAL 2D triangulation whose vertices carry their row index and
// whose faces carry an index of their own (Triangulation_vertex_base_with_info_2
// and Triangulation_face_base_with_info_2 of std::int64_t): triangles,
// neighbours, edges and the hull, each in one pass over the triangulation.
// Written for any triangulation of CGAL's 2D package (Delaunay, regular,
// constrained), which all share Triangulation_2's faces and iterators.
#pragma once

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/enum.h>
#include <pybind11/numpy.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace triangulations {

namespace py = pybind11;
using index_t = std::int64_t;
using Epick = CGAL::Exact_predicates_inexact_constructions_kernel;

// Where a vertex is: its point, or a weighted point's bare point.
inline const Epick::Point_2 &position(const Epick::Point_2 &p) { return p; }
inline const Epick::Point_2 &position(const Epick::Weighted_point_2 &p) { return p.point(); }

// An int64 array (n / width, width), or (n,) for width 1, that takes the
// vector's memory over (freed with the array) rather than copying it.
inline py::array_t<index_t> index_rows(std::vector<index_t> &&values, py::ssize_t width) {
    auto *owned = new std::vector<index_t>(std::move(values));
    const py::capsule owner(owned, [](void *p) { delete static_cast<std::vector<index_t> *>(p); });
    const py::ssize_t count = static_cast<py::ssize_t>(owned->size()) / width;
    if (width == 1) return py::array_t<index_t>(count, owned->data(), owner);
    return py::array_t<index_t>({count, width}, owned->data(), owner);
}

// Numbers the finite faces 0, 1, ... in the triangulation's own order (the
// order of its face container, the same for the same insertions) and every
// infinite face -1; in a triangulation of dimension below 2 no face is
// finite. Returns the number of finite faces.
template <class Tr>
index_t number_faces(Tr &tr) {
    index_t next = 0;
    const bool plane = tr.dimension() == 2;
    for (auto f = tr.all_faces_begin(); f != tr.all_faces_end(); ++f)
        f->info() = plane && !tr.is_infinite(f) ? next++ : -1;
    return next;
}

// The arrays of a triangulation whose faces number_faces() numbered, each
// made by its own pass, so that asking for one costs that one only (the
// passes follow pointers to vertices and neighbouring faces spread over
// 10**8 bytes for 10**6 points: each takes about as long as sorting them).
// Called without the GIL; index_rows() makes the arrays.

// The vertices' indices of each finite face (m, 3), counterclockwise as
// CGAL keeps them.
template <class Tr>
std::vector<index_t> triangles_of(const Tr &tr, index_t faces) {
    std::vector<index_t> triangles;
    triangles.reserve(static_cast<std::size_t>(3 * faces));
    if (tr.dimension() == 2)
        for (auto f = tr.finite_faces_begin(); f != tr.finite_faces_end(); ++f)
            for (int i = 0; i < 3; ++i) triangles.push_back(f->vertex(i)->info());
    return triangles;
}

// neighbors[t, i]: the face across from vertex i of face t, -1 outside.
template <class Tr>
std::vector<index_t> neighbors_of(const Tr &tr, index_t faces) {
    std::vector<index_t> neighbors;
    neighbors.reserve(static_cast<std::size_t>(3 * faces));
    if (tr.dimension() == 2)
        for (auto f = tr.finite_faces_begin(); f != tr.finite_faces_end(); ++f)
            for (int i = 0; i < 3; ++i) neighbors.push_back(f->neighbor(i)->info());
    return neighbors;
}

// Each finite edge once, its smaller index first: in dimension 2 in the
// order of the faces, each edge written by the face of smaller index (CGAL's
// finite-edge iterator filters every face's three edges, which took three
// times as long).
template <class Tr>
std::vector<index_t> edges_of(const Tr &tr, index_t faces) {
    std::vector<index_t> edges;
    const auto edge = [&](index_t a, index_t b) {
        edges.push_back(std::min(a, b));
        edges.push_back(std::max(a, b));
    };
    if (tr.dimension() == 2) {
        edges.reserve(static_cast<std::size_t>(3 * faces + 6));
        for (auto f = tr.finite_faces_begin(); f != tr.finite_faces_end(); ++f)
            for (int i = 0; i < 3; ++i) {
                const index_t across = f->neighbor(i)->info();
                if (across < 0 || f->info() < across)
                    edge(f->vertex(Tr::ccw(i))->info(), f->vertex(Tr::cw(i))->info());
            }
    } else {
        for (auto e = tr.finite_edges_begin(); e != tr.finite_edges_end(); ++e)
            edge(e->first->vertex(Tr::cw(e->second))->info(), e->first->vertex(Tr::ccw(e->second))->info());
    }
    return edges;
}

// In dimension 2 the vertices of the boundary counterclockwise (a vertex in
// the middle of a hull edge included, since it is one of the
// triangulation's), from the lexicographically smallest; in dimension 1 the
// two extreme vertices, the lexicographically smallest first (as
// tarvelo.convex_hull gives them); in dimension 0 the one vertex.
template <class Tr>
std::vector<index_t> hull_of(const Tr &tr) {
    std::vector<index_t> hull;
    const auto smaller = [](const auto &v, const auto &w) {
        return CGAL::compare_xy(position(v->point()), position(w->point())) == CGAL::SMALLER;
    };
    if (tr.dimension() == 2) {
        // The vertices around the infinite vertex come clockwise as the
        // hull runs: each infinite face (infinite, a, b) is counterclockwise
        // with the hull's edge from b to a.
        std::vector<typename Tr::Vertex_handle> ring;
        auto v = tr.incident_vertices(tr.infinite_vertex()), end = v;
        do ring.push_back(v); while (++v != end);
        std::reverse(ring.begin(), ring.end());
        std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end(), smaller), ring.end());
        for (const auto &w : ring) hull.push_back(w->info());
    } else if (tr.number_of_vertices() > 0) {
        auto low = tr.finite_vertices_begin(), high = low;
        for (auto v = tr.finite_vertices_begin(); v != tr.finite_vertices_end(); ++v) {
            if (smaller(v, low)) low = v;
            if (smaller(high, v)) high = v;
        }
        hull.push_back(low->info());
        if (high != low) hull.push_back(high->info());
    }
    return hull;
}

}  // namespace triangulations
