// The tradeoff summary graph: the tradeoff walk, the layout of the rows, the circles and the
// legend, and its options dialog.
#include "app/assess/BubbleDiagram.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/resources/AssessDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ImpliedTradeoffs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TGEllipse.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/doublearray.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CButton.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CListBox.h"
#include "platform/core/Cursors.h"

// ---- the options dialog ----

BubbleDlg::BubbleDlg(CWnd* parentWnd, BubbleOptions start)
    : QZDlg(kTemplate, parentWnd), options(start) {
    // A dialog opened without a starting measure falls back to the analysis's current one. With no
    // analysis loaded the start stays null, which is why OnInitDialog tests it before selecting a
    // row.
    if (!options.start && theAnalysis) options.start = theAnalysis->curmeas();
}

bool BubbleDlg::OnInitDialog() {
    if (auto* list = GetDlgItemAs<CListBox>(IDC_TRADEOFF_SUMMARY_START)) {
        for (int i = 0; i < theAnalysis->nummeas(); ++i)
            list->AddString(theAnalysis->m(i)->name());
        // The rows are added in measure order, so the measure's index serves as its row number.
        if (options.start) list->SetCurSel(options.start->index);
    }
    CheckDlgButton(IDC_TRADEOFF_SUMMARY_OPTIMIZE, options.optimize);
    // A mode other than 0 or 2 shows as "by goal", so one radio button is checked whatever value
    // comes in.
    const int radio = options.colorMode == 0   ? IDC_TRADEOFF_SUMMARY_NO_COLOR
                      : options.colorMode == 2 ? IDC_TRADEOFF_SUMMARY_BY_MUF
                                               : IDC_TRADEOFF_SUMMARY_BY_GOAL;
    CheckDlgButton(radio, BST_CHECKED);
    return QZDlg::OnInitDialog();
}

void BubbleDlg::OnOK() {
    options.optimize = IsDlgButtonChecked(IDC_TRADEOFF_SUMMARY_OPTIMIZE) == BST_CHECKED;
    options.colorMode = IsDlgButtonChecked(IDC_TRADEOFF_SUMMARY_BY_GOAL) == BST_CHECKED  ? 1
                        : IsDlgButtonChecked(IDC_TRADEOFF_SUMMARY_BY_MUF) == BST_CHECKED ? 2
                                                                                         : 0;
    // With no row selected, or a name the analysis does not know, the earlier start stays as it
    // was. The measure is found by its text, not by its row number.
    if (auto* list = GetDlgItemAs<CListBox>(IDC_TRADEOFF_SUMMARY_START);
        list && list->GetCurSel() >= 0) {
        const int index = theAnalysis->measures.getstrindex(list->GetText(list->GetCurSel()).c_str());
        if (index >= 0) options.start = theAnalysis->m(index);
    }
    QZDlg::OnOK();
}

// ---- the graph ----

BubbleDiagram::BubbleDiagram() {
    viewId = kTemplate;
    optionsDialogId = BubbleDlg::kTemplate;
}

BubbleDiagram::~BubbleDiagram() = default;

// Takes the choices over from the main frame's pending dialog if that is a BubbleDlg. Otherwise
// the view keeps the options it has, and the result is true either way.
bool BubbleDiagram::ApplyOptions() {
    if (auto* d = theMainFrame ? dynamic_cast<BubbleDlg*>(theMainFrame->nextViewDialog) : nullptr)
        options = d->options;
    return true;
}

CDialog* BubbleDiagram::CreateOptionsDialog() {
    return new BubbleDlg(theMainFrame, options);
}

void BubbleDiagram::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    shown.Add(options.start);
}

void BubbleDiagram::OnObjectDeleted(namedclass* object) {
    elements.clear(); // the circles name the measures of the last build
    CMavQZNView::OnObjectDeleted(object);
}

// The options must be taken over before BuildPicture, which draws nothing without a starting
// measure. Sizing comes last because it needs the finished picture.
void BubbleDiagram::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    ApplyOptions();
    CWaitCursor wait;
    title = u"Tradeoff Summary Graph";
    BuildPicture();
    SizeToPicture();
}

