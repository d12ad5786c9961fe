// Group input: a shared-folder tick over 200 stations of which 50 answer, and a receiver's
// reply from 50 keypads parsed and recorded; and the serial devices' ticks over a
// pseudo-terminal, busy and silent (how long a silent line holds the interface).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/group/StationFiles.h"
#include "app/group/fleetwood.h"
#include "app/group/networkentry.h"
#include "app/group/replyps.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/QuestionKinds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/group/StandIns.h"
#include "base/format.h"
#include "base/text.h"
#include "bench/HeadlessProgram.h"
#include "model/core/dllfile.h"
#include "model/prefs/groupsets.h"
#include "platform/tests/PtyPair.h"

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
        grouptest::StandInQuestion q(&group.a, qkind::swing, 0, 100);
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
    grouptest::StandInQuestion q(&group.a, qkind::swing, 0, 100);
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

// ---- the serial devices over a pseudo-terminal ----

// The program started headless with a named group of 50 on devices 1 to 50, "COM1" the slave
// of a pseudo-terminal whose master plays the base station or the receiver.
struct SerialProgram : bench::HeadlessProgram {
    SerialProgram() : HeadlessProgram("group-bench") {
        app->WriteProfileString(u"Serial Ports", u"COM1", base::fromUtf8(pty.Path()));
        qznanalysis& a = *theAnalysis;
        auto* g = new namedgroup(a.numtradesets(), &a);
        g->devmap.Flush();
        for (int r = 0; r < 50; ++r) {
            g->respnames.add(base::format(u"R%d", r + 1).c_str());
            g->devmap.add(r);
        }
        a.addtradeset(g);
        a.setcurtset(a.numtradesets() - 1);
    }
    template <class Device> Device* Use(Device* device) {
        delete theAnalysis->grpsettings;
        theAnalysis->grpsettings = device;
        return device;
    }

    platform::testing::PtyPair pty;
};

// Four base-station records in which all 49 boxes finish an answer.
std::string stationRecords(int round) {
    std::string out;
    const char keys[] = {static_cast<char>('1' + round % 9), '-', ':', '-'};
    for (char key : keys) {
        out += '\n';
        out += '-';
        out.append(49, key);
        out.append(2, '-');
    }
    return out;
}

void BaseStationTick(benchmark::State& state) {
    SerialProgram p;
    auto* device = p.Use(new fleetwood());
    device->members = 50;
    grouptest::StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    grouptest::StandInWindow window(&q);
    device->BeginInWindow(&window, 400);
    p.pty.Drain(500);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.pty.Send(stationRecords(round++));
        state.ResumeTiming();
        device->HandleTimer();
    }
    if (q.calls.size() < 49) state.SkipWithError("keys were not taken");
    device->endass();
}
BENCHMARK(BaseStationTick)->Unit(benchmark::kMillisecond);

std::string receiverFrame(const std::vector<std::uint8_t>& payload) {
    replyframes::Bytes frame = replyframes::Frame(replyframes::kCommandReply, payload);
    return std::string(frame.begin(), frame.end());
}

// A poll answered by all 50 keypads, and the displays told.
void ReceiverPoll(benchmark::State& state) {
    SerialProgram p;
    auto* device = p.Use(new replyps());
    device->members = 50;
    grouptest::StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    grouptest::StandInWindow window(&q);
    device->BeginInWindow(&window, 400);
    p.pty.Drain(500);
    std::string replies[2] = {receiverFrame(reply('3')), receiverFrame(reply('4'))};
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.pty.Send(replies[round++ % 2]);
        state.ResumeTiming();
        device->HandleTimer();
        state.PauseTiming();
        p.pty.Drain(0, 5);
        state.ResumeTiming();
    }
    if (q.calls.size() < 50) state.SkipWithError("entries were not recorded");
    device->endass();
}
BENCHMARK(ReceiverPoll)->Unit(benchmark::kMillisecond);

// A device whose line stays silent: the tick gives up after its first-byte wait (2.5 s for
// the base station, 500 ms for the receiver), which is how long it holds the interface.
template <class Device> void SilentTick(benchmark::State& state) {
    SerialProgram p;
    auto* device = p.Use(new Device());
    grouptest::StandInQuestion q(theAnalysis, qkind::swing, 0, 100);
    grouptest::StandInWindow window(&q);
    device->BeginInWindow(&window, 400);
    p.pty.Drain(500);
    for (auto _ : state) {
        device->HandleTimer();
        state.PauseTiming();
        p.pty.Drain(0, 5);
        state.ResumeTiming();
    }
    device->endass();
}
BENCHMARK_TEMPLATE(SilentTick, fleetwood)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(SilentTick, replyps)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
