/*
 * Edits one measure through three pages that share it by way of their owning sheet. Name, scale
 * and label texts wait in the controls until OK, when ApplySheet takes them in that order from the
 * pages that were opened. The Use Labels and flag controls change the measure immediately instead,
 * and the sheet then brings both pages back in line with it. Changes are published by storing the
 * changed object in the main frame and then calling Announce, so that order has to be kept.
 */
#include "app/editing/MeasSheet.h"

#include <memory>

#include "app/resources/PropertyDialogIds.h"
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
// Scale and Labels pages.
constexpr int kShowLineColour = 208;
// The colour given to a label line that has none yet.
constexpr COLORREF kMeasSheetWhite = 0xFFFFFF;

// The range is stored by size but shown by preference. For a range of 0 to 10 where less is
// better, Most gives 0 and Least gives 10.
double Most(const measure& m) { return m.morebetter ? m.rangehigh : m.rangelow; }
double Least(const measure& m) { return m.morebetter ? m.rangelow : m.rangehigh; }

// What OK on the sheet may change of the measure, as values that compare: a sheet whose pages
// were only looked at changes none of it, and is then no change of the analysis.
struct MeasureFields {
    // The labels are held as one joined text, so a renamed, added or reordered label shows up as a
    // difference.
    std::u16string name, id, comments, units, labels;
    const goal* parent;
    int flagmode;
    bool labelled, morebetter;
    double rangelow, rangehigh, uppercut, lowercut;
    // Compares member by member, with the doubles compared exactly; a field that OK can change
    // must be listed here, or a change to it alone would pass as no change.
    bool operator==(const MeasureFields&) const = default;
};

// The values are positional and must follow the order in which MeasureFields declares its members.
MeasureFields FieldsOf(const measure& m) {
    return {m.namestr(), m.idstr(),  m.comments, m.units,      editing::JoinLabels(m),
            m.parent,    m.flagmode, m.labelled, m.morebetter, m.rangelow,
            m.rangehigh, m.uppercut, m.lowercut};
}

void Enable(CWnd& page, int id, bool enable) {
    if (CWnd* w = page.GetDlgItem(id)) w->EnableWindow(enable);
}

const char16_t* ByLabelsText(const measure& m) {
    return m.labelled ? u"Scale defined by labels" : u"";
}

// Call this before Announce, so that the main frame already names the measure when the
// announcement goes out.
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
    // Marks that the page's controls exist. ApplySheet skips pages without this mark, since
    // reading controls that were never made would yield no real input.
    initialised = true;
    measure* m = owner_.meas();
    if (auto* goals = GetDlgItemAs<CComboBox>(IDC_MEAS_GOAL_ABOVE)) {
        for (int i = 0; i < analysis->numgoals(); ++i)
            goals->AddString(analysis->g(i)->name());
        // A measure without a goal above leaves the list with nothing selected.
        if (m->parent) goals->SetCurSel(goals->FindStringExact(-1, m->parent->name()));
    }
    SetDlgItemText(IDC_OBJECT_ID, m->id());
    SetDlgItemText(IDC_OBJECT_NAME, m->getname());
    SetDlgItemText(IDC_OBJECT_COMMENTS, m->comments);
    for (int id : {IDC_OBJECT_NAME, IDC_OBJECT_ID, IDC_MEAS_GOAL_ABOVE})
        Enable(*this, id, owner_.editable());
    if (owner_.editable())
        if (auto* name = GetDlgItemAs<CEdit>(IDC_OBJECT_NAME)) {
            name->SetFocus();
            name->SetSel(0, -1);
        }
    // False tells the dialog manager to leave the focus alone; true would let it move the focus
    // away from the name box set above.
    return false;
}

bool measnamepage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // Each keystroke in the name or ID updates the headings of the other pages, though the measure
    // itself keeps its old name until OK.
    if ((id == IDC_OBJECT_NAME || id == IDC_OBJECT_ID) && HIWORD(wParam) == EN_CHANGE)
        owner_.ShowTypedName();
    return QZPropPage::OnCommand(wParam, lParam);
}