int BubbleDiagram::RadiusOf(double weight) {
    // The area is kAreaFactor times the weight: 0.25 gives sqrt(46750 * 0.25 / 3.14), cut to 61,
    // and a weight of 1 gives 122, twice the radius for four times the weight. Negative weights
    // count as 0, which keeps the root defined.
    return static_cast<int>(std::sqrt(kAreaFactor * std::max(0.0, weight) / 3.14));
}

// Lends the analysis a set of work tables, lets cntchn fill them from the starting measure, then
// turns them into rows of measure indices. Both the set and options.start must exist; BuildPicture
// checks this before calling.
std::vector<std::vector<int>> BubbleDiagram::WalkLevels(std::vector<int>& parent) {
    tradeset* set = ViewPrefSet();
    analysis& a = *theAnalysis;
    const int n = a.nummeas();
    // The walk's work tables live in the analysis while it runs.
    auto visited = std::make_unique<qzint>(), count = std::make_unique<qzint>(),
         parents = std::make_unique<qzint>(), height = std::make_unique<qzint>();
    auto matrix = std::make_unique<intarray>();
    // Each measure begins unvisited and with parent -1, the value that later means "not reached
    // from another measure".
    for (int i = 0; i < n; ++i) {
        visited->add(0);
        parents->add(-1);
        height->add(0);
    }
    a.chainvisited = visited.get();
    a.chaincount = count.get();
    a.chainparent = parents.get();
    a.chainheight = height.get();
    a.chainmatrix = matrix.get();
    a.chaindepth = 0;
    a.chainmaxdepth = 0;
    {
        // The walk follows the tradeoffs the weights imply as well.
        ImpliedTradeoffs walked(*set);
        set->cntchn(options.start);
    }
    // The tables are freed when this method returns, so the analysis must not keep their
    // addresses. The code below goes on reading them through its own pointers.
    a.chainvisited = a.chaincount = a.chainparent = a.chainheight = nullptr;
    a.chainmatrix = nullptr;
    // Row 0 is the start itself, so the matrix is read from row 1. Empty rows are dropped, so
    // every level handed to Layout holds at least one measure.
    std::vector<std::vector<int>> levels{{options.start->index}};
    for (int row = 1; row < matrix->GetItemsInContainer(); ++row) {
        std::vector<int> level;
        for (int c = 0; c < count->i(row); ++c)
            level.push_back(matrix->i(row, c));
        if (!level.empty()) levels.push_back(level);
    }
    parent.assign(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i)
        parent[static_cast<std::size_t>(i)] = parents->i(i);
    // Siblings by descending weight; families in the order of their parents above.
    for (std::size_t l = 1; l < levels.size(); ++l) {
        // Rows are sorted from the top down, so the row above is already in its final order. With
        // 3, 5 above, child 7 of 5 and children 2 (weight 0.1) and 9 (weight 0.2) of 3 come out as
        // 9, 2, 7.
        const std::vector<int>& above = levels[l - 1];
        // A parent that is not in the row above gets the end position, so its children sort last.
        // The stable sort leaves equal weights in the order of the walk.
        auto placeOf = [&](int m) {
            return std::find(above.begin(), above.end(), parent[static_cast<std::size_t>(m)]) -
                   above.begin();
        };
        std::stable_sort(levels[l].begin(), levels[l].end(), [&](int m1, int m2) {
            if (placeOf(m1) != placeOf(m2)) return placeOf(m1) < placeOf(m2);
            return a.m(m1)->overallweight > a.m(m2)->overallweight;
        });
    }
    return levels;
}

