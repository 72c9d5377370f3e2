"""Regions and their exact Boolean operations (tarvelo._overlay): CGAL's
Polygon_set_2 over the exact-constructions kernel. A Region keeps every
vertex an operation makes as its exact rational, so chained operations stay
exact; coordinates are rounded only when a region is exported."""

from __future__ import annotations

import bisect
from collections.abc import Callable, Iterable, Mapping, Sequence
from typing import Any, Literal, TypeAlias, TypeGuard, overload

import numpy as np
import tarvelo_core as core
from numpy.typing import ArrayLike, NDArray

from tarvelo import _overlay
from tarvelo._arguments import POINTS, broadcast, is_own_object, single
from tarvelo._polygon import Polygon2, _open_ring

RegionLike: TypeAlias = Any

_OPERATIONS = {"intersection": 0, "union": 1, "difference": 2, "symmetric_difference": 3}
# shapely's GeometryType values of the ragged arrays (shapely.to_ragged_array).
_POLYGON_TYPE, _MULTIPOLYGON_TYPE = 3, 6


class _Packed:
    """Rings gathered for one native call: points, ring sizes, polygon
    starts (into the rings), region starts (into the polygons), each kept in
    chunks; and for each run of polygons how errors name a polygon and its
    rings."""

    def __init__(self) -> None:
        self.points: list[np.ndarray] = []
        self.sizes: list[np.ndarray] = []
        self.polygon_starts: list[np.ndarray] = [np.zeros(1, dtype=np.int64)]
        self.ring_count = 0
        self.polygon_count = 0
        self.region_starts = [0]
        self.names: list[tuple[int, Callable[[int], tuple[str, list[str]]]]] = []

    def add_polygon(self, name: str, rings: list[np.ndarray], ring_names: list[str]) -> None:
        self.names.append((self.polygon_count, lambda _: (name, ring_names)))
        self.points.extend(rings)
        self.sizes.append(np.array([len(r) for r in rings], dtype=np.int64))
        self.ring_count += len(rings)
        self.polygon_count += 1
        self.polygon_starts.append(np.array([self.ring_count], dtype=np.int64))

    def add_ring_block(self, name: str, rings: np.ndarray) -> None:
        """Polygons without holes, one per ring of a float64 array (m, k, 2)
        of finite vertices, named name[i]."""
        m, k = rings.shape[:2]
        self.names.append((self.polygon_count, lambda i: (f"{name}[{i}]", ["the outer ring"])))
        self.points.append(rings.reshape(-1, 2))
        self.sizes.append(np.full(m, k, dtype=np.int64))
        self.polygon_starts.append(self.ring_count + 1 + np.arange(m, dtype=np.int64))
        self.ring_count += m
        self.polygon_count += m

    def end_region(self) -> None:
        self.region_starts.append(self.polygon_count)

    def end_regions_each(self, count: int) -> None:
        """Ends the last `count` polygons as one region each."""
        self.region_starts.extend(range(self.polygon_count - count + 1, self.polygon_count + 1))

    def arrays(self) -> tuple[np.ndarray, np.ndarray, np.ndarray, np.ndarray]:
        """The packed rings as the native module reads them: points, ring
        starts, polygon starts, region starts."""
        sizes = np.concatenate(self.sizes) if self.sizes else np.empty(0, dtype=np.int64)
        ring_starts = np.concatenate(([0], np.cumsum(sizes))).astype(np.int64)
        points = np.ascontiguousarray(np.concatenate(self.points), dtype=np.float64) if self.points \
            else np.empty((0, 2))
        return points, ring_starts, np.concatenate(self.polygon_starts), np.array(self.region_starts, dtype=np.int64)

    def refused(self, bad: BaseException) -> ValueError:
        """The native module's refusal of a ring, named as given."""
        region, polygon, ring, reason = bad.args[:4]
        index = self.region_starts[region] + polygon
        first, naming = self.names[bisect.bisect_right([f for f, _ in self.names], index) - 1]
        name, ring_names = naming(index - first)
        return ValueError(f"{name}: {ring_names[ring]} {reason}")

    def build(self) -> list[Any]:
        try:
            return _overlay.build_regions(*self.arrays())
        except _overlay.BadRing as bad:
            raise self.refused(bad) from None


