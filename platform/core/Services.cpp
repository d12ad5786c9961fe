/*
 * Holds the set of services the rest of the program reaches through accessor functions. Each
 * accessor looks in the one Installed() record on every call and, except for Loop(), falls back to
 * a built-in default when nothing is installed. ServiceScope overlays entries on that record and
 * puts the former record back when it ends, so scopes must nest. The message-box helpers turn type
 * flags into button lists and positions.
 */
#include "platform/core/Services.h"

#include <cstdio>
#include <cstdlib>

#include "base/text.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Clock.h"
#include "platform/core/HeadlessWindows.h"
#include "platform/core/ImageFiles.h"
#include "platform/core/RecordingPrinter.h"
#include "platform/core/WinConst.h"

namespace platform {

// The list is never empty: a type that matches no case, plain OK included, gives a single OK
// button. DefaultMessageBoxButton relies on the order, since it returns a position in this list.
std::vector<int> MessageBoxButtons(unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

std::size_t DefaultMessageBoxButton(unsigned type) {
    // The default button is a zero-based number in bits 8 to 11. MB_YESNO | MB_DEFBUTTON2 gives 1,
    // the No button; MB_DEFBUTTON3 on a box with only OK gives 2, which is out of range and
    // becomes 0.
    std::size_t position = (type >> 8) & 0xF;
    return position < MessageBoxButtons(type).size() ? position : 0;
}

namespace {

// Nobody is there to answer: a program without a backend (or a test without a responder)
// that asks the user something has a fault, so it stops with the question it asked.
class UnattendedDialogs : public DialogHost {
public:
    int MessageBox(const MessageBoxRequest& r) override {
        Fail("message box \"" + base::toUtf8(r.text) + "\"");
    }
    bool FileDialog(FileDialogRequest&) override { Fail("file dialog"); }
    bool FontDialog(FontDialogRequest&) override { Fail("font dialog"); }
    bool ColorDialog(ColorDialogRequest&) override { Fail("colour dialog"); }
    bool PageSetupDialog(PageSetupRequest&) override { Fail("page-setup dialog"); }
    bool PrintDialog(PrintDialogRequest&) override { Fail("print dialog"); }
    void RunModal(CDialog&) override { Fail("modal dialog"); }
    void RunModal(CPropertySheet&) override { Fail("property sheet"); }
    int TrackPopupMenu(CMenu&, unsigned, CPoint, CWnd*) override { Fail("context menu"); }

private:
    // Being noreturn lets the overrides above that have a result type end without a return
    // statement.
    [[noreturn]] static void Fail(const std::string& what) {
        std::fprintf(stderr, "platform: %s with nobody to answer it\n", what.c_str());
        std::abort();
    }
};

Services& Installed() {
    static Services services;
    return services;
}

} // namespace

// The one accessor that can return null, so callers must allow for having no loop.
EventLoop* Loop() {
    return Installed().loop;
}

WindowHost& Windows() {
    static HeadlessWindows headless;
    return Installed().windows ? *Installed().windows : headless;
}

DialogHost& Dialogs() {
    static UnattendedDialogs unattended;
    return Installed().dialogs ? *Installed().dialogs : unattended;
}

Clock& CurrentClock() {
    static SystemClock system;
    return Installed().clock ? *Installed().clock : system;
}

// The fallback lives as long as the program, so its contents carry over between scopes that
// install no clipboard.
Clipboard& CurrentClipboard() {
    static MemoryClipboard memory;
    return Installed().clipboard ? *Installed().clipboard : memory;
}

ImageWriter& Images() {
    static BmpImageWriter bmp;
    return Installed().images ? *Installed().images : bmp;
}

PrinterHost& Printers() {
    static RecordingPrinters recording;
    return Installed().printers ? *Installed().printers : recording;
}

// The record is saved before any entry changes. A null field keeps the outer service, so an inner
// scope that sets only dialogs still uses the outer clock. Installed objects must outlive the
// scope, because the accessors dereference the stored pointers.
ServiceScope::ServiceScope(const Services& services) : previous_(Installed()) {
    Services& current = Installed();
    if (services.loop) current.loop = services.loop;
    if (services.windows) current.windows = services.windows;
    if (services.dialogs) current.dialogs = services.dialogs;
    if (services.clock) current.clock = services.clock;
    if (services.clipboard) current.clipboard = services.clipboard;
    if (services.images) current.images = services.images;
    if (services.printers) current.printers = services.printers;
}

ServiceScope::~ServiceScope() {
    // Restores the whole record, so ending scopes out of order would bring back entries of a scope
    // already gone.
    Installed() = previous_;
}

} // namespace platform
