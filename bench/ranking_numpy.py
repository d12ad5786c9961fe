"""The ranking in vectorised numpy, the reference the ranking benchmark compares itself with.

Reads from the folder given: levels.bin (float64, one row of N levels per measure), utilities.bin
(float64, the model's N utilities), order.bin (int32, the model's N positions, best first) and
meta.json (N, M, per measure its range, direction and SUF pieces, and the measures' overall
weights). Evaluates every SUF column by column, sums with the overall weights and orders by
utility, best first, several times; prints the best and the median time in milliseconds, the median CPU time of
the whole and of the order alone, and
how far its utilities and order lie from the model's.
"""
import json
import statistics
import sys
import time

import numpy as np


def plan(measure):
    """What a column's evaluation needs, worked out once (not timed)."""
    pieces = np.array(measure["pieces"], dtype=np.float64).reshape(-1, 5)
    return {
        "low": measure["low"],
        "high": measure["high"],
        "more": measure["more"],
        "pieces": pieces,
        "single": len(pieces) == 1,
    }


def column_utilities(x, p, u, scratch):
    """The SUF's utilities of the column x into u, in place where numpy allows."""
    pieces = p["pieces"]
    if p["single"]:
        a, b, c = pieces[0, 2], pieces[0, 3], pieces[0, 4]
        if c == 0.0:
            np.multiply(x, b, out=u)
        else:
            np.multiply(x, -c, out=u)
            np.exp(u, out=u)
            u *= b
        u += a
    else:
        n = len(pieces)
        index = np.full(x.shape, -1, dtype=np.int64)
        for i in range(n - 1, -1, -1):
            index[(pieces[i, 0] <= x) & (x <= pieces[i, 1])] = i
        below, above = (n - 1, 0) if p["more"] else (0, n - 1)
        index[x < p["low"]] = below
        index[x > p["high"]] = above
        a, b, c = pieces[index, 2], pieces[index, 3], pieces[index, 4]
        np.multiply(x, -c, out=u)
        np.exp(u, out=u)
        curved = c != 0.0
        np.copyto(u, x, where=~curved)
        u *= b
        u += a
    np.abs(u, out=scratch)
    u[scratch < 1e-10] = 0.0


def rank(levels, plans, weights):
    n = levels.shape[1]
    total = np.zeros(n)
    u = np.empty(n)
    scratch = np.empty(n)
    for j, p in enumerate(plans):
        column_utilities(levels[j], p, u, scratch)
        u *= weights[j]
        total += u
    return total, np.argsort(-total, kind="stable")


def main():
    folder = sys.argv[1]
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    with open(folder + "/meta.json") as f:
        meta = json.load(f)
    n, m = meta["n"], meta["m"]
    levels = np.fromfile(folder + "/levels.bin", dtype="<f8").reshape(m, n)
    model_u = np.fromfile(folder + "/utilities.bin", dtype="<f8")
    model_order = np.fromfile(folder + "/order.bin", dtype="<i4")
    plans = [plan(x) for x in meta["measures"]]
    weights = np.array(meta["weights"], dtype=np.float64)
    times, cpu, sorts = [], [], []
    for _ in range(repeats):
        start, startcpu = time.perf_counter(), time.thread_time()
        total, order = rank(levels, plans, weights)
        cpu.append((time.thread_time() - startcpu) * 1e3)
        times.append((time.perf_counter() - start) * 1e3)
        startcpu = time.thread_time()
        np.argsort(-total, kind="stable")
        sorts.append((time.thread_time() - startcpu) * 1e3)
    print("best_ms", min(times))
    print("median_ms", statistics.median(times))
    # CPU time of the thread: on a shared machine, what the work cost without the waits.
    print("median_cpu_ms", statistics.median(cpu))
    print("median_sort_cpu_ms", statistics.median(sorts))
    print("max_utility_difference", float(np.max(np.abs(total - model_u))))
    print("same_order", int(np.array_equal(order, model_order)))


if __name__ == "__main__":
    main()
