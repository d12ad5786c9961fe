/*
 * Checks how document templates, documents, frames and views work together, from opening a window
 * to saving and closing. The traced classes append their steps to one list reached through a
 * global pointer, which the fixture sets and clears, so tests can compare the exact order of
 * events. The fixture registers the strings, creates the main frame and hands it to the
 * application before documents are opened, since child windows live inside that frame. Answers to
 * message and file dialogs are queued before the action that asks for them. Recent files and the
 * command line are tested without the fixture.
 */
#include "platform/core/CDocument.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/CDocTemplate.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CWinApp.h"
#include "platform/core/Cursors.h"

namespace {

// Null outside the fixture. The recent file test also makes traced objects, and their DocLog calls
// then do nothing.
std::vector<std::string>* gDocTrace = nullptr;
void DocLog(const std::string& s) {
    if (gDocTrace) gDocTrace->push_back(s);
}

class TraceDoc : public CDocument {
public:
    bool openSucceeds = true;
    std::u16string savedTo;
    bool OnOpenDocument(std::u16string_view path) override {
        DocLog("open");
        // With openSucceeds false the base class is not called at all, so the failure does not
        // depend on what is on the disk.
        return openSucceeds && CDocument::OnOpenDocument(path);
    }
    bool OnSaveDocument(std::u16string_view path) override {
        // Keeps the path as it arrives here, after DoSave has asked for a name and added the
        // extension.
        savedTo = std::u16string(path);
        return CDocument::OnSaveDocument(path);
    }
};

class TraceView : public CView {
public:
    TraceView() { DocLog("view constructed"); }
    void OnDraw(CDC*) override { DocLog("draw"); }
    void OnInitialUpdate() override {
        DocLog("initial update");
        CView::OnInitialUpdate();
    }
    // The base class is not called, so an update is only recorded. A null sender adds a hint but
    // no sender; the two lists can therefore differ in length and must not be matched by index.
    void OnUpdate(CView* sender, LPARAM hint, CObject*) override {
        hints.push_back(static_cast<int>(hint));
        if (sender) senders.push_back(sender);
    }
    std::vector<int> hints;
    std::vector<CView*> senders;

protected:
    int OnCreate(CREATESTRUCT* cs) override {
        DocLog("view created");
        return CView::OnCreate(cs);
    }
};

class TraceChild : public CMDIChildWnd {
public:
    bool refuseClose = false;
    TraceChild() { DocLog("frame constructed"); }
    bool PreCreateWindow(CREATESTRUCT& cs) override {
        cs.style &= ~FWS_ADDTOTITLE; // the caption is what the opener sets
        return true;
    }

protected:
    void OnClose() override {
        // Not passing the message on is the whole refusal: the frame stays open and stays active.
        if (!refuseClose) CMDIChildWnd::OnClose();
    }
};

// Two views above each other, the upper one the template's.
class SplitFrame : public CMDIChildWnd {
public:
    CSplitterWnd splitter;

protected:
    // The splitter needs its own window before panes can be created in it. The upper pane uses the
    // template's view factory, the lower one is a TraceView whatever the template says. Returning
    // false from any step makes the creation of the frame fail.
    bool OnCreateClient(CREATESTRUCT*, CCreateContext* context) override {
        if (!splitter.CreateStatic(this, 2, 1)) return false;
        if (!splitter.CreateView(0, 0, context->newView, CSize(130, 50), context)) return false;
        if (!splitter.CreateView(
                1, 0, [] { return static_cast<CView*>(new TraceView); }, CSize(0, 0), context))
            return false;
        // Makes the upper pane the active view, which is the one OpenWindow returns for a split
        // window.
        SetActiveView(static_cast<CView*>(splitter.GetPane(0, 0)), false);
        return true;
    }
    void OnSize(int type, int cx, int cy) override {
        // A size that arrives while the splitter has no window is ignored, as there are no rows to
        // lay out.
        if (!splitter.IsWindow()) return;
        splitter.MoveWindow(0, 0, cx, cy, false);
        // Both rows ask for half, but the bar needs room too and takes it from the lower one. At a
        // height of 300 the upper row gets 150 and the lower row 150 less the bar.
        splitter.SetRowInfo(0, cy / 2, 10);
        splitter.SetRowInfo(1, cy / 2, 10);
        splitter.RecalcLayout();
    }
};

// A template whose documents cannot read any file.
CDocTemplate FailingTemplate() {
    return CDocTemplate(
        108,
        [] {
            auto* d = new TraceDoc;
            // Set inside the factory, so each document this template makes refuses to open.
            d->openSucceeds = false;
            return static_cast<CDocument*>(d);
        },
        [] { return static_cast<CFrameWnd*>(new TraceChild); },
        [] { return static_cast<CView*>(new TraceView); });
}

class Docs : public platform::testing::Headless {
protected:
    void SetUp() override {
        gDocTrace = &trace;
        platform::Resources().Clear();
        // The fields are separated by line feeds and found by position. The leading one makes the
        // window title empty, so "Untitled" is the second field, the document name.
        platform::Resources().AddString(
            108, u"\nUntitled\nAnalysis\nCorvane Files (*.qzn)\n.qzn\nQzn\nQzn Analysis");
        platform::Resources().AddString(101, u"Corvane v8.0");
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(101, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | FWS_PREFIXTITLE));
        // Set before a template opens anything, because new child frames are placed in the
        // application's main window.
        app.m_pMainWnd = main;
        matrix = CDocTemplate::Make<TraceDoc, TraceChild, TraceView, CMultiDocTemplate>(108);
        // Id 121 has no string in the table, and this template is not added to the application.
        // Tests use it directly to open a second kind of window on a document that matrix made.
        split = CDocTemplate::Make<TraceDoc, SplitFrame, TraceView, CMultiDocTemplate>(121);
        app.AddDocTemplate(matrix.get());
    }
    void TearDown() override {
        if (app.m_pMainWnd) main->DestroyWindow();
        platform::Resources().Clear();
        // The list is a member of the fixture and dies with it, so the pointer must not outlast
        // the test. It is cleared after the windows are destroyed.
        gDocTrace = nullptr;
    }
    // Opens another window of a template on an existing document, the way window commands do.
    TraceView* OpenWindow(CDocTemplate& t, CDocument* doc, std::u16string caption) {
        // Creating the frame also creates its view; the initial update follows as a step of its
        // own. The caption comes last, so nothing in those two steps can overwrite it. A frame
        // that could not be made gives null.
        CFrameWnd* frame = t.CreateNewFrame(doc, nullptr);
        if (!frame) return nullptr;
        t.InitialUpdateFrame(frame, doc, true);
        frame->SetWindowText(caption);
        DocLog("caption");
        return dynamic_cast<TraceView*>(frame->GetActiveView());
    }

