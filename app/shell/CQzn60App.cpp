/*
 * Starts and ends the program, and keeps one document and one analysis current while files are
 * created, opened and closed. The constructor makes the analysis, which the frame and theAnalysis
 * then share by pointer, and InitInstance builds the window templates and the frame before it
 * handles the command line. The commands that replace a document first let the user save or back
 * out, and end by resetting the windows. A read that fails falls back to OnFileNew, so the user is
 * left with a fresh analysis. Page margins and the recent-file menu are handled here too.
 */
#include "app/shell/CQzn60App.h"

#include <cstdint>
#include <filesystem>

#include "app/resources/AppResources.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CAboutDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "base/text.h"
#include "platform/core/CMenu.h"
#include "platform/core/CommonDialogs.h"
#include "platform/core/Settings.h"

namespace {

constexpr int kDataMatrixTemplate = IDR_DATA_MATRIX;
constexpr int kRecentFiles = 5;

// a × b / c rounded to the nearest integer, halves away from zero, as Windows' MulDiv.
int RoundedMulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    // The product is taken in 64 bits so that it cannot overflow, and the sign is set aside so
    // that adding half the divisor rounds both signs alike. For -5 × 1 / 2 the magnitude is 5 + 1
    // = 6, the quotient 3 and the result -3.
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    std::int64_t half = (c < 0 ? -c : c) / 2;
    bool negative = (product < 0) != (c < 0);
    std::int64_t magnitude = (product < 0 ? -product : product) + half;
    std::int64_t quotient = magnitude / (c < 0 ? -c : c);
    return static_cast<int>(negative ? -quotient : quotient);
}

int RoundToTens(int v) {
    // The remainder takes the sign of v, hence the two tests: 1247 leaves 7 and becomes 1250,
    // while -15 leaves -5 and becomes -20.
    int r = v % 10;
    if (r >= 5) return v - r + 10;
    if (r <= -5) return v - r - 10;
    return v - r;
}

CRect Scaled(const CRect& r, int numerator, int denominator) {
    return {RoundedMulDiv(r.left, numerator, denominator),
            RoundedMulDiv(r.top, numerator, denominator),
            RoundedMulDiv(r.right, numerator, denominator),
            RoundedMulDiv(r.bottom, numerator, denominator)};
}

// The help is the folder of pages the build puts beside the program; a program run from its
// build tree (its tests too) shows the pages of the source tree.
std::u16string DefaultHelpFolder() {
    std::filesystem::path beside = AfxGetModuleFileName().parent_path() / "qzn60.help";
    // With an error code the directory test returns false on failure instead of throwing, so a
    // folder that cannot be examined counts as absent.
    std::error_code error;
#ifdef QZN60_HELP_SOURCE
    if (!std::filesystem::is_directory(beside, error)) beside = QZN60_HELP_SOURCE;
#endif
    return base::fromUtf8(beside.string());
}

// A settings file that is there and could not be read is told about once, before the program
// goes on with its defaults; the file itself is left for the user to look at.
void ReportUnreadSettings(const platform::Settings& settings) {
    if (settings.Unread().empty()) return;
    MessageBox(nullptr,
               base::format(u"The settings file %s could not be read: %s.\nThe program starts "
                            u"with its default settings and leaves that file as it is.",
                            base::fromUtf8(settings.File().string()), settings.Unread()),
               u"", MB_ICONWARNING | MB_OK);
}

} // namespace

// The resources are registered and the program's start hook has run before the analysis is
// created. The stop hook is kept for the destructor, which calls it after the analysis is gone.
CQzn60App::CQzn60App(ProgramHooks program)
    : CWinAppEx(u"Corvane v8.0"), stopProgram_(std::move(program.stop)),
      windowKinds_(std::move(program.windowKinds)) {
    m_pszProfileName = u"qzn60";
    m_pszHelpFilePath = DefaultHelpFolder();
    app::RegisterAppResources();
    if (program.start) program.start();
    analysis = new qznanalysis;
    analysis->initqz(true);
    theAnalysis = analysis;
}

CQzn60App::~CQzn60App() {
    ReleaseDocumentAndAnalysis();
    if (stopProgram_) stopProgram_();
}

// Runs from both ExitInstance and the destructor. The first run leaves the pointers null, so the
// second deletes nothing. The document goes first, while the analysis still exists.
void CQzn60App::ReleaseDocumentAndAnalysis() {
    delete theCurrentDoc; // clears theCurrentDoc
    if (theAnalysis == analysis) theAnalysis = nullptr;
    delete analysis;
    analysis = nullptr;
}

