/*
 * Draws items as points over two members, names some of them, and lets hovering and clicking act
 * on them. Apply copies the settings from the options dialog; BuildPicture then frees the old
 * graphics and builds either the frontier or the scatter picture. A scatter build picks the items,
 * finds the axis ranges, brings labelFlags up to date and draws the points from them. Clicks
 * change labelFlags and build again, so the choice of labels outlives the graphics. ItemIndex,
 * ItemAt and ItemValues hide whether the items belong to a portfolio or are the analysis's
 * alternatives.
 */
#include "app/results/QZScatter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/results/PlotShared.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TGEllipse.h"
#include "graphics/TGPoint.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/Cursors.h"

namespace {

constexpr int kScatterLeft = 150, kScatterRight = 600, kScatterBottom = 400, kScatterTop = 75;
// The height is negative, 75 - 400 = -325, because y grows downwards: measured from the bottom
// edge, fraction 0 gives 400 and fraction 1 gives 75.
constexpr int kScatterWidth = kScatterRight - kScatterLeft,
              kScatterHeight = kScatterTop - kScatterBottom;

std::u16string ScatterStrFor(member* m, double value) {
    return m ? TakeText(m->strfor(value)) : std::u16string();
}

// A goal is plotted on the range 0 to 1, here and in RangeHigh, and so is a missing member; any
// other member brings its own range.
double RangeLow(member* m) {
    return m && m->isGoal() ? 0.0 : m ? m->rangelow : 0.0;
}

double RangeHigh(member* m) {
    return m && m->isGoal() ? 1.0 : m ? m->rangehigh : 1.0;
}

bool Outside(double fraction) {
    // Written as a negated test so that NaN, for which both comparisons fail, counts as outside.
    return !(fraction >= 0 && fraction <= 1);
}

std::u16string LabelItem(int labelledSoFar) {
    // Eight colour items are used in turn: a count of 0 gives Label 1, 7 gives Label 8, and 8
    // starts again at Label 1.
    return base::format(u"Label %d", labelledSoFar % 8 + 1);
}

} // namespace

QZScatter::QZScatter() {
    viewId = IDR_SCATTER_DIAGRAM;
    optionsDialogId = IDD_SCATTER_OPTIONS;
    textOutput = false;
}

void QZScatter::TakeStart(ViewStart& start) {
    // Options of another dialog class become null in the cast, and Apply then takes its defaults.
    Apply(dynamic_cast<QZScatterDlg*>(start.options));
}

bool QZScatter::ApplyOptions() {
    auto* dialog = theMainFrame ? dynamic_cast<QZScatterDlg*>(theMainFrame->nextViewDialog)
                                : nullptr;
    Apply(dialog);
    SetTitle(false);
    return true;
}

void QZScatter::Apply(const QZScatterDlg* dialog) {
    analysis* a = analysisShown ? analysisShown : static_cast<analysis*>(theAnalysis);
    // Leaving before applied_ is set lets OnInitialUpdate apply the defaults later.
    if (!a) return;
    // The mode is chosen once, when the window is made; the options keep it.
    if (!applied_) settings.portfolio = !dialog || dialog->settings.portfolio;
    applied_ = true;
    const ScatterSettings none;
    const ScatterSettings& d = dialog ? dialog->settings : none;
    settings.bubble = d.bubble;
    settings.sizeBubbles = d.sizeBubbles;
    if (settings.portfolio) {
        scenario = a->scen(a->curscen);
        // Must come before the next lines, because it sets itemCount, the number of items shown
        // when there is no dialog.
        TakePortfolio();
        settings.shown = dialog ? d.shown : itemCount;
        settings.labelled = dialog ? d.labelled : 0;
        settings.utilityLines = 0;
        settings.labelLines = false;
        settings.frontier = false;
        return;
    }
    settings.frontier = d.frontier;
    settings.horizontal = d.horizontal;
    settings.vertical = d.vertical;
    itemCount = a->numalts();
    // The frontier takes only its multiplier from here on; the point, label and curve settings
    // keep the values they had.
    if (settings.frontier) {
        settings.multiplier = d.multiplier;
        return;
    }
    settings.shown = d.shown;
    settings.labelled = d.labelled;
    settings.utilityLines = d.utilityLines;
    settings.labelLines = d.labelLines;
}

