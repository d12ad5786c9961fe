// The tradeoff summary graph and the computed tradeoff views on car-purchase.qzn and on a
// small analysis of three measures.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/assess/BubbleDiagram.h"
#include "app/assess/TradeViews.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/tests/assess/ReviewHarness.h"
#include "app/tests/shell/ShellTestSupport.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/member.h"
#include "model/core/strvect.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"

namespace {

// Opens real review windows on a filled analysis and reads back their labels and public fields.
// The fixtures load or build the analysis in SetUp; a test then sets the shared choices, such as
// the current measure, assessstate or theUserChoice, and opens the window afterwards, so the
// window starts from those values. Label texts are gathered from the view's picture and compared
// as whole strings. The bubble graph goes through its options dialog and menu command, while the
// tradeoff views are opened by template.
std::vector<std::u16string> Texts(CMavQZNView& w) {
    std::vector<std::u16string> out;
    // The cast drops picture elements that are not labels, and a label with null text is skipped
    // because a u16string can't be built from a null pointer.
    for (int i = 0; i < w.picture->Count(); ++i)
        if (auto* l = dynamic_cast<pxg::TLabel*>(w.picture->At(i)); l && l->GetText())
            out.emplace_back(l->GetText());
    return out;
}

// The whole label has to match; text that is merely part of a longer label does not count.
bool Shows(CMavQZNView& w, const std::u16string& text) {
    for (const std::u16string& t : Texts(w))
        if (t == text) return true;
    return false;
}

class CarReview : public assesstest::ReviewHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
    }
    // Throws when the name is not found, so a misspelled name ends the test instead of handing a
    // null member to the caller.
    member* Member(const char16_t* name) {
        for (int i = 0; i < theAnalysis->members.GetItemsInContainer(); ++i)
            if (std::u16string(theAnalysis->mem(i)->name()) == name) return theAnalysis->mem(i);
        throw std::runtime_error("no such member");
    }
    int IndexOf(member* m) { return theAnalysis->members.Find(m); }
    // colorMode is 0 for no colour, 1 for by goal and 2 for by MUF, so one of the three buttons
    // ends up checked. The dialog's answers are registered before the command that brings it up.
    BubbleDiagram& OpenBubbles(int colorMode, bool optimize = true) {
        user.RunDialog(BubbleDlg::kTemplate, [=](CDialog& d) {
            auto* dialog = static_cast<BubbleDlg*>(&d);
            d.CheckDlgButton(IDC_TRADEOFF_SUMMARY_BY_GOAL, colorMode == 1);
            d.CheckDlgButton(IDC_TRADEOFF_SUMMARY_BY_MUF, colorMode == 2);
            d.CheckDlgButton(IDC_TRADEOFF_SUMMARY_NO_COLOR, colorMode == 0);
            d.CheckDlgButton(IDC_TRADEOFF_SUMMARY_OPTIMIZE, optimize);
            (void)dialog;
            d.ClickButton(IDOK);
        });
        // The walk starts at the current measure, so this must be set before the window opens.
        theAnalysis->setcurmeas(theAnalysis->measures.getstrindex(u"Price"));
        return OpenByCommand<BubbleDiagram>(ID_TRADEOFF_SUMMARY);
    }
};

TEST(BubbleRadius, AreaFollowsTheWeight) {
    // Area follows the weight, so the radius follows its square root: a quarter of the weight
    // gives half the radius, 122 to 61.
    EXPECT_EQ(BubbleDiagram::RadiusOf(1.0), 122);
    EXPECT_EQ(BubbleDiagram::RadiusOf(0.25), 61);
    EXPECT_EQ(BubbleDiagram::RadiusOf(0), 0);
}

TEST_F(CarReview, BubblesStartAtTheChosenMeasureAndLabelOnlyVisibleWeights) {
    BubbleDiagram& w = OpenBubbles(1);
    ASSERT_FALSE(w.elements.empty());
    const TradeGraph& first = w.elements.front();
    EXPECT_EQ(std::u16string(first.meas->name()), u"Price");
    // The starting bubble has no parent to be joined to, so its parent position is its own.
    EXPECT_EQ(first.parentX, first.x);
    for (const TradeGraph& e : w.elements) {
        // By the area rule a weight of 0.007 is a radius of about 10 (122 times 0.084); bubbles at
        // or below that weight carry no label.
        EXPECT_EQ(e.hasLabel, e.meas->overallweight > 0.007) << std::string(e.meas->name(), e.meas->name() + 3);
        EXPECT_EQ(e.radius, BubbleDiagram::RadiusOf(e.meas->overallweight));
    }
    // Options again: the same settings come back.
    std::unique_ptr<CDialog> again(w.CreateOptionsDialog());
    EXPECT_EQ(static_cast<BubbleDlg*>(again.get())->options.colorMode, 1);
}

// The walk follows the tradeoffs the weights imply, but the set keeps the very list it had:
// the list is saved with the analysis, and looking at the graph must not add to it.
TEST_F(CarReview, BubblesWalkImpliedTradeoffsAndTheSetKeepsItsOwn) {
    tradeset* set = theAnalysis->curtrades();
    std::vector<trade*> own;
    // The pointers themselves are kept, so the later comparison notices a replaced or reordered
    // tradeoff as well as an added one.
    for (int i = 0; i < set->settrades.GetItemsInContainer(); ++i)
        own.push_back(set->settrades.tr(i));
    const bool implied = theAnalysis->impliedtrades;
    BubbleDiagram& w = OpenBubbles(0);
    EXPECT_EQ(static_cast<int>(w.elements.size()), theAnalysis->nummeas())
        << "every measure is reached through implied tradeoffs";
    std::vector<trade*> after;
    for (int i = 0; i < set->settrades.GetItemsInContainer(); ++i)
        after.push_back(set->settrades.tr(i));
    EXPECT_EQ(after, own);
    EXPECT_EQ(theAnalysis->impliedtrades, implied);
}

