#include "app/editing/MeasSheet.h"

#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MeasureEdits.h"
#include "app/views/PropertyFields.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CEdit.h"
#include "platform/core/WinConst.h"

namespace {

// Name page.
constexpr int kName = 118;
constexpr int kMeasSheetId = 110;
constexpr int kMeasSheetGoalAbove = 103;
constexpr int kMeasSheetComments = 107;
// Scale and Labels pages.
constexpr int kLongName = 131;
constexpr int kUseLabels = 115;
constexpr int kScaleByLabels = 130;
constexpr int kUnits = 102;
constexpr int kMost = 104;
constexpr int kLeast = 105;
constexpr int kUpperCut = 106;
constexpr int kLowerCut = 114;
constexpr int kAltsMost = 111;
constexpr int kAltsLeast = 112;
constexpr int kCategories = 113;
constexpr int kLabelsBox = 1014;
constexpr int kFlags = 116;
constexpr int kPicker = 117;
constexpr int kHideFlags = 118;
constexpr int kShowLineColour = 208;
constexpr COLORREF kMeasSheetWhite = 0xFFFFFF;

double Most(const measure& m) { return m.morebetter ? m.rangehigh : m.rangelow; }
double Least(const measure& m) { return m.morebetter ? m.rangelow : m.rangehigh; }

void Enable(CWnd& page, int id, bool enable) {
    if (CWnd* w = page.GetDlgItem(id)) w->EnableWindow(enable);
}

const char16_t* ByLabelsText(const measure& m) {
    return m.labelled ? u"Scale defined by labels" : u"";
}

void ChangedMeasure(measure* m) {
    if (theMainFrame) theMainFrame->changedMeasure = m;
}

void ChangedSet(tradeset* t) {
    if (theMainFrame) theMainFrame->changedSet = t;
}

} // namespace

// ---- Name page ----

measnamepage::measnamepage(MeasSheet& owner) : QZPropPage(IDD_MEASURE_NAME), owner_(owner) {}

bool measnamepage::OnInitDialog() {
    initialised = true;
    measure* m = owner_.meas();
    if (auto* goals = GetDlgItemAs<CComboBox>(kMeasSheetGoalAbove)) {
        for (int i = 0; i < analysis->numgoals(); ++i)
            goals->AddString(analysis->g(i)->name());
        if (m->parent) goals->SetCurSel(goals->FindStringExact(-1, m->parent->name()));
    }
    SetDlgItemText(kMeasSheetId, m->id());
    SetDlgItemText(kName, m->getname());
    SetDlgItemText(kMeasSheetComments, m->comments);
    for (int id : {kName, kMeasSheetId, kMeasSheetGoalAbove})
        Enable(*this, id, owner_.editable());
    if (owner_.editable())
        if (auto* name = GetDlgItemAs<CEdit>(kName)) {
            name->SetFocus();
            name->SetSel(0, -1);
        }
    return false;
}

// ---- Scale page ----

measscalepage::measscalepage(MeasSheet& owner) : QZPropPage(IDD_MEASURE_SCALE), owner_(owner) {}

bool measscalepage::OnInitDialog() {
    initialised = true;
    measure* m = owner_.meas();
    SetDlgItemText(kLongName, m->longname());
    CheckDlgButton(kUseLabels, m->labelled ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(kUnits, m->getunits());
    ShowRange();
    SetDlgItemText(kUpperCut, editing::CutoffText(m->uppercut));
    SetDlgItemText(kLowerCut, editing::CutoffText(m->lowercut));
    SetDlgItemText(kAltsMost, base::format(u"Alts. Most Preferred: %g", m->probRange(true)));
    SetDlgItemText(kAltsLeast, base::format(u"Alts. Least Preferred: %g", m->probRange(false)));
    SetDlgItemText(kCategories, base::format(u"Number of Categories: %d", m->numcats()));
    SetDlgItemText(kScaleByLabels, ByLabelsText(*m));
    EnableFields();
    return CPropertyPage::OnInitDialog();
}

void measscalepage::ShowRange() {
    measure* m = owner_.meas();
    SetDlgItemText(kMost, editing::NumberText(Most(*m)));
    SetDlgItemText(kLeast, editing::NumberText(Least(*m)));
}

void measscalepage::EnableFields() {
    bool edit = owner_.editable();
    bool numeric = !owner_.meas()->labelled;
    Enable(*this, kMost, edit && numeric);
    Enable(*this, kLeast, edit && numeric);
    for (int id : {kUnits, kUpperCut, kLowerCut, kUseLabels})
        Enable(*this, id, edit);
}

bool measscalepage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kUseLabels && HIWORD(wParam) == BN_CLICKED) {
        owner_.ToggleLabels();
        return true;
    }
    return QZPropPage::OnCommand(wParam, lParam);
}

