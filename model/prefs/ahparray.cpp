/*
 * Stores pairwise comparisons, assessment marks and priorities in one square matrix and derives
 * the priorities and consistency figures from it. Editing methods change cells only; calcahp then
 * builds a reciprocal matrix from the cells above the diagonal, takes its principal eigenvector
 * and writes it to the diagonal, where calcadj may rescale it. calclmax reads that diagonal and
 * reverses the rescaling through adjm and adjb, so it has to run after calcahp. The derived class
 * keeps a list of members parallel to the rows, and both must change together.
 */
#include "model/prefs/ahparray.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/doublearray.h"
#include "model/core/member.h"
#include "model/core/namedclass.h"
#include "model/core/number.h"
#include "model/core/typenumarr.h"
#include "model/prefs/representatives.h"

namespace {

// Record layout changes by file type.
constexpr std::int32_t kFirstFigures = 17;
constexpr std::int32_t kFirstNumberMatrix = 20;

// Passes of the completion of comparisons (passes 0 to 100).
constexpr int kLastCompletionPass = 100;
// Squarings of the principal-eigenvector search. Each squaring doubles the power of the
// matrix, so far fewer are ever needed; the bound only guards against input that never
// settles.
constexpr int kMaxSquarings = 64;

// The random index of the consistency ratio for 3 to 15 items.
constexpr double kRandomIndex[] = {0.52, 0.89, 1.11, 1.25, 1.35, 1.40, 1.45,
                                   1.49, 1.51, 1.54, 1.56, 1.57, 1.58};

// Needs n of at least 3, which calclmax ensures by returning earlier for smaller matrices. For n =
// 3 a ci of 0.052 gives 0.1; for n = 16 the formula gives 16 * ci / 27.72.
double randomindexcr(int n, double ci) {
    if (n <= 15) return ci / kRandomIndex[n - 3];
    return n * ci / ((n - 2) * 1.98);
}

// out = m * m for an n by n row-major matrix, in an order the compiler vectorises.
void square(const std::vector<double>& m, std::vector<double>& out, int n) {
    // The products are accumulated, and after the swap in principal this buffer still holds the
    // preceding matrix. For the same reason m and out must be different vectors.
    std::fill(out.begin(), out.end(), 0.0);
    for (int i = 0; i < n; ++i) {
        double* row = &out[static_cast<std::size_t>(i) * n];
        for (int k = 0; k < n; ++k) {
            double a = m[static_cast<std::size_t>(i) * n + k];
            const double* other = &m[static_cast<std::size_t>(k) * n];
            for (int j = 0; j < n; ++j)
                row[j] += a * other[j];
        }
    }
}

// Divides the matrix by its largest entry so that repeated squaring cannot overflow; the
// eigenvector is unchanged. False when the matrix holds no usable value.
bool rescale(std::vector<double>& m) {
    double largest = 0.0;
    for (double x : m) {
        // Tested before the maximum is taken, because std::max would let a NaN pass unnoticed.
        if (!std::isfinite(x)) return false;
        largest = std::max(largest, std::fabs(x));
    }
    if (largest <= 0.0) return false;
    for (double& x : m)
        x /= largest;
    return true;
}

// The row sums of the matrix scaled to sum 1; false when their sum is not positive.
bool rowshares(const std::vector<double>& m, int n, std::vector<double>& s) {
    double total = 0.0;
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j)
            sum += m[static_cast<std::size_t>(i) * n + j];
        s[i] = sum;
        total += sum;
    }
    // Written as a negation so that a NaN total fails as well.
    if (!(total > 0.0) || !std::isfinite(total)) return false;
    for (double& x : s)
        x /= total;
    return true;
}