def _ring(name: str, value: object) -> np.ndarray:
    """One ring as a float64 array (k, 2) of finite vertices, a closing
    vertex that repeats the first dropped (the polygon's rule)."""
    if isinstance(value, Polygon2):
        return value.vertices()
    if is_own_object(value) or value is None or isinstance(value, (str, bytes, bytearray, Mapping)):
        raise TypeError(f"{name}: expected a ring, an array (k, 2) of vertices, got {type(value).__name__}")
    try:
        array = np.asarray(value)
    except (ValueError, TypeError) as error:
        raise ValueError(f"{name}: expected a ring, an array (k, 2) of vertices; {error}") from None
    if not np.can_cast(array.dtype, np.float64):
        raise TypeError(f"{name}: expected a ring of numbers, got an array of dtype {array.dtype}")
    if array.ndim != 2 or array.shape[1] != 2:
        raise ValueError(f"{name}: expected a ring, an array (k, 2) of vertices, got an array of shape {array.shape}")
    rows = np.asarray(array, dtype=np.float64)
    bad = np.flatnonzero(~np.isfinite(rows).all(axis=1))
    if len(bad):
        raise ValueError(f"{name}: vertex {bad[0]} is not finite ({rows[bad[0], 0]!r}, {rows[bad[0], 1]!r})")
    rows = _open_ring(rows)
    if len(rows) < 3:
        raise ValueError(f"{name}: a ring needs at least 3 vertices, got {len(rows)}")
    return rows


def _geo_mapping(name: str, value: object) -> Mapping[str, Any] | None:
    """The GeoJSON-like mapping of a geometry (its __geo_interface__, or the
    mapping itself), or None when value is not one."""
    if isinstance(value, Mapping):
        mapping: Mapping[str, Any] = value
    elif not isinstance(value, type) and hasattr(value, "__geo_interface__"):
        interface = value.__geo_interface__
        if not isinstance(interface, Mapping):
            raise TypeError(f"{name}: its __geo_interface__ is a {type(interface).__name__}, not a mapping")
        mapping = interface
    else:
        return None
    if "type" not in mapping or "coordinates" not in mapping:
        raise ValueError(f"{name}: a geometry mapping needs 'type' and 'coordinates', got keys {sorted(mapping)}")
    return mapping


def _add_geo(packed: _Packed, name: str, mapping: Mapping[str, Any]) -> None:
    kind, coordinates = mapping["type"], mapping["coordinates"]
    if kind == "Polygon":
        _add_geo_polygon(packed, name, coordinates)
    elif kind == "MultiPolygon":
        if not isinstance(coordinates, Sequence) or isinstance(coordinates, str):
            raise ValueError(f"{name}: a MultiPolygon's coordinates are a sequence of polygons")
        for i, polygon in enumerate(coordinates):
            _add_geo_polygon(packed, f"{name} polygon {i}", polygon)
    else:
        raise ValueError(f"{name}: expected a Polygon or MultiPolygon geometry, got type {kind!r}")


def _add_geo_polygon(packed: _Packed, name: str, coordinates: object) -> None:
    if not isinstance(coordinates, Sequence) or isinstance(coordinates, str):
        raise ValueError(f"{name}: a Polygon's coordinates are a sequence of rings")
    if len(coordinates) == 0:
        return  # an empty polygon
    rings = [_ring(f"{name} ring {i}", ring) for i, ring in enumerate(coordinates)]
    packed.add_polygon(name, rings, ["the outer ring"] + [f"hole {i}" for i in range(len(rings) - 1)])


