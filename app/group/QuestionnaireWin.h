// QuestionnaireWin: a sheet to print or copy and hand to a group. Opened from an assessment
// view it is a snapshot of that view's drawing; opened from the pairwise comparison sheet it is
// a form with one row per pair of compared elements on a scale from 9 through 1 to 9.
#pragma once

#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/shell/WeakView.h"
#include "app/views/CMavQZNView.h"
#include "app/views/QuestionnaireSources.h"

class CQZNAssess;

inline constexpr int kQuestionnaireTemplate = IDR_QUESTIONNAIRE;

class QuestionnaireWin : public CMavQZNView {
public:
    QuestionnaireWin();

    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    // The pairwise form; nothing without a pairwise source, or once it has closed.
    void BuildPicture() override;
    // The rank-order view's lines while it is open; none otherwise.
    strvect* GetTextLines() override;

    bool comparesLabels = false;

private:
    PairwiseQuestionnaireSource* pairwise() const;
    CMavQZNView* rankOrder() const;
    void copyDrawing(CMavQZNView& source);
    void copyBoxes(CQZNAssess& source);

    // The last drawing, which rebuilds show again once the source has gone (or for a copy of
    // an assessment view, which does not follow that view).
    std::unique_ptr<pxg::TPicture> snapshot_;
    WeakView assessSource_;
    WeakView ahpSource_;
};
