#include "platform/qt/QtApplication.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <QtCore/QBuffer>
#include <QtGui/QPainter>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QImageWriter>
#include <QtWidgets/QApplication>

#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>

#include "platform/core/Beep.h"

#include "base/heap.h"
#include "base/text.h"
#include "platform/core/AutoAnswerDialogs.h"
#include "platform/core/CWinApp.h"
#include "platform/core/ImageFiles.h"
#include "platform/core/MessageQueue.h"
#include "platform/qt/Activation.h"
#include "platform/qt/FileDialogGuard.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/InputRouter.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtImageWriter.h"
#include "platform/qt/QtPrinterHost.h"
#include "platform/qt/QtWindowHost.h"

namespace platform::qt {

namespace {

// A screenshot run ends by this time whatever happens: start-up included, under a sanitizer on
// a busy machine.
constexpr int kScreenshotDeadlineMs = 120000;
// How often it looks whether the main window has settled.
constexpr int kScreenshotPollMs = 10;

// The control with the keyboard always shows it, as on the desktop the program comes from. The
// style by itself marks it only once the user has moved the focus with Tab in Qt, never when
// the program moved it (dialogs do for every key), and it marks a focused push button as it
// marks the default one, so that a move from the default button to another showed nothing.
class FocusMarkStyle : public QProxyStyle {
public:
    explicit FocusMarkStyle(QStyle* base) : QProxyStyle(base) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        Marked marked(option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        Marked marked(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        Marked marked(option);
        QStyleOptionButton given;
        if (element == CE_PushButton && GivesUpDefault(option, widget)) {
            given = *qstyleoption_cast<const QStyleOptionButton*>(option);
            given.features &= ~QStyleOptionButton::DefaultButton;
            option = &given;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        // Within the frame the style gives it (the default button's), the focus rectangle.
        if (element == CE_PushButton && (option->state & State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*option);
            focus.rect = subElementRect(SE_PushButtonFocusRect, option, widget);
            drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }

    // The default button shows as one only while no other push button of its window has the
    // keyboard: Enter presses the focused button, and the mark goes with it.
    static bool GivesUpDefault(const QStyleOption* option, const QWidget* widget) {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (!button || !(button->features & QStyleOptionButton::DefaultButton) || !widget)
            return false;
        // The window's own focus, kept while another window is active, as a dialog keeps it.
        const auto* focused = qobject_cast<const QPushButton*>(widget->window()->focusWidget());
        return focused && focused != widget && focused->window() == widget->window();
    }

private:
    // The option of a control with the focus, drawn as after a Tab; as it was afterwards (its
    // caller may draw with it again).
    class Marked {
    public:
        explicit Marked(const QStyleOption* option)
            : option_(const_cast<QStyleOption*>(option)), old_(option->state) {
            if (old_ & State_HasFocus) option_->state |= State_KeyboardFocusChange;
        }
        ~Marked() { option_->state = old_; }
        Marked(const Marked&) = delete;
        Marked& operator=(const Marked&) = delete;

    private:
        QStyleOption* option_;
        State old_;
    };
};

// The focus moving onto a push button or off it changes how the default button of its window
// shows (see FocusMarkStyle). Only the window the focus comes to: the one it leaves keeps its
// own focus, and may be going, its children half destroyed.
void RepaintDefaultButtons(QWidget*, QWidget* now) {
    if (!now) return;
    for (QPushButton* button : now->window()->findChildren<QPushButton*>())
        if (button->isDefault()) button->update();
}

// Without a display the program still lays its windows out for a common screen: the offscreen
// platform's own screen is a small square.
void ConfigureOffscreenScreen(std::filesystem::path& config) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string_view(platform) != "offscreen") return;
    std::error_code ec;
    config = std::filesystem::temp_directory_path(ec) /
             ("platform-offscreen-" + std::to_string(::getpid()) + ".json");
    std::FILE* f = std::fopen(config.c_str(), "w");
    if (!f) {
        config.clear();
        return;
    }
    std::fputs("{\"screens\": [{\"name\": \"Offscreen\", \"x\": 0, \"y\": 0, "
               "\"width\": 1280, \"height\": 800, \"logicalDpi\": 96, "
               "\"logicalBaseDpi\": 96, \"dpr\": 1}]}\n",
               f);
    std::fclose(f);
    std::string value = "offscreen:configfile=" + config.string();
    ::setenv("QT_QPA_PLATFORM", value.c_str(), 1);
}

// Qt's offscreen platform says on every top-level window that it cannot pass size hints on or
// raise it, and Qt that it found no run-time folder; nothing needs them here.
QtMessageHandler previousHandler = nullptr;

bool Uninteresting(const QString& message) {
    return message.contains(QStringLiteral("does not support propagateSizeHints")) ||
           message.contains(QStringLiteral("does not support raise")) ||
           message.contains(QStringLiteral("XDG_RUNTIME_DIR not set"));
}

void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtCriticalMsg && type != QtFatalMsg && Uninteresting(message)) return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

QApplication* MakeApplication(int& argc, char** argv) {
    std::filesystem::path config;
    ConfigureOffscreenScreen(config);
    previousHandler = qInstallMessageHandler(FilterMessages);
    // Numbers are read and written by the program's own locale-free code; Qt's widgets follow
    // the user's locale, the C library does not.
    auto* app = new QApplication(argc, argv);
    if (!config.empty()) {
        std::error_code ec;
        std::filesystem::remove(config, ec);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app->setStyle(new FocusMarkStyle(fusion));
    QObject::connect(app, &QApplication::focusChanged, app, RepaintDefaultButtons);
    InstallFontSubstitutions();
    app->setFont(InterfaceFont());
    app->setQuitOnLastWindowClosed(false);
    platform::SetBeepSound([] { QApplication::beep(); });
    std::setlocale(LC_NUMERIC, "C");
    return app;
}

int ShowCommandFor(int requested) {
    return requested == SW_SHOWNORMAL || requested == SW_SHOWDEFAULT ? SW_SHOWMAXIMIZED : requested;
}

// Notes a widget's first paint after it was asked for.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : widget_(widget) {
        widget->installEventFilter(this);
        widget->update();
    }
    ~PaintWatch() override {
        if (widget_) widget_->removeEventFilter(this);
    }
    // Shown, and painted since the watch began.
    bool ShownAndPainted() const { return widget_ && widget_->isVisible() && painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint) painted_ = true;
        return false;
    }

private:
    QPointer<QWidget> widget_;
    bool painted_ = false;
};

