#include "platform/core/ScriptedResponder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/CDialog.h"
#include "platform/core/CWinApp.h"
#include "platform/core/CommonDialogs.h"

using platform::ScriptedResponder;

namespace {

using Responder = platform::testing::Headless;

// Asks through the ordinary MessageBox call, so the answer comes from whichever responder is
// installed as the dialogs service at that moment.
int AskYesNoCancel(std::u16string_view text) {
    return MessageBox(nullptr, text, u"", MB_ICONQUESTION | MB_YESNOCANCEL);
}

} // namespace

// A Yes/No/Cancel question and a file dialog, answered in order and recorded.
TEST_F(Responder, AnswersQuestionsInOrderAndRecordsThem) {
    // The first entry also states the text and buttons it expects; the second answers the next box
    // whatever it says.
    user.ExpectMessageBox(u"Open for read only?", IDYES, u"", MB_YESNOCANCEL)
        .AnswerMessageBox(IDCANCEL)
        .ChooseFile(u"/data/plan.qzn", 1);
    EXPECT_EQ(AskYesNoCancel(u"Open for read only?"), IDYES);
    EXPECT_EQ(AskYesNoCancel(u"Overwrite group assessment?"), IDCANCEL);
    CFileDialog open(true, {}, {}, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, u"Corvane Files|*.qz*||");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), u"/data/plan.qzn");
    // The name parts are all cut from the one scripted path: the title is the name without its
    // extension, and the extension comes without the dot.
    EXPECT_EQ(open.GetFileName(), u"plan.qzn");
    EXPECT_EQ(open.GetFileTitle(), u"plan");
    EXPECT_EQ(open.GetFileExt(), u"qzn");
    EXPECT_EQ(open.GetFolderPath(), u"/data");
    // Done() holds only once the script is used up, so a question that was never asked would show
    // here.
    EXPECT_TRUE(user.Done());

    const auto& asked = user.Asked();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].kind, ScriptedResponder::Kind::MessageBox);
    EXPECT_EQ(asked[0].text, u"Open for read only?");
    EXPECT_EQ(asked[0].caption, u"");
    // Buttons and icon share one flags word, so they are masked apart before comparing.
    EXPECT_EQ(asked[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_EQ(asked[0].type & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(asked[1].answer, IDCANCEL);
    EXPECT_TRUE(asked[2].open);
    EXPECT_EQ(asked[2].filter, u"Corvane Files|*.qz*||");
    // For a file dialog the same field carries the OFN_ flags instead of message box flags.
    EXPECT_EQ(asked[2].type, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
}

TEST(ScriptedResponder, AQuestionTheScriptDidNotExpectFailsTheTest) {
    // The macro wants exactly one failure with this text. The inner EXPECT_EQ must therefore hold:
    // the unexpected box is reported once and still returns IDCANCEL, so the asking code can go
    // on.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedResponder user(platform::testing::FailTest());
            platform::ServiceScope scope({.dialogs = &user});
            EXPECT_EQ(AskYesNoCancel(u"Delete group information?"), IDCANCEL);
        },
        "unexpected message box \"Delete group information?\"");
    // A box arriving out of turn is reported but does not use up the file dialog's entry. It
    // returns IDOK, the one button an MB_OK box has.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedResponder user(platform::testing::FailTest());
            platform::ServiceScope scope({.dialogs = &user});
            user.ChooseFile(u"/x");
            EXPECT_EQ(MessageBox(nullptr, u"Error text", u"Error", MB_ICONERROR), IDOK);
            CFileDialog open(true);
            EXPECT_EQ(open.DoModal(), IDOK); // the script's file dialog still comes next
        },
        "the script expects a file dialog");
}

TEST(ScriptedResponder, WrongTextsButtonsAndLeftoversAreReported) {
    std::vector<std::string> problems;
    {
        // Collects the problems instead of failing the test, so their number and order can be
        // checked.
        ScriptedResponder user([&](const std::string& p) { problems.push_back(p); });
        platform::ServiceScope scope({.dialogs = &user});
        user.ExpectMessageBox(u"Confirm?", IDOK, u"Confirm", MB_OKCANCEL)
            .AnswerMessageBox(IDYES)
            .ChooseColor(RGB(1, 2, 3));
        // The text differs from the scripted one, which is reported, yet the scripted answer is
        // still given.
        EXPECT_EQ(MessageBox(nullptr, u"Sure?", u"Confirm", MB_OKCANCEL), IDOK);
        EXPECT_EQ(MessageBox(nullptr, u"Done", u"", MB_OK), IDOK); // Yes is not a button here
    }
    // Read after the block, because the unused colour choice is known to be left over only when
    // the responder's life ends. The two boxes gave the first two problems.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("where the script expects \"Confirm?\""), std::string::npos);
    EXPECT_NE(problems[1].find("no button for the scripted answer 6"), std::string::npos);
    EXPECT_NE(problems[2].find("never asked for"), std::string::npos);
}

