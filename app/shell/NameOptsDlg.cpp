#include "app/shell/NameOptsDlg.h"

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "model/core/goal.h"
#include "model/core/namestyles.h"

namespace {

// The edit of each term, in the order they are read.
constexpr struct {
    int control;
    vocab word;
} kTerms[] = {
    {101, vocab::measure},  {102, vocab::goal},       {103, vocab::alternative},
    {104, vocab::prefset},  {105, vocab::utility},    {106, vocab::level},
    {107, vocab::weight},   {115, vocab::importance}, {108, vocab::portfolio},
    {109, vocab::scenario}, {110, vocab::group},      {116, vocab::frontier},
};

constexpr int kTitleText = 1015;
constexpr int kOtherText = 1075;
constexpr int kFootSet = 1072;
constexpr int kFootTitle = 1073;
constexpr int kFootOther = 1074;
constexpr int kTermLimit = 20;      // 19 characters and the terminator
constexpr int kFootnoteLimit = 255; // 254 characters and the terminator

int CheckState(bool on) {
    return on ? BST_CHECKED : BST_UNCHECKED;
}

} // namespace

NameOptsDlg::NameOptsDlg(CWnd* parentWnd) : QZDlg(IDD_NAME_OPTIONS, parentWnd) {}

bool NameOptsDlg::OnInitDialog() {
    for (const auto& term : kTerms)
        SetDlgItemText(term.control, analysis->word(term.word));
    SetDlgItemText(kTitleText, analysis->title);
    SetDlgItemText(kOtherText, analysis->othertext);
    if (analysis->namedisplay >= IDC_NAMES_BY_NAME &&
        analysis->namedisplay <= IDC_NAMES_BY_ID_AND_NAME)
        CheckRadioButton(IDC_NAMES_BY_NAME, IDC_NAMES_BY_ID_AND_NAME, analysis->namedisplay);
    CheckDlgButton(kFootSet, CheckState(analysis->footset));
    CheckDlgButton(kFootTitle, CheckState(analysis->foottitle));
    CheckDlgButton(kFootOther, CheckState(analysis->footother));
    return QZDlg::OnInitDialog();
}

void NameOptsDlg::OnOK() {
    for (const auto& term : kTerms)
        analysis->words[static_cast<int>(term.word)] =
            GetDlgItem(term.control)->GetWindowText(kTermLimit);
    const std::u16string& units = analysis->word(vocab::utility);
    for (int i = 0; i < analysis->numgoals(); ++i)
        if (goal* g = analysis->g(i)) g->setunits(units.c_str());
    analysis->title = GetDlgItem(kTitleText)->GetWindowText(kFootnoteLimit);
    analysis->othertext = GetDlgItem(kOtherText)->GetWindowText(kFootnoteLimit);
    if (int style = GetCheckedRadioButton(IDC_NAMES_BY_NAME, IDC_NAMES_BY_ID_AND_NAME))
        analysis->namedisplay = style;
    analysis->footset = IsDlgButtonChecked(kFootSet) == BST_CHECKED;
    analysis->foottitle = IsDlgButtonChecked(kFootTitle) == BST_CHECKED;
    analysis->footother = IsDlgButtonChecked(kFootOther) == BST_CHECKED;
    if (theMainFrame) theMainFrame->AnalysisChanged(5, nullptr);
    EndDialog(IDOK);
}
