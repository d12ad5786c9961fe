// The real program under a bounded run of random input: menu and toolbar commands, clicks,
// double clicks, drags and keys in its windows, pastes into its boxes in every way a user
// pastes (Ctrl+V, Shift+Insert, a box's context menu, a middle click) from a clipboard other
// programs leave in any state (empty, text, ten megabytes, a NUL, bytes that are no UTF-8, only
// a picture, only HTML, only X's primary selection), over copies of every example analysis,
// from a fixed seed. Every modal window that opens is used a little and then answered or
// cancelled, popup menus are chosen from or closed, and file dialogs only ever name files in
// the test's own folder, which is also the working folder. Nothing may crash, trip a sanitizer
// or stop answering.
//
// A program that stops answering is a hang, and so is one that waits in its loop while keys and
// clicks change nothing for 30 s: the run then writes which window is active and how the window
// manager stacks the program's windows, tries Escape, Tab and the active window's Cancel, and
// counts a hang only when none of them changes anything. A moment of over 2 s in which the
// program waits for input with none of its windows active, where every key goes nowhere until
// the user clicks, ends the run as a fault of its own ("no active window"), written with the
// windows that opened and closed last, the window the window manager names active, the window
// with X's input focus and the stacking; the run clicks nothing to get out of it.
//
// QZN_RANDOM_INPUT_SECONDS sets how long it runs (short by default), QZN_RANDOM_INPUT_SEED the
// seed, and QZN_RANDOM_INPUT_TRACE=1 writes every act to standard error as it happens
// (tools/soak runs it for hours that way). QZN_RANDOM_INPUT_PROVOKE=S leaves the program, S
// seconds in, as a stacking fault once left it (a dialog that takes no input over the box it
// waits for), to show that such a state ends the run as a hang; with
// QZN_RANDOM_INPUT_PROVOKE_ESCAPE=1 that dialog closes on Escape, a state the run gets out of.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QLabel>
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
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <xcb/xcb.h>

#include "app/group/DeviceSetupDlgs.h"
#include "app/group/GroupSetupDlgs.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/ClipboardStates.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/text.h"
#include "platform/core/CEdit.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/MessageQueue.h"
#include "platform/qt/Peers.h"
#include "platform/qt/XStacking.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;
using Clock = std::chrono::steady_clock;
using platform::qt::ToQString;
using platform::qt::ToU16;
using platform::qt::BoundWindow;
using platform::qt::WindowOf;

int EnvNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// The last acts of the run, for the report when it fails or stops answering; read from the
// watchdog's thread too.
class Trail {
public:
    explicit Trail(bool echo) : echo_(echo) {}
    void Add(const std::string& act) {
        std::lock_guard lock(mutex_);
        acts_.push_back(std::to_string(++count_) + ": " + act);
        if (acts_.size() > 40) acts_.pop_front();
        if (echo_) std::fprintf(stderr, "random input %s\n", acts_.back().c_str());
        const std::string text = "random input: the last acts:\n" + TextLocked();
        renderedSize_ = std::min(text.size(), sizeof rendered_);
        std::copy_n(text.data(), renderedSize_, rendered_);
    }
    std::string Text() const {
        std::lock_guard lock(mutex_);
        return TextLocked();
    }
    // One system call on text written out before: the process may be going down on a
    // broken stack, where little else still works.
    void WriteNow(int fd) const { syscall(SYS_write, fd, rendered_, renderedSize_); }
    long Count() const {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    std::string TextLocked() const {
        std::string out;
        for (const std::string& act : acts_)
            out += "  " + act + "\n";
        return out;
    }

    mutable std::mutex mutex_;
    std::deque<std::string> acts_;
    char rendered_[16384] = {};
    std::size_t renderedSize_ = 0;
    long count_ = 0;
    bool echo_;
};

// A sanitizer's report, or a crash, ends the run with the last acts as well: they say how to
// get there again. Written without allocating or locking, as the process is going down.
const Trail* dyingTrail = nullptr;

void TellLastActs() {
    if (dyingTrail) dyingTrail->WriteNow(STDERR_FILENO);
}

void OnCrash(int signal) {
    TellLastActs();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The handler runs on a stack of its own, so that it runs after a stack overflow too.
void CatchCrashes(bool on) {
    static char stack[1 << 16];
    if (on) {
        stack_t alternate{};
        alternate.ss_sp = stack;
        alternate.ss_size = sizeof stack;
        sigaltstack(&alternate, nullptr);
    }
    struct sigaction action {};
    action.sa_handler = on ? OnCrash : SIG_DFL;
    action.sa_flags = SA_ONSTACK;
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        sigaction(signal, &action, nullptr);
}

} // namespace

// Called by the sanitizers' runtime, when there is one, before it ends the process.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// Ends the process with the trail when the program's loop stops coming round: a hang fails the
// run at once instead of holding it until the test's time-out.
class Watchdog {
public:
    Watchdog(const Trail& trail, std::chrono::seconds limit)
        : trail_(trail), limit_(limit), beat_(Clock::now()), thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Beat() {
        std::lock_guard lock(mutex_);
        beat_ = Clock::now();
    }

private:
    void Watch() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            wake_.wait_for(lock, std::chrono::seconds(1));
            if (stop_ || Clock::now() - beat_ < limit_) continue;
            std::fprintf(stderr, "random input: the program stopped answering for %lld s; last acts:\n%s",
                         static_cast<long long>(limit_.count()), trail_.Text().c_str());
            std::fflush(stderr);
            std::abort();
        }
    }

    const Trail& trail_;
    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    Clock::time_point beat_;
    bool stop_ = false;
    std::thread thread_;
};

