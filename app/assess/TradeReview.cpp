// The tradeoff review window and the shared picture of every tradeoff window; the start window
// and the consistency and interaction review windows, which differ only in their answers.
#include "app/assess/TradeReview.h"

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
#include "graphics/TPicture.h"
#include "model/core/member.h"
#include "model/core/qzutil.h"
#include "model/prefs/muf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeiact.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Cursors.h"

namespace {

// Draws a tradeoff as points A and B on a graph and turns the user's single answer into a state
// and a command for the main frame. OnInitialUpdate makes the axis range, and BuildPicture draws
// against it, leaving text and buttons to the virtual AddTextAndButtons. Button handlers call the
// virtual OnAnswer, which normally ends in Answer: it sets the answered flag, records the state,
// asks the frame to close and posts the next step. A window destroyed unanswered answers through
// AnswerOnClose. The interaction review ends Yes and No through its own Finish instead.
constexpr int kTradeReviewColourA = 11;
constexpr int kTradeReviewColourB = 1;

std::u16string ReviewLongName(member* m) {
    return m ? std::u16string(m->longname()) : std::u16string();
}

std::u16string WeightWord() {
    return theAnalysis ? theAnalysis->word(vocab::weight) : std::u16string(u"Weight");
}

void PostToFrame(int command) {
    if (theMainFrame) theMainFrame->PostMessage(WM_COMMAND, command, 0);
}

} // namespace

TradeReview::TradeReview() : setA(pxg::makesubpicture(0)), setB(pxg::makesubpicture(0)) {
    viewId = IDR_TRADEOFF_REVIEW;
    // Cleared at construction, so a state left by an earlier window isn't taken for this one's
    // answer.
    if (theAnalysis) theAnalysis->assessstate = -1;
}

TradeReview::~TradeReview() = default;

void TradeReview::TakeStart(ViewStart& start) {
    // These pointers are borrowed from the opener. This must run before OnInitialUpdate, which
    // closes the window when there is no tradeoff.
    tradeoff = start.tradeoff;
    mufShown = start.mufAssessed;
    consistencyMark = start.consistencyMark;
    confirmation = start.review;
    choice = start.method;
    frameWindow = start.frame;
}

const CommandMap& TradeReview::GetCommandMap() const {
    using M = CommandMap;
    using V = TradeReview;
    // The derived windows chain their maps to this one and don't repeat Cancel: its handler calls
    // the virtual OnAnswer, so the derived window's answer is given.
    static const M map(CQZNAssess::GetCommandMap(),
                       {
                           M::On(ID_TRADEOFF_KEEP, &V::OnKeep),
                           M::On(ID_TRADEOFF_DELETE, &V::OnDeleteButton),
                           M::On(ID_TRADEOFF_REDO, &V::OnRedo),
                           M::On(ID_TRADEOFF_CANCEL, &V::OnCancelButton),
                           M::On(ID_VIEW_BEGIN, &V::OnViewBegin),
                       });
    return map;
}

void TradeReview::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    // Nothing is drawn without both members. The window closes unanswered, so OnDestroy still
    // sends the main frame an answer.
    if (!tradeoff || !tradeoff->mem1 || !tradeoff->mem2) {
        ShowError(u"No tradeoff to show");
        CloseFrame();
        return;
    }
    CWaitCursor wait;
    // The axes get their own copy, so that optrng can set the ends there while the tradeoff keeps
    // the levels to plot. It must exist before BuildPicture, which draws nothing without it.
    range = std::make_unique<trade>(*tradeoff);
    tradeoff->optrng(range.get());
    BuildPicture();
    tradeoff->setname(nullptr);
    title = base::format(u"Review Tradeoff: %s", std::u16string(tradeoff->name()));
    SizeToPicture();
}

void TradeReview::FreePictures() {
    setA->RemoveAll();
    setB->RemoveAll();
    CQZNAssess::FreePictures();
}

// ---- coordinates ----

double TradeReview::LowX() const {
    // Either point may hold the lower level: with A at 10 and B at 0 the axis still runs from 0 to
    // 10.
    return std::min(range->levA1, range->levB1);
}
double TradeReview::HighX() const {
    return std::max(range->levA1, range->levB1);
}
double TradeReview::LowY() const {
    return std::min(range->levA2, range->levB2);
}
double TradeReview::HighY() const {
    return std::max(range->levA2, range->levB2);
}

