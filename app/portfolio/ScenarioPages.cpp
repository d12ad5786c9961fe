// The Budget, Benefit and Constraints pages of the scenario sheet.
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>

#include "app/portfolio/ConstraintSheet.h"
#include "app/portfolio/PortfolioWords.h"
#include "app/portfolio/ScenarioEntries.h"
#include "app/portfolio/ScenarioSheet.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/PropertyFields.h"
#include "base/format.h"
#include "base/parse.h"
#include "model/core/member.h"
#include "model/core/qzutil.h"
#include "model/core/typedarrs.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CListBox.h"
#include "platform/core/WinConst.h"

namespace {

// A null object gives an empty string, so list rows and messages can be built without a check at
// each call.
std::u16string LongName(namedclass* o) {
    return o ? std::u16string(o->longname()) : std::u16string();
}

} // namespace

// ---- Budget ----

const CommandMap& ScenBudgetPg::GetCommandMap() const {
    using M = CommandMap;
    // Built once, on the first call, and chained to the base page's map, so commands not listed
    // here still reach the handlers of ScenarioPage.
    static const M map(
        ScenarioPage::GetCommandMap(),
        {
            M::OnControl(LBN_SELCHANGE, IDC_SCENARIO_BUDGETS, &ScenBudgetPg::OnBudgetChosen),
            M::On(IDC_SCENARIO_BUDGET_ADD, &ScenBudgetPg::OnAddBudget),
            M::On(IDC_SCENARIO_BUDGET_DELETE, &ScenBudgetPg::OnDeleteBudget),
        });
    return map;
}

bool ScenBudgetPg::OnInitDialog() {
    SetDlgItemText(IDC_SCENARIO_BUDGET_HEADING,
                   base::format(u"Budgets for %s Scenario", Copy()->name()));
    // FillList has to run first, because it fills rows_, from which the first budget to show is
    // taken. With no budget that has a member, current_ stays null and StoreBudget does nothing.
    FillList();
    if (!rows_.empty()) {
        GetDlgItemAs<CListBox>(IDC_SCENARIO_BUDGETS)->SetCurSel(0);
        ShowBudget(rows_[0]);
    }
    Enable({IDC_SCENARIO_BUDGETS, IDC_SCENARIO_BUDGET_AMOUNT, IDC_SCENARIO_BUDGET_APPLY,
            IDC_SCENARIO_BUDGET_ADD, IDC_SCENARIO_BUDGET_DELETE},
           Editable());
    return ScenarioPage::OnInitDialog();
}

// Rebuilds the list and rows_ together, so that row r of the list shows budget rows_[r]. With
// three budgets of which the second has no member, rows_ is {0, 2} and row 1 stands for budget 2.
// This holds only while the list box keeps the strings in the order they were added. Adding or
// deleting a budget shifts the indexes, so both handlers call this again before they use rows_ or
// leave.
void ScenBudgetPg::FillList() {
    auto* list = GetDlgItemAs<CListBox>(IDC_SCENARIO_BUDGETS);
    list->ResetContent();
    rows_.clear();
    Scenario* s = Copy();
    for (int i = 0; i < s->getNumBudgets(); ++i) {
        ::member* m = s->getBudget(i)->member;
        if (!m) continue;
        list->AddString(LongName(m));
        rows_.push_back(i);
    }
}

// Takes a budget index, not a list row. current_ becomes a plain pointer into the working copy's
// budgets, and StoreBudget later writes through it, so it must be cleared or replaced before that
// budget is deleted.
void ScenBudgetPg::ShowBudget(int index) {
    current_ = Copy()->getBudget(index);
    if (!current_) return;
    SetDlgItemText(IDC_SCENARIO_BUDGET_AMOUNT, base::format(u"%g", current_->amount));
    CheckDlgButton(IDC_SCENARIO_BUDGET_APPLY, current_->active ? BST_CHECKED : BST_UNCHECKED);
}

void ScenBudgetPg::StoreBudget() {
    if (!current_) return;
    // A box the user left as it is shows the amount rounded: the amount stays.
    double amount =
        editing::ReadNumberOrKeep(*this, IDC_SCENARIO_BUDGET_AMOUNT, 255, current_->amount);
    // A negative amount is refused: typing -5 over a stored 100 brings the message, and 100 is
    // kept. The check box is stored in either case.
    if (amount < 0.0) {
        ShowError(u"Data entry error.  Old value kept");
        amount = current_->amount;
    }
    current_->amount = amount;
    current_->active = IsDlgButtonChecked(IDC_SCENARIO_BUDGET_APPLY) == BST_CHECKED;
    // Writes the stored amount back, so a refused or reformatted entry doesn't stay in the box.
    SetDlgItemText(IDC_SCENARIO_BUDGET_AMOUNT, base::format(u"%g", current_->amount));
}

