/*
 * Runs the modal selection and input dialogs under a scripted user and checks what they leave
 * behind. A script is queued with user.RunDialog under a template id before DoModal is called, and
 * it then acts on the open dialog and closes it. The lists show names in sorted order, while the
 * answers are positions in the array the dialog was given, so the expected numbers often differ
 * from the rows clicked. Results come back through DoModal, the caller's array or string, the
 * analysis, and the globals theUserChoice and theDialogResult.
 */
#include "app/shell/SelectionDialogs.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/resources/AppResources.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/strobj.h"
#include "model/core/typedarrs.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/tests/TestSupport.h"

namespace {

// An analysis with the measures Price, Comfort and Safety, a goal Money under the overall
// goal, and the alternatives Car, Bus and Bike.
class SelectionDialogsTest : public platform::testing::Headless {
protected:
    // The tests rely on the positions built here: measures Price 0, Comfort 1, Safety 2; goals
    // OVERALL 0, Money 1; alternatives Car 0, Bus 1, Bike 2. The object at position 0 of each kind
    // already exists after initqz and is only renamed, so adding or reordering objects here shifts
    // the indexes the tests expect.
    SelectionDialogsTest() {
        app::RegisterAppResources();
        a.initqz(true);
        theAnalysis = &a;
        a.m(0)->setname(u"Price");
        for (const char16_t* name : {u"Comfort", u"Safety"}) {
            // The count before adding is the position the new measure will take, so it has to be
            // made before addmeas: Comfort gets 1, then Safety 2.
            measure* m = makemeasure(a.nummeas(), &a, a.g(0));
            m->setname(name);
            a.addmeas(m);
        }
        goal* money = makegoal(a.numgoals(), &a, a.g(0));
        money->setname(u"Money");
        a.addgoal(money);
        a.a(0)->setname(u"Car");
        for (const char16_t* name : {u"Bus", u"Bike"}) {
            alter* x = makealter(a.numalts(), &a);
            x->setname(name);
            a.addalt(x);
        }
    }
    // Members are destroyed after this body runs, so the global is cleared while the analysis is
    // still alive and never points at a dead one.
    ~SelectionDialogsTest() override { theAnalysis = nullptr; }

    static CListBox& List(CDialog& d, int id = IDC_PICK_LIST) {
        return *d.GetDlgItemAs<CListBox>(id);
    }
    static std::vector<std::u16string> Shown(CDialog& d, int id = IDC_PICK_LIST) {
        std::vector<std::u16string> out;
        for (int i = 0; i < List(d, id).GetCount(); ++i)
            out.push_back(List(d, id).GetText(i));
        return out;
    }
    static void Choose(CDialog& d, std::u16string_view text, int id = IDC_PICK_LIST) {
        CListBox& list = List(d, id);
        // Searching from -1 covers the list from its first row. The text must be present, since
        // the row found is passed on unchecked. In a multiple-selection list, successive calls add
        // up, which the GetMany test uses to pick two rows.
        list.UserSelect(list.FindStringExact(-1, text));
    }

    qznanalysis a;
};

} // namespace

// ---- Get2Dlg ----

