/*
 * Edits the analysis's alternative groups directly, with the dialog's controls holding the pending
 * edits of one group, current_. ShowGroup loads a group into the controls and StoreCurrentGroup
 * writes them back, so a handler that moves to another group stores first and shows afterwards.
 * Groups and alternatives are matched to list rows by name, because a row number need not equal an
 * index in the analysis. Handlers that change the set of groups refill the group list and then
 * announce the change to the main frame.
 */
#include "app/portfolio/AltGroupDlg.h"

#include <memory>

#include "app/resources/PortfolioDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "platform/core/CListBox.h"
#include "platform/core/WinConst.h"

namespace {

constexpr int kNameLength = 254;
constexpr int kGroupsChanged = 18;

} // namespace

AltGroupDlg::AltGroupDlg(CWnd* parentWnd) : QZDlg(kTemplateId, parentWnd) {}

const CommandMap& AltGroupDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        QZDlg::GetCommandMap(),
        {
            M::On(IDC_ALT_GROUPS_ADD, &AltGroupDlg::OnAddGroup),
            M::On(IDC_ALT_GROUPS_DELETE, &AltGroupDlg::OnDeleteGroup),
            M::On(IDC_ALT_GROUPS_RENAME, &AltGroupDlg::OnRenameGroup),
            M::On(IDC_ALT_GROUPS_FROM_LABELS, &AltGroupDlg::OnGroupsFromLabels),
            M::On(IDC_ALT_GROUPS_FROM_SELECTED, &AltGroupDlg::OnFromSelected),
            M::On(IDC_ALT_GROUPS_FROM_UNSELECTED, &AltGroupDlg::OnFromUnselected),
            M::OnControl(LBN_SELCHANGE, IDC_ALT_GROUPS_LIST, &AltGroupDlg::OnGroupChosen),
        });
    return map;
}

std::string AltGroupDlg::GetToolTipText(int controlId) {
    switch (controlId) {
    case IDC_ALT_GROUPS_ADD:
        return "Add a new alternative group";
    case IDC_ALT_GROUPS_RENAME:
        return "Rename the current group";
    case IDC_ALT_GROUPS_DELETE:
        return "Delete the current group";
    case IDC_ALT_GROUPS_FROM_LABELS:
        return "Create a set of alternative groups based on a measure's levels";
    case IDC_ALT_GROUPS_FROM_SELECTED:
        return "Create a group of the alternatives selected in the current portfolio";
    case IDC_ALT_GROUPS_FROM_UNSELECTED:
        return "Create a group of the alternatives NOT selected in the current portfolio";
    case IDC_ALT_GROUPS_MEMBERS:
        return "Select the alternatives in the current group";
    case IDC_ALT_GROUPS_LIST:
        return "The names of the alternative groups";
    case IDOK:
        return "Save the current group and close the dialog box";
    }
    return {};
}

CListBox* AltGroupDlg::Groups() {
    return GetDlgItemAs<CListBox>(IDC_ALT_GROUPS_LIST);
}

CListBox* AltGroupDlg::Alternatives() {
    return GetDlgItemAs<CListBox>(IDC_ALT_GROUPS_MEMBERS);
}

void AltGroupDlg::Announce() {
    if (theMainFrame) theMainFrame->AnalysisChanged(kGroupsChanged, nullptr);
}

// Both lists are filled before ShowGroup, which finds its rows by name. With no groups, current_
// stays null and the handlers that need a group do nothing.
bool AltGroupDlg::OnInitDialog() {
    RefillGroupList();
    for (int i = 0; i < analysis->numalts(); ++i)
        Alternatives()->AddString(analysis->a(i)->name());
    ShowGroup(0);
    return QZDlg::OnInitDialog();
}

void AltGroupDlg::RefillGroupList() {
    Groups()->ResetContent();
    for (int k = 0; k < analysis->groups.GetItemsInContainer(); ++k)
        Groups()->AddString(analysis->groups.g(k)->name());
}