void ScenBudgetPg::OnBudgetChosen() {
    // The boxes still hold the previous budget's values although the list selection has moved on.
    // They are stored through current_ before ShowBudget replaces both the pointer and the boxes.
    StoreBudget();
    const int row = GetDlgItemAs<CListBox>(IDC_SCENARIO_BUDGETS)->GetCurSel();
    if (row >= 0 && row < static_cast<int>(rows_.size())) ShowBudget(rows_[row]);
}

void ScenBudgetPg::OnAddBudget() {
    if (!theMainFrame) return;
    // Edits to the shown budget are stored now, since showing the new budget at the end overwrites
    // the boxes.
    StoreBudget();
    // While the picker is open, OnKillActive returns false, which keeps the page from being left
    // in the middle of an add. The flag is cleared before any of the returns below.
    adding_ = true;
    std::unique_ptr<memberarr> members(makememberarr());
    for (int i = 0; i < analysis->nummembers(); ++i)
        members->Add(analysis->mem(i));
    // The result is an index into the temporary array, which lists the analysis's members in their
    // own order. A negative value means nothing was picked.
    const int picked = theMainFrame->PickObjectByName(members.get(), true,
                                                      u"Please select a budget member", nullptr,
                                                      this);
    adding_ = false;
    if (picked < 0) return;
    ::member* m = members->mem(picked);
    Scenario* s = Copy();
    // A member can have one budget in a scenario, so picking it a second time ends here with the
    // list and the shown budget unchanged.
    if (s->getBudget(m)) {
        ShowError(base::format(u"%s already used as a budget", LongName(m)));
        return;
    }
    // The new budget goes into the copy's budget array with amount 0. The lines after this rely on
    // it being the last budget, and so also the last row.
    s->addbudget(new scenarioBudget(m, 0.0));
    FillList();
    auto* list = GetDlgItemAs<CListBox>(IDC_SCENARIO_BUDGETS);
    list->SetCurSel(list->GetCount() - 1);
    ShowBudget(s->getNumBudgets() - 1);
    StoreBudget();
}

void ScenBudgetPg::OnDeleteBudget() {
    auto* list = GetDlgItemAs<CListBox>(IDC_SCENARIO_BUDGETS);
    const int row = list->GetCurSel();
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    // Cleared before the delete, because current_ may point at the very budget that goes. A later
    // StoreBudget would otherwise write into freed memory. If no budget with a member is left, it
    // stays null.
    current_ = nullptr;
    // The row is translated to a budget index; the two differ as soon as an earlier budget has no
    // member.
    Copy()->delbudget(rows_[row]);
    FillList();
    if (rows_.empty()) return;
    list->SetCurSel(0);
    ShowBudget(rows_[0]);
}

bool ScenBudgetPg::OnKillActive() {
    if (adding_) return false;
    // The shown budget is the only one that can hold edits not yet stored, as changing the
    // selection or adding a budget stores it first.
    if (Editable()) StoreBudget();
    return true;
}

// ---- Benefit ----

const CommandMap& ScenBenefitPg::GetCommandMap() const {
    using M = CommandMap;
    // EN_CHANGE also arrives when the page itself sets the text of a box, so both handlers check
    // initialising_ and writing_ before they treat a change as typing.
    static const M map(
        ScenarioPage::GetCommandMap(),
        {
            M::OnControl(EN_CHANGE, IDC_SCENARIO_BENEFIT_A, &ScenBenefitPg::OnChangeA),
            M::OnControl(EN_CHANGE, IDC_SCENARIO_BENEFIT_B, &ScenBenefitPg::OnChangeB),
        });
    return map;
}