// The scenario's current portfolio, taken again at every build: the portfolio window and the
// other editors free and replace it. False when there is no scenario or no budget.
bool QZScatter::TakePortfolio() {
    shownPortfolio = scenario ? scenario->portfolio : nullptr;
    itemCount = shownPortfolio ? shownPortfolio->flags.GetItemsInContainer() : 0;
    const int firstBudget = 0;
    scenarioBudget* first = scenario ? scenario->getBudget(firstBudget) : nullptr;
    settings.horizontal = first ? first->member : nullptr;
    // A scenario without a benefit member of its own values by the overall goal.
    settings.vertical = !scenario ? nullptr
                        : scenario->benefitMember ? scenario->benefitMember
                                                  : analysisShown->g(0);
    // The budget must also name a member, since that member supplies the units and number format
    // of the cost axis.
    return scenario && first && settings.horizontal;
}

void QZScatter::SetTitle(bool initial) {
    const char16_t* h = settings.horizontal ? settings.horizontal->name() : u"";
    std::u16string text = base::format(initial && settings.frontier ? u"Efficient Frontier: %s"
                                                                     : u"Scatter Graph: %s",
                                       h);
    text += u" vs. ";
    text += settings.vertical ? settings.vertical->name() : u"";
    title = text.substr(0, 32767);
}

void QZScatter::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    // A window that was given no start settings gets the defaults here, before the first build
    // needs them.
    if (!applied_) Apply(nullptr);
    {
        CWaitCursor wait;
        BuildPicture();
    }
    SetTitle(true);
    SizeToPicture(0);
}

CDialog* QZScatter::CreateOptionsDialog() {
    return new QZScatterDlg(theMainFrame, *this);
}

void QZScatter::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    shown.Add(settings.horizontal);
    shown.Add(settings.vertical);
    shown.Add(settings.bubble);
    shown.Add(scenario);
}

void QZScatter::OnObjectDeleted(namedclass* object) {
    // Both point into the pictures, which go.
    lastHovered = nullptr;
    statusLabel = nullptr;
    CMavQZNView::OnObjectDeleted(object);
}

void QZScatter::BuildPicture() {
    FreePictures();
    // Cleared at every build: a new graphic could receive the address of a freed one, and
    // OnHoverObject would then take it for the one already hovered.
    lastHovered = nullptr;
    statusLabel = nullptr;
    if (!analysisShown) return;
    if (settings.frontier)
        BuildFrontierPicture();
    else
        BuildScatterPicture();
}

// ---- items ----

int QZScatter::ItemIndex(namedclass* item) {
    if (!item) return -1;
    if (settings.portfolio) return shownPortfolio ? shownPortfolio->getidx(item, scenario) : -1;
    return item->index;
}

namedclass* QZScatter::ItemAt(int position, const std::vector<int>& ranking) {
    if (settings.portfolio)
        return shownPortfolio ? shownPortfolio->getitem(position, scenario) : nullptr;
    // A position is a rank, not an index: with the ranking {2, 0, 1}, position 0 is alternative 2.
    // Past the end the result is null, which ends the callers' loops.
    if (position >= static_cast<int>(ranking.size())) return nullptr;
    return analysisShown->a(ranking[position]);
}

std::pair<double, double> QZScatter::ItemValues(namedclass* item) {
    // The scenario must exist here; a portfolio picture gets as far as plotting only after
    // TakePortfolio has succeeded.
    if (settings.portfolio) return {scenario->totalCost(item), scenario->benefit(item)};
    auto* x = static_cast<alter*>(item);
    return {x->getlev(settings.horizontal), x->getlev(settings.vertical)};
}

