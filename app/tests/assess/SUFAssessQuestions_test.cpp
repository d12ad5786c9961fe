// The SUF editor's midvalue and lottery questions and the group assessment of their values.
#include "app/assess/SUFAssess.h"

#include <gtest/gtest.h>

#include "app/assess/SufEdit.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/views/ViewHarness.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TShape.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

// The group's side of a question: the closing dialog's answers come from the test.
class StandInQuestion : public GroupQuestion {
public:
    explicit StandInQuestion(std::vector<int>* closes, int* asks, QuestionRequest* made)
        : closes_(closes), asks_(asks), made_(made) {}
    bool Ask() override {
        ++*asks_;
        return true;
    }
    int Close() override {
        int code = closes_->front();
        closes_->erase(closes_->begin());
        return code;
    }
    void SetWindow(CView*) override {}
    double PlainAnswer() const override { return 3.5; }

private:
    std::vector<int>* closes_;
    int* asks_;
    QuestionRequest* made_;
};

class SufQuestions : public viewtest::ViewHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
        safety = theAnalysis->m(theAnalysis->measures.getstrindex(u"Safety"));
        set = theAnalysis->curtrades();
        suf* s = makesuf(safety);
        sufrng* r = s->ranges.sr(0);
        r->midlev->set(3);
        r->midu->set(0.6);
        r->calcsuf();
        set->sufs.set(s, safety->index);
        theAnalysis->setcurmeas(safety->index);
        theUserChoice = 0;
        theAnalysis->assessstate = 8;
        frame().AssessCurrentSuf();
        platform::PumpMessages();
        editor = dynamic_cast<SUFAssess*>(frame().lastView);
        ASSERT_NE(editor, nullptr);
        view = editor;
        frameWnd = editor->GetParentFrame();
        Resize(900, 700);
    }
    void Send(int command) {
        editor->SendMessage(WM_COMMAND, command, 0);
        platform::PumpMessages();
    }
    std::u16string Text(pxg::TLabel* label) { return label ? label->GetText() : u"(none)"; }
    sufrng* Range() { return editor->workingSuf->ranges.sr(0); }
    measure* safety = nullptr;
    tradeset* set = nullptr;
    SUFAssess* editor = nullptr;
};

TEST_F(SufQuestions, LotteryThroughTheMidpoint) {
    ASSERT_TRUE(Command(ID_ASSESS_UTILITY));
    EXPECT_EQ(editor->mode, SUFAssess::kLottery);
    EXPECT_NEAR(editor->P, 0.6, 1e-6);
    EXPECT_EQ(Text(editor->oneMinusPLabel), u"1 - P =  0.400");
    EXPECT_EQ(Text(editor->riskLabel),
              u"Risk Premium = 0.4, Local Risk Aversion (r) = " +
                  base::format(u"%g", Range()->c));
    EXPECT_NE(Range()->c, 0) << "a curved fit";
    // P follows its edit, and Done puts the answer on the curve.
    editor->probabilityEdit->SetWindowText(u"0.8");
    editor->probabilityEdit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    platform::PumpMessages();
    EXPECT_EQ(Text(editor->oneMinusPLabel), u"1 - P =  0.200");
    ASSERT_TRUE(Command(ID_SUF_DONE));
    EXPECT_EQ(editor->mode, SUFAssess::kEditing);
    EXPECT_NEAR(Range()->midu->v(0), 0.8, 1e-12);
    EXPECT_NEAR(editor->workingSuf->u(3.0), 0.8, 1e-6);
    EXPECT_EQ(editor->selectedRange, Range()) << "the range is selected again";
}

TEST_F(SufQuestions, FallingRangeKeepsTheLottery) {
    Range()->initrng(1, 5, 1, 0);
    Range()->midlev->set(3);
    Range()->midu->set(0.3);
    Range()->calcsuf();
    editor->Rebuild();
    ASSERT_TRUE(Command(ID_ASSESS_UTILITY));
    double p = editor->P;
    EXPECT_NEAR(p * editor->u2 + (1 - p) * editor->u1, editor->um, 1e-12);
    EXPECT_NEAR(p, 0.7, 1e-6) << "P is still the chance of the upper end";
}

