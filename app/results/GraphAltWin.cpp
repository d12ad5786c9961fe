/*
 * Turns the settings into a picture in two stages. MakeBars chooses the members, pools the rest
 * and stores pixel geometry in the bars array; DrawAxesAndCaption and DrawBars then turn the
 * stored numbers into shapes. BuildPicture runs these steps in order, and they rely on its check
 * that an analysis, an alternative and a goal are set. Settings arrive through TakeStart when the
 * window opens, or through ApplyOptions afterwards. Weights must be current before a build, since
 * they are read from the members as they stand.
 */
#include "app/results/GraphAltWin.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/results/PlotShared.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TGEllipse.h"
#include "graphics/TGPoint.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

namespace {

// A member with its weight and its utility for the chosen alternative, read once so that picking,
// pooling and layout work on the same numbers.
struct Candidate {
    member* m;
    double weight;
    double utility;
};

// The order of the result matters, because NextCandidate uses it when bars are not sorted by
// weight: goal members come in the goal's own order, measures in the analysis's order.
std::vector<Candidate> Candidates(analysis& a, const GraphAltSettings& s) {
    std::vector<member*> members;
    goal* g = s.graphed;
    if (s.goalMembers) {
        for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
            members.push_back(g->members.mem(i));
    } else {
        for (int i = 0; i < a.nummeas(); ++i)
            if (g->isunder(a.m(i), false, nullptr)) members.push_back(a.m(i));
    }
    std::vector<Candidate> out;
    for (member* m : members)
        out.push_back({m, m->overallweight, m->u(s.alternative, nullptr, nullptr)});
    return out;
}

// The next candidate for a bar: by weight (the later of equal ones), or the first remaining
// measure in analysis order, or the last remaining goal member.
int NextCandidate(const std::vector<Candidate>& c, const std::vector<bool>& available,
                  const GraphAltSettings& s) {
    int chosen = -1;
    for (int i = 0; i < static_cast<int>(c.size()); ++i) {
        if (!available[i]) continue;
        if (s.sortByWeight) {
            // With >= the later of two equal weights wins: weights 0.3, 0.5, 0.5 are taken as
            // index 2, then 1, then 0.
            if (chosen < 0 || c[i].weight >= c[chosen].weight) chosen = i;
        } else if (!s.goalMembers) {
            return i;
        } else {
            // Overwritten until the loop ends, so over repeated calls members a, b, c come out as
            // c, b, a.
            chosen = i;
        }
    }
    // Still -1 when no candidate remains, which ends the layout loop in MakeBars.
    return chosen;
}

} // namespace

GraphAltWin::GraphAltWin() {
    viewId = IDR_ALTERNATIVE_GRAPH;
    optionsDialogId = IDD_ALTERNATIVE_GRAPH_OPTIONS;
}

void GraphAltWin::TakeStart(ViewStart& start) {
    // If the start carries no dialog of this type, settings stay at their defaults and
    // OnInitialUpdate fills them in.
    if (auto* dialog = dynamic_cast<GraphAltDlg*>(start.options)) settings = dialog->settings;
}

std::u16string GraphAltWin::MakeTitle() {
    if (!settings.alternative) return title;
    return base::format(u"Graph of %s", settings.alternative->longname());
}

void GraphAltWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    // A dialog is constructed but not shown, just to take over the defaults its constructor works
    // out.
    if (!settings.alternative && analysisShown) settings = GraphAltDlg(nullptr).settings;
    // Stale weights are recalculated before the picture is built, because Candidates reads each
    // member's overallweight.
    if (tradeset* set = analysisShown ? analysisShown->curtrades() : nullptr)
        if (analysisShown->wtsstale) set->calcws();
    {
        // The block limits the wait cursor to the build; it ends before the title and size are
        // set.
        CWaitCursor wait;
        BuildPicture();
    }
    SetTitle();
    SizeToPicture(0);
}

