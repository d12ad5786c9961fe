/*
 * Runs three dialogs: choosing the group's input method, assigning its devices to respondents, and
 * editing the respondents' names. The method dialog swaps the analysis's device as soon as the
 * user confirms, while the other two write their lists on OK. They share one numbering: the first
 * two slots of a set are not respondents, so respondent r sits in slot r + 2, and devmap holds at
 * index k the respondent of device k + 1, or -1 for none. Removing a name therefore has to
 * renumber devmap, which RespondentRemoved does.
 */
#include "app/group/GroupSetupDlgs.h"

#include <algorithm>
#include <memory>

#include "app/group/GroupDevices.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/PropertyFields.h"
#include "base/format.h"
#include "model/core/strvect.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/mavgrpinput.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"
#include "platform/core/Resources.h"
#include "platform/core/WinConst.h"

namespace {

constexpr int kMethodList = 141;
constexpr int kSetupButton = 110;
constexpr int kMemberList = 1011;
constexpr int kDeviceList = 1012;
constexpr int kResetButton = 104;
constexpr int kNamesEdit = 1015;
// The same number as kSetupButton, which is no clash because the two belong to different
// templates.
constexpr int kNamesLabel = 110;
constexpr int kRowChars = 256;
constexpr int kNameLineChars = 264;

// The row number is passed straight to MakeMethodDevice, so this order must match its cases.
constexpr const char16_t* kGroupSetupDlgsMethods[] = {u"Reply System", u"Reply PS System",
                                                      u"QZN Network", u"Direct Entry"};

std::u16string cutSetupText(std::u16string s, std::size_t most) {
    if (s.size() > most) s.resize(most);
    return s;
}

CListBox* listOf(const CWnd& d, int id) {
    return d.GetDlgItemAs<CListBox>(id);
}

void addTemplates() {
    using platform::ControlKind;
    platform::ResourceTable& t = platform::Resources();
    t.AddDialog({IDD_GROUP_INPUT_METHOD,
                 u"Select Group Input Method",
                 {{IDC_STATIC, ControlKind::Static, u"Input Method:"},
                  {kMethodList, ControlKind::ListBox, {}, LBS_NOTIFY},
                  {kSetupButton, ControlKind::PushButton, u"Setup"},
                  {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
                  {IDCANCEL, ControlKind::PushButton, u"Cancel"},
                  {ID_HELP, ControlKind::PushButton, u"Help"}}});
    t.AddDialog({IDD_ASSIGN_DEVICES,
                 u"Assign Input Devices to Group",
                 {{IDC_STATIC, ControlKind::Static, u"Name:"},
                  {kMemberList, ControlKind::ListBox, {}, LBS_NOTIFY},
                  {IDC_STATIC, ControlKind::Static, u"Device:"},
                  {kDeviceList, ControlKind::ListBox, {}, LBS_NOTIFY},
                  {IDC_STATIC, ControlKind::Static, u"*Assigned a device"},
                  {IDC_STATIC, ControlKind::Static, u"*Used for input"},
                  {kResetButton, ControlKind::PushButton, u"&Reset"},
                  {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
                  {IDCANCEL, ControlKind::PushButton, u"Cancel"},
                  {ID_HELP, ControlKind::PushButton, u"Help"}}});
    t.AddDialog({IDD_GROUP_NAMES,
                 u"Define Group Names",
                 {{kNamesLabel, ControlKind::Static, u"Names:"},
                  {kNamesEdit, ControlKind::Edit, {},
                   ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL},
                  {IDOK, ControlKind::PushButton, u"OK", BS_DEFPUSHBUTTON},
                  {IDCANCEL, ControlKind::PushButton, u"Cancel"},
                  {ID_HELP, ControlKind::PushButton, u"Help"}}});
}

int methodOfDevice(mavgrpinput* device) {
    // Gives -1 for no device as well as for a bare stored record, and OnInitDialog replaces both
    // with direct entry.
    return device ? MethodOfDevice(device->isA()) : -1;
}

void replaceDevice(qznanalysis* a, mavgrpinput* device) {
    // The analysis owns its device, so the old one dies here and pointers to it must not be used
    // afterwards.
    delete a->grpsettings;
    a->grpsettings = device;
}

} // namespace

// ---- SelGrpMethodDlg ----

SelGrpMethodDlg::SelGrpMethodDlg(CWnd* parent) : QZDlg(IDD_GROUP_INPUT_METHOD, parent) {}

const CommandMap& SelGrpMethodDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(),
                       {M::OnControl(LBN_SELCHANGE, kMethodList, &SelGrpMethodDlg::OnSelchangeMethod),
                        M::On(kSetupButton, &SelGrpMethodDlg::OnSetup)});
    return map;
}

