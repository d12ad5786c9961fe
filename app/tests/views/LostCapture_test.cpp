// Every drag of the program's windows losing the mouse midway: another window takes the
// capture, a message box opens, or the program loses activation. The drag ends there: what it
// changed stays as its last completed step left it, and neither a bare mouse move (the button
// up) nor the release the window hears later changes anything more.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/assess/BBAssess.h"
#include "app/assess/DirectSUFAssess.h"
#include "app/assess/MUFSheet.h"
#include "app/assess/QZSmart.h"
#include "app/assess/SUFAssess.h"
#include "app/editing/BrainstormFrame.h"
#include "app/editing/CMyTreeCtrl.h"
#include "app/editing/CQZGoalWin.h"
#include "app/editing/TreeWnd.h"
#include "app/editing/brainstormWin.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/results/DynamicSens.h"
#include "app/shell/DialogRegistry.h"
#include "app/tests/assess/TradeoffFixture.h"
#include "app/views/WtBar.h"
#include "app/views/WtEdit.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/nvect.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDialog.h"
#include "platform/core/CSliderCtrl.h"
#include "platform/core/CTreeCtrl.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/WinConst.h"

namespace {

// One half of a test's parameter, the other being the row of kRows. Lose carries each one out, and
// OtherWindow is left out for rows whose drag holds no capture.
enum class Loss { OtherWindow, MessageBox, Deactivated };

// The text becomes the second half of a test's name, so it has to stay plain letters and differ
// for each Loss: gtest refuses duplicate names and ones with spaces or punctuation. The return
// after the switch serves a value outside the enum.
const char* NameOf(Loss loss) {
    switch (loss) {
    case Loss::OtherWindow:
        return "OtherWindowTakesTheCapture";
    case Loss::MessageBox:
        return "AMessageBoxOpens";
    case Loss::Deactivated:
        return "TheProgramLosesActivation";
    }
    return "";
}

// A drag the user began: its press, one step of the mouse with the button held, a move
// elsewhere without the button, the release the window hears at last, and the part of the
// model (or of the window's values) the drag changes, as text.
struct HeldDrag {
    // The test calls these in the order press, step, bareMove, release, with the loss between step
    // and bareMove. They hold plain pointers or references to the windows, so a drag can be used
    // only while its fixture and windows live.
    std::function<void()> press, step, bareMove, release;
    std::function<std::string()> state;
};

// Makes a list comparable as one string: {0.25, 3} gives "0.25 3 " and an empty list gives "".
// Twelve significant digits show a real change of a value but hide rounding noise in the last
// places of a double.
std::string Join(const std::vector<double>& values) {
    std::ostringstream out;
    out.precision(12);
    for (double v : values) out << v << ' ';
    return out.str();
}

// Each public method below opens one window, finds the points to press and move to, and returns
// the drag without starting it. They are public because kRows, outside the class, takes their
// addresses. The parameter is an index into kRows and the kind of loss.
class LostCapture : public tradetest::TradeoffFixture,
                    public ::testing::WithParamInterface<std::tuple<int, Loss>> {
protected:
    // The capture belongs to the whole thread, not to this fixture. A test that throws or stops
    // midway would otherwise leave it held for the next one.
    ~LostCapture() override {
        if (CWnd::GetCapture()) ReleaseCapture();
    }

    // The mouse of a window, in its client pixels.
    static std::function<void()> Mouse(CWnd* w, unsigned message, unsigned flags, CPoint p) {
        // Everything is captured by value, so the message can be sent long after the caller's
        // locals are gone; the window itself must still exist. The flags travel as the wParam,
        // where the window reads which buttons are down.
        return [w, message, flags, p] { w->SendMessage(message, flags, MAKELPARAM(p.x, p.y)); };
    }
    // The usual drag of a window: pressed at from, one step to step, away to away.
    HeldDrag MouseDrag(CWnd* w, CPoint from, CPoint step, CPoint away) {
        // The bare move and the release carry no MK_LBUTTON, which is how a window can tell that
        // the button is up. They go to away rather than to step so that a drag still alive would
        // leave a visible difference. The state is left empty here: the caller must set it, since
        // calling an empty std::function throws.
        HeldDrag d;
        d.press = Mouse(w, WM_LBUTTONDOWN, MK_LBUTTON, from);
        d.step = Mouse(w, WM_MOUSEMOVE, MK_LBUTTON, step);
        d.bareMove = Mouse(w, WM_MOUSEMOVE, 0, away);
        d.release = Mouse(w, WM_LBUTTONUP, 0, away);
        return d;
    }
    // Pumps first so that a window whose opening is still queued gets made, then repoints the
    // fixture's view and frame to it before resizing. The size is fixed because the drags use
    // pixel distances that must fit. It throws instead of using ASSERT, which gtest allows only in
    // functions returning void; gtest reports the exception as a failure.
    template <class V> V& Last(int width = 1000, int height = 750) {
        platform::PumpMessages();
        auto* v = dynamic_cast<V*>(frame().lastView);
        if (!v) throw std::runtime_error("the window did not open");
        view = v;
        frameWnd = v->GetParentFrame();
        Resize(width, height);
        return *v;
    }
    void CarPurchase() {
        Start();
        OpenExample("car-purchase.qzn");
    }
    // Throws on a null result, so that callers can use the measure's index and parent without a
    // check of their own.
    measure* Measure(const char16_t* name) {
        measure* m = theAnalysis->m(theAnalysis->measures.getstrindex(name));
        if (!m) throw std::runtime_error("no such measure");
        return m;
    }

    // The expected message box is announced before AfxMessageBox, which does not return until it
    // is answered. In the OtherWindow case the main frame keeps the capture, and the test gives it
    // back at its end. The pump delivers whatever the loss queued, so the state read next is the
    // settled one.
    void Lose(Loss loss) {
        switch (loss) {
        case Loss::OtherWindow:
            frame().SetCapture();
            break;
        case Loss::MessageBox:
            user.ExpectMessageBox(u"Something else needs an answer", IDOK);
            AfxMessageBox(u"Something else needs an answer");
            break;
        case Loss::Deactivated:
            platform::CancelModes(); // what the backend does when the user switches programs
            break;
        }
        platform::PumpMessages();
    }

public:
    // ---- the drags (the table's rows) ----

    HeldDrag DynamicSensitivityBar() {
        CarPurchase();
        // The answer is lined up before the command, because the options dialog opens while the
        // command runs.
        user.RunDialog(IDD_STACKED_RANKING_OPTIONS, [](CDialog& d) { d.ClickButton(IDOK); });
        if (!Command(ID_DYNAMIC_SENSITIVITY)) throw std::runtime_error("greyed");
        auto& top = Last<DynamicSensTop>();
        WtBar* row = top.bars.wb(0);
        const int y = row->bar->Top() + 8, left = row->bar->Left();
        // Pressed at the bar's right end. With left at 100, the step goes to x 400 and the later
        // move to x 160, so a drag that outlived the loss would give the bar another length and
        // change the weights.
        HeldDrag d = MouseDrag(&top, ClientOf(row->bar->Right(), y), ClientOf(left + 300, y),
                               ClientOf(left + 60, y));
        // Reads the weights of every muf in the window's own working set, not those in
        // theAnalysis, because that is where the drag shows its effect at each step.
        d.state = [&top] {
            std::vector<double> weights;
            for (int i = 0; i < top.working->mufs.GetItemsInContainer(); ++i) {
                muf* f = top.working->mufs.mu(i);
                for (int j = 0; j < f->weights.GetItemsInContainer(); ++j)
                    weights.push_back(f->weights.d(j));
            }
            return Join(weights);
        };
        return d;
    }

    HeldDrag SufEditorPoint() {
        CarPurchase();
        measure* safety = Measure(u"Safety");
        // Safety gets a newly made suf, so the editor starts from the same curve whatever the
        // example file holds. This, the current measure and the two state values must be set
        // before AssessCurrentSuf, which takes no arguments. DirectUtilityBar uses the same call
        // and assessstate, with another theUserChoice.
        theAnalysis->curtrades()->sufs.set(makesuf(safety), safety->index);
        theAnalysis->setcurmeas(safety->index);
        theUserChoice = 0;
        theAnalysis->assessstate = 8;
        frame().AssessCurrentSuf();
        auto& editor = Last<SUFAssess>(900, 700);
        // The middle of the selection box, the same whichever edge has the larger coordinate:
        // edges 100 and 120 give 110.
        const int x = (editor.selectionBox->Left() + editor.selectionBox->Right()) / 2;
        const int y = (editor.selectionBox->Top() + editor.selectionBox->Bottom()) / 2;
        HeldDrag d = MouseDrag(&editor, ClientOf(x, y), ClientOf(x, y - 50),
                               ClientOf(x + 40, y - 120));
        // Four numbers for each range: its two ends, its middle level and the utility there. A
        // point moved in either direction therefore shows up.
        d.state = [&editor] {
            std::vector<double> points;
            for (int i = 0; i < editor.workingSuf->ranges.GetItemsInContainer(); ++i) {
                sufrng* r = editor.workingSuf->ranges.sr(i);
                points.insert(points.end(), {r->xlo, r->xhi, r->midlev->v(0), r->midu->v(0)});
            }
            return Join(points);
        };
        return d;
    }

    HeldDrag TradeoffPoint() {
        Begin();
        // Lined up before StartTradeoffs, as the pairs dialog waits for its button before the
        // assessment windows can follow.
        user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDC_TRADEOFF_ASSESS); });
        StartTradeoffs();
        PressButton(Window<TradeBegin>(), 1001);
        auto& w = Window<TradeAssess>();
        // The step keeps the point's x and changes only y, to 150; the later move goes to 250, a
        // different level if the drag were still on.
        HeldDrag d = MouseDrag(&w, ClientOf(w.pointBX, w.pointBY), ClientOf(w.pointBX, 150),
                               ClientOf(w.pointBX, 250));
        // Goes through the global pointer at each call, so it reads whichever tradeoff is held at
        // that moment; one must be held whenever the state is asked for.
        d.state = [] {
            const trade& t = *theHeldTradeoff;
            return Join({t.levA1, t.levA2, t.levB1, t.levB2});
        };
        return d;
    }

    // The bar of the first row of a window that drags bars from their end.
    template <class V> HeldDrag BarDrag(V& w, int stepLength, int awayLength) {
        // The press is at the bar's right end, halfway up. The two lengths count from the bar's
        // left edge: with left at 100, SmartBar's 160 and 330 become x 260 and x 430.
        WtBar* bar = w.bars.wb(0);
        const int y = (bar->bar->Top() + bar->bar->Bottom()) / 2, left = bar->bar->Left();
        const CPoint from = ClientOf(bar->bar->Right(), y);
        HeldDrag d = MouseDrag(&w, from, ClientOf(left + stepLength, y),
                               ClientOf(left + awayLength, y));
        // The capture press = d.press copies the old function before d.press is replaced. Without
        // the copy the new one would call itself without end.
        d.press = [&w, from, press = d.press] {
            w.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y)); // the pointer arrives
            press();
        };
        return d;
    }
    static std::string BoxValues(CQZNAssess& w) {
        std::vector<double> values;
        for (const auto& box : w.edits) values.push_back(box->value);
        return Join(values);
    }

    HeldDrag SmartBar() {
        CarPurchase();
        goal* overall = theAnalysis->g(0);
        muf* m = overall->muffor(theAnalysis->curtrades());
        // Replaced only when it is of another kind, so an existing smartmuf keeps its contents.
        if (m->isA() != cid::smartmuf) ReplaceMufByKind(m, cid::smartmuf, theAnalysis);
        frame().HideWeightsPane();
        theAnalysis->setcurgoal(overall->index);
        theAnalysis->assessstate = 0;
        frame().ContinueWeightAssessment();
        auto& w = Last<QZSmart>(1000, 800);
        HeldDrag d = BarDrag(w, 160, 330);
        // Covers both the numbers in the boxes and the swings behind them, as in "100 50 | 0.5 ".
        // The bar keeps the two lists apart, so a value cannot pass from one to the other
        // unnoticed.
        d.state = [&w] {
            std::vector<double> swings;
            for (int i = 0; i < w.swings->GetItemsInContainer(); ++i) swings.push_back(w.swings->d(i));
            return BoxValues(w) + "| " + Join(swings);
        };
        return d;
    }

    HeldDrag DirectUtilityBar() {
        CarPurchase();
        measure* safety = Measure(u"Safety");
        tradeset* set = theAnalysis->curtrades();
        // The direct suf must be in the set before the window is opened for this measure.
        set->sufs.set(makedirectsuf(safety), safety->index);
        theAnalysis->setcurmeas(safety->index);
        theUserChoice = 6;
        theAnalysis->assessstate = 8;
        frame().AssessCurrentSuf();
        auto& w = Last<DirectSUFAssess>(1000, 700);
        HeldDrag d = BarDrag(w, 200, 360);
        d.state = [&w] { return BoxValues(w); };
        return d;
    }

    // The score slider of the balance beam, dragged by its thumb (the backend reports the
    // track and the release).
    HeldDrag BalanceBeamSlider() {
        // A new analysis with three measures, A, B and C: the smallest set that lets A be weighed
        // between B alone and B with C.
        Start();
        analysis& a = *theAnalysis;
        a.m(0)->setname(u"A");
        shelltest::AddMeasure(a, u"B");
        shelltest::AddMeasure(a, u"C");
        goal* overall = a.g(0);
        ReplaceMufByKind(overall->muffor(a.curtrades()), cid::BalanceMUF, &a);
        frame().HideWeightsPane();
        a.setcurgoal(0);
        a.assessstate = 4;
        frame().ContinueWeightAssessment();
        auto& w = Last<BBAssess>(1200, 700);
        // Column 0 is the list of items at x 33; the others are 150 apart, so column 1 is hit at
        // lowerColumnX + 50 and column 3 at lowerColumnX + 350. Each click is pumped through
        // before the next, which depends on what the last one chose.
        auto click = [&](int column, int position) {
            const int y = w.RowTop(position) + 20;
            const int x = column == 0 ? 33 : w.lowerColumnX + 150 * (column - 1) + 50;
            Click(ClientOf(x, y));
            platform::PumpMessages();
        };
        // B over C with ratio 2; A between B (lower) and B and C (upper): a score to slide.
        click(0, 1);
        click(1, 2);
        // Lined up before the kRatio command, whose input dialog asks for the ratio.
        user.RunDialog(IDD_INPUT, [](CDialog& d) {
            d.SetDlgItemText(IDC_INPUT_EDIT, u"2");
            d.ClickButton(IDOK);
        });
        w.SendMessage(WM_COMMAND, BBAssess::kRatio, 0);
        platform::PumpMessages();
        click(0, 0);
        click(1, 1);
        click(3, 1);
        click(3, 2);
        if (!w.scoreSlider) throw std::runtime_error("no score slider");
        int min = 0, max = 0, pos = 0;
        w.SliderState(min, max, pos);
        CSliderCtrl* slider = w.scoreSlider.get();
        HeldDrag d;
        // The press moves the thumb one place from where it stands, and the step takes it to the
        // end of its range. Both use the slider found now, as nothing has been lost yet.
        d.press = [slider, pos] { slider->UserTrack(pos + 1); };
        d.step = [slider, max] { slider->UserTrack(max); };
        d.bareMove = Mouse(&w, WM_MOUSEMOVE, 0, ClientOf(300, 300));
        // Looks the slider up again, since the window may have dropped or replaced it after the
        // loss; with no slider left there is nothing to release.
        d.release = [&w] {
            if (w.scoreSlider) w.scoreSlider->UserReleaseThumb();
        };
        d.state = [&w] {
            std::vector<double> scores;
            for (int i = 0; i < w.ItemCount(); ++i) scores.push_back(w.Score(w.ItemAt(i)));
            return Join(scores);
        };
        return d;
    }

    // Overall "Aim": "Cost" (Price), Safety; the brainstorming window opened on it.
    BrainstormFrame& Brainstorming() {
        // Start supplies the overall goal and one measure; Cost and Price are added and the trades
        // recalculated before the window opens on them. Sets tree, which OutlineItem needs, and a
        // fixed frame size, so that the points of the three brainstorming drags fall inside.
        Start();
        analysis& a = *theAnalysis;
        a.g(0)->setname(u"Aim");
        a.m(0)->setname(u"Safety");
        goal* cost = shelltest::AddGoal(a, u"Cost");
        shelltest::AddMeasure(a, u"Price", cost);
        a.recalctrades();
        tree = &Open<TreeWnd>(IDR_BRAINSTORMING);
        auto* f = dynamic_cast<BrainstormFrame*>(frameWnd);
        if (!f) throw std::runtime_error("no brainstorming frame");
        f->MoveWindow(0, 0, 1200, 800);
        platform::PumpMessages();
        return *f;
    }
    // Each measure with its parent, then each brainstormed item with its place, as in "Price<Cost
    // [Idea 100,100]". An item moved on the board and a measure dropped on another goal both
    // change the text.
    static std::string Structure() {
        std::ostringstream out;
        for (int i = 0; i < theAnalysis->nummeas(); ++i) {
            measure* m = theAnalysis->m(i);
            out << base::toUtf8(m->getname()) << '<' << base::toUtf8(m->parent->getname()) << ' ';
        }
        for (int i = 0; i < theAnalysis->brainstorm.GetItemsInContainer(); ++i) {
            namedclass* item = theAnalysis->brainstorm.nc(i);
            out << '[' << base::toUtf8(item->getname()) << ' ' << item->xpos << ',' << item->ypos
                << ']';
        }
        return out.str();
    }

    HeldDrag BoardItem() {
        brainstormWin* board = Brainstorming().Board();
        namedclass* item = board->AddItem(u"Idea", 100, 100);
        // ClientOf is given no window, so the view has to be the board before the item's position
        // is converted.
        view = board;
        // A point a little inside the item's corner, so the press lands on the item and not on the
        // empty board.
        const CPoint from = ClientOf(item->xpos + 15, item->ypos + 12);
        HeldDrag d = MouseDrag(board, from, CPoint(from.x + 40, from.y + 30),
                               CPoint(from.x + 140, from.y + 90));
        d.state = Structure;
        return d;
    }

    HeldDrag OutlineItem() {
        Brainstorming();
        CMyTreeCtrl* control = tree->Tree();
        measure* price = Measure(u"Price");
        // Price needs its parent open: rowOf searches the visible rows and throws for one that is
        // hidden.
        control->Expand(control->FindItemByObject(price->parent), TVE_EXPAND);
        // The row's place in the visible list times the row height, plus 2 to be inside it: the
        // third row at height 20 gives y 42. This holds while the list is not scrolled.
        auto rowOf = [control](namedclass* o) {
            std::vector<HTREEITEM> rows = control->VisibleItems();
            auto at = std::find(rows.begin(), rows.end(), control->FindItemByObject(o));
            if (at == rows.end()) throw std::runtime_error("no row for the object");
            return CPoint(10, static_cast<int>(at - rows.begin()) * control->GetItemHeight() + 2);
        };
        const CPoint from = rowOf(price), over = rowOf(theAnalysis->g(0));
        HeldDrag d = MouseDrag(control, from, over, over);
        // Two moves in place of one: the first goes kDragDistance down, far enough for the tree to
        // begin a drag, and the second goes on to the overall goal's row. The bare move and the
        // release stay over that goal, where a drag still alive would drop Price.
        d.step = [control, from, over] {
            control->SendMessage(WM_MOUSEMOVE, MK_LBUTTON,
                                 MAKELPARAM(from.x, from.y + CTreeCtrl::kDragDistance));
            control->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
        };
        // The control is made anew at every rebuild: the mouse goes to the one there now.
        d.bareMove = [this, over] {
            tree->Tree()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
        };
        d.release = [this, over] {
            tree->Tree()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(over.x, over.y));
        };
        d.state = Structure;
        return d;
    }

    HeldDrag SplitterBar() {
        BrainstormFrame& f = Brainstorming();
        // The assignment inside the loop's condition leaves null here when no child is a splitter,
        // which the check after it catches.
        CSplitterWnd* splitter = nullptr;
        for (CWnd* child : f.Children())
            if ((splitter = dynamic_cast<CSplitterWnd*>(child))) break;
        if (!splitter) throw std::runtime_error("no splitter");
        int width = 0, minimum = 0;
        splitter->GetColumnInfo(0, width, minimum);
        // Two pixels past the first column, inside the bar. A column 300 wide gives a press at x
        // 302, a step to 362 and a later move to 502. ColumnBarAt confirms the spot before the
        // drag relies on it.
        const CPoint bar(width + 2, 200);
        if (splitter->ColumnBarAt(bar) != 0) throw std::runtime_error("no bar there");
        HeldDrag d = MouseDrag(splitter, bar, CPoint(bar.x + 60, 200), CPoint(bar.x + 200, 200));
        d.state = [splitter] {
            int w = 0, m = 0;
            splitter->GetColumnInfo(0, w, m);
            return std::to_string(w);
        };
        return d;
    }

    // The rubber band of a graphic view (the goals hierarchy diagram), which chooses graphics
    // when let go.
    HeldDrag ChooserBand() {
        Start({{117, viewtest::ViewOf<CQZGoalWin>()}});
        auto& w = Open<CQZGoalWin>(IDR_GOALS_HIERARCHY);
        Resize(1200, 900);
        HeldDrag d = MouseDrag(&w, ClientOf(5, 5), ClientOf(600, 500), ClientOf(1100, 800));
        // The number of chosen graphics is enough: the band starts near the corner and spans much
        // of the window, so letting it go would choose some.
        d.state = [&w] { return std::to_string(w.selection->Count()); };
        return d;
    }