// Works out a centre for each measure, then fills elements from them. The levels are changed in
// place when a leaf is moved; parent is not, so a moved circle still joins the measure it was
// reached from.
void BubbleDiagram::Layout(std::vector<std::vector<int>>& levels, const std::vector<int>& parent) {
    analysis& a = *theAnalysis;
    std::vector<int> halfLabel(static_cast<std::size_t>(a.nummeas()), 0);
    for (const auto& level : levels)
        for (int m : level) {
            // The label goes into the auxiliary picture, not the shown one, because it is built
            // just to be measured. A short name can give a negative value (20 / 2 - 15 = -5),
            // which the maximum with 0 below discards.
            labelarr one;
            one.Add(AddTextLabel(0, 0, 20, a.m(m)->name(), nullptr, auxiliary.get()));
            halfLabel[static_cast<std::size_t>(m)] = one.CalcCorners(space.get(), port.get()) / 2 - 15;
        }
    std::vector<int> cx(halfLabel.size()), cy(halfLabel.size());
    auto isLeaf = [&](int m) {
        return std::find(parent.begin(), parent.end(), m) == parent.end();
    };
    // Moving a leaf changes the positions in two rows, so the whole layout starts again from the
    // top. Each move takes a leaf two rows up, so the passes come to an end.
    bool restart = true;
    while (restart) {
        restart = false;
        int y = 30;
        for (std::size_t l = 0; l < levels.size() && !restart; ++l) {
            int extent = 0;
            for (int m : levels[l])
                extent = std::max({extent, RadiusOf(a.m(m)->overallweight), halfLabel[static_cast<std::size_t>(m)]});
            int x = kGap;
            for (std::size_t k = 0; k < levels[l].size(); ++k) {
                const int m = levels[l][k];
                const int r = RadiusOf(a.m(m)->overallweight);
                // x is the left edge of the circle. With radii 61 and 30 the first centre is at 50
                // + 61 = 111, x becomes 222, and the second centre is at 252.
                cx[static_cast<std::size_t>(m)] = x + r;
                cy[static_cast<std::size_t>(m)] = y + extent;
                x += kGap + 2 * r;
                // A leaf that overflows the row moves up two rows when it fits there.
                if (options.optimize && x > kWidthLimit && isLeaf(m) && l >= 2 && k > 0 &&
                    cx[static_cast<std::size_t>(levels[l - 2].back())] <
                        cx[static_cast<std::size_t>(levels[l][k - 1])]) {
                    // The move needs the last circle two rows up to have its centre left of this
                    // one's left neighbour; both were placed earlier in this pass. Because k is
                    // above 0, the row keeps at least one measure, so back() is valid on later
                    // passes. The erase upsets the running index, hence the break.
                    levels[l].erase(levels[l].begin() + static_cast<std::ptrdiff_t>(k));
                    levels[l - 2].push_back(m);
                    restart = true;
                    break;
                }
            }
            // Rows of small circles still get 40 units plus the gap: an extent of 10 steps down
            // 55, an extent of 61 steps down 137.
            y += kRowGap + 2 * std::max(20, extent);
        }
    }
    elements.clear();
    for (const auto& level : levels)
        for (int m : level) {
            TradeGraph e;
            e.meas = a.m(m);
            e.x = cx[static_cast<std::size_t>(m)];
            e.y = cy[static_cast<std::size_t>(m)];
            e.radius = RadiusOf(e.meas->overallweight);
            // A measure without a parent takes its own centre as the parent's, so its joining line
            // has no length.
            const int p = parent[static_cast<std::size_t>(m)];
            e.parentX = p >= 0 ? cx[static_cast<std::size_t>(p)] : e.x;
            e.parentY = p >= 0 ? cy[static_cast<std::size_t>(p)] : e.y;
            // At this limit the radius is just 10, so the smallest circles carry no number.
            e.hasLabel = e.meas->overallweight > 0.007;
            if (e.hasLabel) {
                // The format pads to four characters, so 0.052 gives " 5.2"; the leading blank is
                // cut so that the number centres properly.
                std::u16string text = base::format(u"%4.1f", 100 * e.meas->overallweight);
                e.label = text.substr(text.find_first_not_of(u' '));
            }
            elements.push_back(e);
        }
}

