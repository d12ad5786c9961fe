// PairDlg: "Measure Pair Options": the two measures of a pair graph, how many alternatives it
// plots, how many utility lines it draws and, for a single line, that line's utility.
#pragma once

#include <string>

#include "app/shell/DialogRegistry.h"
#include "app/shell/QZDlg.h"

class CListBox;
class measure;

class PairDlg : public QZDlg, public DialogOutcome {
public:
    // Both measures the analysis's first, 4 lines, every alternative shown.
    explicit PairDlg(CWnd* parent);

    bool OnInitDialog() override;
    // Takes the choices, clamped to their limits. A count that is no number, or none, keeps
    // its earlier value after the data-entry message; such a utility keeps the dialog open.
    void OnOK() override;
    // Enables the utility of a single line while the lines edit holds 1.
    void OnLinesChanged();

    // "Only one measure selected" when both axes name the same measure.
    std::u16string Refusal() const override;

    // The callers set these before DoModal to pre-fill the dialog, and read them after OK.
    measure* horizontalMeasure = nullptr;
    measure* verticalMeasure = nullptr;
    int alternativesShown = 0;
    int utilityLines = 4;
    double utilityToShow = 0; // 0..1; -1e99 when more than one line is drawn
    bool singleLine = false;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void FillList(int id, measure* chosen);
    measure* ChosenMeasure(int id) const;
    void EnableUtility(bool enable);
    // The whole number in the edit; old, after the data-entry message, when it holds none.
    int ReadWhole(int id, int old);
    double EarlierUtility() const;
    // Shows the utility the dialog offers (display units; NaN blanks the box), which a refused
    // entry puts back and a box the user leaves as it is gives back exactly.
    void OfferUtility(double utility);
    std::u16string OfferedText() const;

    double offered_ = 0.0;
};
