#include "app/shell/CQzn60Doc.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "base/regularfile.h"
#include "base/replacefile.h"
#include "base/text.h"
#include "model/core/ViewPreference.h"
#include "model/core/dllfile.h"
#include "model/core/typedarrs.h"
#include "model/prefs/mavgrpinput.h"
#include "platform/core/CDocTemplate.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CWinApp.h"

std::function<mavgrpinput*(mavgrpinput& stored)> CQzn60Doc::makeGroupDevice;

namespace {

// Paths longer than this are cut in the message that names them.
constexpr std::size_t kShownPathLimit = 255;
// The repairs of a damaged file listed in the message that reports them.
constexpr std::size_t kShownRepairs = 12;

std::filesystem::path Native(std::u16string_view path) {
    return std::filesystem::path(base::toUtf8(path));
}

std::u16string CouldNotOpen(std::u16string_view path) {
    return base::format(u"Could not open file %s", path.substr(0, kShownPathLimit));
}

// Why a file could not be opened: what its name is when that is no file at all (the shared
// open refuses those rather than wait on them for ever; looked up without opening anything),
// else the system's reason.
std::u16string CouldNotOpenToRead(std::u16string_view path, int error) {
    std::u16string what = base::kindof(base::toUtf8(path));
    if (what.empty()) return base::withreadreason(CouldNotOpen(path), error);
    return base::format(u"%s: it is %s, not a file", CouldNotOpen(path), what);
}

// What the model library said about a file, under the file's name.
std::u16string AboutFile(std::u16string_view path, std::u16string_view said) {
    return base::format(u"%s:\n%s", path.substr(0, kShownPathLimit), said);
}

std::u16string WithExtension(std::u16string_view path, std::u16string_view ext) {
    PathParts parts = SplitPath(path);
    parts.ext = std::u16string(ext);
    return parts.Joined();
}

std::u16string FileName(std::u16string_view path) {
    PathParts parts = SplitPath(path);
    return parts.name + parts.ext;
}

// Whether a file can be made beside the target: a save's first step, asked before anything
// is written so that the message can name the file the user chose.
bool CanWriteBeside(std::u16string_view path) {
    errno = 0;
    base::replacefile probe(path);
    return probe.file() != nullptr; // errno says why not
}

// The system's reason for the failure just seen; one it gave none for is the disk's.
int LastFailure() {
    return errno != 0 ? errno : EIO;
}

// Copies the file to the backup name through a new file renamed into place, so that an old
// backup is replaced only by a complete one. 0 when the copy was made, else the system's
// reason it was not.
int CopyToBackup(std::u16string_view path, const std::u16string& backup) {
    errno = 0;
    std::FILE* in = _dllfsopen(std::u16string(path).c_str(), u"rb", SH_DENYNO);
    if (!in) return LastFailure();
    base::replacefile out(backup);
    int error = out.file() ? 0 : LastFailure();
    char buffer[1 << 16];
    while (error == 0) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n > 0 && std::fwrite(buffer, 1, n, out.file()) != n) error = LastFailure();
        if (n < sizeof buffer) {
            if (error == 0 && std::ferror(in)) error = LastFailure();
            break;
        }
    }
    dllfclose(in);
    if (error == 0 && !out.commit()) error = LastFailure();
    return error;
}

void ReplaceStoredViewColours(analysis& a, viewpreferencearr* prefs) {
    if (a.viewprefs) {
        a.viewprefs->SetOwnsElements(true);
        delete a.viewprefs;
    }
    a.viewprefs = prefs;
}

} // namespace

std::u16string AutoSavePath(std::u16string_view path) {
    return WithExtension(path, u".QZS");
}

std::u16string BackupPath(std::u16string_view path) {
    return WithExtension(path, u".BAK");
}

viewpreferencearr* StoredViewColours(const ViewColourTable& table) {
    auto* stored = new viewpreferencearr();
    stored->SetOwnsElements(true);
    for (int i = 0; i < table.size(); ++i) {
        const ViewColours* entry = table.vp(i);
        if (!entry) continue;
        ViewPreference* p = makeviewpreference();
        p->viewid = entry->viewid;
        p->modified = entry->modified;
        std::copy(entry->colors.begin(), entry->colors.end(), p->colors);
        for (const std::u16string& name : entry->itemnames)
            p->itemnames.add(name.c_str());
        stored->Add(p);
    }
    return stored;
}

void ApplyStoredViewColours(const viewpreferencearr& stored, ViewColourTable& table) {
    for (int i = 0; i < stored.GetItemsInContainer(); ++i) {
        ViewPreference* p = stored.vp(i);
        ViewColours* entry = p ? table.ForView(p->viewid) : nullptr;
        if (!entry) continue;
        int n = std::clamp(p->itemnames.GetItemsInContainer(), 0, ViewPreference::maxcolors);
        std::copy_n(p->colors, n, entry->colors.begin());
    }
}

CQzn60Doc::CQzn60Doc() : analysis(theAnalysis) {
    m_bAutoDelete = false;
    theCurrentDoc = this;
}

