// The single tradeoff view and the tradeoffs by one measure.
#include "app/assess/TradeViews.h"

#include <vector>

#include "app/assess/TradeReview.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TGPoint.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/member.h"
#include "model/core/qzint.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Cursors.h"

namespace {

// Shows tradeoffs without assessing them, in two views. TradeView takes two picked members from
// theAnalysis->assessstate and theUserChoice, which must be set before it opens; FindTradeoff
// checks them and gets a copy of the stored tradeoff or a computed one, which BuildPicture draws.
// Its update command repeats this for a new pair and keeps the old tradeoff if that fails.
// TrdByOne computes the tradeoff of one chosen measure against each other measure, as a picture or
// as text lines, both in the order Others gives. Each view frees the trades it obtains.
std::u16string TradeNameAndUnits(member* m) {
    const char16_t* units = m ? m->getunits() : nullptr;
    return base::format(u"%s (%s)", m ? m->name() : u"", std::u16string(units ? units : u""));
}

} // namespace

// ---- TradeView ----

TradeView::TradeView() {
    viewId = kTemplate;
    optionsDialogId = IDD_GET2;
}

TradeView::~TradeView() = default;

const CommandMap& TradeView::GetCommandMap() const {
    using M = CommandMap;
    static const M map(CMavQZNView::GetCommandMap(),
                       {
                           M::On(ID_UPDATE_WINDOW, &TradeView::OnUpdateWindow),
                           M::OnUpdate(ID_UPDATE_WINDOW, &TradeView::OnUpdateAlwaysOn),
                       });
    return map;
}

bool TradeView::PickedMembers(member*& first, member*& second) {
    // Both picks are member indices passed through shared state; either lookup may give null, and
    // then the pair is refused.
    first = theAnalysis->mem(theAnalysis->assessstate);
    second = theAnalysis->mem(theUserChoice);
    return first && second;
}

bool TradeView::FindTradeoff(member* first, member* second) {
    if (!first || !second) return false;
    // One member twice has no tradeoff with itself.
    if (first == second) {
        ShowError(u"Only one measure selected");
        return false;
    }
    // Once a set has been recorded, later picks in this window stay with it, even if the analysis
    // has another current set by then.
    tradeset* within = set ? set : theAnalysis->curtrades();
    // Tested both ways round, since either pick may be the goal that has the other below it.
    if (first->isunder(second, false, within) || second->isunder(first, false, within)) {
        ShowError(u"Can't compute tradeoff");
        return false;
    }
    if (!first->mufin(within) || !second->mufin(within)) {
        ShowError(u"Goals must have a MUF to compute tradeoff");
        return false;
    }
    within->calcws();
    within->collecttrades(false);
    // Recorded only after the checks, so a refused pair leaves the view's set as it was.
    set = within;
    if (trade* stored = within->findtrade(first, second)) {
        // The stored tradeoff stays with its set. The view takes a duplicate that it may rename
        // below and delete later.
        shown.reset(stored->dup());
        assessed = true;
    } else {
        shown.reset(within->calctrade(first, second));
        // Makes BuildPicture add the line saying that the tradeoff was computed.
        assessed = false;
    }
    if (shown) shown->setname(nullptr);
    // The calculation may give no tradeoff; that counts as failure although the checks passed.
    return shown != nullptr;
}

void TradeView::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    member* first = nullptr;
    member* second = nullptr;
    if (!PickedMembers(first, second) || !FindTradeoff(first, second)) {
        // Posted, so this call finishes before the window goes. No title or picture is made,
        // because shown may be null.
        if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
        return;
    }
    title = base::format(u"Tradeoff: %s", shown->name());
    BuildPicture();
    SizeToPicture();
}

void TradeView::OnUpdateWindow() {
    // Any other result leaves the window as it is, before the picks are read.
    if (theMainFrame->SelectTwoMeasures(&theAnalysis->members, true) != 1) return;
    member* first = nullptr;
    member* second = nullptr;
    if (!PickedMembers(first, second)) return;
    // FindTradeoff can overwrite shown and assessed and still fail: when the calculation gives
    // nothing, shown is empty and assessed is false. Both are therefore saved and put back.
    std::unique_ptr<trade> old = std::move(shown);
    const bool wasAssessed = assessed;
    if (!FindTradeoff(first, second)) {
        shown = std::move(old); // the old picture stays
        assessed = wasAssessed;
        return;
    }
    title = base::format(u"Tradeoff: %s", shown->name());
    if (frameWindow) frameWindow->SetWindowText(title);
    Rebuild();
}

void TradeView::ListShownObjects(ShownObjects& list) {
    CMavQZNView::ListShownObjects(list);
    list.Add(set);
    if (shown) list.AddMembersOf(*shown);
}

void TradeView::OnObjectDeleted(namedclass* object) {
    // The copy names what was deleted: it goes before the window does.
    shown.reset();
    CMavQZNView::OnObjectDeleted(object);
}

