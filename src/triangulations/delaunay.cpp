// The point triangulations of tarvelo._triangulations: CGAL's
// Delaunay_triangulation_2 of points and Regular_triangulation_2 of weighted
// points over the exact-predicates kernel, for tarvelo.Delaunay and
// tarvelo.RegularTriangulation, which check the arguments first. What the
// two share is point_triangulation.hpp; each kind here says what its rows
// are.
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Regular_triangulation_2.h>
#include <CGAL/Regular_triangulation_face_base_2.h>
#include <CGAL/Regular_triangulation_vertex_base_2.h>
#include <CGAL/Triangulation_data_structure_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "adapter/type_record.hpp"
#include "triangulations/lattice_traits.hpp"
#include "triangulations/point_triangulation.hpp"
#include "triangulations/registry.hpp"

namespace {

namespace py = pybind11;
using namespace triangulations;

// Points (x, y): every point has a vertex, duplicates share the first one's.
// Points of a small lattice (an integer grid) are inserted with the plain
// predicates that are exact for them (lattice_traits.hpp).
struct DelaunayKind {
    using Vb = CGAL::Triangulation_vertex_base_with_info_2<index_t, LatticeTraits>;
    using Fb = CGAL::Triangulation_face_base_with_info_2<index_t, LatticeTraits>;
    using Tr = CGAL::Delaunay_triangulation_2<LatticeTraits, CGAL::Triangulation_data_structure_2<Vb, Fb>>;
    using Site = Point;
    static constexpr int width = 2;
    // CGAL finds a duplicate point itself: its insert gives back the vertex.
    static constexpr bool dedupes_rows = false;
    struct Duplicates {};

    static const Point &position(const Site &p) { return p; }
    static const Site &query_site(const Point &q) { return q; }
    static bool hidden(const Tr::Vertex_handle &) { return false; }
    static std::array<double, 3> weighted(const Site &p) { return {p.x(), p.y(), 0.0}; }
    // The Voronoi vertex of a face, exact; and whether a neighbour has the
    // same one (the four points cocircular, not perturbed).
    static RationalPoint dual(const Tr::Face_handle &f) {
        const auto point = [&](int i) { return RationalPoint(f->vertex(i)->point().x(), f->vertex(i)->point().y()); };
        return Rational().construct_circumcenter_2_object()(point(0), point(1), point(2));
    }
    static bool same_dual(const Tr &tr, const Tr::Face_handle &f, const Tr::Face_handle &g) {
        return tr.side_of_oriented_circle(f, g->vertex(g->index(f))->point(), false) == CGAL::ON_ORIENTED_BOUNDARY;
    }
    static double *write(const Site &p, double *out) {
        out[0] = p.x();
        out[1] = p.y();
        return out + 2;
    }
};

// Weighted points (x, y, weight): a point whose power circle lies within
// the others' (CGAL's power test) has no vertex: it is hidden.
struct RegularKind {
    using Vb = CGAL::Triangulation_vertex_base_with_info_2<index_t, Epick, CGAL::Regular_triangulation_vertex_base_2<Epick>>;
    using Fb = CGAL::Triangulation_face_base_with_info_2<index_t, Epick, CGAL::Regular_triangulation_face_base_2<Epick>>;
    using Tr = CGAL::Regular_triangulation_2<Epick, CGAL::Triangulation_data_structure_2<Vb, Fb>>;
    using Site = Epick::Weighted_point_2;
    static constexpr int width = 3;
    // CGAL hides a second copy of a weighted point when the first is itself
    // hidden, so duplicate rows are found here, by their values (0.0 and
    // -0.0 the same, as the kernel compares them), before insertion.
    static constexpr bool dedupes_rows = true;

    struct Duplicates {
        struct Hash {
            std::size_t operator()(const std::array<double, 3> &v) const {
                std::size_t h = 0;
                for (double d : v) h = h * 1000003u ^ std::hash<double>()(d + 0.0);
                return h;
            }
        };
        std::unordered_map<std::array<double, 3>, index_t, Hash> first;
        index_t first_of(const std::vector<Site> &sites, std::size_t i) {
            return first.try_emplace(weighted(sites[i]), static_cast<index_t>(i)).first->second;
        }
    };

