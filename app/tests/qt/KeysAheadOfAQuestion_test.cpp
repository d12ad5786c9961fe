// Keys typed at once through the X server in the Add flow, on a real display under a window
// manager (offscreen there is neither, and the test is skipped), that run ahead of a question the
// flow asks before the dialog they were typed for: "Copy from an existing category?" after the
// list of measures, with the new category's name typed behind the list's Return, every other
// question that comes between the Add flow's dialogs, and those the new measure's dialog asks as
// its OK is pressed (a dialog still up under its question). Part of the keys is typed before the
// question comes, the rest as it comes: its window mapped and given the keyboard but not yet
// drawn, as a busy display shows it while the keys typed at once are still coming. The question
// takes none of them and stays as it came; answered by hand, what follows gets none of them
// either (the category dialog keeps its new name, the copy pick its first row).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QtCore/QAbstractNativeEventFilter>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <xcb/xcb.h>

#include "app/editing/AltDlg.h"
#include "app/editing/HierarchyDlg.h"
#include "app/editing/HierarchyResources.h"
#include "app/editing/MeasSheet.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/KeyboardThroughX.h"
#include "app/tests/qt/PlayedSteps.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/text.h"
#include "model/core/category.h"
#include "model/core/measure.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/XDisplay.h"
#include "platform/qt/XInput.h"
#include "platform/qt/XStacking.h"

