// Constrained Delaunay triangulations (CGAL's
// Constrained_Delaunay_triangulation_2 with Exact_predicates_tag), the
// triangulation of a polygonal domain and its refinement into a quality mesh
// (CGAL's Delaunay_mesher_2), for tarvelo.ConstrainedDelaunay,
// tarvelo.triangulate_polygon and tarvelo.mesh, which check and convert the
// arguments first: points as a float64 array (n, 2) in C order, constraints
// as an int64 array (k, 2) of row indices in range. A row with a NaN or an
// infinity is refused here (rows::BadRow). The triangulation is built without
// the GIL, as one computation of GMP's memory (rows/gmp_memory.hpp), and
// looks for signals between insertions.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_size_criteria_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "adapter/wrappers.hpp"
#include "rows/gmp_memory.hpp"
#include "rows/loops.hpp"
#include "rows/records.hpp"
#include "rows/row_errors.hpp"
#include "triangulations/bad_faces.hpp"
#include "triangulations/crossing_traits.hpp"
#include "triangulations/domain_marking.hpp"
#include "triangulations/registry.hpp"
#include "triangulations/triangulation_arrays.hpp"

namespace triangulations {
namespace {

using Traits = CrossingTraits;
using Point = Traits::Point_2;
// A vertex's row in the points (the first row of its point; the vertices
// the triangulation made follow the input's rows), a face's row among the
// triangles (triangulation_arrays.hpp), the mesher's in-domain mark and the
// face's mark in the mesher's queue of bad faces (bad_faces.hpp).
using Vb = CGAL::Triangulation_vertex_base_with_info_2<index_t, Traits>;
using Fb = QueueMarkedFace<CGAL::Delaunay_mesh_face_base_2<
    Traits, CGAL::Constrained_Delaunay_triangulation_face_base_2<
                Traits, CGAL::Constrained_triangulation_face_base_2<
                            Traits, CGAL::Triangulation_face_base_with_info_2<index_t, Traits>>>>>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<Traits, Tds, CGAL::Exact_predicates_tag>;
using Vertex_handle = CDT::Vertex_handle;
using Face_handle = CDT::Face_handle;

// Insertions between two looks for a signal (each a clock reading without
// the GIL): an insertion takes about a microsecond.
constexpr std::size_t insertions_per_look = 64;

using Points = py::array_t<double, py::array::c_style>;
using Indices = py::array_t<index_t, py::array::c_style>;

// The refusals' operands: a point row, a ring (its index), a seed row.
constexpr int point_operand = 0, ring_operand = 1, seed_operand = 2;

// The rows of a float64 array (n, 2) in C order, each finite.
std::vector<Point> read_points(const Points &rows, int operand) {
    const double *data = rows.data();
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(rows.shape(0)));
    for (py::ssize_t i = 0; i < rows.shape(0); ++i, data += 2) {
        if (const char *reason = rows::defect<Point2>(data)) throw rows::BadRow{{operand, reason}, i};
        points.emplace_back(data[0], data[1]);
    }
    return points;
}

// A float64 array owning `values` (no copy), of the given shape (the
// indices' arrays are index_rows', triangulation_arrays.hpp).
py::array owned_array(std::vector<double> &&values, std::vector<py::ssize_t> shape) {
    if (values.empty()) return py::array_t<double>(shape);
    auto held = std::make_unique<std::vector<double>>(std::move(values));
    const py::capsule owner(held.get(), [](void *p) { delete static_cast<std::vector<double> *>(p); });
    const double *data = held.release()->data();
    return py::array_t<double>(shape, data, owner);
}

// A triangulation of the points with the constraints between them, and for
// each input row the vertex at its point.
struct Built {
    CDT cdt;
    std::vector<Vertex_handle> vertices;
    std::size_t input_rows = 0;
};

// The points inserted in CGAL's spatial order (as its range insertion does,
// whose random shuffle is seeded the same on every call); then the
// constraints, in their order, as CGAL's insert_constraints does with
// indices. A constraint between two rows of one point is no segment and is
// left out.
void build(Built &built, const std::vector<Point> &points, const index_t *constraints,
           std::size_t constraint_count, loops::Interruptions &interruptions) {
    CDT &cdt = built.cdt;
    built.input_rows = points.size();
    built.vertices.assign(points.size(), Vertex_handle());
    std::vector<std::size_t> order(points.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    using Sort_traits = CGAL::Spatial_sort_traits_adapter_2<Traits, CGAL::Pointer_property_map<Point>::const_type>;
    // The middle policy, as for the Delaunay triangulation
    // (point_triangulation.hpp): half the sort's time. It reads the first
    // point for its box, so no points are not sorted.
    if (!order.empty())
        CGAL::spatial_sort(order.begin(), order.end(), Sort_traits(CGAL::make_property_map(points.data())),
                           CGAL::Hilbert_sort_middle_policy());
    Face_handle hint;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        const Vertex_handle v = cdt.insert(points[i], hint);
        built.vertices[i] = v;
        hint = v->face();
        if ((k + 1) % insertions_per_look == 0) interruptions.look();
    }
    for (std::size_t k = 0; k < constraint_count; ++k) {
        const Vertex_handle a = built.vertices[static_cast<std::size_t>(constraints[2 * k])];
        const Vertex_handle b = built.vertices[static_cast<std::size_t>(constraints[2 * k + 1])];
        if (a != b) cdt.insert_constraint(a, b);
        if ((k + 1) % insertions_per_look == 0) interruptions.look();
    }
}

// Each vertex's row, once the triangulation is made: the first input row
// of its point, or for a vertex the triangulation made (a crossing, a
// Steiner point) a row after the input's, in the order of its vertex
// container (the same for the same input), whose coordinates are appended
// to `coordinates`. (The triangulation never removes a vertex, so the input
// rows' vertices are still theirs.)
void number_vertices(Built &built, std::vector<double> &coordinates) {
    for (const Vertex_handle v : built.cdt.finite_vertex_handles()) v->info() = -1;
    for (std::size_t i = 0; i < built.input_rows; ++i)
        if (built.vertices[i]->info() < 0) built.vertices[i]->info() = static_cast<index_t>(i);
    index_t next = static_cast<index_t>(built.input_rows);
    for (const Vertex_handle v : built.cdt.finite_vertex_handles()) {
        if (v->info() >= 0) continue;
        v->info() = next++;
        coordinates.push_back(v->point().x());
        coordinates.push_back(v->point().y());
    }
}

index_t row_of(const Vertex_handle v) { return v->info(); }

// Everything a ConstrainedDelaunay holds, as arrays: points (n', 2) (the
// input's rows, then the vertices made at crossings), triangles (m, 3)
// counterclockwise, neighbors (m, 3) (the triangle opposite each vertex, -1
// outside the hull), edges (e, 2) and constrained_edges (c, 2) (each edge
// once, the smaller row first), hull (h,) and first_index (n',) (the first
// row of each row's point).
py::tuple constrained_delaunay(const Points &rows, const Indices &constraints) {
    const std::vector<Point> points = read_points(rows, point_operand);
    std::vector<double> coordinates(rows.data(), rows.data() + 2 * points.size());
    std::vector<index_t> triangles, neighbors, edges, constrained, hull, first_index;
    {
        py::gil_scoped_release free;
        const gmp_memory::Computation computation;
        loops::Interruptions interruptions(false);
        Built built;
        build(built, points, constraints.data(), static_cast<std::size_t>(constraints.shape(0)), interruptions);
        CDT &cdt = built.cdt;
        number_vertices(built, coordinates);
        first_index.resize(coordinates.size() / 2);
        for (std::size_t i = 0; i < built.input_rows; ++i) first_index[i] = row_of(built.vertices[i]);
        std::iota(first_index.begin() + static_cast<std::ptrdiff_t>(built.input_rows), first_index.end(),
                  static_cast<index_t>(built.input_rows));
        const index_t faces = number_faces(cdt);
        triangles = triangles_of(cdt, faces);
        neighbors = neighbors_of(cdt, faces);
        edges = edges_of(cdt, faces);
        hull = hull_of(cdt);
        for (const CDT::Edge &e : cdt.finite_edges()) {
            if (!cdt.is_constrained(e)) continue;
            const index_t a = row_of(e.first->vertex(CDT::cw(e.second)));
            const index_t b = row_of(e.first->vertex(CDT::ccw(e.second)));
            constrained.push_back(std::min(a, b));
            constrained.push_back(std::max(a, b));
        }
        computation.done();
    }
    const py::ssize_t row_count = static_cast<py::ssize_t>(first_index.size());
    return py::make_tuple(owned_array(std::move(coordinates), {row_count, 2}), index_rows(std::move(triangles), 3),
                          index_rows(std::move(neighbors), 3), index_rows(std::move(edges), 2),
                          index_rows(std::move(hull), 1), index_rows(std::move(constrained), 2),
                          index_rows(std::move(first_index), 1));
}

// The library's size criteria (a bound on the squared sine of the smallest
// angle, and on the longest edge) and a bound on the area, as the `a` switch
// of Shewchuk's Triangle: a triangle larger than it is as bad as one with an
// edge too long (IMPERATIVELY_BAD), with the ratio of its area to the bound
// as its size. The library splits the triangles of larger size first; here
// a size above 1 is rounded up to a power of two, so that the triangles of
// one class are split in the order they were made (the queue keeps equal
// qualities in that order): the next triangle split is then mostly one just
// made, near the last point inserted, where the triangulation's memory is
// warm. On a domain of 10**5 vertices meshed into 6 * 10**5 points that took
// the refinement from 4.9 s to 2.7 s. Which triangles are bad is unchanged.
class MeshCriteria : public CGAL::Delaunay_mesh_size_criteria_2<CDT> {
    using Base = CGAL::Delaunay_mesh_size_criteria_2<CDT>;

public:
    using Quality = Base::Quality;