CDialog* GraphAltWin::CreateOptionsDialog() {
    return new GraphAltDlg(theMainFrame, settings);
}

// Replaces the settings and title only, without rebuilding the picture here. Without a suitable
// dialog nothing changes and the result is false.
bool GraphAltWin::ApplyOptions() {
    auto* dialog = theMainFrame ? dynamic_cast<GraphAltDlg*>(theMainFrame->nextViewDialog) : nullptr;
    if (!dialog) return false;
    settings = dialog->settings;
    SetTitle();
    return true;
}

void GraphAltWin::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    shown.Add(settings.alternative);
    shown.Add(settings.graphed);
}

void GraphAltWin::OnObjectDeleted(namedclass* object) {
    bars.Flush(); // the bars name the goal's members
    CMavQZNView::OnObjectDeleted(object);
}

// Works in three steps: decide which candidates get their own bar, pool the others into one
// weighted average, then lay the bars out from left to right or around the disc. Positions are
// stored as whole pixels for DrawBars.
void GraphAltWin::MakeBars() {
    bars.Flush();
    const std::vector<Candidate> c = Candidates(*analysisShown, settings);
    const int count = static_cast<int>(c.size());
    const int asked = settings.bars;
    std::vector<bool> available(count, true);
    double total = 0, otherWeight = 0, otherUtility = 0;
    // Asking for 5 bars out of 8 candidates makes 6, the last being "Other". Asking for 10 out of
    // 8 makes no "Other", and the layout loop stops when the candidates run out.
    hasOther = asked < count;
    const int made = hasOther ? asked + 1 : asked;
    if (hasOther) {
        // The heaviest candidates are picked whatever the display order; that order is applied
        // later by NextCandidate. The strict comparison keeps the earlier of equal weights, and a
        // weight of 0 is not picked but goes to the pooled sums.
        std::vector<bool> picked(count, false);
        for (int pass = 0; pass < asked; ++pass) {
            int best = -1;
            for (int i = 0; i < count; ++i)
                if (!picked[i] && c[i].weight > 0 && (best < 0 || c[i].weight > c[best].weight))
                    best = i;
            if (best >= 0) picked[best] = true;
        }
        for (int i = 0; i < count; ++i) {
            available[i] = picked[i];
            if (picked[i]) {
                total += c[i].weight;
                continue;
            }
            otherWeight += c[i].weight;
            otherUtility += c[i].utility * c[i].weight;
        }
        // The pooled utility is an average by weight: weights 0.1 and 0.3 with utilities 0.5 and
        // 0.9 give 0.32 / 0.4 = 0.8. A pooled weight of 0 gives 0 instead of a division by zero.
        otherUtility = otherWeight != 0 ? otherUtility / otherWeight : 0;
        total += otherWeight;
    } else {
        for (const Candidate& x : c)
            total += x.weight;
    }
    double running = 0;
    // The first wedge starts at the top of the disc, (300, 87) with the default centre and radius.
    int previousRight = 0, startX = centreX, startY = centreY - radius;
    for (int j = 0; j < made; ++j) {
        double weight = otherWeight, utility = otherUtility;
        std::u16string name = u"Other";
        if (!(hasOther && j == made - 1)) {
            const int k = NextCandidate(c, available, settings);
            if (k < 0) break;
            // Marked as used so that the next call moves on to another candidate.
            available[k] = false;
            weight = c[k].weight;
            // Keeps a petal inside the disc when a utility falls outside 0 to 1.
            utility = std::clamp(c[k].utility, 0.0, 1.0);
            name = c[k].m->name();
        }
        auto* bar = new AltBar;
        bar->name = name.substr(0, 255);
        // Shares are equal when asked for, and also when all weights sum to 0, which would
        // otherwise divide by zero.
        const double fraction = settings.proportional && total != 0 ? weight / total : 1.0 / made;
        if (settings.petal) {
            running += fraction;
            // Utility sets the petal's radius: 0.5 gives 75 pixels, a box from (225, 162) to (375,
            // 312).
            const double m = radius * utility;
            bar->left = static_cast<int>(std::trunc(centreX - m));
            bar->top = static_cast<int>(std::trunc(centreY - m));
            bar->right = static_cast<int>(std::trunc(centreX + m));
            bar->bottom = static_cast<int>(std::trunc(centreY + m));
            // A full turn times the share used so far, plus a quarter turn to start at the top. Y
            // grows downwards, so the sine is subtracted and wedges run anticlockwise: a running
            // share of 0.25 ends at (150, 237), the left edge.
            const double angle = 6.28318 * running + 1.5708;
            // Both ends lie on the full disc whatever the utility, and each wedge starts where the
            // last one ended, so rounding leaves no gap between them.
            bar->startX = startX, bar->startY = startY;
            bar->endX = static_cast<int>(std::trunc(centreX + radius * std::cos(angle)));
            bar->endY = static_cast<int>(std::trunc(centreY - radius * std::sin(angle)));
            startX = bar->endX, startY = bar->endY;
        } else {
            // Each bar gives up 10 pixels of the 440 for its gap. Four bars leave 400, so with a
            // total weight of 1 a weight of 0.25 is 100 wide: the first bar spans 155 to 255 and
            // the next starts at 265.
            const double room = 440 - 10.0 * made;
            // Both forms are scaled by the total here because the next step divides by it. A zero
            // weight starts from 1 instead of 0, so that it can still show as a sliver.
            double width = settings.proportional ? (weight == 0 ? 1 : std::ceil(room * weight))
                                                 : std::ceil(room * total / made);
            if (total != 0) width = std::trunc(width / total);
            // Keeps a bar visible at utility 0 (top at 397, 3 pixels high) and just short of the
            // axis top at 75 for utility 1 (top at 79).
            const double u = std::clamp(utility, 0.01, 0.99);
            bar->left = j == 0 ? 155 : previousRight + 10;
            // The width is limited before the cast, since converting a double too large for an int
            // is undefined.
            bar->right = bar->left + static_cast<int>(std::clamp(width, -1e6, 1e6));
            bar->bottom = 400;
            bar->top = 400 + static_cast<int>(std::trunc(-325 * u));
            previousRight = bar->right;
        }
        // Three legend entries to a row: bar 4 falls in row 1, column 1, with its top at 465 and
        // left at 350. DrawBars takes only the vertical values and works out its own x from the
        // label widths.
        const int row = j / 3, column = j % 3;
        bar->legendTop = 440 + 25 * row;
        bar->legendBottom = 455 + 25 * row;
        bar->legendLeft = 150 + 200 * column;
        bar->legendRight = 165 + 200 * column;
        bars.Add(bar);
    }
}

