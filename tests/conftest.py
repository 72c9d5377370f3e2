"""Hypothesis profiles: a small fixed run in the suite, a long random one for
`pytest --hypothesis-profile=fuzz` (FUZZ_EXAMPLES examples per test)."""

import os

from hypothesis import HealthCheck, settings

settings.register_profile(
    "suite", max_examples=40, derandomize=True, database=None, deadline=None,
    suppress_health_check=[HealthCheck.too_slow],
)
settings.register_profile(
    "fuzz", max_examples=int(os.environ.get("FUZZ_EXAMPLES", 1000)), deadline=None, print_blob=True,
    suppress_health_check=[HealthCheck.too_slow],
)
settings.load_profile("suite")