// ---- Scale page ----

measscalepage::measscalepage(MeasSheet& owner) : QZPropPage(IDD_MEASURE_SCALE), owner_(owner) {}

bool measscalepage::OnInitDialog() {
    initialised = true;
    measure* m = owner_.meas();
    // Uses the name as typed so far, because this page may be created after the Name page was
    // edited.
    SetDlgItemText(IDC_MEAS_LONG_NAME, owner_.TypedLongName());
    CheckDlgButton(IDC_MEAS_USE_LABELS, m->labelled ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_MEAS_UNITS, m->getunits());
    ShowRange();
    SetDlgItemText(IDC_MEAS_UPPER_CUTOFF, editing::CutoffText(m->uppercut));
    SetDlgItemText(IDC_MEAS_LOWER_CUTOFF, editing::CutoffText(m->lowercut));
    SetDlgItemText(IDC_MEAS_ALTS_MOST,
                   base::format(u"Alts. Most Preferred: %g", m->probRange(true)));
    SetDlgItemText(IDC_MEAS_ALTS_LEAST,
                   base::format(u"Alts. Least Preferred: %g", m->probRange(false)));
    SetDlgItemText(IDC_MEAS_CATEGORIES, base::format(u"Number of Categories: %d", m->numcats()));
    SetDlgItemText(IDC_MEAS_SCALE_BY_LABELS, ByLabelsText(*m));
    EnableFields();
    return CPropertyPage::OnInitDialog();
}

bool measscalepage::OnSetActive() {
    owner_.ShowTypedNameOn(*this);
    return QZPropPage::OnSetActive();
}

// Also called after the labels are switched on or off, since the range ends are taken from the
// measure and not from what the boxes held.
void measscalepage::ShowRange() {
    measure* m = owner_.meas();
    SetDlgItemText(IDC_MEAS_MOST, editing::NumberText(Most(*m)));
    SetDlgItemText(IDC_MEAS_LEAST, editing::NumberText(Least(*m)));
}

// The range can be typed only for a numeric measure; units and cutoffs stay open for a labelled
// one too. Depends on the labelled flag, so it has to run again after each toggle.
void measscalepage::EnableFields() {
    bool edit = owner_.editable();
    bool numeric = !owner_.meas()->labelled;
    Enable(*this, IDC_MEAS_MOST, edit && numeric);
    Enable(*this, IDC_MEAS_LEAST, edit && numeric);
    for (int id :
         {IDC_MEAS_UNITS, IDC_MEAS_UPPER_CUTOFF, IDC_MEAS_LOWER_CUTOFF, IDC_MEAS_USE_LABELS})
        Enable(*this, id, edit);
}

bool measscalepage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_MEAS_USE_LABELS && HIWORD(wParam) == BN_CLICKED) {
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
    SetDlgItemText(IDC_MEAS_LONG_NAME, owner_.TypedLongName());
    CheckDlgButton(IDC_MEAS_USE_LABELS, m->labelled ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_MEAS_SCALE_BY_LABELS, ByLabelsText(*m));
    // Kept as the comparison base: ApplyLabels does nothing while the box still equals this text,
    // so it must be renewed whenever code refills the box.
    shownText = editing::JoinLabels(*m);
    SetDlgItemText(IDC_MEAS_LABELS, shownText);
    DDX_ColourPicker(this, false, IDC_MEAS_FLAG_COLOUR, picker, colour);
    EnableFields();
    return CPropertyPage::OnInitDialog();
}

bool measlabelspage::OnSetActive() {
    owner_.ShowTypedNameOn(*this);
    return QZPropPage::OnSetActive();
}