const CommandMap& CQzn60App::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        CWinAppEx::GetCommandMap(),
        {
            M::On(ID_APP_ABOUT, &CQzn60App::OnAppAbout),
            M::On(ID_FILE_OPEN, &CQzn60App::OnFileOpen),
            M::On(ID_FILE_NEW, &CQzn60App::OnFileNew),
            M::On(ID_FILE_PRINT_SETUP, &CQzn60App::OnFilePageSetup),
            M::On(ID_FILE_IMPORT, &CQzn60App::OnFileImport),
            M::On(ID_FILE_EXPORT, &CQzn60App::OnFileExport),
            M::OnRangeEx(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, &CQzn60App::OnOpenRecentFile),
            M::On(ID_APP_EXIT, &CQzn60App::OnAppExit),
            M::OnUpdate(ID_FILE_MRU_FILE1, &CQzn60App::OnUpdateRecentFileMenu),
        });
    return map;
}

CMainFrame* CQzn60App::MainFrame() const {
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

// The template stays owned by templates_, so callers must not delete it. An unknown id gives null.
CQznDocTemplate* CQzn60App::GetTemplate(int id) const {
    for (const auto& t : templates_)
        if (t->GetResourceId() == id) return t.get();
    return nullptr;
}

bool CQzn60App::InitInstance() {
    // COM and the common controls have no counterpart here; an unparsed command line shows
    // the splash.
    CSplashWnd::EnableSplashScreen(CCommandLineInfo().m_bShowSplash);
    SetRegistryKey(u"Corvane v8.0");
    ReportUnreadSettings(GetSettings());
    LoadStdProfileSettings(kRecentFiles);
    InitContextMenuManager();
    InitKeyboardManager();
    InitTooltipManager();

    templates_ = MakeDocTemplates(windowKinds_);
    // Only the data matrix template is handed to the framework; the others are looked up by id
    // through GetTemplate.
    AddDocTemplate(GetTemplate(kDataMatrixTemplate));

    auto* frame = new CMainFrame;
    frame->m_bAutoDelete = false; // a failed load must leave the object to us
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        if (frame->IsWindow()) frame->DestroyWindow();
        delete frame;
        return false;
    }
    frame->m_bAutoDelete = true;
    m_pMainWnd = frame;
    theMainFrame = frame;
    // The frame needs the analysis before the command line is handled, because opening a file
    // there already resets the frame's windows.
    frame->analysis = analysis;
    frame->DragAcceptFiles(true);

    CCommandLineInfo info;
    ParseCommandLine(info);
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen) {
        // The file is opened right here, so the command is changed to do nothing; otherwise
        // ProcessShellCommand would open the same file a second time.
        info.m_nShellCommand = CCommandLineInfo::FileNothing;
        OpenDocumentFile(info.m_strFileName);
        if (!theCurrentDoc || theCurrentDoc->readFailed) {
            OnFileNew();
        } else {
            frame->CloseAllChildWindows();
            frame->ResetWindows(true);
        }
    }
    if (!ProcessShellCommand(info)) return false;

    int show = m_nCmdShow;
    // Only the two default show modes become maximized. Another request, such as starting
    // minimized, is kept.
    if (show == SW_SHOWNORMAL || show == SW_SHOWDEFAULT) show = SW_SHOWMAXIMIZED;
    frame->ShowWindow(show);
    frame->UpdateWindow();
    return true;
}

int CQzn60App::ExitInstance() {
    ReleaseDocumentAndAnalysis();
    exiting = true;
    return CWinAppEx::ExitInstance();
}

bool CQzn60App::PreTranslateMessage(MSG* msg) {
    if (CSplashWnd::PreTranslateAppMessage(msg)) return true;
    return CWinAppEx::PreTranslateMessage(msg);
}

void CQzn60App::OnFileNew() {
    CMainFrame* frame = MainFrame();
    if (CQzn60Doc* doc = theCurrentDoc) {
        // Backing out of the save question leaves the document, the analysis and the windows as
        // they were. Past this point the old document is closed, and m_bAutoDelete makes closing
        // it delete it as well.
        if (!doc->SaveModified()) return;
        doc->LetGoOfChanges();
        doc->m_bAutoDelete = true;
        doc->OnCloseDocument();
        theCurrentDoc = nullptr;
    }
    if (frame) {
        frame->HideWeightsPane();
        frame->HideSufPane();
    }
    // The analysis is reset in place rather than replaced, so the pointers held by theAnalysis and
    // the frame stay valid.
    analysis->initqz(true);
    CWinAppEx::OnFileNew();
    CQzn60Doc::StartAutosaveTimer();
    if (frame) frame->ResetWindows(true);
}

void CQzn60App::OnFileOpen() {
    OpenAnalysis({});
}

void CQzn60App::OnDropFiles(const std::vector<std::u16string>& paths) {
    // One analysis at a time: the first file dropped is opened as File Open would.
    if (!paths.empty()) OpenAnalysis(paths.front());
}