// The state a stacking fault left the program in, made by the test itself: a dialog that takes
// no input and does not close, standing as its transient over the message box the program
// waits for. Nothing a user does reaches the box.
class DeafDialog : public QDialog {
public:
    // hearsEscape: the dialog closes on Escape, and on nothing else.
    DeafDialog(QWidget* box, bool hearsEscape) : QDialog(box), hearsEscape_(hearsEscape) {
        setWindowTitle(QStringLiteral("Assessment Question Results"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Consensus:"), this));
        layout->addWidget(new QPushButton(QStringLiteral("OK"), this));
        layout->addWidget(new QPushButton(QStringLiteral("Cancel"), this));
        setWindowModality(Qt::ApplicationModal);
    }
    void done(int) override {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent* event) override {
        event->accept();
        if (hearsEscape_ && event->key() == Qt::Key_Escape) QDialog::done(Rejected);
    }

private:
    bool hearsEscape_;
};

// A widget for the record: its title and its class.
std::string Described(const QWidget* w) {
    if (!w) return "none";
    return "\"" + Utf8(w->windowTitle()) + "\" (" + w->metaObject()->className() + ")";
}

// The active window, the modal window on top, and the stacking order of the program's windows
// as the window manager has it (none offscreen).
std::string Whereabouts() {
    std::string out = "random input: active window: " + Described(QApplication::activeWindow()) +
                      "; modal window on top: " + Described(QApplication::activeModalWidget()) +
                      "\nrandom input: stacking, bottom to top:";
    if (!UnderWindowManager()) return out + " no window manager\n";
    std::map<std::uint32_t, const QWidget*> ours;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId()) ours[static_cast<std::uint32_t>(w->internalWinId())] = w;
    const char* between = " ";
    for (std::uint32_t window : StackingOrder()) {
        auto it = ours.find(window);
        out += between;
        if (it != ours.end())
            out += Described(it->second);
        else
            out += OwnerOf(window) == XOwner::WindowManager ? "the window manager's"
                                                            : "another program's";
        between = " | ";
    }
    return out + "\n";
}

// ---- a program that waits with none of its windows active ----

// Whether the window is one the window manager manages and activates: not a menu, a tooltip or
// another window that bypasses it.
bool ManagedKind(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip &&
           !(w->windowFlags() & Qt::X11BypassWindowManagerHint);
}

std::string Hex(std::uint32_t window) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", window);
    return text;
}

// Watches, from the program's loop, whether one of its windows is active: X's input focus, where
// keys go, is in one of them, and the window manager names one of them active (or none). A
// moment of over two seconds of waiting for input without, in which every key goes nowhere
// until the user clicks, is a fault. The normal moments are spared: a window of the program
// coming or going (the next one takes its time to be activated, far less than the limit), one
// the window manager is still mapping, the program's menus and popups (they take the focus, if
// at all, as windows of the program), and the window manager's own dialogs. The acts of the run
// cannot minimise the program (no command does, and keys go to its widgets, never to the window
// manager). Time the program was busy does not count: the window manager's answer waits for
// the program's loop.
class ActiveWindowWatch {
public:
    ActiveWindowWatch() : onX_(UnderWindowManager()) {}

    // Looks at the program; the record of the moment once it has lasted over the limit (and
    // nothing after that), the stacking last.
    std::optional<std::string> Look() {
        const auto now = Clock::now();
        const auto gap = now - lastLook_;
        lastLook_ = now;
        const bool came = NoteWindows(now);
        ++looks_;
        if (!onX_ || fired_ || gap >= kBusyGap) return std::nullopt;
        ++waiting_;
        if (ProgramActive()) {
            lost_ = {};
            return std::nullopt;
        }
        // A window of the program that came or went, or one being mapped, has the window
        // manager activate the next one: that moment does not count, nor does it end the
        // count, as windows that come and go none of which is activated are the fault too.
        if (came || BeingMapped(now)) return std::nullopt;
        lost_ += gap;
        longest_ = std::max(longest_, lost_);
        if (lost_ <= std::chrono::seconds(kLimitSeconds)) return std::nullopt;
        fired_ = true;
        return Record();
    }

    // The longest moment without an active window so far, for the figures.
    double LongestSeconds() const { return std::chrono::duration<double>(longest_).count(); }
    // How often it looked, and how often the program was waiting for input then.
    long Looks() const { return looks_; }
    long LooksWhileWaiting() const { return waiting_; }

private:
    struct Shown {
        std::uint32_t window = 0;
        std::string described;
        Clock::time_point opened{};
    };
    struct Change {
        Clock::time_point at{};
        bool opened = false;
        Shown shown;
    };

