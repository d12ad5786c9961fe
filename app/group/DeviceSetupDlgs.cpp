#include "app/group/DeviceSetupDlgs.h"

#include <algorithm>
#include <cmath>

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
#include "model/prefs/groupsets.h"
#include "platform/core/CComboBox.h"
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
             {kPortList, ControlKind::ComboBox, {}, CBS_DROPDOWNLIST | CBS_SORT},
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
             {kPortList, ControlKind::ComboBox, {}, CBS_DROPDOWNLIST},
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
    CComboBox* list = portList(*this);
    for (const std::u16string& entry : OpenablePortEntries())
        list->AddString(entry);
    list->SelectString(-1, base::format(u"Comm %d", device_->port));
    SetDlgItemText(kCountField, base::format(u"%d", device_->members));
    return QZDlg::OnInitDialog();
}

int FleetwoodDlg::chosenPort() const {
    CComboBox* list = portList(*this);
    int sel = list->GetCurSel();
    return sel < 0 ? 0 : PortOfEntry(list->GetLBText(sel));
}

// Without a port chosen there is nothing to test.
void FleetwoodDlg::OnTestPort() {
    int n = chosenPort();
    fleetwood::PortTest result = n > 0 ? device_->TestPort(n) : fleetwood::PortTest::Failed;
    if (result == fleetwood::PortTest::Failed)
        ShowError(u"error opening comm port");
    else
        ConfirmBox(result == fleetwood::PortTest::Activity ? u"Comm activity found"
                                                           : u"No Comm activity found");
}

// Without a port chosen the device keeps its own.
void FleetwoodDlg::OnOK() {
    bool changed = false;
    if (int n = chosenPort(); n > 0) keep(device_->port, n, changed);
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
    CComboBox* list = portList(*this);
    list->AddString(u"Comm 1");
    list->AddString(u"Comm 2");
    list->SetCurSel(device_->port - 1);
    SetDlgItemText(kCountField, base::format(u"%d", device_->members));
    CheckDlgButton(kAnonymousBox, device_->anonymous ? 1 : 0);
    SetDlgItemText(kIntervalField, base::format(u"%d", device_->pollSecs));
    return QZDlg::OnInitDialog();
}

// Without a port chosen (a stored port other than 1 or 2) the device keeps its own.
void ReplyPSDlg::OnOK() {
    bool changed = false;
    if (int sel = portList(*this)->GetCurSel(); sel >= 0) keep(device_->port, sel + 1, changed);
    int keypads = std::max(fieldNumber(*this, kCountField, device_->members), 1);
    keypads = boundedCount(keypads, u"Maximum number of keypads is %d");
    keep(device_->members, keypads, changed);
    keep(device_->anonymous, IsDlgButtonChecked(kAnonymousBox) != 0, changed);
    keep(device_->pollSecs, intervalOf(*this, device_->pollSecs), changed);
    if (changed) editing::MarkModified();
    EndDialog(IDOK);
}
