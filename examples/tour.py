"""A short tour of tarvelo_core on real geometry: a walk around a small park."""

from collections.abc import Iterable

import tarvelo
from tarvelo_core import (
    AffTransformation2,
    Bbox2,
    Circle2,
    Direction2,
    IsoRectangle2,
    Line2,
    Point2,
    Ray2,
    Segment2,
    Triangle2,
    Vector2,
    WeightedPoint2,
    orientation,
    squared_distance,
)

print("== Points and vectors ==")
gate = Point2(0, 0)
fountain = Point2(30, 40)
step = fountain - gate
print(f"From the gate {gate} to the fountain {fountain}: {step}")
print(f"Squared distance: {squared_distance(gate.x, gate.y, fountain.x, fountain.y)}")
halfway = gate + step * 0.5
print(f"Halfway there: {halfway}")
print(f"Three steps of a quarter: {gate + 3 * (step * 0.25)}")

print("\n== Turns along a path ==")
path = [Point2(0, 0), Point2(10, 0), Point2(10, 10), Point2(20, 20), Point2(30, 10)]
for a, b, c in zip(path, path[1:], path[2:]):
    print(f"At {b}, coming from {a} and going to {c}: {orientation(a, b, c)}")

print("\n== Convex hull of some trees (tarvelo.convex_hull, on exact predicates) ==")
trees = [Point2(x, y) for x, y in [(2, 1), (5, 3), (1, 4), (3, 3), (6, 0), (4, 6), (0, 0), (3, 1)]]
_, corner_indices = tarvelo.convex_hull(trees, return_indices=True)
hull = [trees[i] for i in corner_indices]
print("Hull, counterclockwise:", ", ".join(repr(p) for p in hull))
inside = [p for i, p in enumerate(trees) if i not in corner_indices]
print("Trees inside the hull:", ", ".join(repr(p) for p in inside))

print("\n== Exact double arithmetic, signed zeros and NaN ==")
print(f"Vector2(1, -2) * -0.0 = {Vector2(1, -2) * -0.0}")
far = Point2(float("inf"), 0)
print(f"{far} - {far} = {far - far}")
# The turn is decided by comparing two rounded products: these three points
# turn left by an exact cross product of about 1.4e-17, which rounding erases.
print(f"(0, 0), (0.30000000000000004, 0.1), (1.5, 0.5): "
      f"{orientation(Point2(0, 0), Point2(0.30000000000000004, 0.1), Point2(1.5, 0.5))}")

print("\n== Bounded shapes: a pond, a lawn and a kiosk ==")

pond = Triangle2(Point2(10, 10), Point2(50, 10), Point2(10, 40))
print(f"Pond {pond}: signed area {pond.area()}, orientation {pond.orientation()}")
rim = Circle2(*pond)
print(f"Circle through the pond's corners: {rim}")
side = {1: "inside", 0: "on the boundary of", -1: "outside"}
for name, p in [("duck", Point2(20, 20)), ("reed", Point2(30, 10)), ("heron", Point2(40, 30)),
                ("corner", pond[-1]), ("fountain", fountain)]:
    print(f"The {name} at {p} is {side[pond.bounded_side(p)]} the pond "
          f"and {side[rim.bounded_side(p)]} its circle")

lawn = IsoRectangle2(Point2(60, 40), Point2(0, 50))
print(f"Lawn {lawn}, area {lawn.area()}; corners counterclockwise:", ", ".join(repr(c) for c in lawn))
kiosk = WeightedPoint2(Point2(55, 5), 2.5)
x, y = kiosk
print(f"Kiosk at ({x}, {y}) with weight {kiosk.weight()}: {kiosk}")

boxes = [pond.bbox(), rim.bbox(), lawn.bbox(), kiosk.bbox()]
park = Bbox2(min(b.xmin for b in boxes), min(b.ymin for b in boxes),
             max(b.xmax for b in boxes), max(b.ymax for b in boxes))
# The circle's lowest point is y = 25 - 25, which rounded toward -inf is -0.0.
print(f"Everything fits in {park}")