def _add(packed: _Packed, name: str, value: object, top: bool) -> None:
    """Adds the polygons of one region-like value: a Region (its exported
    polygons are not used; see _regions_of), a PolygonWithHoles2, a
    Polygon2, a geometry, a ring array (k, 2), an array of rings (m, k, 2),
    or at the top a sequence of any of these."""
    if isinstance(value, PolygonWithHoles2):
        packed.add_polygon(name, [value._outer, *value._holes], value._ring_names())
        return
    if isinstance(value, Polygon2):
        packed.add_polygon(name, [value.vertices()], ["the outer ring"])
        return
    mapping = _geo_mapping(name, value)
    if mapping is not None:
        _add_geo(packed, name, mapping)
        return
    if is_own_object(value) or value is None or isinstance(value, (str, bytes, bytearray)):
        raise TypeError(f"{name}: expected a polygon (Region, PolygonWithHoles2, Polygon2, a geometry with "
                        f"__geo_interface__ or an array (k, 2)), got {type(value).__name__}")
    if top and isinstance(value, (list, tuple)) and len(value) == 0:
        return
    array = _numbers(value) if not (top and isinstance(value, (list, tuple)) and any(map(_is_shape, value))) else None
    if array is None and top and isinstance(value, (list, tuple)):
        # A sequence of polygons of any kinds (or of rings of different lengths).
        for i, item in enumerate(value):
            _add(packed, f"{name}[{i}]", item, False)
        return
    if array is None:
        raise ValueError(f"{name}: expected an array of vertices (k, 2)")
    if top and array.ndim == 3 and array.shape[2] == 2:
        packed.add_ring_block(name, _ring_block(name, array))
        return
    packed.add_polygon(name, [_ring(name, array)], ["the outer ring"])


def _ring_block(name: str, array: np.ndarray) -> np.ndarray:
    """An array of rings (m, k, 2) as float64, each vertex finite."""
    if not np.can_cast(array.dtype, np.float64):
        raise TypeError(f"{name}: expected rings of numbers, got an array of dtype {array.dtype}")
    rings = np.asarray(array, dtype=np.float64)
    bad = np.argwhere(~np.isfinite(rings).all(axis=2))
    if len(bad):
        i, j = [int(v) for v in bad[0]]
        raise ValueError(f"{name}[{i}]: vertex {j} is not finite ({rings[i, j, 0]!r}, {rings[i, j, 1]!r})")
    return rings


def _each_region(name: str, values: object) -> list[Region]:
    """One Region per item of values: an array of rings (m, k, 2), read in
    one block, or an iterable of anything Region takes."""
    column = _each_packed(name, values)
    if isinstance(column, _Packed):
        return [Region._of(native) for native in column.build()]
    return column


def _each_packed(name: str, values: object) -> _Packed | list[Region]:
    """The items of values packed one region each (an array of rings (m, k,
    2) read in one block, or an iterable of anything Region takes); or, when
    some item is a Region already, each item as a Region."""
    if isinstance(values, np.ndarray) and values.ndim == 3 and values.shape[2] == 2:
        packed = _Packed()
        packed.add_ring_block(name, _ring_block(name, values))
        packed.end_regions_each(len(values))
        return packed
    items = _listed(name, values)
    if any(isinstance(v, Region) for v in items):
        return _regions_of(name, items, True)
    return _packed_regions(name, items, True)


def _is_shape(value: object) -> bool:
    return isinstance(value, (Region, PolygonWithHoles2, Polygon2, Mapping)) or (
        not isinstance(value, type) and hasattr(value, "__geo_interface__"))


def _numbers(value: object) -> np.ndarray | None:
    """value as a numeric array, or None when it is ragged or not numbers."""
    try:
        array = np.asarray(value)
    except (ValueError, TypeError):
        return None
    return array if array.dtype != object else None


def _regions_of(name: str, values: Sequence[object], top: bool) -> list[Region]:
    """Each value as a Region, all built in one native call; a Region is
    taken as it is (exactly)."""
    built = iter(_packed_regions(name, values, top).build())
    return [v if isinstance(v, Region) else Region._of(next(built)) for v in values]


def _packed_regions(name: str, values: Sequence[object], top: bool) -> _Packed:
    """The values that are not Regions packed, one region each."""
    packed = _Packed()
    for i, value in enumerate(values):
        if not isinstance(value, Region):
            _add(packed, f"{name}[{i}]" if len(values) > 1 or not top else name, value, top)
            packed.end_region()
    return packed


def _as_region(name: str, value: object) -> Region:
    if isinstance(value, Region):
        return value
    if isinstance(value, PolygonWithHoles2):
        return value._as_region()
    return _regions_of(name, [value], True)[0]


def _operand(value: object) -> Region | None:
    """An operand of &, |, - and ^: a Region, or a polygon converted."""
    if isinstance(value, Region):
        return value
    if isinstance(value, (PolygonWithHoles2, Polygon2)):
        return _as_region("other", value)
    return None