TEST_F(SelectionDialogsTest, Get2DlgNamesBothKindsAndHandsBackTheTwoChoices) {
    user.RunDialog(IDD_GET2, [](CDialog& d) {
        // The overall goal is the first member.
        EXPECT_EQ(d.GetWindowText(), u"Please select two Goals/Measures");
        // Sorted, the same in both lists, the first entry chosen.
        std::vector<std::u16string> sorted{u"Comfort", u"Money", u"OVERALL", u"Price", u"Safety"};
        EXPECT_EQ(Shown(d), sorted);
        EXPECT_EQ(Shown(d, IDC_PICK_LIST2), sorted);
        EXPECT_EQ(List(d).GetCurSel(), 0);
        Choose(d, u"Safety");
        Choose(d, u"Money", IDC_PICK_LIST2);
        d.ClickButton(IDOK);
    });
    Get2Dlg dialog(&a.members, false, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The first list's choice arrives in assessstate and the second's in theUserChoice. Both are
    // member indexes, not rows, so they are resolved through mem before the names are compared.
    EXPECT_EQ(a.mem(a.assessstate)->name(), std::u16string(u"Safety"));
    EXPECT_EQ(a.mem(theUserChoice)->name(), std::u16string(u"Money"));
}

TEST_F(SelectionDialogsTest, Get2DlgCancelRecordsTheDialogResult) {
    theDialogResult = 0;
    // With five members no choice could yield 42, so finding it afterwards shows that Cancel wrote
    // no index.
    a.assessstate = 42;
    user.RunDialog(IDD_GET2, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    Get2Dlg dialog(&a.members, false, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // 2 is the value of IDCANCEL.
    EXPECT_EQ(theDialogResult, 2);
    EXPECT_EQ(a.assessstate, 42);
}

// ---- GetMany ----

TEST_F(SelectionDialogsTest, GetManyFillsTheResultInListOrder) {
    altarr chosen;
    // The alternatives belong to the analysis; the array only borrows them and must not delete
    // them as well.
    chosen.SetOwnsElements(false);
    // An entry from before the dialog: the count of 2 afterwards, not 3, shows that OK replaces
    // the contents instead of appending to them.
    chosen.Add(a.a(0));
    user.RunDialog(IDD_GETMANY, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Pick the representatives");
        EXPECT_TRUE(List(d).IsMultipleSelection());
        Choose(d, u"Car");
        Choose(d, u"Bike");
        d.ClickButton(IDOK);
    });
    GetMany dialog(&a.alts, &chosen, false, u"Pick the representatives");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(chosen.GetItemsInContainer(), 2);
    // The rows read Bike, Bus, Car. Picking rows 2 and 0, in that order, still gives Bike and then
    // Car, because the result follows the list and not the order of clicking.
    EXPECT_EQ(chosen.getobj(0), a.a(2)); // Bike sorts first
    EXPECT_EQ(chosen.getobj(1), a.a(0));
}

TEST_F(SelectionDialogsTest, GetManyWithNothingChosenEmptiesTheResultAndCancelKeepsIt) {
    altarr chosen;
    chosen.SetOwnsElements(false);
    chosen.Add(a.a(1));
    user.RunDialog(IDD_GETMANY, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    // Cancel runs first so that Bus is still in the array for the second dialog to remove.
    GetMany cancelled(&a.alts, &chosen, false, u"Pick");
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(chosen.GetItemsInContainer(), 1);
    user.RunDialog(IDD_GETMANY, [](CDialog& d) { d.ClickButton(IDOK); });
    GetMany none(&a.alts, &chosen, false, u"Pick");
    EXPECT_EQ(none.DoModal(), IDOK);
    EXPECT_EQ(chosen.GetItemsInContainer(), 0);
}

// ---- QZGetName ----

TEST_F(SelectionDialogsTest, QZGetNameWithoutPromptAsksNothingOfOneOrNone) {
    altarr one, none;
    one.SetOwnsElements(false);
    none.SetOwnsElements(false);
    one.Add(a.a(1));
    // With no prompt and at most one entry there is nothing to ask: DoModal answers 0 for the
    // single entry and -1 for an empty array, without opening a dialog.
    QZGetName single(nullptr, &one, false);
    EXPECT_EQ(single.DoModal(), 0);
    QZGetName empty(nullptr, &none, false);
    EXPECT_EQ(empty.DoModal(), -1);
    strobjarr texts;
    QZGetName noText(nullptr, &texts, nullptr);
    EXPECT_EQ(noText.DoModal(), -1);
    EXPECT_TRUE(user.Asked().empty());
}

TEST_F(SelectionDialogsTest, QZGetNameWithPromptShowsEvenOneEntry) {
    altarr one;
    one.SetOwnsElements(false);
    one.Add(a.a(1));
    user.RunDialog(IDD_GETNAME, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Which one?");
        EXPECT_EQ(Shown(d), std::vector<std::u16string>{u"Bus"});
        d.ClickButton(IDOK);
    });
    QZGetName dialog(nullptr, &one, false, u"Which one?");
    // Bus is alternative 1 in the analysis, but the answer is its position in the array passed in,
    // which is 0.
    EXPECT_EQ(dialog.DoModal(), 0);
}

TEST_F(SelectionDialogsTest, ChoosingAnAlternativeMakesItCurrent) {
    // Car starts as current and Bus is preselected, so ending on Bike can only come from the
    // choice made in the script.
    a.setcuralt(0);
    user.RunDialog(IDD_GETNAME, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Please select an Alternative");
        EXPECT_EQ(List(d).GetText(List(d).GetCurSel()), u"Bus"); // the preselected object
        Choose(d, u"Bike");
        d.ClickButton(IDOK);
    });
    QZGetName dialog(nullptr, &a.alts, false, nullptr, a.a(1));
    // Bike is row 0 of the sorted list but position 2 in a.alts.
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(a.curalt(), a.a(2));
}

TEST_F(SelectionDialogsTest, DoubleClickChoosesAMeasureAndMakesItCurrent) {
    a.setcurmeas(0);
    user.RunDialog(IDD_GETNAME, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Please select a Measure");
        CListBox& list = List(d);
        // The double click alone ends the dialog as OK would; the script presses no button.
        list.UserDoubleClick(list.FindStringExact(-1, u"Safety"));
    });
    QZGetName dialog(nullptr, &a.measures, false);
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(a.curmeas(), a.m(2));
}

