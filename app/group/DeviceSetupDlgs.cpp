#include "app/group/DeviceSetupDlgs.h"

#include <algorithm>
#include <cmath>

#include "app/group/KeypadLine.h"
#include "app/group/SerialPorts.h"
#include "app/group/fleetwood.h"
#include "app/group/networkentry.h"
#include "app/group/replyps.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/PropertyFields.h"
#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "model/prefs/groupsets.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CWinApp.h"
#include "platform/core/Resources.h"
#include "platform/core/WinConst.h"

namespace {

// Controls shared by the three dialogs.
constexpr int kCountField = 110;
constexpr int kIntervalField = 128;
constexpr int kAnonymousBox = 102;
constexpr int kPortList = 4092;
// NetworkDlg's folder and FleetwoodDlg's port test.
constexpr int kFolderField = 103;
constexpr int kTestPortButton = 32807;

// The system opens no longer path.
constexpr int kLongestPortText = 4096;
// Numbers are read from the first six characters typed.
constexpr int kDeviceSetupDlgsNumberChars = 6;
constexpr int kLongestInterval = 100;

// The whole number in the field; one that is no number, or none, keeps old after the
// data-entry message.
int fieldNumber(const CWnd& dialog, int id, int old) {
    const double n = std::trunc(
        ParseNumberOrKeep(editing::ReadField(dialog, id, kDeviceSetupDlgsNumberChars), old));
    return static_cast<int>(std::clamp(n, -99999.0, 999999.0));
}

int intervalOf(const CWnd& dialog, int old) {
    return std::clamp(fieldNumber(dialog, kIntervalField, old), 1, kLongestInterval);
}

// A count above the station limit is told about and the limit taken.
int boundedCount(int n, const char16_t* message) {
    int limit = StationLimit();
    if (n <= limit) return n;
    ShowError(base::format(message, limit));
    return limit;
}

CComboBox* portList(const CWnd& dialog) {
    return dialog.GetDlgItemAs<CComboBox>(kPortList);
}

// The list offers the machine's serial lines by name and shows the device's port: the path it
// stands for, or "COMn" when it stands for none on this machine. Listing them opens no device.
void fillPortList(const CWnd& dialog, int port) {
    CComboBox* list = portList(dialog);
    list->LimitText(kLongestPortText);
    for (const std::u16string& entry : SerialLineEntries())
        list->AddString(entry);
    std::u16string shown = PortText(port);
    if (int at = list->FindStringExact(-1, shown); at >= 0)
        list->SetCurSel(at);
    else
        list->SetWindowText(shown);
}

// The port the list's text names, chosen or typed; 0 when it is empty. A line the settings
// file could not keep a number for is told about: it works until the program ends.
int chosenPort(const CWnd& dialog, int current) {
    PortChoice choice = PortForText(portList(dialog)->GetWindowText(), current);
    if (!choice.kept && choice.port > 0)
        ShowError(base::format(u"The port %s is used until the program ends: the settings file "
                               u"could not keep it.",
                               choice.path));
    else if (!choice.kept)
        ShowError(base::format(u"No port number is left for %s.", choice.path));
    return choice.port;
}

// Any change is kept with the analysis: the file stores every device setting.
template <class T> void keep(T& field, T value, bool& changed) {
    if (field == value) return;
    field = value;
    changed = true;
}

platform::DialogTemplate networkTemplate() {
    using platform::ControlKind;
    return {kNetworkDlgTemplate,
            u"Setup QZN Network",
            {{IDC_STATIC, ControlKind::Static, u"Path for Common Files:"},
             {kFolderField, ControlKind::Edit, {}, ES_AUTOHSCROLL},
             {IDC_STATIC, ControlKind::Static, u"Number of Stations:"},
             {kCountField, ControlKind::Edit},
             {IDC_STATIC, ControlKind::Static, u"Polling Interval (sec):"},
             {kIntervalField, ControlKind::Edit},
             {kAnonymousBox, ControlKind::CheckBox, u"Anonymous Comments"},
             {IDOK, ControlKind::PushButton, u"&OK", BS_DEFPUSHBUTTON},
             {ID_HELP, ControlKind::PushButton, u"Help"}}};
}

platform::DialogTemplate fleetwoodTemplate() {
    using platform::ControlKind;
    return {kFleetwoodDlgTemplate,
            u"Setup Fleetwood Interface",
            {{IDC_STATIC, ControlKind::Static, u"Comm Port:"},
             {kPortList, ControlKind::ComboBox, {}, CBS_DROPDOWN | CBS_AUTOHSCROLL},
             {IDC_STATIC, ControlKind::Static, u"Number of Boxes:"},
             {kCountField, ControlKind::Edit},
             {kTestPortButton, ControlKind::PushButton, u"&Test Port"},
             {IDOK, ControlKind::PushButton, u"&OK", BS_DEFPUSHBUTTON},
             {ID_HELP, ControlKind::PushButton, u"Help"}}};
}

platform::DialogTemplate replyTemplate() {
    using platform::ControlKind;
    return {kReplyPSDlgTemplate,
            u"Setup ReplyPS Interface",
            {{IDC_STATIC, ControlKind::Static, u"Comm Port:"},
             {kPortList, ControlKind::ComboBox, {}, CBS_DROPDOWN | CBS_AUTOHSCROLL},
             {IDC_STATIC, ControlKind::Static, u"Number of Keypads:"},
             {kCountField, ControlKind::Edit},
             {kAnonymousBox, ControlKind::CheckBox, u"Anonymous Comments"},
             {IDC_STATIC, ControlKind::Static, u"Polling Interval (sec):"},
             {kIntervalField, ControlKind::Edit},
             {IDOK, ControlKind::PushButton, u"&OK", BS_DEFPUSHBUTTON},
             {ID_HELP, ControlKind::PushButton, u"Help"}}};
}

} // namespace