// An empty path shows the framework's file dialog, and any other path is opened directly. The
// previous document stays open until another has taken its place, so cancelling the dialog loses
// nothing.
void CQzn60App::OpenAnalysis(std::u16string_view path) {
    CQzn60Doc* previous = theCurrentDoc;
    if (previous && !previous->SaveModified()) return;
    CMainFrame* frame = MainFrame();
    if (frame) {
        frame->HideWeightsPane();
        frame->HideSufPane();
    }
    if (path.empty())
        CWinAppEx::OnFileOpen();
    else
        OpenDocumentFile(path);
    if (theCurrentDoc == previous) return; // cancelled, or the file is the one already open
    if (previous) {
        previous->LetGoOfChanges();
        previous->m_bAutoDelete = true;
        previous->OnCloseDocument();
    }
    // A failed read may have left part of a file in the analysis: start afresh instead.
    if (!theCurrentDoc || theCurrentDoc->readFailed)
        OnFileNew();
    else if (frame)
        frame->ResetWindows(true);
}

bool CQzn60App::OnOpenRecentFile(int id) {
    if (CQzn60Doc* doc = theCurrentDoc) {
        // Backing out still returns true: the command counts as handled and is not passed on to
        // another handler.
        if (!doc->SaveModified()) return true;
        doc->OnCloseDocument();
        delete doc;
        theCurrentDoc = nullptr;
    }
    bool handled = CWinAppEx::OnOpenRecentFile(id);
    // The old document was closed before the load, unlike in OpenAnalysis, so a load that yields
    // no document must also end in a new one.
    if (!theCurrentDoc || theCurrentDoc->readFailed)
        OnFileNew();
    else if (CMainFrame* frame = MainFrame())
        frame->ResetWindows(true);
    return handled;
}

void CQzn60App::OnAppExit() {
    exiting = true;
    if (CMainFrame* frame = MainFrame()) frame->closing = true;
    CWinAppEx::OnAppExit();
}

void CQzn60App::RoundMarginsToTens(CRect& margins) {
    margins.left = RoundToTens(margins.left);
    margins.top = RoundToTens(margins.top);
    margins.right = RoundToTens(margins.right);
    margins.bottom = RoundToTens(margins.bottom);
}

void CQzn60App::OnFilePageSetup() {
    CPageSetupDialog dialog(PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES, m_pMainWnd);
    // pageMargins is kept in 1/1440 inch and the dialog works in 1/1000 inch, so 1800 is shown as
    // 1250 and stored as 1800 again. Rounding to tens can shift other values even if the user
    // changes nothing: 1000 becomes 694, is shown as 690 and comes back as 994.
    CRect shown = Scaled(pageMargins, 1000, 1440);
    RoundMarginsToTens(shown);
    dialog.m_psd.margins = shown;
    dialog.m_psd.printer = GetPrinterName();
    // Cancelling leaves both the margins and the selected printer unchanged.
    if (dialog.DoModal() != IDOK) return;
    CRect chosen;
    dialog.GetMargins(&chosen);
    RoundMarginsToTens(chosen);
    pageMargins = Scaled(chosen, 1440, 1000);
    SelectPrinter(dialog.GetDeviceName());
}

void CQzn60App::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}

// The framework's recent-file entries: the list's names take the place of "Recent File".
void CQzn60App::OnUpdateRecentFileMenu(CCmdUI* ui) {
    int count = m_pRecentFileList ? m_pRecentFileList->GetCount() : 0;
    CMenu* menu = ui->m_pMenu;
    // Without a menu there are no entries to rebuild, so only the enabled state is set.
    if (!menu) {
        ui->Enable(count > 0);
        return;
    }
    // Names inserted by an earlier update are removed first, or they would pile up with each one.
    // The first entry stays, because it marks the position where the list begins.
    for (int id = ID_FILE_MRU_FILE1 + 1; id <= ID_FILE_MRU_LAST; ++id)
        menu->RemoveMenu(id, MF_BYCOMMAND);
    int pos = ui->m_nIndex;
    if (count == 0) {
        menu->ModifyMenu(pos, MF_BYPOSITION | MF_GRAYED, ID_FILE_MRU_FILE1, u"Recent File");
        ui->Enable(false);
        return;
    }
    menu->ModifyMenu(pos, MF_BYPOSITION, ID_FILE_MRU_FILE1, m_pRecentFileList->GetDisplayName(0));
    // The first name replaced the entry at pos, and the others follow it in order: with three
    // names, the second and third go in at pos + 1 and pos + 2, with ids one and two above
    // ID_FILE_MRU_FILE1.
    for (int i = 1; i < count; ++i)
        menu->InsertMenu(pos + i, MF_BYPOSITION, ID_FILE_MRU_FILE1 + i,
                         m_pRecentFileList->GetDisplayName(i));
    ui->Enable(true);
}
