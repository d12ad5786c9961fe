// Headless scaffolding for the shell's tests: the application started against the platform
// core with a scripted user, and views that stand in for the program's windows.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/program/ProgramParts.h"
#include "app/program/WindowKinds.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ShellView.h"
#include "app/shell/UndoItem.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/CDialog.h"
#include "base/tests/Scratch.h"
#include "platform/tests/TestSupport.h"

namespace shelltest {

// What a dialog says when a field holds no valid number and it keeps the old one.
inline constexpr char16_t kDataError[] = u"Data entry error.  Old value kept";

// A view of the program: answers a kind, a title and an options dialog, and records the
// updates it receives, what it starts from and what Edit Undo asks of it. It handles Add (201)
// so the frame's rules for it can be seen.
class TestView : public CView, public ShellView, public AssessUndoTarget {
public:
    struct Update {
        CView* sender;
        LPARAM hint;
    };

    ViewKind kind = kGraphicView;
    std::u16string title = u"Test window";
    int optionsDialog = 0;
    std::vector<Update> updates;
    // The hints received since the last call.
    std::vector<int> TakeHints() {
        std::vector<int> hints;
        for (const Update& u : updates)
            hints.push_back(static_cast<int>(u.hint));
        updates.clear();
        return hints;
    }
    int adds = 0;

    std::u16string shownSet; // the set the view answers it shows

    ViewKind GetViewKind() const override { return kind; }
    std::u16string GetViewTitle() const override { return title; }
    std::u16string ShownSetName() override { return shownSet; }
    int GetOptionsDialogId() const override { return optionsDialog; }
    void OnDraw(CDC*) override {}
    void OnUpdate(CView* sender, LPARAM hint, CObject*) override {
        updates.push_back({sender, hint});
    }
    void TakeStart(ViewStart& given) override {
        tookStart = true;
        optionsWhileMade = theMainFrame ? theMainFrame->nextViewDialog : nullptr;
        start = std::move(given);
    }
    void RebuildPicture() override { ++rebuilds; }
    void SetSwing(double swing, int item) override { undoCalls.push_back({16, swing, item}); }
    void SetBarSwing(double swing, int row) override { undoCalls.push_back({17, swing, row}); }
    void MovePoint(const pxg::TGPoint& p, bool apply) override {
        undoCalls.push_back({18, double(p.x), p.y});
    }

    struct UndoCall {
        int kind;
        double value;
        int item;
    };
    ViewStart start;
    bool tookStart = false;
    CDialog* optionsWhileMade = nullptr;
    int rebuilds = 0;
    std::vector<UndoCall> undoCalls;
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        static const M map(CView::GetCommandMap(), {M::OnRangeEx(201, 201, &TestView::OnAdd)});
        return map;
    }
    bool handlesAdd = true; // off: Add goes on to the main frame

private:
    bool OnAdd(int) {
        if (!handlesAdd) return false;
        ++adds;
        return true;
    }
};

// Makes views titled after their template, so a test can tell which windows opened.
inline CDocTemplate::ViewFactory TitledView(std::u16string title, ViewKind kind) {
    return [title, kind] {
        auto* view = new TestView;
        view->title = title;
        view->kind = kind;
        return static_cast<CView*>(view);
    };
}

// The program's window kinds without the goals hierarchy's view, which New would otherwise
// open: the shell's tests count the windows they open themselves.
inline std::vector<WindowKindSpec> ShellKinds() {
    std::vector<WindowKindSpec> kinds = WindowKinds();
    for (WindowKindSpec& k : kinds)
        if (k.id == 117) k.view = {};
    return kinds;
}

// The window kinds of the program with views for some of them.
inline std::vector<WindowKindSpec>
KindsWithViews(std::vector<std::pair<int, CDocTemplate::ViewFactory>> views) {
    std::vector<WindowKindSpec> kinds = ShellKinds();
    for (auto& [id, factory] : views)
        for (WindowKindSpec& k : kinds)
            if (k.id == id) k.view = factory;
    return kinds;
}

// A dialog that a test registers in place of an area's dialog: DoModal answers at once with
// what the test's script returns, and the dialog tells the command what the test set.
class StandInDialog : public CDialog, public DialogOutcome {
public:
    using Script = std::function<int(StandInDialog&)>;
    StandInDialog(DialogRequest request, Script script)
        : request(std::move(request)), script(std::move(script)) {}
    int DoModal() override { return script ? script(*this) : IDOK; }
    int ChosenTemplate() const override { return chosenTemplate; }
    std::u16string Refusal() const override { return refusal; }
    void FillStart(ViewStart& start) override {
        if (fill) fill(start);
    }

