// The SUF editor's midvalue and lottery questions and the group assessment of their values.
#include "app/assess/SUFAssess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "app/assess/SufEdit.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/QuestionKinds.h"
#include "app/tests/views/ViewHarness.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TShape.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/tests/TestSupport.h"

namespace {

// The group's side of a question: the closing dialog's answers come from the test.
class ScriptedQuestion : public GroupQuestion {
public:
    // The pointers refer to the test's own variables, which must outlive the question. Keeping the
    // script and the counter outside lets them carry on when a question is asked again.
    explicit ScriptedQuestion(std::vector<int>* closes, int* asks, QuestionRequest* made)
        : closes_(closes), asks_(asks), made_(made) {}
    bool Ask() override {
        ++*asks_;
        return true;
    }
    int Close() override {
        // Each call uses up one code, so the script needs an entry for every close; front on an
        // empty vector is undefined.
        int code = closes_->front();
        closes_->erase(closes_->begin());
        return code;
    }
    void SetWindow(CView*) override {}
    CView* Owner() const override { return made_->owner; }
    double PlainAnswer() const override { return 3.5; }

private:
    std::vector<int>* closes_;
    int* asks_;
    QuestionRequest* made_;
};

// A question that, as the group's own does, holds a copy of the answers asked about; its review
// notes what it shows and ends with the test's code.
class ReviewedQuestion : public GroupQuestion {
public:
    // The copy keeps the review apart from the range's own number. The request's value must be a
    // number, since the cast result is used without a null check.
    ReviewedQuestion(const QuestionRequest& r, int code, std::vector<double>* shown)
        : answers_(dynamic_cast<number*>(r.value)->dup()), owner_(r.owner), code_(code),
          shown_(shown) {}
    bool Ask() override { return true; }
    // For a group the average is noted first, then the respondents in slot order; the current
    // value comes last. An answer that is not a group's gives that last value alone.
    int Close() override {
        auto* group = dynamic_cast<grpnum*>(answers_.get());
        for (int slot = grpnum::average; group && slot < group->getsize(); ++slot)
            shown_->push_back(group->getv(slot));
        shown_->push_back(answers_->value);
        return code_;
    }
    void SetWindow(CView*) override {}
    CView* Owner() const override { return owner_; }
    // The question keeps ownership; the pointer is good while the question lives.
    number* AnswerNumber() override { return answers_.get(); }

private:
    std::unique_ptr<number> answers_;
    CView* owner_;
    int code_;
    std::vector<double>* shown_;
};

// A question held by the main frame: asked by some view, and maybe being put to the group.
class HeldQuestion : public GroupQuestion {
public:
    // busy stands for a question still being put to the group, which its owner can't end yet.
    HeldQuestion(CView* owner, bool busy) : owner_(owner), busy_(busy) {}
    bool Ask() override { return false; }
    int Close() override { return 2; }
    void SetWindow(CView*) override {}
    CView* Owner() const override { return owner_; }
    bool Busy() const override { return busy_; }

private:
    CView* owner_;
    bool busy_;
};

class SufQuestions : public viewtest::ViewHarness {
protected:
    // Stores a SUF with one range through level 3 at utility 0.6 and opens the editor on it. A
    // straight line from 1 to 5 would give 0.5 there, so the fitted curve is bent.
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
        safety = theAnalysis->m(theAnalysis->measures.getstrindex(u"Safety"));
        set = theAnalysis->curtrades();
        suf* s = makesuf(safety);
        sufrng* r = s->ranges.sr(0);
        r->midlev->set(3);
        r->midu->set(0.6);
        // The curve is fitted after both midpoint numbers are set, since it has to pass through
        // them.
        r->calcsuf();
        set->sufs.set(s, safety->index);
        // The measure, the choice and the assessment state are put in place before
        // AssessCurrentSuf, which opens the editor from them.
        theAnalysis->setcurmeas(safety->index);
        theUserChoice = 0;
        theAnalysis->assessstate = 8;
        frame().AssessCurrentSuf();
        platform::PumpMessages();
        editor = dynamic_cast<SUFAssess*>(frame().lastView);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use editor
        // without checking it.
        ASSERT_NE(editor, nullptr);
        // The harness's helpers work on view and frameWnd, so both are pointed at the editor.
        view = editor;
        frameWnd = editor->GetParentFrame();
        Resize(900, 700);
    }
    void Send(int command) {
        editor->SendMessage(WM_COMMAND, command, 0);
        platform::PumpMessages();
    }
    // A missing label becomes a text that fails the comparison instead of a null dereference.
    std::u16string Text(pxg::TLabel* label) { return label ? label->GetText() : u"(none)"; }
    // Looked up afresh at each call in the editor's working SUF, not in the one stored in the
    // preference set.
    sufrng* Range() { return editor->workingSuf->ranges.sr(0); }
    measure* safety = nullptr;
    tradeset* set = nullptr;
    SUFAssess* editor = nullptr;
};

