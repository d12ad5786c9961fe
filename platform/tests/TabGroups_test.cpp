// The groups of tabs of the work area: what becomes of the windows of a group that goes.
#include "platform/qt/TabGroups.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "QtTestSupport.h"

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