well = Circle2(Point2(1, 0), 3.0)
print(f"A circle of squared radius 3 around (1, 0) reaches x = {1 + 3 ** 0.5!r} rounded to nearest; "
      f"its box ends at {well.bbox().xmax!r}, rounded outward so that it holds the whole circle")

print("\n== Paths, lines and boxes ==")

path_a = Segment2(Point2(0, 0), Point2(30, 40))  # gate to fountain
path_b = Segment2(Point2(0, 30), Point2(40, 10))  # a footpath across the park
la, lb = path_a.supporting_line(), path_b.supporting_line()
print(f"Supporting lines: {la} and {lb}")
det = la.a * lb.b - lb.a * la.b  # where a*x + b*y + c = 0 holds for both (Cramer's rule)
crossing = Point2((la.b * lb.c - lb.b * la.c) / det, (lb.a * la.c - la.a * lb.c) / det)
print(f"They cross at {crossing}, between the ends of both paths: "
      f"{path_a.collinear_has_on(crossing) and path_b.collinear_has_on(crossing)}")
print(f"Yet the rounded crossing is not exactly on both (no tolerance): "
      f"{path_a.has_on(crossing)} and {path_b.has_on(crossing)}")
for name, p in [("bench", Point2(10, 30)), ("pond", Point2(25, 5)), ("halfway", halfway)]:
    relation = {1: "left of", -1: "right of", 0: "on"}[la.oriented_side(p)]
    print(f"The {name} at {p} is {relation} the walk from the gate to the fountain")
headings = sorted([path_b.direction(), path_a.direction(), Direction2(-1, 0), path_a.opposite().direction()])
print("Headings counterclockwise from east:", ", ".join(repr(d) for d in headings))
sight = Ray2(gate, Direction2(3, 4))
print(f"Looking from the gate along {sight}: sees the fountain? {sight.has_on(fountain)}; "
      f"a point behind the gate? {sight.has_on(Point2(-3, -4))}; 20 steps on: {sight.point(20)}")
box = path_a.bbox() + path_b.bbox()
print(f"Box around both paths: {box}; overlaps the playground? {box.do_overlap(Bbox2(35, 35, 50, 50))}")
box.scale(1.5)
print(f"Grown to one and a half times its size about its centre: {box}")
end = path_b.target()
foot = la.projection(end)
print(f"Nearest point of the walk's line to the footpath's end {end}: {foot}; "
      f"the perpendicular there reaches the end? {la.perpendicular(foot).has_on(end)}")

print("\n== Moving a flower bed: affine transformations ==")

bed = [Point2(0, 0), Point2(4, 0), Point2(4, 2), Point2(0, 2)]


def show(what: str, points: Iterable[Point2]) -> None:
    print(f"{what}: " + ", ".join(repr(p) for p in points))


show("The bed, counterclockwise", bed)
quarter_turn = AffTransformation2(1, 0)  # sine 1, cosine 0
mirror = AffTransformation2(Line2(Point2(0, 5), Point2(10, 5)))  # in the path y = 5
double = AffTransformation2(2)
show("Turned a quarter about the gate", [quarter_turn(p) for p in bed])
show("Mirrored in the path y = 5", [mirror(p) for p in bed])
show("Twice as large", [p.transform(double) for p in bed])
to_fountain = AffTransformation2(fountain - gate)
plan = to_fountain * mirror * quarter_turn * double  # the rightmost is applied first
placed = [plan(p) for p in bed]
show("Doubled, turned, mirrored and moved to the fountain", placed)
print(f"The plan is {'even' if plan.is_even() else 'odd'}: the bed's corners now make a "
      f"{orientation(*placed[:3])}, where they made a {orientation(*bed[:3])}")
print(f"Its long side, heading {Direction2(1, 0)}, now heads {plan.transform_direction(Direction2(1, 0))}; "
      f"a step {Vector2(1, 0)} becomes {Vector2(1, 0).transform(plan)} (no translation for vectors)")
back = [plan.inverse()(p) for p in placed]
show("Brought back by the inverse", back)
print(f"Exactly where it started: {all((b.x, b.y) == (p.x, p.y) for b, p in zip(back, bed))}")
