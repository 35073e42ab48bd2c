#!/usr/bin/env python3
"""Prints one hyperfine run's median times and each peer's median divided by ours (above 1: we
are faster), then whether the stated goals are met. Medians, not means: on a shared machine a few
runs slowed by other work move a mean far more than they move a median.
usage: report.py JSON OURS PEER[,PEER...] [GOAL...]
GOAL: "faster:PEER" (ours below the peer's), "within:FACTOR:PEER" (ours at most FACTOR times
the peer's), "fastest" (ours no slower than the fastest peer), "ratio:NAME:LIMIT:PEER" (the line
`goal NAME: R (goal <= LIMIT) met|missed` with R = ours / the peer's)."""
import json
import sys


def goal_line(name, ratio, limit):
    """The one line a benchmark prints per goal: ours / peer against the highest ratio allowed."""
    return f"goal {name}: {ratio:.2f} (goal <= {limit:g}) {'met' if ratio <= limit else 'missed'}"


def main():
    path, ours_name, peers = sys.argv[1], sys.argv[2], sys.argv[3].split(",")
    results = {r["command"]: r["median"] for r in json.load(open(path))["results"]}
    ours = results[ours_name]
    print(f"  {ours_name:12s} {ours * 1000:9.1f} ms")
    for peer in peers:
        print(f"    {peer:10s} {results[peer] * 1000:9.1f} ms   ratio {results[peer] / ours:5.2f}")
    for goal in sys.argv[4:]:
        kind, *args = goal.split(":")
        if kind == "faster":
            met, text = ours < results[args[0]], f"faster than {args[0]}"
        elif kind == "within":
            factor, peer = float(args[0]), args[1]
            met, text = ours <= factor * results[peer], f"within {args[0]} x {peer}"
        elif kind == "ratio":
            name, limit, peer = args[0], float(args[1]), args[2]
            print(goal_line(name, ours / results[peer], limit))
            continue
        elif kind == "fastest":
            met, text = ours <= min(results[p] for p in peers), "no slower than the fastest peer"
        else:
            raise SystemExit(f"unknown goal {goal}")
        print(f"  goal {text}: {'met' if met else 'NOT met'}")


if __name__ == "__main__":
    main()
