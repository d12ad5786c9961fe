// A port served on a worker thread, over a pseudo-terminal: jobs in order off the caller's
// thread, a stop that cuts a long wait short, a retirement that still sends what it was given.
#include "platform/serial/SerialWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/tests/PtyPair.h"

namespace {

using platform::SerialPort;
using platform::SerialStatus;
using platform::SerialWorker;
using platform::testing::PtyPair;

class SerialWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty.Ok()); }
    std::unique_ptr<SerialPort> Opened() {
        auto port = std::make_unique<SerialPort>();
        EXPECT_TRUE(port->Open(pty.Path()));
        return port;
    }
    // Waits at most five seconds for the condition.
    template <typename Done> static bool Within(Done done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    PtyPair pty;
};

TEST_F(SerialWorkerTest, JobsRunInOrderOffTheCallersThread) {
    SerialWorker worker(Opened());
    EXPECT_EQ(worker.Path(), pty.Path());
    std::vector<std::thread::id> ran(3);
    for (int i = 0; i < 3; ++i)
        worker.Post([i, &ran](SerialPort& p) {
            ran[static_cast<std::size_t>(i)] = std::this_thread::get_id();
            const char c = static_cast<char>('a' + i);
            p.Write(&c, 1);
        });
    EXPECT_EQ(pty.Receive(3), "abc");
    ASSERT_TRUE(Within([&] { return worker.Idle(); }));
    for (std::thread::id id : ran)
        EXPECT_NE(id, std::this_thread::get_id());
}

// A job waiting a minute for a byte ends as soon as the worker is stopped; the jobs behind it
// never run, and the port is free again.
TEST_F(SerialWorkerTest, StoppingCutsAWaitShort) {
    auto worker = std::make_unique<SerialWorker>(Opened());
    std::promise<SerialStatus> waited;
    std::future<SerialStatus> status = waited.get_future();
    std::atomic<bool> waiting{false};
    bool later = false;
    worker->Post([&waited, &waiting](SerialPort& p) {
        char c;
        waiting = true;
        waited.set_value(p.ReadUntil(&c, 1, SerialPort::NowMs() + 60000).status);
    });
    worker->Post([&later](SerialPort&) { later = true; });
    ASSERT_TRUE(Within([&] { return waiting.load(); })) << "the job never ran";
    auto stopped = std::async(std::launch::async, [&] { worker.reset(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "the stop waited for the read";
    ASSERT_EQ(status.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(status.get(), SerialStatus::Interrupted);
    EXPECT_FALSE(later);
    EXPECT_TRUE(platform::ProbePort(pty.Path()));
}

// Retired, the worker still sends what it was given, then closes the port by itself; what is
// posted afterwards is not done.
TEST_F(SerialWorkerTest, RetiringSendsWhatWasGivenThenLetsGo) {
    SerialWorker worker(Opened());
    worker.Post([](SerialPort& p) { p.Write("farewell", 8); });
    worker.Retire();
    worker.Post([](SerialPort& p) { p.Write("late", 4); });
    EXPECT_EQ(pty.Receive(8), "farewell");
    ASSERT_TRUE(Within([&] { return worker.Closed(); })) << "the port stayed open";
    EXPECT_TRUE(platform::ProbePort(pty.Path()));
    EXPECT_EQ(pty.Drain(100), "");
}

} // namespace