namespace keysahead {
namespace {

using namespace platform::qt::testing;
using namespace programtest;
using namespace typedinput;

// Keys as the user types them: a word letter by letter (capitals with Shift), or one key by its
// name in angle brackets.
using Keys = std::vector<std::string>;

void Type(const Keys& keys) {
    for (const std::string& k : keys) {
        if (k == "<Return>") {
            Chord({kReturn});
        } else if (k == "<Down>") {
            Chord({kDown});
        } else {
            for (char c : k)
                if (c >= 'A' && c <= 'Z')
                    Chord({kShift, static_cast<unsigned>(c - 'A' + 'a')});
                else
                    Chord({static_cast<unsigned>(c)});
        }
    }
}

QMessageBox* BoxOf(std::uint32_t window) {
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && static_cast<std::uint32_t>(w->winId()) == window)
            return qobject_cast<QMessageBox*>(platform::qt::WidgetOf(w));
    return nullptr;
}

// What the program hears from the display: a question's box being mapped (the keys left to type
// as it comes are typed then, once the box has the keyboard and before the program has drawn
// it), a mark the test put behind everything the display had sent, and the keys that come after
// the user answered.
class Display : public QObject, public QAbstractNativeEventFilter {
public:
    Display() : QObject(qApp) {
        qApp->installNativeEventFilter(this);
        xcb_connection_t* c = platform::qt::XConnection();
        constexpr std::string_view name = "_QZN_TEST_MARK";
        auto* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr);
        mark_ = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
    }
    ~Display() override { qApp->removeNativeEventFilter(this); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    void TypeAsTheBoxComes(Keys keys) { asItComes_ = std::move(keys); }

    // Puts a mark behind what the display has sent so far; Marked once it came.
    void Mark(std::uint32_t window) {
        xcb_connection_t* c = platform::qt::XConnection();
        marked_ = false;
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, mark_, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(c);
    }
    bool Marked() const { return marked_; }

    // Keys from now on are counted, whatever the program does with them.
    void CountKeys() {
        qApp->removeNativeEventFilter(this);
        qApp->installNativeEventFilter(this);
        keys_ = 0;
        counting_ = true;
    }
    int KeysCounted() const { return keys_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !message) return false;
        const auto* bytes = static_cast<const std::uint8_t*>(message);
        switch (bytes[0] & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            if (counting_) ++keys_;
            break;
        case XCB_PROPERTY_NOTIFY:
            if (reinterpret_cast<const xcb_property_notify_event_t*>(bytes)->atom == mark_)
                marked_ = true;
            break;
        case XCB_MAP_NOTIFY:
            Mapped(reinterpret_cast<const xcb_map_notify_event_t*>(bytes)->window);
            break;
        }
        return false;
    }

private:
    void Mapped(std::uint32_t window) {
        if (asItComes_.empty() || !BoxOf(window)) return;
        // The window manager gives the new box the keyboard; the program, busy, has yet to draw
        // it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHandOverMs);
        while (InputFocusWindow() != window && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        Type(asItComes_);
        asItComes_.clear();
    }

    xcb_atom_t mark_ = XCB_ATOM_NONE;
    Keys asItComes_;
    bool marked_ = false;
    bool counting_ = false;
    int keys_ = 0;
};

// Whether the modal window of the kind is up with the keyboard.
template <class Window> bool Takes() {
    CWnd* up = ModalWindow();
    return dynamic_cast<Window*>(up) && HasKeyboard(NativeWindowOf(*up));
}

// Cancels the modal windows on top in turn, so that the command returns, for as long as the
// round runs.
void CloseUp(std::shared_ptr<bool> open, int triesLeft = 50) {
    if (!*open || !QApplication::activeModalWidget() || triesLeft == 0) return;
    CancelModal() || AnswerModal(IDCANCEL) || AnswerModal(IDOK);
    platform::qt::RunLater([open, triesLeft] { CloseUp(open, triesLeft - 1); }, 100);
}

// A round: an example (and what is given to it first), the object chosen in "Add an Object",
// the keys typed at once there (Return, then the measure's keys in the list of measures where
// one is named, then the rest) and those left for the question's coming, the question (the
// start of its text), the
// user's answer, and what comes of it: the window that then takes the keyboard, and the fault in
// it (empty for none).
struct Round {
    const char* name;
    const char* example;
    std::function<void()> prepare;
    int object;
    std::u16string measure;
    // Where the question is a property dialog's: the dialog, and what the user sets in it
    // before typing (the keys ahead are then typed there).
    std::function<bool()> dialog;
    std::function<void()> set;
    Keys ahead, asItComes;
    std::u16string question;
    int answer;
    std::function<bool()> next;
    std::function<std::string()> fault;
};

measure* Named(std::u16string_view name) {
    return theAnalysis->m(theAnalysis->measures.getstrindex(std::u16string(name).c_str()));
}

void GiveCategories(std::u16string_view name, int count) {
    measure* m = Named(name);
    for (int i = 0; i < count && m; ++i) theAnalysis->addcat(makecategory(m, theAnalysis));
}

int Categories(std::u16string_view name) {
    measure* m = Named(name);
    return m ? m->numcats() : -1;
}

bool MainTakes() {
    return !QApplication::activeModalWidget() && HasKeyboard(NativeWindowOf(*theMainFrame));
}

// The keys that end "Add an Object", and pick the measure in the list of measures, which lists
// them by name.
Keys Picking(std::u16string_view name) {
    Keys keys = {"<Return>"};
    if (name.empty()) return keys;
    std::vector<std::u16string> names;
    for (int i = 0; i < theAnalysis->nummeas(); ++i) names.push_back(theAnalysis->m(i)->name());
    std::sort(names.begin(), names.end());
    for (const std::u16string& n : names) {
        if (n == name) break;
        keys.push_back("<Down>");
    }
    keys.push_back("<Return>");
    return keys;
}

// A dialog, no message box, takes the keyboard.
bool DialogTakes() {
    CWnd* up = ModalWindow();
    return up && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) &&
           HasKeyboard(NativeWindowOf(*up));
}

// A new measure, not a copy.
void NewMeasure() {
    WhenBoxSays(u"Copy from an existing measure?", [] { AnswerModal(IDNO); });
}

std::string None() {
    return {};
}

// The copy pick shows its first row, as it came.
std::string PickUntouched() {
    auto* pick = dynamic_cast<QZGetName*>(ModalWindow());
    const int row = pick ? ShownRow(*pick->GetDlgItem(IDC_PICK_LIST)) : -1;
    return row == 0 ? std::string() : " the copy pick shows row " + std::to_string(row) + ";";
}

class KeysAheadOfAQuestion : public ProgramTest, public ::testing::WithParamInterface<Round> {
protected:
    KeysAheadOfAQuestion() : ProgramTest("qzn60-keysahead-qt") {}
    void SetUp() override {
        if (!UnderWindowManager() || !CanFakeInput())
            GTEST_SKIP() << "no window manager or no X server to type through (offscreen)";
    }