private:
    // Set by Brainstorming and null in the other drags, so it may be used only after that call.
    TreeWnd* tree = nullptr;
};

// One drag and what the test may expect of it. The flags must match the window's real behaviour,
// because the test checks both of them before it takes the mouse away.
struct Row {
    const char* name;
    HeldDrag (LostCapture::*open)();
    // The backend's widget tracks a slider's thumb: the drag holds no capture here that
    // another window could take.
    bool holdsCapture;
    // Each step takes effect at once (otherwise only the release does).
    bool stepTakesEffect;
};

// A row's position is the index in the test's parameter, and its name is the first half of the
// test's name, so names must be unique and free of punctuation. AllDrags goes by the table's size,
// so a new row gets its tests without further changes.
const Row kRows[] = {
    {"DynamicSensitivityBar", &LostCapture::DynamicSensitivityBar, true, true},
    {"SufEditorPoint", &LostCapture::SufEditorPoint, true, false},
    {"TradeoffPoint", &LostCapture::TradeoffPoint, true, false},
    {"SmartBar", &LostCapture::SmartBar, true, false},
    {"DirectUtilityBar", &LostCapture::DirectUtilityBar, true, true},
    {"BalanceBeamSlider", &LostCapture::BalanceBeamSlider, false, false},
    {"BoardItem", &LostCapture::BoardItem, true, false},
    {"OutlineItem", &LostCapture::OutlineItem, true, false},
    {"SplitterBar", &LostCapture::SplitterBar, true, true},
    {"ChooserBand", &LostCapture::ChooserBand, true, false},
};

