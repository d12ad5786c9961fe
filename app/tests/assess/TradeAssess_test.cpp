// The tradeoff road through the real windows and the main frame's steps: the pair dialog, the
// start, assessment and review windows; drags with their clamps and refusals, typed and
// directly entered levels, ranges, free float, the close box, and reviews that work on a copy.
#include "app/assess/TradeAssess.h"

#include <gtest/gtest.h>

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/QuestionKinds.h"
#include "app/tests/assess/TradeoffFixture.h"
#include "model/core/alter.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/muf.h"
#include "platform/core/CButton.h"
#include "platform/tests/TestSupport.h"

namespace {

using tradetest::TradeoffFixture;

class TradeoffRoad : public TradeoffFixture {
protected:
    // The pair dialog's script: Assess the first pair (after a look at the lists).
    void AssessFirstPair(std::vector<std::u16string>* second = nullptr) {
        user.RunDialog(IDD_TRADEOFF_PAIRS, [second](CDialog& d) {
            if (second) *second = Lines(d, IDC_TRADEOFF_SECOND);
            d.ClickButton(IDC_TRADEOFF_ASSESS);
        });
    }
    // From the pair dialog to the assessment window with "A" preferred.
    TradeAssess& AssessWithAPreferred() {
        AssessFirstPair();
        StartTradeoffs();
        TradeBegin& begin = Window<TradeBegin>();
        PressButton(begin, 1001);
        return Window<TradeAssess>();
    }
    // 40 typed into B2's box, then Equal: given the focus and pressed at once (a click), or
    // pressed once the focus rests on it (Tab, then Space).
    void TypeThenEqual(bool pressedLater) {
        Begin();
        TradeAssess& w = AssessWithAPreferred();
        QZEdit* edit = w.FindEditById(3004);
        ASSERT_NE(edit, nullptr);
        edit->SetFocus();
        platform::PumpMessages();
        platform::testing::TypeOver(*edit, u"40");
        CButton* equal = nullptr;
        for (auto& b : w.buttons)
            if (b->GetDlgCtrlID() == ID_TRADEOFF_EQUAL) equal = b.get();
        ASSERT_NE(equal, nullptr);
        equal->SetFocus();
        if (pressedLater) platform::PumpMessages();
        equal->Click();
        platform::PumpMessages();
        ASSERT_NE(theHeldTradeoff, nullptr);
        EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 40);
        TradeReview& review = Window<TradeReview>();
        EXPECT_TRUE(Painted(u" Weight = 0.6:1")) << "the ratio follows the level typed";
        user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDOK); });
        PressButton(review, 108);
        ASSERT_EQ(Muf()->trades.GetItemsInContainer(), 1);
        EXPECT_DOUBLE_EQ(Muf()->trades.tr(0)->levB2, 40);
    }
    int dialogRuns = 0;
};

TEST_F(TradeoffRoad, NewTradeoffFromPairToStoredWeights) {
    Begin();
    std::vector<std::u16string> second;
    AssessFirstPair(&second);
    StartTradeoffs();
    EXPECT_EQ(second, std::vector<std::u16string>{M(1)->longname()});
    TradeBegin& begin = Window<TradeBegin>();
    EXPECT_TRUE(Painted(u"Preferred?"));
    PressButton(begin, 1001);
    TradeAssess& w = Window<TradeAssess>();
    EXPECT_EQ(w.title, u"Assess Tradeoff: m1 vs. m2");
    EXPECT_NE(w.FindEditById(3004), nullptr);
    for (int id : {3001, 3002, 3003})
        EXPECT_EQ(w.FindEditById(id), nullptr) << id;
    EXPECT_TRUE(Painted(u"Please Improve B until it is equally preferred to A"));
    // B starts at (m1 100, m2 0): the bottom right corner.
    EXPECT_EQ(w.pointBX, w.x0 + 250);
    EXPECT_EQ(w.pointBY, 350);
    DragPoint(w.pointBX, 350, w.pointBX, 225);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 50);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB1, 100) << "the drag keeps to B2's axis";
    EXPECT_EQ(w.FindEditById(3004)->GetWindowText(), u"50");
    PressButton(w, ID_TRADEOFF_EQUAL);
    TradeReview& review = Window<TradeReview>();
    EXPECT_TRUE(Painted(std::u16string(M(0)->longname()) + u" Weight:"));
    EXPECT_TRUE(Painted(u" Weight = 0.5:1"));
    bool sawDone = false;
    user.RunDialog(IDD_TRADEOFF_PAIRS, [&](CDialog& d) {
        EXPECT_EQ(Lines(d, IDC_TRADEOFF_FIRST),
                  std::vector<std::u16string>{u"No new tradeoffs needed"});
        EXPECT_EQ(Lines(d, IDC_TRADEOFF_PREVIOUS), std::vector<std::u16string>{u"m1 vs. m2"});
        sawDone = true;
        d.ClickButton(IDOK);
    });
    PressButton(review, 108);
    EXPECT_TRUE(sawDone);
    ASSERT_EQ(Muf()->trades.GetItemsInContainer(), 1);
    EXPECT_NEAR(Muf()->weightof(M(0)), 1.0 / 3, 1e-9);
    EXPECT_NEAR(Muf()->weightof(M(1)), 2.0 / 3, 1e-9);
    EXPECT_EQ(Muf()->status, 2);
    EXPECT_NE(std::find(Hints().begin(), Hints().end(), 2), Hints().end());
    EXPECT_FALSE(theAnalysis->assessing) << "Done ends the assessment";
    EXPECT_EQ(theHeldTradeoff, nullptr);
}

