/*
 * Writes the assessment summary of one preference set, as labels in a picture or as lines of text.
 * BuildPicture and GetTextLines each set up a ReportWriter and pass it to the same Write, so both
 * outputs keep the same content and order: common units, weights, probability details, then group
 * details where they apply. Where the layouts differ, Write and Heading branch on out.Text(), and
 * picture output moves down the page through out.y. The analysis shown, the view's preference set
 * and the sort key and direction are the shared inputs.
 */
#include "app/results/AssessmentSummary.h"

#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/results/AssessmentBlocks.h"
#include "app/results/GroupRecords.h"
#include "app/results/ReportWriter.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/lprob.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"
#include "model/core/qzint.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/core/typedarrs.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

namespace {

constexpr int kHeadingHeight = 25;
constexpr int kSlotsPerRow = 4;
// Indents for the columns of a slot row, five apart; the table needs one entry for each of the
// kSlotsPerRow columns.
const int kSlotIndents[kSlotsPerRow] = {1, 6, 11, 16};

// The probability lines of one uncertain level at indent 2 (points at 3).
void WriteLevelKind(ReportWriter& out, level* l) {
    // The class id alone decides the unchecked static_cast, so each case must name the exact type
    // it casts to. A kind without a case writes nothing, leaving just the line the caller wrote
    // for the level.
    switch (l->isA()) {
    case cid::norm: {
        auto* n = static_cast<norm*>(l);
        out.Line(base::format(u"Normal Distribution, mean = %g, Standard Deviation = %g", n->mean,
                              n->stddev),
                 2);
        break;
    }
    case cid::unif: {
        auto* u = static_cast<unif*>(l);
        out.Line(base::format(u"Uniform Distribution, Min = %g, Max = %g", u->low, u->high), 2);
        break;
    }
    case cid::disc: {
        auto* d = static_cast<disc*>(l);
        out.Line(base::format(u"Discrete probability distribution with %d points", d->count), 2);
        for (int i = 0; i < d->outcomes(); ++i)
            out.Line(base::format(u"Level: %g, Probability = %g", d->values[i], d->probs[i]), 3);
        break;
    }
    case cid::plc: {
        auto* p = static_cast<plc*>(l);
        out.Line(
            base::format(u"Piecewise linear cumulative probability distribution with %d points",
                         p->count),
            2);
        // These figures are cumulative: 0.25 at one point and 0.75 at the next put half of the
        // probability between the two levels.
        for (int i = 0; i < p->points(); ++i)
            out.Line(base::format(u"Level: %g, Probability = %g", p->values[i], p->cumprobs[i]), 3);
        break;
    }
    case cid::threept: {
        auto* t = static_cast<threept*>(l);
        out.Line(base::format(u"Three point non-parametric Distribution, Low = %g, Mid = %g, "
                              u"High = %g",
                              t->low, t->mid, t->high),
                 2);
        break;
    }
    case cid::lprob: {
        auto* p = static_cast<lprob*>(l);
        out.Line(u"Label probability distribution", 2);
        // Label texts come from the measure that owns the level. With another kind of owner, or
        // none, the cast gives null and only the head line is written.
        auto* m = dynamic_cast<measure*>(l->owner);
        for (int i = 0; m && m->labels && i < m->numlabels(); ++i)
            out.Line(base::format(u"Label: %s, Probability = %g", m->labels->str(i),
                                  i < p->probs.GetItemsInContainer() ? p->probs.d(i) : 0.0),
                     3);
        break;
    }
    case cid::Triangle: {
        auto* t = static_cast<Triangle*>(l);
        out.Line(base::format(u"Triangle Distribution, Low = %g, Mid = %g, High = %g", t->low,
                              t->mode, t->high),
                 2);
        break;
    }
    default:
        break;
    }
}

// The consensus and average slots are tested first, so they keep their fixed captions even in a
// named group. Other slots index respnames directly, with no offset.
std::u16string SlotCaption(tradeset* set, int slot) {
    if (slot == grpnum::consensus) return u"Consensus: ";
    if (slot == grpnum::average) return u"Average: ";
    if (auto* named = dynamic_cast<namedgroup*>(set))
        return base::format(u"%s: ", named->respnames.str(slot));
    return base::format(u"Member %d: ", slot);
}

// A group number's head and its slots, four to a row; nothing for any other number.
void WriteGroupNumber(ReportWriter& out, tradeset* set, number* value, const std::u16string& head) {
    // The cast also gives null for a null value, and returning before the head is written avoids a
    // head with no slots under it.
    auto* answers = dynamic_cast<grpnum*>(value);
    if (!answers) return;
    out.Line(head, 1);
    const int slots = set->grpsize();
    // Ten slots give rows starting at 0, 4 and 8, the last holding two cells.
    for (int first = 0; first < slots; first += kSlotsPerRow) {
        for (int k = 0; k < kSlotsPerRow && first + k < slots; ++k) {
            int slot = first + k;
            // The answers may hold fewer slots than the set's group size, so the size test must
            // come before getass. A slot out of range or not assessed shows dashes.
            bool known = slot < answers->getsize() && answers->getass(slot);
            out.Cell(SlotCaption(set, slot) + (known ? G(answers->getv(slot)) : u"----"),
                     kSlotIndents[k]);
        }
        out.Row(u"    ", 0);
    }
    out.Advance(25);
}

} // namespace

AssessmentSummary::AssessmentSummary() {
    viewId = kTemplate;
    textOutput = true;
    sortKind = SORT_KIND_ONE_KEY;
    sortKey1 = IDC_SORT_NAME;
    sortDir1 = IDC_SORT_ASCENDING;
}

