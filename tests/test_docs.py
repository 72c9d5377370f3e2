"""The reference pages build into a site with MkDocs in strict mode, where a
link to a missing page, file or heading fails the build; the README's links
reach files that exist and headings that the site has."""

import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

pytest.importorskip("mkdocs", reason="mkdocs is not installed (requirements-dev.txt installs it)")

ROOT = Path(__file__).resolve().parent.parent


def build(config, site):
    return subprocess.run([sys.executable, "-m", "mkdocs", "build", "--strict", "-f", str(config), "-d", str(site)],
                          capture_output=True, text=True)


@pytest.fixture(scope="module")
def site(tmp_path_factory):
    site = tmp_path_factory.mktemp("site")
    result = build(ROOT / "mkdocs.yml", site)
    assert result.returncode == 0, result.stderr
    return site


def test_every_page_is_in_the_site(site):
    for page in (ROOT / "docs").glob("*.md"):
        assert (site / ("" if page.stem == "index" else page.stem) / "index.html").is_file(), page.name


def test_broken_links_and_pages_left_out_fail_the_build(tmp_path):
    shutil.copy(ROOT / "mkdocs.yml", tmp_path)
    shutil.copytree(ROOT / "docs", tmp_path / "docs")
    with open(tmp_path / "docs" / "typing.md", "a") as page:
        page.write("\n[a page](no-such-page.md), [a heading](arrays.md#no-such-heading), [a file](../README.md)\n")
    (tmp_path / "docs" / "left-out.md").write_text("# Not in the navigation\n")
    result = build(tmp_path / "mkdocs.yml", tmp_path / "site")
    assert result.returncode != 0
    assert result.stderr.count("WARNING") == 4, result.stderr
    for culprit in ("'no-such-page.md'", "'#no-such-heading'", "'../README.md'", "- left-out.md"):
        assert culprit in result.stderr, culprit


def readme_links():
    text = (ROOT / "README.md").read_text()
    return sorted(set(re.findall(r"\]\(([^)\s]+)\)", text)))


@pytest.mark.parametrize("target", readme_links())
def test_readme_link_reaches_its_target(target, site):
    path, _, anchor = target.partition("#")
    assert (ROOT / path).is_file(), target
    if anchor:
        page = Path(path).relative_to("docs").with_suffix("")
        html = (site / ("" if page.name == "index" else page) / "index.html").read_text()
        assert f'id="{anchor}"' in html, target
