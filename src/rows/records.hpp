// Each kernel class as a row of doubles, the kernel's own representation in
// the order of its fields: what tarvelo.to_array writes and what the object
// conversions read. A class's row and the object built from it hold the same
// numbers bit for bit, so a round trip changes nothing.
#pragma once

#include "adapter/wrappers.hpp"
#include "rows/loops.hpp"
#include "rules/circle_rules.hpp"

template <class T>
struct row_record;

template <>
struct row_record<Point2> {
    static constexpr loops::Layout layout = loops::point;
    static void write(const Point2 &p, double *row) {
        row[0] = p.value.x();
        row[1] = p.value.y();
    }
    static Point2 read(const double *row) { return Point2{{row[0], row[1]}}; }
};

template <>
struct row_record<Vector2> {
    static constexpr loops::Layout layout = loops::point;
    static void write(const Vector2 &v, double *row) {
        row[0] = v.value.x();
        row[1] = v.value.y();
    }
    static Vector2 read(const double *row) { return Vector2{{row[0], row[1]}}; }
};

template <>
struct row_record<Direction2> {
    static constexpr loops::Layout layout = loops::point;
    static void write(const Direction2 &d, double *row) {
        row[0] = d.value.dx();
        row[1] = d.value.dy();
    }
    static Direction2 read(const double *row) { return Direction2{{row[0], row[1]}}; }
};

// (a, b, c) of a·x + b·y + c = 0.
template <>
struct row_record<Line2> {
    static constexpr loops::Layout layout = loops::line;
    static void write(const Line2 &l, double *row) {
        row[0] = l.value.a();
        row[1] = l.value.b();
        row[2] = l.value.c();
    }
    static Line2 read(const double *row) { return Line2{{row[0], row[1], row[2]}}; }
};

// (source, target).
template <>
struct row_record<Segment2> {
    static constexpr loops::Layout layout = loops::segment;
    static void write(const Segment2 &s, double *row) {
        row[0] = s.value.source().x();
        row[1] = s.value.source().y();
        row[2] = s.value.target().x();
        row[3] = s.value.target().y();
    }
    static Segment2 read(const double *row) { return Segment2{{Kernel::Point_2(row[0], row[1]), Kernel::Point_2(row[2], row[3])}}; }
};

// (source, second point), the two points a ray keeps.
template <>
struct row_record<Ray2> {
    static constexpr loops::Layout layout = loops::segment;
    static void write(const Ray2 &r, double *row) {
        row[0] = r.value.source().x();
        row[1] = r.value.source().y();
        row[2] = r.value.second_point().x();
        row[3] = r.value.second_point().y();
    }
    static Ray2 read(const double *row) { return Ray2{{Kernel::Point_2(row[0], row[1]), Kernel::Point_2(row[2], row[3])}}; }
};

template <>
struct row_record<Triangle2> {
    static constexpr loops::Layout layout = loops::triangle;
    static void write(const Triangle2 &t, double *row) {
        for (int i = 0; i < 3; ++i) {
            row[2 * i] = t.value.vertex(i).x();
            row[2 * i + 1] = t.value.vertex(i).y();
        }
    }
    static Triangle2 read(const double *row) {
        return Triangle2{{{row[0], row[1]}, {row[2], row[3]}, {row[4], row[5]}}};
    }
};

// (cx, cy, squared radius, orientation): the orientation as -1.0, 0.0 or 1.0
// (0 for the circumcircle of collinear points); read back by its sign, NaN
// counting as 0.
template <>
struct row_record<Circle2> {
    static constexpr loops::Layout layout = loops::circle;
    static void write(const Circle2 &c, double *row) {
        row[0] = c.value.center().x();
        row[1] = c.value.center().y();
        row[2] = c.value.squared_radius();
        row[3] = static_cast<double>(static_cast<int>(c.value.orientation()));
    }
    static Circle2 read(const double *row) {
        return Circle2{{{row[0], row[1]}, row[2], circle_orientation_from_row(row[3])}};
    }
};

// (xmin, ymin, xmax, ymax): the two stored corners, taken as they are, so a
// row whose minimum exceeds its maximum is an inverted rectangle like the
// one IsoRectangle2(left, right, bottom, top) builds.
template <>
struct row_record<IsoRectangle2> {
    static constexpr loops::Layout layout = loops::box;
    static void write(const IsoRectangle2 &r, double *row) {
        row[0] = r.value.xmin();
        row[1] = r.value.ymin();
        row[2] = r.value.xmax();
        row[3] = r.value.ymax();
    }
    static IsoRectangle2 read(const double *row) {
        return IsoRectangle2{{{row[0], row[1]}, {row[2], row[3]}, 0}};
    }
};

template <>
struct row_record<Bbox2> {
    static constexpr loops::Layout layout = loops::box;
    static void write(const Bbox2 &b, double *row) {
        row[0] = b.value.xmin();
        row[1] = b.value.ymin();
        row[2] = b.value.xmax();
        row[3] = b.value.ymax();
    }
    static Bbox2 read(const double *row) { return Bbox2{{row[0], row[1], row[2], row[3]}}; }
};

// (x, y, weight).
template <>
struct row_record<WeightedPoint2> {
    static constexpr loops::Layout layout = loops::weighted_point;
    static void write(const WeightedPoint2 &w, double *row) {
        row[0] = w.value.point().x();
        row[1] = w.value.point().y();
        row[2] = w.value.weight();
    }
    static WeightedPoint2 read(const double *row) { return WeightedPoint2{{{row[0], row[1]}, row[2]}}; }
};