bool SelGrpMethodDlg::OnInitDialog() {
    CListBox* list = listOf(*this, kMethodList);
    for (const char16_t* m : kGroupSetupDlgsMethods)
        list->AddString(m);
    cursel = methodOfDevice(analysis->grpsettings);
    if (cursel < 0) {
        // A bare settings record cannot ask anything: direct entry takes its place.
        replaceDevice(analysis, MakeMethodDevice(3));
        cursel = 3;
    }
    list->SetCurSel(cursel);
    return QZDlg::OnInitDialog();
}

void SelGrpMethodDlg::OnSelchangeMethod() {
    const int sel = listOf(*this, kMethodList)->GetCurSel();
    // Picking the current method again must not go on, as it would swap a configured device for
    // one with defaults.
    if (sel == cursel || sel < 0) return;
    const int answer = AskYesNoCancel(u"Replace current Input Method?");
    SetFocus();
    if (answer != IDYES) return;
    cursel = sel;
    replaceDevice(analysis, MakeMethodDevice(sel));
    // The analysis file keeps the method: Exit asks to save it, and the next session uses it.
    editing::MarkModified();
}

void SelGrpMethodDlg::OnSetup() {
    // Sets up the device now in the analysis, which is the new one if the method was just changed.
    if (analysis->grpsettings) analysis->grpsettings->setup(this);
}

// ---- AssignGrpDlg ----

AssignGrpDlg::AssignGrpDlg(CWnd* parent) : QZDlg(IDD_ASSIGN_DEVICES, parent) {}

const CommandMap& AssignGrpDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(),
                       {M::OnControl(LBN_SELCHANGE, kMemberList, &AssignGrpDlg::OnSelchangeMembers),
                        M::OnControl(LBN_SELCHANGE, kDeviceList, &AssignGrpDlg::OnSelchangeDevices),
                        M::On(kResetButton, &AssignGrpDlg::OnReset)});
    return map;
}

qzint* AssignGrpDlg::deviceList() const {
    // Null when the set is neither a named nor an anonymous group, or is null itself; callers then
    // skip loading and saving.
    if (auto* named = dynamic_cast<namedgroup*>(set_)) return &named->devmap;
    if (auto* anon = dynamic_cast<anongroup*>(set_)) return &anon->devmap;
    return nullptr;
}

bool AssignGrpDlg::OnInitDialog() {
    set_ = analysis->curtrades();
    CListBox* members = listOf(*this, kMemberList);
    CListBox* devices = listOf(*this, kDeviceList);
    if (auto* named = dynamic_cast<namedgroup*>(set_)) {
        // Starts at 2 to pass over the two slots that are not respondents, so list row r is
        // respondent r. The leading space keeps a place for the mark that markEntry writes.
        for (int s = 2; s < named->respnames.GetItemsInContainer(); ++s)
            members->AddString(
                cutSetupText(base::format(u" %s", named->respnames.str(s)), kRowChars));
    } else if (auto* anon = dynamic_cast<anongroup*>(set_)) {
        for (int s = 2; s < anon->nslots; ++s)
            members->AddString(base::format(u" member %d", s - 1));
    }
    // memdev gives each member row its device number, 0 for none; devmem gives each device number
    // its member row, -1 for none. Device rows count from 1 because row 0 is "No Device Assigned",
    // so devmem[0] stands for no device.
    memdev.assign(static_cast<std::size_t>(members->GetCount()), 0);
    devices->AddString(u" No Device Assigned");
    mavgrpinput* device = analysis->grpsettings;
    const int numdev = device ? std::max(0, static_cast<int>(device->members)) : 0;
    for (int i = 1; i <= numdev; ++i)
        devices->AddString(base::format(u" %s %d", device->devname(), i));
    devmem.assign(static_cast<std::size_t>(numdev) + 1, -1);
    members->SetCurSel(0);
    devices->SetCurSel(0);
    currow = 0;
    // With three devices and two members, a devmap of 1, -1, 0 gives device 1 to row 1 and device
    // 3 to row 0: memdev becomes 3, 1 and devmem becomes -1, 1, -1, 0.
    if (qzint* list = deviceList()) {
        const int n = std::min(list->GetItemsInContainer(), numdev);
        for (int i = 0; i < n; ++i) {
            const int r = list->i(i);
            // A device past the count or a respondent who left is not shown as assigned.
            if (r < 0 || r >= static_cast<int>(memdev.size())) continue;
            markEntry(kDeviceList, true, i + 1);
            markEntry(kMemberList, true, r);
            devmem[static_cast<std::size_t>(i) + 1] = r;
            memdev[static_cast<std::size_t>(r)] = i + 1;
        }
    }
    // markEntry moved the selections while loading, so both lists go back to the first member and
    // its device.
    members->SetCurSel(0);
    devices->SetCurSel(memdev.empty() ? 0 : memdev[0]);
    return QZDlg::OnInitDialog();
}