    static const Point &position(const Site &p) { return p.point(); }
    static Site query_site(const Point &q) { return Site(q); }
    static bool hidden(const Tr::Vertex_handle &v) { return v->is_hidden(); }
    static std::array<double, 3> weighted(const Site &p) { return {p.x(), p.y(), p.weight()}; }
    // The power diagram's vertex of a face (its weighted circumcentre),
    // exact; and whether a neighbour has the same one (not perturbed).
    static RationalPoint dual(const Tr::Face_handle &f) {
        const auto point = [&](int i) {
            const Site &p = f->vertex(i)->point();
            return Rational::Weighted_point_2(RationalPoint(p.x(), p.y()), p.weight());
        };
        return Rational().construct_weighted_circumcenter_2_object()(point(0), point(1), point(2));
    }
    static bool same_dual(const Tr &tr, const Tr::Face_handle &f, const Tr::Face_handle &g) {
        return tr.power_test(f, g->vertex(g->index(f))->point(), false) == CGAL::ON_ORIENTED_BOUNDARY;
    }
    static double *write(const Site &p, double *out) {
        out[0] = p.x();
        out[1] = p.y();
        out[2] = p.weight();
        return out + 3;
    }
};

using Delaunay = PointTriangulation<DelaunayKind>;
using Regular = PointTriangulation<RegularKind>;

std::vector<Point> points_of(const py::array &rows) { return read_points(rows, 1); }

std::vector<Epick::Weighted_point_2> weighted_points_of(const py::array &rows) {
    return read_rows<WeightedPoint2, Epick::Weighted_point_2>(
        rows, 1, [](const double *row) { return Epick::Weighted_point_2(Point(row[0], row[1]), row[2]); });
}

// A class of the module, its objects made as the core classes' are
// (adapter/type_record.hpp), so that running out of memory at any step is a
// MemoryError, as tarvelo._polygons makes its polygons.
template <class T>
py::class_<T> value_class(py::module_ &m, const char *name) {
    py::class_<T> cls(m, name, py::module_local(), py::custom_type_setup([](PyHeapTypeObject *type) {
                          type->ht_type.tp_new = new_value_object;
                      }));
    registration<T>::info = py::detail::get_type_info(typeid(T));
    const_cast<py::detail::type_info *>(registration<T>::info)->init_instance = init_instance<T>;
    return cls;
}

template <class T>
void common_methods(py::class_<T> &cls) {
    cls.def("__len__", &T::size)
        .def("rows", &T::rows)
        .def("triangles", &T::triangles)
        .def("neighbors", &T::neighbors)
        .def("edges", &T::edges)
        .def("hull", &T::hull)
        .def("first_index", &T::first_index)
        .def("hidden", &T::hidden)
        .def("locate", &T::locate, py::arg("queries"), py::arg("lead_ndim"))
        .def("cells", &T::cells, py::arg("xmin"), py::arg("ymin"), py::arg("xmax"), py::arg("ymax"))
        .def("__reduce_ex__", [](const T &, int) -> py::object {
            throw py::type_error("cannot pickle the native triangulation; pickle the tarvelo object that holds it");
        });
}

}  // namespace

void register_point_triangulations(py::module_ &m) {
    auto delaunay = value_class<Delaunay>(m, "Delaunay");
    delaunay.def(value_init([](const py::array &rows) { return Delaunay(points_of(rows)); }), py::arg("points"))
        .def("nearest", &Delaunay::nearest, py::arg("queries"), py::arg("lead_ndim"))
        .def("insert", [](Delaunay &d, const py::array &rows) { d.insert(points_of(rows)); }, py::arg("points"));
    common_methods(delaunay);
    auto regular = value_class<Regular>(m, "RegularTriangulation");
    regular.def(value_init([](const py::array &rows) { return Regular(weighted_points_of(rows)); }),
                py::arg("weighted_points"));
    common_methods(regular);
}
