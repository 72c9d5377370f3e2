// Affine maps of the plane (the AffineMap of adapter/wrappers.hpp): building
// each kind, its images of points, vectors, directions and lines and of the
// shapes made of points, products, inverses, parity and matrix entries.
//
// Each kind keeps its own numbers and applies them with its own formula: a
// translation only adds, a scaling only multiplies, so no 0·x term turns an
// infinite coordinate into NaN or a -0.0 into +0.0. For the same reason the
// entries a kind holds as constant zeros (listed in constant_zero) are never
// multiplied in a product.
//
// Written out rather than CGAL's Aff_transformation_2 because the map is the
// module's own AffineMap (its kinds, a reflection's base point). Entries,
// inverses, point images, circle images and the images of vectors, directions
// and lines give the bits of the kernel's map of the same kind, as do the
// parity, equality and products of general matrices; rules/DIFFERENCES.md
// lists where they differ on purpose (directions under negative scalings,
// reflections, products of other kinds).
#pragma once

#include "adapter/wrappers.hpp"

namespace affine {

using Kind = AffineMap::Kind;

inline AffTransformation2 make(Kind kind, double m00, double m01, double m02, double m10, double m11,
                               double m12, double qx = 0.0, double qy = 0.0) {
    return {new AffineMap(kind, m00, m01, m02, m10, m11, m12, qx, qy)};
}

inline AffTransformation2 matrix(double m00, double m01, double m02, double m10, double m11, double m12) {
    return make(Kind::general, m00, m01, m02, m10, m11, m12);
}

inline AffTransformation2 translation(double vx, double vy) {
    return make(Kind::translation, 1.0, 0.0, vx, 0.0, 1.0, vy);
}

inline AffTransformation2 scaling(double s) { return make(Kind::scaling, s, 0.0, 0.0, 0.0, s, 0.0); }

// Sine and cosine as given, never normalised.
inline AffTransformation2 rotation(double sine, double cosine) {
    return make(Kind::rotation, cosine, -sine, 0.0, sine, cosine, 0.0);
}

// The reflection in the line a·x + b·y + c = 0, built as the kernel's
// Reflection_repC2. With the line's direction (b, -a) at angle φ, sigma and
// kappa are sin 2φ and cos 2φ; the base point q lies on the line (on an axis,
// its other coordinate -0.0). A line with a = b = 0 gives NaN for both: 0/0.
// Unlike the kernel's, its matrix holds the translation part.
inline AffTransformation2 reflection(const Kernel::Line_2 &l) {
    const double a = l.a(), b = l.b(), c = l.c();
    const double d = a * a + b * b;
    const double sigma = (-2.0 * a) * b / d;
    const double kappa = 2.0 * (b * b / d) - 1.0;
    const double qx = a != 0.0 ? -c / a : -0.0;
    const double qy = a != 0.0 ? -0.0 : -c / b;
    return make(Kind::reflection, kappa, sigma, qx - kappa * qx - sigma * qy, sigma, -kappa,
                qy - sigma * qx + kappa * qy, qx, qy);
}

// Vectors move by the linear part only.
inline Kernel::Vector_2 image(const AffTransformation2 &t, const Kernel::Vector_2 &v) {
    const AffineMap &f = *t.map;
    const double x = v.x(), y = v.y();
    switch (f.kind) {
    case Kind::translation:
        return v;
    case Kind::scaling:
        return {f.factor() * x, f.factor() * y};
    case Kind::rotation: {
        const double cosine = f.cosine(), sine = f.sine();
        return {x * cosine - y * sine, x * sine + y * cosine};
    }
    case Kind::reflection: {
        const double kappa = f.kappa(), sigma = f.sigma();
        return {kappa * x + sigma * y, sigma * x - kappa * y};
    }
    case Kind::general:
        break;
    }
    return {f.m[0][0] * x + f.m[0][1] * y, f.m[1][0] * x + f.m[1][1] * y};
}

inline Kernel::Point_2 image(const AffTransformation2 &t, const Kernel::Point_2 &p) {
    const AffineMap &f = *t.map;
    const double x = p.x(), y = p.y();
    switch (f.kind) {
    case Kind::translation:
        return {x + f.tx(), y + f.ty()};
    case Kind::scaling:
    case Kind::rotation: {
        // About the origin: the point moves as its position vector does.
        const Kernel::Vector_2 v = image(t, Kernel::Vector_2(x, y));
        return {v.x(), v.y()};
    }
    case Kind::reflection: {
        // About the base point q, in this order of operations.
        const double kappa = f.kappa(), sigma = f.sigma();
        return {x * kappa + y * sigma - f.qx * kappa - f.qy * sigma + f.qx,
                x * sigma - y * kappa - f.qx * sigma + f.qy * kappa + f.qy};
    }
    case Kind::general:
        break;
    }
    return {f.m[0][0] * x + f.m[0][1] * y + f.m[0][2], f.m[1][0] * x + f.m[1][1] * y + f.m[1][2]};
}

// A direction maps as its vector does, components not normalised, except
// under a scaling: a positive factor keeps the direction as it is and a
// negative one turns it into its opposite (both signs flipped, exactly), so
// that no factor, however large or small, overflows or underflows the
// components. A factor of ±0 or NaN gives the vector image: the null
// direction, or NaN.
inline Kernel::Direction_2 image(const AffTransformation2 &t, const Kernel::Direction_2 &d) {
    const AffineMap &f = *t.map;
    if (f.kind == Kind::scaling) {
        const double s = f.factor();
        if (s > 0.0) return d;
        if (s < 0.0) return {-d.dx(), -d.dy()};
    }
    const Kernel::Vector_2 v = image(t, Kernel::Vector_2(d.dx(), d.dy()));
    return {v.x(), v.y()};
}

// The line through the image of one of its points, oriented along the image
// of its direction (b, -a). The point is the line's point for parameter 0,
// its products with 0 included, so an infinite coefficient gives NaN.
inline Kernel::Line_2 image(const AffTransformation2 &t, const Kernel::Line_2 &l) {
    const double a = l.a(), b = l.b(), c = l.c();
    const Kernel::Direction_2 e = image(t, Kernel::Direction_2(b, -a));
    const Kernel::Point_2 p = image(t, b == 0.0 ? Kernel::Point_2(-c / a, 1.0 - 0.0 * a)
                                                : Kernel::Point_2(0.0 * b + 1.0, -(c + a) / b - 0.0 * a));
    return {-e.dy(), e.dx(), p.x() * e.dy() - p.y() * e.dx()};
}

inline Kernel::Segment_2 image(const AffTransformation2 &t, const Kernel::Segment_2 &s) {
    return {image(t, s.source()), image(t, s.target())};
}

// Vertices in the same order, so an odd map reverses the orientation.
inline Kernel::Triangle_2 image(const AffTransformation2 &t, const Kernel::Triangle_2 &r) {
    return {image(t, r.vertex(0)), image(t, r.vertex(1)), image(t, r.vertex(2))};
}

inline Kernel::Weighted_point_2 image(const AffTransformation2 &t, const Kernel::Weighted_point_2 &w) {
    return {image(t, w.point()), w.weight()};
}

// Only the two stored corners are mapped; the rectangle they span is the
// image for maps that keep the axes. With Q and P the images of the minimum
// and maximum corners, the two-point construction takes, per coordinate,
// Q's value as the new minimum and P's as the maximum when Q's is smaller,
// otherwise the other way round (so a NaN makes P's value the minimum).
inline Kernel::Iso_rectangle_2 image(const AffTransformation2 &t, const Kernel::Iso_rectangle_2 &r) {
    return {image(t, r.min()), image(t, r.max())};
}

inline bool is_even(const AffTransformation2 &t) {
    const AffineMap &f = *t.map;
    switch (f.kind) {
    case Kind::translation:
    case Kind::scaling:
    case Kind::rotation:
        return true;
    case Kind::reflection:
        return false;
    case Kind::general:
        break;
    }
    // A positive determinant; singular or NaN matrices count as odd.
    return f.m[0][1] * f.m[1][0] < f.m[0][0] * f.m[1][1];
}

// The image circle for maps that keep angles: the centre's image, the
// squared radius times the squared length of the image of (1, 0), and the
// orientation reversed by odd maps (a collinear 0 stays 0).
inline Kernel::Circle_2 orthogonal_image(const AffTransformation2 &t, const Kernel::Circle_2 &c) {
    const Kernel::Vector_2 u = image(t, Kernel::Vector_2(1.0, 0.0));
    const double k = u.x() * u.x() + u.y() * u.y();
    return {image(t, c.center()), c.squared_radius() * k,
            is_even(t) ? c.orientation() : CGAL::opposite(c.orientation())};
}

// Entries held as constant zeros by a kind, for rows 0 and 1: a translation's
// off-diagonal linear entries, a scaling's off-diagonal and translation
// entries, a rotation's translation entries.
inline bool constant_zero(const AffineMap &f, int i, int j) {
    switch (f.kind) {
    case Kind::translation:
        return j == 1 - i;
    case Kind::scaling:
        return j != i;
    case Kind::rotation:
        return j == 2;
    case Kind::general:
    case Kind::reflection:
        break;
    }
    return false;
}

// Entry (i, j), i in {0, 1}, of the matrix product a·b: the sum of
// a(i, k)·b(k, j) over k from left to right, with b's row 2 being (0, 0, 1).
// A term with a constant zero factor is left out, not formed: a scaling by
// inf composed with a translation has no 0·inf = NaN, and a sum of no term is
// 0. (Constant ones are multiplied: x·1 is exactly x.)
inline double product_entry(const AffineMap &a, const AffineMap &b, int i, int j) {
    double sum = 0.0;
    bool any = false;
    const auto add = [&](double term) {
        sum = any ? sum + term : term;
        any = true;
    };
    for (int k = 0; k < 2; ++k)
        if (!constant_zero(a, i, k) && !constant_zero(b, k, j)) add(a.m[i][k] * b.m[k][j]);
    if (j == 2 && !constant_zero(a, i, 2)) add(a.m[i][2]);
    return sum;
}

// a·b: b first, then a. Translations, rotations and scalings composed with
// their own kind stay of that kind; every other product is a general matrix.
inline AffTransformation2 product(const AffTransformation2 &a, const AffTransformation2 &b) {
    const AffineMap &f = *a.map, &g = *b.map;
    if (f.kind == g.kind) {
        switch (f.kind) {
        case Kind::translation:
            return translation(f.tx() + g.tx(), f.ty() + g.ty());
        case Kind::rotation: {
            const double sa = f.sine(), ca = f.cosine(), sb = g.sine(), cb = g.cosine();
            return rotation(sa * cb + ca * sb, ca * cb - sa * sb);
        }
        case Kind::scaling:
            return scaling(f.factor() * g.factor());
        case Kind::general:
        case Kind::reflection:
            break;
        }
    }
    return matrix(product_entry(f, g, 0, 0), product_entry(f, g, 0, 1), product_entry(f, g, 0, 2),
                       product_entry(f, g, 1, 0), product_entry(f, g, 1, 1), product_entry(f, g, 1, 2));
}

// No check of the determinant: a singular matrix gives infinite or NaN
// entries, a scaling by 0 a scaling by inf. A rotation inverts exactly only
// when sine² + cosine² = 1; a reflection is its own inverse.
inline AffTransformation2 inverse(const AffTransformation2 &t) {
    const AffineMap &f = *t.map;
    switch (f.kind) {
    case Kind::translation:
        return translation(-f.tx(), -f.ty());
    case Kind::scaling:
        return scaling(1.0 / f.factor());
    case Kind::rotation:
        return rotation(-f.sine(), f.cosine());
    case Kind::reflection:
        return matrix(f.m[0][0], f.m[0][1], f.m[0][2], f.m[1][0], f.m[1][1], f.m[1][2]);
    case Kind::general:
        break;
    }
    const double m00 = f.m[0][0], m01 = f.m[0][1], m02 = f.m[0][2];
    const double m10 = f.m[1][0], m11 = f.m[1][1], m12 = f.m[1][2];
    const double g = 1.0 / (m00 * m11 - m01 * m10);
    return matrix(m11 * g, -m01 * g, (m01 * m12 - m11 * m02) * g, -m10 * g, m00 * g,
                       (m10 * m02 - m12 * m00) * g);
}

// Entry (i, j) of the 3×3 matrix, row 2 being (0, 0, 1). Indices outside
// 0..2 are not refused; each kind answers them in its own way.
inline double entry(const AffTransformation2 &t, int i, int j) {
    const AffineMap &f = *t.map;
    switch (f.kind) {
    case Kind::translation:
        if (i == j) return 1.0;
        if (j == 2) return i == 0 ? f.tx() : f.ty();
        return 0.0;
    case Kind::scaling:
        if (i != j) return 0.0;
        return i == 2 ? 1.0 : f.factor();
    case Kind::rotation:
    case Kind::reflection:
        if (i == 0 || i == 1) return 0 <= j && j <= 2 ? f.m[i][j] : 0.0;
        break;
    case Kind::general:
        if (i == 0 || i == 1) return f.m[i][j == 0 || j == 1 ? j : 2];
        break;
    }
    if (i == 2) return j == 0 || j == 1 ? 0.0 : 1.0;
    return 0.0;
}

// Entry by entry with ==, so kinds do not matter and a NaN entry makes a map
// unequal even to itself. Row 2 is the same for every map.
inline bool equal_entries(const AffTransformation2 &a, const AffTransformation2 &b) {
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            if (!(a.map->m[i][j] == b.map->m[i][j])) return false;
    return true;
}

}  // namespace affine
