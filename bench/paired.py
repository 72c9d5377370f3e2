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


def ratio_rows_ms(cases, medians):
    """The result rows of cases (name, ours, rival, rival's name, target),
    times in milliseconds, and the targets they miss: our time may be at
    most `target` times the rival's."""
    rows, missed = [], []
    for name, _, _, rival_name, target in cases:
        ours, rival = (seconds * 1e3 for seconds in medians[name])
        ratio = ours / rival
        rows.append({"operation": name, "ms": ours, "rival": rival_name, "rival_ms": rival, "time_ratio": ratio,
                     "target": target})
        if target is not None and ratio > target:
            missed.append(f"{name}: {ratio:.2f}x the time of {rival_name} (target <= {target:g}x)")
    return rows, missed


def print_ratio_rows(rows, rival_width, ms_width, ms_digits, ratio_digits):
    """Prints the rows of ratio_rows_ms as a table."""
    width = max(len(r["operation"]) for r in rows)
    print(f"{'operation':<{width}}  {'ms':>{ms_width}}  {'rival':<{rival_width}} {'ms':>{ms_width}}  {'ratio':>6}  "
          f"{'target':>6}")
    for r in rows:
        target = f"{r['target']:g}" if r["target"] is not None else "-"
        print(f"{r['operation']:<{width}}  {r['ms']:>{ms_width}.{ms_digits}f}  {r['rival']:<{rival_width}} "
              f"{r['rival_ms']:>{ms_width}.{ms_digits}f}  {r['time_ratio']:>6.{ratio_digits}f}  {target:>6}")
    print("\nratio: our time / the rival's time on the same input (lower is faster).")


def finish(missed, output, results):
    """Prints the missed targets and writes the results as JSON to output."""
    print("\n" + ("Targets missed:\n  " + "\n  ".join(missed) if missed else "All targets met."))
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(json.dumps(results, indent=2) + "\n")
    print(f"\nwritten to {output}")
