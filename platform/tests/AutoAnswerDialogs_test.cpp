/*
 * Checks which answer each kind of dialog gets when nobody is there, and what is logged about it.
 * The fixture places the object under test above a responder that fails the test when reached, and
 * gives it a temporary file as its log, which LogText reads back.
 */
#include "platform/core/AutoAnswerDialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "TestSupport.h"
#include "platform/core/CMenu.h"
#include "platform/core/WinConst.h"

namespace {

using platform::AutoAnswerDialogs;

// What the log holds.
std::string LogText(std::FILE* log) {
    // Goes back to the start, which C also requires between writing a stream and reading it.
    std::rewind(log);
    std::string text;
    for (int c; (c = std::fgetc(log)) != EOF;)
        text.push_back(static_cast<char>(c));
    return text;
}

platform::MessageBoxRequest Box(std::u16string text, unsigned type, std::u16string caption = {}) {
    platform::MessageBoxRequest request;
    request.text = std::move(text);
    request.caption = std::move(caption);
    request.type = type;
    return request;
}

class AutoAnswer : public ::testing::Test {
protected:
    // Members are set up in the order they are declared, so below and log must stay ahead of
    // dialogs, which receives both.
    AutoAnswer() : log(std::tmpfile()), dialogs(below, log) {}
    ~AutoAnswer() override { std::fclose(log); }

    // Anything that reaches the host below fails the test: it would wait for an answer.
    platform::ScriptedResponder below{platform::testing::FailTest()};
    std::FILE* log;
    AutoAnswerDialogs dialogs;
};

} // namespace

TEST_F(AutoAnswer, AMessageBoxTakesItsDefaultButton) {
    struct Case {
        unsigned type;
        int answer;
    };
    // MB_DEFBUTTON2 and MB_DEFBUTTON3 count positions in the box, not ids: the third button is
    // Cancel for Yes/No/Cancel but Ignore for Abort/Retry/Ignore. Without such a flag the first
    // button is the default.
    const Case cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_YESNOCANCEL, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_YESNO | MB_DEFBUTTON3, IDYES}, // a button the box does not have: the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialogs.MessageBox(Box(u"Question", c.type)), c.answer) << c.type;
}

TEST_F(AutoAnswer, TheTextAndTheAnswerGoToTheLog) {
    dialogs.MessageBox(Box(u"/data/Plan.qzn:\nIO Error", MB_OK, u"Error"));
    // The accented letter is one UTF-16 unit and must come out as the two UTF-8 bytes C3 A9; the
    // missing caption shows as empty quotes.
    dialogs.MessageBox(Box(u"Caf\u00e9?", MB_YESNOCANCEL | MB_DEFBUTTON2));
    EXPECT_EQ(LogText(log), "message box \"Error\", answered OK:\n"
                           "/data/Plan.qzn:\nIO Error\n"
                           "message box \"\", answered No:\n"
                           "Caf\xC3\xA9?\n");
}

TEST_F(AutoAnswer, CommonDialogsAndMenusAreCancelled) {
    platform::FileDialogRequest file;
    file.path = u"proposed.qzn";
    EXPECT_FALSE(dialogs.FileDialog(file));
    // A cancelled dialog must leave the proposed path as it was.
    EXPECT_EQ(file.path, u"proposed.qzn");
    platform::FontDialogRequest font;
    EXPECT_FALSE(dialogs.FontDialog(font));
    platform::ColorDialogRequest colour;
    EXPECT_FALSE(dialogs.ColorDialog(colour));
    platform::PageSetupRequest page;
    EXPECT_FALSE(dialogs.PageSetupDialog(page));
    platform::PrintDialogRequest print;
    EXPECT_FALSE(dialogs.PrintDialog(print));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 100, u"Item");
    // 0 means that nothing was chosen, although the menu offers item 100.
    EXPECT_EQ(dialogs.TrackPopupMenu(menu, 0, CPoint(0, 0), nullptr), 0);
    EXPECT_EQ(LogText(log), "file dialog cancelled: nobody is there to answer it\n"
                           "font dialog cancelled: nobody is there to answer it\n"
                           "colour dialog cancelled: nobody is there to answer it\n"
                           "page setup dialog cancelled: nobody is there to answer it\n"
                           "print dialog cancelled: nobody is there to answer it\n"
                           "context menu cancelled: nobody is there to answer it\n");
}