void AssignGrpDlg::markEntry(int id, bool marked, int row) {
    // The "No Device Assigned" row never carries a mark.
    if (id == kDeviceList && row == 0) return;
    CListBox* list = listOf(*this, id);
    if (!list || row < 0 || row >= list->GetCount()) return;
    std::u16string text = list->GetText(row);
    if (text.empty()) return;
    text[0] = marked ? u'*' : u' ';
    // The row's text is changed by deleting and reinserting it at the same place, which keeps row
    // numbers equal to member and device numbers. The row is then selected again.
    list->DeleteString(row);
    list->InsertString(row, text);
    list->SetCurSel(row);
}

void AssignGrpDlg::OnSelchangeMembers() {
    // Remembered because OnSelchangeDevices assigns to this member.
    currow = listOf(*this, kMemberList)->GetCurSel();
    if (currow < 0 || currow >= static_cast<int>(memdev.size())) return;
    listOf(*this, kDeviceList)->SetCurSel(memdev[static_cast<std::size_t>(currow)]);
}

void AssignGrpDlg::OnSelchangeDevices() {
    if (currow < 0 || currow >= static_cast<int>(memdev.size())) return;
    const int a = listOf(*this, kDeviceList)->GetCurSel();
    if (a < 0 || a >= static_cast<int>(devmem.size())) return;
    int& b = memdev[static_cast<std::size_t>(currow)];
    // The member's former device is freed first, so that one member does not hold two devices.
    // Moving a member from device 1 to device 3 sets devmem[1] to -1 before devmem[3] takes the
    // row.
    if (b > 0) {
        devmem[static_cast<std::size_t>(b)] = -1;
        markEntry(kDeviceList, false, b);
    }
    if (a == 0) {
        b = 0;
        markEntry(kMemberList, false, currow);
    } else {
        b = a;
        devmem[static_cast<std::size_t>(a)] = currow;
        markEntry(kMemberList, true, currow);
        markEntry(kDeviceList, true, a);
    }
}

void AssignGrpDlg::OnReset() {
    for (std::size_t r = 0; r < memdev.size(); ++r) {
        memdev[r] = 0;
        markEntry(kMemberList, false, static_cast<int>(r));
    }
    // Index 0 is covered too: its value is already -1, and markEntry ignores that row.
    for (std::size_t k = 0; k < devmem.size(); ++k) {
        devmem[k] = -1;
        markEntry(kDeviceList, false, static_cast<int>(k));
    }
}

void AssignGrpDlg::OnOK() {
    if (qzint* list = deviceList()) {
        // The list is rebuilt with one entry per device, -1 for a free one, so entries beyond the
        // current device count disappear. Index 0 is left out, which puts device k at index k - 1.
        list->Flush();
        for (std::size_t k = 1; k < devmem.size(); ++k) list->add(devmem[k]);
    }
    EndDialog(IDOK);
}

// ---- GroupDlg ----

GroupDlg::GroupDlg(CWnd* parent, namedgroup* set, bool editable)
    : QZDlg(IDD_GROUP_NAMES, parent), set_(set), editable_(editable) {}

bool GroupDlg::OnInitDialog() {
    SetWindowText(u"Define Group Names");
    SetDlgItemText(kNamesLabel, u"Names:");
    std::u16string names;
    for (int s = 2; s < set_->respnames.GetItemsInContainer(); ++s) {
        if (s > 2) names += u"\r\n";
        names += set_->respnames.str(s);
    }
    SetDlgItemText(kNamesEdit, names.c_str());
    if (CWnd* box = GetDlgItem(kNamesEdit)) box->EnableWindow(editable_);
    return QZDlg::OnInitDialog();
}

