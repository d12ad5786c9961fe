// The main frame's model-editing commands of the Edit menu.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "base/random.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CEdit.h"
#include "platform/core/CListBox.h"

using shelltest::Answer;
using shelltest::StandIn;
using shelltest::StandInLog;
using shelltest::TestView;

namespace {

// Runs the Edit menu's commands through the real frame and checks what they change in the
// analysis, what they ask the user and what they announce to the views. The fixture opens a goals
// hierarchy window and uses its test view as the recorder of update hints. Each test first sets up
// the answers to the dialogs and message boxes, then sends the command, then compares the
// analysis, the hints and the opened properties. That order is needed because a command asks its
// questions while it is being sent. Scripted object choices and property answers last as long as
// the local variable that holds them.
class EditCommandsTest : public shelltest::ShellTest {
protected:
    EditCommandsTest() {
        app.SetWindowKinds(shelltest::KindsAllWithViews());
        Start();
        CFrameWnd* window = frame().OpenWindow(IDR_GOALS_HIERARCHY);
        view = window ? dynamic_cast<TestView*>(window->GetActiveView()) : nullptr;
        if (view) {
            // Drops the updates that came while the window opened, so that Hints() holds just what
            // the command under test announces.
            view->updates.clear();
            view->handlesAdd = false;
        }
    }

