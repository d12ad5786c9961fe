// ScenarioSheet: "Scenario Properties", where one portfolio scenario is defined: its name, ID,
// comments, method and iteration limit; its budgets; the member, preference set and scaling
// of its benefit; and its constraints. The pages edit a working copy. OK copies the edits
// into the scenario itself, so the windows that show it keep a live object, and its stored
// portfolio stays when nothing that defines the problem changed. While an assessment window is
// open the sheet shows the scenario read-only, as edits could not be stored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/shell/QZPropSheet.h"

class Scenario;
class ScenarioSheet;
class scenarioBudget;

class ScenarioPage : public QZPropPage {
public:
    ScenarioPage(int templateId, ScenarioSheet& owner);

protected:
    Scenario* Copy() const;
    bool Editable() const;
    void Enable(std::initializer_list<int> ids, bool enable);

    ScenarioSheet& owner_;
    bool initialising_ = false;
};

class ScenNamePg : public ScenarioPage {
public:
    static constexpr int kTemplateId = IDD_SCENARIO_NAME;

    explicit ScenNamePg(ScenarioSheet& owner) : ScenarioPage(kTemplateId, owner) {}
    bool OnInitDialog() override;
    bool OnKillActive() override;

private:
    void StoreNameAndId();
    void StoreLimit();
};

class ScenBudgetPg : public ScenarioPage {
public:
    static constexpr int kTemplateId = IDD_SCENARIO_BUDGET;

    explicit ScenBudgetPg(ScenarioSheet& owner) : ScenarioPage(kTemplateId, owner) {}
    bool OnInitDialog() override;
    bool OnKillActive() override;
    void OnBudgetChosen();
    void OnAddBudget();
    void OnDeleteBudget();

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void FillList();
    void ShowBudget(int index);
    // Stores the shown amount and flag into the current budget; an amount that is no number
    // keeps the old one, after the data-entry message.
    void StoreBudget();

    scenarioBudget* current_ = nullptr;
    std::vector<int> rows_; // the budget index each row shows; budgets without member have none
    bool adding_ = false;
};

class ScenBenefitPg : public ScenarioPage {
public:
    static constexpr int kTemplateId = IDD_SCENARIO_BENEFIT;

    explicit ScenBenefitPg(ScenarioSheet& owner) : ScenarioPage(kTemplateId, owner) {}
    bool OnInitDialog() override;
    bool OnKillActive() override;
    void OnChangeA();
    void OnChangeB();

protected:
    const CommandMap& GetCommandMap() const override;

private:
    // Takes the entry's value as the baseline when it is a number; a value the scale refuses
    // is told and the entry written back.
    void Process(bool entryA);
    void Write(bool entryA);

    bool pendingA_ = false;
    bool pendingB_ = false;
    bool writing_ = false;
};

class ScenConstPg : public ScenarioPage {
public:
    static constexpr int kTemplateId = IDD_SCENARIO_CONSTRAINTS;

    explicit ScenConstPg(ScenarioSheet& owner) : ScenarioPage(kTemplateId, owner) {}
    bool OnInitDialog() override;
    void OnAddConstraints();
    void OnDeleteConstraint();
    void OnDefineGroups();

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void FillList();
};

class ScenarioSheet : public QZPropSheet {
public:
    ScenarioSheet(std::u16string_view caption, Scenario* scenario, bool editable, CWnd* parent,
                  int firstPage);
    ~ScenarioSheet() override;

    void OnSheetOK() override;
    void OnSheetCancel() override;

    Scenario* Working() const { return copy_.get(); }
    bool Editable() const { return editable_; }
    // The constraints page added or deleted constraints.
    void NoteConstraintsEdited() { constraintsEdited_ = true; }

    ScenNamePg namePage{*this};
    ScenBudgetPg budgetPage{*this};
    ScenBenefitPg benefitPage{*this};
    ScenConstPg constraintsPage{*this};

private:
    // Copies the working copy's edits into the edited scenario and tells the windows.
    void Commit();

    Scenario* edited_;
    std::unique_ptr<Scenario> copy_;
    bool editable_;
    bool done_ = false;
    bool constraintsEdited_ = false;
};

// Registers the sheet as the scenarios' property dialog.
void RegisterScenarioSheet();