    std::vector<std::string> trace;
    CWinApp app{u"Corvane"};
    CMDIFrameWnd* main = nullptr;
    std::unique_ptr<CMultiDocTemplate> matrix, split;
};

} // namespace

TEST_F(Docs, DocumentStringsGiveNamesAndFilter) {
    struct Case {
        CDocTemplate::DocStringIndex index;
        std::u16string text;
    } cases[] = {{CDocTemplate::windowTitle, u""},
                 {CDocTemplate::docName, u"Untitled"},
                 {CDocTemplate::fileNewName, u"Analysis"},
                 {CDocTemplate::filterName, u"Corvane Files (*.qzn)"},
                 {CDocTemplate::filterExt, u".qzn"},
                 {CDocTemplate::regFileTypeId, u"Qzn"},
                 {CDocTemplate::regFileTypeName, u"Qzn Analysis"}};
    for (const Case& c : cases) {
        std::u16string s;
        matrix->GetDocString(s, c.index);
        EXPECT_EQ(s, c.text) << c.index;
    }
    // Built from two fields of the string: the filter name, then "*" with the extension ".qzn",
    // closed by two bars.
    EXPECT_EQ(matrix->GetFilter(), u"Corvane Files (*.qzn)|*.qzn||");
    std::u16string none;
    EXPECT_FALSE(split->GetDocString(none, CDocTemplate::docName)); // template without a string
}

