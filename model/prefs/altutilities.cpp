#include "model/prefs/altutilities.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <list>
#include <typeinfo>
#include <vector>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/levelrow.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

// The parts of the layout, named apart from the rest of the library.
namespace altlayout {

// Alternatives evaluated together, so that their levels and utilities stay in the cache
// between the steps.
constexpr int kBlock = 128;
// How many alternatives ahead the levels are asked for while a block's levels are read.
constexpr int kAhead = 8;

struct piece {
    double xlo, xhi, a, b, c;
};

// A measure of the tree. Its levels and utilities for a block lie at the column's position
// times kBlock in the layout's level and utility arrays.
struct column {
    measure* m = nullptr;
    int index = 0; // the measure's position in an alternative's levels
    // While set, the utilities come from the pieces of the set's plain SUF, laid out below;
    // otherwise from the measure's ualt, as the member's u asks for them.
    bool dense = false;
    double low = 0.0;
    double high = 0.0;
    bool more = true;
    std::vector<piece> pieces;
};

// A member slot of a summing MUF: the weight, and the column or node that gives the member's
// utility (neither for an empty slot, whose utility is 0).
struct term {
    double w;
    int column;
    int node;
};

// A laid-out column's level, read from an alternative's levels in the order they lie.
struct cellread {
    int index;  // the measure's position in an alternative's levels
    int column; // the column it goes to
    bool label; // a labelled measure: the label's position, through getlev
    bool operator==(const cellread&) const = default;
};

// A goal whose own MUF sums its members' utilities, or a goal without a MUF of its own, whose
// utility is its members' average by their overall weights (averaged: the sum divided by
// weights, or 1 when they sum to 0). Its utilities for a block lie at the node's position
// times kBlock in the layout's node utility array.
struct node {
    std::vector<term> terms;
    bool averaged = false;
    double weights = 0.0;
};

// Whether two layouts work out the same: the numbers alike to the bit (a zero's sign or a
// NaN's payload may show in a utility).
bool same(double x, double y) {
    return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

bool same(const piece& x, const piece& y) {
    return same(x.xlo, y.xlo) && same(x.xhi, y.xhi) && same(x.a, y.a) && same(x.b, y.b) &&
           same(x.c, y.c);
}

bool same(const column& x, const column& y) {
    return x.m == y.m && x.index == y.index && x.dense == y.dense && same(x.low, y.low) &&
           same(x.high, y.high) && x.more == y.more &&
           std::equal(x.pieces.begin(), x.pieces.end(), y.pieces.begin(), y.pieces.end(),
                      [](const piece& p, const piece& q) { return same(p, q); });
}

bool same(const node& x, const node& y) {
    return x.averaged == y.averaged && same(x.weights, y.weights) &&
           std::equal(x.terms.begin(), x.terms.end(), y.terms.begin(), y.terms.end(),
                      [](const term& p, const term& q) {
                          return same(p.w, q.w) && p.column == q.column && p.node == q.node;
                      });
}

template <class T> bool sameall(const std::vector<T>& x, const std::vector<T>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const T& p, const T& q) { return same(p, q); });
}

// The arrays a layout works in, kept by the thread from call to call: made afresh, a large
// analysis' ranking would take fresh pages from the system (and clear them) every time. A
// thread works with one layout at a time.
struct workspace {
    std::vector<double> xs, us, nodeus;

    static double* sized(std::vector<double>& v, std::size_t n) {
        if (v.size() < n) v.resize(n);
        return v.data();
    }
};

workspace& thisthread() {
    thread_local workspace w;
    return w;
}

bool exactly(const member* m, const std::type_info& type) {
    return typeid(*m) == type;
}

} // namespace altlayout

using namespace altlayout;

// The member's tree laid out for the set: nodes come after the nodes of their sub-goals.
class utilitylayout {
public:
    utilitylayout(analysis* a, tradeset* t) : a(a), t(t) {}

    // False when some part of the tree does not sum its members.
    bool build(member* by) {
        if (!addroot(by, rootnode, rootcolumn)) return false;
        arrange();
        return true;
    }

