// The group question from Begin to End Group Assessment: answers recorded per respondent, the
// question and results dialogs, and the group question window's scale and bars, with direct
// entry and a scripted user.
#include "app/group/question.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <filesystem>

#include "app/assess/AHPSpread.h"
#include "app/assess/MUFSheet.h"
#include "app/group/GroupDevices.h"
#include "app/group/QDlg.h"
#include "app/group/QWin.h"
#include "app/group/StationFiles.h"
#include "app/group/networkentry.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/group/GroupTestSupport.h"
#include "app/tests/views/ViewHarness.h"
#include "app/views/QZSpread.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/dllfile.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/prefs/ahparray.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/muf.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/WinConst.h"
#include "platform/tests/TestSupport.h"

namespace {

class GroupQuestion : public viewtest::ViewHarness {
protected:
    void SetUp() override {
        Start();
        analysis& a = *theAnalysis;
        price = a.m(0);
        price->setname(u"Price");
        quality = shelltest::AddMeasure(a, u"Quality");
        while (a.numalts() < 2)
            shelltest::AddAlternative(a, u"Other");
        auto* g = new namedgroup(a.numtradesets(), &a);
        for (const char16_t* n : {u"Ann", u"Bob", u"Cy", u"Di"})
            g->respnames.add(n);
        a.addtradeset(g);
        a.setcurtset(a.numtradesets() - 1);
        delete a.grpsettings;
        a.grpsettings = MakeMethodDevice(3); // direct entry
    }

    // The question made current and its window opened as Start does it.
    QWin& OpenWindow(std::unique_ptr<question> q) {
        asked = q.get();
        theMainFrame->groupQuestion = std::move(q);
        theMainFrame->SendMessage(WM_COMMAND, ID_GROUP_QUESTION);
        platform::PumpMessages();
        QWin* w = QWin::OpenWindow();
        if (!w) throw std::runtime_error("no group question window opened");
        return *w;
    }
    // The facilitator types into member r's box and presses Tab.
    void Type(QWin& w, int r, const char16_t* text) {
        WtEdit* box = w.EditAt(r);
        ASSERT_NE(box, nullptr) << "no box for member " << r;
        platform::testing::TypeOver(*box, text);
        box->SendMessage(WM_KEYDOWN, VK_TAB, 0);
        platform::PumpMessages();
    }
    // The bars: (x of the centre, height, colour number) from left to right.
    struct Bar {
        int x, height;
        bool operator==(const Bar&) const = default;
    };
    static std::vector<Bar> Bars(QWin& w, bool withBenchmark = false) {
        std::vector<Bar> out;
        for (int i = 0; i < w.overlay->Count(); ++i) {
            pxg::TGraphic* g = w.overlay->At(i);
            const int top = std::min(g->Top(), g->Bottom()), bottom = std::max(g->Top(), g->Bottom());
            if (!withBenchmark && top == w.scaleY) continue;
            out.push_back({(g->Left() + g->Right()) / 2, bottom - top});
        }
        std::sort(out.begin(), out.end(), [](Bar a, Bar b) { return a.x < b.x; });
        return out;
    }
    double Slot(int s) { return asked->responses->getv(s); }