// Constructor, window creation, initial update, then the caption the opener sets.
TEST_F(Docs, AWindowIsMadeInOrder) {
    // Without a path a new, numbered document is made. Its title goes in front of the main
    // window's own because of FWS_PREFIXTITLE.
    CDocument* doc = matrix->OpenDocumentFile({});
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), u"Untitled1");
    EXPECT_EQ(main->GetWindowText(), u"Untitled1 - Corvane v8.0");
    // Opening the document has already logged a window of its own, and only the second one is to
    // be compared.
    trace.clear();
    TraceView* view = OpenWindow(*matrix, doc, u"Goals Hierarchy");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"frame constructed", "view constructed",
                                               "view created", "initial update", "caption"}));
    EXPECT_EQ(view->GetParentFrame()->GetWindowText(), u"Goals Hierarchy");
    EXPECT_EQ(main->GetActiveView(), view);
    EXPECT_EQ(doc->GetViews().size(), 2u);
}

// Every view but the sender hears of a change.
TEST_F(Docs, UpdateAllViewsSkipsTheSender) {
    CDocument* doc = matrix->OpenDocumentFile({});
    TraceView* second = OpenWindow(*matrix, doc, u"2");
    TraceView* third = OpenWindow(*matrix, doc, u"3");
    auto* first = static_cast<TraceView*>(doc->GetViews()[0]);
    // Opening the windows may have left hints behind, so each list starts empty before the two
    // calls under test.
    for (TraceView* v : {first, second, third})
        v->hints.clear();
    doc->UpdateAllViews(second, 18);
    doc->UpdateAllViews(nullptr, 3);
    EXPECT_EQ(first->hints, (std::vector<int>{18, 3}));
    EXPECT_EQ(second->hints, (std::vector<int>{3}));
    EXPECT_EQ(third->hints, (std::vector<int>{18, 3}));
    // Two hints but one sender: the second call passed null, which OnUpdate does not record.
    EXPECT_EQ(third->senders, std::vector<CView*>{second});
}

TEST_F(Docs, SplitterFrameHoldsTwoViewsOfHalfTheHeight) {
    CDocument* doc = matrix->OpenDocumentFile({});
    TraceView* upper = OpenWindow(*split, doc, u"Dynamic Sensitivity");
    ASSERT_NE(upper, nullptr);
    auto* frame = static_cast<SplitFrame*>(upper->GetParentFrame());
    CWnd* lower = frame->splitter.GetPane(1, 0);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(frame->splitter.GetPane(0, 0), upper);
    // One view from the first window and two from the splitter; the lower pane belongs to the
    // document as well.
    EXPECT_EQ(doc->GetViews().size(), 3u);
    frame->MoveWindow(0, 0, 400, 300);
    // The upper pane has its half; the bar lies between the two; the lower one has the rest.
    CRect a, b;
    upper->GetWindowRect(&a);
    lower->GetWindowRect(&b);
    EXPECT_EQ(a.Height(), 150);
    EXPECT_EQ(b.top - a.bottom, CSplitterWnd::kBarSize);
    EXPECT_EQ(b.Height(), 150 - CSplitterWnd::kBarSize);
    EXPECT_EQ(upper->GetParentFrame(), frame);
}

