#!/usr/bin/env python3
"""Independent values for the uncertainty tests (problevel_test.cpp, altersim_test.cpp).

Plain Python: the normal quantile from statistics.NormalDist, everything else from the
definitions (utility U(x) = (1 - exp(-x/5)) / (1 - exp(-2)) on the range 0 to 10).
"""
import math
from statistics import NormalDist

C = 0.2
A = 1 / (1 - math.exp(-10 * C))


def u(x):
    return A * (1 - math.exp(-C * x))


def invu(y):
    return -math.log(1 - y / A) / C


def rational(p):
    a = 1 - p if p > 0.5 else p
    a = max(a, 0.0001)
    t = math.sqrt(math.log(1 / (a * a)))
    z = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) / (
        1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t ** 3)
    return z if p <= 0.5 else -z


def ninv(p, mean, sd):  # the level exceeded with probability p
    return mean + rational(p) * sd


def ce99(inv):
    return invu(sum(u(inv(i / 100)) for i in range(1, 100)) / 99)


def tri(p, lo, mode, hi):
    w = hi - lo
    if p <= (mode - lo) / w:
        return lo + math.sqrt(w * p * (mode - lo))
    return hi - math.sqrt((1 - p) * w * (hi - mode))


def plcinv(p, pts):
    for (c0, v0), (c1, v1) in zip(pts, pts[1:]):
        if p <= c1:
            return v0 + (v1 - v0) * (p - c0) / (c1 - c0)


print("normal quantiles (mean 10, sd 2):")
for p in (0.0, 0.00001, 0.05, 0.5, 0.95, 1.0):
    print(f"  p={p}: {ninv(p, 10, 2):.10f}")
worst = max(abs(rational(p / 1000) + NormalDist().inv_cdf(p / 1000)) for p in range(1, 1000))
print(f"largest |z - exact| on p = 0.001 ... 0.999: {worst:.3e}")
for p in (0.001, 0.01, 0.025, 0.1, 0.3, 0.7, 0.9, 0.975, 0.99, 0.999):
    print(f"  exact level exceeded at p={p}: {10 - 2 * NormalDist().inv_cdf(p):.10f}")

print("certainty equivalents under the curved utility:")
print(f"  unif 2..8        {ce99(lambda p: 2 + 6 * p):.10f}")
print(f"  Triangle 0,3,10  {ce99(lambda p: tri(p, 0, 3, 10)):.10f}")
print(f"  plc (0,0)(0.5,4)(1,10) {ce99(lambda p: plcinv(p, [(0, 0), (0.5, 4), (1, 10)])):.10f}")
print(f"  norm 5, 1.5      {ce99(lambda p: ninv(p, 5, 1.5)):.10f}")
print(f"  threept 1,4,9    {invu(0.63 * u(4) + 0.185 * (u(1) + u(9))):.10f}")
print(f"  disc .2/.5/.3 at 1,5,9 {invu(0.2 * u(1) + 0.5 * u(5) + 0.3 * u(9)):.10f}")

# Simulation: overall utility 0.6 u(X) + 0.4 (Y / 10), X ~ uniform(0, 10) under the curved
# utility, Y ~ normal(5, 1) under a straight one. Moments by midpoint integration over p.
n = 200000
ps = [(k + 0.5) / n for k in range(n)]
ux = [u(10 * p) for p in ps]
uy = [ninv(p, 5, 1) / 10 for p in ps]
ex, ey = sum(ux) / n, sum(uy) / n
vx = sum((v - ex) ** 2 for v in ux) / n
vy = sum((v - ey) ** 2 for v in uy) / n
mean = 0.6 * ex + 0.4 * ey
sd = math.sqrt(0.36 * vx + 0.16 * vy)
print(f"simulation: E[u(X)] = {mean:.10f} (closed form {0.6 * (A * (1 - (1 - math.exp(-2)) / 2)) + 0.2:.10f}), sd {sd:.10f}")
print(f"  3 sd / sqrt(100000) = {3 * sd / math.sqrt(100000):.6f}")
