// What the Delaunay and the regular triangulation of tarvelo._triangulations
// share, written once over a Kind (delaunay.cpp defines both): CGAL's
// triangulation over the exact-predicates kernel, each vertex carrying the
// row index of the first input row at its point (its info), each finite face
// its own index; rows read from float64 arrays and refused by the row
// records' rules; insertion in CGAL's spatial order; the exported arrays;
// point location over many queries; and the cells of the dual diagram
// (Voronoi or power), exact and rounded once.
//
// A Kind names the triangulation (Tr), what a row becomes (Site, read from
// `width` doubles by site(row)), the bare point of a site (position), the
// site that stands for a query point (query_site), whether a vertex is hidden
// and whether the kind finds duplicate rows itself (dedupes_rows).
//
// Every decision of the triangulation is an exact predicate for the double
// coordinates (with CGAL's symbolic perturbation for cocircular points), so a
// point set has one triangulation for one insertion order, and the order
// here depends only on the rows: the same rows give the same arrays.
#pragma once

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/hilbert_sort.h>
#include <CGAL/intersections.h>
#include <CGAL/spatial_sort.h>
#include <boost/property_map/property_map.hpp>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>
#include <shared_mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "exact/answers.hpp"
#include "exact/kernels.hpp"
#include "rows/gmp_memory.hpp"
#include "rows/loops.hpp"
#include "rows/nearest_double.hpp"
#include "rows/records.hpp"
#include "rows/row_errors.hpp"
#include "triangulations/lattice_traits.hpp"
#include "triangulations/triangulation_arrays.hpp"

namespace triangulations {

using exact_rules::Rational;
using Point = Epick::Point_2;

// ---- Rows in --------------------------------------------------------------

// The rows of a float64 array of lead_ndim leading axes and a trailing axis
// of Record's width, any strides, as sites made by make(row); a row with a
// NaN or an infinity is refused as tarvelo.exact refuses one (rows::BadRow:
// the row's index in C order of the lead axes). Called with the GIL.
template <class Record, class Site, class Make>
std::vector<Site> read_rows(const py::array &rows, int lead_ndim, Make make) {
    constexpr loops::Layout layout = row_record<Record>::layout;
    constexpr std::size_t width = loops::width(layout);
    // A class without an exact reading of its own (a weighted point) has
    // only the refusal of every class: a value that is not finite.
    const auto defect = [](const double *row) -> const char * {
        if constexpr (has_kernel_reading<Record>::value)
            return rows::defect<Record>(row);
        else
            return rows::zero_unless_non_finite(row, width) != 0 ? rows::refusal::non_finite : nullptr;
    };
    const std::array<const py::array *, 1> list{&rows};
    const std::vector<loops::index_t> lead = loops::common_lead(list, lead_ndim);
    const std::tuple<loops::Operand<width>> ops{loops::operand<width>(rows, layout, lead_ndim, "rows")};
    std::vector<Site> sites;
    sites.reserve(static_cast<std::size_t>(loops::row_count(lead)));
    loops::for_each_row(lead, ops, true, [&](const double *const row[], loops::index_t i) {
        if (const char *reason = defect(row[0])) throw rows::BadRow{{0, reason}, i};
        sites.push_back(make(row[0]));
    });
    return sites;
}

inline std::vector<Point> read_points(const py::array &rows, int lead_ndim) {
    return read_rows<Point2, Point>(rows, lead_ndim, [](const double *row) { return Point(row[0], row[1]); });
}

// A readable property map from a row index to the position of that row's
// site, through which CGAL's sorts order row indices.
template <class Kind>
struct PositionMap {
    using key_type = index_t;
    using value_type = Point;
    using reference = const Point &;
    using category = boost::readable_property_map_tag;
    const typename Kind::Site *sites;
    friend reference get(const PositionMap &map, index_t i) { return Kind::position(map.sites[i]); }
};

template <class Kind>
using SortTraits = CGAL::Spatial_sort_traits_adapter_2<Epick, PositionMap<Kind>>;

// The same from a site paired with its row index: sorting the pairs
// themselves, not indices into the sites, reads memory in order, in the sort
// and in the insertions after it (together half the time of sorting indices,
// on 10**6 random points).
template <class Kind>
struct PairPositionMap {
    using key_type = std::pair<typename Kind::Site, index_t>;
    using value_type = Point;
    using reference = const Point &;
    using category = boost::readable_property_map_tag;
    friend reference get(const PairPositionMap &, const key_type &pair) { return Kind::position(pair.first); }
};

// CGAL's middle policy: each Hilbert split at the middle of the box, not at
// the median point, which is what makes the median policy's sort twice as
// slow on 10**6 random points. A split leaving every point on one side ends
// the recursion there, so clustered or repeated points stay bounded.
using SortPolicy = CGAL::Hilbert_sort_middle_policy;

// Query points, sorted as sites are.
struct QueryKind {
    using Site = Point;
    static const Point &position(const Point &p) { return p; }
};

// ---- Rows out -------------------------------------------------------------

template <class T>
py::array_t<T> vector_array(const std::vector<T> &values) {
    py::array_t<T> result(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), result.mutable_data());
    return result;
}

