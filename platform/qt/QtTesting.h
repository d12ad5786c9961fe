// Tests of the Qt backend acting as the user on the Qt side: reading what a window's widget
// shows and typing, clicking and choosing in it, without naming Qt.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Cursors.h"
#include "platform/core/GdiObjects.h"
#include "platform/core/WinTypes.h"

class CWnd;

namespace platform::qt::testing {

// What the window's widget shows: a control's text (a top-level window's title), whether a
// check box or radio button is checked, a help browser's page text, a list's or combo box's items
// and chosen row.
std::u16string ShownText(const CWnd& wnd);
bool ShownChecked(const CWnd& wnd);
std::vector<std::u16string> ShownItems(const CWnd& wnd);
int ShownRow(const CWnd& wnd);
bool ShownVisible(const CWnd& wnd);
bool ShownMinimized(const CWnd& wnd);
bool ShownMaximized(const CWnd& wnd);
bool ShownEnabled(const CWnd& wnd);
// The widget's rectangle in the coordinates of the top-level window it is in, and on the screen.
CRect ShownRect(const CWnd& wnd);
CRect ShownScreenRect(const CWnd& wnd);

// The user's acts on the window's widget, delivered as Qt input events.
void Type(const CWnd& wnd, std::u16string_view text);
void PressKey(const CWnd& wnd, int virtualKey, bool shift = false, bool control = false);
void Click(const CWnd& wnd);
void ClickAt(const CWnd& wnd, CPoint client, bool right = false);
// A click as the screen delivers it: to the top-level window, which hands it to the widget under
// the point (and moves the focus first).
void ClickOnScreen(const CWnd& wnd, CPoint client);
// Presses the left button at from, moves in steps to to with the button held, releases there.
void DragAt(const CWnd& wnd, CPoint from, CPoint to, int steps = 4);
void ChooseRow(const CWnd& wnd, int row);
// The row of a tree's first item with the text as it shows, scrolled into view, in the
// coordinates the mouse functions below take; empty when there is none.
CRect ShownItemRect(const CWnd& tree, std::u16string_view text);
// Where a list box's row is on the screen, scrolled into view; empty for a row it does not have.
CRect ShownRowScreenRect(const CWnd& list, int row);
// The left button pressed, the mouse moved with it held, and let go, at points of the widget
// the window takes the mouse on (a scrolling control's visible area); the points may lie
// outside it, as the mouse goes on to whatever holds the button.
void PressMouse(const CWnd& wnd, CPoint at);
void MoveMouse(const CWnd& wnd, CPoint to);
void ReleaseMouse(const CWnd& wnd, CPoint at);
// A point in the coordinates the mouse functions take, where Qt shows it on the screen, and the
// size of the area those coordinates count in.
CPoint ShownScreenPoint(const CWnd& wnd, CPoint at);
CSize ShownMouseArea(const CWnd& wnd);
// In a property sheet: a click on its tab, or on its button with the text ("OK", "Next >" ...).
void ChooseTab(const CWnd& sheet, int index);
bool PressButton(const CWnd& window, std::u16string_view text);

// A scrolling view's bars: where they stand (-1 for a bar that is not shown), and the user's
// click on a bar's arrow (towards the end when forward).
CPoint ShownScrollPosition(const CWnd& view);
void StepScrollBar(const CWnd& view, bool vertical, bool forward = true);

// Hovers over the control and gives the tooltip that shows (empty when none does).
std::u16string ToolTipOf(const CWnd& control);

// The keyboard as the user has it: whether Qt's keyboard focus is in the window's widget, and
// keys and text that go wherever that focus is (to the active window when no widget has it;
// nowhere when no window is active), as a keyboard's do.
bool ShownFocused(const CWnd& wnd);
// Waits, at most timeoutMs, until the top-level window the window is in is the active one. On a
// real display the window manager activates a window it has just shown in its own time (up to
// a second on a loaded machine), and only then does the keyboard reach it.
bool WaitUntilActive(const CWnd& wnd, int timeoutMs);
void PressKeyWhereFocused(int virtualKey, bool shift = false, bool control = false);
// Alt held with the key where the keyboard is, as a hand types it: Alt+F carries the text "f".
void PressAltKeyWhereFocused(int virtualKey);
// Where the keyboard is among the stops Qt alone shows (a property sheet's tab strip and
// buttons): u"tabs" on a tab strip, a button's text (ampersands left out) on a button, empty
// elsewhere.
std::u16string KeyboardStop();
// The control as it shows now, drawn alone.
Image ShownPicture(const CWnd& wnd);
void TypeWhereFocused(std::u16string_view text);

// A frame's bars as they show: the menu bar's titles, the commands of the visible toolbar
// buttons, the status bar's texts, the titles of the shown docking panes, and its MDI windows.
std::vector<std::u16string> MenuTitles(const CWnd& frame);
// The position of the menu bar's popup with that title; -1 when there is none.
int MenuIndex(const CWnd& frame, std::u16string_view title);
std::vector<std::u16string> MenuItems(const CWnd& frame, int popup);
// Chooses the item with the text in a popup of the menu bar, as a click on it does; false when
// there is no such item or it is greyed.
bool ChooseMenuItem(const CWnd& frame, int popup, std::u16string_view text);
std::vector<int> ToolbarCommands(const CWnd& frame);
std::vector<std::u16string> StatusTexts(const CWnd& frame);
// Opens a popup of the menu bar and moves the mouse onto its item with the text, as a user
// reading the items does; the popup stays open. enabled, when given, tells whether the item
// is. False when there is no such item.
bool HoverMenuItem(const CWnd& frame, int popup, std::u16string_view text, bool* enabled = nullptr);
// Closes the menu bar's popups.
void CloseMenus(const CWnd& frame);
// The mouse onto the toolbar button of the command, and off it again; false when the toolbar
// shows no such button.
bool HoverToolbarButton(const CWnd& frame, int command);
// Whether the toolbar button of the command shows inside the main window, with a picture or
// a text, and not behind an extension menu.
bool ToolbarButtonShown(const CWnd& frame, int command);
bool LeaveToolbarButton(const CWnd& frame, int command);
// The rows (columns, on a bar at a side) of the frame's toolbars that show no button: bands
// across a bar's inside, as deep as its buttons, where none stands.
int EmptyToolbarRows(const CWnd& frame);
// The main window's work area, where its groups of tabs and windows stand, on the screen.
CRect ShownWorkArea(const CWnd& frame);
std::vector<std::u16string> ShownPanes(const CWnd& frame);
int MdiWindowCount(const CWnd& frame);
// The MDI windows' rectangles in the MDI area, in stacking order.
std::vector<CRect> MdiWindowRects(const CWnd& frame);
// Whether the MDI area shows its windows as tabs: tabbed, the active window filling the area
// above the others, and nothing beside it to scroll to.
bool ShownAsTabs(const CWnd& frame);
// The texts of the MDI area's tabs that show, in their order, group after group.
std::vector<std::u16string> ShownTabTexts(const CWnd& frame);
// A click on an MDI window's tab, or on its title bar when it stands as a window of its own.
void ClickMdiTitle(const CWnd& childFrame);
// The titles of the window's tabs, in any of its tab strips, that show cut: too wide for their
// tab and not elided with "…", or under a strip's end that does not scroll. A strip that
// scrolls shows the tabs at its ends in part: those are not cut.
std::vector<std::u16string> CutTabTitles(const CWnd& window);
// The texts the MDI area's strips paint in their tabs that show, read from the painting itself
// (what Qt and the strips' style make of the titles together), group after group.
std::vector<std::u16string> PaintedTabTitles(const CWnd& frame);
// The groups of tabs: each group's tab texts, the groups in their order on the screen (left to
// right, or top to bottom); the group an MDI window is in (-1 for none); a group's rectangle on
// the screen.
std::vector<std::vector<std::u16string>> ShownTabGroups(const CWnd& frame);
int ShownTabGroup(const CWnd& childFrame);
CRect ShownTabGroupRect(const CWnd& frame, int group);
// Chooses the item with the text in the context menu of the window's tab, as a right click on
// the tab and a click on the item do; false when the tab or the item is not there or greyed.
bool ChooseFromTabMenu(const CWnd& childFrame, std::u16string_view item);
// Drags the window's tab with the left button to the point on the screen and lets it go there.
void DragMdiTab(const CWnd& childFrame, CPoint screen, int steps = 6);

// The modal window on top (a message box or a common dialog): its title and text, and a click
// on its button for the answer (IDOK, IDYES ...); false when there is none or no such button.
std::u16string ModalTitle();
std::u16string ModalText();
// How many pixels the modal window on top, or the window, is narrower than its title needs
// (DialogFit's TitleClientWidth); 0 when its title has room.
int ModalTitleShortfall();
int TitleShortfall(const CWnd& window);
// The name the toolkit would add to every window title on X (empty unless one was set).
std::u16string ToolkitDisplayName();
bool AnswerModal(int answer);
// Where the button for the answer of the message box on top is on the screen, to click it as a
// hand does; empty when there is none.
CRect ModalAnswerScreenRect(int answer);
// The program's window that is the modal window on top; null when none is or it is not one of
// the program's windows (a message box, a common dialog).
CWnd* ModalWindow();
// Accepts or cancels the modal dialog on top as its OK or Cancel button would.
bool AcceptModal();
bool CancelModal();
// Chooses in the common dialog that is open and accepts it; false when none is open.
bool AnswerFileDialog(const std::filesystem::path& file);
bool AnswerColorDialog(COLORREF color);
bool AnswerFontDialog(std::u16string_view family, int points, bool bold = false);
// Answers the file dialog a command opens: armed before the command, it chooses the file in the
// first Open dialog (or Save As dialog, when open is false) that shows after it was armed, and
// in no other. A dialog that was already showing, or one of the other kind, is left alone.
class FileDialogAnswer {
public:
    FileDialogAnswer(std::filesystem::path file, bool open, int timeoutMs = 10000);
    ~FileDialogAnswer();
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

