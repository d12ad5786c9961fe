// The preference-set results matrix: each alternative's utility on a measure under two sets,
// with mean and standard deviation, on a utility scale that does not start at 0; re-sorting
// keeps every row whole.
#include "app/views/PrefSetMatrix.h"

#include <gtest/gtest.h>

#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/views/ViewHarness.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/measure.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"
#include "platform/core/CPropertySheet.h"

namespace {

class ResultsMatrix : public viewtest::ViewHarness {
protected:
    // Levels 0, 0.5 and 1 on a measure from 0 to 1; set "Linear" is straight from 0 to 1, set
    // "Lifted" from 0.2 to 1. The scale shows 0 as 10 and 1 as 110, with one decimal.
    // Unchosen sets are left out of the dialog's choice (all are chosen at first).
    PrefSetMatrix& OpenMatrix(std::vector<std::u16string> unchosen = {}) {
        Start();
        analysis& a = *theAnalysis;
        cost = a.m(0);
        cost->setname(u"Cost");
        while (a.numalts() > 0)
            a.delalt(a.a(0), false);
        const char16_t* names[] = {u"Ann", u"Bea", u"Cid"};
        for (int i = 0; i < 3; ++i)
            shelltest::AddAlternative(a, names[i])->setlev(cost, 0.5 * i);
        a.tset(0)->setname(u"Linear");
        tradeset* lifted = maketradeset(1, &a);
        lifted->setname(u"Lifted");
        a.addtset(lifted);
        lifted->sufs.s(cost->index)->ranges.sr(0)->initrng(0, 1, 0.2, 1.0);
        a.uscalelow = 10;
        a.uscalehigh = 110;
        a.udecimals = 1;
        if (addThird) {
            tradeset* third = maketradeset(2, &a);
            third->setname(u"Third");
            a.addtset(third);
        }
        user.RunDialog(IDD_PREFSET_MATRIX, [unchosen](CDialog& d) {
            auto& members = *d.GetDlgItemAs<CListBox>(IDC_PREFSET_MATRIX_MEMBERS);
            members.UserSelect(members.FindStringExact(-1, u"Cost"));
            auto& sets = *d.GetDlgItemAs<CListBox>(IDC_PREFSET_MATRIX_ENTRIES);
            for (const std::u16string& name : unchosen)
                sets.UserSelect(sets.FindStringExact(-1, name));
            d.ClickButton(IDOK);
        });
        // The openers' commands are enabled by having a handler, as menus enable them.
        theMainFrame->SendMessage(WM_COMMAND, ID_PREFSET_SUMMARY);
        platform::PumpMessages();
        auto* opened = dynamic_cast<PrefSetMatrix*>(theMainFrame->lastView);
        if (!opened) throw std::runtime_error("no results matrix opened");
        return *opened;
    }
    std::vector<std::u16string> Row(PrefSetMatrix& m, int row) {
        std::vector<std::u16string> texts;
        for (int c = -1; c < m.grid.GetNumberCols(); ++c)
            texts.emplace_back(m.grid.CellText(c, row));
        return texts;
    }
    measure* cost = nullptr;
    bool addThird = false;
};

using Texts = std::vector<std::u16string>;

TEST_F(ResultsMatrix, ShowsUtilitiesOnTheScaleWithMeanAndDeviation) {
    auto& m = OpenMatrix();
    EXPECT_EQ(m.title, std::u16string(cost->longname()) + u" Results Matrix");
    EXPECT_EQ(Row(m, -1), (Texts{u"", u"Linear", u"Lifted", u"Mean", u"Std. Dev."}));
    // Descending by value under the first set.
    EXPECT_EQ(Row(m, 0), (Texts{u"Cid", u" 110.0", u" 110.0", u" 110.0", u" 0.0"}));
    EXPECT_EQ(Row(m, 1), (Texts{u"Bea", u" 60.0", u" 70.0", u" 65.0", u" 7.1"}));
    EXPECT_EQ(Row(m, 2), (Texts{u"Ann", u" 10.0", u" 30.0", u" 20.0", u" 14.1"}));
    EXPECT_EQ(theAnalysis->cursetidx, 0);
    // It shows several sets and names none beside its title; a group summary names its group.
    EXPECT_EQ(m.ShownSetName(), u"");
    m.memberMode = true;
    EXPECT_EQ(m.ShownSetName(), u"Linear");
    m.memberMode = false;
}

TEST_F(ResultsMatrix, ResortingKeepsEachRowWhole) {
    auto& m = OpenMatrix();
    user.RunDialog(IDD_SORT, [](CDialog& d) {
        d.CheckRadioButton(IDC_SORT_NAME, IDC_SORT_NOMINAL, IDC_SORT_NAME);
        d.CheckRadioButton(IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, IDC_SORT_ASCENDING);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(Command(ID_SORT));
    EXPECT_EQ(Row(m, 0), (Texts{u"Ann", u" 10.0", u" 30.0", u" 20.0", u" 14.1"}));
    EXPECT_EQ(Row(m, 2), (Texts{u"Cid", u" 110.0", u" 110.0", u" 110.0", u" 0.0"}));
}

// The window keeps the sets it was given, not their places: after a set before them is
// deleted it shows the same sets under their own names, and a deleted set's column goes.
TEST_F(ResultsMatrix, DeletedSetsTakeOnlyTheirOwnColumns) {
    addThird = true;
    auto& m = OpenMatrix({u"Lifted"});
    EXPECT_EQ(Row(m, -1), (Texts{u"", u"Linear", u"Third", u"Mean", u"Std. Dev."}));
    analysis& a = *theAnalysis;
    a.setcurtrades(1, true);
    ASSERT_TRUE(a.deltset(a.tset(0), true));
    theMainFrame->AnalysisChanged(1, nullptr);
    platform::PumpMessages();
    EXPECT_EQ(Row(m, -1), (Texts{u"", u"Third", u"Mean", u"Std. Dev."}));
    tradeset* third = a.tset(a.tsets.getstrindex(u"Third"));
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(a.deltset(third, true));
    theMainFrame->AnalysisChanged(1, nullptr);
    const HWND window = m.GetParentFrame()->GetSafeHwnd();
    platform::PumpMessages();
    EXPECT_EQ(CWnd::FromHandle(window), nullptr) << "the last of its sets went: the window closes";
}

// A set made a group through its properties stays the same set to the window.
TEST_F(ResultsMatrix, ASetMadeAGroupKeepsItsColumn) {
    auto& m = OpenMatrix();
    theAnalysis->group = true;
    user.RunSheet(u"Preference Set Properties",
                  [](CPropertySheet& s) {
                      s.SetActivePage(3);
                      s.GetActivePage()->ClickButton(IDC_PREFSET_NAMED);
                      s.PressButton(PSBTN_OK);
                  })
        .ExpectMessageBox(u"Make Lifted a named group preference set?", IDYES);
    theMainFrame->EditObjectProperties(theAnalysis->tset(1), true);
    platform::PumpMessages();
    ASSERT_EQ(theAnalysis->tset(1)->isA(), cid::namedgroup);
    ASSERT_EQ(m.sets.size(), 2u);
    EXPECT_EQ(m.sets[1], theAnalysis->tset(1));
    EXPECT_EQ(Row(m, -1), (Texts{u"", u"Linear", u"Lifted", u"Mean", u"Std. Dev."}));
}

} // namespace