TEST_F(SelectionDialogsTest, MixedKindsNameBothAndAnUnknownPreselectionKeepsTheFirst) {
    memberarr mixed;
    mixed.Add(a.m(0));
    mixed.Add(a.g(1));
    mixed.Add(a.m(1));
    user.RunDialog(IDD_GETNAME, [](CDialog& d) {
        // The kinds are named in the order they first occur in the array: a measure leads here,
        // whereas the overall goal leads in the Get2Dlg title.
        EXPECT_EQ(d.GetWindowText(), u"Please select a Measure/Goal");
        EXPECT_EQ(List(d).GetCurSel(), 0);
        d.ClickButton(IDOK);
    });
    // Car is not in the array, so the preselection finds no match and row 0 stays chosen.
    QZGetName dialog(nullptr, &mixed, false, nullptr, a.a(0));
    EXPECT_EQ(dialog.DoModal(), 2); // Comfort, shown first, is the third object
}

TEST_F(SelectionDialogsTest, TwoObjectsOfOneNameMapToTheFirst) {
    // The alternatives are now Car, Bus, Bus, and the rows Bus, Bus, Car. Rows 0 and 1 both answer
    // 1, so a caller can't reach the second of two equal names through this dialog.
    a.a(2)->setname(u"Bus");
    // Whichever of the two the user clicks.
    for (int clicked : {0, 1}) {
        user.RunDialog(IDD_GETNAME, [clicked](CDialog& d) {
            CListBox& list = List(d);
            ASSERT_EQ(list.GetCount(), 3);
            list.UserSelect(clicked);
            EXPECT_EQ(list.GetText(list.GetCurSel()), u"Bus");
            d.ClickButton(IDOK);
        });
        QZGetName dialog(nullptr, &a.alts, false);
        EXPECT_EQ(dialog.DoModal(), 1) << clicked;
    }
}

TEST_F(SelectionDialogsTest, ChoosingAPreferenceSetChangesNoCurrentObject) {
    tradeset* second = maketradeset(1, &a);
    second->setname(u"Second set");
    a.addtset(second);
    a.setcurmeas(1);
    a.setcuralt(1);
    // Read after addtset, so that any change made by adding the set isn't put down to the dialog.
    int currentSet = a.cursetidx;
    user.RunDialog(IDD_GETNAME, [](CDialog& d) {
        Choose(d, u"Second set");
        d.ClickButton(IDOK);
    });
    QZGetName dialog(nullptr, &a.tsets, false, u"Set");
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(a.curmeas(), a.m(1));
    EXPECT_EQ(a.curalt(), a.a(1));
    EXPECT_EQ(a.cursetidx, currentSet);
}

TEST_F(SelectionDialogsTest, QZGetNameOverTextsAndItsCancel) {
    strobjarr texts;
    // These strings are made only for this array, so it owns them, unlike the arrays that borrow
    // the analysis's objects.
    texts.SetOwnsElements(true);
    for (const char16_t* t : {u"Zeta", u"Alpha", u"Mid"})
        texts.add(makestrobj(t));
    theDialogResult = 0;
    user.RunDialog(IDD_GETNAME, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Please select one");
        EXPECT_EQ(List(d).GetText(List(d).GetCurSel()), u"Zeta"); // the first text
        Choose(d, u"Mid");
        d.ClickButton(IDOK);
    });
    QZGetName pick(nullptr, &texts, nullptr);
    // Mid is the third text added, hence position 2.
    EXPECT_EQ(pick.DoModal(), 2);
    user.RunDialog(IDD_GETNAME, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    QZGetName cancelled(nullptr, &texts, nullptr);
    EXPECT_EQ(cancelled.DoModal(), -1);
    // The outcome also stays readable in the dialog's result field after DoModal returns.
    EXPECT_EQ(cancelled.result, -1);
    EXPECT_EQ(theDialogResult, 0); // this dialog's Cancel is not recorded
}

