/*
 * Runs the property sheet on a duplicate of a scenario and, on OK, carries the differences over
 * into the original. The name, budget and benefit pages reach the duplicate through the sheet,
 * fill their boxes in OnInitDialog and store them in OnKillActive, so a page has to be stored
 * before OnSheetOK compares the two scenarios. Commit sorts the differences into name, ID,
 * comments and problem. Only a changed problem moves the owned arrays across and discards stored
 * results. The main frame then gets a separate hint for a changed name, ID or problem.
 */
#include "app/portfolio/ScenarioSheet.h"

#include <string>

#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/CQZNAssess.h"
#include "base/format.h"
#include "model/core/classids.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/variant.h"
#include "platform/core/CEdit.h"

namespace {

constexpr int kNameChanged = 3;
constexpr int kScenarioChanged = 8; // the scenario's problem or results changed
constexpr int kIdChanged = 15;
constexpr std::size_t kTextLimit = 255;
constexpr std::size_t kLimitLength = 79;

// Compares budgets position by position, so the same members in another order count as different:
// {A, B} against {B, A} gives false. Without amountsToo only the members and their order matter,
// which tells whether a budget's position still means the same member.
bool SameBudgets(const Scenario& a, const Scenario& b, bool amountsToo) {
    if (a.getNumBudgets() != b.getNumBudgets()) return false;
    for (int i = 0; i < a.getNumBudgets(); ++i) {
        const scenarioBudget* x = a.getBudget(i);
        const scenarioBudget* y = b.getBudget(i);
        if (x->member != y->member) return false;
        if (amountsToo && (x->amount != y->amount || x->active != y->active)) return false;
    }
    return true;
}

// Whether anything the solver reads differs.
bool SameProblem(const Scenario& a, const Scenario& b) {
    // Constraints are not compared here; the caller combines the result with constraintsEdited_.
    // The exact comparison of doubles works because boxes left alone keep the stored value and not
    // its rounded text.
    return a.method == b.method && a.iterLimit == b.iterLimit &&
           a.benefitMember == b.benefitMember && a.prefSet == b.prefSet &&
           a.baseline == b.baseline && SameBudgets(a, b, true);
}

// Moves the elements of one owning array into another, whose elements are deleted.
template <class Array> void TakeOver(Array& into, Array& from) {
    into.Flush();
    for (int i = 0; i < from.GetItemsInContainer(); ++i)
        into.Add(from.getobj(i));
    // Both arrays now hold the same pointers. Ownership is switched off so that Flush empties the
    // source without deleting the elements, and is then restored. Otherwise the target would be
    // left with freed objects.
    from.SetOwnsElements(false);
    from.Flush();
    from.SetOwnsElements(true);
}

void Announce(Scenario* s, int hint) {
    if (!theMainFrame) return;
    // Set before the call, as the hint itself doesn't say which scenario it concerns.
    theMainFrame->changedScenario = s;
    theMainFrame->AnalysisChanged(hint, nullptr);
}

} // namespace

// ---- pages ----

ScenarioPage::ScenarioPage(int templateId, ScenarioSheet& owner)
    : QZPropPage(templateId), owner_(owner) {}

// Null once OK or Cancel has released the copy, and when the sheet was given no scenario. The page
// handlers therefore need a sheet that is still open on a scenario.
Scenario* ScenarioPage::Copy() const {
    return owner_.Working();
}

bool ScenarioPage::Editable() const {
    return owner_.Editable();
}