void TradeView::BuildPicture() {
    FreePictures();
    if (!shown || !set) return;
    rebuild = false;
    // The axis range is needed only while drawing, so it is a local copy, unlike in TradeReview,
    // which keeps it to convert levels and coordinates later.
    trade range(*shown);
    shown->optrng(&range);
    const int x0 = DrawTradeoffFrame(shown.get(), 1, &range);
    DrawTradeoffCurves(x0, shown.get(), &range);
    // Either point may hold the lower level, so the ends are sorted before the points are placed.
    const double xLow = std::min(range.levA1, range.levB1),
                 xHigh = std::max(range.levA1, range.levB1);
    const double yLow = std::min(range.levA2, range.levB2),
                 yHigh = std::max(range.levA2, range.levB2);
    // The call returns an object the caller must free. Nothing here uses it afterwards, so it is
    // deleted at once.
    delete PlotTradeoffPoint(x0, xLow, xHigh, yLow, yHigh, shown->levA1, shown->levA2, u"A", 11);
    delete PlotTradeoffPoint(x0, xLow, xHigh, yLow, yHigh, shown->levB1, shown->levB2, u"B", 1);
    // The review window's own text functions are used, so both windows word the ratio and the
    // representatives alike.
    AddAlignedLabel(375, 555, 20, TradeReview::RatioText(shown.get()), 6);
    AddAlignedLabel(375, 580, 16, TradeReview::RepresentativeText(shown.get()), 6);
    if (!assessed) AddAlignedLabel(375, 600, 16, u"Tradeoff computed by Corvane", 6);
    AddPrefSetCaption(625, 250);
    DrawLabelList(625, 250, shown.get());
    AlignPictureLeft();
}

// ---- TrdByOne ----

TrdByOne::TrdByOne() {
    viewId = kTemplate;
    textOutput = true;
    sortKind = SORT_KIND_MEASURES;
    // The starting order is by name, ascending; Others passes both settings to the sort.
    sortKey1 = IDC_SORT_NAME;
    sortDir1 = IDC_SORT_ASCENDING;
}

TrdByOne::~TrdByOne() = default;

void TrdByOne::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    const int picked = theAnalysis->assessstate;
    // An index outside the list falls back to the current measure: with 5 measures, both -1 and 5
    // do so.
    chosen = picked >= 0 && picked < theAnalysis->nummeas() ? theAnalysis->m(picked)
                                                            : theAnalysis->curmeas();
    if (tradeset* set = ViewPrefSet()) set->calcws();
    CWaitCursor wait;
    BuildPicture();
    title = MakeTitle();
    SizeToPicture();
}

void TrdByOne::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    shown.Add(chosen);
}

std::u16string TrdByOne::MakeTitle() {
    return base::format(u"Tradeoffs computed against %s", chosen ? chosen->longname() : u"");
}

std::vector<measure*> TrdByOne::Others() {
    std::vector<measure*> out;
    // The sort returns a list of measure indices that must be deleted here. With the order 2, 0, 1
    // and measure 0 chosen, the result is measures 2 and 1; a null list gives an empty result.
    qzint* order = setsort(theAnalysis, nullptr, sortlist::measures, sortKey1, sortDir1);
    for (int i = 0; order && i < order->GetItemsInContainer(); ++i)
        if (measure* m = theAnalysis->m(order->i(i)); m && m != chosen) out.push_back(m);
    delete order;
    return out;
}

void TrdByOne::BuildPicture() {
    FreePictures();
    tradeset* within = ViewPrefSet();
    if (!chosen || !within) return;
    AddTextLabel(50, 50, 25, base::format(u"Tradeoffs computed against %s", chosen->name()));
    const std::vector<measure*> others = Others();
    // The names are collected first because the level columns start right of them, so their x is
    // known only after the first pass.
    labelarr names;
    int y = 150;
    for (measure* other : others) {
        std::unique_ptr<trade> t(within->calctrade(chosen, other));
        if (t) {
            names.Add(AddTextLabel(25, y, 20, TradeNameAndUnits(t->mem1)));
            names.Add(AddTextLabel(25, y + 25, 20, TradeNameAndUnits(t->mem2)));
        }
        // Advances even when there is no tradeoff, leaving a gap: rows start at 150, 225, 300. The
        // second pass must step the same way or levels would stand beside the wrong names.
        y += 75;
    }
    // If the corner comes out at 200, column A stands at 230 and column B at 330.
    const int x = names.CalcCorners(space.get(), port.get()) + 30;
    AddTextLabel(x, 100, 20, u"A");
    AddTextLabel(x + 100, 100, 20, u"B");
    y = 150;
    for (measure* other : others) {
        // Computed again, since the first pass kept only the labels; the same list in the same
        // order puts each pair of levels beside its two names.
        std::unique_ptr<trade> t(within->calctrade(chosen, other));
        if (t) {
            AddTextLabel(x, y, 20, base::format(u"%g", t->levA1));
            AddTextLabel(x + 100, y, 20, base::format(u"%g", t->levB1));
            AddTextLabel(x, y + 25, 20, base::format(u"%g", t->levA2));
            AddTextLabel(x + 100, y + 25, 20, base::format(u"%g", t->levB2));
        }
        y += 75;
    }
    AddPrefSetCaption(y + 50, 25);
}

strvect* TrdByOne::GetTextLines() {
    strvect* lines = makestrvect();
    tradeset* within = ViewPrefSet();
    // Without a measure or a set the caller gets the list with no lines added.
    if (!chosen || !within) return lines;
    lines->add(base::format(u"Tradeoffs computed against %s", chosen->name()).c_str());
    lines->add(u" ");
    lines->add(u"\t\tA\tB");
    lines->add(u" ");
    for (measure* other : Others()) {
        std::unique_ptr<trade> t(within->calctrade(chosen, other));
        // Unlike in the picture, a pair without a tradeoff leaves no gap in the text.
        if (!t) continue;
        // A new block for each tradeoff, so the lines of the one before aren't added again.
        std::vector<std::u16string> block;
        DescribeTradeoff(*t, block);
        for (const std::u16string& line : block)
            lines->add(line.c_str());
        lines->add(u" ");
    }
    lines->add(u" ");
    // Given the line list, the caption joins the text, so no drawing position is needed.
    AddPrefSetCaption(0, 0, lines);
    return lines;
}
