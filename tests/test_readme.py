"""The code of the README and of the reference pages in docs/ runs, and each
commented line shows what it gives. Each block stands alone: it imports what
it uses, as a reader copying it would have to."""

import re
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parent.parent
PAGES = [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]
# (page, line of the block's fence, code) for each ```python block.
BLOCKS = [(page.relative_to(ROOT), text.count("\n", 0, match.start()) + 1, match.group(1))
          for page in PAGES for text in [page.read_text()]
          for match in re.finditer(r"^```python\n(.*?)^```", text, re.S | re.M)]


def test_the_pages_hold_code():
    assert {str(page) for page, _, _ in BLOCKS} >= {"README.md", "docs/arrays.md", "docs/exact.md"}


@pytest.mark.parametrize("page, start, block", BLOCKS, ids=[f"{page}:{start}" for page, start, _ in BLOCKS])
def test_code_gives_what_its_comments_say(page, start, block):
    namespace = {}
    for line in block.splitlines():
        code, _, comment = line.partition("  # ")
        try:
            expression = compile(code, f"{page}:{start}", "eval")
        except SyntaxError:  # a statement; its comment only explains
            exec(code, namespace)
            continue
        # The text before a colon is the result; after it comes an explanation.
        assert comment, line
        assert repr(eval(expression, namespace)) == comment.strip().split(": ")[0], line
