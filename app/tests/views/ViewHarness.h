// ViewHarness: a graphic window of the program, headless, for tests. It starts the program with
// the window kinds a test gives views of its own, opens a template's window on the current
// document, sizes it, paints it into a recording device, and sends the mouse, keys and commands
// (through update-UI, as the menus do) while a scripted user answers every question.
//
//     class RankingTest : public viewtest::ViewHarness {};
//     TEST_F(RankingTest, DrawsBars) {
//         Start({{IDR_RANKING_RESULTS, viewtest::ViewOf<CQZRankWin>()}});
//         auto& view = Open<CQZRankWin>(IDR_RANKING_RESULTS);
//         Resize(800, 600);
//         std::vector<std::string> texts = PaintedTexts();
//         user.ExpectMessageBox(u"...", IDOK);        // the scripted user
//         EXPECT_TRUE(Command(ID_ZOOM_IN));            // false when the command is greyed
//         Drag({10, 10}, {200, 200});                  // client pixels
//     }
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/program/WindowKinds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/shell/ShellTestSupport.h"
#include "app/views/CMavQZNView.h"
#include "app/views/MFCPort.h"
#include "base/text.h"
#include "platform/core/CDC.h"
#include "platform/core/CFrameWnd.h"
#include "platform/grid/GridCtrl.h"

namespace viewtest {

// Every size of a grid in one list to compare: the widths from the side heading on, then the
// heights from the top heading on.
inline std::vector<int> SizesOf(const grid::GridCtrl& grid) {
    std::vector<int> sizes;
    for (int c = -1; c < grid.GetNumberCols(); ++c)
        sizes.push_back(grid.GetColWidth(c));
    for (int r = -1; r < grid.GetNumberRows(); ++r)
        sizes.push_back(grid.GetRowHeight(r));
    return sizes;
}

// A view factory for a view class.
template <class View> CDocTemplate::ViewFactory ViewOf() {
    return [] { return static_cast<CView*>(new View); };
}

// The program's window kinds with some of them given views (new ids are added as kinds).
inline std::vector<WindowKindSpec>
KindsWithViews(const std::vector<std::pair<int, CDocTemplate::ViewFactory>>& views) {
    std::vector<WindowKindSpec> kinds = WindowKinds();
    for (const auto& [id, factory] : views) {
        auto it = std::find_if(kinds.begin(), kinds.end(),
                               [id](const WindowKindSpec& k) { return k.id == id; });
        if (it != kinds.end()) {
            it->view = factory;
            if (!it->frame) it->frame = [] { return static_cast<CFrameWnd*>(new CMDIChildWnd); };
        } else {
            kinds.push_back({id, u"TestView", u"test window",
                             [] { return static_cast<CFrameWnd*>(new CMDIChildWnd); }, factory});
        }
    }
    return kinds;
}

class ViewHarness : public shelltest::ShellTest {
protected:
    // Starts the program with views for the given template ids.
    void Start(const std::vector<std::pair<int, CDocTemplate::ViewFactory>>& views = {}) {
        app.SetWindowKinds(KindsWithViews(views));
        ShellTest::Start();
    }

    // Opens a new window of the template; the test fails when no view of the class came.
    template <class View = CMavQZNView> View& Open(int templateId) {
        CFrameWnd* opened = theMainFrame->OpenWindow(templateId, false);
        platform::PumpMessages();
        frameWnd = opened;
        view = opened ? dynamic_cast<CMavQZNView*>(opened->GetActiveView()) : nullptr;
        EXPECT_NE(view, nullptr) << "no graphic view opened for template " << templateId;
        auto* typed = dynamic_cast<View*>(view);
        if (!typed) throw std::runtime_error("the template's view is not of the class asked");
        return *typed;
    }

    // The client area in pixels.
    void Resize(int width, int height) {
        frameWnd->MoveWindow(0, 0, width, height);
        view->MoveWindow(0, 0, width, height);
        platform::PumpMessages();
    }

    // Paints the whole view and gives what it drew.
    const std::vector<platform::DrawCall>& Paint() {
        platform::RecordingDevice* device = windows.DeviceOf(*view);
        if (device) device->Clear();
        view->Invalidate(true);
        view->UpdateWindow();
        device = windows.DeviceOf(*view);
        static const std::vector<platform::DrawCall> none;
        return device ? device->Calls() : none;
    }
    std::vector<std::string> PaintedLines() {
        std::vector<std::string> lines;
        for (const platform::DrawCall& call : Paint())
            lines.push_back(call.ToString());
        return lines;
    }
    // The texts drawn, in order.
    std::vector<std::u16string> PaintedTexts() {
        std::vector<std::u16string> texts;
        for (const platform::DrawCall& call : Paint())
            if (call.op == platform::DrawCall::Op::Text) texts.push_back(call.text);
        return texts;
    }

    // A drawing point (units of 1/zoom inch, y down) in client pixels at the view's scroll.
    CPoint ClientOf(int x, int y) {
        CClientDC dc(view);
        view->OnPrepareDC(&dc);
        CPoint p(x, y);
        dc.LPtoDP(&p);
        view->port->dc = nullptr;
        return p;
    }

    // ---- the mouse, in client pixels; flags MK_SHIFT, MK_CONTROL ----
    void Press(CPoint p, unsigned flags = 0) {
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | flags, MAKELPARAM(p.x, p.y));
    }
    void MoveTo(CPoint p, unsigned flags = MK_LBUTTON) {
        view->SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(p.x, p.y));
    }
    void Release(CPoint p, unsigned flags = 0) {
        view->SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(p.x, p.y));
    }
    void Drag(CPoint from, CPoint to, unsigned flags = 0) {
        Press(from, flags);
        MoveTo(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), MK_LBUTTON | flags);
        MoveTo(to, MK_LBUTTON | flags);
        Release(to, flags);
    }
    void Click(CPoint p, unsigned flags = 0) {
        Press(p, flags);
        Release(p, flags);
    }
    void DoubleClick(CPoint p) {
        view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
    void Hover(CPoint p) { view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y)); }
    void RightClick(CPoint p) {
        view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
        platform::PumpMessages();
    }
    void Key(int virtualKey) {
        view->SendMessage(WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0);
        platform::PumpMessages();
    }

    // ---- commands as the menus give them ----
    // Whether the command's menu item would be enabled now. As in the menus, an item that no
    // update handler touches stays enabled when some window on the route handles the command.
    bool Enabled(int command) {
        CCmdUI ui;
        ui.m_nID = command;
        ui.DoUpdate(theMainFrame, true);
        return ui.enabled.value_or(true);
    }
    // Runs the command through the frame when its item is enabled; false when greyed.
    bool Command(int command) {
        if (!Enabled(command)) return false;
        theMainFrame->SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
        platform::PumpMessages();
        return true;
    }

    // An analysis file of the examples folder read into the program's analysis.
    static std::u16string Example(const char* name) {
        return base::fromUtf8(std::string(QZN_EXAMPLES_DIR) + "/" + name);
    }
    // As the program's File Open does, the windows close first: none shows what the file
    // replaces.
    void OpenExample(const char* name) {
        if (theMainFrame) theMainFrame->CloseAllChildWindows();
        platform::PumpMessages();
        ASSERT_TRUE(theAnalysis->readqz(Example(name).c_str())) << name;
        theAnalysis->setcurtrades(0, true);
    }

    CFrameWnd* frameWnd = nullptr;
    CMavQZNView* view = nullptr;
};

} // namespace viewtest
