/*
 * Reads and drives the program's Qt windows for tests: a CWnd is resolved to the widget that shows
 * it, which is then queried or sent mouse, key, menu and clipboard actions. Lookups through
 * WidgetOf let the host settle first, so a query sees the effects of the action before it. Dialogs
 * and popups are found through QApplication's active modal or popup widget, since the call that
 * opened them may still be running its own loop. For that case FileDialogAnswer and
 * UnansweredBoxWatch poll on a timer, which fires inside that loop, and WaitUntil runs the loop
 * until a condition holds.
 */
#include "platform/qt/QtTesting.h"

#include <algorithm>
#include <climits>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QFontInfo>
#include <QtGui/QHelpEvent>
#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QGraphicsItem>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionTab>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>

#include "platform/core/CControlBars.h"
#include "platform/core/CImageList.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Resources.h"
#include "platform/qt/DialogFit.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/KeyMap.h"
#include "platform/qt/MessageBoxButtons.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtPrinterHost.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/qt/TabGroups.h"

namespace platform::qt::testing {

namespace {

// The widget as the user sees it when the loop is next idle.
QWidget* WidgetOf(const CWnd& wnd) {
    Host().Settle();
    QtPeer* peer = PeerOf(wnd);
    return peer ? peer->Widget() : nullptr;
}

// Picks the widget that takes keys and client coordinates: an editable combo box's line edit
// first, then the peer's client widget, else the widget itself. A combo box without a line edit
// falls through to the later choices. The second peer lookup needs no settling of its own, because
// WidgetOf has just done it.
QWidget* InputWidget(const CWnd& wnd) {
    QWidget* w = WidgetOf(wnd);
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        return combo->lineEdit();
    QtPeer* peer = PeerOf(wnd);
    if (peer && peer->ClientWidget()) return peer->ClientWidget();
    return w;
}

// The widget a control takes the mouse on: a scrolling one's viewport.
QWidget* MouseWidget(const CWnd& wnd) {
    QWidget* w = InputWidget(wnd);
    // Qt's scroll areas handle the mouse on the viewport, and their items are placed relative to
    // it. Coordinates for this widget therefore leave out the frame and the scroll bars.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->viewport();
    return w;
}

// Null when there is no widget or when it is not a QMainWindow, so callers have one test for both.
QMainWindow* MainWindowOf(const CWnd& frame) {
    return qobject_cast<QMainWindow*>(WidgetOf(frame));
}

// The main window's MDI areas, one for each group of tabs, in their order on the screen; none
// when it has none.
std::vector<QMdiArea*> MdiAreasOf(const CWnd& frame) {
    QMainWindow* window = MainWindowOf(frame);
    // A central widget of any other kind gives the empty list too, so callers loop over nothing
    // instead of checking for it.
    auto* groups = window ? dynamic_cast<TabGroups*>(window->centralWidget()) : nullptr;
    return groups ? groups->Areas() : std::vector<QMdiArea*>{};
}

} // namespace

// The order of the tests decides the answer, as the first match returns. Texts come back raw: a
// button's or label's mnemonic ampersand is still in them, so expected strings must carry it as
// well.
std::u16string ShownText(const CWnd& wnd) {
    QWidget* w = WidgetOf(wnd);
    if (!w) return {};
    // A top-level widget answers with its title whatever its class, so this test has to precede
    // the ones by class.
    if (w->isWindow()) return ToU16(w->windowTitle());
    if (auto* label = qobject_cast<QLabel*>(w)) return ToU16(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return ToU16(button->text());
    if (auto* group = qobject_cast<QGroupBox*>(w)) return ToU16(group->title());
    if (auto* line = qobject_cast<QLineEdit*>(w)) return ToU16(line->text());
    if (auto* text = qobject_cast<QPlainTextEdit*>(w)) return ToU16(text->toPlainText());
    // A browser shows its page's text.
    if (auto* page = w->findChild<QTextBrowser*>(QString(), Qt::FindDirectChildrenOnly))
        return ToU16(page->toPlainText());
    if (auto* combo = qobject_cast<QComboBox*>(w)) return ToU16(combo->currentText());
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return ToU16(sub->windowTitle());
    if (auto* dock = qobject_cast<QDockWidget*>(w)) return ToU16(dock->windowTitle());
    // Any other kind of widget is read by its window title, which is empty unless one was set.
    return ToU16(w->windowTitle());
}

// False also for a widget that is no button and for a button that cannot be checked.
bool ShownChecked(const CWnd& wnd) {
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(wnd));
    return button && button->isChecked();
}

// A tree's items in the order they show, parents before their children.
std::vector<QTreeWidgetItem*> TreeItems(QTreeWidget* tree) {
    std::vector<QTreeWidgetItem*> out;
    // The iterator goes depth first and takes in items below a collapsed parent. With A holding B
    // and C, followed by D, the positions are A 0, B 1, C 2, D 3, whether A is expanded or not.
    // ShownItems, ShownRow and ChooseRow share this numbering.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        out.push_back(*it);
    return out;
}

// A widget is at most one of the three kinds, so only one of the loops adds anything. A tree gives
// the text of its first column; any other widget gives an empty list.
std::vector<std::u16string> ShownItems(const CWnd& wnd) {
    std::vector<std::u16string> out;
    QWidget* w = WidgetOf(wnd);
    if (auto* tree = qobject_cast<QTreeWidget*>(w))
        for (QTreeWidgetItem* item : TreeItems(tree))
            out.push_back(ToU16(item->text(0)));
    if (auto* list = qobject_cast<QListWidget*>(w))
        for (int i = 0; i < list->count(); ++i)
            out.push_back(ToU16(list->item(i)->text()));
    if (auto* combo = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < combo->count(); ++i)
            out.push_back(ToU16(combo->itemText(i)));
    return out;
}

// The row in the numbering of ShownItems, or -1. A list answers by its selection, so a row that is
// current but not selected gives -1, while a tree answers by its current item.
int ShownRow(const CWnd& wnd) {
    QWidget* w = WidgetOf(wnd);
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        auto selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.first());
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentIndex();
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        std::vector<QTreeWidgetItem*> items = TreeItems(tree);
        // A tree without a current item gives null here, which matches no item and so ends as -1.
        auto it = std::find(items.begin(), items.end(), tree->currentItem());
        return it == items.end() ? -1 : static_cast<int>(it - items.begin());
    }
    return -1;
}

// Qt's sense of visible: the widget and its ancestors are shown. Being covered by another window
// does not make it false.
bool ShownVisible(const CWnd& wnd) {
    QWidget* w = WidgetOf(wnd);
    return w && w->isVisible();
}

// Also false when only a parent is disabled, since Qt passes that state down to the children.
bool ShownEnabled(const CWnd& wnd) {
    QWidget* w = WidgetOf(wnd);
    return w && w->isEnabled();
}

bool ShownMinimized(const CWnd& wnd) {
    QWidget* w = WidgetOf(wnd);
    return w && (w->windowState() & Qt::WindowMinimized);
}

bool ShownMaximized(const CWnd& wnd) {
    QWidget* w = WidgetOf(wnd);
    return w && (w->windowState() & Qt::WindowMaximized);
}

// The rectangle within the top-level window, whose own corner is (0, 0). A control at (10, 20) in
// a group box at (5, 30) of the window starts at (15, 50). The window itself gives its size at the
// origin.
CRect ShownRect(const CWnd& wnd) {
    QWidget* w = WidgetOf(wnd);
    if (!w) return {};
    QWidget* window = w->window();
    // A window is not mapped to itself but given the origin directly; mapTo is needed only for a
    // widget somewhere below it.
    QPoint p = w == window ? QPoint(0, 0) : w->mapTo(window, QPoint(0, 0));
    return ToCRect(QRect(p, w->size()));
}

CRect ShownScreenRect(const CWnd& wnd) {
    QWidget* w = WidgetOf(wnd);
    return w ? ToCRect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())) : CRect();
}

// The keys are sent to the widget itself. The focus is set first, so that the widget and the
// program have seen the focus change before the first character arrives.
void Type(const CWnd& wnd, std::u16string_view text) {
    QWidget* w = InputWidget(wnd);
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(w, ToQString(text));
    Host().Settle();
}

