// No window keeps the mouse from the rest of the program. Every window kind of the window table,
// on its example, and the assessment windows that drag with the mouse (swing weights, balance
// beam, direct entry of weights, a tradeoff's level, a utility curve, direct utility), each
// view of each zoomed in twice and scrolled, takes the user's mouse as a person's hand gives it
// on a real X display: clicks into its boxes and the wheel turned over them, so that they move
// under the pointer; a press on a box held while the wheel turns; a drag over its drawing with
// the wheel turned midway; a click on its drawing. Then a click on the menu bar opens the menu:
// no capture and no pointer grab outlived the releases. The variant window is looked at with a
// variant added, as its table of boxes then shows.
//
// Looking changes nothing: a box clicked into is left with Tab, and the variant added keeps
// its half of the benefit when its Benefit amount is clicked into and left with Tab, zoomed or
// not (the amount shows rounded). After the window table of an example, the analysis is not
// marked changed and saves to the bytes it saved to when it was opened.
//
// Only a real display grabs the pointer: offscreen the test is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "app/assess/MUFSheet.h"
#include "app/assess/TradeAssess.h"
#include "app/assess/TradeReview.h"
#include "app/portfolio/VariantWin.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/QZEdit.h"
#include "app/tests/qt/WindowRowProgram.h"
#include "app/tests/views/WindowTable.h"
#include "base/format.h"
#include "base/text.h"
#include "model/prefs/variant.h"
#include "platform/core/CEdit.h"
#include "platform/core/CListBox.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/XInput.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;
using windowtable::GoAheadUser;
using windowtable::WindowRow;

// The pause between two steps of the hand, as quick wheel turns have it.
constexpr int kStepMs = 10;
constexpr int kLeft = 1, kWheelAway = 4, kWheelNear = 5;
constexpr unsigned kTabKey = 0xff09; // the X keysym of Tab

class MouseCaptureProgram : public WindowRowProgram {
protected:
    MouseCaptureProgram() : WindowRowProgram("qzn60-mousecapture-qt") {}

    void SetUp() override {
        if (!CanFakeInput()) GTEST_SKIP() << "offscreen: no pointer to grab, no hand to move it";
    }

    // ---- the hand ----
    void Pause(int ms = kStepMs) {
        WaitUntil([] { return false; }, ms);
    }
    void MoveTo(CPoint screen) {
        FakeMove(screen);
        Pause();
    }
    void Press() {
        FakeButton(kLeft, true);
        Pause();
    }
    void Release() {
        FakeButton(kLeft, false);
        Pause();
    }
    void Click(CPoint screen) {
        MoveTo(screen);
        Press();
        Release();
    }
    void Tab() {
        FakeKey(kTabKey, true);
        FakeKey(kTabKey, false);
        Pause();
    }
    void Wheel(int notches) {
        const int button = notches < 0 ? kWheelAway : kWheelNear;
        for (int i = 0; i < std::abs(notches); ++i) {
            FakeButton(button, true);
            FakeButton(button, false);
            Pause();
        }
    }

    // ---- the program ----
    void StartOnScreen() {
        StartWithCopyOf("site-selection.qzn");
        QWidget* window = platform::qt::PeerOf(frame())->Widget()->window();
        window->showNormal();
        window->setGeometry(0, 0, 1400, 900);
        Settle();
        ASSERT_TRUE(WaitUntilActive(frame(), 10000)) << "the main window never became active";
    }
    // What of the view shows on the screen: its visible area (without its scroll bars).
    static CRect Shown(CWnd& view) {
        const CSize area = ShownMouseArea(view);
        const CPoint origin = ShownScreenPoint(view, CPoint(0, 0));
        return CRect(origin.x, origin.y, origin.x + area.cx, origin.y + area.cy);
    }
    // The screen rectangles of the view's child windows in sight; of its edit boxes alone.
    static std::vector<CRect> ChildRects(CWnd& view, bool boxesOnly) {
        std::vector<CRect> rects;
        const CRect shown = Shown(view);
        for (CWnd* child : view.Children()) {
            if ((boxesOnly && !dynamic_cast<CEdit*>(child)) || !ShownVisible(*child)) continue;
            CRect r = ShownScreenRect(*child), seen;
            if (seen.IntersectRect(r, shown)) rects.push_back(r);
        }
        return rects;
    }
    // The middles of the view's first and last edit boxes that show, on the screen.
    static std::vector<CPoint> BoxCentres(CWnd& view) {
        std::vector<CPoint> centres;
        const CRect shown = Shown(view);
        for (const CRect& r : ChildRects(view, true))
            if (shown.PtInRect(r.CenterPoint())) centres.push_back(r.CenterPoint());
        if (centres.size() > 2) centres.erase(centres.begin() + 1, centres.end() - 1);
        return centres;
    }
    // A point of the view's drawing beside its child windows, on the screen: the nth one of a
    // grid over its visible area, from the bottom right, that lies on none.
    static CPoint DrawingPoint(CWnd& view, int nth) {
        const CRect shown = Shown(view);
        const std::vector<CRect> children = ChildRects(view, false);
        for (int y = 9; y >= 1; --y) {
            for (int x = 9; x >= 1; --x) {
                const CPoint p(shown.left + shown.Width() * x / 10,
                               shown.top + shown.Height() * y / 10);
                const bool free = std::none_of(children.begin(), children.end(), [&](CRect r) {
                    r.InflateRect(8, 8);
                    return r.PtInRect(p);
                });
                if (free && nth-- == 0) return p;
            }
        }
        return shown.CenterPoint();
    }

