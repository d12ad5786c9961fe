#include "platform/core/CListBox.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

using Parent = platform::testing::NotifyRecorder;

class Lists : public platform::testing::Headless {
protected:
    void SetUp() override { ASSERT_TRUE(parent.Create(u"", WS_VISIBLE, CRect(), nullptr, 0)); }
    void TearDown() override { parent.DestroyWindow(); }
    CListBox& Make(unsigned style, std::initializer_list<std::u16string_view> items) {
        auto& box = boxes.emplace_back(std::make_unique<CListBox>());
        EXPECT_TRUE(box->Create(u"", WS_CHILD | WS_VISIBLE | style, CRect(), &parent, 1011));
        for (auto item : items)
            box->AddString(item);
        return *box;
    }
    std::vector<std::u16string> Texts(const CListBox& box) {
        std::vector<std::u16string> out;
        for (int i = 0; i < box.GetCount(); ++i)
            out.push_back(box.GetText(i));
        return out;
    }

    Parent parent;
    std::vector<std::unique_ptr<CListBox>> boxes;
};

} // namespace

// A sorted list given "b", "a", "b": the two "b" follow "a", and a search by text finds the
// first of them, which is how choices map back to the first object of a name.
TEST_F(Lists, SortedListFindsTextsBackToTheFirstItem) {
    CListBox& box = Make(LBS_SORT, {});
    EXPECT_EQ(box.AddString(u"b"), 0);
    EXPECT_EQ(box.AddString(u"a"), 0);
    EXPECT_EQ(box.AddString(u"b"), 2);
    EXPECT_EQ(Texts(box), (std::vector<std::u16string>{u"a", u"b", u"b"}));
    EXPECT_EQ(box.FindStringExact(-1, u"b"), 1);
    EXPECT_EQ(box.FindStringExact(-1, box.GetText(2)), 1);
    EXPECT_EQ(box.FindStringExact(-1, u"a"), 0);
}

// Hyphens count only between otherwise equal texts, so "co-op" sorts with "coop".
TEST_F(Lists, SortingIgnoresCaseAndPutsPunctuationAndDigitsFirst) {
    CListBox& box = Make(LBS_SORT, {u"b", u"B2", u"a", u"_z", u"10", u"9", u"coop", u"co-op",
                                    u"cook", u"\u00e9a", u"ef", u"e"});
    EXPECT_EQ(Texts(box),
              (std::vector<std::u16string>{u"_z", u"10", u"9", u"a", u"b", u"B2", u"cook", u"co-op",
                                           u"coop", u"e", u"\u00e9a", u"ef"}));
    // Without LBS_SORT the order is the order of adding.
    CListBox& plain = Make(0, {u"b", u"a"});
    EXPECT_EQ(Texts(plain), (std::vector<std::u16string>{u"b", u"a"}));
    EXPECT_EQ(plain.InsertString(1, u"c"), 1);
    EXPECT_EQ(plain.InsertString(-1, u"d"), 3);
    EXPECT_EQ(plain.InsertString(9, u"x"), LB_ERR);
}

// LB_FINDSTRINGEXACT: the whole text without regard to case, from the item after start,
// wrapping around.
TEST_F(Lists, FindStringExactSearchesOnFromStart) {
    CListBox& box = Make(0, {u"a", u"b", u"B", u"ba", u"c"});
    struct Case {
        int start;
        std::u16string_view text;
        int found;
    } cases[] = {{-1, u"B", 1},      {1, u"b", 2},  {2, u"b", 1},      {4, u"b", 1}, {0, u"BA", 3},
                 {-1, u"x", LB_ERR}, {99, u"a", 0}, {-1, u"", LB_ERR}, {3, u"ba", 3}};
    for (const Case& c : cases)
        EXPECT_EQ(box.FindStringExact(c.start, c.text), c.found)
            << c.start << " " << std::string(c.text.begin(), c.text.end());
}

// LB_SELECTSTRING: the first item after start that begins with the text, wrapping; it is
// selected. Nothing found leaves the selection alone.
TEST_F(Lists, SelectStringSelectsByPrefixWithWrapAround) {
    CListBox& box = Make(0, {u"apple", u"banana", u"Berry", u"cherry"});
    struct Case {
        int start;
        std::u16string_view prefix;
        int result;
        int selected;
    } cases[] = {{-1, u"b", 1, 1},
                 {1, u"B", 2, 2},
                 {2, u"b", 1, 1},
                 {-1, u"z", LB_ERR, 1},
                 {3, u"APP", 0, 0},
                 {0, u"", 1, 1},
                 {-1, u"cherry pie", LB_ERR, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(box.SelectString(c.start, c.prefix), c.result);
        EXPECT_EQ(box.GetCurSel(), c.selected);
    }
    EXPECT_EQ(box.FindString(-1, u"ch"), 3);
    CListBox& multi = Make(LBS_MULTIPLESEL, {u"apple"});
    EXPECT_EQ(multi.SelectString(-1, u"a"), LB_ERR);
}

TEST_F(Lists, SingleAndMultipleSelection) {
    CListBox& single = Make(0, {u"a", u"b", u"c"});
    EXPECT_EQ(single.GetCurSel(), LB_ERR);
    EXPECT_EQ(single.SetCurSel(2), 2);
    EXPECT_EQ(single.SetCurSel(7), LB_ERR);
    EXPECT_EQ(single.GetCurSel(), 2);
    EXPECT_EQ(single.SetSel(1), LB_ERR);
    EXPECT_EQ(single.GetSelCount(), LB_ERR);
    single.DeleteString(0);
    EXPECT_EQ(single.GetCurSel(), 1); // the selected item moved up
    single.DeleteString(1);
    EXPECT_EQ(single.GetCurSel(), LB_ERR);
    EXPECT_EQ(single.SetCurSel(-1), LB_ERR);

    CListBox& multi = Make(LBS_MULTIPLESEL | LBS_SORT, {u"d", u"c", u"b", u"a"});
    EXPECT_EQ(multi.SetCurSel(1), LB_ERR);
    multi.SetSel(3);
    multi.SetSel(1);
    EXPECT_EQ(multi.GetSelCount(), 2);
    EXPECT_EQ(multi.GetSelItems(), (std::vector<int>{1, 3}));
    int first[1];
    EXPECT_EQ(multi.GetSelItems(1, first), 1);
    EXPECT_EQ(first[0], 1);
    multi.SetSel(-1, false);
    EXPECT_EQ(multi.GetSelCount(), 0);
}

TEST_F(Lists, UserActionsNotifyOnlyWithTheNotifyStyle) {
    CListBox& quiet = Make(0, {u"a", u"b"});
    quiet.UserSelect(1);
    EXPECT_TRUE(parent.codes.empty());
    EXPECT_EQ(quiet.GetCurSel(), 1);
    CListBox& notify = Make(LBS_NOTIFY, {u"a", u"b"});
    notify.SetCurSel(0); // a program call: no notification
    notify.UserDoubleClick(1);
    EXPECT_EQ(parent.codes, (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
    CListBox& multi = Make(LBS_MULTIPLESEL, {u"a", u"b"});
    multi.UserSelect(0);
    multi.UserSelect(0);
    EXPECT_EQ(multi.GetSel(0), 0);
    multi.SetItemData(1, 77);
    EXPECT_EQ(multi.GetItemData(1), 77u);
    EXPECT_EQ(multi.GetItemData(5), static_cast<std::uintptr_t>(LB_ERR));
}