// The principal eigenvector of m by repeated squaring, scaled to sum 1. False when the matrix
// yields no finite vector with a positive sum (the caller then keeps its priorities).
bool principal(std::vector<double> m, int n, std::vector<double>& v) {
    std::vector<double> next(m.size());
    std::vector<double> s(n);
    std::vector<double> prev;
    // Step k holds the matrix to the power 2^(k+1), whose row shares approach the eigenvector. For
    // the rows (1, 2) and (0.5, 1) the first squaring already gives 2/3 and 1/3, and the second
    // confirms it. If the bound is reached, the latest shares are used.
    for (int step = 0; step < kMaxSquarings; ++step) {
        square(m, next, n);
        m.swap(next);
        if (!rescale(m) || !rowshares(m, n, s)) return false;
        if (!prev.empty()) {
            double change = 0.0;
            for (int i = 0; i < n; ++i)
                change = std::max(change, std::fabs(s[i] - prev[i]));
            if (change <= 1e-4) break;
        }
        prev = s;
    }
    v = s;
    return true;
}

// The comparison of w_i with w_j for fillfromks.
double weightratio(double wi, double wj) {
    // Weights 0.6 and 0.2 give 3, 0.6 and 0 give 100, 0 and 0.6 give 0.001, and two zeros give 1.
    double r;
    if (wi > 0 && wj > 0)
        r = wi / wj;
    else if (wj <= 0 && wi > 0)
        r = 100.0;
    else if (wj > 0)
        r = 0.001;
    else
        r = 1.0;
    // A quotient that underflows to 0 is replaced too, since fullmatrix divides by the comparison.
    return r == 0.0 ? 0.001 : r;
}

} // namespace

// ---- ahparray ----

ahparray::ahparray(int n, int mode) : adjust(mode) {
    // With n = 3 the diagonal becomes 1, 1/2, 1/3, which does not sum to 1; calcahp puts proper
    // priorities there.
    for (int i = 0; i < n; ++i)
        addrow();
}

std::uint16_t ahparray::isA() const {
    return cid::ahparray;
}

void ahparray::write(analysis* a) {
    a->writestream << ci << cr << lmax;
    narray::write(a);
}

void ahparray::readfigures(analysis* a) {
    // For older file types the three figures keep the values they had before the read.
    if (a->filetype >= kFirstFigures) a->readstream >> ci >> cr >> lmax;
}

void ahparray::readmatrix(analysis* a) {
    Flush();
    std::uint16_t id;
    // The class id has to be consumed to reach the matrix, but the file type alone selects the
    // layout.
    a->readstream >> id;
    if (a->filetype >= kFirstNumberMatrix) {
        narray::read(a);
    } else {
        doublearray old;
        old.read(a);
        copy(&old);
    }
    fitsquare();
}

void ahparray::read(analysis* a) {
    readfigures(a);
    readmatrix(a);
}

void ahparray::fitsquare() {
    squareit(-1);
    int n = items();
    for (int i = 0; i < n; ++i) {
        // Only the missing tail of a row is filled. In a matrix of 3 rows, row 1 with a single
        // cell gets 1/3 on the diagonal and 1 after it.
        nvect* row = nv(i); // the matrix admits only number rows
        for (int j = row->GetItemsInContainer(); j < n; ++j)
            row->add(j < i ? -1.0 : j == i ? 1.0 / n : 1.0);
    }
}

void ahparray::addrow() {
    int n = items() + 1;
    for (int i = 0; i < n - 1; ++i)
        if (nvect* row = nv(i)) row->add(1.0);
    auto* row = new nvect();
    for (int j = 0; j < n - 1; ++j)
        row->add(-1.0);
    row->add(1.0 / n);
    Add(row);
}

void ahparray::addrow(nvect* w) {
    squareit(-1);
    int n = items();
    // Item n is the new one, so w must already include its weight. Weights 0.5, 0.3, 0.2 append
    // 2.5 and 1.5 to the old rows and put 0.2 on the new diagonal; the old priorities stay as they
    // are. Without a positive new weight the comparisons become 1.
    bool given = w && w->n(n);
    double wn = given ? w->d(n) : 0.0;
    for (int i = 0; i < n; ++i) {
        double wi = w ? w->d(i) : 0.0;
        if (nvect* row = nv(i)) row->add(wn > 0 ? wi / wn : 1.0);
    }
    auto* row = new nvect();
    for (int j = 0; j < n; ++j)
        row->add(1.0);
    row->add(given ? wn : 1.0 / (n + 1));
    Add(row);
}

