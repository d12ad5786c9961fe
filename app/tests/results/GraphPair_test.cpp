// The pair graph and its options dialog: the dialog's limits, the curves' utilities and labels,
// a single chosen curve with its markers, and the refusal of one measure twice.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/resources/ResourceIds.h"
#include "app/results/GraphPair.h"
#include "app/results/PairDlg.h"
#include "app/tests/results/RankingTestSupport.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "graphics/TPolyshape.h"
#include "model/core/qzutil.h"
#include "platform/core/CListBox.h"
#include "platform/tests/TestSupport.h"

namespace {

using namespace ranktest;

constexpr int kPairDlg = 343;

class Pair : public RankingHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
    }
    analysis& a() { return *theAnalysis; }

    static void Choose(CDialog& d, int list, std::u16string_view name) {
        auto* box = d.GetDlgItemAs<CListBox>(list);
        box->SetCurSel(box->FindStringExact(-1, name));
    }
    // The dialog run alone with the script; the dialog object afterwards.
    std::unique_ptr<PairDlg> RunDialog(std::function<void(CDialog&)> script, int expected = IDOK) {
        user.RunDialog(kPairDlg, [script](CDialog& d) {
            script(d);
            if (!d.IsEnded()) d.ClickButton(IDOK);
        });
        auto dialog = std::make_unique<PairDlg>(theMainFrame);
        EXPECT_EQ(dialog->DoModal(), expected);
        return dialog;
    }
    GraphPair& OpenPair(const char16_t* lines, const char16_t* utility = nullptr) {
        user.RunDialog(kPairDlg, [=](CDialog& d) {
            Choose(d, 110, u"Safety");
            Choose(d, 111, u"Boot space");
            platform::testing::TypeOver(*d.GetDlgItem(114), lines);
            if (utility) platform::testing::TypeOver(*d.GetDlgItem(103), utility);
            d.ClickButton(IDOK);
        });
        EXPECT_TRUE(MenuCommand(ID_GRAPH_PAIRS));
        return Opened<GraphPair>();
    }
    int Polylines(const GraphPair& g) {
        int n = 0;
        for (int i = 0; i < g.picture->Count(); ++i)
            if (dynamic_cast<pxg::TPolyline*>(g.picture->At(i))) ++n;
        return n;
    }
};

// Lines 1..255, alternatives 0..count, a single line's utility within the display range.
TEST_F(Pair, TheDialogHoldsItsLimits) {
    a().uscalelow = 0;
    a().uscalehigh = 100;
    struct Case {
        const char16_t* lines;
        const char16_t* alternatives;
        const char16_t* utility;
        int storedLines, storedAlternatives;
        double storedUtility;
    };
    const int n = a().numalts();
    for (Case c : {Case{u"0", u"2", nullptr, 1, 2, 0.0}, Case{u"1000", u"-3", nullptr, 255, 0, -1e99},
                   Case{u"-4", u"99", nullptr, 1, n, 0.0}, Case{u"1", u"1", u"75", 1, 1, 0.75},
                   Case{u"1", u"1", u"150", 1, 1, 1.0}, Case{u"1", u"1", u"-20", 1, 1, 0.0}}) {
        auto dialog = RunDialog([&](CDialog& d) {
            platform::testing::TypeOver(*d.GetDlgItem(114), c.lines);
            platform::testing::TypeOver(*d.GetDlgItem(112), c.alternatives);
            if (c.utility) platform::testing::TypeOver(*d.GetDlgItem(103), c.utility);
        });
        EXPECT_EQ(dialog->utilityLines, c.storedLines) << base::toUtf8(c.lines);
        EXPECT_EQ(dialog->alternativesShown, c.storedAlternatives);
        EXPECT_DOUBLE_EQ(dialog->utilityToShow, c.storedUtility);
    }
}

// Typing 1 enables the utility and fills the middle of the display range; 2 blanks it.
TEST_F(Pair, OneLineOffersTheMiddleUtility) {
    a().uscalelow = 0;
    a().uscalehigh = 100;
    RunDialog([](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(103)->IsWindowEnabled());
        platform::testing::TypeOver(*d.GetDlgItem(114), u"1");
        EXPECT_TRUE(d.GetDlgItem(103)->IsWindowEnabled());
        EXPECT_EQ(d.GetDlgItemText(103), u"50");
        platform::testing::TypeOver(*d.GetDlgItem(114), u"2");
        EXPECT_FALSE(d.GetDlgItem(103)->IsWindowEnabled());
        EXPECT_EQ(d.GetDlgItemText(103), u" ");
    });
    // A utility that is no finite number, or none, is refused: the box shows the utility it
    // offered again and the dialog stays open.
    user.RunDialog(kPairDlg, [](CDialog& d) {
        platform::testing::TypeOver(*d.GetDlgItem(114), u"1");
        for (const char16_t* typed : {u"inf", u"", u"2 5"}) {
            platform::testing::TypeOver(*d.GetDlgItem(103), typed);
            d.ClickButton(IDOK);
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(d.GetDlgItemText(103), u"50");
        }
        platform::testing::TypeOver(*d.GetDlgItem(103), u"25");
        d.ClickButton(IDOK);
    });
    for (int i = 0; i < 3; ++i)
        user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    PairDlg dialog(theMainFrame);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dialog.utilityToShow, 0.25);
    EXPECT_TRUE(user.Done());
}

