// The program started headless for a benchmark: its settings in a folder of their own, its
// windows recorded rather than rasterised (the figures are the program's own work, not the
// test platform's pixel emulation), and closed again at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "app/program/ProgramParts.h"
#include "app/shell/CQzn60App.h"
#include "platform/core/Clipboard.h"
#include "platform/core/CWnd.h"
#include "platform/core/Clock.h"
#include "platform/core/HeadlessWindows.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"

namespace bench {

// A manual clock keeps the program's timers from firing while a benchmark runs; a reporter takes
// unexpected dialogs instead of ending the run.
struct HeadlessOptions {
    bool manualClock = false;
    bool withPixels = false; // windows rasterised, for benchmarks that measure painting
    platform::ScriptedResponder::Reporter reporter;
};

class HeadlessProgram {
public:
    // name: the settings folder's prefix under /tmp.
    explicit HeadlessProgram(const std::string& name, HeadlessOptions options = {})
        : windows(options.withPixels),
          user(std::move(options.reporter)),
          scope({.windows = &windows,
                 .dialogs = &user,
                 .clock = options.manualClock ? &clock : nullptr,
                 .clipboard = &clipboard}) {
        std::string pattern = "/tmp/" + name + "-XXXXXX";
        if (const char* dir = ::mkdtemp(pattern.data())) {
            config = dir;
            ::setenv("XDG_CONFIG_HOME", dir, 1);
        }
        app = std::make_unique<CQzn60App>(ProgramComposition());
        app->InitInstance();
        platform::PumpMessages();
    }
    ~HeadlessProgram() {
        if (CWnd* main = app->m_pMainWnd) {
            app->exiting = true;
            main->DestroyWindow();
        }
        platform::DiscardPendingMessages();
        app.reset();
        std::error_code ec;
        if (!config.empty()) std::filesystem::remove_all(config, ec);
    }
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    platform::HeadlessWindows windows;
    platform::MemoryClipboard clipboard;
    platform::ManualClock clock{1000};
    platform::ScriptedResponder user;
    platform::ServiceScope scope;
    std::string config;
    std::unique_ptr<CQzn60App> app;
};

} // namespace bench