// Drags that would leave the box stop at its edge; Escape ends a drag without effect.
TEST_F(TradeoffRoad, DragsClampToTheBoxAndEscapeCancels) {
    Begin();
    TradeAssess& w = AssessWithAPreferred();
    DragPoint(w.pointBX, 350, w.pointBX, 20);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 100) << "above the box: the range end";
    EXPECT_EQ(w.pointBY, 100);
    DragPoint(w.pointBX, 100, w.pointBX, 600);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 0) << "below the box: the other end";
    DragPoint(w.pointBX, 350, w.pointBX, 300);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 20);
    Press(ClientOf(w.pointBX, w.pointBY));
    MoveTo(ClientOf(w.pointBX, 150));
    Key(VK_ESCAPE);
    Release(ClientOf(w.pointBX, 150));
    platform::PumpMessages();
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 20);
    EXPECT_EQ(w.pointBY, 300);
    user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDOK); });
    PressButton(w, ID_TRADEOFF_CANCEL);
}

// With A at (50, 50), B may not become better on both members, by drag or by typing.
TEST_F(TradeoffRoad, BPastARefusedByDragAndByTyping) {
    Begin();
    TradeAssess& w = AssessWithAPreferred();
    PressButton(w, ID_TRADEOFF_FREE_FLOAT);
    DragPoint(w.pointAX, w.pointAY, w.x0 + 125, 225);
    ASSERT_DOUBLE_EQ(theHeldTradeoff->levA1, 50);
    ASSERT_DOUBLE_EQ(theHeldTradeoff->levA2, 50);
    user.ExpectMessageBox(u"Inconsistant tradeoff level", IDOK);
    DragPoint(w.pointBX, 350, w.pointBX, 200);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 0) << "B returns";
    EXPECT_EQ(w.pointBY, 350);
    user.ExpectMessageBox(u"Inconsistant tradeoff level", IDOK);
    QZEdit* edit = w.FindEditById(3004);
    platform::testing::TypeOver(*edit, u"60");
    edit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    platform::PumpMessages();
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 0);
    EXPECT_EQ(w.FindEditById(3004)->GetWindowText(), u"0");
    user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDOK); });
    PressButton(w, ID_TRADEOFF_CANCEL);
}

TEST_F(TradeoffRoad, TypedLevelsClampAndKeepOnBadText) {
    Begin();
    TradeAssess& w = AssessWithAPreferred();
    auto type = [&](const char16_t* text) {
        QZEdit* edit = w.FindEditById(3004);
        ASSERT_NE(edit, nullptr);
        platform::testing::TypeOver(*edit, text);
        edit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        platform::PumpMessages();
    };
    type(u"40");
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 40);
    EXPECT_EQ(w.FindEditById(3004)->GetWindowText(), u"40");
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    type(u"abc");
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 40);
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    type(u"inf");
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 40);
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    type(u""); // nothing typed is no level of 0
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 40);
    EXPECT_EQ(w.FindEditById(3004)->GetWindowText(), u"40");
    type(u"-30");
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 0) << "clamped to the axis";
    type(u"250");
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 100);
    user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDOK); });
    PressButton(w, ID_TRADEOFF_CANCEL);
}

