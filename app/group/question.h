// question: the one value of the model the facilitator puts to a group (an alternative's level,
// a pairwise ratio, a weight, a rank, a utility, a point of a utility function, one level of a
// tradeoff). It carries the text shown to the respondents, the range of acceptable answers, a
// response scaling and the response record: slot 0 the consensus, slot 1 the aggregate, slot
// r + 2 respondent r of the current group set.
//
// The asking views make it through MakeQuestion (app/shell/DialogRegistry.h), which this area's
// factory MakeGroupQuestion serves; the main frame keeps it as its current question. ask runs
// the question dialog, close the results dialog, record stores one respondent's answer and
// moves the group question window's bars.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/group/AskedQuestion.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/QuestionKinds.h"
#include "app/shell/WeakView.h"

class QWin;
class analysis;
class grpnum;
class level;
class measure;
class number;
class sufrng;
class trade;

class question : public GroupQuestion, public AskedQuestion {
public:
    // qkind::matrixLevel: an alternative's level on a measure.
    question(CView* owner, level* asked);
    // qkind::pairwise on two labels i and j of a measure.
    question(CView* owner, number* value, int kind, int i, int j, measure* m);
    // The other kinds but the tradeoff levels (app/shell/QuestionKinds.h). first: the member,
    // the first compared element or the measure; second: the second compared element or the
    // alternative (qkind::utility; null for a label, whose index is extra). extra
    // qkind::sufUtility asks qkind::lottery for the lottery's probability.
    question(CView* owner, number* value, int kind, QZObject* first, QZObject* second,
             sufrng* piece, int extra);
    // qkind::tradeA1 to qkind::tradeB2: one level of the tradeoff, within the range tradeoff's
    // levels.
    question(CView* owner, trade* tradeoff, trade* range, int kind);
    ~question() override;
    question(const question&) = delete;
    question& operator=(const question&) = delete;

    // The question dialog; true when it ended with Start.
    virtual bool ask();
    // The results dialog's end code: 1 OK, 114 Redo, 112 Delete, 2 Cancel.
    virtual int close();
    // Stores (value / scaling, its reciprocal for a pairwise answer favouring the second
    // element) or clears respondent r's answer in slot r + 2, and tells the window.
    virtual void record(double value, int respondent, bool first, bool clear);
    void settext(std::u16string_view newText);

    // The group question window while it is open; null before and after.
    QWin* Window() const;
    // The asking view while it is open; null once it closed.
    CView* Owner() const override;

    // ---- what the shell asks ----
    bool Ask() override { return ask(); }
    int Close() override { return close(); }
    void SetWindow(CView* view) override;
    double PlainAnswer() const override;
    number* AnswerNumber() override;
    bool Busy() const override { return Window() != nullptr; }

    // ---- what the devices ask ----
    int Kind() const override { return kind; }
    double LowBound() const override { return lowbound; }
    double HighBound() const override { return highbound; }
    int Scaling() const override { return scaling; }
    grpnum* Responses() override { return responses.get(); }
    std::u16string Text() const override { return text; }
    std::u16string FirstName() const override { return name1; }
    std::u16string SecondName() const override { return name2; }
    level* AskedLevel() const override { return lev; }
    void Record(double value, int respondent, bool first, bool clear) override {
        record(value, respondent, first, clear);
    }

    std::unique_ptr<grpnum> responses;
    std::u16string name1; // qkind::pairwise: the compared elements (at most 255 characters each)
    std::u16string name2;
    level* lev = nullptr;      // qkind::matrixLevel; not owned
    trade* tradeoff = nullptr; // qkind::tradeA1 to qkind::tradeB2; not owned
    std::u16string text;
    const int kind;
    double lowbound = 0.0;
    double highbound = 1.0;
    int scaling = 1;
    analysis* ana;

private:
    // Shared by the constructors: the record from the value asked about (a copy of a group
    // number), then the text, which a stored question text overrides.
    void takeResponses(number* value, double current);
    void takeText(std::u16string defaultText);
    void startScaling(bool wholeHundredths);

    WeakView owner_;
    WeakView window_;
};

// The factory behind MakeQuestion. Refuses (null, after telling the user) while a group
// question window is open: the open window and its device work on the current question.
std::unique_ptr<GroupQuestion> MakeGroupQuestion(const QuestionRequest& request);
// Whether a group question window is open; Begin Group Assessment is disabled meanwhile.
bool GroupQuestionWindowOpen();
