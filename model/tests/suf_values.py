#!/usr/bin/env python3
"""Independent values for the exponential utility fit of suf_test.cpp (FitOnAWiderPiece).

Plain Python: u(x) = a + b e^(-c x) through the piece's ends (2, 0.2) and (6, 0.8) and its
midpoint (3, 0.6). On the piece scaled to 0..1 the midpoint sits at t = 0.25 with the share
m = 2/3 of the rise, and k = 4c solves (1 - e^(-k t)) / (1 - e^(-k)) = m, found by bisection.
"""
import math

LOW, HIGH, ULOW, UHIGH, MID, UMID = 2.0, 6.0, 0.2, 0.8, 3.0, 0.6
t = (MID - LOW) / (HIGH - LOW)
m = (UMID - ULOW) / (UHIGH - ULOW)


def share(k):
    return (1 - math.exp(-k * t)) / (1 - math.exp(-k))


lo, hi = 1e-9, 50.0  # share rises with k from t towards 1
for _ in range(200):
    mid = (lo + hi) / 2
    if share(mid) < m:
        lo = mid
    else:
        hi = mid
k = (lo + hi) / 2
c = k / (HIGH - LOW)
b = (UHIGH - ULOW) / (math.exp(-HIGH * c) - math.exp(-LOW * c))
a = ULOW - b * math.exp(-LOW * c)
print(f"k = {k:.10f}, c = {c:.10f}, b = {b:.10f}, a = {a:.10f}")
print(f"u(4) = {a + b * math.exp(-4 * c):.10f}")
