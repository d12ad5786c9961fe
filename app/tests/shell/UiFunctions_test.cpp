/*
 * Checks the shell's free helper functions: message boxes, number texts, menu and tree walks,
 * waiting, paths, and the dialogs that open or save files. Several of them work on theAnalysis
 * instead of a parameter, so the fixture points that global at its own analysis for the length of
 * a test. Answers to boxes and file dialogs are queued on user before the call that asks, and
 * user.Asked() keeps what was asked for later checks. Real files are written in a scratch folder,
 * so contents and permissions can be checked on disk.
 */
#include "app/shell/UiFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/tests/Scratch.h"
#include "base/tests/childprocess.h"
#include "base/text.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/dllfile.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CMenu.h"
#include "platform/core/CTreeCtrl.h"
#include "platform/tests/TestSupport.h"

namespace {

constexpr char16_t kDataEntryError[] = u"Data entry error.  Old value kept";

// The analysis of the run, with a folder of its own for files.
class UiFunctionsTest : public platform::testing::Headless {
protected:
    // The analysis is initialised before the global points at it, so that no helper meets it half
    // set up.
    UiFunctionsTest() {
        a.initqz(true);
        theAnalysis = &a;
    }
    // Closes the model file a test may have left open in readfp, while the scratch folder member
    // still exists. The global is cleared because the analysis it points to is about to be
    // destroyed.
    ~UiFunctionsTest() override {
        a.closereadfp();
        theAnalysis = nullptr;
    }