bool DropDevicesFrom(int count) {
    qznanalysis* a = theAnalysis;
    bool dropped = false;
    if (!a || count < 0) return false;
    for (int i = 0; i < a->numtradesets(); ++i) {
        qzint* list = nullptr;
        if (auto* named = dynamic_cast<namedgroup*>(a->tset(i))) list = &named->devmap;
        if (auto* anon = dynamic_cast<anongroup*>(a->tset(i))) list = &anon->devmap;
        if (!list) continue;
        for (int k = list->GetItemsInContainer() - 1; k >= count; --k) {
            list->erase(k);
            dropped = true;
        }
    }
    return dropped;
}

void AddDeviceSetupDialogs() {
    platform::Resources().AddDialog(networkTemplate());
    platform::Resources().AddDialog(fleetwoodTemplate());
    platform::Resources().AddDialog(replyTemplate());
}

// ---- NetworkDlg ----

NetworkDlg::NetworkDlg(CWnd* parent, networkentry* device)
    : QZDlg(kNetworkDlgTemplate, parent), device_(device) {}

bool NetworkDlg::OnInitDialog() {
    SetDlgItemText(kFolderField, device_->folder);
    SetDlgItemText(kCountField, base::format(u"%d", device_->members));
    SetDlgItemText(kIntervalField, base::format(u"%d", device_->pollSecs));
    CheckDlgButton(kAnonymousBox, device_->anonymous ? 1 : 0);
    return QZDlg::OnInitDialog();
}

// The folder is taken whole: a path too long for the system is refused when the files are
// opened, never cut here to another folder.
void NetworkDlg::OnOK() {
    bool changed = false;
    std::u16string folder = editing::ReadWholeField(*this, kFolderField);
    keep(device_->folder, folder, changed);
    int stations = std::max(fieldNumber(*this, kCountField, device_->members), 0);
    stations = boundedCount(stations, u"Maximum number of stations is %d");
    keep(device_->members, stations, changed);
    keep(device_->anonymous, IsDlgButtonChecked(kAnonymousBox) != 0, changed);
    keep(device_->pollSecs, intervalOf(*this, device_->pollSecs), changed);
    if (changed) editing::MarkModified();
    EndDialog(IDOK);
}

// ---- FleetwoodDlg ----

FleetwoodDlg::FleetwoodDlg(CWnd* parent, fleetwood* device)
    : QZDlg(kFleetwoodDlgTemplate, parent), device_(device) {}

const CommandMap& FleetwoodDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(), {M::On(kTestPortButton, &FleetwoodDlg::OnTestPort)});
    return map;
}

bool FleetwoodDlg::OnInitDialog() {
    fillPortList(*this, device_->port);
    SetDlgItemText(kCountField, base::format(u"%d", device_->members));
    return QZDlg::OnInitDialog();
}

// Without a line chosen there is nothing to test; testing one keeps no number for it. A line
// that works is told in a plain information box: there is nothing to confirm or cancel.
void FleetwoodDlg::OnTestPort() {
    std::string path = PathOfText(portList(*this)->GetWindowText());
    int error = 0;
    fleetwood::PortTest result =
        path.empty() ? fleetwood::PortTest::Failed : device_->TestPort(path, &error);
    if (result == fleetwood::PortTest::Failed)
        ShowError(PortFailedText(base::fromUtf8(path), error));
    else
        ::MessageBox(nullptr,
                     result == fleetwood::PortTest::Activity ? u"Comm activity found"
                                                             : u"No Comm activity found",
                     u"", MB_ICONINFORMATION | MB_OK);
}

// Without a port chosen the device keeps its own.
void FleetwoodDlg::OnOK() {
    bool changed = false;
    if (int n = chosenPort(*this, device_->port); n > 0) keep(device_->port, n, changed);
    int boxes = std::max(fieldNumber(*this, kCountField, device_->members), 1);
    boxes = boundedCount(boxes, u"Maximum number of boxes is %d");
    keep(device_->members, boxes, changed);
    if (DropDevicesFrom(boxes)) changed = true;
    if (changed) editing::MarkModified();
    EndDialog(IDOK);
}

// ---- ReplyPSDlg ----

ReplyPSDlg::ReplyPSDlg(CWnd* parent, replyps* device)
    : QZDlg(kReplyPSDlgTemplate, parent), device_(device) {}

bool ReplyPSDlg::OnInitDialog() {
    fillPortList(*this, device_->port);
    SetDlgItemText(kCountField, base::format(u"%d", device_->members));
    CheckDlgButton(kAnonymousBox, device_->anonymous ? 1 : 0);
    SetDlgItemText(kIntervalField, base::format(u"%d", device_->pollSecs));
    return QZDlg::OnInitDialog();
}

// Without a port chosen the device keeps its own.
void ReplyPSDlg::OnOK() {
    bool changed = false;
    if (int n = chosenPort(*this, device_->port); n > 0) keep(device_->port, n, changed);
    int keypads = std::max(fieldNumber(*this, kCountField, device_->members), 1);
    keypads = boundedCount(keypads, u"Maximum number of keypads is %d");
    keep(device_->members, keypads, changed);
    keep(device_->anonymous, IsDlgButtonChecked(kAnonymousBox) != 0, changed);
    keep(device_->pollSecs, intervalOf(*this, device_->pollSecs), changed);
    if (changed) editing::MarkModified();
    EndDialog(IDOK);
}
