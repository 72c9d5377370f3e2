"""The two-dimensional CGAL kernel over doubles: points, vectors, directions,
lines, segments, rays, triangles, circles, rectangles, boxes, weighted points
and affine transformations, evaluated in plain IEEE double arithmetic."""

from collections.abc import Iterator
from typing import ClassVar, SupportsFloat, SupportsIndex, SupportsInt, overload

def squared_distance(
    x1: SupportsFloat | SupportsIndex,
    y1: SupportsFloat | SupportsIndex,
    x2: SupportsFloat | SupportsIndex,
    y2: SupportsFloat | SupportsIndex,
) -> float:
    """Return (x1 - x2)**2 + (y1 - y2)**2 of two coordinate pairs."""

class _BindingType(type):
    """The metaclass of every class of the module: the binding layer's, refusing a class with two bound bases."""

class Point2(metaclass=_BindingType):
    """A point (x, y); compares and hashes by identity."""

    def __init__(self, x: SupportsFloat | SupportsIndex, y: SupportsFloat | SupportsIndex, /) -> None:
        """Build the point (x, y)."""
    @property
    def x(self) -> float:
        """Return the x coordinate."""
    @property
    def y(self) -> float:
        """Return the y coordinate."""
    def __sub__(self, other: Point2, /) -> Vector2:
        """Return the vector from other to this point."""
    def __add__(self, v: Vector2, /) -> Point2:
        """Return this point moved by the vector v."""
    def __repr__(self) -> str:
        """Return 'Point2(x, y)' with six decimals."""
    def transform(self, t: AffTransformation2) -> Point2:
        """Return the image of the point under t."""

class Vector2(metaclass=_BindingType):
    """A vector (x, y); compares and hashes by identity."""

    def __init__(self, x: SupportsFloat | SupportsIndex, y: SupportsFloat | SupportsIndex, /) -> None:
        """Build the vector (x, y)."""
    @property
    def x(self) -> float:
        """Return the x coordinate."""
    @property
    def y(self) -> float:
        """Return the y coordinate."""
    def __add__(self, other: Vector2, /) -> Vector2:
        """Return the sum of the two vectors."""
    def __mul__(self, s: SupportsFloat | SupportsIndex, /) -> Vector2:
        """Return the vector with both coordinates multiplied by s."""
    def __rmul__(self, s: SupportsFloat | SupportsIndex, /) -> Vector2:
        """Return the vector with both coordinates multiplied by s (s * v)."""
    def __repr__(self) -> str:
        """Return 'Vector2(x, y)' with six decimals."""
    def transform(self, t: AffTransformation2) -> Vector2:
        """Return the image of the vector under the linear part of t."""

class OrientationResult(metaclass=_BindingType):
    """The turn made by three points, as returned by orientation(); compares by identity."""

    def __init__(self, /, *args: object, **kwargs: object) -> None:
        """Raise TypeError: results come only from orientation()."""

    def left_turn(self) -> bool:
        """Return whether the points turn left (counterclockwise)."""
    def right_turn(self) -> bool:
        """Return whether the points turn right (clockwise)."""
    def collinear(self) -> bool:
        """Return whether the points are collinear (the two cross products do not differ)."""
    def __repr__(self) -> str:
        """Return 'Left turn', 'Right turn' or 'Collinear'."""

def orientation(p1: Point2, p2: Point2, p3: Point2) -> OrientationResult:
    """Return the turn p1 -> p2 -> p3, from comparing (p3 - p1).x * (p2 - p1).y with (p3 - p1).y * (p2 - p1).x."""