    // Notes the program's managed windows that came and went since the last look; whether any
    // did.
    bool NoteWindows(Clock::time_point now) {
        std::map<const QWidget*, Shown> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && ManagedKind(w) && w->internalWinId())
                shown[w] = {static_cast<std::uint32_t>(w->internalWinId()), Described(w), now};
        bool came = false;
        for (auto& [w, was] : shown_) {
            auto it = shown.find(w);
            if (it != shown.end() && it->second.window == was.window) {
                it->second.opened = was.opened;
                continue;
            }
            Note(now, false, was);
            came = true;
        }
        for (const auto& [w, is] : shown)
            if (auto it = shown_.find(w); it == shown_.end() || it->second.window != is.window) {
                Note(now, true, is);
                came = true;
            }
        shown_ = std::move(shown);
        return came;
    }

    void Note(Clock::time_point at, bool opened, const Shown& shown) {
        history_.push_back({at, opened, shown});
        if (history_.size() > 12) history_.pop_front();
    }

    // Keys reach a shown window of the program, and the window manager names none but one of
    // the program's shown windows active; or the window manager's own dialog is active.
    static bool ProgramActive() {
        const std::uint32_t active = ManagerActiveWindow();
        const XOwner activeOwner = OwnerOf(active);
        if (activeOwner == XOwner::WindowManager && Managed(active) && Viewable(active))
            return true;
        const std::uint32_t focus = InputFocusWindow();
        const bool keysReach = OwnerOf(focus) == XOwner::Program && Viewable(focus);
        return keysReach && (!active || (activeOwner == XOwner::Program && Viewable(active)));
    }

    // Whether a window of the program shows that the window manager has not mapped yet: it
    // activates the window once it has. A window it never maps is another fault.
    bool BeingMapped(Clock::time_point now) const {
        for (const auto& [w, shown] : shown_)
            if (now - shown.opened < std::chrono::seconds(10) && !Viewable(shown.window))
                return true;
        return false;
    }

    double Seconds(Clock::time_point at) const {
        return std::chrono::duration<double>(at - start_).count();
    }

    // An X window as the record names it: its id, title, owner, and whether it shows; for the
    // program's own, the widget it is or was.
    std::string DescribedX(std::uint32_t window) const {
        if (window == 0) return "none";
        if (window == 1) return "the window under the pointer (PointerRoot)";
        if (window == RootWindow()) return "the root window " + Hex(window);
        std::string out = Hex(window) + " \"" + XWindowTitle(window) + "\", ";
        switch (OwnerOf(window)) {
        case XOwner::Program:
            out += "the program's";
            break;
        case XOwner::WindowManager:
            out += "the window manager's";
            break;
        default:
            out += "another program's";
        }
        for (auto it = history_.rbegin(); it != history_.rend(); ++it)
            if (it->shown.window == window) {
                out += " " + it->shown.described + (it->opened ? ", opened at " : ", closed at ") +
                       Fixed(Seconds(it->at)) + " s";
                break;
            }
        out += Managed(window) ? ", managed" : ", not managed";
        return out + (Viewable(window) ? ", shown" : ", not shown");
    }

    static std::string Fixed(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", value);
        return text;
    }

    std::string ClosedLast() const {
        auto closed = std::find_if(history_.rbegin(), history_.rend(),
                                   [](const Change& c) { return !c.opened; });
        if (closed == history_.rend()) return "none";
        return closed->shown.described + " " + Hex(closed->shown.window) + " at " +
               Fixed(Seconds(closed->at)) + " s";
    }

    std::string Record() const {
        std::string out = "random input: no active window for " +
                          Fixed(std::chrono::duration<double>(lost_).count()) +
                          " s while the program waited for input, at " +
                          Fixed(Seconds(Clock::now())) + " s\n";
        out += "random input: the window that closed last: " + ClosedLast() + "\n";
        out += "random input: the window manager's active window: " +
               DescribedX(ManagerActiveWindow()) + "\n";
        out += "random input: X input focus: " + DescribedX(InputFocusWindow()) + "\n";
        out += "random input: windows opened and closed, the last last:\n";
        for (const Change& c : history_)
            out += "random input:   " + Fixed(Seconds(c.at)) + " s " +
                   (c.opened ? "opened " : "closed ") + c.shown.described + " " +
                   Hex(c.shown.window) + "\n";
        return out + Whereabouts();
    }

    // How long a moment without an active window may last.
    static constexpr int kLimitSeconds = 2;
    // A gap between looks this long is time the program was busy, not waiting.
    static constexpr auto kBusyGap = std::chrono::milliseconds(250);
    const bool onX_;
    const Clock::time_point start_ = Clock::now();
    Clock::time_point lastLook_ = start_;
    Clock::duration lost_{};
    Clock::duration longest_{};
    long looks_ = 0;
    long waiting_ = 0;
    bool fired_ = false;
    std::map<const QWidget*, Shown> shown_;
    std::deque<Change> history_;
};

class RandomInput : public ProgramTest {
protected:
    RandomInput() : ProgramTest("qzn60-random-qt") { answersEveryBox = true; }

    void SetUp() override {
        dyingTrail = &trail_;
        // Under the sanitizers their own handlers report crashes, with the stack.
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(TellLastActs);
        else
            CatchCrashes(true);
        previous_ = fs::current_path();
        fs::current_path(folder);
        for (const auto& entry : fs::directory_iterator(QZN_EXAMPLES_DIR))
            if (entry.path().extension() == ".qzn")
                fs::copy_file(entry.path(), folder / entry.path().filename());
    }
    void TearDown() override {
        fs::current_path(previous_);
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(nullptr);
        else
            CatchCrashes(false);
        dyingTrail = nullptr;
    }

