// Every window kind of the window table on every example, as an analyst sees it with the main
// window as large as a laptop's screen (1366 x 768), again in a half-width tab group beside
// the data matrix, and zoomed in twice and out once at the whole width, laid out as it was
// when zoomed back to where it began; under QT_SCALE_FACTOR the main window takes the same
// screen in fewer units. No text a window draws lies over another or over one of its boxes, no
// line is drawn over a text, no box lies over another, none is cut by the window's edge where
// scrolling cannot bring it into sight, and no text of a grid in it is cut by its cell. Beside
// the table's kinds: direct entry of weights on every example, the variant window before and
// after a variant is added, and the group question of a pairwise comparison with its ratio
// scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "app/assess/AHPSpread.h"
#include "app/assess/BBAssess.h"
#include "app/assess/DirectAssWin.h"
#include "app/assess/MUFSheet.h"
#include "app/assess/QZSmart.h"
#include "app/assess/SmarterAss.h"
#include "app/assess/TradeAssess.h"
#include "app/assess/TradeReview.h"
#include "app/group/QWin.h"
#include "app/group/QuestionnaireWin.h"
#include "app/portfolio/VariantWin.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/DrawnTexts.h"
#include "app/tests/qt/WindowRowProgram.h"
#include "app/tests/views/WindowTable.h"
#include "app/views/CMavQZNView.h"
#include "app/views/MavCUGSpread.h"
#include "graphics/TLabel.h"
#include "graphics/TMathRect.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/measure.h"
#include "platform/core/CListBox.h"
#include "platform/core/Services.h"
#include "platform/grid/GridCtrl.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtTesting.h"

#include <QtWidgets/QWidget>

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;
using windowtable::GoAheadUser;
using windowtable::WindowRow;

constexpr int kLaptopWidth = 1366, kLaptopHeight = 768;
const char* const kExamples[] = {"site-selection.qzn", "car-purchase.qzn", "supplier-choice.qzn",
                                 "team-choice.qzn", "project-portfolio.qzn"};

// The lines of the view's drawing drawn over one of its texts, as the view last laid them out
// (in drawing units); a text drawn over a line, as a box's name over the line the box hides, is
// not told. Only level and upright lines are looked at, which scales, axes and ticks are: a
// slanting line's box would hold far more than the line.
std::string LinesThroughTexts(const CMavQZNView& view, const std::string& name) {
    // In the order they are drawn.
    std::vector<std::pair<int, const pxg::TLine*>> lines;
    std::vector<std::pair<int, const pxg::TLabel*>> labels;
    int order = 0;
    std::function<void(const pxg::TPicture&)> gather = [&](const pxg::TPicture& p) {
        for (int i = 0; i < p.Count(); ++i) {
            pxg::TGraphic* g = p.At(i);
            ++order;
            if (auto* inner = dynamic_cast<pxg::TPicture*>(g)) gather(*inner);
            if (auto* line = dynamic_cast<pxg::TLine*>(g)) lines.emplace_back(order, line);
            if (auto* label = dynamic_cast<pxg::TLabel*>(g); label && label->HasText()) {
                const std::u16string_view text = label->TextView();
                if (text.find_first_not_of(u" ") != std::u16string_view::npos)
                    labels.emplace_back(order, label);
            }
        }
    };
    for (const pxg::TPicture* p : {view.picture.get(), view.overlay.get()})
        if (p) gather(*p);
    std::string found;
    for (const auto& [lineOrder, line] : lines) {
        // Its ends (its bounds would hold the pen's width as well).
        const int x0 = std::min(line->Left(), line->Right());
        const int x1 = std::max(line->Left(), line->Right());
        const int y0 = std::min(line->Top(), line->Bottom());
        const int y1 = std::max(line->Top(), line->Bottom());
        if ((x0 != x1 && y0 != y1) || (x0 == x1 && y0 == y1)) continue;
        for (const auto& [labelOrder, label] : labels) {
            if (labelOrder > lineOrder) continue;
            pxg::TMathRect b;
            label->GetBoundsRect(&b);
            const int left = std::min(b.Left(), b.Right()), right = std::max(b.Left(), b.Right());
            const int top = std::min(b.Top(), b.Bottom()), bottom = std::max(b.Top(), b.Bottom());
            // The letters: not the leading above them nor the descent below.
            const int margin = (bottom - top) / 5;
            if (x0 <= right - 1 && x1 >= left + 1 && y0 <= bottom - margin && y1 >= top + margin)
                found += name + ": a line from (" + std::to_string(x0) + ", " +
                         std::to_string(y0) + ") to (" + std::to_string(x1) + ", " +
                         std::to_string(y1) + ") over \"" + base::toUtf8(label->TextView()) +
                         "\"\n";
        }
    }
    return found;
}

