/*
 * Explains the utility difference between two alternatives on a goal by splitting it into signed
 * percentages, one per member. CompareAlternatives puts the better alternative first, computes the
 * shares and hands them to ChooseRows, which decides which members get a row and what falls into
 * "Other". The view methods then turn that one Comparison into a heading and table of labels, or
 * into tabbed text lines. The settings are shared state: a comparison writes the ordered pair and
 * the cut detail count back into them.
 */
#include "app/results/AltComparison.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "app/results/PlotShared.h"
#include "app/shell/UiFunctions.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TGPen.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

namespace {

constexpr int kSize = 20;
// In percent, like the shares. A share of exactly this size still gets a row, but an "Other" sum
// must exceed it.
constexpr double kShownShare = 0.1;

// With measuresUnder the result is the measures below the goal, in the analysis's order and at
// whatever depth isunder accepts. Otherwise it is the goal's direct members, which may themselves
// be goals.
std::vector<member*> ComparedMembers(analysis& a, goal* g, bool measuresUnder) {
    std::vector<member*> out;
    if (measuresUnder) {
        for (int i = 0; i < a.nummeas(); ++i)
            if (g->isunder(a.m(i), false, nullptr)) out.push_back(a.m(i));
        return out;
    }
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
        out.push_back(g->members.mem(i));
    return out;
}

} // namespace

// The goal and both alternatives must be set in the settings before the call.
Comparison CompareAlternatives(analysis& a, CompareSettings& s) {
    Comparison c;
    goal* g = s.compared;
    c.U1 = g->u(s.first, nullptr, nullptr);
    c.U2 = g->u(s.second, nullptr, nullptr);
    // After this U1 is never below U2, so d is zero or positive. With utilities 0.4 and 0.7 the
    // pair is swapped, in the settings too; equal utilities keep the given order.
    if (c.U2 > c.U1) {
        std::swap(s.first, s.second);
        std::swap(c.U1, c.U2);
    }
    c.A = s.first;
    c.B = s.second;
    c.members = ComparedMembers(a, g, s.measuresUnder);
    const int n = static_cast<int>(c.members.size());
    std::vector<double> raw(n);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        member* m = c.members[i];
        raw[i] = (m->u(c.A, nullptr, nullptr) - m->u(c.B, nullptr, nullptr)) * m->overallweight;
        sum += raw[i];
    }
    // Dividing by the size of the sum, not the sum itself, keeps each sign: a positive share
    // favours A. Raw contributions 0.3 and -0.1 sum to 0.2, the divisor is 0.002, and the shares
    // are 150 and -50.
    double divisor = std::abs(sum) / 100;
    // When the contributions cancel exactly there is no total to take a percentage of. The shares
    // are then the raw values times 100, so 0.2 and -0.2 become 20 and -20 instead of a division
    // by zero.
    if (divisor == 0) divisor = 0.01;
    for (double r : raw)
        c.share.push_back(r / divisor);
    c.d = c.U1 - c.U2;
    // Each utility is converted before subtracting, so DrawHeading prints t as a plain number
    // without converting it again.
    c.t = du(c.U1, &a, false) - du(c.U2, &a, false);

    c.detail = std::clamp(s.detailLines, 0, n);
    s.detailLines = c.detail;
    ChooseRows(c, s.byImportance);
    return c;
}

// Rebuilds the order, the rows and "Other" from the shares alone, so it can be run again on the
// same Comparison after detail changes. Shares 30, -40, 90, 20 with detail 3 sort to positions 2,
// 1, 0, 3. "Other" is 20, and the rows are 2, 1, 0 by importance or 2, 0, 1 by alternative.
void ChooseRows(Comparison& c, bool byImportance) {
    const int n = static_cast<int>(c.share.size());
    c.sorted.resize(n);
    for (int i = 0; i < n; ++i)
        c.sorted[i] = i;
    // The stable sort keeps members with shares of equal size in member order, so the table does
    // not change between runs.
    std::stable_sort(c.sorted.begin(), c.sorted.end(), [&](int x, int y) {
        return std::abs(c.share[x]) > std::abs(c.share[y]);
    });
    c.detail = std::clamp(c.detail, 0, n);
    c.rows.clear();
    c.other = 0;
    // The sum is signed, so opposite shares cancel: leftovers of 3 and -3 give 0 and no "Other"
    // row.
    for (int k = c.detail; k < n; ++k)
        c.other += c.share[c.sorted[k]];
    c.otherShown = std::abs(c.other) > kShownShare;
    // A member within the detail lines but below the limit is dropped, not moved to "Other".
    auto shown = [&](int k) { return std::abs(c.share[c.sorted[k]]) >= kShownShare; };
    if (byImportance) {
        for (int k = 0; k < c.detail; ++k)
            if (shown(k)) c.rows.push_back(c.sorted[k]);
        return;
    }
    // Two passes over the same ranking: first the members that favour A, then those that favour B,
    // each group still by decreasing size.
    for (int k = 0; k < c.detail; ++k)
        if (shown(k) && c.share[c.sorted[k]] >= 0) c.rows.push_back(c.sorted[k]);
    for (int k = 0; k < c.detail; ++k)
        if (shown(k) && c.share[c.sorted[k]] < 0) c.rows.push_back(c.sorted[k]);
}