// Derives the flag controls from the measure: flagmode 0 clears both boxes, 1 checks the first,
// and 2 checks both. Without labels both are cleared and disabled whatever the mode is.
void measlabelspage::EnableFields() {
    measure* m = owner_.meas();
    bool edit = owner_.editable();
    bool labelled = m->labelled;
    Enable(*this, IDC_MEAS_USE_LABELS, edit);
    Enable(*this, IDC_MEAS_LABELS, edit && labelled);
    bool flagControls = edit && labelled;
    Enable(*this, IDC_MEAS_FLAGS, flagControls);
    Enable(*this, IDC_MEAS_HIDE_FLAGS, flagControls);
    CheckDlgButton(IDC_MEAS_FLAGS, flagControls && m->flagmode > 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_MEAS_HIDE_FLAGS,
                   flagControls && m->flagmode == 2 ? BST_CHECKED : BST_UNCHECKED);
    flagsInUse = flagControls && m->flagmode > 0;
    Enable(*this, IDC_MEAS_FLAG_COLOUR, edit && m->flagmode != 0);
}

void measlabelspage::OnUseLabelsAsFlags() {
    measure* m = owner_.meas();
    bool on = IsDlgButtonChecked(IDC_MEAS_FLAGS) == BST_CHECKED;
    m->flagmode = on ? 1 : 0;
    flagsInUse = on;
    // A hide box that is already checked takes the mode straight to 2.
    if (on && IsDlgButtonChecked(IDC_MEAS_HIDE_FLAGS) == BST_CHECKED) m->flagmode = 2;
    if (m->flagmode == 0) {
        m->flagcolors.Flush();
    } else {
        auto* box = GetDlgItemAs<CEdit>(IDC_MEAS_LABELS);
        int lines = box ? box->GetLineCount() : 0;
        // Fills up to one colour more than there are lines, so 3 lines give at least 4 entries.
        // Existing colours are kept; lines typed later are covered by CaretLine.
        while (m->flagcolors.GetItemsInContainer() <= lines)
            m->flagcolors.add(static_cast<int>(kMeasSheetWhite));
    }
    EnableFields();
}

void measlabelspage::OnDontShowFlags() {
    measure* m = owner_.meas();
    // Hiding has a meaning only while flags are in use, so mode 0 is left as it is.
    if (m->flagmode <= 0) return;
    m->flagmode = IsDlgButtonChecked(IDC_MEAS_HIDE_FLAGS) == BST_CHECKED ? 2 : 1;
    EnableFields();
}

int measlabelspage::CaretLine() {
    auto* box = GetDlgItemAs<CEdit>(IDC_MEAS_LABELS);
    int line = box ? box->LineFromChar(-1) : 0;
    measure* m = owner_.meas();
    while (m->flagcolors.GetItemsInContainer() <= line)
        m->flagcolors.add(static_cast<int>(kMeasSheetWhite));
    return line;
}

void measlabelspage::ShowLineColour() {
    // With flags off the colour list may be empty, and going on would make CaretLine fill it
    // again.
    if (!flagsInUse) return;
    int line = CaretLine();
    picker.SetColour(static_cast<COLORREF>(owner_.meas()->flagcolors.i(line)));
    colourShown = true;
    DDX_ColourPicker(this, true, IDC_MEAS_FLAG_COLOUR, picker, colour);
}

// Stores the colour for the caret's line, then gives the focus back to the labels box with the
// caret where it was when the picker took over.
void measlabelspage::OnColourChosen() {
    int line = CaretLine();
    owner_.meas()->flagcolors.set(static_cast<int>(picker.GetColour()), line);
    colourShown = true;
    if (auto* box = GetDlgItemAs<CEdit>(IDC_MEAS_LABELS)) {
        box->SetFocus();
        box->SetSel(savedCaret, savedCaret);
    }
}

