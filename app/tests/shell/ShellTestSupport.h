// Headless scaffolding for the shell's tests: the application started against the platform
// core with a scripted user, and views that stand in for the program's windows.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ShellView.h"
#include "app/shell/qznanalysis.h"
#include "base/tests/Scratch.h"
#include "platform/tests/TestSupport.h"

namespace shelltest {

// A view of the program: answers a kind, a title and an options dialog, and records the
// updates it receives. It handles Add (201) so the frame's rules for it can be seen.
class TestView : public CView, public ShellView {
public:
    struct Update {
        CView* sender;
        LPARAM hint;
    };

    ViewKind kind = kGraphicView;
    std::u16string title = u"Test window";
    int optionsDialog = 0;
    std::vector<Update> updates;
    int adds = 0;

    ViewKind GetViewKind() const override { return kind; }
    std::u16string GetViewTitle() const override { return title; }
    int GetOptionsDialogId() const override { return optionsDialog; }
    void OnDraw(CDC*) override {}
    void OnUpdate(CView* sender, LPARAM hint, CObject*) override {
        updates.push_back({sender, hint});
    }
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        static const M map(CView::GetCommandMap(), {M::On(201, &TestView::OnAdd)});
        return map;
    }

private:
    void OnAdd() { ++adds; }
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

// The window kinds of the program with views for some of them.
inline std::vector<WindowKindSpec>
KindsWithViews(std::vector<std::pair<int, CDocTemplate::ViewFactory>> views) {
    std::vector<WindowKindSpec> kinds = WindowKinds();
    for (auto& [id, factory] : views)
        for (WindowKindSpec& k : kinds)
            if (k.id == id) k.view = factory;
    return kinds;
}

// The application object and its settings in a folder of their own.
class ShellTest : public platform::testing::Headless {
protected:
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
    CQzn60App app;
};

} // namespace shelltest