// A level typed into B's box is the level answered when the user then presses Equal: clicked
// (the button takes the focus and its command takes the box first), or reached by Tab and
// pressed with Space. It used to be dropped, B and the ratio staying as they were.
TEST_F(TradeoffRoad, ALevelTypedThenEqualClickedIsTheLevelAnswered) {
    TypeThenEqual(false);
}

TEST_F(TradeoffRoad, ALevelTypedThenTabAndSpaceOnEqualIsTheLevelAnswered) {
    TypeThenEqual(true);
}

// A level refused when Equal takes it (not a number) stops Equal: the user sees why and the
// level kept, and answers again.
TEST_F(TradeoffRoad, ARefusedLevelStopsEqual) {
    Begin();
    TradeAssess& w = AssessWithAPreferred();
    QZEdit* edit = w.FindEditById(3004);
    edit->SetFocus();
    platform::PumpMessages();
    platform::testing::TypeOver(*edit, u"4o");
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    for (auto& b : w.buttons)
        if (b->GetDlgCtrlID() == ID_TRADEOFF_EQUAL) {
            b->SetFocus();
            b->Click();
            break;
        }
    platform::PumpMessages();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(&Window<TradeAssess>(), &w) << "the assessment goes on";
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 0);
    EXPECT_EQ(w.FindEditById(3004)->GetWindowText(), u"0");
    user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDOK); });
    PressButton(w, ID_TRADEOFF_CANCEL);
}

TEST_F(TradeoffRoad, FreeFloatShowsOneSetOfEditsAndMovesBothWays) {
    Begin();
    TradeAssess& w = AssessWithAPreferred();
    PressButton(w, ID_TRADEOFF_FREE_FLOAT);
    // The second time from the window's own menu.
    user.ChooseFromMenu(ID_TRADEOFF_FREE_FLOAT, [](const CMenu& menu) {
        EXPECT_GE(menu.GetMenuItemCount(), 7);
    });
    RightClick(ClientOf(w.x0 + 100, 200));
    EXPECT_EQ(w.edits.size(), 4u);
    EXPECT_TRUE(w.movableA && w.movableB);
    DragPoint(w.pointBX, w.pointBY, w.x0 + 200, 300);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB1, 80);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 20);
    user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDOK); });
    PressButton(w, ID_TRADEOFF_CANCEL);
}

// Direct entry, Revise Range and ranges from alternatives go through dialog 342 or refuse.
TEST_F(TradeoffRoad, DirectEntryRangesAndAlternatives) {
    Begin();
    TradeAssess& w = AssessWithAPreferred();
    auto enter = [&](std::vector<const char16_t*> values) {
        user.RunDialog(IDD_TRADEOFF_RANGE, [values](CDialog& d) {
            for (std::size_t i = 0; i < values.size(); ++i)
                platform::testing::TypeOver(*d.GetDlgItem(IDC_RANGE_LEVELS[i]), values[i]);
            d.ClickButton(IDC_RANGE_OK);
        });
    };
    enter({u"10", u"10", u"0", u"100"});
    user.ExpectMessageBox(u"Invalid range for tradeoffs", IDOK);
    PressButton(w, ID_TRADEOFF_REVISE_RANGE);
    EXPECT_DOUBLE_EQ(w.range->levA1, 0) << "a refused range changes nothing";
    enter({u"20", u"60", u"0", u"100"});
    PressButton(w, ID_TRADEOFF_REVISE_RANGE);
    EXPECT_DOUBLE_EQ(w.range->levA1, 20);
    EXPECT_DOUBLE_EQ(w.range->levB1, 60);
    // An emptied level keeps its value, with the data-entry message; the others are taken.
    enter({u"", u"70", u"0", u"100"});
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    PressButton(w, ID_TRADEOFF_REVISE_RANGE);
    EXPECT_DOUBLE_EQ(w.range->levA1, 20);
    EXPECT_DOUBLE_EQ(w.range->levB1, 70);
    enter({u"20", u"60", u"0", u"100"});
    PressButton(w, ID_TRADEOFF_REVISE_RANGE);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levA1, 20) << "A starts at the worse end";
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB1, 60);

    user.ExpectMessageBox(u"No alternatives to set the range from", IDOK);
    PressButton(w, ID_TRADEOFF_USE_ALTERNATIVES);
    alter* x = shelltest::AddAlternative(*theAnalysis, u"X");
    x->setlev(M(0), 90);
    x->setlev(M(1), 90);
    alter* y = shelltest::AddAlternative(*theAnalysis, u"Y");
    y->setlev(M(0), 10);
    y->setlev(M(1), 10);
    user.ExpectMessageBox(u"Computed ranges can't be used for tradeoff assessment", IDOK);
    PressButton(w, ID_TRADEOFF_USE_ALTERNATIVES);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levA1, 20) << "one alternative best on both";

    enter({u"10", u"5", u"10", u"5"});
    user.ExpectMessageBox(u"Inconsistent tradeoff entered", IDOK);
    PressButton(w, ID_TRADEOFF_DIRECT);
    enter({u"5", u"10", u"3", u"1"});
    PressButton(w, ID_TRADEOFF_DIRECT);
    TradeReview& review = Window<TradeReview>();
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levA1, 5);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB1, 10);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levA2, 3);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 1);
    user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDOK); });
    PressButton(review, ID_TRADEOFF_CANCEL);
    EXPECT_EQ(Muf()->trades.GetItemsInContainer(), 0);
}

