// The services a backend supplies: the event loop, the on-screen windows and their devices, the
// user's answers to questions and dialogs, the clock and the clipboard; with headless defaults.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DrawDevice.h"
#include "platform/core/GdiObjects.h"
#include "platform/core/WinConst.h"
#include "platform/core/WinTypes.h"

class CDialog;
class CMenu;
class CPropertySheet;
class CWnd;

namespace platform {

class Clipboard;
class Clock;
enum class CursorShape : int;

// The loop that runs the program. The core calls it when work is waiting so that the loop
// comes back and calls PumpMessages.
class EventLoop {
public:
    virtual ~EventLoop() = default;
    virtual void WakeUp() = 0;                // posted messages or paints are waiting
    virtual void WakeAt(std::int64_t ms) = 0; // the next timer is due at this clock time
    virtual void Quit(int exitCode) = 0;
    // Runs until Quit; CWinApp::Run hands the program to it.
    virtual int Run() = 0;
    // Runs the loop for ms milliseconds from inside a handler, as a modal loop does, and
    // comes back; earlier when the program quits. The default is the headless wait (WaitFor).
    virtual void RunFor(std::int64_t ms);
};

// What about a window changed, for a backend that mirrors windows on screen.
enum class WindowChange : int {
    Text,
    Style,
    Enabled,
    Visible,
    Geometry,
    Content,
    Selection,
    Focus,
    Font
};

class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual void Created(CWnd& wnd) {}
    virtual void Destroyed(CWnd& wnd) {}
    virtual void Changed(CWnd& wnd, WindowChange what) {}
    virtual void Invalidated(CWnd& wnd) {}
    // Input a window's handler passed to the default handling (Default, DefWindowProc): the
    // backend lets its native control have it; the headless host edits texts itself.
    virtual void DefaultInput(CWnd& wnd, const MSG& msg) {}
    // Moves the keyboard among the stops a window shows besides its child windows (a property
    // sheet's tab strip and buttons): into the first of them (the last when back) when entering,
    // else on from the one that has it. False when there is none to go to (it went past the end,
    // or the window shows none): the window moves the keyboard on itself.
    virtual bool StepOwnFocus(CWnd& wnd, bool back, bool entering) { return false; }
    // The device a client-area device context draws on (GetDC, paints).
    virtual std::shared_ptr<DrawDevice> WindowDevice(CWnd& wnd) = 0;
    // A memory device like ref (the screen when null) for memory device contexts.
    virtual std::shared_ptr<DrawDevice> MemoryDevice(DrawDevice* ref) = 0;
    // The screen's capabilities.
    virtual DeviceCaps ScreenCaps() const = 0;
    // The cursor the program set (SetCursor) for the window under the mouse, null when the
    // mouse has reached no window yet; the wait cursor, while on, shows over every window.
    virtual void CursorChanged(CWnd* window, CursorShape shape) {}
    virtual void WaitCursorChanged(bool on) {}
    // The window that captured the mouse (SetCapture), null when it was released.
    virtual void CaptureChanged(CWnd* window) {}
    // The drag image (CImageList) shows with its top left corner at the screen point; null
    // when none shows. Pixels equal to CImageList::kTransparent show what lies beneath.
    virtual void DragImageChanged(const Image* image, CPoint topLeft) {}
    // What the screen shows in the rectangle (screen coordinates, not empty): the program's
    // windows as drawn, black where none is.
    virtual Image CaptureScreen(const CRect& area) = 0;
};

struct MessageBoxRequest {
    CWnd* owner = nullptr;
    std::u16string text;
    std::u16string caption;
    unsigned type = 0; // MB_ buttons, icon and default button
};

// The answers the buttons of a message box of the type give, in the order the box shows them
// (the order its default-button flag counts in).
std::vector<int> MessageBoxButtons(unsigned type);
// The position among those buttons of the one its default-button flag names (the first when
// the flag names a button the box does not have).
std::size_t DefaultMessageBoxButton(unsigned type);

// The file dialog's question; the answer goes into path, filterIndex and readOnly.
struct FileDialogRequest {
    CWnd* owner = nullptr;
    bool open = true;
    std::u16string title;
    // Pairs of description and pattern, each ended by '|', the whole ended by another '|':
    // "Corvane Files (*.qzn)|*.qzn|All Files (*.*)|*.*||".
    std::u16string filter;
    int filterIndex = 1; // 1-based
    std::u16string defaultExt;
    std::u16string initialDir;
    std::u16string path; // the proposed name on the way in, the chosen path on the way out
    unsigned flags = 0;  // OFN_
    bool readOnly = false;
};

struct FontDialogRequest {
    CWnd* owner = nullptr;
    LOGFONT font;       // in and out
    COLORREF color = 0; // in and out, with CF_EFFECTS
    int pointSize = 0;  // out: tenths of a point
    unsigned flags = 0; // CF_
};

