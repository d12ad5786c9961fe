/*
 * Drives a combo box in two styles through program calls and simulated user input, comparing its
 * text, its selection and the notification codes its parent recorded. The fixture creates the
 * parent, and each test then creates the combo on it in the style it needs. Selection and recorded
 * codes carry over from step to step, so the order of the steps matters.
 */
#include "platform/core/CComboBox.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

using Parent = platform::testing::NotifyRecorder;

class Combos : public platform::testing::Headless {
protected:
    void SetUp() override { ASSERT_TRUE(parent.Create(u"", WS_VISIBLE, CRect(), nullptr, 0)); }
    void TearDown() override {
        combo.DestroyWindow();
        parent.DestroyWindow();
    }
    Parent parent;
    CComboBox combo;
};

} // namespace

TEST_F(Combos, DropDownListShowsTheSelectedItem) {
    ASSERT_TRUE(combo.Create(u"", WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(), &parent, 1011));
    for (auto t : {u"Tradeoffs", u"Direct entry", u"Smart method"})
        combo.AddString(t);
    // CBS_SORT orders the items on insertion: Direct entry 0, Smart method 1, Tradeoffs 2.
    EXPECT_EQ(combo.GetLBText(0), u"Direct entry");
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.SetCurSel(2), 2);
    EXPECT_EQ(combo.GetWindowText(), u"Tradeoffs");
    combo.SetWindowText(u"smart METHOD"); // picks the item of that text
    EXPECT_EQ(combo.GetCurSel(), 1);
    combo.SetWindowText(u"Nothing like it");
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.SelectString(-1, u"dir"), 0);
    EXPECT_EQ(combo.GetWindowText(), u"Direct entry");
    combo.UserEditText(u"typed"); // a drop-down list has no edit field
    EXPECT_EQ(combo.GetWindowText(), u"Direct entry");
    combo.UserSelect(2);
    // One code in all: the selections made by program calls above sent the parent nothing.
    EXPECT_EQ(parent.codes, std::vector<int>{CBN_SELCHANGE});
    // Item 2 is the selected one, so deleting it clears selection and text.
    combo.DeleteString(2);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.GetWindowText(), u"");
}

TEST_F(Combos, DropDownKeepsTypedText) {
    ASSERT_TRUE(combo.Create(u"start", WS_CHILD | CBS_DROPDOWN, CRect(), &parent, 1011));
    combo.AddString(u"x");
    combo.AddString(u"y");
    EXPECT_EQ(combo.GetWindowText(), u"start");
    combo.SetCurSel(1);
    EXPECT_EQ(combo.GetWindowText(), u"y");
    combo.LimitText(3);
    combo.UserEditText(u"abcdef");
    EXPECT_EQ(combo.GetWindowText(), u"abc");
    // Typing drops the selection, even though the list still holds both items.
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(parent.codes, std::vector<int>{CBN_EDITCHANGE});
    EXPECT_EQ(combo.FindStringExact(-1, u"Y"), 1);
}
