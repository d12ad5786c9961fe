// Tests of the AHP matrices: priorities, rescaling, consistency, completion and outliers.
#include "model/prefs/ahparray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/random.h"
#include "model/core/classids.h"
#include "model/core/number.h"
#include "model/core/typenumarr.h"
#include "model/tests/prefsmodel.h"

namespace {

// A matrix from its comparisons above the diagonal, row by row, every pair marked assessed.
std::unique_ptr<ahparray> assessed(int n, const std::vector<double>& upper, int mode = 0) {
    // The vector is read in the order (0,1), (0,2), ..., (1,2), ..., so {2, 4, 8} for three items
    // gives a01 = 2, a02 = 4, a12 = 8. It must hold at least n(n - 1)/2 values, as the index k is
    // not checked.
    auto m = std::make_unique<ahparray>(n, mode);
    std::size_t k = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            m->nv(i)->set(upper[k++], j);
            // The cell below the diagonal is a mark, not the inverse comparison: 1.0 means
            // assessed, while a new matrix holds -1.0 there.
            m->nv(j)->set(1.0, i);
        }
    return m;
}

std::vector<double> prios(const ahparray& m) {
    std::vector<double> p;
    // Priorities sit on the diagonal of the matrix, so before calcahp this returns whatever the
    // constructor or a direct set left there.
    for (int i = 0; i < m.items(); ++i)
        p.push_back(m.priority(i));
    return p;
}

void expectnear(const std::vector<double>& got, const std::vector<double>& want, double tol) {
    // A size mismatch leaves this helper before the loop can index past the end of want; the
    // calling test still runs on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol) << i;
}

// ---- independent check ----

// Random reciprocal matrices (Saaty's scale; a code c > 0 stands for c, c < 0 for 1/|c|),
// with the principal eigenvector computed independently (numpy.linalg.eig, normalised to sum
// 1), lambda-max by the row-0 formula from that vector, and CI and CR by the random index.
// ahp_values.py beside this file reproduces every expected value of this file in plain Python.
struct eigencase {
    int n;
    // Needs n(n - 1)/2 nonzero codes, row by row above the diagonal: 3 for n = 3, 66 for n = 12.
    std::vector<int> upper;
    std::vector<double> priorities;
    // The figures hang together as ci = (lmax - n)/(n - 1) and cr = ci / random index. For n = 3,
    // (3.91669 - 3)/2 = 0.45835, and dividing by the index 0.52 gives 0.88143.
    double lmax, ci, cr;
};