// Writes the controls into current_ if they differ from it, and announces only then. Callers run
// it before current_ or the controls change, or the pending edits would be lost or land in the
// wrong group.
void AltGroupDlg::StoreCurrentGroup() {
    if (!current_) return;
    CListBox* list = Alternatives();
    altarr members;
    // The alternatives belong to the analysis; this temporary array must not delete them when it
    // goes.
    members.SetOwnsElements(false);
    for (int row = 0; row < list->GetCount(); ++row) {
        // GetSel gives 0 for an unselected row and a negative value on error; both are skipped.
        if (list->GetSel(row) <= 0) continue;
        const int i = analysis->alts.getstrindex(list->GetText(row).c_str());
        if (i >= 0) members.Add(analysis->a(i));
    }
    const bool hidden = IsDlgButtonChecked(IDC_ALT_GROUPS_HIDDEN) == BST_CHECKED;
    const std::u16string id = GetDlgItemText(IDC_ALT_GROUPS_ID).substr(0, kNameLength);
    // Equal counts and no new member missing from the old ones mean the same set. From {A, B, C}
    // to {B, C, D} the count stays 3, but D is not found, so the group has changed. An empty ID
    // field is no change: the old ID is kept.
    bool changed = hidden != current_->hidden ||
                   members.GetItemsInContainer() != current_->alts.GetItemsInContainer() ||
                   (!id.empty() && id != std::u16string(current_->id()));
    // The list shows the alternatives sorted: the same ones in another order are no change.
    for (int k = 0; !changed && k < members.GetItemsInContainer(); ++k)
        changed = !current_->alts.HasMember(members.a(k));
    if (!changed) return;
    current_->alts.Flush();
    for (int k = 0; k < members.GetItemsInContainer(); ++k)
        current_->alts.Add(members.a(k));
    current_->hidden = hidden;
    if (!id.empty()) current_->setid(id.c_str());
    Announce();
}

// Makes the group at this index current and loads its members, hide flag and ID. It overwrites the
// controls without storing them, which is the caller's task. An index without a group only clears
// the member selection.
void AltGroupDlg::ShowGroup(int index) {
    CListBox* alternatives = Alternatives();
    alternatives->SetSel(-1, false);
    Group* g = analysis->groups.g(index);
    if (!g) return;
    current_ = g;
    const int row = Groups()->FindStringExact(-1, g->name());
    if (row < 0) return;
    Groups()->SetCurSel(row);
    for (int k = 0; k < g->alts.GetItemsInContainer(); ++k) {
        const int r = alternatives->FindStringExact(-1, g->a(k)->name());
        if (r >= 0) alternatives->SetSel(r, true);
    }
    CheckDlgButton(IDC_ALT_GROUPS_HIDDEN, g->hidden ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_ALT_GROUPS_ID, g->id());
}

void AltGroupDlg::OnGroupChosen() {
    // The list selection has already moved, but current_ and the other controls still belong to
    // the group being left.
    StoreCurrentGroup();
    const int row = Groups()->GetCurSel();
    if (row < 0) return;
    const int index = analysis->groups.getstrindex(Groups()->GetText(row).c_str());
    if (index >= 0) ShowGroup(index);
}

void AltGroupDlg::OnAddGroup() {
    std::u16string name = u"New Group";
    // Stored before the prompt, so the edits to the previous group are kept even when the input is
    // cancelled.
    StoreCurrentGroup();
    CInputDlg input(this, u"New Group", u"Please enter a name for the new group", name,
                    kNameLength, true);
    if (input.DoModal() != IDOK) return;
    // The count before adding is the new group's own index: with three groups present it gets 3.
    auto* g = new Group(analysis->groups.GetItemsInContainer(), analysis);
    if (!name.empty()) g->setname(name.c_str());
    analysis->groups.add(g);
    current_ = g;
    RefillGroupList();
    ShowGroup(analysis->groups.GetItemsInContainer() - 1);
    Announce();
}

// The scenarios let go of the group while it still exists. After delnamed, g serves only as an
// address to compare and to report, and must not be dereferenced.
void AltGroupDlg::RemoveGroup(Group* g) {
    analysis->scenarios.del(g);
    analysis->groups.delnamed(g);
    // Closes the gap in the numbering: with groups 0 to 3 and group 1 removed, the old 2 and 3
    // become 1 and 2.
    for (int k = 0; k < analysis->groups.GetItemsInContainer(); ++k)
        analysis->groups.g(k)->index = k;
    // Otherwise the next StoreCurrentGroup would write into the removed group.
    if (current_ == g) current_ = nullptr;
    if (theMainFrame) theMainFrame->ObjectsRemoved({g});
}

void AltGroupDlg::OnDeleteGroup() {
    if (!current_) return;
    // A group may carry constraints and stored portfolios with it: ask first.
    if (ConfirmBox(base::format(u"OK to delete %s?", current_->name())) != IDOK) return;
    RemoveGroup(current_);
    RefillGroupList();
    Alternatives()->SetSel(-1, false);
    ShowGroup(0);
    Announce();
}