CQzn60Doc::~CQzn60Doc() {
    if (theCurrentDoc == this) theCurrentDoc = nullptr;
}

void CQzn60Doc::StartAutosaveTimer() {
    CMainFrame* frame = theMainFrame;
    qznanalysis* a = theAnalysis;
    if (!frame || !a || !a->autobackup) return;
    // At least a minute, and no period the timer cannot hold.
    std::int64_t ms = std::max<std::int64_t>(a->backupmins, 1) * 60000;
    ms = std::min<std::int64_t>(ms, std::numeric_limits<unsigned>::max());
    frame->SetTimer(ID_TIMER_AUTOSAVE, static_cast<unsigned>(ms));
    frame->autosaveTimer = ID_TIMER_AUTOSAVE;
}

bool CQzn60Doc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return false;
    if (theMainFrame) theMainFrame->closing = false;
    return true;
}

// ---- reading ----

bool CQzn60Doc::OnOpenDocument(std::u16string_view path) {
    readFailed = false;
    if (theMainFrame) theMainFrame->closing = false;
    std::u16string file(path);
    analysis->fullpath = file;
    analysis->filename = FileName(file);
    if (int error = OpenForReading(file)) {
        ShowError(CouldNotOpenToRead(file, error));
        readFailed = true;
        return false;
    }
    readFailed = !ReadOpenFile(file);
    if (readFailed) return false;

    ReplaceGroupSettings();
    TakeStoredViewColours();
    analysis->setcurtrades(analysis->cursetidx, true);
    filePath = file;
    SetModifiedFlag(false);
    ReportRepairs(file);
    StartAutosaveTimer();
    if (theMainFrame) theMainFrame->UpdateStatusText();
    return true;
}

// The library repaired a damaged file: the user hears once what was repaired, and the
// document is modified so that the next save writes the repaired form.
void CQzn60Doc::ReportRepairs(std::u16string_view path) {
    const std::vector<std::u16string>& repairs = analysis->lastreadrepairs();
    if (repairs.empty()) return;
    std::u16string text = base::format(u"The file %s was damaged and has been repaired:",
                                       path.substr(0, kShownPathLimit));
    std::size_t shown = std::min(repairs.size(), kShownRepairs);
    for (std::size_t i = 0; i < shown; ++i)
        text += u"\n" + repairs[i];
    if (repairs.size() > shown)
        text += base::format(u"\n(and %d more)", static_cast<int>(repairs.size() - shown));
    MessageBox(nullptr, text, u"", MB_ICONWARNING | MB_OK);
    SetModifiedFlag(true);
}

// For update, as the program normally takes its files; failing that, for reading only with
// others allowed to read too: a file on read-only media, in a shared folder or installed with
// the program is still opened.
int CQzn60Doc::OpenForReading(const std::u16string& file) {
    analysis->openreadfp(file.c_str(), u"r+b", SH_DENYWR);
    readOnly = false;
    if (analysis->readfp) return 0;
    errno = 0;
    analysis->openreadfp(file.c_str(), u"rb", SH_DENYNO);
    if (!analysis->readfp) return errno != 0 ? errno : EIO;
    readOnly = true;
    return 0;
}

// What the model library says while it reads (a newer file type, a damaged or foreign file)
// is shown once afterwards, naming the file.
bool CQzn60Doc::ReadOpenFile(const std::u16string& file) {
    std::u16string said;
    std::u16string* previousSink = analysis->errorSink;
    analysis->errorSink = &said;
    // The reader closes a file that is not an analysis itself and clears readfp then.
    bool read = analysis->readqzfp(analysis->readfp);
    analysis->errorSink = previousSink;
    analysis->closereadfp();
    if (!said.empty()) ShowError(AboutFile(file, said));
    return read;
}

void CQzn60Doc::ReplaceGroupSettings() {
    mavgrpinput* stored = analysis->grpsettings;
    if (!stored || !makeGroupDevice) return;
    mavgrpinput* device = makeGroupDevice(*stored);
    if (!device || device == stored) return;
    analysis->grpsettings = device;
    delete stored;
}

void CQzn60Doc::TakeStoredViewColours() {
    viewpreferencearr* stored = analysis->viewprefs;
    if (CMainFrame* frame = theMainFrame) {
        if (stored && stored->GetItemsInContainer() > 0)
            ApplyStoredViewColours(*stored, frame->viewPrefs);
        else
            frame->SetDefaultViewPreferences();
    }
    ReplaceStoredViewColours(*analysis, nullptr);
}

// ---- whether anything changed ----

void CQzn60Doc::SetModifiedFlag(bool modified) {
    CDocument::SetModifiedFlag(modified);
    if (modified) return;
    unchangedForm_ = DigestOfForm();
    difference_ = {};
}

void CQzn60Doc::MarkModifiedIfChanged(bool mayGoBack) {
    if (IsModified() && !mayGoBack) return;
    // Without a form to tell by (one let go of) the change is believed.
    const bool unchanged = !unchangedForm_.empty() && FormIsTheFiles();
    CDocument::SetModifiedFlag(!unchanged);
}

