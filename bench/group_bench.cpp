// Group input: a shared-folder tick over 200 stations of which 50 answer, and a receiver's
// reply from 50 keypads parsed and recorded.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/group/StationFiles.h"
#include "app/group/networkentry.h"
#include "app/group/replyps.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/group/StandIns.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/dllfile.h"
#include "model/prefs/groupsets.h"

namespace {

namespace fs = std::filesystem;

// The one analysis with a named group of n respondents on devices 1 to n.
struct GroupAnalysis {
    explicit GroupAnalysis(int n) {
        a.initqz(true);
        auto* g = new namedgroup(a.numtradesets(), &a);
        g->devmap.Flush();
        for (int r = 0; r < n; ++r) {
            g->respnames.add(base::format(u"R%d", r + 1).c_str());
            g->devmap.add(r);
        }
        a.addtradeset(g);
        a.setcurtset(a.numtradesets() - 1);
        theAnalysis = &a;
    }
    ~GroupAnalysis() { theAnalysis = nullptr; }
    qznanalysis a;
};

void writeResponse(const fs::path& folder, int station, const std::u16string& text) {
    std::u16string path =
        base::fromUtf8((folder / ("qznresp." + std::to_string(station))).string());
    std::FILE* f = _dllfsopen(path.c_str(), u"w+b", SH_DENYRW);
    if (!f) return;
    stationfiles::WriteResponse(f, {text, u""});
    dllfclose(f);
}

void SharedFolderTick(benchmark::State& state) {
    GroupAnalysis group(200);
    fs::path folder = fs::temp_directory_path() / ("qzn-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    {
        networkentry device;
        device.members = 200;
        device.folder = base::fromUtf8(folder.string());
        grouptest::StandInQuestion q(&group.a, 3, 0, 100);
        grouptest::StandInWindow window(&q);
        device.BeginInWindow(&window, 400);
        int round = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++round;
            for (int s = 1; s <= 50; ++s)
                writeResponse(folder, s, base::format(u"%d", round % 100));
            state.ResumeTiming();
            device.HandleTimer();
        }
        if (q.calls.size() < 50) state.SkipWithError("answers were not taken");
        device.endass();
    }
    fs::remove_all(folder);
}
BENCHMARK(SharedFolderTick)->Unit(benchmark::kMillisecond);

std::vector<std::uint8_t> reply(char digit) {
    std::vector<std::uint8_t> payload;
    for (int k = 1; k <= 50; ++k) {
        payload.insert(payload.end(), {0x04, static_cast<std::uint8_t>(k),
                                       static_cast<std::uint8_t>(digit), 0x0D});
    }
    return payload;
}

void KeypadReply(benchmark::State& state) {
    GroupAnalysis group(50);
    replyps device;
    device.members = 50;
    device.port = 99; // no device: the benchmark measures the parsing, not a line
    grouptest::StandInQuestion q(&group.a, 3, 0, 100);
    grouptest::StandInWindow window(&q);
    device.BeginInWindow(&window, 400);
    std::vector<std::uint8_t> replies[2] = {reply('3'), reply('4')};
    int round = 0;
    for (auto _ : state) {
        std::vector<int> received;
        std::vector<int> typing;
        device.TakeReply(replies[round++ % 2], received, typing);
        benchmark::DoNotOptimize(received.data());
    }
    if (q.calls.size() < 50) state.SkipWithError("entries were not recorded");
    device.endass();
}
BENCHMARK(KeypadReply)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
