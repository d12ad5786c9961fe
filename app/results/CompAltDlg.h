// CompAltDlg: "Alternatives Comparison Options": the two alternatives, the goal, how many
// detail lines, their order, graph or table, goal members or the measures under the goal.
#pragma once

#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/QZDlg.h"

class CListBox;
class CompAltWin;
class alter;
class goal;

struct CompareSettings {
    alter* first = nullptr;
    alter* second = nullptr;
    goal* compared = nullptr;
    bool byImportance = true;
    bool graph = true;
    bool measuresUnder = true;
    bool labelDifferences = true;
    int detailLines = 0;
};

class CompAltDlg : public QZDlg, public DialogOutcome {
public:
    // The menu's defaults: the first two alternatives, the overall goal, at most ten lines.
    explicit CompAltDlg(CWnd* parent);
    // Filled from an open graph window.
    CompAltDlg(CWnd* parent, const CompAltWin& window);

    bool OnInitDialog() override;
    // A number of lines that is no whole number: "Data entry error", the dialog stays open.
    void OnOK() override;
    // The graph window (151) or the table (152).
    int ChosenTemplate() const override {
        return settings.graph ? IDR_COMPARE_ALTERNATIVES_GRAPH : IDR_COMPARE_ALTERNATIVES_TABLE;
    }

    CompareSettings settings;

private:
    CListBox& List(int id) const;
    void Select(int id, const char16_t* name);
    int SelectedIndex(int id, class namedarr& among) const;
};