void CQzn60Doc::LetGoOfChanges() {
    CDocument::SetModifiedFlag(false);
    unchangedForm_ = {};
    difference_ = {};
}

// The colours are made into stored entries only when the comparison comes to them.
formparts::viewprefsource CQzn60Doc::ViewColoursToStore() {
    return []() -> viewpreferencearr* {
        return theMainFrame ? StoredViewColours(theMainFrame->viewPrefs) : nullptr;
    };
}

formdigest CQzn60Doc::DigestOfForm() {
    if (!analysis) return {};
    return formdigest(*analysis, ViewColoursToStore());
}

bool CQzn60Doc::FormIsTheFiles() {
    return analysis && unchangedForm_.matches(*analysis, difference_, ViewColoursToStore());
}

// ---- writing ----

void CQzn60Doc::HandOverViewColours() {
    if (CMainFrame* frame = theMainFrame)
        ReplaceStoredViewColours(*analysis, StoredViewColours(frame->viewPrefs));
}

bool CQzn60Doc::OnSaveDocument(std::u16string_view path) {
    readFailed = false;
    std::u16string file(path);
    if (!CanWriteBeside(file)) {
        ShowError(base::withreason(CouldNotOpen(file), errno));
        return false;
    }
    HandOverViewColours();
    if (!analysis->saveqz(file.c_str())) return false;
    analysis->fullpath = file;
    analysis->filename = FileName(file);
    filePath = file;
    readOnly = false;
    SetModifiedFlag(false);
    StartAutosaveTimer();
    if (theMainFrame) theMainFrame->UpdateStatusText();
    return true;
}

bool CQzn60Doc::DoSave(std::u16string_view path, bool replace) {
    if (!path.empty() && analysis->keepbackup) {
        std::error_code ec;
        std::filesystem::path target = Native(path);
        if (std::filesystem::is_regular_file(target, ec) &&
            std::filesystem::file_size(target, ec) > 0 && !ec) {
            std::u16string backup = BackupPath(path);
            // The file itself stays until the save replaces it, so a failed save loses nothing.
            if (int error = CopyToBackup(path, backup))
                ShowError(base::withreason(CouldNotOpen(backup), error));
        }
    }
    return CDocument::DoSave(path, replace);
}

bool CQzn60Doc::DoFileSave() {
    if (readOnly) return DoSave({});
    return CDocument::DoFileSave();
}

void CQzn60Doc::BecomeUntitled() {
    SetPathName(u"", false);
    if (CDocTemplate* t = GetDocTemplate()) t->SetDefaultTitle(this);
    filePath.clear();
    readOnly = false;
    analysis->fullpath = analysis->filename = u"UNTITLED.QZN";
    SetModifiedFlag(true);
    if (theMainFrame) theMainFrame->UpdateStatusText();
}

// ---- autosave ----

bool CQzn60Doc::AutoSave() {
    autoSaveError.clear();
    if ((theMainFrame && theMainFrame->closing) || filePath.empty()) return true;
    HandOverViewColours();
    // Nobody watches a timer: the failure goes to the caller, who tells the user once.
    std::u16string* previousSink = analysis->errorSink;
    analysis->errorSink = &autoSaveError;
    bool saved = analysis->saveqz(AutoSavePath(filePath).c_str());
    analysis->errorSink = previousSink;
    if (!saved && autoSaveError.empty()) autoSaveError = CouldNotOpen(AutoSavePath(filePath));
    return saved;
}

// ---- closing ----

bool CQzn60Doc::CanCloseFrame(CFrameWnd* frame) {
    HWND window = frame ? frame->GetSafeHwnd() : HWND{};
    const std::vector<CView*> views = GetViews();
    for (CView* view : views)
        if (view->GetParentFrame() == frame)
            if (auto* shown = dynamic_cast<ShellView*>(view)) shown->TakeTypedText();
    // Taking may close the window itself (a message box's answer, a refused value's window).
    return !frame || CWnd::FromHandle(window) == frame;
}

void CQzn60Doc::OnCloseDocument() {
    auto* app = dynamic_cast<CQzn60App*>(AfxGetApp());
    // While the program exits the framework destroys the windows and ExitInstance frees us.
    if (app && app->exiting) return;
    // Closing lasts as long as the close: File Open closes the previous document after the
    // new one is read, and a flag left set would keep the status text and the autosave copy
    // from ever being written again, and make every later window end as if the analysis went.
    CMainFrame* frame = theMainFrame;
    const bool wasClosing = frame && frame->closing;
    if (frame) {
        frame->closing = true;
        frame->ClearChangedObjects();
        if (frame->facilitatorShown) {
            frame->SendMessage(WM_COMMAND, ID_FACILITATOR);
            frame->facilitatorShown = true; // shown again by the next ResetWindows
        }
        frame->HideWeightsPane();
        frame->HideSufPane();
    }
    CDocument::OnCloseDocument();
    if (frame && theMainFrame == frame) frame->closing = wasClosing;
}
