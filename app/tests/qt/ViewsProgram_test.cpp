// A graphic window of the real program on the Qt backend, offscreen, used as a person would:
// an example analysis opened through the File menu, a reference window zoomed from the View
// menu, a selection dragged, copied and pasted, the window printed to a PDF file and previewed,
// and a picture of the program saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include <QtCore/QProcess>
#include <QtGui/QGuiApplication>

#include "app/program/WindowKinds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/views/ReferenceView.h"
#include "base/text.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Services.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;
using viewtest::kReferenceTemplate;
using viewtest::ReferenceView;

class ViewsProgram : public ProgramTest {
protected:
    ViewsProgram() : ProgramTest("qzn60-views-qt") {}
    void Start() {
        std::vector<WindowKindSpec> kinds = WindowKinds();
        kinds.push_back({kReferenceTemplate, u"ReferenceView", u"reference",
                         [] { return static_cast<CFrameWnd*>(new CMDIChildWnd); },
                         [] { return static_cast<CView*>(new ReferenceView); }});
        app.SetWindowKinds(kinds);
        ProgramTest::Start();
    }
    // Opens the example through File > Open.
    // Notes the pages of the print preview once it shows, then closes it.
    void CloseThePreviewWhenShown(int& pages, int triesLeft = 500) {
        platform::qt::RunLater(
            [this, &pages, triesLeft] {
                if (PreviewPageCount() > 0) {
                    pages = PreviewPageCount();
                    CancelModal();
                } else if (triesLeft > 0) {
                    CloseThePreviewWhenShown(pages, triesLeft - 1);
                }
            },
            10);
    }
    // The output of a command, bounded in time.
    static std::string Shell(const std::string& command) {
        std::string out;
        FILE* pipe = ::popen(("timeout 60 " + command + " 2>&1").c_str(), "r");
        if (!pipe) return out;
        char buffer[512];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        ::pclose(pipe);
        return out;
    }
    void Mouse(CWnd& view, unsigned message, unsigned flags, CPoint p) {
        view.SendMessage(message, flags, MAKELPARAM(p.x, p.y));
        Settle();
    }
};