// The rank order's member table: every column in sight beside the grid's scroll bar, and the
// units on one line each.
std::string RankTableCut(SmarterAss& view, const std::string& name) {
    CRect client;
    view.grid.GetClientRect(&client);
    int columns = 0;
    for (int c = -1; c < 4; ++c)
        columns += view.grid.GetColWidth(c);
    std::string found;
    if (columns > client.Width())
        found += name + ": columns of " + std::to_string(columns) + " px in a table of " +
                 std::to_string(client.Width()) + " px\n";
    const int units = view.grid.GetColWidth(3), needs = view.grid.MeasureColumn(3).cx;
    if (units < needs)
        found += name + ": units wrapped in " + std::to_string(units) + " px of the " +
                 std::to_string(needs) + " px they take\n";
    // The rows not selected are one line high, all alike.
    int lowest = view.grid.GetRowHeight(1);
    for (int r = 1; r < view.n; ++r)
        lowest = std::min(lowest, view.grid.GetRowHeight(r));
    for (int r = 1; r < view.n; ++r)
        if (view.grid.GetRowHeight(r) > lowest)
            found += name + ": row " + std::to_string(r) + " stands " +
                     std::to_string(view.grid.GetRowHeight(r)) + " px high, others " +
                     std::to_string(lowest) + "\n";
    return found;
}

class WindowDrawingFit : public WindowRowProgram {
protected:
    WindowDrawingFit() : WindowRowProgram("qzn60-drawingfit-qt") {}