TEST_F(SufQuestions, LotteryThroughTheMidpoint) {
    ASSERT_TRUE(Command(ID_ASSESS_UTILITY));
    EXPECT_EQ(editor->mode, SUFAssess::kLottery);
    // P solves P * u2 + (1 - P) * u1 = um; with ends 0 and 1 it is the midpoint's utility, 0.6.
    EXPECT_NEAR(editor->P, 0.6, 1e-6);
    EXPECT_EQ(Text(editor->oneMinusPLabel), u"1 - P =  0.400");
    // The premium is the lottery's expected level less the sure one: 0.6 * 5 + 0.4 * 1 = 3.4, less
    // 3, gives 0.4.
    EXPECT_EQ(Text(editor->riskLabel),
              u"Risk Premium = 0.4, Local Risk Aversion (r) = " +
                  base::format(u"%g", Range()->c));
    EXPECT_NE(Range()->c, 0) << "a curved fit";
    // P follows its edit, and Done puts the answer on the curve.
    platform::testing::TypeOver(*editor->probabilityEdit, u"0.8");
    editor->probabilityEdit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    platform::PumpMessages();
    EXPECT_EQ(Text(editor->oneMinusPLabel), u"1 - P =  0.200");
    ASSERT_TRUE(Command(ID_SUF_DONE));
    EXPECT_EQ(editor->mode, SUFAssess::kEditing);
    EXPECT_NEAR(Range()->midu->v(0), 0.8, 1e-12);
    // The stored utility is the answer itself, but the curve is fitted to it, hence the wider
    // tolerance.
    EXPECT_NEAR(editor->workingSuf->u(3.0), 0.8, 1e-6);
    EXPECT_EQ(editor->selectedRange, Range()) << "the range is selected again";
}

TEST_F(SufQuestions, FallingRangeKeepsTheLottery) {
    // Utility falls from 1 at level 1 to 0 at level 5.
    Range()->initrng(1, 5, 1, 0);
    Range()->midlev->set(3);
    Range()->midu->set(0.3);
    Range()->calcsuf();
    editor->Rebuild();
    ASSERT_TRUE(Command(ID_ASSESS_UTILITY));
    double p = editor->P;
    EXPECT_NEAR(p * editor->u2 + (1 - p) * editor->u1, editor->um, 1e-12);
    // With u1 = 1 and u2 = 0 the lottery is worth 1 - P, so a midpoint utility of 0.3 makes P 0.7,
    // not 0.3.
    EXPECT_NEAR(p, 0.7, 1e-6) << "P is still the chance of the upper end";
}

TEST_F(SufQuestions, MidvalueDragsAndDone) {
    ASSERT_TRUE(Command(ID_ASSESS_VALUE));
    ASSERT_EQ(editor->mode, SUFAssess::kMidvalue);
    // Worked out anew for each drag, as the box moves with the point.
    auto centre = [&] {
        return CPoint((editor->selectionBox->Left() + editor->selectionBox->Right()) / 2,
                      (editor->selectionBox->Top() + editor->selectionBox->Bottom()) / 2);
    };
    CPoint b = centre();
    EXPECT_EQ(b.x, 300);
    // Levels 1 to 5 span 400 units here, so 100 to the right takes level 3 to 4. The vertical part
    // of the drag has no bearing on the level.
    Drag(ClientOf(b.x, b.y), ClientOf(b.x + 100, b.y + 40));
    EXPECT_NEAR(editor->questionLevelEdit->value, 4.0, 0.05) << "100 units are a quarter";
    b = centre();
    // From level 4 this would reach 8, so the upper end stops it; the exact comparison holds
    // because the result is the limit itself.
    Drag(ClientOf(b.x, b.y), ClientOf(b.x + 400, b.y));
    EXPECT_EQ(editor->questionLevelEdit->value, 5.0) << "B stays within x1 .. x2";
    platform::testing::TypeOver(*editor->questionLevelEdit, u"2.5");
    editor->questionLevelEdit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    platform::PumpMessages();
    ASSERT_TRUE(Command(ID_SUF_DONE));
    EXPECT_EQ(Range()->midlev->v(0), 2.5);
    // The answer says that B lies halfway in value, so the old 0.6 gives way to (0 + 1) / 2.
    EXPECT_NEAR(Range()->midu->v(0), 0.5, 1e-12) << "(u1 + u2) / 2 at B";
}

