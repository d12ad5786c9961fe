// The variants window on the example portfolio analysis, opened from Define Alternative
// Variants: its graph, adding and deleting variants, typed and dragged values, Undo of a drag,
// and what Done stores.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "app/portfolio/PortfolioHints.h"
#include "app/portfolio/VariantDlg.h"
#include "app/portfolio/VariantWin.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/QZEdit.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/portfolio/ExampleFixture.h"
#include "app/tests/shell/ShellTestSupport.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/core/sensitivity.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/variant.h"
#include "platform/core/CListBox.h"
#include "platform/tests/TestSupport.h"

namespace {

using pxg::TGPoint;

constexpr int kWatcherTemplate = 990;

// Drives the variants window through its whole cycle: OpenWindow goes through the dialog, the test
// works on the window, and Close ends it with Done or Cancel. A second view stays open beside it
// and records the hints that other windows receive. The window edits a working set, and the
// scenario changes when Done stores that set.
class VariantWindow : public portfoliotest::ExampleProgram {
protected:
    VariantWindow() {
        // Set in the constructor, so the template is in place before SetUp runs. The factory keeps
        // the view it creates in watcher, which is therefore filled when SetUp opens that
        // template, and Heard depends on it.
        extraViews = {{kWatcherTemplate,
                       [this] { return static_cast<CView*>(watcher = new shelltest::TestView); }}};
    }
    void SetUp() override {
        ExampleProgram::SetUp();
        alt = theAnalysis->a(2);
        theMainFrame->OpenWindow(kWatcherTemplate, false);
        platform::PumpMessages();
    }
    // The hints another window heard since the last call.
    std::vector<int> Heard() { return watcher->TakeHints(); }
    // A frontier run of the scenario with one portfolio.
    void StoreFrontier() {
        // The run takes the container's present count as its number, the next one free when runs
        // are numbered from 0.
        auto* run = new sensitivity(scenario->sensitivities.GetItemsInContainer(), theAnalysis);
        auto* p = new portfolio(0, theAnalysis);
        p->init(scenario);
        run->portfolios.add(p);
        scenario->sensitivities.add(run);
    }
    // Define Alternative Variants, the alternative chosen, Define Variants.
    VariantWin& OpenWindow() {
        user.RunDialog(VariantDlg::kTemplateId, [this](CDialog& d) {
            auto* list = d.GetDlgItemAs<CListBox>(IDC_VARIANTS_ALTERNATIVES);
            list->SetCurSel(list->FindStringExact(-1, alt->name()));
            d.ClickButton(IDOK);
        });
        theMainFrame->SendMessage(WM_COMMAND, ID_DEFINE_VARIANTS, 0);
        platform::PumpMessages();
        auto* win = dynamic_cast<VariantWin*>(theMainFrame->lastView);
        // This function returns a reference, and GoogleTest's ASSERT macros need a void function,
        // so an exception ends the test here.
        if (!win) throw std::runtime_error("no variants window");
        view = win;
        frameWnd = win->GetParentFrame();
        Resize(1000, 900);
        return *win;
    }
    // Closing brings the variants dialog back: Done there ends the cycle.
    void Close(VariantWin& win, int command) {
        // The script has to be queued before the command is sent, because closing the window opens
        // the dialog again. The tests do not use the window reference after this call.
        user.RunDialog(VariantDlg::kTemplateId, [](CDialog& d) { d.ClickButton(IDCANCEL); });
        win.SendMessage(WM_COMMAND, command, 0);
        platform::PumpMessages();
    }
    // Puts text in a box without committing it: the box becomes the active edit, and the value is
    // judged when UpdateActiveEdit is called or the user moves on. Boxes are addressed by their
    // offset from the first edit id. A missing box fails the test but leaves just this function,
    // so the caller carries on.
    static void Type(VariantWin& win, int box, std::u16string_view text) {
        QZEdit* edit = win.FindEditById(CQZNAssess::kFirstEditId + box);
        ASSERT_NE(edit, nullptr) << "no box " << box;
        platform::testing::TypeOver(*edit, text);
        win.SetActiveEdit(edit);
    }
    // Allows one drawing unit on each axis for rounding to whole units.
    static void ExpectNear(TGPoint p, TGPoint q) {
        EXPECT_LE(std::abs(p.x - q.x), 1) << p.x << " " << q.x;
        EXPECT_LE(std::abs(p.y - q.y), 1) << p.y << " " << q.y;
    }
    variant* Identity(VariantWin& win) { return win.WorkingSet()->getIdent(); }