bool measlabelspage::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    if (id == IDC_MEAS_USE_LABELS && code == BN_CLICKED) {
        owner_.ToggleLabels();
        EnableFields();
        return true;
    }
    // The comma runs the handler, which returns nothing, and then reports the command as handled.
    if (id == IDC_MEAS_FLAGS && code == BN_CLICKED) return OnUseLabelsAsFlags(), true;
    if (id == IDC_MEAS_HIDE_FLAGS && code == BN_CLICKED) return OnDontShowFlags(), true;
    // The zero lParam tells the message posted by PreTranslateMessage from a control notification
    // with the same number.
    if (id == kShowLineColour && lParam == 0) return ShowLineColour(), true;
    if (id == IDC_MEAS_LABELS && code == EN_SETFOCUS) return ShowLineColour(), true;
    if (id == IDC_MEAS_LABELS && code == EN_KILLFOCUS) {
        if (auto* box = GetDlgItemAs<CEdit>(IDC_MEAS_LABELS)) {
            int end = 0;
            // Remembers the start of the selection as the focus leaves, for OnColourChosen to
            // restore.
            box->GetSel(savedCaret, end);
        }
        return true;
    }
    return QZPropPage::OnCommand(wParam, lParam);
}

LRESULT measlabelspage::WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) {
    // The picker passes its control ID in lParam; its other messages go on to the base class.
    if (msg == CPN_SELENDOK && static_cast<int>(lParam) == IDC_MEAS_FLAG_COLOUR) {
        OnColourChosen();
        return 0;
    }
    return QZPropPage::WindowProc(msg, wParam, lParam);
}

// Posts the request instead of handling it here, because the edit control has not yet seen the
// key. By the time the posted command arrives the caret has moved, and the colour shown belongs to
// the new line.
bool measlabelspage::PreTranslateMessage(MSG* msg) {
    CWnd* box = GetDlgItem(IDC_MEAS_LABELS);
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
    // The pages are built before meas_ and editable_ are set, so their constructors may only store
    // the reference to the sheet. The order of adding fixes what firstPage means: 0 is Name, 1 is
    // Scale and 2 is Labels.
    AddSheetPage(&namePage);
    AddSheetPage(&scalePage);
    AddSheetPage(&labelsPage);
    EnableOK(editable_);
    SetReadOnly(!editable_);
    editing::HideAssessPanes();
}

MeasSheet::~MeasSheet() = default;

void MeasSheet::OnSheetOK() {
    if (applied_) return;
    // Set before the work starts, because applying can open message boxes and a further OK must
    // not apply the sheet again.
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
    // Runs after a refusal as well: the click has already flipped the check box, and this sets it
    // back to what the measure says.
    AfterToggle();
}

void MeasSheet::LabelsOff() {
    if (AskYesNoCancel(base::format(u"Delete labels for %s?", TypedName())) != IDYES) return;
    meas_->delLabels(analysis);
    meas_->flagmode = 0;
    if (scalePage.initialised) scalePage.SetDlgItemText(IDC_MEAS_UNITS, meas_->getunits());
    if (labelsPage.initialised) {
        // The comparison base is emptied together with the box, so the two stay equal.
        labelsPage.shownText.clear();
        labelsPage.SetDlgItemText(IDC_MEAS_LABELS, u"");
    }
    if (scalePage.initialised) scalePage.ShowRange();
    ChangedMeasure(meas_);
    editing::Announce(2);
}

void MeasSheet::LabelsOn() {
    std::u16string question = base::format(u"Use labels for %s?", TypedName());
    // The warning is added only when there are categories to lose; the page's count is then set to
    // 0 below.
    if (meas_->numcats() > 0) question += u"  Categories will be deleted!";
    if (AskYesNoCancel(question) != IDYES) return;
    meas_->addLabels(analysis);
    if (scalePage.initialised) {
        scalePage.SetDlgItemText(IDC_MEAS_CATEGORIES, u"Number of Categories: 0");
        scalePage.SetDlgItemText(IDC_MEAS_UNITS, meas_->getunits());
        scalePage.ShowRange();
    }
    if (labelsPage.initialised) {
        // The new labels become the comparison base, so a box left untouched from here on is not
        // taken for an edit.
        labelsPage.shownText = editing::JoinLabels(*meas_);
        labelsPage.SetDlgItemText(IDC_MEAS_LABELS, labelsPage.shownText);
    }
    ChangedMeasure(meas_);
    editing::Announce(2);
}