    // The members side by side in one layout, each a root of its own; false when some part
    // of a member's tree does not sum its members.
    bool buildall(const std::vector<member*>& members) {
        for (member* m : members) {
            root r;
            if (!m || !addroot(m, r.node, r.column)) return false;
            roots.push_back(r);
        }
        arrange();
        return true;
    }

    // Every root's utilities, root after root, each of out.size() / roots alternatives, from
    // the laid-out columns alone: false, with nothing worked out through a member's own path
    // (which may report and repair a SUF), when an alternative is of a derived class, a column
    // is not laid out or a level lies where no piece covers it. Levels that are not compact
    // plain numbers are read through getlev, as evaluate reads them.
    bool evaluateall(std::vector<double>& out) {
        if (!alldense() || roots.empty()) return false;
        exact_ = true;
        const int total = static_cast<int>(out.size() / roots.size());
        for (int first = 0; first < total; first += kBlock) {
            const int n = std::min(kBlock, total - first);
            gather(first, n);
            if (!allplain(n)) return false;
            for (int i = 0; i < columncount(); ++i)
                if (!piecesonly(i, n)) return false;
            for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
                sum(i, n);
            for (std::size_t k = 0; k < roots.size(); ++k) {
                const double* top = roots[k].node >= 0 ? &nodeus[roots[k].node * kBlock]
                                                       : &us[roots[k].column * kBlock];
                std::copy(top, top + n, out.begin() + k * total + first);
            }
        }
        return true;
    }

private:
    bool addroot(member* by, int& node, int& column) {
        if (exactly(by, typeid(measure))) {
            column = addmeasure(static_cast<measure*>(by));
            return true;
        }
        if (!exactly(by, typeid(goal))) return false;
        node = addgoal(static_cast<goal*>(by), 0);
        return node >= 0;
    }

    void arrange() {
        // Every array is written before it is read: a level and utility of each laid-out
        // column and plain alternative, a utility of each node.
        workspace& w = thisthread();
        xs = workspace::sized(w.xs, columns.size() * kBlock);
        us = workspace::sized(w.us, columns.size() * kBlock);
        nodeus = workspace::sized(w.nodeus, nodes.size() * kBlock);
        for (int i = 0; i < static_cast<int>(columns.size()); ++i)
            if (columns[i].dense) reads.push_back({columns[i].index, i, columns[i].m->labelled});
        std::sort(reads.begin(), reads.end(),
                  [](const cellread& x, const cellread& y) { return x.index < y.index; });
        // A column whose utilities only nodes read may have them worked out where it is summed.
        summedonly.assign(columns.size(), 0);
        for (const node& nd : nodes)
            for (const term& tm : nd.terms)
                if (tm.column >= 0) summedonly[tm.column] = 1;
        if (rootcolumn >= 0) summedonly[rootcolumn] = 0;
        for (const root& r : roots)
            if (r.column >= 0) summedonly[r.column] = 0;
        insum.assign(columns.size(), 0);
    }

public:
    void evaluate(member* by, std::vector<double>& out) {
        exact_ = alldense();
        int total = static_cast<int>(out.size());
        for (int first = 0; first < total; first += kBlock) {
            int n = std::min(kBlock, total - first);
            gather(first, n);
            for (int i = 0; i < static_cast<int>(columns.size()); ++i)
                utilities(i, n);
            for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
                sum(i, n);
            const double* top =
                rootnode >= 0 ? &nodeus[rootnode * kBlock] : &us[rootcolumn * kBlock];
            for (int r = 0; r < n; ++r)
                out[first + r] = plain[r] ? top[r] : by->u(alts[r], nullptr, nullptr);
        }
        exact_ = exact_ && alldense(); // no column went over to its measure's own path
    }

    // Whether the last evaluate worked from the layout and the rows' compact numbers alone:
    // every column laid out from start to end, every alternative of the plain class, every
    // level read a compact plain number.
    bool exact() const { return exact_; }

    // Whether the two layouts give the same utilities from the same levels.
    bool sameas(const utilitylayout& o) const {
        return a == o.a && t == o.t && rootnode == o.rootnode && rootcolumn == o.rootcolumn &&
               roots == o.roots && reads == o.reads && sameall(columns, o.columns) &&
               sameall(nodes, o.nodes);
    }