    measure* price = nullptr;
    measure* quality = nullptr;
    question* asked = nullptr;
};

std::unique_ptr<question> Pairwise(measure* a, measure* b) {
    return std::make_unique<question>(nullptr, nullptr, qkind::pairwise, a, b, nullptr, -1);
}

TEST_F(GroupQuestion, RecordsPerRespondentAndScaling) {
    auto q = Pairwise(price, quality);
    EXPECT_EQ(q->text, u"How does Price compare to Quality?");
    EXPECT_EQ(q->responses->aggmethod, 1);
    q->record(4, 0, false, false);
    EXPECT_DOUBLE_EQ(q->responses->getv(2), 0.25);
    q->record(4, 0, true, true);
    EXPECT_FALSE(q->responses->getass(2));
    EXPECT_EQ(q->responses->getv(2), 0);

    // Keypads of a base station send whole numbers: a scaling constant is typed in hundredths.
    auto scalingQuestion = [&] {
        return std::make_unique<question>(nullptr, nullptr, qkind::scaling, price, nullptr,
                                          nullptr, -1);
    };
    EXPECT_EQ(scalingQuestion()->scaling, 1);
    delete theAnalysis->grpsettings;
    theAnalysis->grpsettings = MakeMethodDevice(0);
    auto s = scalingQuestion();
    EXPECT_EQ(s->scaling, 100);
    s->record(75, 1, true, false);
    EXPECT_DOUBLE_EQ(s->responses->getv(3), 0.75);
}

TEST_F(GroupQuestion, TextsAndBoundsOfTheKinds) {
    alter* x = theAnalysis->a(0);
    x->setname(u"Sedan");
    price->rangelow = 10;
    price->rangehigh = 30;
    question level(nullptr, x->getlevel(price));
    EXPECT_EQ(level.text, u"What is the Price Level for the Sedan Alternative?");
    EXPECT_EQ(level.lowbound, 10);
    EXPECT_EQ(level.highbound, 30);
    question swing(nullptr, nullptr, qkind::swing, price, nullptr, nullptr, -1);
    EXPECT_EQ(swing.text, u"What is the swing weight for the Price Measure?");
    EXPECT_EQ(swing.highbound, 100);
    // Long names are cut to what the name buffers hold.
    quality->setname(std::u16string(300, u'q').c_str());
    auto p = Pairwise(price, quality);
    EXPECT_EQ(p->name2.size(), 255u);
    // A stored question text wins over the default.
    grpnum stored(5, 0, theAnalysis);
    stored.setquestion(u"Asked before?");
    question again(nullptr, &stored, qkind::swing, price, nullptr, nullptr, -1);
    EXPECT_EQ(again.text, u"Asked before?");
}

TEST_F(GroupQuestion, QuestionDialogKeepsABenchmarkOnlyInRange) {
    question q(nullptr, nullptr, qkind::scaling, price, nullptr, nullptr, -1);
    q.scaling = 10;
    user.RunDialog(kQDlgTemplate, [](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(111)->IsWindowEnabled());
        platform::testing::TypeOver(*d.GetDlgItem(101), u"50");
        platform::testing::TypeOver(*d.GetDlgItem(107), u"New wording?");
        d.ClickButton(IDOK);
    });
    EXPECT_TRUE(q.ask());
    EXPECT_EQ(q.scaling, 1);
    EXPECT_FALSE(q.responses->hasbench);
    EXPECT_EQ(q.responses->benchmark, -1.0);
    EXPECT_EQ(q.text, u"New wording?");
    EXPECT_EQ(q.responses->question, u"New wording?");
    // A benchmark that is no number is refused with the data-entry message: the box shows
    // the benchmark kept (none) and the dialog waits; a number then goes through.
    user.RunDialog(kQDlgTemplate, [](CDialog& d) {
        for (const char16_t* typed : {u"inf", u"0.2x"}) {
            platform::testing::TypeOver(*d.GetDlgItem(101), typed);
            platform::testing::TypeOver(*d.GetDlgItem(107), u"Unseen wording?");
            d.ClickButton(IDOK);
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(d.GetDlgItemText(101), u"");
        }
        platform::testing::TypeOver(*d.GetDlgItem(107), u"New wording?");
        platform::testing::TypeOver(*d.GetDlgItem(101), u"0.25");
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    EXPECT_TRUE(q.ask());
    EXPECT_TRUE(q.responses->hasbench);
    EXPECT_EQ(q.responses->benchmark, 0.25);
    EXPECT_EQ(q.text, u"New wording?");
    // Refused again, the box shows the benchmark kept; emptied, it asks for no benchmark.
    user.RunDialog(kQDlgTemplate, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(101), u"0.25");
        platform::testing::TypeOver(*d.GetDlgItem(101), u"none");
        d.ClickButton(IDOK);
        EXPECT_EQ(d.GetDlgItemText(101), u"0.25");
        platform::testing::TypeOver(*d.GetDlgItem(101), u"");
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    EXPECT_TRUE(q.ask());
    EXPECT_FALSE(q.responses->hasbench);
    EXPECT_EQ(q.responses->benchmark, -1.0);
}

TEST_F(GroupQuestion, ResultsDialogSumsUpAndProposes) {
    auto q = Pairwise(price, quality);
    for (int r : {0, 1, 2}) q->record(2 << r, r, true, false);
    user.RunDialog(kQEndDlgTemplate, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(120), u"3");
        EXPECT_EQ(d.GetDlgItemText(123), u"4");
        EXPECT_EQ(d.GetDlgItemText(124), base::format(u"%g", std::sqrt(28.0 / 3)));
        EXPECT_EQ(d.GetDlgItemText(113), u"Geometric Mean");
        EXPECT_EQ(d.GetDlgItemText(111), u"4");
        // Favours the second element: tested as 4.
        platform::testing::TypeOver(*d.GetDlgItem(111), u"0.25");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(q->close(), IDOK);
    EXPECT_EQ(q->responses->getv(0), 0.25);
    EXPECT_NEAR(q->responses->getv(1), 4, 1e-12);
    EXPECT_TRUE(q->responses->wasread);

    // A new answer changes the aggregate: No keeps proposing the stored consensus.
    q->record(16, 3, true, false);
    user.ExpectMessageBox(u"Average has changed.  Change consensus?", IDNO)
        .RunDialog(kQEndDlgTemplate, [](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(111), u"0.25");
            platform::testing::TypeOver(*d.GetDlgItem(111), u"12");
            d.ClickButton(IDOK);
        })
        .ExpectMessageBox(u"Consensus value out of range.  Will use aggregated value.", IDOK);
    EXPECT_EQ(q->close(), IDOK);
    EXPECT_NEAR(q->responses->getv(0), std::pow(2 * 4 * 8 * 16, 0.25), 1e-12);

    // Delete asks first; No keeps the dialog open.
    user.ExpectMessageBox(u"Average has changed.  Change consensus?", IDYES)
        .RunDialog(kQEndDlgTemplate, [](CDialog& d) {
            d.ClickButton(QEndDlg::kDelete);
            d.ClickButton(QEndDlg::kDelete);
        })
        .ExpectMessageBox(u"Replace group assessment with consensus?", IDNO)
        .ExpectMessageBox(u"Replace group assessment with consensus?", IDYES);
    q->record(2, 3, true, false);
    EXPECT_EQ(q->close(), QEndDlg::kDelete);
}

// OK on a consensus box that is empty or holds no number is refused with the data-entry
// message: the box shows the proposal again, the dialog stays open and nothing is stored, so
// a weight never becomes 0 for nothing typed. A number then goes through.
TEST_F(GroupQuestion, ResultsDialogRefusesAConsensusThatIsNoNumber) {
    auto q =
        std::make_unique<question>(nullptr, nullptr, qkind::scaling, price, nullptr, nullptr, -1);
    for (int r : {0, 1})
        q->record(r == 0 ? 0.25 : 0.35, r, true, false);
    question* asked = q.get();
    const char16_t* refused[] = {u"", u" ", u"abc", u"0.3x", u"nan"};
    user.RunDialog(kQEndDlgTemplate, [&](CDialog& d) {
        for (const char16_t* typed : refused) {
            platform::testing::TypeOver(*d.GetDlgItem(111), typed);
            d.ClickButton(IDOK);
            EXPECT_FALSE(d.IsEnded()) << base::toUtf8(typed);
            EXPECT_EQ(d.GetDlgItemText(111), u"0.3") << "the proposal is shown again";
            EXPECT_FALSE(asked->responses->wasread) << "nothing is stored";
            EXPECT_FALSE(asked->responses->getass(grpnum::consensus));
        }
        platform::testing::TypeOver(*d.GetDlgItem(111), u"0.4");
        d.ClickButton(IDOK);
    });
    for (std::size_t i = 0; i < std::size(refused); ++i)
        user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK, u"Error");
    EXPECT_EQ(q->close(), IDOK);
    EXPECT_EQ(q->responses->getv(grpnum::consensus), 0.4);
    EXPECT_TRUE(q->responses->wasread);
    // A 0 typed is a 0 stored.
    user.RunDialog(kQEndDlgTemplate, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(111), u"0.4");
        platform::testing::TypeOver(*d.GetDlgItem(111), u"0");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(q->close(), IDOK);
    EXPECT_EQ(q->responses->getv(grpnum::consensus), 0.0);
    EXPECT_TRUE(user.Done());
}