class Bbox2(metaclass=_BindingType):
    """A mutable axis-aligned box (xmin, ymin, xmax, ymax); the only mutable class."""

    __hash__: ClassVar[None]  # type: ignore[assignment]
    @overload
    def __init__(self) -> None:
        """Build the empty box (inf, inf, -inf, -inf), the neutral element of +."""
    @overload
    def __init__(
        self,
        xmin: SupportsFloat | SupportsIndex,
        ymin: SupportsFloat | SupportsIndex,
        xmax: SupportsFloat | SupportsIndex,
        ymax: SupportsFloat | SupportsIndex,
    ) -> None:
        """Build the box with these bounds as given, without reordering them."""
    @property
    def xmin(self) -> float:
        """Return the lower x bound."""
    @property
    def ymin(self) -> float:
        """Return the lower y bound."""
    @property
    def xmax(self) -> float:
        """Return the upper x bound."""
    @property
    def ymax(self) -> float:
        """Return the upper y bound."""
    def dimension(self) -> int:
        """Return 2."""
    def min(self, i: SupportsInt | SupportsIndex) -> float:
        """Return xmin for i == 0 and ymin for any other i."""
    def max(self, i: SupportsInt | SupportsIndex) -> float:
        """Return xmax for i == 0 and ymax for any other i."""
    def dilate(self, dist: SupportsInt | SupportsIndex) -> None:
        """Move each lower bound dist representable doubles down and each upper bound dist up, in place."""
    def scale(self, factor: SupportsFloat | SupportsIndex) -> None:
        """Scale the box about its centre by factor on both axes, in place."""
    def do_overlap(self, other: Bbox2) -> bool:
        """Return whether the two boxes intersect, touching edges and corners included."""
    def __add__(self, other: Bbox2, /) -> Bbox2:
        """Return a new box, the union of the two boxes."""
    def __iadd__(self, other: Bbox2, /) -> Bbox2:
        """Replace this box by the union in place and return a new copy of it."""
    def __eq__(self, other: Bbox2, /) -> bool:  # type: ignore[override]
        """Return whether all four bounds are equal (a NaN bound is equal to nothing)."""
    def __ne__(self, other: Bbox2, /) -> bool:  # type: ignore[override]
        """Return the negation of ==."""
    def __repr__(self) -> str:
        """Return 'Bbox2(xmin, ymin, xmax, ymax)' with six decimals."""

class Direction2(metaclass=_BindingType):
    """A direction: a vector whose length does not matter, ordered by its angle."""

    __hash__: ClassVar[None]  # type: ignore[assignment]
    @overload
    def __init__(self, x: SupportsFloat | SupportsIndex, y: SupportsFloat | SupportsIndex) -> None:
        """Build the direction (x, y), stored as given."""
    @overload
    def __init__(self, v: Vector2) -> None:
        """Build the direction of the vector v."""
    @overload
    def __init__(self, s: Segment2) -> None:
        """Build the direction target - source of the segment s."""
    @overload
    def __init__(self, r: Ray2) -> None:
        """Build the direction of the ray r."""
    @property
    def dx(self) -> float:
        """Return the stored x component."""
    @property
    def dy(self) -> float:
        """Return the stored y component."""
    def delta(self, i: SupportsInt | SupportsIndex, /) -> float:
        """Return dx for i == 0 and dy for any other i."""
    def counterclockwise_in_between(self, d1: Direction2, d2: Direction2) -> bool:
        """Return whether turning counterclockwise from d1 meets this direction strictly before d2."""
    def vector(self) -> Vector2:
        """Return the vector (dx, dy)."""
    def opposite(self) -> Direction2:
        """Return (-dx, -dy), each sign bit flipped."""
    def __neg__(self) -> Direction2:
        """Return (-dx, -dy), each sign bit flipped."""
    def __eq__(self, other: Direction2, /) -> bool:  # type: ignore[override]
        """Return whether the directions differ by a positive factor (same signs, equal cross products)."""
    def __ne__(self, other: Direction2, /) -> bool:  # type: ignore[override]
        """Return the negation of ==."""
    def __lt__(self, other: Direction2, /) -> bool:
        """Return whether this direction's angle from the positive x axis, in [0, 360), is smaller."""
    def __gt__(self, other: Direction2, /) -> bool:
        """Return whether this direction's angle from the positive x axis, in [0, 360), is larger."""
    def __le__(self, other: Direction2, /) -> bool:
        """Return whether this direction's angle from the positive x axis is not larger."""
    def __ge__(self, other: Direction2, /) -> bool:
        """Return whether this direction's angle from the positive x axis is not smaller."""
    def __repr__(self) -> str:
        """Return 'Direction2(dx, dy)' with six decimals."""
    def transform(self, t: AffTransformation2) -> Direction2:
        """Return the image of the direction under t, not normalised."""

