/*
 * Resolves a clash between a newly assessed tradeoff and an older one by revising the older, and
 * on request its neighbours. Members are first sorted into sets A to D by how the tradeoffs tie
 * them to the two ends, and the sets are drawn as a chain of circles with buttons. A button leads
 * to OnAdjust, which offers each revision through Revise and ends with the new weights or by
 * closing. Revisions can rebuild the set's tradeoff list, so tradeoffs are remembered by key and
 * looked up again, not held by pointer.
 */
#include "app/assess/ConsistWin.h"

#include <algorithm>
#include <cmath>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/TradeoffHandOver.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "graphics/TGColor.h"
#include "graphics/TGEllipse.h"
#include "graphics/TGPen.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/member.h"
#include "model/core/typedarrs.h"
#include "model/prefs/adjtrade.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Cursors.h"

namespace {

// The share of white light a colour gives, as the eye weighs red, green and blue.
double Luminance(const pxg::TMavColor& c) {
    // This is the sRGB decoding curve: a straight part near black, a power above it. Channel 0
    // gives 0 and 255 gives 1.
    auto linear = [](int32_t v) {
        const double x = std::clamp(v, 0, 255) / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    const uint32_t p = c.Physical(); // red, green, blue from the low byte up
    return 0.2126 * linear(static_cast<int>(p & 0xFF)) +
           0.7152 * linear(static_cast<int>((p >> 8) & 0xFF)) +
           0.0722 * linear(static_cast<int>((p >> 16) & 0xFF));
}

// A number written on a filled circle: black or white, whichever stands out more from the
// fill (the view's text colour is lost on the darker fills).
void ReadableOn(const pxg::TGraphic& fill, pxg::TLabel& text) {
    const pxg::TMavColor* colour = fill.GetBrush()->GetColor();
    if (!colour) return;
    const double l = Luminance(*colour);
    // Compares the contrast ratio of white on the fill with that of black on it. Pure red has
    // luminance 0.2126, giving about 4.0 for white and 5.25 for black, so its text is black.
    const bool white = (1.05) / (l + 0.05) > (l + 0.05) / 0.05;
    const pxg::TGColor chosen = white ? pxg::TGColor(255, 255, 255) : pxg::TGColor(0, 0, 0);
    text.GetTextPen()->SetColor(&chosen);
}

// SpreadMarks tests ranges of these values, so 1 to 3 must stay the B side and 4 to 6 the C side.
// 0 means not marked.
constexpr int kMarkB = 1, kTiedB = 2, kNearB = 3, kMarkC = 4, kTiedC = 5, kNearC = 6;

// The set (0 A, 1 B, 2 C, 3 D) a mark belongs to; -1 for none.
int SetOfMark(int mark) {
    switch (mark) {
    case kTiedB:
    case kNearB:
        return 0;
    case kMarkB:
        return 1;
    case kMarkC:
        return 2;
    case kTiedC:
    case kNearC:
        return 3;
    }
    return -1;
}

std::u16string Name(member* m) {
    return m ? std::u16string(m->name()) : std::u16string();
}

tradeset* CurrentSet() {
    return theAnalysis ? theAnalysis->curtrades() : nullptr;
}

} // namespace

ConsistWin::ConsistWin() {
    viewId = IDR_CONSISTENCY_CHECK;
}

ConsistWin::~ConsistWin() = default;

// Has to run before OnInitialUpdate, which refuses to start without the old tradeoff.
void ConsistWin::TakeStart(ViewStart& start) {
    old = start.tradeoff;
    frameWindow = start.frame;
}

const CommandMap& ConsistWin::GetCommandMap() const {
    using M = CommandMap;
    using V = ConsistWin;
    static const M map(CQZNAssess::GetCommandMap(), {
                                                        M::On(kAllSets, &V::OnAllSets),
                                                        M::On(kSetB, &V::OnSetB),
                                                        M::On(kSetC, &V::OnSetC),
                                                        M::On(kCancel, &V::OnCancelButton),
                                                        M::On(kOk, &V::OnOkButton),
                                                    });
    return map;
}

// A MUF member stands in for the plain member where there is one. A null tradeoff gives an empty
// key.
ConsistWin::PairKey ConsistWin::KeyOf(const trade* t) {
    if (!t) return {};
    return {t->tgoal, t->mufmem1 ? t->mufmem1 : t->mem1, t->mufmem2 ? t->mufmem2 : t->mem2};
}

// The goal must match, but the two members may come in either order. The first match wins, and
// null means the set has no such tradeoff.
trade* ConsistWin::FindByPair(tradeset* set, const PairKey& key) {
    if (!set) return nullptr;
    for (int i = 0; i < set->settrades.GetItemsInContainer(); ++i) {
        trade* t = set->settrades.tr(i);
        const PairKey k = KeyOf(t);
        if (k.g == key.g && ((k.first == key.first && k.second == key.second) ||
                             (k.first == key.second && k.second == key.first)))
            return t;
    }
    return nullptr;
}

void ConsistWin::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    adjusted = theConsistencyCopy;
    if (!old || !adjusted) {
        ShowError(u"No tradeoffs to revise");
        CloseFrame();
        return;
    }
    CWaitCursor wait;
    // A copy by value and a key both outlast a rebuild of the list, so the old contents can be put
    // back wherever the tradeoff then stands.
    saved = std::make_unique<trade>(*old);
    oldKey = KeyOf(old);
    links_.reset(maketradearr());
    // The tradeoffs gathered here belong to the set's own list; emptying or freeing this array
    // must not delete them.
    links_->SetOwnsElements(false);
    // The array is lent to the analysis so that linkmeas can leave there the tradeoffs that link
    // two members. OnDestroy takes it back.
    theAnalysis->linktrades = links_.get();
    for (int i = 0; i < theAnalysis->nummembers(); ++i)
        index_[theAnalysis->mem(i)] = i;
    BuildPicture();
    title = base::format(u"Adjust Consistency: %s", std::u16string(old->longname()));
    SizeToPicture();
}

