// The weight graph: rows, bars, group ranges, Save as Text and the options dialog.
#include "app/assess/WeightGr.h"

#include <algorithm>
#include <cmath>

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "app/views/RespondentSweep.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/member.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CButton.h"
#include "platform/core/CFrameWnd.h"

// ---- the options dialog ----

WtGrDlg::WtGrDlg(CWnd* parentWnd, WeightGraphOptions start)
    : QZDlg(kTemplate, parentWnd), options(start) {}

bool WtGrDlg::OnInitDialog() {
    CheckDlgButton(IDC_WEIGHT_GRAPH_GOALS, options.showGoals ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_WEIGHT_GRAPH_MEASURES, options.showMeasures ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_WEIGHT_GRAPH_SEPARATE, options.oneList ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_WEIGHT_GRAPH_GROUP_RANGE,
                   options.showGroupRange ? BST_CHECKED : BST_UNCHECKED);
    return QZDlg::OnInitDialog();
}

void WtGrDlg::OnOK() {
    options.showGoals = IsDlgButtonChecked(IDC_WEIGHT_GRAPH_GOALS) == BST_CHECKED;
    options.showMeasures = IsDlgButtonChecked(IDC_WEIGHT_GRAPH_MEASURES) == BST_CHECKED;
    // The box asks for separate lists, the opposite of oneList, so the test is inverted here and
    // in OnInitDialog.
    options.oneList = IsDlgButtonChecked(IDC_WEIGHT_GRAPH_SEPARATE) != BST_CHECKED;
    options.showGroupRange = IsDlgButtonChecked(IDC_WEIGHT_GRAPH_GROUP_RANGE) == BST_CHECKED;
    QZDlg::OnOK();
}

// ---- the window ----

namespace {

// Takes over the index list and deletes it once copied, so the caller must not use the pointer
// again; a null list gives an empty vector.
std::vector<int> ToVector(qzint* order) {
    std::vector<int> out;
    for (int i = 0; order && i < order->GetItemsInContainer(); ++i)
        out.push_back(order->i(i));
    delete order;
    return out;
}

std::u16string WeightText(double w) {
    return WeightText(w, true, theAnalysis);
}

} // namespace

WeightGr::WeightGr() {
    viewId = kTemplate;
    optionsDialogId = WtGrDlg::kTemplate;
    textOutput = true;
    sortKind = SORT_KIND_MEMBERS;
    sortKey1 = IDC_SORT_VALUE;      // by weight
    sortDir1 = IDC_SORT_DESCENDING; // descending
}

WeightGr::~WeightGr() = default;

// Takes the options from the dialog the main frame holds for the next view; when there is none, or
// it belongs to another kind of view, the present options stay.
bool WeightGr::ApplyOptions() {
    if (auto* dialog = theMainFrame ? dynamic_cast<WtGrDlg*>(theMainFrame->nextViewDialog) : nullptr)
        options = dialog->options;
    // One mixed list needs both kinds shown. With either hidden the two-list path is used, where
    // the hidden kind's order is simply empty.
    membersMode = options.oneList && options.showGoals && options.showMeasures;
    if (tradeset* set = ViewPrefSet()) title = base::format(u"Weights for %s", set->name());
    return true;
}

CDialog* WeightGr::CreateOptionsDialog() {
    WeightGraphOptions shown = options;
    // The dialog shows the layout in use, not the stored wish: with measures hidden, membersMode
    // is false and the separate box starts checked even if oneList is true.
    shown.oneList = membersMode;
    return new WtGrDlg(theMainFrame, shown);
}

void WeightGr::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    // Has to come before BuildPicture, since CollectRows chooses its lists by membersMode and the
    // show flags.
    ApplyOptions();
    tradeset* set = ViewPrefSet();
    if (!set) return;
    // The rows are sorted and drawn from each member's overallweight, so the weights are worked
    // out first.
    set->calcws();
    BuildPicture();
    title = MakeTitle();
    // BuildPicture returns before its own sizing call when there are no rows; this one covers that
    // case.
    SizeToPicture();
}

