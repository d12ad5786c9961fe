/*
 * Loads the analysis's vocabulary, footnotes and reference style into the dialog and writes them
 * back on OK. kTerms pairs each edit with its word, so loading, storing and comparing run over the
 * same list. OnOK takes a SettingsOf snapshot, writes straight into the analysis, then takes a
 * second snapshot and announces a change when the two differ.
 */
#include "app/shell/NameOptsDlg.h"

#include <string>
#include <vector>

#include "app/resources/PreferenceDialogIds.h"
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
    {IDC_NAMES_MEASURE, vocab::measure},
    {IDC_NAMES_GOAL, vocab::goal},
    {IDC_NAMES_ALTERNATIVE, vocab::alternative},
    {IDC_NAMES_PREFSET, vocab::prefset},
    {IDC_NAMES_UTILITY, vocab::utility},
    {IDC_NAMES_LEVEL, vocab::level},
    {IDC_NAMES_WEIGHT, vocab::weight},
    {IDC_NAMES_IMPORTANCE, vocab::importance},
    {IDC_NAMES_PORTFOLIO, vocab::portfolio},
    {IDC_NAMES_SCENARIO, vocab::scenario},
    {IDC_NAMES_GROUP, vocab::group},
    {IDC_NAMES_FRONTIER, vocab::frontier},
};

constexpr int kTermLimit = 20;      // 19 characters and the terminator
constexpr int kFootnoteLimit = 255; // 254 characters and the terminator

int CheckState(bool on) {
    return on ? BST_CHECKED : BST_UNCHECKED;
}

// What the dialog sets: the words, the goals' units, the footnote texts and switches and the
// reference style, as texts and numbers that compare.
struct NameSettings {
    // Twelve terms, then the units of each goal, then the title and the other footnote text: with
    // 3 goals, 12 + 3 + 2 = 17 texts. Equality is by position, so both snapshots must be built in
    // this order.
    std::vector<std::u16string> texts;
    std::vector<int> numbers;
    bool operator==(const NameSettings&) const = default;
};

// Copies the values instead of pointing at them, so a snapshot keeps the old texts while OnOK
// overwrites the analysis.
NameSettings SettingsOf(analysis& a) {
    NameSettings s;
    for (const auto& term : kTerms)
        s.texts.push_back(a.word(term.word));
    for (int i = 0; i < a.numgoals(); ++i)
        s.texts.emplace_back(a.g(i)->getunits());
    s.texts.push_back(a.title);
    s.texts.push_back(a.othertext);
    s.numbers = {a.namedisplay, a.footset, a.foottitle, a.footother};
    return s;
}

} // namespace

NameOptsDlg::NameOptsDlg(CWnd* parentWnd) : QZDlg(IDD_NAME_OPTIONS, parentWnd) {}

bool NameOptsDlg::OnInitDialog() {
    for (const auto& term : kTerms)
        SetDlgItemText(term.control, analysis->word(term.word));
    SetDlgItemText(IDC_NAMES_FOOT_TITLE_TEXT, analysis->title);
    SetDlgItemText(IDC_NAMES_FOOT_OTHER_TEXT, analysis->othertext);
    // namedisplay holds the control ID of the chosen radio button itself. A value outside the
    // group's range checks no button here.
    if (analysis->namedisplay >= IDC_NAMES_BY_NAME &&
        analysis->namedisplay <= IDC_NAMES_BY_ID_AND_NAME)
        CheckRadioButton(IDC_NAMES_BY_NAME, IDC_NAMES_BY_ID_AND_NAME, analysis->namedisplay);
    CheckDlgButton(IDC_NAMES_FOOT_SET, CheckState(analysis->footset));
    CheckDlgButton(IDC_NAMES_FOOT_TITLE, CheckState(analysis->foottitle));
    CheckDlgButton(IDC_NAMES_FOOT_OTHER, CheckState(analysis->footother));
    return QZDlg::OnInitDialog();
}

void NameOptsDlg::OnOK() {
    // Must come before the first write below, or both snapshots would show the new values and no
    // change would be announced.
    const NameSettings before = SettingsOf(*analysis);
    for (const auto& term : kTerms)
        analysis->words[static_cast<int>(term.word)] =
            GetDlgItem(term.control)->GetWindowText(kTermLimit);
    // Read after the loop above has stored the terms, so the goals receive the utility word just
    // typed and not the former one.
    const std::u16string& units = analysis->word(vocab::utility);
    for (int i = 0; i < analysis->numgoals(); ++i)
        if (goal* g = analysis->g(i)) g->setunits(units.c_str());
    analysis->title = GetDlgItem(IDC_NAMES_FOOT_TITLE_TEXT)->GetWindowText(kFootnoteLimit);
    analysis->othertext = GetDlgItem(IDC_NAMES_FOOT_OTHER_TEXT)->GetWindowText(kFootnoteLimit);
    // With no button checked the result is 0 and the stored style stays as it was.
    if (int style = GetCheckedRadioButton(IDC_NAMES_BY_NAME, IDC_NAMES_BY_ID_AND_NAME))
        analysis->namedisplay = style;
    analysis->footset = IsDlgButtonChecked(IDC_NAMES_FOOT_SET) == BST_CHECKED;
    analysis->foottitle = IsDlgButtonChecked(IDC_NAMES_FOOT_TITLE) == BST_CHECKED;
    analysis->footother = IsDlgButtonChecked(IDC_NAMES_FOOT_OTHER) == BST_CHECKED;
    // OK on what was shown is no change: the analysis is not marked changed.
    if (theMainFrame && !(SettingsOf(*analysis) == before))
        theMainFrame->AnalysisChanged(5, nullptr);
    EndDialog(IDOK);
}