    alter* alt = nullptr;
    shelltest::TestView* watcher = nullptr;
};

// No set is stored for the alternative yet, so the window makes a working set with the identity
// alone. Its factors of 1 equal both axis bounds, which puts it at the far end of both axes.
TEST_F(VariantWindow, OpensWithTheIdentityAloneInTheCorner) {
    VariantWin& win = OpenWindow();
    EXPECT_EQ(frameWnd->GetWindowText(), base::format(u"Variants for %s", alt->longname()));
    ASSERT_EQ(win.WorkingSet()->count(), 1);
    EXPECT_EQ(win.Selected(), Identity(win));
    EXPECT_EQ(win.BenefitMax(), 1.0);
    EXPECT_EQ(win.CostMax(), 1.0);
    ExpectNear(win.VariantPoint(Identity(win)), TGPoint(600, 75));
    EXPECT_EQ(win.FindEditById(CQZNAssess::kFirstEditId + VariantWin::kBenefitBox), nullptr)
        << "the identity variant has only the alternative's column";
    Close(win, VariantWin::kCancel);
}

// With bounds of 1, cost runs from x = 150 to 600 and benefit from y = 400 up to 75. A variant at
// half of both lies at 150 + 0.5 * 450 = 375 and 400 - 0.5 * 325 = 237.5, drawn at 237. Adding
// above doubles the bounds to 2, so the identity itself moves to that halfway point.
TEST_F(VariantWindow, AddedVariantsLieHalfwayOrTwiceOut) {
    struct Case {
        int command;
        bool newSelected;
        double bound;
        TGPoint identityAt;
    } cases[] = {{VariantWin::kAddBelow, true, 1.0, {600, 75}},
                 {VariantWin::kAddAbove, true, 2.0, {375, 237}}};
    for (const Case& c : cases) {
        VariantWin& win = OpenWindow();
        win.SendMessage(WM_COMMAND, c.command, 0);
        ASSERT_EQ(win.WorkingSet()->count(), 2);
        EXPECT_NE(win.Selected(), Identity(win));
        EXPECT_EQ(win.BenefitMax(), c.bound);
        ExpectNear(win.VariantPoint(Identity(win)), c.identityAt);
        if (c.command == VariantWin::kAddBelow)
            ExpectNear(win.VariantPoint(win.Selected()), TGPoint(375, 237));
        // Cancel discards the working set, so the next case starts again from the identity alone
        // and its count of 2 holds.
        Close(win, VariantWin::kCancel);
    }
    EXPECT_EQ(scenario->numVariants(alt), 0) << "Cancel stores nothing";
}

// The first Delete meets the identity, which is selected on opening, and brings the message.
// Adding a variant selects it, so the second Delete removes that one without asking, and the
// selection falls back to the identity.
TEST_F(VariantWindow, DeletingKeepsTheIdentity) {
    VariantWin& win = OpenWindow();
    user.ExpectMessageBox(u"Can't delete Identity variant", IDOK);
    win.SendMessage(WM_COMMAND, VariantWin::kDelete, 0);
    win.SendMessage(WM_COMMAND, VariantWin::kAddBelow, 0);
    win.SendMessage(WM_COMMAND, VariantWin::kDelete, 0);
    EXPECT_EQ(win.WorkingSet()->count(), 1);
    EXPECT_EQ(win.Selected(), Identity(win));
    Close(win, VariantWin::kCancel);
}

TEST_F(VariantWindow, ValuesPastANeighbourAreRefusedTypedOrLeftInABox) {
    VariantWin& win = OpenWindow();
    win.SendMessage(WM_COMMAND, VariantWin::kAddBelow, 0);
    variant* added = win.Selected();
    const double benefit = added->benefit;
    // Exceeds the identity's benefit, the upper limit for a variant below it: a benefit of 0.6
    // gives 1.9. The added 1 keeps the value above the limit even if the benefit is 0.
    const std::u16string tooMuch = base::format(u"%g", Identity(win)->benefit * 1.5 + 1);
    // Typed and committed.
    Type(win, VariantWin::kBenefitBox, tooMuch);
    user.ExpectMessageBox(u"benefit outside of allowable range", IDOK);
    // A refused value changes nothing in the variant, and the box shows the old benefit again.
    win.UpdateActiveEdit();
    EXPECT_EQ(added->benefit, benefit);
    EXPECT_EQ(win.FindEditById(CQZNAssess::kFirstEditId + VariantWin::kBenefitBox)->GetWindowText(),
              base::format(u"%g", benefit));
    // Left in the box when an arrow key moves on.
    Type(win, VariantWin::kBenefitBox, tooMuch);
    user.ExpectMessageBox(u"benefit outside of allowable range", IDOK);
    // The arrow key commits the active box before it moves. The value is refused, yet the
    // selection still goes on to the identity.
    Key(VK_RIGHT);
    EXPECT_EQ(added->benefit, benefit);
    EXPECT_EQ(win.Selected(), Identity(win));
    // A value between the neighbours passes.
    Key(VK_LEFT);
    // The percentage boxes sit at a fixed offset from the amount boxes. 40 becomes a factor of
    // 0.4, which lies below the identity's 1 and is accepted.
    Type(win, VariantWin::kBenefitBox + VariantWin::kPercentOffset, u"40");
    win.UpdateActiveEdit();
    EXPECT_NEAR(added->benFactor, 0.4, 1e-12);
    Close(win, VariantWin::kCancel);
}

TEST_F(VariantWindow, UndoPutsADraggedVariantBack) {
    VariantWin& win = OpenWindow();
    win.SendMessage(WM_COMMAND, VariantWin::kAddBelow, 0);
    variant* added = win.Selected();
    // Moves the variant to a cost of (300 - 150) / 450 = 0.333 and a benefit of (400 - 300) / 325,
    // about 0.308. The tolerance of 0.01 below is 4.5 units on the cost axis, more than rounding
    // can cause.
    Drag(ClientOf(375, 237), ClientOf(300, 300));
    ExpectNear(win.VariantPoint(added), TGPoint(300, 300));
    EXPECT_NEAR(added->costFactor, 150.0 / 450.0, 0.01);
    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    ExpectNear(win.VariantPoint(win.Selected()), TGPoint(375, 237));
    // Undo restores the values in the same variant object, so the pointer taken before the drag
    // still matches the selection.
    EXPECT_EQ(win.Selected(), added);
    Close(win, VariantWin::kCancel);
}

// The steps a facilitator took: a variant added below the project, its Benefit amount (shown
// rounded, 0.29898 for 0.2989795) clicked into and left with Tab, then every other box. The
// variant keeps half the benefit, the Percentage box says 50, and Done stores that.
TEST_F(VariantWindow, BoxesOnlyPassedThroughLeaveTheVariant) {
    VariantWin& win = OpenWindow();
    win.SendMessage(WM_COMMAND, VariantWin::kAddBelow, 0);
    variant* added = win.Selected();
    ASSERT_EQ(added->benFactor, 0.5);
    const double benefit = added->benefit;
    // The box is looked up again after the messages are handled, so no pointer is kept in case the
    // boxes are rebuilt meanwhile. An id that no longer has a box is passed over.
    auto passThrough = [&](int id) {
        if (QZEdit* box = win.FindEditById(id)) box->SetFocus();
        platform::PumpMessages();
        if (QZEdit* box = win.FindEditById(id)) platform::SendKeyDown(*box, VK_TAB);
        platform::PumpMessages();
    };
    const int amount = CQZNAssess::kFirstEditId + VariantWin::kBenefitBox;
    // The ids are copied first, because visiting a box may change the list of edits during the
    // loop. The benefit amount leads, as in the steps described, and comes round again with the
    // others.
    std::vector<int> ids = {amount};
    for (const auto& e : win.edits)
        ids.push_back(e->controlId);
    for (int id : ids) {
        passThrough(id);
        EXPECT_EQ(win.Selected(), added);
        // Compared exactly on purpose: committing the rounded text 0.29898 would make the factor
        // about 0.5000008, a difference a tolerance could hide.
        EXPECT_EQ(added->benFactor, 0.5) << "box " << id;
        EXPECT_EQ(added->benefit, benefit) << "box " << id;
        QZEdit* percent = win.FindEditById(amount + VariantWin::kPercentOffset);
        ASSERT_NE(percent, nullptr);
        EXPECT_EQ(percent->GetWindowText(), u"50") << "box " << id;
    }
    Close(win, VariantWin::kDone);
    ASSERT_EQ(scenario->numVariants(alt), 2);
    // The added variant costs less than the identity and the set is sorted by cost, so it is at
    // index 0.
    EXPECT_EQ(scenario->variantSets.getSet(alt)->v(0)->benFactor, 0.5);
}

// A variant taken with the mouse and put back where it was is not moved: the drawing's units
// would give other fractions.
TEST_F(VariantWindow, ADragBroughtBackLeavesTheVariant) {
    VariantWin& win = OpenWindow();
    win.SendMessage(WM_COMMAND, VariantWin::kAddBelow, 0);
    variant* added = win.Selected();
    const double benefit = added->benFactor, cost = added->costFactor;
    const CPoint at = ClientOf(375, 237);
    Press(at);
    MoveTo(ClientOf(300, 300));
    MoveTo(at);
    Release(at);
    EXPECT_EQ(added->benFactor, benefit);
    EXPECT_EQ(added->costFactor, cost);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO)) << "a drag that moved nothing is nothing to undo";
    Close(win, VariantWin::kCancel);
}

