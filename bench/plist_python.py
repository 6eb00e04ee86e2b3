"""Times plistlib on the sandbox-list file that bench_plist wrote, and prints both sets of figures.

Usage: plist_python.py FILE BENCH_JSON
"""
import json
import os
import plistlib
import sys
import time


def best_of(runs, action):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        action()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best * 1000.0


def main():
    path, bench_json = sys.argv[1], sys.argv[2]
    with open(bench_json) as f:
        results = {b["name"].split("/")[0]: b for b in json.load(f)["benchmarks"]}
    first = results["BM_SandboxLoadFirst"]
    load = results["BM_SandboxLoad"]
    save = results["BM_SandboxSave"]

    loaded = {}

    def py_load():
        with open(path, "rb") as f:
            loaded["d"] = plistlib.load(f)

    py_load_ms = best_of(2, py_load)
    assert len(loaded["d"]) == 1000000
    out = path + ".py.plist"

    def py_dump():
        with open(out, "wb") as f:
            plistlib.dump(loaded["d"], f, sort_keys=False)

    py_dump_ms = best_of(2, py_dump)
    os.remove(out)

    def ms(b):
        return b["real_time"]  # the benchmarks report in ms

    rows = [
        ("load (first in the process)", ms(first), py_load_ms),
        ("load (later loads)", ms(load), py_load_ms),
        ("save: serialise + write", ms(save), py_dump_ms),
    ]
    print("| operation | Sorvane | plistlib | plistlib / Sorvane |")
    print("|---|---|---|---|")
    for name, ours, theirs in rows:
        print(f"| {name} | {ours:.0f} ms | {theirs:.0f} ms | {theirs / ours:.0f}x |")
    print(f"| save: fsync, rename, fsync of the folder | {save['fsync_ms']:.0f} ms | (plistlib does not sync) | |")
    print(f"| resident memory added by the loaded list | {first['rss_added_MB']:.0f} MB | | |")
    print(f"| file size | {first['file_MB']:.1f} MiB | | |")


if __name__ == "__main__":
    main()