// The screenshot a run was asked for: nothing waits for the user meanwhile (every message box
// takes its default button and says so on standard error), the picture is taken once the main
// window is shown and painted with nothing left to do, and the run ends in any case.
class ScreenshotRun {
public:
    explicit ScreenshotRun(std::filesystem::path file)
        : file_(std::move(file)), unattended_(Dialogs(), stderr),
          scope_(Services{.dialogs = &unattended_}) {
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, [this] { Finish(false); });
        deadline_.start(kScreenshotDeadlineMs);
    }

    // Called once start-up is done: looks at the main window until it has settled.
    void WatchForSettled(CWinApp& app) {
        if (done_) return;
        QtPeer* peer = app.m_pMainWnd ? PeerOf(*app.m_pMainWnd) : nullptr;
        QWidget* widget = peer ? peer->Widget() : nullptr;
        if (!widget) {
            Finish(false);
            return;
        }
        paint_ = std::make_unique<PaintWatch>(widget->window());
        QObject::connect(&poll_, &QTimer::timeout, [this, &app] {
            if (!paint_->ShownAndPainted() || PendingMessages() > 0) return;
            Finish(app.m_pMainWnd && SaveScreenshot(*app.m_pMainWnd, file_));
        });
        poll_.start(kScreenshotPollMs);
    }

private:
    void Finish(bool saved) {
        if (done_) return;
        done_ = true;
        poll_.stop();
        deadline_.stop();
        std::fprintf(stderr,
                     saved ? "screenshot saved to %s\n" : "could not save a screenshot to %s\n",
                     file_.c_str());
        PostQuitMessage(saved ? 0 : 1);
    }

    std::filesystem::path file_;
    AutoAnswerDialogs unattended_;
    ServiceScope scope_;
    QTimer deadline_;
    QTimer poll_;
    std::unique_ptr<PaintWatch> paint_;
    bool done_ = false;
};

} // namespace