std::u16string WeightGr::MakeTitle() {
    tradeset* set = ViewPrefSet();
    return set ? base::format(u"Weights for %s", set->longname()) : title;
}

// Any nonzero grpkind counts as a group, even when the set has no respondent slots to sweep;
// ComputeRanges copes with that.
bool WeightGr::HasGroupMembers(tradeset* set) const {
    return set && set->grpkind != 0;
}

// Sorted rows go through the orders CollectRows left. In the two-list layout goals come first:
// with 3 goals, row 4 is entry 1 of measureOrder. A sorted row outside the lists gives null, while
// a raw index goes to the analysis without a check here.
member* WeightGr::ItemAt(int row, bool sorted) const {
    if (!sorted) return theAnalysis->mem(row);
    if (membersMode)
        return row >= 0 && row < static_cast<int>(memberOrder.size())
                   ? theAnalysis->mem(memberOrder[static_cast<std::size_t>(row)])
                   : nullptr;
    const int goals = static_cast<int>(goalOrder.size());
    if (row < goals) return row >= 0 ? theAnalysis->g(goalOrder[static_cast<std::size_t>(row)]) : nullptr;
    row -= goals;
    return row < static_cast<int>(measureOrder.size())
               ? theAnalysis->m(measureOrder[static_cast<std::size_t>(row)])
               : nullptr;
}

// Scales so that the heaviest drawn member gets kLongestBar. With a largest weight of 0.5, a
// weight of 0.25 gives 200, and 0.001 gives 0.8, floored to 0 and raised to kShortestBar so that
// the bar stays visible.
int WeightGr::BarLength(double weight) const {
    return std::max(kShortestBar, static_cast<int>(std::floor(kLongestBar * weight / largestWeight)));
}

// Rebuilds the sort orders, the row count and the bar scale together. ItemAt, BarLength and
// ComputeRanges all read these, so they hold good only until the weights, options or sort keys
// change.
void WeightGr::CollectRows() {
    goalOrder.clear();
    measureOrder.clear();
    memberOrder.clear();
    largestWeight = -1e99;
    itemCount = 0;
    qzvect values;
    // The overall goal never gets a row: its weight is left out of the largest.
    auto collect = [&](int count, auto memberAt) {
        values.Flush();
        for (int i = 0; i < count; ++i) {
            const double w = memberAt(i)->overallweight;
            // The overall goal's weight is still added, so that position i in values stays the
            // weight of item i when setsort uses it.
            values.add(w);
            if (memberAt(i) != theAnalysis->g(0)) largestWeight = std::max(largestWeight, w);
        }
    };
    if (membersMode) {
        collect(theAnalysis->members.GetItemsInContainer(), [](int i) { return theAnalysis->mem(i); });
        memberOrder = ToVector(setsort(theAnalysis, nullptr, sortlist::members, sortKey1, sortDir1, &values));
        // The count includes the overall goal when goals are listed, so each loop over rows has to
        // skip that member itself.
        itemCount = static_cast<int>(memberOrder.size());
    } else {
        if (options.showGoals) {
            collect(theAnalysis->numgoals(), [](int i) -> member* { return theAnalysis->g(i); });
            goalOrder = ToVector(setsort(theAnalysis, nullptr, sortlist::goals, sortKey1, sortDir1, &values));
        }
        if (options.showMeasures) {
            collect(theAnalysis->nummeas(), [](int i) -> member* { return theAnalysis->m(i); });
            measureOrder = ToVector(setsort(theAnalysis, nullptr, sortlist::measures, sortKey1, sortDir1, &values));
        }
        itemCount = static_cast<int>(goalOrder.size() + measureOrder.size());
    }
    // Reached with -1e99 when no row was measured, or with 0 when all weights are zero; BarLength
    // and the range lines divide by this value.
    if (!(largestWeight > 0)) largestWeight = 1.0;
}