// One matrix for each size from 3 to 12. All are far from consistent (cr above 0.45), so a
// shortcut that is exact just for consistent comparisons, such as normalising one column, does not
// pass.
const eigencase kEigen[] = {
    {3,
     {-8, 2, 1},
     {0.1840020129, 0.5841699778, 0.2318280093},
     3.9166923628,
     0.4583461814,
     0.8814349642},
    {4,
     {-3, 1, 7, 2, -3, -6},
     {0.3747384970, 0.2599408327, 0.1008764796, 0.2644441908},
     6.4401476647,
     0.8133825549,
     0.9139129830},
    {5,
     {7, 3, -3, 2, -8, -8, 4, -4, -9, -4},
     {0.2155530852, 0.1284970218, 0.1340359665, 0.2557868434, 0.2661270831},
     9.9031595080,
     1.2257898770,
     1.1043152045},
    {6,
     {-9, -8, 6, 2, -7, 1, 6, -3, -7, 6, -7, -6, -5, -5, -3},
     {0.0831884250, 0.1463066615, 0.1334439739, 0.0233115712, 0.2118387080, 0.4019106604},
     8.8604618897,
     0.5720923779,
     0.4576739024},
    {7,
     {7, 9, 5, -9, 1, -6, -5, -4, -8, 9, -9, -7, 4, -7, 8, 3, -8, 1, -8, 5, -6},
     {0.1465359071, 0.0958375317, 0.1364693673, 0.1116148511, 0.1635960812, 0.1823629497,
      0.1635833118},
     19.3229183463,
     2.0538197244,
     1.5213479440},
    {8,
     {9, 6,  3, 9,  -4, -9, 6,  3, 9, -8, 9,  -7, -2, 8,
      7, -8, 5, -5, 7,  8,  -4, 1, 5, -4, -4, -7, 8,  -5},
     {0.1694102991, 0.1165697070, 0.1154466250, 0.0888976006, 0.0822653675, 0.1246952798,
      0.1931201910, 0.1095949301},
     21.4184128136,
     1.9169161162,
     1.3692257973},
    {9,
     {-9, -6, 7, -4, 7,  7,  3, -2, 9, 6, -6, 7, -9, -2, 3, -8, 5, 3,
      4,  8,  2, -7, -8, -8, 7, 8,  4, 1, 7,  1, 1,  2,  3, 1,  1, -4},
     {0.1236967757, 0.1888034960, 0.1418378077, 0.0957906534, 0.1578179954, 0.0652162196,
      0.1473221053, 0.0346702840, 0.0448446630},
     20.1501218893,
     1.3937652362,
     0.9612174043},
    {10,
     {-6, -3, 7,  1,  -5, 1, -7, 8, -2, 1,  -9, -6, 4, 8, 1, 2,  -4, 2, -2, 3,  3,  -4, -5,
      4,  -9, -2, -5, -5, 7, -9, 2, 4,  -6, 9,  -9, 9, 1, 3, -4, -7, 5, -9, -9, -8, -2},
     {0.0780081550, 0.0808537024, 0.0881772093, 0.0743714504, 0.1278479466, 0.0759765965,
      0.0498182073, 0.1268307144, 0.0883885741, 0.2097274441},
     21.3365998528,
     1.2596222059,
     0.8453840308},
    {11,
     {9,  6,  5,  9,  3, -8, 3, 4,  -4, -7, -5, 1, -7, 5, 5, 6, 2, 5, 6,
      -7, 1,  -5, 1,  1, 1,  7, -8, 8,  4,  -2, 2, -3, 2, 5, 7, 9, 5, 3,
      4,  -3, -3, -7, 8, 3,  7, 8,  -3, -5, 3,  9, 5,  2, 3, 7, -9},
     {0.1465554595, 0.1001779449, 0.0529492204, 0.1055804185, 0.1240168394, 0.0735197239,
      0.1054731536, 0.0728030182, 0.0680090117, 0.0526114380, 0.0983037719},
     25.6646229193,
     1.4664622919,
     0.9711670808},
    {12,
     {-7, 6,  6,  7, 8, -2, -4, 5, 8, 6,  6, 6,  4,  9,  5, 1,  -6, 9,  -6, -4, 7,  6,
      -3, 8,  7,  4, 4, 1,  1,  2, 4, -8, 9, -2, 4,  -7, 7, -3, -3, -7, 9,  9,  -3, 5,
      -3, -4, -5, 5, 7, 7,  4,  6, 9, 8,  6, -7, -5, -6, 6, -2, 9,  -8, -2, 2,  5,  -4},
     {0.1327742417, 0.1340038363, 0.0942933270, 0.0672320613, 0.0637738457, 0.0795582085,
      0.1095501279, 0.0794639402, 0.0481749895, 0.0884783009, 0.0415987117, 0.0610984092},
     28.9474648353,
     1.5406786214,
     1.0004406632}};

TEST(AhparrayTest, PrioritiesAgreeWithAnIndependentEigenvector) {
    for (const eigencase& c : kEigen) {
        SCOPED_TRACE(c.n);
        std::vector<double> upper;
        // Code -8 becomes 0.125; the 1.0 keeps the division in floating point.
        for (int code : c.upper)
            upper.push_back(code > 0 ? code : 1.0 / -code);
        auto m = assessed(c.n, upper);
        EXPECT_EQ(m->setstat(), 2);
        m->calcahp(false);
        expectnear(prios(*m), c.priorities, 1e-4);
        // The figures are derived from the priorities, so calcahp has to run first. In the first
        // case row 0 gives (0.1840 + 0.5842/8 + 2 * 0.2318)/0.1840 = 3.9167. Dividing by a small
        // first priority magnifies its error, hence the wider tolerance on the figures.
        m->calclmax();
        EXPECT_NEAR(m->lmax, c.lmax, 1e-3);
        EXPECT_NEAR(m->ci, c.ci, 1e-3);
        EXPECT_NEAR(m->cr, c.cr, 1e-3);
    }
}

