#!/usr/bin/env python3
"""Turns benchmark output into figures for scripts/bench.

  bench_figures.py convert < google-benchmark.json   -> one JSON figure per line
  bench_figures.py table   < figure lines            -> a readable table

Convention: a benchmark's name is a figure whose value is its real time in ms; a user counter
named <suffix>__<unit> is the figure <name>_<suffix> in <unit>. Other counters are informative
and not figures. A benchmark that reported an error makes `convert` print it and exit 1.
"""
import json
import re
import sys

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

# What the benchmark library appends to a name for how it was run ("/real_time",
# "/iterations:1", "/min_time:2.000" ...): not part of the figure's name.
RUN_SUFFIX = re.compile(r"(/(real_time|manual_time|process_time|iterations:\d+|repeats:\d+|"
                        r"min_time:[0-9.]+s?|min_warmup_time:[0-9.]+s?|threads:\d+))+$")


def figure_name(name):
    return RUN_SUFFIX.sub("", name)


def convert(doc):
    failed = False
    for b in doc.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration":
            continue
        name = figure_name(b.get("run_name") or b["name"])
        if b.get("error_occurred"):
            print(f"{name}: {b.get('error_message', 'failed')}", file=sys.stderr)
            failed = True
            continue
        ms = float(b["real_time"]) * TO_MS[b.get("time_unit", "ns")]
        yield {"name": name, "value": round(ms, 3), "unit": "ms"}
        for key, value in b.items():
            if "__" in key and isinstance(value, (int, float)):
                suffix, unit = key.rsplit("__", 1)
                yield {"name": f"{name}_{suffix}", "value": round(float(value), 3), "unit": unit}
    if failed:
        raise SystemExit(1)


def table(lines):
    rows = [json.loads(l) for l in lines if l.strip()]
    if not rows:
        print("no figures")
        return
    width = max(len(r["name"]) for r in rows)
    print(f"{'figure':<{width}}  {'value':>12}  unit")
    for r in rows:
        print(f"{r['name']:<{width}}  {r['value']:>12.3f}  {r['unit']}")


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else ""
    if mode == "convert":
        text = sys.stdin.read()
        try:
            doc = json.loads(text)
        except json.JSONDecodeError:
            print("benchmark output is not JSON", file=sys.stderr)
            raise SystemExit(1)
        for figure in convert(doc):
            print(json.dumps(figure, ensure_ascii=False))
    elif mode == "table":
        table(sys.stdin.read().splitlines())
    else:
        print(__doc__, file=sys.stderr)
        raise SystemExit(2)


if __name__ == "__main__":
    main()