    // Looks up the global at every call, so a test never works on a reference kept from earlier.
    qznanalysis& a() { return *theAnalysis; }
    // SendMessage returns after the command has run, so results can be checked on the next line,
    // and every answer must be in place before it.
    void Command(int id) { frame().SendMessage(WM_COMMAND, id); }
    // The object kind the "Add an Object" dialog answers with.
    ScopedDialog Choose(int kind) { return ScopedDialog(kAddDlg, StandIn(Answer(IDOK, kind))); }
    // Properties opened, each answered OK.
    ScopedPropertyDialog Properties(std::uint16_t classId) {
        return ScopedPropertyDialog(classId, [this](namedclass* o, bool editable) {
            shown.push_back(o);
            EXPECT_TRUE(editable);
            return PropertyResult{IDOK, nullptr};
        });
    }
    // Gives the hints in the order of arrival, so comparing with a list checks order and count as
    // well as values.
    std::vector<LPARAM> Hints() {
        std::vector<LPARAM> out;
        for (auto& u : view->updates)
            out.push_back(u.hint);
        return out;
    }
    measure* AddMeasure(const char16_t* name) { return shelltest::AddMeasure(a(), name); }
    // The pick-by-name dialog answered with the entry showing the text, or cancelled.
    void Pick(std::u16string text) {
        // The text is captured by value because this handler runs later, inside the command, when
        // Pick has already returned.
        user.RunDialog(IDD_GETNAME, [text](CDialog& d) {
            auto* list = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
            // Starting at -1 searches the whole list from its first entry, and the match must be
            // the full text, not a prefix.
            list->SetCurSel(list->FindStringExact(-1, text));
            d.ClickButton(IDOK);
        });
    }
    void CancelPick() {
        user.RunDialog(IDD_GETNAME, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    }
    void Input(std::u16string typed) {
        user.RunDialog(IDD_INPUT, [typed](CDialog& d) {
            d.GetDlgItem(IDC_INPUT_EDIT)->SetWindowText(typed);
            d.ClickButton(IDOK);
        });
    }

    TestView* view = nullptr;
    // In order of opening. The pointers are compared for identity with the objects in the
    // analysis.
    std::vector<namedclass*> shown;
};

TEST_F(EditCommandsTest, AddAlternativeAnnouncesItAndOpensItsProperties) {
    // The kinds used in these tests are 1 for an alternative, 2 a measure, 3 a category, 4 a goal
    // and 5 a preference set.
    auto choice = Choose(1);
    auto props = Properties(cid::alter);
    user.ExpectMessageBox(u"Copy from an existing alternative?", IDNO);
    Command(ID_EDIT_ADD);
    // The analysis starts with one alternative, so the new one is number 1.
    ASSERT_EQ(a().numalts(), 2);
    EXPECT_EQ(shown, std::vector<namedclass*>{a().a(1)});
    EXPECT_EQ(Hints(), std::vector<LPARAM>{18});
    EXPECT_TRUE(a().modified);
}

// A cancelled question or pick frees what the command made and changes nothing.
TEST_F(EditCommandsTest, CancellingTheCopyQuestionOrItsPickAddsNothing) {
    auto choice = Choose(1);
    user.ExpectMessageBox(u"Copy from an existing alternative?", IDCANCEL);
    Command(ID_EDIT_ADD);
    // A second candidate is needed for the pick dialog to appear, since a list of one is answered
    // without asking. It is added directly to the analysis, which sends the view no hint.
    a().addalt(makealter(a().numalts(), &a()));
    user.ExpectMessageBox(u"Copy from an existing alternative?", IDYES);
    CancelPick();
    Command(ID_EDIT_ADD);
    // One from the start and one added directly above; neither cancelled command added a third.
    EXPECT_EQ(a().numalts(), 2);
    EXPECT_TRUE(Hints().empty());
}

TEST_F(EditCommandsTest, AddAlternativeCopiedFromAnotherTakesItsLevels) {
    auto choice = Choose(1);
    alter* source = makealter(a().numalts(), &a());
    source->setname(u"Source");
    a().addalt(source);
    source->setlev(a().m(0), 0.9);
    user.ExpectMessageBox(u"Copy from an existing alternative?", IDYES);
    Pick(u"Source");
    // The new alternative's properties follow.
    user.RunDialog(IDD_ALTERNATIVE, [](CDialog& d) { d.ClickButton(IDOK); });
    Command(ID_EDIT_ADD);
    // Number 0 is from the start, 1 is the source and 2 is the copy.
    ASSERT_EQ(a().numalts(), 3);
    EXPECT_DOUBLE_EQ(a().a(2)->getlev(a().m(0)), 0.9);
    EXPECT_NE(std::u16string(a().a(2)->getname()), u"Source") << "names stay unique";
}

// A new measure gives every alternative its default level and announces the levels (hint 4).
TEST_F(EditCommandsTest, AddMeasureAnnouncesTheLevelsInitAltsSet) {
    auto choice = Choose(2);
    // Properties() would only answer OK; this handler must also set the range while the sheet is
    // open, because the default levels are taken from it afterwards.
    auto props = ScopedPropertyDialog(cid::measure, [](namedclass* o, bool) {
        auto* m = static_cast<measure*>(o);
        m->rangelow = 10;
        m->rangehigh = 20;
        theAnalysis->getcursuf(m)->initsuf(); // as the measure sheet does on a new range
        return PropertyResult{IDOK, nullptr};
    });
    user.ExpectMessageBox(u"Copy from an existing measure?", IDNO);
    Command(ID_EDIT_ADD);
    ASSERT_EQ(a().nummeas(), 2);
    // The addition is announced before the levels.
    EXPECT_EQ(Hints(), (std::vector<LPARAM>{18, 4}));
    EXPECT_DOUBLE_EQ(a().a(0)->getlev(a().m(1)), 10.0) << "the least preferred end";
}

// A category added by copy is announced (hint 18); a label measure refuses categories.
TEST_F(EditCommandsTest, AddCategoryByCopyIsAnnouncedAndLabelMeasuresRefuse) {
    auto choice = Choose(3);
    measure* m = a().m(0);
    m->setname(u"Waste");
    category* c = makecategory(m, &a());
    a().addcat(c);
    c->setname(u"Paper");
    // The only measure is taken without asking.
    user.ExpectMessageBox(u"Copy from an existing category?", IDYES); // its only category
    Command(ID_EDIT_ADD);
    EXPECT_EQ(m->numcats(), 2);
    EXPECT_EQ(Hints(), std::vector<LPARAM>{18});

    // With a second measure the command has to ask which one is meant, hence the pick below.
    measure* rating = AddMeasure(u"Rating");
    rating->addLabels(&a());
    Pick(u"Rating");
    user.ExpectMessageBox(u"Measures with labels can't have categories", IDOK, u"Error");
    Command(ID_EDIT_ADD);
    EXPECT_EQ(rating->numcats(), 0);
}

TEST_F(EditCommandsTest, AddPreferenceSetMakesItCurrentWithHint8) {
    auto choice = Choose(5);
    auto props = Properties(cid::tradeset);
    user.ExpectMessageBox(u"Copy from an existing preference set?", IDNO);
    Command(ID_EDIT_ADD);
    ASSERT_EQ(a().numtradesets(), 2);
    // Both sides are pointers: the current set is the new object itself, not an equal copy.
    EXPECT_EQ(a().curtrades(), a().tset(1));
    EXPECT_EQ(Hints(), std::vector<LPARAM>{8});
    EXPECT_EQ(shown, std::vector<namedclass*>{a().tset(1)});
}

// A list of one is answered without asking: Modify opens that object's properties at once.
TEST_F(EditCommandsTest, ModifyWithOneCandidateOpensItsPropertiesWithoutAsking) {
    auto choice = Choose(4);
    auto props = Properties(cid::goal);
    Command(ID_EDIT_MODIFY);
    EXPECT_EQ(shown, std::vector<namedclass*>{a().g(0)});
    EXPECT_EQ(Hints(), std::vector<LPARAM>{1});
    // Registered while the first choice is still in scope; the later one answers from here on.
    auto category = Choose(3);
    user.ExpectMessageBox(u"No categories under this measure", IDOK, u"Error");
    Command(ID_EDIT_MODIFY);
}

// Refusals of Delete: the program's error message, nothing deleted, nothing announced.
TEST_F(EditCommandsTest, DeleteRefusesTheLastOfEachKind) {
    struct Case {
        int kind;
        const char16_t* message;
    };
    const Case cases[] = {
        {1, u"Can't delete last alternative"},    {2, u"Can't delete last measure"},
        {4, u"Can't delete last goal"},           {5, u"Can't delete last preference set"},
        {3, u"No categories under this measure"},
    };
    for (const Case& c : cases) {
        // Lives for one round of the loop, so each case starts with its own kind alone.
        auto choice = Choose(c.kind);
        user.ExpectMessageBox(c.message, IDOK, u"Error");
        Command(ID_EDIT_DELETE);
    }
    EXPECT_EQ(a().numalts(), 1);
    EXPECT_EQ(a().nummeas(), 1);
    EXPECT_TRUE(Hints().empty());
}

TEST_F(EditCommandsTest, DeleteGoalAsksWithItsLongName) {
    goal* g = makegoal(a().numgoals(), &a(), a().g(0));
    g->setname(u"Costs");
    a().addgoal(g);
    auto choice = Choose(4);
    // Two goals now exist, so the command asks which. Each scripted pick serves one run of the
    // dialog, so it is given again for the second try.
    Pick(u"Costs");
    user.ExpectMessageBox(u"OK to delete Costs Goal?", IDCANCEL, u"Confirm");
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(a().numgoals(), 2);
    Pick(u"Costs");
    user.ExpectMessageBox(u"OK to delete Costs Goal?", IDOK, u"Confirm");
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(a().numgoals(), 1);
    // One hint for two commands: the cancelled deletion announced nothing.
    EXPECT_EQ(Hints(), std::vector<LPARAM>{1});
}

TEST_F(EditCommandsTest, DeleteAllAlternativesAsksAndLeavesOneNewAlternative) {
    for (int i = 0; i < 4; ++i)
        a().addalt(makealter(a().numalts(), &a()));
    // The question uses the analysis's own word for alternatives, in the plural: Site becomes
    // Sites.
    a().words[static_cast<int>(vocab::alternative)] = u"Site";
    user.ExpectMessageBox(u"OK to delete all Sites?", IDCANCEL, u"Confirm");
    Command(ID_DELETE_ALL_ALTERNATIVES);
    EXPECT_EQ(a().numalts(), 5);
    // This undo item refers to an alternative that is about to be deleted. The list must be empty
    // afterwards, or undo would reach for an object that is gone.
    frame().AppendUndoItem(std::make_unique<UndoItem>(a().a(2), u"Old", UndoItem::kChangeName));
    user.ExpectMessageBox(u"OK to delete all Sites?", IDOK, u"Confirm");
    Command(ID_DELETE_ALL_ALTERNATIVES);
    ASSERT_EQ(a().numalts(), 1);
    EXPECT_EQ(a().a(0)->index, 0);
    EXPECT_EQ(Hints(), std::vector<LPARAM>{1});
    EXPECT_TRUE(frame().GetUndoList().empty());
}

TEST_F(EditCommandsTest, IdealAlternativeTakesTheBestLevelsAndAZeroMultiplierGivesZero) {
    measure* m = a().m(0);
    measure* rating = AddMeasure(u"Rating");
    rating->addLabels(&a());
    measure* waste = AddMeasure(u"Waste");
    category* c = makecategory(waste, &a());
    a().addcat(c);
    // Sets the multiplier of the measure's only category to zero, which makes 0.0 the ideal level
    // for it below.
    a().curtrades()->catvals.n(waste->index, 0)->set(0.0, 0);
    alter* ideal_ = nullptr;
    Command(ID_ADD_IDEAL_ALTERNATIVE);
    ASSERT_EQ(a().numalts(), 2);
    ideal_ = a().a(1);
    EXPECT_EQ(std::u16string(ideal_->getname()), u"Ideal Alternative");
    EXPECT_DOUBLE_EQ(ideal_->getlev(m), 1.0);
    EXPECT_DOUBLE_EQ(ideal_->getlev(rating), 1.0) << "the first, most preferred label";
    EXPECT_DOUBLE_EQ(ideal_->getlev(c), 0.0);
    EXPECT_EQ(Hints(), std::vector<LPARAM>{18});
}

// Counts: 0 makes none; text that is not a number keeps 10; counts outside 0 ... 10,000 are
// refused with a message and change nothing.
TEST_F(EditCommandsTest, RandomAlternativesTakeACountFromZeroToTenThousand) {
    struct Case {
        std::u16string typed;
        int made;
        std::vector<std::u16string> messages;
    };
    const std::u16string refusal = u"Please enter a number of alternatives from 0 to 10000.";
    // The text 1e9 is read as a number and so fails on range, not as an entry error, while 2.7
    // loses its fraction and makes 2.
    const Case cases[] = {
        {u"0", 0, {}},
        {u"3", 3, {}},
        {u"abc", 10, {u"Data entry error.  Old value kept"}},
        {u"1e9", 0, {refusal}},
        {u"-5", 0, {refusal}},
        {u"2.7", 2, {}},
    };
    for (const Case& c : cases) {
        // Alternatives pile up from row to row, so only the difference counts: after 0, 3 and abc
        // there are 1 + 0 + 3 + 10 = 14, and the refused 1e9 must leave 14.
        int before = a().numalts();
        Input(c.typed);
        for (const auto& m : c.messages)
            user.ExpectMessageBox(m, IDOK, u"Error");
        Command(ID_RANDOM_ALTERNATIVES);
        EXPECT_EQ(a().numalts() - before, c.made) << std::string(c.typed.begin(), c.typed.end());
    }
}

TEST_F(EditCommandsTest, RandomAlternativesGetUniqueNamesAndLevelsInRange) {
    // Takes the first name the command would generate, to force a clash.
    a().a(0)->setname(u"Random Alternative 001");
    measure* m = a().m(0);
    m->rangelow = 10;
    m->rangehigh = 30;
    Input(u"3");
    Command(ID_RANDOM_ALTERNATIVES);
    ASSERT_EQ(a().numalts(), 4);
    EXPECT_NE(std::u16string(a().a(1)->getname()), u"Random Alternative 001");
    // The clash changes only the first name; the numbering of the others does not shift.
    EXPECT_EQ(std::u16string(a().a(2)->getname()), u"Random Alternative 002");
    EXPECT_EQ(std::u16string(a().a(3)->getname()), u"Random Alternative 003");
    for (int i = 1; i < 4; ++i) {
        double v = a().a(i)->getlev(m);
        EXPECT_TRUE(v >= 10 && v <= 30) << v;
    }
    EXPECT_EQ(Hints(), std::vector<LPARAM>{18});
}

// A draw of exactly 1.0 on a measure with four labels gives the fourth (last) label.
TEST_F(EditCommandsTest, ARandomDrawOfOneGivesTheLastLabel) {
    measure* m = a().m(0);
    strvect labels;
    for (const char16_t* l : {u"A", u"B", u"C", u"D"})
        labels.add(l);
    m->setlabels(&labels);
    // Looks for a seed whose very first draw is the largest possible, which stands for exactly
    // 1.0. Seeding the program's generator with it works only while both produce the same sequence
    // and the level uses the first draw after seeding.
    std::uint32_t seed = 0;
    while (base::Rand15(seed).next() != base::kRandMax)
        ++seed;
    base::crtSrand(seed);
    Input(u"1");
    Command(ID_RANDOM_ALTERNATIVES);
    ASSERT_EQ(a().numalts(), 2);
    // Label levels count from 1, so A is 1.0 and D is 4.0.
    EXPECT_DOUBLE_EQ(a().a(1)->getlev(m), 4.0);
}

TEST_F(EditCommandsTest, ChangeUnitsRefusesLabelsAndCategories) {
    // Declared before the dialog that keeps its address, so it is destroyed after it.
    StandInLog log;
    ScopedDialog units(kChgUnitsDlg, StandIn(Answer(IDOK), &log));
    measure* m = a().m(0);
    Command(ID_CHANGE_UNITS);
    EXPECT_EQ(log.made, 1);
    EXPECT_EQ(log.request.subject, m);
    category* c = makecategory(m, &a());
    a().addcat(c);
    user.ExpectMessageBox(u"Can't change units for measures with categories", IDOK, u"Error");
    Command(ID_CHANGE_UNITS);
    // The category has to go first, so that the next refusal can only come from the labels.
    a().delcat(c, false);
    m->addLabels(&a());
    user.ExpectMessageBox(u"Can't change units for measures with labels", IDOK, u"Error");
    Command(ID_CHANGE_UNITS);
    // Still the one dialog from the first command; both refusals came before a dialog was made.
    EXPECT_EQ(log.made, 1);
}

TEST_F(EditCommandsTest, WithoutTheObjectDialogAddSaysSo) {
    // An empty maker stands for a dialog that the program does not have.
    ScopedDialog absent(kAddDlg, {});
    user.ExpectMessageBox(u"The object choice dialog is not available yet.", IDOK);
    Command(ID_EDIT_ADD);
    EXPECT_EQ(a().numalts(), 1);
}

} // namespace
