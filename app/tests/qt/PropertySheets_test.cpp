// The property sheets of the real program on the Qt backend, offscreen, used as a person would:
// the example analysis opened through the File menu, a label renamed on the measure sheet's
// Labels page, a measure converted to other units from the Edit menu, and a picture of the
// Labels page kept; and every sheet of the dialog table opened read-only, its boxes typed into.
#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/editing/ChgUnitsDlg.h"
#include "app/editing/MeasSheet.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/tests/qt/PropertyObjects.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "platform/core/CEdit.h"
#include "platform/core/CPropertySheet.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

class PropertySheets : public ProgramTest {
protected:
    PropertySheets() : ProgramTest("qzn60-props-qt") {}
    // Once ready() holds, act(); tried every 10 ms for about five seconds, after which
    // whatever modal window shows is cancelled so that nothing waits for ever.
    void WhenShown(std::function<bool()> ready, std::function<void()> act, int triesLeft = 500) {
        platform::qt::RunLater(
            [=, this] {
                if (ready()) {
                    act();
                } else if (triesLeft > 0) {
                    WhenShown(ready, act, triesLeft - 1);
                } else {
                    ADD_FAILURE() << "the dialog did not show";
                    CancelModal();
                }
            },
            10);
    }
    // Replaces the whole text of a one-line field as a user would.
    static void Retype(const CWnd& field, std::u16string_view text) {
        Click(field);
        PressKey(field, VK_HOME);
        PressKey(field, VK_END, true);
        Type(field, text);
    }
    measure* Measure(const char16_t* name) {
        int at = theAnalysis->measures.getstrindex(name);
        return at >= 0 ? theAnalysis->m(at) : nullptr;
    }
    alter* Alternative(const char16_t* name) {
        int at = theAnalysis->alts.getstrindex(name);
        return at >= 0 ? theAnalysis->a(at) : nullptr;
    }
    // Opens the row's property dialog read-only, as the commands do; its faults.
    std::string ReadOnlyRow(const PropertyObject& row) {
        const PropertyRunner* run = FindPropertyDialog(row.classId);
        if (!run) return " " + row.name + ": no property dialog;";
        std::string faults;
        bool seen = false;
        WhenShown([] { return ModalWindow() && ShownVisible(*ModalWindow()); },
                  [&] {
                      seen = true;
                      faults = ReadOnlyFaults(*ModalWindow(), StoredReadOnly(row.classId));
                      CancelModal();
                  });
        // Comments to select and copy.
        namedclass* object = row.object();
        object->setcomments(u"Seen, not changed");
        (*run)(object, false);
        if (!seen) faults += " " + row.name + " never showed;";
        return faults;
    }
    // The box a property dialog stores even while read-only, which takes typing; 0 for none.
    static int StoredReadOnly(std::uint16_t classId) {
        if (classId == cid::tradeset) return IDC_PREFSET_COMMENTS;
        if (classId == cid::alter) return IDC_OBJECT_COMMENTS;
        return 0;
    }
    // The faults of a property dialog opened read-only, a sheet page by page: an enabled box
    // that takes typing, or whose text cannot be selected and copied. stored: the box it stores
    // even read-only, which takes typing; 0 for none.
    std::string ReadOnlyFaults(CWnd& shown, int stored) {
        auto* sheet = dynamic_cast<CPropertySheet*>(&shown);
        if (!sheet) return BoxFaults(shown, base::toUtf8(shown.GetWindowText()), stored);
        std::string faults;
        for (int page = 0; page < sheet->GetPageCount(); ++page) {
            ChooseTab(*sheet, page);
            Settle();
            if (CPropertyPage* active = sheet->GetActivePage())
                faults += BoxFaults(*active,
                                    base::toUtf8(sheet->GetTitle()) + ", " +
                                        base::toUtf8(active->GetCaption()),
                                    stored);
        }
        return faults;
    }
    // Filled as a box that takes typing is, not with the dialog's own colour.
    static bool LooksEditable(CEdit& box) {
        const QWidget* shown = platform::qt::PeerOf(box)->Widget();
        const QPalette& colours = shown->palette();
        return colours.color(QPalette::Active, QPalette::Base) !=
               colours.color(QPalette::Active, QPalette::Window);
    }
    std::string BoxFaults(const CWnd& form, const std::string& title, int stored) {
        std::string faults;
        for (CWnd* child : form.Children()) {
            auto* box = dynamic_cast<CEdit*>(child);
            // A disabled box never has the keyboard.
            if (!box || !ShownVisible(*box) || !ShownEnabled(*box)) continue;
            const std::string where = " " + title + ", box " + std::to_string(box->GetDlgCtrlID());
            if (LooksEditable(*box) != (box->GetDlgCtrlID() == stored))
                faults += where + (LooksEditable(*box) ? " looks as if it took typing;"
                                                       : " looks read-only;");
            const std::u16string before = ShownText(*box);
            Click(*box);
            PressKey(*box, VK_END, false, true);
            Type(*box, u"x");
            const bool typed = ShownText(*box) != before;
            if (typed != (box->GetDlgCtrlID() == stored))
                faults += where + (typed ? " takes typing;" : " refuses what it stores;");
            if (typed || before.empty()) continue;
            QApplication::clipboard()->clear();
            PressKey(*box, 'A', false, true);
            PressKey(*box, 'C', false, true);
            if (QApplication::clipboard()->text().toStdU16String() != before)
                faults += where + " gives no copy of its text;";
        }
        return faults;
    }
};