    // Handles events until the dialog has been answered and the command that opened it has
    // gone on. False when none showed in time: whatever modal window is showing then is
    // cancelled, so that nothing is left waiting.
    bool Wait();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Answers a message box that has stayed on top for the patience, after telling met its title
// and text: a test that meets a box it does not expect then fails with what the box says,
// instead of waiting inside the box's loop until the test's time-out. A box answered sooner,
// as a test that expects it answers it, is left alone. It watches from every loop, the boxes'
// own included, for as long as it lives.
class UnansweredBoxWatch {
public:
    using Met = std::function<void(const std::u16string& title, const std::u16string& text)>;
    UnansweredBoxWatch(int patienceMs, Met met);
    ~UnansweredBoxWatch();
    UnansweredBoxWatch(const UnansweredBoxWatch&) = delete;
    UnansweredBoxWatch& operator=(const UnansweredBoxWatch&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Chooses the item with the text in the context menu that is open.
bool ChooseFromPopupMenu(std::u16string_view text);

// The system clipboard as another program sees it: its types, and the bytes of one.
std::vector<std::string> ClipboardTypes();
std::vector<std::uint8_t> ClipboardBytes(const std::string& type);
// The system clipboard (with selection, X's primary selection, which a middle click pastes) as
// other programs may leave it: held by nobody (no offer), or offering these MIME types with
// their bytes, "image/png" bytes as a picture; an empty offer is a clipboard held with nothing
// in it.
using ClipboardOffer = std::vector<std::pair<std::string, std::string>>;
void SetClipboard(const std::optional<ClipboardOffer>& offer, bool selection = false);
// Opens the context menu of the window's widget (a box's own menu: Undo, Cut, Copy, Paste ...)
// as the menu key does, and chooses the item with the text; false, and the menu closed, when
// it has no such item or the item is greyed.
bool ChooseFromContextMenu(const CWnd& wnd, std::u16string_view text);
// Whether the display has a primary selection (X has, offscreen has not).
bool HasPrimarySelection();
// The middle button clicked at the point.
void MiddleClickAt(const CWnd& wnd, CPoint client);

// The pages the print preview on top shows; -1 when no preview is open. A page as the preview
// shows it, the whole paper at the resolution given (an empty image when there is no such page).
int PreviewPageCount();
Image PreviewPagePicture(int page, int dotsPerInch);

// Whether the window's surface (a control: the control) shows the cursor, whether the wait cursor shows over the whole
// program, and whether the window's surface grabs the mouse.
bool ShowsCursor(const CWnd& wnd, CursorShape shape);
bool ShowsWaitCursor();
bool GrabsMouse(const CWnd& wnd);
// Whether a drag image shows, where on the screen, and its pixels (those that let what lies
// beneath show through are CImageList::kTransparent).
bool DragImageShown(CRect* screenRect = nullptr, Image* picture = nullptr);

// Handles events until done says so or the time is up; whether it did.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// A picture file as the program would read it (an empty image when it cannot be read).
Image LoadPicture(const std::filesystem::path& file);

// The colour of a pixel as the window shows it on screen.
COLORREF ShownPixel(const CWnd& wnd, CPoint client);

// The family Qt really draws a font in, after its own matching, and that of the interface font
// of dialogs and bars: another family than the one asked for means the face is not installed.
std::u16string DrawnFamily(const LOGFONT& lf);
std::u16string InterfaceFamily();

} // namespace platform::qt::testing