// Indexes the ranges by sorted row, so CollectRows must run first and the order must not change
// before they are drawn. A row that weighs 0.1, 0.3 and 0.2 for three respondents ends with 0.1 as
// lowest and 0.3 as highest.
void WeightGr::ComputeRanges(tradeset* set) {
    // The start values lie beyond real weights, so the first take() replaces both.
    lowest.assign(static_cast<std::size_t>(itemCount), 1e99);
    highest.assign(static_cast<std::size_t>(itemCount), -1e99);
    auto take = [&] {
        for (int row = 0; row < itemCount; ++row) {
            const double w = ItemAt(row)->overallweight;
            lowest[static_cast<std::size_t>(row)] = std::min(lowest[static_cast<std::size_t>(row)], w);
            highest[static_cast<std::size_t>(row)] = std::max(highest[static_cast<std::size_t>(row)], w);
        }
    };
    const int slots = set->grpsize();
    // The sweep starts at slot 2, so here it would visit nothing and leave the 1e99 start values;
    // a single take() makes both ends the current weight.
    if (slots <= 2) {
        theAnalysis->wtsstale = true;
        set->calcws();
        take();
        return;
    }
    // BuildPicture and GetTextLines read overallweight after this returns and expect the current
    // respondent's weights again, so the sweep must stay local to this function.
    RespondentSweep sweep(*theAnalysis, *set);
    for (int slot = 2; slot < slots; ++slot) {
        sweep.Show(slot);
        take();
    }
}

void WeightGr::BuildPicture() {
    tradeset* set = ViewPrefSet();
    // Comes before the test for a set, so a view that has lost its set ends up empty and does not
    // keep the old drawing.
    FreePictures();
    if (!set) return;
    CollectRows();
    if (itemCount <= 0) return;
    const bool group = HasGroupMembers(set);
    const bool ranges = group && options.showGroupRange;
    // Done before any row is drawn, because it switches respondents and changes the weights the
    // labels and bars read.
    if (ranges) ComputeRanges(set);
    std::u16string name = set->name();
    set->addcurname(name);
    AddTextLabel(50, 5, 25,
                 base::format(ranges ? u"Group weight range for %s" : u"Weights for %s", name), set);
    const std::u16string goalWord = theAnalysis->word(vocab::goal);
    const std::u16string measureWord = theAnalysis->word(vocab::measure);
    const bool both = membersMode || (options.showGoals && options.showMeasures);
    labelarr names, percents;
    // The column's heading is as much the column as its names: the weights start past both.
    names.Add(AddTextLabel(25, 90, 25,
                           both ? base::format(u"%s/%s", goalWord, measureWord)
                                : options.showMeasures ? measureWord : goalWord));
    std::vector<int> rowY;
    int y = 100;
    for (int row = 0; row < itemCount; ++row) {
        member* m = ItemAt(row);
        if (m == theAnalysis->g(0)) {
            // The placeholder keeps rowY in step with the row numbers; the loops below leave out
            // negative entries. The first drawn row is at 125, the next at 150, with no gap for
            // the overall goal.
            rowY.push_back(-1);
            continue;
        }
        y += 25;
        rowY.push_back(y);
        names.Add(AddTextLabel(25, y, 20, m->name(), m));
    }
    // The columns are laid out left to right, each start measured from the labels already placed,
    // so the names must all be added before the weights and the weights before the bars.
    int x = names.CalcCorners(space.get(), port.get()) + 30;
    percents.Add(AddTextLabel(x, 90, 25, theAnalysis->word(vocab::weight)));
    for (int row = 0; row < itemCount; ++row)
        if (rowY[static_cast<std::size_t>(row)] >= 0)
            percents.Add(AddTextLabel(x, rowY[static_cast<std::size_t>(row)], 20,
                                      WeightText(ItemAt(row)->overallweight)));
    x = percents.CalcCorners(space.get(), port.get()) + 30;
    for (int row = 0; row < itemCount; ++row) {
        const int top = rowY[static_cast<std::size_t>(row)];
        if (top < 0) continue;
        member* m = ItemAt(row);
        auto* bar = pxg::makerect(x, top + 2, x + BarLength(m->overallweight), top + 20, 0, nullptr);
        // DrawLegend uses the same numbers, 11 for measures and 9 for goals; change them in both
        // places.
        bar->SetColorNum(m->isMeas() ? 11 : 9, 3, 2, monochrome, 0);
        picture->Add(bar);
        if (!ranges) continue;
        // Uses the bars' scale but not their minimum length. The scale comes from the current
        // weights alone, so a respondent's end can pass kLongestBar: 0.75 against a largest weight
        // of 0.5 lies 600 to the right of x.
        const int lo = x + static_cast<int>(std::floor(kLongestBar * lowest[static_cast<std::size_t>(row)] / largestWeight));
        const int hi = x + static_cast<int>(std::floor(kLongestBar * highest[static_cast<std::size_t>(row)] / largestWeight));
        picture->Add(new pxg::TLine(lo, top, lo, top + 22));
        picture->Add(new pxg::TLine(hi, top, hi, top + 22));
        picture->Add(new pxg::TLine(lo, top + 11, hi, top + 11));
    }
    // A legend is needed only when both kinds can appear; y is still the last row's position, so
    // it lands 50 below that.
    if (both) DrawLegend(y + 50);
    SizeToPicture();
}