// ---- The cells of the dual diagram ----------------------------------------

using RationalPoint = Rational::Point_2;
using RationalLine = Rational::Line_2;

// The convex polygon `polygon` (counterclockwise, no vertex repeated, none in
// the middle of an edge) cut by the closed half-plane on the positive side of
// `line` and its boundary: a vertex on the line is kept, and a new vertex is
// made only where an edge crosses the line strictly, so the result again
// repeats no vertex and has none in the middle of an edge; it is a polygon
// with an area, or has fewer than 3 vertices.
inline void clip(std::vector<RationalPoint> &polygon, const RationalLine &line) {
    const std::size_t n = polygon.size();
    std::vector<CGAL::Oriented_side> side(n);
    bool cut = false;
    for (std::size_t k = 0; k < n; ++k) {
        side[k] = line.oriented_side(polygon[k]);
        cut = cut || side[k] == CGAL::ON_NEGATIVE_SIDE;
    }
    if (!cut) return;
    std::vector<RationalPoint> kept;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t next = (k + 1) % n;
        if (side[k] != CGAL::ON_NEGATIVE_SIDE) kept.push_back(polygon[k]);
        if (side[k] * side[next] < 0) {
            const auto crossing = CGAL::intersection(RationalLine(polygon[k], polygon[next]), line);
            kept.push_back(*exact_rules::answer_as<RationalPoint>(*crossing));
        }
    }
    polygon = std::move(kept);
}

// The cell of the site at (x, y) with weight w within the box: the box cut by
// the half-plane of each neighbour (x', y', w') where the site's power
// |p - (x, y)|^2 - w is at most the neighbour's, whose boundary is CGAL's
// radical axis of the two weighted points (the bisector for equal weights),
// positive on the site's side. Every vertex is exact (a weighted
// circumcentre, or where a bisector crosses the box) and is rounded once to
// the nearest double; the polygon runs counterclockwise from its
// lexicographically smallest vertex (exactly compared). A cell that meets
// the box in no area is empty.
struct Cells {
    std::vector<double> vertices;   // (x, y) of each vertex of each cell
    std::vector<index_t> offsets;   // cell i's vertices are rows offsets[i] .. offsets[i + 1]
};

inline void cell_of(double x, double y, double w, const std::vector<std::array<double, 3>> &neighbours,
                    const std::array<double, 4> &box, std::vector<double> &out) {
    std::vector<RationalPoint> polygon{{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}};
    const Rational::Weighted_point_2 site(RationalPoint(x, y), w);
    const auto radical_axis = Rational().construct_radical_axis_2_object();
    for (const auto &n : neighbours) {
        clip(polygon, radical_axis(site, Rational::Weighted_point_2(RationalPoint(n[0], n[1]), n[2])));
        if (polygon.size() < 3) return;
    }
    const auto first = std::min_element(polygon.begin(), polygon.end(), [](const auto &a, const auto &b) {
        return CGAL::compare_xy(a, b) == CGAL::SMALLER;
    });
    std::rotate(polygon.begin(), first, polygon.end());
    for (const RationalPoint &p : polygon) {
        out.push_back(rows::nearest_double(p.x()));
        out.push_back(rows::nearest_double(p.y()));
    }
}