void GraphAltWin::DrawAxesAndCaption() {
    analysis& a = *analysisShown;
    if (settings.petal) {
        // The disc marks utility 1: its box is the default centre and radius, 300 and 237 with 150
        // each way. A change to those members needs the same change here.
        pxg::TGEllipse* disc = pxg::makeellipse(150, 87, 450, 387, 0, nullptr);
        disc->colorPenAndText = false;
        disc->SetColorNum(7, 0, 0, false, 0);
        picture->Add(disc);
    } else {
        // The vertical axis runs from 75 to 400, the same 325 pixels that MakeBars multiplies by
        // the utility, so the two must change together.
        pxg::TPolyline* axes = pxg::makepolyline(0);
        axes->Add(pxg::makepoint(150, 75));
        axes->Add(pxg::makepoint(150, 400));
        axes->Add(pxg::makepoint(600, 400));
        picture->Add(axes);
        AddAlignedLabel(130, 237, 25, a.word(vocab::utility), 2);
        AddAlignedLabel(140, 75, 20, UtilityText(1, &a), 2);
        AddAlignedLabel(140, 375, 20, UtilityText(0, &a), 2);
    }
    const std::u16string& utility = a.word(vocab::utility);
    // The caption formats append an "s", so "Utility" is cut to "Utilitie" to read "Utilities";
    // another word is used as it is.
    const std::u16string plural = utility == u"Utility" ? u"Utilitie" : utility;
    const std::u16string altName = settings.alternative->name();
    const std::u16string goalName = settings.graphed->longname();
    const std::u16string caption =
        settings.goalMembers
            ? base::format(u"%s Member %ss for %s for %s", a.word(vocab::goal).c_str(),
                           plural.c_str(), altName.c_str(), goalName.c_str())
            : base::format(u"%s %ss for %s for %s", a.word(vocab::measure).c_str(),
                           plural.c_str(), altName.c_str(), goalName.c_str());
    AddAlignedLabel(375, 25, 25, caption, 6);
}

