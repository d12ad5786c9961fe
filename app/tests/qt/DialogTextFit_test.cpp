// Every dialog template of the program laid out on the Qt backend at the interface font: the
// text of each label, push button, check box, radio button and group box fits its control.
// And the texts the windows draw (headings, grid headings and cells, assessment tables) lie in
// the rectangles they were laid out in and right of and below the window's edges, and the tab
// titles fit their tabs or end in "…".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include "app/assess/AHPSpread.h"
#include "app/assess/MUFSheet.h"
#include "app/assess/SmarterAss.h"
#include "app/assess/TradeAssDlg.h"
#include "app/assess/TradeAssess.h"
#include "app/assess/TradeReview.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CQzn60Doc.h"
#include "app/tests/qt/DrawnTexts.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/QZSpread.h"
#include "base/text.h"
#include "model/core/measure.h"
#include "platform/core/CButton.h"
#include "platform/core/CDC.h"
#include "platform/core/CDialog.h"
#include "platform/core/CListBox.h"
#include "platform/core/Resources.h"
#include "platform/core/WinConst.h"
#include "platform/qt/DialogLayout.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"

#include <QtWidgets/QTabBar>

namespace {

using namespace platform::qt::testing;

using namespace programtest;
using platform::qt::ClippedText;
using platform::qt::ClippedTexts;

class DialogTextFit : public ProgramTest {
protected:
    DialogTextFit() : ProgramTest("qzn60-textfit-qt") {}

