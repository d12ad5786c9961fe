#include "platform/qt/QtDialogHost.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QtGui/QAction>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>

#include "QtTestSupport.h"
#include "base/tests/Scratch.h"
#include "base/text.h"
#include "platform/core/Beep.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CMenu.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/CWinApp.h"
#include "platform/core/CommonDialogs.h"
#include "platform/core/Resources.h"
#include "platform/qt/DialogLayout.h"
#include "platform/qt/QtTesting.h"

namespace {

using namespace platform::qt::testing;
using platform::ControlKind;
using platform::ControlTemplate;

constexpr int kNamePage = 400, kWeightPage = 401, kDonePage = 402, kAskingDialog = 403,
              kSeedDialog = 404, kPromptDialog = 405;
constexpr int kName = 10, kWeight = 11;

void RegisterPages() {
    auto& r = platform::Resources();
    r.AddDialog({kNamePage,
                 u"Name",
                 {ControlTemplate(-1, ControlKind::Static, u"Name:"),
                  ControlTemplate(kName, ControlKind::Edit)}});
    r.AddDialog({kWeightPage,
                 u"Weight",
                 {ControlTemplate(-1, ControlKind::Static, u"Weight:"),
                  ControlTemplate(kWeight, ControlKind::Edit)}});
    r.AddDialog({kDonePage, u"Done", {ControlTemplate(-1, ControlKind::Static, u"All done.")}});
    r.AddDialog({kAskingDialog,
                 u"Results",
                 {ControlTemplate(kWeight, ControlKind::Edit),
                  ControlTemplate(IDOK, ControlKind::PushButton, u"OK"),
                  ControlTemplate(IDCANCEL, ControlKind::PushButton, u"Cancel")}});
    // A prompt whose text its caller gives (an input box), before its one field.
    r.AddDialog({kPromptDialog,
                 {},
                 {ControlTemplate(kName, ControlKind::Static),
                  ControlTemplate(kWeight, ControlKind::Edit, {}, ES_AUTOHSCROLL),
                  ControlTemplate(IDOK, ControlKind::PushButton, u"&OK", BS_DEFPUSHBUTTON),
                  ControlTemplate(IDCANCEL, ControlKind::PushButton, u"&Cancel")}});
    r.AddDialog({kSeedDialog,
                 u"Simulation",
                 {ControlTemplate(-1, ControlKind::Static, u"Seed:"),
                  ControlTemplate(kWeight, ControlKind::Edit),
                  ControlTemplate(IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON),
                  ControlTemplate(IDCANCEL, ControlKind::PushButton, u"Cancel")}});
}

// A dialog that asks a question while it initialises, and fills its box after the answer.
class AskingDialog : public CDialog {
public:
    AskingDialog() : CDialog(kAskingDialog, nullptr) {}
    int oks = 0;
    bool OnInitDialog() override {
        const int answer = MessageBox(u"Average has changed.  Change consensus?", u"Asked",
                                      MB_YESNOCANCEL | MB_ICONQUESTION);
        SetDlgItemText(kWeight, answer == IDNO ? u"0.3" : u"0.5");
        return CDialog::OnInitDialog();
    }
    void OnOK() override {
        ++oks;
        CDialog::OnOK();
    }
};

// An input box: the prompt is given as it opens.
class PromptDialog : public CDialog {
public:
    explicit PromptDialog(std::u16string prompt)
        : CDialog(kPromptDialog, nullptr), prompt_(prompt) {}
    bool OnInitDialog() override {
        SetWindowText(u"Enter Ratio");
        SetDlgItemText(kName, prompt_);
        SetDlgItemText(kWeight, u"1.0");
        return CDialog::OnInitDialog();
    }

private:
    std::u16string prompt_;
};

// A page that keeps what its edit holds when the sheet applies it.
class Page : public CPropertyPage {
public:
    Page(int templateId, int control) : CPropertyPage(templateId), control_(control) {}
    std::u16string value;
    int inits = 0, applies = 0;
    unsigned wizardButtons = PSWIZB_NEXT;
    bool readOnly = false;
    bool OnInitDialog() override {
        ++inits;
        if (control_) SetDlgItemText(control_, u"start");
        if (CWnd* box = control_ && readOnly ? GetDlgItem(control_) : nullptr)
            box->EnableWindow(false);
        return CPropertyPage::OnInitDialog();
    }
    bool OnApply() override {
        ++applies;
        if (control_) value = GetDlgItemText(control_);
        return CPropertyPage::OnApply();
    }
    bool OnSetActive() override {
        if (GetSheet() && GetSheet()->IsWizard()) GetSheet()->SetWizardButtons(wizardButtons);
        return true;
    }
    bool OnWizardFinish() override {
        OnApply();
        return true;
    }

private:
    int control_;
};

class Dialogs : public QtTest {
protected:
    void SetUp() override { RegisterPages(); }
};

TEST(NameFilters, WindowsFiltersBecomeQtFilters) {
    using platform::qt::NameFilters;
    EXPECT_EQ(
        NameFilters(u"Corvane Files (*.qzn)|*.qzn|All Files (*.*)|*.*||"),
        (std::vector<std::u16string>{u"Corvane Files (*.qzn)", u"All Files (*)"}));
    // A description that names other patterns than its own keeps both.
    EXPECT_EQ(NameFilters(u"Old (*.qz)|*.qzn|"), std::vector<std::u16string>{u"Old (*.qz) (*.qzn)"});
    EXPECT_EQ(NameFilters(u"(*.del)|*.del|"), std::vector<std::u16string>{u"(*.del)"});
    EXPECT_EQ(NameFilters(u"Pictures|*.bmp;*.png|"),
              std::vector<std::u16string>{u"Pictures (*.bmp *.png)"});
    EXPECT_EQ(NameFilters(u"Analyses|*.qz*||"), std::vector<std::u16string>{u"Analyses (*.qz*)"});
    EXPECT_TRUE(NameFilters(u"").empty());
}

TEST(WindowsFace, LiberationFacesGoBackToTheirWindowsNames) {
    EXPECT_EQ(platform::qt::WindowsFace(u"Liberation Sans"), u"Arial");
    EXPECT_EQ(platform::qt::WindowsFace(u"Liberation Serif"), u"Times New Roman");
    EXPECT_EQ(platform::qt::WindowsFace(u"Liberation Mono"), u"Courier New");
    EXPECT_EQ(platform::qt::WindowsFace(u"DejaVu Sans"), u"DejaVu Sans");
}

TEST_F(Dialogs, PropertySheetShowsItsPagesOnTabsAndAppliesThoseMade) {
    Page name(kNamePage, kName), weight(kWeightPage, kWeight);
    CPropertySheet sheet(u"Measure");
    sheet.AddPage(&name);
    sheet.AddPage(&weight);
    platform::qt::RunLater([&] {
        EXPECT_EQ(ShownText(sheet), u"Measure");
        EXPECT_EQ(name.inits, 1);
        EXPECT_EQ(weight.inits, 0) << "pages are made when first shown";
        CWnd& edit = *name.GetDlgItem(kName);
        EXPECT_EQ(ShownText(edit), u"start");
        PressKey(edit, VK_END);
        Type(edit, u" one");
        ChooseTab(sheet, 1);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(weight.inits, 1);
        EXPECT_TRUE(ShownVisible(*weight.GetDlgItem(kWeight)));
        EXPECT_FALSE(ShownVisible(*name.GetDlgItem(kName)));
        EXPECT_FALSE(PressButton(sheet, u"&Apply")) << "nothing changed yet";
        weight.SetModified();
        EXPECT_TRUE(PressButton(sheet, u"&Apply"));
        EXPECT_EQ(weight.applies, 1);
        EXPECT_TRUE(PressButton(sheet, u"OK"));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(name.value, u"start one");
    EXPECT_EQ(weight.value, u"start");
    // Apply and OK each apply every page that was made.
    EXPECT_EQ(name.applies, 2);
    EXPECT_EQ(weight.applies, 2);
}

TEST_F(Dialogs, WizardStepsWithBackNextAndFinish) {
    Page name(kNamePage, kName), weight(kWeightPage, kWeight), done(kDonePage, 0);
    name.wizardButtons = PSWIZB_NEXT;
    weight.wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    done.wizardButtons = PSWIZB_BACK | PSWIZB_FINISH;
    CPropertySheet sheet(u"Import data");
    sheet.AddPage(&name);
    sheet.AddPage(&weight);
    sheet.AddPage(&done);
    sheet.SetWizardMode();
    platform::qt::RunLater([&] {
        EXPECT_FALSE(PressButton(sheet, u"< &Back")) << "Back is off on the first page";
        EXPECT_FALSE(PressButton(sheet, u"Finish")) << "Finish shows on the last page only";
        EXPECT_TRUE(PressButton(sheet, u"&Next >"));
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_TRUE(PressButton(sheet, u"< &Back"));
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_TRUE(PressButton(sheet, u"&Next >"));
        EXPECT_TRUE(PressButton(sheet, u"&Next >"));
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        EXPECT_FALSE(PressButton(sheet, u"&Next >"));
        EXPECT_TRUE(PressButton(sheet, u"Finish"));
    });
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(done.applies, 1);
}

TEST_F(Dialogs, CancellingASheetByItsCloseBox) {
    Page name(kNamePage, kName);
    CPropertySheet sheet(u"Measure");
    sheet.AddPage(&name);
    platform::qt::RunLater([&] { EXPECT_TRUE(CancelModal()); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(name.applies, 0);
}

// The keyboard alone goes round a sheet, its pages' boxes, its tab strip and its buttons, in one
// order both ways, turns its pages and leaves it by Cancel; also when nothing on its pages may be
// changed.
TEST_F(Dialogs, ASheetIsLeftByTheKeyboardAlone) {
    struct Case {
        bool readOnly;
        std::vector<std::u16string> round; // from the box of the first page, or its tab strip
    };
    const std::u16string box = u"box";
    for (const Case& c : {Case{false, {box, u"tabs", u"OK", u"Cancel"}},
                          Case{true, {u"tabs", u"OK", u"Cancel"}}}) {
        SCOPED_TRACE(c.readOnly ? "read-only" : "editable");
        Page name(kNamePage, kName), weight(kWeightPage, kWeight), done(kDonePage, 0);
        name.readOnly = weight.readOnly = c.readOnly;
        CPropertySheet sheet(u"Measure");
        for (Page* page : {&name, &weight, &done}) sheet.AddPage(page);
        auto where = [&] {
            CWnd* page = sheet.GetActivePage();
            CWnd* edit = page ? page->GetDlgItem(page == &name ? kName : kWeight) : nullptr;
            return edit && ShownFocused(*edit) ? box : KeyboardStop();
        };
        platform::qt::RunLater([&] {
            ASSERT_TRUE(WaitUntilActive(sheet, 5000));
            EXPECT_EQ(where(), c.round.front()) << "where the sheet opens";
            // Ctrl+Page Down, Ctrl+Tab forward, Ctrl+Page Up and Ctrl+Shift+Tab back, wrapping.
            struct Turn {
                int key;
                bool shift;
                int page;
            };
            for (Turn t : {Turn{VK_NEXT, false, 1}, Turn{VK_TAB, false, 2}, Turn{VK_NEXT, false, 0},
                           Turn{VK_PRIOR, false, 2}, Turn{VK_TAB, true, 1}, Turn{VK_TAB, true, 0}}) {
                PressKeyWhereFocused(t.key, t.shift, true);
                EXPECT_EQ(sheet.GetActiveIndex(), t.page) << t.key << (t.shift ? " shift" : "");
                EXPECT_EQ(where(), sheet.GetActiveIndex() == 2 ? u"tabs" : c.round.front())
                    << "the keyboard on turning to page " << sheet.GetActiveIndex();
            }
            std::vector<std::u16string> forth, back;
            for (std::size_t i = 0; i < c.round.size(); ++i) {
                PressKeyWhereFocused(VK_TAB);
                forth.push_back(where());
            }
            for (std::size_t i = 0; i < c.round.size(); ++i) {
                back.push_back(where());
                PressKeyWhereFocused(VK_TAB, true);
            }
            std::vector<std::u16string> expected(c.round.begin() + 1, c.round.end());
            expected.push_back(c.round.front());
            EXPECT_EQ(forth, expected) << "Tab";
            std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(back, expected) << "Shift+Tab";
            for (int i = 0; i < 8 && where() != u"Cancel"; ++i) PressKeyWhereFocused(VK_TAB);
            ASSERT_EQ(where(), u"Cancel");
            PressKeyWhereFocused(VK_SPACE);
            if (!sheet.IsEnded()) {
                ADD_FAILURE() << "Space on Cancel left the sheet open";
                CancelModal();
            }
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    }
}

// Tab in a dialog goes on to its buttons, and the button with the keyboard shows it: the
// default button as well, which the style marks without the keyboard too. While another button
// has the keyboard the default one gives up its mark (Enter presses the focused button), and
// takes it back when the keyboard leaves the buttons.
TEST_F(Dialogs, TheButtonWithTheKeyboardShowsIt) {
    CDialog dialog(kSeedDialog);
    platform::qt::RunLater([&] {
        ASSERT_TRUE(WaitUntilActive(dialog, 5000));
        CWnd* seed = dialog.GetDlgItem(kWeight);
        CWnd* ok = dialog.GetDlgItem(IDOK);
        CWnd* cancel = dialog.GetDlgItem(IDCANCEL);
        ASSERT_TRUE(seed && ok && cancel);
        EXPECT_TRUE(ShownFocused(*seed));
        const platform::Image okAlone = ShownPicture(*ok), cancelAlone = ShownPicture(*cancel);
        PressKeyWhereFocused(VK_TAB);
        EXPECT_TRUE(ShownFocused(*ok));
        EXPECT_TRUE(ShownPicture(*ok) != okAlone) << "OK shows no mark";
        EXPECT_TRUE(ShownPicture(*cancel) == cancelAlone);
        PressKeyWhereFocused(VK_TAB);
        EXPECT_TRUE(ShownFocused(*cancel));
        EXPECT_TRUE(ShownPicture(*cancel) != cancelAlone) << "Cancel shows no mark";
        const platform::Image okPlain = ShownPicture(*ok);
        EXPECT_TRUE(okPlain != okAlone) << "OK still shows as the default button";
        PressKeyWhereFocused(VK_TAB, true);
        PressKeyWhereFocused(VK_TAB, true);
        EXPECT_TRUE(ShownFocused(*seed));
        EXPECT_TRUE(ShownPicture(*ok) == okAlone) << "OK is the default button again";
        EXPECT_TRUE(ShownPicture(*cancel) == cancelAlone);
        PressKeyWhereFocused(VK_TAB);
        PressKeyWhereFocused(VK_TAB);
        ASSERT_TRUE(ShownFocused(*cancel));
        EXPECT_TRUE(ShownPicture(*ok) == okPlain);
        PressKeyWhereFocused(VK_SPACE);
        if (!dialog.IsEnded()) {
            ADD_FAILURE() << "Space on Cancel left the dialog open";
            CancelModal();
        }
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// A dialog that opens as the one before it on the same window closes, as a command's first
// question leads on to the next: the wait for it to be active ends once the keyboard is in it,
// not while the dialog that closed still has the focus, so that the key typed next reaches it.
// The command runs inside the event loop, as a menu's does, and its second dialog's turn is due
// by the time it shows, as on a busy machine.
TEST_F(Dialogs, TheWaitForADialogEndsOnceTheKeyboardIsInIt) {
    auto* owner = new CFrameWnd;
    ASSERT_TRUE(owner->Create(u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300),
                              nullptr, 0));
    Settle();
    ASSERT_TRUE(WaitUntilActive(*owner, 5000));
    CDialog first(kSeedDialog, owner), next(kSeedDialog, owner);
    std::u16string typed;
    bool done = false;
    platform::qt::RunLater([&] {
        platform::qt::RunLater([&] {
            EXPECT_TRUE(WaitUntilActive(first, 5000));
            platform::qt::RunLater([&] {
                EXPECT_TRUE(WaitUntilActive(next, 5000));
                TypeWhereFocused(u"7");
                typed = next.GetDlgItemText(kWeight);
                next.EndDialog(IDCANCEL);
            });
            Click(*first.GetDlgItem(IDOK));
        });
        EXPECT_EQ(first.DoModal(), IDOK);
        EXPECT_EQ(next.DoModal(), IDCANCEL);
        done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done; }, 10000));
    EXPECT_EQ(typed, u"7") << "the key reached no box of the dialog";
    owner->DestroyWindow();
    Settle();
}

// Prompts given as an input box opens, short, long enough to wrap, of several lines and of
// many: every line of each shows whole, and so does the field under or beside it.
TEST_F(Dialogs, APromptGivenAsTheBoxOpensShowsEveryLineWhole) {
    const std::u16string prompts[] = {
        u"Small k for Price = ",
        u"Please enter the ratio to the lower bound",
        u"Please enter the ratio to the lower bound. -1 to delete ratio",
        u"Please enter the score to set. -1 to undo set score",
        u"First line of the prompt\nits second line\nand a third",
        std::u16string(u"A prompt of many words ") + std::u16string(12, u'x') +
            u" that runs on and on over a good many lines of the box, more than any of the"
            u" program's own prompts, to be read whole before the number is typed below it"};
    for (const std::u16string& prompt : prompts) {
        PromptDialog dialog(prompt);
        // Looked at once it shows, from inside its loop (tried every 20 ms for five seconds);
        // the tries left once the dialog has ended touch nothing.
        struct Look {
            bool over = false;
            std::vector<platform::qt::ClippedText> clipped;
        };
        auto look = std::make_shared<Look>();
        for (int delay = 20; delay <= 5000; delay += 20)
            platform::qt::RunLater(
                [this, look, &dialog] {
                    if (look->over || ModalWindow() != &dialog || !ShownVisible(dialog)) return;
                    Settle();
                    look->clipped = platform::qt::ClippedTexts(dialog);
                    look->over = true;
                    CancelModal();
                },
                delay);
        dialog.DoModal();
        const bool looked = std::exchange(look->over, true);
        ASSERT_TRUE(looked) << base::toUtf8(prompt);
        for (const auto& c : look->clipped)
            ADD_FAILURE() << "\"" << base::toUtf8(c.text) << "\" needs " << c.needed.cx << "x"
                          << c.needed.cy << ", shows at " << c.shown.cx << "x" << c.shown.cy;
    }
}

TEST_F(Dialogs, MessageBoxButtonsAndTheirAnswers) {
    struct Case {
        unsigned type;
        int answer;
        bool cancel; // close the box instead of clicking
        int expected;
    };
    const Case cases[] = {
        {MB_OK, IDOK, false, IDOK},
        {MB_OKCANCEL, IDCANCEL, false, IDCANCEL},
        {MB_YESNO, IDYES, false, IDYES},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDNO, false, IDNO},
        {MB_YESNOCANCEL, 0, true, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONERROR, IDRETRY, false, IDRETRY},
        {MB_ABORTRETRYIGNORE, IDIGNORE, false, IDIGNORE},
    };
    for (const Case& c : cases) {
        std::u16string title;
        platform::qt::RunLater([&] {
            title = ModalTitle();
            EXPECT_TRUE(c.cancel ? CancelModal() : AnswerModal(c.answer));
        });
        EXPECT_EQ(MessageBox(nullptr, u"Question", u"Caption", c.type), c.expected) << c.type;
        EXPECT_EQ(title, u"Caption");
    }
}

// A dialog that asks while it opens shows only once the box is answered: never over the box,
// and a click on its OK or Return given to it meanwhile is dropped, not carried out after the
// answer.
TEST_F(Dialogs, ADialogAskingAsItOpensShowsAfterTheAnswer) {
    AskingDialog dialog;
    bool shownUnderTheBox = true, clicked = false;
    std::u16string asked, shownBox;
    platform::qt::RunLater([&] {
        asked = ModalText();
        shownUnderTheBox = ShownVisible(dialog);
        if (CWnd* ok = dialog.GetDlgItem(IDOK)) {
            ClickOnScreen(*ok, CPoint(3, 3));
            PressKey(*ok, VK_RETURN);
            clicked = true;
        }
        EXPECT_EQ(ModalText(), asked) << "the click reached the dialog";
        EXPECT_TRUE(AnswerModal(IDNO));
    });
    platform::qt::RunLater(
        [&] {
            EXPECT_EQ(ModalWindow(), &dialog);
            EXPECT_TRUE(ShownVisible(dialog));
            shownBox = dialog.GetDlgItemText(kWeight);
            EXPECT_TRUE(CancelModal());
        },
        200);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(asked, u"Average has changed.  Change consensus?");
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(shownUnderTheBox) << "the dialog showed while its box was up";
    EXPECT_EQ(dialog.oks, 0) << "the click given while the box was up was carried out";
    EXPECT_EQ(shownBox, u"0.3");
}

TEST_F(Dialogs, FileDialogAnswersWithThePathAndFilter) {
    const testsupport::TempFolder dir;
    CFileDialog dialog(false, u"qzn", u"analysis", OFN_HIDEREADONLY,
                       u"Corvane Files (*.qzn)|*.qzn|All Files (*.*)|*.*||");
    dialog.m_ofn.initialDir = base::fromUtf8(dir.path().string());
    platform::qt::RunLater([&] { EXPECT_TRUE(AnswerFileDialog(dir / "saved")); });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFileName(), u"saved.qzn");
    EXPECT_EQ(dialog.m_ofn.filterIndex, 1);
    platform::qt::RunLater([&] { EXPECT_TRUE(CancelModal()); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Delete with a folder selected, in a file dialog the program asks for and in one the toolkit
// opens itself (as its print dialog does for Print to File): the folder stays, and the list's
// context menu offers no Delete.
TEST_F(Dialogs, FileDialogsDeleteNothing) {
    const testsupport::TempFolder dir;
    const std::filesystem::path folder = dir / "a-folder";
    std::filesystem::create_directories(folder);
    std::vector<std::string> faults;
    auto tryToDelete = [&](const char* which) {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            faults.push_back(std::string(which) + ": no dialog");
            return;
        }
        dialog->setDirectory(QString::fromStdString(dir.path().string()));
        // The folder's row selected in the list shown, once the list has read the folder.
        auto* model = dialog->findChild<QFileSystemModel*>();
        const QString path = QString::fromStdString(folder.string());
        WaitUntil([&] { return model && model->index(path).isValid(); });
        for (auto* view : dialog->findChildren<QAbstractItemView*>())
            if (view->isVisible() && view->model() == model && !qobject_cast<QHeaderView*>(view)) {
                view->setFocus();
                view->setCurrentIndex(model->index(path));
            }
        // Yes to any question, as the user who deletes by mistake gives it.
        for (int delay = 50; delay <= 1000; delay += 50)
            platform::qt::RunLater([] { AnswerModal(IDYES); }, delay);
        PressKeyWhereFocused(VK_DELETE);
        WaitUntil([] { return false; }, 1200);
        if (!std::filesystem::exists(folder)) faults.push_back(std::string(which) + ": deleted");
        if (auto* action = dialog->findChild<QAction*>(QStringLiteral("qt_delete_action"));
            action && action->isVisible())
            faults.push_back(std::string(which) + ": the context menu offers Delete");
        std::filesystem::create_directories(folder);
        CancelModal();
    };
    CFileDialog ours(true, u"qzn", {}, OFN_FILEMUSTEXIST, u"All Files (*.*)|*.*||");
    platform::qt::RunLater([&] { tryToDelete("ours"); }, 200);
    ours.DoModal();
    platform::qt::RunLater([&] { tryToDelete("the toolkit's"); }, 200);
    QFileDialog::getSaveFileName(nullptr, QStringLiteral("Print To File ..."),
                                 QString::fromStdString(dir.path().string()), QString(), nullptr,
                                 QFileDialog::DontConfirmOverwrite);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

// Alt with a letter in the toolkit's dialogs, a file dialog the program asks for and one the
// toolkit opens itself: a letter no mnemonic carries (Q, Z, or the Y of a question that did not
// come) types nothing into File name and beeps, plain typing still types, and the mnemonic of
// File name takes the keyboard there from the list.
TEST_F(Dialogs, AltWithALetterIsAMnemonicOrNothingInFileDialogs) {
    const testsupport::TempFolder dir;
    std::vector<std::string> faults;
    auto tryAltKeys = [&](const char* which) {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name =
            dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name) {
            faults.push_back(std::string(which) + ": no File name box");
            CancelModal();
            return;
        }
        name->setFocus();
        name->clear();
        WaitUntil([&] { return name->hasFocus(); });
        const int beeps = platform::BeepCount();
        for (int key : {'Q', 'Z', 'Y'})
            PressAltKeyWhereFocused(key);
        if (!name->text().isEmpty())
            faults.push_back(std::string(which) + ": Alt typed \"" + name->text().toStdString() +
                             "\"");
        if (platform::BeepCount() - beeps != 3)
            faults.push_back(std::string(which) + ": " +
                             std::to_string(platform::BeepCount() - beeps) + " beeps of 3");
        TypeWhereFocused(u"qz");
        if (name->text() != QStringLiteral("qz"))
            faults.push_back(std::string(which) + ": typing gave \"" + name->text().toStdString() +
                             "\"");
        for (auto* view : dialog->findChildren<QAbstractItemView*>())
            if (view->isVisible() && !qobject_cast<QHeaderView*>(view)) view->setFocus();
        WaitUntil([&] { return !name->hasFocus(); });
        PressAltKeyWhereFocused('N');
        if (!name->hasFocus()) faults.push_back(std::string(which) + ": Alt+N left File name");
        CancelModal();
    };
    // Tried once the dialog is up, from inside its loop (looked for every 20 ms for five
    // seconds); the tries left once the dialog has ended touch nothing.
    auto whenShown = [&](const char* which) {
        auto over = std::make_shared<bool>(false);
        for (int delay = 20; delay <= 5000; delay += 20)
            platform::qt::RunLater(
                [&tryAltKeys, which, over] {
                    if (*over || !qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                        return;
                    *over = true;
                    tryAltKeys(which);
                },
                delay);
        return over;
    };
    CFileDialog ours(false, u"qzn", {}, OFN_HIDEREADONLY, u"All Files (*.*)|*.*||");
    ours.m_ofn.initialDir = base::fromUtf8(dir.path().string());
    auto oursOver = whenShown("ours");
    ours.DoModal();
    if (!std::exchange(*oursOver, true)) faults.push_back("ours: never shown");
    auto theirsOver = whenShown("the toolkit's");
    QFileDialog::getSaveFileName(
        nullptr, QStringLiteral("Print To File ..."), QString::fromStdString(dir.path().string()),
        QString(), nullptr, QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    if (!std::exchange(*theirsOver, true)) faults.push_back("the toolkit's: never shown");
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(Dialogs, ColourAndFontDialogsAnswerInWindowsTerms) {
    CColorDialog colour(RGB(10, 20, 30));
    platform::qt::RunLater([] { EXPECT_TRUE(AnswerColorDialog(RGB(200, 100, 50))); });
    ASSERT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(200, 100, 50));
    LOGFONT start;
    start.lfFaceName = u"Arial";
    start.lfHeight = -16;
    CFontDialog font(&start);
    platform::qt::RunLater([] { EXPECT_TRUE(AnswerFontDialog(u"Liberation Serif", 12, true)); });
    ASSERT_EQ(font.DoModal(), IDOK);
    LOGFONT chosen;
    font.GetCurrentFont(&chosen);
    EXPECT_EQ(chosen.lfFaceName, u"Times New Roman");
    EXPECT_EQ(chosen.lfHeight, -16); // 12 points at 96 pixels per inch
    EXPECT_EQ(chosen.lfWeight, FW_BOLD);
    EXPECT_EQ(font.GetSize(), 120);
}

TEST_F(Dialogs, PageSetupKeepsTheMarginsInTheAskedUnit) {
    CPageSetupDialog dialog(PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES);
    dialog.m_psd.margins = CRect(500, 750, 1000, 1250);
    platform::qt::RunLater([] { EXPECT_TRUE(AcceptModal()); });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    CRect margins;
    dialog.GetMargins(&margins);
    EXPECT_EQ(margins, CRect(500, 750, 1000, 1250));
    EXPECT_GT(dialog.GetPaperSize().cx, 8000); // letter or A4, in thousandths of an inch
}

TEST_F(Dialogs, ContextMenuReturnsTheChosenCommand) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 501, u"&Copy");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 502, u"&Paste");
    menu.AppendMenu(MF_STRING, 503, u"&Delete");
    platform::qt::RunLater([] {
        EXPECT_FALSE(ChooseFromPopupMenu(u"&Paste")) << "greyed items cannot be chosen";
        EXPECT_TRUE(ChooseFromPopupMenu(u"&Delete"));
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 100, 100, nullptr), 503);
}

} // namespace
