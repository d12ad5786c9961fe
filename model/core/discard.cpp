#include "model/core/discard.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "model/core/Obj.h"

namespace {

// One worker for the whole program, started by the first batch. Batches are deleted in the
// order they came, so a wait covers every batch handed over before it.
class discarder {
public:
    ~discarder() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        // The program's end waits for the last batch: what is queued is freed, not leaked.
        if (worker.joinable()) worker.join();
    }

    void add(std::unique_ptr<discardable> garbage) {
        {
            std::lock_guard lock(mutex);
            batches.push_back(std::move(garbage));
            ++handed;
            if (!worker.joinable()) worker = std::thread([this] { run(); });
        }
        wake.notify_all();
    }

    void wait() {
        std::unique_lock lock(mutex);
        std::size_t target = handed;
        idle.wait(lock, [&] { return finished >= target; });
    }

private:
    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !batches.empty(); });
            if (batches.empty()) return;
            std::unique_ptr<discardable> batch = std::move(batches.front());
            batches.pop_front();
            lock.unlock();
            batch.reset();
            lock.lock();
            ++finished;
            idle.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::unique_ptr<discardable>> batches;
    std::size_t handed = 0;
    std::size_t finished = 0;
    bool stopping = false;
    std::thread worker;
};

discarder& thediscarder() {
    static discarder d;
    return d;
}

// Objects owned by position, as the model's arrays hold them.
class objectbatch : public discardable {
public:
    explicit objectbatch(std::vector<Obj*> o) : objects(std::move(o)) {}
    ~objectbatch() override {
        for (Obj* o : objects)
            delete o;
    }

private:
    std::vector<Obj*> objects;
};

} // namespace

void discardlater(std::unique_ptr<discardable> garbage) {
    if (garbage) thediscarder().add(std::move(garbage));
}

void discardlater(std::vector<Obj*> objects) {
    if (!objects.empty()) discardlater(std::make_unique<objectbatch>(std::move(objects)));
}

void waitdiscards() {
    thediscarder().wait();
}