bool QZScatter::Included(namedclass* item) {
    const int k = ItemIndex(item);
    return shownPortfolio && k >= 0 && k < shownPortfolio->flags.GetItemsInContainer() &&
           shownPortfolio->flags.i(k) > 0;
}

void QZScatter::UpdateLabelFlags(const std::vector<int>& ranking) {
    // A changed item count makes the old slots meaningless, so the flags start again with the
    // first items in drawing order. The initial flagCount of -1 forces this on the first build.
    if (flagCount != itemCount) {
        labelFlags.assign(std::max(itemCount, 0), 0);
        for (int p = 0; p < settings.labelled && p < itemCount; ++p) {
            // A portfolio position is already a slot, while an alternative's rank must first be
            // turned into its index.
            const int k = settings.portfolio ? p : p < static_cast<int>(ranking.size()) ? ranking[p] : -1;
            if (k >= 0 && k < itemCount) labelFlags[k] = 1;
        }
        flagCount = itemCount;
        return;
    }
    // With the count unchanged, the user's own choice stays and only the surplus goes, counted in
    // slot order: with labelled at 2, the flags 1, 0, 1, 1 become 1, 0, 1, 0.
    int kept = 0;
    for (std::uint8_t& flag : labelFlags)
        if (flag && ++kept > settings.labelled) flag = 0;
}

// ---- the scatter picture ----

void QZScatter::BuildScatterPicture() {
    analysis& a = *analysisShown;
    bool budgets = true;
    // Taken before anything reads shownPortfolio or itemCount, as the portfolio may have been
    // replaced since the last build.
    if (settings.portfolio) budgets = TakePortfolio();
    else itemCount = a.numalts();
    const std::u16string caption =
        settings.portfolio
            ? base::format(u"Scatter Diagram for %s %s", scenario ? scenario->name() : u"",
                           a.word(vocab::scenario).c_str())
            : base::format(u"Scatter Diagram for %s %s", ViewPrefSet() ? ViewPrefSet()->name() : u"",
                           a.word(vocab::prefset).c_str());
    AddTextLabel(50, 30, 25, caption);
    if (settings.portfolio && !budgets) {
        // Without a budget there is no cost axis to plot the items on.
        AddTextLabel(kScatterLeft, 200, 20, u"No budgets defined");
        AlignPictureLeft();
        return;
    }
    // The order matters, since labelled is limited by the corrected shown: with 6 items, shown 10
    // and labelled 8 both become 6.
    settings.shown = std::clamp(settings.shown, 0, std::max(itemCount, 0));
    settings.labelled = std::min(settings.labelled, settings.shown);
    std::vector<int> ranking;
    if (!settings.portfolio)
        ranking = RankAlternatives(a, a.g(0), IDC_SORT_VALUE, IDC_SORT_DESCENDING).order;

    // The limits start reversed so that the first portfolio item sets both ends. Alternatives
    // start from the members' ranges, which are only ever widened: a range of 0 to 10 with a level
    // of 12 becomes 0 to 12, and the point stays inside the frame.
    double xMin = 1e99, xMax = -1e99, yMin = 1e99, yMax = -1e99;
    if (!settings.portfolio) {
        xMin = RangeLow(settings.horizontal), xMax = RangeHigh(settings.horizontal);
        yMin = RangeLow(settings.vertical), yMax = RangeHigh(settings.vertical);
    }
    for (int i = 0; i < settings.shown; ++i) {
        namedclass* item = ItemAt(i, ranking);
        if (!item) break;
        const auto [x, y] = ItemValues(item);
        xMin = std::min(xMin, x), xMax = std::max(xMax, x);
        yMin = std::min(yMin, y), yMax = std::max(yMax, y);
    }
    DrawScatterAxes(xMin, xMax, yMin, yMax);
    if (settings.utilityLines > 0 && !settings.portfolio) AddCurves();
    // Must run before DrawPoints, which reads the flags, and with the same ranking that ItemAt
    // uses there.
    UpdateLabelFlags(ranking);
    DrawPoints(ranking, xMin, xMax, yMin, yMax);
    DrawLegend();
    AlignPictureLeft();
}