// A member's box emptied, or holding no number, records nothing: the data-entry message, and
// the box shows the member's answer, or "none", again.
TEST_F(GroupQuestion, AnswerBoxesRecordNothingForNoNumber) {
    auto q =
        std::make_unique<question>(nullptr, nullptr, qkind::scaling, price, nullptr, nullptr, -1);
    QWin& w = OpenWindow(std::move(q));
    Type(w, 0, u"0.4");
    ASSERT_TRUE(asked->responses->getass(2));
    struct Case {
        int member;
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {{0, u"", u"0.4"},
                 {0, u"abc", u"0.4"},
                 {1, u"", u"none"},
                 {1, u" ", u"none"},
                 {1, u"0.5 x", u"none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(base::toUtf8(c.typed));
        user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK, u"Error");
        Type(w, c.member, c.typed);
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(w.EditAt(c.member)->GetWindowText(), c.shown);
        EXPECT_EQ(Slot(2), 0.4);
        EXPECT_FALSE(asked->responses->getass(3)) << "no answer recorded for nothing typed";
        EXPECT_EQ(asked->responses->numresp(), 1);
    }
    Type(w, 1, u"0");
    EXPECT_TRUE(asked->responses->getass(3));
    EXPECT_EQ(Slot(3), 0.0);
}

TEST_F(GroupQuestion, WindowDrawsBarsForTypedAnswers) {
    auto q = std::make_unique<question>(nullptr, nullptr, qkind::swing, price, nullptr, nullptr, -1);
    q->highbound = 10;
    q->scaling = 10;
    QWin& w = OpenWindow(std::move(q));
    ASSERT_EQ(w.EditCount(), 4);
    Type(w, 0, u"40");
    Type(w, 1, u"40");
    Type(w, 2, u"70");
    EXPECT_EQ(Bars(w), (std::vector<Bar>{{100 + 240, 100}, {100 + 420, 50}}));
    EXPECT_EQ(Slot(4), 7);
    Type(w, 3, u"55");
    EXPECT_DOUBLE_EQ(Slot(5), 5.5);
    Type(w, 3, u"150"); // 15 is out of range: the box shows its stored number again
    EXPECT_DOUBLE_EQ(Slot(5), 5.5);
    Type(w, 1, u"none");
    EXPECT_FALSE(asked->responses->getass(3));
    EXPECT_EQ(Bars(w).size(), 3u);
    EXPECT_EQ(std::u16string(w.responsesLabel->GetText()), u"Responses = 3");
    // Begin Group Assessment waits until the window is closed.
    EXPECT_FALSE(Enabled(ID_BEGIN_GROUP));
    EXPECT_EQ(MakeGroupQuestion(QuestionRequest{}), nullptr);
}

TEST_F(GroupQuestion, PairwiseAnswersSitOnTheirElementsSide) {
    QWin& w = OpenWindow(Pairwise(price, quality));
    const int centre = w.scaleLeft + 300;
    Type(w, 0, u"25");
    Type(w, 1, u"15");
    Type(w, 2, u"35");
    EXPECT_EQ(Bars(w), (std::vector<Bar>{{centre - 150, 100}, {centre + 150, 100}}));
    EXPECT_DOUBLE_EQ(Slot(2), 0.2);
    EXPECT_FALSE(asked->responses->getass(4));
}

// The main frame's toolbar fits the question window: its button ends the group assessment.
TEST_F(GroupQuestion, TheToolbarOffersToEndTheGroupAssessment) {
    OpenWindow(Pairwise(price, quality));
    const std::vector<int> buttons = theMainFrame->m_wndToolBar.VisibleCommands();
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), ID_END_GROUP), buttons.end());
    EXPECT_EQ(std::find(buttons.begin(), buttons.end(), ID_SORT), buttons.end());
}

