/*
 * Lets the user build constraints for a scenario in a dialog of five pages, one for each kind of
 * rule. The pages share one Add command: it calls the current page's Build, which turns the
 * controls into a constraint or gives null, and puts the result in the sheet's working list. The
 * scenario itself stays untouched until OnSheetOK copies that list into it, so a cancel merely
 * asks whether to drop what was added. Build relies on OnAddConstraint having cleared told_ and
 * found a scenario first.
 */
#include "app/portfolio/ConstraintSheet.h"

#include <cmath>
#include <limits>

#include "app/portfolio/PortfolioWords.h"
#include "app/portfolio/ProgramMessage.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/member.h"
#include "model/core/qzutil.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "platform/core/CListBox.h"
#include "platform/core/WinConst.h"

// The description comes as a buffer this function has to release, so the text is copied before
// dllfree. A null constraint or a null description gives an empty string.
std::u16string ConstraintText(Constraint* c) {
    if (!c) return {};
    char16_t* text = c->description();
    std::u16string out = text ? text : u"";
    dllfree(text);
    return out;
}

// ---- the pages' common part ----

ConstraintPage::ConstraintPage(int templateId, ConstraintSheet& owner)
    : QZPropPage(templateId), owner_(owner) {}

const CommandMap& ConstraintPage::GetCommandMap() const {
    using M = CommandMap;
    // Built once, at the first call, and chained to the base page's map so that commands not
    // listed here are still looked up there.
    static const M map(QZPropPage::GetCommandMap(),
                       {M::On(IDC_CONSTRAINT_ADD, &ConstraintPage::OnAddConstraint)});
    return map;
}

Scenario* ConstraintPage::scenario() const {
    return owner_.scenario();
}

// Empty without a scenario, so the headings can be composed even then.
std::u16string ConstraintPage::ScenarioName() const {
    return scenario() ? std::u16string(scenario()->longname()) : std::u16string();
}

std::u16string ConstraintPage::Word(int vocabIndex, const char16_t* fallback) const {
    return VocabWord(analysis, static_cast<vocab>(vocabIndex), fallback);
}

// An empty result means that nothing is selected or the list is missing; the callers turn it into
// index -1 and refuse to build.
std::u16string ConstraintPage::Selected(int listId) const {
    auto* list = GetDlgItemAs<CListBox>(listId);
    const int row = list ? list->GetCurSel() : -1;
    return row < 0 ? std::u16string() : list->GetText(row);
}

// Finds the alternative by its displayed name rather than by its row, so the lookup does not
// depend on the order of the list.
alter* ConstraintPage::SelectedAlternative(int listId) const {
    const std::u16string text = Selected(listId);
    const int i = text.empty() ? -1 : analysis->alts.getstrindex(text.c_str());
    return i < 0 ? nullptr : analysis->a(i);
}

void ConstraintPage::FillAlternatives(int listId) {
    auto* list = GetDlgItemAs<CListBox>(listId);
    for (int i = 0; i < analysis->numalts(); ++i)
        list->AddString(analysis->a(i)->name());
    if (list->GetCount() > 0) list->SetCurSel(0);
}

// Without select no group is highlighted, and Build on such a page gives null until the user picks
// one.
void ConstraintPage::FillGroups(int listId, bool select) {
    auto* list = GetDlgItemAs<CListBox>(listId);
    for (int i = 0; i < analysis->groups.GetItemsInContainer(); ++i)
        list->AddString(analysis->groups.g(i)->name());
    if (select && list->GetCount() > 0) list->SetCurSel(0);
}

// Reads at most length characters of the field. Both an empty field and an unreadable one give
// nullopt; told_ is what tells them apart, being set only for the unreadable one. NaN serves as
// the fallback because no ordinary number compares as NaN, so a typed 0 or -1 still counts as a
// value.
std::optional<double> ConstraintPage::Number(int editId, std::size_t length) {
    const std::u16string text = GetDlgItemText(editId).substr(0, length);
    if (text.empty()) return std::nullopt;
    const double value = ParseNumberOrKeep(text, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(value)) {
        told_ = true;
        return std::nullopt;
    }
    return value;
}