# Generator expressions are avoided in this module's calls: on CPython 3.13.0
# each one left an allocated block behind (the leak tests saw it).
def _closed(ring: np.ndarray) -> tuple[tuple[float, float], ...]:
    points = tuple([(x, y) for x, y in ring.tolist()])
    return points + points[:1]


class _Exports:
    """The packed arrays of export_regions, one region's slice at a time."""

    def __init__(self, regions: Sequence[Region]) -> None:
        (self.points, self.ring_starts, self.polygon_starts, self.region_starts,
         self.snapped) = _overlay.export_regions([r._native for r in regions])

    def polygons(self, region: int) -> list[list[np.ndarray]]:
        out = []
        for p in range(self.region_starts[region], self.region_starts[region + 1]):
            rings = range(self.polygon_starts[p], self.polygon_starts[p + 1])
            out.append([self.points[self.ring_starts[r]:self.ring_starts[r + 1]].copy() for r in rings])
        return out


class PolygonWithHoles2:
    """A polygon with holes: an outer ring and hole rings, each an array
    (k, 2) of finite vertices or a Polygon2, in either orientation (a
    closing vertex that repeats the first is dropped, and so is a vertex
    that repeats the one before it). The rings must be simple; each hole
    must lie inside the outer ring (it may touch it) and no two holes may
    overlap (they may touch). A ring that breaks a rule is refused with a
    ValueError naming it and the rule. The polygon is the points inside the
    outer ring and outside every hole; operations take it as a Region."""

    __slots__ = ("_outer", "_holes", "_region")
    __hash__ = None  # type: ignore[assignment]

    def __init__(self, outer: ArrayLike | Polygon2, holes: Iterable[ArrayLike | Polygon2] = ()) -> None:
        if isinstance(holes, (str, bytes, Mapping)) or not isinstance(holes, Iterable):
            raise TypeError(f"holes: expected a sequence of rings, got {type(holes).__name__}")
        self._outer = _ring("outer", outer)
        self._holes = [_ring(f"holes[{i}]", hole) for i, hole in enumerate(holes)]
        packed = _Packed()
        packed.add_polygon("PolygonWithHoles2", [self._outer, *self._holes], self._ring_names())
        packed.end_region()
        self._region = Region._of(packed.build()[0])

    def _ring_names(self) -> list[str]:
        return ["the outer ring (outer)"] + [f"hole {i} (holes[{i}])" for i in range(len(self._holes))]

    def _as_region(self) -> Region:
        return self._region

    @property
    def outer(self) -> NDArray[np.float64]:
        """The outer ring's vertices, as given (a new array (k, 2))."""
        return self._outer.copy()

    @property
    def holes(self) -> list[NDArray[np.float64]]:
        """The holes' vertices, as given (new arrays (k, 2))."""
        return [h.copy() for h in self._holes]

    def area(self) -> float:
        """The area: of the outer ring less the holes', exact, rounded once."""
        return self._region.area()

    def bbox(self) -> core.Bbox2:
        """The smallest box holding the outer ring."""
        return self._region.bbox()

    def to_region(self) -> Region:
        """The polygon as a Region."""
        return self._region

    @property
    def __geo_interface__(self) -> dict[str, Any]:
        return {"type": "Polygon", "coordinates": tuple([_closed(r) for r in [self._outer, *self._holes]])}

    def __and__(self, other: object) -> Region:
        return self._region & other

    def __or__(self, other: object) -> Region:
        return self._region | other

    def __sub__(self, other: object) -> Region:
        return self._region - other

    def __xor__(self, other: object) -> Region:
        return self._region ^ other

    def __eq__(self, other: object) -> bool:
        """The same rings, vertex for vertex, in the same order."""
        if not isinstance(other, PolygonWithHoles2):
            return NotImplemented
        rings, others = [self._outer, *self._holes], [other._outer, *other._holes]
        return len(rings) == len(others) and all([np.array_equal(a, b) for a, b in zip(rings, others)])

    def __repr__(self) -> str:
        return f"PolygonWithHoles2(<outer ring of {len(self._outer)} vertices>, <{len(self._holes)} holes>)"

    def __reduce__(self) -> tuple[type[PolygonWithHoles2], tuple[NDArray[np.float64], list[NDArray[np.float64]]]]:
        return PolygonWithHoles2, (self._outer, self._holes)