class Line2(metaclass=_BindingType):
    """The oriented line a*x + b*y + c = 0, directed along (b, -a), positive side on its left."""

    __hash__: ClassVar[None]  # type: ignore[assignment]
    @overload
    def __init__(
        self, a: SupportsFloat | SupportsIndex, b: SupportsFloat | SupportsIndex, c: SupportsFloat | SupportsIndex
    ) -> None:
        """Build the line with these coefficients, stored as given."""
    @overload
    def __init__(self, p: Point2, q: Point2) -> None:
        """Build the line through p and q, directed from p to q."""
    @overload
    def __init__(self, p: Point2, d: Direction2) -> None:
        """Build the line through p with direction d."""
    @overload
    def __init__(self, p: Point2, v: Vector2) -> None:
        """Build the line through p with direction v."""
    @overload
    def __init__(self, s: Segment2) -> None:
        """Build the supporting line of the segment s, directed from source to target."""
    @overload
    def __init__(self, r: Ray2) -> None:
        """Build the supporting line of the ray r, directed along the ray."""
    @staticmethod
    def from_ray(r: Ray2) -> Line2:
        """Return the supporting line of the ray r, as Line2(r) builds it."""
    @property
    def a(self) -> float:
        """Return the coefficient a."""
    @property
    def b(self) -> float:
        """Return the coefficient b."""
    @property
    def c(self) -> float:
        """Return the coefficient c."""
    def point(self, i: SupportsFloat | SupportsIndex) -> Point2:
        """Return the point of the line for the real parameter i; points advance along the direction as i grows."""
    def projection(self, p: Point2) -> Point2:
        """Return the orthogonal projection of p onto the line."""
    def x_at_y(self, y: SupportsFloat | SupportsIndex) -> float:
        """Return (-b*y - c) / a, the x of the line's point at height y."""
    def y_at_x(self, x: SupportsFloat | SupportsIndex) -> float:
        """Return (-a*x - c) / b, the y of the line's point at abscissa x."""
    def is_degenerate(self) -> bool:
        """Return whether a == 0 and b == 0."""
    def is_horizontal(self) -> bool:
        """Return whether a == 0."""
    def is_vertical(self) -> bool:
        """Return whether b == 0."""
    def oriented_side(self, p: Point2) -> int:
        """Return the sign of a*px + b*py + c: 1 positive side, 0 on the line (or NaN), -1 negative side."""
    def has_on(self, p: Point2) -> bool:
        """Return whether a*px + b*py + c is neither below nor above 0."""
    def has_on_positive_side(self, p: Point2) -> bool:
        """Return whether a*px + b*py + c > 0 (p strictly left of the line)."""
    def has_on_negative_side(self, p: Point2) -> bool:
        """Return whether a*px + b*py + c < 0 (p strictly right of the line)."""
    def to_vector(self) -> Vector2:
        """Return the vector (b, -a)."""
    def direction(self) -> Direction2:
        """Return the direction (b, -a)."""
    def opposite(self) -> Line2:
        """Return the line (-a, -b, -c): the same points, the opposite orientation."""
    def perpendicular(self, p: Point2) -> Line2:
        """Return the line through p perpendicular to this one, its direction turned a quarter counterclockwise."""
    def __eq__(self, other: Line2, /) -> bool:  # type: ignore[override]
        """Return whether the coefficients are positive multiples of each other (same line, same orientation)."""
    def __ne__(self, other: Line2, /) -> bool:  # type: ignore[override]
        """Return the negation of ==."""
    def __repr__(self) -> str:
        """Return 'Line2(a=..., b=..., c=...)' with six decimals."""
    def transform(self, t: AffTransformation2) -> Line2:
        """Return the image of the line under t, oriented along the image of its direction."""