void ConstraintPage::OnAddConstraint() {
    told_ = false;
    // Build is skipped without a scenario, which is why the pages' Build methods use scenario()
    // without checking it.
    std::unique_ptr<Constraint> made = scenario() ? Build() : nullptr;
    if (!made) {
        // The general message is left out when Number has set told_, so an unreadable number does
        // not lead to this second message.
        if (!told_) ShowError(u"Could not add constraint");
        return;
    }
    const std::u16string text = ConstraintText(made.get());
    // The working list owns its elements, so ownership passes to it here; made is null from this
    // line on.
    owner_.Working().Add(made.release());
    ShowProgramMessage(base::format(u"Added %s", text));
}

bool ConstraintPage::OnQueryCancel() {
    const int n = owner_.Working().GetItemsInContainer();
    if (n == 0) return true;
    const std::u16string question = n == 1 ? std::u16string(u"Discard the constraint added?")
                                           : base::format(u"Discard the %d constraints added?", n);
    // Any answer other than Yes refuses the cancel and keeps the added constraints.
    return AskYesNoCancel(question) == IDYES;
}

// ---- Alternative ----

bool ConstrAltPg::OnInitDialog() {
    FillAlternatives(IDC_CONSTRAINT_ALTERNATIVES);
    const std::u16string word = Word(static_cast<int>(vocab::alternative), u"Alternative");
    SetDlgItemText(IDC_CONSTRAINT_LIST_LABEL, base::format(u"%s:", word));
    SetDlgItemText(IDC_CONSTRAINT_HEADING,
                   base::format(u"%s constraints for %s", word, ScenarioName()));
    // The first two ids bound the range of buttons that exclude one another, the third is the one
    // checked at the start.
    CheckRadioButton(IDC_CONSTRAINT_FORCE_IN, IDC_CONSTRAINT_FORCE_OUT, IDC_CONSTRAINT_FORCE_IN);
    return ConstraintPage::OnInitDialog();
}

std::unique_ptr<Constraint> ConstrAltPg::Build() {
    alter* x = SelectedAlternative(IDC_CONSTRAINT_ALTERNATIVES);
    if (!x) return nullptr;
    const int type =
        IsDlgButtonChecked(IDC_CONSTRAINT_FORCE_OUT) == BST_CHECKED ? ctype::exclude : ctype::force;
    return std::make_unique<altConstraint>(analysis, x, type, scenario());
}

// ---- Group ----

bool ConstrGrpPg::OnInitDialog() {
    FillGroups(IDC_CONSTRAINT_GROUPS, true);
    const std::u16string word = Word(static_cast<int>(vocab::group), u"Group");
    SetDlgItemText(IDC_CONSTRAINT_LIST_LABEL, base::format(u"%s:", word));
    SetDlgItemText(IDC_CONSTRAINT_HEADING,
                   base::format(u"%s constraints for %s", word, ScenarioName()));
    CheckRadioButton(IDC_CONSTRAINT_ALL_IN, IDC_CONSTRAINT_AT_LEAST_N, IDC_CONSTRAINT_ALL_IN);
    SetDlgItemText(IDC_CONSTRAINT_N, u"1");
    return ConstraintPage::OnInitDialog();
}