// ---- Labels page ----

measlabelspage::measlabelspage(MeasSheet& owner) : QZPropPage(IDD_MEASURE_LABELS), owner_(owner) {}

bool measlabelspage::OnInitDialog() {
    initialised = true;
    measure* m = owner_.meas();
    SetDlgItemText(kLongName, m->longname());
    CheckDlgButton(kUseLabels, m->labelled ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(kScaleByLabels, ByLabelsText(*m));
    shownText = editing::JoinLabels(*m);
    SetDlgItemText(kLabelsBox, shownText);
    DDX_ColourPicker(this, false, kPicker, picker, colour);
    EnableFields();
    return CPropertyPage::OnInitDialog();
}

void measlabelspage::EnableFields() {
    measure* m = owner_.meas();
    bool edit = owner_.editable();
    bool labelled = m->labelled;
    Enable(*this, kUseLabels, edit);
    Enable(*this, kLabelsBox, edit && labelled);
    bool flagControls = edit && labelled;
    Enable(*this, kFlags, flagControls);
    Enable(*this, kHideFlags, flagControls);
    CheckDlgButton(kFlags, flagControls && m->flagmode > 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kHideFlags, flagControls && m->flagmode == 2 ? BST_CHECKED : BST_UNCHECKED);
    flagsInUse = flagControls && m->flagmode > 0;
    Enable(*this, kPicker, edit && m->flagmode != 0);
}

void measlabelspage::OnUseLabelsAsFlags() {
    measure* m = owner_.meas();
    bool on = IsDlgButtonChecked(kFlags) == BST_CHECKED;
    m->flagmode = on ? 1 : 0;
    flagsInUse = on;
    if (on && IsDlgButtonChecked(kHideFlags) == BST_CHECKED) m->flagmode = 2;
    if (m->flagmode == 0) {
        m->flagcolors.Flush();
    } else {
        auto* box = GetDlgItemAs<CEdit>(kLabelsBox);
        int lines = box ? box->GetLineCount() : 0;
        while (m->flagcolors.GetItemsInContainer() <= lines)
            m->flagcolors.add(static_cast<int>(kMeasSheetWhite));
    }
    EnableFields();
}

void measlabelspage::OnDontShowFlags() {
    measure* m = owner_.meas();
    if (m->flagmode <= 0) return;
    m->flagmode = IsDlgButtonChecked(kHideFlags) == BST_CHECKED ? 2 : 1;
    EnableFields();
}

int measlabelspage::CaretLine() {
    auto* box = GetDlgItemAs<CEdit>(kLabelsBox);
    int line = box ? box->LineFromChar(-1) : 0;
    measure* m = owner_.meas();
    while (m->flagcolors.GetItemsInContainer() <= line)
        m->flagcolors.add(static_cast<int>(kMeasSheetWhite));
    return line;
}

void measlabelspage::ShowLineColour() {
    if (!flagsInUse) return;
    int line = CaretLine();
    picker.SetColour(static_cast<COLORREF>(owner_.meas()->flagcolors.i(line)));
    colourShown = true;
    DDX_ColourPicker(this, true, kPicker, picker, colour);
}

void measlabelspage::OnColourChosen() {
    int line = CaretLine();
    owner_.meas()->flagcolors.set(static_cast<int>(picker.GetColour()), line);
    colourShown = true;
    if (auto* box = GetDlgItemAs<CEdit>(kLabelsBox)) {
        box->SetFocus();
        box->SetSel(savedCaret, savedCaret);
    }
}

bool measlabelspage::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    if (id == kUseLabels && code == BN_CLICKED) {
        owner_.ToggleLabels();
        EnableFields();
        return true;
    }
    if (id == kFlags && code == BN_CLICKED) return OnUseLabelsAsFlags(), true;
    if (id == kHideFlags && code == BN_CLICKED) return OnDontShowFlags(), true;
    if (id == kShowLineColour && lParam == 0) return ShowLineColour(), true;
    if (id == kLabelsBox && code == EN_SETFOCUS) return ShowLineColour(), true;
    if (id == kLabelsBox && code == EN_KILLFOCUS) {
        if (auto* box = GetDlgItemAs<CEdit>(kLabelsBox)) {
            int end = 0;
            box->GetSel(savedCaret, end);
        }
        return true;
    }
    return QZPropPage::OnCommand(wParam, lParam);
}