class Segment2(metaclass=_BindingType):
    """The closed segment from a source to a target point; iterates over both."""

    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __init__(self, source: Point2, target: Point2, /) -> None:
        """Build the segment from source to target."""
    def source(self) -> Point2:
        """Return the source."""
    def target(self) -> Point2:
        """Return the target."""
    def min(self) -> Point2:
        """Return the endpoint that is smaller by x, then y (the target on a tie)."""
    def max(self) -> Point2:
        """Return the endpoint that is larger by x, then y (the source on a tie)."""
    def vertex(self, i: SupportsInt | SupportsIndex, /) -> Point2:
        """Return the source for an even i and the target for an odd i; never raises."""
    def point(self, i: SupportsInt | SupportsIndex, /) -> Point2:
        """Return the source for an even i and the target for an odd i; never raises."""
    def __getitem__(self, i: SupportsInt | SupportsIndex, /) -> Point2:
        """Return the source for an even i and the target for an odd i; never raises."""
    def __iter__(self) -> Iterator[Point2]:
        """Return an iterator over the source and the target."""
    def squared_length(self) -> float:
        """Return the squared distance between the endpoints."""
    def direction(self) -> Direction2:
        """Return the direction target - source."""
    def to_vector(self) -> Vector2:
        """Return the vector target - source."""
    def opposite(self) -> Segment2:
        """Return the segment from target to source."""
    def supporting_line(self) -> Line2:
        """Return the line through the endpoints, directed from source to target."""
    def is_degenerate(self) -> bool:
        """Return whether source and target are equal."""
    def is_horizontal(self) -> bool:
        """Return whether source and target have equal y."""
    def is_vertical(self) -> bool:
        """Return whether source and target have equal x."""
    def has_on(self, p: Point2, /) -> bool:
        """Return whether p is exactly collinear with the endpoints and between them, endpoints included."""
    def collinear_has_on(self, p: Point2, /) -> bool:
        """Return whether p, assumed on the supporting line, lies between the endpoints; collinearity is not tested."""
    def bbox(self) -> Bbox2:
        """Return the bounding box of the two endpoints."""
    def __eq__(self, other: Segment2, /) -> bool:  # type: ignore[override]
        """Return whether the sources are equal and the targets are equal."""
    def __ne__(self, other: Segment2, /) -> bool:  # type: ignore[override]
        """Return the negation of ==."""
    def __repr__(self) -> str:
        """Return 'Segment2((sx, sy), (tx, ty))' with six decimals."""
    def transform(self, t: AffTransformation2) -> Segment2:
        """Return the segment between the images of the endpoints under t."""

class Ray2(metaclass=_BindingType):
    """The half-line from a source through a second point."""

    __hash__: ClassVar[None]  # type: ignore[assignment]
    @overload
    def __init__(self, p: Point2, q: Point2) -> None:
        """Build the ray from p through q."""
    @overload
    def __init__(self, p: Point2, d: Direction2) -> None:
        """Build the ray from p through p + (dx, dy)."""
    @overload
    def __init__(self, p: Point2, v: Vector2) -> None:
        """Build the ray from p through p + v."""
    @overload
    def __init__(self, p: Point2, l: Line2) -> None:
        """Build the ray from p along the direction (b, -a) of the line l."""
    def source(self) -> Point2:
        """Return the source."""
    def point(self, i: SupportsFloat | SupportsIndex) -> Point2:
        """Return source + i * (second point - source): the source for 0, the second point for 1."""
    def direction(self) -> Direction2:
        """Return the direction second point - source."""
    def to_vector(self) -> Vector2:
        """Return the vector second point - source."""
    def supporting_line(self) -> Line2:
        """Return the line through the source and the second point, directed along the ray."""
    def opposite(self) -> Ray2:
        """Return the ray from the same source in the opposite direction."""
    def is_degenerate(self) -> bool:
        """Return whether the second point equals the source."""
    def is_horizontal(self) -> bool:
        """Return whether the source and the second point have equal y."""
    def is_vertical(self) -> bool:
        """Return whether the source and the second point have equal x."""
    def has_on(self, p: Point2) -> bool:
        """Return whether p is the source or p - source has the ray's direction exactly."""
    def collinear_has_on(self, p: Point2) -> bool:
        """Return whether p, assumed on the supporting line, is not behind the source; collinearity is not tested."""
    def __eq__(self, other: Ray2, /) -> bool:  # type: ignore[override]
        """Return whether the sources are equal and the directions differ by a positive factor."""
    def __ne__(self, other: Ray2, /) -> bool:  # type: ignore[override]
        """Return the negation of ==."""
    def __repr__(self) -> str:
        """Return 'Ray2(source=(x, y), direction=(dx, dy))' with six decimals."""

