#!/usr/bin/python3
"""Start-up of the quorinxde program: `--help` and `stats` on the bundled sample, as STEP and as
binary XCAF, each run as a child process many times, interleaved with `true` so that the
machine's drift weighs on all alike. Prints per command the median wall time of a run, the
same minus `true`'s (the program's own time), the median CPU time (user and system, less
disturbed by other load on the machine than the wall time), and the number of shared
libraries the run loads (dlopen'ed and exec'ed ones included). Not a test: nothing is
asserted.

usage: bench/startup.py [PROGRAM [RUNS]]   (default build-bench/bin/quorinxde, 50 runs)
"""

import os
import resource
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "..", "data", "sample-assembly.step")
SAMPLE_XBF = os.path.join(HERE, "..", "data", "sample-assembly.xbf")


def run_once(command):
    """Wall time and CPU time (user and system) of one run, in seconds."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def loaded_libraries(command):
    """Objects the dynamic loader maps for one run, by the names it reports."""
    env = dict(os.environ, LD_DEBUG="files")
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env,
                            text=True, check=False)
    names = set()
    for line in result.stderr.splitlines():
        if "generating link map" in line and "file=" in line:
            names.add(line.split("file=", 1)[1].split()[0])
    return len(names)


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build-bench", "bin", "quorinxde")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    commands = {
        "true": ["true"],
        "--help": [program, "--help"],
        "stats sample": [program, "stats", "-q", SAMPLE],
        "stats .xbf": [program, "stats", "-q", SAMPLE_XBF],
    }
    for command in commands.values():
        run_once(command)  # the files into the page cache
    samples = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            samples[name].append(run_once(command))
    def median(name, which):
        return statistics.median(sample[which] for sample in samples[name]) * 1e3

    base = median("true", 0)
    print(f"start-up of {program}, median of {runs} runs each, interleaved with true")
    print(f"{'command':<14} {'wall ms':>8} {'own ms':>8} {'cpu ms':>8} {'libraries':>10}")
    for name, command in commands.items():
        own = "" if name == "true" else f"{median(name, 0) - base:8.1f}"
        libraries = "" if name == "true" else f"{loaded_libraries(command):10d}"
        print(f"{name:<14} {median(name, 0):8.1f} {own:>8} {median(name, 1):8.1f} {libraries:>10}")


if __name__ == "__main__":
    main()
