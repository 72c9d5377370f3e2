"""A small hand-written SVG canvas, left for the exact-orientation example
until it draws with matplotlib like the rest of the gallery: shapes given in
world coordinates (y up) are drawn into a picture (y down) that fits a world
box."""

import math
import xml.etree.ElementTree as ET
from collections.abc import Iterable
from pathlib import Path

from tarvelo_core import Bbox2, Circle2, Point2

from gallery import output_path

__all__ = ["Picture", "box_around", "output_path"]

SVG_NS = "http://www.w3.org/2000/svg"


def box_around(points: Iterable[Point2]) -> Bbox2:
    box = Bbox2()
    for p in points:
        box += Bbox2(p.x, p.y, p.x, p.y)
    return box


def number(value: float) -> str:
    return f"{value:.2f}"


class Picture:
    """An SVG picture of the world box with a margin around it, scaled to the
    given width, with a title line on top."""

    def __init__(self, world: Bbox2, title: str, width: float = 560.0, margin: float = 1.1) -> None:
        self.world = Bbox2(world.xmin, world.ymin, world.xmax, world.ymax)
        self.world.scale(margin)
        self.unit = width / (self.world.xmax - self.world.xmin)
        self.title_height = 28.0
        height = (self.world.ymax - self.world.ymin) * self.unit + self.title_height
        self.root = ET.Element(
            f"{{{SVG_NS}}}svg",
            {"width": number(width), "height": number(height), "viewBox": f"0 0 {number(width)} {number(height)}"},
        )
        self.add("rect", {"width": "100%", "height": "100%", "fill": "white"})
        self.text_at(8.0, 19.0, title, {"font-size": "15"})

    def add(self, tag: str, attributes: dict[str, str], parent: ET.Element | None = None) -> ET.Element:
        return ET.SubElement(self.root if parent is None else parent, f"{{{SVG_NS}}}{tag}", attributes)

    def xy(self, p: Point2) -> tuple[float, float]:
        """Picture coordinates of a world point."""
        return (p.x - self.world.xmin) * self.unit, (self.world.ymax - p.y) * self.unit + self.title_height

    def points_attribute(self, points: Iterable[Point2]) -> str:
        return " ".join(f"{number(x)},{number(y)}" for x, y in map(self.xy, points))

    def polygon(self, points: Iterable[Point2], style: dict[str, str]) -> None:
        self.add("polygon", {"points": self.points_attribute(points), **style})

    def segment(self, a: Point2, b: Point2, style: dict[str, str]) -> None:
        (x1, y1), (x2, y2) = self.xy(a), self.xy(b)
        self.add("line", {"x1": number(x1), "y1": number(y1), "x2": number(x2), "y2": number(y2), **style})

    def circle(self, circle: Circle2, style: dict[str, str]) -> None:
        x, y = self.xy(circle.center())
        radius = math.sqrt(circle.squared_radius()) * self.unit
        self.add("circle", {"cx": number(x), "cy": number(y), "r": number(radius), "fill": "none", **style})

    def dot(self, p: Point2, style: dict[str, str], radius: float = 3.5) -> None:
        x, y = self.xy(p)
        self.add("circle", {"cx": number(x), "cy": number(y), "r": number(radius), **style})

    def caption(self, shape: Bbox2, text: str, style: dict[str, str]) -> None:
        """Text centred under the shape's box."""
        x, y = self.xy(Point2((shape.xmin + shape.xmax) * 0.5, shape.ymin))
        self.text_at(x, y + 16.0, text, {"text-anchor": "middle", **style})

    def text_at(self, x: float, y: float, text: str, style: dict[str, str]) -> None:
        element = self.add("text", {"x": number(x), "y": number(y), "font-family": "sans-serif",
                                    "font-size": "12", **style})
        element.text = text

    def save(self, path: Path) -> None:
        path.parent.mkdir(parents=True, exist_ok=True)
        ET.register_namespace("", SVG_NS)
        tree = ET.ElementTree(self.root)
        ET.indent(tree)
        tree.write(path, encoding="utf-8", xml_declaration=True)
