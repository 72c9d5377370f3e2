// Entry point of tarvelo_core. Generated signatures are built as each
// attribute is registered, so this order is visible to users: a class named
// before its own registration shows without the module prefix.
#include "module/registry.hpp"

PYBIND11_MODULE(tarvelo_core, m) {
    m.doc() = "CGAL Python bindings \u2014 call CGAL C++ functions from Python";
    register_squared_distance(m);
    register_Point2(m);
    register_Vector2(m);
    register_OrientationResult(m);
    register_orientation(m);
    register_Bbox2(m);
    register_Direction2(m);
    register_Line2(m);
    register_Segment2(m);
    register_Ray2(m);
    register_Triangle2(m);
    register_Circle2(m);
    register_IsoRectangle2(m);
    register_WeightedPoint2(m);
    register_AffTransformation2(m);
}
