"""What the gallery's programs share: where a picture goes, and axes drawn by
tarvelo.plot with matplotlib's Agg backend (no display needed), written as
SVG that is the same on every run."""

import sys
from collections.abc import Sequence
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.axes import Axes  # noqa: E402
from matplotlib.figure import Figure  # noqa: E402

GALLERY_DIR = Path(__file__).resolve().parent.parent / "build" / "gallery"

# The ids the SVG writer makes up come from this seed, so a picture is
# written byte for byte again; text stays text (not glyph outlines).
matplotlib.rcParams["svg.hashsalt"] = "tarvelo gallery"
matplotlib.rcParams["svg.fonttype"] = "none"


def output_path(argv: Sequence[str], name: str) -> Path:
    """The picture's path: the first command-line argument, or build/gallery/NAME.svg."""
    if len(argv) > 2:
        sys.exit(f"usage: {argv[0]} [PICTURE.svg]")
    return Path(argv[1]) if len(argv) == 2 else GALLERY_DIR / f"{name}.svg"


def new_axes(title: str, width: float = 7.0, height: float = 4.6) -> Axes:
    """Axes of equal scale on both axes, with a title, on a new figure."""
    figure, ax = plt.subplots(figsize=(width, height))
    ax.set_title(title, fontsize=11)
    ax.set_aspect("equal")
    return ax


def save(ax: Axes, path: Path) -> None:
    """Writes the figure of ax as SVG (without the date, which would change
    it on every run) and closes it."""
    figure = ax.figure
    assert isinstance(figure, Figure)  # axes of new_axes sit on a figure of their own
    path.parent.mkdir(parents=True, exist_ok=True)
    figure.savefig(path, format="svg", metadata={"Date": None}, bbox_inches="tight")
    plt.close(figure)