// Compares the typed lines with the stored names: known names stay in their slots, new ones are
// appended, and missing ones are removed. With Ann, Bob and Cy in slots 2 to 4 and the text Ann,
// Cy, Dee, Dee goes to slot 5, then Bob's slot 3 is erased, leaving Ann, Cy, Dee. A renamed
// respondent thus counts as one removed and one added, and reordering lines changes nothing.
void GroupDlg::OnOK() {
    strvect& names = set_->respnames;
    // An empty list first gets its two reserved names, so that typed names begin at slot 2.
    if (names.GetItemsInContainer() == 0) {
        names.add(u"Consensus");
        names.add(u"Average");
    }
    // Taken before names are added: slots from c on are new in this call and are not candidates
    // for removal.
    const int c = names.GetItemsInContainer();
    bool changed = false;
    std::vector<bool> stays(static_cast<std::size_t>(c), false);
    stays[0] = stays[1] = true;
    const std::u16string text = editing::ReadWholeField(*this, kNamesEdit);
    std::size_t start = 0;
    while (start <= text.size()) {
        // Stops at either character of a line break, so "\r\n" yields an extra empty line, which
        // is skipped below.
        std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) end = text.size();
        const std::u16string line = cutSetupText(text.substr(start, end - start), kNameLineChars);
        start = end + 1;
        if (line.empty()) continue;
        // A line repeating a name added in this same pass is found at c or above and matches
        // neither branch, so it is not added twice.
        const int at = names.getidx(line.c_str());
        if (at >= 0 && at < c) {
            stays[static_cast<std::size_t>(at)] = true;
        } else if (at < 0) {
            names.add(line.c_str());
            changed = true;
        }
    }
    // Goes downwards so that erasing a slot leaves the lower ones, still to be checked, at their
    // numbers.
    for (int p = c - 1; p >= 2; --p) {
        if (stays[static_cast<std::size_t>(p)]) continue;
        changed = true;
        names.erase(p);
        // The trade sets are addressed by slot, p, while RespondentRemoved wants the respondent's
        // index, two lower.
        for (int i = 0; i < analysis->numtradesets(); ++i)
            analysis->tset(i)->setnum(p, respcode::remove);
        RespondentRemoved(p - 2);
    }
    // Averages and consensus values follow the respondents that remain.
    if (changed) analysis->wtsstale = true;
    EndDialog(IDOK);
}

// Brings the device lists of every named or anonymous group set in line after a removal; other
// sets are passed over. With respondent 1 removed, a devmap of 2, 1, 0 becomes 1, -1, 0. Call it
// once per removed respondent, as each call shifts the later ones down by one.
void RespondentRemoved(int respondent) {
    qznanalysis* a = theAnalysis;
    if (!a) return;
    for (int i = 0; i < a->numtradesets(); ++i) {
        tradeset* t = a->tset(i);
        qzint* list = nullptr;
        if (auto* named = dynamic_cast<namedgroup*>(t)) list = &named->devmap;
        if (auto* anon = dynamic_cast<anongroup*>(t)) list = &anon->devmap;
        if (!list) continue;
        for (int k = 0; k < list->GetItemsInContainer(); ++k) {
            const int r = list->i(k);
            if (r == respondent) list->set(-1, k);
            // Tests the value read before any change, so an entry just set to -1 is not touched
            // again.
            if (r > respondent) list->set(r - 1, k);
        }
    }
}

void RegisterGroupSetupDialogs() {
    addTemplates();
    // Every request builds a fresh dialog, which belongs to the caller through the returned
    // pointer.
    RegisterDialog(kSelGrpMethodDlg, [](const DialogRequest& r) {
        return std::make_unique<SelGrpMethodDlg>(r.parent);
    });
    RegisterDialog(kAssignGrpDlg, [](const DialogRequest& r) {
        return std::make_unique<AssignGrpDlg>(r.parent);
    });
    RegisterDialog(kGroupDlg, [](const DialogRequest& r) {
        // Without a subject the dialog edits the current set; a subject that is no named group
        // has no names to edit (never another set's instead).
        QZObject* subject = r.subject;
        if (!subject && theAnalysis) subject = theAnalysis->curtrades();
        auto* set = dynamic_cast<namedgroup*>(subject);
        // A nonzero mode lets the names be edited; with 0 the edit box is disabled.
        return set ? std::make_unique<GroupDlg>(r.parent, set, r.mode != 0) : nullptr;
    });
}