LRESULT measlabelspage::WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) {
    if (msg == CPN_SELENDOK && static_cast<int>(lParam) == kPicker) {
        OnColourChosen();
        return 0;
    }
    return QZPropPage::WindowProc(msg, wParam, lParam);
}

bool measlabelspage::PreTranslateMessage(MSG* msg) {
    CWnd* box = GetDlgItem(kLabelsBox);
    if (msg && box && msg->hwnd == box->GetSafeHwnd() &&
        (msg->message == WM_KEYDOWN || (msg->message == WM_LBUTTONUP && !colourShown)))
        PostMessage(WM_COMMAND, kShowLineColour, 0);
    return QZPropPage::PreTranslateMessage(msg);
}

// ---- the sheet ----

MeasSheet::MeasSheet(std::u16string_view caption, measure* subject, bool editable, CWnd* parent,
                     int firstPage)
    : QZPropSheet(caption, parent, firstPage), namePage(*this), scalePage(*this),
      labelsPage(*this), meas_(subject), editable_(editable) {
    AddSheetPage(&namePage);
    AddSheetPage(&scalePage);
    AddSheetPage(&labelsPage);
    EnableOK(editable_);
    editing::HideAssessPanes();
}

MeasSheet::~MeasSheet() = default;

void MeasSheet::OnSheetOK() {
    if (applied_) return;
    applied_ = true;
    ApplySheet();
}

// ---- Use Labels ----

void MeasSheet::ToggleLabels() {
    if (!editable_) return;
    if (meas_->labelled)
        LabelsOff();
    else
        LabelsOn();
    AfterToggle();
}

void MeasSheet::LabelsOff() {
    if (AskYesNoCancel(base::format(u"Delete labels for %s?", meas_->name())) != IDYES) return;
    meas_->delLabels(analysis);
    meas_->flagmode = 0;
    if (scalePage.initialised) scalePage.SetDlgItemText(kUnits, meas_->getunits());
    if (labelsPage.initialised) {
        labelsPage.shownText.clear();
        labelsPage.SetDlgItemText(kLabelsBox, u"");
    }
    if (scalePage.initialised) scalePage.ShowRange();
    ChangedMeasure(meas_);
    editing::Announce(2);
}

void MeasSheet::LabelsOn() {
    std::u16string question = base::format(u"Use labels for %s?", meas_->name());
    if (meas_->numcats() > 0) question += u"  Categories will be deleted!";
    if (AskYesNoCancel(question) != IDYES) return;
    meas_->addLabels(analysis);
    if (scalePage.initialised) {
        scalePage.SetDlgItemText(kCategories, u"Number of Categories: 0");
        scalePage.SetDlgItemText(kUnits, meas_->getunits());
        scalePage.ShowRange();
    }
    if (labelsPage.initialised) {
        labelsPage.shownText = editing::JoinLabels(*meas_);
        labelsPage.SetDlgItemText(kLabelsBox, labelsPage.shownText);
    }
    ChangedMeasure(meas_);
    editing::Announce(2);
}

void MeasSheet::AfterToggle() {
    int check = meas_->labelled ? BST_CHECKED : BST_UNCHECKED;
    for (QZPropPage* page : {static_cast<QZPropPage*>(&scalePage),
                             static_cast<QZPropPage*>(&labelsPage)}) {
        if (!page->initialised) continue;
        page->CheckDlgButton(kUseLabels, check);
        page->SetDlgItemText(kScaleByLabels, ByLabelsText(*meas_));
    }
    if (scalePage.initialised) scalePage.EnableFields();
    if (labelsPage.initialised) labelsPage.EnableFields();
}

// ---- apply ----