// ---- construction and priorities ----

TEST(AhparrayTest, NewMatrixHasDefaultCells) {
    ahparray m(3);
    EXPECT_EQ(m.isA(), cid::ahparray);
    // The default diagonal is 1/(i + 1). It does not sum to 1, which lets other tests tell an
    // untouched matrix from a computed one.
    expectnear(prios(m), {1.0, 0.5, 1.0 / 3}, 1e-15);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != j) {
                EXPECT_EQ(m.cell(i, j), i < j ? 1.0 : -1.0) << i << j;
            }
    EXPECT_EQ(m.setstat(), 0);
    // With false, unassessed pairs simply count with their stored value 1.0, so the three items
    // come out equal.
    m.calcahp(false);
    expectnear(prios(m), {1.0 / 3, 1.0 / 3, 1.0 / 3}, 1e-9);
    // One pair marked: partly assessed.
    m.nv(2)->set(1.0, 0);
    // The status comes from the marks below the diagonal: 0 for none, 1 for some, 2 for all. Here
    // one of three pairs is marked.
    EXPECT_EQ(m.setstat(), 1);
}

TEST(AhparrayTest, ConsistentComparisonsByScale) {
    // a01 = 2, a02 = 4, a12 = 2: priorities 4/7, 2/7, 1/7; the adjusted scale maps the least
    // to 0 and the most to 1, the ideal scale divides by the largest.
    struct row {
        int mode;
        // Adjusted takes the middle item to (2/7 - 1/7)/(4/7 - 1/7) = 1/3; ideal takes it to
        // (2/7)/(4/7) = 0.5.
        std::vector<double> priorities;
    } rows[] = {
        {ahparray::plain, {4.0 / 7, 2.0 / 7, 1.0 / 7}},
        {ahparray::adjusted, {1.0, 1.0 / 3, 0.0}},
        {ahparray::ideal, {1.0, 0.5, 0.25}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.mode);
        auto m = assessed(3, {2, 4, 2}, r.mode);
        m->calcahp(false);
        expectnear(prios(*m), r.priorities, 1e-9);
        // The consistency figures must not depend on the scale. The row-0 formula applied to the
        // adjusted values as they stand would give 1 + 2/3 + 4 * 0 = 5/3 instead of 3.
        m->calclmax();
        EXPECT_NEAR(m->lmax, 3.0, 1e-9);
        EXPECT_NEAR(m->ci, 0.0, 1e-9);
        // Rounding may leave ci a trace away from 0, yet cr is required to be exactly 0.
        EXPECT_EQ(m->cr, 0.0);
    }
}

TEST(AhparrayTest, TwoItemsAreAlwaysConsistent) {
    // With two items no third comparison can contradict the first. For 7, lambda-max is 1 + 7 *
    // (1/8)/(7/8) = 2, which equals n, so ci is 0.
    auto m = assessed(2, {7});
    m->calcahp(false);
    expectnear(prios(*m), {7.0 / 8, 1.0 / 8}, 1e-9);
    m->calclmax();
    EXPECT_NEAR(m->lmax, 2.0, 1e-12);
    EXPECT_EQ(m->ci, 0.0);
    EXPECT_EQ(m->cr, 0.0);
    // One item: priority 1.
    ahparray one(1);
    // A wrong value is planted on the diagonal so that the 1 expected below must come from calcahp
    // and not from the constructor.
    one.nv(0)->set(0.3, 0);
    one.calcahp(false);
    EXPECT_EQ(one.priority(0), 1.0);
}

TEST(AhparrayTest, RatioReadsAndInvertsCells) {
    // The comparison of items 1 and 2 is 0, so its inverse is infinite.
    auto m = assessed(3, {2, 4, 0});
    m->calcahp(false); // the zero cell leaves no finite vector: priorities stay
    expectnear(prios(*m), {1.0, 0.5, 1.0 / 3}, 1e-15);
    EXPECT_EQ(m->ratio(0, 1), 2.0);
    // Below the diagonal ratio returns the inverse of the mirrored cell, 1/2, and not the mark 1.0
    // stored at (1, 0).
    EXPECT_EQ(m->ratio(1, 0), 0.5);
    EXPECT_EQ(m->ratio(1, 1), 0.5); // the priority
    // The inverse of the zero cell is capped at a large finite number, so callers do not receive
    // infinity.
    EXPECT_EQ(m->ratio(2, 1), 1e99);
}