class Triangle2(metaclass=_BindingType):
    """A triangle of three vertices whose order gives its orientation; iterates over them."""

    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __init__(self, p: Point2, q: Point2, r: Point2) -> None:
        """Build the triangle with vertices p, q, r in this order."""
    def vertex(self, i: SupportsInt | SupportsIndex) -> Point2:
        """Return vertex i modulo 3 (-1 gives vertex 2); never raises."""
    def __getitem__(self, i: SupportsInt | SupportsIndex) -> Point2:
        """Return vertex i modulo 3 (-1 gives vertex 2); never raises."""
    def __iter__(self) -> Iterator[Point2]:
        """Return an iterator over vertices 0, 1 and 2."""
    def is_degenerate(self) -> bool:
        """Return whether the three vertices are collinear (orientation() == 0)."""
    def orientation(self) -> int:
        """Return the orientation of the vertices: 1 counterclockwise, -1 clockwise, 0 collinear."""
    def oriented_side(self, p: Point2) -> int:
        """Return 0 on the boundary, orientation() inside and -orientation() outside."""
    def bounded_side(self, p: Point2) -> int:
        """Return 1 inside, 0 on the boundary, -1 outside, whatever the vertex order."""
    def has_on_positive_side(self, p: Point2) -> bool:
        """Return whether oriented_side(p) == 1."""
    def has_on_negative_side(self, p: Point2) -> bool:
        """Return whether oriented_side(p) == -1."""
    def has_on_boundary(self, p: Point2) -> bool:
        """Return whether bounded_side(p) == 0."""
    def has_on_bounded_side(self, p: Point2) -> bool:
        """Return whether bounded_side(p) == 1 (strictly inside)."""
    def has_on_unbounded_side(self, p: Point2) -> bool:
        """Return whether bounded_side(p) == -1 (strictly outside)."""
    def opposite(self) -> Triangle2:
        """Return the triangle with vertices 1 and 2 swapped, of the opposite orientation."""
    def area(self) -> float:
        """Return the signed area: positive counterclockwise, negative clockwise, 0 degenerate."""
    def bbox(self) -> Bbox2:
        """Return the bounding box of the three vertices."""
    def __eq__(self, other: Triangle2, /) -> bool:  # type: ignore[override]
        """Return whether the vertices are equal up to a cyclic rotation (a reversed order is not equal)."""
    def __ne__(self, other: Triangle2, /) -> bool:  # type: ignore[override]
        """Return the negation of ==."""
    def __repr__(self) -> str:
        """Return 'Triangle2((x0, y0), (x1, y1), (x2, y2))' with six decimals."""
    def transform(self, t: AffTransformation2) -> Triangle2:
        """Return the triangle of the images of the vertices under t, in the same order."""