    // The user's mouse over the window: the hand lets go of every button at the end.
    void HandleWithTheMouse(CView& view) {
        if (CFrameWnd* window = view.GetParentFrame()) window->SetActiveView(&view);
        for (int zoom = 0; zoom < 2; ++zoom) {
            frame().SendMessage(WM_COMMAND, ID_ZOOM_IN);
            Settle();
        }
        MoveTo(DrawingPoint(view, 0));
        Wheel(3);
        for (const CPoint box : BoxCentres(view)) {
            Click(box);
            Tab();
            Click(box);
            Wheel(8);
            Wheel(-8);
            MoveTo(box);
            Press();
            Wheel(3);
            MoveTo(CPoint(box.x + 30, box.y + 20));
            Release();
        }
        // The boxes may have moved or been made anew meanwhile: the drawing is taken where it
        // shows now.
        const CPoint from = DrawingPoint(view, 1);
        MoveTo(from);
        Press();
        for (int step = 1; step <= 3; ++step)
            MoveTo(CPoint(from.x - 8 * step, from.y - 6 * step));
        Wheel(2);
        Release();
        Click(DrawingPoint(view, 2));
    }

    // A click on the first title of the menu bar opens its menu (within three seconds);
    // otherwise what held the mouse, and the menu is shut again.
    std::string ClickMenuBar(const std::string& name) {
        auto* window = qobject_cast<QMainWindow*>(platform::qt::PeerOf(frame())->Widget());
        QMenuBar* bar = window ? window->menuBar() : nullptr;
        if (!bar || bar->actions().isEmpty()) return name + ": no menu bar\n";
        const QRect title = bar->actionGeometry(bar->actions().front());
        const QPoint at = bar->mapToGlobal(title.center());
        Click(CPoint(at.x(), at.y()));
        const bool opened = WaitUntil(
            [] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->isVisible();
            },
            3000);
        std::string found;
        if (!opened) {
            CWnd* holder = CWnd::GetCapture();
            // The class's name as the type's name has it, without the length before it.
            std::string holderName = holder ? typeid(*holder).name() : "no window";
            holderName.erase(0, holderName.find_first_not_of("0123456789"));
            found = name + ": a click on the menu bar opened no menu; the capture is held by " +
                    holderName + ", the pointer grab " + (PointerGrabbed() ? "is" : "is not") +
                    " held\n";
        }
        CloseMenus(frame());
        // A row that failed leaves the next one a free mouse.
        if (CWnd::GetCapture()) ReleaseCapture();
        if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
        Settle();
        return found;
    }

    // Every view of the window (both panes of a split one) under the user's mouse, then the
    // click on the menu bar.
    std::string LookAt(CMDIChildWnd& child, const std::string& name) {
        frame().MDIActivate(&child);
        Settle();
        std::vector<CView*> views;
        std::function<void(CWnd&)> gather = [&](CWnd& w) {
            for (CWnd* c : w.Children()) {
                if (auto* v = dynamic_cast<CView*>(c)) views.push_back(v);
                gather(*c);
            }
        };
        gather(child);
        if (views.empty()) return name + ": no view\n";
        std::string found;
        for (CView* view : views) {
            const HWND h = view->GetSafeHwnd();
            HandleWithTheMouse(*view);
            found += ClickMenuBar(name);
            // A window that closed itself (its Done under the mouse) has nothing more to show.
            if (CWnd::FromHandle(h) != view) break;
        }
        return found;
    }
    std::string LookAtRow(const WindowRow& row) {
        CMDIChildWnd* child = OpenRow(row);
        if (!child) return std::string(row.name) + ": did not open\n";
        const HWND h = child->GetSafeHwnd();
        std::string name = row.name;
        std::string found;
        if (auto* variants = dynamic_cast<VariantWin*>(child->GetActiveView())) {
            if (!PressButton(*variants, u"Add Below")) return name + ": no Add Below\n";
            Settle();
            name += " (a variant added)";
            found += PassThroughTheBenefit(*variants, name);
            frame().SendMessage(WM_COMMAND, ID_ZOOM_IN);
            Settle();
            found += PassThroughTheBenefit(*variants, name + ", zoomed in");
        }
        found += LookAt(*child, name);
        if (CWnd::FromHandle(h) == child) Close(child);
        return found;
    }

    // The steps of a facilitator who met a changed percentage: a click into the selected
    // variant's Benefit amount (scrolled into sight), Tab without typing. The variant keeps its
    // benefit, and its Percentage box says so.
    std::string PassThroughTheBenefit(VariantWin& w, const std::string& name) {
        variant* v = w.Selected();
        if (!v) return name + ": no variant selected\n";
        const double fraction = v->benFactor;
        const int amountId = CQZNAssess::kFirstEditId + VariantWin::kBenefitBox;
        const CRect shown = Shown(w);
        for (int step = 0; step < 40; ++step) {
            QZEdit* box = w.FindEditById(amountId);
            if (!box || shown.PtInRect(ShownScreenRect(*box).CenterPoint())) break;
            StepScrollBar(w, true);
            Settle();
        }
        QZEdit* amount = w.FindEditById(amountId);
        if (!amount || !shown.PtInRect(ShownScreenRect(*amount).CenterPoint()))
            return name + ": the Benefit amount is not in sight\n";
        Click(ShownScreenRect(*amount).CenterPoint());
        Tab();
        Settle();
        std::string found;
        if (w.Selected() != v || v->benFactor != fraction)
            found += name + ": passing through the Benefit amount changed the benefit\n";
        QZEdit* percent = w.FindEditById(amountId + VariantWin::kPercentOffset);
        const std::u16string expected = base::format(u"%g", 100 * fraction);
        if (!percent || percent->GetWindowText() != expected)
            found += name + ": the Percentage shows \"" +
                     (percent ? base::toUtf8(percent->GetWindowText()) : "no box") +
                     "\" instead of \"" + base::toUtf8(expected) + "\"\n";
        return found;
    }

    // ---- nothing changed ----
    std::string SavedBytes() {
        const std::filesystem::path file = folder / "saved.qzn";
        if (!theAnalysis->saveqz(base::fromUtf8(file.string()).c_str())) return {};
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The analysis is not marked changed (no question on leaving it) and saves to the bytes
    // it saved to before.
    std::string NothingChanged(const char* example, const std::string& before) {
        std::string found;
        if (theCurrentDoc && theCurrentDoc->IsModified())
            found +=
                std::string(example) + ": looking at the windows marked the analysis changed\n";
        if (SavedBytes() != before)
            found += std::string(example) + ": looking at the windows changed what it saves\n";
        return found;
    }

    // ---- the assessment windows, which take the mouse for their drags ----
    std::string LookAtView(CView* view, const std::string& name) {
        if (!view) return name + ": did not open\n";
        CMDIChildWnd* child = ChildOf(*view);
        if (!child) return name + ": no window\n";
        const HWND h = child->GetSafeHwnd();
        std::string found = LookAt(*child, name);
        if (CWnd::FromHandle(h) == child) Close(child);
        return found;
    }
    std::string LookAtAssessments() {
        std::string found;
        for (const auto& [method, name] : {std::pair{u"Smart Method (swing weights)", "Smart"},
                                           std::pair{u"Balance Beam", "BalanceBeam"},
                                           std::pair{u"Direct Entry (additive)", "DirectEntry"}})
            found += LookAtView(AssessWeights(method), name);
        // A tradeoff asks which of A and B first; the level window drags its points.
        user.button = IDC_TRADEOFF_ASSESS;
        auto* begin = dynamic_cast<TradeBegin*>(AssessWeights(u"Tradeoffs", true));
        user.button = 0;
        if (!begin) return found + "Tradeoffs: did not open\n";
        CMDIChildWnd* beginWindow = ChildOf(*begin);
        const HWND beginHandle = beginWindow ? beginWindow->GetSafeHwnd() : HWND{};
        frame().lastView = nullptr;
        if (!PressButton(*begin, u"A")) return found + "Tradeoffs: no A\n";
        found += LookAtView(WaitForView<TradeAssess>(), "TradeoffLevel");
        if (CWnd::FromHandle(beginHandle) == beginWindow && beginWindow) Close(beginWindow);
        measure* numbers = FirstMeasure(false);
        if (!numbers) return found + "no measure of numbers\n";
        for (const auto& [method, name] :
             {std::pair{u"SUF", "Utility"}, std::pair{u"Direct Assessment", "DirectUtility"}})
            found += LookAtView(AssessUtility(*numbers, method), name);
        return found;
    }

};

TEST_F(MouseCaptureProgram, NoWindowKeepsTheMouseFromTheMenuBar) {
    StartOnScreen();
    platform::ServiceScope answering{{.dialogs = &user}};
    std::string found;
    int looked = 0;
    for (const char* example : {"site-selection.qzn", "project-portfolio.qzn"}) {
        if (std::string_view(example) != "site-selection.qzn") Open(example);
        const std::string before = SavedBytes();
        ASSERT_FALSE(before.empty()) << example << " did not save";
        for (const WindowRow& row : windowtable::Rows()) {
            if (std::string_view(row.example) != example) continue;
            found += LookAtRow(windowtable::LookingAt(row));
            ++looked;
        }
        found += NothingChanged(example, before);
        if (std::string_view(example) == "site-selection.qzn") found += LookAtAssessments();
    }
    EXPECT_EQ(looked, static_cast<int>(windowtable::Rows().size()));
    EXPECT_EQ(found, "");
}

} // namespace
