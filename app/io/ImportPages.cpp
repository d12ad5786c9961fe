// The File Import wizard's sheet and its pages other than the pairing page: options, file,
// update options and results.
#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "app/io/ExportFormats.h"
#include "app/io/ImportSheet.h"
#include "app/io/QZExport.h"
#include "app/io/QZExportDlg.h"
#include "app/resources/ImportExportDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "base/parse.h"
#include "platform/core/CButton.h"
#include "platform/core/CListBox.h"
#include "platform/core/CRichEditCtrl.h"

namespace {

// Must match the position at which RunImportWizard adds ImportResDlg: the pages are numbered from
// 0 in the order they are added.
constexpr int kResultsPage = 4;

// Indexed by the import mode, 0 to 8, in the same order as kModeButtons. A text moved here without
// its button would describe the wrong mode.
const char16_t* const kModeDescriptions[9] = {
    u"Create a new analysis from a matrix of measures and alternatives",
    u"Update levels for existing alternatives from a matrix of measures and alternatives",
    u"Append new alternatives to the current analysis from a matrix of measures and alternatives",
    u"Append new alternatives and update levels for existing alternatives from a matrix of "
    u"measures and alternatives",
    u"Create a new analysis with measures defined in a matrix of measures and alternatives but "
    u"don't add the alternatives",
    u"Update the weights for the current preference sets from a data table",
    u"Create a new analysis from measures and goals defined in a data table",
    u"Import probabilistic alternative levels from a data table",
    u"Import utility function parameters from a data table",
};

// Modes 0 to 4 read a matrix and modes 5 to 8 a data table; OnModeClicked passes the answer on, so
// it decides which formats the list offers.
bool IsMatrixMode(int mode) {
    return mode >= 0 && mode <= 4;
}

// These modes work on alternatives of the open analysis and need the pairing and update options
// pages, so the file page gives them Next where the other modes get Finish.
bool IsUpdateMode(int mode) {
    return mode >= 1 && mode <= 3;
}

} // namespace

// ---- the sheet ----

ImportSheet::ImportSheet(std::u16string_view caption, CWnd* parent)
    : CPropertySheet(caption, parent, 0) {}

// Defined here and not in the header because deleting formatObject needs the full QZExport type,
// which the header only declares.
ImportSheet::~ImportSheet() = default;

// The page keeps the pointer that theAnalysis held when the page was built; pointing theAnalysis
// elsewhere later does not change what the page works on.
ImportPage::ImportPage(int templateId) : CPropertyPage(templateId), analysis(theAnalysis) {}

// Null when the page is in no sheet or in one of another type, so callers that can run at such a
// time test the result.
ImportSheet* ImportPage::Sheet() const {
    return dynamic_cast<ImportSheet*>(GetSheet());
}

// Null until Next on the first page has made the format object. The sheet keeps ownership; callers
// just borrow the pointer.
QZExport* ImportPage::Format() const {
    ImportSheet* sheet = Sheet();
    return sheet ? sheet->formatObject.get() : nullptr;
}

// Only switches the page. Callers run the import first, because the report is built from the
// format object's counts when the results page becomes active.
void ImportPage::ShowResults() {
    if (ImportSheet* sheet = Sheet()) sheet->SetActivePage(kResultsPage);
}

// ---- [0] Import Options ----

const int QZImportDlg::kModeButtons[9] = {
    IDC_IMPORT_NEW_ANALYSIS,      IDC_IMPORT_UPDATE,        IDC_IMPORT_ADD_ALTERNATIVES,
    IDC_IMPORT_UPDATE_AND_APPEND, IDC_IMPORT_NEW_STRUCTURE, IDC_IMPORT_WEIGHTS,
    IDC_IMPORT_TABLE_STRUCTURE,   IDC_IMPORT_PROBABILITIES, IDC_IMPORT_UTILITY_FUNCTIONS};

QZImportDlg::QZImportDlg() : ImportPage(IDD_IMPORT_OPTIONS) {}