class Circle2(metaclass=_BindingType):
    """A circle: centre, squared radius and orientation (which side is positive)."""

    __hash__: ClassVar[None]  # type: ignore[assignment]
    @overload
    def __init__(
        self,
        center: Point2,
        squared_radius: SupportsFloat | SupportsIndex,
        orientation: SupportsInt | SupportsIndex = 1,
    ) -> None:
        """Build the circle with this centre and squared radius; orientation -1 if negative, else 1."""
    @overload
    def __init__(self, p: Point2, q: Point2, r: Point2) -> None:
        """Build the circle through p, q and r, oriented as p, q, r turn (0 when collinear)."""
    @overload
    def __init__(self, p: Point2, q: Point2, orientation: SupportsInt | SupportsIndex = 1) -> None:
        """Build the circle with diameter pq; orientation -1 if negative, else 1."""
    @overload
    def __init__(self, center: Point2, orientation: SupportsInt | SupportsIndex = 1) -> None:
        """Build the point circle at center (squared radius 0); an int second argument lands here."""
    def center(self) -> Point2:
        """Return the centre."""
    def squared_radius(self) -> float:
        """Return the squared radius."""
    def orientation(self) -> int:
        """Return 1 counterclockwise, -1 clockwise, 0 for a circle through collinear points."""
    def is_degenerate(self) -> bool:
        """Return whether the squared radius is 0."""
    def oriented_side(self, p: Point2) -> int:
        """Return bounded_side(p) times the orientation."""
    def bounded_side(self, p: Point2) -> int:
        """Return 1 if p is inside (squared distance to the centre < squared radius), -1 outside, else 0."""
    def has_on_positive_side(self, p: Point2) -> bool:
        """Return whether p is strictly inside a counterclockwise circle or strictly outside any other."""
    def has_on_negative_side(self, p: Point2) -> bool:
        """Return whether p is strictly outside a counterclockwise circle or strictly inside any other."""
    def has_on_boundary(self, p: Point2) -> bool:
        """Return whether p is neither strictly inside nor strictly outside."""
    def has_on_bounded_side(self, p: Point2) -> bool:
        """Return whether the squared distance from the centre to p is < the squared radius."""
    def has_on_unbounded_side(self, p: Point2) -> bool:
        """Return whether the squared distance from the centre to p is > the squared radius."""
    def opposite(self) -> Circle2:
        """Return the same circle with the opposite orientation."""
    def bbox(self) -> Bbox2:
        """Return a box sure to contain the circle, its bounds rounded outward."""
    def __eq__(self, other: Circle2, /) -> bool:  # type: ignore[override]
        """Return whether centre, squared radius and orientation are all equal."""
    def __ne__(self, other: Circle2, /) -> bool:  # type: ignore[override]
        """Return the negation of ==."""
    def __repr__(self) -> str:
        """Return 'Circle2(center=(x, y), squared_radius=r2)' with six decimals, without the orientation."""
    def orthogonal_transform(self, t: AffTransformation2) -> Circle2:
        """Return the circle about t(center), squared radius times |t(1, 0)|**2, orientation reversed if t is odd."""