void ahparray::delrow(int i) {
    if (i < 0 || i >= items()) return;
    // The column goes as well as the row, so the later cells shift by one both ways and priorities
    // stay on the diagonal. The remaining priorities are not rescaled.
    for (int r = 0; r < items(); ++r)
        if (nvect* row = nv(r)) row->Detach(i);
    Detach(i);
}

void ahparray::init() {
    // Expects empty rows; rows that already hold cells would end up longer than n.
    int n = items();
    for (int i = 0; i < n; ++i) {
        nvect* row = nv(i);
        for (int j = 0; row && j < n; ++j)
            row->add(j < i ? -1.0 : j == i ? 1.0 / n : 1.0);
    }
}

void ahparray::fillfromks(nvect* w) {
    int n = items();
    for (int i = 0; i < n; ++i) {
        nvect* row = nv(i);
        if (!row) continue;
        // Weights 0.6, 0.3, 0.1 make the first row 0.6, 2, 6. The weights go on the diagonal
        // unscaled, and a null w counts as all zeros, giving comparisons of 1.
        row->Flush();
        double wi = w ? w->d(i) : 0.0;
        for (int j = 0; j < n; ++j) {
            if (j < i)
                row->add(1.0);
            else if (j == i)
                row->add(wi);
            else
                row->add(weightratio(wi, w ? w->d(j) : 0.0));
        }
    }
}

void ahparray::comparebyweights(int p, int q, double wp, double wq) {
    if (p == q || p < 0 || q < 0 || p >= items() || q >= items()) return;
    // The comparison must land above the diagonal and the mark below it. Items 2 and 0 with
    // weights 0.2 and 0.6 store 3 in cell (0, 2).
    if (p > q) {
        std::swap(p, q);
        std::swap(wp, wq);
    }
    set(new number(weightratio(wp, wq)), p, q);
    set(new number(1.0), q, p);
}

double ahparray::ratio(int a, int b) const {
    // Below the diagonal lie marks, so the reverse comparison comes from the mirrored cell: 4 in
    // cell (0, 2) makes ratio(2, 0) 0.25.
    if (b >= a) return cell(a, b);
    double c = cell(b, a);
    return c == 0.0 ? 1e99 : 1.0 / c;
}

bool ahparray::assessed(int i, int j) const {
    return i != j && cell(std::max(i, j), std::min(i, j)) == 1.0;
}

int ahparray::setstat() const {
    int n = items();
    bool any = false;
    bool all = true;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (assessed(i, j))
                any = true;
            else
                all = false;
        }
    }
    // Tested first because with fewer than two items there are no pairs and all is still true.
    if (!any) return 0;
    return all ? 2 : 1;
}

double ahparray::priority(int i) const {
    // Goes through n rather than cell, which would report a missing cell as -1.
    number* x = n(i, i);
    return x ? x->cv() : 0.0;
}

std::vector<double> ahparray::priorities() const {
    std::vector<double> p(items());
    for (int i = 0; i < items(); ++i)
        p[i] = priority(i);
    return p;
}

void ahparray::setpriorities(const std::vector<double>& p) {
    for (int i = 0; i < static_cast<int>(p.size()); ++i)
        if (nvect* row = nv(i)) row->set(p[i], i);
}

std::vector<double> ahparray::fullmatrix() const {
    int n = items();
    // The diagonal stays 1 here instead of the stored priority. A comparison of 0 makes its
    // reciprocal infinite, which principal rejects.
    std::vector<double> m(static_cast<std::size_t>(n) * n, 1.0);
    for (int i = 0; i < n; ++i) {
        nvect* row = nv(i);
        for (int j = i + 1; j < n; ++j) {
            double a = row ? row->d(j) : 1.0;
            m[static_cast<std::size_t>(i) * n + j] = a;
            m[static_cast<std::size_t>(j) * n + i] = 1.0 / a;
        }
    }
    return m;
}