TEST_F(VariantWindow, DoneStoresOnlyChangesAndDropsWhatTheOldNumbersChose) {
    StorePortfolio({0});
    VariantWin& first = OpenWindow();
    first.SendMessage(WM_COMMAND, VariantWin::kAddBelow, 0);
    Close(first, VariantWin::kDone);
    EXPECT_EQ(scenario->numVariants(alt), 2);
    EXPECT_EQ(scenario->portfolio, nullptr) << "the items are numbered anew";
    EXPECT_TRUE(theCurrentDoc->IsModified());

    // The first Done dropped the portfolio and marked the document, so both are set up afresh.
    // Whatever differs after the second window is then that window's doing.
    StorePortfolio({0});
    theCurrentDoc->SetModifiedFlag(false);
    VariantWin& same = OpenWindow();
    Close(same, VariantWin::kDone);
    EXPECT_NE(scenario->portfolio, nullptr) << "nothing changed";
    EXPECT_FALSE(theCurrentDoc->IsModified());

    VariantWin& last = OpenWindow();
    // Index 0 is the added variant, which costs less than the identity. Deleting it leaves the
    // identity alone, and Done then removes the stored set, so the count is 0 and not 1.
    last.SelectVariant(0);
    last.SendMessage(WM_COMMAND, VariantWin::kDelete, 0);
    Close(last, VariantWin::kDone);
    EXPECT_EQ(scenario->numVariants(alt), 0) << "the identity alone is no set";
    EXPECT_EQ(scenario->portfolio, nullptr);
}

