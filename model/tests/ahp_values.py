#!/usr/bin/env python3
"""Independent values for the AHP tests (ahparray_test.cpp).

Plain Python in 50-digit decimals: the principal eigenvector by power iteration on the full
reciprocal matrix (no squaring, no rescaling, nothing of the library's method), normalised to
sum 1; lambda-max by the row-0 formula from that vector, CI = (lambda-max - n) / (n - 1), and
CR by the random index (the table for 3 to 15 items, n CI / ((n - 2) 1.98) beyond).
"""
from decimal import Decimal, getcontext

getcontext().prec = 50
RANDOM_INDEX = [0.52, 0.89, 1.11, 1.25, 1.35, 1.40, 1.45, 1.49, 1.51, 1.54, 1.56, 1.57, 1.58]


def matrix(n, upper):
    """The reciprocal matrix of the comparisons above the diagonal, row by row."""
    a = [[Decimal(1)] * n for _ in range(n)]
    k = 0
    for i in range(n):
        for j in range(i + 1, n):
            a[i][j] = upper[k]
            a[j][i] = 1 / upper[k]
            k += 1
    return a


def saaty(codes):
    """A code c > 0 stands for c, c < 0 for 1/|c|."""
    return [Decimal(c) if c > 0 else 1 / Decimal(-c) for c in codes]


def eigenvector(a):
    n = len(a)
    v = [Decimal(1) / n] * n
    for _ in range(100000):
        w = [sum(a[i][j] * v[j] for j in range(n)) for i in range(n)]
        s = sum(w)
        w = [x / s for x in w]
        if max(abs(x - y) for x, y in zip(w, v)) < Decimal("1e-40"):
            return w
        v = w
    raise RuntimeError("no convergence")


def figures(a, p):
    n = len(a)
    lmax = sum(a[0][j] * p[j] for j in range(n)) / p[0]
    ci = (lmax - n) / (n - 1)
    ri = Decimal(str(RANDOM_INDEX[n - 3])) if n <= 15 else (n - 2) * Decimal("1.98") / n
    return lmax, ci, ci / ri


def show(values, per_line=5):
    for k in range(0, len(values), per_line):
        print("     " + ", ".join(f"{float(x):.10f}" for x in values[k:k + per_line]))


EIGEN_CASES = [
    (3, [-8, 2, 1]),
    (4, [-3, 1, 7, 2, -3, -6]),
    (5, [7, 3, -3, 2, -8, -8, 4, -4, -9, -4]),
    (6, [-9, -8, 6, 2, -7, 1, 6, -3, -7, 6, -7, -6, -5, -5, -3]),
    (7, [7, 9, 5, -9, 1, -6, -5, -4, -8, 9, -9, -7, 4, -7, 8, 3, -8, 1, -8, 5, -6]),
    (8, [9, 6, 3, 9, -4, -9, 6, 3, 9, -8, 9, -7, -2, 8,
         7, -8, 5, -5, 7, 8, -4, 1, 5, -4, -4, -7, 8, -5]),
    (9, [-9, -6, 7, -4, 7, 7, 3, -2, 9, 6, -6, 7, -9, -2, 3, -8, 5, 3,
         4, 8, 2, -7, -8, -8, 7, 8, 4, 1, 7, 1, 1, 2, 3, 1, 1, -4]),
    (10, [-6, -3, 7, 1, -5, 1, -7, 8, -2, 1, -9, -6, 4, 8, 1, 2, -4, 2, -2, 3, 3, -4, -5,
          4, -9, -2, -5, -5, 7, -9, 2, 4, -6, 9, -9, 9, 1, 3, -4, -7, 5, -9, -9, -8, -2]),
    (11, [9, 6, 5, 9, 3, -8, 3, 4, -4, -7, -5, 1, -7, 5, 5, 6, 2, 5, 6,
          -7, 1, -5, 1, 1, 1, 7, -8, 8, 4, -2, 2, -3, 2, 5, 7, 9, 5, 3,
          4, -3, -3, -7, 8, 3, 7, 8, -3, -5, 3, 9, 5, 2, 3, 7, -9]),
    (12, [-7, 6, 6, 7, 8, -2, -4, 5, 8, 6, 6, 6, 4, 9, 5, 1, -6, 9, -6, -4, 7, 6,
          -3, 8, 7, 4, 4, 1, 1, 2, 4, -8, 9, -2, 4, -7, 7, -3, -3, -7, 9, 9, -3, 5,
          -3, -4, -5, 5, 7, 7, 4, 6, 9, 8, 6, -7, -5, -6, 6, -2, 9, -8, -2, 2, 5, -4]),
]

print("PrioritiesAgreeWithAnIndependentEigenvector (priorities; lmax, ci, cr):")
for n, codes in EIGEN_CASES:
    a = matrix(n, saaty(codes))
    p = eigenvector(a)
    print(f"  n = {n}")
    show(p)
    show(figures(a, p), 3)

print("SlowlyConvergingMatricesDoNotOverflow (priorities):")
n = 20
upper = []
for i in range(n):
    for j in range(i + 1, n):
        x = Decimal(1000) if i < 10 else Decimal(990)
        upper.append(Decimal(1) if (i < 10) != (j < 10) else x if j - i <= 4 else 1 / x)
show(eigenvector(matrix(n, upper)))

print("ManyItemsUseTheExtendedIndex (lmax, ci, cr):")
n = 16
upper = [Decimal(3) if k % 3 == 0 else Decimal("0.5") if k % 3 == 1 else Decimal(1)
         for k in range(n * (n - 1) // 2)]
a = matrix(n, upper)
show(figures(a, eigenvector(a)), 3)

print("OutliersByDeviation (priorities; deviation factors, largest first):")
upper = [Decimal(2), Decimal(4), 1 / Decimal(3), Decimal(8), Decimal(2), Decimal("0.5")]
a = matrix(4, upper)
p = eigenvector(a)
show(p, 4)
deviations = []
for j in range(4):
    for k in range(j + 1, 4):
        d = a[j][k] / (p[j] / p[k])
        deviations.append((max(d, 1 / d), j, k))
for d, j, k in sorted(deviations, reverse=True):
    print(f"     ({j}, {k}) {float(d):.4f}")

print("CompletionFillsUnassessedComparisons (priorities of 3, sqrt 3, 1/sqrt 3):")
root3 = Decimal(3).sqrt()
show(eigenvector(matrix(3, [Decimal(3), root3, 1 / root3])), 3)