std::unique_ptr<Constraint> ConstrGrpPg::Build() {
    const std::u16string text = Selected(IDC_CONSTRAINT_GROUPS);
    const int g = text.empty() ? -1 : analysis->groups.getstrindex(text.c_str());
    if (g < 0) return nullptr;
    Group* group = analysis->groups.g(g);
    const std::pair<int, int> types[] = {{IDC_CONSTRAINT_ALL_OUT, ctype::exclude},
                                         {IDC_CONSTRAINT_ALL_IN, ctype::force},
                                         {IDC_CONSTRAINT_ALL_OR_NONE, ctype::allornone},
                                         {IDC_CONSTRAINT_AT_MOST_N, ctype::atmost},
                                         {IDC_CONSTRAINT_EXACTLY_N, ctype::exactly},
                                         {IDC_CONSTRAINT_AT_LEAST_N, ctype::atleast}};
    int type = 0;
    // With no button checked type stays 0, which the next line refuses; this needs every ctype
    // code in the table to be nonzero.
    for (auto [button, code] : types)
        if (IsDlgButtonChecked(button) == BST_CHECKED) type = code;
    if (type == 0) return nullptr;
    auto made = std::make_unique<grpConstraint>(analysis, group, type, scenario());
    const std::optional<double> n = Number(IDC_CONSTRAINT_N, 79);
    // An empty field passes this test and leaves the count as the constructor set it; only
    // unreadable text ends the build.
    if (told_) return nullptr;
    // The cap comes before the cast because converting a double beyond int's range is undefined:
    // 5e9 becomes 1000000000. Fractions are cut, so 2.7 gives 2, and values below 1 leave the
    // count as constructed.
    if (n && *n >= 1.0) made->count = static_cast<int>(std::min(*n, 1e9));
    // A count beyond the group's size asks for what no selection gives.
    const bool counted = type == ctype::atmost || type == ctype::exactly || type == ctype::atleast;
    // For a group of 5, a count of 5 passes and 6 is refused. The all-in, all-out and all-or-none
    // rules skip this test.
    if (counted && made->count > group->alts.GetItemsInContainer()) return nullptr;
    return made;
}

// ---- If-Then ----

bool ConstrIfPg::OnInitDialog() {
    FillAlternatives(IDC_CONSTRAINT_IF_LIST);
    FillAlternatives(IDC_CONSTRAINT_THEN_LIST);
    const std::u16string word = Word(static_cast<int>(vocab::alternative), u"Alternative");
    SetDlgItemText(IDC_CONSTRAINT_LIST_LABEL, base::format(u"If this %s:", word));
    SetDlgItemText(IDC_CONSTRAINT_THEN_LABEL, base::format(u"this %s:", word));
    SetDlgItemText(IDC_CONSTRAINT_HEADING,
                   base::format(u"If-Then constraints for %s", ScenarioName()));
    CheckRadioButton(IDC_CONSTRAINT_THEN, IDC_CONSTRAINT_THEN_NOT, IDC_CONSTRAINT_THEN);
    return ConstraintPage::OnInitDialog();
}

std::unique_ptr<Constraint> ConstrIfPg::Build() {
    alter* first = SelectedAlternative(IDC_CONSTRAINT_IF_LIST);
    alter* second = SelectedAlternative(IDC_CONSTRAINT_THEN_LIST);
    // A rule of an alternative on itself says nothing ("then") or excludes it ("then not").
    if (!first || !second || first == second) return nullptr;
    // "If A then not B" forbids only the selections holding both, which is the same in either
    // direction, hence notboth.
    const int type =
        IsDlgButtonChecked(IDC_CONSTRAINT_THEN) == BST_CHECKED ? ctype::ifthen : ctype::notboth;
    return std::make_unique<ifThenConstraint>(analysis, first, second, type, scenario());
}

// ---- Resource ----

bool ConstrResPg::OnInitDialog() {
    auto* list = GetDlgItemAs<CListBox>(IDC_CONSTRAINT_RESOURCES);
    for (int i = 0; i < analysis->nummembers(); ++i)
        list->AddString(analysis->mem(i)->longname());
    if (list->GetCount() > 0) list->SetCurSel(0);
    SetDlgItemText(IDC_CONSTRAINT_LIST_LABEL, u"Resource member:");
    SetDlgItemText(IDC_CONSTRAINT_HEADING,
                   base::format(u"Resource constraints for %s", ScenarioName()));
    CheckRadioButton(IDC_CONSTRAINT_AT_MOST, IDC_CONSTRAINT_AT_LEAST, IDC_CONSTRAINT_AT_MOST);
    SetDlgItemText(IDC_CONSTRAINT_AMOUNT, u"");
    return ConstraintPage::OnInitDialog();
}

std::unique_ptr<Constraint> ConstrResPg::Build() {
    const std::u16string text = Selected(IDC_CONSTRAINT_RESOURCES);
    // The list shows long names, so the lookup has to go by long name too.
    const int m = text.empty() ? -1 : analysis->members.getlongindex(text.c_str());
    if (m < 0) return nullptr;
    const std::optional<double> amount = Number(IDC_CONSTRAINT_AMOUNT, 254);
    // Unlike the group page's count, an amount has no default: an empty field ends the build as
    // well.
    if (!amount) return nullptr;
    const int type = IsDlgButtonChecked(IDC_CONSTRAINT_AT_MOST) == BST_CHECKED
                         ? ctype::atmostamount
                         : ctype::atleastamount;
    return std::make_unique<resConstraint>(analysis, type, *amount, analysis->mem(m), scenario());
}