    // Answers what is on top, from every loop, the modal windows' own included.
    void Tick() {
        if (stopped_) return;
        platform::qt::RunLater(
            [this, alive = std::weak_ptr<int>(alive_)] {
                if (alive.lock()) Tick();
            },
            40);
        watchdog_->Beat();
        if (Clock::now() - actStarted_ > std::chrono::seconds(kActLimitSeconds) && acting_)
            Stuck("the act did not come back");
        WatchStillness();
        if (activeWatch_ && noActiveRecord_.empty())
            if (std::optional<std::string> record = activeWatch_->Look()) NoActiveWindow(*record);
        if (provokeAt_ && Clock::now() >= *provokeAt_ && !QApplication::activeModalWidget()) {
            provokeAt_.reset();
            Provoke();
        }
        if (QWidget* popup = QApplication::activePopupWidget()) {
            UsePopup(popup);
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        Seen& seen = seen_[modal];
        if (!seen.window) {
            // A window met for the first time (or another one at a gone one's address).
            // It gets a tick to settle; then a few acts, then an answer.
            seen = Seen{modal};
            seen.first = Clock::now();
            seen.actsLeft = static_cast<int>(rng_() % 6);
            return;
        }
        const auto age = Clock::now() - seen.first;
        if (age > std::chrono::seconds(kActLimitSeconds)) Stuck("a modal window does not close");
        if (seen.actsLeft > 0 && age < std::chrono::seconds(20)) {
            --seen.actsLeft;
            ActIn(modal);
        } else {
            Answer(modal, seen.answers++);
        }
    }

    // Runs acts until the time is up; then answers whatever is still open.
    void Run(std::chrono::seconds duration) {
        const auto end = Clock::now() + duration;
        if (const int provoke = EnvNumber("QZN_RANDOM_INPUT_PROVOKE", 0); provoke > 0)
            provokeAt_ = Clock::now() + std::chrono::seconds(provoke);
        activeWatch_.emplace();
        Tick();
        while (Clock::now() < end && noActiveRecord_.empty()) {
            watchdog_->Beat();
            actStarted_ = Clock::now();
            acting_ = true;
            Step();
            acting_ = false;
            Settle();
            for (auto it = seen_.begin(); it != seen_.end();)
                it = it->second.window ? std::next(it) : seen_.erase(it);
        }
        // What is still queued runs while the answers go on; then nothing is left to open.
        bool closed = true;
        for (int round = 0; round < 3; ++round) {
            Settle();
            closed = WaitUntil([] {
                return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
            }, 30000);
        }
        platform::DiscardPendingMessages();
        stopped_ = true;
        EXPECT_TRUE(closed) << "a window still open at the end: " << base::toUtf8(ModalTitle());
    }

    QMainWindow* Main() {
        return qobject_cast<QMainWindow*>(platform::qt::PeerOf(frame())->Widget());
    }

    // One act of the user in the main window. While a modal window blocks it, the user's
    // clicks and keys there go nowhere, menus and toolbar buttons included.
    void Step() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            trail_.Add("an act in the main window, which " + Described(modal) + " blocks");
            // A user's act takes its time: the run waits as long, its windows answering meanwhile.
            WaitUntil([] { return false; }, 100);
            return;
        }
        switch (rng_() % 21) {
        case 0: case 1: case 2: case 3: case 4: case 5: return MenuCommand();
        case 6: case 7: return ToolbarCommand();
        case 8: case 9: case 10: case 11: case 12: return Mouse();
        case 13: case 14: case 15: case 16: return Keys();
        case 17: return SwitchWindow();
        case 18: return CloseWindow();
        case 19:
            return SomeClipboard();
        default: return OpenAnalysis();
        }
    }

    // Another program leaves the clipboard, or the primary selection, in some state.
    void SomeClipboard() {
        const ClipboardState& state = clipboardStates_[rng_() % clipboardStates_.size()];
        trail_.Add(std::string("clipboard: ") + state.name);
        SetClipboardState(state);
    }

    // A box used as a user uses one: typed into, or pasted into, cut or copied from in one of
    // the ways a user does.
    void UseBox(const CWnd& box) {
        static constexpr const char16_t* kMenuItems[] = {
            u"&Undo", u"&Redo", u"Cu&t", u"&Copy", u"&Paste", u"Delete", u"Select All"};
        const std::string what = std::string(" in ") + typeid(box).name();
        switch (rng_() % 6) {
        case 0:
            trail_.Add("type" + what);
            return Type(box, SomeText());
        case 1:
            trail_.Add("Ctrl+V" + what);
            return PressKey(box, 'V', false, true);
        case 2:
            trail_.Add("Shift+Insert" + what);
            return PressKey(box, VK_INSERT, true);
        case 3:
            trail_.Add("middle click" + what);
            return MiddleClickAt(box, SomePoint(box));
        default: {
            const char16_t* item = kMenuItems[rng_() % std::size(kMenuItems)];
            trail_.Add("context menu " + base::toUtf8(item) + what);
            ChooseFromContextMenu(box, item);
        }
        }
    }

    // The enabled commands of the menu bar's popups and their submenus, as opening them shows.
    void Commands(QMenu* menu, std::vector<QAction*>& out, int depth = 0) {
        Q_EMIT menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isEnabled() || !action->isVisible()) continue;
            if (action->menu()) {
                if (depth < 3) Commands(action->menu(), out, depth + 1);
                continue;
            }
            if (Leaves(action->text())) continue;
            out.push_back(action);
        }
    }
    // The command that ends the program.
    static bool Leaves(const QString& text) { return text.startsWith(QStringLiteral("E&xit")); }

    void MenuCommand() {
        QMainWindow* main = Main();
        if (!main) return;
        std::vector<QAction*> commands;
        for (QAction* title : main->menuBar()->actions())
            if (title->menu() && title->isEnabled()) Commands(title->menu(), commands);
        if (commands.empty()) return;
        QAction* chosen = commands[rng_() % commands.size()];
        trail_.Add("menu " + Utf8(chosen->text()));
        chosen->trigger();
    }

    void ToolbarCommand() {
        std::vector<int> ids = ToolbarCommands(frame());
        ids.erase(std::remove(ids.begin(), ids.end(), ID_APP_EXIT), ids.end());
        if (ids.empty()) return;
        int id = ids[rng_() % ids.size()];
        trail_.Add("toolbar command " + std::to_string(id));
        frame().PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }

    // The MDI windows of every group of tabs.
    QList<QMdiSubWindow*> MdiWindows() {
        QList<QMdiSubWindow*> windows;
        if (QMainWindow* main = Main())
            for (QMdiArea* area : main->findChildren<QMdiArea*>())
                windows += area->subWindowList();
        return windows;
    }

    // A window of the program in the active MDI window, in whichever group it stands: the
    // view or one of its panes.
    CWnd* SomeWindowInActiveChild() {
        CMDIChildWnd* child = frame().MDIGetActive();
        platform::qt::QtPeer* peer = child ? platform::qt::PeerOf(*child) : nullptr;
        auto* sub = peer ? qobject_cast<QMdiSubWindow*>(peer->Widget()) : nullptr;
        if (!sub) return nullptr;
        std::vector<CWnd*> windows;
        for (QWidget* w : sub->findChildren<QWidget*>())
            if (CWnd* wnd = Control(w); wnd && w->isVisible() && w->width() > 4 && w->height() > 4)
                windows.push_back(wnd);
        return windows.empty() ? nullptr : windows[rng_() % windows.size()];
    }

    CPoint SomePoint(const CWnd& wnd) {
        CSize area = ShownMouseArea(wnd);
        return CPoint(static_cast<int>(rng_() % static_cast<unsigned>(std::max(1, area.cx))),
                      static_cast<int>(rng_() % static_cast<unsigned>(std::max(1, area.cy))));
    }

    void Mouse() {
        CWnd* wnd = SomeWindowInActiveChild();
        if (!wnd) return;
        HWND h = wnd->GetSafeHwnd();
        CPoint at = SomePoint(*wnd);
        const std::string where = " at " + std::to_string(at.x) + "," + std::to_string(at.y) +
                                  " in " + typeid(*wnd).name();
        if (dynamic_cast<CEdit*>(wnd) && rng_() % 2) return UseBox(*wnd);
        switch (rng_() % 7) {
        case 0: case 1:
            trail_.Add("click" + where);
            return ClickAt(*wnd, at);
        case 6:
            trail_.Add("middle click" + where);
            return MiddleClickAt(*wnd, at);
        case 2:
            trail_.Add("right click" + where);
            return ClickAt(*wnd, at, true);
        case 3: {
            trail_.Add("double click" + where);
            ClickAt(*wnd, at);
            if (CWnd* still = CWnd::FromHandle(h))
                still->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
            return;
        }
        default: {
            CPoint to = SomePoint(*wnd);
            trail_.Add("drag" + where + " to " + std::to_string(to.x) + "," + std::to_string(to.y));
            return DragAt(*wnd, at, to, 3);
        }
        }
    }

    void Keys() {
        QWidget* focus = QApplication::focusWidget();
        CWnd* wnd = focus ? WindowOf(focus) : nullptr;
        if (!wnd) wnd = SomeWindowInActiveChild();
        if (!wnd) return;
        trail_.Add(std::string("keys in ") + typeid(*wnd).name());
        PressSomeKeys(*wnd);
    }

    void PressSomeKeys(const CWnd& wnd) {
        // Keys the backend maps to Qt's (the test library stops at any other).
        static constexpr int kKeys[] = {VK_LEFT,   VK_RIGHT,  VK_UP,     VK_DOWN, VK_TAB,
                                        VK_RETURN, VK_ESCAPE, VK_DELETE, VK_BACK, VK_HOME,
                                        VK_END,    VK_PRIOR,  VK_NEXT,   VK_SPACE, VK_INSERT,
                                        VK_F2};
        HWND h = wnd.GetSafeHwnd();
        switch (rng_() % 4) {
        case 0:
            Type(wnd, SomeText());
            return;
        case 1: {
            // The editing keys: undo, cut, copy, paste, select all, and paste on Shift+Insert.
            static constexpr char kLetters[] = {'Z', 'X', 'C', 'V', 'A'};
            const int pick = static_cast<int>(rng_() % (std::size(kLetters) + 1));
            if (pick == static_cast<int>(std::size(kLetters)))
                return PressKey(wnd, VK_INSERT, true);
            return PressKey(wnd, kLetters[pick], false, true);
        }
        default:
            for (int n = 1 + static_cast<int>(rng_() % 4); n > 0 && CWnd::FromHandle(h); --n)
                PressKey(wnd, kKeys[rng_() % std::size(kKeys)], rng_() % 5 == 0);
        }
    }

    // Short texts of letters, digits, signs and blanks: never a path out of the working folder.
    std::u16string SomeText() {
        static constexpr char16_t kChars[] = u"abcXYZ 0123456789.-,%e";
        std::u16string text;
        for (int n = 1 + static_cast<int>(rng_() % 8); n > 0; --n)
            text.push_back(kChars[rng_() % (std::size(kChars) - 1)]);
        return text;
    }

    void SwitchWindow() {
        const QList<QMdiSubWindow*> list = MdiWindows();
        if (list.isEmpty()) return;
        QMdiSubWindow* sub = list[static_cast<int>(rng_() % list.size())];
        trail_.Add("activate " + Utf8(sub->windowTitle()));
        sub->mdiArea()->setActiveSubWindow(sub);
    }

    void CloseWindow() {
        CMDIChildWnd* child = frame().MDIGetActive();
        if (!child) return;
        trail_.Add("close " + base::toUtf8(child->GetWindowText()));
        child->PostMessage(WM_CLOSE, 0, 0);
    }

    void OpenAnalysis() {
        std::vector<fs::path> analyses = FilesInFolder(".qzn");
        if (analyses.empty()) return;
        // File > Open; the Open dialog is answered with a file of the folder (not always this one).
        int file = PopupOf(u"&File");
        trail_.Add("open an analysis");
        if (file >= 0) ChooseMenuItem(frame(), file, u"&Open...\tCtrl+O");
    }

    std::vector<fs::path> FilesInFolder(const std::string& extension = {}) {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() &&
                (extension.empty() || entry.path().extension() == extension))
                out.push_back(entry.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    // A popup menu: one of its commands, or closed.
    void UsePopup(QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        if (!menu) {
            trail_.Add("close popup");
            popup->close();
            return;
        }
        std::vector<QAction*> commands;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isEnabled() && !action->menu() &&
                !Leaves(action->text()))
                commands.push_back(action);
        if (commands.empty() || rng_() % 4 == 0) {
            trail_.Add("close popup menu");
            menu->close();
            return;
        }
        QAction* chosen = commands[rng_() % commands.size()];
        trail_.Add("popup menu " + Utf8(chosen->text()));
        if (!ChooseFromPopupMenu(ToU16(chosen->text()))) menu->close();
    }

    // An act inside a modal window of the program: a button, a text, a row or a tab.
    void ActIn(QWidget* modal) {
        CWnd* window = WindowOf(modal);
        if (!window || Keep(window)) return;
        std::vector<QWidget*> parts;
        for (QWidget* w : modal->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && Control(w) != window && Actable(w))
                parts.push_back(w);
        if (parts.empty()) return;
        QWidget* part = parts[rng_() % parts.size()];
        if (auto* tabs = qobject_cast<QTabBar*>(part)) {
            trail_.Add("tab in " + Utf8(modal->windowTitle()));
            tabs->setCurrentIndex(static_cast<int>(rng_() % std::max(1, tabs->count())));
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(part); button && !Control(button)) {
            // The sheet's own buttons (Back, Next, Apply ...) are no windows of the program.
            trail_.Add("sheet button " + Utf8(button->text()) + " in " + Utf8(modal->windowTitle()));
            button->click();
            return;
        }
        CWnd* control = Control(part);
        if (!control) return;
        trail_.Add(std::string("use ") + typeid(*control).name() + " \"" +
                   base::toUtf8(control->GetWindowText()) + "\" in " + Utf8(modal->windowTitle()));
        if (qobject_cast<QLineEdit*>(part) || qobject_cast<QPlainTextEdit*>(part)) {
            UseBox(*control);
        } else if (auto* list = qobject_cast<QListWidget*>(part)) {
            ChooseRow(*control, static_cast<int>(rng_() % std::max(1, list->count())));
        } else if (auto* combo = qobject_cast<QComboBox*>(part)) {
            ChooseRow(*control, static_cast<int>(rng_() % std::max(1, combo->count())));
        } else if (qobject_cast<QTreeWidget*>(part)) {
            ChooseRow(*control, static_cast<int>(rng_() % 6));
        } else if (qobject_cast<QAbstractButton*>(part)) {
            Click(*control);
        } else {
            rng_() % 2 ? ClickAt(*control, SomePoint(*control)) : PressSomeKeys(*control);
        }
    }

    // The program's window a widget shows itself (not one it is part of); null for others.
    static CWnd* Control(const QWidget* w) {
        HWND h = BoundWindow(w);
        return h ? CWnd::FromHandle(h) : nullptr;
    }
    // A tab, a button of a property sheet, or one of the program's controls.
    static bool Actable(QWidget* w) {
        return qobject_cast<QTabBar*>(w) || qobject_cast<QAbstractButton*>(w) || Control(w);
    }

    // Dialogs that choose group-input devices (serial ports, shared folders) are only ever
    // cancelled: the run touches no device and no folder but its own.
    static bool Keep(CWnd* window) {
        return dynamic_cast<SelGrpMethodDlg*>(window) || dynamic_cast<AssignGrpDlg*>(window) ||
               dynamic_cast<NetworkDlg*>(window) || dynamic_cast<FleetwoodDlg*>(window) ||
               dynamic_cast<ReplyPSDlg*>(window);
    }

    // Answers the modal window; a later try of the same window (it did not close) takes
    // stronger means.
    void Answer(QWidget* modal, int tries) {
        const std::string title = Utf8(modal->windowTitle());
        if (auto* files = qobject_cast<QFileDialog*>(modal)) return AnswerFiles(files);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            auto buttons = box->buttons();
            if (buttons.isEmpty()) return (void)box->close();
            QAbstractButton* chosen = buttons[static_cast<int>(rng_() % buttons.size())];
            trail_.Add("answer \"" + Utf8(box->text().left(60)) + "\" with " +
                       Utf8(chosen->text()));
            chosen->click();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (qobject_cast<QColorDialog*>(modal) || qobject_cast<QFontDialog*>(modal)) {
            trail_.Add("answer " + title);
            rng_() % 2 ? dialog->accept() : dialog->reject();
            return;
        }
        CWnd* window = WindowOf(modal);
        // A dialog of the program is answered as often as it is cancelled.
        if (tries == 0 && window && rng_() % 2 &&
            PressEnd(modal, {"OK", "&Done", "Done", "Finish", "&Finish", "Yes"}))
            return;
        if (tries == 0 || !window) {
            trail_.Add("cancel " + title);
            if (!CancelModal()) modal->close();
            return;
        }
        // Cancel was refused (or is greyed): the buttons that end a dialog, in turn.
        if (PressEnd(modal, {"Cancel", "Close"})) return;
        if (tries > 1 && PressEnd(modal, {"OK", "&Done", "Done", "No", "Finish", "&Finish"}))
            return;
        ActIn(modal);
    }

    // Presses the first of the buttons with these texts that the window shows enabled.
    bool PressEnd(QWidget* modal, std::initializer_list<const char*> texts) {
        for (const char* text : texts)
            for (QPushButton* button : modal->findChildren<QPushButton*>())
                if (button->isVisible() && button->isEnabled() &&
                    button->text() == QString::fromUtf8(text)) {
                    trail_.Add("press " + std::string(text) + " in " + Utf8(modal->windowTitle()));
                    button->click();
                    return true;
                }
        return false;
    }

    void AnswerFiles(QFileDialog* dialog) {
        if (rng_() % 3 == 0) {
            trail_.Add("cancel file dialog");
            dialog->reject();
            return;
        }
        fs::path file;
        if (dialog->fileMode() == QFileDialog::Directory) {
            file = folder;
        } else if (dialog->acceptMode() == QFileDialog::AcceptSave) {
            file = folder / ("saved" + std::to_string(rng_() % 6) + SuffixOf(*dialog));
        } else {
            std::vector<fs::path> files = FilesInFolder();
            if (files.empty()) return dialog->reject();
            file = files[rng_() % files.size()];
        }
        trail_.Add("file dialog: " + file.filename().string());
        dialog->selectFile(QString::fromStdString(file.string()));
        QMetaObject::invokeMethod(dialog, "accept");
    }

    // The extension of the file dialog's chosen filter ("*.qzn" gives ".qzn").
    static std::string SuffixOf(const QFileDialog& dialog) {
        const QString filter = dialog.selectedNameFilter();
        int star = filter.indexOf(QStringLiteral("*."));
        if (star < 0) return ".txt";
        int end = star + 2;
        while (end < filter.size() && filter[end].isLetterOrNumber())
            ++end;
        return end > star + 2 ? Utf8(filter.mid(star + 1, end - star - 1)) : ".txt";
    }

    // ---- a program that waits while nothing the user does changes anything ----

    // What a user's act can change that shows: the windows shown with their titles, the active,
    // modal and popup windows, the MDI windows and the active one, the analysis (its changed
    // mark and undo records), and with the focus, the focused widget and the text it holds.
    // Repaints and a caret's blinking do not count: a program that takes no input does them too.
    std::size_t Look(bool withFocus) {
        std::size_t h = 0;
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        auto id = [](const void* p) { return std::hash<const void*>{}(p); };
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                mix(id(w));
                mix(qHash(w->windowTitle()));
            }
        mix(id(QApplication::activeWindow()));
        mix(id(QApplication::activeModalWidget()));
        mix(id(QApplication::activePopupWidget()));
        if (QMainWindow* main = theMainFrame ? Main() : nullptr)
            for (QMdiArea* area : main->findChildren<QMdiArea*>()) {
                mix(id(area->activeSubWindow()));
                for (QMdiSubWindow* sub : area->subWindowList()) {
                    mix(id(sub));
                    mix(qHash(sub->windowTitle()));
                }
            }
        if (theAnalysis) mix(theAnalysis->modified);
        if (theMainFrame) mix(theMainFrame->GetUndoList().size());
        if (!withFocus) return h;
        QWidget* focus = QApplication::focusWidget();
        mix(id(focus));
        if (auto* line = qobject_cast<QLineEdit*>(focus)) mix(qHash(line->text()));
        if (auto* text = qobject_cast<QPlainTextEdit*>(focus)) mix(qHash(text->toPlainText()));
        return h;
    }

    // Called on every tick, from whichever loop runs: a tick is the program waiting for input.
    // Only that time counts: a gap between ticks of a second or more is time the program was
    // busy, which the watchdog and the act's own limit look after.
    void WatchStillness() {
        if (unsticking_) return;
        const auto now = Clock::now();
        const auto gap = now - lastWatch_;
        lastWatch_ = now;
        const std::size_t look = Look(true);
        if (look != stillLook_) {
            if (trail_.Count() > actsWhenStill_)
                longestStill_ = std::max(longestStill_, stillIdle_);
            stillLook_ = look;
            stillIdle_ = {};
            actsWhenStill_ = trail_.Count();
            return;
        }
        if (gap < std::chrono::seconds(1)) stillIdle_ += gap;
        if (stillIdle_ < std::chrono::seconds(kStillSeconds)) return;
        if (trail_.Count() - actsWhenStill_ < kStillActs) return;
        Unstick();
    }

    // Writes where the program stands, then tries what a user tries before giving up.
    void Unstick() {
        unsticking_ = true;
        const long acts = trail_.Count() - actsWhenStill_;
        std::fprintf(stderr,
                     "random input: keys and clicks changed nothing for %d s (%ld acts)\n%s",
                     kStillSeconds, acts, Whereabouts().c_str());
        const std::size_t before = Look(false);
        const char* tries[] = {"Escape", "Tab", "the active window's Cancel"};
        for (int i = 0; i < 3; ++i) {
            trail_.Add(std::string("still: ") + tries[i]);
            if (i == 0) PressKeyWhereFocused(VK_ESCAPE);
            if (i == 1) PressKeyWhereFocused(VK_TAB);
            if (i == 2 && !PressActiveCancel()) continue;
            Settle();
            if (Look(false) != before) {
                std::fprintf(stderr, "random input: still, and %s changed it\n", tries[i]);
                stillLook_ = Look(true);
                stillIdle_ = {};
                actsWhenStill_ = trail_.Count();
                unsticking_ = false;
                return;
            }
        }
        std::fprintf(stderr,
                     "random input: nothing the user does changes anything: Escape, Tab and the "
                     "active window's Cancel changed nothing; last acts:\n%s",
                     trail_.Text().c_str());
        std::fflush(stderr);
        std::abort();
    }

    // Clicks the Cancel button of the active window (of the modal window on top when no window
    // is active); false when it shows none that is enabled.
    bool PressActiveCancel() {
        QWidget* window = QApplication::activeWindow();
        if (!window) window = QApplication::activeModalWidget();
        if (!window) return false;
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->isVisible() && button->isEnabled() &&
                button->text().remove(QLatin1Char('&')) == QStringLiteral("Cancel")) {
                button->click();
                return true;
            }
        return false;
    }

    // The box the program waits for, and over it, as the box's transient, a dialog that takes no
    // input: both shown without a loop of their own, so that the program waits in its main loop.
    void Provoke() {
        trail_.Add("provoke: a dialog that takes no input over the box it waits for");
        auto* box =
            new QMessageBox(QMessageBox::Question, QString(),
                            QStringLiteral("Average has changed.  Change consensus?"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Main());
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        auto* deaf = new DeafDialog(box, EnvNumber("QZN_RANDOM_INPUT_PROVOKE_ESCAPE", 0) != 0);
        deaf->show();
    }

    // Writes the moment without an active window and ends the run with it: the run gets out of
    // it by no act of its own (a click on the main window would hide the fault).
    void NoActiveWindow(const std::string& record) {
        noActiveRecord_ = record;
        std::fprintf(stderr, "%s", noActiveRecord_.c_str());
        std::fflush(stderr);
    }

    [[noreturn]] void Stuck(const char* what) {
        std::fprintf(stderr, "random input: %s in %d s (on top: \"%s\")\n%slast acts:\n%s", what,
                     kActLimitSeconds, base::toUtf8(ModalTitle()).c_str(), Whereabouts().c_str(),
                     trail_.Text().c_str());
        std::fflush(stderr);
        std::abort();
    }

    struct Seen {
        QPointer<QWidget> window;
        Clock::time_point first{};
        int actsLeft = 0;
        int answers = 0;
    };

    static constexpr int kActLimitSeconds = 120;
    // How long acts may change nothing before the run looks into it, and how many acts that
    // takes at the least (a run that made none has not tried).
    static constexpr int kStillSeconds = 30;
    static constexpr long kStillActs = 20;
    std::mt19937 rng_{static_cast<unsigned>(EnvNumber("QZN_RANDOM_INPUT_SEED", 44))};
    Trail trail_{EnvNumber("QZN_RANDOM_INPUT_TRACE", 0) != 0};
    std::unique_ptr<Watchdog> watchdog_ =
        std::make_unique<Watchdog>(trail_, std::chrono::seconds(kActLimitSeconds + 60));
    std::map<const QWidget*, Seen> seen_;
    const std::vector<ClipboardState> clipboardStates_ = ClipboardStates();
    Clock::time_point actStarted_ = Clock::now();
    bool acting_ = false;
    bool stopped_ = false;
    std::size_t stillLook_ = 0;
    Clock::duration stillIdle_{};
    Clock::time_point lastWatch_ = Clock::now();
    long actsWhenStill_ = 0;
    bool unsticking_ = false;
    std::optional<Clock::time_point> provokeAt_;
    // Made as the run starts, with the program there; the record of the moment that ended the
    // run without an active window.
    std::optional<ActiveWindowWatch> activeWatch_;
    std::string noActiveRecord_;
    // The longest time the run's acts changed nothing, for the soak's figures.
    Clock::duration longestStill_{};
    // The ticks queued for later hold on to this only as long as it lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    fs::path previous_;
};