// A variant whose total cost was typed as a percentage: each build works its amounts and
// factors out again, from the project's levels and benefit as they are then. The window opened
// again and only looked at, every variant selected in turn and the arrow keys pressed, and left
// with Done, stores and announces nothing, and the portfolio and the frontier computed for the
// set stay; also when the project's cost has changed since, which the window shows in the
// variant's amounts.
TEST_F(VariantWindow, DoneOnAWindowLeftAsShownKeepsWhatWasComputed) {
    // Changes the level directly in the model, on the measure behind the scenario's first budget,
    // while no variants window is open.
    auto costRises = [this] {
        auto* cost = dynamic_cast<measure*>(portfoliotest::FirstBudget(scenario)->member);
        ASSERT_NE(cost, nullptr);
        alt->setlev(cost, 900);
    };
    const std::function<void()> since[] = {[] {}, costRises};
    for (const auto& change : since) {
        // The previous pass left a stored set. Without this the window would open with that
        // variant, and adding another would make the count of 2 below fail.
        scenario->delVariants(alt);
        VariantWin& first = OpenWindow();
        first.OnAddBelow();
        Type(first, VariantWin::kTotalCostBox + VariantWin::kPercentOffset, u"40");
        first.UpdateActiveEdit();
        Close(first, VariantWin::kDone);
        variantSet* stored = scenario->variantSets.getSet(alt);
        ASSERT_NE(stored, nullptr);
        ASSERT_EQ(stored->count(), 2);
        StorePortfolio({0});
        StoreFrontier();
        portfolio* computed = scenario->portfolio;
        // The cost rises after the set is stored and the results are computed, so the stored
        // amounts rest on the old level when the window opens again. Clearing the flag and the
        // hints afterwards leaves just the second window's effects to be checked.
        change();
        theCurrentDoc->SetModifiedFlag(false);
        Heard();

        VariantWin& again = OpenWindow();
        for (int i = 0; i < again.WorkingSet()->count(); ++i)
            again.SelectVariant(i);
        Key(VK_RIGHT);
        Key(VK_LEFT);
        Close(again, VariantWin::kDone);
        // Compares pointers, not contents: an equal set stored in place of the old one would fail
        // here too.
        EXPECT_EQ(scenario->variantSets.getSet(alt), stored) << "the set was stored anew";
        EXPECT_EQ(scenario->portfolio, computed);
        // One run remains on the second pass as well, since storing the new set in the first
        // window drops the run of the pass before.
        EXPECT_EQ(scenario->sensitivities.GetItemsInContainer(), 1);
        EXPECT_EQ(Heard(), std::vector<int>{});
        EXPECT_FALSE(theCurrentDoc->IsModified());
    }
}