void WeightGr::DrawLegend(int y) {
    auto* goalBox = pxg::makerect(25, y + 2, 75, y + 20, 0, nullptr);
    goalBox->SetColorNum(9, 3, 2, monochrome, 0);
    picture->Add(goalBox);
    labelarr word;
    word.Add(AddTextLabel(85, y, 25, theAnalysis->word(vocab::goal)));
    const int left = word.CalcCorners(space.get(), port.get()) + 30;
    auto* measureBox = pxg::makerect(left, y + 2, left + 50, y + 20, 0, nullptr);
    measureBox->SetColorNum(11, 3, 2, monochrome, 0);
    picture->Add(measureBox);
    AddTextLabel(left + 60, y, 25, theAnalysis->word(vocab::measure));
}

// Collects the rows afresh, so the text follows the current sort and options without needing a
// drawn picture. Without a set the list comes back empty, not null.
strvect* WeightGr::GetTextLines() {
    tradeset* set = ViewPrefSet();
    auto* lines = makestrvect();
    if (!set) return lines;
    CollectRows();
    const bool group = HasGroupMembers(set);
    // A group set gets its Min and Max columns here even when showGroupRange is off; that option
    // governs the picture only.
    if (group) ComputeRanges(set);
    std::u16string name = set->name();
    set->addcurname(name);
    lines->add(base::format(u"Weight graph for %s", name).c_str());
    lines->add(u" ");
    lines->add(u" ");
    const std::u16string m = theAnalysis->word(vocab::measure), g = theAnalysis->word(vocab::goal),
                         w = theAnalysis->word(vocab::weight);
    lines->add((group ? base::format(u"%s/%s\tcurrent %s\tMin %s\tMax %s", m, g, w, w, w)
                      : base::format(u"%s/%s\tcurrent %s", m, g, w))
                   .c_str());
    lines->add(u" ");
    for (int row = 0; row < itemCount; ++row) {
        member* x = ItemAt(row);
        if (x == theAnalysis->g(0)) continue;
        std::u16string line = base::format(u"%s\t%s", x->name(), WeightText(x->overallweight));
        if (group)
            line += base::format(u"\t%s\t%s", WeightText(lowest[static_cast<std::size_t>(row)]),
                                 WeightText(highest[static_cast<std::size_t>(row)]));
        lines->add(line.c_str());
    }
    return lines;
}
