.PHONY: setup demo test clean

# Debian packages, .venv with CPython 3.13, tarvelo_core built and installed.
setup:
	@tools/bootstrap.sh

demo: setup
	.venv/bin/python examples/tour.py

test: setup
	.venv/bin/python -m pytest

clean:
	rm -rf build .venv