TEST_F(SufQuestions, CancelKeepsTheSufAndTheSelection) {
    // Home selects the low end and Right steps on to the midpoint, which is what selects the
    // range.
    Key(VK_HOME);
    Key(VK_RIGHT);
    sufrng* selected = editor->selectedRange;
    ASSERT_NE(selected, nullptr);
    ASSERT_TRUE(Command(ID_ASSESS_VALUE));
    ASSERT_TRUE(Command(ID_SUF_CANCEL));
    EXPECT_EQ(editor->mode, SUFAssess::kEditing);
    // Compares pointers: cancelling has to leave the very same range object selected, not an equal
    // one.
    EXPECT_EQ(editor->selectedRange, selected);
    EXPECT_EQ(Range()->midu->v(0), 0.6);
    EXPECT_EQ(editor->handleLevels.size(), 2u);
}

TEST_F(SufQuestions, RefusalsSayWhy) {
    Key(VK_HOME);
    user.ExpectMessageBox(u"Can't assess endpoints", IDOK);
    EXPECT_FALSE(Enabled(ID_ASSESS_VALUE));
    // The command is disabled at an endpoint, so the handler is called directly to reach its
    // message.
    editor->OnAssessValue();
    EXPECT_EQ(editor->mode, SUFAssess::kEditing);
    // With equal end utilities u2 - u1 is zero, and no P could be worked out from the midpoint.
    Range()->initrng(1, 5, 0.5, 0.5);
    editor->Rebuild();
    user.ExpectMessageBox(u"Range must have utility difference to assess", IDOK);
    editor->OnAssessUtility();
    EXPECT_EQ(editor->mode, SUFAssess::kEditing);
}

TEST_F(SufQuestions, GroupCancelRedoDelete) {
    // One code for each End Group Assessment sent below, in order: Cancel, Redo, Delete.
    std::vector<int> closes = {IDCANCEL, 114, 112};
    int asks = 0;
    QuestionRequest made;
    // The factory keeps the request for the checks below and hands the question pointers to these
    // locals; being declared after them, it goes out of scope first.
    ScopedQuestionFactory factory([&](const QuestionRequest& r) {
        made = r;
        return std::make_unique<ScriptedQuestion>(&closes, &asks, &made);
    });
    set->grpkind = 1; // Begin Group Assessment needs a group preference set
    ASSERT_TRUE(Command(ID_ASSESS_VALUE));
    // The main frame then collects the answers (command 287), here without devices.
    const std::u16string noDevices = u"Please assign devices to group before asking a question";
    // One message for each time the question is asked, at Begin and again at Redo.
    user.ExpectMessageBox(noDevices, IDOK).ExpectMessageBox(noDevices, IDOK);
    Send(ID_BEGIN_GROUP);
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(made.kind, qkind::sufLevel);
    // The request points at the range's own number, not at a copy.
    EXPECT_EQ(made.value, Range()->midlev);
    Send(ID_END_GROUP); // Cancel: nothing changes
    EXPECT_EQ(Range()->midlev->v(0), 3.0);
    Send(ID_END_GROUP); // Redo: asked again
    EXPECT_EQ(asks, 2);
    Send(ID_END_GROUP); // Delete: the aggregated value as a plain number
    // 3.5 is what the scripted PlainAnswer returns; the question was about the level, so it lands
    // in midlev.
    EXPECT_EQ(Range()->midlev->v(0), 3.5);
    EXPECT_FALSE(Range()->midlev->isgrp());
    EXPECT_EQ(editor->mode, SUFAssess::kMidvalue) << "the question is asked again";
}

// End Group Assessment is offered only when the window has a question of its own to end; the
// design's menu offered it whatever question, if any, the main frame held, and did nothing.
TEST_F(SufQuestions, EndGroupAssessmentIsOfferedOnlyForTheWindowsOwnQuestion) {
    set->grpkind = 1;
    // Another window that asks the group, and the editor active again.
    CView* matrix = &Open(IDR_DATA_MATRIX);
    // Opening the matrix moved the harness on to it, so the editor is made the harness's view
    // again.
    view = editor;
    frameWnd = editor->GetParentFrame();
    frame().MDIActivate(dynamic_cast<CMDIChildWnd*>(frameWnd));
    platform::PumpMessages();
    ASSERT_EQ(frame().MDIGetActive()->GetActiveView(), editor);
    // Offered calls for both conditions: the editor owns the question and it is no longer busy.
    // The last case differs from "none" in that a question exists but has no owner.
    const struct {
        const char* held;
        CView* owner;
        bool busy;
        bool offered;
    } cases[] = {
        {"none", nullptr, false, false},
        {"the editor's, answered", editor, false, true},
        {"the editor's, still put to the group", editor, true, false},
        {"the data matrix's", matrix, false, false},
        {"one whose window closed", nullptr, false, false},
    };
    for (const auto& c : cases) {
        frame().groupQuestion.reset();
        if (std::string_view(c.held) != "none")
            frame().groupQuestion = std::make_unique<HeldQuestion>(c.owner, c.busy);
        EXPECT_EQ(Enabled(ID_END_GROUP), c.offered) << c.held;
    }
    // Drops the last question before the fixture is torn down.
    frame().groupQuestion.reset();
}

