// What an assessment view offers the group questionnaire (app/group/QuestionnaireWin.h) taken
// from it, so the assessment views need not know the questionnaire.
#pragma once

class namedarr;
class namedclass;

// What the questionnaire reads of a pairwise comparison sheet (AHPSpread).
class PairwiseQuestionnaireSource {
public:
    virtual ~PairwiseQuestionnaireSource() = default;
    // The goal whose members, or the measure whose labels or alternatives, are compared.
    virtual namedclass* AssessedObject() = 0;
    // The compared elements (not used when the labels are compared).
    virtual namedarr* ComparedElements() = 0;
    virtual bool ComparesLabels() const = 0;
};

// The rank-order view (SmarterAss): a questionnaire taken from it saves the view's own text lines.
class RankOrderQuestionnaireSource {
public:
    virtual ~RankOrderQuestionnaireSource() = default;
};
