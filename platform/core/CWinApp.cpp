/*
 * Turns the command line into a shell command, opens or creates documents through the registered
 * templates, and runs the message loop until the program quits. The constructor puts the object in
 * one static slot, and the free functions at either end find the application, its main window and
 * the message box caption through it. Profile values and the recent file list share one settings
 * store. Choosing a store replaces the object that holds it, so this has to come before the recent
 * files are read. Run ends in ExitInstance, which writes that list back.
 */
#include "platform/core/CWinApp.h"

#include "platform/core/CDocTemplate.h"
#include "platform/core/CDocument.h"
#include "platform/core/CWnd.h"
#include "platform/core/CommonDialogs.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"

namespace {

CWinApp*& TheApp() {
    static CWinApp* app = nullptr;
    return app;
}

constexpr char16_t kRecentSection[] = u"Recent File List";
constexpr char16_t kRecentEntry[] = u"File%d";

} // namespace

void CCommandLineInfo::Parse(const std::vector<std::u16string>& args) {
    // A flag and the file name may come in either order: "-p a.txt" sets FilePrint, which the name
    // then leaves alone, while "a.txt -p" goes from FileNew to FileOpen to FilePrint. Unknown
    // flags and any second file name are ignored.
    for (const auto& arg : args) {
        if (arg.empty()) continue;
        // Flags start with '-': on this system '/' starts an absolute path.
        if (arg[0] == u'-') {
            std::u16string flag = arg.substr(1);
            if (flag == u"nosplash") m_bShowSplash = false;
            if (flag == u"p" && m_nShellCommand != FileNothing) m_nShellCommand = FilePrint;
            continue;
        }
        if (m_strFileName.empty()) {
            m_strFileName = arg;
            if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
        }
    }
}

CWinApp::CWinApp(std::u16string_view appName) : m_pszAppName(appName), m_pszProfileName(appName) {
    TheApp() = this;
}

CWinApp::~CWinApp() {
    // Another application object may have taken the slot since; it then stays registered.
    if (TheApp() == this) TheApp() = nullptr;
}

CWinApp* AfxGetApp() {
    return TheApp();
}

std::filesystem::path AfxGetModuleFileName() {
    std::error_code error;
    // The overload with an error code does not throw, so a link that cannot be read ends as an
    // empty path.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

int CWinApp::ExitInstance() {
    if (m_pRecentFileList) m_pRecentFileList->WriteList(settings_);
    return platform::QuitCode();
}

int CWinApp::Run() {
    // Without a main window the loop is skipped, but ExitInstance still runs, so the recent files
    // are saved on this way out too.
    if (!m_pMainWnd) return ExitInstance();
    if (platform::EventLoop* loop = platform::Loop()) {
        loop->Run();
    } else {
        while (!platform::QuitPosted() && platform::PumpOne()) {
        }
    }
    return ExitInstance();
}

bool CWinApp::PreTranslateMessage(MSG* msg) {
    return CWnd::WalkPreTranslateTree(nullptr, msg);
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
    if (docTemplate) templates_.push_back(docTemplate);
}

CDocument* CWinApp::OpenDocumentFile(std::u16string_view path) {
    if (templates_.empty()) return nullptr;
    // A document already open under exactly this path is returned rather than loaded twice. An
    // empty path asks for a new document, so it must not match an open one that has no path yet.
    for (CDocTemplate* t : templates_)
        for (CDocument* doc : t->GetDocuments())
            if (!path.empty() && doc->GetPathName() == path) return doc;
    return templates_.front()->OpenDocumentFile(path);
}

bool CWinApp::SaveAllModified() {
    // The first refusal ends the walk: templates before it may already have saved, those after it
    // are not asked.
    for (CDocTemplate* t : templates_)
        if (!t->SaveAllModified()) return false;
    return true;
}

void CWinApp::CloseAllDocuments(bool endSession) {
    for (CDocTemplate* t : templates_)
        t->CloseAllDocuments(endSession);
}

void CWinApp::SetRegistryKey(std::u16string_view key) {
    m_pszRegistryKey = std::u16string(key);
    // The file's place depends on the profile name, with the application name in its stead when
    // that is empty, so a changed profile name has to be set before this call.
    settings_ = platform::Settings(platform::Settings::DefaultPath(
        key, m_pszProfileName.empty() ? m_pszAppName : m_pszProfileName));
}

void CWinApp::SetSettingsFile(std::filesystem::path file) {
    settings_ = platform::Settings(std::move(file));
}

void CWinApp::LoadStdProfileSettings(int recentFiles) {
    m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, kRecentSection,
                                                          kRecentEntry, recentFiles);
    m_pRecentFileList->ReadList(settings_);
}