namespace {

// A key pressed and let go as a keyboard does it: Ctrl with a letter types its control
// character (Ctrl+A the character 1), where the test library would type the letter.
void KeyClick(QWidget* w, int virtualKey, bool shift, bool control) {
    Qt::KeyboardModifiers mods;
    if (shift) mods |= Qt::ShiftModifier;
    if (control) mods |= Qt::ControlModifier;
    const auto key = static_cast<Qt::Key>(QtKey(virtualKey));
    if (control && virtualKey >= 'A' && virtualKey <= 'Z') {
        // The control character is the letter's place in the alphabet: for 'C', 67 - 65 + 1 = 3.
        // Shift stays in the modifiers but does not change this text. sendKeyEvent is used because
        // it takes the text from the caller.
        const QString text(QChar(static_cast<char16_t>(virtualKey - 'A' + 1)));
        QTest::sendKeyEvent(QTest::Press, w, key, text, mods);
        QTest::sendKeyEvent(QTest::Release, w, key, text, mods);
        return;
    }
    QTest::keyClick(w, key, mods);
}

} // namespace

// Unlike Type, this leaves the focus where it is and sends the key straight to the window's input
// widget. PressKeyWhereFocused is the one that follows the focus.
void PressKey(const CWnd& wnd, int virtualKey, bool shift, bool control) {
    QWidget* w = InputWidget(wnd);
    if (!w) return;
    KeyClick(w, virtualKey, shift, control);
    Host().Settle();
}

// The event is delivered before mouseClick returns. If the program answers it by running a modal
// loop, Click comes back only when that loop ends, so whatever is to answer the dialog must be set
// up beforehand.
void Click(const CWnd& wnd) {
    QWidget* w = InputWidget(wnd);
    if (!w) return;
    // Check boxes and radio buttons take clicks on their box and text, not across the width
    // their place in a layout gives them.
    bool boxed = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    // A check box 200 wide and 20 high is clicked at (8, 10). One only 10 wide is clicked at x =
    // 5, so the point stays inside a very narrow one.
    QPoint where =
        boxed ? QPoint(std::min(8, w->width() / 2), w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, where);
    Host().Settle();
}

// The point is relative to the input widget, not to a scroll area's viewport as in PressMouse and
// ClickOnScreen.
void ClickAt(const CWnd& wnd, CPoint client, bool right) {
    QWidget* w = InputWidget(wnd);
    if (!w) return;
    QTest::mouseClick(w, right ? Qt::RightButton : Qt::LeftButton, {}, QPoint(client.x, client.y));
    Host().Settle();
}

void ClickOnScreen(const CWnd& wnd, CPoint client) {
    QWidget* w = MouseWidget(wnd);
    // The display hands the click to the innermost native window under it: the top-level
    // window's own, or that of a native widget inside it.
    QWidget* on = w;
    // A widget has a window handle only if it is native, so the climb passes the ordinary ones. It
    // stops at the top-level window even without a handle, and the next test then gives up, since
    // there is no native window to click.
    while (on && !on->windowHandle() && !on->isWindow())
        on = on->parentWidget();
    if (!on || !on->windowHandle()) return;
    // The click goes to the native window and Qt finds the widget under the point itself, so
    // something lying over the target takes the click as it would on a display. That is why the
    // point is converted to the native window's coordinates.
    QTest::mouseClick(on->windowHandle(), Qt::LeftButton, {},
                      w->mapTo(on, QPoint(client.x, client.y)));
    Host().Settle();
}

// Finds the first item whose first column is exactly the text and gives its rectangle relative to
// the tree's viewport; empty when nothing matches. Asking has a side effect: the tree may scroll.
CRect ShownItemRect(const CWnd& wnd, std::u16string_view text) {
    auto* tree = qobject_cast<QTreeWidget*>(WidgetOf(wnd));
    if (!tree) return {};
    for (QTreeWidgetItem* item : TreeItems(tree)) {
        if (item->text(0) != ToQString(text)) continue;
        // Scrolling has to come first, because visualItemRect depends on the scroll position and
        // would otherwise give a place outside the viewport.
        tree->scrollToItem(item);
        return ToCRect(tree->visualItemRect(item));
    }
    return {};
}

CRect ShownRowScreenRect(const CWnd& list, int row) {
    auto* rows = qobject_cast<QListWidget*>(WidgetOf(list));
    // item gives null for a row out of range, so a bad row ends in the empty rectangle like a
    // window that is no list.
    QListWidgetItem* item = rows ? rows->item(row) : nullptr;
    if (!item) return {};
    rows->scrollToItem(item);
    const QRect shown = rows->visualItemRect(item);
    // The item's rectangle is relative to the viewport, not to the list with its frame, so it is
    // the viewport that maps it to the screen.
    return ToCRect(QRect(rows->viewport()->mapToGlobal(shown.topLeft()), shown.size()));
}

// PressMouse, MoveMouse and ReleaseMouse are the parts of a drag, for a test that wants to look at
// the program in between. The caller must end each press with a release. Every call finds the
// widget anew and settles even when there is none.
void PressMouse(const CWnd& wnd, CPoint at) {
    if (QWidget* w = MouseWidget(wnd)) QTest::mousePress(w, Qt::LeftButton, {}, QPoint(at.x, at.y));
    Host().Settle();
}

void MoveMouse(const CWnd& wnd, CPoint to) {
    if (QWidget* w = MouseWidget(wnd)) QTest::mouseMove(w, QPoint(to.x, to.y));
    Host().Settle();
}

void ReleaseMouse(const CWnd& wnd, CPoint at) {
    if (QWidget* w = MouseWidget(wnd))
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(at.x, at.y));
    Host().Settle();
}

// Takes a point in the same coordinates as PressMouse and MoveMouse. A window without a widget
// gives the point back unchanged.
CPoint ShownScreenPoint(const CWnd& wnd, CPoint at) {
    QWidget* w = MouseWidget(wnd);
    const QPoint p = w ? w->mapToGlobal(QPoint(at.x, at.y)) : QPoint(at.x, at.y);
    return CPoint(p.x(), p.y());
}

// The size of the widget that PressMouse aims at, so points from (0, 0) up to but not including
// this size lie on it.
CSize ShownMouseArea(const CWnd& wnd) {
    QWidget* w = MouseWidget(wnd);
    return w ? CSize(w->width(), w->height()) : CSize();
}

// A whole drag in one call, with the host settled after the press and after each move so that the
// program can react along the way. With no steps there is only the press and the release.
void DragAt(const CWnd& wnd, CPoint from, CPoint to, int steps) {
    QWidget* w = InputWidget(wnd);
    if (!w) return;
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(from.x, from.y));
    Host().Settle();
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the fractions from being lost early. From (10, 10) to
        // (50, 30) in 4 steps the moves go to (20, 15), (30, 20), (40, 25) and (50, 30), so the
        // last one is exactly the target.
        QTest::mouseMove(w, QPoint(from.x + (to.x - from.x) * i / steps,
                                   from.y + (to.y - from.y) * i / steps));
        Host().Settle();
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(to.x, to.y));
    Host().Settle();
}

// Rows count as in ShownItems. Lists and trees get a real click on the row, so selection and
// signals follow as from the mouse; a row they do not have is ignored.
void ChooseRow(const CWnd& wnd, int row) {
    QWidget* w = WidgetOf(wnd);
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        QListWidgetItem* item = list->item(row);
        if (!item) return;
        // The row must be scrolled into view before its rectangle is taken, or the click could
        // land outside the viewport.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        std::vector<QTreeWidgetItem*> items = TreeItems(tree);
        // Checked by hand because the index goes into a plain vector, where the list above gets a
        // null item for a bad row.
        if (row < 0 || row >= static_cast<int>(items.size())) return;
        tree->scrollToItem(items[static_cast<std::size_t>(row)]);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(items[static_cast<std::size_t>(row)]).center());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // What choosing from the drop-down list does.
        combo->setCurrentIndex(row);
        // setCurrentIndex does not send activated, which Qt keeps for a user's choice, so code
        // listening for that would hear nothing. It is sent even if the row was already the
        // current one.
        emit combo->activated(row);
    }
    Host().Settle();
}