struct Session::Impl {
    std::unique_ptr<QApplication> application;
    QtWindowHost windows;
    QtEventLoop loop{windows};
    QtDialogHost dialogs;
    QtClipboard clipboard;
    QtImageWriter images;
    QtPrinterHost printers;
    std::unique_ptr<InputRouter> router;
    std::unique_ptr<Activation> activation;
    FileDialogGuard fileDialogs;
    std::unique_ptr<ServiceScope> scope;
};

Session::Session(int& argc, char** argv) {
    base::PrepareHeap(base::programheaproom);
    auto* application = MakeApplication(argc, argv);
    impl_ = std::make_unique<Impl>();
    impl_->application.reset(application);
    impl_->router = std::make_unique<InputRouter>(impl_->windows);
    impl_->activation = std::make_unique<Activation>();
    impl_->scope = std::make_unique<ServiceScope>(Services{.loop = &impl_->loop,
                                                           .windows = &impl_->windows,
                                                           .dialogs = &impl_->dialogs,
                                                           .clipboard = &impl_->clipboard,
                                                           .images = &impl_->images,
                                                           .printers = &impl_->printers});
}

Session::~Session() {
    impl_->windows.QuitModalLoops();
    impl_->windows.ReleasePeers();
    impl_->router.reset();
    impl_->activation.reset();
    impl_->scope.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReleaseFonts();
    auto application = std::move(impl_->application);
    impl_.reset();
    application.reset();
}

bool Session::Start(CWinApp& app) {
    // The program's name is not given to the toolkit as its display name: on X the toolkit
    // would add it to every window's title ("Open — <name>"); the frame's title names the
    // program already and message boxes take it as their caption.
    if (!app.InitInstance()) {
        app.ExitInstance();
        return false;
    }
    if (CWnd* main = app.m_pMainWnd; main && !(main->GetStyle() & WS_VISIBLE))
        main->ShowWindow(ShowCommandFor(app.m_nCmdShow));
    impl_->windows.Settle();
    return true;
}

int Session::Run(CWinApp& app) {
    return app.Run();
}

void Session::ProcessEvents() {
    QEventLoop loop;
    for (int round = 0; round < 50; ++round) {
        QCoreApplication::sendPostedEvents();
        bool qtWork = loop.processEvents(QEventLoop::AllEvents);
        bool coreWork = PumpMessages() > 0;
        impl_->windows.Settle();
        if (!qtWork && !coreWork) break;
    }
}

int RunApplication(int argc, char** argv, CWinApp& app) {
    Session session(argc, argv);
    std::vector<std::u16string> args;
    std::filesystem::path screenshot;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--minimized" || arg == "-iconic")
            app.m_nCmdShow = SW_SHOWMINIMIZED;
        else if (arg.rfind("--screenshot=", 0) == 0)
            screenshot = arg.substr(13);
        else
            args.push_back(base::fromUtf8(arg));
    }
    app.SetCommandLine(std::move(args));
    std::unique_ptr<ScreenshotRun> screenshotRun;
    if (!screenshot.empty()) screenshotRun = std::make_unique<ScreenshotRun>(screenshot);
    if (!session.Start(app)) return QuitPosted() ? QuitCode() : 1;
    if (screenshotRun) screenshotRun->WatchForSettled(app);
    return session.Run(app);
}

bool SaveScreenshot(const CWnd& window, const std::filesystem::path& file) {
    QtPeer* peer = PeerOf(window);
    QWidget* widget = peer ? peer->Widget() : nullptr;
    if (!widget) return false;
    PumpMessages();
    Host().Settle();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget* top = widget->window();
    QImage image = top->grab().toImage();
    if (image.isNull()) return false;
    // A drag image shows above the window, as the user sees it.
    if (QWidget* drag = Host().DragImageWindow(); drag && drag->isVisible()) {
        QPainter painter(&image);
        painter.setOpacity(drag->windowOpacity());
        painter.drawPixmap(drag->pos() - top->mapToGlobal(QPoint(0, 0)), drag->grab());
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return false;
    std::vector<std::uint8_t> bytes(data.begin(), data.end());
    return ReplaceFileContents(file, bytes);
}

void RunLater(std::function<void()> work, int delayMs) {
    QTimer::singleShot(delayMs, qApp, [work = std::move(work)] {
        // What was waiting when the work was queued (paints, posted messages) is done first.
        QCoreApplication::sendPostedEvents();
        PumpMessages();
        Host().Settle();
        work();
        Host().Settle();
    });
}

} // namespace platform::qt