int TradeReview::XOf(double level) const {
    // A level half way along the range lies at 250 + 125 = 375 when x0 is 250.
    return x0 + static_cast<int>(std::lround(kGraphSide * rangepct(level, LowX(), HighX())));
}

int TradeReview::YOf(double level) const {
    // Drawing y grows downwards, so the share is taken off the bottom: in a range of 100..200,
    // level 180 lies at 350 - 200 = 150.
    return kGraphBottom -
           static_cast<int>(std::lround(kGraphSide * rangepct(level, LowY(), HighY())));
}

double TradeReview::LevelOfX(int x) const {
    // The inverse of XOf, up to its rounding to whole units: with x0 250 and a range of 0..10, x
    // 375 gives 10 * 125 / 250 = 5.
    return LowX() + (HighX() - LowX()) * (x - x0) / double(kGraphSide);
}

double TradeReview::LevelOfY(int y) const {
    // Measured down from the top edge, where the highest level lies: in a range of 100..200, y 150
    // gives 200 - 100 * 50 / 250 = 180.
    return HighY() - (HighY() - LowY()) * (y - kGraphTop) / double(kGraphSide);
}

// ---- the picture ----

void TradeReview::BuildPicture() {
    if (!tradeoff || !range) return;
    // Comes first because it returns the graph's left edge, on which the points, curves and button
    // columns below depend.
    x0 = DrawTradeoffFrame(tradeoff, 1, range.get());
    auto plot = [&](double x, double y, const char16_t* text, int colour, pxg::TSubpicture* set,
                    int& px, int& py) {
        // The returned point object belongs to the caller and is freed here; the marker and label
        // stay in the set passed in.
        std::unique_ptr<pxg::TGPoint> p(
            PlotTradeoffPoint(x0, LowX(), HighX(), LowY(), HighY(), x, y, text, colour, set));
        px = XOf(x);
        py = YOf(y);
    };
    plot(tradeoff->levA1, tradeoff->levA2, u"A", kTradeReviewColourA, setA.get(), pointAX, pointAY);
    plot(tradeoff->levB1, tradeoff->levB2, u"B", kTradeReviewColourB, setB.get(), pointBX, pointBY);
    setA->FindBounds();
    setB->FindBounds();
    AddTextAndButtons();
    DrawLabelList(625, x0, tradeoff);
    controlsPlaced = false;
    Invalidate();
}

std::u16string TradeReview::RatioText(trade* t) {
    // Two equally good points satisfy w1 * d1 = w2 * d2, so the weight ratio w1:w2 is d2 / d1.
    // Utility steps of 0.25 on the first member and 0.5 on the second give 2:1.
    const double d1 = std::fabs(t->u('A', 1) - t->u('B', 1));
    const double d2 = std::fabs(t->u('A', 2) - t->u('B', 2));
    const std::u16string weight = WeightWord();
    // Avoids dividing by zero. With no utility step on the first member, the balance holds only if
    // the second has no weight.
    if (d1 == 0) return base::format(u"%s will have 0 %s", ReviewLongName(t->mem2), weight);
    return base::format(u"%s %s:%s %s = %g:1", ReviewLongName(t->mem1), weight,
                        ReviewLongName(t->mem2), weight, d2 / d1);
}

std::u16string TradeReview::RepresentativeText(trade* t) {
    std::u16string text;
    // A missing MUF member, or one equal to the traded member, means the member stands for itself
    // and gets no text.
    const bool first = t->mufmem1 && t->mem1 != t->mufmem1;
    const bool second = t->mufmem2 && t->mem2 != t->mufmem2;
    if (first) text = ReviewLongName(t->mem1) + u" represents " + ReviewLongName(t->mufmem1);
    if (first && second) text += u"  :  ";
    if (second) text += ReviewLongName(t->mem2) + u" represents " + ReviewLongName(t->mufmem2);
    return text;
}

// Centred on x, or as near as keeps the line right of the drawing's left edge.
void TradeReview::AddRatioAndRepresentatives(int x) {
    constexpr int kMargin = 10;
    const std::u16string lines[] = {RatioText(tradeoff), RepresentativeText(tradeoff)};
    const int sizes[] = {20, 16}, ys[] = {550, 580};
    for (int i = 0; i < 2; ++i)
        AddAlignedLabel(std::max(x, kMargin + TextWidth(lines[i], sizes[i]) / 2), ys[i], sizes[i],
                        lines[i], 6);
}

