// The SUF and MUF formula windows: their tables as pictures and as text.
#include "app/assess/FormulaWins.h"

#include <algorithm>
#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/member.h"
#include "model/core/number.h"
#include "model/core/qzint.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

const char16_t* const kSufFootnote =
    u"SUF Parameters: if c = 0, U(x) = a + bx, if c # 0, U(x) = a + b(EXP(-cx))";

// Gives four significant digits, not four decimals: 0.123456 becomes 0.1235 and 1234567 becomes
// 1.235e+06.
std::u16string Number4(double v) {
    return base::format(u"%-.4g", v);
}

// Takes ownership of the order and deletes it, so a caller may pass the result of setsort directly
// but must not use the pointer afterwards. A null order gives an empty list, and the loops over it
// then do nothing.
std::vector<int> SortedIndices(qzint* order) {
    std::vector<int> out;
    for (int i = 0; order && i < order->GetItemsInContainer(); ++i)
        out.push_back(order->i(i));
    delete order;
    return out;
}

} // namespace

// ---- SUF formulas ----

SUFFormulaWin::SUFFormulaWin() {
    viewId = kTemplate;
    textOutput = true;
    sortKind = SORT_KIND_MEASURES;
    sortKey1 = theAnalysis ? theAnalysis->msortkey : IDC_SORT_NAME;
    sortDir1 = theAnalysis ? theAnalysis->msortorder : IDC_SORT_ASCENDING;
}

// Without a preference set the window stops after the base call and has neither picture nor new
// title. Otherwise calcws runs before BuildPicture reads the ranges, and SizeToPicture comes last
// because it needs the finished picture.
void SUFFormulaWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    tradeset* set = ViewPrefSet();
    if (!set) return;
    set->calcws();
    BuildPicture();
    title = MakeTitle();
    SizeToPicture();
}

std::u16string SUFFormulaWin::MakeTitle() {
    tradeset* set = ViewPrefSet();
    return set ? base::format(u"SUF Formulas for %s", set->longname()) : title;
}

// The SUF is held on 0..1, and a display utility is lo + (hi - lo) * U. So a takes both the offset
// and the factor, b takes the factor alone, and c stays as it is because it sits inside the
// exponent. With a display scale of 10 to 110, a = 0.2 and b = 0.5 become 30 and 50; for c = 0 and
// x = 1 the unit utility 0.7 then reads 80. A range without a midpoint number shows 0 in that
// place.
std::vector<double> SUFFormulaWin::RangeValues(sufrng* r) {
    const double lo = theAnalysis->uscalelow, hi = theAnalysis->uscalehigh;
    return {r->xlo,
            r->xhi,
            r->midlev ? r->midlev->cv() : 0.0,
            r->midu ? r->midu->cv() : 0.0,
            lo + (hi - lo) * r->a,
            (hi - lo) * r->b,
            r->c};
}

void SUFFormulaWin::BuildPicture() {
    FreePictures();
    tradeset* set = ViewPrefSet();
    if (!set) return;
    AddTextLabel(100, 30, 25,
                 base::format(u"SUF Formulas for %s %s", theAnalysis->word(vocab::prefset), set->name()));
    struct Head {
        int x, y;
        std::u16string text;
    };
    const Head heads[] = {{135, 100, u"Range"},   {350, 100, u"Midpoint"},
                          {540, 100, u"SUF Parameters"},
                          {75, 125, u"Minimum"},  {175, 125, u"Maximum"},
                          {310, 125, theAnalysis->word(vocab::level)},
                          {410, 125, theAnalysis->word(vocab::utility)},
                          {500, 125, u"a"},       {600, 125, u"b"}, {700, 125, u"c"}};
    for (const Head& h : heads)
        AddTextLabel(h.x, h.y, 20, h.text);
    const int rules[][2] = {{75, 130}, {190, 250}, {310, 345}, {425, 460}, {500, 535}, {675, 730}};
    for (const auto& r : rules) {
        auto* line = new pxg::TLine(r[0], 112, r[1], 112);
        line->GetPen()->width = 3;
        picture->Add(line);
    }
    auto* under = new pxg::TLine(50, 150, 730, 150);
    under->GetPen()->width = 3;
    picture->Add(under);
    // One left edge for each number of RangeValues, in the same order: k indexes both lists below.
    // A number added there needs a column here too, or the loop reads past the end of this array.
    const int columns[] = {75, 175, 310, 410, 500, 600, 700};
    // y is the row last written. The first measure's name goes to 175 and its ranges to 200, 225
    // and so on; the next name comes 50 below the last range, which leaves an empty row between
    // measures.
    int y = 125;
    for (int index : SortedIndices(setsort(theAnalysis, nullptr, sortlist::measures, sortKey1, sortDir1))) {
        measure* m = theAnalysis->m(index);
        y += 50;
        AddTextLabel(50, y, 20, m->name(), m);
        // The SUF is looked up by the measure's own index, not by its place in the sorted order. A
        // measure without a SUF still gets its name, with no range rows below it.
        suf* s = set->sufs.s(m->index);
        for (int i = 0; s && i < s->ranges.GetItemsInContainer(); ++i) {
            y += 25;
            std::vector<double> v = RangeValues(s->ranges.sr(i));
            for (std::size_t k = 0; k < v.size(); ++k)
                AddTextLabel(columns[k], y, 20, Number4(v[k]));
        }
    }
    AddTextLabel(50, y + 50, 20, kSufFootnote);
}

