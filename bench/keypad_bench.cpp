// How soon the interface thread answers while a keypad base station sends 1 and 20 records a
// second: the program on the Qt backend (offscreen) with the team example put to the group on
// a base station, played on the master side of a pseudo-terminal; a prober posts a task to the
// interface thread every 5 ms and keeps how long each waited to run. The figures are the
// median, the 99th percentile and the longest wait over a minute of records
// (QZN_KEYPAD_BENCH_SECONDS sets another length), and the records the window took.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/group/QDlg.h"
#include "app/group/QWin.h"
#include "app/group/fleetwood.h"
#include "app/program/ProgramParts.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/KeypadStation.h"
#include "app/views/QZSpread.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/prefs/groupsets.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"

namespace {

namespace fs = std::filesystem;
using keypadstation::Percentile;
using keypadstation::Prober;
using keypadstation::Record;
using keypadstation::Station;
using platform::qt::testing::WaitUntil;
using platform::testing::PtyPair;

int seconds() {
    const char* set = std::getenv("QZN_KEYPAD_BENCH_SECONDS");
    int s = set ? std::atoi(set) : 60;
    return s > 0 ? s : 60;
}

// The program with the team's Comfort question open on a base station on the pty's line, its
// settings and its copy of the example in a folder of its own.
class KeypadProgram {
public:
    KeypadProgram() {
        std::string pattern = "/tmp/keypad_bench-XXXXXX";
        if (const char* dir = ::mkdtemp(pattern.data())) folder_ = dir;
        // The program is never torn down (see Program); its folder goes when the process ends.
        Folder() = folder_;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        fs::copy_file(fs::path(QZN_EXAMPLES_DIR) / "team-choice.qzn", folder_ / "team.qzn");
        app_ = std::make_unique<CQzn60App>(ProgramComposition());
        app_->SetCommandLine({u"-nosplash", base::fromUtf8((folder_ / "team.qzn").string())});
        ok_ = session_.Start(*app_) && line.Ok() && Ask();
    }
    bool Ok() const { return ok_; }
    static fs::path& Folder() {
        static fs::path folder;
        return folder;
    }

    PtyPair line;

private:
    bool Ask() {
        app_->WriteProfileString(u"Serial Ports", u"COM1", base::fromUtf8(line.Path()));
        delete theAnalysis->grpsettings;
        theAnalysis->grpsettings = new fleetwood();
        auto* team = dynamic_cast<namedgroup*>(theAnalysis->curtrades());
        if (!team) return false;
        team->devmap.Flush();
        for (int r = 0; r < 4; ++r)
            team->devmap.add(r);
        QZSpread* matrix = nullptr;
        WaitUntil(
            [&] {
                for (CMDIChildWnd* child : theMainFrame->MDIChildren())
                    if ((matrix = dynamic_cast<QZSpread*>(child->GetActiveView()))) {
                        theMainFrame->MDIActivate(child);
                        return true;
                    }
                return false;
            },
            20000);
        if (!matrix) return false;
        for (int c = 0; c < static_cast<int>(matrix->columnObjects.size()); ++c)
            if (auto* m = dynamic_cast<measure*>(matrix->columnObjects[c]))
                if (std::u16string(m->name()) == u"Comfort")
                    matrix->grid.GotoCell(c, matrix->FindObjectRow(theAnalysis->a(0), false));
        session_.ProcessEvents();
        user_.RunDialog(kQDlgTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
        platform::qt::testing::ChooseMenuItem(
            *theMainFrame, platform::qt::testing::MenuIndex(*theMainFrame, u"&Assess"),
            u"&Begin Group Assessment...");
        return WaitUntil([] { return QWin::OpenWindow() != nullptr; }, 20000) &&
               line.Receive(2, 5000) == "GA";
    }

    static inline char argv0_[] = "keypad_bench";
    static inline char platformFlag_[] = "-platform";
    static inline char offscreen_[] = "offscreen";
    char* argv_[4] = {argv0_, platformFlag_, offscreen_, nullptr};
    int argc_ = 3;
    platform::qt::Session session_{argc_, argv_};
    platform::ScriptedResponder user_{[](const std::string& problem) {
        std::fprintf(stderr, "keypad_bench: %s\n", problem.c_str());
    }};
    platform::ServiceScope answering_{{.dialogs = &user_}};
    fs::path folder_;
    std::unique_ptr<CQzn60App> app_;
    bool ok_ = false;
};

// The keypads press their keys in turn (1 : 2 : 3 : 4 :, a record of no key after each).
std::vector<std::string> Keys(int count) {
    const std::string keys = "1:2:3:4:";
    std::vector<std::string> records;
    for (int s = 0; static_cast<int>(records.size()) < count; ++s) {
        records.push_back(Record({{1 + s % 4, keys[static_cast<std::size_t>(s / 4 % 8)]}}));
        records.push_back(Record());
    }
    return records;
}

// One program for every run: the toolkit is set up once a process. It stays until the process
// ends.
KeypadProgram& Program() {
    static KeypadProgram* program = new KeypadProgram;
    return *program;
}

void BM_KeypadStationLatency(benchmark::State& state) {
    const int perSecond = static_cast<int>(state.range(0));
    KeypadProgram& program = Program();
    if (!program.Ok()) {
        state.SkipWithError("the group question did not open over the pseudo-terminal");
        return;
    }
    std::vector<double> waits;
    for (auto _ : state) {
        Prober prober;
        {
            Station station(program.line, Keys(seconds() * perSecond), perSecond);
            WaitUntil([&] { return station.Done(); }, (seconds() + 30) * 1000);
        }
        waits = prober.Stop();
    }
    state.counters["tasks"] = static_cast<double>(waits.size());
    state.counters["median_ms"] = Percentile(waits, 0.5);
    state.counters["p99_ms"] = Percentile(waits, 0.99);
    state.counters["longest_ms"] = waits.empty() ? 0 : waits.back();
}
BENCHMARK(BM_KeypadStationLatency)
    ->Arg(1)
    ->Arg(20)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
