/*
 * Manages the analysis's preference sets through two list boxes, one for the sets and one for the
 * members of a group set. Rows are turned back into sets by name in SelectedSet, and both OnOK and
 * OnAdd switch the current set through MakeCurrent. Changes are announced to the main frame where
 * there is one. Adding, deleting and editing end by filling the lists again, since the sets behind
 * the rows may have changed.
 */
#include "app/shell/SelPrefDlg.h"

#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kNamedGroup = 1;
constexpr int kAnonymousGroup = 2;
constexpr int kAverage = 1; // the anonymous group's second entry
constexpr int kLongNameLimit = 355;

// Returns a copy because the name may sit in a buffer shared with other names, and the copy
// question below needs two names at once. Names over 355 characters are cut.
std::u16string SetLongName(tradeset* set) {
    return std::u16string(set->longname()).substr(0, kLongNameLimit);
}

} // namespace

SelPrefDlg::SelPrefDlg(CWnd* parentWnd) : QZDlg(IDD_SELECT_PREFSETS, parentWnd) {}

const CommandMap& SelPrefDlg::GetCommandMap() const {
    using M = CommandMap;
    // Built once and chained to the base map, so Help keeps working. A double click in the set
    // list does the same as the OK button.
    static const M map(
        QZDlg::GetCommandMap(),
        {
            M::On(IDC_PREFSETS_ADD, &SelPrefDlg::OnAdd),
            M::On(IDC_PREFSETS_DELETE, &SelPrefDlg::OnDelete),
            M::On(ID_PROPERTIES, &SelPrefDlg::OnProperties),
            M::OnControl(LBN_DBLCLK, IDC_PREFSETS_LIST, &SelPrefDlg::OnOK),
            M::OnControl(LBN_SELCHANGE, IDC_PREFSETS_LIST, &SelPrefDlg::OnSelChangeSets),
            M::On(IDC_PREFSETS_COPY_WEIGHTS, &SelPrefDlg::OnCopyWeights),
            M::On(IDC_PREFSETS_COPY_SUFS, &SelPrefDlg::OnCopySufs),
        });
    return map;
}

CListBox& SelPrefDlg::Sets() const {
    // Looks the control up on every call and dereferences it, so it may be used only while the
    // dialog's window exists.
    return *GetDlgItemAs<CListBox>(IDC_PREFSETS_LIST);
}

CListBox& SelPrefDlg::Members() const {
    return *GetDlgItemAs<CListBox>(IDC_PREFSETS_MEMBERS);
}

bool SelPrefDlg::OnInitDialog() {
    FillSetList();
    tradeset* current = analysis->curtrades();
    propertiesTarget = current ? current->index : 0;
    FillMemberList(current);
    return QZDlg::OnInitDialog();
}

// Every set's name, the current one selected.
void SelPrefDlg::FillSetList() {
    CListBox& list = Sets();
    list.ResetContent();
    for (int i = 0; i < analysis->numtradesets(); ++i)
        list.AddString(analysis->tset(i)->name());
    // Finds the row by its text instead of by the set's index, so the selection is right even if
    // the list box orders its rows itself.
    if (tradeset* current = analysis->curtrades())
        list.SetCurSel(list.FindStringExact(-1, current->name()));
}

void SelPrefDlg::FillMemberList(tradeset* set) {
    if (!analysis->group) return;
    CListBox& list = Members();
    list.ResetContent();
    // No set, or a set that is no group, has no members to choose from: the list stays empty and
    // disabled.
    if (!set || (set->grpkind != kNamedGroup && set->grpkind != kAnonymousGroup)) {
        list.EnableWindow(false);
        return;
    }
    list.EnableWindow(true);
    // A named group lists its respondents; the other kind gets two fixed rows. In both cases the
    // row order matters, because the selection below uses curmem as a row number and
    // UseChosenMember passes the row on as the member number.
    if (auto* named = dynamic_cast<namedgroup*>(set)) {
        for (int i = 0; i < named->respnames.GetItemsInContainer(); ++i)
            list.AddString(named->respnames.str(i));
    } else {
        list.AddString(u"Consensus");
        list.AddString(u"Average");
    }
    list.SetCurSel(set->curmem);
}

