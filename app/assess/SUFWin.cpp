// The SUF graph window: the curve or the label histogram, and picking another measure.
#include "app/assess/SUFWin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TGPoint.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Cursors.h"

SUFWin::SUFWin() {
    viewId = kTemplate;
    sortKind = SORT_KIND_NONE;
    optionsDialogId = IDD_GETNAME;
}

SUFWin::~SUFWin() = default;

const CommandMap& SUFWin::GetCommandMap() const {
    using M = CommandMap;
    // Built once, on the first call, with the base view's map passed in as its parent; this window
    // adds just the Update command and the handler that keeps it enabled.
    static const M map(CMavQZNView::GetCommandMap(),
                       {
                           M::On(ID_UPDATE_WINDOW, &SUFWin::OnUpdateWindow),
                           M::OnUpdate(ID_UPDATE_WINDOW, &SUFWin::OnUpdateAlwaysOn),
                       });
    return map;
}

// The tests run from left to right, so a missing measure or SUF gives false without being
// followed. DrawHistogram casts shownSuf to directsuf on the strength of this answer.
bool SUFWin::HistogramPossible() const {
    return meas && meas->labelled && shownSuf && shownSuf->isA() == cid::directsuf;
}

// Where no histogram can be drawn there is no question, the flag stays as it was and the caller
// goes on. Yes and No both return true and differ in the flag alone.
bool SUFWin::AskHistogram() {
    if (!HistogramPossible()) return true;
    const int answer = AskYesNoCancel(base::format(u"Draw Histogram for %s?", meas->name()));
    if (answer == IDCANCEL) return false;
    histogram = answer == IDYES;
    return true;
}

void SUFWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    // The opener leaves the picked measure's index in the assessment state.
    const int picked = theAnalysis->assessstate;
    // With 5 measures, an index of 0 to 4 picks one of them; -1 or 5 falls back to the current
    // measure.
    meas = picked >= 0 && picked < theAnalysis->nummeas() ? theAnalysis->m(picked)
                                                          : theAnalysis->curmeas();
    tradeset* set = ViewPrefSet();
    shownSuf = meas && set ? set->sufs.s(meas->index) : nullptr;
    if (!AskHistogram()) {
        // Without a measure BuildPicture leaves the window empty. The close is posted, not carried
        // out here, so the frame is not destroyed while this update is still running.
        meas = nullptr;
        if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
        return;
    }
    CWaitCursor wait;
    title = MakeTitle();
    BuildPicture();
    SizeToPicture();
}

void SUFWin::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    shown.Add(meas);
}

void SUFWin::OnObjectDeleted(namedclass* object) {
    shownSuf = nullptr; // the measure's SUF went with it
    CMavQZNView::OnObjectDeleted(object);
}

// A negative result leaves the window as it was. Otherwise measure and SUF are exchanged together,
// before the histogram question, because HistogramPossible and the question's text both look at
// the new pair.
void SUFWin::OnUpdateWindow() {
    QZGetName pick(this, &theAnalysis->measures, false, nullptr, meas);
    pick.DoModal();
    if (pick.result < 0) return;
    measure* chosen = theAnalysis->m(pick.result);
    tradeset* set = ViewPrefSet();
    suf* chosenSuf = set ? set->sufs.s(chosen->index) : nullptr;
    std::swap(meas, chosen);
    std::swap(shownSuf, chosenSuf);
    if (HistogramPossible()) {
        const int answer = AskYesNoCancel(base::format(u"Draw Histogram for %s?", meas->name()));
        // Cancel does not take back the pick, as it does on opening: the new measure is shown and
        // the flag keeps its earlier value.
        if (answer != IDCANCEL) histogram = answer == IDYES;
    }
    title = MakeTitle();
    if (frameWindow) frameWindow->SetWindowText(title);
    rebuild = true;
    Rebuild();
}

int SUFWin::LevelX(double level) const {
    const double lo = meas->rangelow, hi = meas->rangehigh;
    // A range without width has every level at the axis' start.
    if (!(hi != lo)) return kLeft;
    return kLeft + static_cast<int>(kWidth * (level - lo) / (hi - lo));
}

void SUFWin::BuildPicture() {
    FreePictures();
    if (!meas) return;
    if (rebuild) rebuild = false;
    // The SUF is fetched again for each build, so a rebuild draws what the view's preference set
    // holds now and not a pointer kept from an earlier one.
    if (tradeset* set = ViewPrefSet()) shownSuf = set->sufs.s(meas->index);
    xs.clear();
    ys.clear();
    // The flag can be left over from another measure, so it counts only if this measure and its
    // SUF allow a histogram.
    if (histogram && HistogramPossible())
        DrawHistogram();
    else
        DrawGraph();
    AlignPictureLeft();
}

void SUFWin::CollectCurve() {
    // Drawing y grows downwards: utility 0 is at 400, 1 at 75, and 0.5 at 400 - 162 = 238.
    auto yOf = [](double u) { return kBottom - static_cast<int>(kHeight * u); };
    auto append = [&](int x, int y) {
        // A point equal to the last one is dropped, so ranges that meet at a level do not put the
        // same point in twice.
        if (!xs.empty() && xs.back() == x && ys.back() == y) return;
        xs.push_back(x);
        ys.push_back(y);
    };
    if (meas->rangehigh == meas->rangelow) {
        // Nothing to spread the levels over: one flat line at the range's utility.
        const int y = yOf(shownSuf ? shownSuf->u(meas->rangelow) : 0.0);
        append(kLeft, y);
        append(kLeft + kWidth, y);
        return;
    }
    // Without a SUF the index starts at -1 and the curve gets no points.
    for (int i = shownSuf ? shownSuf->ranges.GetItemsInContainer() - 1 : -1; i >= 0; --i) {
        sufrng* r = shownSuf->ranges.sr(i);
        const double a = r->xlo, b = r->xhi;
        int n = 2;
        // A range whose c is 0 is drawn from its two ends. Another gets about one point per unit
        // of its width, from 2 up to 50: 5% of the axis is 22 points, 20% would be 90 and is held
        // at 50. At least 2 keeps the division by n - 1 below from being by zero.
        if (r->c != 0) {
            const int w = static_cast<int>(kWidth * (meas->measpct(b) - meas->measpct(a)));
            n = std::abs(w) <= 2 ? 2 : std::min(std::abs(w), 50);
        }
        for (int k = 0; k < n; ++k) {
            const double level =
                meas->morebetter ? a + k * (b - a) / (n - 1) : b + k * (a - b) / (n - 1);
            append(LevelX(level), yOf(r->u(level)));
        }
    }
}

