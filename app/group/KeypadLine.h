// KeypadLine: the serial line of a keypad device while it collects answers. A worker thread
// serves the port (platform::SerialWorker): the device hands it jobs, and what a job finds
// comes back to the device on the interface thread through the posted tasks, so that no tick
// of the device ever waits on the line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/MessageQueue.h"
#include "platform/serial/SerialPort.h"
#include "platform/serial/SerialWorker.h"

class KeypadLine {
public:
    // Takes over a port that is open and set up.
    explicit KeypadLine(std::unique_ptr<platform::SerialPort> port);
    // Stops the worker at once: whatever it was doing is cut short, no answer of it arrives.
    ~KeypadLine();
    KeypadLine(const KeypadLine&) = delete;
    KeypadLine& operator=(const KeypadLine&) = delete;

    const std::string& Path() const { return worker_.Path(); }

    // Runs the job on the worker.
    void Post(platform::SerialWorker::Job job) { worker_.Post(std::move(job)); }
    // Runs the job on the worker, then done with its result on the interface thread. done never
    // runs once the line is destroyed.
    template <typename Result>
    void Ask(std::function<Result(platform::SerialPort&)> job, std::function<void(Result&)> done) {
        std::weak_ptr<const int> alive = alive_;
        worker_.Post(
            [alive, job = std::move(job), done = std::move(done)](platform::SerialPort& p) {
                auto result = std::make_shared<Result>(job(p));
                platform::PostTask([alive, done, result] {
                    if (alive.lock()) done(*result);
                });
            });
    }
    // What was handed over still runs, then the port is closed; nothing waits for it.
    void Retire() { worker_.Retire(); }
    bool Closed() const { return worker_.Closed(); }
    // Whether everything handed over has been done (its answers may still be on their way).
    bool Idle() const { return worker_.Idle(); }

private:
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    platform::SerialWorker worker_;
};

// Opens the line at the path for a keypad device and sets it from the settings text the device
// uses ("9600,N,8,1"), purging the receive side and clearing any break; none of it waits. Null
// when the line does not open, or (strict) when any step of the set-up fails; error then says
// why (errno-style, ENODEV for no path at all).
std::unique_ptr<platform::SerialPort> OpenKeypadPort(const std::string& path, const char* settings,
                                                     bool hardwareFlow, bool strict,
                                                     int* error = nullptr);

// What the user is told, once, when a keypad line hangs up or its device goes away.
std::u16string LineGoneText(const std::string& path);

// What the user is told when a keypad line cannot be opened, set up or tested: the devices'
// words, then the line (its path, or "COMn" when the number stands for no device here) and why,
// when that is known: "error opening comm port /dev/ttyUSB0: the line is in use".
std::u16string PortFailedText(std::u16string_view line, int error);
