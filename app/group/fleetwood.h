// fleetwood: handheld keypads ("boxes") whose base station on a serial port reports one
// character per keypad in fixed-length records; digits ended by ':' make an answer.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/group/StationRecords.h"
#include "app/group/grpinput.h"

class KeypadLine;
class mavfleetwood;

class fleetwood : public grpinput {
public:
    // Port 1, 20 boxes, no key seen yet.
    fleetwood();
    // Port, box count and the last record of a stored settings record.
    explicit fleetwood(const mavfleetwood& stored);
    ~fleetwood() override;

    std::uint16_t isA() const override;
    // The box count, then the port.
    void write(analysis* a) override;
    void read(analysis* a) override;
    const char16_t* devname() override { return u"Box"; }

    // Opens the port and starts the base station ("GA") before the question's window opens;
    // "error opening comm port" and false when it cannot.
    bool ReadyToAsk() override;
    // The first call for a question starts listening (opening the port unless ReadyToAsk did)
    // and polls every 750 ms; a later call for the same question lays the lines out again and
    // keeps the port. 0 after "error opening comm port".
    int BeginInWindow(GroupWindow* window, int y) override;
    // Takes the records the line's listener has put together since the last tick, in the
    // order they came; never waits on the line.
    void HandleTimer() override;
    void endass() override;
    void clearinput() override;
    void setup(CWnd* parent) override;

    // The set-up dialog's "Test Port": the port opened and set up as for a question (without
    // starting the base station), then one byte waited for, off the interface thread, while a
    // progress window offers Cancel (which counts as no activity); the port is closed again.
    // Failed sets error to why (errno-style), when given.
    enum class PortTest { Activity, Silent, Failed };
    PortTest TestPort(const std::string& path, int* error = nullptr) const;

    // One key of box index k (box k + 1).
    void takekey(int k, char key);
    // Checks box k's digits; the typed integer.
    int checkentry(int k);

    // Every byte the line has delivered during the current question (a test waits on it).
    std::uint64_t BytesHeard() const;

    int port = 1;
    char lastRecord[50];

    // How long a record may take from its line feed to its last byte, the silence after which
    // the status bar says "no comm activity" (and how long Test Port waits for a byte), and the
    // polling period, in milliseconds.
    int tickDeadlineMs = 2500;
    int pollMs = 750;
    // Records the line may hold for the ticks; more means the program could not keep up.
    std::size_t heldRecordLimit = 1024;

    static constexpr int kRecordLength = static_cast<int>(stationrecords::kRecordLength);

private:
    bool openLine();
    // "error opening comm port", naming the line and why it did not open.
    void sayOpenFailed() const;
    void startPolling();
    void takeHeard();
    void takeRecord(const stationrecords::Record& record);
    void showActivity(bool active);
    void overflow();
    void lineGone();
    void closeLine();
    int layout(int y);

    std::unique_ptr<KeypadLine> line_;
    std::shared_ptr<stationrecords::HeardRecords> heard_;
    std::int64_t lastHeardMs_ = 0;
    std::vector<int> reentry_;
    std::vector<pxg::TLabel*> respondentLines_;
    pxg::TLabel* messageLine_ = nullptr;
    int openError_ = 0;     // why the line did not open, the last time it did not
    bool prepared_ = false; // ReadyToAsk opened the line for the question about to be asked
    bool assessing_ = false;
    bool portReady_ = false;
    bool polling_ = false;
    bool ticking_ = false;
    AskedQuestion* asked_ = nullptr;
};