    // The screen's scale: 2 under QT_SCALE_FACTOR=2.
    static int Scale() {
        const char* factor = std::getenv("QT_SCALE_FACTOR");
        return factor && std::atoi(factor) > 1 ? std::atoi(factor) : 1;
    }
    // The program on the first example, its main window as large as the laptop's screen.
    void StartOnLaptop() {
        StartWithCopyOf(kExamples[0]);
        QWidget* window = platform::qt::PeerOf(frame())->Widget()->window();
        window->showNormal();
        window->setGeometry(0, 0, kLaptopWidth / Scale(), kLaptopHeight / Scale());
        Settle();
    }
    // The window's view as the laptop shows it, then alone in a tab group of half the width,
    // then back in the first group zoomed in and out. Its faults, named. A window its opening
    // left active and settled is looked at as it is: the table opens hundreds.
    std::string Faults(CMDIChildWnd* child, const std::string& name, bool settled = false) {
        if (!settled || frame().MDIGetActive() != child) {
            frame().MDIActivate(child);
            Settle();
        }
        ++looked[current];
        std::string found = LookAt(child, name + " (whole width)");
        if (frame().MDIChildren().size() < 2) return found + name + ": alone, no half width\n";
        if (!ChooseFromTabMenu(*child, u"New &Vertical Tab Group"))
            return found + name + ": no new tab group\n";
        Settle();
        found += LookAt(child, name + " (half width)");
        EXPECT_TRUE(ChooseFromTabMenu(*child, u"Move to &Previous Tab Group"));
        return found + LookZoomed(child, name);
    }
    // Every window zooms: Zoom In twice from where it opened, then Zoom Out three times, as
    // the user gives the commands, each size looked at the whole width. Zoomed out twice it is
    // laid out again as before it zoomed in; it is left zoomed out.
    std::string LookZoomed(CMDIChildWnd* child, const std::string& name) {
        auto zoom = [this](int command, int times) {
            for (int i = 0; i < times; ++i)
                frame().SendMessage(WM_COMMAND, command);
            Settle();
        };
        Settle();
        const std::string unzoomed = ZoomedLayout(*child->GetActiveView());
        zoom(ID_ZOOM_IN, 2);
        std::string found = LookAt(child, name + " (zoomed in twice)");
        zoom(ID_ZOOM_OUT, 2);
        if (const std::string back = ZoomedLayout(*child->GetActiveView()); back != unzoomed)
            found += current + " " + name + ": zoomed in and out again to " + back + " from " +
                     unzoomed + "\n";
        zoom(ID_ZOOM_OUT, 1);
        return found + LookAt(child, name + " (zoomed out)");
    }
    // What a zoom changes in a window and a zoom the other way must give back: its zoom, what
    // it scrolls over, and the font and every size of each grid in it.
    static std::string ZoomedLayout(CView& view) {
        std::string layout;
        if (auto* drawing = dynamic_cast<CMavQZNView*>(&view))
            layout += "zoom " + std::to_string(drawing->zoom);
        if (auto* scrolling = dynamic_cast<CScrollView*>(&view)) {
            int mode = 0;
            CSize total, page, line;
            scrolling->GetDeviceScrollSizes(mode, total, page, line);
            layout += ", " + std::to_string(total.cx) + " x " + std::to_string(total.cy);
        }
        for (CWnd* child : view.Children())
            if (auto* table = dynamic_cast<grid::GridCtrl*>(child)) {
                layout += ", font " +
                          std::to_string(table->CellFont(table->GetGridDefault()).Log().lfHeight) +
                          ", sizes";
                const grid::GridSizes sizes = table->Sizes();
                for (const std::vector<int>* list : {&sizes.widths, &sizes.heights})
                    for (const int size : *list)
                        layout += " " + std::to_string(size);
                layout += " headings " + std::to_string(sizes.sideWidth) + " x " +
                          std::to_string(sizes.topHeight);
            }
        return layout;
    }
    std::string LookAt(CMDIChildWnd* child, const std::string& name) {
        CView* view = child->GetActiveView();
        if (!view) return name + ": no view\n";
        // QZN_SCREENSHOT_DIR keeps a picture of every window looked at.
        if (std::getenv("QZN_SCREENSHOT_DIR")) {
            std::string file = name + ".png";
            std::replace(file.begin(), file.end(), ' ', '-');
            Shoot(file.c_str());
        }
        std::string found = texts.OverlapsAndCutsIn(*view, current + " " + name);
        found += ClientBesideBars(*view, current + " " + name);
        if (auto* drawing = dynamic_cast<CMavQZNView*>(view))
            found += LinesThroughTexts(*drawing, current + " " + name);
        if (auto* order = dynamic_cast<SmarterAss*>(view))
            found += RankTableCut(*order, current + " " + name);
        return found;
    }

    // What is out of reach is judged against the view's client area: it must be what shows
    // between the scroll bars, not what the bars cover.
    static std::string ClientBesideBars(CView& view, const std::string& name) {
        platform::qt::QtPeer* peer = platform::qt::PeerOf(view);
        const QWidget* shown = peer ? peer->ClientWidget() : nullptr;
        if (!shown) return {};
        CRect client;
        view.GetClientRect(&client);
        if (client.Width() <= shown->width() && client.Height() <= shown->height()) return {};
        return name + ": a client area of " + std::to_string(client.Width()) + " x " +
               std::to_string(client.Height()) + " where " + std::to_string(shown->width()) +
               " x " + std::to_string(shown->height()) + " shows\n";
    }