// The close box answers as Cancel: the new tradeoff goes and the pair dialog comes back.
TEST_F(TradeoffRoad, CloseBoxIsCancel) {
    Begin();
    TradeAssess& w = AssessWithAPreferred();
    bool reopened = false;
    user.RunDialog(IDD_TRADEOFF_PAIRS, [&](CDialog& d) {
        reopened = true;
        d.ClickButton(IDOK);
    });
    w.GetParentFrame()->SendMessage(WM_CLOSE);
    platform::PumpMessages();
    EXPECT_TRUE(reopened);
    EXPECT_EQ(theHeldTradeoff, nullptr);
    EXPECT_EQ(Muf()->trades.GetItemsInContainer(), 0);
}

// A review redone and cancelled leaves the stored tradeoff as it was; redone and kept, the
// stored one takes the new levels and the weights follow; Delete removes it, and the weights
// follow and the analysis is changed at once, as when one is kept.
TEST_F(TradeoffRoad, ReviewsWorkOnACopy) {
    Begin();
    trade* stored = Tradeoff(0, 1, 0, 100, 100, 0, true);
    auto review = [&] {
        user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDC_TRADEOFF_REVIEW); });
        StartTradeoffs();
        return &Window<TradeReview>();
    };
    auto redo = [&](TradeReview& r) {
        PressButton(r, 279);
        TradeBegin& begin = Window<TradeBegin>();
        PressButton(begin, 1001);
        return &Window<TradeAssess>();
    };
    TradeAssess* w = redo(*review());
    EXPECT_NE(theHeldTradeoff, stored);
    DragPoint(w->pointBX, 350, w->pointBX, 225);
    user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDOK); });
    PressButton(*w, ID_TRADEOFF_CANCEL);
    EXPECT_DOUBLE_EQ(stored->levB2, 0) << "Cancel keeps the stored levels";

    w = redo(*review());
    DragPoint(w->pointBX, 350, w->pointBX, 225);
    PressButton(*w, ID_TRADEOFF_EQUAL);
    TradeReview& kept = Window<TradeReview>();
    user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDOK); });
    PressButton(kept, 108);
    ASSERT_EQ(Muf()->trades.GetItemsInContainer(), 1);
    EXPECT_EQ(Muf()->trades.tr(0), stored);
    EXPECT_DOUBLE_EQ(stored->levB2, 50);
    EXPECT_NEAR(Muf()->weightof(M(0)), 1.0 / 3, 1e-9);

    TradeReview* r = review();
    theCurrentDoc->SetModifiedFlag(false);
    user.ExpectMessageBox(u"Delete this tradeoff?", IDYES);
    user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDOK); });
    PressButton(*r, 109);
    EXPECT_EQ(Muf()->trades.GetItemsInContainer(), 0);
    EXPECT_EQ(theHeldTradeoff, nullptr);
    EXPECT_TRUE(theCurrentDoc->IsModified()) << "the deletion is a change to save";
    EXPECT_FALSE(theAnalysis->wtsstale) << "the weights follow the deletion at once";
}