    DialogRequest request;
    Script script;
    int chosenTemplate = 0;
    std::u16string refusal;
    std::function<void(ViewStart&)> fill;
};

// The factory of a stand-in dialog; made counts the dialogs made, last names the newest.
struct StandInLog {
    int made = 0;
    StandInDialog* last = nullptr;
    DialogRequest request;
};
inline DialogFactory StandIn(StandInDialog::Script script, StandInLog* log = nullptr,
                             std::function<void(StandInDialog&)> configure = {}) {
    return [script, log, configure](const DialogRequest& request) {
        auto dialog = std::make_unique<StandInDialog>(request, script);
        if (configure) configure(*dialog);
        if (log) {
            ++log->made;
            log->last = dialog.get();
            log->request = request;
        }
        return std::unique_ptr<CDialog>(std::move(dialog));
    };
}
// A dialog that ends with the code, leaving the state in the analysis's assessment state.
inline StandInDialog::Script Answer(int code, std::optional<int> state = {}) {
    return [code, state](StandInDialog&) {
        if (state && theAnalysis) theAnalysis->assessstate = *state;
        return code;
    };
}

// Views titled after their template for every window kind, so a test can tell which opened.
inline std::vector<WindowKindSpec> KindsAllWithViews() {
    std::vector<WindowKindSpec> kinds = WindowKinds();
    for (WindowKindSpec& k : kinds) {
        std::u16string title = u"Window " + std::u16string(k.viewClass);
        k.view = TitledView(title, kGraphicView);
        if (!k.frame) k.frame = [] { return static_cast<CFrameWnd*>(new CChildFrame); };
    }
    return kinds;
}

// The title KindsAllWithViews gives the view of a template.
inline std::u16string TitleOf(int templateId) {
    for (const WindowKindSpec& k : WindowKinds())
        if (k.id == templateId) return u"Window " + std::u16string(k.viewClass);
    return {};
}

// The main frame's MDI child windows.
inline int ChildWindows(CWnd& frame) {
    int n = 0;
    for (CWnd* child : frame.Children())
        n += dynamic_cast<CMDIChildWnd*>(child) != nullptr;
    return n;
}

// The active child window's view, when one is open.
inline TestView* ActiveTestView(CMDIFrameWnd& frame) {
    CMDIChildWnd* child = frame.MDIGetActive();
    return child ? dynamic_cast<TestView*>(child->GetActiveView()) : nullptr;
}

// Model objects made and added through the analysis, as the program's commands add them; a
// null name keeps the default.
inline measure* AddMeasure(analysis& a, const char16_t* name, goal* parent = nullptr) {
    measure* m = makemeasure(a.nummeas(), &a, parent ? parent : a.g(0));
    if (name) m->setname(name);
    a.addmeas(m);
    return m;
}
inline goal* AddGoal(analysis& a, const char16_t* name, goal* parent = nullptr) {
    goal* g = makegoal(a.numgoals(), &a, parent ? parent : a.g(0));
    if (name) g->setname(name);
    a.addgoal(g);
    return g;
}
inline alter* AddAlternative(analysis& a, const char16_t* name) {
    alter* x = makealter(a.numalts(), &a);
    x->setname(name);
    a.addalt(x);
    return x;
}

// The application object and its settings in a folder of their own.
class ShellTest : public platform::testing::Headless {
protected:
    ShellTest() { app.SetWindowKinds(ShellKinds()); }
    ~ShellTest() override {
        if (CWnd* main = app.m_pMainWnd) {
            app.exiting = true;
            main->DestroyWindow();
        }
        platform::DiscardPendingMessages();
    }

    // Starts the program and lets the loop run what start-up posted.
    void Start() {
        ASSERT_TRUE(app.InitInstance());
        platform::PumpMessages();
    }

    CMainFrame& frame() { return *theMainFrame; }

    const testsupport::TempFolder scratch{"qzn60-shell"};
    const std::filesystem::path configDir = scratch.path();
    const testsupport::ScopedEnvironment configHome{"XDG_CONFIG_HOME", configDir.string()};
    CQzn60App app{ProgramComposition()};
};

} // namespace shelltest