TEST_F(ViewsProgram, AReferenceWindowZoomsSelectsCopiesPastesAndIsPictured) {
    Start();
    OpenExample("car-purchase.qzn");
    CFrameWnd* child = frame().OpenWindow(kReferenceTemplate);
    ASSERT_NE(child, nullptr);
    Settle();
    auto* view = dynamic_cast<ReferenceView*>(child->GetActiveView());
    ASSERT_NE(view, nullptr);
    const int labels = theAnalysis->numalts();

    // View > Zoom In twice: 100, 83, 69.
    const int viewMenu = PopupOf(u"&View");
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(ChooseMenuItem(frame(), viewMenu, u"Zoom In\tCtrl+>"));
        Settle();
    }
    EXPECT_EQ(view->zoom, 69);

    // A rubber band over the first two names.
    auto client = [&](int x, int y) { return CPoint(x * 96 / view->zoom, y * 96 / view->zoom); };
    Mouse(*view, WM_LBUTTONDOWN, MK_LBUTTON, client(40, 90));
    Mouse(*view, WM_MOUSEMOVE, MK_LBUTTON, client(120, 120));
    Mouse(*view, WM_MOUSEMOVE, MK_LBUTTON, client(195, 157));
    Mouse(*view, WM_LBUTTONUP, 0, client(195, 157));
    ASSERT_EQ(view->selection->Count(), 2);

    // Edit > Copy: the private block and pictures for other programs.
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Edit"), u"&Copy\t Ctrl+C"));
    Settle();
    platform::Clipboard& clipboard = platform::CurrentClipboard();
    EXPECT_TRUE(clipboard.IsFormatAvailable(u"QZNGraphic"));
    EXPECT_TRUE(clipboard.IsFormatAvailable(platform::kMetafileFormat));
    // Other programs see the private block, a PNG and the EMF bytes.
    const std::vector<std::string> types = ClipboardTypes();
    auto offered = [&](const std::string& part) {
        return std::any_of(types.begin(), types.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(offered("QZNGraphic"));
    EXPECT_TRUE(offered("image/png"));
    EXPECT_TRUE(offered("emf"));
    const std::vector<std::uint8_t> png = ClipboardBytes("image/png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    // On a real display a second program pastes the same PNG: the program hands it over when
    // asked, though it made none at the copy.
    if (QGuiApplication::platformName() == u"xcb") {
        const fs::path pasted = fs::path(::testing::TempDir()) / "qzn60-pasted.png";
        fs::remove(pasted);
        QProcess reader;
        reader.start(QStringLiteral(QZN_CLIPBOARD_READER),
                     {QStringLiteral("image/png"), QString::fromStdString(pasted.string())});
        ASSERT_TRUE(WaitUntil([&] { return reader.state() == QProcess::NotRunning; }, 30000))
            << "the second program never finished reading the clipboard";
        EXPECT_EQ(reader.exitCode(), 0) << "the second program found no PNG on the clipboard";
        std::ifstream in(pasted, std::ios::binary);
        const std::vector<std::uint8_t> elsewhere{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(elsewhere, png);
        EXPECT_GT(LoadPicture(pasted).width, 0);
        fs::remove(pasted);
    }

    // Edit > Paste: the copies come in selected, on top.
    const int before = view->picture->Count();
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Edit"), u"&Paste\tCtrl+V"));
    Settle();
    EXPECT_EQ(view->picture->Count(), before + 2);
    EXPECT_EQ(view->selection->Count(), 2);
    EXPECT_GT(labels, 1);

    // File > Print into a PDF file: as many pages as the window counts.
    {
        platform::ScriptedResponder user{platform::testing::FailTest()};
        platform::ServiceScope answering{{.dialogs = &user}};
        const fs::path pdf = folder / "reference.pdf";
        user.AnswerPrintDialog(
            [&](platform::PrintDialogRequest& r) { r.outputFile = pdf.u16string(); });
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Print...\tCtrl+P"));
        Settle();
        EXPECT_TRUE(user.Done());
        ASSERT_TRUE(fs::exists(pdf));
        ASSERT_GE(view->printPages, 1);
        const std::string info = Shell("pdfinfo '" + pdf.string() + "'");
        EXPECT_NE(info.find("Pages: " + std::string(11 - std::to_string(view->printPages).size(), ' ') +
                            std::to_string(view->printPages)),
                  std::string::npos)
            << info;
        EXPECT_NE(Shell("pdftotext '" + pdf.string() + "' -").find("Preference Set"),
                  std::string::npos);
    }

    // File > Save as Graphic with the PNG filter: the extension typed chooses the encoder.
    {
        platform::ScriptedResponder user{platform::testing::FailTest()};
        platform::ServiceScope answering{{.dialogs = &user}};
        struct Case {
            const char* typed;
            const char* file;
            std::string magic;
        };
        for (const Case& c : {Case{"chart", "chart.png", "\x89PNG"},
                              Case{"chart.jpg", "chart.jpg", "\xFF\xD8\xFF"}}) {
            user.ChooseFile((folder / c.typed).u16string(), 4);
            ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"Save as &Graphic..."));
            Settle();
            std::ifstream in(folder / c.file, std::ios::binary);
            std::string head(c.magic.size(), '\0');
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            EXPECT_EQ(head, c.magic) << c.typed;
        }
        EXPECT_TRUE(user.Done());
    }

    // File > Print Preview shows the same pages.
    int previewed = -2;
    CloseThePreviewWhenShown(previewed);
    const std::vector<std::u16string> fileItems = MenuItems(frame(), PopupOf(u"&File"));
    const auto preview = std::find_if(fileItems.begin(), fileItems.end(), [](const auto& t) {
        return t.rfind(u"Print Pre", 0) == 0;
    });
    ASSERT_NE(preview, fileItems.end());
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), *preview));
    ASSERT_TRUE(WaitUntil([&] { return previewed != -2; })) << "no preview appeared";
    EXPECT_EQ(previewed, view->printPages);

    const fs::path shot = folder / "views.png";
    ASSERT_TRUE(platform::qt::SaveScreenshot(frame(), shot));
    const char* keep = std::getenv("QZN_KEEP_SCREENSHOT");
    if (keep) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
}

} // namespace