// ---- The triangulation ----------------------------------------------------

// A triangulation of rows, grown by insert(). Queries hold a shared lock and
// insert an exclusive one, taken without the GIL, so threads may query one
// triangulation at once while another inserts.
template <class Kind>
class PointTriangulation {
public:
    using Tr = typename Kind::Tr;
    using Site = typename Kind::Site;
    using Vertex_handle = typename Tr::Vertex_handle;
    using Face_handle = typename Tr::Face_handle;

    explicit PointTriangulation(std::vector<Site> sites) : state_(std::make_unique<State>()) {
        insert(std::move(sites));
    }

    std::size_t size() const { return state_->sites.size(); }

    // Appends the rows and inserts them; the arrays are made anew.
    void insert(std::vector<Site> sites) {
        py::gil_scoped_release free;
        const std::unique_lock lock(state_->mutex);
        State &s = *state_;
        const std::size_t from = s.sites.size();
        s.sites.insert(s.sites.end(), sites.begin(), sites.end());
        s.first.resize(s.sites.size());
        s.vertex.resize(s.sites.size());
        const gmp_memory::Computation computation;
        loops::Interruptions interruptions(false);
        std::vector<std::pair<Site, index_t>> order;
        order.reserve(s.sites.size() - from);
        for (std::size_t i = from; i < s.sites.size(); ++i) {
            s.first[i] = static_cast<index_t>(i);
            if constexpr (Kind::dedupes_rows) s.first[i] = s.duplicates.first_of(s.sites, i);
            if (s.first[i] == static_cast<index_t>(i)) order.emplace_back(s.sites[i], static_cast<index_t>(i));
        }
        // CGAL's spatial sort (a Hilbert order of random rounds, Amenta et
        // al.'s BRIO) shuffles the rows first with a boost::rand48 of its
        // own, default-seeded: the same rows give the same order, in every
        // thread. Each row is then inserted from the face of the row before,
        // as CGAL's range insert does, which gives back each row's vertex.
        // (The middle policy reads the first point for its box, so no points
        // are not sorted.)
        if (!order.empty())
            CGAL::spatial_sort(order.begin(), order.end(),
                               CGAL::Spatial_sort_traits_adapter_2<Epick, PairPositionMap<Kind>>(), SortPolicy());
        if constexpr (LatticeSwitch<Tr>::applies)
            for (const auto &site : order) s.lattice.add(Kind::position(site.first).x(), Kind::position(site.first).y());
        const LatticeSwitch<Tr> lattice_switch(s.tr, s.lattice.exact_in_doubles());
        Face_handle hint = s.hint;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const index_t i = order[k].second;
            const std::size_t before = s.tr.tds().number_of_vertices();
            const Vertex_handle v = s.tr.insert(order[k].first, hint);
            // A duplicate finds the vertex of its point, whose row is the
            // earliest of them once all are in.
            v->info() = s.tr.tds().number_of_vertices() != before ? i : std::min(v->info(), i);
            s.vertex[static_cast<std::size_t>(i)] = v;
            if (!Kind::hidden(v)) hint = v->face();
            if ((k + 1) % loops::rows_per_look == 0) {
                computation.between_blocks();
                interruptions.look();
            }
        }
        s.hint = hint;
        for (std::size_t i = from; i < s.sites.size(); ++i) {
            if (s.first[i] != static_cast<index_t>(i))
                s.vertex[i] = s.vertex[static_cast<std::size_t>(s.first[i])];
            s.first[i] = s.vertex[i]->info();
        }
        s.faces = number_faces(s.tr);
        computation.done();
    }

    // The arrays of triangulation_arrays.hpp, int64 (m, 3), (m, 3), (e, 2)
    // and (h,).
    py::array triangles() const { return exported(triangles_of<Tr>, 3); }
    py::array neighbors() const { return exported(neighbors_of<Tr>, 3); }
    py::array edges() const { return exported(edges_of<Tr>, 2); }
    py::array hull() const {
        return exported([](const Tr &tr, index_t) { return hull_of(tr); }, 1);
    }

    // For each row, the first row with the same site (n,) int64, and
    // whether its vertex is hidden (n,) bool.
    py::array first_index() const {
        const std::shared_lock lock = shared_lock();
        return vector_array(state_->first);
    }
    py::array hidden() const {
        const std::shared_lock lock = shared_lock();
        const State &s = *state_;
        py::array_t<bool> hidden_rows(static_cast<py::ssize_t>(s.sites.size()));
        bool *h = hidden_rows.mutable_data();
        for (std::size_t i = 0; i < s.sites.size(); ++i) h[i] = Kind::hidden(s.vertex[i]);
        return std::move(hidden_rows);
    }

    py::array_t<double> rows() const {
        const std::shared_lock lock = shared_lock();
        const State &s = *state_;
        constexpr py::ssize_t width = Kind::width;
        py::array_t<double> result({static_cast<py::ssize_t>(s.sites.size()), width});
        double *out = result.mutable_data();
        for (const Site &site : s.sites) out = Kind::write(site, out);
        return result;
    }

    // The index of the triangle holding each query (its row of `triangles`),
    // -1 outside the hull and for every query when there are no triangles. A
    // query on an edge or at a vertex gets, of the triangles holding it, the
    // one of smallest index: the rule does not depend on where the walk came
    // from, so the answers do not depend on the order of the queries.
    py::array locate(const py::array &rows, int lead_ndim) const {
        return each_query(rows, lead_ndim, [](const Tr &tr, const Point &q, Face_handle &hint) -> index_t {
            if (tr.dimension() < 2) return -1;
            typename Tr::Locate_type type;
            int li;
            const Face_handle f = tr.locate(Kind::query_site(q), type, li, hint);
            hint = f;
            switch (type) {
                case Tr::FACE: return f->info();
                case Tr::EDGE: {
                    const index_t a = f->info(), b = f->neighbor(li)->info();
                    return a < 0 || b < 0 ? std::max(a, b) : std::min(a, b);
                }
                case Tr::VERTEX: {
                    index_t smallest = -1;
                    auto around = tr.incident_faces(f->vertex(li)), end = around;
                    do {
                        const index_t t = around->info();
                        if (t >= 0 && (smallest < 0 || t < smallest)) smallest = t;
                    } while (++around != end);
                    return smallest;
                }
                default: return -1;
            }
        });
    }

    // The index of the input row nearest to each query (-1 with no rows),
    // distances compared exactly; of the rows at the same nearest distance,
    // the smallest index. Those rows lie on a circle around the query with no
    // row inside, so they are joined by Delaunay edges to the vertex CGAL's
    // nearest_vertex finds: a search along the equally near neighbours
    // reaches them all.
    py::array nearest(const py::array &rows, int lead_ndim) const {
        return each_query(rows, lead_ndim, [](const Tr &tr, const Point &q, Face_handle &hint) -> index_t {
            if (tr.number_of_vertices() == 0) return -1;
            const Vertex_handle v = tr.nearest_vertex(q, hint);
            hint = v->face();
            if (tr.dimension() == 0) return v->info();
            const auto compare_distance = tr.geom_traits().compare_distance_2_object();
            index_t smallest = v->info();
            std::vector<Vertex_handle> found{v}, pending{v};
            while (!pending.empty()) {
                const Vertex_handle u = pending.back();
                pending.pop_back();
                auto w = tr.incident_vertices(u), end = w;
                do {
                    const Vertex_handle x = w;
                    if (tr.is_infinite(x) || std::find(found.begin(), found.end(), x) != found.end()) continue;
                    if (compare_distance(q, x->point(), v->point()) != CGAL::EQUAL) continue;
                    found.push_back(x);
                    pending.push_back(x);
                    smallest = std::min(smallest, x->info());
                } while (++w != end);
            }
            return smallest;
        });
    }

    // The cell of every row within the box (xmin, ymin, xmax, ymax), see
    // cell_of: a duplicate row gets its first row's cell, a hidden row none.
    // As (vertices (k, 2), offsets (n + 1,)).
    py::tuple cells(double xmin, double ymin, double xmax, double ymax) const {
        const std::array<double, 4> box{xmin, ymin, xmax, ymax};
        Cells cells;
        {
            py::gil_scoped_release free;
            const std::shared_lock lock(state_->mutex);
            const State &s = *state_;
            const std::size_t n = s.sites.size();
            // Each row's neighbours, from the finite edges (in dimension 1
            // as well, where the cells are strips).
            std::vector<index_t> start(n + 1, 0), ends;
            for (auto e = s.tr.finite_edges_begin(); e != s.tr.finite_edges_end(); ++e) {
                ++start[static_cast<std::size_t>(e->first->vertex(Tr::cw(e->second))->info()) + 1];
                ++start[static_cast<std::size_t>(e->first->vertex(Tr::ccw(e->second))->info()) + 1];
            }
            std::partial_sum(start.begin(), start.end(), start.begin());
            std::vector<index_t> fill(start.begin(), start.end() - 1);
            ends.resize(static_cast<std::size_t>(start.back()));
            for (auto e = s.tr.finite_edges_begin(); e != s.tr.finite_edges_end(); ++e) {
                const index_t a = e->first->vertex(Tr::cw(e->second))->info();
                const index_t b = e->first->vertex(Tr::ccw(e->second))->info();
                ends[static_cast<std::size_t>(fill[static_cast<std::size_t>(a)]++)] = b;
                ends[static_cast<std::size_t>(fill[static_cast<std::size_t>(b)]++)] = a;
            }
            const gmp_memory::Computation computation;
            loops::Interruptions interruptions(false);
            cells.offsets.push_back(0);
            std::vector<std::array<double, 3>> neighbours;
            std::vector<std::array<double, 2>> duals(static_cast<std::size_t>(s.faces), unknown_dual());
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t first = static_cast<std::size_t>(s.first[i]);
                if (first != i) {
                    const auto from = 2 * cells.offsets[first], to = 2 * cells.offsets[first + 1];
                    for (auto k = from; k < to; ++k) {
                        const double value = cells.vertices[static_cast<std::size_t>(k)];
                        cells.vertices.push_back(value);
                    }
                } else if (!Kind::hidden(s.vertex[i]) && !dual_cell(s.tr, s.vertex[i], box, duals, cells.vertices)) {
                    neighbours.clear();
                    for (index_t k = start[i]; k < start[i + 1]; ++k)
                        neighbours.push_back(Kind::weighted(s.sites[static_cast<std::size_t>(ends[static_cast<std::size_t>(k)])]));
                    const std::array<double, 3> site = Kind::weighted(s.sites[i]);
                    cell_of(site[0], site[1], site[2], neighbours, box, cells.vertices);
                }
                cells.offsets.push_back(static_cast<index_t>(cells.vertices.size() / 2));
                if ((i + 1) % 256 == 0) {
                    computation.between_blocks();
                    interruptions.look();
                }
            }
            computation.done();
        }
        py::array_t<double> vertices({static_cast<py::ssize_t>(cells.vertices.size() / 2), py::ssize_t{2}});
        std::copy(cells.vertices.begin(), cells.vertices.end(), vertices.mutable_data());
        return py::make_tuple(vertices, vector_array(cells.offsets));
    }

