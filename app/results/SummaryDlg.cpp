/*
 * Fills four lists from the analysis's containers and lets the user edit its title and comments.
 * List entries are tied to their objects by name alone: a double click or OK takes the selected
 * text and looks it up in the matching container. Double clicks open an object's properties at
 * once, while title, comments and the set choice wait for OK.
 */
#include "app/results/SummaryDlg.h"

#include "app/resources/UncertaintyDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/namedarr.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kTitleLimit = 255; // 254 characters and the terminator
constexpr int kCurrentSetHint = 8;

} // namespace

SummaryDlg::SummaryDlg(CWnd* parentWnd) : QZDlg(kTemplate, parentWnd) {}

const CommandMap& SummaryDlg::GetCommandMap() const {
    using M = CommandMap;
    // Built on the first call and shared by all instances afterwards. It is given the base class's
    // map as well as the four double click entries.
    static const M map(
        QZDlg::GetCommandMap(),
        {
            M::OnControl(LBN_DBLCLK, IDC_SUMMARY_ALTERNATIVES, &SummaryDlg::OnDblClkAlternatives),
            M::OnControl(LBN_DBLCLK, IDC_SUMMARY_MEASURES, &SummaryDlg::OnDblClkMeasures),
            M::OnControl(LBN_DBLCLK, IDC_SUMMARY_GOALS, &SummaryDlg::OnDblClkGoals),
            M::OnControl(LBN_DBLCLK, IDC_SUMMARY_PREFSETS, &SummaryDlg::OnDblClkPrefSets),
        });
    return map;
}

// Adds one entry per object under its name, then writes the count and the word into the label: 3
// objects and the word "goal" give "3 goals:".
void SummaryDlg::FillList(int listId, int labelId, namedarr& items, const std::u16string& word) {
    auto* list = GetDlgItemAs<CListBox>(listId);
    for (int i = 0; i < items.GetItemsInContainer(); ++i)
        list->AddString(items.nc(i)->name());
    SetDlgItemText(labelId, base::format(u"%d %ss:", items.GetItemsInContainer(), word));
}

bool SummaryDlg::OnInitDialog() {
    // The label words come from the analysis's own vocabulary rather than from fixed text.
    FillList(IDC_SUMMARY_ALTERNATIVES, IDC_SUMMARY_ALTERNATIVES_LABEL, analysis->alts,
             analysis->word(vocab::alternative));
    FillList(IDC_SUMMARY_MEASURES, IDC_SUMMARY_MEASURES_LABEL, analysis->measures,
             analysis->word(vocab::measure));
    FillList(IDC_SUMMARY_GOALS, IDC_SUMMARY_GOALS_LABEL, analysis->goals,
             analysis->word(vocab::goal));
    FillList(IDC_SUMMARY_PREFSETS, IDC_SUMMARY_PREFSETS_LABEL, analysis->tsets,
             analysis->word(vocab::prefset));
    // Runs after the preference set list is filled, since the current set's name is searched for
    // among its entries. With no current set, nothing is selected here.
    if (tradeset* current = analysis->curtrades())
        GetDlgItemAs<CListBox>(IDC_SUMMARY_PREFSETS)
            ->SelectString(-1, std::u16string(current->name()));
    SetDlgItemText(IDC_SUMMARY_COMMENTS, analysis->comments);
    SetDlgItemText(IDC_SUMMARY_TITLE, analysis->title);
    return QZDlg::OnInitDialog();
}

// Shared by the four double click handlers. The selected text, not its row number, finds the
// object, so the list's order need not match the container's.
void SummaryDlg::OpenSelected(int listId, namedarr& items, bool fullName) {
    auto* list = GetDlgItemAs<CListBox>(listId);
    int selected = list->GetCurSel();
    if (selected < 0) return;
    std::u16string text = list->GetText(selected);
    namedclass* object = items.nc(items.getstrindex(text.c_str()));
    // A name that matches no object, or a missing main frame, ends the call with the list
    // unchanged.
    if (!object || !theMainFrame) return;
    // The second argument is false while an assessment is in progress.
    theMainFrame->EditObjectProperties(object, !analysis->assessing);
    // The object may have been renamed in its properties, so the old entry is removed and its
    // present name is added.
    list->DeleteString(selected);
    list->AddString(fullName ? object->getname() : object->name());
    list->SetCurSel(selected);
}

void SummaryDlg::OnDblClkAlternatives() {
    OpenSelected(IDC_SUMMARY_ALTERNATIVES, analysis->alts, false);
}

void SummaryDlg::OnDblClkMeasures() {
    OpenSelected(IDC_SUMMARY_MEASURES, analysis->measures, false);
}

void SummaryDlg::OnDblClkGoals() {
    OpenSelected(IDC_SUMMARY_GOALS, analysis->goals, false);
}

void SummaryDlg::OnDblClkPrefSets() {
    OpenSelected(IDC_SUMMARY_PREFSETS, analysis->tsets, true);
}

void SummaryDlg::OnOK() {
    std::u16string title = GetDlgItem(IDC_SUMMARY_TITLE)->GetWindowText(kTitleLimit);
    std::u16string comments = GetDlgItemText(IDC_SUMMARY_COMMENTS);
    // A new title or comment must survive closing the analysis: it is an edit like any other.
    bool edited = title != analysis->title || comments != analysis->comments;
    // Both values are stored even when unchanged; only the modified mark depends on the comparison
    // above, which needed the old ones.
    analysis->title = title;
    analysis->setcomments(comments.c_str());
    if (edited && theCurrentDoc) theCurrentDoc->SetModifiedFlag(true);
    // During an assessment the selection in the preference set list is ignored, while title and
    // comments are still stored.
    if (!analysis->assessing) ChooseCurrentSet();
    EndDialog(IDOK);
}

// Turns the selected list entry into an index in the analysis's preference sets by looking up its
// name.
void SummaryDlg::ChooseCurrentSet() {
    auto* sets = GetDlgItemAs<CListBox>(IDC_SUMMARY_PREFSETS);
    int selected = sets->GetCurSel();
    // Stays -1 when nothing is selected, and the index already held by the analysis is then kept.
    int found = -1;
    if (selected >= 0) {
        std::u16string text = sets->GetText(selected);
        found = analysis->tsets.getstrindex(text.c_str());
    }
    if (found >= 0) analysis->cursetidx = found;
    tradeset* current = analysis->curtrades();
    if (found >= 0 && current && analysis->tsets.Find(current) == found) return;
    analysis->setcurtrades(analysis->cursetidx, true);
    if (!theMainFrame) return;
    // Filled in before the notification, so that it is in place while the hint is handled.
    theMainFrame->changedSet = analysis->curtrades();
    theMainFrame->AnalysisChanged(kCurrentSetHint, nullptr);
}
