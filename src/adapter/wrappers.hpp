// The value types behind the Python classes. Each holds exactly one kernel
// object and carries the name of its Python class, in the global namespace, so
// that a signature naming a class not yet registered shows that bare name.
#pragma once

#include <CGAL/Bbox_2.h>
#include <CGAL/Simple_cartesian.h>
#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>

using Kernel = CGAL::Simple_cartesian<double>;

struct Point2 {
    Kernel::Point_2 value;
};

struct Vector2 {
    Kernel::Vector_2 value;
};

struct OrientationResult {
    CGAL::Orientation value;
};

struct Bbox2 {
    CGAL::Bbox_2 value;
};

struct Direction2 {
    Kernel::Direction_2 value;
};

struct Line2 {
    Kernel::Line_2 value;
};

struct Segment2 {
    Kernel::Segment_2 value;
};

struct Ray2 {
    Kernel::Ray_2 value;
};

struct Triangle2 {
    Kernel::Triangle_2 value;
};

struct Circle2 {
    Kernel::Circle_2 value;
};

struct IsoRectangle2 {
    Kernel::Iso_rectangle_2 value;
};

struct WeightedPoint2 {
    Kernel::Weighted_point_2 value;
};

// An affine map of the plane: the matrix
//     m[0][0]  m[0][1]  m[0][2]
//     m[1][0]  m[1][1]  m[1][2]
//        0        0        1
// acting on (x, y, 1), with the kind it was built as. The kind decides how
// points, vectors and directions are mapped and which entries are constants
// rather than numbers (rules/affine.hpp). A reflection also keeps the point
// of its line from which its point image is computed. Never changed once
// built; the count is a plain integer since copies come and go under the GIL.
struct AffineMap : boost::intrusive_ref_counter<AffineMap, boost::thread_unsafe_counter> {
    enum class Kind { general, translation, scaling, rotation, reflection };

    AffineMap(Kind k, double m00, double m01, double m02, double m10, double m11, double m12,
              double x = 0.0, double y = 0.0)
        : kind(k), m{{m00, m01, m02}, {m10, m11, m12}}, qx(x), qy(y) {}

    Kind kind;
    double m[2][3];
    double qx, qy;

    // What a kind keeps in the matrix, by name: a scaling's factor, a
    // rotation's cosine and sine, a reflection's kappa = cos 2φ and
    // sigma = sin 2φ, a translation's vector.
    double factor() const { return m[0][0]; }
    double cosine() const { return m[0][0]; }
    double sine() const { return m[1][0]; }
    double kappa() const { return m[0][0]; }
    double sigma() const { return m[1][0]; }
    double tx() const { return m[0][2]; }
    double ty() const { return m[1][2]; }
};

// A handle to a shared affine map: copies share the map.
struct AffTransformation2 {
    boost::intrusive_ptr<const AffineMap> map;
};