void MeasSheet::ApplySheet() {
    if (!editable_) return;
    if (namePage.initialised) ApplyName();
    if (scalePage.initialised) ApplyScale();
    if (labelsPage.initialised && meas_->labelled) ApplyLabels();
    analysis->wtsstale = true;
    analysis->modified = true;
    if (tradeset* t = analysis->curtrades()) {
        t->calcws();
        t->calcce();
    }
    ChangedMeasure(meas_);
    editing::Announce(2);
}

void MeasSheet::ApplyName() {
    SetCommentsFromWindow(meas_, namePage.GetDlgItem(kMeasSheetComments));
    std::u16string name = editing::ReadField(namePage, kName, editing::kLongNameChars);
    if (name != meas_->getname()) {
        meas_->setname(name.c_str());
        meas_->uniquename();
        ChangedMeasure(meas_);
        editing::Announce(3);
    }
    std::u16string id = editing::ReadField(namePage, kMeasSheetId, editing::kNameChars);
    if (id != meas_->id()) {
        meas_->setid(id.c_str());
        ChangedMeasure(meas_);
        editing::Announce(15);
    }
    ApplyGoalAbove();
}

void MeasSheet::ApplyGoalAbove() {
    std::u16string text = editing::ReadWholeField(namePage, kMeasSheetGoalAbove);
    int at = analysis->goals.getstrindex(text.c_str());
    goal* target = at >= 0 ? analysis->g(at) : nullptr;
    if (!target || target == meas_->parent) return;
    std::u16string what(meas_->name());
    std::u16string where(target->name());
    std::u16string question = base::format(u"OK to move %s to %s %s?", what, where,
                                           analysis->word(vocab::goal));
    if (AskYesNoCancel(question) != IDYES) return;
    target->movemem(meas_);
    for (int i = 0; i < 2; ++i) {
        if (theMainFrame) theMainFrame->changedGoal = target;
        editing::Announce(2);
    }
}

void MeasSheet::ApplyScale() {
    meas_->setunits(editing::ReadField(scalePage, kUnits, editing::kLongNameChars).c_str());
    if (!meas_->labelled) {
        meas_->flagmode = 0;
        ApplyRange();
    }
    std::u16string upper = editing::ReadField(scalePage, kUpperCut, editing::kNameChars);
    meas_->uppercut = editing::ReadCutoff(upper, meas_->uppercut, 1e99);
    std::u16string lower = editing::ReadField(scalePage, kLowerCut, editing::kNameChars);
    meas_->lowercut = editing::ReadCutoff(lower, meas_->lowercut, -1e99);
}

void MeasSheet::ApplyRange() {
    double oldMost = Most(*meas_);
    double oldLeast = Least(*meas_);
    double most = editing::ReadNumber(editing::ReadField(scalePage, kMost, editing::kNameChars),
                                      oldMost);
    double least = editing::ReadNumber(
        editing::ReadField(scalePage, kLeast, editing::kNameChars), oldLeast);
    if (most == least) {
        ShowError(u"Range can't be zero. Keeping old range.");
        most = oldMost;
        least = oldLeast;
    }
    editing::RangeChange change = editing::SetMeasureRange(*analysis, *meas_, most, least);
    for (tradeset* t : change.sets) {
        ChangedSet(t);
        editing::Announce(12);
    }
    if (change.curvedSuf)
        ConfirmBox(base::format(u"SUFs for %s have been initialized due to changed range",
                                meas_->name()));
    if (change.directionChanged)
        for (int i = 0; i < analysis->numtradesets(); ++i) {
            ChangedSet(analysis->tset(i));
            editing::Announce(11);
        }
    if (tradeset* t = analysis->curtrades()) t->calcce();
}

void MeasSheet::ApplyLabels() {
    std::u16string box = editing::ReadWholeField(labelsPage, kLabelsBox);
    if (box == labelsPage.shownText) return;
    editing::LabelList list = editing::ReadLabelList(*analysis, *meas_, box);
    if (!list.refusal.empty()) {
        ShowError(list.refusal);
        return;
    }
    int n = list.labels->GetItemsInContainer();
    bool replace = n != meas_->numlabels();
    if (!replace && editing::HasLabelProbabilities(*analysis, *meas_))
        replace = AskYesNoCancel(u"Initialize label probabilities?") == IDYES;
    meas_->updLabels(analysis, list.labels.get(), replace);
    if (tradeset* t = analysis->curtrades()) t->calcce();
    ChangedMeasure(meas_);
    editing::Announce(2);
}