class IsoRectangle2(metaclass=_BindingType):
    """A closed axis-aligned rectangle between a min and a max corner; iterates over its four vertices."""

    __hash__: ClassVar[None]  # type: ignore[assignment]
    @overload
    def __init__(self, p: Point2, q: Point2) -> None:
        """Build the rectangle with opposite corners p and q, each axis put in order."""
    @overload
    def __init__(self, left: Point2, right: Point2, bottom: Point2, top: Point2) -> None:
        """Build the rectangle from (left.x, bottom.y) to (right.x, top.y), without reordering."""
    @overload
    def __init__(
        self,
        min_x: SupportsFloat | SupportsIndex,
        min_y: SupportsFloat | SupportsIndex,
        max_x: SupportsFloat | SupportsIndex,
        max_y: SupportsFloat | SupportsIndex,
    ) -> None:
        """Build the rectangle with corners (min_x, min_y) and (max_x, max_y), each axis put in order."""
    @overload
    def __init__(self, bbox: Bbox2) -> None:
        """Build the rectangle covering the box, each axis put in order."""
    def vertex(self, i: SupportsInt | SupportsIndex) -> Point2:
        """Return vertex i % 4 counterclockwise from the min corner; a negative non-multiple of 4 gives vertex 3."""
    def __getitem__(self, i: SupportsInt | SupportsIndex) -> Point2:
        """Return vertex i % 4 counterclockwise from the min corner; a negative non-multiple of 4 gives vertex 3."""
    def __iter__(self) -> Iterator[Point2]:
        """Return an iterator over the four vertices, counterclockwise from the min corner."""
    def min(self) -> Point2:
        """Return the min corner (xmin, ymin)."""
    def max(self) -> Point2:
        """Return the max corner (xmax, ymax)."""
    def xmin(self) -> float:
        """Return the min corner's x."""
    def ymin(self) -> float:
        """Return the min corner's y."""
    def xmax(self) -> float:
        """Return the max corner's x."""
    def ymax(self) -> float:
        """Return the max corner's y."""
    def min_coord(self, i: SupportsInt | SupportsIndex) -> float:
        """Return xmin for i == 0 and ymin for any other i."""
    def max_coord(self, i: SupportsInt | SupportsIndex) -> float:
        """Return xmax for i == 0 and ymax for any other i."""
    def is_degenerate(self) -> bool:
        """Return whether xmin == xmax or ymin == ymax."""
    def bounded_side(self, p: Point2) -> int:
        """Return 1 strictly inside, 0 on a side or corner, -1 outside."""
    def has_on_boundary(self, p: Point2) -> bool:
        """Return whether bounded_side(p) == 0."""
    def has_on_bounded_side(self, p: Point2) -> bool:
        """Return whether xmin < px < xmax and ymin < py < ymax."""
    def has_on_unbounded_side(self, p: Point2) -> bool:
        """Return whether bounded_side(p) == -1."""
    def area(self) -> float:
        """Return (xmax - xmin) * (ymax - ymin)."""
    def bbox(self) -> Bbox2:
        """Return the bounding box of the two corners."""
    def __eq__(self, other: IsoRectangle2, /) -> bool:  # type: ignore[override]
        """Return whether xmin, ymin, xmax and ymax are all equal."""
    def __ne__(self, other: IsoRectangle2, /) -> bool:  # type: ignore[override]
        """Return the negation of ==."""
    def __repr__(self) -> str:
        """Return 'IsoRectangle2(xmin=..., ymin=..., xmax=..., ymax=...)' with six decimals."""
    def transform(self, t: AffTransformation2) -> IsoRectangle2:
        """Return the rectangle spanned by the images of the two corners under t."""

class WeightedPoint2(metaclass=_BindingType):
    """A point with a weight that is stored and carried along; iterates over x and y."""

    __hash__: ClassVar[None]  # type: ignore[assignment]
    @overload
    def __init__(self) -> None:
        """Build the point (0, 0) with weight 0."""
    @overload
    def __init__(self, p: Point2) -> None:
        """Build the point p with weight 0."""
    @overload
    def __init__(self, p: Point2, w: SupportsFloat | SupportsIndex) -> None:
        """Build the point p with weight w."""
    @overload
    def __init__(self, x: SupportsFloat | SupportsIndex, y: SupportsFloat | SupportsIndex) -> None:
        """Build the point (x, y) with weight 0."""
    def point(self) -> Point2:
        """Return the point without its weight."""
    def weight(self) -> float:
        """Return the weight."""
    def hx(self) -> float:
        """Return x."""
    def hy(self) -> float:
        """Return y."""
    def hw(self) -> float:
        """Return 1.0, the homogeneous weight."""
    def x(self) -> float:
        """Return x."""
    def y(self) -> float:
        """Return y."""
    def homogeneous(self, i: SupportsInt | SupportsIndex) -> float:
        """Return x for i == 0, y for i == 1 and 1.0 for any other i."""
    def cartesian(self, i: SupportsInt | SupportsIndex) -> float:
        """Return x for i == 0 and y for any other i."""
    def __getitem__(self, i: SupportsInt | SupportsIndex) -> float:
        """Return x for i == 0 and y for any other i; never raises."""
    def __iter__(self) -> Iterator[float]:
        """Return an iterator over x and y."""
    def dimension(self) -> int:
        """Return 2."""
    def bbox(self) -> Bbox2:
        """Return the box (x, y, x, y) of the point; the weight plays no part."""
    def __eq__(self, other: WeightedPoint2, /) -> bool:  # type: ignore[override]
        """Return whether x and y are equal; the weights are not compared."""
    def __ne__(self, other: WeightedPoint2, /) -> bool:  # type: ignore[override]
        """Return the negation of ==."""
    def __repr__(self) -> str:
        """Return 'WeightedPoint2(point=(x, y), weight=w)' with six decimals."""
    def transform(self, t: AffTransformation2) -> WeightedPoint2:
        """Return the image of the point under t with the weight unchanged."""

