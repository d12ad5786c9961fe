// The keyboard and the windows of the real program on the Qt backend, used as a person would with
// real key presses and clicks: Enter and clicks among the typed boxes of the swing-weight and
// tradeoff windows, File Open and File New with windows open (the windows stay tabs and the
// keyboard goes on reaching them), and clicks on the portfolio window's title.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/assess/MUFSheet.h"
#include "app/assess/QZSmart.h"
#include "app/assess/TradeAssDlg.h"
#include "app/assess/TradeAssess.h"
#include "app/assess/TradeReview.h"
#include "app/portfolio/PortfolioWin.h"
#include "app/resources/AssessDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/QZEdit.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/QZSpread.h"
#include "base/parse.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/core/nvect.h"
#include "model/prefs/trade.h"
#include "platform/core/CListBox.h"
#include "platform/qt/QtTesting.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

class FocusProgram : public ProgramTest {
protected:
    FocusProgram() : ProgramTest("qzn60-focus-qt") {}

    CView* ActiveView() {
        CMDIChildWnd* child = frame().MDIGetActive();
        return child ? child->GetActiveView() : nullptr;
    }
    template <class View> View* WaitForActive() {
        View* v = nullptr;
        WaitUntil([&] { return (v = dynamic_cast<View*>(ActiveView())) != nullptr; }, 20000);
        return v;
    }
    // Assess > Weights, the goal and the method picked, Assess.
    void AssessWeights(const char16_t* goalName, const char16_t* method) {
        MUFSheet* sheet = &WeightsPane();
        for (auto [list, text] :
             {std::pair{IDC_MUF_GOALS, goalName}, std::pair{IDC_WEIGHTS_METHODS, method}}) {
            auto* box = sheet->weights.GetDlgItemAs<CListBox>(list);
            ASSERT_NE(box, nullptr);
            const int row = box->FindStringExact(-1, text);
            ASSERT_GE(row, 0) << base::toUtf8(text);
            box->UserSelect(row);
            Settle();
        }
        sheet->weights.ClickButton(IDC_WEIGHTS_ASSESS);
    }
    // Clicks the box, selects its text with Ctrl+A, types over it and presses the key, as the
    // user does; the box may be gone afterwards.
    void TypeInBox(CWnd& box, std::u16string_view text, int key) {
        // A box that refuses the text says so in a message box, which fails the test.
        auto refused = std::make_shared<bool>(false);
        auto armed = std::make_shared<bool>(true);
        for (int delay = 20; delay <= 5000; delay += 20)
            platform::qt::RunLater(
                [refused, armed] {
                    if (!*armed || ModalText().empty()) return;
                    *armed = false;
                    *refused = true;
                    ADD_FAILURE() << "a message box: " << base::toUtf8(ModalText());
                    AnswerModal(IDOK);
                },
                delay);
        Click(box);
        PressKey(box, 'A', false, true);
        Type(box, text);
        PressKey(box, key);
        Settle();
        *armed = false;
        EXPECT_FALSE(*refused);
    }
    // Where the keyboard is, the core and Qt agreeing.
    CWnd* Keyboard() {
        CWnd* focus = CWnd::GetFocus();
        return focus && ShownFocused(*focus) ? focus : nullptr;
    }
    CMDIChildWnd* FrameWith(const std::function<bool(CView*)>& is) {
        for (CMDIChildWnd* child : frame().MDIChildren())
            if (is(child->GetActiveView())) return child;
        return nullptr;
    }
};

// Every typed swing reaches the window, which rebuilds its boxes as it takes it; the keyboard
// stays in the window's boxes, in Qt as in the program.
TEST_F(FocusProgram, EnterAndClicksAmongTheSwingBoxes) {
    StartWithCopyOf("car-purchase.qzn");
    AssessWeights(u"OVERALL", u"Smart Method (swing weights)");
    auto* smart = WaitForActive<QZSmart>();
    ASSERT_NE(smart, nullptr) << base::toUtf8(ModalText());
    Settle();
    ASSERT_GE(smart->Rows(), 4);
    struct Step {
        int row;
        const char16_t* text;
        int key;
    };
    for (Step s : {Step{1, u"60", VK_RETURN}, Step{2, u"30", VK_RETURN}, Step{3, u"15", VK_TAB},
                   Step{0, u"90", VK_RETURN}, Step{1, u"45", VK_UP}, Step{3, u"25", VK_DOWN}}) {
        SCOPED_TRACE(base::toUtf8(s.text));
        ASSERT_LT(static_cast<std::size_t>(s.row), smart->edits.size());
        TypeInBox(*smart->edits[static_cast<std::size_t>(s.row)], s.text, s.key);
        ASSERT_EQ(ActiveView(), smart) << "the window went";
        EXPECT_DOUBLE_EQ(smart->swings->d(smart->MemberOfRow(s.row)),
                         base::parseDouble(s.text));
        CWnd* keyboard = Keyboard();
        ASSERT_NE(keyboard, nullptr) << "the core and Qt disagree on the focus";
        EXPECT_NE(dynamic_cast<QZEdit*>(keyboard), nullptr);
        EXPECT_EQ(keyboard->GetParent(), smart);
    }
}