    // ---- level sets given column by column (runutilities) ----

    bool alldense() const {
        return std::all_of(columns.begin(), columns.end(), [](const column& c) { return c.dense; });
    }
    int columncount() const { return static_cast<int>(columns.size()); }
    measure* columnmeasure(int i) const { return columns[i].m; }
    double* levels(int i) { return xs + i * kBlock; }

    // The utilities of n level sets whose levels lie in the level array; false when some
    // level lies where no piece covers it.
    bool evaluatesets(int n, double* out) {
        for (int i = 0; i < columncount(); ++i)
            if (!piecesonly(i, n)) return false;
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
            sum(i, n);
        const double* top = rootnode >= 0 ? &nodeus[rootnode * kBlock] : &us[rootcolumn * kBlock];
        std::copy(top, top + n, out);
        return true;
    }

private:
    // A laid-out column's utilities from its pieces alone, as utilities finds them for plain
    // alternatives; false when a level lies where no piece covers it.
    bool piecesonly(int i, int n) {
        insum[i] = 0;
        const column& c = columns[i];
        const double* x = &xs[i * kBlock];
        double* u = &us[i * kBlock];
        if (!c.dense) return false;
        if (straightinsum(i, n) || straight(c, x, u, n) || curved(c, x, u, n) ||
            twostraight(c, x, u, n))
            return true;
        int count = static_cast<int>(c.pieces.size());
        const piece* p = c.pieces.data();
        for (int r = 0; r < n; ++r) {
            int k = pieceindex(
                x[r], count, c.low, c.high, c.more, [p](int j) { return p[j].xlo; },
                [p](int j) { return p[j].xhi; });
            if (k < 0) return false;
            u[r] = pieceutility(p[k].a, p[k].b, p[k].c, x[r]);
        }
        return true;
    }

    // A goal as its u answers: by its own MUF when it has one, otherwise as averaged.
    int addgoal(goal* g, int depth) {
        if (depth > a->numgoals()) return -1;
        muf* mf = g->muffor(t);
        if (!mf) return addaveraged(g, depth);
        if (mf->combiner() != muf::combining::sum) return -1;
        node nd;
        for (int i = 0; i < mf->members.GetItemsInContainer(); ++i) {
            auto* m = static_cast<member*>(mf->members.getobj(i));
            term tm{mf->weights.d(i), -1, -1};
            if (m && !addterm(m, tm, depth, false)) return -1;
            nd.terms.push_back(tm);
        }
        return addnode(std::move(nd));
    }

    // A goal as its pu answers: its members' pu by their overall weights, added up in the
    // goal's order, divided by the weights' sum; a sub-goal's own MUF plays no part.
    int addaveraged(goal* g, int depth) {
        if (depth > a->numgoals()) return -1;
        node nd;
        nd.averaged = true;
        for (int i = 0; i < g->members.GetItemsInContainer(); ++i) {
            member* m = g->members.mem(i);
            term tm{m ? m->overallweight : 0.0, -1, -1};
            if (!m || !addterm(m, tm, depth, true)) return -1;
            nd.terms.push_back(tm);
            nd.weights += m->overallweight;
        }
        return addnode(std::move(nd));
    }

    // The column or node of a member of a goal's node; false for a kind laid out nowhere.
    bool addterm(member* m, term& tm, int depth, bool averaged) {
        if (exactly(m, typeid(measure))) {
            tm.column = addmeasure(static_cast<measure*>(m));
            return true;
        }
        if (!exactly(m, typeid(goal))) return false;
        auto* g = static_cast<goal*>(m);
        tm.node = averaged ? addaveraged(g, depth + 1) : addgoal(g, depth + 1);
        return tm.node >= 0;
    }

    int addnode(node nd) {
        nodes.push_back(std::move(nd));
        return static_cast<int>(nodes.size()) - 1;
    }

