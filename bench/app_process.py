#!/usr/bin/env python3
"""Whole-process figures of the program `sorvane`, headless:

- launch to the first rendered frame: `sorvane --screenshot` (launch, 1 s of virtual run-loop time, one frame,
  the PNG written) beside `bench_platform_only --screenshot` (the same road with an empty window), so the
  difference is the application's own share; medians of N runs each, on a device folder used before (the
  launch a user sees every day) and on a fresh one (the first launch);
- resident memory of the running application with a sandbox list of 1,000,000 numbers: the peak resident set of a
  run that launches (the home screen reads the list), fills one more segment in the number library and imports 30
  numbers on the home screen (each rewrites the whole list).

Usage: bench/app_process.py [BUILD_DIR] [RUNS]   (default: build 20)
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
program = os.path.join(build, "Sorvane.app", "sorvane")
platform_only = os.path.join(build, "bench", "bench_platform_only")
for p in (program, platform_only):
    if not os.access(p, os.X_OK):
        sys.exit("no %s: build the targets sorvane and bench_platform_only first" % p)


def timed(args, cwd):
    start = time.perf_counter()
    subprocess.run(args, cwd=cwd, check=True, stderr=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000.0


def median_launch(binary, work, fresh):
    times = []
    device = os.path.join(work, "device")
    for i in range(runs + 1):
        if fresh:
            shutil.rmtree(device, ignore_errors=True)
        t = timed([binary, "--device", device, "--contacts-access", "granted", "--screenshot", "s.png"], work)
        if i > 0:  # the first run warms the caches of the file system
            times.append(t)
    return statistics.median(times), min(times), max(times)


def write_sandbox(path, count):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n<dict>\n')
        for n in range(count):
            number = "13%09d" % n
            f.write("\t<key>%s</key>\n\t<string>%s</string>\n" % (number, number))
        f.write("</dict>\n</plist>\n")


with tempfile.TemporaryDirectory() as work:
    print("launch to the first frame, whole process, median (min-max) of %d runs:" % runs)
    for label, fresh in (("device used before", False), ("fresh device", True)):
        app = median_launch(program, work, fresh)
        base = median_launch(platform_only, work, fresh)
        print("  %-18s sorvane %6.1f ms (%.1f-%.1f)   platform only %6.1f ms (%.1f-%.1f)   application's share %6.1f ms"
              % (label, app[0], app[1], app[2], base[0], base[1], base[2], app[0] - base[0]))

    device = os.path.join(work, "million")
    write_sandbox(os.path.join(device, "Containers/Sorvane/Documents/Context/allNumber.plist"), 1000000)
    script = os.path.join(work, "memory.script")
    with open(script, "w") as f:
        f.write('wait 1\nexpect "1000000"\ntap "手机号码库"\nwait 0.5\ntap "保定市"\nwait 0.5\ntap "139"\n'
                'wait 0.5\ntap "1390312"\ntap "一键导入到沙盘"\nwait 0.5\ntap "我知道啦"\ntap "首页"\nwait 0.5\n'
                'expect "1010000"\ntap "请输入导入数量"\ntype "30"\ntap "导入通讯录"\nwait 2\nexpect "1009970"\n')
    start = time.perf_counter()
    subprocess.run([program, "--device", device, "--contacts-access", "granted", "--script", script], cwd=work,
                   check=True)
    elapsed = time.perf_counter() - start
    peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    print("1,000,000-number sandbox list: peak resident memory of the children so far %.0f MB (run %.1f s)"
          % (peak_kb / 1024.0, elapsed))
