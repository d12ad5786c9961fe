// fleetwood: handheld keypads ("boxes") whose base station on a serial port reports one
// character per keypad in fixed-length records; digits ended by ':' make an answer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/group/grpinput.h"
#include "platform/serial/SerialPort.h"

class mavfleetwood;

class fleetwood : public grpinput {
public:
    // Port 1, 20 boxes, no key seen yet.
    fleetwood();
    // Port, box count and the last record of a stored settings record.
    explicit fleetwood(const mavfleetwood& stored);

    std::uint16_t isA() const override;
    // The box count, then the port.
    void write(analysis* a) override;
    void read(analysis* a) override;
    const char16_t* devname() override { return u"Box"; }

    // The first call for a question opens and starts the base station ("GA") and polls every
    // 750 ms; a later call for the same question lays the lines out again and keeps the port.
    // 0 after "error opening comm port".
    int BeginInWindow(GroupWindow* window, int y) override;
    // Up to four records, all within one deadline.
    void HandleTimer() override;
    void endass() override;
    void clearinput() override;
    void setup(CWnd* parent) override;

    // The set-up dialog's "Test Port": the line opened and set up as for a question (without
    // starting the base station), then one byte waited for; the line is closed again.
    enum class PortTest { Activity, Silent, Failed };
    PortTest TestPort(const std::string& path) const;

    // One key of box index k (box k + 1).
    void takekey(int k, char key);
    // Checks box k's digits; the typed integer.
    int checkentry(int k);

    int port = 1;
    char lastRecord[50];

    // How long a tick may take for its records (and Test Port waits for a byte), and the
    // polling period, in milliseconds.
    int tickDeadlineMs = 2500;
    int pollMs = 750;

    // The box the base station record's byte p reports on: p - 1.
    static constexpr int kRecordLength = 52;

private:
    bool openPort();
    void startPolling();
    void readRecords();
    // One record within the deadline; the first of a tick may wait for its first byte, later
    // ones take it only when it is there. False when none came or the deadline cut it.
    bool readRecord(std::uint8_t (&record)[kRecordLength], bool first, std::int64_t deadline,
                    bool& failed);
    void takeRecord(const std::uint8_t (&record)[kRecordLength]);
    void overflow();
    int layout(int y);

    platform::SerialPort port_;
    std::vector<int> reentry_;
    std::vector<pxg::TLabel*> respondentLines_;
    pxg::TLabel* messageLine_ = nullptr;
    bool assessing_ = false;
    bool portReady_ = false;
    bool polling_ = false;
    bool ticking_ = false;
    bool hasFlags_ = false;
    AskedQuestion* asked_ = nullptr;
};
