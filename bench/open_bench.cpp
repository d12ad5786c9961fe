// The program opening a large analysis: `qzn60 FILE` on the Qt backend (offscreen) until the
// main window is usable, with the data matrix and the hierarchy it opens on load shown, and the
// resident memory of the program then, per level, over the program started without a file.
//
// Each start runs in a process of its own (this program again, with --start [FILE]), so the
// figures include nothing a previous start left behind. The analysis: 10,000 alternatives by
// 100 measures under five goals (bench/LargeAnalysis.h).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/program/ProgramParts.h"
#include "app/shell/CQzn60App.h"
#include "base/text.h"
#include "bench/LargeAnalysis.h"
#include "platform/qt/QtApplication.h"

namespace {

constexpr int kAlternatives = 10'000;

double residentmb() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
    return 0.0;
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One start of the program, in this process: the time from the start until nothing is left to
// do with the main window and the windows opened on load shown, and the resident memory then.
// Ends the process without tearing anything down.
int startprogram(const char* file) {
    const auto start = std::chrono::steady_clock::now();
    char name[] = "open_bench";
    char platformflag[] = "-platform";
    char offscreen[] = "offscreen";
    char* argv[] = {name, platformflag, offscreen, nullptr};
    int argc = 3;
    platform::qt::Session session(argc, argv);
    CQzn60App app{ProgramComposition()};
    std::vector<std::u16string> args;
    if (file) args.push_back(base::fromUtf8(file));
    app.SetCommandLine(std::move(args));
    if (!session.Start(app)) return 1;
    // Until the loop has settled: paints, posted messages and whatever they post.
    for (int i = 0; i < 5; ++i)
        session.ProcessEvents();
    std::printf("usable_s %.6f\nresident_mb %.3f\n", since(start), residentmb());
    std::fflush(stdout);
    std::_Exit(0);
}

// The large analysis of n alternatives, written to the file.
bool writeanalysis(const std::string& path, int n) {
    analysis a;
    bench::BuildLarge(a, n);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool saved = a.saveqz(f);
    return std::fclose(f) == 0 && saved;
}

// This program started again with --start and the file; its "name value" lines.
std::map<std::string, double> startchild(const std::string& self, const std::string& file,
                                         const std::string& config) {
    std::string command = "XDG_CONFIG_HOME='" + config + "' '" + self + "' --start";
    if (!file.empty()) command += " '" + file + "'";
    std::map<std::string, double> values;
    std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return values;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream words(line);
        std::string key;
        double value;
        if (words >> key >> value) values[key] = value;
    }
    if (::pclose(pipe) != 0) values.clear();
    return values;
}

std::string selfpath() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

void OpenLargeAnalysis(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qznopenXXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string folder = pattern;
    const std::string file = folder + "/large.qzn";
    if (!writeanalysis(file, kAlternatives)) {
        state.SkipWithError("cannot write the analysis");
        return;
    }
    const std::string self = selfpath();
    double best = 1e99, emptyrss = 0, filerss = 0, emptystart = 1e99;
    for (auto _ : state) {
        auto empty = startchild(self, "", folder);
        auto opened = startchild(self, file, folder);
        if (!empty.count("usable_s") || !opened.count("usable_s")) {
            state.SkipWithError("the program did not start");
            break;
        }
        emptystart = std::min(emptystart, empty["usable_s"]);
        if (opened["usable_s"] < best) {
            best = opened["usable_s"];
            emptyrss = empty["resident_mb"];
            filerss = opened["resident_mb"];
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    const double levels = static_cast<double>(kAlternatives) * bench::kLargeMeasures;
    const double perlevel = (filerss - emptyrss) * 1024 * 1024 / levels;
    state.counters["usable_s"] = best;
    state.counters["empty_start_s"] = emptystart;
    state.counters["bytes_per_level"] = perlevel;
    std::printf("qzn60 FILE (%d x %d) until usable: %.3f s (without a file %.3f s); resident %.0f "
                "MB, %.0f MB without a file: %.0f bytes per level\n",
                kAlternatives, bench::kLargeMeasures, best, emptystart, filerss, emptyrss,
                perlevel);
}
BENCHMARK(OpenLargeAnalysis)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--start") == 0)
        return startprogram(argc >= 3 ? argv[2] : nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
