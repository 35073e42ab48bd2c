#!/usr/bin/env python3
"""Times shell commands in turn, one run of each per round, and writes the times as hyperfine's
JSON (results: command, mean, median, min, max, times; seconds), which report.py reads. Their
output goes nowhere; a command that fails stops the timing.
hyperfine runs all of one command's runs before the next command's; on a shared machine a
change of load between those blocks then lands on one command only. Taking the commands in
turn spreads such changes over all of them.
With --cpu the time of a run is the processor time (user and system) that the command and all
its children used, not the time on the clock: a busy machine stretches the clock far more than
it stretches the work a command does.
usage: interleave.py [--runs N] [--warmup N] [--cpu] --export-json FILE
                     -n NAME COMMAND [-n NAME COMMAND]..."""
import argparse
import json
import resource
import statistics
import subprocess
import sys
import time


def parse():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--cpu", action="store_true")
    parser.add_argument("--export-json", required=True)
    parser.add_argument("-n", dest="names", action="append", required=True)
    parser.add_argument("commands", nargs="+")
    args = parser.parse_intermixed_args()
    if len(args.names) != len(args.commands):
        parser.error("each command needs one -n NAME before it")
    return args


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(command, cpu):
    start = children_cpu() if cpu else time.perf_counter()
    done = subprocess.run(command, shell=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = (children_cpu() if cpu else time.perf_counter()) - start
    if done.returncode != 0:
        sys.exit(f"command failed ({done.returncode}): {command}")
    return elapsed


def main():
    args = parse()
    for _ in range(args.warmup):
        for command in args.commands:
            run(command, args.cpu)
    times = {command: [] for command in args.commands}
    for _ in range(args.runs):
        for command in args.commands:
            times[command].append(run(command, args.cpu))
    results = [
        {
            "command": name,
            "mean": statistics.mean(times[command]),
            "median": statistics.median(times[command]),
            "min": min(times[command]),
            "max": max(times[command]),
            "times": times[command],
        }
        for name, command in zip(args.names, args.commands)
    ]
    with open(args.export_json, "w") as out:
        json.dump({"results": results}, out, indent=1)


if __name__ == "__main__":
    main()
