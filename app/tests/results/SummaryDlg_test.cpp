// The analysis summary dialog, through the View menu's "Summary..." as a user opens it.
#include "app/results/SummaryDlg.h"

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"

namespace {

class SummaryDlgTest : public shelltest::ShellTest {
protected:
    SummaryDlgTest() {
        Start();
        shelltest::AddAlternative(*theAnalysis, u"Beta");
        tradeset* second = maketradeset(1, theAnalysis);
        second->setname(u"Second Set");
        theAnalysis->addtradeset(second);
        theAnalysis->setcurtrades(0, true);
        theCurrentDoc->SetModifiedFlag(false);
    }

    void Summary(std::function<void(CDialog&)> script) {
        user.RunDialog(SummaryDlg::kTemplate, std::move(script));
        frame().SendMessage(WM_COMMAND, ID_VIEW_SUMMARY);
        platform::PumpMessages();
    }

    static CListBox& List(CDialog& d, int id) { return *d.GetDlgItemAs<CListBox>(id); }
};

TEST_F(SummaryDlgTest, ShowsCountsWithTheAnalysissWords) {
    theAnalysis->words[static_cast<int>(vocab::alternative)] = u"Option";
    Summary([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1003), u"2 Options:");
        EXPECT_EQ(d.GetDlgItemText(1006), u"2 Preference Sets:");
        EXPECT_EQ(List(d, 1004).GetCount(), 2);
        EXPECT_EQ(List(d, 1004).GetText(0), u"Beta"); // the box sorts
        EXPECT_EQ(d.GetDlgItemText(1001), theAnalysis->title);
        d.ClickButton(IDOK);
    });
    // Nothing changed: no hint, nothing to save.
    EXPECT_FALSE(theCurrentDoc->IsModified());
}

// A new title or comment is an edit: the document is marked, so closing asks to save it.
TEST_F(SummaryDlgTest, ANewTitleMarksTheDocument) {
    Summary([](CDialog& d) {
        d.SetDlgItemText(1001, u"Fleet renewal");
        d.SetDlgItemText(1002, u"Line one\r\nLine two");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(theAnalysis->title, u"Fleet renewal");
    EXPECT_EQ(theAnalysis->comments, u"Line one\r\nLine two");
    EXPECT_TRUE(theCurrentDoc->IsModified());
}

TEST_F(SummaryDlgTest, ChoosingAnotherSetMakesItCurrent) {
    Summary([](CDialog& d) {
        List(d, 1007).SelectString(-1, u"Second Set");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(theAnalysis->curtrades()->name(), std::u16string(u"Second Set"));
    EXPECT_TRUE(theCurrentDoc->IsModified()); // announced
}

// While an assessment window is open the set stays; title and comments are still stored.
TEST_F(SummaryDlgTest, AnOpenAssessmentKeepsTheSet) {
    theAnalysis->assessing = true;
    tradeset* before = theAnalysis->curtrades();
    Summary([](CDialog& d) {
        List(d, 1007).SelectString(-1, u"Second Set");
        d.SetDlgItemText(1001, u"Kept");
        d.ClickButton(IDOK);
    });
    theAnalysis->assessing = false;
    EXPECT_EQ(theAnalysis->curtrades(), before);
    EXPECT_EQ(theAnalysis->title, u"Kept");
}

// A double click opens the object's properties and shows its name as it is afterwards.
TEST_F(SummaryDlgTest, DoubleClickOpensProperties) {
    std::vector<std::pair<namedclass*, bool>> opened;
    ScopedPropertyDialog properties(cid::alter, [&](namedclass* o, bool editable) {
        opened.push_back({o, editable});
        o->setname(u"Alpha");
        return PropertyResult{IDOK, nullptr};
    });
    Summary([](CDialog& d) {
        CListBox& list = List(d, 1004);
        list.UserDoubleClick(list.FindStringExact(-1, u"Beta"));
        EXPECT_EQ(list.FindStringExact(-1, u"Beta"), -1);
        EXPECT_GE(list.FindStringExact(-1, u"Alpha"), 0);
        d.ClickButton(IDOK);
    });
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, theAnalysis->a(1));
    EXPECT_TRUE(opened[0].second);
}

} // namespace
