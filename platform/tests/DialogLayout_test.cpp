/*
 * Checks how PlanDialog turns the flat list of controls in a dialog template into a plan: a body
 * of layout items and a separate list of answer buttons. Each test builds a template with Make,
 * plans it, compares the kinds of items through Kinds and then looks at the controls they hold.
 * Items name controls by their index in the template's list, not by their ids, so adding a control
 * to a list shifts the numbers expected after it. Rows and groups hold further items as children,
 * which are checked in the same way.
 */
#include "platform/qt/DialogLayout.h"

#include <gtest/gtest.h>

#include "platform/core/WinConst.h"

namespace platform::qt {
namespace {

using K = ControlKind;
using L = LayoutItem::Kind;

// The dialog's id and title are the same for all tests, since what they compare comes from the
// controls alone.
DialogTemplate Make(std::vector<ControlTemplate> controls) {
    return DialogTemplate(100, u"Test", std::move(controls));
}

// Looks at one level only: the children of a row or a group need a call of their own.
std::vector<L> Kinds(const std::vector<LayoutItem>& items) {
    std::vector<L> out;
    for (const auto& item : items)
        out.push_back(item.kind);
    return out;
}

TEST(DialogLayout, LabelsPairWithTheirFields) {
    DialogPlan plan = PlanDialog(Make({{-1, K::Static, u"Name:"},
                                       {10, K::Edit},
                                       {-1, K::Static, u"Kind:"},
                                       {11, K::ComboBox},
                                       {-1, K::Static, u"Measure:"},
                                       {12, K::Static, u"Cost"}, // a value beside its label
                                       {-1, K::Static, u"A heading without a colon"},
                                       {13, K::Static, u"text under it"}}));
    // Eight controls give five items: 0 with 1, 2 with 3 and 4 with 5 pair up, then 6 and 7 stand
    // alone. Controls 5 and 7 are both statics with an id and a text; what differs is the colon
    // that ends the label before control 5.
    ASSERT_EQ(Kinds(plan.body), (std::vector<L>{L::Pair, L::Pair, L::Pair, L::Full, L::Full}));
    EXPECT_EQ(plan.body[0].controls, (std::vector<int>{0, 1}));
    EXPECT_EQ(plan.body[2].controls, (std::vector<int>{4, 5}));
    EXPECT_TRUE(plan.buttons.empty());
}

// A heading over labelled values stands alone, and each label names the value after it.
TEST(DialogLayout, LabelsUnderAHeadingPairWithTheirValues) {
    // "Range:" ends in a colon as a label does, but what follows it is another label, so it must
    // not swallow "Minimum - " as its value.
    DialogPlan plan = PlanDialog(Make({{-1, K::Static, u"Range:"},
                                       {-1, K::Static, u"Minimum - "},
                                       {10, K::Static},
                                       {-1, K::Static, u"Maximum - "},
                                       {11, K::Static},
                                       {-1, K::Static, u"N = "},
                                       {12, K::Static, u"3"},
                                       {-1, K::Static, u"Key - "},
                                       {-1, K::Static, u"Green: complete"},
                                       {-1, K::Static, u"Red: incomplete"}}));
    // "Key - " ends like "Minimum - " and still stays alone: the static after it has the id -1,
    // while the values that do pair here have ids of their own. Ten controls give seven items,
    // three of them pairs.
    ASSERT_EQ(Kinds(plan.body),
              (std::vector<L>{L::Full, L::Pair, L::Pair, L::Pair, L::Full, L::Full, L::Full}));
    EXPECT_EQ(plan.body[1].controls, (std::vector<int>{1, 2}));
    EXPECT_EQ(plan.body[2].controls, (std::vector<int>{3, 4}));
    EXPECT_EQ(plan.body[3].controls, (std::vector<int>{5, 6}));
}

// A label that wraps would need more lines beside its field than the field's row gives.
TEST(DialogLayout, LongLabelsGoOverTheirFields) {
    // The limit itself still fits beside a field; one character more puts the label above it,
    // whether the field is an edit box or a combo box.
    const std::u16string longest(kLongLabel, u'x');
    DialogPlan plan = PlanDialog(Make({{-1, K::Static, longest},
                                       {10, K::Edit},
                                       {-1, K::Static, longest + u"y"},
                                       {11, K::Edit},
                                       {-1, K::Static, longest + u"y"},
                                       {12, K::ComboBox}}));
    ASSERT_EQ(Kinds(plan.body), (std::vector<L>{L::Pair, L::Above, L::Above}));
    EXPECT_EQ(plan.body[1].controls, (std::vector<int>{2, 3}));
    EXPECT_EQ(plan.body[2].controls, (std::vector<int>{4, 5}));
}

TEST(DialogLayout, ListsGoUnderTheirLabelsWithTheirButtonsBeside) {
    DialogPlan plan = PlanDialog(Make({{-1, K::Static, u"Items:"},
                                       {10, K::ListBox},
                                       {11, K::PushButton, u"Add"},
                                       {12, K::PushButton, u"Remove"},
                                       {13, K::Edit, {}, ES_MULTILINE},
                                       {IDOK, K::PushButton, u"OK"}}));
    // Controls 0 to 3 make the row, the multi-line edit box without a label takes the full width,
    // and OK leaves the body for the button list.
    ASSERT_EQ(Kinds(plan.body), (std::vector<L>{L::Row, L::Full}));
    const LayoutItem& row = plan.body[0];
    // The label and its list stand on one side of the row, and the two buttons that follow the
    // list form a column on the other.
    ASSERT_EQ(Kinds(row.children), (std::vector<L>{L::Above, L::Column}));
    EXPECT_EQ(row.children[0].controls, (std::vector<int>{0, 1}));
    EXPECT_EQ(row.children[1].controls, (std::vector<int>{2, 3}));
    EXPECT_EQ(plan.buttons, std::vector<int>{5});
}

TEST(DialogLayout, GroupBoxesTakeTheirRadioButtonsAndStandSideBySide) {
    DialogPlan plan = PlanDialog(Make({{-1, K::Static, u"Sort Rows:"},
                                       {101, K::GroupBox, u"Sort by:"},
                                       {120, K::RadioButton, u"Name", WS_GROUP},
                                       {121, K::RadioButton, u"Rank"},
                                       {102, K::GroupBox, u"Sort Order:"},
                                       {125, K::RadioButton, u"Ascending", WS_GROUP},
                                       {126, K::RadioButton, u"Descending"},
                                       {131, K::Static, u"Sort Columns:"},
                                       {IDOK, K::PushButton, u"OK"},
                                       {IDCANCEL, K::PushButton, u"Cancel"}}));
    // "Sort Rows:" has a group box after it, not a field, so it is a heading. The two boxes, at
    // indices 1 and 4, share one row.
    ASSERT_EQ(Kinds(plan.body), (std::vector<L>{L::Full, L::Row, L::Full}));
    const LayoutItem& groups = plan.body[1];
    ASSERT_EQ(Kinds(groups.children), (std::vector<L>{L::Group, L::Group}));
    // A group's own controls hold just the index of its box; the radio buttons are items among its
    // children, one each.
    EXPECT_EQ(groups.children[0].controls, std::vector<int>{1});
    EXPECT_EQ(Kinds(groups.children[0].children), (std::vector<L>{L::Full, L::Full}));
    // The second box is at index 4, so its radio buttons are 5 and 6.
    EXPECT_EQ(groups.children[1].children[1].controls, std::vector<int>{6});
    // The label after the second group is not one of its members.
    EXPECT_EQ(plan.body[2].controls, std::vector<int>{7});
    EXPECT_EQ(plan.buttons, (std::vector<int>{8, 9}));
}

TEST(DialogLayout, AGroupOfOtherControlsRunsToTheNextGroup) {
    DialogPlan plan = PlanDialog(Make({{1, K::GroupBox, u"Define Frontier Computation"},
                                       {-1, K::Static, u"Budget:"},
                                       {10, K::ComboBox},
                                       {-1, K::Static, u"Amount:"},
                                       {11, K::Edit},
                                       {2, K::GroupBox, u"Other"},
                                       {12, K::CheckBox, u"Check"}}));
    // With no radio buttons to mark where the first group ends, its members run up to the next
    // box, at index 5. Both groups share the row, so nothing else is left in the body.
    ASSERT_EQ(Kinds(plan.body), (std::vector<L>{L::Row}));
    // Inside a group, labels pair with their fields as they do outside: 1 with 2 and 3 with 4.
    EXPECT_EQ(Kinds(plan.body[0].children[0].children), (std::vector<L>{L::Pair, L::Pair}));
}

TEST(DialogLayout, StandardAnswersGoToTheBottomWhereverTheyAreListed) {
    // Templates often list OK and Cancel first.
    DialogPlan plan = PlanDialog(Make({{IDOK, K::PushButton, u"OK", BS_DEFPUSHBUTTON},
                                       {IDCANCEL, K::PushButton, u"Cancel"},
                                       {-1, K::Static, u"Value:"},
                                       {10, K::Edit},
                                       {20, K::PushButton, u"Edit"},
                                       {21, K::CheckBox, u"Keep"},
                                       {IDHELP, K::PushButton, u"Help"}}));
    // The answers keep the order of the template, and Help joins OK and Cancel though other
    // controls stand between them.
    EXPECT_EQ(plan.buttons, (std::vector<int>{0, 1, 6}));
    // The "Edit" button has an ordinary id, so it stays in the body at its place between the pair
    // and the check box.
    ASSERT_EQ(Kinds(plan.body), (std::vector<L>{L::Pair, L::Buttons, L::Full}));
    EXPECT_EQ(plan.body[1].controls, std::vector<int>{4});
}

TEST(DialogLayout, EmptyTemplateHasAnEmptyPlan) {
    // A template without controls is valid input and gives no items, not even an empty row.
    DialogPlan plan = PlanDialog(Make({}));
    EXPECT_TRUE(plan.body.empty());
    EXPECT_TRUE(plan.buttons.empty());
}

} // namespace
} // namespace platform::qt