TEST(AhparrayTest, CompletionFillsUnassessedComparisons) {
    // Just the pair (0, 1) is assessed; item 2 has no judgement at all and its two comparisons
    // have to be estimated.
    ahparray m(3);
    m.nv(0)->set(3.0, 1);
    m.nv(1)->set(1.0, 0);
    m.calcahp(true);
    EXPECT_NEAR(m.cell(0, 2), std::sqrt(3.0), 1e-3);
    EXPECT_NEAR(m.cell(1, 2), 1 / std::sqrt(3.0), 1e-3);
    EXPECT_NEAR(m.cell(0, 1) * m.cell(1, 2), m.cell(0, 2), 1e-3);
    // The completed matrix is consistent with priorities in the proportion 3 : 1 : sqrt(3). Their
    // sum is 5.732, which gives 0.523, 0.174 and 0.302.
    expectnear(prios(m), {0.523, 0.174, 0.302}, 1e-3);
    // The assessed comparison and the marks stay.
    EXPECT_EQ(m.cell(0, 1), 3.0);
    // Estimates go into the cells above the diagonal and leave the marks at -1.0, so the status
    // still tells judgements from filled values.
    EXPECT_EQ(m.cell(2, 0), -1.0);
    EXPECT_EQ(m.setstat(), 1);
}

TEST(AhparrayTest, LargeMatricesDoNotOverflow) {
    // 150 items with comparisons of 1e9 and 1e-9: unscaled squaring passes 1e308 within five
    // steps. The result must be a true eigenvector: (M p)_i / p_i the same for every i.
    const int n = 150;
    std::vector<double> upper;
    // The fixed seed gives the same matrix on each run.
    base::Rand15 rng(7);
    for (int i = 0; i < n * (n - 1) / 2; ++i)
        upper.push_back(rng.next() % 2 ? 1e9 : 1e-9);
    auto m = assessed(n, upper);
    m->calcahp(false);
    std::vector<double> p = prios(*m);
    double sum = 0.0;
    for (double x : p) {
        // A zero or non-finite priority ends the test here, before the divisions by p[0] and p[i]
        // below.
        ASSERT_TRUE(std::isfinite(x));
        ASSERT_GT(x, 0.0);
        sum += x;
    }
    EXPECT_NEAR(sum, 1.0, 1e-9);
    double first = 0.0;
    for (int i = 0; i < n; ++i) {
        // Row i of the product M p. The diagonal has to be put in as 1.0 by hand, because ratio(i,
        // i) returns the priority of the item.
        double row = 0.0;
        for (int j = 0; j < n; ++j)
            row += (i == j ? 1.0 : m->ratio(i, j)) * p[j];
        // Row 0 gives the eigenvalue the other rows must match. Its size is not known beforehand,
        // so the tolerance is relative to it.
        if (i == 0) first = row / p[0];
        EXPECT_NEAR(row / p[i], first, 1e-3 * first) << i;
    }
}

TEST(AhparrayTest, SlowlyConvergingMatricesDoNotOverflow) {
    // Two tournaments of ten items (comparisons 1000 and 990 forward, their inverses back)
    // joined by comparisons of 1: the second eigenvalue is within 1.1 percent of the first,
    // so the squaring runs past the power at which unscaled entries overflow. Expected values
    // from numpy.linalg.eig (and ahp_values.py).
    const int n = 20;
    std::vector<double> upper;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            // In a group, an item beats the next four and loses to those five to nine places
            // further on: (0, 4) is 1000, (0, 5) is 0.001, (10, 14) is 990 and (0, 10), across the
            // groups, is 1.
            double x = i < 10 ? 1000.0 : 990.0;
            upper.push_back((i < 10) != (j < 10) ? 1.0 : j - i <= 4 ? x : 1 / x);
        }
    auto m = assessed(n, upper);
    m->calcahp(false);
    // The first group holds about 0.82 of the total. Iteration stopped too early would leave a
    // share of the second eigenvector in the result and shift weight between the groups.
    expectnear(prios(*m), {0.0695534707, 0.0740126727, 0.0769889152, 0.0789753735, 0.0803012120,
                           0.0939165684, 0.0902735386, 0.0878420408, 0.0862191658, 0.0851359969,
                           0.0149642745, 0.0159048894, 0.0165349963, 0.0169570976, 0.0172398583,
                           0.0201457852, 0.0193759229, 0.0188602011, 0.0185147251, 0.0182832948},
               1e-4);
}