// The start window's Equal keeps the starting levels; Revise acts as A; a tradeoff with
// A1 = B1 gives its second member all the weight.
TEST_F(TradeoffRoad, StartWindowChoicesAndZeroWeightText) {
    Begin();
    AssessFirstPair();
    StartTradeoffs();
    TradeBegin& begin = Window<TradeBegin>();
    PressButton(begin, 1005);
    TradeAssess& w = Window<TradeAssess>();
    EXPECT_EQ(w.choice, 1001);
    EXPECT_NE(w.FindEditById(3004), nullptr);
    user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDOK); });
    PressButton(w, ID_TRADEOFF_CANCEL);

    std::unique_ptr<trade> flat(Tradeoff(0, 1, 50, 100, 50, 0, false));
    EXPECT_EQ(TradeReview::RatioText(flat.get()),
              std::u16string(M(1)->longname()) + u" will have 0 Weight");
    EXPECT_EQ(TradeReview::RepresentativeText(flat.get()), u"");
}

} // namespace

namespace {

// A narrow stand-in for the group question: it asks nothing and closes with a set answer.
class StandInQuestion : public GroupQuestion {
public:
    StandInQuestion(CView* owner, int code, double plain, grpnum* answers)
        : owner_(owner), code_(code), plain_(plain), answers_(answers) {}
    ~StandInQuestion() override { delete answers_; }
    bool Ask() override { return false; }
    int Close() override { return code_; }
    void SetWindow(CView*) override {}
    CView* Owner() const override { return owner_; }
    double PlainAnswer() const override { return plain_; }
    number* AnswerNumber() override { return answers_; }

private:
    CView* owner_;
    int code_;
    double plain_;
    grpnum* answers_;
};

TEST_F(TradeoffRoad, GroupAnswersSetTheFocusedLevel) {
    Begin();
    int code = 112;
    QuestionRequest asked;
    RegisterQuestionFactory([&](const QuestionRequest& r) {
        asked = r;
        grpnum* answers = code == 112 ? nullptr : makegrpnum(30, 0, theAnalysis);
        return std::make_unique<StandInQuestion>(r.owner, code, 40, answers);
    });
    TradeAssess& w = AssessWithAPreferred();
    Set()->grpkind = 2; // the commands are a group set's
    EXPECT_FALSE(Enabled(ID_END_GROUP)) << "the window has asked no question to end";
    PressButton(w, ID_BEGIN_GROUP);
    EXPECT_EQ(asked.kind, qkind::tradeB2);
    EXPECT_EQ(asked.tradeoff, theHeldTradeoff);
    PressButton(w, ID_END_GROUP);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 40) << "one plain value";
    EXPECT_FALSE(theHeldTradeoff->isgrp());

    code = 113;
    PressButton(w, ID_BEGIN_GROUP);
    PressButton(w, ID_END_GROUP);
    ASSERT_TRUE(theHeldTradeoff->isgrp()) << "the answers of several respondents";
    EXPECT_EQ(w.tradeoff, theHeldTradeoff);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 30);
    EXPECT_EQ(w.FindEditById(3004)->GetWindowText(), u"30 (G)");
    user.ExpectMessageBox(u"Can't adjust group tradeoff here", IDOK);
    w.FindEditById(3004)->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    platform::PumpMessages();

    // Asking about another level replaces the group tradeoff only when the user agrees, and
    // then keeps its levels in a plain one.
    w.focusedLevel = 3003;
    user.ExpectMessageBox(u"Replace group tradeoff?", IDNO);
    PressButton(w, ID_BEGIN_GROUP);
    EXPECT_TRUE(theHeldTradeoff->isgrp());
    user.ExpectMessageBox(u"Replace group tradeoff?", IDYES);
    PressButton(w, ID_BEGIN_GROUP);
    EXPECT_FALSE(theHeldTradeoff->isgrp());
    EXPECT_EQ(w.tradeoff, theHeldTradeoff);
    EXPECT_DOUBLE_EQ(theHeldTradeoff->levB2, 30);
    theMainFrame->groupQuestion.reset();
    RegisterQuestionFactory(nullptr);
    Set()->grpkind = 0;
    user.RunDialog(IDD_TRADEOFF_PAIRS, [](CDialog& d) { d.ClickButton(IDOK); });
    PressButton(w, ID_TRADEOFF_CANCEL);
    EXPECT_EQ(theHeldTradeoff, nullptr);
}

} // namespace
