// The work area of an MDI main window: its windows in groups of tabs side by side, or one group
// above another, each group an MDI area of its own with its own strip, a close box on its active
// tab and a list of its windows. A tab goes to another group, or to a new one, by its context
// menu or by being dragged there.
#pragma once

#include <functional>
#include <vector>

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QWidget>

class QFontMetrics;
class QMdiArea;
class QMdiSubWindow;
class QRubberBand;
class QSplitter;
class QTabBar;
class QToolButton;

namespace platform::qt {

class TabGroups : public QWidget {
public:
    // What the main window does for the groups: connects each new group's area, makes the
    // window the user moved or chose the active one, and closes a window as its close box does.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void AreaMade(QMdiArea& area) = 0;
        virtual void WindowChosen(QMdiSubWindow& window) = 0;
        virtual void CloseWindow(QMdiSubWindow& window) = 0;
        // Runs work that moves windows: what Qt reports meanwhile is nobody's doing, and the
        // program's active window and focus are shown again afterwards.
        virtual void Quietly(const std::function<void()>& work) = 0;
    };

    // Where a new group goes beside the one it is made from.
    enum class Side { Left, Right, Top, Bottom };

    TabGroups(QWidget* parent, Owner& owner);
    // The owner goes: nobody is told anything from now on.
    void Detach() { owner_ = nullptr; }

    // The groups' areas in their order on the screen (left to right, or top to bottom).
    std::vector<QMdiArea*> Areas() const;
    // The group a new window goes into: the one of the window given, else the first.
    QMdiArea* AreaFor(QMdiSubWindow* current) const;
    // Windows as tabs (with a close box on the active tab only, or on every tab, and the list
    // of windows beside the strip), or as windows of their own in one group.
    void SetTabbed(bool tabbed, bool closable, bool closeOnActiveOnly, bool documentMenu);
    bool Tabbed() const { return tabbed_; }

    // A window goes to the group, or to a new group beside it.
    void Move(QMdiSubWindow* window, QMdiArea* to);
    QMdiArea* NewGroup(QMdiArea* beside, Side side);
    // Whether a move is under way: the areas' activations meanwhile are none of the user's.
    bool Moving() const { return moving_ > 0; }
    // Every window into the first group; every window into a group of its own side by side
    // (at most kMostTiled groups, the rest shared out among them).
    void Gather();
    void Tile();
    static constexpr int kMostTiled = 4;

    // Brings the strips up to date: the tabs of windows shown, the close boxes, the lists of
    // windows beside the strips, the focused group's active tab marked, and groups left with
    // no window taken away.
    void Refresh(QMdiArea* focused);

    // Where a drop at the point on the screen would put the dragged window: into a group, or
    // into a new group at a side of one; the rectangle that shows it, on the screen.
    struct Drop {
        QPointer<QMdiArea> area;
        bool newGroup = false;
        Side side = Side::Right;
        QRect shown;
    };
    Drop DropAt(QMdiSubWindow* dragged, QPoint screen) const;

    // The strip of a group's area in tab mode; null otherwise.
    static QTabBar* StripOf(const QMdiArea* area);
    // The width a tab keeps however many share its strip: room for about this many
    // characters of its title, its icon and its close box.
    static constexpr int kLeastTabCharacters = 30;
    static int LeastTabWidth(const QFontMetrics& metrics);
    // The style the strips measure their tabs by.
    class TabWidthStyle;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Group {
        QPointer<QMdiArea> area;
        QPointer<QToolButton> documents;
    };
    QMdiArea* MakeArea();
    void Configure(Group& group);
    void MakeDocumentMenu(Group& group);
    void PlaceDocumentMenu(const Group& group);
    void ShowTabs(const Group& group);
    static void ScrollToCurrentTab(QTabBar* strip);
    QString ShownTitle(QMdiSubWindow* window);
    int OpeningOrder(QMdiSubWindow* window);
    // A window into another group, told to nobody.
    void Transfer(QMdiSubWindow* window, QMdiArea* to);
    void FillWithActive(QMdiArea* area);
    // Takes a group that shows no window away; a window it still holds unseen goes to its
    // neighbour.
    void TakeAway(QMdiArea* area);
    const Group* GroupOf(const QObject* object) const;
    QMdiSubWindow* TabWindow(QTabBar* strip, int index) const;
    bool SideAllowed(Side side) const;

    // The strip's mouse: a tab pressed, dragged out of its strip and dropped; its context menu.
    bool StripEvent(QTabBar* strip, QEvent* event);
    void StartDrag(QTabBar* strip);
    void ShowDrop(QPoint screen);
    void EndDrag(bool drop, QPoint screen);
    void ShowTabMenu(QMdiSubWindow* window, QPoint screen);

    Owner* owner_;
    QSplitter* splitter_;
    std::vector<Group> groups_;
    bool tabbed_ = false;
    bool closable_ = false;
    bool closeOnActiveOnly_ = false;
    bool documentMenu_ = false;
    int moving_ = 0;
    int opened_ = 0;
    QPointer<QMdiArea> focused_;
    // A release the strip is handed while the filter lets it through.
    bool replaying_ = false;
    struct Press {
        QPointer<QTabBar> strip;
        QPointer<QMdiSubWindow> window;
        QPoint screen;
        bool dragging = false;
    } press_;
    QPointer<QRubberBand> dropShown_;
    // Escape, wherever the keyboard is, takes the dragged tab back.
    struct EscapeKey : QObject {
        explicit EscapeKey(TabGroups* g) : groups(g) {}
        bool eventFilter(QObject* watched, QEvent* event) override;
        TabGroups* groups;
    } escape_{this};
};

} // namespace platform::qt
