// Every dialog template of the program laid out on the Qt backend at the interface font: the
// text of each label, push button, check box, radio button and group box fits its control.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/tests/qt/ProgramTest.h"
#include "base/text.h"
#include "platform/core/CButton.h"
#include "platform/core/CDialog.h"
#include "platform/core/Resources.h"
#include "platform/core/WinConst.h"
#include "platform/qt/DialogLayout.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"

namespace {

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
        dialog.DestroyWindow();
        Settle();
    }
    EXPECT_EQ(laidOut, static_cast<int>(ids.size()));
    EXPECT_EQ(clipped, "");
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
