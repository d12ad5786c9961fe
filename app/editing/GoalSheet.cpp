/*
 * Edits one goal through two property pages and writes the result back to the global analysis. The
 * pages only fill their controls; the sheet reads them again on OK, first the name page and then
 * the position page. Moves under another parent go through movemem, each after a refusal test and
 * a question to the user. The parents of the members are compared before and after, so weights are
 * recomputed only when the hierarchy really changed.
 */
#include "app/editing/GoalSheet.h"

#include <vector>

#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/PropertyFields.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CEdit.h"
#include "platform/core/CListBox.h"
#include "platform/core/WinConst.h"

namespace {

std::u16string GoalWord() { return theAnalysis->word(vocab::goal); }

// Only the moved member's name is cut, to 255 characters; the target goal's name goes in whole.
std::u16string MoveQuestion(member* m, goal* target) {
    std::u16string what(m->name());
    std::u16string where(target->name());
    return base::format(u"OK to move %s to %s %s?", what.substr(0, 255), where, GoalWord());
}

std::u16string Refusal(const char16_t* pattern, member* m, goal* target) {
    std::u16string what(m->name());
    std::u16string where(target->name());
    return base::format(pattern, what.substr(0, 255), where, GoalWord());
}

// Leaves the goal in the main frame for whoever handles the announcement, so ApplyName and
// ApplyGoalAbove call it before Announce.
void ChangedGoal(goal* g) {
    if (theMainFrame) theMainFrame->changedGoal = g;
}

// The goal above every member, in the analysis's member order: what the Position page moves.
std::vector<goal*> Parents(analysis& a) {
    std::vector<goal*> parents;
    for (int i = 0; i < a.nummembers(); ++i)
        parents.push_back(a.mem(i)->parent);
    return parents;
}

} // namespace

// ---- Name page ----

goalname::goalname(goal* subject, bool editable)
    : QZPropPage(IDD_GOAL_NAME), goal_(subject), editable_(editable) {}

bool goalname::OnInitDialog() {
    // ApplySheet reads a page only when this is set. A page that was never opened has no controls,
    // and reading it would put blanks over the goal's values.
    initialised = true;
    SetDlgItemText(IDC_GOAL_NAME, goal_->getname());
    SetDlgItemText(IDC_GOAL_ID, goal_->id());
    SetDlgItemText(IDC_GOAL_NOMINAL, editing::NumberText(goal_->otherutility));
    SetDlgItemText(IDC_GOAL_COMMENTS, goal_->comments);
    if (!editable_) {
        for (int id : {IDC_GOAL_NAME, IDC_GOAL_ID, IDC_GOAL_NOMINAL})
            if (CWnd* w = GetDlgItem(id)) w->EnableWindow(false);
    } else if (auto* name = GetDlgItemAs<CEdit>(IDC_GOAL_NAME)) {
        // Selects the whole name, so typing replaces it.
        name->SetSel(0, -1);
    }
    return CPropertyPage::OnInitDialog();
}

// ---- Position page ----

goalpos::goalpos(goal* subject, bool editable)
    : QZPropPage(IDD_GOAL_POSITION), goal_(subject), editable_(editable) {}

bool goalpos::OnInitDialog() {
    initialised = true;
    FillMembers();
    FillGoalAbove();
    if (!editable_) {
        for (int id : {IDC_GOAL_ABOVE, IDC_GOAL_MEMBERS})
            if (CWnd* w = GetDlgItem(id)) w->EnableWindow(false);
    }
    return CPropertyPage::OnInitDialog();
}