int ConsistWin::MarkOf(member* m) const {
    auto at = index_.find(m);
    // A member that is not in the index falls into the spare slot at the end of memberMarks, which
    // SumSets leaves out.
    const std::size_t slot = at == index_.end() ? memberMarks.size() - 1 : at->second;
    return memberMarks[slot];
}

void ConsistWin::SetMark(member* m, int mark) {
    if (!m) return;
    auto at = index_.find(m);
    memberMarks[at == index_.end() ? memberMarks.size() - 1 : at->second] = mark;
}

void ConsistWin::MarkLinks(int mark) {
    // Both ends of each tradeoff on the link are marked, so members lying between the two end
    // points join the same set.
    for (int i = 0; i < links_->GetItemsInContainer(); ++i) {
        trade* t = links_->tr(i);
        SetMark(t->mem1, mark);
        SetMark(t->mem2, mark);
    }
}

// A member tied by one tradeoff to B or C, then those tied through further tradeoffs.
void ConsistWin::SpreadMarks() {
    tradearr& all = CurrentSet()->settrades;
    const int n = all.GetItemsInContainer();
    // The first pass marks members tied directly to B or C; later passes carry the mark outward
    // until one changes nothing. In a chain B-X-Y-Z, X becomes kTiedB and Y and Z become kNearB. A
    // member tied to both sides goes with the tradeoff that comes first in the list, since marked
    // members are skipped.
    auto spread = [&](bool near) {
        bool changed = false;
        for (int i = 0; i < n; ++i) {
            trade* t = all.tr(i);
            for (auto [m, partner] : {std::pair{t->mem1, t->mem2}, std::pair{t->mem2, t->mem1}}) {
                if (MarkOf(m) != 0) continue;
                const int p = MarkOf(partner);
                int mark = 0;
                if (!near) mark = p == kMarkB ? kTiedB : p == kMarkC ? kTiedC : 0;
                else if (p >= kMarkB && p <= kNearB) mark = kNearB;
                else if (p >= kMarkC && p <= kNearC) mark = kNearC;
                if (mark) {
                    SetMark(m, mark);
                    changed = true;
                }
            }
        }
        return changed;
    };
    spread(false);
    while (spread(true)) {
    }
}

