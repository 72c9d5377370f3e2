"""Timing of paired calls, ours against a rival's, for the benchmarks that
report ratios: rounds interleave every pair, so a slow spell of the shared
machine falls on both sides of a ratio alike."""

import json
import statistics
import time


def median_seconds(cases, rounds):
    """{name: (our median seconds, the rival's)} of cases given as
    (name, ours, rival, ...) tuples, each callable run once to warm up first."""
    for _, ours, rival, *_ in cases:  # first calls settle caches and page faults
        ours()
        rival()
    samples = {name: ([], []) for name, *_ in cases}
    for _ in range(rounds):
        for name, ours, rival, *_ in cases:
            for run, into in ((ours, samples[name][0]), (rival, samples[name][1])):
                start = time.perf_counter()
                run()
                into.append(time.perf_counter() - start)
    return {name: (statistics.median(a), statistics.median(b)) for name, (a, b) in samples.items()}


def finish(missed, output, results):
    """Prints the missed targets and writes the results as JSON to output."""
    print("\n" + ("Targets missed:\n  " + "\n  ".join(missed) if missed else "All targets met."))
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(json.dumps(results, indent=2) + "\n")
    print(f"\nwritten to {output}")