tradeset* SelPrefDlg::SelectedSet() const {
    int selected = Sets().GetCurSel();
    if (selected < 0) return nullptr;
    // Goes by the row's text, since a row number need not equal the set's index in the analysis.
    std::u16string name = Sets().GetText(selected);
    return analysis->tset(analysis->tsets.getstrindex(name.c_str()));
}

// False means that nothing was touched: the analysis has no group, the set is no group set, or no
// member row is selected.
bool SelPrefDlg::UseChosenMember(tradeset* set) {
    if (!analysis->group || !set || set->grpkind == 0) return false;
    int chosen = Members().GetCurSel();
    if (chosen < 0) return false;
    if (chosen == kAverage) set->setnum(0, 131);
    set->setnum(chosen, 129);
    set->setcurmem(true);
    return true;
}

void SelPrefDlg::MakeCurrent(tradeset* set) {
    // Marked before the switch, so that code run by the calls below already finds the weights
    // stale.
    analysis->wtsstale = true;
    analysis->setcurtrades(set->index, true);
    if (!theMainFrame) return;
    // Stored before AnalysisChanged, so the frame has the set at hand while that call runs.
    theMainFrame->changedSet = set;
    theMainFrame->AnalysisChanged(8, nullptr);
    theMainFrame->UpdateStatusText();
}

void SelPrefDlg::OnOK() {
    tradeset* set = SelectedSet();
    if (!set) return;
    // Runs before the comparison because a member chosen within the set that is already current
    // must be announced too. Without a selected set the function has already returned and the
    // dialog stays open.
    bool memberChosen = UseChosenMember(set);
    if (set != analysis->curtrades() || memberChosen) MakeCurrent(set);
    EndDialog(IDOK);
}

void SelPrefDlg::OnSelChangeSets() {
    if (!analysis->group) return;
    tradeset* set = SelectedSet();
    if (!set) return;
    propertiesTarget = set->index;
    FillMemberList(set);
}

int SelPrefDlg::PickSet(const char16_t* prompt) {
    // Without a main frame there is no picker, and -1 stands for no choice. Callers hand the
    // result straight to tset and test for null.
    if (!theMainFrame) return -1;
    return theMainFrame->PickObjectByName(&analysis->tsets, false, prompt, nullptr, this);
}

void SelPrefDlg::OnAdd() {
    int answer = AskYesNoCancel(u"Copy from an existing preference set?");
    if (answer == IDCANCEL) return;
    tradeset* added = nullptr;
    if (answer == IDYES) {
        tradeset* source = analysis->tset(PickSet(nullptr));
        // Leaves before anything is added, so an abandoned pick changes nothing.
        if (!source) return;
        added = source->dupts();
    } else {
        // Passes the place after the last set: with sets 0 to 2 this is 3.
        added = maketradeset(analysis->numtradesets(), analysis);
    }
    // The set has to be in the analysis before MakeCurrent, which selects it by its index.
    analysis->addtset(added);
    MakeCurrent(added);
    if (theMainFrame) theMainFrame->EditObjectProperties(added, true);
    FillSetList();
    // Asks for the current set afresh, as the property sheet may have replaced the added object
    // with another one.
    FillMemberList(analysis->curtrades());
}

void SelPrefDlg::OnDelete() {
    if (analysis->numtradesets() <= 1) {
        ShowError(u"Can't delete last preference set");
        return;
    }
    tradeset* set = SelectedSet();
    if (!set) return;
    if (ConfirmBox(base::format(u"OK to delete %s?", SetLongName(set))) != IDOK) return;
    // The current set must be left before it is deleted. Deleting set 0 switches to set 1,
    // deleting another switches to set 0; the count check above ensures that set 1 exists.
    if (set == analysis->curtrades()) analysis->setcurtrades(set->index == 0 ? 1 : 0, true);
    analysis->deltset(set, true);
    if (theMainFrame) theMainFrame->AnalysisChanged(1, nullptr);
    FillSetList();
    FillMemberList(analysis->curtrades());
    if (theMainFrame) theMainFrame->UpdateStatusText();
}