void SUFWin::DrawGraph() {
    CollectCurve();
    auto* axes = pxg::makepolyline(0);
    // Down the utility axis, then along the level axis. The corners are kLeft, kBottom - kHeight,
    // kBottom and kLeft + kWidth written as numbers, so they must change along with those
    // constants.
    for (auto [x, y] : {std::pair{150, 75}, {150, 400}, {600, 400}})
        axes->Add(new pxg::TGPoint(x, y));
    picture->Add(axes);
    AddAlignedLabel(125, 237, 25, theAnalysis->word(vocab::utility), 2);
    const char16_t* units = meas->getunits();
    AddAlignedLabel(375, 450, 25,
                    base::format(u"%s (%s)", meas->name(), std::u16string(units ? units : u"")), 6,
                    meas);
    AddAlignedLabel(140, 75, 20, base::format(u"%g", theAnalysis->uscalehigh), 2);
    AddAlignedLabel(140, 375, 20, base::format(u"%g", theAnalysis->uscalelow), 2);
    if (meas->labelled && meas->numlabels() > 0) {
        AddTextLabel(150, 410, 20, meas->labels->str(0));
        AddAlignedLabel(600, 410, 20, meas->labels->str(meas->numlabels() - 1), 2);
    } else {
        AddTextLabel(150, 410, 20, base::format(u"%5g", meas->rangelow));
        AddAlignedLabel(600, 410, 20, base::format(u"%5g", meas->rangehigh), 2);
    }
    tickCount = 0;
    const double span = meas->rangehigh - meas->rangelow;
    // With 16 or more alternatives no ticks are drawn, and a range without width would divide by
    // zero. The small tolerance lets a level at an end of the range keep its tick despite
    // rounding; levels further out are skipped.
    if (theAnalysis->numalts() < 16 && span != 0)
        for (int i = 0; i < theAnalysis->numalts(); ++i) {
            const double position = (theAnalysis->a(i)->getlev(meas) - meas->rangelow) / span;
            if (position < -1e-10 || position > 1.0000000001) continue;
            AddVerticalTick(kLeft + static_cast<int>(kWidth * position), kBottom, 10);
            ++tickCount;
        }
    auto* curve = pxg::makepolyline(0);
    for (std::size_t i = 0; i < xs.size(); ++i)
        curve->Add(new pxg::TGPoint(xs[i], ys[i]));
    // The last point is at the top of the utility axis, on the right when more is better and on
    // the left otherwise.
    curve->Add(new pxg::TGPoint(meas->morebetter ? 600 : 150, 75));
    curve->SetColorNum(9, 3, 2, monochrome, 0);
    curve->GetPen()->width = 2;
    picture->Add(curve);
    AddPrefSetCaption(500, 150);
}

void SUFWin::DrawHistogram() {
    auto* direct = static_cast<directsuf*>(shownSuf);
    const std::u16string utilityWord = theAnalysis->word(vocab::utility);
    AddTextLabel(25, 25, 35,
                 base::format(u"%s histogram for %s labels", utilityWord, meas->name()));
    AddTextLabel(25, 155, 20, u"Label");
    labelarr names;
    const int n = meas->numlabels();
    for (int i = 0; i < n; ++i) {
        std::u16string text = meas->labels->str(i);
        const bool group = direct->utils.isgrp(i);
        if (group) text += u" (G)";
        pxg::TLabel* label = AddTextLabel(25, 205 + 40 * i, 20, text);
        if (group) label->SetColorNum(9, 3, 2, monochrome, 0);
        names.Add(label);
    }
    // The names have to be measured before anything right of them is placed: the utilities and the
    // bars start from r, so long labels push both along.
    const int r = names.CalcCorners(space.get(), port.get());
    AddTextLabel(r + 30, 155, 20, utilityWord);
    barOrigin = r + 130;
    for (int i = 0; i < n; ++i) {
        const double u = meas->u(meas->labels->str(i), ViewPrefSet());
        AddTextLabel(r + 30, 205 + 40 * i, 20, UtilityText(u, theAnalysis));
        // A utility of 1 is 400 wide and 0.25 is 100. Rows are 40 apart, the same step as the
        // names and numbers, so all three must change together.
        auto* bar = pxg::makerect(barOrigin, 207 + 40 * i, barOrigin + static_cast<int>(400 * u),
                                  225 + 40 * i, 0, nullptr);
        bar->SetColorNum(11, 3, 2, monochrome, 0);
        picture->Add(bar);
    }
    // The caption moves down with the rows: with 3 labels the last row is at 285 and the caption
    // at 375.
    AddPrefSetCaption(255 + 40 * n, 25);
}

std::u16string SUFWin::MakeTitle() {
    return base::format(u"SUF graph for %s", meas ? meas->longname() : u"");
}
