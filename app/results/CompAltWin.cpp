/*
 * Draws two alternatives against each other from the settings chosen in the options dialog. Each
 * build frees the old picture, computes a fresh Comparison and draws the heading, then the graph
 * or the table. The second view is always a table and also hands it out as lines of text.
 */
#include "app/results/CompAltWin.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/qzutil.h"

CompAltWin::CompAltWin() {
    viewId = IDR_COMPARE_ALTERNATIVES_GRAPH;
    optionsDialogId = IDD_COMPARE_ALTERNATIVES_OPTIONS;
    settings.graph = true;
}

// With no options, or a dialog of another type, the cast gives null and Apply falls back to the
// defaults.
void CompAltWin::TakeStart(ViewStart& start) {
    Apply(dynamic_cast<CompAltDlg*>(start.options));
}

// The defaults come from a dialog that is constructed but never shown; its constructor alone sets
// them.
void CompAltWin::Apply(const CompAltDlg* dialog) {
    if (dialog) {
        settings = dialog->settings;
        return;
    }
    // Without a dialog the menu's defaults.
    CompAltDlg defaults(nullptr);
    settings = defaults.settings;
}

bool CompAltWin::ApplyOptions() {
    Apply(theMainFrame ? dynamic_cast<CompAltDlg*>(theMainFrame->nextViewDialog) : nullptr);
    SetTitle();
    return true;
}

CDialog* CompAltWin::CreateOptionsDialog() {
    return new CompAltDlg(theMainFrame, *this);
}

// If the analysis, an alternative or the goal is missing, the old picture is still freed and
// nothing is drawn.
void CompAltWin::BuildPicture() {
    FreePictures();
    if (!analysisShown || !settings.first || !settings.second || !settings.compared) return;
    const Comparison c = CompareAlternatives(*analysisShown, settings);
    DrawHeading(c);
    if (settings.graph)
        DrawGraph(c);
    else
        DrawTable(c);
}

// R is the largest absolute share drawn, and at least 100, so that no bar is longer than 250. With
// a largest share of 150 the total's 100 becomes 166 units to the right, and a share of -60
// becomes 100 to the left.
void CompAltWin::DrawGraph(const Comparison& c) {
    analysis& a = *analysisShown;
    double R = 100;
    for (int k = 0; k < c.detail; ++k)
        R = std::max(R, std::abs(c.share[c.sorted[k]]));
    R = std::max(R, std::abs(c.other));

    // Columns are placed from left to right, each starting from the measured right end of the one
    // before, so this order must stay.
    std::vector<pxg::TLabel*> names{AddColoured(50, 200, u"Total Difference", u"Total text")};
    AddRowCells(names, 50, c, RowName, true);
    const int nameEnd = RightEnd(names);

    int bar0 = nameEnd + 50;
    if (settings.labelDifferences) {
        AddTextLabel(nameEnd + 25, 150, 20, u"Difference");
        const int x = nameEnd + 45;
        std::vector<pxg::TLabel*> values{AddColoured(x, 200, UtilityText(c.d, &a), u"Total text")};
        AddRowCells(values, x, c, DifferenceText(c));
        bar0 = RightEnd(values) + 25;
    }

    // The name is created at 0 and moved once its width is known. With bar0 at 300, a width of 100
    // puts it from 450 to 550 and the axis x0 at 555; a width of 300 puts it from 305 to 605 with
    // x0 at 605. The left side thus keeps at least 250 units for bars.
    pxg::TLabel* bName = AddColoured(0, 150, c.B->name(), u"Worst alt text", c.B);
    bName->CalcCorner(space.get(), port.get());
    const int w = bName->Width();
    const int bLeft = w <= 250 ? bar0 + 250 - w : bar0 + 5;
    const pxg::TGPoint shift(bLeft, 0);
    bName->Offset(&shift);
    const int x0 = bar0 + 5 + std::max(w, 250);
    AddColoured(x0 + 5, 150, c.A->name(), u"Best alt text", c.A);
    AddThickLine(50, 175, x0 + 250, 175);

    // A negative share ends left of x0, so the two edges are put in order before the rectangle is
    // made.
    auto bar = [&](int y, double share, std::u16string_view item) {
        const int end = x0 + static_cast<int>(std::trunc(share / R * 250));
        pxg::TRectangle* r = pxg::makerect(std::min(x0, end), y, std::max(x0, end), y + 20, 0, nullptr);
        r->varyPenStyle = false;
        r->varyBrushPattern = false;
        SetFillColorByName(r, item);
        picture->Add(r);
    };
    bar(200, 100, u"Total bar");
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
        const double p = c.share[c.rows[k]];
        bar(RowY(k), p, Side(p) + u" bars");
    }
    if (c.otherShown) bar(RowY(c.rows.size()), c.other, Side(c.other) + u" bars");
    // Three rows plus the line for the others count as 4: the axis runs down to 325, the note
    // stands at 350 and the caption at 375.
    const int shownRows = static_cast<int>(c.rows.size()) + (c.otherShown ? 1 : 0);
    AddThickLine(x0, 150, x0, 200 + 25 * (1 + shownRows));
    const int yLast = 200 + 25 * shownRows;
    AddInteractionNote(50, yLast + 50);
    AddPrefSetCaption(yLast + 75, 50);
    AlignPictureLeft();
}

CompAltTbl::CompAltTbl() {
    viewId = IDR_COMPARE_ALTERNATIVES_TABLE;
    textOutput = true;
}

// Unlike the graph window, this view has no fallback: without a dialog its settings stay as they
// are.
void CompAltTbl::TakeStart(ViewStart& start) {
    if (auto* dialog = dynamic_cast<CompAltDlg*>(start.options)) settings = dialog->settings;
}

void CompAltTbl::BuildPicture() {
    FreePictures();
    if (!analysisShown || !settings.first || !settings.second || !settings.compared) return;
    const Comparison c = CompareAlternatives(*analysisShown, settings);
    DrawHeading(c);
    DrawTable(c);
}

// Returns null when there is nothing to compare, so the caller must allow for it.
strvect* CompAltTbl::GetTextLines() {
    if (!analysisShown || !settings.first || !settings.second || !settings.compared) return nullptr;
    return TableLines();
}