class Region:
    """A set of polygons with holes (possibly none: the empty region), whose
    vertices are exact rationals: CGAL's Polygon_set_2 over the
    exact-constructions kernel. The result of every Boolean operation, so
    chained operations ((a & b) - c | d) are exact end to end.

    Built from a PolygonWithHoles2, a Polygon2, a ring (an array (k, 2)), an
    array of rings (m, k, 2), a GeoJSON-like Polygon or MultiPolygon mapping
    or an object with __geo_interface__ (a shapely polygon), or a list of
    any of these; the polygons given may overlap, and the region is their
    union. Invalid rings are refused with a ValueError naming them (see
    PolygonWithHoles2).

    The operations are regularised: a result has no parts thinner than an
    area (two squares sharing an edge have an empty intersection). Exported
    coordinates (polygons(), rings(), __geo_interface__) are each the
    nearest double to the exact one, except where that would make rings
    cross; see polygons()."""

    __slots__ = ("_native",)
    __hash__ = None  # type: ignore[assignment]
    _native: Any

    def __init__(self, polygons: RegionLike = ()) -> None:
        if isinstance(polygons, Region):
            self._native = polygons._native
        elif isinstance(polygons, PolygonWithHoles2):
            self._native = polygons._region._native
        else:
            self._native = _regions_of("polygons", [polygons], True)[0]._native

    @classmethod
    def _of(cls, native: Any) -> Region:
        region = cls.__new__(cls)
        region._native = native
        return region

    def _operate(self, other: object, operation: str) -> Region:
        return Region._of(self._native.operate(_as_region("other", other)._native, _OPERATIONS[operation]))

    def intersection(self, other: RegionLike) -> Region:
        """The points in both (self & other)."""
        return self._operate(other, "intersection")

    def union(self, other: RegionLike) -> Region:
        """The points in either (self | other)."""
        return self._operate(other, "union")

    def difference(self, other: RegionLike) -> Region:
        """The points in self and not in other (self - other)."""
        return self._operate(other, "difference")

    def symmetric_difference(self, other: RegionLike) -> Region:
        """The points in exactly one of the two (self ^ other)."""
        return self._operate(other, "symmetric_difference")

    def __and__(self, other: object) -> Region:
        operand = _operand(other)
        return NotImplemented if operand is None else self._operate(operand, "intersection")

    def __or__(self, other: object) -> Region:
        operand = _operand(other)
        return NotImplemented if operand is None else self._operate(operand, "union")

    def __sub__(self, other: object) -> Region:
        operand = _operand(other)
        return NotImplemented if operand is None else self._operate(operand, "difference")

    def __xor__(self, other: object) -> Region:
        operand = _operand(other)
        return NotImplemented if operand is None else self._operate(operand, "symmetric_difference")

    def __rand__(self, other: object) -> Region:
        operand = _operand(other)
        return NotImplemented if operand is None else operand._operate(self, "intersection")

    def __ror__(self, other: object) -> Region:
        operand = _operand(other)
        return NotImplemented if operand is None else operand._operate(self, "union")

    def __rsub__(self, other: object) -> Region:
        operand = _operand(other)
        return NotImplemented if operand is None else operand._operate(self, "difference")

    def __rxor__(self, other: object) -> Region:
        operand = _operand(other)
        return NotImplemented if operand is None else operand._operate(self, "symmetric_difference")

    def complement(self, box: core.Bbox2 | core.IsoRectangle2 | ArrayLike) -> Region:
        """The points of the box not in the region: box is a Bbox2, an
        IsoRectangle2 or (xmin, ymin, xmax, ymax), finite. A box of no area
        gives the empty region."""
        if isinstance(box, core.Bbox2):
            values = [box.xmin, box.ymin, box.xmax, box.ymax]
        elif isinstance(box, core.IsoRectangle2):
            values = [box.xmin(), box.ymin(), box.xmax(), box.ymax()]
        else:
            if is_own_object(box) or isinstance(box, (str, bytes)):
                raise TypeError(f"box: expected a Bbox2, an IsoRectangle2 or (xmin, ymin, xmax, ymax), "
                                f"got {type(box).__name__}")
            array = _numbers(box)
            if array is None or not np.can_cast(array.dtype, np.float64) or array.shape != (4,):
                raise ValueError(f"box: expected (xmin, ymin, xmax, ymax), got {box!r}")
            values = [float(v) for v in array.astype(np.float64)]
        if not all(np.isfinite(values)):
            raise ValueError(f"box: its bounds must be finite, got {values}")
        return Region._of(self._native.complement(*values))

    def is_empty(self) -> bool:
        """Whether the region holds no point."""
        return bool(self._native.is_empty())

    def do_intersect(self, other: RegionLike) -> bool:
        """Whether the interiors of the two meet (the intersection is not
        empty); regions that only touch do not."""
        return bool(self._native.do_intersect(_as_region("other", other)._native))

    def area(self) -> float:
        """The area, summed exactly and rounded once to the nearest double."""
        return float(self._native.area())

    def bbox(self) -> core.Bbox2:
        """The smallest box of doubles holding the region: each exact extreme
        rounded outwards. The empty region has Bbox2(), the box of nothing."""
        return core.Bbox2(*self._native.bbox())

    @overload
    def locate(self, points: core.Point2) -> int: ...
    @overload
    def locate(self, points: ArrayLike) -> NDArray[np.int8]: ...
    def locate(self, points: Any) -> Any:
        """1 inside, 0 on the boundary, -1 outside, decided exactly, for one
        Point2 (an int) or each point of an array (..., 2) (an int8 array of
        the lead shape); NaN or infinite points are refused. Runs without the
        GIL."""
        lead_ndim, (rows,) = broadcast(("points", points, POINTS))
        lead = rows.shape[:lead_ndim]
        flat = np.ascontiguousarray(rows.reshape(-1, 2))
        bad = np.flatnonzero(~np.isfinite(flat).all(axis=1))
        if len(bad):
            row = tuple([int(i) for i in np.unravel_index(bad[0], lead)]) if lead else ()
            raise ValueError(f"points: row {row} is not finite")
        sides = self._native.locate(flat).reshape(lead)
        return int(sides) if isinstance(points, core.Point2) else single(sides)

    def transform(self, t: core.AffTransformation2) -> Region:
        """The image under the affine transformation t, exact: its six
        coefficients (t.cartesian(i, j), as doubles) applied in the exact
        numbers. A map that flattens the plane gives the empty region."""
        if not isinstance(t, core.AffTransformation2):
            raise TypeError(f"t: expected an AffTransformation2, got {type(t).__name__}")
        return Region._of(self._native.transform(*[t.cartesian(i, j) for i in range(2) for j in range(3)]))

    def polygons(self) -> list[PolygonWithHoles2]:
        """The polygons with holes in doubles, outer rings counterclockwise
        and holes clockwise, each vertex the nearest double to the exact
        one. A hole that touches its outer ring (or another hole) at a point
        is its own ring, touching at that vertex.

        Where rounding each vertex would make two rings cross, overlap or
        touch along an edge, or flip a ring (the exact region has vertices
        or edges closer together than the spacing of doubles), all the
        region's edges are snap rounded instead (CGAL's Snap_rounding_2, on
        a grid of pixels twice the spacing of doubles at the largest
        coordinate): each vertex moves at most half a pixel in each
        coordinate, edges are bent through the pixels they pass, and parts
        thinner than a pixel may vanish; the rings then meet only at
        vertices. was_snapped() tells whether that happened."""
        exports = _Exports([self])
        return [PolygonWithHoles2(rings[0], rings[1:]) for rings in exports.polygons(0)]

    def rings(self) -> list[list[NDArray[np.float64]]]:
        """The polygons as lists of rings, [outer, hole, ...], each an array
        (k, 2) without a repeated closing vertex, as polygons() rounds them."""
        return _Exports([self]).polygons(0)

    def was_snapped(self) -> bool:
        """Whether exporting the region needs the snap rounding of
        polygons(), not just the nearest doubles."""
        return bool(_Exports([self]).snapped)

    @property
    def __geo_interface__(self) -> dict[str, Any]:
        """A GeoJSON-like MultiPolygon of polygons() (closed rings), as
        shapely.geometry.shape reads it."""
        return {"type": "MultiPolygon",
                "coordinates": tuple([tuple([_closed(r) for r in rings]) for rings in self.rings()])}

    def __eq__(self, other: object) -> bool:
        """The same set of points, decided exactly."""
        operand = _operand(other)
        if operand is None:
            return NotImplemented
        return bool(self._native.equals(operand._native))

    def __repr__(self) -> str:
        return f"Region(<area {self.area()!r}>)"

    def __reduce__(self) -> Any:
        raise TypeError("a Region's exact coordinates cannot be pickled; pickle region.polygons() (rounded) instead")