void QZScatter::DrawScatterAxes(double xMin, double xMax, double yMin, double yMax) {
    member* h = settings.horizontal;
    member* v = settings.vertical;
    AddAlignedLabel(140, kScatterTop, 15, ScatterStrFor(v, yMax), 2);
    AddAlignedLabel(140, 380, 15, ScatterStrFor(v, yMin), 2);
    AddTextLabel(kScatterLeft, 401, 15, ScatterStrFor(h, xMin));
    AddAlignedLabel(kScatterRight, 401, 15, ScatterStrFor(h, xMax), 2);
    AddHollowFrame(*this, kScatterLeft, kScatterTop, kScatterRight, kScatterBottom);
    AddAlignedLabel(130, 237, 17, v ? v->name() : u"", 2, v);
    AddAlignedLabel(130, 267, 17, u"(" + (v ? v->units : std::u16string()) + u")", 2);
    // A portfolio's x values are sums over its items' costs as the scenario totals them, so the
    // axis takes that title and only the units come from the budget's member.
    const std::u16string hName = settings.portfolio ? u"Total Cost" : (h ? h->name() : u"");
    AddAlignedLabel(375, 425, 17,
                    base::format(u"%s (%s)", hName.c_str(), h ? h->units.c_str() : u""), 6, h);
}

void QZScatter::DrawPoints(const std::vector<int>& ranking, double xMin, double xMax,
                           double yMin, double yMax) {
    int labelledDrawn = 0;
    // Names of points near one another would be written over each other: a name goes down a
    // line at a time until it clears the names already written.
    std::vector<pxg::TLabel*> names;
    auto clear = [&](pxg::TLabel& label) {
        // The label's sides are read below, so its corners must be calculated for this port first.
        label.CalcCorner(space.get(), port.get());
        // Puts each pair of sides in ascending order, so the overlap test works whichever side has
        // the larger coordinate.
        auto span = [](int32_t a, int32_t b) { return std::pair(std::min(a, b), std::max(a, b)); };
        auto meets = [&](const pxg::TLabel* other) {
            const auto [x0, x1] = span(label.Left(), label.Right());
            const auto [y0, y1] = span(label.Top(), label.Bottom());
            const auto [u0, u1] = span(other->Left(), other->Right());
            const auto [v0, v1] = span(other->Top(), other->Bottom());
            // The comparisons are strict, so labels that only touch do not meet: 10 to 30 and 30
            // to 50 leave both where they are.
            return std::max(x0, u0) < std::min(x1, u1) && std::max(y0, v0) < std::min(y1, v1);
        };
        // One step is the label's own height, and at least 1 so that a label without height still
        // moves.
        const pxg::TGPoint step(0, std::max(1, std::abs(label.Bottom() - label.Top())));
        // Every step is tested against all the names placed so far, because moving clear of one
        // can run into another. After 100 steps the label stays where it is.
        for (int tries = 0; tries < 100 && std::any_of(names.begin(), names.end(), meets); ++tries)
            label.Offset(&step);
        names.push_back(&label);
    };
    for (int i = 0; i < settings.shown; ++i) {
        namedclass* item = ItemAt(i, ranking);
        if (!item) break;
        const auto [x, y] = ItemValues(item);
        const double px = rangepct(x, xMin, xMax), py = rangepct(y, yMin, yMax);
        if (Outside(px) || Outside(py)) break;
        int r = 5;
        if (settings.sizeBubbles && settings.bubble) {
            const double u = settings.bubble->u(item, nullptr, nullptr);
            // The root makes the circle's area, not its radius, follow the utility: 1 gives radius
            // 50 and 0.25 gives 25. Zero, negative and non-finite utilities end at the smallest
            // radius, 2.
            const double root = u > 0 && std::isfinite(u) ? std::sqrt(2500 * u) : 0;
            // The root is capped before the cast because a double too large for int has no defined
            // conversion.
            r = std::clamp(static_cast<int>(std::min(root, 1e6)), 2, 50);
        }
        // In the middle of both axes X is 150 + 225 = 375 and Y is 400 - 162 = 238, as PlotAt
        // drops the half of 162.5.
        const int X = PlotAt(kScatterLeft, kScatterWidth, px),
                  Y = PlotAt(kScatterBottom, kScatterHeight, py);
        const int k = ItemIndex(item);
        const bool labelled = k >= 0 && k < static_cast<int>(labelFlags.size()) && labelFlags[k];
        std::u16string colour;
        // In a portfolio the colour tells whether the item is included, so labelling does not
        // change it; alternatives are coloured by their turn among the labelled ones.
        if (settings.portfolio)
            colour = Included(item) ? u"Unlabeled" : u"Label 2";
        else
            colour = labelled ? LabelItem(labelledDrawn) : u"Unlabeled";
        // An unlabelled marker carries its item, so hovering shows the name and a click adds the
        // label.
        if (!labelled) {
            AddMarker(X, Y, r, colour, item);
            continue;
        }
        ++labelledDrawn;
        const std::u16string name =
            settings.portfolio ? scenario->identName(item) : item->name();
        pxg::TLabel* label = AddTextLabel(X + r, Y - 15, 20, name, item);
        // Coloured first: a new pen asks for the label to be measured again.
        SetLineColorByName(label, colour);
        clear(*label);
        // No item here: the name is already written, so the marker needs no hover text, and the
        // label carries the item for the click that removes it.
        AddMarker(X, Y, r, colour, nullptr);
    }
}