void ChooseTab(const CWnd& sheet, int index) {
    QWidget* w = WidgetOf(sheet);
    // The search goes through everything below the sheet and takes the first tab widget it finds.
    auto* tabs = w ? w->findChild<QTabWidget*>() : nullptr;
    if (!tabs) return;
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    Host().Settle();
}

// Looks through all push buttons below the window for one with exactly this text, ampersand
// included. Hidden and disabled ones are passed over, so false can also mean that the button is
// there but cannot be pressed.
bool PressButton(const CWnd& window, std::u16string_view text) {
    QWidget* w = WidgetOf(window);
    if (!w) return false;
    for (QPushButton* button : w->findChildren<QPushButton*>())
        if (button->text() == ToQString(text) && button->isVisible() && button->isEnabled()) {
            QTest::mouseClick(button, Qt::LeftButton);
            Host().Settle();
            return true;
        }
    return false;
}

namespace {

// Only bars that are direct children of the view's widget count, so the scroll bar of a control
// inside the view is not taken for the view's own.
QScrollBar* BarOf(const CWnd& view, Qt::Orientation orientation) {
    QWidget* w = WidgetOf(view);
    if (!w) return nullptr;
    for (QScrollBar* bar : w->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->orientation() == orientation) return bar;
    return nullptr;
}

} // namespace

// An axis whose bar is missing or hidden gives -1, which tells it apart from a visible bar
// standing at 0.
CPoint ShownScrollPosition(const CWnd& view) {
    QScrollBar* h = BarOf(view, Qt::Horizontal);
    QScrollBar* v = BarOf(view, Qt::Vertical);
    return CPoint(h && h->isVisible() ? h->value() : -1, v && v->isVisible() ? v->value() : -1);
}

void StepScrollBar(const CWnd& view, bool vertical, bool forward) {
    // triggerAction moves by one single step within the bar's range and reports the action as a
    // click on the arrow does; setting the value directly would not report it.
    if (QScrollBar* bar = BarOf(view, vertical ? Qt::Vertical : Qt::Horizontal))
        bar->triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd
                                   : QAbstractSlider::SliderSingleStepSub);
    Host().Settle();
}

// Asks for the tip by sending the help event directly, without moving the pointer or waiting out
// the hover delay. The control is asked at its centre, which matters if its tip depends on the
// place.
std::u16string ToolTipOf(const CWnd& control) {
    QWidget* w = WidgetOf(control);
    if (!w) return {};
    // A tip still up from another control must not be taken for this one's. Hence it is told to go
    // here, and the answer below also requires that the event was accepted.
    QToolTip::hideText();
    QPoint local = w->rect().center();
    QHelpEvent event(QEvent::ToolTip, local, w->mapToGlobal(local));
    QApplication::sendEvent(w, &event);
    // A tip nobody gave text for leaves the event ignored.
    return event.isAccepted() && QToolTip::isVisible() ? ToU16(QToolTip::text()) : std::u16string();
}

// The titles as the actions hold them, ampersands included. A title's position here is the popup
// number the other menu functions take.
std::vector<std::u16string> MenuTitles(const CWnd& frame) {
    std::vector<std::u16string> out;
    // QMainWindow::menuBar makes an empty bar when there is none, so it can be used without a null
    // test and simply yields no titles.
    if (QMainWindow* window = MainWindowOf(frame))
        for (QAction* action : window->menuBar()->actions())
            out.push_back(ToU16(action->text()));
    return out;
}

// The title must match exactly; of two equal ones the first wins. The -1 for no match can be
// passed on, as the popup functions reject a negative number.
int MenuIndex(const CWnd& frame, std::u16string_view title) {
    std::vector<std::u16string> titles = MenuTitles(frame);
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == title) return static_cast<int>(i);
    return -1;
}

namespace {

// A popup of the frame's menu bar, brought up to date as opening it does; null when none.
QMenu* OpenedPopup(const CWnd& frame, int popup) {
    QMainWindow* window = MainWindowOf(frame);
    if (!window) return nullptr;
    auto actions = window->menuBar()->actions();
    // An entry on the bar that is a plain command has no menu and counts as no popup.
    if (popup < 0 || popup >= actions.size() || !actions[popup]->menu()) return nullptr;
    QMenu* menu = actions[popup]->menu();
    // The signal is sent by hand and the menu stays off the screen, so handlers that refresh the
    // items run without a display, a popup grab or a menu left to close.
    emit menu->aboutToShow();
    return menu;
}

} // namespace

// One entry for each action, hidden ones included, with "-" for a separator, so the positions
// agree with the menu's own list of actions.
std::vector<std::u16string> MenuItems(const CWnd& frame, int popup) {
    std::vector<std::u16string> out;
    if (QMenu* menu = OpenedPopup(frame, popup))
        for (QAction* action : menu->actions())
            out.push_back(action->isSeparator() ? u"-" : ToU16(action->text()));
    return out;
}

// The text must be as MenuItems gives it. The first item that matches settles the matter: if it is
// disabled, no later one is tried.
bool ChooseMenuItem(const CWnd& frame, int popup, std::u16string_view text) {
    QMenu* menu = OpenedPopup(frame, popup);
    if (!menu) return false;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || ToU16(action->text()) != text) continue;
        // Triggering a disabled action does nothing, and the caller would be told that the command
        // had run.
        if (!action->isEnabled()) return false;
        // The command's handlers run inside this call, so a modal dialog they open keeps it from
        // returning. The host is not settled afterwards; the next lookup through WidgetOf does
        // that.
        action->trigger();
        return true;
    }
    return false;
}

namespace {

// A toolbar's button as the program shows it: the command, and the widget that shows it.
struct BarButton {
    int command = 0;
    QAction* action = nullptr;
    QToolButton* widget = nullptr;
};

// The buttons of the program's toolbars in their order, shown or not. Each button's action
// carries its place on the bar.
std::vector<BarButton> BarButtons(const CWnd& frame) {
    std::vector<BarButton> out;
    QMainWindow* window = MainWindowOf(frame);
    if (!window) return out;
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        // Links Qt's bar back to the program's toolbar object, which knows the command of each
        // place. A bar bound to no such object is left out.
        auto* toolbar = dynamic_cast<CMFCToolBar*>(CWnd::FromHandle(BoundWindow(bar)));
        if (!toolbar) continue;
        std::vector<std::pair<int, BarButton>> placed;
        for (QToolButton* widget : bar->findChildren<QToolButton*>()) {
            QAction* action = widget->defaultAction();
            // A button without a default action, or whose action carries no place, gets -1 and is
            // dropped by the range test. The bar's own overflow button is one of these.
            const int place = action && action->data().isValid() ? action->data().toInt() : -1;
            if (place < 0 || place >= toolbar->GetCount()) continue;
            placed.push_back({place, {toolbar->GetItemID(place), action, widget}});
        }
        // findChildren gives the buttons in the order of the child list, which need not be their
        // order on the bar. The sort is done for each bar, so the buttons of different bars are
        // not mixed.
        std::sort(placed.begin(), placed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& p : placed)
            out.push_back(p.second);
    }
    return out;
}

} // namespace

std::vector<int> ToolbarCommands(const CWnd& frame) {
    std::vector<int> out;
    // It is the action's visibility that counts, not the widget's: a button that has no room on
    // its bar is still listed. ToolbarButtonShown asks whether it can really be seen.
    for (const BarButton& b : BarButtons(frame))
        if (b.action->isVisible()) out.push_back(b.command);
    return out;
}

