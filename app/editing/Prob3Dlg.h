// Prob3Dlg: the points of a discrete or a piecewise linear cumulative (PLC) level: up to ten
// rows of a probability (cumulative for PLC) and a level.
#pragma once

#include "app/editing/ProbDlgBase.h"
#include "app/resources/ResourceIds.h"

class disc;
class plc;

// While false, a change of the number of points is not acted on. The opener sets it before it
// opens the dialog; the dialog clears it around its own writes of that number.
extern bool theProbCountActive;

class Prob3Dlg : public ProbDlgBase {
public:
    static constexpr int kTemplate = IDD_DISCRETE_DISTRIBUTION;
    static constexpr int kRows = 10;

    // The template name is ignored. Kind 2 is edited as a discrete level, any other as PLC.
    Prob3Dlg(CWnd* parent, const char16_t* templateName, level* edited);

    bool OnInitDialog() override;
    // A new number of points rebuilds the rows on screen (even probabilities, or cumulative
    // ones from 0 to 1, at the measure's most preferred level); a number that is not one, out
    // of 1 to 10, or a single PLC point, is refused and the stored number shown again.
    void OnChangeCount();
    // Writes the number of points and the rows into the level. A number of points that is not
    // a number, or out of range, is refused with a message and the dialog stays open; Cancel
    // writes nothing, whatever the rows showed.
    void OnOK() override;

    disc* discLevel = nullptr;
    plc* plcLevel = nullptr;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    // The rows as the dialog shows them: the level's until the number of points changes.
    struct Rows {
        double probs[kRows] = {};
        double values[kRows] = {};
    };

    int StoredCount() const;
    bool Refused(double count) const;
    void ShowCount(int count);
    void ShowRows(int count);
    void Rebuild(int count);
    void WriteLevel(int count);

    Rows rows;
};