TEST_F(RandomInput, ClicksKeysAndCommandsOverTheExamplesEndWell) {
    const int seconds = EnvNumber("QZN_RANDOM_INPUT_SECONDS", 20);
    StartWith(folder / "car-purchase.qzn");
    ASSERT_NE(Main(), nullptr);
    Run(std::chrono::seconds(seconds));
    std::fprintf(
        stderr,
        "random input: %ld acts in %d s, seed %d; acts changed nothing for %.1f s at the longest; "
        "none of its windows was active for %.1f s at the longest (of %ld looks, %ld while it "
        "waited)\n",
        trail_.Count(), seconds, EnvNumber("QZN_RANDOM_INPUT_SEED", 44),
        std::chrono::duration<double>(longestStill_).count(),
        activeWatch_ ? activeWatch_->LongestSeconds() : 0.0,
        activeWatch_ ? activeWatch_->Looks() : 0L,
        activeWatch_ ? activeWatch_->LooksWhileWaiting() : 0L);
    ASSERT_NE(theMainFrame, nullptr) << "the program's main window went; last acts:\n"
                                     << trail_.Text();
    EXPECT_EQ(noActiveRecord_, "") << "the program waited with none of its windows active";
    if (HasFailure()) std::fprintf(stderr, "last acts:\n%s", trail_.Text().c_str());
}

} // namespace