void QZScatter::DrawLegend() {
    analysis& a = *analysisShown;
    int y = 500;
    if (settings.sizeBubbles && settings.bubble) {
        AddTextLabel(kScatterLeft, y - 10, 20,
                     base::format(u"Circle area indicates %s for %s",
                                  a.word(vocab::utility).c_str(), settings.bubble->longname()));
        // Moves the rest of the legend below the line about circle area, from 500 to 550.
        y += 50;
    }
    if (!settings.portfolio) {
        AddPrefSetCaption(y, kScatterLeft);
        return;
    }
    AddMarker(kScatterLeft, y, 5, u"Unlabeled", nullptr);
    AddTextLabel(165, y - 10, 20, u"Included in current portfolio");
    AddMarker(kScatterLeft, y + 30, 5, u"Label 2", nullptr);
    AddTextLabel(165, y + 20, 20, u"Not included in current portfolio");
}

void QZScatter::AddMarker(int x, int y, int radius, std::u16string_view colourItem,
                          namedclass* model) {
    pxg::TGraphic* marker = nullptr;
    if (settings.sizeBubbles)
        marker = pxg::makeellipse(x - radius, y - radius, x + radius, y + radius, 0, model);
    else
        marker = pxg::makerect(x - radius, y - radius, x + radius, y + radius, 0, model);
    marker->varyPenStyle = false;
    marker->varyBrushPattern = false;
    SetFillColorByName(marker, colourItem);
    picture->Add(marker);
    if (model) hotSet->Add(marker);
}

// ---- utility curves ----

void QZScatter::AddCurves() {
    UtilityCurves curves(kScatterCurves, *analysisShown, settings.horizontal, settings.vertical);
    // Measure fills curveWeights, which AddPieceCurve reads for each pair of pieces; when it
    // fails, no curve is drawn.
    if (!curves.Measure(curveWeights)) return;
    curves.AddCurves(*this, curveWeights, settings.utilityLines, -1e99, settings.labelLines,
                     [this](int a, int b, double v, int) { AddPieceCurve(a, b, v); });
}

void QZScatter::AddPieceCurve(int a, int b, double v) {
    // The helper is made afresh for each piece, so what was measured reaches it only through
    // curveWeights, which AddCurves must have filled.
    UtilityCurves curves(kScatterCurves, *analysisShown, settings.horizontal, settings.vertical);
    curves.Draw(*this, curves.PiecePair(curveWeights, a, b, v), v, 0, settings.utilityLines, true,
                settings.labelLines);
}

