// Ends the test process with a message when a call that must never wait (on a named pipe, a
// device, a file someone holds) waits all the same, rather than leaving the run to hang until
// its time-out.
#pragma once

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace testsupport {

class Watchdog {
public:
    Watchdog(unsigned seconds, const char* what) {
        Message() = what;
        std::signal(SIGALRM, &Bark);
        ::alarm(seconds);
    }
    ~Watchdog() { ::alarm(0); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    static const char*& Message() {
        static const char* message = "";
        return message;
    }
    static void Bark(int) {
        const char* message = Message();
        (void)!::write(2, message, std::strlen(message));
        (void)!::write(2, "\n", 1);
        std::_Exit(1);
    }
};

} // namespace testsupport