    int addmeasure(measure* m) {
        column c;
        c.m = m;
        c.index = m->index;
        auto* f = m->owner ? static_cast<suf*>(t->sufs.getobj(m->index)) : nullptr;
        int n = f ? f->ranges.GetItemsInContainer() : 0;
        // Only the plain SUF of this very measure is laid out: the kinds answer for an
        // alternative in their own ways.
        c.dense = f && typeid(*f) == typeid(suf) && f->meas == m && n > 0;
        for (int i = 0; c.dense && i < n; ++i) {
            auto* r = static_cast<sufrng*>(f->ranges.getobj(i));
            if (r)
                c.pieces.push_back({r->xlo, r->xhi, r->a, r->b, r->c});
            else
                c.dense = false;
        }
        c.low = m->rangelow;
        c.high = m->rangehigh;
        c.more = m->morebetter;
        columns.push_back(std::move(c));
        return static_cast<int>(columns.size()) - 1;
    }

    alter* alternative(int j) const { return j < a->numalts() ? a->a(j) : nullptr; }

    // The block's alternatives and, for those of the plain class, their levels on the
    // measures, as getlev reads them: a compact plain level's number straight from the
    // alternative's block of numbers, in the order the numbers lie; anything else through
    // getlev. The levels of the alternatives a little ahead are asked for meanwhile: each
    // alternative's lie together, apart from the next one's.
    void gather(int first, int n) {
        for (int r = 0; r < n; ++r) {
            // Two steps ahead: the alternative itself (its class and where its levels lie),
            // then, once it is at hand, its levels.
            if (alter* far = alternative(first + r + 2 * kAhead)) {
                __builtin_prefetch(far);
                __builtin_prefetch(&far->levels);
            }
            if (alter* ahead = alternative(first + r + kAhead)) ahead->levels.prefetch();
            alter* x = a->a(first + r);
            alts[r] = x;
            plain[r] = x && typeid(*x) == typeid(alter);
            if (!plain[r]) {
                exact_ = false;
                continue;
            }
            const levelrow& levels = x->levels;
            const double* numbers = levels.numbers();
            const int count = levels.GetItemsInContainer();
            double* at = xs + r;
            for (const cellread& c : reads) {
                const bool compact = !c.label && c.index < count && levels.plain(c.index);
                exact_ = exact_ && compact;
                at[c.column * kBlock] =
                    compact ? numbers[c.index] : x->alter::getlev(columns[c.column].m);
            }
        }
    }

    // The SUF's utilities of the levels: from the pieces as suf::u finds and evaluates them,
    // then ualt's check (which changes nothing a piece gives). A level that no piece covers,
    // and every later one, goes through ualt, so that the SUF reports and repairs itself at
    // the same alternative as it would.
    void utilities(int i, int n) {
        insum[i] = 0;
        column& c = columns[i];
        if (c.dense && allplain(n) &&
            (straightinsum(i, n) || straight(c, &xs[i * kBlock], &us[i * kBlock], n) ||
             curved(c, &xs[i * kBlock], &us[i * kBlock], n) ||
             twostraight(c, &xs[i * kBlock], &us[i * kBlock], n)))
            return;
        const double* x = &xs[i * kBlock];
        double* u = &us[i * kBlock];
        int count = static_cast<int>(c.pieces.size());
        const piece* p = c.pieces.data();
        for (int r = 0; r < n; ++r) {
            if (!plain[r]) continue;
            if (c.dense) {
                int k = pieceindex(
                    x[r], count, c.low, c.high, c.more, [p](int j) { return p[j].xlo; },
                    [p](int j) { return p[j].xhi; });
                if (k >= 0) {
                    u[r] = pieceutility(p[k].a, p[k].b, p[k].c, x[r]);
                    continue;
                }
                c.dense = false;
            }
            u[r] = c.m->ualt(alts[r], t);
        }
    }

    // The common SUF, one straight piece, in loops without branches that the compiler does
    // several levels at a time; false, with nothing kept, when some level lies in the range
    // but off the piece (or is no number).
    static bool straight(const column& c, const double* __restrict x, double* __restrict u,
                         int n) {
        if (c.pieces.size() != 1 || c.pieces[0].c != 0.0) return false;
        const piece p = c.pieces[0];
        for (int r = 0; r < n; ++r)
            u[r] = epschk(p.a + p.b * x[r]);
        return covered(c, x, n);
    }