struct ColorDialogRequest {
    CWnd* owner = nullptr;
    COLORREF color = 0; // in and out
    unsigned flags = 0; // CC_
    std::array<COLORREF, 16> customColors{};
};

struct PageSetupRequest {
    CWnd* owner = nullptr;
    CRect margins; // left, top, right, bottom in the unit the flags name
    CSize paperSize;
    std::u16string printer; // in: the current printer; out: the chosen one
    unsigned flags = 0;     // PSD_
};

// The print dialog's question and the user's answer.
struct PrintDialogRequest {
    CWnd* owner = nullptr;
    unsigned flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION; // PD_
    int minPage = 1;
    int maxPage = 0xFFFF;
    int fromPage = 1; // the range chosen with PD_PAGENUMS
    int toPage = 0xFFFF;
    int copies = 1;
    std::u16string printer;    // in: the printer proposed (empty: the default); out: the chosen
    std::u16string outputFile; // out: a PDF file to print into instead of the printer
};

// Answers everything that waits for the user. The backend shows real dialogs; tests install a
// ScriptedResponder.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual int MessageBox(const MessageBoxRequest& request) = 0; // IDOK, IDYES, ...
    virtual bool FileDialog(FileDialogRequest& request) = 0;      // false: cancelled
    virtual bool FontDialog(FontDialogRequest& request) = 0;
    virtual bool ColorDialog(ColorDialogRequest& request) = 0;
    virtual bool PageSetupDialog(PageSetupRequest& request) = 0;
    virtual bool PrintDialog(PrintDialogRequest& request) = 0;
    // Runs a modal dialog or property sheet whose window and controls exist and whose
    // initialisation has run, until EndDialog has been called on it.
    virtual void RunModal(CDialog& dialog) = 0;
    virtual void RunModal(CPropertySheet& sheet) = 0;
    // Shows a context menu; the chosen command id, or 0 when the menu was dismissed.
    virtual int TrackPopupMenu(CMenu& menu, unsigned flags, CPoint screen, CWnd* owner) = 0;
};

// Writes pictures to files. Formats are named "BMP", "PNG", "JPEG" and "GIF"; the headless
// writer knows BMP only. A file is replaced only once the new one is complete.
class ImageWriter {
public:
    virtual ~ImageWriter() = default;
    // False when the format is unknown, the image is empty or the file cannot be written.
    virtual bool Write(const Image& image, const std::filesystem::path& file,
                       std::u16string_view format) = 0;
};

// A printer opened for one document: the device its pages draw on (whose capabilities are the
// printer's page), and the steps of a printing device context. Each step says whether it
// worked; Error gives the reason of the last failure, for the message the user sees.
class Printer {
public:
    virtual ~Printer() = default;
    virtual std::shared_ptr<DrawDevice> Device() = 0;
    virtual bool StartDoc(std::u16string_view title) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDoc() = 0;
    // Drops what was printed of the document (a file being written is not left behind).
    virtual void AbortDoc() = 0;
    virtual std::u16string Error() const = 0;
};

// Printers and the print preview.
class PrinterHost {
public:
    virtual ~PrinterHost() = default;
    // The printer (or file) the print dialog's answer names; null when it cannot be opened,
    // with the reason in error.
    virtual std::shared_ptr<Printer> Open(const PrintDialogRequest& settings,
                                          std::u16string& error) = 0;
    // Shows the pages render draws on a printer like the one settings name until the user
    // closes the preview. render may run more than once (after a change of page setup, or for
    // a preview that prints); preview tells whether it draws for the preview or on paper.
    virtual void Preview(const PrintDialogRequest& settings, CWnd* owner,
                         const std::function<void(Printer& printer, bool preview)>& render) = 0;
};

// The services in force. Any pointer left null keeps the headless default.
struct Services {
    EventLoop* loop = nullptr;
    WindowHost* windows = nullptr;
    DialogHost* dialogs = nullptr;
    Clock* clock = nullptr;
    Clipboard* clipboard = nullptr;
    ImageWriter* images = nullptr;
    PrinterHost* printers = nullptr;
};

// The current services: what was installed, or the headless defaults (no event loop, headless
// windows, a system clock, a clipboard in memory, printers that record what they print, and
// dialogs that nobody is there to answer, which end the program with a message).
EventLoop* Loop();
WindowHost& Windows();
DialogHost& Dialogs();
Clock& CurrentClock();
Clipboard& CurrentClipboard();
ImageWriter& Images();
PrinterHost& Printers();

// Installs services for its lifetime and puts the previous ones back afterwards.
class ServiceScope {
public:
    explicit ServiceScope(const Services& services);
    ~ServiceScope();
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

private:
    Services previous_;
};

} // namespace platform