// ---- where the keyboard starts ----

// Each picking dialog opens with the keyboard in its (first) list, not on Select, the first
// control of its template: the first Down then moves the choice.
TEST_F(SelectionDialogsTest, EveryPickerStartsWithTheKeyboardInItsList) {
    altarr chosen;
    chosen.SetOwnsElements(false);
    strobjarr texts;
    texts.SetOwnsElements(true);
    for (const char16_t* t : {u"Zeta", u"Alpha"})
        texts.add(makestrobj(t));
    const struct {
        const char* name;
        int templateId;
        // Each call builds a fresh temporary dialog that lives until its DoModal has returned. The
        // lambdas capture by reference, so the arrays must outlive the loop below.
        std::function<int()> run;
    } pickers[] = {
        {"Get2Dlg", IDD_GET2, [&] { return Get2Dlg(&a.members, false, nullptr).DoModal(); }},
        {"GetMany", IDD_GETMANY,
         [&] { return GetMany(&a.alts, &chosen, false, u"Pick").DoModal(); }},
        {"QZGetName, named", IDD_GETNAME,
         [&] { return QZGetName(nullptr, &a.measures, false, u"Measure:").DoModal(); }},
        {"QZGetName, preselected", IDD_GETNAME,
         [&] { return QZGetName(nullptr, &a.measures, false, nullptr, a.m(2)).DoModal(); }},
        {"QZGetName, texts", IDD_GETNAME,
         [&] { return QZGetName(nullptr, &texts, nullptr).DoModal(); }},
    };
    for (const auto& picker : pickers) {
        // Reset for each picker, so a script that never runs counts as a failure instead of
        // passing on the previous picker's value.
        bool inList = false;
        user.RunDialog(picker.templateId, [&inList](CDialog& d) {
            // Focus has to be read inside the script, while the dialog is open. For Get2Dlg the
            // default id means the first of its two lists.
            inList = platform::FocusWindow() == &List(d);
            d.ClickButton(IDCANCEL);
        });
        picker.run();
        EXPECT_TRUE(inList) << picker.name;
    }
    EXPECT_TRUE(user.Done());
}

// ---- CInputDlg ----

TEST_F(SelectionDialogsTest, InputDialogShowsPromptAndKeepsAtMostCapacityLessOne) {
    std::u16string text = u"125";
    user.RunDialog(IDD_INPUT, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"Zoom");
        EXPECT_EQ(d.GetDlgItemText(IDC_INPUT_PROMPT), u"Zoom percentage:");
        EXPECT_EQ(d.GetDlgItemText(IDC_INPUT_EDIT), u"125");
        d.GetDlgItem(IDC_INPUT_EDIT)->SetWindowText(u"1234567");
        d.ClickButton(IDOK);
    });
    // Capacity 5 leaves room for four characters, so the typed 1234567 comes back as 1234. The
    // final true fills the field with the current text, which OK then overwrites.
    CInputDlg dialog(nullptr, u"Zoom", u"Zoom percentage:", text, 5, true);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(text, u"1234");
}

TEST_F(SelectionDialogsTest, InputDialogWithoutPrefillAndItsCancel) {
    std::u16string text = u"old";
    theDialogResult = 0;
    user.RunDialog(IDD_INPUT, [](CDialog& d) {
        // Prefill is off, so the field opens blank although text holds a value.
        EXPECT_EQ(d.GetDlgItemText(IDC_INPUT_EDIT), u"");
        d.GetDlgItem(IDC_INPUT_EDIT)->SetWindowText(u"new");
        d.ClickButton(IDCANCEL);
    });
    CInputDlg dialog(nullptr, u"Label", u"Text:", text, 256, false);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The typed text reaches the caller's string only on OK; Cancel drops it and, unlike
    // QZGetName, records its code in theDialogResult.
    EXPECT_EQ(text, u"old");
    EXPECT_EQ(theDialogResult, 2);
}