void ahparray::calcahp(bool iterate) {
    fitsquare();
    int n = items();
    if (n == 1) setpriorities({1.0});
    if (n <= 1) return;
    for (int pass = 0;; ++pass) {
        std::vector<double> old = priorities();
        std::vector<double> v;
        // On failure the diagonal keeps its former priorities.
        if (principal(fullmatrix(), n, v)) setpriorities(v);
        if (!iterate || pass == kLastCompletionPass) break;
        std::vector<double> p = priorities();
        // Estimates replace the unassessed comparisons while their marks stay -1, so the next pass
        // can revise them. With a_01 = a_12 = 2 assessed and a_02 open, a_02 climbs from 1 towards
        // 4.
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (!assessed(i, j) && p[j] > 0) nv(i)->set(p[i] / p[j], j);
        bool settled = true;
        for (int i = 0; i < n && settled; ++i)
            settled = std::fabs(p[i] - old[i]) <= 1e-4;
        if (settled) break;
    }
    // Rescaling waits until the loop ends because the estimates need the ratios of the unscaled
    // priorities.
    calcadj();
}

void ahparray::calcadj() {
    std::vector<double> p = priorities();
    if (p.empty() || adjust == plain) return;
    double mn = *std::min_element(p.begin(), p.end());
    double mx = *std::max_element(p.begin(), p.end());
    // Priorities 0.5, 0.3, 0.2 give adjm 3.33 and adjb -0.67, hence 1, 0.33, 0; equal priorities
    // all become 1. A second run on the result would overwrite both factors and lose the way back.
    if (adjust == adjusted) {
        if (mn != mx) {
            adjm = 1.0 / (mx - mn);
            adjb = -mn * adjm;
        } else {
            adjm = 0.0;
            adjb = 1.0;
        }
        for (double& x : p)
            x = adjm * x + adjb;
    } else if (adjust == ideal) {
        // The same priorities become 1, 0.6, 0.4. No factor is kept, because calclmax depends only
        // on their proportions.
        double d = mx == 0.0 ? 1.0 : mx;
        for (double& x : p)
            x /= d;
    }
    setpriorities(p);
}

void ahparray::calclmax() {
    int n = items();
    std::vector<double> q = priorities();
    // An adjm of 0 means all priorities were equal and are now 1, which is still proportional to
    // the originals.
    if (adjust == adjusted && adjm != 0.0)
        for (double& x : q)
            x = (x - adjb) / adjm;
    // Row 0 of M q divided by q_0; a first priority of 0 cannot divide, and any row of an
    // eigenvector gives the same value, so the row of the largest priority stands in.
    int r = 0;
    if (n > 0 && q[0] == 0.0)
        r = static_cast<int>(std::max_element(q.begin(), q.end()) - q.begin());
    if (n == 0 || q[r] == 0.0) {
        lmax = n;
        ci = 0.0;
        cr = 0.0;
        return;
    }
    // The diagonal factor is given as 1, since ratio(r, r) would return the priority.
    double sum = 0.0;
    for (int j = 0; j < n; ++j)
        sum += (j == r ? 1.0 : ratio(r, j)) * q[j];
    lmax = sum / q[r];
    if (n < 3) {
        ci = 0.0;
        cr = 0.0;
        return;
    }
    // With n = 3 and lmax 3.1, ci is 0.05 and cr about 0.096.
    ci = (lmax - n) / (n - 1);
    cr = randomindexcr(n, ci);
    if (std::fabs(cr) < 1e-10) cr = 0.0;
}