void goalpos::FillMembers() {
    auto* list = GetDlgItemAs<CListBox>(IDC_GOAL_MEMBERS);
    if (!list) return;
    list->ResetContent();
    goal* overall = analysis->g(0);
    for (int i = 0; i < analysis->nummembers(); ++i) {
        member* m = analysis->mem(i);
        // The list offers only members that could be moved here: not the overall goal, not the
        // goal itself, and none that TakeMember would refuse by the same isunder test.
        if (m == overall || m == goal_ || m->isunder(goal_, false, nullptr)) continue;
        list->AddString(m->longname());
    }
    for (int i = 0; i < goal_->members.GetItemsInContainer(); ++i) {
        member* m = goal_->members.mem(i);
        // Rows are matched by long name because the skipped members make row numbers differ from
        // member indexes.
        int at = m ? list->FindStringExact(-1, m->longname()) : -1;
        if (at >= 0) list->SetSel(at, true);
    }
}

void goalpos::FillGoalAbove() {
    auto* combo = GetDlgItemAs<CComboBox>(IDC_GOAL_ABOVE);
    if (!combo) return;
    combo->ResetContent();
    // The overall goal has nothing above it, so the combo holds just a label, and ApplyGoalAbove
    // returns early for this goal.
    if (goal_ == analysis->g(0)) {
        combo->SetCurSel(combo->AddString(base::format(u"Highest level %s", GoalWord())));
        return;
    }
    for (int i = 0; i < analysis->numgoals(); ++i) {
        goal* g = analysis->g(i);
        // The same test makes ApplyGoalAbove refuse a target, so both must change together.
        if (g == goal_ || goal_->isunder(g, false, nullptr)) continue;
        combo->AddString(g->name());
    }
    if (goal_->parent) combo->SetCurSel(combo->FindStringExact(-1, goal_->parent->name()));
}

// ---- the sheet ----

GoalSheet::GoalSheet(std::u16string_view caption, goal* subject, bool editable, CWnd* parent,
                     int firstPage)
    : QZPropSheet(caption, parent, firstPage), editable_(editable), namePage_(subject, editable),
      positionPage_(subject, editable), goal_(subject) {
    AddSheetPage(&namePage_);
    AddSheetPage(&positionPage_);
    EnableOK(editable_);
    SetReadOnly(!editable_);
    editing::HideAssessPanes();
}

GoalSheet::~GoalSheet() = default;

void GoalSheet::OnSheetOK() {
    if (applied_) return;
    // Set before applying, because the questions asked on the way may let another OK call in while
    // the first is still running.
    applied_ = true;
    ApplySheet();
}

void GoalSheet::ApplySheet() {
    if (!editable_) return;
    if (namePage_.initialised) ApplyName();
    if (!positionPage_.initialised) return;
    // Taken before either move step. Comparing parent pointers means that declined or refused
    // moves count as no change.
    const std::vector<goal*> parentsBefore = Parents(*analysis);
    ApplyGoalAbove();
    ApplyMembers();
    // A Position page only looked at moves nothing: no weights to recompute, no change.
    if (Parents(*analysis) == parentsBefore) return;
    // The weights are marked stale and the current trade set recalculated before the announcement
    // goes out.
    analysis->wtsstale = true;
    if (tradeset* t = analysis->curtrades()) t->calcws();
    editing::Announce(1);
    analysis->modified = true;
}

void GoalSheet::ApplyName() {
    std::u16string name = editing::ReadField(namePage_, IDC_GOAL_NAME, editing::kNameChars);
    if (name != goal_->getname()) {
        goal_->setname(name.c_str());
        // May alter the name just set to keep it unique, so the stored name can differ from the
        // typed one.
        goal_->uniquename();
        ChangedGoal(goal_);
        editing::Announce(3);
    }
    std::u16string id = editing::ReadField(namePage_, IDC_GOAL_ID, editing::kNameChars);
    if (id != goal_->id()) {
        goal_->setid(id.c_str());
        ChangedGoal(goal_);
        editing::Announce(15);
    }
    double old = goal_->otherutility;
    double nominal =
        editing::ReadNumberOrKeep(namePage_, IDC_GOAL_NOMINAL, editing::kNameChars, old);
    // Keeps the nominal utility within 0 to 1: an entry of 1.4 is stored as 1 and -0.2 as 0.
    goal_->otherutility = nominal < 0 ? 0.0 : nominal > 1 ? 1.0 : nominal;
    std::u16string comments = editing::ReadWholeField(namePage_, IDC_GOAL_COMMENTS);
    bool commentsChanged = comments != goal_->comments;
    goal_->setcomments(comments.c_str());
    // A change of only these two is still a change of the document.
    if (goal_->otherutility != old || commentsChanged) editing::MarkModified();
}