namespace {

// Another X client than the program, as another program is: it shows a window, or puts the
// input focus elsewhere. Its window goes with it.
class OtherClient {
public:
    OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
        if (!xcb_connection_has_error(connection_))
            screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    // The server destroys the client's window with its connection.
    ~OtherClient() { xcb_disconnect(connection_); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    // Shows a window with the title, one the window manager manages or one it leaves alone (as
    // a menu); its id (0 when the client has no connection).
    std::uint32_t ShowWindow(const char* title, bool managed = true) {
        if (!screen_) return 0;
        const xcb_window_t window = xcb_generate_id(connection_);
        const std::uint32_t overrideRedirect = managed ? 0 : 1;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 200, 200, 320,
                          200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(std::strlen(title)),
                            title);
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        return window;
    }
    // Puts X's input focus on the window.
    void Focus(std::uint32_t window) {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

private:
    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
};

// The watch itself, on a display with a window manager: a moment in which none of the
// program's windows is active is caught with its record, and the normal moments pass. One
// program start serves every row.
class NoActiveWindow : public ProgramTest {
protected:
    NoActiveWindow() : ProgramTest("qzn60-noactive-qt") {}
    void SetUp() override {
        if (!UnderWindowManager())
            GTEST_SKIP() << "no window manager here (offscreen): no window is ever active";
    }