// What the user changes is stored and announced, and the portfolio and frontier computed for
// the old set go.
TEST_F(VariantWindow, AChangeIsStoredAnnouncedAndDropsWhatWasComputed) {
    // The variant made below the identity is the cheaper one and so has index 0. The window opens
    // with no promise that it is selected, hence the explicit choice.
    auto select = [](VariantWin& w) { w.SelectVariant(0); };
    // The counts include the identity and start from 2: adding makes 3, typing leaves 2, and
    // deleting gives 0 because an identity alone is not stored.
    struct Case {
        const char* what;
        std::function<void(VariantWin&)> edit;
        int variants;
    } cases[] = {
        {"a variant added", [](VariantWin& w) { w.OnAddAbove(); }, 3},
        {"a benefit typed",
         [&](VariantWin& w) {
             select(w);
             Type(w, VariantWin::kBenefitBox + VariantWin::kPercentOffset, u"40");
             w.UpdateActiveEdit();
         },
         2},
        {"a name typed",
         [&](VariantWin& w) {
             select(w);
             // The name is left uncommitted in its box, unlike the benefit above, so this case
             // also requires Done to take up the active edit before it looks for changes.
             Type(w, VariantWin::kNameBox, u"Vans only");
         },
         2},
        {"the variant deleted",
         [&](VariantWin& w) {
             select(w);
             w.OnDeleteVariant();
         },
         0},
    };
    for (const Case& c : cases) {
        scenario->delVariants(alt);
        VariantWin& made = OpenWindow();
        made.OnAddBelow();
        Close(made, VariantWin::kDone);
        StorePortfolio({0});
        StoreFrontier();
        theCurrentDoc->SetModifiedFlag(false);
        // Done in the first window announced a change as well. Emptying the record here makes the
        // check below see exactly one hint, from the second window.
        Heard();

        VariantWin& win = OpenWindow();
        c.edit(win);
        Close(win, VariantWin::kDone);
        EXPECT_EQ(scenario->numVariants(alt), c.variants) << c.what;
        EXPECT_EQ(Heard(), std::vector<int>{kVariantsStored}) << c.what;
        EXPECT_EQ(scenario->portfolio, nullptr) << c.what;
        EXPECT_EQ(scenario->sensitivities.GetItemsInContainer(), 0) << c.what;
        EXPECT_TRUE(theCurrentDoc->IsModified()) << c.what;
    }
    // The last case deleted the variant, so the lookup gives null and not an empty set.
    EXPECT_EQ(scenario->variantSets.getSet(alt), nullptr);
}

// The window goes without Close, so no script is queued for the variants dialog. Exactly one child
// window disappears: the watcher stays open.
TEST_F(VariantWindow, DeletingTheScenarioClosesTheWindow) {
    OpenWindow();
    const int open = shelltest::ChildWindows(frame());
    DeleteScenario();
    EXPECT_EQ(shelltest::ChildWindows(frame()), open - 1);
}

} // namespace