void GraphAltWin::BuildPicture() {
    FreePictures();
    if (!analysisShown || !settings.alternative || !settings.graphed) return;
    MakeBars();
    DrawAxesAndCaption();
    // Reset for each build so the notes below do not follow an earlier picture's legend. DrawBars
    // moves it, so the notes must come afterwards; with no bars the first one lands at 490.
    legendBottom = 440;
    DrawBars();
    AddInteractionNote(150, legendBottom + 50);
    AddPrefSetCaption(legendBottom + 75, 150);
    AlignPictureLeft();
}

void GraphAltWin::SetBarColor(pxg::TGraphic* shape, int j) {
    shape->varyPenStyle = false;
    shape->varyBrushPattern = false;
    // Cycles through 14 colour names starting at the second: j = 0 gives "Bar 2", j = 13 gives
    // "Bar 1" and j = 14 gives "Bar 2" again. A shape and its swatch match because both pass the
    // same j.
    SetFillColorByName(shape, base::format(u"Bar %d", (j + 1) % 14 + 1));
}

void GraphAltWin::DrawBars() {
    const int count = bars.GetItemsInContainer();
    // Spokes run from the rim to the centre, so a wedge's share of the circle can be read even
    // where its petal is short.
    if (settings.petal)
        for (int j = 0; j < count; ++j)
            picture->Add(pxg::makeline(bars.item(j)->startX, bars.item(j)->startY, centreX, centreY, 0));
    int x = 150;
    // Goes column by column because the next legend column's x depends on the widest name in this
    // one. The bars themselves are unaffected, as their positions were fixed in MakeBars.
    for (int column = 0; column < 3; ++column) {
        std::vector<pxg::TLabel*> names;
        for (int j = column; j < count; j += 3) {
            AltBar* b = bars.item(j);
            pxg::TGraphic* shape = nullptr;
            if (!settings.petal)
                shape = pxg::makerect(b->left, b->top, b->right, b->bottom, 0, nullptr);
            else if (b->startX != b->endX || b->startY != b->endY)
                shape = pxg::makepie(b->left, b->top, b->right, b->bottom, b->startX, b->startY, b->endX,
                                b->endY, 0);
            if (shape) {
                SetBarColor(shape, j);
                picture->Add(shape);
            }
            pxg::TRectangle* swatch = pxg::makerect(x, b->legendTop, x + 15, b->legendBottom, 0, nullptr);
            SetBarColor(swatch, j);
            picture->Add(swatch);
            pxg::TLabel* label = AddTextLabel(x + 25, b->legendTop - 5, 20, b->name);
            // Measured now because Right() is read below to place the next column.
            label->CalcCorner(space.get(), port.get());
            names.push_back(label);
            legendBottom = b->legendBottom;
        }
        int right = x;
        for (pxg::TLabel* l : names)
            right = std::max(right, static_cast<int>(l->Right()));
        x = right + 25;
    }
}