    QWidget* MainWidget() { return platform::qt::PeerOf(frame())->Widget(); }

    // The watch's looks as the program's loop waits, for at most ms; its record if it fired.
    static std::optional<std::string> Watch(ActiveWindowWatch& watch, int ms) {
        std::optional<std::string> record;
        WaitUntil([&] { return (record = watch.Look()).has_value(); }, ms);
        return record;
    }

    // A dialog of the program, shown until the window manager has activated it, then closed
    // until the main window has taken its place, as the watch looks on.
    void ShowAndClose(ActiveWindowWatch& watch, const char* title) {
        QDialog dialog(MainWidget());
        dialog.setWindowTitle(QString::fromUtf8(title));
        dialog.resize(300, 160);
        dialog.show();
        EXPECT_TRUE(WaitUntil([&] { return !watch.Look() && dialog.isActiveWindow(); }, 10000))
            << title;
        dialog.hide();
        EXPECT_TRUE(
            WaitUntil([&] { return !watch.Look() && MainWidget()->isActiveWindow(); }, 10000))
            << title;
    }

    // Qt's file dialog with a name typed into its box, where the completion's popup shows.
    bool TypeIntoFileDialog(ActiveWindowWatch& watch) {
        QFileDialog dialog(MainWidget(), QStringLiteral("Open"),
                           QString::fromStdString(folder.string()));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        EXPECT_TRUE(WaitUntil([&] { return !watch.Look() && dialog.isActiveWindow(); }, 10000));
        EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        TypeWhereFocused(u"car");
        const bool fired = Watch(watch, 3000).has_value();
        dialog.reject();
        return fired;
    }