void SelPrefDlg::OnProperties() {
    tradeset* set = analysis->tset(propertiesTarget);
    if (!set || !theMainFrame) return;
    theMainFrame->EditObjectProperties(set, !analysis->assessing);
    // The sheet may have renamed the set or made it another kind of set (a group), which
    // replaces the object: both lists are filled again from the set now at that place, even
    // after Cancel, since a group made on the way stays.
    FillSetList();
    FillMemberList(analysis->tset(propertiesTarget));
}

// Copies either the weights or the SUFs of the selected set. With two sets the target is simply
// the other one; with more the user chooses all sets or picks one.
void SelPrefDlg::CopyAssessments(bool weights) {
    int sets = analysis->numtradesets();
    if (sets <= 1) {
        ShowError(u"Nowhere to copy");
        return;
    }
    tradeset* source = SelectedSet();
    if (!source) return;
    // Makes the chosen member of a group set active before any question is asked, so it stays
    // active even if the copying is then cancelled.
    UseChosenMember(source);
    tradeset* target = nullptr;
    if (sets > 2) {
        int answer = AskYesNoCancel(u"Copy to all preference sets?");
        if (answer == IDCANCEL) return;
        if (answer == IDYES) {
            // The source must be skipped: CopyInto empties the target first, so copying a set onto
            // itself would lose its assessments.
            for (int i = 0; i < sets; ++i)
                if (tradeset* other = analysis->tset(i); other != source)
                    CopyInto(source, other, weights);
            if (theMainFrame) theMainFrame->AnalysisChanged(2, nullptr);
            return;
        }
        target = analysis->tset(PickSet(u"Select a preference set to copy to"));
        if (!target) return;
        if (target == source) {
            ShowError(base::format(u"Can't copy from %s onto itself", SetLongName(source)));
            return;
        }
    } else {
        // With two sets, source 0 gives target 1 and source 1 gives target 0.
        target = analysis->tset(source->index == 0 ? 1 : 0);
    }
    std::u16string sourceName = SetLongName(source);
    std::u16string question = base::format(weights ? u"Copy all weight assessments from %s to %s?"
                                                   : u"Copy all SUF assessments from %s to %s?",
                                           sourceName, SetLongName(target));
    // No and Cancel both end here with the target unchanged.
    if (AskYesNoCancel(question) != IDYES) return;
    CopyInto(source, target, weights);
    // The copies are edits like any other: the document must ask to be saved.
    if (theMainFrame) theMainFrame->AnalysisChanged(2, nullptr);
}

// Replaces the target's assessments of one kind with duplicates, so later edits in one set don't
// reach the other. The two sets must differ, since the target is emptied before the source is
// read.
void SelPrefDlg::CopyInto(tradeset* source, tradeset* target, bool weights) {
    if (weights) {
        target->mufs.Flush();
        for (int i = 0; i < source->mufs.GetItemsInContainer(); ++i) {
            muf* copy = source->mufs.mu(i)->dup();
            // The duplicate has to refer to the set that now holds it, not to the one it was
            // copied from.
            copy->prefset = target;
            target->mufs.Add(copy);
        }
        // The flags are replaced along with the weights, so that none of the target's old flags
        // remain beside the new entries.
        target->mufflags.Flush();
        for (int i = 0; i < source->mufflags.GetItemsInContainer(); ++i)
            target->mufflags.add(source->mufflags.i(i));
        analysis->wtsstale = true;
        return;
    }
    target->sufs.Flush();
    for (int i = 0; i < source->sufs.GetItemsInContainer(); ++i)
        target->sufs.Add(source->sufs.s(i)->dup());
}
