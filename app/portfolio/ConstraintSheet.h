// ConstraintSheet: "Add Constraints", five pages each of which builds one kind of portfolio
// constraint per press of Add Constraint: force or exclude an alternative, a rule on a group,
// an if-then rule, a bound on a resource, and a share of a budget spent on a group. The
// constraints collect in a working list; OK appends copies of them to the scenario, Cancel
// drops them after asking when there are any.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/shell/QZPropSheet.h"
#include "model/core/typedarrs.h"

class Constraint;
class ConstraintSheet;
class Scenario;
class alter;

// A constraint's description, as a text of our own.
std::u16string ConstraintText(Constraint* c);

class ConstraintPage : public QZPropPage {
public:
    ConstraintPage(int templateId, ConstraintSheet& owner);
    // Cancel drops the constraints added: ask first when there are any.
    bool OnQueryCancel() override;
    void OnAddConstraint();

protected:
    const CommandMap& GetCommandMap() const override;
    // The constraint the page's controls describe; null when they describe none. A page that
    // told the user why itself sets told_.
    virtual std::unique_ptr<Constraint> Build() = 0;

    Scenario* scenario() const;
    std::u16string ScenarioName() const;
    std::u16string Word(int vocabIndex, const char16_t* fallback) const;
    // The selected row's text of a list; empty when no row is selected.
    std::u16string Selected(int listId) const;
    alter* SelectedAlternative(int listId) const;
    void FillAlternatives(int listId);
    void FillGroups(int listId, bool select);
    // The number in an edit box: none for an empty box, or, after the data-entry message,
    // for text that is no number.
    std::optional<double> Number(int editId, std::size_t length);

    ConstraintSheet& owner_;
    bool told_ = false;
};

class ConstrAltPg : public ConstraintPage {
public:
    static constexpr int kTemplateId = IDD_ALTERNATIVE_CONSTRAINT;
    explicit ConstrAltPg(ConstraintSheet& owner) : ConstraintPage(kTemplateId, owner) {}
    bool OnInitDialog() override;

protected:
    std::unique_ptr<Constraint> Build() override;
};

class ConstrGrpPg : public ConstraintPage {
public:
    static constexpr int kTemplateId = IDD_GROUP_CONSTRAINT;
    explicit ConstrGrpPg(ConstraintSheet& owner) : ConstraintPage(kTemplateId, owner) {}
    bool OnInitDialog() override;

protected:
    std::unique_ptr<Constraint> Build() override;
};

class ConstrIfPg : public ConstraintPage {
public:
    static constexpr int kTemplateId = IDD_IF_THEN_CONSTRAINT;
    explicit ConstrIfPg(ConstraintSheet& owner) : ConstraintPage(kTemplateId, owner) {}
    bool OnInitDialog() override;

protected:
    std::unique_ptr<Constraint> Build() override;
};

class ConstrResPg : public ConstraintPage {
public:
    static constexpr int kTemplateId = IDD_RESOURCE_CONSTRAINT;
    explicit ConstrResPg(ConstraintSheet& owner) : ConstraintPage(kTemplateId, owner) {}
    bool OnInitDialog() override;

protected:
    std::unique_ptr<Constraint> Build() override;
};

class ConstrAllocPg : public ConstraintPage {
public:
    static constexpr int kTemplateId = IDD_ALLOCATION_CONSTRAINT;
    explicit ConstrAllocPg(ConstraintSheet& owner) : ConstraintPage(kTemplateId, owner) {}
    bool OnInitDialog() override;

protected:
    std::unique_ptr<Constraint> Build() override;

private:
    std::vector<int> rows_; // the budget index each row after "Total Budget" stands for
};

class ConstraintSheet : public QZPropSheet {
public:
    ConstraintSheet(std::u16string_view caption, Scenario* scenario, CWnd* parent, int firstPage);

    // Appends copies of the working list to the scenario, once.
    void OnSheetOK() override;

    Scenario* scenario() const { return scenario_; }
    constraintarr& Working() { return working_; }
    // The number of constraints OK gave the scenario.
    int Committed() const { return committed_; }

    ConstrAltPg altPage{*this};
    ConstrGrpPg groupPage{*this};
    ConstrIfPg ifPage{*this};
    ConstrResPg resourcePage{*this};
    ConstrAllocPg allocationPage{*this};

private:
    Scenario* scenario_;
    constraintarr working_; // owning
    bool done_ = false;
    int committed_ = 0;
};
