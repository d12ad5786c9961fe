/*
 * Checks how the shell's analysis object puts the model's questions to the user. Questions and
 * errors become message boxes, and getdelname picks a redundant tradeoff from linktrades, asking
 * only when there are several. It returns 1 for a pick and -1 for none; the position of the pick
 * goes into assessstate.
 */
#include "app/shell/qznanalysis.h"

#include <gtest/gtest.h>

#include "app/resources/AppResources.h"
#include "app/resources/ResourceIds.h"
#include "model/core/measure.h"
#include "model/core/typedarrs.h"
#include "model/prefs/trade.h"
#include "platform/core/CDialog.h"
#include "platform/core/CListBox.h"
#include "platform/tests/TestSupport.h"

namespace {

class QznAnalysisTest : public platform::testing::Headless {
protected:
    QznAnalysisTest() { a.initqz(true); }
    ~QznAnalysisTest() override {
        // Redundant() leaves the array without ownership, so it is switched on here for the trades
        // to be deleted with it. The pointer is cleared because the analysis itself is destroyed
        // after this body.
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
    // An array with no elements must give the same answer as the null pointer before it.
    Redundant(0);
    EXPECT_EQ(a.getdelname(), -1);
}

TEST_F(QznAnalysisTest, TheOnlyRedundantTradeoffIsPickedWithoutAsking) {
    Redundant(1);
    // A value that differs from the expected index 0, so the check proves it was written.
    a.assessstate = 7;
    EXPECT_EQ(a.getdelname(), 1);
    EXPECT_EQ(a.assessstate, 0);
}

TEST_F(QznAnalysisTest, TheUserPicksOneOfSeveralByLongName) {
    app::RegisterAppResources();
    Redundant(3);
    // Each tradeoff shows as "<member> vs. Member 2".
    const char16_t* names[] = {u"Speed", u"Cost", u"Risk"};
    for (int i = 0; i < 3; ++i) {
        measure* m = makemeasure(a.nummeas(), &a, a.g(0));
        m->setname(names[i]);
        a.addmeas(m);
        a.linktrades->tr(i)->mem1 = m;
    }
    user.RunDialog(IDD_GETNAME, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Select a redundant tradeoff to delete");
        auto* list = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
        EXPECT_EQ(list->GetText(0), u"Cost vs. Member 2");
        list->UserSelect(list->FindStringExact(-1, u"Risk vs. Member 2"));
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(a.getdelname(), 1);
    // Risk was added last, so 2 is its place in linktrades. The list shows Cost first although
    // Speed was added first, so a row number would not do.
    EXPECT_EQ(a.assessstate, 2);

    // Cancelling must leave the earlier value alone.
    a.assessstate = 5;
    user.RunDialog(IDD_GETNAME, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    EXPECT_EQ(a.getdelname(), -1);
    EXPECT_EQ(a.assessstate, 5);
}