const CommandMap& QZImportDlg::GetCommandMap() const {
    using M = CommandMap;
    // One handler serves the whole range of ids, so each mode button except the one for a new
    // analysis needs no entry of its own only while its id lies between these two ends.
    // OnModeClicked returns false for an id that is no mode button.
    static const M map(CPropertyPage::GetCommandMap(),
                       {M::OnRangeEx(IDC_IMPORT_UPDATE, IDC_IMPORT_UTILITY_FUNCTIONS,
                                     &QZImportDlg::OnModeClicked)});
    return map;
}

bool QZImportDlg::OnInitDialog() {
    // The description takes the room of the longest from the start: the list under it stays
    // where the user aims at it whichever mode is chosen.
    if (auto* description = GetDlgItemAs<CStatic>(IDC_IMPORT_DESCRIPTION))
        description->SetRoomFor({std::begin(kModeDescriptions), std::end(kModeDescriptions)});
    // Mode 0 is the starting choice. The handler is then called directly so that the description
    // and the format list match the checked button before the user's first click.
    CheckRadioButton(IDC_IMPORT_UPDATE, IDC_IMPORT_UTILITY_FUNCTIONS, kModeButtons[0]);
    OnModeClicked(kModeButtons[0]);
    return CPropertyPage::OnInitDialog();
}

// Turns the checked button back into its position in kModeButtons, which is the mode number:
// IDC_IMPORT_WEIGHTS gives 5. When no button matches, the answer is 0, a new analysis.
int QZImportDlg::Mode() const {
    int checked = GetCheckedRadioButton(IDC_IMPORT_UPDATE, IDC_IMPORT_UTILITY_FUNCTIONS);
    for (int mode = 0; mode < 9; ++mode)
        if (kModeButtons[mode] == checked) return mode;
    return 0;
}

bool QZImportDlg::OnModeClicked(int id) {
    int mode = -1;
    for (int m = 0; m < 9; ++m)
        if (kModeButtons[m] == id) mode = m;
    if (mode < 0) return false;
    SetDlgItemText(IDC_IMPORT_DESCRIPTION, kModeDescriptions[mode]);
    // Refilled at each click, since a matrix and a data table are offered different lists of
    // formats.
    io::FillFormatList(*GetDlgItemAs<CListBox>(IDC_IMPORT_FORMATS), IsMatrixMode(mode));
    return true;
}

bool QZImportDlg::OnSetActive() {
    GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    return true;
}

LRESULT QZImportDlg::OnWizardNext() {
    CListBox& formats = *GetDlgItemAs<CListBox>(IDC_IMPORT_FORMATS);
    int row = formats.GetCurSel();
    // With no row selected the code is 0. It goes through the same check as a real code, and the
    // same message reports it if no format object comes back.
    int code = row >= 0 ? io::FormatCodeOfText(formats.GetText(row)) : 0;
    std::unique_ptr<QZExport> format = io::MakeExportFormat(code, analysis);
    if (!format) {
        ShowError(io::FormatNotAvailableText(code));
        // -1 keeps the wizard on this page so that another format can be chosen.
        return -1;
    }
    // Recorded only once the format object exists, so a refused format leaves the earlier choices
    // standing. The later pages go by ImportMode, while the report goes by the copy in the format
    // object.
    ExportFormatCode = code;
    ImportMode = Mode();
    format->importMode = ImportMode;
    // Going back and pressing Next again destroys the earlier format object with its path and
    // options, so no page may hold on to a pointer from Format() across this step.
    Sheet()->formatObject = std::move(format);
    return 0;
}

// ---- [1] the file ----

ImportFilePage::ImportFilePage() : ImportPage(IDD_IMPORT_FILE) {}

const CommandMap& ImportFilePage::GetCommandMap() const {
    using M = CommandMap;
    static const M map(CPropertyPage::GetCommandMap(),
                       {M::On(IDC_IMPORT_BROWSE, &ImportFilePage::OnBrowse)});
    return map;
}