// ---- the window base ----

void AltComparisonView::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    {
        CWaitCursor wait;
        BuildPicture();
    }
    // The title comes after the picture because a comparison made while drawing may swap the pair
    // in the settings, and the title names them in that order.
    SetTitle();
    SizeToPicture(0);
}

std::u16string AltComparisonView::MakeTitle() {
    // Without both alternatives the present title is kept. The goal is named only when it is not
    // the analysis's first one.
    if (!settings.first || !settings.second) return title;
    std::u16string made = base::format(u"Compare: %s", settings.first->name());
    made += u" vs. ";
    made += settings.second->name();
    if (settings.compared && analysisShown && settings.compared != analysisShown->g(0))
        made += std::u16string(u" on ") + settings.compared->longname();
    return made;
}

void AltComparisonView::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    shown.Add(settings.first);
    shown.Add(settings.second);
    shown.Add(settings.compared);
}

// Corners must be calculated before Right() is read. An empty list gives 0.
int AltComparisonView::RightEnd(const std::vector<pxg::TLabel*>& labels) {
    int right = 0;
    for (pxg::TLabel* l : labels) {
        l->CalcCorner(space.get(), port.get());
        right = std::max(right, static_cast<int>(l->Right()));
    }
    return right;
}

void AltComparisonView::AddThickLine(int x1, int y1, int x2, int y2) {
    pxg::TLine* line = pxg::makeline(x1, y1, x2, y2, 0);
    std::unique_ptr<pxg::TGPen> pen(line->GetPen()->Copy());
    pen->width = 3;
    line->SetPen(pen.get());
    picture->Add(line);
}

pxg::TLabel* AltComparisonView::AddColoured(int x, int y, std::u16string_view text,
                                            std::u16string_view item, namedclass* model) {
    pxg::TLabel* label = AddTextLabel(x, y, kSize, text, model);
    if (!item.empty()) SetLineColorByName(label, item);
    return label;
}

std::u16string AltComparisonView::LevelText(alter* x, member* m) {
    // An alternative has levels only on measures: a goal's row shows a dash.
    if (m->isGoal()) return u"\u2013";
    return TakeText(x->strlev(m));
}

std::u16string AltComparisonView::RowName(member* m, double) {
    return m ? std::u16string(m->name()) : u"Other";
}

// The function holds d by value, so it may outlive the Comparison, but not the analysis. With d =
// 0.2 a share of 150 is shown as the utility 0.3.
std::function<std::u16string(member*, double)> AltComparisonView::DifferenceText(
    const Comparison& c) {
    analysis* a = analysisShown;
    const double d = c.d;
    return [a, d](member*, double p) { return UtilityText(d * p / 100, a); };
}

void AltComparisonView::AddRowCells(std::vector<pxg::TLabel*>& column, int x, const Comparison& c,
                                    const std::function<std::u16string(member*, double)>& text,
                                    bool withMember) {
    // Row k takes the same y in each column, which is what lines the separately built columns up.
    // The "Other" cell follows directly at the next k.
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
        member* m = c.members[c.rows[k]];
        const double p = c.share[c.rows[k]];
        column.push_back(AddColoured(x, RowY(k), text(m, p), Side(p) + u" text",
                                     withMember ? m : nullptr));
    }
    if (c.otherShown)
        column.push_back(AddColoured(x, RowY(c.rows.size()), text(nullptr, c.other),
                                     Side(c.other) + u" text"));
}

void AltComparisonView::DrawHeading(const Comparison& c) {
    analysis& a = *analysisShown;
    const std::u16string goalName = settings.compared->longname();
    pxg::TLabel* caption = AddTextLabel(
        50, 50, kSize, base::format(u"%s %s for", goalName.c_str(), a.word(vocab::utility).c_str()));
    const int x1 = RightEnd({caption}) + 25;
    const std::u16string aName = c.A->name(), bName = c.B->name();
    const int x2 = RightEnd({AddColoured(x1, 50, aName, u"Best alt text", c.A),
                             AddColoured(x1, 75, bName, u"Worst alt text", c.B),
                             AddColoured(x1, 103, u"Total Difference", u"Total text")}) +
                   50;
    AddColoured(x2, 50, UtilityText(c.U1, &a), u"Best alt text");
    AddColoured(x2, 75, UtilityText(c.U2, &a), u"Worst alt text");
    AddThickLine(x2, 100, x2 + 50, 100);
    AddColoured(x2, 103, DecimalsText(c.t, a.udecimals), u"Total text");
}