// Review, Redo, "A": the level typed into B's box and Enter move B there.
TEST_F(FocusProgram, EnterInTheTradeoffBox) {
    StartWithCopyOf("car-purchase.qzn");
    WhenModal<TradeAssDlg>([](TradeAssDlg& d) {
        auto* previous = d.GetDlgItemAs<CListBox>(IDC_TRADEOFF_PREVIOUS);
        previous->UserSelect(previous->FindStringExact(-1, u"Costs vs. Comfort"));
        d.ClickButton(IDC_TRADEOFF_REVIEW);
    });
    AssessWeights(u"OVERALL", u"Tradeoffs");
    auto* review = WaitForActive<TradeReview>();
    ASSERT_NE(review, nullptr) << base::toUtf8(ModalText());
    Settle();
    ASSERT_TRUE(PressButton(*review, u"Redo"));
    Settle();
    ASSERT_TRUE(WaitUntil([&] { return ActiveView() && PressButton(*ActiveView(), u"A"); }));
    auto* w = WaitForActive<TradeAssess>();
    ASSERT_NE(w, nullptr);
    Settle();
    ASSERT_FALSE(w->edits.empty());
    const int id = w->edits.front()->controlId;
    TypeInBox(*w->edits.front(), u"3", VK_RETURN);
    ASSERT_EQ(ActiveView(), w) << "the window went";
    EXPECT_DOUBLE_EQ(TradeAssess::LevelOf(*w->tradeoff, id), 3);
    QZEdit* box = w->FindEditById(id);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetWindowText(), u"3");
    // The box built anew keeps the keyboard, as Tab leaves it: the user goes on typing there.
    EXPECT_TRUE(WaitUntil([&] { return Keyboard() == w->FindEditById(id); }))
        << "the keyboard is not in the box built anew";
}

// The windows a file brings stay tabs filling the area, and the keyboard reaches the program
// from the start and after File Open and File New: Ctrl+O opens the Open dialog, and digits
// typed into the data matrix reach the analysis.
TEST_F(FocusProgram, FileOpenAndNewKeepTheTabsAndTheKeyboard) {
    StartWithCopyOf("car-purchase.qzn");
    ASSERT_GE(MdiWindowCount(frame()), 2);
    EXPECT_TRUE(ShownAsTabs(frame())) << "at start";
    const fs::path example = fs::path(QZN_EXAMPLES_DIR) / "car-purchase.qzn";
    // The user waits for the window to come up: the window manager activates it.
    ASSERT_TRUE(WaitUntil([this] { return Keyboard() != nullptr; }, 10000))
        << "the program never had the keyboard";
    {
        FileDialogAnswer open(example, true);
        PressKeyWhereFocused('O', false, true);
        ASSERT_TRUE(open.Wait()) << "Ctrl+O opened nothing";
    }
    ASSERT_TRUE(WaitUntil([&] { return MdiWindowCount(frame()) >= 2; }));
    Settle();
    EXPECT_TRUE(ShownAsTabs(frame())) << "after File Open";

    CMDIChildWnd* matrixFrame = FrameWith([](CView* v) { return dynamic_cast<QZSpread*>(v); });
    ASSERT_NE(matrixFrame, nullptr);
    ClickMdiTitle(*matrixFrame);
    auto* matrix = dynamic_cast<QZSpread*>(matrixFrame->GetActiveView());
    ASSERT_EQ(ActiveView(), matrix);
    int col = -1;
    const int row = 1;
    for (int c = 0; c < static_cast<int>(matrix->columnObjects.size()) && col < 0; ++c) {
        auto* m = dynamic_cast<measure*>(matrix->columnObjects[c]);
        if (m && !m->labelled && m->numcats() == 0 && !matrix->grid.IsCellReadOnly(c, row))
            col = c;
    }
    ASSERT_GE(col, 0);
    CRect cell;
    ASSERT_TRUE(matrix->grid.GetCellRect(col, row, &cell));
    ClickAt(matrix->grid, cell.CenterPoint());
    TypeWhereFocused(u"271");
    PressKeyWhereFocused(VK_RETURN);
    EXPECT_DOUBLE_EQ(matrix->rowObjects[row - 1]->getlev(matrix->columnObjects[col]), 271)
        << "typing into the matrix went nowhere";

    WhenModalShown([] { AnswerModal(IDNO); }); // do not save the typed level
    PressKeyWhereFocused('N', false, true);
    ASSERT_TRUE(WaitUntil([] { return theAnalysis->numalts() <= 1; })) << "Ctrl+N did nothing";
    Settle();
    EXPECT_TRUE(ShownAsTabs(frame())) << "after File New";
    {
        FileDialogAnswer open(example, true);
        PressKeyWhereFocused('O', false, true);
        ASSERT_TRUE(open.Wait()) << "Ctrl+O after File New opened nothing";
    }
    ASSERT_TRUE(WaitUntil([] { return theAnalysis->numalts() > 1; }));
}

// With the windows a file brought, the portfolio window opened and its title clicked, then the
// other windows' and its own again, and Compute Portfolio.
TEST_F(FocusProgram, ClicksOnThePortfolioWindowsTitle) {
    StartWithCopyOf("project-portfolio.qzn");
    OpenExample("project-portfolio.qzn");
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Por&tfolio"), u"Portfolio &Window"));
    auto* portfolio = WaitForActive<PortfolioWin>();
    ASSERT_NE(portfolio, nullptr) << base::toUtf8(ModalText());
    CMDIChildWnd* portfolioFrame = frame().MDIGetActive();
    Settle();
    EXPECT_TRUE(ShownAsTabs(frame()));
    for (CMDIChildWnd* child : std::vector<CMDIChildWnd*>(frame().MDIChildren())) {
        ClickMdiTitle(*portfolioFrame);
        ASSERT_EQ(frame().MDIGetActive(), portfolioFrame);
        ClickMdiTitle(*child);
        ASSERT_EQ(frame().MDIGetActive(), child);
    }
    ClickMdiTitle(*portfolioFrame);
    ASSERT_TRUE(PressButton(*portfolio, u"Compute Portfolio"));
    Settle();
    EXPECT_EQ(frame().MDIGetActive(), portfolioFrame);
    EXPECT_TRUE(ShownAsTabs(frame()));
}

} // namespace