bool ImportFilePage::OnInitDialog() {
    // The last file exchanged, else the analysis's own, under the import format's extension.
    std::u16string last = analysis->datafile.empty() ? analysis->fullpath : analysis->datafile;
    // The last file's extension gives way to the chosen format's: with the default extension
    // "xlsx", "cars.del" is offered as "cars.xlsx". Without an earlier file or a format object no
    // name is suggested.
    QZExport* format = Format();
    if (!last.empty() && format)
        SetDlgItemText(IDC_IMPORT_FILE_NAME, StripExtension(last) + u"." + format->defaultExt);
    return CPropertyPage::OnInitDialog();
}

bool ImportFilePage::OnSetActive() {
    // For modes 1 to 3 there are pages still to come; for the others this is the page that runs
    // the import.
    GetSheet()->SetWizardButtons(IsUpdateMode(ImportMode) ? PSWIZB_BACK | PSWIZB_NEXT
                                                          : PSWIZB_BACK | PSWIZB_FINISH);
    return true;
}

void ImportFilePage::OnBrowse() {
    QZExport* format = Format();
    if (!format) return;
    // The file dialog works on the analysis's own path and title: keep them.
    const std::u16string keptPath = analysis->fullpath;
    const std::u16string keptTitle = analysis->filename;
    // The dialog gets its starting name and hands back its result through the analysis's path, so
    // the text in the edit box is lent to it here.
    analysis->fullpath = GetDlgItemText(IDC_IMPORT_FILE_NAME);
    OpenModelFileDialog(format->filter, nullptr, false, false);
    // The analysis remembers at most 255 characters for the next suggestion. The edit box gets the
    // whole path, and that is the one TakePath hands to the import.
    analysis->datafile = analysis->fullpath.substr(0, 255);
    SetDlgItemText(IDC_IMPORT_FILE_NAME, analysis->fullpath);
    // Without this the open analysis would go on carrying the data file's path and title as its
    // own.
    analysis->fullpath = keptPath;
    analysis->filename = keptTitle;
}

// The edit box is the one source of the path, so a typed name counts as much as a browsed one.
// Next and Finish both call this before the file is used.
void ImportFilePage::TakePath() {
    if (QZExport* format = Format()) format->path = GetDlgItemText(IDC_IMPORT_FILE_NAME);
}

LRESULT ImportFilePage::OnWizardNext() {
    TakePath();
    return 0;
}

// Runs the import for the modes that need no further pages. It returns false in every case,
// because true would close the wizard before the report could be seen.
bool ImportFilePage::OnWizardFinish() {
    TakePath();
    QZExport* format = Format();
    if (!format) return false;
    // An import that replaces the analysis asks first, as File New does, whether to save the
    // one it replaces; Cancel leaves everything as it was.
    format->confirmReplace = [] {
        // With no current document there is nothing to save and the import may go ahead; otherwise
        // the answer of SaveModified decides.
        CQzn60Doc* doc = theCurrentDoc;
        return !doc || doc->SaveModified();
    };
    bool imported = false;
    switch (ImportMode) {
    case 0:
    case 4:
        imported = format->ImportNewAnalysis();
        break;
    case 5:
        format->ReadWeights();
        imported = true;
        break;
    case 6:
        format->ReadStructure();
        // Success is judged by whether the analysis was really replaced. If it was not, the user
        // stays on this page.
        imported = format->replacedAnalysis;
        break;
    case 7:
        format->ReadProbabilities();
        imported = true;
        break;
    case 8:
        format->ReadUtilityFunctions();
        imported = true;
        break;
    // Modes 1 to 3 leave this page through Next, and UpdateOptsPage runs their import.
    default:
        break;
    }
    // The analysis imported is no analysis file's: Save asks for a name rather than write it
    // over the file the replaced analysis came from.
    if (format->replacedAnalysis && theCurrentDoc) theCurrentDoc->BecomeUntitled();
    // A file refused (and reported) leaves the user here to choose another one.
    if (imported) ShowResults();
    return false;
}

// ---- [3] update and append options ----

UpdateOptsPage::UpdateOptsPage() : ImportPage(IDD_IMPORT_UPDATE_OPTIONS) {}