// Pending edits are not stored here: only the list of names is rebuilt, so members, ID and hide
// flag stay in the controls until the next store.
void AltGroupDlg::OnRenameGroup() {
    if (!current_) return;
    std::u16string name = current_->name();
    CInputDlg input(this, u"New Group", u"Please enter a new name for the group", name,
                    kNameLength, true);
    if (input.DoModal() != IDOK || name.empty() || name == current_->name()) return;
    current_->setname(name.c_str());
    RefillGroupList();
    Announce();
}

// Sorts the alternatives into groups named after their level on a chosen labelled measure. With
// Low held by B and High by A, an existing group Low that contained A ends up with B alone, and
// High is made for A.
void AltGroupDlg::OnGroupsFromLabels() {
    StoreCurrentGroup();
    measarr labelled;
    labelled.SetOwnsElements(false);
    for (int i = 0; i < analysis->nummeas(); ++i)
        if (analysis->m(i)->labels) labelled.Add(analysis->m(i));
    if (labelled.GetItemsInContainer() == 0 || !theMainFrame) return;
    const int picked = theMainFrame->PickObjectByName(&labelled, false, u"Please select a measure",
                                                      analysis->curmeas(), this);
    if (picked < 0) return;
    auto* m = static_cast<measure*>(labelled.nc(picked));
    // The choice becomes the current measure, which is passed to the picker the next time.
    analysis->setcurmeas(analysis->measures.Find(m));
    // Existing groups named like a label are emptied first, so alternatives that have since moved
    // to another level do not linger. A label without a group gets one below only when an
    // alternative has it.
    for (int k = 0; k < m->labels->GetItemsInContainer(); ++k) {
        const int g = analysis->groups.getstrindex(m->labels->str(k));
        if (g >= 0) analysis->groups.g(g)->alts.Flush();
    }
    for (int i = 0; i < analysis->numalts(); ++i) {
        alter* x = analysis->a(i);
        const std::u16string label = TakeText(x->strlev(m));
        int g = analysis->groups.getstrindex(label.c_str());
        if (g < 0) {
            auto* made = new Group(analysis->groups.GetItemsInContainer(), analysis);
            made->setname(label.c_str());
            analysis->groups.add(made);
            g = analysis->groups.GetItemsInContainer() - 1;
        }
        Group* group = analysis->groups.g(g);
        if (!group->inGroup(x)) group->alts.Add(x);
    }
    RefillGroupList();
    // The controls still show the members from before the regrouping, so they are reloaded without
    // another store, which would bring the old members back.
    ShowGroup(0);
    Announce();
}

void AltGroupDlg::GroupFromPortfolio(bool selected) {
    Scenario* s = analysis->scen(analysis->curscen);
    portfolio* p = s ? s->portfolio : nullptr;
    if (!p) {
        ShowError(u"No current portfolio found");
        return;
    }
    StoreCurrentGroup();
    auto made = std::make_unique<Group>(analysis->groups.GetItemsInContainer(), analysis);
    // With A included and B and C left out, selected gives {A} and its opposite gives {B, C}.
    for (int i = 0; i < analysis->numalts(); ++i)
        if ((p->isIncluded(analysis->a(i), s) != 0) == selected) made->alts.Add(analysis->a(i));
    // Checked before the group of the same name is removed, so an empty result leaves that one in
    // place; the unique_ptr frees the unused group.
    if (made->alts.GetItemsInContainer() == 0) {
        ShowError(u"No alternatives selected for group");
        return;
    }
    const char16_t* name = selected ? u"Current Selection" : u"Current UnSelection";
    if (const int old = analysis->groups.getstrindex(name); old >= 0)
        RemoveGroup(analysis->groups.g(old));
    // Removing the old group may have lowered the count: made got index 3 among three groups, but
    // with two left it must be 2.
    made->index = analysis->groups.GetItemsInContainer();
    made->setname(name);
    current_ = made.get();
    analysis->groups.add(made.release());
    RefillGroupList();
    ShowGroup(analysis->groups.GetItemsInContainer() - 1);
    Announce();
}

// The group on display has not been stored yet; changes to the others are already in the analysis.
void AltGroupDlg::OnOK() {
    StoreCurrentGroup();
    EndDialog(IDOK);
}