def _listed(name: str, values: object) -> list[Any]:
    """An argument that must be an iterable of polygons, as a list."""
    if not _is_iterable(values):
        raise TypeError(f"{name}: expected an iterable of polygons, got {type(values).__name__}")
    return list(values)


def _is_iterable(values: object) -> TypeGuard[Iterable[Any]]:
    """Whether values is a collection to iterate over: not a string, a
    mapping, a class or a 0-d array."""
    if isinstance(values, np.ndarray):
        return values.ndim > 0
    return isinstance(values, Iterable) and not isinstance(values, (str, bytes, Mapping, type))


def union_all(polygons: RegionLike) -> Region:
    """The union of many polygons or regions at once (a list of them, an
    array of rings (m, k, 2), or anything Region takes), by divide and
    conquer: groups joined by the library's aggregated sweep, then the
    groups' unions joined pairwise."""
    if isinstance(polygons, (list, tuple)):
        regions = _regions_of("polygons", list(polygons), False)
    else:
        regions = [_as_region("polygons", polygons)]
    return Region._of(_overlay.union_all([r._native for r in regions]))


def regions(geometries: Iterable[RegionLike]) -> list[Region]:
    """One Region per item (each anything Region takes: a shapely polygon or
    multipolygon, a PolygonWithHoles2, ...; or each ring of an array (m, k,
    2)), built in one native call: for moving a column of geometries (a
    GeoDataFrame's) into tarvelo."""
    return _each_region("geometries", geometries)