// The calls on the set come before BuildPicture, which reads that set. GetTextLines doesn't repeat
// them.
void AssessmentSummary::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    tradeset* set = ViewPrefSet();
    if (set) {
        set->calcws();
        if (analysisShown->group) set->savgrplevs();
    }
    CWaitCursor wait;
    BuildPicture();
    title = MakeTitle();
    if (frameWindow) frameWindow->SetWindowText(title);
}

std::u16string AssessmentSummary::MakeTitle() {
    tradeset* set = ViewPrefSet();
    return base::format(u"Assessment summary for %s", set ? set->longname() : u"");
}

void AssessmentSummary::BuildPicture() {
    if (!analysisShown) return;
    ReportWriter out(*this, nullptr, 100);
    Write(out);
    AlignPictureLeft();
    SizeToPicture(0);
}

// The caller takes over the returned list, which is empty rather than null when there is no
// analysis.
strvect* AssessmentSummary::GetTextLines() {
    auto* lines = new strvect;
    if (!analysisShown) return lines;
    ReportWriter out(*this, lines, 100);
    Write(out);
    return lines;
}

// The two distances count only in the picture: with y at 400, before 50 and after 30, the label
// lands at 450 and writing resumes at 480. Text output puts a blank line ahead instead.
void AssessmentSummary::Heading(ReportWriter& out, const char16_t* text, int before, int after) {
    if (out.Text()) {
        out.lines->add(u" ");
        out.lines->add(text);
        return;
    }
    out.y += before;
    AddTextLabel(50, out.y, kHeadingHeight, text);
    out.y += after;
}

// Uses the analysis without a null check, so callers must test analysisShown first, as both do
// here.
void AssessmentSummary::Write(ReportWriter& out) {
    analysis* a = analysisShown;
    tradeset* set = ViewPrefSet();
    std::u16string heading = base::format(u"Assessment summary for %s %s", a->word(vocab::prefset),
                                          set ? set->name() : u"");
    if (out.Text()) {
        out.lines->add(heading.c_str());
        out.lines->add(u" ");
        out.lines->add(u"Common units");
    } else {
        AddTextLabel(50, 50, kHeadingHeight, heading);
        out.y = 100;
        AddTextLabel(50, out.y, kHeadingHeight, u"Common units");
        out.y += 30;
    }
    BlockContext context{a, sortKey1, sortDir1};
    // Without a set, the output ends after the title and the first heading.
    if (!set) return;
    // The SUF list follows the measures; the sorted measure order picks each entry.
    std::unique_ptr<qzint> measures(setsort(a, nullptr, sortlist::measures, sortKey1, sortDir1));
    for (int k = 0; measures && k < measures->GetItemsInContainer(); ++k) {
        int i = measures->i(k);
        // A measure's index also picks its function, so with five measures and three functions,
        // indices 3 and 4 are skipped.
        if (i < set->sufs.GetItemsInContainer()) WriteSufBlock(out, set->sufs.s(i), context);
    }
    Heading(out, u"Weights", 50, 30);
    std::unique_ptr<qzint> goals(setsort(a, nullptr, sortlist::goals, sortKey1, sortDir1));
    for (int k = 0; goals && k < goals->GetItemsInContainer(); ++k) {
        goal* g = a->g(goals->i(k));
        // The flags are looked up by the goal's position in the analysis, not by its sorted place
        // k. A null goal gets -1 and stays unflagged, which keeps muffor from being called on it.
        int index = g ? a->goals.Find(g) : -1;
        bool flagged = index >= 0 && index < set->mufflags.GetItemsInContainer() &&
                       set->mufflags.i(index) != 0;
        if (flagged) WriteMufBlock(out, g->muffor(set), g, context);
    }
    Heading(out, u"Probability Details", 30, 35);
    WriteProbabilityDetails(out);
    if (a->group && set->grpkind != 0) {
        Heading(out, u"Group Assessment Details", 30, 50);
        WriteGroupDetails(out);
    }
}

void AssessmentSummary::WriteProbabilityDetails(ReportWriter& out) {
    std::unique_ptr<levarr> levels(analysisShown->getplevs());
    if (!levels) return;
    std::u16string word = analysisShown->word(vocab::alternative);
    for (int i = 0; i < levels->GetItemsInContainer(); ++i) {
        level* l = levels->l(i);
        // Levels that are not probabilistic are passed over, so a level without uncertainty gets
        // no line.
        if (!l || !l->isprob()) continue;
        out.Line(base::format(u"%s %s for %s", l->alt ? l->alt->name() : u"", word,
                              l->owner ? l->owner->longname() : u""),
                 1, l->alt);
        WriteLevelKind(out, l);
        out.Advance(25);
    }
}

void AssessmentSummary::WriteGroupDetails(ReportWriter& out) {
    analysis* a = analysisShown;
    // Goes through all the analysis's sets, not just the one shown in the title.
    for (int s = 0; s < a->numtradesets(); ++s) {
        tradeset* set = a->tset(s);
        out.Line(base::format(u"Group assessments for %s", set->name()), 1, set);
        out.Advance(25);
        // The callback captures locals by reference, so it must not be kept beyond this pass of
        // the loop. Numbers that are not group numbers are dropped in WriteGroupNumber.
        WalkGroupNumbers(*a, set, true, [&](number* value, const std::u16string& head) {
            WriteGroupNumber(out, set, value, head);
        });
    }
    out.Advance(25);
}