TEST_F(GroupQuestion, ClosingTheWindowHandsTheQuestionBack) {
    QWin& w = OpenWindow(Pairwise(price, quality));
    Type(w, 0, u"13");
    // The asking view is gone (none here): closing posts nothing and the question stays.
    w.GetParentFrame()->SendMessage(WM_CLOSE);
    platform::PumpMessages();
    EXPECT_EQ(QWin::OpenWindow(), nullptr);
    EXPECT_EQ(asked->Window(), nullptr);
    EXPECT_TRUE(asked->responses->getass(2));
    EXPECT_NE(MakeGroupQuestion([&] {
                  QuestionRequest r;
                  r.kind = qkind::swing;
                  r.first = price;
                  return r;
              }()),
              nullptr);
}

TEST_F(GroupQuestion, DataMatrixCellTakesTheConsensus) {
    alter* x = theAnalysis->a(0);
    x->setlev(price, 3);
    price->rangehigh = 10;
    auto& matrix = Open<QZSpread>(IDR_DATA_MATRIX);
    Resize(900, 400);
    const int col = 0, row = matrix.FindObjectRow(x, false);
    matrix.grid.GotoCell(col, row);
    user.RunDialog(kQDlgTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
    ASSERT_TRUE(Command(ID_BEGIN_GROUP));
    QWin* w = QWin::OpenWindow();
    ASSERT_NE(w, nullptr);
    for (int r = 0; r < 4; ++r) Type(*w, r, u"4");
    EXPECT_EQ(Bars(*w).size(), 1u);
    user.RunDialog(kQEndDlgTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
    w->GetParentFrame()->SendMessage(WM_CLOSE);
    platform::PumpMessages();
    EXPECT_TRUE(x->getlevel(price)->isgrp());
    EXPECT_EQ(x->getlevel(price)->cv(), 4);
    auto text = matrix.LevelCellText(col, row);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(u" (G)"), std::u16string::npos) << std::string(text->begin(), text->end());
}

// ---- a second question while one is put to the group ----

// An AHP sheet on the overall goal's two measures (Price, Quality) under the group set, and
// the group question window its Begin Group Assessment opened on that pair.
class SecondQuestion : public GroupQuestion {
protected:
    AHPSpread& OpenAhp() {
        // As the program makes a set current: the windows put back the one made so.
        theAnalysis->setcurtrades(theAnalysis->numtradesets() - 1, true);
        muf* m = theAnalysis->g(0)->muffor(theAnalysis->curtrades());
        if (m->isA() != cid::ahpmuf) ReplaceMufByKind(m, cid::ahpmuf, theAnalysis);
        frame().HideWeightsPane();
        theAnalysis->setcurgoal(0);
        theAnalysis->assessstate = 6;
        frame().ContinueWeightAssessment();
        platform::PumpMessages();
        auto* sheet = dynamic_cast<AHPSpread*>(frame().lastView);
        if (!sheet) throw std::runtime_error("no AHP sheet opened");
        view = sheet;
        frameWnd = sheet->GetParentFrame();
        Resize(1000, 700);
        return *sheet;
    }
    QWin& AskFromSheet(AHPSpread& sheet) {
        sheet.grid.GotoCell(1, 0);
        user.RunDialog(kQDlgTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
        if (!Command(ID_BEGIN_GROUP)) throw std::runtime_error("Begin Group Assessment greyed");
        QWin* w = QWin::OpenWindow();
        if (!w) throw std::runtime_error("no group question window opened");
        asked = dynamic_cast<question*>(frame().groupQuestion.get());
        if (!asked) throw std::runtime_error("no current question");
        return *w;
    }
    void Activate(CView& v) {
        frame().MDIActivate(dynamic_cast<CMDIChildWnd*>(v.GetParentFrame()));
        platform::PumpMessages();
    }
    // The refused Begin, reaching the sheet as a stale command would.
    void BeginAgainDirectly(AHPSpread& sheet) {
        user.ExpectMessageBox(
            u"Another group question is open. Close its window before asking a new one.", IDOK);
        sheet.OnBeginGroupAssessment();
        platform::PumpMessages();
    }
};

TEST_F(SecondQuestion, AnAhpSheetBesideAnOpenQuestionIsGreyedAndTheAnswersStay) {
    AHPSpread& sheet = OpenAhp();
    QWin& w = AskFromSheet(sheet);
    Type(w, 0, u"13");
    Type(w, 1, u"25");
    Activate(sheet);
    EXPECT_FALSE(Enabled(ID_BEGIN_GROUP)) << "greyed while the question window is open";
    EXPECT_FALSE(Command(ID_BEGIN_GROUP));
    BeginAgainDirectly(sheet);
    EXPECT_EQ(frame().groupQuestion.get(), asked) << "the open question stays current";
    EXPECT_EQ(QWin::OpenWindow(), &w);
    EXPECT_DOUBLE_EQ(Slot(2), 3);
    EXPECT_DOUBLE_EQ(Slot(3), 0.2);
    EXPECT_EQ(Bars(w).size(), 2u);
    // Closing the window hands the answers to the sheet, which keeps the group's ratio.
    user.RunDialog(kQEndDlgTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
    w.GetParentFrame()->SendMessage(WM_CLOSE);
    platform::PumpMessages();
    ASSERT_TRUE(user.Done());
    number* kept = sheet.matrix->n(sheet.pairA, sheet.pairB);
    ASSERT_TRUE(kept && kept->isgrp());
    auto* answers = dynamic_cast<grpnum*>(kept);
    ASSERT_NE(answers, nullptr);
    EXPECT_DOUBLE_EQ(answers->getv(2), 3);
    EXPECT_DOUBLE_EQ(answers->getv(3), 0.2);
    // The window is gone: Begin Group Assessment is offered again.
    EXPECT_TRUE(Enabled(ID_BEGIN_GROUP));
}

// The sheet's End Group Assessment, through a real question and its window: greyed before any
// question and while the window puts it to the group, when the toolbar's End Group is the
// window's; the window's closing still hands the answers over (its posted End reaches the
// sheet), and the sheet may then end it again.
TEST_F(SecondQuestion, TheSheetOffersEndGroupAssessmentOnlyForItsQuestionOnceItsWindowCloses) {
    AHPSpread& sheet = OpenAhp();
    EXPECT_FALSE(Enabled(ID_END_GROUP)) << "no question yet";
    QWin& w = AskFromSheet(sheet);
    Type(w, 0, u"13");
    Activate(sheet);
    EXPECT_FALSE(Enabled(ID_END_GROUP)) << "its window is putting it to the group";
    // The toolbar's End Group, greyed for the sheet, is the question window's again.
    const int endButton = frame().m_wndToolBar.CommandToIndex(ID_END_GROUP);
    ASSERT_GE(endButton, 0);
    frame().OnUpdateCmdUIs();
    EXPECT_FALSE(frame().m_wndToolBar.IsButtonEnabled(endButton));
    Activate(w);
    frame().OnUpdateCmdUIs();
    EXPECT_TRUE(frame().m_wndToolBar.IsButtonEnabled(endButton)) << "the question window's End";
    Activate(sheet);
    user.RunDialog(kQEndDlgTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
    w.GetParentFrame()->SendMessage(WM_CLOSE);
    platform::PumpMessages();
    ASSERT_TRUE(user.Done()) << "the results were not shown";
    number* kept = sheet.matrix->n(sheet.pairA, sheet.pairB);
    ASSERT_TRUE(kept && kept->isgrp()) << "the closing window's End did not reach the sheet";
    Activate(sheet);
    EXPECT_TRUE(Enabled(ID_END_GROUP)) << "the sheet's question, answered";
}

// The data matrix, another asking view, refuses the same way while the sheet's question is
// open, and leaves the slot the preference set shows as it was.
TEST_F(SecondQuestion, TheDataMatrixRefusesTooAndKeepsTheShownSlot) {
    AHPSpread& sheet = OpenAhp();
    QWin& w = AskFromSheet(sheet);
    Type(w, 0, u"13");
    tradeset* set = theAnalysis->curtrades();
    set->curmem = 3;
    set->setcurmem(true);
    auto& matrix = Open<QZSpread>(IDR_DATA_MATRIX);
    Resize(900, 400);
    user.ExpectMessageBox(u"Preference assessment active. No changes allowed\nClose the windows "
                          u"\"AHP Matrix for OVERALL Goal\", \"Group question assessment\" to "
                          u"make changes.",
                          IDOK);
    matrix.grid.GotoCell(0, matrix.FindObjectRow(theAnalysis->a(0), false));
    EXPECT_FALSE(Enabled(ID_BEGIN_GROUP));
    user.ExpectMessageBox(
        u"Another group question is open. Close its window before asking a new one.", IDOK);
    CmdArgs args;
    matrix.OnCmdMsg(ID_BEGIN_GROUP, CN_COMMAND, args); // as a stale command would reach it
    platform::PumpMessages();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(frame().groupQuestion.get(), asked);
    EXPECT_DOUBLE_EQ(Slot(2), 3);
    EXPECT_EQ(set->curmem, 3) << "the refused question left the shown slot";
    EXPECT_EQ(QWin::OpenWindow(), &w);
}

// Shared-folder stations answer while the sheet's second Begin is refused and every window
// is rebuilt; the stations' answers and re-entry notices land on the live question and its
// window's labels. A window left without its question lets the device go before its labels
// are freed, so later polls touch nothing (the sanitizers watch).
TEST_F(SecondQuestion, StationPollsAfterARefusedQuestionTouchOnlyLiveLabels) {
    const std::filesystem::path shared = configDir / "shared";
    std::filesystem::create_directories(shared);
    auto* stations = new networkentry();
    stations->folder = base::fromUtf8(shared.string());
    stations->members = 4;
    delete theAnalysis->grpsettings;
    theAnalysis->grpsettings = stations;
    auto* group = static_cast<namedgroup*>(theAnalysis->curtrades());
    group->devmap.Flush();
    for (int r = 0; r < 4; ++r) group->devmap.add(r);
    auto answer = [&](int station, const char16_t* text) {
        const std::u16string path =
            base::fromUtf8((shared / ("qznresp." + std::to_string(station))).string());
        std::FILE* f = _dllfsopen(path.c_str(), u"w+b", SH_DENYRW);
        ASSERT_NE(f, nullptr);
        stationfiles::WriteResponse(f, {text, u""});
        dllfclose(f);
    };
    auto message = [&](int station) {
        const std::u16string path =
            base::fromUtf8((shared / ("qznmsg." + std::to_string(station))).string());
        std::FILE* f = _dllfsopen(path.c_str(), u"rb", SH_DENYRW);
        if (!f) return std::u16string(u"(none)");
        std::optional<std::u16string> text = stationfiles::ReadText(f);
        dllfclose(f);
        return text.value_or(u"(damaged)");
    };
    // The station files handed over written on the courier's worker, and their reports taken.
    auto delivered = [&] {
        EXPECT_TRUE(grouptest::RunPostedUntil([&] { return !stations->Delivering(); }))
            << "the station files were not written";
    };
    auto poll = [&] {
        clock.Advance(stations->pollSecs * 1000);
        platform::PumpMessages();
        EXPECT_TRUE(grouptest::RunPostedUntil([&] { return !stations->Reading(); }))
            << "the round was not read";
        delivered();
    };
    auto hasLabel = [](QWin& w, std::u16string_view text) {
        for (int i = 0; i < w.picture->Count(); ++i)
            if (auto* l = dynamic_cast<pxg::TLabel*>(w.picture->At(i)); l && l->GetText() == text)
                return true;
        return false;
    };

    AHPSpread& sheet = OpenAhp();
    QWin& w = AskFromSheet(sheet);
    delivered(); // the stations told of the question, their old answers cleared
    answer(1, u"13");
    poll();
    EXPECT_DOUBLE_EQ(Slot(2), 3);
    Activate(sheet);
    BeginAgainDirectly(sheet);
    frame().AnalysisChanged(4, nullptr); // every window rebuilds, the question's included
    answer(2, u"27");
    answer(3, u"35"); // out of range: the station is asked again on the window's message line
    poll();
    EXPECT_DOUBLE_EQ(Slot(3), 1.0 / 7);
    EXPECT_FALSE(asked->responses->getass(4));
    EXPECT_TRUE(hasLabel(w, u"Station 3 please reenter."));

    // The window left without a question: its rebuild ends the stations' collection.
    frame().groupQuestion.reset();
    asked = nullptr;
    frame().AnalysisChanged(4, nullptr);
    delivered();
    EXPECT_EQ(message(1), u"NO QUESTION") << "the stations are told the question is over";
    answer(4, u"15");
    answer(3, u"19");
    poll();
    EXPECT_EQ(message(4), u"NO QUESTION") << "nobody reads the answers now";
    EXPECT_EQ(QWin::OpenWindow(), &w);
}

} // namespace