TEST_F(PropertySheets, ALabelRenamedAndUnitsConverted) {
    Start();
    OpenExample("car-purchase.qzn");
    measure* comfort = Measure(u"Comfort");
    measure* price = Measure(u"Price");
    alter* hatchback = Alternative(u"Compact hatchback");
    ASSERT_TRUE(comfort && price && hatchback);
    tradeset* set = theAnalysis->curtrades();
    double fair = comfort->ualt(hatchback, set);

    // The measure sheet as the hierarchy's double click opens it, kept in view to drive it.
    MeasSheet* sheet = nullptr;
    ScopedPropertyDialog measures(cid::measure, [&](namedclass* o, bool editable) {
        MeasSheet shown(u"Measure Properties", static_cast<measure*>(o), editable, nullptr, 0);
        sheet = &shown;
        int code = shown.DoModal();
        sheet = nullptr;
        return PropertyResult{code, nullptr};
    });
    const char* keep = std::getenv("QZN_KEEP_SCREENSHOTS");
    fs::path shot = fs::path(keep ? keep : folder.c_str()) / "measure-labels-page.png";
    WhenShown([&] { return sheet && sheet->IsWindow(); },
              [&] {
                  ChooseTab(*sheet, 2);
                  Settle();
                  CWnd* box = sheet->GetActivePage()->GetDlgItem(1014);
                  ASSERT_NE(box, nullptr);
                  EXPECT_EQ(ShownText(*box), u"Excellent\nGood\nFair\nPoor");
                  Click(*box);
                  PressKey(*box, VK_HOME, false, true);
                  PressKey(*box, VK_DOWN);
                  PressKey(*box, VK_DOWN);
                  PressKey(*box, VK_HOME);
                  PressKey(*box, VK_END, true);
                  Type(*box, u"Average");
                  Settle();
                  EXPECT_TRUE(platform::qt::SaveScreenshot(*sheet, shot));
                  PressButton(*sheet, u"OK");
              });
    frame().EditObjectProperties(comfort, true);
    std::unique_ptr<char16_t, decltype(&dllfree)> held(hatchback->getlevel(comfort)->strlev(),
                                                       &dllfree);
    EXPECT_EQ(std::u16string(held.get()), u"Average");
    EXPECT_NEAR(comfort->ualt(hatchback, set), fair, 1e-12);
    EXPECT_NEAR(fair, 0.4, 1e-12);
    EXPECT_TRUE(fs::exists(shot));

    // Price selected, then Edit > Change Measure Units: kEUR, times 0.001.
    double before = price->ualt(hatchback, set);
    theAnalysis->measures.setcurind(price->index);
    ChgUnitsDlg* units = nullptr;
    ScopedDialog unitsDialog(kChgUnitsDlg, [&](const DialogRequest& r) {
        auto dialog = std::make_unique<ChgUnitsDlg>(r.parent, static_cast<measure*>(r.subject));
        units = dialog.get();
        return std::unique_ptr<CDialog>(std::move(dialog));
    });
    WhenShown([&] { return units && units->IsWindow(); },
              [&] {
                  Retype(*units->GetDlgItem(110), u"kEUR");
                  Retype(*units->GetDlgItem(111), u"0.001");
                  Settle();
                  WhenShown([] { return ModalText() == u"Are you sure you want to change units?"; },
                            [] { AnswerModal(IDYES); });
                  PressButton(*units, u"OK");
              });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Edit"), u"Change Measure &Units"));
    Settle();
    EXPECT_EQ(price->units, u"kEUR");
    EXPECT_NEAR(price->rangelow, 15, 1e-9);
    EXPECT_NEAR(price->rangehigh, 40, 1e-9);
    EXPECT_NEAR(price->ualt(hatchback, set), before, 1e-9);
}

// A property dialog opened read-only, as while an assessment window is open, stores nothing the
// user types: every box of it refuses typing and is filled with the dialog's colour, not as white
// as a box that takes typing, and its text can still be selected and copied.
// The preference set's sheet and the alternative's dialog store the comments even then, and
// their comments box alone takes typing.
TEST_F(PropertySheets, EveryBoxOfAReadOnlySheetRefusesTyping) {
    Start();
    std::string faults;
    ForEachPropertyObject([this](const char* example) { OpenExample(example); },
                          [&](const PropertyObject& row) { faults += ReadOnlyRow(row); });
    EXPECT_EQ(faults, "");
}

} // namespace