def overlay_pairs(a: Iterable[RegionLike], b: Iterable[RegionLike] | RegionLike,
                  operation: Literal["intersection", "union", "difference",
                                     "symmetric_difference"] = "intersection") -> list[Region]:
    """The operation on each pair (a[i], b[i]) of two sequences of one
    length (lists of anything Region takes, or arrays of rings (m, k, 2)),
    or of each a[i] with one region b, in one native call without the GIL."""
    if not isinstance(operation, str) or operation not in _OPERATIONS:
        raise ValueError(f"operation: expected one of {', '.join(_OPERATIONS)}, got {operation!r}")
    # Columns of polygons go to the native loop packed, each region made
    # when its pair comes: the operands of all the pairs are never held at
    # once.
    columns = [_each_packed("a", a)]
    if isinstance(b, (list, tuple)) or (isinstance(b, np.ndarray) and b.ndim == 3):
        columns.append(_each_packed("b", b))
        if _column_length(columns[1]) != _column_length(columns[0]):
            raise ValueError(f"b: expected a sequence as long as a ({_column_length(columns[0])}), "
                             f"got {_column_length(columns[1])} polygons")
    else:
        columns.append([_as_region("b", b)] * _column_length(columns[0]))
    natives = [c.arrays() if isinstance(c, _Packed) else [r._native for r in c] for c in columns]
    try:
        results = _overlay.pairwise(natives[0], natives[1], _OPERATIONS[operation])
    except _overlay.BadRing as bad:
        column = columns[bad.args[4]]
        assert isinstance(column, _Packed)
        raise column.refused(bad) from None
    return [Region._of(n) for n in results]


def _column_length(column: _Packed | list[Region]) -> int:
    return len(column.region_starts) - 1 if isinstance(column, _Packed) else len(column)