    void LookAtTheTable(std::string& found) {
        for (const WindowRow& row : windowtable::Rows()) {
            const bool own = current == row.example;
            CMDIChildWnd* child = OpenRow(row);
            if (!child) {
                EXPECT_FALSE(own) << row.name << " did not open on its example";
                continue;
            }
            found += Faults(child, row.name, true);
            // An assessment window takes what it shows away from every other: one at a time.
            if (row.locksEditing) Close(child);
        }
    }
    void LookAtDirectEntry(std::string& found) {
        auto* direct = AssessWeights<DirectAssWin>(u"Direct Entry (additive)");
        ASSERT_NE(direct, nullptr) << "no direct entry";
        found += Faults(ChildOf(*direct), "DirectEntry");
        ASSERT_TRUE(PressButton(*direct, u"Cancel"));
        Settle();
    }
    // Every other way of weighing: the window each method of the weights pane opens on the
    // overall goal. A tradeoff opens at its first question (which of A and B), then asks for
    // the level that makes them equal. Pairwise weight ratios open no window: each ratio is
    // typed into a box.
    void LookAtWeightMethods(std::string& found) {
        const std::pair<const char16_t*, const char*> kinds[] = {
            {u"Smart Method (swing weights)", "Smart"},
            {u"Smarter Method (rank order centroid)", "Smarter"},
            {u"Balance Beam", "BalanceBeam"},
            {u"Analytic Hierarchy Process (AHP)", "AHP"},
            {u"Tradeoffs", "Tradeoffs"}};
        for (const auto& [method, name] : kinds) {
            const bool tradeoff = std::string_view(name) == "Tradeoffs";
            user.button = tradeoff ? IDC_TRADEOFF_ASSESS : 0;
            CView* view = AssessWeights<CView>(method, tradeoff);
            user.button = 0;
            ASSERT_NE(view, nullptr) << name << " did not open; told: "
                                     << (user.messages.empty() ? ""
                                                               : base::toUtf8(user.messages.back()));
            found += Faults(ChildOf(*view), name);
            if (auto* begin = dynamic_cast<TradeBegin*>(view)) {
                frame().lastView = nullptr;
                ASSERT_TRUE(PressButton(*begin, u"A"));
                auto* level = WaitForView<TradeAssess>();
                ASSERT_NE(level, nullptr) << name << ": no level asked for";
                Settle();
                found += Faults(ChildOf(*level), std::string(name) + "Level", true);
                CloseView(view);
                view = level;
            }
            CloseView(view);
        }
    }
    // The utility windows of the first measure of numbers and of the first labelled one, as
    // the Common Units pane opens them. An AHP SUF opens the AHP window the levels' AHP opens,
    // over representatives the user picks first.
    void LookAtUtilityMethods(std::string& found) {
        const std::pair<bool, std::vector<std::u16string>> kinds[] = {
            {false,
             {u"SUF", u"Balance Beam SUF", u"Analytic Hierarchy Process",
              u"Direct Assessment"}},
            {true, {u"Direct Assessment", u"Analytic Hierarchy Process"}}};
        for (const auto& [labelled, methods] : kinds) {
            measure* m = FirstMeasure(labelled);
            if (!m) continue;
            for (const std::u16string& method : methods) {
                const std::string name =
                    std::string(labelled ? "Labels" : "Numbers") + base::toUtf8(method);
                CView* view = AssessUtility(*m, method);
                ASSERT_NE(view, nullptr) << name << " did not open";
                found += Faults(ChildOf(*view), name);
                CloseView(view);
            }
        }
    }
    // The view's window closed, if it is still there.
    void CloseView(CView* view) {
        for (CMDIChildWnd* child : frame().MDIChildren())
            if (child->GetActiveView() == view) return Close(child);
    }
    void LookAtVariants(std::string& found) {
        const auto& rows = windowtable::Rows();
        const auto row = std::find_if(rows.begin(), rows.end(), [](const WindowRow& r) {
            return std::string_view(r.name) == "AlternativeVariants";
        });
        ASSERT_NE(row, rows.end());
        CMDIChildWnd* child = OpenRow(*row);
        ASSERT_NE(child, nullptr) << "no variant window";
        auto* variants = dynamic_cast<VariantWin*>(child->GetActiveView());
        ASSERT_NE(variants, nullptr);
        ASSERT_TRUE(PressButton(*variants, u"Add Below"));
        Settle();
        found += Faults(child, "VariantAdded", true);
        Close(child);
    }
    // The group's answer to a comparison of the AHP window: Begin Group Assessment at a cell
    // above the diagonal, the question dialog's Start.
    void LookAtRatioScale(std::string& found) {
        auto* ahp = AssessWeights<AHPSpread>(u"Analytic Hierarchy Process (AHP)");
        ASSERT_NE(ahp, nullptr) << "no AHP window";
        ahp->grid.GotoCell(1, 0);
        Settle();
        frame().MDIActivate(ChildOf(*ahp));
        ahp->SendMessage(WM_COMMAND, ID_BEGIN_GROUP);
        QWin* question = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (question = QWin::OpenWindow()) != nullptr; }))
            << "no group question window";
        Settle();
        ASSERT_TRUE(question->pairwise) << "the question is not a comparison";
        found += Faults(ChildOf(*question), "PairwiseQuestion", true);
    }

    DrawnTexts texts;
    std::string current;
    std::map<std::string, int> looked;
};