// Answers already given are reviewed at once in the question's own terms (utilities on the
// display scale 10..20, the lottery's P between u1 = 0.2 and u2 = 0.8), and come back to the
// range's 0..1 utilities. A cancelled review leaves the range's answers as they were.
TEST_F(SufQuestions, GroupAnswersAreReviewedInTheQuestionsTerms) {
    // Display utilities are 10 + 10u, so 0.2, 0.4 and 0.9 show as 12, 14 and 19 with average 15.
    // The lottery shows (u - 0.2) / 0.6, so 0.35, 0.5 and 0.8 become 0.25, 0.5 and 1, with average
    // 1.75 / 3.
    struct Case {
        bool lottery;
        int code;
        std::vector<double> shown; // average, respondents 1-3, then the answer shown (respondent 2)
    } cases[] = {
        {false, IDOK, {15.0, 12.0, 14.0, 19.0, 14.0}},
        {false, IDCANCEL, {15.0, 12.0, 14.0, 19.0, 14.0}},
        {true, IDOK, {1.75 / 3, 0.25, 0.5, 1.0, 0.5}},
    };
    set->grpkind = 1;
    theAnalysis->uscalelow = 10;
    theAnalysis->uscalehigh = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.lottery ? "lottery" : "editing") << " code "
                                        << c.code);
        // Each case starts in editing mode, whatever the previous pass left.
        editor->mode = SUFAssess::kEditing;
        std::vector<double> answers = c.lottery ? std::vector<double>{0.35, 0.5, 0.8}
                                                : std::vector<double>{0.2, 0.4, 0.9};
        Range()->initrng(1, 5, 0.2, 0.8);
        Range()->midlev->set(3);
        // The answers' real averages are 0.5 and 0.55, so a leftover 0.7 would show up in the
        // review.
        grpnum* group = makegrpnum(0.7, 0, theAnalysis); // an average the answers must replace
        group->setnum(5, respcode::grow);
        for (int r = 0; r < 3; ++r) {
            group->set(answers[static_cast<std::size_t>(r)], grpnum::firstrespondent + r);
            group->setass(true, grpnum::firstrespondent + r);
        }
        // The range owns its midpoint utility: the old number is deleted and the range takes over
        // the group.
        delete Range()->midu;
        Range()->midu = group;
        // Selecting the second respondent makes that answer the group's current value, which is
        // why the last value shown repeats the third. It is done before calcsuf so that the curve
        // is fitted to it.
        set->curmem = grpnum::firstrespondent + 1;
        group->setnum(set->curmem, respcode::select);
        Range()->calcsuf();
        editor->Rebuild();
        if (c.lottery) {
            ASSERT_TRUE(Command(ID_ASSESS_UTILITY));
            // The lottery has to be given the focus explicitly; both kinds of case must then
            // report the same active edit before the group is asked.
            editor->probabilityEdit->SetFocus();
        }
        ASSERT_EQ(editor->activeEditId, 3007);
        std::vector<double> shown;
        ScopedQuestionFactory factory([&](const QuestionRequest& r) {
            return std::make_unique<ReviewedQuestion>(r, c.code, &shown);
        });
        Send(ID_BEGIN_GROUP);
        // Fatal, because the loop below indexes c.shown by the size of shown.
        ASSERT_EQ(shown.size(), c.shown.size()) << "the review runs at once";
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i], c.shown[i], 1e-12) << "shown " << i;
        // Read again from the range, since taking the answers may have put another number in place
        // of the one set above.
        auto* taken = dynamic_cast<grpnum*>(Range()->midu);
        ASSERT_NE(taken, nullptr) << "the answers stay a group's";
        // The same values are expected after OK and Cancel, as the review changes none of them;
        // for OK this checks the way back, for example 0.25 * 0.6 + 0.2 = 0.35.
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(taken->getv(grpnum::firstrespondent + r),
                        answers[static_cast<std::size_t>(r)], 1e-12)
                << "respondent " << r;
        EXPECT_NEAR(taken->value, answers[1], 1e-12);
        EXPECT_FALSE(editor->reAsk);
        EXPECT_EQ(editor->mode, c.lottery ? SUFAssess::kLottery : SUFAssess::kEditing);
        if (c.lottery) {
            // Ends the lottery so that the editor is not left with an open question.
            ASSERT_TRUE(Command(ID_SUF_CANCEL));
        }
    }
}

} // namespace
