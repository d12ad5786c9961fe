// The "Assess Weights" pane: its tabs, the status tree, method replacement, the assessment
// codes it hands the main frame, and interaction terms (a MUF may have none).
#include "app/assess/MUFSheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/views/ViewHarness.h"
#include "base/text.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"
#include "platform/core/CTreeCtrl.h"

namespace {

using shelltest::TitledView;

class WeightsPane : public viewtest::ViewHarness {
protected:
    void SetUp() override {
        Start({{120, TitledView(u"SMART", kGraphicView)},
               {160, TitledView(u"SMARTER", kGraphicView)},
               {119, TitledView(u"Direct", kGraphicView)},
               {203, TitledView(u"Balance", kGraphicView)}});
        OpenExample("car-purchase.qzn");
        ASSERT_TRUE(Command(ID_ASSESS_WEIGHTS));
        sheet = dynamic_cast<MUFSheet*>(&frame().m_wndWeightsPane);
        ASSERT_NE(sheet, nullptr);
    }
    CListBox& List(CWnd& tab, int id) { return *tab.GetDlgItemAs<CListBox>(id); }
    void Pick(CWnd& tab, int id, const char16_t* text) {
        CListBox& list = List(tab, id);
        int row = list.FindStringExact(-1, text);
        ASSERT_GE(row, 0) << "no row " << std::string(text, text + 0);
        list.UserSelect(row);
        platform::PumpMessages();
    }
    muf* OverallMuf() { return theAnalysis->g(0)->muffor(theAnalysis->curtrades()); }
    MUFSheet* sheet = nullptr;
};

TEST_F(WeightsPane, ThreeTabsAndATreeWithStatusImages) {
    ASSERT_EQ(sheet->tabs.GetTabsNum(), 3);
    EXPECT_EQ(sheet->tabs.GetTabLabel(0), u"Weights");
    EXPECT_EQ(sheet->tabs.GetTabLabel(1), u"Organize/Review");
    EXPECT_EQ(sheet->tabs.GetTabLabel(2), u"Interactions");
    auto* tree = sheet->organize.GetDlgItemAs<CTreeCtrl>(IDC_ORGANIZE_TREE);
    ASSERT_NE(tree, nullptr);
    HTREEITEM overall = tree->GetRootItem();
    ASSERT_NE(overall, nullptr);
    HTREEITEM costs = tree->GetChildItem(overall);
    ASSERT_NE(costs, nullptr);
    EXPECT_EQ(tree->GetItemText(costs), u"Costs");
    tradeset* set = theAnalysis->curtrades();
    goal* costsGoal = theAnalysis->g(theAnalysis->goals.getstrindex(u"Costs"));
    // The image follows each goal's MUF: 0 completed, 1 none, 3 partly, 2 no own MUF.
    struct Case {
        int status;
        int image;
    } cases[] = {{2, 0}, {0, 1}, {1, 3}};
    for (const Case& c : cases) {
        OverallMuf()->status = c.status;
        costsGoal->muffor(set)->status = c.status;
        sheet->organize.FillTree();
        int image = -1, selected = -1;
        ASSERT_TRUE(tree->GetItemImage(tree->GetRootItem(), image, selected));
        EXPECT_EQ(image, c.image) << "status " << c.status;
    }
    set->delmuffor(costsGoal);
    sheet->organize.FillTree();
    int image = -1, selected = -1;
    tree->GetItemImage(tree->GetChildItem(tree->GetRootItem()), image, selected);
    EXPECT_EQ(image, 2);
}

TEST_F(WeightsPane, MethodChangesReplaceTheMufAndSmarterAsks) {
    muf* tradeoffs = OverallMuf();
    ASSERT_EQ(tradeoffs->isA(), cid::addmuf);
    tradeoffs->status = 2;
    theAnalysis->wtsstale = true;
    theAnalysis->curtrades()->calcws();
    std::vector<std::pair<member*, double>> before;
    for (int i = 0; i < tradeoffs->members.GetItemsInContainer(); ++i)
        before.emplace_back(tradeoffs->members.mem(i), tradeoffs->weights.d(i));
    Pick(sheet->weights, IDC_WEIGHTS_METHODS, u"Direct Entry (additive)");
    muf* direct = OverallMuf();
    ASSERT_EQ(direct->isA(), cid::directmuf);
    for (auto [m, w] : before)
        EXPECT_NEAR(direct->weightof(m), w, 1e-12) << "common weights are kept";
    Pick(sheet->weights, IDC_WEIGHTS_METHODS, u"Smart Method (swing weights)");
    muf* smart = OverallMuf();
    ASSERT_EQ(smart->isA(), cid::smartmuf);
    smart->status = 2;
    user.ExpectMessageBox(u"Some preference information may be lost. OK?", IDCANCEL);
    Pick(sheet->weights, IDC_WEIGHTS_METHODS, u"Smarter Method (rank order centroid)");
    EXPECT_EQ(OverallMuf(), smart);
    CListBox& methods = List(sheet->weights, 1014);
    EXPECT_EQ(methods.GetText(methods.GetCurSel()), u"Smart Method (swing weights)");
}

// The representatives check box shows what the MUF holds after every method chosen, and that
// is what the file opened again gives: the option is not stored, so a new MUF takes the one
// its kind starts with (on for tradeoffs and ratios, off for the others), not the old MUF's.
TEST_F(WeightsPane, TheRepresentativesBoxShowsWhatTheMufHoldsAndTheFileGivesAgain) {
    const std::u16string file = base::fromUtf8((configDir / "reps.qzn").string());
    auto boxChecked = [&] {
        return sheet->weights.IsDlgButtonChecked(IDC_WEIGHTS_REPRESENTATIVES) == BST_CHECKED;
    };
    auto reopened = [&] {
        EXPECT_TRUE(theAnalysis->saveqz(file.c_str()));
        analysis fresh(true);
        EXPECT_TRUE(fresh.readqz(file.c_str()));
        muf* m = fresh.g(0) ? fresh.g(0)->muffor(fresh.curtrades()) : nullptr;
        return m && m->allowreps != 0;
    };
    const struct {
        const char16_t* method;
        bool representatives;
    } cases[] = {
        {u"Smart Method (swing weights)", false},
        {u"Tradeoffs", true},
        {u"Analytic Hierarchy Process (AHP)", false},
        {u"Pairwise Weight Ratios", true},
        {u"Direct Entry (additive)", false},
        {u"Tradeoffs", true},
        {u"Balance Beam", false},
        {u"Smarter Method (rank order centroid)", false},
    };
    ASSERT_TRUE(boxChecked()) << "the tradeoffs MUF starts with representatives";
    for (const auto& c : cases) {
        SCOPED_TRACE(base::toUtf8(c.method));
        if (std::u16string_view(c.method).starts_with(u"Smarter") && OverallMuf()->status > 0)
            user.ExpectMessageBox(u"Some preference information may be lost. OK?", IDOK);
        Pick(sheet->weights, IDC_WEIGHTS_METHODS, c.method);
        EXPECT_EQ(OverallMuf()->allowreps != 0, c.representatives);
        EXPECT_EQ(boxChecked(), c.representatives);
        EXPECT_EQ(reopened(), c.representatives);
    }
    EXPECT_TRUE(user.Done());
}

// Every Assess row hands its code to the main frame, which opens the method's window.
TEST_F(WeightsPane, AssessOpensTheMethodWindow) {
    struct Case {
        const char16_t* method;
        const char16_t* window;
    } cases[] = {{u"Smart Method (swing weights)", u"SMART"},
                 {u"Smarter Method (rank order centroid)", u"SMARTER"},
                 {u"Direct Entry (additive)", u"Direct"},
                 {u"Balance Beam", u"Balance"}};
    for (const Case& c : cases) {
        if (!sheet->IsVisible()) {
            ASSERT_TRUE(Command(ID_ASSESS_WEIGHTS));
        }
        OverallMuf()->status = 0;
        OverallMuf()->allowreps = 0;
        Pick(sheet->weights, IDC_WEIGHTS_METHODS, c.method);
        sheet->weights.ClickButton(IDC_WEIGHTS_ASSESS);
        platform::PumpMessages();
        auto* view = shelltest::ActiveTestView(frame());
        ASSERT_NE(view, nullptr) << "no window for row";
        EXPECT_EQ(view->title, c.window);
        EXPECT_EQ(theAnalysis->assessstate, -1);
        frame().MDIGetActive()->SendMessage(WM_CLOSE, 0, 0);
        platform::PumpMessages();
    }
}

// The pane has a close box, as the Facilitator's: closing hides it and stores the weights, and
// Assess > Weights shows it again.
TEST_F(WeightsPane, TheCloseBoxHidesThePaneAndWeightsShowsItAgain) {
    ASSERT_TRUE(sheet->IsVisible());
    EXPECT_TRUE(sheet->HasCloseButton());
    theAnalysis->wtsstale = true;
    sheet->OnPressCloseButton();
    platform::PumpMessages();
    EXPECT_FALSE(sheet->IsVisible());
    EXPECT_FALSE(frame().weightsPaneShown);
    EXPECT_FALSE(theAnalysis->wtsstale) << "hiding stores the weights";
    ASSERT_TRUE(Command(ID_ASSESS_WEIGHTS));
    EXPECT_TRUE(sheet->IsVisible());
    EXPECT_TRUE(frame().weightsPaneShown);
    EXPECT_EQ(theAnalysis->assessstate, -1);
    EXPECT_TRUE(frame().m_wndSufPane.HasCloseButton());
}

// Hiding stores only what the pane changed: a pane only looked at leaves the weights to the bit
// and the document unmarked; a method chosen in it is announced and marks the document.
TEST_F(WeightsPane, HidingStoresOnlyWhatThePaneChanged) {
    std::vector<double> weights;
    for (int k = 0; k < OverallMuf()->weights.GetItemsInContainer(); ++k)
        weights.push_back(OverallMuf()->weights.n(k)->value);
    ASSERT_TRUE(Command(ID_WINDOW_CLOSE_ALL));
    EXPECT_FALSE(frame().weightsPaneShown);
    EXPECT_FALSE(theCurrentDoc->IsModified());
    for (int k = 0; k < OverallMuf()->weights.GetItemsInContainer(); ++k)
        EXPECT_EQ(OverallMuf()->weights.n(k)->value, weights[k]) << k;

    ASSERT_TRUE(Command(ID_ASSESS_WEIGHTS));
    Pick(sheet->weights, IDC_WEIGHTS_METHODS, u"Direct Entry (additive)");
    EXPECT_FALSE(theCurrentDoc->IsModified());
    ASSERT_TRUE(Command(ID_WINDOW_CLOSE_ALL));
    EXPECT_EQ(OverallMuf()->isA(), cid::directmuf);
    EXPECT_TRUE(theCurrentDoc->IsModified());
}

// Other windows change which goals have a MUF of their own without a word to the pane: the
// frame's idle pass has the shown pane read the analysis again, its goal list and its tree (a
// goal given a MUF takes the status of the MUF its members leave).
TEST_F(WeightsPane, TheShownPaneFollowsChangesMadeElsewhere) {
    auto rows = [&] {
        std::vector<std::u16string> out;
        CListBox& goals = List(sheet->weights, IDC_MUF_GOALS);
        for (int row = 0; row < goals.GetCount(); ++row)
            out.push_back(goals.GetText(row));
        return out;
    };
    auto costsImage = [&] {
        auto* tree = sheet->organize.GetDlgItemAs<CTreeCtrl>(IDC_ORGANIZE_TREE);
        int image = -1, selected = -1;
        tree->GetItemImage(tree->GetChildItem(tree->GetRootItem()), image, selected);
        return image;
    };
    goal* costs = theAnalysis->g(theAnalysis->goals.getstrindex(u"Costs"));
    using Rows = std::vector<std::u16string>;
    struct Case {
        const char* change;
        std::function<void()> make;
        Rows goals;
        int costsImage;
    } cases[] = {
        {"its MUF taken away", [&] { theAnalysis->curtrades()->delmuffor(costs); },
         Rows{u"OVERALL"}, 2},
        {"a MUF given back", [&] { theAnalysis->curtrades()->addmuffor(costs); },
         Rows{u"Costs", u"OVERALL"}, 0},
        {"a fresh set made current",
         [&] {
             theAnalysis->addtset(maketradeset(theAnalysis->numtradesets(), theAnalysis));
             theAnalysis->setcurtrades(theAnalysis->numtradesets() - 1, true);
         },
         Rows{u"OVERALL"}, 2},
        {"the first set again", [&] { theAnalysis->setcurtrades(0, true); },
         Rows{u"Costs", u"OVERALL"}, 0},
    };
    for (const Case& c : cases) {
        c.make();
        frame().OnUpdateCmdUIs();
        EXPECT_EQ(rows(), c.goals) << c.change;
        EXPECT_EQ(costsImage(), c.costsImage) << c.change;
    }
    // A pane out of sight is read when it is shown.
    frame().HideWeightsPane();
    theAnalysis->curtrades()->delmuffor(costs);
    frame().OnUpdateCmdUIs();
    ASSERT_TRUE(Command(ID_ASSESS_WEIGHTS));
    EXPECT_EQ(rows(), Rows{u"OVERALL"});
}

// Filling the tabs keeps the goal the analysis has current, and the tree draws the statuses the
// analysis holds once they are filled: the overall goal's AHP MUF, which says completed while
// its matrix holds no comparison yet, is not made current and read anew behind its image.
TEST_F(WeightsPane, RefreshingKeepsTheCurrentGoalAndDrawsTheStatusesLeft) {
    tradeset* set = theAnalysis->curtrades();
    goal* costs = theAnalysis->g(theAnalysis->goals.getstrindex(u"Costs"));
    auto* top = new ahpmuf(theAnalysis->g(0), set);
    set->mufs.set(top, 0);
    top->status = 2;
    sheet->SelectGoal(theAnalysis->g(0));
    theAnalysis->setcurgoal(costs->index); // another window made Costs current
    sheet->RefreshTabs();
    EXPECT_EQ(theAnalysis->curgoal(), costs);
    auto* tree = sheet->organize.GetDlgItemAs<CTreeCtrl>(IDC_ORGANIZE_TREE);
    int image = -1, selected = -1;
    tree->GetItemImage(tree->GetRootItem(), image, selected);
    EXPECT_EQ(image, top->status == 2 ? 0 : 1) << "status " << top->status;
}

TEST_F(WeightsPane, AGoalWithoutMembersIsReportedAndMarkedDone) {
    goal* empty = shelltest::AddGoal(*theAnalysis, u"Empty");
    theAnalysis->curtrades()->addmuffor(empty);
    sheet->SelectGoal(empty);
    ASSERT_EQ(sheet->CurrentGoal(), empty);
    user.ExpectMessageBox(u"Empty has no members. Nothing to assess", IDOK);
    sheet->weights.ClickButton(IDC_WEIGHTS_ASSESS);
    EXPECT_EQ(empty->muffor(theAnalysis->curtrades())->status, 2);
    EXPECT_EQ(theAnalysis->assessstate, -1);
}

void DropTerm(muf* m) {
    delete m->iact;
    m->iact = nullptr;
}

// A MUF may come without an interaction term: the tab treats it as "No Interactions".
TEST_F(WeightsPane, InteractionsTakeAMufWithoutATerm) {
    muf* m = OverallMuf();
    DropTerm(m);
    sheet->tabs.SetActiveTab(2);
    sheet->RefreshTabs();
    EXPECT_EQ(sheet->interactions.GetDlgItem(IDC_INTERACT_STATUS)->GetWindowText(),
              u"Status: No Interactions");
    Pick(sheet->interactions, IDC_INTERACT_MULTIPLICATIVE, u"No Interactions");
    ASSERT_NE(OverallMuf()->iact, nullptr) << "a plain term is given";
    EXPECT_EQ(OverallMuf()->iact->isA(), cid::interact);
    DropTerm(m);
    user.ExpectMessageBox(u"Reset Interactions for " + std::u16string(m->mgoal->name()) + u"?",
                          IDYES);
    sheet->interactions.ClickButton(IDC_INTERACT_RESET);
    ASSERT_NE(m->iact, nullptr);
    DropTerm(m);
    user.ExpectMessageBox(u"No assessment needed", IDOK);
    sheet->interactions.ClickButton(IDC_INTERACT_ASSESS);
    sheet->interactions.ClickButton(IDC_INTERACT_SPECIAL_RADIO);
    Pick(sheet->interactions, IDC_INTERACT_SPECIAL, u"Minimum of Utilities");
    ASSERT_NE(OverallMuf()->iact, nullptr);
    EXPECT_EQ(OverallMuf()->iact->isA(), cid::multiact);
}

} // namespace

namespace {

// A weight window that ends posts 74 with state 10 after the assessing flag is clear: the
// weights are recomputed even though the pane was hidden, and then the pane comes back.
TEST_F(WeightsPane, WeightsDoneIsSettledWhileThePaneIsHidden) {
    frame().HideWeightsPane();
    ASSERT_FALSE(sheet->IsVisible());
    theAnalysis->assessing = true;
    theAnalysis->assessstate = 10;
    frame().PostMessage(WM_COMMAND, ID_ASSESS_WEIGHTS, 0);
    platform::PumpMessages();
    EXPECT_FALSE(sheet->IsVisible()) << "the update gate holds it while assessing";
    theAnalysis->assessing = false;
    theAnalysis->wtsstale = true;
    frame().PostMessage(WM_COMMAND, ID_ASSESS_WEIGHTS, 0);
    platform::PumpMessages();
    EXPECT_TRUE(sheet->IsVisible());
    EXPECT_FALSE(theAnalysis->wtsstale);
    EXPECT_EQ(theAnalysis->assessstate, -1);
}

} // namespace