void TradeReview::AddHeading(int x, const char16_t* first, const char16_t* second) {
    AddTextLabel(x, 75, 20, first);
    AddTextLabel(x, 100, 20, second);
}

void TradeReview::AddButtonColumn(int x,
                                  std::initializer_list<std::pair<int, const char16_t*>> list) {
    // The old buttons go first, so building the picture again doesn't leave a second column.
    DeleteButtons();
    int y = 150;
    for (const auto& [id, text] : list) {
        AddTextButton(0, x, y, 70, 40, id, text, 0, true);
        y += 50;
    }
}

void TradeReview::AddTextAndButtons() {
    DrawTradeoffCurves(x0, tradeoff, range.get());
    AddRatioAndRepresentatives(375);
    AddHeading(x0 + 350, u"Review", u"Tradeoff");
    AddButtonColumn(x0 + 350, {{ID_TRADEOFF_KEEP, u"OK"},
                               {ID_TRADEOFF_DELETE, u"Delete"},
                               {ID_TRADEOFF_REDO, u"Redo"},
                               {ID_TRADEOFF_CANCEL, u"Cancel"}});
}

// ---- answers ----

void TradeReview::Answered() {
    // Also keeps OnDestroy from sending the closing answer after a real one.
    answered = true;
}

void TradeReview::CloseFrame() {
    // Posted, not sent, so the window outlives the handler that is still running.
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
}

// The frame closes before the main frame's step runs, so the next window never meets this one.
void TradeReview::Answer(int state, int command) {
    // The close is only posted, so another button press can arrive before it; that one is ignored.
    if (answered) return;
    Answered();
    if (theAnalysis) theAnalysis->assessstate = state;
    CloseFrame();
    PostToFrame(command);
}

bool TradeReview::OnAnswer(int id) {
    switch (id) {
    case ID_TRADEOFF_KEEP:
    case ID_TRADEOFF_REDO:
    case ID_TRADEOFF_CANCEL:
        Answer(id, ID_STORE_TRADEOFF);
        return true;
    case ID_TRADEOFF_DELETE:
        // Answer would refuse a second press too, but only after the question had been shown and
        // theUserChoice overwritten.
        if (answered) return true;
        // The reply isn't acted on here: whatever it is, the window closes with the Delete state
        // and the reply travels in theUserChoice.
        theUserChoice = AskYesNoCancel(u"Delete this tradeoff?");
        Answer(ID_TRADEOFF_DELETE, ID_STORE_TRADEOFF);
        return true;
    }
    return false;
}

void TradeReview::AnswerOnClose() {
    Answer(ID_TRADEOFF_CANCEL, ID_STORE_TRADEOFF);
}

void TradeReview::OnDestroy() {
    // Called here and not from the destructor, where a derived window's AnswerOnClose could no
    // longer be reached.
    if (!answered) {
        AnswerOnClose();
        PostToFrame(ID_UPDATE_TOOLBAR);
    }
    CQZNAssess::OnDestroy();
}

// ---- the start window ----

const CommandMap& TradeBegin::GetCommandMap() const {
    using M = CommandMap;
    using V = TradeBegin;
    static const M map(TradeReview::GetCommandMap(),
                       {
                           M::On(ID_TRADEOFF_CHOOSE_A, &V::OnA),
                           M::On(ID_TRADEOFF_CHOOSE_B, &V::OnB),
                           M::On(ID_TRADEOFF_CHOOSE_EQUAL, &V::OnEqual),
                           M::On(ID_TRADEOFF_CHOOSE_REVISE, &V::OnRevise),
                       });
    return map;
}

void TradeBegin::AddTextAndButtons() {
    AddRatioAndRepresentatives(375);
    AddHeading(x0 + 350, u"Which is", u"Preferred?");
    AddButtonColumn(x0 + 350, {{ID_TRADEOFF_CHOOSE_A, u"A"},
                               {ID_TRADEOFF_CHOOSE_B, u"B"},
                               {ID_TRADEOFF_CHOOSE_EQUAL, u"Equal"},
                               {ID_TRADEOFF_CHOOSE_REVISE, u"Revise"},
                               {ID_TRADEOFF_CANCEL, u"Cancel"}});
}