TEST_F(CarReview, ColourByMufListsOnlyGoalsWithTheirOwnMuf) {
    BubbleDiagram& w = OpenBubbles(2);
    std::set<std::u16string> own;
    for (int i = 0; i < theAnalysis->numgoals(); ++i)
        if (theAnalysis->g(i)->muffor(theAnalysis->curtrades())) own.insert(theAnalysis->g(i)->name());
    std::set<std::u16string> listed;
    // modelObject is cast to namedclass without a check, so whatever a label carries there must be
    // one; the dynamic_cast then leaves out labels that belong to something other than a goal.
    for (int i = 0; i < w.picture->Count(); ++i)
        if (auto* l = dynamic_cast<pxg::TLabel*>(w.picture->At(i));
            l && l->modelObject && dynamic_cast<goal*>(static_cast<namedclass*>(l->modelObject)))
            listed.insert(l->GetText());
    EXPECT_EQ(listed, own);
    EXPECT_TRUE(Shows(w, u"MUFs for Measures"));
}

TEST_F(CarReview, TradeViewRefusesOneMemberTwiceAndAMemberUnderTheOther) {
    struct Case {
        const char16_t* first;
        const char16_t* second;
        const char16_t* message;
    } cases[] = {{u"Comfort", u"Comfort", u"Only one measure selected"},
                 {u"Costs", u"Price", u"Can't compute tradeoff"}};
    for (const Case& c : cases) {
        // The two members reach the view as positions in the members list, the first in
        // assessstate and the second in theUserChoice.
        theAnalysis->assessstate = IndexOf(Member(c.first));
        theUserChoice = IndexOf(Member(c.second));
        user.ExpectMessageBox(c.message, IDOK);
        CFrameWnd* opened = frame().OpenWindow(TradeView::kTemplate, false);
        // The handle is taken before messages are pumped, because the refused window may be
        // destroyed by then and its pointer no longer usable.
        const HWND handle = opened ? opened->GetSafeHwnd() : HWND{};
        platform::PumpMessages();
        EXPECT_EQ(CWnd::FromHandle(handle), nullptr);
    }
    EXPECT_TRUE(user.Done());
}

TEST_F(CarReview, TradeViewMarksOnlyAComputedTradeoff) {
    tradeset* set = theAnalysis->curtrades();
    member* comfort = Member(u"Comfort");
    member* safety = Member(u"Safety");
    set->collecttrades(false);
    theAnalysis->assessstate = IndexOf(comfort);
    theUserChoice = IndexOf(safety);
    auto& w = Open<TradeView>(TradeView::kTemplate);
    ASSERT_NE(w.shown, nullptr);
    // Either outcome is accepted here; what must hold is that the flag agrees with the set's own
    // list, and that the "computed" label shows exactly when the flag is false.
    EXPECT_EQ(w.assessed, set->findtrade(comfort, safety) != nullptr);
    EXPECT_EQ(Shows(w, u"Tradeoff computed by Corvane"), !w.assessed);
    // rfind from position 0 tests for a prefix, so the rest of the title is left open.
    EXPECT_EQ(w.GetViewTitle().rfind(u"Tradeoff: ", 0), 0u);
}

class ThreeMeasures : public assesstest::ReviewHarness {
protected:
    // Start has to leave one measure in the analysis, which is renamed here; the two added ones
    // make three.
    void SetUp() override {
        Start();
        theAnalysis->m(0)->setname(u"Alpha");
        shelltest::AddMeasure(*theAnalysis, u"Beta");
        shelltest::AddMeasure(*theAnalysis, u"Gamma");
    }
};

TEST_F(ThreeMeasures, TradeoffsByOneMeasureTwoBlocksAndSortReorders) {
    measure* beta = theAnalysis->m(1);
    theAnalysis->assessstate = beta->index;
    auto& w = Open<TrdByOne>(TrdByOne::kTemplate);
    EXPECT_EQ(w.GetViewTitle(), u"Tradeoffs computed against " + std::u16string(beta->longname()));
    // The chosen measure is left out of its own comparison, so Beta leaves Alpha and Gamma.
    std::vector<measure*> others = w.Others();
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(std::u16string(others[0]->name()), u"Alpha");
    // The caller owns the returned lines, hence the unique_ptr.
    std::unique_ptr<strvect> lines(w.GetTextLines());
    EXPECT_EQ(std::u16string(lines->str(0)), u"Tradeoffs computed against Beta");
    EXPECT_EQ(std::u16string(lines->str(2)), u"\t\tA\tB");
    // Each block starts with the chosen measure.
    EXPECT_EQ(std::u16string(lines->str(4)).rfind(u"Beta", 0), 0u);
    // Setting the field does nothing to the vector already fetched: Rebuild applies the order, and
    // Others must be called again to see Gamma first.
    w.sortDir1 = IDC_SORT_DESCENDING; // descending by name
    w.Rebuild();
    others = w.Others();
    EXPECT_EQ(std::u16string(others[0]->name()), u"Gamma");
}

} // namespace
