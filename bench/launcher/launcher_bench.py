#!/usr/bin/env python3
"""Quality figures of the single executable, measured side by side on this machine.

  launcher_bench.py [--build-dir build] [--rounds 15] [--stress 1000] [--tmp DIR]

1. payload size: the stream carried by <build>/vellinor
2. unpacking: <build>/bench/launcher_unpack_bench (the real tree, a trivial program in
   front) against `cp -r` of the same tree to the same file system, and against
   `cp -r` plus `rm -r`, since the launcher also removes what it unpacked; and the
   unpacking alone, from the launch to the start of the trivial program (it prints
   its CLOCK_MONOTONIC start time)
3. --help end to end: <build>/vellinor --help against `cp -r` of the tree plus the
   copied vellinor.bin --help
4. stress: runs of <build>/vellinor --help, a share of them interrupted by SIGINT (to
   the process group) or SIGTERM (to the launcher) at a random moment; afterwards no
   unpack directory may be left
Medians of alternating rounds; the page cache is warm for both sides. How the page
cache holds the executables matters: as the linker leaves them it uses 2 MiB folios,
which the kernel maps with huge pages; a copied file (a download, `cp`) has 4 KiB
pages, and copying the payload out of them costs more in TLB misses. --as-copied
measures copies of the executables made with `cp`. Each figure is
given as wall time and as CPU time (user + system of the processes involved): on a
shared machine the wall time mostly reflects the CPU share a process gets.
"""

import argparse
import os
import random
import resource
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time


class Cost:
    def __init__(self, wall=0.0, cpu=0.0):
        self.wall, self.cpu = wall, cpu

    def __add__(self, other):
        return Cost(self.wall + other.wall, self.cpu + other.cpu)


def timed(command, env=None, **kwargs):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL, **kwargs)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return Cost(wall, cpu)


def timed_unpack(command, env):
    """Wall time from the launch to the start of the trivial program it unpacked."""
    start = time.monotonic()
    out = subprocess.run(command, env=env, check=True, stdout=subprocess.PIPE).stdout
    return float(out.decode().split()[0]) - start


def median(costs):
    return Cost(statistics.median(c.wall for c in costs), statistics.median(c.cpu for c in costs))


def show(cost):
    return f"{cost.wall * 1000:.1f} ms wall, {cost.cpu * 1000:.1f} ms CPU"


def ratio(a, b):
    return f"{a.wall / b.wall:.2f} (wall), {a.cpu / b.cpu:.2f} (CPU)"


def tree_bytes(root):
    total = 0
    for directory, _, files in os.walk(root):
        for name in files:
            total += os.lstat(os.path.join(directory, name)).st_size
    return total


