// MUFSheet: the "Assess Weights" pane, three tabs over the current preference set's MUFs:
// "Weights" (goal, method, status, Assess), "Organize/Review" (which goals have a MUF of their
// own) and "Interactions" (the MUF's interaction term).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/CControlBars.h"
#include "platform/core/CMFCTabCtrl.h"

class CTreeCtrl;
class analysis;
class goal;
class muf;
class MUFSheet;

// The tabs share the sheet, the analysis and the flag their Init sets.
class MUFTab : public CPaneDialog {
public:
    explicit MUFTab(MUFSheet& sheet) : sheet(sheet) {}
    virtual void Init() = 0;
    bool IsInitialised() const { return initialised; }

protected:
    bool OnInitDialog() override;
    // Fills the goal list (IDC_MUF_GOALS) with the goals that have their own MUF and selects the
    // current MUF's.
    void FillGoalList();
    // The goal named by the row's text; null when none.
    goal* GoalOfRow(int listId, int row);

    MUFSheet& sheet;
    analysis* shownAnalysis = nullptr;
    bool initialised = false;
};

class MUFGoal : public MUFTab {
public:
    using MUFTab::MUFTab;
    void Init() override;
    void FillTree();
    // The tree image of the goal: 0 green check, 1 red X, 2 grey check, 3 blue X.
    static int ImageOf(goal* g);

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void AddGoalItem(goal* g, void* parent);
    goal* SelectedGoal();
    void SetRadios(goal* g);
    void OnHasMuf();
    void OnNoMuf();
    void OnTreeSelChanged(NMHDR*, LRESULT*);
    CTreeCtrl* Tree();
    void* currentItem = nullptr;
};

class MUFWeights : public MUFTab {
public:
    using MUFTab::MUFTab;
    void Init() override;
    void SelectMethodRow();
    void ShowStatus();
    void RefillGoals() { FillGoalList(); }

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnGoalChange();
    void OnMethodChange();
    void OnRepresentatives();
    void OnAssess();
    void OnReset();
    void OnUpdateAlways(CCmdUI* ui);
    // Replaces the MUF by a new one of the method row's kind; false when nothing changed.
    bool ReplaceMuf(muf* old, int row);
};

class MUFIact : public MUFTab {
public:
    using MUFTab::MUFTab;
    void Init() override;
    void RefillLists();
    void ShowStatus();
    void RefillGoals() { FillGoalList(); }

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnGoalChange();
    void OnRadio();
    void OnMultiplicativeChange();
    void OnSpecialChange();
    void OnAssess();
    void OnReset();
    void OnUpdateAlways(CCmdUI* ui);
    void EnableForRadio();
};

// Replaces the MUF in its set by a new one of the kind (the class id), keeping what the new
// kind can take over but the representatives option, which is the kind's own; the new MUF, or
// the old one when the kind is unknown.
muf* ReplaceMufByKind(muf* old, int classId, analysis* a);

class MUFSheet : public CDockablePane {
public:
    MUFSheet();
    ~MUFSheet() override;

    // Hiding stores the weights when a tab changed the model since the pane was shown, or the
    // weights wait to be recomputed; a pane only looked at leaves the analysis unchanged.
    void ShowPane(bool show, bool delay, bool activate) override;
    // The frame's idle pass: a shown pane whose goals, tree or MUF the analysis no longer
    // matches reads it again. Goals gain and lose their MUFs in other windows (the hierarchy's
    // context menu, undo, another preference set) without a word to the pane.
    void OnUpdateCmdUI(CFrameWnd* target, bool disableIfNoHandler) override;
    // Recomputes the weights, announces hint 11 and refreshes the tabs; hiding or destroying
    // also clears the main frame's record that the pane is shown.
    void StoreWeights(bool leaving = false);
    // A tab changed the model (a method, a reset, representatives, an interaction term):
    // hiding the pane stores it.
    void MarkEdited() { edited = true; }
    void RefreshTabs();
    void SelectGoal(goal* g);
    goal* CurrentGoal();
    muf* CurrentMUF();

    CMFCTabCtrl tabs;
    MUFGoal organize{*this};
    MUFWeights weights{*this};
    MUFIact interactions{*this};
    int currentGoalIndex = 0;
    analysis* shownAnalysis = nullptr;
    bool edited = false;

    // What the tabs took from the analysis when they were filled last: the set, the current goal
    // and, in the tree's order, each goal with its place and its MUF.
    struct GoalShown {
        std::u16string name;
        int depth = 0;
        int image = 0;
        int kind = 0;
        int status = 0;
        int allowreps = 0;
        int term = 0;
        int termStatus = 0;
        bool operator==(const GoalShown&) const = default;
    };
    struct Shown {
        const void* set = nullptr;
        int setIndex = -1;
        int currentGoal = -1;
        std::vector<GoalShown> goals;
        bool operator==(const Shown&) const = default;
    };
    static Shown ReadAnalysis();

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(int type, int cx, int cy) override;
    void OnDestroy() override;

private:
    Shown shown_;
};