namespace {

// The bands across the span that none of the stretches (begin, end) covers, each as deep as
// the depth given: how many fit in the gaps between them.
int UncoveredBands(std::vector<std::pair<int, int>> stretches, int begin, int end, int depth) {
    // Depth 0 comes from a bar that showed no button; the divisions below would then be by zero.
    if (depth <= 0) return 0;
    // Sorted by their start, the stretches can be walked once while covered holds the end of what
    // has been covered so far. With (2, 24), (2, 24) and (46, 68) in the span 2 to 68 and depth
    // 22, covered goes to 24, the gap up to 46 adds 22 / 22 = 1, and nothing is left at the end: 1
    // band.
    std::sort(stretches.begin(), stretches.end());
    int bands = 0, covered = begin;
    for (const auto& [from, to] : stretches) {
        // Whole bands only: a gap of 6 at depth 22 adds 0, so the spacing between rows does not
        // count as an empty row.
        if (from > covered) bands += (from - covered) / depth;
        // The maximum matters when a stretch ends before an earlier one; covered would otherwise
        // go back and the same space be counted again.
        covered = std::max(covered, to);
    }
    if (end > covered) bands += (end - covered) / depth;
    return bands;
}

} // namespace

// Reduces each visible bar to one dimension, across its rows: top to bottom for a horizontal bar,
// left to right for a vertical one. The buttons become stretches on that line, and UncoveredBands
// counts the rows that would fit where no button stands.
int EmptyToolbarRows(const CWnd& frame) {
    int rows = 0;
    QMainWindow* window = MainWindowOf(frame);
    if (!window) return rows;
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        if (!bar->isVisible()) continue;
        const bool across = bar->orientation() == Qt::Horizontal;
        std::vector<std::pair<int, int>> stretches;
        int depth = 0;
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            if (!button->isVisible() || button->size().isEmpty()) continue;
            const QRect r(button->mapTo(bar, QPoint(0, 0)), button->size());
            // QRect's bottom and right are the last pixel inside, hence the + 1 for an exclusive
            // end: a button at top 2 with height 22 has bottom 23 and gives (2, 24).
            stretches.emplace_back(across ? r.top() : r.left(),
                                   across ? r.bottom() + 1 : r.right() + 1);
            const int deep = across ? r.height() : r.width();
            // The shallowest button sets the depth of a row, so a single tall one does not hide an
            // empty row of ordinary height. 0 means that no button has been seen yet.
            depth = depth == 0 ? deep : std::min(depth, deep);
        }
        QRect inside = bar->contentsRect();
        // The layout's margins hold no buttons by design and would otherwise add to the gaps at
        // both ends.
        if (bar->layout()) inside = inside.marginsRemoved(bar->layout()->contentsMargins());
        rows += UncoveredBands(std::move(stretches), across ? inside.top() : inside.left(),
                               across ? inside.bottom() + 1 : inside.right() + 1, depth);
    }
    return rows;
}

CRect ShownWorkArea(const CWnd& frame) {
    QMainWindow* window = MainWindowOf(frame);
    QWidget* area = window ? window->centralWidget() : nullptr;
    if (!area) return {};
    const QPoint corner = area->mapToGlobal(QPoint(0, 0));
    // Right and bottom are the corner plus the size, so they lie one past the last pixel.
    return CRect(corner.x(), corner.y(), corner.x() + area->width(), corner.y() + area->height());
}

std::vector<std::u16string> StatusTexts(const CWnd& frame) {
    std::vector<std::u16string> out;
    QMainWindow* window = MainWindowOf(frame);
    if (!window || !window->statusBar()) return out;
    // Direct children only, so a label inside a larger widget on the bar is not listed. Hidden
    // labels are.
    for (QLabel* label : window->statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        out.push_back(ToU16(label->text()));
    return out;
}

// Opens the popup for real, where OpenedPopup only refreshes it, and leaves it open with the item
// highlighted; CloseMenus puts it away. A disabled item is hovered as well and gives true, with
// its state in enabled, which is written only when the item is found.
bool HoverMenuItem(const CWnd& frame, int popup, std::u16string_view text, bool* enabled) {
    QMainWindow* window = MainWindowOf(frame);
    if (!window) return false;
    QMenuBar* bar = window->menuBar();
    auto titles = bar->actions();
    if (popup < 0 || popup >= titles.size() || !titles[popup]->menu()) return false;
    QMenu* menu = titles[popup]->menu();
    // Nothing else closes a popup that an earlier hover left up, so any other one of the bar is
    // hidden before this one opens.
    for (QAction* other : titles)
        if (other->menu() && other->menu() != menu && other->menu()->isVisible())
            other->menu()->hide();
    // A menu already up is kept, so hovering over its items one after another does not reopen it.
    if (!menu->isVisible())
        menu->popup(bar->mapToGlobal(bar->actionGeometry(titles[popup]).bottomLeft()));
    // On a real display the popup takes the mouse only once the server has shown it.
    if (!QTest::qWaitForWindowExposed(menu, 5000)) return false;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || ToU16(action->text()) != text) continue;
        if (enabled) *enabled = action->isEnabled();
        QTest::mouseMove(menu, menu->actionGeometry(action).center());
        // The pointer's move comes back from the server later; the keys reach the same item
        // when it does not come (a pointer grabbed elsewhere).
        if (!QTest::qWaitFor([&] { return menu->activeAction() == action; }, 2000))
            menu->setActiveAction(action);
        Host().Settle();
        return true;
    }
    return false;
}

// Ends what HoverMenuItem began. Only the menus attached directly to the bar's titles are hidden
// here.
void CloseMenus(const CWnd& frame) {
    if (QMainWindow* window = MainWindowOf(frame))
        for (QAction* title : window->menuBar()->actions())
            if (QMenu* menu = title->menu(); menu && menu->isVisible()) menu->hide();
    Host().Settle();
}

namespace {

// The widget of the toolbar button that issues the command; null when none shows.
QWidget* ToolbarButton(const CWnd& frame, int command) {
    for (const BarButton& b : BarButtons(frame))
        if (b.command == command && b.action->isVisible()) return b.widget;
    return nullptr;
}

} // namespace

// Stricter than the action being visible: the button must have a size, something to draw, and lie
// inside its window.
bool ToolbarButtonShown(const CWnd& frame, int command) {
    auto* button = qobject_cast<QToolButton*>(ToolbarButton(frame, command));
    if (!button || !button->isVisible() || button->size().isEmpty()) return false;
    if (button->icon().isNull() && button->text().isEmpty()) return false; // blank
    QWidget* window = button->window();
    const QRect inWindow(button->mapTo(window, QPoint(0, 0)), button->size());
    // contains asks for the whole rectangle, so a button cut off by the window's edge does not
    // count as shown.
    return window->rect().contains(inWindow);
}

// Sends the enter event straight to the button, so the real pointer stays put and need not be
// free. LeaveToolbarButton is the other half; without it the button gets no leave event from here.
bool HoverToolbarButton(const CWnd& frame, int command) {
    QWidget* button = ToolbarButton(frame, command);
    if (!button) return false;
    QPointF local = QRectF(button->rect()).center();
    // The event wants the same point three times: in the button, in its window and on the screen.
    QEnterEvent enter(local, button->mapTo(button->window(), local), button->mapToGlobal(local));
    QApplication::sendEvent(button, &enter);
    Host().Settle();
    return true;
}

bool LeaveToolbarButton(const CWnd& frame, int command) {
    QWidget* button = ToolbarButton(frame, command);
    if (!button) return false;
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    Host().Settle();
    return true;
}

std::vector<std::u16string> ShownPanes(const CWnd& frame) {
    std::vector<std::u16string> out;
    // A dock that floats is still a child of the main window, so it is found here like a docked
    // one.
    if (QMainWindow* window = MainWindowOf(frame))
        for (QDockWidget* dock : window->findChildren<QDockWidget*>())
            if (dock->isVisible()) out.push_back(ToU16(dock->windowTitle()));
    return out;
}

// Counts across all tab groups, since each group is an area with its own windows.
int MdiWindowCount(const CWnd& frame) {
    int count = 0;
    for (QMdiArea* area : MdiAreasOf(frame))
        count += static_cast<int>(area->subWindowList().size());
    return count;
}

// Each rectangle is relative to its own area, so those of different groups cannot be compared
// directly. Within a group the order is from the bottom window to the top one.
std::vector<CRect> MdiWindowRects(const CWnd& frame) {
    std::vector<CRect> out;
    for (QMdiArea* area : MdiAreasOf(frame))
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
            out.push_back(ToCRect(sub->geometry()));
    return out;
}

