// File Export and File Import, the application's commands 16 and 15.
#include <filesystem>

#include "app/io/ExportFormats.h"
#include "app/io/ImportSheet.h"
#include "app/io/QZExport.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "base/text.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CommonDialogs.h"

namespace {

constexpr int kToggleFacilitator = 32909;
constexpr int kChangedHint = 5;

bool Exists(const std::u16string& path) {
    std::error_code ec;
    // With the error code overload a failed query yields false instead of throwing.
    return std::filesystem::exists(std::filesystem::path(base::toUtf8(path)), ec);
}

// The output file the user chooses, asking before an existing one is replaced. Nothing is
// opened here: the export writes beside the file and replaces it only once all is written.
bool ChooseOutputPath(qznanalysis& a, const QZExport& format, std::u16string& path) {
    // The suggestion is the analysis's own path with its extension swapped for the format's.
    PathParts proposed = SplitPath(a.fullpath);
    proposed.ext = u"." + std::u16string(format.defaultExt);
    CFileDialog dialog(false, {}, proposed.Joined(), OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       format.filter);
    if (dialog.DoModal() != IDOK) return false;
    PathParts chosen = SplitPath(dialog.GetPathName());
    // A name typed without an extension gets the format's before the check below, so the question
    // is about the file that will really be written.
    if (chosen.ext.empty()) chosen.ext = proposed.ext;
    path = chosen.Joined();
    // The question comes up only for an existing file, and both No and Cancel count as a refusal.
    return !Exists(path) || AskYesNoCancel(base::format(u"%s%s already exists. Overwrite?",
                                                        chosen.name, chosen.ext)) == IDYES;
}

void RunExport(QZExport& f, int kind) {
    // Kinds 0 to 2 are called without a path, so f.path must be set before this runs. A kind
    // outside 0 to 8 writes nothing.
    switch (kind) {
    case 0: f.ExportLevels(); break;
    case 1: f.ExportUtilities(); break;
    case 2: f.ExportUtilityFunction(); break;
    case 3: f.WriteStructure(f.path); break;
    case 4: f.WriteWeights(f.path); break;
    case 5: f.WriteProbabilities(f.path); break;
    case 6: f.WriteUtilityFunctions(f.path); break;
    case 7: f.WriteGroupInfo(f.path); break;
    case 8: f.WritePortfolioInfo(f.path); break;
    default: break;
    }
}

} // namespace

void CQzn60App::OnFileExport() {
    qznanalysis* a = theAnalysis;
    if (!a) return;
    if (tradeset* set = a->curtrades()) set->calcws();
    DialogRequest request;
    request.parent = theMainFrame;
    std::optional<int> answer = RunDialog(kQZExportDlg, request);
    if (!answer || *answer != IDOK) return;
    // The code is read only after the dialog was accepted, because the dialog may change it.
    std::unique_ptr<QZExport> format = io::MakeExportFormat(ExportFormatCode, a);
    if (!format) {
        ShowError(io::FormatNotAvailableText(ExportFormatCode));
        return;
    }
    // Path and title are put back at the end whether the export ran or the user backed out; the
    // returns above happen before anything needs restoring.
    const std::u16string keptPath = a->fullpath;
    const std::u16string keptTitle = a->filename;
    if (ChooseOutputPath(*a, *format, format->path)) {
        a->datafile = a->fullpath.substr(0, 255);
        RunExport(*format, ExportKind);
    }
    a->fullpath = keptPath;
    a->filename = keptTitle;
}

void CQzn60App::OnFileImport() {
    CMainFrame* frame = theMainFrame;
    if (!frame || !theAnalysis) return;
    const bool facilitator = frame->facilitatorShown;
    // The command is a toggle, so it is sent only when the facilitator is showing. The last line
    // sends it again only if it is still hidden, since otherwise it would hide it.
    if (facilitator) frame->SendMessage(WM_COMMAND, kToggleFacilitator, 0);
    frame->HideWeightsPane();
    frame->HideSufPane();
    io::RunImportWizard(frame);
    // Read afresh after the wizard, so nothing below depends on a pointer taken before the import.
    qznanalysis* a = theAnalysis;
    a->setcurtrades(a->tsets.Find(a->curtrades()), true);
    a->modified = true;
    // Modes 0 and 4 build a new analysis, and that import resets the windows itself; the other
    // modes change the analysis in place and announce it here.
    if (ImportMode != 0 && ImportMode != 4) frame->AnalysisChanged(kChangedHint, nullptr);
    if (facilitator && !frame->facilitatorShown) frame->SendMessage(WM_COMMAND, kToggleFacilitator, 0);
}
