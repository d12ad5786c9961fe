#!/usr/bin/env python3
"""Each respondent's overall utilities in team-choice.qzn when one weighting question of the
OVERALL goal was put to the group: worked out here from the analysis' own figures, apart from
the program, for GroupWeights_test.cpp. Run it to print the tables the test holds."""

import math
import statistics

# The cars' levels, and the single-measure utilities: price falls linearly from 15000 (1) to
# 40000 (0), boot space rises linearly from 250 (0) to 600 (1), comfort is by label.
COMFORT = {"Excellent": 1.0, "Good": 0.75, "Fair": 0.4, "Poor": 0.0}
CARS = [("Family estate", 31000, "Good", 590),
        ("Compact hatchback", 19500, "Fair", 330),
        ("Hybrid saloon", 36500, "Excellent", 420)]


def u_price(p):
    return (40000 - p) / 25000


def u_boot(b):
    return (b - 250) / 350


def utilities(w):
    """Overall utility of every car under the weights (price, comfort, boot space)."""
    return [w[0] * u_price(p) + w[1] * COMFORT[c] + w[2] * u_boot(b) for _, p, c, b in CARS]


def normalised(x):
    s = sum(x)
    return [v / s for v in x]


# SMART: price 100, comfort 60 typed; boot space's swing answered by the group.
def smart(boot_swing):
    return normalised([100, 60, boot_swing])


# SMARTER: price first, comfort second; boot space's place answered by the group. Ranks as a
# competition ranking; the rank order centroid with ties sharing their first place's value.
def smarter(boot_rank):
    ranks = [1, 2, boot_rank]
    n = len(ranks)
    comp = [1 + sum(1 for r in ranks if r < mine) for mine in ranks]
    places = sorted(comp)
    # centroid of each place 1..n, ties take the value of the tie group's first place computed
    # over the group ends only
    ends = [k for k in range(1, n + 1) if k == n or places[k] != places[k - 1]]
    value = {}
    for start in sorted(set(places)):
        value[start] = sum(1 / e for e in ends if e >= start) / n
    w = [value[c] for c in comp]
    return normalised(w)


# AHP: price over comfort 2, comfort over boot space 1.5; price over boot space answered by
# the group. The weights are the principal eigenvector of the reciprocal matrix.
def ahp(price_over_boot):
    a = [[1, 2, price_over_boot], [1 / 2, 1, 1.5], [1 / price_over_boot, 1 / 1.5, 1]]
    v = [1.0, 1.0, 1.0]
    for _ in range(200):
        v = normalised([sum(a[i][j] * v[j] for j in range(3)) for i in range(3)])
    return v


# Tradeoffs: (price 40000, comfort Excellent) ~ (price B, comfort Poor) with B answered by the
# group, and (price 40000, boot 600) ~ (price 30000, boot 250): w_comfort = w_price * (u(B) -
# u(40000)), w_boot = w_price * (u(30000) - u(40000)).
def tradeoffs(b_price):
    return normalised([1, u_price(b_price) - u_price(40000), u_price(30000) - u_price(40000)])


CASES = {
    "smart": (smart, [26.25, 30, 20, 45, 10]),
    "smarter": (smarter, [3, 3, 2, 1, 3]),
    "ahp": (ahp, [3, 2, 4, 1, 6]),
    "tradeoffs": (tradeoffs, [24000, 24000, 27000, 25000, 20000]),
}
RESPONDENTS = ["Consensus", "Ann", "Ben", "Cleo", "Dev"]


def main():
    for name, (weigh, answers) in CASES.items():
        print(f"// {name}: answers {answers} (consensus, Ann, Ben, Cleo, Dev)")
        table = []
        for who, answer in zip(RESPONDENTS, answers):
            u = utilities(weigh(answer))
            table.append(u)
            print(f"//   {who:9s} weights {['%.12f' % x for x in weigh(answer)]}")
            print("    {" + ", ".join("%.15f" % x for x in u) + "},")
        devs = [statistics.stdev(col) for col in zip(*table[1:])]
        print("  std dev over the respondents: {" + ", ".join("%.15f" % d for d in devs) + "}")


if __name__ == "__main__":
    main()