bool ShownAsTabs(const CWnd& frame) {
    const std::vector<QMdiArea*> areas = MdiAreasOf(frame);
    // all_of is true for an empty list, so a frame without areas has to be ruled out first.
    return !areas.empty() && std::all_of(areas.begin(), areas.end(), [](QMdiArea* mdi) {
        if (mdi->viewMode() != QMdiArea::TabbedView) return false;
        // A scroll bar showing means that some window reaches beyond the area, so the windows are
        // not laid out as tabs.
        if (mdi->horizontalScrollBar()->isVisible() || mdi->verticalScrollBar()->isVisible())
            return false;
        // The active window fills the area above the others, which it hides.
        QMdiSubWindow* active = mdi->activeSubWindow();
        const QList<QMdiSubWindow*> stack = mdi->subWindowList(QMdiArea::StackingOrder);
        // An area without an active window passes only if it is empty; windows that are there with
        // none of them in front do not count as tabs.
        if (!active) return stack.isEmpty();
        // Being maximized is not enough: the geometry must be exactly the viewport, and the window
        // must be last in the stacking order, which is the topmost.
        return active->isVisible() && active->isMaximized() &&
               active->geometry() == mdi->viewport()->rect() && stack.last() == active;
    });
}

std::vector<std::u16string> ShownTabTexts(const CWnd& frame) {
    std::vector<std::u16string> out;
    for (const std::vector<std::u16string>& group : ShownTabGroups(frame))
        out.insert(out.end(), group.begin(), group.end());
    return out;
}

// Gives the tab titles of the whole top-level window that cannot be read as they should, on any
// visible tab bar in it. The style is asked where it would put each text, and that room is
// compared with the least that must fit and with the part of the strip in sight.
std::vector<std::u16string> CutTabTitles(const CWnd& window) {
    std::vector<std::u16string> cut;
    QWidget* top = WidgetOf(window);
    if (!top) return cut;
    for (QTabBar* bar : top->window()->findChildren<QTabBar*>()) {
        if (!bar->isVisible()) continue;
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i)) continue;
            // QTabBar's own function for filling this option is protected, so the fields that
            // affect the text's place are set here one by one. A field left out would make the
            // room come out too large or too small.
            QStyleOptionTab option;
            option.initFrom(bar);
            option.rect = bar->tabRect(i);
            option.text = bar->tabText(i);
            option.icon = bar->tabIcon(i);
            option.iconSize = bar->iconSize();
            option.shape = bar->shape();
            option.documentMode = bar->documentMode();
            // A button on the tab, such as a close button, takes its width from the text. Only
            // visible ones do, so a hidden one must not be counted.
            for (auto side : {QTabBar::LeftSide, QTabBar::RightSide})
                if (QWidget* button = bar->tabButton(i, side); button && button->isVisible())
                    (side == QTabBar::LeftSide ? option.leftButtonSize : option.rightButtonSize) =
                        button->size();
            const QRect text = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
            // Only the columns come from the text; the height is the bar's, so that just a cut
            // from the side can count.
            const QRect room(text.left(), 0, text.width(), bar->height()); // its columns
            // Where the strip shows its tabs: not under its scroll buttons, not past its ends.
            QRegion shown(bar->rect());
            bool scrolls = false;
            for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
                if (arrow->isVisible()) {
                    shown -= arrow->geometry();
                    scrolls = true;
                }
            if (!shown.intersects(room)) continue; // scrolled out of sight, not cut
            // True when some of the text's columns fall under an arrow or beyond the strip's ends.
            const bool partly = QRegion(room) - shown != QRegion();
            // A strip that scrolls shows the tabs at its ends in part until scrolled to.
            if (partly && scrolls) continue;
            const QString least = bar->elideMode() == Qt::ElideNone
                                      ? option.text
                                      : QStringLiteral("\u2026"); // elided, at least this is left
            // When titles are elided, a shortened one is accepted as long as the ellipsis fits:
            // one 12 wide in a room of 40 is fine, in a room of 8 it is cut. Without eliding the
            // whole title must fit, so 90 in a room of 80 is cut.
            if (bar->fontMetrics().horizontalAdvance(least) > room.width() || partly)
                cut.push_back(ToU16(option.text));
        }
    }
    return cut;
}

namespace {

// A device that keeps the texts painted on it and nothing else.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : size_(size) {}
    // The interface makes this function const yet wants a pointer that can be written through,
    // which is why engine_ is mutable.
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<std::u16string>& Texts() const { return engine_.texts; }

protected:
    // QPainter and the style ask these values before drawing. They are fixed at 96 dots per inch
    // and a pixel ratio of 1, so the painted layout is in the widget's own units and does not
    // depend on the screen.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Has to agree with the plain ratio of 1 above: it is the same ratio times Qt's scale
            // factor.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    // begin and end must return true, or QPainter refuses to start on the device. The shapes are
    // swallowed; drawTextItem is overridden because the base class would turn the text into paths
    // and the characters would be lost.
    struct Engine : QPaintEngine {
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            // One entry for each text item QPainter hands over, so a text that Qt splits into
            // several runs arrives in several pieces.
            texts.push_back(ToU16(item.text()));
        }
        Type type() const override { return User; }
        std::vector<std::u16string> texts;
    };
    QSize size_;
    mutable Engine engine_;
};

} // namespace

// Renders each strip into a recorder, so a title comes out as it is painted, shortened with an
// ellipsis if need be. ShownTabGroups gives the full texts the tabs hold.
std::vector<std::u16string> PaintedTabTitles(const CWnd& frame) {
    std::vector<std::u16string> out;
    for (QMdiArea* area : MdiAreasOf(frame)) {
        QTabBar* bar = TabGroups::StripOf(area);
        if (!bar || !bar->isVisible()) continue;
        TextRecorder recorder(bar->size());
        bar->render(&recorder);
        out.insert(out.end(), recorder.Texts().begin(), recorder.Texts().end());
    }
    return out;
}

// There is one inner list for each area, even when it has no strip or no visible tab. The index of
// a list is therefore the group number that ShownTabGroup returns and ShownTabGroupRect takes.
std::vector<std::vector<std::u16string>> ShownTabGroups(const CWnd& frame) {
    std::vector<std::vector<std::u16string>> out;
    for (QMdiArea* area : MdiAreasOf(frame)) {
        std::vector<std::u16string>& texts = out.emplace_back();
        QTabBar* bar = TabGroups::StripOf(area);
        for (int i = 0; bar && i < bar->count(); ++i)
            if (bar->isTabVisible(i)) texts.push_back(ToU16(bar->tabText(i)));
    }
    return out;
}

namespace {

QMdiSubWindow* MdiWindowOf(const CWnd& childFrame) {
    return qobject_cast<QMdiSubWindow*>(WidgetOf(childFrame));
}

// The centre of the window's tab in its strip; null when it shows no tab.
QTabBar* TabOf(const CWnd& childFrame, QPoint* centre) {
    QMdiSubWindow* sub = MdiWindowOf(childFrame);
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    QTabBar* bar =
        area && area->viewMode() == QMdiArea::TabbedView ? TabGroups::StripOf(area) : nullptr;
    // Relies on the strip keeping its tabs in the order of the area's subWindowList, so that a
    // window's index is also its tab's. The check below rejects a window not in the list and an
    // index beyond the tabs; centre is then left as it was.
    const int index = bar ? static_cast<int>(area->subWindowList().indexOf(sub)) : -1;
    if (index < 0 || index >= bar->count() || !bar->isTabVisible(index)) return nullptr;
    *centre = bar->tabRect(index).center();
    return bar;
}

} // namespace

// The child frame's direct parent must be the main frame, since the areas are looked up on it. A
// window in none of them gives -1.
int ShownTabGroup(const CWnd& childFrame) {
    QMdiSubWindow* sub = MdiWindowOf(childFrame);
    CWnd* frame = childFrame.GetParent();
    if (!sub || !frame) return -1;
    const std::vector<QMdiArea*> areas = MdiAreasOf(*frame);
    const auto at = std::find(areas.begin(), areas.end(), sub->mdiArea());
    return at == areas.end() ? -1 : static_cast<int>(at - areas.begin());
}