private:
    static std::array<double, 2> unknown_dual() {
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    }

    // The cell of a vertex inside the hull whose every cell vertex lies
    // inside the box: the duals of its faces (circumcentres, weighted for
    // the regular triangulation) in the order of the faces around it, which
    // is counterclockwise, one for each run of faces with the same dual
    // (cocircular points, told by CGAL's unperturbed circle or power test).
    // Each dual is computed exactly once for all the cells that share it
    // and rounded once (duals, by face). The same polygon as cell_of's, as
    // long as the rounded values decide: a dual rounded strictly inside the
    // box is inside it (rounding to nearest is monotone, and the box's
    // bounds are doubles), and a smallest rounded vertex whose x no other
    // shares is the smallest vertex. False, with nothing written, when they
    // do not: cell_of then cuts the box.
    static bool dual_cell(const Tr &tr, const Vertex_handle &v, const std::array<double, 4> &box,
                          std::vector<std::array<double, 2>> &duals, std::vector<double> &out) {
        if (tr.dimension() < 2) return false;
        std::vector<Face_handle> ring;
        auto f = tr.incident_faces(v), end = f;
        do {
            if (tr.is_infinite(f)) return false;
            ring.push_back(f);
        } while (++f != end);
        std::vector<std::array<double, 2>> corners;
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const Face_handle &g = ring[k], &next = ring[(k + 1) % ring.size()];
            if (Kind::same_dual(tr, g, next)) continue;
            std::array<double, 2> &dual = duals[static_cast<std::size_t>(g->info())];
            if (dual[0] != dual[0]) {
                const RationalPoint exact = Kind::dual(g);
                dual = {rows::nearest_double(exact.x()), rows::nearest_double(exact.y())};
            }
            if (!(box[0] < dual[0] && dual[0] < box[2] && box[1] < dual[1] && dual[1] < box[3])) return false;
            corners.push_back(dual);
        }
        if (corners.size() < 3) return false;
        const auto first = std::min_element(corners.begin(), corners.end());
        if (std::count_if(corners.begin(), corners.end(), [&](const auto &c) { return c[0] == (*first)[0]; }) > 1)
            return false;
        std::rotate(corners.begin(), first, corners.end());
        for (const auto &c : corners) out.insert(out.end(), c.begin(), c.end());
        return true;
    }

    template <class Export>
    py::array exported(Export make, py::ssize_t width) const {
        const std::shared_lock lock = shared_lock();
        std::vector<index_t> values;
        {
            py::gil_scoped_release free;
            values = make(state_->tr, state_->faces);
        }
        return index_rows(std::move(values), width);
    }

    // A shared lock on the state, waited for without the GIL.
    std::shared_lock<std::shared_mutex> shared_lock() const {
        std::shared_lock<std::shared_mutex> lock(state_->mutex, std::defer_lock);
        py::gil_scoped_release free;
        lock.lock();
        return lock;
    }

    // answer(tr, query, hint) for each query, the queries visited in
    // Hilbert order (so that each walk starts near its query, from the face
    // the one before ended in) and the answers written back in their rows'
    // places, as an int64 array of the queries' lead shape, flattened.
    template <class Answer>
    py::array each_query(const py::array &rows, int lead_ndim, Answer answer) const {
        const std::vector<Point> queries = read_points(rows, lead_ndim);
        py::array_t<index_t> result(static_cast<py::ssize_t>(queries.size()));
        index_t *out = result.mutable_data();
        {
            // Never waits for the lock with the GIL held: the thread that
            // inserts takes the GIL to look for signals.
            py::gil_scoped_release free;
            const std::shared_lock lock(state_->mutex);
            const gmp_memory::Computation computation;
            loops::Interruptions interruptions(false);
            std::vector<std::pair<Point, index_t>> order;
            order.reserve(queries.size());
            for (std::size_t i = 0; i < queries.size(); ++i) order.emplace_back(queries[i], static_cast<index_t>(i));
            if (!order.empty())
                CGAL::hilbert_sort(order.begin(), order.end(),
                                   CGAL::Spatial_sort_traits_adapter_2<Epick, PairPositionMap<QueryKind>>(),
                                   SortPolicy());
            Face_handle hint = state_->hint;
            for (std::size_t k = 0; k < order.size(); ++k) {
                out[order[k].second] = answer(state_->tr, order[k].first, hint);
                if ((k + 1) % loops::rows_per_look == 0) {
                    computation.between_blocks();
                    interruptions.look();
                }
            }
            computation.done();
        }
        return std::move(result);
    }

    struct State {
        Tr tr;
        std::vector<Site> sites;
        std::vector<index_t> first;
        std::vector<Vertex_handle> vertex;  // each row's vertex, hidden or not
        Face_handle hint;                   // where the last insertion ended
        index_t faces = 0;                  // finite faces, numbered
        typename Kind::Duplicates duplicates;
        Lattice lattice;                    // the inserted points' bounds
        mutable std::shared_mutex mutex;
    };
    std::unique_ptr<State> state_;
};

}  // namespace triangulations