    // Delaunay_mesh_criteria_2 is a virtual base, which the most derived
    // class constructs: without it here it would take its default bound.
    MeshCriteria(double shape_bound, double edge_bound, double area_bound)
        : CGAL::Delaunay_mesh_criteria_2<CDT>(shape_bound), Base(shape_bound, edge_bound),
          area_bound_(area_bound) {}

    class Is_bad : public Base::Is_bad {
    public:
        Is_bad(double shape_bound, double edge_bound, double area_bound, const Traits &geom_traits)
            : Base::Is_bad(shape_bound, edge_bound, geom_traits), area_bound_(area_bound) {}

        using Base::Is_bad::operator();

        CGAL::Mesh_2::Face_badness operator()(const Face_handle &fh, Quality &q) const {
            CGAL::Mesh_2::Face_badness badness = Base::Is_bad::operator()(fh, q);
            if (area_bound_ > 0) {
                const double area = this->traits.compute_area_2_object()(
                    fh->vertex(0)->point(), fh->vertex(1)->point(), fh->vertex(2)->point());
                if (area > area_bound_) {
                    q.first = 1;
                    q.second = std::max(q.second, area / area_bound_);
                    badness = CGAL::Mesh_2::IMPERATIVELY_BAD;
                }
            }
            if (q.second > 1) {
                int exponent;
                const double fraction = std::frexp(q.second, &exponent);
                if (fraction != 0.5) q.second = std::ldexp(1.0, exponent);
            }
            return badness;
        }