// ---- Allocation ----

bool ConstrAllocPg::OnInitDialog() {
    // No group is preselected, so the user has to choose one before a constraint can be added.
    FillGroups(IDC_CONSTRAINT_ALLOC_GROUPS, false);
    auto* budgets = GetDlgItemAs<CListBox>(IDC_CONSTRAINT_BUDGETS);
    budgets->AddString(u"Total Budget");
    Scenario* s = scenario();
    for (int i = 0; s && i < s->getNumBudgets(); ++i) {
        ::member* m = s->getBudget(i)->member;
        if (!m) continue; // a budget without a measure has no share to allocate
        budgets->AddString(m->longname());
        // Maps list rows back to budget indices, as skipped budgets shift them. If budget 1 of 0,
        // 1 and 2 has no measure, rows_ is {0, 2}, and list row 2 stands for budget rows_[1] = 2.
        rows_.push_back(i);
    }
    if (!rows_.empty()) budgets->SetCurSel(0);
    const std::u16string word = Word(static_cast<int>(vocab::group), u"Group");
    SetDlgItemText(IDC_CONSTRAINT_GROUP_LABEL, base::format(u"%s:", word));
    SetDlgItemText(IDC_CONSTRAINT_HEADING,
                   base::format(u"Allocation constraints for %s", ScenarioName()));
    CheckRadioButton(IDC_CONSTRAINT_AT_MOST, IDC_CONSTRAINT_AT_LEAST, IDC_CONSTRAINT_AT_MOST);
    return ConstraintPage::OnInitDialog();
}

std::unique_ptr<Constraint> ConstrAllocPg::Build() {
    const std::u16string text = Selected(IDC_CONSTRAINT_ALLOC_GROUPS);
    const int g = text.empty() ? -1 : analysis->groups.getstrindex(text.c_str());
    if (g < 0) return nullptr;
    const int row = GetDlgItemAs<CListBox>(IDC_CONSTRAINT_BUDGETS)->GetCurSel();
    // A row equal to the size of rows_ is still valid, since row 0 is the total budget and has no
    // entry: two entries allow rows 0 to 2.
    if (row < 0 || row > static_cast<int>(rows_.size())) return nullptr;
    ::member* on = row == 0 ? nullptr : scenario()->getBudget(rows_[row - 1])->member;
    const std::optional<double> percent = Number(IDC_CONSTRAINT_PERCENT, 254);
    if (!percent) return nullptr;
    const int type = IsDlgButtonChecked(IDC_CONSTRAINT_AT_MOST) == BST_CHECKED
                         ? ctype::atmostamount
                         : ctype::atleastamount;
    // A null member stands for the total budget.
    return std::make_unique<pctConstraint>(analysis, type, analysis->groups.g(g), on, *percent,
                                           scenario());
}

// ---- the sheet ----

ConstraintSheet::ConstraintSheet(std::u16string_view caption, Scenario* scenario, CWnd* parent,
                                 int firstPage)
    : QZPropSheet(caption, parent, firstPage), scenario_(scenario) {
    // Constraints still in the list are deleted with it, which also covers a cancelled sheet.
    working_.SetOwnsElements(true);
    AddSheetPage(&altPage);
    AddSheetPage(&groupPage);
    AddSheetPage(&ifPage);
    AddSheetPage(&resourcePage);
    AddSheetPage(&allocationPage);
}

void ConstraintSheet::OnSheetOK() {
    if (done_ || !scenario_) return;
    // Set before the copying, so that a second call adds nothing twice.
    done_ = true;
    for (int i = 0; i < working_.GetItemsInContainer(); ++i) {
        // The scenario gets duplicates because the working list goes on owning its elements and
        // will delete them; sharing the pointers would leave the scenario with freed ones.
        scenario_->constraints.Add(working_.c(i)->dup());
        ++committed_;
    }
}
