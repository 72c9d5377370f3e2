"""The README's code runs, and each commented line shows what it gives."""

import re
from pathlib import Path

import pytest

README = Path(__file__).resolve().parent.parent / "README.md"
BLOCKS = re.findall(r"```python\n(.*?)```", README.read_text(), re.S)


@pytest.mark.parametrize("block", BLOCKS, ids=lambda block: block.splitlines()[0][:40])
def test_readme_code_gives_what_its_comments_say(block):
    namespace = {}
    exec("from tarvelo_core import *", namespace)
    for line in block.splitlines():
        code, _, comment = line.partition("  # ")
        try:
            expression = compile(code, "README", "eval")
        except SyntaxError:  # a statement; its comment only explains
            exec(code, namespace)
            continue
        # The text before a colon is the result; after it comes an explanation.
        assert comment, line
        assert repr(eval(expression, namespace)) == comment.strip().split(": ")[0], line