TEST_F(WindowDrawingFit, EveryWindowOnEveryExampleDrawsNothingOverItselfOrOutOfReach) {
    StartOnLaptop();
    platform::ServiceScope answering{{.dialogs = &user}};
    std::string found;
    for (const char* example : kExamples) {
        SCOPED_TRACE(example);
        current = example;
        if (current != kExamples[0]) Open(example);
        LookAtTheTable(found);
        LookAtDirectEntry(found);
        LookAtWeightMethods(found);
        LookAtUtilityMethods(found);
        if (current == "project-portfolio.qzn") LookAtVariants(found);
        if (current == "team-choice.qzn") LookAtRatioScale(found);
        EXPECT_GE(looked[current], 12) << "too few windows opened on " << example;
    }
    EXPECT_EQ(found, "");
}

// The check itself: texts over each other, a line through a text, a text beyond the drawing
// and a grid's text cut by its cell are found; texts side by side with room between them, a
// line beside a text and a grid's texts with their room are not.
TEST_F(WindowDrawingFit, DrawingOverItselfAndOutOfReachIsFound) {
    StartOnLaptop();
    platform::ServiceScope answering{{.dialogs = &user}};
    CMDIChildWnd* child = OpenRow(windowtable::Rows().front());
    ASSERT_NE(child, nullptr);
    auto* view = dynamic_cast<CMavQZNView*>(child->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(texts.OverlapsIn(*view, "as opened"), "");
    // Drawn by the window itself on its next paint in place of all it showed; the drawing's
    // size is taken before the last.
    view->FreePictures();
    view->AddTextLabel(50, 50, 25, u"First over");
    view->AddTextLabel(60, 55, 25, u"Second over");
    view->AddTextLabel(50, 200, 25, u"Left alone");
    view->AddTextLabel(400, 200, 25, u"Also alone");
    view->picture->Add(pxg::makeline(40, 62, 300, 62, 0));
    view->picture->Add(pxg::makeline(380, 190, 380, 240, 0));
    view->SizeToPicture();
    view->AddTextLabel(100000, 100000, 25, u"Far away");
    std::string found = texts.OverlapsIn(*view, "drawn over");
    found += LinesThroughTexts(*view, "drawn over");
    EXPECT_NE(found.find("a line from (40, 62) to (300, 62) over \"First over\""), std::string::npos) << found;
    EXPECT_EQ(found.find("line from (380, 190) to (380, 240) over"), std::string::npos) << found;
    EXPECT_NE(found.find("\"First over\""), std::string::npos) << found;
    EXPECT_NE(found.find("\"Far away\""), std::string::npos) << found;
    EXPECT_EQ(found.find("\"Left alone\""), std::string::npos) << found;
    EXPECT_EQ(found.find("\"Also alone\""), std::string::npos) << found;

    const auto& rows = windowtable::Rows();
    const auto matrixRow = std::find_if(rows.begin(), rows.end(), [](const WindowRow& r) {
        return std::string_view(r.name) == "DataMatrix";
    });
    ASSERT_NE(matrixRow, rows.end());
    CMDIChildWnd* matrixChild = OpenRow(*matrixRow);
    ASSERT_NE(matrixChild, nullptr);
    auto* matrix = dynamic_cast<MavCUGSpread*>(matrixChild->GetActiveView());
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(texts.OverlapsAndCutsIn(*matrix, "matrix"), "");
    // The first word of the first column's heading, which a narrow column wraps after.
    std::string heading = base::toUtf8(matrix->grid.CellText(0, -1));
    heading = heading.substr(0, heading.find(' '));
    matrix->grid.SetColWidth(0, 8);
    found = texts.OverlapsAndCutsIn(*matrix, "narrowed");
    EXPECT_NE(found.find("narrowed: \"" + heading), std::string::npos) << found;
}


// A level or upright line of the drawing that runs into a box holding a text (a value box as
// a questionnaire draws it), in drawing units; a box without a text (a bar) may be crossed.
std::string LinesIntoTextBoxes(const CMavQZNView& view, const std::string& name) {
    std::vector<const pxg::TLine*> lines;
    std::vector<const pxg::TRectangle*> boxes;
    std::vector<const pxg::TLabel*> labels;
    std::function<void(const pxg::TPicture&)> gather = [&](const pxg::TPicture& p) {
        for (int i = 0; i < p.Count(); ++i) {
            pxg::TGraphic* g = p.At(i);
            if (auto* inner = dynamic_cast<pxg::TPicture*>(g)) gather(*inner);
            if (auto* line = dynamic_cast<pxg::TLine*>(g)) lines.push_back(line);
            if (auto* box = dynamic_cast<pxg::TRectangle*>(g)) boxes.push_back(box);
            if (auto* label = dynamic_cast<pxg::TLabel*>(g); label && label->TextLength() > 0)
                labels.push_back(label);
        }
    };
    for (const pxg::TPicture* p : {view.picture.get(), view.overlay.get()})
        if (p) gather(*p);
    std::string found;
    for (const pxg::TRectangle* box : boxes) {
        const int left = std::min(box->Left(), box->Right()), right = std::max(box->Left(), box->Right());
        const int top = std::min(box->Top(), box->Bottom()), bottom = std::max(box->Top(), box->Bottom());
        const bool holdsText = std::any_of(labels.begin(), labels.end(), [&](const pxg::TLabel* l) {
            return l->Origin().x > left && l->Origin().x < right && l->Origin().y >= top &&
                   l->Origin().y < bottom;
        });
        if (!holdsText) continue;
        for (const pxg::TLine* line : lines) {
            const int x0 = std::min(line->Left(), line->Right()), x1 = std::max(line->Left(), line->Right());
            const int y0 = std::min(line->Top(), line->Bottom()), y1 = std::max(line->Top(), line->Bottom());
            if (x0 != x1 && y0 != y1) continue;
            if (x0 < right && x1 > left && y0 < bottom && y1 > top)
                found += name + ": a line from (" + std::to_string(x0) + ", " + std::to_string(y0) +
                         ") to (" + std::to_string(x1) + ", " + std::to_string(y1) +
                         ") into the box (" + std::to_string(left) + ", " + std::to_string(top) +
                         ", " + std::to_string(right) + ", " + std::to_string(bottom) + ")\n";
        }
    }
    return found;
}

// The weighing windows whose texts and lines were drawn over each other: the swing weights'
// value heading over narrow level columns (on site selection and on a new analysis), the
// swing scale's ticks into the value box above them on its questionnaire, the balance beam's
// two-line headings, and the rank order's table in a wide window (1600 pixels).
TEST_F(WindowDrawingFit, WeighingWindowsKeepTheirTextsApart) {
    StartOnLaptop();
    QWidget* window = platform::qt::PeerOf(frame())->Widget()->window();
    window->setGeometry(0, 0, 1600 / Scale(), kLaptopHeight / Scale());
    Settle();
    platform::ServiceScope answering{{.dialogs = &user}};
    std::string found;
    auto smartAndSheet = [&](const std::string& name) {
        auto* smart = AssessWeights<QZSmart>(u"Smart Method (swing weights)");
        ASSERT_NE(smart, nullptr) << name << ": no swing weights";
        Settle();
        found += texts.OverlapsIn(*smart, name);
        frame().lastView = nullptr;
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"&Questionnaire"));
        auto* sheet = WaitForView<QuestionnaireWin>();
        ASSERT_NE(sheet, nullptr) << name << ": no questionnaire";
        found += LinesIntoTextBoxes(*sheet, name + " questionnaire");
        CloseView(sheet);
        CloseView(smart);
    };
    smartAndSheet("site-selection Smart");
    auto* beam = AssessWeights<BBAssess>(u"Balance Beam");
    ASSERT_NE(beam, nullptr) << "no balance beam";
    Settle();
    found += texts.OverlapsIn(*beam, "BalanceBeam");
    CloseView(beam);
    auto* order = AssessWeights<SmarterAss>(u"Smarter Method (rank order centroid)");
    ASSERT_NE(order, nullptr) << "no rank order";
    Settle();
    found += RankTableCut(*order, "Smarter");
    found += texts.OverlapsIn(*order, "Smarter");
    CloseView(order);
    frame().SendMessage(WM_COMMAND, ID_FILE_NEW);
    Settle();
    smartAndSheet("new analysis Smart");
    EXPECT_EQ(found, "");
}

} // namespace
