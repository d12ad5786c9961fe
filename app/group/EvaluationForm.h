// EvaluationForm: a blank rating sheet of the decision for one alternative, filled in by hand:
// a line per measure (per category of a measure that has categories) with its units and a
// reminder of its labels or of its range. It prints, copies and saves as text like any
// graphic view.
#pragma once

#include <string>

#include "app/resources/ResourceIds.h"
#include "app/views/CMavQZNView.h"

class goal;

inline constexpr int kEvaluationFormTemplate = IDR_EVALUATION_FORM;

class EvaluationForm : public CMavQZNView {
public:
    EvaluationForm();

    void OnInitialUpdate() override;
    void BuildPicture() override;
    strvect* GetTextLines() override;

private:
    // Both renderings: labels in the picture (lines null) or Save-as-Text lines.
    void Render(strvect* lines);
    // One measure's lines at y; the y after them.
    int RenderMeasure(measure& m, int y, strvect* lines);
};