cellrefarr* ahparray::findoutliers(int count) const {
    auto* list = new cellrefarr();
    list->SetOwnsElements(true);
    int n = items();
    std::vector<double> p = priorities();
    std::vector<bool> listed(static_cast<std::size_t>(n) * n, false);
    for (int pass = 0; pass < count; ++pass) {
        // Starting at 1 keeps exact agreement out of the list.
        double best = 1.0;
        int bj = -1;
        int bk = -1;
        for (int j = 0; j < n; ++j) {
            for (int k = j + 1; k < n; ++k) {
                if (!assessed(j, k) || listed[static_cast<std::size_t>(j) * n + k]) continue;
                double d = p[j];
                double e = p[k];
                if (d == 0.0 && e == 0.0) continue;
                double f = e == 0.0 ? 1e99 : d / e;
                double g = ratio(j, k);
                if ((g == 0.0 && f == 0.0) || (g == 1e99 && f == 1e99)) continue;
                // Shares 0.6 and 0.2 imply 3, so comparisons of 6 and 1.5 both deviate by 2. A
                // zero on one side only gives an infinite deviation and ranks first.
                double dev = g / f;
                if (dev < 1.0) dev = 1.0 / dev;
                if (dev > best) {
                    best = dev;
                    bj = j;
                    bk = k;
                }
            }
        }
        if (best <= 1.0 || bj < 0) break;
        listed[static_cast<std::size_t>(bj) * n + bk] = true;
        list->Add(new cellref(bj, bk));
    }
    return list;
}

void ahparray::copycells(const ahparray& from) {
    Flush();
    for (int r = 0; r < from.items(); ++r) {
        nvect* row = from.nv(r);
        // A missing row becomes an empty one so that later rows keep their positions.
        Add(row ? row->dup() : new nvect());
    }
    adjust = from.adjust;
}

ahparray* ahparray::dupcells() const {
    auto* copy = new ahparray(0, adjust);
    copy->copycells(*this);
    return copy;
}

ahparray* ahparray::dup() const {
    ahparray* copy = dupcells();
    // Passing false leaves unassessed comparisons as copied.
    copy->calcahp(false);
    copy->calclmax();
    return copy;
}

// ---- ahpreparray ----

ahpreparray::ahpreparray(memberarr* members, int n, int mode) : ahparray(n, mode) {
    for (int i = 0; members && i < members->GetItemsInContainer(); ++i)
        reps.Add(members->mem(i));
}

ahpreparray::~ahpreparray() {
    delete repids;
}

std::uint16_t ahpreparray::isA() const {
    return cid::ahpreparray;
}

void ahpreparray::write(analysis* a) {
    // The base write is not used because the representatives belong between the figures and the
    // matrix.
    a->writestream << ci << cr << lmax;
    reps.arrwrite(3, a);
    narray::write(a);
}

void ahpreparray::read(analysis* a) {
    readfigures(a);
    reps.Flush();
    std::uint16_t id;
    a->readstream >> id;
    reps.arrread(3, a);
    readmatrix(a);
}

void ahpreparray::flushall() {
    reps.Flush();
    Flush();
}

ahpreparray* ahpreparray::dup() const {
    // The figures, adjb and adjm start at their defaults in the copy, so run calcahp on it before
    // calclmax.
    auto* copy = new ahpreparray(nullptr, 0, adjust);
    for (int i = 0; i < reps.GetItemsInContainer(); ++i)
        copy->reps.Add(reps.mem(i));
    if (repids) copy->repids = repids->dup();
    copy->copycells(*this);
    return copy;
}

void ahpreparray::addmember(member* m, nvect* w) {
    reps.Add(m);
    addrow(w);
}

void ahpreparray::delmember(int i) {
    // Rejects only positions beyond both lists; delrow checks the row range again.
    if (i < 0 || (i >= reps.GetItemsInContainer() && i >= items())) return;
    reps.Detach(i);
    delrow(i);
}

void ahpreparray::recordunique() {
    // The recorded numbers are a snapshot: addmember and delmember do not update them.
    delete repids;
    repids = uniquesof(reps);
}