TEST_F(SufQuestions, MidvalueDragsAndDone) {
    ASSERT_TRUE(Command(ID_ASSESS_VALUE));
    ASSERT_EQ(editor->mode, SUFAssess::kMidvalue);
    auto centre = [&] {
        return CPoint((editor->selectionBox->Left() + editor->selectionBox->Right()) / 2,
                      (editor->selectionBox->Top() + editor->selectionBox->Bottom()) / 2);
    };
    CPoint b = centre();
    EXPECT_EQ(b.x, 300);
    Drag(ClientOf(b.x, b.y), ClientOf(b.x + 100, b.y + 40));
    EXPECT_NEAR(editor->questionLevelEdit->value, 4.0, 0.05) << "100 units are a quarter";
    b = centre();
    Drag(ClientOf(b.x, b.y), ClientOf(b.x + 400, b.y));
    EXPECT_EQ(editor->questionLevelEdit->value, 5.0) << "B stays within x1 .. x2";
    editor->questionLevelEdit->SetWindowText(u"2.5");
    editor->questionLevelEdit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    platform::PumpMessages();
    ASSERT_TRUE(Command(ID_SUF_DONE));
    EXPECT_EQ(Range()->midlev->v(0), 2.5);
    EXPECT_NEAR(Range()->midu->v(0), 0.5, 1e-12) << "(u1 + u2) / 2 at B";
}

TEST_F(SufQuestions, CancelKeepsTheSufAndTheSelection) {
    Key(VK_HOME);
    Key(VK_RIGHT);
    sufrng* selected = editor->selectedRange;
    ASSERT_NE(selected, nullptr);
    ASSERT_TRUE(Command(ID_ASSESS_VALUE));
    ASSERT_TRUE(Command(ID_SUF_CANCEL));
    EXPECT_EQ(editor->mode, SUFAssess::kEditing);
    EXPECT_EQ(editor->selectedRange, selected);
    EXPECT_EQ(Range()->midu->v(0), 0.6);
    EXPECT_EQ(editor->handleLevels.size(), 2u);
}

TEST_F(SufQuestions, RefusalsSayWhy) {
    Key(VK_HOME);
    user.ExpectMessageBox(u"Can't assess endpoints", IDOK);
    EXPECT_FALSE(Enabled(ID_ASSESS_VALUE));
    editor->OnAssessValue();
    EXPECT_EQ(editor->mode, SUFAssess::kEditing);
    Range()->initrng(1, 5, 0.5, 0.5);
    editor->Rebuild();
    user.ExpectMessageBox(u"Range must have utility difference to assess", IDOK);
    editor->OnAssessUtility();
    EXPECT_EQ(editor->mode, SUFAssess::kEditing);
}

TEST_F(SufQuestions, GroupCancelRedoDelete) {
    std::vector<int> closes = {IDCANCEL, 114, 112};
    int asks = 0;
    QuestionRequest made;
    ScopedQuestionFactory factory([&](const QuestionRequest& r) {
        made = r;
        return std::make_unique<StandInQuestion>(&closes, &asks, &made);
    });
    set->grpkind = 1; // Begin Group Assessment needs a group preference set
    ASSERT_TRUE(Command(ID_ASSESS_VALUE));
    // The main frame then collects the answers (command 287), here without devices.
    const std::u16string noDevices = u"Please assign devices to group before asking a question";
    user.ExpectMessageBox(noDevices, IDOK).ExpectMessageBox(noDevices, IDOK);
    Send(ID_BEGIN_GROUP);
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(made.kind, 1);
    EXPECT_EQ(made.value, Range()->midlev);
    Send(ID_END_GROUP); // Cancel: nothing changes
    EXPECT_EQ(Range()->midlev->v(0), 3.0);
    Send(ID_END_GROUP); // Redo: asked again
    EXPECT_EQ(asks, 2);
    Send(ID_END_GROUP); // Delete: the aggregated value as a plain number
    EXPECT_EQ(Range()->midlev->v(0), 3.5);
    EXPECT_FALSE(Range()->midlev->isgrp());
    EXPECT_EQ(editor->mode, SUFAssess::kMidvalue) << "the question is asked again";
}

} // namespace