    // The window manager activates the main window again, as a click on it would.
    void Recover() {
        AskToActivate(static_cast<std::uint32_t>(MainWidget()->winId()));
        ASSERT_TRUE(WaitUntil([] { return ProgramHasFocus(); }, 10000))
            << "the main window was not activated again";
    }
    static bool ProgramHasFocus() {
        const std::uint32_t focus = InputFocusWindow();
        return OwnerOf(focus) == XOwner::Program && Viewable(focus);
    }
};

TEST_F(NoActiveWindow, IsCaughtWithItsRecordAndTheNormalMomentsPass) {
    StartWithCopyOf("car-purchase.qzn");

    struct Passing {
        const char* moment;
        std::function<bool(ActiveWindowWatch&)> make; // whether it fired
    };
    const Passing passing[] = {
        {"a dialog closes and the main window takes its place",
         [this](ActiveWindowWatch& w) {
             ShowAndClose(w, "Passing");
             return Watch(w, 3000).has_value();
         }},
        {"typing into Qt's file dialog",
         [this](ActiveWindowWatch& w) { return TypeIntoFileDialog(w); }},
    };
    for (const Passing& row : passing) {
        ActiveWindowWatch watch;
        EXPECT_FALSE(row.make(watch)) << row.moment;
    }

    struct Failing {
        const char* moment;
        std::function<void(OtherClient&)> make;
        std::string focus; // what the record names as having X's input focus
    };
    const Failing failing[] = {
        {"another program's window shows and takes the focus",
         [](OtherClient& other) {
             const std::uint32_t window = other.ShowWindow("Another program");
             ASSERT_TRUE(WaitUntil([&] { return Managed(window); }, 10000));
             AskToActivate(window);
         },
         "\"Another program\", another program's"},
        {"another program puts the focus on the window manager's own window",
         [](OtherClient& other) { other.Focus(WindowManagerWindow()); },
         "X input focus: " + Hex(WindowManagerWindow())},
        {"another program's menu takes the focus",
         [](OtherClient& other) {
             const std::uint32_t window = other.ShowWindow("Another program's menu", false);
             ASSERT_TRUE(WaitUntil([&] { return Viewable(window); }, 10000));
             other.Focus(window);
         },
         "\"Another program's menu\", another program's, not managed"},
    };
    for (const Failing& row : failing) {
        ActiveWindowWatch watch;
        ShowAndClose(watch, "Closed last");
        // The program gives the keyboard back itself for a second after a window closes;
        // what another program does later is what the watch must catch.
        WaitUntil([] { return false; }, 1500);
        OtherClient other;
        row.make(other);
        const std::optional<std::string> record = Watch(watch, 8000);
        ASSERT_TRUE(record) << row.moment << ": the watch did not fire";
        EXPECT_NE(record->find("random input: no active window for 2."), std::string::npos)
            << *record;
        EXPECT_NE(record->find("the window that closed last: \"Closed last\" (QDialog)"),
                  std::string::npos)
            << *record;
        EXPECT_NE(record->find("random input: X input focus: "), std::string::npos) << *record;
        EXPECT_NE(record->find(row.focus), std::string::npos) << row.moment << "\n" << *record;
        const std::size_t stacking = record->find("random input: stacking, bottom to top: ");
        EXPECT_NE(record->find("(QMainWindow)", stacking), std::string::npos) << *record;
        Recover();
    }
}

} // namespace
