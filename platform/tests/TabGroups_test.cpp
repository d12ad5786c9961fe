// The groups of tabs of the work area: what becomes of the windows of a group that goes.
#include "platform/qt/TabGroups.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "QtTestSupport.h"
#include "platform/qt/TabTitles.h"

namespace {

using platform::qt::TabGroups;

// An owner that does what it is asked at once and chooses nothing.
class PlainOwner : public TabGroups::Owner {
public:
    void AreaMade(QMdiArea&) override {}
    void WindowChosen(QMdiSubWindow&) override {}
    void CloseWindow(QMdiSubWindow&) override {}
    void Quietly(const std::function<void()>& work) override { work(); }
};

class TabGroupsTest : public platform::qt::testing::QtTest {
protected:
    // A window that belongs to no program window yet (one being made, say).
    QPointer<QMdiSubWindow> Unbound(QMdiArea* area, const char* title) {
        QMdiSubWindow* window = area->addSubWindow(new QLabel(title));
        window->setWindowTitle(title);
        return window;
    }
    // Runs the deletions a group that went left behind.
    static void Collect() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    PlainOwner owner;
    QWidget host;
    TabGroups groups{&host, owner};
};

} // namespace

// A group that shows no window goes; what it still holds is not the program's to lose.
TEST_F(TabGroupsTest, AGroupTakenAwayKeepsItsUnboundWindows) {
    QMdiArea* first = groups.Areas().front();
    QMdiArea* second = groups.NewGroup(first, TabGroups::Side::Right);
    ASSERT_NE(second, nullptr);
    QPointer<QMdiSubWindow> made = Unbound(first, "being made");
    QPointer<QMdiSubWindow> hidden = Unbound(first, "hidden");
    hidden->hide();
    groups.Refresh(nullptr);
    Collect();
    EXPECT_EQ(groups.Areas(), std::vector<QMdiArea*>{second});
    for (const QPointer<QMdiSubWindow>& window : {made, hidden}) {
        ASSERT_FALSE(window.isNull()) << "a window went with its group";
        EXPECT_EQ(window->mdiArea(), second) << window->windowTitle().toStdString();
    }
}

// What a tab too narrow for its title shows, a character a unit: cut once, the kind of window
// and what tells the window apart from the others of the strip.
TEST(TabTitleText, KeepsTheKindAndWhatTellsTheWindowApart) {
    struct Case {
        std::u16string title;
        std::vector<std::u16string> others;
        int room;
        std::u16string shown;
    } cases[] = {
        // Whole when it fits.
        {u"Ranking for Price Measure", {}, 30, u"Ranking for Price Measure"},
        // Alone: the kind, then the end, where titles name what they show.
        {u"Results Matrix for Our family Preference Set",
         {},
         30,
         u"Results\u2026family Preference Set"},
        {u"Compare: Family estate vs. Compact hatchback",
         {},
         30,
         u"Compare:\u2026vs. Compact hatchback"},
        // Beside one of the same beginning, its own end stays in sight.
        {u"Compare: Family estate vs. Compact hatchback",
         {u"Compare: Family estate vs. City car"},
         30,
         u"Compare:\u2026vs. Compact hatchback"},
        // Beside one of the same kind that ends as the end shown, the beginning up to what
        // differs between them stays, and as much of the end as fits after it.
        {u"Sensitivity Graph for Running cost Measure (Board)",
         {u"Sensitivity Table for Running cost Measure (Board)"},
         30,
         u"Sensitivity Graph\u2026sure (Board)"},
        {u"Simulation Graph for Family estate",
         {u"Simulation Results for Family estate"},
         26,
         u"Simulation Graph\u2026ly estate"},
        // Beside others of the same end but another kind, or of the same kind but another
        // end, the kind and the end tell it apart.
        {u"Ranking for OVERALL Goal",
         {u"Goals Hierarchy for OVERALL Goal", u"Matrix: OVERALL Goal"},
         23,
         u"Ranking\u2026or OVERALL Goal"},
        {u"Goals Hierarchy for OVERALL Goal",
         {u"Ranking for OVERALL Goal", u"Matrix: OVERALL Goal"},
         26,
         u"Goals\u2026chy for OVERALL Goal"},
        {u"Simulation Graph for Family estate",
         {u"Simulation Graph for Compact hatchback"},
         26,
         u"Simulation\u2026r Family estate"},
        // Numbered windows of one title keep their numbers.
        {u"Results Matrix for Our family Preference Set:2",
         {u"Results Matrix for Our family Preference Set:1"},
         30,
         u"Results\u2026amily Preference Set:2"},
        // One long word: its beginning.
        {u"Supercalifragilistic", {}, 10, u"Supercali\u2026"},
        // Too narrow even for the kind.
        {u"Sensitivity Graph for Price Measure", {}, 8, u"Sensiti\u2026"},
    };
    const auto width = [](std::u16string_view text) { return static_cast<int>(text.size()); };
    for (const Case& c : cases) {
        const std::u16string shown = platform::qt::TabTitleText(c.title, c.others, c.room, width);
        EXPECT_EQ(shown, c.shown) << std::string(c.title.begin(), c.title.end());
        EXPECT_LE(width(shown), c.room);
        // Cut once at most.
        EXPECT_LE(std::count(shown.begin(), shown.end(), u'\u2026'), 1)
            << std::string(c.title.begin(), c.title.end());
    }
}
