#include "app/shell/CQzn60Doc.h"

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "platform/core/CWinApp.h"

CQzn60Doc::CQzn60Doc() : analysis(theAnalysis) {
    m_bAutoDelete = false;
    theCurrentDoc = this;
}

CQzn60Doc::~CQzn60Doc() {
    if (theCurrentDoc == this) theCurrentDoc = nullptr;
}

bool CQzn60Doc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return false;
    if (theMainFrame) theMainFrame->closing = false;
    return true;
}

bool CQzn60Doc::OnOpenDocument(std::u16string_view path) {
    readFailed = false;
    if (theMainFrame) theMainFrame->closing = false;
    std::u16string problem = ReadAnalysisFile(path);
    if (!problem.empty()) {
        readFailed = true;
        MessageBox(nullptr, problem, u"Error", MB_ICONERROR | MB_OK);
        return false;
    }
    filePath = std::u16string(path);
    SetModifiedFlag(false);
    return true;
}

bool CQzn60Doc::OnSaveDocument(std::u16string_view path) {
    readFailed = false;
    std::u16string problem = WriteAnalysisFile(path);
    if (!problem.empty()) {
        MessageBox(nullptr, problem, u"Error", MB_ICONERROR | MB_OK);
        return false;
    }
    filePath = std::u16string(path);
    SetModifiedFlag(false);
    return true;
}

// The analysis file is read and written by the model library's file operations, which this
// program does not have yet: say so rather than pretend.
std::u16string CQzn60Doc::ReadAnalysisFile(std::u16string_view path) {
    return base::format(u"Reading analysis files is not available yet: %s", path);
}

std::u16string CQzn60Doc::WriteAnalysisFile(std::u16string_view path) {
    return base::format(u"Writing analysis files is not available yet: %s", path);
}

bool CQzn60Doc::AutoSave() {
    autoSaveError.clear();
    if ((theMainFrame && theMainFrame->closing) || filePath.empty()) return true;
    autoSaveError = WriteAnalysisFile(AutoSavePath(filePath));
    return autoSaveError.empty();
}

void CQzn60Doc::OnCloseDocument() {
    auto* app = dynamic_cast<CQzn60App*>(AfxGetApp());
    // While the program exits the framework destroys the windows and ExitInstance frees us.
    if (app && app->exiting) return;
    if (CMainFrame* frame = theMainFrame) {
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
}

std::u16string AutoSavePath(std::u16string_view path) {
    std::size_t slash = path.find_last_of(u'/');
    std::size_t dot = path.find_last_of(u'.');
    std::size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
    std::u16string stem(
        path.substr(0, dot != std::u16string_view::npos && dot >= nameStart ? dot : path.size()));
    return stem + u".QZS";
}