// Takes the state before the press and after the step, then compares everything later with the
// second. Where a step takes effect, the step must survive the loss; where it does not, both texts
// are equal and the drag must leave no trace at all.
TEST_P(LostCapture, TheDragEndsAtItsLastStepAndTheMouseMovesNothingMore) {
    const auto [index, loss] = GetParam();
    const Row& row = kRows[index];
    HeldDrag drag = (this->*row.open)();
    const std::string before = drag.state();
    drag.press();
    drag.step();
    platform::PumpMessages();
    const std::string stepped = drag.state();
    // Guards the later checks from passing for nothing: a press that missed its target would also
    // leave the state unchanged. For rows that act on release, the capture check below does that
    // work.
    if (row.stepTakesEffect)
        EXPECT_NE(stepped, before) << "the step took no effect: the drag did not begin";
    else
        EXPECT_EQ(stepped, before) << "the step took effect before the release";
    if (row.holdsCapture) {
        EXPECT_NE(CWnd::GetCapture(), nullptr) << "the drag did not begin";
    }
    Lose(loss);
    EXPECT_EQ(drag.state(), stepped) << "losing the mouse changed what the drag had left";
    drag.bareMove();
    platform::PumpMessages();
    EXPECT_EQ(drag.state(), stepped) << "a move without the button dragged";
    drag.release();
    platform::PumpMessages();
    EXPECT_EQ(drag.state(), stepped) << "the late release dropped";
    // The main frame still holds the capture it took in Lose, as the release went to another
    // window.
    if (loss == Loss::OtherWindow) ReleaseCapture();
    // Asked last, when every answer lined up by the row and by Lose has had its chance to be used.
    EXPECT_TRUE(user.Done());
}

// Every row with every loss, except OtherWindow for a row without capture: nine rows with three
// losses and the slider with two make 29 tests.
std::vector<std::tuple<int, Loss>> AllDrags() {
    std::vector<std::tuple<int, Loss>> all;
    for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i)
        for (Loss loss : {Loss::OtherWindow, Loss::MessageBox, Loss::Deactivated})
            if (kRows[i].holdsCapture || loss != Loss::OtherWindow) all.emplace_back(i, loss);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Drags, LostCapture, ::testing::ValuesIn(AllDrags()),
                         [](const ::testing::TestParamInfo<std::tuple<int, Loss>>& info) {
                             // Joins the two halves, as in "SmartBar_AMessageBoxOpens".
                             return std::string(kRows[std::get<0>(info.param)].name) + "_" +
                                    NameOf(std::get<1>(info.param));
                         });

} // namespace