int CWinApp::GetProfileInt(std::u16string_view section, std::u16string_view entry, int fallback) {
    return settings_.GetInt(section, entry, fallback);
}

bool CWinApp::WriteProfileInt(std::u16string_view section, std::u16string_view entry, int value) {
    return settings_.WriteInt(section, entry, value);
}

std::u16string CWinApp::GetProfileString(std::u16string_view section, std::u16string_view entry,
                                         std::u16string_view fallback) {
    return settings_.GetString(section, entry, fallback);
}

bool CWinApp::WriteProfileString(std::u16string_view section, std::u16string_view entry,
                                 std::u16string_view value) {
    return settings_.WriteString(section, entry, value);
}

void CWinApp::AddToRecentFileList(std::u16string_view path) {
    if (!m_pRecentFileList) return;
    m_pRecentFileList->Add(path);
    m_pRecentFileList->WriteList(settings_);
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return true;
    case CCommandLineInfo::FileOpen:
        // Success means that a document came back, whether newly loaded or already open.
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    default:
        return true;
    }
}

void CWinApp::OnFileNew() {
    if (!templates_.empty()) templates_.front()->OpenDocumentFile({});
}

void CWinApp::OnFileOpen() {
    std::u16string filter;
    if (!templates_.empty()) filter = templates_.front()->GetFilter();
    // A filter list closes with two bars; dropping one lets the next entry follow, as in
    // "Text|*.txt|" + "All Files (*.*)|*.*||".
    if (!filter.empty()) filter.pop_back(); // the list goes on
    filter += u"All Files (*.*)|*.*||";
    CFileDialog dialog(true, {}, {}, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter);
    if (dialog.DoModal() != IDOK) return;
    OpenDocumentFile(dialog.GetPathName());
}

bool CWinApp::OnOpenRecentFile(int id) {
    if (!m_pRecentFileList) return false;
    // Menu ids run on from the list's start id, so start id + 2 is index 2. An id outside the list
    // is reported as not handled.
    int index = id - m_pRecentFileList->GetStartId();
    if (index < 0 || index >= m_pRecentFileList->GetCount()) return false;
    // A copy, so the path stays valid if the list changes while the document opens.
    std::u16string path = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(path)) {
        // A file that does not open leaves the list at once, and the shorter list is saved. The
        // command still counts as handled.
        m_pRecentFileList->Remove(index);
        m_pRecentFileList->WriteList(settings_);
    }
    return true;
}

void CWinApp::OnAppExit() {
    // Sent as a close request rather than a destroy, so the window's own close handling can still
    // refuse.
    if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

int MessageBox(CWnd* owner, std::u16string_view text, std::u16string_view caption, unsigned type) {
    platform::CancelModes();
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = std::u16string(text);
    request.caption = std::u16string(caption);
    request.type = type;
    return platform::Dialogs().MessageBox(request);
}

int AfxMessageBox(std::u16string_view text, unsigned type) {
    CWinApp* app = AfxGetApp();
    return MessageBox(AfxGetMainWnd(), text, app ? app->m_pszAppName : std::u16string(), type);
}

int AfxMessageBox(int stringId, unsigned type) {
    return AfxMessageBox(LoadResString(stringId), type);
}
