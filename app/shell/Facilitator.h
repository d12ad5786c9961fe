// Facilitator: the docking pane that leads a user, or a facilitator with a group, through the
// steps of an analysis: a tree of the steps, the help page of the chosen step below it, and
// "Detailed Help". Choosing a step shows its page and, for most steps, puts the main window
// into the state for doing it (closes the windows, opens those the step works in and gives
// the command that starts it).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CControlBars.h"
#include "platform/core/GdiObjects.h"

class CButton;
class CHHCtrl;
class CTreeCtrl;

class Facilitator : public CPaneDialog {
public:
    static constexpr int kTreeId = 1000;
    static constexpr int kDetailedHelpId = 1005;
    static constexpr char16_t kFirstTopic[] = u"/html/hs98329.htm";

    // One thing a step does.
    struct Action {
        enum Kind {
            kCloseAll, // the main frame's Close All handler
            kTopic,    // the browser shows the topic, passed as it stands
            kOpen,     // a new window of the template on the current document
            kPost,     // the command posted to the main frame
            kSend,     // the command sent to the main frame (it runs before the step goes on)
            kRun,      // the main frame's handler of the command, run directly
        } kind;
        int id = 0;
        std::u16string topic;
        friend bool operator==(const Action&, const Action&) = default;
    };
    // A tree item: its text (ending with a blank), its depth (0 the root, 1 a branch, 2 a
    // step) and its actions.
    struct Step {
        std::u16string text;
        int depth = 2;
        std::vector<Action> actions;
    };
    // The steps in tree order.
    static const std::vector<Step>& Steps();

    Facilitator();
    ~Facilitator() override;

    // The controls are built when the pane is (WM_INITDIALOG).
    bool OnInitDialog() override;
    virtual void CreateControls();
    // Hiding the pane, by whatever way, clears the main frame's facilitator-shown flag.
    void ShowPane(bool show, bool delay, bool activate) override;
    void ShowHelpTopic(std::u16string topic);

    CTreeCtrl* Tree() const { return tree_.get(); }
    CHHCtrl* Browser() const { return browser_.get(); }
    CButton* DetailedHelp() const { return detailedHelp_.get(); }

    // Told of every action before it runs (tests watch the steps with it).
    std::function<void(const Action&)> observer;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnDestroy() override;
    // A pane narrower than the controls' places keeps the tree and the help page inside it.
    void OnSize(int type, int cx, int cy) override;

private:
    void OnStepSelected(NMHDR* header, LRESULT* result);
    void OnDetailedHelp();
    void OnUpdateDetailedHelp(CCmdUI* ui);
    void Perform(const Action& action);
    void FreeControls();

    std::unique_ptr<CTreeCtrl> tree_;
    std::unique_ptr<CHHCtrl> browser_;
    std::unique_ptr<CButton> detailedHelp_;
    CFont treeFont_;
};
