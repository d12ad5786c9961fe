// QZStackDlg: "Ranking Results Graph Options": every option of the stacked-bar ranking and of
// the ranking details spreadsheet, and which of the two opens.
#pragma once

#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/QZDlg.h"

class CListBox;
class CMavQZNView;
class analysis;
class member;

// The settings the stacked-bar ranking, the ranking details and their dialog share.
struct StackOptions {
    member* rankMember = nullptr;
    int segmentsToShow = 0;
    bool segmentsAreMembers = true; // false: every measure under the goal
    int segmentKey = IDC_SORT_ROWS_VALUE, segmentOrder = IDC_SORT_ROWS_DESCENDING;
    int altKey = IDC_SORT_VALUE, altOrder = IDC_SORT_DESCENDING;
    bool showUncertainties = false;
    bool showGroupRange = false;
    bool showStacked = true;
    bool legendByColumns = false;
    bool showFlags = false;
    bool detailsAsSpreadsheet = false;

    // The menu's defaults: the overall goal with up to 14 of its members.
    static StackOptions ForMenu(analysis& a);
    // A window's defaults when no dialog handed it settings.
    static StackOptions ForWindow(analysis& a);
};

// The settings of a window that shows them (the stacked-bar ranking, the ranking details),
// with the sorts as the view keeps them: the Sort command changes those on the view.
StackOptions WindowStackSettings(const CMavQZNView& view, const StackOptions& options);
// Puts the settings into such a window: its options, rank member, sorts and title.
void ApplyStackSettings(CMavQZNView& view, StackOptions& options, member*& rankMember,
                        const StackOptions& settings);

class QZStackDlg : public QZDlg, public DialogOutcome {
public:
    // The menu form.
    explicit QZStackDlg(CWnd* parent);
    // Filled from a window's settings.
    QZStackDlg(CWnd* parent, const StackOptions& settings);

    bool OnInitDialog() override;
    // Reads the settings; a segment count that is not a number keeps the dialog open.
    void OnOK() override;
    // The ranking details when asked for, else the stacked-bar ranking.
    int ChosenTemplate() const override {
        return options.detailsAsSpreadsheet ? IDR_RANKING_DETAILS : IDR_STACKED_BAR_RANKING;
    }

    // The rank member from the selected entry; measures mode lists the measures under a goal;
    // reset recounts the segments.
    void UpdateForMember(bool measuresMode, bool reset);
    void EnableStackControls(bool enable);

    StackOptions options;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    CListBox& List() const;
    void OnSelChange();
    void OnUncertainties();
    void OnGroupRange();
    void OnStacked();
    void OnWhatToShow();
    // The segment count for the member; false when the text is not a number.
    bool ReadSegmentCount();
};