    // Plays the round; the faults found, empty for none.
    std::string Play(const Round& round) {
        StartWithCopyOf(round.example);
        if (round.prepare) round.prepare();
        Display display;
        std::string faults;
        // The round's windows are closed while it runs, never the next round's.
        auto open = std::make_shared<bool>(true);
        QMessageBox* box = nullptr;
        // The command runs the Add flow's loops, in which the steps are taken.
        platform::qt::RunLater(
            [this] { EXPECT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Edit"), u"&Add...")); });
        const std::string stuck = playedsteps::Play(
            {{"the Add dialog with the keyboard", [] { return Takes<AddDlg>(); },
              [&] {
                  CWnd& add = *ModalWindow();
                  Click(*add.GetDlgItem(round.object));
                  Type(Picking(round.measure));
                  if (round.dialog) return;
                  display.TypeAsTheBoxComes(round.asItComes);
                  Type(round.ahead);
              }},
             {"the property dialog with the keyboard",
              [&] { return !round.dialog || round.dialog(); },
              [&] {
                  if (!round.dialog) return;
                  round.set();
                  display.TypeAsTheBoxComes(round.asItComes);
                  Type(round.ahead);
              }},
             {"the question on the screen with the keyboard",
              [&] {
                  box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                  return box && ModalText().starts_with(round.question) && Drawn(box) &&
                         HasKeyboard(NativeOf(box));
              },
              [&] { display.Mark(NativeOf(box)); }},
             // Every key typed has come to the program, and gone wherever it goes.
             {"the keys typed", [&] { return display.Marked(); },
              [&] {
                  const QList<QAbstractButton*> buttons = box->buttons();
                  if (box->clickedButton() ||
                      std::any_of(buttons.begin(), buttons.end(),
                                  [](QAbstractButton* b) { return b->isDown(); }))
                      faults += " the question took a key typed before it showed;";
                  display.CountKeys();
                  ClickAt(ModalAnswerScreenRect(round.answer));
              }},
             {"what follows the answer with the keyboard",
              [&] { return !ModalText().starts_with(round.question) && round.next(); },
              [&] {
                  QWidget* up = QApplication::activeModalWidget();
                  display.Mark(NativeOf(up ? up : platform::qt::PeerOf(frame())->Widget()));
              }},
             {"the display's keys after the answer", [&] { return display.Marked(); },
              [&] {
                  if (display.KeysCounted() > 0)
                      faults += " " + std::to_string(display.KeysCounted()) +
                                " key events typed before the question came after its answer;";
                  faults += round.fault();
                  CloseUp(open);
              }}},
            30000);
        if (!stuck.empty())
            faults += " " + stuck + " (on top: \"" + base::toUtf8(ModalTitle()) + "\" \"" +
                      base::toUtf8(ModalText()) + "\"; " + KeyboardState() + ");";
        *open = false;
        return faults;
    }
};

const std::u16string kCopyCategory = u"Copy from an existing category?";

std::string NewCategoryNamed() {
    measure* m = Named(u"Delivery time");
    const std::u16string named = m->categories.c(m->numcats() - 1)->getname();
    const std::u16string shown = ShownText(*ModalWindow()->GetDlgItem(IDC_OBJECT_NAME));
    return m->numcats() == 2 && shown == named
               ? std::string()
               : " the category dialog shows \"" + base::toUtf8(shown) + "\" for \"" +
                     base::toUtf8(named) + "\";";
}

// The flow that found it: Delivery time has a category; Return in "Add an Object" on A Measure
// Category, Down and Return in the list of measures, then the new category's name and Return.
// Answered No, the category dialog shows the new category's own name; answered Yes (two
// categories to copy from), the copy pick its first row; answered Cancel, nothing is added. Then
// every other question that comes between the Add flow's dialogs: whether to copy an
// alternative, a measure or a preference set, and the refusal of a category for a measure with
// labels.
std::vector<Round> Rounds() {
    return {
        {"CategoryNamedAnsweredNo", "supplier-choice.qzn",
         [] { GiveCategories(u"Delivery time", 1); }, IDC_CHOOSE_CATEGORY, u"Delivery time", nullptr, nullptr,
         {"Trans"}, {"port", "<Return>"}, kCopyCategory, IDNO, [] { return Takes<CatDlg>(); },
         NewCategoryNamed},
        {"CategoryNamedAnsweredYes", "supplier-choice.qzn",
         [] { GiveCategories(u"Delivery time", 2); }, IDC_CHOOSE_CATEGORY, u"Delivery time", nullptr, nullptr,
         {"Ro"}, {"ad", "<Return>"}, kCopyCategory, IDYES, [] { return Takes<QZGetName>(); },
         PickUntouched},
        {"CategoryNamedAnsweredCancel", "supplier-choice.qzn",
         [] { GiveCategories(u"Delivery time", 1); }, IDC_CHOOSE_CATEGORY, u"Delivery time", nullptr, nullptr,
         {"Ro"}, {"ad", "<Return>"}, kCopyCategory, IDCANCEL, MainTakes,
         [] {
             return Categories(u"Delivery time") == 1 ? std::string() : " a category was added;";
         }},
        {"CopyAlternative", "supplier-choice.qzn", nullptr, IDC_CHOOSE_ALTERNATIVE, {}, nullptr, nullptr, {"y"},
         {"n", "<Return>"}, u"Copy from an existing alternative?", IDYES,
         [] { return Takes<QZGetName>(); }, PickUntouched},
        {"CopyMeasure", "supplier-choice.qzn", nullptr, IDC_CHOOSE_MEASURE, {}, nullptr, nullptr, {"n"},
         {"y", "<Return>"}, u"Copy from an existing measure?", IDNO, DialogTakes, None},
        {"CopyPreferenceSet", "supplier-choice.qzn", nullptr, IDC_CHOOSE_PREFSET, {}, nullptr, nullptr, {"<Return>"},
         {"n", "<Return>"}, u"Copy from an existing preference set?", IDYES, DialogTakes, None},
        {"CategoryOfALabelledMeasure", "car-purchase.qzn", nullptr, IDC_CHOOSE_CATEGORY,
         u"Comfort", nullptr, nullptr, {"<Return>"}, {"<Return>"}, u"Measures with labels can't have categories",
         IDOK, MainTakes,
         [] { return Categories(u"Comfort") == 0 ? std::string() : " a category was added;"; }},
        // The new measure's own dialog asks as its OK is pressed: to move the measure to the
        // goal typed above it, and to keep the range when its ends are typed equal.
        {"MoveTheAddedMeasure", "car-purchase.qzn", NewMeasure, IDC_CHOOSE_MEASURE, {},
         Takes<MeasSheet>,
         [] {
             auto& sheet = dynamic_cast<MeasSheet&>(*ModalWindow());
             CWnd& above = *sheet.namePage.GetDlgItem(IDC_MEAS_GOAL_ABOVE);
             const std::vector<std::u16string> goals = ShownItems(above);
             ChooseRow(above, static_cast<int>(std::find(goals.begin(), goals.end(), u"Costs") -
                                               goals.begin()));
         },
         {"<Return>", "n"}, {"y", "<Return>"}, u"OK to move ", IDNO, MainTakes,
         [] {
             measure* added = theAnalysis->m(theAnalysis->nummeas() - 1);
             return added->parent == theAnalysis->g(0) ? std::string() : " the measure moved;";
         }},
        {"ZeroRangeOfTheAddedMeasure", "supplier-choice.qzn", NewMeasure, IDC_CHOOSE_MEASURE, {},
         Takes<MeasSheet>,
         [] {
             auto& sheet = dynamic_cast<MeasSheet&>(*ModalWindow());
             ChooseTab(sheet, 1);
             Retype(*sheet.scalePage.GetDlgItem(IDC_MEAS_MOST), u"5");
             Retype(*sheet.scalePage.GetDlgItem(IDC_MEAS_LEAST), u"5");
         },
         {"<Return>", "<Return>"}, {"<Return>"}, u"Range can't be zero. Keeping old range.", IDOK,
         MainTakes, None},
    };
}

TEST_P(KeysAheadOfAQuestion, TakesNoneOfTheKeysTypedBeforeItShowed) {
    EXPECT_EQ(Play(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(AddFlow, KeysAheadOfAQuestion, ::testing::ValuesIn(Rounds()),
                         [](const ::testing::TestParamInfo<Round>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace keysahead