bool ScenBenefitPg::OnInitDialog() {
    // Keeps the change handlers quiet while both boxes are first filled. Otherwise the rounded
    // text of an entry would be read back as a new baseline just by opening the page.
    initialising_ = true;
    Scenario* s = Copy();
    auto word = [this](vocab w, const char16_t* fallback) {
        return VocabWord(analysis, w, fallback);
    };
    const std::u16string alt = word(vocab::alternative, u"Alternative");
    const std::u16string util = word(vocab::utility, u"Utility");
    SetDlgItemText(IDC_SCENARIO_BENEFIT_HEADING,
                   base::format(u"Benefits for %s Scenario", s->name()));
    SetDlgItemText(IDC_SCENARIO_BENEFIT_MEMBER_LABEL,
                   base::format(u"Benefit %s/%s", word(vocab::measure, u"Measure"),
                                word(vocab::goal, u"Goal")));
    auto* members = GetDlgItemAs<CComboBox>(IDC_SCENARIO_BENEFIT_MEMBERS);
    // Each member gets a row, even one with an empty name, so that the row number equals the
    // member's index. OnKillActive turns the selected row back into a member on that basis; a
    // sorted combo box would break it. The preference sets below follow the same rule.
    for (int i = 0; i < analysis->nummembers(); ++i) {
        members->AddString(LongName(analysis->mem(i)));
        if (analysis->mem(i) == s->benefitMember) members->SetCurSel(i);
    }
    auto* sets = GetDlgItemAs<CComboBox>(IDC_SCENARIO_BENEFIT_SETS);
    for (int i = 0; i < analysis->numtradesets(); ++i) {
        sets->AddString(analysis->tset(i)->name());
        if (analysis->tset(i) == s->prefSet) sets->SetCurSel(i);
    }
    SetDlgItemText(IDC_SCENARIO_BENEFIT_A_LABEL,
                   base::format(u"An %s with %s %g is equal to 2 %ss with %s", alt, util,
                                analysis->uscalehigh, alt, util));
    SetDlgItemText(IDC_SCENARIO_BENEFIT_B_LABEL,
                   base::format(u"Or - An %s with this %s is worth zero cost:", alt, util));
    // The two entries are two views of the single stored baseline, so both are derived from it and
    // neither is stored on its own.
    Write(true);
    Write(false);
    Enable({IDC_SCENARIO_BENEFIT_MEMBERS, IDC_SCENARIO_BENEFIT_SETS, IDC_SCENARIO_BENEFIT_A,
            IDC_SCENARIO_BENEFIT_B},
           Editable());
    initialising_ = false;
    return ScenarioPage::OnInitDialog();
}

// Shows the baseline as entry A or entry B, converted on the analysis's utility scale. The text is
// rounded by %g, but the baseline keeps its full precision because writing_ stops the change
// handler from reading the text back.
void ScenBenefitPg::Write(bool entryA) {
    const double b = Copy()->baseline;
    const double lo = analysis->uscalelow, hi = analysis->uscalehigh;
    const double value = entryA ? benefitscale::entryA(b, lo, hi) : benefitscale::entryB(b, lo, hi);
    writing_ = true;
    SetDlgItemText(entryA ? IDC_SCENARIO_BENEFIT_A : IDC_SCENARIO_BENEFIT_B,
                   base::format(u"%g", value));
    writing_ = false;
}

// Turns the text of one entry into the baseline and then refreshes the other entry. The pending
// flag is set first and cleared once the text is a number. Text that is empty or no number leaves
// the flag set and the baseline alone; the other entry's handler or OnKillActive then calls this
// again.
void ScenBenefitPg::Process(bool entryA) {
    bool& pending = entryA ? pendingA_ : pendingB_;
    pending = true;
    const std::u16string text =
        GetDlgItemText(entryA ? IDC_SCENARIO_BENEFIT_A : IDC_SCENARIO_BENEFIT_B);
    // Half-typed text ("-", "") waits for more.
    if (text.empty() || !isanum(text.c_str())) return;
    const double x = base::parseDouble(text);
    const double lo = analysis->uscalelow, hi = analysis->uscalehigh;
    std::optional<double> b = entryA ? benefitscale::fromA(x, lo, hi) : benefitscale::fromB(x, lo, hi);
    pending = false;
    // The baseline hasn't been touched yet, so Write puts the last accepted value back into the
    // refused entry.
    if (!b) {
        ShowError(base::format(u"%s entry invalid.  Please reenter", text));
        Write(entryA);
        return;
    }
    Copy()->baseline = *b;
    // Only the other entry is rewritten; rewriting this one would replace the text under the
    // user's cursor while they type.
    Write(!entryA);
}

void ScenBenefitPg::OnChangeA() {
    // Without the writing_ check the entries would answer each other without end: Process(true)
    // writes B, whose change would run Process(false), which writes A again.
    if (initialising_ || writing_ || pendingA_) return;
    if (pendingB_) Process(false);
    Process(true);
}

void ScenBenefitPg::OnChangeB() {
    if (initialising_ || writing_ || pendingB_) return;
    if (pendingA_) Process(true);
    Process(false);
}