void MeasSheet::AfterToggle() {
    int check = meas_->labelled ? BST_CHECKED : BST_UNCHECKED;
    for (QZPropPage* page : {static_cast<QZPropPage*>(&scalePage),
                             static_cast<QZPropPage*>(&labelsPage)}) {
        // A page that was never opened has no controls to update; it reads the current state when
        // it is created.
        if (!page->initialised) continue;
        page->CheckDlgButton(IDC_MEAS_USE_LABELS, check);
        page->SetDlgItemText(IDC_MEAS_SCALE_BY_LABELS, ByLabelsText(*meas_));
    }
    if (scalePage.initialised) scalePage.EnableFields();
    if (labelsPage.initialised) labelsPage.EnableFields();
}

// ---- apply ----

void MeasSheet::ApplySheet() {
    if (!editable_) return;
    // Taken before any page is applied, so the comparison below sees the combined effect of all
    // three.
    const MeasureFields before = FieldsOf(*meas_);
    if (namePage.initialised) ApplyName();
    if (scalePage.initialised) ApplyScale();
    // Checks the flag as it stands now, since labels may have been removed while the sheet was
    // open; the box then holds nothing to apply.
    if (labelsPage.initialised && meas_->labelled) ApplyLabels();
    // Pages only looked at change nothing: nothing to recompute, and no question on closing.
    if (FieldsOf(*meas_) == before) return;
    analysis->wtsstale = true;
    analysis->modified = true;
    // Recalculates the current set once, with all edits in place; without a current set there is
    // nothing to update.
    if (tradeset* t = analysis->curtrades()) {
        t->calcws();
        t->calcce();
    }
    ChangedMeasure(meas_);
    editing::Announce(2);
}

std::u16string MeasSheet::TypedName() const {
    // Until the Name page has a window nothing can have been typed, so the measure's own name is
    // current.
    if (!namePage.IsWindow()) return meas_->name();
    return namedclass::displayname(
        analysis ? analysis->namedisplay : IDC_NAMES_BY_NAME,
        editing::ReadField(namePage, IDC_OBJECT_NAME, editing::kLongNameChars),
        editing::ReadField(namePage, IDC_OBJECT_ID, editing::kNameChars));
}

std::u16string MeasSheet::TypedLongName() const {
    return TypedName() + u" " + meas_->nameext();
}

void MeasSheet::ShowTypedNameOn(QZPropPage& page) const {
    // A page without a window is skipped; it fetches the heading itself in OnInitDialog.
    if (page.IsWindow()) page.SetDlgItemText(IDC_MEAS_LONG_NAME, TypedLongName());
}

void MeasSheet::ShowTypedName() {
    ShowTypedNameOn(scalePage);
    ShowTypedNameOn(labelsPage);
}

void MeasSheet::ApplyName() {
    SetCommentsFromWindow(meas_, namePage.GetDlgItem(IDC_OBJECT_COMMENTS));
    std::u16string name = editing::ReadField(namePage, IDC_OBJECT_NAME, editing::kLongNameChars);
    // An untouched name skips the whole step, so uniquename runs only on a name that was really
    // changed.
    if (name != meas_->getname()) {
        meas_->setname(name.c_str());
        meas_->uniquename();
        ChangedMeasure(meas_);
        editing::Announce(3);
    }
    std::u16string id = editing::ReadField(namePage, IDC_OBJECT_ID, editing::kNameChars);
    if (id != meas_->id()) {
        meas_->setid(id.c_str());
        ChangedMeasure(meas_);
        editing::Announce(15);
    }
    // Comes last so that the question about moving shows the measure under its new name and ID.
    ApplyGoalAbove();
}

void MeasSheet::ApplyGoalAbove() {
    std::u16string text = editing::ReadWholeField(namePage, IDC_MEAS_GOAL_ABOVE);
    int at = analysis->goals.getstrindex(text.c_str());
    goal* target = at >= 0 ? analysis->g(at) : nullptr;
    // Text that matches no goal, or the goal already above, means no move and no question.
    if (!target || target == meas_->parent) return;
    std::u16string what(meas_->name());
    std::u16string where(target->name());
    std::u16string question = base::format(u"OK to move %s to %s %s?", what, where,
                                           analysis->word(vocab::goal));
    // Refusing cancels only the move; the name just applied stays and the rest of the sheet is
    // still applied.
    if (AskYesNoCancel(question) != IDYES) return;
    target->movemem(meas_);
    for (int i = 0; i < 2; ++i) {
        if (theMainFrame) theMainFrame->changedGoal = target;
        editing::Announce(2);
    }
}

