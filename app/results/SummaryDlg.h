// SummaryDlg: the analysis at a glance: its title and comments, its alternatives, measures,
// goals and preference sets with their counts, and the choice of the current preference set.
#pragma once

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"

class CListBox;
class namedarr;

class SummaryDlg : public QZDlg {
public:
    static constexpr int kTemplate = IDD_ANALYSIS_SUMMARY;

    explicit SummaryDlg(CWnd* parent);

    bool OnInitDialog() override;
    // Stores title and comments (marking the document modified when either changed) and,
    // unless an assessment window is open, makes the chosen preference set current.
    void OnOK() override;

    void OnDblClkAlternatives();
    void OnDblClkMeasures();
    void OnDblClkGoals();
    void OnDblClkPrefSets();

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void FillList(int listId, int labelId, namedarr& items, const std::u16string& word);
    // Opens the properties of the entry's object and shows its name as it is afterwards.
    void OpenSelected(int listId, namedarr& items, bool fullName);
    void ChooseCurrentSet();
};