    // A single curved piece: the levels' cover checked as for a straight one, then the curve
    // level by level, without looking for a piece each time; false, with nothing kept, as
    // straight.
    static bool curved(const column& c, const double* __restrict x, double* __restrict u, int n) {
        if (c.pieces.size() != 1 || c.pieces[0].c == 0.0 || !covered(c, x, n)) return false;
        const piece p = c.pieces[0];
        for (int r = 0; r < n; ++r)
            u[r] = pieceutility(p.a, p.b, p.c, x[r]);
        return true;
    }

    // Two straight pieces, the piece of each level chosen without branches as pieceindex
    // chooses it; false, with nothing kept, as straight.
    static bool twostraight(const column& c, const double* __restrict x, double* __restrict u,
                            int n) {
        if (c.pieces.size() != 2 || c.pieces[0].c != 0.0 || c.pieces[1].c != 0.0) return false;
        const piece p = c.pieces[0], q = c.pieces[1];
        const double low = c.low, high = c.high;
        const bool more = c.more;
        double off = 0.0;
        for (int r = 0; r < n; ++r) {
            const double v = x[r];
            const bool below = v<low, above = v> high, outside = below | above;
            // Below the range the piece at its lower end (the last when more is better),
            // above it the one at its upper end, inside it the first piece that covers.
            const bool first = below ? !more : above ? more : (p.xlo <= v) & (v <= p.xhi);
            const bool second = !first & (outside | ((q.xlo <= v) & (v <= q.xhi)));
            off = first | second ? off : 1.0;
            u[r] = epschk((first ? p.a : q.a) + (first ? p.b : q.b) * v);
        }
        return off == 0.0;
    }

    // A straight column that only nodes read and whose piece covers the block's levels: its
    // utilities are left to the sums (insum), which work them out as they add them, instead of
    // being stored and read back.
    bool straightinsum(int i, int n) {
        const column& c = columns[i];
        if (!summedonly[i] || c.pieces.size() != 1 || c.pieces[0].c != 0.0) return false;
        if (!covered(c, &xs[i * kBlock], n)) return false;
        insum[i] = 1;
        return true;
    }

    // Whether the single piece covers every level inside the range (levels outside it take
    // the piece too).
    static bool covered(const column& c, const double* __restrict x, int n) {
        const piece p = c.pieces[0];
        const double low = c.low, high = c.high;
        // 1 from the first level off the piece on: a choice, which the compiler makes for
        // several levels at once, where a count or a flag would go one level at a time.
        double off = 0.0;
        for (int r = 0; r < n; ++r) {
            const double v = x[r];
            const bool on = (v < low) | (v > high) | ((p.xlo <= v) & (v <= p.xhi));
            off = on ? off : 1.0;
        }
        return off == 0.0;
    }

    bool allplain(int n) const {
        return std::all_of(plain.begin(), plain.begin() + n, [](bool b) { return b; });
    }

    // The weighted sum, member by member in the MUF's order, as goal::u adds it up (goal::pu
    // for an averaged node).
    void sum(int i, int n) {
        double* u = &nodeus[i * kBlock];
        std::fill_n(u, n, 0.0);
        for (const term& tm : nodes[i].terms) {
            double w = tm.w;
            const double* src = tm.column >= 0 ? &us[tm.column * kBlock]
                                : tm.node >= 0 ? &nodeus[tm.node * kBlock]
                                               : nullptr;
            if (tm.column >= 0 && insum[tm.column]) {
                // The straight piece's utilities as straight works them out, added at once.
                const piece p = columns[tm.column].pieces[0];
                const double* x = &xs[tm.column * kBlock];
                for (int r = 0; r < n; ++r)
                    u[r] += w * epschk(p.a + p.b * x[r]);
            } else if (src) {
                for (int r = 0; r < n; ++r)
                    u[r] += w * src[r];
            } else {
                for (int r = 0; r < n; ++r)
                    u[r] += w * 0.0;
            }
        }
        if (!nodes[i].averaged) return;
        const double weights = nodes[i].weights;
        for (int r = 0; r < n; ++r)
            u[r] = weights == 0.0 ? 1.0 : u[r] / weights;
    }