CRect ShownTabGroupRect(const CWnd& frame, int group) {
    const std::vector<QMdiArea*> areas = MdiAreasOf(frame);
    if (group < 0 || group >= static_cast<int>(areas.size())) return {};
    QMdiArea* area = areas[static_cast<std::size_t>(group)];
    return ToCRect(QRect(area->mapToGlobal(QPoint(0, 0)), area->size()));
}

bool ChooseFromTabMenu(const CWnd& childFrame, std::u16string_view item) {
    QPoint centre;
    QTabBar* bar = TabOf(childFrame, &centre);
    if (!bar) return false;
    bool chosen = false;
    // The menu runs its own loop: the choice is made from inside it, as soon as the menu is
    // up (a wait of fixed length would cost every one of the many tab moves a table makes).
    // The poll ends with the menu, so it never reaches a popup of anything else.
    QTimer poll;
    // Keeps the poll from going on for ever when no menu comes: after 5 seconds the lambda runs
    // on, the choice fails and chosen stays false.
    QDeadlineTimer deadline(5000);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!qobject_cast<QMenu*>(QApplication::activePopupWidget()) && !deadline.hasExpired())
            return;
        // Stopped before choosing, so there is just one attempt and no later tick can act on
        // another popup.
        poll.stop();
        chosen = ChooseFromPopupMenu(item);
        // The menu's loop ends only when the menu closes, so a menu without the item has to be
        // closed here or sendEvent below would not return.
        if (!chosen)
            if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    });
    poll.start(0);
    // Everything the lambda uses is set up before this event is sent, because sendEvent does not
    // come back until the menu's loop has ended.
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, bar->mapToGlobal(centre));
    QCoreApplication::sendEvent(bar, &event);
    // Needed when the event opened no menu: the poll would still be running and could act during
    // the settling below.
    poll.stop();
    Host().Settle();
    return chosen;
}

// The target is a screen point and may lie outside the strip, over another group for instance. It
// is converted to the strip's coordinates because the strip, having taken the press, gets all the
// moves too, as it would with the mouse held down.
void DragMdiTab(const CWnd& childFrame, CPoint screen, int steps) {
    QPoint from;
    QTabBar* bar = TabOf(childFrame, &from);
    if (!bar) return;
    const QPoint to = bar->mapFromGlobal(QPoint(screen.x, screen.y));
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    Host().Settle();
    for (int i = 1; i <= steps; ++i) {
        // With the tab at (40, 10) and the target at (240, 10), 4 steps give x = 90, 140, 190 and
        // 240.
        QTest::mouseMove(bar, from + (to - from) * i / steps);
        Host().Settle();
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    Host().Settle();
}

// Activates the window as a user would: by its tab when the area shows tabs, else by its title
// bar. In tabbed mode with no visible tab nothing is clicked.
void ClickMdiTitle(const CWnd& childFrame) {
    QMdiSubWindow* sub = MdiWindowOf(childFrame);
    if (!sub || !sub->mdiArea()) return;
    QPoint centre;
    if (QTabBar* bar = TabOf(childFrame, &centre)) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, centre);
    } else if (sub->mdiArea()->viewMode() != QMdiArea::TabbedView) {
        const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        // Half the title bar's height down and a third of the way along, which keeps away from the
        // window menu at one end and the buttons at the other.
        QTest::mouseClick(sub, Qt::LeftButton, {}, QPoint(sub->width() / 3, title / 2));
    }
    Host().Settle();
}

// True only when the focus widget belongs to this very CWnd; a focus that WindowOf assigns to a
// control inside it does not count.
bool ShownFocused(const CWnd& wnd) {
    Host().Settle();
    return WindowOf(QApplication::focusWidget()) == &wnd;
}

bool WaitUntilActive(const CWnd& wnd, int timeoutMs) {
    // The wait runs the event loop, in which the widget may be deleted. The QPointer then turns
    // null, and the wait ends in a timeout instead of using a dead pointer.
    QPointer<QWidget> w = WidgetOf(wnd);
    if (!w) return false;
    // Not QWindow::isActive, which QTest's wait asks: it counts a window as active while the
    // focus is on any window that stands on the same one, so a dialog that has just opened
    // passes while the dialog closed before it still has the focus, and the keys typed next
    // reach no widget of it. The keyboard is the window's once it is the active window itself.
    const bool active = WaitUntil([&] { return w && w->isActiveWindow(); }, timeoutMs);
    Host().Settle();
    return active;
}

namespace {

// The focus widget, or the active window when nothing in it has the focus; null when the program
// has no active window. It is looked up on each use, because a key may move the focus.
QWidget* KeyboardTarget() {
    Host().Settle();
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return QApplication::activeWindow();
}

} // namespace

void PressKeyWhereFocused(int virtualKey, bool shift, bool control) {
    QWidget* w = KeyboardTarget();
    if (!w) return;
    KeyClick(w, virtualKey, shift, control);
    Host().Settle();
}

void PressAltKeyWhereFocused(int virtualKey) {
    QWidget* w = KeyboardTarget();
    if (!w) return;
    const auto key = static_cast<Qt::Key>(QtKey(virtualKey));
    QString text;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        text = QChar(static_cast<char16_t>(virtualKey + 32));
    if (virtualKey >= '0' && virtualKey <= '9') text = QChar(static_cast<char16_t>(virtualKey));
    QTest::sendKeyEvent(QTest::Press, w, key, text, Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Release, w, key, text, Qt::AltModifier);
    Host().Settle();
}

// Names where the keyboard stands, so that a test can follow the tab order: "tabs" for a tab
// strip, the caption without its ampersand for a button, and nothing for any other widget.
std::u16string KeyboardStop() {
    QWidget* focus = KeyboardTarget();
    if (qobject_cast<QTabBar*>(focus)) return u"tabs";
    if (auto* button = qobject_cast<QAbstractButton*>(focus))
        return ToU16(button->text().remove(QLatin1Char('&')));
    return {};
}

Image ShownPicture(const CWnd& wnd) {
    // What the screen shows once the loop is idle, the program's posted messages handled.
    PumpMessages();
    // Settling can post further events, such as layout requests and repaints, so these are
    // delivered after it and before the picture is taken.
    Host().Settle();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget* w = InputWidget(wnd);
    // No widget gives a picture of one pixel, not an empty one, so that reading its first pixel
    // stays within bounds.
    if (!w) return Image(1, 1);
    // grab makes the widget and its children paint themselves, so another window lying over them
    // does not appear in the picture.
    return FromQImage(w->grab().toImage());
}

// The target is looked up for each character, because one may move the focus and the next must go
// where a keyboard would send it. When no target is left the rest of the text is dropped.
void TypeWhereFocused(std::u16string_view text) {
    for (char16_t c : text) {
        QWidget* w = KeyboardTarget();
        if (!w) return;
        QTest::keyClicks(w, ToQString(std::u16string_view(&c, 1)));
    }
    Host().Settle();
}

std::u16string ModalTitle() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? ToU16(modal->windowTitle()) : std::u16string();
}

// Empty without a modal widget and also when it is not a message box; ModalTitle answers for any
// kind.
std::u16string ModalText() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box ? ToU16(box->text()) : std::u16string();
}

namespace {

// How much narrower the window is than its title needs: with 300 needed and a width of 260 it is
// 40. It is 0 when the title fits or there is no window.
int ShortOfTitle(const QWidget* window) {
    return window ? std::max(0, TitleClientWidth(window) - window->width()) : 0;
}

} // namespace

int ModalTitleShortfall() {
    return ShortOfTitle(QApplication::activeModalWidget());
}

int TitleShortfall(const CWnd& window) {
    QWidget* widget = WidgetOf(window);
    // Measured on the top-level window the widget stands in, since that is the one with a title
    // bar.
    return ShortOfTitle(widget ? widget->window() : nullptr);
}

std::u16string ToolkitDisplayName() {
    // Unset, the display name falls back to the application name, which titles never get.
    QString shown = QGuiApplication::applicationDisplayName();
    // A display name set to the same text as the application name cannot be told from an unset one
    // and gives the empty string too.
    return shown == QCoreApplication::applicationName() ? std::u16string() : ToU16(shown);
}