void ConsistWin::SumSets() {
    // Starts from zero because it runs again after a revision, with the same marks but new
    // weights.
    std::fill(std::begin(counts), std::end(counts), 0);
    std::fill(std::begin(weights), std::end(weights), 0.0);
    for (int i = 0; i < theAnalysis->nummembers(); ++i) {
        const int set = SetOfMark(memberMarks[i]);
        if (set < 0) continue;
        ++counts[set];
        weights[set] += theAnalysis->mem(i)->overallweight;
    }
}

// Links each end of the new tradeoff to an end of the old one: the members on the first link form
// B, those on the second C. False means no sets could be formed, and OnAdjust then does nothing.
bool ConsistWin::MarkSets() {
    tradeset* set = CurrentSet();
    if (!set || !old || !adjusted) return false;
    n1 = adjusted->mem1;
    n2 = adjusted->mem2;
    o1 = old->mem1;
    o2 = old->mem2;
    links_->Flush();
    if (!set->linkmeas(n1, o1, old)) {
        // With no link that way round, the ends of the old tradeoff change places, so that o1 is
        // on the side of n1 and o2 on the side of n2.
        std::swap(o1, o2);
        links_->Flush();
        if (!set->linkmeas(n1, o1, adjusted)) {
            ShowError(base::format(u"could'nt link %s and %s", Name(n1), Name(o1)));
            return false;
        }
    }
    // One slot more than there are members; the last is the spare one for members outside the
    // index.
    memberMarks.assign(theAnalysis->nummembers() + 1, 0);
    // The ends are marked directly as well, so B has its members even when the link holds no
    // tradeoffs.
    SetMark(n1, kMarkB);
    SetMark(o1, kMarkB);
    MarkLinks(kMarkB);
    // The B links must go first, or MarkLinks(kMarkC) would turn their members into C.
    links_->Flush();
    if (!set->linkmeas(n2, o2, adjusted)) {
        ShowError(base::format(u"could'nt link %s and %s", Name(n2), Name(o2)));
        return false;
    }
    SetMark(n2, kMarkC);
    SetMark(o2, kMarkC);
    MarkLinks(kMarkC);
    SpreadMarks();
    SumSets();
    return true;
}

void ConsistWin::BuildPicture() {
    // Once the work is finished, a further call must not bring the choices back.
    if (done) return;
    linked = MarkSets();
    if (!linked) return;
    DrawSets(50, 50, 10);
    AddTextLabel(150, 300, 25, u"Please choose what to do:");
    AddTextButton(0, 250, 350, 300, 40, kAllSets, u"Adjust Weights for All Sets", 0, true);
    AddTextButton(0, 250, 400, 300, 40, kSetB, u"Adjust Weights for Set B Only", 0, true);
    AddTextButton(0, 250, 450, 300, 40, kSetC, u"Adjust Weights for Set C Only", 0, true);
    AddTextButton(0, 250, 500, 300, 40, kCancel, u"Cancel", 0, true);
    controlsPlaced = false;
}

int ConsistWin::RadiusFor(double weight) {
    // The area follows the weight: 0.25 gives sqrt(10000 / 3.14), cut to 56.
    return static_cast<int>(std::sqrt(40000 * weight / 3.14));
}