bool ScenBenefitPg::OnKillActive() {
    if (!Editable()) return true;
    const int memberRow = GetDlgItemAs<CComboBox>(IDC_SCENARIO_BENEFIT_MEMBERS)->GetCurSel();
    ::member* m = memberRow < 0 ? nullptr : analysis->mem(memberRow);
    // With no member selected, nothing is stored here. The baseline needs no storing of its own,
    // since Process wrote it to the copy as the user typed.
    if (!m) return true;
    Scenario* s = Copy();
    s->benefitMember = m;
    const int setRow = GetDlgItemAs<CComboBox>(IDC_SCENARIO_BENEFIT_SETS)->GetCurSel();
    if (setRow < 0 || setRow >= analysis->numtradesets()) return true;
    s->prefSet = analysis->tset(setRow);
    // Entries whose text was not yet a number when last read get another try before the page is
    // left. Text that is still no number leaves the baseline as it was.
    if (pendingB_) Process(false);
    if (pendingA_) Process(true);
    return true;
}

// ---- Constraints ----

const CommandMap& ScenConstPg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(ScenarioPage::GetCommandMap(),
                       {
                           M::On(IDC_SCENARIO_CONSTRAINTS_ADD, &ScenConstPg::OnAddConstraints),
                           M::On(IDC_SCENARIO_CONSTRAINTS_DELETE, &ScenConstPg::OnDeleteConstraint),
                           M::On(IDC_SCENARIO_DEFINE_GROUPS, &ScenConstPg::OnDefineGroups),
                       });
    return map;
}

bool ScenConstPg::OnInitDialog() {
    SetDlgItemText(IDC_SCENARIO_CONSTRAINTS_HEADING,
                   base::format(u"Constraints for %s", LongName(Copy())));
    FillList();
    // The groups button is left out because groups belong to the analysis and not to the scenario.
    // On a read-only sheet, constraints removed with a group only leave the copy, which is
    // discarded without Commit.
    Enable(
        {IDC_SCENARIO_CONSTRAINTS, IDC_SCENARIO_CONSTRAINTS_ADD, IDC_SCENARIO_CONSTRAINTS_DELETE},
        Editable());
    return ScenarioPage::OnInitDialog();
}

// Adds one row per constraint in the scenario's order, so a row number is also the constraint's
// index. OnDeleteConstraint depends on this.
void ScenConstPg::FillList() {
    auto* list = GetDlgItemAs<CListBox>(IDC_SCENARIO_CONSTRAINTS);
    list->ResetContent();
    Scenario* s = Copy();
    for (int i = 0; i < s->getNumConstraints(); ++i)
        list->AddString(ConstraintText(s->getConstraint(i)));
    if (list->GetCount() > 0) list->SetCurSel(0);
}

void ScenConstPg::OnAddConstraints() {
    ConstraintSheet sheet(u"Add Constraints", Copy(), nullptr, 0);
    sheet.DoModal();
    // The sheet's comparison of problems doesn't look at constraints, so this note is what makes
    // Commit carry them over. Closing the dialog with nothing committed leaves the stored
    // portfolio alone.
    if (sheet.Committed() > 0) owner_.NoteConstraintsEdited();
    FillList();
}

void ScenConstPg::OnDeleteConstraint() {
    const int row = GetDlgItemAs<CListBox>(IDC_SCENARIO_CONSTRAINTS)->GetCurSel();
    Scenario* s = Copy();
    Constraint* c = s->getConstraint(row);
    if (row < 0 || !c) return;
    const std::u16string question = base::format(u"OK to delete %s?", ConstraintText(c));
    // No and Cancel both keep the constraint.
    if (AskYesNoCancel(question) != IDYES) return;
    s->constraints.remove(row);
    owner_.NoteConstraintsEdited();
    FillList();
}

void ScenConstPg::OnDefineGroups() {
    // The groups dialog deletes a group's constraints from the scenarios of the analysis; the
    // working copy is not among them, so its constraints on deleted groups go here.
    std::set<Group*> before;
    for (int i = 0; i < analysis->groups.GetItemsInContainer(); ++i)
        before.insert(analysis->groups.g(i));
    DialogRequest request;
    request.parent = this;
    RunDialog(kAltGroupDlg, request);
    // Starts from the groups there were and strikes out those still present. With G1, G2 and G3
    // before and G1, G3 and G4 after, only G2 remains; erasing the new G4 has no effect. The
    // pointers left may refer to deleted groups, so they serve here as keys and must not be
    // followed.
    std::set<Group*> gone = before;
    for (int i = 0; i < analysis->groups.GetItemsInContainer(); ++i)
        gone.erase(analysis->groups.g(i));
    if (gone.empty()) return;
    Scenario* s = Copy();
    for (Group* g : gone)
        s->constraints.del(g);
    owner_.NoteConstraintsEdited();
    FillList();
}