// The text version of the picture's table. Without a preference set the list comes back empty, not
// null.
strvect* SUFFormulaWin::GetTextLines() {
    strvect* lines = makestrvect();
    tradeset* set = ViewPrefSet();
    if (!set) return lines;
    lines->add(base::format(u"SUF Formulas for %s %s", theAnalysis->word(vocab::prefset), set->name()).c_str());
    lines->add(u" ");
    lines->add(u"\t--------------Range--------------\t----Midpoint----\t\tSUF Parameters");
    lines->add(base::format(u"\tMinimum\tMaximum\t%s\t%s\t\ta\tb\tc", theAnalysis->word(vocab::level),
                            theAnalysis->word(vocab::utility))
                   .c_str());
    // Goes through the measures in the analysis's own order; the window's sort key and direction
    // affect the picture alone.
    for (int i = 0; i < theAnalysis->nummeas(); ++i) {
        measure* m = theAnalysis->m(i);
        lines->add(u"");
        lines->add(m->name());
        suf* s = set->sufs.s(m->index);
        for (int r = 0; s && r < s->ranges.GetItemsInContainer(); ++r) {
            std::vector<double> v = RangeValues(s->ranges.sr(r));
            lines->add(base::format(u"\t%s\t\t%s\t\t%s\t%s\t\t%s\t%s\t%s", Number4(v[0]), Number4(v[1]),
                                    Number4(v[2]), Number4(v[3]), Number4(v[4]), Number4(v[5]),
                                    Number4(v[6]))
                           .c_str());
        }
    }
    lines->add(u" ");
    lines->add(kSufFootnote);
    return lines;
}

// ---- MUF formulas ----

MUFFormulaWin::MUFFormulaWin() {
    viewId = kTemplate;
    textOutput = true;
    sortKind = SORT_KIND_MEMBERS;
    // The members start in the analysis's measure sort. These keys order the picture; GetTextLines
    // ignores them and sorts by weight.
    sortKey1 = theAnalysis ? theAnalysis->msortkey : IDC_SORT_NAME;
    sortDir1 = theAnalysis ? theAnalysis->msortorder : IDC_SORT_ASCENDING;
}

void MUFFormulaWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    tradeset* set = ViewPrefSet();
    if (!set) return;
    set->calcws();
    BuildPicture();
    title = MakeTitle();
    SizeToPicture();
}

// addcurname changes the string it is given, so the title is built in a local variable first.
// Without a preference set the present title stays.
std::u16string MUFFormulaWin::MakeTitle() {
    tradeset* set = ViewPrefSet();
    if (!set) return title;
    std::u16string made = base::format(u"Scaling Constants for %s", set->longname());
    set->addcurname(made);
    return made;
}

// The vector is queue and result in one: goals appended by the inner loop are visited later by the
// outer one, which reads the size anew each time. Indices are used because push_back may move the
// storage and would invalidate iterators. An overall goal with subgoals A and B, where A holds C,
// gives overall, A, B, C. Members that are not goals fail the cast and are left out.
std::vector<goal*> MUFFormulaWin::GoalOrder() {
    std::vector<goal*> order{theAnalysis->g(0)};
    for (std::size_t i = 0; i < order.size(); ++i)
        for (int k = 0; k < order[i]->members.GetItemsInContainer(); ++k)
            if (auto* sub = dynamic_cast<goal*>(order[i]->members.mem(k))) order.push_back(sub);
    return order;
}