// Of two names where one begins the other, each is selected by its own name.
TEST_F(Pair, NamesThatBeginAlikeFindTheirOwnRow) {
    measure* boot = static_cast<measure*>(MemberNamed(a(), u"Boot space"));
    measure* safety = static_cast<measure*>(MemberNamed(a(), u"Safety"));
    boot->setname(u"Safety rating");
    PairDlg dialog(theMainFrame);
    dialog.horizontalMeasure = boot;
    dialog.verticalMeasure = safety;
    user.RunDialog(kPairDlg, [](CDialog& d) {
        auto* h = d.GetDlgItemAs<CListBox>(110);
        auto* v = d.GetDlgItemAs<CListBox>(111);
        EXPECT_EQ(h->GetText(h->GetCurSel()), u"Safety rating");
        EXPECT_EQ(v->GetText(v->GetCurSel()), u"Safety");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.horizontalMeasure, boot);
    EXPECT_EQ(dialog.verticalMeasure, safety);
}

// Four curves at 0.2 ... 0.8, each labelled; sixteen carry no value labels.
TEST_F(Pair, CurvesCarryTheirUtilitiesBelowSixteen) {
    GraphPair& four = OpenPair(u"4");
    EXPECT_EQ(frameWnd->GetWindowText(), u"Graph Pair: Safety vs. Boot space");
    EXPECT_EQ(Polylines(four), 4);
    for (double v : {0.2, 0.4, 0.6, 0.8})
        EXPECT_TRUE(HasLabel(Contents(four), TakeText(stru(v, &a())))) << v;
    EXPECT_TRUE(HasLabel(Contents(four), u"Pairwise Utility Function for Safety and Boot space"));
    GraphPair& sixteen = OpenPair(u"16");
    EXPECT_EQ(Polylines(sixteen), 16);
    for (int i = 0; i < 16; ++i) {
        const double v = (i + 1) / 17.0;
        EXPECT_FALSE(HasLabel(Contents(sixteen), TakeText(stru(v, &a())))) << v;
    }
}

// A single chosen curve: its label left of the middle point, squares with level pairs.
TEST_F(Pair, ASingleCurveIsMarked) {
    GraphPair& one = OpenPair(u"1", u"0.3");
    EXPECT_DOUBLE_EQ(one.chosenUtility, 0.3);
    EXPECT_EQ(Polylines(one), 1);
    int levelLabels = 0;
    for (const Drawn& d : Only(Contents(one), Kind::Label))
        if (!d.text.empty() && d.text.front() == u'(' && d.text.find(u',') != std::u16string::npos)
            ++levelLabels;
    EXPECT_EQ(levelLabels, 11);
    EXPECT_TRUE(HasLabel(Contents(one), TakeText(stru(0.3, &a()))));
}

// "Update active window..." with one measure on both axes: refused, the window as it was.
TEST_F(Pair, UpdatingToOneMeasureTwiceIsRefused) {
    GraphPair& pair = OpenPair(u"4");
    const int before = pair.picture->Count();
    user.RunDialog(kPairDlg, [](CDialog& d) {
        Choose(d, 110, u"Safety");
        Choose(d, 111, u"Safety");
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Only one measure selected", IDOK);
    EXPECT_TRUE(Command(ID_UPDATE_WINDOW));
    EXPECT_EQ(pair.yMeasure, MemberNamed(a(), u"Boot space"));
    EXPECT_EQ(pair.picture->Count(), before);
    EXPECT_TRUE(user.Done());
    // The same from the menu opens nothing.
    const CView* last = theMainFrame->lastView;
    user.RunDialog(kPairDlg, [](CDialog& d) { d.ClickButton(IDOK); });
    user.ExpectMessageBox(u"Only one measure selected", IDOK);
    EXPECT_TRUE(MenuCommand(ID_GRAPH_PAIRS));
    EXPECT_EQ(theMainFrame->lastView, last);
}

} // namespace