def from_ragged_array(geometry_type: int, coords: ArrayLike,
                      offsets: tuple[ArrayLike, ...]) -> list[Region]:
    """Regions from the ragged arrays of shapely.to_ragged_array of polygons
    or multipolygons (geometry_type 3 or 6, shapely's GeometryType; coords
    (n, 2); offsets into the coordinates, the rings and for multipolygons
    the polygons), one per geometry, an empty geometry giving the empty
    region."""
    # shapely's GeometryType is an IntEnum: an int.
    kind = int(geometry_type) if isinstance(geometry_type, (int, np.integer)) else -1
    if kind not in (_POLYGON_TYPE, _MULTIPOLYGON_TYPE):
        raise ValueError(f"geometry_type: expected 3 (Polygon) or 6 (MultiPolygon), got {geometry_type!r}")
    points = _numbers(coords)
    if points is None:
        raise ValueError("coords: expected an array (n, 2) of numbers")
    if not np.can_cast(points.dtype, np.float64) or points.ndim != 2 or points.shape[1] != 2:
        raise ValueError(f"coords: expected an array (n, 2) of numbers, got shape {points.shape}, dtype {points.dtype}")
    points = np.ascontiguousarray(points, dtype=np.float64)
    bad = np.flatnonzero(~np.isfinite(points).all(axis=1))
    if len(bad):
        raise ValueError(f"coords: row {bad[0]} is not finite")
    wanted = 2 if kind == _POLYGON_TYPE else 3
    if not isinstance(offsets, (tuple, list)) or len(offsets) != wanted:
        raise ValueError(f"offsets: expected {wanted} arrays of offsets for geometry_type {kind}")
    arrays = []
    for i, o in enumerate(offsets):
        array = _numbers(o)
        if array is None or array.ndim != 1 or len(array) == 0 or not np.issubdtype(array.dtype, np.integer):
            raise ValueError(f"offsets[{i}]: expected a non-empty 1-d array of integer offsets")
        arrays.append(array.astype(np.int64))
    limits = [len(points), len(arrays[0]) - 1] + ([len(arrays[1]) - 1] if wanted == 3 else [])
    for i, (array, limit) in enumerate(zip(arrays, limits)):
        if array[0] != 0 or array[-1] != limit or np.any(np.diff(array) < 0):
            raise ValueError(f"offsets[{i}]: expected offsets rising from 0 to {limit}")
    ring_starts, polygon_starts = arrays[0], arrays[1]
    region_starts = arrays[2] if wanted == 3 else np.arange(len(polygon_starts), dtype=np.int64)
    # Each ring as the polygon's rule reads it (closing vertex dropped,
    # fewer than 3 vertices refused) is checked natively.
    try:
        natives = _overlay.build_regions(points, ring_starts, polygon_starts, region_starts)
    except _overlay.BadRing as bad:
        region, polygon, ring, reason = bad.args[:4]
        raise ValueError(f"geometry {region}: polygon {polygon}, "
                         f"{'the outer ring' if ring == 0 else f'hole {ring - 1}'} {reason}") from None
    return [Region._of(n) for n in natives]


def to_ragged_array(regions: Sequence[Region]) -> tuple[int, NDArray[np.float64], tuple[NDArray[np.int64], ...]]:
    """The regions as the ragged arrays of multipolygons that
    shapely.from_ragged_array reads: (6, coords (n, 2), (ring offsets,
    polygon offsets, multipolygon offsets)), rings closed, coordinates
    rounded as Region.polygons() rounds them."""
    if not _is_iterable(regions):
        raise TypeError(f"regions: expected an iterable of Region, got {type(regions).__name__}")
    items = list(regions)
    for i, r in enumerate(items):
        if not isinstance(r, Region):
            raise TypeError(f"regions[{i}]: expected a Region, got {type(r).__name__}")
    points, ring_starts, polygon_starts, region_starts, _ = _overlay.export_regions([r._native for r in items])
    sizes = np.diff(ring_starts)
    # Each ring closed by repeating its first vertex, as shapely writes rings.
    closing = np.repeat(ring_starts[:-1], 1) if len(sizes) else np.empty(0, dtype=np.int64)
    insert_at = ring_starts[1:]
    closed = np.insert(points, insert_at, points[closing], axis=0) if len(sizes) else np.empty((0, 2))
    closed_starts = ring_starts + np.arange(len(ring_starts), dtype=np.int64)
    return _MULTIPOLYGON_TYPE, closed, (closed_starts, polygon_starts, region_starts)


__all__ = ["PolygonWithHoles2", "Region", "from_ragged_array", "overlay_pairs", "regions", "to_ragged_array",
           "union_all"]
