// The category multipliers window: rows in the chosen order store on their own category,
// the levels follow, and bad input keeps the old multiplier.
#include <gtest/gtest.h>

#include "app/assess/AssCatMult.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/QZEdit.h"
#include "app/tests/shell/ShellTestSupport.h"
#include "app/tests/views/ViewHarness.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/measure.h"
#include "model/core/nvect.h"
#include "model/prefs/tradeset.h"
#include "platform/tests/TestSupport.h"

namespace {

using shelltest::AddAlternative;
using shelltest::AddMeasure;

// Tests the category multipliers window through its edits and its Done and Cancel commands. The
// fixture builds one measure with two categories and one alternative with a level on each, so a
// wrong pairing of row and category shows up in the numbers. Each test opens the window by the
// menu command, types into rows and then reads the multipliers back from the current trade set,
// not from the window. Rows and category indices are different things here: CategoryOfRow
// translates from one to the other.
class CategoryMultipliers : public viewtest::ViewHarness {
protected:
    void SetUp() override {
        Start();
        price = AddMeasure(*theAnalysis, u"Price");
        car = AddAlternative(*theAnalysis, u"Car");
        for (const char16_t* name : {u"Zeta", u"Alpha"}) {
            category* c = makecategory(price, theAnalysis);
            theAnalysis->addcat(c);
            c->setname(name);
        }
        // Unequal levels tell the categories apart: multipliers 0 and 3 give 10*0 + 2*3 = 6, while
        // the same two values swapped would give 30.
        car->setlev(Cat(0), 10);
        car->setlev(Cat(1), 2);
    }
    category* Cat(int i) { return price->categories.c(i); }
    double Multiplier(int i) { return theAnalysis->curtrades()->catvals.cd(price->index, i); }
    AssCatMult& OpenWindow() {
        EXPECT_TRUE(Command(ID_CATEGORY_MULTIPLIERS));
        auto* w = dynamic_cast<AssCatMult*>(frame().lastView);
        // A function that returns a reference can't use ASSERT, so a missing window ends the test
        // by throwing.
        if (!w) throw std::runtime_error("no multipliers window");
        view = w;
        frameWnd = w->GetParentFrame();
        Resize(900, 600);
        return *w;
    }
    // The row is the place on the screen, so it matches a category index only by way of
    // CategoryOfRow.
    void Type(AssCatMult& w, int row, const char16_t* text) {
        platform::testing::TypeOver(*w.edits[static_cast<std::size_t>(row)], text);
    }
    measure* price = nullptr;
    alter* car = nullptr;
};

TEST_F(CategoryMultipliers, SortedRowsStoreOnTheCategoryShown) {
    AssCatMult& w = OpenWindow();
    EXPECT_EQ(w.GetViewTitle(), u"Category multipliers for Price");
    w.sortKey1 = IDC_SORT_NAME; // by name, ascending: Alpha first
    w.sortDir1 = IDC_SORT_ASCENDING;
    // The sort fields were set directly, so the rows must be rebuilt before their order is read.
    // Alpha was added second and has category index 1, hence row 0 shows category 1.
    w.RebuildWithControls();
    ASSERT_EQ(w.Rows(), 2);
    EXPECT_EQ(w.CategoryOfRow(0), 1);
    Type(w, 0, u"3");
    Type(w, 1, u"0"); // Zeta drops out of the level
    w.SendMessage(WM_COMMAND, AssCatMult::kDone, 0);
    platform::PumpMessages();
    EXPECT_EQ(Multiplier(1), 3);
    EXPECT_EQ(Multiplier(0), 0);
    EXPECT_EQ(car->getlev(price), 6);
}

TEST_F(CategoryMultipliers, BadInputKeepsTheOldValueAndCancelStoresNothing) {
    AssCatMult& w = OpenWindow();
    // No sort order is set here, so the categories are asked of the window, before Done.
    const int first = w.CategoryOfRow(0), second = w.CategoryOfRow(1);
    Type(w, 0, u"abc");
    Type(w, 1, u"-2");
    // The answer is queued before Done because SendMessage runs the handler at once. Only "abc"
    // raises the box; "-2" passes without one.
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    w.SendMessage(WM_COMMAND, AssCatMult::kDone, 0);
    platform::PumpMessages();
    EXPECT_EQ(Multiplier(first), 1);
    EXPECT_EQ(Multiplier(second), -2); // negative multipliers are accepted
    AssCatMult& again = OpenWindow();
    const int shown = again.CategoryOfRow(0);
    Type(again, 0, u"9");
    again.SendMessage(WM_COMMAND, AssCatMult::kCancel, 0);
    platform::PumpMessages();
    // The old value 1 also relies on row 0 showing the same category as at first, since the other
    // one now holds -2.
    EXPECT_EQ(Multiplier(shown), 1);
    // An emptied multiplier is no multiplier of 0.
    AssCatMult& third = OpenWindow();
    const int emptied = third.CategoryOfRow(0);
    Type(third, 0, u"");
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    third.SendMessage(WM_COMMAND, AssCatMult::kDone, 0);
    platform::PumpMessages();
    EXPECT_EQ(Multiplier(emptied), 1);
    EXPECT_TRUE(user.Done());
}

TEST_F(CategoryMultipliers, WithoutCategoriesTheCommandSaysSo) {
    theAnalysis->delmeas(price, false);
    user.ExpectMessageBox(u"No measures with categories", IDOK);
    // The command still counts as handled when it ends in a message.
    EXPECT_TRUE(Command(ID_CATEGORY_MULTIPLIERS));
    EXPECT_TRUE(user.Done());
}

} // namespace