// Draws the four sets in a row on one centre line, which is set low enough for the largest circle.
// It reads counts and weights as SumSets last left them.
void ConsistWin::DrawSets(int y0, int gap, int labelGap) {
    int x = 100, y = y0;
    int centre[4] = {};
    for (int s = 0; s < 4; ++s) {
        radius[s] = 0;
        // An empty set has no circle but still leaves a space of two gaps.
        if (counts[s] == 0) {
            x += 2 * gap;
            continue;
        }
        radius[s] = RadiusFor(weights[s]);
        centre[s] = x + radius[s];
        y = std::max(y, y0 + radius[s]);
        // Small circles still take a width of two gaps, which leaves room for their labels. With a
        // gap of 50, radius 20 moves x by 150 and radius 56 by 162.
        x += gap + 2 * std::max(radius[s], gap);
    }
    // Neighbours are joined just when both have members. The lines are added before the circles,
    // so their ends lie underneath.
    for (int s = 0; s < 3; ++s)
        if (counts[s] && counts[s + 1])
            picture->Add(pxg::makeline(centre[s], y, centre[s + 1], y, 0));
    for (int s = 0; s < 4; ++s) {
        if (!counts[s]) continue;
        const int r = radius[s];
        pxg::TGEllipse* circle =
            pxg::makeellipse(centre[s] - r, y - r, centre[s] + r, y + r, 0, nullptr);
        circle->SetColorNum(s + 2, 3, 2, false, 0);
        picture->Add(circle);
        std::u16string percent = base::format(u"%4.1f", 100 * weights[s]);
        percent.erase(0, percent.find_first_not_of(u' '));
        ReadableOn(*circle, *AddAlignedLabel(centre[s], y - 15, 20, percent, 6));
        const char16_t letter = static_cast<char16_t>(u'A' + s);
        std::u16string label;
        if (counts[s] == 1) {
            // A set of one is named rather than counted. For B and C the old tradeoff's end is
            // that member; for A and D it is looked up by its mark.
            member* only = s == 1 ? o1 : s == 2 ? o2 : nullptr;
            for (int i = 1; !only && i < theAnalysis->nummembers(); ++i)
                if (SetOfMark(memberMarks[i]) == s) only = theAnalysis->mem(i);
            label = base::format(u"Set %c: %s", letter, Name(only));
        } else {
            label = base::format(u"Set %c: %d Members", letter, counts[s]);
        }
        AddAlignedLabel(centre[s], y + r + labelGap, 20, label, 6);
    }
}

// ---- revising ----

bool ConsistWin::Revise(const trade& before, trade* revised) {
    FreePictures();
    Invalidate();
    AddTextLabel(50, 25, 25, u"Revising this old tradeoff:");
    DrawTradeTable(75, const_cast<trade*>(&before));
    AddTextLabel(50, 225, 25, u"Will cause it to be calculated as:");
    DrawTradeTable(275, revised);
    // Paints both tables now, since the question box would otherwise open before they are drawn.
    UpdateWindow();
    const bool keep = AskYesNoCancel(u"Keep the revised tradeoff?") == IDYES;
    SetFocus();
    tradeset* set = CurrentSet();
    if (keep) {
        kept = true;
        // The weights are flagged stale before calcws, so that they are worked out from the
        // revised tradeoff.
        theAnalysis->wtsstale = true;
        set->calcws();
        theAnalysis->modified = true;
    } else {
        revised->copynew(before);
    }
    // The list is rebuilt whether the revision was kept or not, so old is found again by key.
    // Callers must not go on using revised after this.
    set->alloctrades();
    old = FindByPair(set, oldKey);
    return keep;
}

trade* ConsistWin::AdjustOld() {
    // An earlier step may have rebuilt the list, so the stored pointer is replaced before it is
    // used.
    old = FindByPair(CurrentSet(), oldKey);
    trade* revised = old ? adjtrade(adjusted, old) : nullptr;
    if (revised) return revised;
    // The list may have been rebuilt even so: O keeps its old contents where it now stands.
    old = FindByPair(CurrentSet(), oldKey);
    if (old) old->copynew(*saved);
    return nullptr;
}