// ---- consistency figures ----

// Past 15 items the random index is (n - 2) 1.98 / n. Expected figures from the independent
// eigenvector of ahp_values.py.
TEST(AhparrayTest, ManyItemsUseTheExtendedIndex) {
    // The index is 14 * 1.98 / 16 = 1.7325. With ci = (19.9091 - 16)/15 = 0.26061 this gives cr =
    // 0.15042.
    const int n = 16;
    std::vector<double> upper;
    for (int i = 0; i < n * (n - 1) / 2; ++i)
        upper.push_back(i % 3 == 0 ? 3.0 : i % 3 == 1 ? 0.5 : 1.0);
    auto m = assessed(n, upper);
    m->calcahp(false);
    m->calclmax();
    EXPECT_NEAR(m->lmax, 19.9091154136, 1e-6);
    EXPECT_NEAR(m->ci, 0.2606076942, 1e-6);
    EXPECT_NEAR(m->cr, 0.1504229115, 1e-6);
}

TEST(AhparrayTest, ZeroFirstPriorityStillGivesFigures) {
    auto m = assessed(3, {2, 4, 2});
    m->calcahp(false);
    // Overwrites the priority of item 0, the divisor of the row-0 formula. It must follow calcahp,
    // which would replace the zero again. The test asks for finite figures and fixes no values.
    m->nv(0)->set(0.0, 0);
    m->calclmax();
    EXPECT_TRUE(std::isfinite(m->lmax));
    EXPECT_TRUE(std::isfinite(m->cr));
}

// ---- outliers ----

TEST(AhparrayTest, OutliersByDeviation) {
    auto consistent = assessed(3, {2, 4, 2});
    consistent->calcahp(false);
    // The caller owns the returned list. Each comparison equals the quotient of its priorities, as
    // 4 = (4/7)/(1/7), so there are no deviations to list although three were asked for.
    std::unique_ptr<cellrefarr> none(consistent->findoutliers(3));
    EXPECT_EQ(none->GetItemsInContainer(), 0);

    // Deviation factors worked out from the independent eigenvector (ahp_values.py): (0, 3) 2.775,
    // (0, 1) 2.447, (2, 3) 2.177, (1, 3) 1.768, (1, 2) 1.624, (0, 2) 1.007.
    auto m = assessed(4, {2, 4, 1.0 / 3, 8, 2, 0.5});
    m->calcahp(false);
    expectnear(prios(*m), {0.28148056, 0.34432555, 0.06988538, 0.30430851}, 1e-4);
    // The argument limits the length of the list, and the largest deviation comes first. For (0,
    // 3) the priorities imply 0.2815/0.3043 = 0.925 against a comparison of 1/3, a factor of
    // 2.775; deviations in either direction count alike.
    std::unique_ptr<cellrefarr> two(m->findoutliers(2));
    ASSERT_EQ(two->GetItemsInContainer(), 2);
    EXPECT_EQ(two->cr(0)->row, 0);
    EXPECT_EQ(two->cr(0)->column, 3);
    EXPECT_EQ(two->cr(1)->row, 0);
    EXPECT_EQ(two->cr(1)->column, 1);
    // A pair not marked assessed is never listed.
    m->nv(3)->set(-1.0, 0);
    std::unique_ptr<cellrefarr> unmarked(m->findoutliers(1));
    ASSERT_EQ(unmarked->GetItemsInContainer(), 1);
    // With (0, 3) unmarked, the next largest deviation, (0, 1), moves up to first place.
    EXPECT_EQ(unmarked->cr(0)->column, 1);
}

// ---- growing and shrinking ----