TEST_F(Responder, CommonDialogsTakeTheScriptedChoices) {
    LOGFONT arial;
    arial.lfFaceName = u"Arial";
    arial.lfHeight = -13;
    // The whole script is laid down before the first dialog opens, in the order the dialogs run
    // below.
    user.ChooseFont(arial, RGB(0, 0, 255), 100)
        .ChooseColor(RGB(10, 20, 30))
        .AnswerPageSetup([](platform::PageSetupRequest& r) {
            // The callback sees the margins set on the dialog before DoModal, and what it writes
            // into the request comes back through GetMargins.
            EXPECT_EQ(r.margins, CRect(500, 500, 500, 500));
            r.margins = CRect(1234, 1000, 1000, 1000);
        })
        .CancelColorDialog()
        .ChooseFile(u"/tmp/report", 2);
    CFontDialog font;
    ASSERT_EQ(font.DoModal(), IDOK);
    LOGFONT chosen;
    font.GetCurrentFont(&chosen);
    EXPECT_EQ(chosen.lfFaceName, u"Arial");
    EXPECT_EQ(font.GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(font.GetSize(), 100);
    CColorDialog color(RGB(0, 0, 0));
    ASSERT_EQ(color.DoModal(), IDOK);
    EXPECT_EQ(color.GetColor(), RGB(10, 20, 30));
    CPageSetupDialog setup;
    setup.m_psd.margins = CRect(500, 500, 500, 500);
    ASSERT_EQ(setup.DoModal(), IDOK);
    CRect margins;
    setup.GetMargins(&margins);
    EXPECT_EQ(margins.left, 1234);
    CColorDialog cancelled(RGB(7, 7, 7));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // A cancelled dialog keeps the colour it was opened with.
    EXPECT_EQ(cancelled.GetColor(), RGB(7, 7, 7));
    // Save As with a default extension: a name without one gets it.
    CFileDialog save(false, u"txt", u"notes", OFN_OVERWRITEPROMPT,
                     u"Word file|*.doc|Text file|*.txt||");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), u"/tmp/report.txt");
    EXPECT_EQ(save.m_ofn.filterIndex, 2);
    // The record keeps the name the dialog was opened with, not the path that was chosen.
    EXPECT_EQ(user.Asked().back().path, u"notes");
}

namespace {

// A window that notes the command ids reaching it, in order of arrival.
class MenuOwner : public CWnd {
public:
    std::vector<int> commands;

protected:
    bool OnCommand(WPARAM wParam, LPARAM) override {
        // The low word of wParam is the command id; the high word tells where the command came
        // from and is dropped.
        commands.push_back(LOWORD(wParam));
        return true;
    }
};

} // namespace

TEST_F(Responder, ContextMenusPostTheChoiceAndRefuseGreyedItems) {
    MenuOwner owner;
    ASSERT_TRUE(owner.Create(u"", WS_VISIBLE, CRect(), nullptr, 0));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 57634, u"Copy");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 32885, u"Save as Text");
    // The function given with the choice inspects the menu as it is shown, before the item is
    // picked.
    user.ChooseFromMenu(57634, [](const CMenu& m) { EXPECT_EQ(m.GetMenuItemCount(), 2); });
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, &owner));
    EXPECT_TRUE(owner.commands.empty()); // posted, not sent
    // The posted command waits in the message queue until it is pumped.
    platform::PumpMessages();
    EXPECT_EQ(owner.commands, std::vector<int>{57634});
    // Choosing a greyed item is a mistake in the script: it is reported, and the call returns 0,
    // the value for nothing chosen.
    EXPECT_NONFATAL_FAILURE(
        {
            user.ChooseFromMenu(32885);
            EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
        },
        "not an enabled item");
    owner.DestroyWindow();
}
