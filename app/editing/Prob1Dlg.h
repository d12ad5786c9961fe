// Prob1Dlg: the parameters of a normal (mean, deviation) or a uniform (bounds) level.
#pragma once

#include "app/editing/ProbDlgBase.h"
#include "app/resources/ResourceIds.h"

class norm;
class unif;

class Prob1Dlg : public ProbDlgBase {
public:
    static constexpr int kTemplate = IDD_NORMAL_DISTRIBUTION;

    // The template name is the opener's habit; the dialog always uses its own. A level of
    // kind 4 is edited as a normal level, any other as a uniform one.
    Prob1Dlg(CWnd* parent, const char16_t* templateName, level* edited);

    bool OnInitDialog() override;
    // Each field that is not a number keeps its old value after its own message.
    void OnOK() override;

    norm* normLevel = nullptr;
    unif* unifLevel = nullptr;
};