    private:
        double area_bound_;
    };

    Is_bad is_bad_object() const { return Is_bad(this->bound(), this->size_bound(), area_bound_, this->traits); }

private:
    double area_bound_;
};

}  // namespace
}  // namespace triangulations

// The mesher's bad faces of our triangulation: in a hash table by address,
// in the library's order of quality (triangulations/bad_faces.hpp).
namespace CGAL {
template <class Face_compare, class Reverse_compare>
class Double_map<triangulations::Face_handle, triangulations::MeshCriteria::Quality, Face_compare, Reverse_compare>
    : public triangulations::BadFaceQueue<triangulations::Face_handle, triangulations::MeshCriteria::Quality,
                                          Reverse_compare> {};
}  // namespace CGAL

namespace triangulations {
namespace {

using Mesher = CGAL::Delaunay_mesher_2<CDT, MeshCriteria>;

// Mesher steps between two looks for a signal (each inserts a point or
// drops a queued element).
constexpr std::size_t steps_per_look = 64;

// The rings' vertices, ring r from starts[r] to starts[r + 1] - 1 and its
// last vertex joined to its first, triangulated with the rings as
// constraints; the domain is what the rings bound, by the library's nesting
// rule (triangulations/domain_marking.hpp), less the parts holding a seed
// (the library's seeds: Delaunay_mesher_2::propagate_marks from the face of
// each seed). With refine, the domain is refined into a quality mesh by
// CGAL's Delaunay_mesher_2 under MeshCriteria (bounds of 0 leave the edges
// or the area free). Returns the points (the rings' vertices, then the
// vertices made) and the triangles of the domain, counterclockwise. A ring
// that is not simple (Polygon_2::is_simple) is refused with its index, as
// is a seed that is not finite.
py::tuple triangulate_domain(const Points &rows, const Indices &starts, const Points &seed_rows, bool refine,
                             double shape_bound, double edge_bound, double area_bound) {
    const std::vector<Point> points = read_points(rows, point_operand);
    const std::vector<Point> seeds = read_points(seed_rows, seed_operand);
    std::vector<double> coordinates(rows.data(), rows.data() + 2 * points.size());
    std::vector<index_t> triangles;
    const index_t *start = starts.data();
    const std::size_t ring_count = static_cast<std::size_t>(starts.shape(0)) - 1;
    {
        py::gil_scoped_release free;
        const gmp_memory::Computation computation;
        loops::Interruptions interruptions(false);
        for (std::size_t r = 0; r < ring_count; ++r) {
            const CGAL::Polygon_2<Epick> ring(points.begin() + start[r], points.begin() + start[r + 1]);
            if (!ring.is_simple())
                throw rows::BadRow{{ring_operand, "not simple (its edges cross, touch or overlap, or it repeats a "
                                                  "vertex)"},
                                   static_cast<loops::index_t>(r)};
            interruptions.look();
        }
        std::vector<index_t> constraints;
        constraints.reserve(2 * points.size());
        for (std::size_t r = 0; r < ring_count; ++r) {
            for (index_t i = start[r]; i < start[r + 1]; ++i) {
                constraints.push_back(i);
                constraints.push_back(i + 1 < start[r + 1] ? i + 1 : start[r]);
            }
        }
        Built built;
        build(built, points, constraints.data(), constraints.size() / 2, interruptions);
        CDT &cdt = built.cdt;
        if (cdt.dimension() == 2) {
            mark_domain(cdt);
            for (const Point &seed : seeds) Mesher::propagate_marks(cdt.locate(seed), false);
            if (refine) {
                Mesher mesher(cdt, MeshCriteria(shape_bound, edge_bound, area_bound));
                mesher.init(true);
                for (std::size_t step = 1; mesher.try_one_step_refine_mesh(); ++step)
                    if (step % steps_per_look == 0) interruptions.look();
            }
        }
        number_vertices(built, coordinates);
        if (cdt.dimension() == 2) {
            for (const Face_handle f : cdt.finite_face_handles()) {
                if (!f->is_in_domain()) continue;
                for (int i = 0; i < 3; ++i) triangles.push_back(row_of(f->vertex(i)));
            }
        }
        computation.done();
    }
    const py::ssize_t row_count = static_cast<py::ssize_t>(coordinates.size() / 2);
    return py::make_tuple(owned_array(std::move(coordinates), {row_count, 2}), index_rows(std::move(triangles), 3));
}

}  // namespace
}  // namespace triangulations

void register_constrained(pybind11::module_ &m) {
    namespace py = pybind11;
    m.def("constrained_delaunay", &triangulations::constrained_delaunay, py::arg("points"), py::arg("constraints"));
    m.def("triangulate_domain", &triangulations::triangulate_domain, py::arg("points"), py::arg("ring_starts"),
          py::arg("seeds"), py::arg("refine"), py::arg("shape_bound"), py::arg("edge_bound"), py::arg("area_bound"));
}