TEST(AhparrayTest, RowsFromWeights) {
    ahparray m(2);
    nvect w;
    for (double x : {0.5, 0.3, 0.2})
        w.add(x);
    // The vector holds weights for all three items, the new one last. The new column gets the
    // quotients 0.5/0.2 and 0.3/0.2, the new pairs are marked assessed, and the new weight goes on
    // the diagonal.
    m.addrow(&w);
    ASSERT_EQ(m.items(), 3);
    EXPECT_DOUBLE_EQ(m.cell(0, 2), 2.5);
    EXPECT_DOUBLE_EQ(m.cell(1, 2), 1.5);
    EXPECT_EQ(m.cell(2, 0), 1.0);
    EXPECT_EQ(m.cell(2, 1), 1.0);
    EXPECT_EQ(m.cell(2, 2), 0.2);

    // Unlike addrow, this rewrites the older pair (0, 1) as well, to 0.5/0.3.
    m.fillfromks(&w);
    EXPECT_DOUBLE_EQ(m.cell(0, 1), 5.0 / 3);
    EXPECT_DOUBLE_EQ(m.cell(0, 2), 2.5);
    EXPECT_DOUBLE_EQ(m.cell(1, 2), 1.5);
    EXPECT_EQ(m.setstat(), 2);
    // Tolerance 0: the weights are stored on the diagonal as given, without an eigenvector
    // calculation that could round them.
    expectnear(prios(m), {0.5, 0.3, 0.2}, 0);

    // Weights not above 0.
    struct row {
        // A weight of 0 or less cannot form a quotient, so fixed cells stand in: 100 if just the
        // second is such, 0.001 if just the first, 1 if both. Negative weights are not divided
        // either, or -1 and -2 would give 0.5.
        double wi, wj, cell;
    } rows[] = {{0.5, 0.0, 100.0}, {0.0, 0.5, 0.001}, {0.0, 0.0, 1.0}, {-1, -2, 1.0}};
    for (const row& r : rows) {
        ahparray two(2);
        nvect v;
        v.add(r.wi);
        v.add(r.wj);
        two.fillfromks(&v);
        EXPECT_EQ(two.cell(0, 1), r.cell) << r.wi << " " << r.wj;
    }
}

TEST(AhparrayTest, DeletingAnItem) {
    auto m = assessed(3, {2, 4, 8});
    // Row and column 1 both go, so the old comparison (0, 2) = 4 moves to (0, 1) and the 8
    // disappears.
    m->delrow(1);
    ASSERT_EQ(m->items(), 2);
    EXPECT_EQ(m->cell(0, 1), 4.0);
    EXPECT_EQ(m->nv(0)->GetItemsInContainer(), 2);
    m->delrow(5); // out of range: nothing
    EXPECT_EQ(m->items(), 2);
}

// ---- copies and records ----

TEST(AhparrayTest, DupRecomputes) {
    auto m = assessed(3, {2, 4, 2});
    // The source was never computed and still has the default diagonal 1, 1/2, 1/3, so the
    // priorities and lambda-max checked here must have been worked out by dup.
    std::unique_ptr<ahparray> d(m->dup());
    expectnear(prios(*d), {4.0 / 7, 2.0 / 7, 1.0 / 7}, 1e-9);
    EXPECT_NEAR(d->lmax, 3.0, 1e-9);
    // The copy owns its cells.
    d->nv(0)->set(9.0, 1);
    EXPECT_EQ(m->cell(0, 1), 2.0);
}

