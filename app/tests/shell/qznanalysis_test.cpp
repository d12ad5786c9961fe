#include "app/shell/qznanalysis.h"

#include <gtest/gtest.h>

#include "model/core/typedarrs.h"
#include "model/prefs/trade.h"
#include "platform/tests/TestSupport.h"

namespace {

class QznAnalysisTest : public platform::testing::Headless {
protected:
    QznAnalysisTest() { a.initqz(true); }
    ~QznAnalysisTest() override {
        if (a.linktrades) {
            a.linktrades->SetOwnsElements(true);
            delete a.linktrades;
            a.linktrades = nullptr;
        }
    }

    void Redundant(int n) {
        a.linktrades = new tradearr;
        a.linktrades->SetOwnsElements(false);
        for (int i = 0; i < n; ++i) {
            auto* t = new trade(&a);
            a.linktrades->Add(t);
        }
    }

    qznanalysis a;
};

} // namespace

TEST_F(QznAnalysisTest, QuestionsAndErrorsBecomeMessageBoxes) {
    EXPECT_TRUE(a.group);
    user.ExpectMessageBox(u"Keep going?", IDNO, u"", MB_YESNOCANCEL);
    EXPECT_EQ(a.message(u"Keep going?"), IDNO);
    user.ExpectMessageBox(u"Can't delete last measure", IDOK, u"Error", MB_OK);
    a.qzerror(u"Can't delete last measure");
    ASSERT_EQ(user.Asked().size(), 2u);
    EXPECT_EQ(user.Asked()[0].type & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(user.Asked()[1].type & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(QznAnalysisTest, NoRedundantTradeoffsNoPick) {
    EXPECT_EQ(a.getdelname(), -1);
    Redundant(0);
    EXPECT_EQ(a.getdelname(), -1);
}

TEST_F(QznAnalysisTest, TheOnlyRedundantTradeoffIsPickedWithoutAsking) {
    Redundant(1);
    a.assessstate = 7;
    EXPECT_EQ(a.getdelname(), 1);
    EXPECT_EQ(a.assessstate, 0);
}

TEST_F(QznAnalysisTest, TheUserPicksOneOfSeveral) {
    Redundant(3);
    user.AnswerMessageBox(IDNO).AnswerMessageBox(IDYES);
    EXPECT_EQ(a.getdelname(), 1);
    EXPECT_EQ(a.assessstate, 1);
    EXPECT_NE(user.Asked()[0].text.find(u"Select a redundant tradeoff to delete."),
              std::u16string::npos);

    user.AnswerMessageBox(IDNO).AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(a.getdelname(), -1);

    user.AnswerMessageBox(IDNO).AnswerMessageBox(IDNO).AnswerMessageBox(IDNO);
    EXPECT_EQ(a.getdelname(), -1);
}
