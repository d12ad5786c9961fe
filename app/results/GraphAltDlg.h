// GraphAltDlg: "Graph Alternative Options": the alternative and goal of the graph, how many
// bars, and how they are chosen, ordered, sized and drawn.
#pragma once

#include "app/shell/QZDlg.h"

class CListBox;
class alter;
class goal;

struct GraphAltSettings {
    int bars = 0;
    bool goalMembers = true;
    bool sortByWeight = true;
    bool proportional = true;
    bool petal = false;
    alter* alternative = nullptr;
    goal* graphed = nullptr;
};

class GraphAltDlg : public QZDlg {
public:
    // The current alternative and goal, at most 14 bars.
    explicit GraphAltDlg(CWnd* parent);
    GraphAltDlg(CWnd* parent, const GraphAltSettings& from);

    bool OnInitDialog() override;
    // A number of bars that is no whole number: "Data entry error", the dialog stays open.
    // The alternative chosen becomes the analysis's current one.
    void OnOK() override;
    // The default number of bars for the goal selected.
    void OnChoiceChanged();

    GraphAltSettings settings;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    CListBox& List(int id) const;
    int SelectedIndex(int id, class namedarr& among) const;
};

// The default number of bars: the goal's members (or the measures under it), at most 14.
int DefaultBarCount(goal* g, bool goalMembers);
