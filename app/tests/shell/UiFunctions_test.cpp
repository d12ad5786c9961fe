#include "app/shell/UiFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/text.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/dllfile.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/prefs/suf.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CMenu.h"
#include "platform/core/CTreeCtrl.h"
#include "platform/tests/TestSupport.h"

namespace {

constexpr char16_t kDataEntryError[] = u"Data entry error.  Old value kept";

// The analysis of the run, with a folder of its own for files.
class UiFunctionsTest : public platform::testing::Headless {
protected:
    UiFunctionsTest() {
        a.initqz(true);
        theAnalysis = &a;
        folder = std::filesystem::temp_directory_path() /
                 ("qzn60-ui-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~UiFunctionsTest() override {
        a.closereadfp();
        theAnalysis = nullptr;
        std::filesystem::remove_all(folder);
    }

    std::u16string In(const std::string& name) const {
        return base::fromUtf8((folder / name).string());
    }
    static void Write(const std::u16string& path, const std::string& bytes) {
        std::ofstream(base::toUtf8(path), std::ios::binary) << bytes;
    }
    static std::string Read(const std::u16string& path) {
        std::ifstream in(base::toUtf8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    qznanalysis a;
    std::filesystem::path folder;
};

// A group number: one value per respondent, the first being the consensus.
class GroupNumber : public number {
public:
    explicit GroupNumber(double v) : number(v) {}
    std::uint16_t isA() const override { return cid::grpnum; }
    bool isgrp() override { return true; }
};

} // namespace

// ---- message boxes ----

TEST_F(UiFunctionsTest, TheThreeMessageBoxesHaveTheirCaptionsIconsAndButtons) {
    user.ExpectMessageBox(u"Bad", IDOK, u"Error", MB_OK)
        .ExpectMessageBox(u"Go?", IDNO, u"", MB_YESNOCANCEL)
        .ExpectMessageBox(u"Sure?", IDCANCEL, u"Confirm", MB_OKCANCEL);
    EXPECT_EQ(ShowError(u"Bad"), IDOK);
    EXPECT_EQ(AskYesNoCancel(u"Go?"), IDNO);
    EXPECT_EQ(ConfirmBox(u"Sure?"), IDCANCEL);
    ASSERT_EQ(user.Asked().size(), 3u);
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
    for (const Case& c : std::vector<Case>{{u"3.5", 3.5},
                                           {u" 3.5", 3.5},
                                           {u"\t-2e3", -2000.0},
                                           {u"+.25", 0.25},
                                           {u"1e-400", 0.0}, // underflow is a number: 0
                                           {u"", 0.0}})
        EXPECT_EQ(ParseNumberOrKeep(c.text, 9.0), c.value) << base::toUtf8(c.text);
    EXPECT_TRUE(user.Asked().empty());
}

TEST_F(UiFunctionsTest, ParseNumberOrKeepRejectsAnythingElseAndKeepsTheOldValue) {
    for (std::u16string text : {u"3.5 ", u"3,5", u"abc", u" ", u"nan", u"-inf", u"infinity",
                                u"0x1p3", u"0X10", u"1e999", u"-1e400000", u"1.5.2"}) {
        user.ExpectMessageBox(kDataEntryError, IDOK, u"Error", MB_OK);
        EXPECT_EQ(ParseNumberOrKeep(text, 7.25), 7.25) << base::toUtf8(text);
    }
    EXPECT_TRUE(user.Done());
}

// ---- IsNumberText ----

TEST(IsNumberText, AcceptsDigitsWithOneDotAndOneExponent) {
    struct Case {
        std::u16string text;
        bool number;
    };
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
    EXPECT_TRUE(ConfirmOverwriteGroupSuf(&first, nullptr));
    EXPECT_TRUE(user.Asked().empty());
}

TEST_F(UiFunctionsTest, GroupNumbersAreOverwrittenOnlyOnYes) {
    for (int answer : {IDNO, IDCANCEL}) {
        sufrng piece(0, 10, 0, 1);
        delete piece.midu;
        piece.midu = new GroupNumber(0.4);
        user.ExpectMessageBox(u"Overwrite group assessment?", answer, u"", MB_YESNOCANCEL);
        EXPECT_FALSE(ConfirmOverwriteGroupSuf(&piece, nullptr));
        EXPECT_TRUE(piece.grpu()) << "nothing changes on " << answer;
    }
    sufrng plain(0, 10, 0, 1), group(10, 20, 0, 1);
    delete group.midlev;
    group.midlev = new GroupNumber(14.0);
    user.ExpectMessageBox(u"Overwrite group assessment?", IDYES);
    EXPECT_TRUE(ConfirmOverwriteGroupSuf(&plain, &group));
    EXPECT_FALSE(group.grpl());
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
    CMenu* deeper = menu.GetSubMenu(2)->GetSubMenu(1);
    deeper->EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED); // 40: greyed before, no handler
    MenuTarget target;
    UpdateMenuCommandUI(&target, &menu);
    EXPECT_TRUE(menu.GetMenuState(10, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(menu.GetMenuState(20, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(deeper->GetMenuState(30, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(deeper->GetMenuState(40, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.Items()[1].separator);
    UpdateMenuCommandUI(&target, nullptr); // no menu: nothing to do
}

TEST_F(UiFunctionsTest, FindTreeItemSearchesDepthFirstForTheExactText) {
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(u"", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 1));
    EXPECT_EQ(FindTreeItemByText(tree, u"Cost"), nullptr);
    HTREEITEM overall = tree.InsertItem(u"Overall");
    HTREEITEM money = tree.InsertItem(u"Money", overall);
    HTREEITEM deepCost = tree.InsertItem(u"Cost", money);
    HTREEITEM laterCost = tree.InsertItem(u"Cost", overall);
    HTREEITEM second = tree.InsertItem(u"Second root");
    HTREEITEM tail = tree.InsertItem(u"Tail", second);
    EXPECT_EQ(FindTreeItemByText(tree, u"Cost"), deepCost);
    EXPECT_NE(deepCost, laterCost);
    EXPECT_EQ(FindTreeItemByText(tree, u"Tail"), tail);
    EXPECT_EQ(FindTreeItemByText(tree, u"cost"), nullptr); // case matters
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
    ticker.SetTimer(5, 100);
    std::int64_t start = clock.NowMs();
    WaitMilliseconds(1050);
    EXPECT_EQ(clock.NowMs(), start + 1050);
    EXPECT_EQ(ticker.ticks, 10);
    WaitMilliseconds(0);
    EXPECT_EQ(clock.NowMs(), start + 1050);
    ticker.DestroyWindow();
}

// ---- paths and counts ----

TEST(StripExtension, DropsTheLastExtensionOfTheFileNameOnly) {
    EXPECT_EQ(StripExtension(u"/home/a/Plan.qzn"), u"/home/a/Plan");
    EXPECT_EQ(StripExtension(u"Plan.v2.qzn"), u"Plan.v2");
    EXPECT_EQ(StripExtension(u"/home/a.b/Plan"), u"/home/a.b/Plan");
    EXPECT_EQ(StripExtension(u"Plan"), u"Plan");
    EXPECT_EQ(StripExtension(u""), u"");
}

TEST_F(UiFunctionsTest, CountsOfFlagMeasuresAndMatrixColumns) {
    EXPECT_EQ(CountFlagMeasures(a), 0);
    EXPECT_EQ(CountMatrixColumns(), 1);
    measure* first = a.m(0);
    first->flagmode = 1;
    measure* second = makemeasure(1, &a, a.g(0));
    a.addmeas(second);
    second->flagmode = 2; // flags that are not shown do not count
    a.addcat(makecategory(second, &a));
    a.addcat(makecategory(second, &a));
    EXPECT_EQ(CountFlagMeasures(a), 1);
    EXPECT_EQ(CountMatrixColumns(), 1 + 3);
}