def leftovers(tmp):
    return [n for n in os.listdir(tmp) if n.startswith("onefile_")]


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default="build")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--stress", type=int, default=1000)
    parser.add_argument("--tmp", default=None, help="file system to unpack to (default /tmp)")
    parser.add_argument("--as-copied", action="store_true",
                        help="measure copies of the executables made with cp")
    args = parser.parse_args()

    build = os.path.abspath(args.build_dir)
    single = os.path.join(build, "vellinor")
    stage = os.path.join(build, "launcher-stage")
    stream = os.path.join(build, "launcher", "vellinor.stream")
    unpack_bench = os.path.join(build, "bench", "launcher_unpack_bench")
    for path in (single, stage, stream, unpack_bench):
        if not os.path.exists(path):
            sys.exit(f"missing {path}: build the targets vellinor and launcher_unpack_bench")

    work = tempfile.mkdtemp(prefix="vellinor-launcher-bench-", dir=args.tmp)
    if args.as_copied:
        copies = os.path.join(work, "copies")
        os.makedirs(copies)
        subprocess.run(["cp", single, unpack_bench, copies], check=True)
        single = os.path.join(copies, os.path.basename(single))
        unpack_bench = os.path.join(copies, os.path.basename(unpack_bench))
    env = dict(os.environ, TMPDIR=work, QT_QPA_PLATFORM="offscreen")
    entries = sum(len(files) for _, _, files in os.walk(stage))
    size = os.path.getsize(stream)
    tree = tree_bytes(stage)
    print(f"payload: {size} bytes ({size / 1e6:.1f} MB, {size / 2**20:.1f} MiB), "
          f"{entries} entries, {tree / 1e6:.1f} MB of file content")

    copy = os.path.join(work, "copy")
    launcher_times, cp_times, cp_rm_times, help_times, baseline_times = [], [], [], [], []
    unpack_times = []
    for _ in range(args.rounds):
        launcher_times.append(timed([unpack_bench], env=env))
        unpack_times.append(timed_unpack([unpack_bench], env))
        t_cp = timed(["cp", "-r", stage, copy])
        t_rm = timed(["rm", "-r", copy])
        cp_times.append(t_cp)
        cp_rm_times.append(t_cp + t_rm)
        help_times.append(timed([single, "--help"], env=env))
        t_cp = timed(["cp", "-r", stage, copy])
        baseline_times.append(t_cp + timed([os.path.join(copy, "vellinor.bin"), "--help"],
                                           env=env))
        shutil.rmtree(copy)
    assert not leftovers(work)
    if args.as_copied:
        print("executables: copies made with cp")

    m_launch = median(launcher_times)
    m_cp = median(cp_times)
    m_cp_rm = median(cp_rm_times)
    print(f"unpack+remove (launcher): {show(m_launch)}; {tree / m_launch.wall / 1e6:.0f} MB/s")
    print(f"cp -r: {show(m_cp)}; {tree / m_cp.wall / 1e6:.0f} MB/s")
    print(f"cp -r + rm -r: {show(m_cp_rm)}")
    print(f"ratio launcher / (cp -r + rm -r): {ratio(m_launch, m_cp_rm)}")
    print(f"ratio launcher / cp -r: {ratio(m_launch, m_cp)}")
    m_unpack = statistics.median(unpack_times)
    print(f"unpacking alone (launch to the unpacked program's start): {m_unpack * 1000:.1f} ms "
          f"wall; ratio to cp -r {m_unpack / m_cp.wall:.2f} (wall)")
    m_help = median(help_times)
    m_base = median(baseline_times)
    print(f"--help end to end: {show(m_help)}")
    print(f"cp -r + unpacked vellinor.bin --help: {show(m_base)}")
    print(f"ratio --help: {ratio(m_help, m_base)}")

    if args.stress > 0:
        rng = random.Random(5)
        outcomes = {}
        left = 0
        for i in range(args.stress):
            kind = rng.choice(["none", "none", "int-group", "term"])
            process = subprocess.Popen([single, "--help"], env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE, start_new_session=True)
            if kind != "none":
                time.sleep(rng.uniform(0, 0.5))
                try:
                    if kind == "int-group":
                        os.killpg(process.pid, signal.SIGINT)
                    else:
                        process.send_signal(signal.SIGTERM)
                except ProcessLookupError:
                    pass
            _, err = process.communicate()
            key = (kind, process.returncode)
            outcomes[key] = outcomes.get(key, 0) + 1
            found = leftovers(work)
            if found:
                # Only a failed unpacking that was not caused by a signal may leave one.
                left += len(found)
                print(f"run {i}: {kind} status {process.returncode} left {found}: "
                      f"{err.decode(errors='replace').strip()}")
                for name in found:
                    shutil.rmtree(os.path.join(work, name))
        print(f"stress: {args.stress} runs; outcomes (kind, status): "
              + ", ".join(f"{k[0]}/{k[1]}: {v}" for k, v in sorted(outcomes.items(),
                                                                  key=lambda x: str(x))))
        print(f"stress: unpack directories left behind: {left}")
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