// ---- hover and clicks ----

void QZScatter::OnHoverObject(const pxg::TGPoint& point, pxg::TGraphic* graphic) {
    // Moves within the same graphic change nothing, which spares a redraw at each one.
    if (graphic == lastHovered) return;
    // The overlay is emptied even when nothing is under the pointer, and that is how an old hover
    // text disappears.
    overlay->FreeAll();
    auto* item = graphic ? static_cast<namedclass*>(graphic->modelObject) : nullptr;
    if (item) {
        std::u16string text;
        std::u16string colour = u"Floating text";
        if (settings.frontier) {
            const int k = item->index;
            // An index without a stored ratio is shown as 0.
            const double ratio = k >= 0 && k < static_cast<int>(ratios.size()) ? ratios[k] : 0;
            text = base::format(u"%s (%g)", item->name(), ratio);
        } else if (settings.portfolio) {
            text = scenario ? scenario->identName(item) : item->name();
            colour = Included(item) ? u"Unlabeled" : u"Label 2";
        } else {
            text = item->name();
        }
        pxg::TLabel* label = AddTextLabel(point.x + 5, point.y - 15, 20, text, nullptr, overlay.get());
        SetLineColorByName(label, colour);
    }
    lastHovered = graphic;
    if (settings.frontier) ShowFrontierStatus(item && item->isA() == cid::alter ? static_cast<alter*>(item) : nullptr, true);
    Invalidate(true);
}

void QZScatter::OnLButtonDown(unsigned, CPoint point) {
    CClientDC dc(this);
    // Prepares the mapping that DPtoLP needs; the graphics are stored in logical coordinates, so
    // the click must be converted before the hit test.
    OnPrepareDC(&dc);
    CPoint logical = point;
    dc.DPtoLP(&logical);
    const pxg::TGPoint p(logical.x, logical.y);
    ClickAt(p);
    // The port must not keep a pointer to dc, which is destroyed when this method returns.
    port->dc = nullptr;
}

void QZScatter::ClickAt(const pxg::TGPoint& p) {
    // Markers of unlabelled items are tried first, so where such a marker lies under a name, the
    // click adds a label and does not remove one.
    pxg::TGraphic* hot = hotSet->ThatContains(&p, port.get());
    if (hot && hot->modelObject) {
        auto* item = static_cast<namedclass*>(hot->modelObject);
        const int k = ItemIndex(item);
        if (k < 0 || k >= static_cast<int>(labelFlags.size())) return;
        labelFlags[k] = 1;
        const int set = static_cast<int>(std::count(labelFlags.begin(), labelFlags.end(), 1));
        // Raised to the number of flags set, or UpdateLabelFlags would drop a label in the
        // rebuild: with labelled at 2 and a third flag set, it becomes 3.
        settings.labelled = std::max(settings.labelled, set);
        // Frees the marker that hot points to; item is a model object and can still be used below.
        BuildPicture();
        // Comes after the build, which clears statusLabel.
        if (settings.frontier && item->isA() == cid::alter)
            ShowFrontierStatus(static_cast<alter*>(item), false);
        Invalidate(true);
        return;
    }
    pxg::TGraphic* found = picture->ThatContains(&p, port.get());
    auto* label = dynamic_cast<pxg::TLabel*>(found);
    auto* item = label ? static_cast<namedclass*>(label->modelObject) : nullptr;
    // Labels for anything else, such as captions and axis names, are not removed by a click.
    if (!item || (item->isA() != cid::alter && item->isA() != cid::variant)) return;
    const int k = ItemIndex(item);
    if (k < 0 || k >= static_cast<int>(labelFlags.size())) return;
    // settings.labelled is left as it is: while the item count stays the same, the rebuild only
    // takes flags away, so this name does not come back.
    labelFlags[k] = 0;
    BuildPicture();
    Invalidate(true);
}