// The bar between two rows dragged with the mouse: the panes follow it, within the room the
// two of them have; presses beside the bar move nothing; over the bar the cursor says which
// way it moves.
TEST_F(Docs, SplitterBarDraggedResizesTheRowsWithinTheirRoom) {
    CDocument* doc = matrix->OpenDocumentFile({});
    TraceView* upper = OpenWindow(*split, doc, u"Dynamic Sensitivity");
    ASSERT_NE(upper, nullptr);
    auto* frame = static_cast<SplitFrame*>(upper->GetParentFrame());
    CSplitterWnd& splitter = frame->splitter;
    CWnd* lower = splitter.GetPane(1, 0);
    frame->MoveWindow(0, 0, 400, 300);
    // The bar moves only up and down, so x stays fixed at 200 and y alone varies, in the
    // splitter's own coordinates.
    auto mouse = [&](unsigned message, unsigned flags, int y) {
        splitter.SendMessage(message, flags, MAKELPARAM(200, y));
    };
    auto heights = [&] {
        CRect a, b;
        upper->GetWindowRect(&a);
        lower->GetWindowRect(&b);
        EXPECT_EQ(b.top - a.bottom, CSplitterWnd::kBarSize);
        return std::pair(a.Height(), b.Height());
    };
    // The height both rows share once the bar is taken off. Their sum must stay at this value
    // through each drag.
    const int room = 300 - CSplitterWnd::kBarSize;
    EXPECT_EQ(splitter.RowBarAt(CPoint(200, 149)), -1);
    // The upper pane covers 0 to 149, so the bar starts at 150 and its last pixel is 150 +
    // kBarSize - 1.
    EXPECT_EQ(splitter.RowBarAt(CPoint(200, 150)), 0);
    EXPECT_EQ(splitter.RowBarAt(CPoint(200, 150 + CSplitterWnd::kBarSize)), -1);
    mouse(WM_MOUSEMOVE, 0, 152);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZENS));

    struct Case {
        int pressAt, moveTo, upperHeight;
    };
    // Taken 2 pixels into the bar, the bar keeps that grip; it stops at either end.
    const Case cases[] = {{152, 102, 100}, {102, 252, 250}, {252, 900, room}, {room + 2, -50, 0}};
    for (const Case& c : cases) {
        mouse(WM_LBUTTONDOWN, MK_LBUTTON, c.pressAt);
        EXPECT_EQ(CWnd::GetCapture(), &splitter) << c.pressAt;
        // A stop halfway, at 127 in the first case, shows that the result depends on the last
        // position and not on adding up the moves.
        mouse(WM_MOUSEMOVE, MK_LBUTTON, (c.pressAt + c.moveTo) / 2);
        mouse(WM_MOUSEMOVE, MK_LBUTTON, c.moveTo);
        // The mouse may be far outside the bar by now, as at 900, yet the sizing cursor stays for
        // as long as the drag lasts.
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZENS));
        mouse(WM_LBUTTONUP, 0, c.moveTo);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(heights(), std::pair(c.upperHeight, room - c.upperHeight)) << c.pressAt;
    }
    // A press on no bar moves nothing.
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, 100);
    mouse(WM_MOUSEMOVE, MK_LBUTTON, 200);
    mouse(WM_LBUTTONUP, 0, 200);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // The last case left the upper row at 0, so a press at 100 falls in the lower pane and the
    // heights stay as they were.
    EXPECT_EQ(heights(), std::pair(0, room));
}

TEST_F(Docs, ClosingTheActiveChildActivatesTheNextAndARefusalStopsCloseAll) {
    CDocument* doc = matrix->OpenDocumentFile({});
    TraceView* second = OpenWindow(*matrix, doc, u"2");
    TraceView* third = OpenWindow(*matrix, doc, u"3");
    EXPECT_EQ(main->MDIGetActive(), third->GetParentFrame());
    // Starts the loop from a window in the middle rather than from the one opened last.
    main->MDIActivate(static_cast<CMDIChildWnd*>(second->GetParentFrame()));
    static_cast<TraceChild*>(doc->GetViews()[0]->GetParentFrame())->refuseClose = true;
    // The loop of Close All: close the active child until none is left or it will not go.
    CMDIChildWnd* previous = nullptr;
    std::vector<CMDIChildWnd*> closed;
    while (CMDIChildWnd* active = main->MDIGetActive()) {
        // A window that refuses is still the active one on the next round. Without this check the
        // loop would send it WM_CLOSE for ever.
        if (active == previous) break;
        previous = active;
        closed.push_back(active);
        active->SendMessage(WM_CLOSE);
    }
    // Two windows that closed and the first one, which was asked but refused. It is also the one
    // that remains.
    EXPECT_EQ(closed.size(), 3u);
    ASSERT_EQ(main->MDIChildren().size(), 1u);
    EXPECT_EQ(doc->GetViews().size(), 1u);
}

