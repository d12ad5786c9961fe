"""The simulation in vectorised numpy, the reference the simulation benchmark compares itself
with.

Reads meta.json from the folder given: the number of alternatives, measures and runs, each
measure's SUF piece (a, b, c of one piece) and overall weight, and per alternative and measure
the distribution (its kind and parameters). For every alternative, draws every run's levels
column by column (numpy's own generator, so the numbers are not the model's), turns them into
levels by each distribution's inverse, sums the weighted utilities and sorts the runs, as the
model does. Prints the best time over a few repetitions and the steps (level draws) per second.
"""
import json
import statistics
import sys
import time

import numpy as np


def normal(p, mean, dev):
    a = np.where(p > 0.5, 1.0 - p, p)
    a = np.maximum(a, 0.0001)
    t = np.sqrt(np.log(1.0 / (a * a)))
    z = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) / (
        1.0 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t)
    return np.where(p <= 0.5, mean + z * dev, mean - z * dev)


def triangle(p, low, high, mode):
    w = high - low
    left = low + np.sqrt(w * p * (mode - low))
    right = high - np.sqrt(np.maximum(1.0 - p, 0.0) * w * (high - mode))
    return np.where(p <= (mode - low) / w, left, right)


def cumulative(p, cum, values):
    return np.interp(p, cum, values)


def discrete(p, probs, values):
    index = np.searchsorted(np.cumsum(probs), p, side="left")
    return np.asarray(values)[np.minimum(index, len(values) - 1)]


def inverse(p, d):
    kind = d["kind"]
    if kind == "unif":
        return d["low"] + (d["high"] - d["low"]) * p
    if kind == "norm":
        return normal(p, d["mean"], d["stddev"])
    if kind == "triangle":
        return triangle(p, d["low"], d["high"], d["mode"])
    if kind == "plc":
        return cumulative(p, d["cum"], d["values"])
    if kind == "disc":
        return discrete(p, d["probs"], d["values"])
    if kind == "threept":
        return np.where(p <= 0.185, d["low"], np.where(p <= 0.815, d["mid"], d["high"]))
    raise ValueError(kind)


def simulate(meta, rng):
    runs, m = meta["runs"], meta["m"]
    pieces = meta["pieces"]
    weights = meta["weights"]
    out = []
    for alternative in meta["levels"]:
        draws = rng.integers(0, 32768, size=(m, runs)) / 32767.0
        total = np.zeros(runs)
        for j in range(m):
            x = inverse(draws[j], alternative[j])
            a, b, c = pieces[j]
            u = a + b * x if c == 0.0 else a + b * np.exp(-c * x)
            total += weights[j] * u
        out.append(np.sort(total))
    return out


def main():
    folder = sys.argv[1]
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    with open(folder + "/meta.json") as f:
        meta = json.load(f)
    rng = np.random.default_rng(4242)
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        results = simulate(meta, rng)
        times.append(time.perf_counter() - start)
    steps = meta["n"] * meta["m"] * meta["runs"]
    print("best_s", min(times))
    print("median_s", statistics.median(times))
    print("steps_per_s", steps / min(times))
    print("mean_utility", float(np.mean([r.mean() for r in results])))


if __name__ == "__main__":
    main()