// Without a set or a start the picture stays empty. Otherwise the order matters: weights, walk,
// layout, circles, legend, and then the notes, which are placed from the bottom of all that.
void BubbleDiagram::BuildPicture() {
    FreePictures();
    tradeset* set = ViewPrefSet();
    if (!set || !options.start) return;
    // The weights must be current before the walk and the layout, which sort and size by
    // overallweight.
    set->calcws();
    if (frameWindow) frameWindow->SetWindowText(base::format(u"Tradeoff Graph: %s", set->name()));
    std::vector<int> parent;
    std::vector<std::vector<int>> levels = WalkLevels(parent);
    Layout(levels, parent);
    DrawElements();
    if (options.colorMode != 0) DrawLegend();
    // The legend may have lengthened the picture, so its bounds are found again. The note takes
    // its height as the second argument, the caption as the first.
    picture->FindBounds();
    const int bottom = picture->Bottom();
    AddInteractionNote(50, bottom + 50);
    AddPrefSetCaption(bottom + 125, 50);
}

void BubbleDiagram::DrawElements() {
    // All the lines are added before any circle, so the circles lie over the line ends.
    for (const TradeGraph& e : elements)
        picture->Add(new pxg::TLine(e.parentX, e.parentY, e.x, e.y));
    tradeset* set = ViewPrefSet();
    for (const TradeGraph& e : elements) {
        auto* circle = new pxg::TGEllipse(e.x - e.radius, e.y - e.radius, e.x + e.radius, e.y + e.radius);
        circle->modelObject = e.meas;
        // The number stays 7 when colouring is off. A measure with no parent goal, or with no MUF
        // goal in this set, gets 0.
        int number = 7;
        if (options.colorMode == 1) number = e.meas->parent ? e.meas->parent->index : 0;
        if (options.colorMode == 2) {
            muf* holder = e.meas->mufin(set);
            number = holder && holder->mgoal ? holder->mgoal->index : 0;
        }
        circle->SetColorNum(number, 0, options.colorMode == 0 ? 0 : 1, monochrome, theAnalysis->numgoals());
        picture->Add(circle);
        if (e.hasLabel) AddAlignedLabel(e.x, e.y - 10, 20, e.label, 6);
        AddAlignedLabel(e.x, e.y + e.radius, 20, e.meas->name(), 6, e.meas);
    }
}

void BubbleDiagram::DrawLegend() {
    tradeset* set = ViewPrefSet();
    picture->FindBounds();
    const int top = picture->Bottom();
    AddTextLabel(50, top + 30, 25,
                 base::format(u"%ss for %ss",
                              options.colorMode == 1 ? theAnalysis->word(vocab::goal) : u"MUF",
                              theAnalysis->word(vocab::measure)));
    // The heading has just been added below the graph, so the bottom is measured again before the
    // boxes are placed under it.
    picture->FindBounds();
    const int b = picture->Bottom();
    std::vector<goal*> shown;
    // By goal, every goal is listed; by MUF, just those for which the set has a MUF.
    for (int i = 0; i < theAnalysis->numgoals(); ++i)
        if (options.colorMode == 1 || theAnalysis->g(i)->muffor(set)) shown.push_back(theAnalysis->g(i));
    int x = 50;
    for (int column = 0; column < 3; ++column) {
        labelarr names;
        int row = 0;
        // Goals run across the three columns: with five, the first column holds 0 and 3, the
        // second 1 and 4, the third 2.
        for (std::size_t i = static_cast<std::size_t>(column); i < shown.size(); i += 3, ++row) {
            const int top2 = b + (row + 1) * 25 + 15;
            auto* box = pxg::makerect(x, top2, x + 20, b + (row + 2) * 25 + 5, 0, nullptr);
            // The index and the other arguments match those DrawElements uses in the coloured
            // modes, so a box has the colour of its goal's circles.
            box->SetColorNum(shown[i]->index, 0, 1, monochrome, theAnalysis->numgoals());
            picture->Add(box);
            names.Add(AddTextLabel(x + 30, top2 - 5, 20, shown[i]->name(), shown[i]));
        }
        // The next column starts 30 past the names of this one, so long names push it right.
        if (row > 0) x = names.CalcCorners(space.get(), port.get()) + 30;
    }
}
