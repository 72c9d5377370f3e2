// The benchmark's yardstick: the operations it measures bound in the plainest
// pybind11 way, a struct of doubles per class and a lambda per operation,
// with the same signatures as tarvelo_core (parameter kinds and names, the
// overload chains in the same order, so that dispatch does the same tries)
// and the same arithmetic in the same order. What is left is the cost of the
// binding layer itself. Transformations are plain general matrices held by
// value: the benchmark only composes and applies general matrices.
#include <pybind11/pybind11.h>

#include <cfenv>
#include <cmath>
#include <string>

namespace py = pybind11;

// Types named with as many letters as tarvelo_core's: the binding layer looks
// a type up by hashing and comparing its C++ name, and its registry, shared
// between modules, refuses a second type of the same name.
struct PointB {
    double x, y;
};
struct VectorB {
    double x, y;
};
struct DirectionB {
    double dx, dy;
};
// Holds the sign from orient: 1 for a left turn, -1 for a right turn, 0 when neither product is
// the larger.
struct OrientationOutput {
    int value;
};
// The default constructor fills this with an inverted box, both minima at infinity and both maxima
// at minus infinity.
struct BboxB {
    double xmin, ymin, xmax, ymax;
};
// Coefficients of a*x + b*y + c = 0. The constructors that take points, a direction or a vector
// orient them so that the expression is positive to the left of the direction of travel.
struct LineB {
    double a, b, c;
};
struct SegmentB {
    PointB source, target;
};
struct RayB {
    PointB source, second;
};
struct TriangleB {
    PointB v0, v1, v2;
};
// Keeps the radius squared, so only outward_box needs a square root. The constructors that take an
// orientation store 1 or -1; circumcircle stores the sign it computes.
struct CircleB {
    PointB center;
    double squared_radius;
    int orientation;
};
// The upper two rows of a 3x3 matrix whose last row is taken as 0, 0, 1; m02 and m12 are the
// translation.
struct AffTransformationB {
    double m00, m01, m02, m10, m11, m12;
};

namespace {


// Compares the two products of the cross product instead of subtracting them. For (0,0), (1,0),
// (0,1), u is 0 and w is 1, so the result is 1.
int orient(const PointB &p, const PointB &q, const PointB &r) {
    const double u = (r.x - p.x) * (q.y - p.y);
    const double w = (r.y - p.y) * (q.x - p.x);
    return u > w ? -1 : (w > u ? 1 : 0);
}

// Expects the three points to be collinear, and counts both ends as between. The first coordinate
// in which a and p differ decides, so y matters only when their x are equal; if p equals a the
// answer is true.
bool between(const PointB &a, const PointB &p, const PointB &b) {
    if (a.x < p.x) return !(b.x < p.x);
    if (p.x < a.x) return !(p.x < b.x);
    if (a.y < p.y) return !(b.y < p.y);
    if (p.y < a.y) return !(p.y < b.y);
    return true;
}

// Horizontal and vertical lines get coefficients of 0 and 1 or -1, whatever the distance between
// the points; other lines keep the raw differences. Through (1,2) and (3,5) it gives a = -3, b =
// 2, c = 3 - 4 = -1.
LineB line_through(const PointB &p, const PointB &q) {
    if (p.y == q.y) {
        if (q.x > p.x) return {0.0, 1.0, -p.y};
        // Two equal points give the all-zero line rather than an error.
        if (q.x == p.x) return {0.0, 0.0, 0.0};
        return {0.0, -1.0, p.y};
    }
    if (q.x == p.x) {
        if (q.y > p.y) return {-1.0, 0.0, p.x};
        return {1.0, 0.0, -p.x};
    }
    const double a = p.y - q.y, b = q.x - p.x;
    return {a, b, (-p.x) * a - p.y * b};
}

// Axis directions have fixed places: (0,1) is in 1, (-1,0) in 2 and (0,-1) in 4. Each quadrant
// therefore spans less than a half turn, which the cross product in angle_less relies on.
int quadrant(const DirectionB &d) {
    if (d.dx >= 0) return d.dy >= 0 ? 1 : 4;
    return d.dy >= 0 ? 2 : 3;
}

// Orders directions by counterclockwise angle from the positive x axis, whatever their lengths.
// Within a quadrant the cross product decides: (2,1) comes before (1,2) because 1*1 < 2*2, while
// (1,1) and (2,2) give 2 < 2, so neither is less.
bool angle_less(const DirectionB &d1, const DirectionB &d2) {
    const int q1 = quadrant(d1), q2 = quadrant(d2);
    if (q1 != q2) return q1 < q2;
    return d1.dy * d2.dx < d1.dx * d2.dy;
}

// Zero counts as positive, so the result is 1 or -1 and nothing else.
int orientation_from_int(int orientation) { return orientation < 0 ? -1 : 1; }

// Solves for the centre relative to p, then shifts it back. It divides by twice the determinant,
// so the points must not be collinear. For (0,0), (2,0), (0,2), den is 8, the centre is (8/8, 8/8)
// = (1,1) and the squared radius is 2.
CircleB circumcircle(const PointB &p, const PointB &q, const PointB &r) {
    const double qx = q.x - p.x, qy = q.y - p.y, rx = r.x - p.x, ry = r.y - p.y;
    const int o = rx * qy > ry * qx ? -1 : (ry * qx > rx * qy ? 1 : 0);
    const double det = qx * ry - rx * qy, den = det + det;
    const double rr = rx * rx + ry * ry, qq = qx * qx + qy * qy;
    const double cx = p.x + (ry * qq - qy * rr) / den;
    const double cy = p.y + (-(rx * qq - qx * rr)) / den;
    return {{cx, cy}, (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy), o};
}

// Each operation in its rounding mode; volatile keeps it after the switch.
BboxB outward_box(const CircleB &c) {
    // The rounding mode belongs to the whole thread, so it is saved here and put back before
    // returning; otherwise later arithmetic in the interpreter would round differently.
    const int caller_mode = std::fegetround();
    std::fesetround(FE_UPWARD);
    volatile double r2 = c.squared_radius;
    // Rounding the root up makes the radius no smaller than the true one, which pushes both the
    // lower and the upper bounds outward.
    volatile double s = std::sqrt(r2);
    volatile double cx = c.center.x, cy = c.center.y;
    std::fesetround(FE_DOWNWARD);
    volatile double xmin = cx - s, ymin = cy - s;
    std::fesetround(FE_UPWARD);
    volatile double xmax = cx + s, ymax = cy + s;
    std::fesetround(caller_mode);
    return {xmin, ymin, xmax, ymax};
}

AffTransformationB matrix(double m00, double m01, double m02, double m10, double m11, double m12) {
    return {m00, m01, m02, m10, m11, m12};
}

// Treats p as a column vector with an implied third coordinate of 1, which is what brings in m02
// and m12.
PointB image(const AffTransformationB &t, const PointB &p) {
    return {t.m00 * p.x + t.m01 * p.y + t.m02, t.m10 * p.x + t.m11 * p.y + t.m12};
}

}  // namespace