bool GoalSheet::AskMove(member* m, goal* target) {
    // No and Cancel both mean that this one move is skipped; later moves are still asked about.
    return AskYesNoCancel(MoveQuestion(m, target)) == IDYES;
}

void GoalSheet::ApplyGoalAbove() {
    if (goal_ == analysis->g(0)) return;
    auto* combo = positionPage_.GetDlgItemAs<CComboBox>(IDC_GOAL_ABOVE);
    if (!combo) return;
    std::u16string text = combo->GetWindowText();
    // The combo leaves some goals out, so its row is no goal index; the text is looked up instead.
    // Text that matches no goal changes nothing.
    int at = analysis->goals.getstrindex(text.c_str());
    goal* target = at >= 0 ? analysis->g(at) : nullptr;
    if (!target || target == goal_->parent) return;
    if (target == goal_ || goal_->isunder(target, false, nullptr)) {
        ShowError(Refusal(u"Sorry.  Can't move %s to %s %s", goal_, target));
        return;
    }
    if (!AskMove(goal_, target)) return;
    target->movemem(goal_);
    ChangedGoal(target);
    editing::Announce(2);
}

void GoalSheet::ApplyMembers() {
    auto* list = positionPage_.GetDlgItemAs<CListBox>(IDC_GOAL_MEMBERS);
    if (!list) return;
    // One mark per member, by analysis index. With members overall, A, this goal and B, the list
    // holds only A and B; selecting B sets marked[3], whatever its row.
    std::vector<char> marked(static_cast<std::size_t>(analysis->nummembers()), 0);
    for (int i : list->GetSelItems()) {
        int at = analysis->members.getlongindex(list->GetText(i).c_str());
        if (at >= 0) marked[static_cast<std::size_t>(at)] = 1;
    }
    // Moves change no member's place in the analysis's member list, so the marks stay valid.
    std::vector<member*> members;
    for (int i = 0; i < analysis->nummembers(); ++i)
        members.push_back(analysis->mem(i));
    for (std::size_t i = 0; i < members.size(); ++i) {
        member* m = members[i];
        // Only differences act: a marked member from elsewhere is taken in, and an unmarked one
        // directly under this goal needs a new parent. The rest stay put.
        if (marked[i] && m->parent != goal_)
            TakeMember(m);
        else if (!marked[i] && m->parent == goal_ && m != analysis->g(0))
            ReleaseMember(m);
    }
}

void GoalSheet::TakeMember(member* m) {
    // Tested again here because ApplyGoalAbove, or an earlier pass of the loop, may have changed
    // the hierarchy since the list was filled.
    if (m == goal_ || m == analysis->g(0) || m->isunder(goal_, false, nullptr)) {
        ShowError(Refusal(u"Sorry. Can't add %s to %s %s", m, goal_));
        return;
    }
    if (AskMove(m, goal_)) goal_->movemem(m);
}

void GoalSheet::ReleaseMember(member* m) {
    std::u16string prompt = base::format(u"New %s for %s", GoalWord(), m->longname());
    int picked = theMainFrame ? theMainFrame->PickObjectByName(&analysis->goals, false,
                                                               prompt.c_str(), nullptr)
                              : -1;
    // Without a picked goal the member stays where it is, since it can't be left without a parent.
    // The same happens when there is no main frame to ask through.
    if (picked < 0) return;
    goal* target = analysis->g(picked);
    if (!target) return;
    if (target == m || m->isunder(target, false, nullptr)) {
        ShowError(Refusal(u"Sorry.  Can't move %s to %s %s", m, target));
        return;
    }
    if (AskMove(m, target)) target->movemem(m);
}
