// The set-up dialogs of the devices that collect answers by themselves: the shared folder's
// stations (NetworkDlg), the keypad base station (FleetwoodDlg, with its port test) and the
// keypad receiver (ReplyPSDlg). Each works on the device it was given and changes it on OK
// only.
#pragma once

#include <string>
#include <vector>

#include "app/shell/QZDlg.h"

class fleetwood;
class networkentry;
class replyps;

inline constexpr int kFleetwoodDlgTemplate = 355;
inline constexpr int kReplyPSDlgTemplate = 357;
inline constexpr int kNetworkDlgTemplate = 361;

class NetworkDlg : public QZDlg {
public:
    NetworkDlg(CWnd* parent, networkentry* device);
    bool OnInitDialog() override;
    // Folder, station count (0 when negative, at most the station limit), anonymous comments,
    // polling interval (1 to 100 seconds).
    void OnOK() override;

private:
    networkentry* device_;
};

class FleetwoodDlg : public QZDlg {
public:
    FleetwoodDlg(CWnd* parent, fleetwood* device);
    bool OnInitDialog() override;
    // The port chosen, the number of boxes (at least 1, at most the station limit); every
    // group set forgets the assignments of boxes that are gone.
    void OnOK() override;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnTestPort();

    fleetwood* device_;
};

class ReplyPSDlg : public QZDlg {
public:
    ReplyPSDlg(CWnd* parent, replyps* device);
    bool OnInitDialog() override;
    // Port, keypad count (at least 1, at most the station limit), anonymous comments,
    // polling interval (1 to 100 seconds).
    void OnOK() override;

private:
    replyps* device_;
};

// Every group preference set forgets the devices numbered above count: the entries of its
// respondent-per-device list from index count on are removed. Whether any was.
bool DropDevicesFrom(int count);

// Registers the three dialogs' templates.
void AddDeviceSetupDialogs();