bool TradeBegin::OnAnswer(int id) {
    // The same window starts an ordinary tradeoff and a consistency adjustment; the mark decides
    // which step gets the answer.
    const int command = consistencyMark ? ID_CONSISTENCY_ASSESS : ID_TRADEOFF_STARTED;
    switch (id) {
    case ID_TRADEOFF_CHOOSE_A:
    case ID_TRADEOFF_CHOOSE_B:
    case ID_TRADEOFF_CHOOSE_EQUAL:
    case ID_TRADEOFF_CHOOSE_REVISE:
        // Checked before theUserChoice is written, so a late second press can't change the choice
        // already sent.
        if (answered) return true;
        theUserChoice = id;
        // The four choices share one state; theUserChoice tells them apart.
        Answer(ID_TRADEOFF_NEXT_WINDOW, command);
        return true;
    case ID_TRADEOFF_CANCEL:
        Answer(ID_TRADEOFF_CANCEL, command);
        return true;
    }
    return false;
}

void TradeBegin::AnswerOnClose() {
    Answer(ID_TRADEOFF_CANCEL, consistencyMark ? ID_CONSISTENCY_ASSESS : ID_TRADEOFF_STARTED);
}

// ---- the consistency review ----

const CommandMap& ConsistReview::GetCommandMap() const {
    using M = CommandMap;
    using V = ConsistReview;
    static const M map(TradeReview::GetCommandMap(), {
                                                         M::On(IDYES, &V::OnYes),
                                                         M::On(IDNO, &V::OnNo),
                                                     });
    return map;
}

void ConsistReview::AddTextAndButtons() {
    AddRatioAndRepresentatives(375);
    // Yes means keep under the first heading and revise under the second. OnAnswer passes on the
    // same IDYES for both, so the next step must know which question was asked.
    if (confirmation)
        AddHeading(600, u"Is This", u"Tradeoff OK?");
    else
        AddHeading(600, u"Revise This", u"Tradeoff?");
    // The fixed 600 equals x0 + 350 for the default x0 of 250.
    AddButtonColumn(600, {{IDYES, u"Yes"}, {IDNO, u"No"}, {ID_TRADEOFF_CANCEL, u"Cancel"}});
}

bool ConsistReview::OnAnswer(int id) {
    // The inherited command map still routes Keep, Delete and Redo here; they have no button in
    // this window and are refused.
    if (id != IDYES && id != IDNO && id != ID_TRADEOFF_CANCEL) return false;
    Answer(id, ID_CONSISTENCY_ADJUST);
    return true;
}

void ConsistReview::AnswerOnClose() {
    Answer(2, ID_CONSISTENCY_ADJUST);
}

// ---- the interaction review ----

void TradeIReview::Finish() {
    // The term owns the tradeoff: the hand-over lets go of it.
    if (tradeoff && theHeldTradeoff == tradeoff) theHeldTradeoff = nullptr;
    if (theAnalysis) {
        theAnalysis->wtsstale = true;
        theAnalysis->assessstate = 10;
    }
    theUserChoice = 13;
    // Repeats Answer's order with its own state and command but without its check for an earlier
    // answer, so callers must make sure the window is still unanswered.
    Answered();
    CloseFrame();
    PostToFrame(ID_ASSESS_WEIGHTS);
}

// The interaction term owns the tradeoff shown: neither the hand-over nor this window may use
// it once the term is replaced.
void TradeIReview::Discard() {
    if (theHeldTradeoff == tradeoff) theHeldTradeoff = nullptr;
    // With the pointer null, Finish leaves the hand-over alone and BuildPicture draws nothing if
    // it is called before the window closes.
    tradeoff = nullptr;
    if (mufShown && theAnalysis) mufShown->setiact(maketradeiact(nullptr, theAnalysis));
}

bool TradeIReview::OnAnswer(int id) {
    // Comes before every branch: a second press must not change the term's status or discard it
    // again.
    if (answered) return true;
    if (id == IDYES) {
        if (mufShown && mufShown->iact) mufShown->iact->status = 2;
        Finish();
        return true;
    }
    if (id == IDNO) {
        Discard();
        Finish();
        return true;
    }
    // Cancel only ends the assessing: the term keeps its tradeoff, which the hand-over does
    // not own.
    if (id == ID_TRADEOFF_CANCEL && theHeldTradeoff == tradeoff) theHeldTradeoff = nullptr;
    // Cancel thus posts ID_CONSISTENCY_ADJUST, while Yes and No post ID_ASSESS_WEIGHTS through
    // Finish.
    return ConsistReview::OnAnswer(id);
}

void TradeIReview::AnswerOnClose() {
    // Closing without a button counts as No, not as Cancel: the term is replaced by an empty one.
    Discard();
    Finish();
}