// Uses the preference set unchecked, as GoalLine does; BuildPicture and GetTextLines return early
// without one, and a new caller must do the same.
std::u16string MUFFormulaWin::Heading() {
    tradeset* set = ViewPrefSet();
    std::u16string text =
        base::format(u"Scaling Constants for %s %s", theAnalysis->word(vocab::prefset), set->name());
    set->addcurname(text);
    return text;
}

std::u16string MUFFormulaWin::GoalLine(goal* g) {
    tradeset* set = ViewPrefSet();
    const std::u16string goalWord = theAnalysis->word(vocab::goal);
    muf* own = g->muffor(set);
    // The overall goal is handled here even without a MUF, since no goal above it could supply
    // one. Other goals without their own MUF fall through to the search below.
    if (own || g == theAnalysis->g(0)) {
        if (!own) return base::format(u"%s %s has no MUF", g->name(), goalWord);
        auto* direct = dynamic_cast<directmuf*>(own);
        // A direct MUF that is not additive is described before iact is looked at; in the other
        // cases the interaction term's name is used, or "no interactions" when there is none.
        const std::u16string interaction =
            direct && !direct->additive ? u"interactions allowed"
                                        : std::u16string(own->iact ? own->iact->intername() : u"no interactions");
        return base::format(u"%s %s has K = %g, defined by %s and %s", g->name(), goalWord, own->k,
                            own->mufname(), interaction);
    }
    goal* above = g->parent;
    // Climbs to the nearest goal above with a MUF of its own and stops at the overall goal whether
    // or not it has one. If C lies under B, B under the overall goal, and neither C nor B has a
    // MUF, the line for C names the overall goal.
    while (above && above != theAnalysis->g(0) && !above->muffor(set))
        above = above->parent;
    return base::format(u"%s %s members are in %s %s MUF", g->name(), goalWord,
                        above ? above->name() : u"", goalWord);
}

void MUFFormulaWin::BuildPicture() {
    FreePictures();
    tradeset* set = ViewPrefSet();
    if (!set) return;
    AddTextLabel(100, 30, 25, Heading());
    // The first goal's line lands at 75 and its members at 100, 125 and so on; the next goal
    // follows 50 below the last line written.
    int y = 25;
    for (goal* g : GoalOrder()) {
        y += 50;
        AddTextLabel(100, y, 20, GoalLine(g), g);
        // Sorted with the goal as context, the indices are positions in that goal's member list,
        // so they go to g->members and not to the analysis.
        for (int k : SortedIndices(setsort(theAnalysis, g, sortlist::members, sortKey1, sortDir1))) {
            member* m = g->members.mem(k);
            if (!m) continue;
            y += 25;
            AddTextLabel(150, y, 20, base::format(u"%s weight = %-.4f", m->longname(), m->weight()), m);
        }
    }
    y += 50;
    AddTextLabel(100, y, 20, u"Additive MUF formula used if K = 0,");
    AddTextLabel(100, y + 25, 20, u"Multiplicative MUF formula used otherwise.");
}

strvect* MUFFormulaWin::GetTextLines() {
    strvect* lines = makestrvect();
    if (!ViewPrefSet()) return lines;
    lines->add(Heading().c_str());
    lines->add(u" ");
    for (goal* g : GoalOrder()) {
        lines->add(GoalLine(g).c_str());
        // The pointers are copied out so that sorting by weight leaves the goal's own member order
        // alone. Weights 0.2, 0.5, 0.3 are listed as 0.5, 0.3, 0.2.
        std::vector<member*> members;
        for (int k = 0; k < g->members.GetItemsInContainer(); ++k)
            members.push_back(g->members.mem(k));
        // By weight, ties in member order.
        std::stable_sort(members.begin(), members.end(),
                         [](member* p, member* q) { return p->weight() > q->weight(); });
        for (member* m : members)
            lines->add(base::format(u"\t%s weight = %-.4f", m->longname(), m->weight()).c_str());
        lines->add(u"");
    }
    lines->add(u" ");
    lines->add(u"Additive MUF formula used if K = 0,");
    lines->add(u"Multiplicative MUF formula used otherwise.");
    return lines;
}
