// Prob2Dlg: the parameters of a three-point estimate or a triangle level: low, middle, high.
#pragma once

#include "app/editing/ProbDlgBase.h"
#include "app/resources/ResourceIds.h"

class threept;
class Triangle;

class Prob2Dlg : public ProbDlgBase {
public:
    static constexpr int kTemplate = IDD_THREE_POINT_DISTRIBUTION;

    // The template name is ignored. Kind 10 is edited as a triangle, 5 as a three-point level.
    Prob2Dlg(CWnd* parent, const char16_t* templateName, level* edited);

    bool OnInitDialog() override;
    // Reads the high, then the middle, then the low value, so several bad fields are reported
    // in that order.
    void OnOK() override;

    threept* threeLevel = nullptr;
    Triangle* triangleLevel = nullptr;
};