    analysis* a;
    tradeset* t;
    std::vector<column> columns;
    std::vector<node> nodes;
    std::vector<cellread> reads; // the laid-out columns' levels, in the order they lie
    std::vector<char> summedonly; // per column: its utilities are read by nodes alone
    std::vector<char> insum;      // per column: the block's utilities are left to the sums
    double* xs = nullptr;     // the block's levels, column by column
    double* us = nullptr;     // their utilities
    double* nodeus = nullptr; // the nodes' utilities, node by node
    int rootnode = -1;
    int rootcolumn = -1;
    // A root of buildall: the node or column whose utilities are the member's.
    struct root {
        int node = -1;
        int column = -1;
        bool operator==(const root&) const = default;
    };
    std::vector<root> roots;
    bool exact_ = false;
    std::array<alter*, kBlock> alts{};
    std::array<bool, kBlock> plain{};
};

namespace altlayout {

// Utilities kept, and the mark they are known by.
struct keptanswer {
    std::vector<double> utilities;
    std::uint64_t mark;
};

// What earlier calls worked out exactly (utilitylayout::exact), most recently used first: a
// window built again over an unchanged analysis has its utilities without reading a level.
// An entry answers while its layout is the same, its analysis lists the same alternatives and
// no row has changed since (levelrow::generation); any change of a row drops them all.
class keptresults {
public:
    // The entry the call would be answered from, made most recent; null for none.
    const keptanswer* find(const utilitylayout& plan, analysis* a, std::uint64_t generation) {
        if (generation != generation_) {
            entries.clear();
            held = 0;
            generation_ = generation;
            return nullptr;
        }
        for (auto e = entries.begin(); e != entries.end(); ++e) {
            if (!e->plan.sameas(plan) || !samealternatives(*e, a)) continue;
            entries.splice(entries.begin(), entries, e);
            return &entries.front().answer;
        }
        return nullptr;
    }

    // The mark the utilities are kept under, or 0 when they are not kept.
    std::uint64_t keep(const utilitylayout& plan, analysis* a,
                       const std::vector<double>& utilities) {
        // A row changed meanwhile: what was read may be older than the number now.
        if (utilities.size() > kMostValues || levelrow::generation() != generation_) return 0;
        std::vector<alter*> alts(static_cast<std::size_t>(a->numalts()));
        for (std::size_t j = 0; j < alts.size(); ++j)
            alts[j] = a->a(static_cast<int>(j));
        const std::uint64_t mark = nextmark.fetch_add(1, std::memory_order_relaxed);
        entries.push_front({plan, std::move(alts), a->alts.changestamp(), {utilities, mark}});
        held += utilities.size();
        while (held > kMostValues || entries.size() > kMostEntries) {
            held -= entries.back().answer.utilities.size();
            entries.pop_back();
        }
        return mark;
    }

private:
    // Enough for a stacked bar's members over a large analysis, bounded all the same.
    static constexpr std::size_t kMostValues = std::size_t{1} << 23;
    static constexpr std::size_t kMostEntries = 64;

    struct entry {
        utilitylayout plan;
        std::vector<alter*> alts;
        std::uint64_t altsstamp; // the analysis' list of alternatives when alts was last alike
        keptanswer answer;
    };

    // Whether the analysis lists the entry's alternatives: at once while its list has not
    // changed since, otherwise by walking it (a list changed and changed back is the same).
    static bool samealternatives(entry& e, analysis* a) {
        if (e.altsstamp == a->alts.changestamp()) return true;
        if (e.alts.size() != static_cast<std::size_t>(a->numalts())) return false;
        // The array's own accessor, inline: a large analysis is walked on every build.
        for (std::size_t j = 0; j < e.alts.size(); ++j)
            if (e.alts[j] != a->alts.getobj(static_cast<int>(j))) return false;
        e.altsstamp = a->alts.changestamp();
        return true;
    }

    // Shared by the threads, so that no two answers anywhere have one mark.
    static inline std::atomic<std::uint64_t> nextmark{1};

    std::list<entry> entries;
    std::size_t held = 0; // utilities held in all
    std::uint64_t generation_ = 0;
};

keptresults& keptofthread() {
    thread_local keptresults k;
    return k;
}

} // namespace altlayout