CWnd* ModalWindow() {
    return WindowOf(QApplication::activeModalWidget());
}

// False when the active modal widget is no message box or the box lacks a button for this answer,
// so a caller can try one answer after another, as UnansweredBoxWatch does.
bool AnswerModal(int answer) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return false;
    QAbstractButton* button = box->button(MessageBoxButton(answer));
    if (!button) return false;
    button->click();
    return true;
}

CRect ModalAnswerScreenRect(int answer) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QAbstractButton* button = box ? box->button(MessageBoxButton(answer)) : nullptr;
    return button ? ToCRect(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())) : CRect();
}

bool AcceptModal() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // The result says that the slot was called, not that the dialog closed: a dialog's own accept
    // may refuse and leave it open.
    return dialog && QMetaObject::invokeMethod(dialog, "accept");
}

bool CancelModal() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    return dialog && QMetaObject::invokeMethod(dialog, "reject");
}

bool AnswerColorDialog(COLORREF color) {
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    if (!dialog) return false;
    // The colour has to be current before accepting, because accepting takes the current colour as
    // the chosen one.
    dialog->setCurrentColor(ToQColor(color));
    return QMetaObject::invokeMethod(dialog, "accept");
}

bool AnswerFontDialog(std::u16string_view family, int points, bool bold) {
    auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    if (!dialog) return false;
    QFont font(ToQString(family));
    font.setPointSize(points);
    font.setBold(bold);
    dialog->setCurrentFont(font);
    return QMetaObject::invokeMethod(dialog, "accept");
}

// Here a disabled item is passed over and the search goes on, whereas ChooseMenuItem stops at it.
bool ChooseFromPopupMenu(std::u16string_view text) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    for (QAction* action : menu->actions())
        if (action->text() == ToQString(text) && action->isEnabled()) {
            // The item is chosen with the Return key, as a user does it, so the menu closes and a
            // loop waiting in it gets the action. Triggering the action alone would leave the menu
            // open.
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        }
    return false;
}

namespace {

// Chooses the file as a user typing its path would. selectFile alone leaves the name box as it
// is once the box has the focus, and the dialog would then accept nothing and stay open.
void ChooseFile(QFileDialog& dialog, const std::filesystem::path& file) {
    const QString path = QString::fromStdString(file.string());
    dialog.selectFile(path);
    // This is the name box of Qt's own file dialog, found by its object name. A dialog without
    // such a child is left with what selectFile did.
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    // QFileDialog keeps accept protected, so it is invoked by name. The dialog still checks the
    // path and may stay open.
    QMetaObject::invokeMethod(&dialog, "accept");
}

} // namespace

// True means that a file dialog was there to answer, not that it took the file.
bool AnswerFileDialog(const std::filesystem::path& file) {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return false;
    ChooseFile(*dialog, file);
    return true;
}

struct FileDialogAnswer::Impl {
    std::filesystem::path file;
    bool open = true;
    int timeoutMs = 0;
    QDeadlineTimer deadline;
    // The modal widget at the time the answer is made. Ours skips it, so a dialog that was already
    // open is not mistaken for the awaited one. If it is destroyed the pointer turns null, and a
    // new dialog at the same address is still recognised.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    // Remembered so that later ticks can see whether the dialog closed on the answer or is still
    // showing.
    QPointer<QFileDialog> answeredDialog;
    // Part of Impl, so destroying the answer stops the ticks that use it.
    QTimer poll;
    bool answered = false;
    // Can be set along with answered: the file was entered but the dialog was still open at the
    // deadline.
    bool timedOut = false;

    // The dialog this answer is for, when it shows.
    QFileDialog* Ours() const {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == before || !dialog->isVisible()) return nullptr;
        // Tells opening from saving, so an answer meant for one kind is not given to the other.
        bool isOpen = dialog->acceptMode() == QFileDialog::AcceptOpen;
        return isOpen == open ? dialog : nullptr;
    }

    // Runs from every loop, the dialog's own included.
    void Look() {
        // Once the answered dialog has gone there is nothing more to do. While it still shows, the
        // code goes on to the deadline, which cancels a dialog that refused the file.
        if (answered && !(answeredDialog && answeredDialog->isVisible())) return;
        if (!answered) {
            if (QFileDialog* dialog = Ours()) {
                answered = true;
                answeredDialog = dialog;
                ChooseFile(*dialog, file);
                return;
            }
        }
        if (!deadline.hasExpired()) return;
        // Nothing showed, or the dialog refused the answer: nothing may be left waiting.
        timedOut = true;
        // Without this the program would stay in the dialog's loop and the test would never get
        // control back. It cancels the active modal dialog, whichever that is.
        CancelModal();
    }
};

// Must be made before the call that opens the dialog, because that call returns only when the
// dialog has closed. The deadline runs from here, not from Wait.
FileDialogAnswer::FileDialogAnswer(std::filesystem::path file, bool open, int timeoutMs)
    : impl_(std::make_unique<Impl>()) {
    impl_->file = std::move(file);
    impl_->open = open;
    impl_->timeoutMs = timeoutMs;
    impl_->deadline.setRemainingTime(timeoutMs);
    // The lambda holds the Impl, whose address stays the same for as long as the answer owns it.
    // The timer is a member of that Impl and goes with it, so no tick comes after the pointer is
    // dead.
    QObject::connect(&impl_->poll, &QTimer::timeout, [impl = impl_.get()] { impl->Look(); });
    impl_->poll.start(10);
}

// Defined here because destroying the unique_ptr needs the complete Impl.
FileDialogAnswer::~FileDialogAnswer() = default;

bool FileDialogAnswer::Wait() {
    // The answer's own deadline comes first; this one only guards against a loop that never
    // comes back here.
    WaitUntil([this] { return impl_->answered || impl_->timedOut; }, impl_->timeoutMs + 60000);
    impl_->poll.stop();
    // A dialog that was answered but still open at the deadline has both flags set and counts as a
    // failure.
    return impl_->answered && !impl_->timedOut;
}

// Answers a message box that one and the same box has kept open for the whole patience. seen and
// since belong together: the box being timed and the time since it was first noticed.
struct UnansweredBoxWatch::Impl {
    int patienceMs = 0;
    Met met;
    QPointer<QMessageBox> seen;
    QElapsedTimer since;
    QTimer poll;

    void Look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            seen = nullptr;
            return;
        }
        // Each new box starts its own time, so several short-lived boxes in a row never add up to
        // one that was left waiting.
        if (box != seen) {
            seen = box;
            since.start();
            return;
        }
        if (since.elapsed() < patienceMs) return;
        // Forgotten before it is answered, so a box that stays open all the same is timed afresh
        // and tried again.
        seen = nullptr;
        // Reported before the answer, while the box with its title and text still exists. The
        // answers are then tried in order, cancel, no and ok, and stop at the first one the box
        // has a button for.
        met(ToU16(box->windowTitle()), ToU16(box->text()));
        // The least the box can be told, so that whatever asked goes on as little as it can.
        if (!(AnswerModal(IDCANCEL) || AnswerModal(IDNO) || AnswerModal(IDOK))) box->reject();
    }
};

UnansweredBoxWatch::UnansweredBoxWatch(int patienceMs, Met met) : impl_(std::make_unique<Impl>()) {
    impl_->patienceMs = patienceMs;
    impl_->met = std::move(met);
    QObject::connect(&impl_->poll, &QTimer::timeout, [impl = impl_.get()] { impl->Look(); });
    impl_->poll.start(100);
}

UnansweredBoxWatch::~UnansweredBoxWatch() = default;

std::vector<std::string> ClipboardTypes() {
    std::vector<std::string> out;
    if (const QMimeData* mime = QGuiApplication::clipboard()->mimeData())
        for (const QString& type : mime->formats())
            out.push_back(type.toStdString());
    return out;
}

// A type the clipboard does not have gives no bytes, just like one that is empty; ClipboardTypes
// tells the two apart.
std::vector<std::uint8_t> ClipboardBytes(const std::string& type) {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime) return {};
    QByteArray data = mime->data(QString::fromStdString(type));
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

