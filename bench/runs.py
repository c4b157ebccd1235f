#!/usr/bin/env python3
"""Runs the benchmark programs several times and sums up every line over the runs.

Each program prints one line per ratio ("name: median X (min A - max B), target T") and
the shown-pages program its stall lines. A single run's median can be thrown by whatever
else the machine did meanwhile, so the figures worth quoting are those of several runs:
for every line, the median of its run medians and the smallest and largest of them.

  bench/runs.py build --runs 3 --cores 2-5 --out /tmp/bench-runs     # run, then sum up
  bench/runs.py --summary /tmp/bench-runs                             # sum up earlier runs
  bench/runs.py build --only ToDoList,RecordWindow ...                # some programs only
  bench/runs.py build --x-display ...      # also the openings on an X display of their own

The runs take turns (every program once, then every program again ...), so that a slow
spell of the machine does not fall on the runs of one program only. With --cores every
program runs pinned to those processors (taskset). The books are written once into the
output folder and taken again by every run (QUILLORY_BENCH_BOOKS). With --x-display the
programs that can show their windows on a real X display (X_DISPLAY_PROGRAMS) run once more
in every run, with --x-display, under scripts/x-session.sh (Xvfb with openbox) on a
1920 x 1080 screen.
"""
import argparse
import glob
import os
import re
import statistics
import subprocess
import sys
import time

# The programs that take --x-display.
X_DISPLAY_PROGRAMS = ("bench_RecordWindowFirstOpenBench",)
X_SESSION = [os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "scripts", "x-session.sh"),
             "--screen", "1920x1080"]

LINE = re.compile(
    r"^(?P<name>.*?): (?:longest [^,]*, )?median (?P<median>[\d.]+)(?P<unit> ms)? "
    r"\(min [\d.]+ - max [\d.]+\), (?P<target>target [\d.]+(?: ms)?|printed)")


def programs(build, only):
    found = sorted(p for p in glob.glob(os.path.join(build, "bench", "bench_*"))
                   if os.path.isfile(p) and os.access(p, os.X_OK))
    if only:
        wanted = [w.strip() for w in only.split(",") if w.strip()]
        found = [p for p in found if any(w in os.path.basename(p) for w in wanted)]
    return found


def run(args):
    progs = programs(args.build, args.only)
    if not progs:
        sys.exit("no benchmark program found under %s/bench" % args.build)
    os.makedirs(args.out, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    # The browser engine refuses to start its sandbox as root; a measurement run by root
    # (a build machine) goes without it, as the test run does. No graphics card is used.
    if os.geteuid() == 0:
        env.setdefault("QTWEBENGINE_DISABLE_SANDBOX", "1")
    env.setdefault("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu")
    env.setdefault("QUILLORY_BENCH_BOOKS", os.path.join(os.path.abspath(args.out), "books"))
    os.makedirs(env["QUILLORY_BENCH_BOOKS"], exist_ok=True)
    failed = False
    jobs = [(os.path.basename(prog), [prog] + args.extra, []) for prog in progs]
    if args.x_display:
        jobs += [(os.path.basename(prog) + "_XDisplay", [prog, "--x-display"] + args.extra, X_SESSION)
                 for prog in progs if os.path.basename(prog) in X_DISPLAY_PROGRAMS]
    for n in range(1, args.runs + 1):
        for name, program, wrapper in jobs:
            command = wrapper + (["taskset", "-c", args.cores] if args.cores else []) + program
            start = time.monotonic()
            with open(os.path.join(args.out, "%s.run%d.txt" % (name, n)), "w") as out:
                code = subprocess.call(command, stdout=out, stderr=subprocess.STDOUT, env=env)
            seconds = time.monotonic() - start
            print("run %d: %s %.0f s%s" % (n, name, seconds, "" if code == 0 else ", exit code %d" % code),
                  flush=True)
            failed = failed or code != 0
    return failed


def summary(folder):
    figures = {}  # (program, line) -> [(run, median, unit, target)]
    for path in sorted(glob.glob(os.path.join(folder, "bench_*.run*.txt"))):
        base = os.path.basename(path)
        prog, run_no = re.match(r"(bench_\w+)\.run(\d+)\.txt$", base).groups()
        with open(path, errors="replace") as f:
            for text in f:
                m = LINE.match(text.rstrip("\n"))
                if m:
                    figures.setdefault((prog, m["name"]), []).append(
                        (int(run_no), float(m["median"]), m["unit"] or "", m["target"]))
    over = 0
    current = None
    for (prog, name), values in figures.items():
        if prog != current:
            current = prog
            print("\n## %s\n" % prog)
            print("| line | runs | median | min | max | target |")
            print("|---|---|---|---|---|---|")
        medians = [v[1] for v in sorted(values)]
        unit = values[0][2]
        target = values[0][3]
        mid = statistics.median(medians)
        limit = re.match(r"target ([\d.]+)", target)
        mark = ""
        if limit and mid > float(limit.group(1)):
            mark = " **over**"
            over += 1
        print("| %s | %d | %.2f%s | %.2f | %.2f | %s%s |" % (
            name, len(medians), mid, unit, min(medians), max(medians), target, mark))
    print("\n%d line(s) over target" % over)
    return over


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?", help="the build folder holding bench/bench_*")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--cores", help="processors to pin every run to, as taskset takes them")
    parser.add_argument("--only", help="comma-separated parts of program names")
    parser.add_argument("--out", default="bench-runs", help="folder of the runs' outputs")
    parser.add_argument("--summary", metavar="FOLDER", help="only sum up the runs in FOLDER")
    parser.add_argument("--x-display", action="store_true",
                        help="also run the programs that can on an X display of their own")
    parser.add_argument("extra", nargs="*", help="arguments passed to every program (after --)")
    args = parser.parse_args()
    if args.summary:
        summary(args.summary)
        return 0
    if not args.build:
        parser.error("name the build folder, or --summary FOLDER")
    failed = run(args)
    summary(args.out)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