// Closing the last window of a modified document asks to save; Yes saves under a chosen name.
TEST_F(Docs, TheLastFrameOfAModifiedDocumentAsksToSave) {
    auto* doc = static_cast<TraceDoc*>(matrix->OpenDocumentFile({}));
    doc->SetModifiedFlag();
    user.ExpectMessageBox(u"Save changes to Untitled1?", IDCANCEL, u"Corvane", MB_YESNOCANCEL);
    main->MDIGetActive()->SendMessage(WM_CLOSE);
    EXPECT_EQ(matrix->GetDocuments().size(), 1u); // cancelled: nothing closed

    // The document has no file yet, so Yes leads on to a file dialog, and both answers have to be
    // queued before the close.
    user.ExpectMessageBox(u"Save changes to Untitled1?", IDYES).ChooseFile(u"/tmp/plan");
    main->MDIGetActive()->SendMessage(WM_CLOSE);
    EXPECT_TRUE(matrix->GetDocuments().empty());
    // The cancelled question counts too: two message boxes and then the file dialog, at index 2.
    // The proposed name is the title with the default extension.
    ASSERT_EQ(user.Asked().size(), 3u);
    const auto& fileQuestion = user.Asked()[2];
    EXPECT_FALSE(fileQuestion.open);
    EXPECT_EQ(fileQuestion.path, u"Untitled1.qzn");
    EXPECT_EQ(fileQuestion.filter, u"Corvane Files (*.qzn)|*.qzn||");
}

TEST_F(Docs, SavingAddsTheDefaultExtensionAndNamesTheDocument) {
    auto* doc = static_cast<TraceDoc*>(matrix->OpenDocumentFile({}));
    user.ChooseFile(u"/tmp/plan");
    // Without a path DoSave asks for one. The chosen "/tmp/plan" has no extension and gets ".qzn";
    // the title is then the file name without its folder.
    EXPECT_TRUE(doc->DoSave({}));
    EXPECT_EQ(doc->savedTo, u"/tmp/plan.qzn");
    EXPECT_EQ(doc->GetTitle(), u"plan.qzn");
    EXPECT_EQ(doc->GetPathName(), u"/tmp/plan.qzn");
    user.CancelFileDialog();
    // Cancelling the file dialog makes DoSave return false, which tells the caller that nothing
    // was saved.
    EXPECT_FALSE(doc->DoSave({}));
}

// Save As on a document that has a file proposes that file, so the dialog opens in its folder.
TEST_F(Docs, SaveAsProposesTheDocumentsOwnFile) {
    auto* doc = static_cast<TraceDoc*>(matrix->OpenDocumentFile({}));
    user.ChooseFile(u"/tmp/plan");
    ASSERT_TRUE(doc->DoSave({}));
    user.CancelFileDialog();
    EXPECT_FALSE(doc->DoSave({}));
    ASSERT_EQ(user.Asked().size(), 2u);
    EXPECT_EQ(user.Asked()[0].path, u"Untitled1.qzn");
    EXPECT_EQ(user.Asked()[1].path, u"/tmp/plan.qzn");
}

TEST_F(Docs, AFileThatCannotBeReadLeavesNoWindowOrDocument) {
    CDocTemplate failing = FailingTemplate();
    EXPECT_EQ(failing.OpenDocumentFile(u"/no/such.qzn"), nullptr);
    EXPECT_TRUE(failing.GetDocuments().empty());
    EXPECT_TRUE(main->MDIChildren().empty());
}