class AffTransformation2(metaclass=_BindingType):
    """An affine map of the plane: identity, translation, scaling, reflection, rotation or a general matrix."""

    __hash__: ClassVar[None]  # type: ignore[assignment]
    @overload
    def __init__(self) -> None:
        """Build the identity, as a general matrix."""
    @overload
    def __init__(self, v: Vector2) -> None:
        """Build the translation by v."""
    @overload
    def __init__(self, s: SupportsFloat | SupportsIndex) -> None:
        """Build the scaling about the origin by s."""
    @overload
    def __init__(self, l: Line2) -> None:
        """Build the reflection in the line l."""
    @overload
    def __init__(self, sine: SupportsFloat | SupportsIndex, cosine: SupportsFloat | SupportsIndex) -> None:
        """Build the rotation about the origin with this sine and cosine, counterclockwise for a positive sine."""
    @overload
    def __init__(
        self,
        m00: SupportsFloat | SupportsIndex,
        m01: SupportsFloat | SupportsIndex,
        m02: SupportsFloat | SupportsIndex,
        m10: SupportsFloat | SupportsIndex,
        m11: SupportsFloat | SupportsIndex,
        m12: SupportsFloat | SupportsIndex,
    ) -> None:
        """Build the map (x, y) -> (m00*x + m01*y + m02, m10*x + m11*y + m12)."""
    @overload
    def __init__(
        self,
        m00: SupportsFloat | SupportsIndex,
        m01: SupportsFloat | SupportsIndex,
        m10: SupportsFloat | SupportsIndex,
        m11: SupportsFloat | SupportsIndex,
    ) -> None:
        """Build the linear map (x, y) -> (m00*x + m01*y, m10*x + m11*y)."""
    def transform_point(self, p: Point2) -> Point2:
        """Return the image of the point p."""
    def transform_vector(self, v: Vector2) -> Vector2:
        """Return the image of the vector v under the linear part."""
    def transform_direction(self, d: Direction2) -> Direction2:
        """Return the image of the direction d, not normalised."""
    def transform_line(self, l: Line2) -> Line2:
        """Return the image of the line l, oriented along the image of its direction."""
    def __call__(self, p: Point2) -> Point2:
        """Return the image of the point p; only points are accepted."""
    def inverse(self) -> AffTransformation2:
        """Return the inverse map (non-finite entries for a singular matrix, no error)."""
    def is_even(self) -> bool:
        """Return whether the map keeps orientations: translations, rotations, scalings, and matrices with m01*m10 < m00*m11."""
    def is_odd(self) -> bool:
        """Return not is_even(): true for reflections and singular matrices."""
    def is_scaling(self) -> bool:
        """Return whether the map is of the scaling kind: built as one, or a product or inverse of scalings."""
    def is_translation(self) -> bool:
        """Return whether the map is of the translation kind: built as one, or a product or inverse of translations."""
    def is_rotation(self) -> bool:
        """Return whether the map is of the rotation kind: built as one, or a product or inverse of rotations."""
    def is_reflection(self) -> bool:
        """Return whether the map was built as a reflection (products and inverses of one are general)."""
    def cartesian(self, i: SupportsInt | SupportsIndex, j: SupportsInt | SupportsIndex) -> float:
        """Return the matrix entry in row i, column j of the 3x3 matrix (row 2 is 0, 0, 1); never raises."""
    def homogeneous(self, i: SupportsInt | SupportsIndex, j: SupportsInt | SupportsIndex) -> float:
        """Return cartesian(i, j)."""
    def __mul__(self, other: AffTransformation2, /) -> AffTransformation2:
        """Return the composition that applies other first, then this map."""
    def __eq__(self, other: AffTransformation2, /) -> bool:  # type: ignore[override]
        """Return whether all nine matrix entries are equal, whatever kind built each map."""
    def __repr__(self) -> str:
        """Return 'AffTransformation2(m00=..., m01=..., m10=..., m11=...)', the linear part with six decimals."""
