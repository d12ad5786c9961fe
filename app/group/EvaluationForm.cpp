/*
 * Lays out a blank rating sheet by walking the goals level by level from the overall goal and
 * giving each measure a line with a gap to write in. One walk, Render with RenderMeasure, serves
 * both outputs: with a null line list it places labels at a running height y, otherwise it appends
 * tab-indented lines and y stays unused. BuildPicture and GetTextLines pick the output, so a
 * change to the layout usually has to be made in both branches.
 */
#include "app/group/EvaluationForm.h"

#include <memory>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "platform/core/Cursors.h"

namespace {

// Longer unit texts are cut to this many characters; a null one becomes empty.
constexpr std::size_t kUnitsChars = 255;
constexpr const char16_t* kBlank = u"__________";

std::u16string units(const char16_t* text) {
    std::u16string s = text ? text : u"";
    if (s.size() > kUnitsChars) s.resize(kUnitsChars);
    return s;
}

// A level text of the model's, released as the model asks.
std::u16string takeText(char16_t* text) {
    // The copy has to be made before dllfree, since the result outlives the model's buffer.
    std::u16string s = text ? text : u"";
    if (text) dllfree(text);
    return s;
}

} // namespace

EvaluationForm::EvaluationForm() {
    viewId = kEvaluationFormTemplate;
    sortKind = SORT_KIND_MEASURES;
    // Render and RenderMeasure pass this key and direction to MakeSortOrder, so members and
    // categories alike are listed by name, ascending.
    sortKey1 = IDC_SORT_NAME;
    sortDir1 = IDC_SORT_ASCENDING;
    textOutput = true;
    printFitsPage = true; // a form to hand out
    title = u"Evaluation Form";
}

void EvaluationForm::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    CWaitCursor wait;
    // SizeToPicture comes after the build because it depends on the labels placed here.
    BuildPicture();
    title = u"Evaluation Form";
    SizeToPicture();
}

void EvaluationForm::BuildPicture() {
    // Without this, a rebuild would add a second set of labels to the first.
    FreePictures();
    Render(nullptr);
}

strvect* EvaluationForm::GetTextLines() {
    // The list is newly allocated and not kept here; it passes to the caller.
    auto* lines = new strvect;
    Render(lines);
    return lines;
}

void EvaluationForm::Render(strvect* lines) {
    analysis& a = *theAnalysis;
    const std::u16string heading = base::format(u"Evaluation form for %s decision", a.title);
    const char16_t* fillIns[] = {u"Prepared By___________________", u"Date___________________",
                                 u"Alternative___________________"};
    if (lines) {
        lines->add((u"\t\t" + heading).c_str());
        lines->add(u" ");
        for (const char16_t* f : fillIns) lines->add(f);
    } else {
        AddTextLabel(100, 25, 25, heading);
        int y = 75;
        for (const char16_t* f : fillIns) {
            AddTextLabel(10, y, 20, f);
            y += 25;
        }
    }
    int y = 150;
    // Goals breadth-first from the overall goal; only goals a member list reaches are queued,
    // so a goal outside the hierarchy is never read past the list.
    std::vector<goal*> queue;
    if (a.numgoals() > 0) queue.push_back(a.g(0));
    // Counts by index because the body appends to the queue, which would invalidate iterators. A
    // goal's own measures are printed before its subgoals, whose blocks wait their turn in the
    // queue.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        goal& g = *queue[i];
        if (lines) {
            lines->add(u" ");
            lines->add(g.longname());
        } else {
            y += 25;
            AddTextLabel(50, y, 25, g.longname(), &g);
            y += 35;
        }
        // The order holds indexes into g.members, not the members themselves.
        std::unique_ptr<qzint> order(MakeSortOrder(sortKey1, sortDir1, &g.members));
        for (int k = 0; k < order->GetItemsInContainer(); ++k) {
            member* m = g.members.mem(order->i(k));
            if (!m) continue;
            if (m->isGoal())
                queue.push_back(static_cast<goal*>(m));
            else if (auto* meas = dynamic_cast<measure*>(m))
                y = RenderMeasure(*meas, y, lines);
        }
    }
}

// Takes one of three routes: categories, labels or range. In the picture, a measure starting at y
// 210 ends at 310 with one category (heading at 235, category at 285), at 305 with three labels
// (235, 255, 275, then a gap of 10), and at 265 with a range.
int EvaluationForm::RenderMeasure(measure& m, int y, strvect* lines) {
    if (m.numcats() > 0) {
        if (lines) {
            lines->add((u"\t" + std::u16string(m.longname())).c_str());
            lines->add(u" ");
        } else {
            y += 25;
            AddTextLabel(100, y, 20, m.longname(), &m);
            y += 50;
        }
        std::unique_ptr<qzint> order(MakeSortOrder(sortKey1, sortDir1, &m.categories));
        for (int k = 0; k < order->GetItemsInContainer(); ++k) {
            category* c = m.categories.c(order->i(k));
            const std::u16string line =
                base::format(u"%s: %s (%s)", c->getname(), kBlank, units(c->getunits()));
            if (lines) {
                lines->add((u"\t\t" + line).c_str());
            } else {
                AddTextLabel(150, y, 20, line, c);
                y += 25;
            }
        }
        // A measure with categories ends here, so its own units, labels and range are not printed.
        return y;
    }
    const std::u16string line =
        base::format(u"%s: %s (%s)", m.getname(), kBlank, units(m.getunits()));
    if (lines) {
        lines->add((u"\t" + line).c_str());
    } else {
        AddTextLabel(100, y, 20, line, &m);
        y += 25;
    }
    if (m.labelled) {
        std::u16string all = u"\t\t";
        // A labelled measure without a label list counts as having none.
        const int n = m.labels ? m.numlabels() : 0;
        for (int k = 0; k < n; ++k) {
            const std::u16string label = base::format(u"%d) %s", k + 1, m.labels->str(k));
            if (lines) {
                // Text output gathers the labels on one line, numbered from 1 and parted by tabs,
                // where the picture gives each its own row.
                all += (k ? u"\t" : u"") + label + u" ";
            } else {
                AddTextLabel(150, y, 15, label);
                y += 20;
            }
        }
        if (lines) lines->add(all.c_str());
        return lines ? y : y + 10;
    }
    const std::u16string range = base::format(
        u"range: %s (least preferred) to %s (most preferred)",
        takeText(m.upref(0, theAnalysis->curtrades())), takeText(m.upref(1, theAnalysis->curtrades())));
    if (lines) {
        lines->add((u"\t\t" + range).c_str());
        return y;
    }
    AddTextLabel(150, y, 15, range);
    return y + 30;
}