bool UpdateOptsPage::OnSetActive() {
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    // Set at each visit, so a limit typed before going back is replaced by 9999 on return.
    SetDlgItemText(IDC_APPEND_LIMIT, u"9999");
    auto enable = [this](int id, bool on) { GetDlgItem(id)->EnableWindow(on); };
    // The branches below only disable controls. Enabling all five first undoes what an earlier
    // visit under another mode left behind.
    for (int id : {IDC_UPDATE_SELECT_EACH, IDC_UPDATE_SELECT_NO_MATCH, IDC_APPEND_APPLY_CUTOFFS,
                   IDC_APPEND_MATCHING, IDC_APPEND_LIMIT})
        enable(id, true);
    if (ImportMode == 1) {
        CheckDlgButton(IDC_UPDATE_SELECT_EACH, 0);
        CheckDlgButton(IDC_UPDATE_SELECT_NO_MATCH, 1);
        for (int id : {IDC_APPEND_APPLY_CUTOFFS, IDC_APPEND_MATCHING, IDC_APPEND_LIMIT})
            enable(id, false);
    } else {
        enable(IDC_UPDATE_SELECT_EACH, false);
        enable(IDC_UPDATE_SELECT_NO_MATCH, false);
        CheckDlgButton(IDC_APPEND_APPLY_CUTOFFS, 1);
        // Mode 2 lets the user append records that match existing alternatives too, starting with
        // no. In mode 3 the choice is closed to the user.
        if (ImportMode == 2) CheckDlgButton(IDC_APPEND_MATCHING, 0);
        if (ImportMode == 3) enable(IDC_APPEND_MATCHING, false);
    }
    return true;
}

// The limit typed; an empty box or a text that is no number is refused, as every number box
// refuses it, and the import goes on with the limit it had: read as 0 it would end the import
// before a record was read, not even updating the alternatives that match.
int UpdateOptsPage::AppendLimit(int old) {
    const std::u16string text = GetDlgItemText(IDC_APPEND_LIMIT).substr(0, kAppendLimitChars);
    bool kept = false;
    const double typed = ParseNumberOrKeep(text, old, &kept);
    // The fraction is dropped, so 12.9 becomes 12, and the clamp comes before the cast because
    // converting a double outside the range of int is undefined: 1e12 becomes 2147483647.
    const double limit = std::clamp(std::trunc(typed), double{INT_MIN}, double{INT_MAX});
    // Puts the limit really in force back in the box, so that the box and the import agree.
    if (kept) SetDlgItemText(IDC_APPEND_LIMIT, base::format(u"%d", old));
    return static_cast<int>(limit);
}

bool UpdateOptsPage::OnWizardFinish() {
    QZExport* format = Format();
    ImportSheet* sheet = Sheet();
    if (!format || !sheet) return false;
    // Once an import has run, Finish only shows the report again; a second run could append the
    // same records twice.
    if (!sheet->done) {
        format->appendLimit = AppendLimit(format->appendLimit);
        format->applyCutoffs = IsDlgButtonChecked(IDC_APPEND_APPLY_CUTOFFS);
        format->selectEachRecord = IsDlgButtonChecked(IDC_UPDATE_SELECT_EACH);
        format->selectWhenNoMatch = IsDlgButtonChecked(IDC_UPDATE_SELECT_NO_MATCH);
        format->appendMatching = IsDlgButtonChecked(IDC_APPEND_MATCHING);
        bool imported = false;
        if (ImportMode == 1) imported = format->ImportUpdate();
        if (ImportMode == 2) imported = format->ImportAddAlternatives();
        if (ImportMode == 3) imported = format->ImportUpdateAndAppend();
        // A file refused (and reported) changed nothing: the user may go back or cancel.
        if (!imported) return false;
        // Set after success only, so that a refused file can be tried again with other options.
        sheet->done = true;
    }
    ShowResults();
    return false;
}

// ---- [4] results ----

ImportResDlg::ImportResDlg() : ImportPage(IDD_IMPORT_RESULTS) {}

