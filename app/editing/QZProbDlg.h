// QZProbDlg: "Define a Probabilistic Level": an alternative's level on a numeric measure or a
// category as a single value or a distribution whose parameters the distribution dialogs take.
#pragma once

#include <memory>

#include "app/shell/QZDlg.h"

class alter;
class level;
class namedclass;

// Whether a level's distribution parameters can be used: a normal deviation not below 0,
// uniform bounds in order, 1 to 10 discrete points whose probabilities add up to 1 within
// 1e-4, 1 to 10 PLC points whose levels and cumulative probabilities never fall and run from
// 0 to 1, three-point and triangle values in order. Plain levels are always valid.
bool ValidProbParameters(level& l);

// Works on a copy of the level; OK puts the copy in the level's place, Cancel leaves the
// model as it was.
class QZProbDlg : public QZDlg {
public:
    // The radio buttons 500 to 506, in the order of their ids, and the kind each makes.
    static constexpr int kFirstKind = 500;
    static constexpr int kLastKind = 506;

    QZProbDlg(CWnd* parentWnd, namedclass* object, alter* alternative, level* current);
    ~QZProbDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // A kind's radio button, or Edit (the working copy's own kind again).
    void ChooseKind(int button);
    void OnEdit();

    level* WorkingCopy() const { return working_.get(); }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // The kind's new level, carrying the value over where the kind keeps one.
    std::unique_ptr<level> MakeKind(int button, double value);
    // Runs the kind's parameter dialog on the working copy; true when the parameters hold.
    bool EditParameters(int button);
    void ShowValue();
    void Revert();

    namedclass* object_;
    alter* alt_;
    level* level_;
    std::unique_ptr<level> working_;
};

// The radio button of a level's kind (500 for a plain value and any kind the dialog does not
// make).
int KindButton(const level& l);
