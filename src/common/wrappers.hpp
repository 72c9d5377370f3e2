// The value types behind the Python classes. Each holds exactly one kernel
// object and carries the name of its Python class, in the global namespace, so
// that a signature naming a class not yet registered shows that bare name.
#pragma once

#include <CGAL/Bbox_2.h>
#include <CGAL/Simple_cartesian.h>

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

struct AffTransformation2 {
    Kernel::Aff_transformation_2 value;
};