// In a chain of overloads pybind11 first tries each one without implicit conversions, in order of
// definition, and then again with them. Moving a py::init therefore changes the work done per
// call.
PYBIND11_MODULE(tarvelo_baseline, m) {
    py::class_<PointB>(m, "Point2")
        .def(py::init([](double x, double y) { return PointB{x, y}; }))
        .def_property_readonly("x", [](const PointB &p) { return p.x; })
        .def_property_readonly("y", [](const PointB &p) { return p.y; })
        .def("__sub__", [](const PointB &p, const PointB &q) { return VectorB{p.x - q.x, p.y - q.y}; })
        .def(
            "transform", [](const PointB &p, const AffTransformationB &t) { return image(t, p); },
            py::arg("t"));

    py::class_<VectorB>(m, "Vector2")
        .def(py::init([](double x, double y) { return VectorB{x, y}; }))
        .def_property_readonly("x", [](const VectorB &v) { return v.x; })
        .def_property_readonly("y", [](const VectorB &v) { return v.y; })
        .def("__mul__", [](const VectorB &v, double s) { return VectorB{v.x * s, v.y * s}; });

    // Has no py::init, so Python code cannot construct one and gets its instances from
    // orientation().
    py::class_<OrientationOutput>(m, "OrientationResult")
        .def_property_readonly("value", [](const OrientationOutput &o) { return o.value; });
    m.def(
        "orientation",
        [](const PointB &p1, const PointB &p2, const PointB &p3) { return OrientationOutput{orient(p1, p2, p3)}; },
        "Returns orientation of three Point2 objects", py::arg("p1"), py::arg("p2"), py::arg("p3"));

    py::class_<BboxB>(m, "Bbox2")
        .def(py::init([] { return BboxB{INFINITY, INFINITY, -INFINITY, -INFINITY}; }))
        .def(py::init([](double xmin, double ymin, double xmax, double ymax) {
                 return BboxB{xmin, ymin, xmax, ymax};
             }),
             py::arg("xmin"), py::arg("ymin"), py::arg("xmax"), py::arg("ymax"))
        .def_property_readonly("xmin", [](const BboxB &b) { return b.xmin; })
        .def_property_readonly("ymin", [](const BboxB &b) { return b.ymin; })
        .def_property_readonly("xmax", [](const BboxB &b) { return b.xmax; })
        .def_property_readonly("ymax", [](const BboxB &b) { return b.ymax; })
        .def("__add__", [](const BboxB &a, const BboxB &b) {
            // The default box is the neutral element: added to (1, 2, 3, 4) it gives (1, 2, 3, 4),
            // since every finite bound beats its infinity. On a tie the value of a is kept.
            return BboxB{b.xmin < a.xmin ? b.xmin : a.xmin, b.ymin < a.ymin ? b.ymin : a.ymin,
                         b.xmax > a.xmax ? b.xmax : a.xmax, b.ymax > a.ymax ? b.ymax : a.ymax};
        });

    // Components are stored without normalising, as angle_less needs only their signs and
    // products.
    py::class_<DirectionB>(m, "Direction2")
        .def(py::init([](double x, double y) { return DirectionB{x, y}; }), py::arg("x"), py::arg("y"))
        .def(py::init([](const VectorB &v) { return DirectionB{v.x, v.y}; }), py::arg("v"))
        .def(py::init([](const SegmentB &s) {
                 return DirectionB{s.target.x - s.source.x, s.target.y - s.source.y};
             }),
             py::arg("s"))
        .def(py::init([](const RayB &r) { return DirectionB{r.second.x - r.source.x, r.second.y - r.source.y}; }),
             py::arg("r"))
        .def("__lt__", [](const DirectionB &a, const DirectionB &b) { return angle_less(a, b); });

    // The point with direction or vector forms skip the axis cases of line_through: direction
    // (2,0) gives b = 2, where two points on the same line give b = 1. Point (1,2) with direction
    // (2,3) gives (-3, 2, -1), as the points (1,2) and (3,5) do.
    py::class_<LineB>(m, "Line2")
        .def(py::init([](double a, double b, double c) { return LineB{a, b, c}; }), py::arg("a"), py::arg("b"),
             py::arg("c"))
        .def(py::init([](const PointB &p, const PointB &q) { return line_through(p, q); }), py::arg("p"),
             py::arg("q"))
        .def(py::init([](const PointB &p, const DirectionB &d) { return LineB{-d.dy, d.dx, p.x * d.dy - p.y * d.dx}; }),
             py::arg("p"), py::arg("d"))
        .def(py::init([](const PointB &p, const VectorB &v) { return LineB{-v.y, v.x, p.x * v.y - p.y * v.x}; }),
             py::arg("p"), py::arg("v"))
        .def(py::init([](const SegmentB &s) { return line_through(s.source, s.target); }), py::arg("s"))
        .def(py::init([](const RayB &r) { return line_through(r.source, r.second); }), py::arg("r"))
        .def_property_readonly("a", [](const LineB &l) { return l.a; })
        .def_property_readonly("b", [](const LineB &l) { return l.b; })
        .def_property_readonly("c", [](const LineB &l) { return l.c; })
        .def("__repr__", [](const LineB &l) {
            // std::to_string prints six decimals, so small coefficients show as zero and the text
            // does not round-trip.
            return "Line2(a=" + std::to_string(l.a) + ", b=" + std::to_string(l.b) + ", c=" + std::to_string(l.c) +
                   ")";
        });

    py::class_<SegmentB>(m, "Segment2")
        .def(py::init([](const PointB &p, const PointB &q) { return SegmentB{p, q}; }))
        .def("has_on", [](const SegmentB &s, const PointB &p) {
            const PointB &a = s.source, &b = s.target;
            const double u = (b.x - a.x) * (p.y - a.y);
            const double w = (b.y - a.y) * (p.x - a.x);
            // Unequal products mean p is off the supporting line. This test has to come first
            // because between assumes collinear points; for the segment (0,0) to (2,2), the point
            // (3,3) passes here with 6 and 6 and is rejected by between.
            if (u < w || w < u) return false;
            return between(a, p, b);
        });

    py::class_<RayB>(m, "Ray2").def(py::init([](const PointB &p, const PointB &q) { return RayB{p, q}; }),
                                    py::arg("p"), py::arg("q"));

    py::class_<TriangleB>(m, "Triangle2")
        .def(py::init([](const PointB &p, const PointB &q, const PointB &r) { return TriangleB{p, q, r}; }),
             py::arg("p"), py::arg("q"), py::arg("r"))
        .def(
            "bounded_side",
            [](const TriangleB &t, const PointB &p) {
                const int o1 = orient(t.v0, t.v1, p), o2 = orient(t.v1, t.v2, p), o3 = orient(t.v2, t.v0, p);
                // Comparing the signs with each other, not with 1, makes the answer the same for
                // clockwise and counterclockwise triangles.
                if (o2 == o1 && o3 == o1) return 1;
                // A zero sign only puts p on the line of an edge, so between must confirm it lies
                // on the edge itself. With (0,0), (2,0), (0,2), the point (1,0) gives 0, but (3,0)
                // also has o1 = 0 and ends as -1.
                if ((o1 == 0 && between(t.v0, p, t.v1)) || (o2 == 0 && between(t.v1, p, t.v2)) ||
                    (o3 == 0 && between(t.v2, p, t.v0)))
                    return 0;
                return -1;
            },
            py::arg("p"));

    py::class_<CircleB>(m, "Circle2")
        .def(py::init([](const PointB &center, double squared_radius, int orientation) {
                 return CircleB{center, squared_radius, orientation_from_int(orientation)};
             }),
             py::arg("center"), py::arg("squared_radius"), py::arg("orientation") = 1)
        .def(py::init([](const PointB &p, const PointB &q, const PointB &r) { return circumcircle(p, q, r); }),
             py::arg("p"), py::arg("q"), py::arg("r"))
        .def(py::init([](const PointB &p, const PointB &q, int orientation) {
                 // Equal points give a circle of radius zero centred exactly on p, without
                 // computing a midpoint.
                 if (p.x == q.x && p.y == q.y) return CircleB{p, 0.0, orientation_from_int(orientation)};
                 // The two points are the ends of a diameter: (0,0) and (4,0) give centre (2,0)
                 // and squared radius 4.
                 const double cx = (p.x + q.x) * 0.5, cy = (p.y + q.y) * 0.5;
                 return CircleB{
                     {cx, cy}, (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy), orientation_from_int(orientation)};
             }),
             py::arg("p"), py::arg("q"), py::arg("orientation") = 1)
        .def(py::init([](const PointB &center, int orientation) {
                 return CircleB{center, 0.0, orientation_from_int(orientation)};
             }),
             py::arg("center"), py::arg("orientation") = 1)
        .def("bbox", [](const CircleB &c) { return outward_box(c); });

    py::class_<AffTransformationB>(m, "AffTransformation2")
        .def(py::init([] { return matrix(1.0, 0.0, 0.0, 0.0, 1.0, 0.0); }))
        .def(py::init([](const VectorB &v) { return matrix(1.0, 0.0, v.x, 0.0, 1.0, v.y); }), py::arg("v"))
        .def(py::init([](double s) { return matrix(s, 0.0, 0.0, 0.0, s, 0.0); }), py::arg("s"))
        .def(py::init([](const LineB &l) {
                 // Reflection across the line: sigma and kappa are the sine and cosine of twice
                 // its angle. a and b must not both be zero, since d divides. For x = 1, that is
                 // (1, 0, -1), kappa is -1 and m02 is 1 + 1 = 2, so the origin goes to (2,0).
                 const double d = l.a * l.a + l.b * l.b;
                 const double sigma = (-2.0 * l.a) * l.b / d, kappa = 2.0 * (l.b * l.b / d) - 1.0;
                 // Picks a point on the line where it crosses an axis, dividing by a coefficient
                 // that is not zero.
                 const double qx = l.a != 0.0 ? -l.c / l.a : -0.0, qy = l.a != 0.0 ? -0.0 : -l.c / l.b;
                 // The translation is q minus the linear part applied to q, which keeps q, and
                 // with it the line, fixed.
                 return matrix(kappa, sigma, qx - kappa * qx - sigma * qy, sigma, -kappa,
                               qy - sigma * qx + kappa * qy);
             }),
             py::arg("l"))
        .def(py::init([](double sine, double cosine) { return matrix(cosine, -sine, 0.0, sine, cosine, 0.0); }),
             py::arg("sine"), py::arg("cosine"))
        .def(py::init([](double m00, double m01, double m02, double m10, double m11, double m12) {
                 return matrix(m00, m01, m02, m10, m11, m12);
             }),
             py::arg("m00"), py::arg("m01"), py::arg("m02"), py::arg("m10"), py::arg("m11"), py::arg("m12"))
        .def(py::init([](double m00, double m01, double m10, double m11) {
                 // The linear part alone; the argument count tells it apart from the six-number
                 // form.
                 return matrix(m00, m01, 0.0, m10, m11, 0.0);
             }),
             py::arg("m00"), py::arg("m01"), py::arg("m10"), py::arg("m11"))
        .def("__call__", [](const AffTransformationB &t, const PointB &p) { return image(t, p); }, py::arg("p"))
        .def("__mul__", [](const AffTransformationB &a, const AffTransformationB &b) {
            // The product applies b first and then a. Scaling by 2 times a translation by (3,4)
            // has translation (6,8), so (1,1) goes to (8,10).
            return matrix(a.m00 * b.m00 + a.m01 * b.m10, a.m00 * b.m01 + a.m01 * b.m11,
                          a.m00 * b.m02 + a.m01 * b.m12 + a.m02, a.m10 * b.m00 + a.m11 * b.m10,
                          a.m10 * b.m01 + a.m11 * b.m11, a.m10 * b.m02 + a.m11 * b.m12 + a.m12);
        });
}