    static std::string Describe(const platform::DialogTemplate& t, const ClippedText& c) {
        return "dialog " + std::to_string(t.id) + " \"" + base::toUtf8(t.caption) +
               "\", control " + std::to_string(c.id) + " \"" + base::toUtf8(c.text) +
               "\": needs " + std::to_string(c.needed.cx) + "x" + std::to_string(c.needed.cy) +
               ", shows " + std::to_string(c.shown.cx) + "x" + std::to_string(c.shown.cy) + "\n";
    }
};

TEST_F(DialogTextFit, EveryTemplatesTextsFitTheirControls) {
    Start();
    const std::vector<int> ids = platform::Resources().DialogIds();
    ASSERT_GT(ids.size(), 80u) << "the program's templates are not all there";
    std::string clipped;
    int laidOut = 0;
    for (int id : ids) {
        const platform::DialogTemplate& t = *platform::Resources().FindDialog(id);
        CDialog dialog;
        if (!dialog.Create(id, &frame())) {
            ADD_FAILURE() << "dialog " << id << " was not made";
            continue;
        }
        Settle();
        ++laidOut;
        // QZN_SCREENSHOT_DIR keeps a picture of every dialog, to look at.
        if (const char* keep = std::getenv("QZN_SCREENSHOT_DIR"))
            platform::qt::SaveScreenshot(dialog, std::filesystem::path(keep) /
                                                     ("dialog-" + std::to_string(id) + ".png"));
        // On a display with a window manager, the manager's answer to the size the window was
        // made with can arrive after the layout's, and squeeze it until the next one: a text is
        // clipped only when it stays so.
        std::vector<ClippedText> found = ClippedTexts(dialog);
        if (!found.empty() && platform::qt::testing::WaitUntil(
                                  [&] { return ClippedTexts(dialog).empty(); }, 3000))
            found.clear();
        for (const ClippedText& c : found)
            clipped += Describe(t, c);
        // The window manager's title bar shows the caption whole.
        if (const int short_ = TitleShortfall(dialog); short_ > 0)
            clipped += "dialog " + std::to_string(id) + " \"" + base::toUtf8(t.caption) +
                       "\": " + std::to_string(short_) + " px narrower than its caption\n";
        dialog.DestroyWindow();
        Settle();
    }
    EXPECT_EQ(laidOut, static_cast<int>(ids.size()));
    EXPECT_EQ(clipped, "");
}

// A box is at least as wide as its caption, however short its text: the caption the program
// gives it, or its own name.
TEST_F(DialogTextFit, BoxesAreAtLeastAsWideAsTheirCaptions) {
    Start();
    struct Box {
        std::u16string text, caption;
    } boxes[] = {
        {u"Comm activity found", u""},
        {u"Bad", u"Select/Change Preference Sets"},
    };
    for (const Box& box : boxes) {
        const std::u16string title = box.caption.empty() ? app.m_pszAppName : box.caption;
        int shortfall = -1;
        std::string seen;
        WhenModalShown(title, [&] {
            shortfall = ModalTitleShortfall();
            // What the box stood in, for a shortfall seen only once in a while.
            if (const QWidget* modal = QApplication::activeModalWidget())
                seen = "box " + std::to_string(modal->width()) + " px wide, shown " +
                       std::to_string(modal->isVisible()) + ", screen's room " +
                       std::to_string(modal->screen()->availableGeometry().width()) + " px";
            AnswerModal(IDOK);
        });
        frame().MessageBox(box.text, box.caption, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(shortfall, 0) << base::toUtf8(box.text) << ": \"" << base::toUtf8(title)
                                << "\"; " << seen;
    }
}

// ---- windows ----

class WindowTextFit : public ProgramTest {
protected:
    WindowTextFit() : ProgramTest("qzn60-windowfit-qt") {}

    // The texts the window's controls (boxes, an editor open in a grid) show cut.
    static std::string ControlsCut(const CWnd& window, const std::string& name) {
        std::string cut;
        for (const ClippedText& c : ClippedTexts(window))
            cut += name + ": control " + std::to_string(c.id) + " \"" + base::toUtf8(c.text) +
                   "\" needs " + std::to_string(c.needed.cx) + "x" + std::to_string(c.needed.cy) +
                   ", shows " + std::to_string(c.shown.cx) + "x" + std::to_string(c.shown.cy) +
                   "\n";
        return cut;
    }
    // Assess > Weights for the goal by the method; a question the change asks first ("Some
    // preference information may be lost. OK?") is answered OK.
    void ChooseWeightMethod(std::u16string_view goalName, std::u16string_view method) {
        MUFSheet& sheet = WeightsPane();
        Pick(sheet.weights, IDC_MUF_GOALS, goalName);
        auto* box = sheet.weights.GetDlgItemAs<CListBox>(IDC_WEIGHTS_METHODS);
        ASSERT_NE(box, nullptr);
        const int row = box->FindStringExact(-1, method);
        ASSERT_GE(row, 0) << base::toUtf8(method);
        WhenModalShown([] { AnswerModal(IDOK); });
        ChooseRow(*box, row);
        Settle();
    }
    void ClickAssessWeights() {
        auto* sheet = dynamic_cast<MUFSheet*>(&frame().m_wndWeightsPane);
        ASSERT_NE(sheet, nullptr);
        auto* assess = sheet->weights.GetDlgItemAs<CButton>(IDC_WEIGHTS_ASSESS);
        ASSERT_NE(assess, nullptr);
        Click(*assess);
    }
    template <class View> View& Opened(const char* what) {
        View* v = WaitForView<View>();
        if (!v) throw std::runtime_error(std::string("no ") + what + " opened");
        Settle();
        return *v;
    }

    DrawnTexts texts;
};

// Names longer than the heading column's average width wrap, and their rows take the lines;
// a labelled level's drop list, open for editing, shows the level whole.
TEST_F(WindowTextFit, MatrixRowHeadingsAndLabelEditorsShowWhole) {
    StartWithCopyOf("car-purchase.qzn");
    QZSpread* matrix = nullptr;
    for (CView* v : theCurrentDoc->GetViews())
        if (auto* m = dynamic_cast<QZSpread*>(v)) matrix = m;
    ASSERT_NE(matrix, nullptr) << "the matrix opens with the file";
    if (auto* child = dynamic_cast<CMDIChildWnd*>(matrix->GetParentFrame())) child->MDIActivate();
    Settle();
    EXPECT_EQ(texts.CutIn(*matrix, "matrix"), "");
    EXPECT_TRUE(texts.Drew(u"hatchback"));
    int labelled = -1;
    for (int c = 0; c < matrix->grid.GetNumberCols(); ++c)
        if (auto* m = dynamic_cast<measure*>(matrix->ObjectAt(c, true)); m && m->labelled)
            labelled = c;
    ASSERT_GE(labelled, 0) << "the example has a measure with labels";
    // The row with the longest label in that column.
    int longest = 1;
    for (int r = 1; r < matrix->grid.GetNumberRows(); ++r)
        if (matrix->grid.CellText(labelled, r).size() >
            matrix->grid.CellText(labelled, longest).size())
            longest = r;
    ASSERT_TRUE(matrix->grid.StartEdit(labelled, longest));
    Settle();
    ASSERT_NE(matrix->grid.Editor(), nullptr);
    // The drop list opens its list as it shows; the list waits while the box is looked at.
    EXPECT_TRUE(WaitUntil([&] { return ControlsCut(*matrix, "matrix").empty(); }, 3000))
        << ControlsCut(*matrix, "matrix");
    matrix->grid.EndEdit(true);
    Settle();
}

// The AHP corner's three statistics lines, and never a negative zero among them.
TEST_F(WindowTextFit, TheAhpCornerShowsItsStatisticsWhole) {
    StartWithCopyOf("car-purchase.qzn");
    ChooseWeightMethod(u"OVERALL", u"Analytic Hierarchy Process (AHP)");
    ClickAssessWeights();
    AHPSpread& ahp = Opened<AHPSpread>("AHP window");
    const std::u16string corner(ahp.grid.CellText(-1, -1));
    EXPECT_NE(corner.find(u"C.R. = "), std::u16string::npos) << base::toUtf8(corner);
    EXPECT_EQ(corner.find(u"-0"), std::u16string::npos) << base::toUtf8(corner);
    EXPECT_EQ(texts.CutIn(ahp, "AHP"), "");
    EXPECT_TRUE(texts.Drew(u"C.R. = "));
}

// SMARTER's rows keep their heights and show their texts, the selected row's larger font
// included, through improving every row and on the page of weights to approve.
TEST_F(WindowTextFit, SmarterRowsShowTheirTextsThroughImprovesAndDone) {
    StartWithCopyOf("car-purchase.qzn");
    ChooseWeightMethod(u"OVERALL", u"Smarter Method (rank order centroid)");
    ClickAssessWeights();
    SmarterAss& w = Opened<SmarterAss>("SMARTER window");
    EXPECT_EQ(texts.CutIn(w, "ordering"), "");
    for (int r = 0; r < w.n; ++r) {
        w.SelectRow(r);
        ASSERT_TRUE(PressButton(w, u"Improve"));
        Settle();
        EXPECT_EQ(texts.CutIn(w, "after improving row " + std::to_string(r)), "");
    }
    ASSERT_TRUE(PressButton(w, u"Done"));
    Settle();
    EXPECT_EQ(texts.CutIn(w, "weights to approve"), "");
    EXPECT_TRUE(texts.Drew(u"Weight"));
}

// The review, start and assessment windows of a tradeoff between members with long names and
// units: the axis, table and ratio texts are laid out from their widths.
TEST_F(WindowTextFit, TradeoffWindowsShowTheirLabelsWhole) {
    StartWithCopyOf("site-selection.qzn");
    MUFSheet& sheet = WeightsPane();
    Pick(sheet.weights, IDC_MUF_GOALS, u"OVERALL");
    WhenModal<TradeAssDlg>([](TradeAssDlg& d) {
        auto* previous = d.GetDlgItemAs<CListBox>(IDC_TRADEOFF_PREVIOUS);
        previous->UserSelect(RowStarting(*previous, u"Economics vs. Access"));
        d.ClickButton(IDC_TRADEOFF_REVIEW);
    });
    ClickAssessWeights();
    TradeReview& review = Opened<TradeReview>("review window");
    EXPECT_EQ(texts.CutIn(review, "review"), "");
    EXPECT_TRUE(texts.Drew(u"minutes to motorway"));
    ASSERT_TRUE(PressButton(review, u"Redo"));
    TradeBegin& begin = Opened<TradeBegin>("start window");
    EXPECT_EQ(texts.CutIn(begin, "start"), "");
    ASSERT_TRUE(PressButton(begin, u"A"));
    TradeAssess& assess = Opened<TradeAssess>("assessment window");
    EXPECT_EQ(texts.CutIn(assess, "assessment"), "");
    EXPECT_TRUE(texts.Drew(u"Weight = "));
    WhenModal<TradeAssDlg>([](TradeAssDlg& d) { d.ClickButton(IDOK); });
    ASSERT_TRUE(PressButton(assess, u"Cancel"));
    EXPECT_TRUE(WaitUntil([] { return !theAnalysis->assessing; }, 10000));
}

// With many windows the tabs narrow: a title that no longer fits ends in "…", cut once,
// beside titles of the same kind or the same end.
TEST_F(WindowTextFit, TabTitlesOfManyWindowsFitOrEndInAnEllipsis) {
    StartWithCopyOf("supplier-choice.qzn");
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(frame().OpenWindow(i % 2 ? 117 : 108), nullptr);
    for (int id : {IDR_RANKING_RESULTS, IDR_SENSITIVITY_GRAPH, IDR_SENSITIVITY_TABLE})
        ASSERT_NE(frame().OpenWindow(id), nullptr) << id;
    Settle();
    EXPECT_GE(ShownTabTexts(frame()).size(), 11u);
    EXPECT_EQ(CutTabTitles(frame()), std::vector<std::u16string>{});
    std::string twice;
    for (const std::u16string& painted : PaintedTabTitles(frame()))
        if (std::count(painted.begin(), painted.end(), u'\u2026') > 1)
            twice += " \"" + base::toUtf8(painted) + "\"";
    EXPECT_EQ(twice, "") << "cut twice";
}

// The checks themselves: a text drawn in too small a rectangle or left of the window's edge,
// and a tab title cut without an ellipsis, are found; a text with its room is not.
TEST_F(WindowTextFit, TextsDrawnCutAndTabTitlesCutAreFound) {
    Start();
    CClientDC dc(&frame());
    CRect small(20, 20, 40, 40), roomy(20, 50, 400, 80);
    dc.DrawText(u"Too long for twenty pixels", &small, DT_SINGLELINE);
    dc.DrawText(u"Shown whole", &roomy, DT_SINGLELINE);
    dc.TextOut(-30, 100, u"Left of the edge");
    const std::string cut = texts.Cut("frame");
    EXPECT_NE(cut.find("Too long for twenty pixels"), std::string::npos) << cut;
    EXPECT_NE(cut.find("Left of the edge"), std::string::npos) << cut;
    EXPECT_EQ(cut.find("Shown whole"), std::string::npos) << cut;

    QWidget* window = platform::qt::PeerOf(frame())->Widget();
    auto* bar = new QTabBar(window);
    bar->setElideMode(Qt::ElideNone);
    bar->setExpanding(false);
    bar->setStyleSheet(QStringLiteral("QTabBar::tab { max-width: 40px; }"));
    bar->addTab(QStringLiteral("A title much wider than its tab"));
    bar->setGeometry(0, 0, 200, 30);
    bar->show();
    Settle();
    const std::vector<std::u16string> tabs = CutTabTitles(frame());
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), u"A title much wider than its tab"), tabs.end());
    delete bar;
}

// The check itself: texts put where the program fixes their room find too little of it.
TEST_F(DialogTextFit, TextsInTooLittleRoomAreFound) {
    Start();
    const std::vector<int> ids = platform::Resources().DialogIds();
    ASSERT_FALSE(ids.empty());
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(ids.front(), &frame()));
    CStatic label;
    ASSERT_TRUE(label.Create(u"A label of many words", WS_CHILD | WS_VISIBLE, CRect(4, 4, 40, 24),
                             &dialog, 5001));
    CButton button;
    ASSERT_TRUE(button.Create(u"Add Another Alternative", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                              CRect(4, 30, 60, 54), &dialog, 5002));
    CButton roomy;
    ASSERT_TRUE(roomy.Create(u"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(4, 60, 204, 90),
                             &dialog, 5003));
    Settle();
    std::vector<int> found;
    for (const ClippedText& c : ClippedTexts(dialog))
        if (c.id >= 5001) found.push_back(c.id);
    EXPECT_EQ(found, (std::vector<int>{5001, 5002}));
    dialog.DestroyWindow();
    Settle();
}

} // namespace