void MeasSheet::ApplyScale() {
    meas_->setunits(editing::ReadField(scalePage, IDC_MEAS_UNITS, editing::kLongNameChars).c_str());
    // A labelled measure's range boxes are disabled and not read. A numeric one has no labels to
    // flag, so its mode returns to 0.
    if (!meas_->labelled) {
        meas_->flagmode = 0;
        ApplyRange();
    }
    // Cutoffs are read for labelled and numeric measures alike, after the range has been settled.
    meas_->uppercut = editing::ReadCutoffField(scalePage, IDC_MEAS_UPPER_CUTOFF,
                                               editing::kNameChars, meas_->uppercut, 1e99);
    meas_->lowercut = editing::ReadCutoffField(scalePage, IDC_MEAS_LOWER_CUTOFF,
                                               editing::kNameChars, meas_->lowercut, -1e99);
}

// The ends are read by preference, so a most value below the least is valid and describes a
// measure where less is better. Both old ends are fetched first, as the fallback for the reads and
// for a refused range.
void MeasSheet::ApplyRange() {
    double oldMost = Most(*meas_);
    double oldLeast = Least(*meas_);
    double most = editing::ReadNumberOrKeep(scalePage, IDC_MEAS_MOST, editing::kNameChars, oldMost);
    double least =
        editing::ReadNumberOrKeep(scalePage, IDC_MEAS_LEAST, editing::kNameChars, oldLeast);
    // Typing 5 and 5 over a range of 0 to 10 brings back the old pair, and the method goes on with
    // it.
    if (most == least) {
        ShowError(u"Range can't be zero. Keeping old range.");
        most = oldMost;
        least = oldLeast;
    }
    editing::RangeChange change = editing::SetMeasureRange(*analysis, *meas_, most, least);
    // Each set reported by the range change is announced separately, because the main frame holds
    // one changed set at a time.
    for (tradeset* t : change.sets) {
        ChangedSet(t);
        editing::Announce(12);
    }
    if (change.curvedSuf)
        ConfirmBox(base::format(u"SUFs for %s have been initialized due to changed range",
                                meas_->name()));
    // A reversed preference is announced for every set in the analysis, not just those listed in
    // the result.
    if (change.directionChanged)
        for (int i = 0; i < analysis->numtradesets(); ++i) {
            ChangedSet(analysis->tset(i));
            editing::Announce(11);
        }
    if (tradeset* t = analysis->curtrades()) t->calcce();
}

void MeasSheet::ApplyLabels() {
    std::u16string box = editing::ReadWholeField(labelsPage, IDC_MEAS_LABELS);
    if (box == labelsPage.shownText) return;
    editing::LabelList list = editing::ReadLabelList(*analysis, *meas_, box);
    // A refused list leaves the measure's labels alone, while the name and scale edits applied
    // earlier remain.
    if (!list.refusal.empty()) {
        ShowError(list.refusal);
        return;
    }
    int n = list.labels->GetItemsInContainer();
    // A different number of labels forces replacement without asking. With the same number, say
    // three labels renamed, the user is asked, and only if label probabilities exist; otherwise
    // replace stays false.
    bool replace = n != meas_->numlabels();
    if (!replace && editing::HasLabelProbabilities(*analysis, *meas_))
        replace = AskYesNoCancel(u"Initialize label probabilities?") == IDYES;
    // The list keeps ownership of the new labels and frees them when this method returns.
    meas_->updLabels(analysis, list.labels.get(), replace);
    if (tradeset* t = analysis->curtrades()) t->calcce();
    ChangedMeasure(meas_);
    editing::Announce(2);
}