void ScenarioPage::Enable(std::initializer_list<int> ids, bool enable) {
    for (int id : ids)
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

bool ScenNamePg::OnInitDialog() {
    initialising_ = true;
    Scenario* s = Copy();
    // Any method other than 1 or 2 shows as Optimize, which OnKillActive stores as 0.
    const int radio = s->method == 1   ? IDC_SCENARIO_METHOD_NO_CONSTRAINTS
                      : s->method == 2 ? IDC_SCENARIO_METHOD_PARTIAL_CONSTRAINTS
                                       : IDC_SCENARIO_METHOD_OPTIMIZE;
    CheckRadioButton(IDC_SCENARIO_METHOD_NO_CONSTRAINTS, IDC_SCENARIO_METHOD_OPTIMIZE, radio);
    SetDlgItemText(IDC_OBJECT_ID, s->idstr());
    SetDlgItemText(IDC_OBJECT_NAME, s->namestr());
    SetDlgItemText(IDC_SCENARIO_LIMIT, base::format(u"%d", s->iterLimit));
    SetDlgItemText(IDC_OBJECT_COMMENTS, s->comments);
    // Read-only shows everything and stores nothing: the comments and the limit stay enabled,
    // read-only as every box of the sheet, so that their text can be copied.
    Enable({IDC_OBJECT_NAME, IDC_OBJECT_ID, IDC_SCENARIO_METHOD_NO_CONSTRAINTS,
            IDC_SCENARIO_METHOD_PARTIAL_CONSTRAINTS, IDC_SCENARIO_METHOD_OPTIMIZE},
           Editable());
    if (Editable()) {
        if (auto* name = GetDlgItemAs<CEdit>(IDC_OBJECT_NAME)) {
            GotoDlgCtrl(name);
            name->SetSel(0, -1);
        }
    }
    initialising_ = false;
    return QZPropPage::OnInitDialog();
}

// An empty box keeps the old name or ID. Both are cut to 255 UTF-16 units before the comparison,
// so the stored text is what is compared.
void ScenNamePg::StoreNameAndId() {
    Scenario* s = Copy();
    const std::u16string name = GetDlgItemText(IDC_OBJECT_NAME).substr(0, kTextLimit);
    if (!name.empty() && name != s->namestr()) {
        s->setname(name.c_str());
        // Only the name: the copy's ID is the scenario's own and would clash with it.
        s->uname(true);
    }
    const std::u16string id = GetDlgItemText(IDC_OBJECT_ID).substr(0, kTextLimit);
    if (!id.empty() && id != s->idstr()) s->setid(id.c_str());
}

void ScenNamePg::StoreLimit() {
    Scenario* s = Copy();
    const std::u16string text = GetDlgItemText(IDC_SCENARIO_LIMIT).substr(0, kLimitLength);
    const double limit = ParseNumberOrKeep(text, s->iterLimit);
    // Only a changed value is clamped, so a stored limit outside the range survives a visit to the
    // page. Typing 0 gives 1, 12.7 gives 12 and 3e9 gives 2000000000, which still fits a 32-bit
    // int, so the cast can't overflow.
    if (limit != s->iterLimit) {
        s->iterLimit = limit < 1.0 ? 1 : limit > 2e9 ? 2000000000 : static_cast<int>(limit);
    }
    SetDlgItemText(IDC_SCENARIO_LIMIT, base::format(u"%d", s->iterLimit));
}

bool ScenNamePg::OnKillActive() {
    if (!Editable()) return true;
    Scenario* s = Copy();
    SetCommentsFromWindow(s, GetDlgItem(IDC_OBJECT_COMMENTS));
    if (s->comments.size() > kTextLimit) s->comments.resize(kTextLimit);
    StoreNameAndId();
    StoreLimit();
    // With no button checked, no case applies and the method stays as it was.
    switch (
        GetCheckedRadioButton(IDC_SCENARIO_METHOD_NO_CONSTRAINTS, IDC_SCENARIO_METHOD_OPTIMIZE)) {
    case IDC_SCENARIO_METHOD_NO_CONSTRAINTS:
        s->method = 1;
        break;
    case IDC_SCENARIO_METHOD_PARTIAL_CONSTRAINTS:
        s->method = 2;
        break;
    case IDC_SCENARIO_METHOD_OPTIMIZE:
        s->method = 0;
        break;
    }
    return true;
}

// ---- the sheet ----

ScenarioSheet::ScenarioSheet(std::u16string_view caption, Scenario* scenario, bool editable,
                             CWnd* parent, int firstPage)
    : QZPropSheet(caption, parent, firstPage), edited_(scenario), editable_(editable) {
    // Without a scenario there is no copy either, and OnSheetOK then has nothing to commit.
    if (scenario) {
        copy_.reset(scenario->dup());
        // The copy is not in the analysis's list: it takes the scenario's own name and ID.
        copy_->setnamestr(scenario->namestr());
        copy_->setidstr(scenario->idstr());
    }
    SetReadOnly(!editable);
    AddSheetPage(&namePage);
    AddSheetPage(&budgetPage);
    AddSheetPage(&benefitPage);
    AddSheetPage(&constraintsPage);
}

// Defined here and not in the header, where Scenario is only declared: deleting the unique_ptr's
// object needs the complete type.
ScenarioSheet::~ScenarioSheet() = default;

void ScenarioSheet::OnSheetOK() {
    // Whichever of OK and Cancel comes first decides; later calls do nothing.
    if (done_) return;
    done_ = true;
    // The conditions are tested again at OK because the analysis may have changed since the sheet
    // opened. The search in the list makes sure the edited scenario still belongs to the analysis
    // before Commit writes to it.
    if (copy_ && edited_ && editable_ && analysis && !analysis->assessing &&
        analysis->scenarios.Find(edited_) >= 0)
        Commit();
    copy_.reset();
}

void ScenarioSheet::OnSheetCancel() {
    if (done_) return;
    done_ = true;
    copy_.reset();
}

void ScenarioSheet::Commit() {
    Scenario& s = *edited_;
    Scenario& c = *copy_;
    // All differences are worked out before anything is written, since the steps below make the
    // two scenarios alike and empty the copy's arrays.
    const bool nameChanged = c.namestr() != s.namestr();
    const bool idChanged = c.idstr() != s.idstr();
    const bool commentsChanged = c.comments != s.comments;
    const bool problemChanged = constraintsEdited_ || !SameProblem(s, c);
    // Frontier records name their budget by position.
    const bool budgetsRenumbered = !SameBudgets(s, c, false);
    if (nameChanged) s.setname(c.namestr().c_str());
    if (idChanged) s.setid(c.idstr().c_str());
    s.comments = c.comments;
    if (problemChanged) {
        s.method = c.method;
        s.iterLimit = c.iterLimit;
        s.benefitMember = c.benefitMember;
        s.prefSet = c.prefSet;
        s.baseline = c.baseline;
        // Budgets change the variants' cost lists with them.
        TakeOver(s.budgets, c.budgets);
        TakeOver(s.constraints, c.constraints);
        TakeOver(s.variantSets, c.variantSets);
        // The moved elements come from the copy, which OnSheetOK destroys right after this, so the
        // arrays are given the edited scenario as theirs.
        s.constraints.setScenario(&s);
        s.variantSets.setScenario(&s);
        // If the first of two budgets was deleted, a record for position 0 would now point at the
        // other member, so all results go. When only an amount changed, for example, positions
        // still hold and just the portfolio is deleted.
        if (budgetsRenumbered) {
            s.dropresults();
            s.curSens = -1;
        } else {
            delete s.portfolio;
            s.portfolio = nullptr;
        }
    }
    // Sent after all the writes, so that windows reading the scenario in response find it
    // complete.
    if (nameChanged) Announce(&s, kNameChanged);
    if (idChanged) Announce(&s, kIdChanged);
    if (problemChanged) Announce(&s, kScenarioChanged);
    // No hint is sent for comments, so when they are the only change the document is marked as
    // modified directly.
    if (commentsChanged && !nameChanged && !idChanged && !problemChanged && theCurrentDoc)
        theCurrentDoc->SetModifiedFlag(true);
}

void RegisterScenarioSheet() {
    RegisterPropertyDialog(cid::Scenario, [](namedclass* object, bool editable) {
        const bool assessing = theAnalysis && theAnalysis->assessing;
        // The message appears only when the caller asked for an editable sheet.
        // SelScenDlg::EditAdded gives its own message and passes false, so the user isn't told
        // twice.
        if (editable && assessing)
            ShowError(u"Scenario changes cannot be stored while an assessment window is open.  "
                      u"The scenario is shown read-only." +
                      CQZNAssess::WindowsToClose());
        // The cast relies on the registration above, which ties this callback to the class ID of
        // Scenario.
        ScenarioSheet sheet(u"Scenario Properties", static_cast<Scenario*>(object),
                            editable && !assessing, nullptr, 0);
        return PropertyResult{sheet.DoModal(), nullptr};
    });
}