TEST(AhparrayTest, RecordRoundTripAndOlderTypes) {
    recordinganalysis a;
    auto m = assessed(2, {3}, ahparray::adjusted);
    m->calcahp(false);
    m->calclmax();
    bytes first = a.record(*m);
    bytes head = rec().f64(0).f64(0).f64(2).u16(cid::ahparray).i32(1).i32(2);
    // Just the head is compared with fixed bytes: two zero figures and lambda-max 2, then the
    // class id and two integers. The round trip below covers the cells.
    EXPECT_EQ(bytes(first.begin(), first.begin() + static_cast<long>(head.size())), head);
    ahparray back;
    ASSERT_TRUE(a.readrecord(back, first));
    EXPECT_EQ(a.record(back), first);

    // Type 19: the figures, then an old double-array matrix.
    bytes old = rec()
                    .f64(0.1)
                    .f64(0.2)
                    .f64(3.5)
                    .u16(cid::doublearray)
                    .i16(2)
                    .u16(cid::qzarray)
                    .i16(2)
                    .u16(cid::doubleelem)
                    .f64(0.75)
                    .u16(cid::doubleelem)
                    .f64(3)
                    .u16(cid::qzarray)
                    .i16(2)
                    .u16(cid::doubleelem)
                    .f64(1)
                    .u16(cid::doubleelem)
                    .f64(0.25);
    ahparray fromold;
    // The third argument is the record type, which selects the older layout. Its elements run row
    // by row with the diagonal included: 0.75 and 3, then 1 and 0.25.
    ASSERT_TRUE(a.readrecord(fromold, old, 19));
    EXPECT_EQ(fromold.lmax, 3.5);
    EXPECT_EQ(fromold.cell(0, 1), 3.0);
    EXPECT_EQ(fromold.cell(1, 1), 0.25);
    // Type 16: no figures; a short row is completed with default cells.
    bytes oldest = rec()
                       .u16(cid::doublearray)
                       .i16(2)
                       .u16(cid::qzarray)
                       .i16(2)
                       .u16(cid::doubleelem)
                       .f64(0.5)
                       .u16(cid::doubleelem)
                       .f64(2)
                       .u16(cid::qzarray)
                       .i16(0);
    ahparray ragged;
    ASSERT_TRUE(a.readrecord(ragged, oldest, 16));
    // The second row was stored with no elements. It gets the mark -1.0 and the default priority
    // 1/2, as in a new matrix of two.
    ASSERT_EQ(ragged.nv(1)->GetItemsInContainer(), 2);
    EXPECT_EQ(ragged.cell(1, 0), -1.0);
    EXPECT_EQ(ragged.cell(1, 1), 0.5);
}

TEST(AhparrayTest, RepresentativesAndTheirRecord) {
    prefsmodel pm;
    recordinganalysis& a = pm.a;
    measure* m1 = pm.addmeasure();
    memberarr members;
    members.add(a.m(0));
    members.add(m1);
    ahpreparray m(&members, 2);
    EXPECT_EQ(m.isA(), cid::ahpreparray);
    // reps runs parallel to the rows of the matrix: entry i represents item i, and the two must
    // grow and shrink together.
    EXPECT_EQ(m.reps.mem(1), m1);
    m.nv(0)->set(4.0, 1);
    bytes first = a.record(m);
    ahpreparray back(nullptr, 0);
    ASSERT_TRUE(a.readrecord(back, first));
    // Reading resolves the representatives to the measures of the analysis itself, so the pointers
    // can be compared.
    EXPECT_EQ(back.reps.mem(0), a.m(0));
    EXPECT_EQ(back.reps.mem(1), m1);
    EXPECT_EQ(back.cell(0, 1), 4.0);
    EXPECT_EQ(a.record(back), first);

    nvect w;
    for (double x : {0.2, 0.2, 0.6})
        w.add(x);
    measure* m2 = pm.addmeasure();
    m.addmember(m2, &w);
    EXPECT_EQ(m.reps.mem(2), m2);
    // 0.2/0.6, from the weights of items 0 and 2.
    EXPECT_NEAR(m.cell(0, 2), 1.0 / 3, 1e-12);
    m.delmember(0);
    // Both the matrix and reps close the gap, so m1 is now item 0 and m2 item 1.
    EXPECT_EQ(m.reps.mem(0), m1);
    EXPECT_EQ(m.items(), 2);

    // Gives the objects their numbers; recordunique then notes those of the representatives in
    // repids, so this order is needed.
    a.setunique();
    m.recordunique();
    ASSERT_NE(m.repids, nullptr);
    EXPECT_EQ(m.repids->i(0), m1->unique);
    std::unique_ptr<ahpreparray> d(m.dup());
    ASSERT_NE(d->repids, nullptr);
    // The copy takes the recorded numbers along, still in the order of the representatives.
    EXPECT_EQ(d->repids->i(1), m2->unique);
    m.flushall();
    EXPECT_EQ(m.items(), 0);
    EXPECT_EQ(m.reps.GetItemsInContainer(), 0);
}

} // namespace