TEST(RecentFiles, AFileThatCannotBeOpenedLeavesTheList) {
    CWinApp app(u"Test");
    app.SetSettingsFile({});
    app.LoadStdProfileSettings(5);
    app.AddToRecentFileList(u"/a.qzn");
    app.AddToRecentFileList(u"/b.qzn");
    // Adding a path that is already listed moves it to the front instead of repeating it, so the
    // count stays 2 and "/b.qzn" drops to index 1.
    app.AddToRecentFileList(u"/a.qzn");
    ASSERT_EQ(app.m_pRecentFileList->GetCount(), 2);
    EXPECT_EQ((*app.m_pRecentFileList)[0], u"/a.qzn");
    EXPECT_EQ((*app.m_pRecentFileList)[1], u"/b.qzn");
    CDocTemplate failing = FailingTemplate();
    app.AddDocTemplate(&failing);
    // The offset from the first command is the index in the list, so this opens "/b.qzn". The
    // result is true although the file could not be opened: the command was handled, and the entry
    // was removed.
    EXPECT_TRUE(app.OnOpenRecentFile(ID_FILE_MRU_FILE1 + 1));
    ASSERT_EQ(app.m_pRecentFileList->GetCount(), 1);
    EXPECT_EQ((*app.m_pRecentFileList)[0], u"/a.qzn");
    // Index 3 is past the one entry left, so there is nothing to open and the result is false.
    EXPECT_FALSE(app.OnOpenRecentFile(ID_FILE_MRU_FILE1 + 3));
    EXPECT_TRUE(failing.GetDocuments().empty());
}

TEST(CommandLine, AnAbsolutePathIsTheFileAndADashStartsAFlag) {
    struct Case {
        std::vector<std::u16string> args;
        std::u16string file;
        bool splash;
    } cases[] = {
        {{u"/home/me/plan.qzn"}, u"/home/me/plan.qzn", true},
        {{u"-nosplash", u"plan.qzn"}, u"plan.qzn", false},
        {{u"a.qzn", u"b.qzn"}, u"a.qzn", true},
    };
    // The first argument that is not a flag becomes the file: "b.qzn" after "a.qzn" is ignored,
    // and "-nosplash" only turns the splash off.
    for (const Case& c : cases) {
        CCommandLineInfo info;
        info.Parse(c.args);
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
        EXPECT_EQ(info.m_bShowSplash, c.splash);
    }
}

namespace {

// A view that refuses to be made, as a window refuses options it cannot show.
class RefusingView : public TraceView {
public:
    bool PreCreateWindow(CREATESTRUCT&) override {
        DocLog("view refused");
        return false;
    }
    // The caller gets no pointer to the refused view, so this entry in the trace is the evidence
    // that it was deleted.
    ~RefusingView() override { DocLog("view deleted"); }
};

TEST_F(Docs, AViewThatRefusesToBeMadeTakesItsFrameAlongAndIsDeleted) {
    CDocument* doc = matrix->OpenDocumentFile({});
    ASSERT_NE(doc, nullptr);
    const std::size_t open = main->MDIChildren().size();
    auto refusing = CDocTemplate::Make<TraceDoc, TraceChild, RefusingView, CMultiDocTemplate>(108);
    trace.clear();
    // The refusal comes before OnCreate runs, so the trace has no "view created" and goes from the
    // refusal straight to the deletion.
    EXPECT_EQ(refusing->CreateNewFrame(doc, nullptr), nullptr);
    EXPECT_EQ(main->MDIChildren().size(), open);
    EXPECT_EQ(trace, std::vector<std::string>(
                         {"frame constructed", "view constructed", "view refused", "view deleted"}));
    // In a splitter the pane's refusal closes the frame just as well.
    split = CDocTemplate::Make<TraceDoc, SplitFrame, RefusingView, CMultiDocTemplate>(121);
    // Here the refusal travels through CreateView and OnCreateClient, which both return false, and
    // CreateNewFrame again gives null.
    EXPECT_EQ(split->CreateNewFrame(doc, nullptr), nullptr);
    EXPECT_EQ(main->MDIChildren().size(), open);
}

} // namespace
