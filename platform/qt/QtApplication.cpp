#include "platform/qt/QtApplication.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QtCore/QBuffer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QImageWriter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>

#include "base/text.h"
#include "platform/core/CWinApp.h"
#include "platform/core/ImageFiles.h"
#include "platform/core/MessageQueue.h"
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

constexpr int kScreenshotDelayMs = 400;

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
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app->setStyle(fusion);
    InstallFontSubstitutions();
    app->setFont(InterfaceFont());
    app->setQuitOnLastWindowClosed(false);
    std::setlocale(LC_NUMERIC, "C");
    return app;
}

int ShowCommandFor(int requested) {
    return requested == SW_SHOWNORMAL || requested == SW_SHOWDEFAULT ? SW_SHOWMAXIMIZED : requested;
}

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
    std::unique_ptr<ServiceScope> scope;
};

Session::Session(int& argc, char** argv) {
    auto* application = MakeApplication(argc, argv);
    impl_ = std::make_unique<Impl>();
    impl_->application.reset(application);
    impl_->router = std::make_unique<InputRouter>(impl_->windows);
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
    impl_->scope.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReleaseFonts();
    auto application = std::move(impl_->application);
    impl_.reset();
    application.reset();
}

bool Session::Start(CWinApp& app) {
    if (!app.m_pszAppName.empty())
        QGuiApplication::setApplicationDisplayName(ToQString(app.m_pszAppName));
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
    if (!session.Start(app)) return QuitPosted() ? QuitCode() : 1;
    if (!screenshot.empty()) {
        RunLater(
            [&app, screenshot] {
                bool saved = app.m_pMainWnd && SaveScreenshot(*app.m_pMainWnd, screenshot);
                std::fprintf(stderr,
                             saved ? "screenshot saved to %s\n"
                                   : "could not save a screenshot to %s\n",
                             screenshot.c_str());
                PostQuitMessage(saved ? 0 : 1);
            },
            kScreenshotDelayMs);
    }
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
    QImage image = widget->window()->grab().toImage();
    if (image.isNull()) return false;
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