namespace {

void setmark(std::uint64_t* mark, std::uint64_t value) {
    if (mark) *mark = value;
}

} // namespace

std::vector<double> altutilities(analysis* a, member* by, std::uint64_t* mark) {
    setmark(mark, 0);
    if (!a || !by) return std::vector<double>(a ? a->numalts() : 0, 0.0);
    tradeset* t = by->owner ? by->owner->curtrades() : nullptr;
    utilitylayout plan(a, t);
    if (t && plan.build(by)) {
        keptresults& kept = keptofthread();
        if (const keptanswer* known = kept.find(plan, a, levelrow::generation())) {
            setmark(mark, known->mark);
            return known->utilities;
        }
        std::vector<double> out(a->numalts(), 0.0);
        plan.evaluate(by, out);
        if (plan.exact()) setmark(mark, kept.keep(plan, a, out));
        return out;
    }
    std::vector<double> out(a->numalts(), 0.0);
    for (int j = 0; j < a->numalts(); ++j)
        out[j] = by->u(a->a(j), nullptr, nullptr);
    return out;
}

std::uint64_t altutilitiesmark(analysis* a, member* by) {
    if (!a || !by) return 0;
    tradeset* t = by->owner ? by->owner->curtrades() : nullptr;
    utilitylayout plan(a, t);
    if (!t || !plan.build(by)) return 0;
    const keptanswer* known = keptofthread().find(plan, a, levelrow::generation());
    return known ? known->mark : 0;
}

namespace {

bool ownedby(analysis* a, const std::vector<member*>& members) {
    return std::all_of(members.begin(), members.end(),
                       [a](member* m) { return m && m->owner == a; });
}

} // namespace

std::vector<std::vector<double>> altutilitiesof(analysis* a, const std::vector<member*>& members,
                                                std::uint64_t* mark) {
    setmark(mark, 0);
    std::vector<std::vector<double>> out;
    const std::size_t n = a ? static_cast<std::size_t>(a->numalts()) : 0;
    tradeset* t = a ? a->curtrades() : nullptr;
    utilitylayout plan(a, t);
    if (t && n > 0 && ownedby(a, members) && plan.buildall(members)) {
        keptresults& kept = keptofthread();
        const keptanswer* known = kept.find(plan, a, levelrow::generation());
        std::vector<double> worked;
        if (known) {
            setmark(mark, known->mark);
        } else {
            worked.assign(members.size() * n, 0.0);
            if (!plan.evaluateall(worked)) worked.clear();
            else if (plan.exact()) setmark(mark, kept.keep(plan, a, worked));
        }
        const std::vector<double>* values = known ? &known->utilities : &worked;
        if (!values->empty()) {
            for (std::size_t k = 0; k < members.size(); ++k)
                out.emplace_back(values->begin() + k * n, values->begin() + (k + 1) * n);
            return out;
        }
    }
    // Member by member, each on its own path (and with what it keeps).
    for (member* m : members)
        out.push_back(altutilities(a, m));
    return out;
}

std::uint64_t altutilitiesofmark(analysis* a, const std::vector<member*>& members) {
    tradeset* t = a ? a->curtrades() : nullptr;
    if (!t || a->numalts() == 0 || !ownedby(a, members)) return 0;
    utilitylayout plan(a, t);
    if (!plan.buildall(members)) return 0;
    const keptanswer* known = keptofthread().find(plan, a, levelrow::generation());
    return known ? known->mark : 0;
}

// ---- runutilities ----

runutilities::runutilities(analysis* a, tradeset* t, member* by) {
    if (!a || !t || !by) return;
    plan = std::make_unique<utilitylayout>(a, t);
    if (!plan->build(by) || !plan->alldense()) plan.reset();
}

runutilities::~runutilities() = default;

int runutilities::block() {
    return kBlock;
}

int runutilities::columns() const {
    return plan ? plan->columncount() : 0;
}

measure* runutilities::columnmeasure(int k) const {
    return plan->columnmeasure(k);
}

double* runutilities::levels(int k) {
    return plan->levels(k);
}

bool runutilities::evaluate(int n, double* out) {
    return plan && plan->evaluatesets(n, out);
}