void AltComparisonView::DrawTable(const Comparison& c) {
    analysis& a = *analysisShown;
    const int rowCount = static_cast<int>(c.rows.size()) + (c.otherShown ? 1 : 0);
    // Column by column: headings, then a cell per shown row and the "Other" row last.
    int x = 50;
    std::vector<pxg::TLabel*> column;
    auto next = [&] {
        // The finished column has to be measured before it is cleared, since its widest label sets
        // where the next one starts.
        x = RightEnd(column) + 30;
        column.clear();
    };
    column.push_back(AddTextLabel(x, 175, kSize, a.word(vocab::measure)));
    AddRowCells(column, x, c, RowName, true);
    next();
    for (int side = 0; side < 2; ++side) {
        alter* alt = side == 0 ? c.A : c.B;
        const std::u16string item = side == 0 ? u"Best alt text" : u"Worst alt text";
        column.push_back(AddColoured(x, 150, alt->name(), item));
        column.push_back(AddColoured(x, 175, a.word(vocab::level), item));
        // The level columns stop at the member rows, because "Other" stands for several members
        // and has no single level.
        for (std::size_t k = 0; k < c.rows.size(); ++k)
            column.push_back(AddColoured(x, RowY(k), LevelText(alt, c.members[c.rows[k]]), item));
        next();
    }
    column.push_back(AddTextLabel(x, 150, kSize, u"% Contribution"));
    column.push_back(AddTextLabel(x, 175, kSize, u"to Difference"));
    AddRowCells(column, x, c, [](member*, double p) { return base::format(u"% 7.1f", p); });
    next();
    column.push_back(AddTextLabel(x, 150, kSize, u"Total"));
    column.push_back(AddTextLabel(x, 175, kSize, u"Contribution"));
    AddRowCells(column, x, c, DifferenceText(c));
    // The rule is drawn last because its length depends on the right end of the final column.
    AddThickLine(50, 200, RightEnd(column) + 30, 200);
    // With three member rows and "Other", rowCount is 4 and the last row is at 300, so the note
    // goes to 350 and the caption to 375. Without rows the rule at 200 is the reference.
    const int yLast = rowCount > 0 ? RowY(rowCount - 1) : 200;
    AddInteractionNote(50, yLast + 50);
    AddPrefSetCaption(yLast + 75, 50);
    picture->FindBounds();
}

// Runs the comparison afresh, so it too may reorder the pair in the settings. The list is
// allocated here and handed to the caller.
strvect* AltComparisonView::TableLines() {
    analysis& a = *analysisShown;
    const Comparison c = CompareAlternatives(a, settings);
    auto* lines = new strvect;
    const std::u16string aName = c.A->name(), bName = c.B->name();
    const std::u16string goalName = settings.compared->longname();
    AddTextLine(*lines, base::format(u"%s %s for\t\t%s (Alt1)\t= %s", goalName.c_str(),
                                     a.word(vocab::utility).c_str(), aName.c_str(),
                                     UtilityText(c.U1, &a).c_str()));
    AddTextLine(*lines, base::format(u"\t\t\t\t%s (Alt2)\t= %s", bName.c_str(),
                                     UtilityText(c.U2, &a).c_str()));
    AddTextLine(*lines, base::format(u"\t\t\t\tTotal Difference\t\t= %s",
                                     UtilityText(c.d, &a).c_str()));
    lines->add(u" ");
    lines->add(u"\t\t\tAlt1\tAlt2\t% Contribution\tTotal");
    AddTextLine(*lines, base::format(u"%s\t\t%s\t%s\tto Difference\tContribution",
                                     a.word(vocab::measure).c_str(), a.word(vocab::level).c_str(),
                                     a.word(vocab::level).c_str()));
    lines->add(u" ");
    for (int r : c.rows) {
        member* m = c.members[r];
        const std::u16string name = m->name();
        AddTextLine(*lines, base::format(u"%s\t%s\t%s\t% -7.1f\t\t%s", name.c_str(),
                                         LevelText(c.A, m).c_str(), LevelText(c.B, m).c_str(),
                                         c.share[r], UtilityText(c.d * c.share[r] / 100, &a).c_str()));
    }
    if (c.otherShown)
        AddTextLine(*lines, base::format(u"Other\t% -7.1f\t%s", c.other,
                                         UtilityText(c.d * c.other / 100, &a).c_str()));
    AddInteractionNote(0, 0, lines);
    AddPrefSetCaption(0, 0, lines);
    return lines;
}
