// The alternative and category dialogs: Add Another, uniqueness, read-only rules.
#include "app/editing/AltDlg.h"

#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "model/core/category.h"

namespace {

using shelltest::AddAlternative;
using shelltest::AddMeasure;

// Drives the property dialogs through the frame's EditObjectProperties and checks what they leave
// in the model, the undo list and the view hints. Each test first hands RunDialog a script for the
// coming dialog and only then makes the call that opens it, so scripts must be registered in the
// order the dialogs appear. The tests share two alternatives, car as the one edited and cost as
// the one whose name and ID it can collide with.
class AltDlgTest : public editingtest::EditingTest {
protected:
    AltDlgTest() {
        car = AddAlternative(a(), u"Compact hatchback");
        cost = AddAlternative(a(), u"Cost");
        // Adding the two alternatives may leave hints and undo records; both are emptied so that
        // the exact counts in the tests cover the dialogs alone.
        if (view) view->updates.clear();
        frame().ClearUndo();
    }
    alter* car = nullptr;
    alter* cost = nullptr;
};

TEST_F(AltDlgTest, AddAnotherThreeTimesMakesThreeAlternatives) {
    ASSERT_EQ(a().a(0)->namestr(), u"NEW ALTERNATIVE"); // the new analysis's own
    int before = a().numalts();
    for (int i = 0; i < 3; ++i)
        user.RunDialog(IDD_ALTERNATIVE,
                       [](CDialog& d) { EXPECT_TRUE(d.ClickButton(IDC_ALT_ADD_ANOTHER)); });
    // The fourth script ends the chain: one EditObjectProperties call uses all four, and its
    // result is that of the last dialog, IDCANCEL. Cancelling adds nothing, hence before + 3 and
    // not before + 4.
    user.RunDialog(IDD_ALTERNATIVE, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    EXPECT_EQ(frame().EditObjectProperties(car, true), IDCANCEL);
    ASSERT_EQ(a().numalts(), before + 3);
    EXPECT_EQ(a().a(before)->namestr(), u"NEW ALTERNATIVE1");
    EXPECT_EQ(a().a(before + 2)->namestr(), u"NEW ALTERNATIVE3");
    const UndoList& undo = frame().GetUndoList();
    ASSERT_EQ(undo.size(), 3u);
    for (const auto& item : undo) EXPECT_EQ(item->GetKind(), 7);
    EXPECT_EQ(Hints(), (std::vector<LPARAM>{18, 18, 18}));
}

TEST_F(AltDlgTest, NamesAndIdsAreMadeUnique) {
    user.RunDialog(IDD_ALTERNATIVE, [&](CDialog& d) {
        Type(d, IDC_ALT_NAME, u"Cost");
        Type(d, IDC_OBJECT_ID, cost->idstr());
        d.ClickButton(IDOK);
    });
    frame().EditObjectProperties(car, true);
    // "Cost" is taken by the other alternative, so the typed name gets the suffix 1.
    EXPECT_EQ(car->namestr(), u"Cost1");
    EXPECT_NE(car->idstr(), cost->idstr());
    EXPECT_EQ(Hints(), (std::vector<LPARAM>{3, 15}));
}

TEST_F(AltDlgTest, ReadOnlyDuringAnAssessmentUnlessBrainstormingIsOpen) {
    a().assessing = true;
    for (bool brainstorming : {false, true}) {
        frame().treeWindowExists = brainstorming;
        user.RunDialog(IDD_ALTERNATIVE, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(IDC_ALT_NAME)->IsWindowEnabled(), brainstorming);
            EXPECT_EQ(d.GetDlgItem(IDC_ALT_ADD_ANOTHER)->IsWindowEnabled(), brainstorming);
            // The text differs in each pass, so the second cannot succeed on what the first
            // stored.
            Type(d, IDC_OBJECT_COMMENTS, brainstorming ? u"open" : u"read-only note");
            d.ClickButton(IDOK);
        });
        // Cleared before the dialog opens, so the check below sees only this pass's change.
        if (theCurrentDoc) theCurrentDoc->SetModifiedFlag(false);
        frame().EditObjectProperties(car, true);
        // Comments are stored either way, and mark the document.
        EXPECT_EQ(car->comments, brainstorming ? u"open" : u"read-only note");
        EXPECT_TRUE(DocumentModified());
    }
    a().assessing = false;
    frame().treeWindowExists = false;
}

TEST_F(AltDlgTest, CategoryHeadingAndIdsThatNeedNotBeUnique) {
    measure* m = AddMeasure(a(), u"Price");
    category* first = makecategory(m, &a());
    category* second = makecategory(m, &a());
    a().addcat(first);
    a().addcat(second);
    user.RunDialog(IDD_CATEGORY, [&](CDialog& d) {
        EXPECT_EQ(Text(d, IDC_CAT_MEASURE), u"Measure for: Price");
        // Unlike an alternative's, this duplicate ID must survive OK unchanged.
        Type(d, IDC_OBJECT_ID, second->idstr());
        Type(d, IDC_CAT_UNITS, u"EUR");
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(frame().EditObjectProperties(first, true), IDOK);
    EXPECT_EQ(first->idstr(), second->idstr());
    EXPECT_EQ(std::u16string(first->getunits()), u"EUR");
    // Not editable: OK is disabled, only Cancel closes.
    user.RunDialog(IDD_CATEGORY, [&](CDialog& d) {
        EXPECT_FALSE(d.ClickButton(IDOK));
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(frame().EditObjectProperties(first, false), IDCANCEL);
}

} // namespace