    std::u16string In(const std::string& name) const {
        return base::fromUtf8((folder / name).string());
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // bytes are on disk when this returns.
    static void Write(const std::u16string& path, const std::string& bytes) {
        std::ofstream(base::toUtf8(path), std::ios::binary) << bytes;
    }
    // A file that cannot be opened also reads as an empty string, so an empty result alone does
    // not prove that the file exists.
    static std::string Read(const std::u16string& path) {
        std::ifstream in(base::toUtf8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    qznanalysis a;
    const testsupport::TempFolder scratch{"qzn60-ui"};
    // Initialised from scratch, so it has to stay declared after it.
    const std::filesystem::path folder = scratch.path();
};

// A group number: one value per respondent, the first being the consensus.
class GroupNumber : public number {
public:
    explicit GroupNumber(double v) : number(v) {}
    // Differs from cid::number, which lets a test see that a group number was replaced by a plain
    // one.
    std::uint16_t isA() const override { return cid::grpnum; }
    bool isgrp() override { return true; }
};

} // namespace

// ---- message boxes ----

TEST_F(UiFunctionsTest, TheThreeMessageBoxesHaveTheirCaptionsIconsAndButtons) {
    // The answers are used up in the order they are queued, so the three calls below must follow
    // the same order.
    user.ExpectMessageBox(u"Bad", IDOK, u"Error", MB_OK)
        .ExpectMessageBox(u"Go?", IDNO, u"", MB_YESNOCANCEL)
        .ExpectMessageBox(u"Sure?", IDCANCEL, u"Confirm", MB_OKCANCEL);
    EXPECT_EQ(ShowError(u"Bad"), IDOK);
    EXPECT_EQ(AskYesNoCancel(u"Go?"), IDNO);
    EXPECT_EQ(ConfirmBox(u"Sure?"), IDCANCEL);
    ASSERT_EQ(user.Asked().size(), 3u);
    // The type holds button and icon bits together; the mask leaves the icon, as the buttons were
    // already matched by the expectations above.
    EXPECT_EQ(user.Asked()[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(user.Asked()[1].type & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(user.Asked()[2].type & MB_ICONMASK, MB_ICONWARNING);
}

// ---- ParseNumberOrKeep ----

TEST_F(UiFunctionsTest, ParseNumberOrKeepTakesWholeNumbers) {
    struct Case {
        std::u16string text;
        double value;
    };
    // The fallback 9.0 is the value of no row, so a text wrongly refused would show up as a wrong
    // result.
    for (const Case& c : std::vector<Case>{{u"3.5", 3.5},
                                           {u" 3.5", 3.5},
                                           {u"\t-2e3", -2000.0},
                                           {u"+.25", 0.25},
                                           {u"1e-400", 0.0}}) // underflow is a number: 0
        EXPECT_EQ(ParseNumberOrKeep(c.text, 9.0), c.value) << base::toUtf8(c.text);
    EXPECT_TRUE(user.Asked().empty());
}

// Blanks are accepted before a number but not after it. Overflow such as 1e999 is refused, while
// underflow counts as 0. Words for infinity and hexadecimal forms are refused too, although the C
// library's strtod would read them.
TEST_F(UiFunctionsTest, ParseNumberOrKeepRejectsAnythingElseAndKeepsTheOldValue) {
    // The empty text is no number either: a box left empty never becomes 0.
    for (std::u16string text : {u"", u"3.5 ", u"3,5", u"abc", u" ", u"nan", u"-inf", u"infinity",
                                u"0x1p3", u"0X10", u"1e999", u"-1e400000", u"1.5.2"}) {
        // One box is queued for each text, so a text that is refused silently leaves its box
        // unused and fails the Done check at the end.
        user.ExpectMessageBox(kDataEntryError, IDOK, u"Error", MB_OK);
        EXPECT_EQ(ParseNumberOrKeep(text, 7.25), 7.25) << base::toUtf8(text);
    }
    EXPECT_TRUE(user.Done());
}

// ---- IsNumberText ----

// Utilities and weights show as the model's texts; a value beyond any meaning (a level far
// outside its range) shows in a short form that fits, never as a hundred digits.
TEST_F(UiFunctionsTest, UtilityAndWeightTextsStayShort) {
    // On a scale from 0 to 100 a utility of 0.5 shows as 0 + 0.5 * 100 = 50, with two decimals.
    // Weights are not scaled and take their three decimals from wdecimals. A blank stands where a
    // negative number has its minus.
    a.uscalelow = 0;
    a.uscalehigh = 100;
    a.udecimals = 2;
    a.wdecimals = 3;
    struct Case {
        double value;
        std::u16string utility, weight;
    } cases[] = {
        {0.5, u" 50.00", u" 0.500"},
        {-0.25, u"-25.00", u"-0.250"},
        {9999999.9, u" 999999990.00", u" 9999999.900"},      // still meant: the model's text
        {1e7, u" 1e+09", u" 10000000.000"},                   // shown 1e9: short
        {2.5e21, u" 2.5e+23", u" 2.5e+21"},
        {-1e98, u"-1e+100", u"-1e+98"},
        {std::numeric_limits<double>::infinity(), u" inf", u" inf"},
    };
    // Shared by all rows on purpose: a long text from one row must not leave remains in a shorter
    // one after it.
    std::u16string reused;
    for (const Case& c : cases) {
        // The limit applies to the value as shown, not as stored. A stored 1e7 is still written
        // out as a weight, but as a utility it becomes 1e9 and takes the short form.
        EXPECT_EQ(UtilityText(c.value, &a), c.utility) << c.value;
        EXPECT_EQ(UtilityText(c.value, &a, reused), c.utility) << c.value;
        EXPECT_EQ(WeightText(c.value, false, &a), c.weight) << c.value;
        EXPECT_LE(UtilityText(c.value, &a).size(), 16u) << c.value;
    }
    // The flag asks for a percentage: 0.25 shows as 25.0, with one decimal although wdecimals is
    // 3. The short form is judged after that step too, so 1e8 shows as 1e+10.
    EXPECT_EQ(WeightText(0.25, true, &a), u" 25.0");
    EXPECT_EQ(WeightText(1e8, true, &a), u" 1e+10");
}

TEST(IsNumberText, AcceptsDigitsWithOneDotAndOneExponent) {
    struct Case {
        std::u16string text;
        bool number;
    };
    // This looks at the characters and at how many dots and exponents there are, not at whether
    // the text parses. Unfinished input such as a lone minus, a lone dot or 1e therefore passes,
    // as does a blank inside. Both cases of the exponent letter count together, so 1E2e3 has two
    // and fails.
    for (const Case& c : std::vector<Case>{{u"12.5", true},
                                           {u"1e3", true},
                                           {u"-", true},
                                           {u".", true},
                                           {u"1e", true},
                                           {u" +1 E-2", true},
                                           {u"1.2.3", false},
                                           {u"1e2e3", false},
                                           {u"1E2e3", false},
                                           {u"12a", false},
                                           {u"1,5", false},
                                           {u"", false}})
        EXPECT_EQ(IsNumberText(c.text), c.number) << base::toUtf8(c.text);
}

// ---- ConfirmOverwriteGroupSuf ----

TEST_F(UiFunctionsTest, PiecesWithoutGroupNumbersNeedNoQuestion) {
    sufrng first(0, 10, 0, 1), second(10, 20, 0, 1);
    EXPECT_TRUE(ConfirmOverwriteGroupSuf(&first, &second));
    // The second piece may be null, for a change that touches a single piece.
    EXPECT_TRUE(ConfirmOverwriteGroupSuf(&first, nullptr));
    EXPECT_TRUE(user.Asked().empty());
}

TEST_F(UiFunctionsTest, GroupNumbersAreOverwrittenOnlyOnYes) {
    for (int answer : {IDNO, IDCANCEL}) {
        sufrng piece(0, 10, 0, 1);
        // The number the piece was built with is freed first, because the group number takes its
        // place in the same pointer.
        delete piece.midu;
        piece.midu = new GroupNumber(0.4);
        user.ExpectMessageBox(u"Overwrite group assessment?", answer, u"", MB_YESNOCANCEL);
        EXPECT_FALSE(ConfirmOverwriteGroupSuf(&piece, nullptr));
        // Both No and Cancel must leave the group number where it was.
        EXPECT_TRUE(piece.grpu()) << "nothing changes on " << answer;
    }
    // The group number sits in the level of the second piece this time, while the loop above had
    // one in the utility of the first. Either place has to raise the question.
    sufrng plain(0, 10, 0, 1), group(10, 20, 0, 1);
    delete group.midlev;
    group.midlev = new GroupNumber(14.0);
    user.ExpectMessageBox(u"Overwrite group assessment?", IDYES);
    EXPECT_TRUE(ConfirmOverwriteGroupSuf(&plain, &group));
    EXPECT_FALSE(group.grpl());
    // After Yes the object itself is swapped for a plain number that keeps the value at index 0,
    // here 14, which is the consensus.
    EXPECT_EQ(group.midlev->isA(), cid::number);
    EXPECT_EQ(group.midlev->v(0), 14.0);
}

// ---- menus and trees ----

namespace {

// Answers the update of command 10 (grey) and 30 (checked); 20 has no update handler.
class MenuTarget : public CCmdTarget {
protected:
    const CommandMap& GetCommandMap() const override {
        using M = CommandMap;
        // Built once and chained to the base class's map, so commands not listed here are still
        // looked up there. Command 20 has a handler for the command but none for its update.
        static const M map(CCmdTarget::GetCommandMap(),
                           {M::OnUpdate(10, &MenuTarget::Grey), M::OnUpdate(30, &MenuTarget::Check),
                            M::On(20, &MenuTarget::Nothing)});
        return map;
    }

private:
    void Grey(CCmdUI* ui) { ui->Enable(false); }
    void Check(CCmdUI* ui) { ui->SetCheck(1); }
    void Nothing() {}
};

} // namespace

TEST(UpdateMenuCommandUI, ReachesNestedSubmenusAndLeavesSeparatorsAndUnhandledItems) {
    using M = platform::MenuItemTemplate;
    CMenu menu = CMenu::FromTemplate(
        {M::Item(u"Ten", 10), M::Separator(),
         M::Popup(u"More",
                  {M::Item(u"Twenty", 20),
                   M::Popup(u"Deeper", {M::Item(u"Thirty", 30), M::Item(u"Forty", 40)})})});
    // Positions count the separator: Ten is 0, the separator 1 and More 2. Inside More, Twenty is
    // 0 and Deeper is 1.
    CMenu* deeper = menu.GetSubMenu(2)->GetSubMenu(1);
    // Greyed by hand so the test can tell an item left alone from one that was enabled for lack of
    // an update handler.
    deeper->EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED); // 40: greyed before, no handler
    MenuTarget target;
    UpdateMenuCommandUI(&target, &menu);
    EXPECT_TRUE(menu.GetMenuState(10, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(menu.GetMenuState(20, MF_BYCOMMAND) & MF_GRAYED);
    // Item 30 lies two levels down, so the check mark proves that the walk goes into submenus of
    // submenus.
    EXPECT_TRUE(deeper->GetMenuState(30, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(deeper->GetMenuState(40, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.Items()[1].separator);
    UpdateMenuCommandUI(&target, nullptr); // no menu: nothing to do
}

TEST_F(UiFunctionsTest, FindTreeItemSearchesDepthFirstForTheExactText) {
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(u"", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 1));
    EXPECT_EQ(FindTreeItemByText(tree, u"Cost"), nullptr);
    // The tree has Overall with the children Money and Cost, a second Cost below Money, and then a
    // second root with the child Tail.
    HTREEITEM overall = tree.InsertItem(u"Overall");
    HTREEITEM money = tree.InsertItem(u"Money", overall);
    HTREEITEM deepCost = tree.InsertItem(u"Cost", money);
    HTREEITEM laterCost = tree.InsertItem(u"Cost", overall);
    HTREEITEM second = tree.InsertItem(u"Second root");
    HTREEITEM tail = tree.InsertItem(u"Tail", second);
    // Depth first means that the children of Money are visited before its next sibling, so the
    // deeper Cost is found although the other one is nearer the root.
    EXPECT_EQ(FindTreeItemByText(tree, u"Cost"), deepCost);
    EXPECT_NE(deepCost, laterCost);
    EXPECT_EQ(FindTreeItemByText(tree, u"Tail"), tail);
    EXPECT_EQ(FindTreeItemByText(tree, u"cost"), nullptr); // case matters
    // This search stays inside the subtree of the given item: Tail hangs under the other root and
    // is not found from Overall. A null item finds nothing and does not stand for the whole tree.
    EXPECT_EQ(FindTreeItemBelow(tree, u"Cost", money), deepCost);
    EXPECT_EQ(FindTreeItemBelow(tree, u"Tail", overall), nullptr);
    EXPECT_EQ(FindTreeItemBelow(tree, u"Money", nullptr), nullptr);
}

// ---- waiting ----

TEST_F(UiFunctionsTest, WaitingLetsTimersRunAndTheTimePass) {
    struct Ticker : CWnd {
        int ticks = 0;
        void OnTimer(int) override { ++ticks; }
    } ticker;
    ASSERT_TRUE(ticker.Create(u"", WS_OVERLAPPED, CRect(), nullptr, 0));
    // A tick every 100 ms falls at 100, 200 and so on up to 1000, which makes ten within 1050 ms;
    // the next would be due at 1100.
    ticker.SetTimer(5, 100);
    std::int64_t start = clock.NowMs();
    WaitMilliseconds(1050);
    // The time is read from the fixture's clock, so the wait can be checked to the exact
    // millisecond.
    EXPECT_EQ(clock.NowMs(), start + 1050);
    EXPECT_EQ(ticker.ticks, 10);
    WaitMilliseconds(0);
    EXPECT_EQ(clock.NowMs(), start + 1050);
    // The window object is local to the test, so its window is ended while the object still
    // exists.
    ticker.DestroyWindow();
}

// ---- paths and counts ----

TEST(StripExtension, DropsTheLastExtensionOfTheFileNameOnly) {
    EXPECT_EQ(StripExtension(u"/home/a/Plan.qzn"), u"/home/a/Plan");
    EXPECT_EQ(StripExtension(u"Plan.v2.qzn"), u"Plan.v2");
    // The dot belongs to a folder name, so the path comes back whole. Only a dot after the last
    // separator starts an extension, and with several dots only the last part goes.
    EXPECT_EQ(StripExtension(u"/home/a.b/Plan"), u"/home/a.b/Plan");
    EXPECT_EQ(StripExtension(u"Plan"), u"Plan");
    EXPECT_EQ(StripExtension(u""), u"");
}

TEST_F(UiFunctionsTest, CountsOfFlagMeasuresAndMatrixColumns) {
    EXPECT_EQ(CountFlagMeasures(a), 0);
    // The new analysis has one measure without categories, which makes one column.
    EXPECT_EQ(CountMatrixColumns(), 1);
    measure* first = a.m(0);
    first->flagmode = 1;
    measure* second = makemeasure(1, &a, a.g(0));
    a.addmeas(second);
    second->flagmode = 2; // flags that are not shown do not count
    a.addcat(makecategory(second, &a));
    a.addcat(makecategory(second, &a));
    EXPECT_EQ(CountFlagMeasures(a), 1);
    // The first measure gives one column. The second gives one for itself and one for each of its
    // two categories, which makes three more.
    EXPECT_EQ(CountMatrixColumns(), 1 + 3);
}

// ---- model and output files ----

TEST_F(UiFunctionsTest, OpenModelFileOpensForUpdate) {
    std::u16string plan = In("Plan.qzn");
    Write(plan, "data");
    std::FILE* f = OpenModelFile(plan, true);
    ASSERT_NE(f, nullptr);
    // The handle returned is the one the analysis keeps in readfp. The caller does not close it;
    // the next open or the fixture's destructor does.
    EXPECT_EQ(f, a.readfp);
    EXPECT_FALSE(a.readOnly);
    // Opening another closes the first.
    std::u16string other = In("Other.qzn");
    Write(other, "more");
    EXPECT_NE(OpenModelFile(other, false), nullptr);
    // Opening for update must not truncate the file, so the bytes are still there.
    EXPECT_EQ(Read(plan), "data");
}

TEST_F(UiFunctionsTest, OpenModelFileThatCannotBeOpenedSaysSo) {
    // A missing file leads straight to the error, without the read-only question, even though the
    // offer is switched on.
    user.ExpectMessageBox(u"Could not open file: the file does not exist", IDOK, u"Error", MB_OK);
    EXPECT_EQ(OpenModelFile(In("missing.qzn"), true), nullptr);
    EXPECT_EQ(a.readfp, nullptr);
}

// Permissions do not bind the superuser the tests run as: the user's part runs as an ordinary
// user, for whom a file without write permission opens for reading but not for update.
TEST_F(UiFunctionsTest, OpenModelFileOffersReadOnly) {
    std::u16string readOnly = In("shelf.qzn");
    Write(readOnly, "data");
    ASSERT_EQ(::chmod(base::toUtf8(readOnly).c_str(), 0444), 0);
    // The ordinary user has to be able to enter the folder, or the open would fail for a reason
    // other than the file's own mode.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    auto asTheUser = [&] {
        user.ExpectMessageBox(u"Open for read only?", IDYES, u"", MB_YESNOCANCEL);
        EXPECT_NE(OpenModelFile(readOnly, true), nullptr);
        EXPECT_TRUE(a.readOnly);
        // Declining the offer also undoes the successful open before it: readfp becomes null and
        // readOnly goes back to false.
        for (int answer : {IDNO, IDCANCEL}) {
            user.ExpectMessageBox(u"Open for read only?", answer)
                .ExpectMessageBox(u"Could not open file", IDOK, u"Error");
            EXPECT_EQ(OpenModelFile(readOnly, true), nullptr);
            EXPECT_EQ(a.readfp, nullptr);
            EXPECT_FALSE(a.readOnly);
        }
        // Without the offer there is no question; the file may not be opened for update.
        user.ExpectMessageBox(u"Could not open file: permission was denied", IDOK, u"Error");
        EXPECT_EQ(OpenModelFile(readOnly, false), nullptr);
        EXPECT_TRUE(user.Done());
    };
    // The checks run inside the lambda under the other user, and this result carries their outcome
    // back to the test.
    EXPECT_TRUE(testsupport::RunUnprivileged(asTheUser));
}

TEST_F(UiFunctionsTest, OpenModelFileDialogRemembersTheChoice) {
    std::u16string plan = In("Plan.qzn");
    Write(plan, "data");
    a.fullpath = In("Last.qzn");
    user.ChooseFile(plan);
    std::u16string chosen;
    // With the third argument false the file is chosen but not opened. The result is null even on
    // success, so the choice has to be read from the chosen path or from the analysis.
    EXPECT_EQ(OpenModelFileDialog({}, &chosen, false, false), nullptr);
    EXPECT_EQ(chosen, plan);
    EXPECT_EQ(a.fullpath, plan);
    EXPECT_EQ(a.filename, u"Plan.qzn");
    EXPECT_EQ(a.readfp, nullptr);
    const auto& asked = user.Asked().back();
    EXPECT_TRUE(asked.open);
    EXPECT_EQ(asked.filter, u"Corvane Files|*.qz*||");
    // The dialog starts from the path used last, not from an empty name.
    EXPECT_EQ(asked.path, In("Last.qzn"));
    EXPECT_EQ(asked.type,
              OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_SHAREAWARE);

    user.ChooseFile(plan);
    // The third argument is true here, so the file is opened. A caller that does not need the path
    // may pass null for it.
    EXPECT_NE(OpenModelFileDialog(u"Text|*.txt||", nullptr, true, false), nullptr);
    EXPECT_EQ(user.Asked().back().filter, u"Text|*.txt||");
    user.CancelFileDialog();
    // A marker that no dialog would produce, to show that Cancel leaves the last path untouched.
    a.fullpath = u"kept";
    EXPECT_EQ(OpenModelFileDialog({}, nullptr, true, false), nullptr);
    EXPECT_EQ(a.fullpath, u"kept");
}

TEST_F(UiFunctionsTest, SavingAModelFileAddsQznAndBecomesTheLastPath) {
    a.fullpath = In("Plan.qzn");
    std::FILE* file = nullptr;
    std::u16string written;
    user.ChooseFile(In("Report"));
    ASSERT_NE(SaveOutputFileDialog(&file, {}, {}, &written), nullptr);
    // The proposed name is the last path with its extension replaced, so Plan.qzn is offered as
    // Plan.QZN.
    EXPECT_EQ(user.Asked().back().path, In("Plan.QZN")); // the extension proposed
    EXPECT_EQ(user.Asked().back().type, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY);
    EXPECT_FALSE(user.Asked().back().open);
    // With no default extension given the file counts as a model file: a name typed without one
    // gets .QZN, and the path is remembered as the last one.
    EXPECT_EQ(written, In("Report.QZN"));
    EXPECT_EQ(a.fullpath, In("Report.QZN"));
    EXPECT_EQ(a.filename, u"Report.QZN");
    std::fputs("x", file);
    // The caller owns the file it gets and must close it; until then the written byte may still
    // sit in the stream's buffer.
    dllfclose(file);
    EXPECT_EQ(Read(In("Report.QZN")), "x");
}

TEST_F(UiFunctionsTest, SavingAnOutputFileKeepsItsNameAndTheLastPath) {
    a.fullpath = In("Plan.qzn");
    std::FILE* file = nullptr;
    std::u16string written;
    user.ChooseFile(In("notes"));
    ASSERT_NE(SaveOutputFileDialog(&file, u"Text|*.txt||", u"TXT", &written), nullptr);
    EXPECT_EQ(user.Asked().back().path, In("Plan.TXT"));
    // For another kind of output the extension appears in the proposal but is not added to a name
    // typed without it, and the last path stays that of the model.
    EXPECT_EQ(written, In("notes"));
    EXPECT_EQ(a.fullpath, In("Plan.qzn"));
    dllfclose(file);
    // The stream is closed, and a file pointer handed to the dialog is taken for an open file, so
    // it must be null before the next call.
    file = nullptr;
    EXPECT_TRUE(std::filesystem::exists(folder / "notes"));
    // A chosen ".qzn" is a model file whatever the default extension.
    user.ChooseFile(In("Copy.qzn"));
    ASSERT_NE(SaveOutputFileDialog(&file, {}, u"TXT", nullptr), nullptr);
    EXPECT_EQ(a.fullpath, In("Copy.QZN"));
    EXPECT_EQ(a.filename, u"Copy.QZN");
    dllfclose(file);
}

TEST_F(UiFunctionsTest, DecliningToOverwriteClearsTheCallersClosedFile) {
    std::u16string notes = In("notes.txt");
    Write(notes, "keep me");
    // Stands for an output file the caller still has open when it asks for a new one.
    std::FILE* file = _dllfsopen(In("previous.txt").c_str(), u"wb", SH_DENYWR);
    ASSERT_NE(file, nullptr);
    // Cancel leaves the caller's file as it was.
    user.CancelFileDialog();
    EXPECT_EQ(SaveOutputFileDialog(&file, {}, u"TXT", nullptr), nullptr);
    ASSERT_NE(file, nullptr);
    for (int answer : {IDNO, IDCANCEL}) {
        // The round before left the pointer null, so a fresh file is opened. The first round still
        // holds the one that Cancel did not touch.
        if (!file) file = _dllfsopen(In("previous.txt").c_str(), u"wb", SH_DENYWR);
        user.ChooseFile(notes).ExpectMessageBox(u"notes.txt already exists. Overwrite?", answer,
                                                u"", MB_YESNOCANCEL);
        EXPECT_EQ(SaveOutputFileDialog(&file, {}, u"TXT", nullptr), nullptr);
        EXPECT_EQ(file, nullptr) << "the closed file must not stay with the caller";
        EXPECT_EQ(Read(notes), "keep me");
    }
    user.ChooseFile(notes).ExpectMessageBox(u"notes.txt already exists. Overwrite?", IDYES);
    ASSERT_NE(SaveOutputFileDialog(&file, {}, u"TXT", nullptr), nullptr);
    EXPECT_EQ(Read(notes), ""); // opened afresh for writing
    dllfclose(file);
}

TEST_F(UiFunctionsTest, AnOutputFileThatCannotBeMadeSaysSo) {
    // A regular file stands where the path needs a folder, so creation fails whatever the user's
    // permissions are.
    Write(In("blocker"), "a file, not a folder");
    std::FILE* file = nullptr;
    user.ChooseFile(In("blocker/out.txt"))
        .ExpectMessageBox(u"Could not open file for writing", IDOK, u"Error", MB_OK);
    EXPECT_EQ(SaveOutputFileDialog(&file, {}, u"TXT", nullptr), nullptr);
    EXPECT_EQ(file, nullptr);
}

// ---- report lines ----

TEST_F(UiFunctionsTest, DescribeTradeoffListsBothMembersWithTheirLevels) {
    trade t(&a);
    std::vector<std::u16string> lines;
    DescribeTradeoff(t, lines);
    // With neither member set there is one line of plain text instead of two rows.
    EXPECT_EQ(lines, std::vector<std::u16string>{u"tradeoff not assessed yet"});
    measure* price = a.m(0);
    price->setname(u"Price");
    price->setunits(u"EUR");
    measure* time = makemeasure(1, &a, a.g(0));
    time->setname(u"Time");
    time->setunits(u"min");
    a.addmeas(time);
    t.mem1 = price;
    t.mem2 = time;
    // The A levels form the first column and the B levels the second; the digit says which member
    // they belong to. A row is the name with its units, then both levels, split by tabs.
    t.levA1 = 1000;
    t.levB1 = 1250.5;
    t.levA2 = 30;
    t.levB2 = 0.125;
    // Emptied so that the comparison sees just the lines of the second call.
    lines.clear();
    DescribeTradeoff(t, lines);
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"Price (EUR)\t1000\t1250.5",
                                                  u"Time (min)\t30\t0.125"}));
}