bool ImportResDlg::OnSetActive() {
    CPropertySheet* sheet = GetSheet();
    // Back is not offered, which keeps the user from returning to a page whose Finish would import
    // again.
    sheet->SetWizardButtons(PSWIZB_FINISH);
    sheet->SetFinishText(u"Done");
    // The analysis has already been changed at this point, and Cancel could not undo that.
    sheet->CancelToClose();
    auto* box = GetDlgItemAs<CRichEditCtrl>(IDC_IMPORT_RESULTS_TEXT);
    QZExport* format = Format();
    if (box) {
        box->SetBackgroundColor(false, RGB(230, 230, 230));
        box->SetWindowText(format ? io::ImportReport(*format, *analysis) : std::u16string());
    }
    return true;
}

std::u16string io::ImportReport(const QZExport& f, const qznanalysis& a) {
    const std::u16string alternative = a.word(vocab::alternative);
    const std::u16string measure = a.word(vocab::measure);
    std::u16string r = u"Imported from " + f.path + u"\r\nImport type = ";
    auto line = [&r](const std::u16string& text) { r += text + u"\r\n"; };
    // The plural is made by adding an "s" to the analysis's own word: 3 with the word "site" reads
    // "3 sites added".
    auto added = [&](int n, const std::u16string& word) {
        line(base::format(u"%d %ss added", n, word));
    };
    // Goes by the mode stored in the format object and not by ImportMode, so the report describes
    // the import this object was made for.
    switch (f.importMode) {
    case 0:
        line(u"Create QZN file");
        added(f.alternativesAdded, alternative);
        added(f.measuresAdded, measure);
        break;
    case 1:
        line(u"Update current alternatives");
        line(base::format(u"%d %ss updated", f.alternativesUpdated, alternative));
        line(base::format(u"%d variables updated", f.fieldsPaired));
        break;
    case 2:
        line(u"Append alternatives");
        line(base::format(u"%d records reviewed", f.recordsReviewed));
        line(base::format(u"%d records screened out", f.recordsScreenedOut));
        added(f.alternativesAdded, alternative);
        break;
    case 3:
        line(u"Update and append alternatives");
        line(base::format(u"%d records reviewed", f.recordsReviewed));
        line(base::format(u"%d records screened out", f.recordsScreenedOut));
        line(base::format(u"%d %ss updated", f.alternativesUpdated, alternative));
        line(base::format(u"%d variables updated", f.fieldsPaired));
        added(f.alternativesAdded, alternative);
        break;
    case 5:
        line(u"Import weights");
        line(base::format(u"%d weights read", f.weightsRead));
        break;
    case 6:
        line(u"Import goals and measures");
        added(f.goalsAdded, a.word(vocab::goal));
        added(f.measuresAdded, measure);
        line(base::format(u"%d categories added", f.categoriesAdded));
        break;
    case 7:
        line(u"Import probabilities");
        line(base::format(u"%d probabilitiess added", f.probabilitiesAdded));
        // This mode reports its skipped probabilities from the counter that modes 2 and 3 use for
        // records screened out.
        line(base::format(u"%d probabilities skipped", f.recordsScreenedOut));
        break;
    case 8:
        line(u"Import utility functions");
        line(base::format(u"%d utility functions updated", f.utilityFunctionsUpdated));
        break;
    default:
        // A mode without a case of its own, such as 4, still gets its "Import type = " line ended.
        r += u"\r\n";
        break;
    }
    return r;
}

// ---- the wizard ----

void io::RunImportWizard(CWnd* parent) {
    ImportSheet sheet(u"Import data into Corvane", parent);
    QZImportDlg options;
    ImportFilePage file;
    GetDBMeasuresDlg pairing;
    UpdateOptsPage updateOptions;
    ImportResDlg results;
    for (CPropertyPage* page :
         std::initializer_list<CPropertyPage*>{&options, &file, &pairing, &updateOptions, &results})
        sheet.AddPage(page);
    sheet.SetWizardMode();
    // Blocks until the wizard closes. The import runs inside the pages' Finish handlers, so
    // nothing is left to do with the result here.
    sheet.DoModal();
    // The pages go before the sheet lets go of them.
    while (sheet.GetPageCount() > 0)
        sheet.RemovePage(0);
}