void ConsistWin::OnAdjust(int which) {
    if (!linked || done) return;
    tradeset* set = CurrentSet();
    // The tradeoffs tying A to B (or D to C), by key, before any revision rebuilds the list.
    std::vector<PairKey> marked;
    // For set B these are the tradeoffs with one end marked kMarkB and the other kTiedB, in either
    // order; for set C the same on its side. For all sets the list stays empty and just the old
    // tradeoff is revised.
    if (which != kAllSets) {
        const int inner = which == kSetB ? kMarkB : kMarkC;
        const int outer = which == kSetB ? kTiedB : kTiedC;
        for (int i = 0; i < set->settrades.GetItemsInContainer(); ++i) {
            trade* t = set->settrades.tr(i);
            const int a = MarkOf(t->mem1), b = MarkOf(t->mem2);
            if ((a == inner && b == outer) || (a == outer && b == inner)) marked.push_back(KeyOf(t));
        }
    }
    FreePictures();
    Invalidate();
    trade* revised = AdjustOld();
    // The neighbouring tradeoffs are offered only if the revision of the old one is kept.
    if (revised && Revise(*saved, revised)) {
        for (const PairKey& key : marked) {
            trade* t = FindByPair(CurrentSet(), key);
            if (!t) continue;
            // The copy is taken before adjtrade runs, so that Revise has the earlier contents to
            // show and restore. Refusing one of these leaves those already kept in place.
            const trade scratch(*t);
            if (trade* r = adjtrade(adjusted, t)) Revise(scratch, r);
        }
    }
    if (kept) return ShowAdjustedWeights();
    Finish();
}

void ConsistWin::ShowAdjustedWeights() {
    FreePictures();
    AddTextLabel(100, 25, 25, u"The original weights:");
    // Drawn before SumSets runs again, so the upper row still shows the weights from before the
    // revision. Swapping the two would show the new weights twice.
    DrawSets(50, 50, 10);
    AddTextLabel(100, 300, 25, u"have been adjusted to:");
    SumSets();
    DrawSets(350, 50, 10);
    AddTextButton(0, 400, 575, 70, 40, kOk, u"OK", 0, true);
    controlsPlaced = false;
    SizeToPicture();
    Invalidate();
}

void ConsistWin::OnCancelButton() {
    if (!done) {
        // Leaving before the end puts the old tradeoff's saved contents back, at its present place
        // in the list.
        old = FindByPair(CurrentSet(), oldKey);
        if (old && saved) old->copynew(*saved);
    }
    CloseFrame();
}

void ConsistWin::OnOkButton() {
    // Set before the other views are told, so that a BuildPicture call during the update returns
    // at once.
    done = true;
    if (theMainFrame) {
        theAnalysis->assessing = false;
        theMainFrame->UpdateStatusText();
        theMainFrame->changedSet = CurrentSet();
        theMainFrame->AnalysisChanged(2, this);
    }
    CloseFrame();
}

void ConsistWin::Finish() {
    done = true;
    CloseFrame();
}

void ConsistWin::CloseFrame() {
    // The close is posted, not sent, so the handler that asked for it can return before the window
    // goes.
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
}

void ConsistWin::OnDestroy() {
    // Cleared only if it still points at this view's array, which is freed with the view; another
    // array put there since is left alone.
    if (theAnalysis && theAnalysis->linktrades == links_.get()) theAnalysis->linktrades = nullptr;
    // The shared copy is destroyed only while it is still the one this view took over.
    if (adjusted == theConsistencyCopy) DestroyConsistencyCopy();
    adjusted = nullptr;
    CQZNAssess::OnDestroy();
    if (theAnalysis) theAnalysis->assessing = false;
    if (theMainFrame) theMainFrame->UpdateStatusText();
}