void SetClipboard(const std::optional<ClipboardOffer>& offer, bool selection) {
    const auto mode = selection ? QClipboard::Selection : QClipboard::Clipboard;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!offer) {
        clipboard->clear(mode);
    } else {
        // Not deleted here, because setMimeData hands it over to the clipboard.
        auto* mime = new QMimeData;
        for (const auto& [type, bytes] : *offer) {
            const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
            // A picture is decoded and offered as image data, so programs that ask Qt for an image
            // find one. The other types go in as the bytes they are.
            if (type == "image/png")
                mime->setImageData(QImage::fromData(data, "PNG"));
            else
                mime->setData(QString::fromStdString(type), data);
        }
        clipboard->setMimeData(mime, mode);
    }
    Host().Settle();
}

bool ChooseFromContextMenu(const CWnd& wnd, std::u16string_view text) {
    QWidget* w = MouseWidget(wnd);
    if (!w) return false;
    const QPoint at(2, 2);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &event);
    // Qt's boxes pop their menu up and go on.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return false;
    QAction* chosen = nullptr;
    // Qt's standard menus put the shortcut after a tab in the action's text, so only the part
    // before it is compared: "&Copy" finds "&Copy\tCtrl+C". Of several enabled matches the last
    // one is taken.
    for (QAction* action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == ToQString(text) &&
            action->isEnabled())
            chosen = action;
    // Closing the menu may mark it for deletion, which happens only when the loop runs again. The
    // action is therefore triggered before Settle, while it still exists.
    menu->close();
    if (chosen) chosen->trigger();
    Host().Settle();
    return chosen != nullptr;
}

// X11 has such a selection and Windows does not, so a test that pastes with the middle button
// should ask here first.
bool HasPrimarySelection() {
    return QGuiApplication::clipboard()->supportsSelection();
}

void MiddleClickAt(const CWnd& wnd, CPoint client) {
    QWidget* w = MouseWidget(wnd);
    if (!w) return;
    QTest::mouseClick(w, Qt::MiddleButton, {}, QPoint(client.x, client.y));
    Host().Settle();
}

int PreviewPageCount() {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    auto* pages = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
    // -1 means that no preview is open, which is different from a preview with 0 pages.
    return pages ? pages->pageCount() : -1;
}

// Renders one page of the open preview, counted from 1, at the resolution asked for. It gives an
// empty picture without a preview or printer and for a page that does not exist.
Image PreviewPagePicture(int page, int dotsPerInch) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    auto* pages = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
    auto* view = pages ? pages->findChild<QGraphicsView*>() : nullptr;
    QGraphicsScene* scene = view ? view->scene() : nullptr;
    QPrinter* printer = ProgramPrinter();
    if (!scene || !printer) return {};
    // The preview lays its pages out as items of a scene, in rows: one item a page, its paper
    // at its origin, in the printer's pixels, with a shadow around it.
    std::vector<QGraphicsItem*> items;
    for (QGraphicsItem* item : scene->items())
        if (!item->parentItem()) items.push_back(item);
    // The scene lists its items in stacking order. Sorting by y and then x puts them in reading
    // order, row by row and left to right, which is the order of the pages.
    std::sort(items.begin(), items.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
        return std::pair(a->scenePos().y(), a->scenePos().x()) <
               std::pair(b->scenePos().y(), b->scenePos().x());
    });
    if (page < 1 || page > static_cast<int>(items.size())) return {};
    QGraphicsItem* item = items[static_cast<std::size_t>(page - 1)];
    const QRectF bounds = item->boundingRect();
    // The bounds start at minus the shadow's width and reach as far beyond the paper, so the
    // negative corner is added twice. Bounds from (-25, -25) of size 850 by 1150 give a paper of
    // 800 by 1100.
    const QSizeF paper = bounds.size() + 2 * QSizeF(bounds.left(), bounds.top());
    // The paper is measured in the printer's pixels: at 1200 dots per inch, a picture at 100 has
    // the scale 1/12, and a paper 9600 wide becomes 800.
    const double scale = double(dotsPerInch) / printer->resolution();
    QImage picture((paper * scale).toSize(), QImage::Format_RGB32);
    // A new QImage has undefined contents, and the scene does not have to paint every pixel.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // The paper lies at the item's origin, so its rectangle is mapped to where that item stands in
    // the scene.
    scene->render(&painter, QRectF(picture.rect()), item->mapRectToScene(QRectF({0, 0}, paper)));
    // Ends the painting before the picture is read, as the painter is still in scope on the next
    // line.
    painter.end();
    return FromQImage(picture);
}

namespace {

// Unlike WidgetOf, this does not settle first, so GrabsMouse reads the state as it is at the
// moment of asking.
QWidget* SurfaceWidgetOf(const CWnd& wnd) {
    QtPeer* peer = PeerOf(wnd);
    return peer ? peer->Surface() : nullptr;
}

} // namespace

bool ShowsCursor(const CWnd& wnd, CursorShape shape) {
    QWidget* shows = SurfaceWidgetOf(wnd);
    if (!shows) shows = MouseWidget(wnd);
    // A widget without a cursor of its own reports its parent's, which is also what the user sees
    // over it.
    return shows && shows->cursor().shape() == QtCursorOf(shape);
}

// Both results are optional and stay as they were when no image shows. The picture is also left
// alone when the image's window is not a label.
bool DragImageShown(CRect* screenRect, Image* picture) {
    QWidget* image = Host().DragImageWindow();
    if (!image || !image->isVisible()) return false;
    if (screenRect) *screenRect = ToCRect(image->geometry());
    auto* label = qobject_cast<QLabel*>(image);
    if (picture && label) {
        const QImage shown = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        *picture = Image(shown.width(), shown.height());
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y);
                // Pixels go row by row, so (x, y) is at y * width + x. Only full transparency
                // becomes the marker; any other pixel loses its alpha and keeps its colour,
                // 0xFF336699 becoming 0x336699.
                picture->pixels[std::size_t(y) * shown.width() + x] =
                    qAlpha(p) == 0 ? CImageList::kTransparent : (p & 0xFFFFFFu);
            }
    }
    return true;
}

bool ShowsWaitCursor() {
    // The override cursor holds for the whole program and is null when none is set. Only the one
    // on top of Qt's stack is seen.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

bool GrabsMouse(const CWnd& wnd) {
    QWidget* surface = SurfaceWidgetOf(wnd);
    return surface && QWidget::mouseGrabber() == surface;
}

// The condition is tested before the deadline, so one that already holds returns true without
// running any events, even with a timeout of 0. It is called again on every round and should be
// cheap and free of side effects. The timeout is no hard limit: a nested loop started by an event
// must end before it is looked at.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    // Wakes the wait now and then, so the deadline is noticed when nothing else happens.
    QTimer tick;
    tick.start(10);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // Sleeps until an event or the tick arrives. Then the program's own messages are handled
        // and the host is settled, so the condition is tested with the consequences of the event
        // in place.
        loop.processEvents(QEventLoop::WaitForMoreEvents);
        PumpMessages();
        Host().Settle();
    }
    return true;
}

Image LoadPicture(const std::filesystem::path& file) {
    return FromQImage(QImage(QString::fromStdString(file.string())));
}

COLORREF ShownPixel(const CWnd& wnd, CPoint client) {
    QtPeer* peer = PeerOf(wnd);
    QWidget* w = peer ? peer->InputOrigin() : nullptr;
    // Cannot be confused with a colour: RGB leaves the top byte 0, so even white is 0x00FFFFFF.
    if (!w) return 0xFFFFFFFF;
    Host().Settle();
    QImage image = w->grab(QRect(client.x, client.y, 1, 1)).toImage();
    if (image.isNull()) return 0xFFFFFFFF;
    // On a screen with a higher pixel ratio the one-unit grab is several pixels large, and this
    // takes its top left one.
    QRgb p = image.pixel(0, 0);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

std::u16string DrawnFamily(const LOGFONT& lf) {
    // QFontInfo tells the family really used after Qt's substitution, which can differ from the
    // one the LOGFONT names.
    return ToU16(QFontInfo(FontFor(lf).font).family());
}

std::u16string InterfaceFamily() {
    return ToU16(QFontInfo(InterfaceFont()).family());
}

} // namespace platform::qt::testing
