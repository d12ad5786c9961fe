// A shared folder that stops answering, put in place of the opener of the station files'
// workers: each open waits until the test lets it through (at most half a minute, so that a
// test that never does fails instead of hanging), noting the thread it ran on and what the file
// held when it was opened.
#pragma once

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/group/StationFiles.h"
#include "base/text.h"
#include "model/core/dllfile.h"

namespace grouptest {

struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool through = false;
    bool timedOut = false;
    int entered = 0;
    int left = 0;
    std::vector<std::thread::id> threads;
    std::vector<std::string> found;

    void LetThrough() {
        std::lock_guard<std::mutex> hold(lock);
        through = true;
        changed.notify_all();
    }
    // Whether n opens have begun (or ended) within half a minute.
    bool AwaitEntered(int n) {
        return Await([&] { return entered >= n; });
    }
    bool AwaitLeft(int n) {
        return Await([&] { return left >= n; });
    }
    int Entered() {
        std::lock_guard<std::mutex> hold(lock);
        return entered;
    }
    int Left() {
        std::lock_guard<std::mutex> hold(lock);
        return left;
    }

    // An opener that passes the gate, then opens as the workers do.
    static stationfiles::StationOpener Opener(std::shared_ptr<Gate> gate) {
        return [gate](const std::u16string& path, const char16_t* mode, bool* notRegular) {
            gate->Enter(path);
            std::FILE* f = stationfiles::LockStationFile(path, mode, SH_DENYRW, notRegular);
            const int error = errno;
            gate->Leave();
            errno = error;
            return f;
        };
    }
    // Whether, within half a minute, nothing but the test holds the gate any more: the worker
    // that opened through it has ended and its state is gone.
    static bool AwaitLetGo(const std::shared_ptr<Gate>& gate) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (gate.use_count() > 1) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    template <class Done> bool Await(Done done) {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(30), done);
    }
    void Enter(const std::u16string& path) {
        std::ifstream in(base::toUtf8(path), std::ios::binary);
        std::string before(std::istreambuf_iterator<char>(in), {});
        std::unique_lock<std::mutex> hold(lock);
        ++entered;
        threads.push_back(std::this_thread::get_id());
        found.push_back(in ? before : "(none)");
        changed.notify_all();
        if (!changed.wait_for(hold, std::chrono::seconds(30), [&] { return through; }))
            timedOut = true;
    }
    void Leave() {
        std::lock_guard<std::mutex> hold(lock);
        ++left;
        changed.notify_all();
    }
};

} // namespace grouptest
