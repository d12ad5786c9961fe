// AskedQuestion: what the group-input devices read of the question being put to the group,
// and how they record an answer. The group question (question) implements it.
#pragma once

#include <string>

class grpnum;
class level;

class AskedQuestion {
public:
    virtual ~AskedQuestion() = default;

    // The question kind (app/shell/QuestionKinds.h: qkind::matrixLevel a level, qkind::pairwise
    // a pairwise ratio, qkind::tradeA1 to qkind::tradeB2 a tradeoff level, ...).
    virtual int Kind() const = 0;
    // The range a stored answer must lie in.
    virtual double LowBound() const = 0;
    virtual double HighBound() const = 0;
    // 1, 10 or 100: an entered answer is divided by it before it is stored.
    virtual int Scaling() const = 0;
    // The response record: slot 0 the consensus, 1 the aggregate, r + 2 respondent r. Never
    // null while the question lives.
    virtual grpnum* Responses() = 0;
    virtual std::u16string Text() const = 0;
    // The two compared elements of a pairwise question; empty otherwise.
    virtual std::u16string FirstName() const = 0;
    virtual std::u16string SecondName() const = 0;
    // The alternative's level asked about (qkind::matrixLevel); null otherwise.
    virtual level* AskedLevel() const = 0;
    // Stores respondent r's answer (value / Scaling(), its reciprocal for a pairwise answer
    // favouring the second element), or clears it; the window is told.
    virtual void Record(double value, int respondent, bool first, bool clear) = 0;
};
