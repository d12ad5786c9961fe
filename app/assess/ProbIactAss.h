// ProbIactAss: the probability question that sets the interaction of a multiplicative MUF.
// A is a 50-50 chance of (first best, second worst) or (first worst, second best); B a chance P
// of both best and 1 - P of both worst. The user types P (percent) so that A and B are equally
// preferred and presses Equal; P goes into the MUF's probability term, whose tradeoff holds it
// as its first level of A.
#pragma once

#include <string>

#include "app/views/CQZNAssess.h"
#include "app/views/WtEdit.h"

class ProbIactAss;
class muf;
class tradeiact;

// The percentage box: Enter, Tab, Up and Down show the complement at once.
class ProbEdit : public WtEdit {
public:
    ProbEdit(ProbIactAss* view, double percent, int x, int y, int width, int height);

    ProbIactAss* view;
    bool reformat = false;

protected:
    void OnKeyDown(int key, int repeat, unsigned flags) override;
};

class ProbIactAss : public CQZNAssess {
public:
    static constexpr int kEqual = 210;

    ProbIactAss();
    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    void BuildPicture() override;

    // The whole text as a probability in percent strictly between 0 and 100; false otherwise.
    static bool ReadPercent(const std::u16string& text, double& percent);
    // "and %d percent chance of" for the typed percentage.
    void ShowComplement(double percent);
    void OnEqual();
    void OnCancelButton();

    muf* mufShown = nullptr;
    tradeiact* term = nullptr;
    ProbEdit* edit = nullptr;
    pxg::TLabel* complement = nullptr;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnDestroy() override;
    void FreePictures() override;

private:
    void CloseFrame();
};
