// QZScatterDlg: "Scatter Graph Options" (and, for the frontier, "Efficient Frontier Options"):
// the members on the axes, the bubble member, how many alternatives are shown and labelled,
// the utility lines and the benefit/cost multiplier.
#pragma once

#include "app/shell/QZDlg.h"

class CListBox;
class QZScatter;
class member;

// What the dialog chooses and the scatter window keeps.
struct ScatterSettings {
    member* horizontal = nullptr;
    member* vertical = nullptr;
    member* bubble = nullptr; // null: none
    bool sizeBubbles = false;
    int shown = 0;
    int labelled = 0;
    int utilityLines = 0;
    bool labelLines = false;
    double multiplier = 1.0;
    bool frontier = false;
    bool portfolio = false;
};

class QZScatterDlg : public QZDlg {
public:
    // The menu's defaults: the first member everywhere, every alternative shown, at most five
    // labelled; frontier for "Efficient Frontier...".
    QZScatterDlg(CWnd* parent, bool frontier);
    // Filled from an open window, in its mode.
    QZScatterDlg(CWnd* parent, const QZScatter& window);

    bool OnInitDialog() override;
    // A count or multiplier that is no number, or out of its range: "Data entry error" and
    // the dialog stays open.
    void OnOK() override;
    void OnHorizontalChanged();
    void OnVerticalChanged();
    void OnBubblesClicked();

    ScatterSettings settings;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    CListBox& List(int id) const;
    member* Selected(int id) const;
    void Select(int id, member* m);
    // The axes decide whether utility lines make sense; any change resets their number.
    void ApplyEnablingRule();
    bool TakeCounts();

    member* currentHorizontal_ = nullptr;
    member* currentVertical_ = nullptr;
    bool linesAllowed_ = false;
};
