/*
 * Edits one preference set through four pages that share the sheet's set pointer and editable
 * flag. A page fills its controls when its window is made, and a page whose window was never made
 * contributes nothing to ApplyChanges. Converting to or from a group set does not wait for that:
 * the button builds a new set, Replace puts it in the old one's place and frees the old one, and
 * the change is announced at once. Code that holds the set across a conversion must therefore take
 * it from the sheet again.
 */
#include "app/shell/PrefSheet.h"

#include <algorithm>
#include <climits>

#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/muf.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kPrefSheetTextLimit = 255; // names and IDs
constexpr int kQuestionLimit = 335; // questions and the number typed
constexpr int kLargestGroup = 100;  // respondents plus the two summary slots stay below it
constexpr int kSummarySlots = 2;    // "Consensus" and "Average" come before the respondents
// The Smart method's position in kWeightMethods, kMufClass and MakeMuf.
constexpr int kSmartKind = 2;

// The MUF class each default MUF kind makes, by the Weights list's position.
constexpr std::uint16_t kMufClass[] = {cid::addmuf,     cid::directmuf, cid::smartmuf,
                                       cid::smartermuf, cid::ratiomuf,  cid::ahpmuf};

// The cases must follow the order of kMufClass and of PrefSheet::kWeightMethods:
// ApplyDefaultMufKind checks a MUF's class with the one and makes its replacement with this. An
// unknown kind gives null.
muf* MakeMuf(int kind, goal* g, tradeset* set) {
    switch (kind) {
    case 0:
        return makeaddmuf(g, set);
    case 1:
        return makedirectmuf(g, set);
    case 2:
        return makesmartmuf(g, set);
    case 3:
        return makesmartermuf(g, set);
    case 4:
        return makeratiomuf(g, set);
    case 5:
        return makeahpmuf(g, set);
    default:
        return nullptr;
    }
}

std::u16string PrefLimited(std::u16string text) {
    if (text.size() > kPrefSheetTextLimit) text.resize(kPrefSheetTextLimit);
    return text;
}

// No and Cancel both count as a refusal.
bool Asked(const char16_t* format, tradeset* set) {
    return AskYesNoCancel(SetQuestion(format, set)) == IDYES;
}

} // namespace

const char16_t* const PrefSheet::kWeightMethods[6] = {
    u"Tradeoffs",      u"Direct entry",           u"Smart method",
    u"Smarter method", u"Pairwise weight ratios", u"Analytic Hierarchy Process"};
const char16_t* const PrefSheet::kCommonUnitsMethods[5] = {
    u"SUF", u"AHP SUF", u"Analytic Hierarchy Process", u"Adjusted AHP", u"Direct Assessment"};

// A null set puts an empty name into the question. The finished text, not the name alone, is cut
// to the limit.
std::u16string SetQuestion(const char16_t* format, tradeset* set) {
    std::u16string text = base::format(format, set ? set->name() : u"");
    if (text.size() > kQuestionLimit) text.resize(kQuestionLimit);
    return text;
}

// Skips blanks and tabs, takes one optional sign and stops at the first character that is not a
// digit: " -12abc" gives -12, "abc" and an empty text give 0.
int LeadingNumber(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    long long value = 0;
    // Clamped after each digit, so the value stays at INT_MAX however many digits follow, and the
    // next multiplication by 10 still fits in a long long.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - u'0'), INT_MAX);
    return static_cast<int>(negative ? -value : value);
}

// ---- pages ----

PrefSheet& PrefPage::Sheet() const {
    // The cast is unchecked, so these pages may be added to a PrefSheet and to no other sheet.
    return *static_cast<PrefSheet*>(sheet);
}

void PrefPage::ShowSetName() {
    SetDlgItemText(IDC_PREFSET_HEADING, Sheet().TypedLongName());
}

bool PrefPage::OnSetActive() {
    // The name may have been edited on the first page since this one was last in front.
    if (IsWindow()) ShowSetName();
    return QZPropPage::OnSetActive();
}

PrefNamePage::PrefNamePage() : PrefPage(IDD_PREF_NAME) {}

const CommandMap& PrefNamePage::GetCommandMap() const {
    using M = CommandMap;
    static const M map(PrefPage::GetCommandMap(),
                       {M::OnControl(EN_CHANGE, IDC_PREFSET_NAME, &PrefNamePage::OnChangeName)});
    return map;
}

// Updates the headings of the other pages while the user types; the set itself is not changed
// here.
void PrefNamePage::OnChangeName() {
    Sheet().ShowTypedName();
}

bool PrefNamePage::OnInitDialog() {
    initialised = true;
    tradeset* set = Sheet().set;
    bool editable = Sheet().editable;
    SetDlgItemText(IDC_PREFSET_NAME, set->getname());
    SetDlgItemText(IDC_PREFSET_ID, set->id());
    SetDlgItemText(IDC_PREFSET_COMMENTS, set->comments);
    // The comments box is left enabled for a set that can't be edited, because ApplyChanges stores
    // the comments before it tests editable.
    GetDlgItem(IDC_PREFSET_NAME)->EnableWindow(editable);
    GetDlgItem(IDC_PREFSET_ID)->EnableWindow(editable);
    if (editable) GetDlgItemAs<CEdit>(IDC_PREFSET_NAME)->SetSel(0, -1);
    return CPropertyPage::OnInitDialog();
}

PrefStatPage::PrefStatPage() : PrefPage(IDD_PREF_STATUS) {}

// lowest and highest start at the opposite ends of the range, so the first MUF replaces both where
// needed. Statuses {0, 0} give "Defaults Used", {2, 2} "Assessments Complete", and {0, 2} or {1,
// 1} "Partial Assessment". A set without MUFs leaves highest at 0 and reads "Defaults Used".
std::u16string PrefStatPage::StatusText(tradeset* set) {
    int lowest = 2;
    int highest = 0;
    for (int i = 0; i < set->mufs.GetItemsInContainer(); ++i) {
        lowest = std::min(lowest, set->mufs.mu(i)->status);
        highest = std::max(highest, set->mufs.mu(i)->status);
    }
    if (highest == 0) return u"Defaults Used";
    return lowest == 2 ? u"Assessments Complete" : u"Partial Assessment";
}

bool PrefStatPage::OnInitDialog() {
    initialised = true;
    ShowSetName();
    SetDlgItemText(IDC_PREFSET_STATUS, StatusText(Sheet().set));
    // A check mark has no effect until ResetAssessments reads it, and then it still needs a Yes to
    // its question.
    for (int box :
         {IDC_PREFSET_RESET_SUFS, IDC_PREFSET_RESET_MUFS, IDC_PREFSET_RESET_MULTIPLIERS}) {
        CheckDlgButton(box, BST_UNCHECKED);
        GetDlgItem(box)->EnableWindow(Sheet().editable);
    }
    return CPropertyPage::OnInitDialog();
}

PrefStructPage::PrefStructPage() : PrefPage(IDD_PREF_STRUCTURE) {}

bool PrefStructPage::OnInitDialog() {
    initialised = true;
    ShowSetName();
    tradeset* set = Sheet().set;
    auto* goals = GetDlgItemAs<CListBox>(IDC_PREFSET_MUF_GOALS);
    goals->ResetContent();
    for (int i = 0; i < analysis->numgoals(); ++i)
        goals->AddString(analysis->g(i)->name());
    // The list is sorted: the goals with a MUF are found again by their text.
    for (int i = 0; i < analysis->numgoals() && i < set->mufflags.GetItemsInContainer(); ++i)
        if (set->mufflags.i(i) != 0)
            goals->SetSel(goals->FindStringExact(-1, analysis->g(i)->name()), true);
    auto* weights = GetDlgItemAs<CComboBox>(IDC_PREFSET_WEIGHTS);
    for (const char16_t* text : PrefSheet::kWeightMethods)
        weights->AddString(text);
    // spare holds the default MUF kind as a position in kWeightMethods, and sufkind below does the
    // same for kCommonUnitsMethods. ApplyChanges stores the selected positions back, so both combo
    // boxes must keep the order in which the texts were added.
    weights->SetCurSel(set->spare);
    auto* units = GetDlgItemAs<CComboBox>(IDC_PREFSET_COMMON_UNITS);
    for (const char16_t* text : PrefSheet::kCommonUnitsMethods)
        units->AddString(text);
    units->SetCurSel(set->sufkind);
    for (int control : {IDC_PREFSET_MUF_GOALS, IDC_PREFSET_WEIGHTS, IDC_PREFSET_COMMON_UNITS})
        GetDlgItem(control)->EnableWindow(Sheet().editable);
    return CPropertyPage::OnInitDialog();
}

PrefGroupPage::PrefGroupPage() : PrefPage(IDD_PREF_GROUP) {}

const CommandMap& PrefGroupPage::GetCommandMap() const {
    using M = CommandMap;
    static const M map(PrefPage::GetCommandMap(),
                       {
                           M::On(IDC_PREFSET_ANONYMOUS, &PrefGroupPage::OnAnonymousGroup),
                           M::On(IDC_PREFSET_NAMED, &PrefGroupPage::OnNamedGroup),
                           M::On(IDC_PREFSET_DEFINE_GROUP, &PrefGroupPage::OnDefineGroup),
                       });
    return map;
}

bool PrefGroupPage::OnInitDialog() {
    initialised = true;
    ShowSetName();
    ShowGroupKind();
    for (int control : {IDC_PREFSET_ANONYMOUS, IDC_PREFSET_NAMED, IDC_PREFSET_DEFINE_GROUP})
        GetDlgItem(control)->EnableWindow(Sheet().editable);
    return CPropertyPage::OnInitDialog();
}

// grpkind is 2 for an anonymous group, 1 for a named one and 0 for a plain set, which clears both
// buttons. The click handlers end with this call, so after a refused question the buttons show the
// set's real kind again.
void PrefGroupPage::ShowGroupKind() {
    CheckDlgButton(IDC_PREFSET_ANONYMOUS, Sheet().set->grpkind == 2 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PREFSET_NAMED, Sheet().set->grpkind == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void PrefGroupPage::EnableDefineGroup(bool enable) {
    GetDlgItem(IDC_PREFSET_DEFINE_GROUP)->EnableWindow(enable);
}

// Run first by both conversion handlers: the question then shows the name as typed, and Replace,
// which copies the name from the set, carries it over to the converted one.
void PrefGroupPage::TakeTypedName() {
    PrefSheet& s = Sheet();
    if (s.namePage.IsWindow())
        s.set->setname(PrefLimited(s.namePage.GetDlgItemText(IDC_PREFSET_NAME)).c_str());
}

// Empty when the user cancels. Text without a leading number gives 0, which the callers' range
// tests turn down.
std::optional<int> PrefGroupPage::AskNumberInGroup(const std::u16string& initial) {
    std::u16string text = initial;
    CInputDlg dialog(this, u"Number in Group", u"Enter number of people in group:", text,
                     kQuestionLimit, true);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return LeadingNumber(text);
}

void PrefGroupPage::OnAnonymousGroup() {
    TakeTypedName();
    PrefSheet& s = Sheet();
    // Good only up to the conversion: TakeConverted and MakePlain free this set, so nothing after
    // them may use the pointer.
    tradeset* set = s.set;
    if (set->grpkind == 0) {
        if (Asked(u"Make %s an anonymous group preference set?", set)) {
            std::optional<int> n = AskNumberInGroup(u"10");
            // From 2 to 99 people are accepted; another number leaves the set plain without a
            // message.
            if (n && *n > 1 && *n < kLargestGroup) {
                s.TakeConverted(new anongroup(set, *n, analysis));
                EnableDefineGroup(true);
            }
        }
    } else if (set->grpkind == 1) {
        if (Asked(u"Make %s an anonymous group preference set?", set)) {
            // A named group's size counts the two summary slots as well: a size of 5 means 3
            // respondents.
            int respondents = set->grpsize() - kSummarySlots;
            s.TakeConverted(new anongroup(set, respondents, analysis));
            EnableDefineGroup(true);
        }
    } else if (Asked(u"Delete group information for %s?", set)) {
        s.MakePlain();
        EnableDefineGroup(false);
    }
    ShowGroupKind();
}

// A click while the set is already a named group offers to remove the group; a plain set and an
// anonymous group are both offered the conversion.
void PrefGroupPage::OnNamedGroup() {
    TakeTypedName();
    PrefSheet& s = Sheet();
    tradeset* set = s.set;
    if (set->grpkind == 1) {
        if (Asked(u"Delete group information for %s?", set)) {
            s.MakePlain();
            EnableDefineGroup(false);
        }
    } else if (Asked(u"Make %s a named group preference set?", set)) {
        s.TakeConverted(new namedgroup(set));
        EnableDefineGroup(true);
    }
    ShowGroupKind();
}

// A plain set has nothing to define, so neither branch runs for it.
void PrefGroupPage::OnDefineGroup() {
    PrefSheet& s = Sheet();
    if (s.set->grpkind == 1) {
        DialogRequest request;
        request.parent = this;
        request.subject = s.set;
        // Mode 1 lets the names dialog edit, 0 only show.
        request.mode = s.editable ? 1 : 0;
        // The names dialog changes the set on its OK, before this sheet's own OK or Cancel.
        if (RunDialog(kGroupDlg, request) == IDOK && s.editable) s.AnnounceGroupChange();
    } else if (s.set->grpkind == 2) {
        ResizeAnonymousGroup();
    }
}

// Called for grpkind 2 alone, which the cast relies on. A group can grow but not shrink: with 12
// slots the dialog offers 10, typing 15 makes 17 slots, typing 8 is refused with a message, and
// typing 10 changes nothing.
void PrefGroupPage::ResizeAnonymousGroup() {
    auto* group = static_cast<anongroup*>(Sheet().set);
    std::optional<int> n = AskNumberInGroup(base::format(u"%d", group->nslots - kSummarySlots));
    if (!n) return;
    // Added as long long because the number typed can be as large as INT_MAX, where adding 2 would
    // overflow an int.
    long long size = static_cast<long long>(*n) + kSummarySlots;
    if (size == group->nslots) return;
    if (size < group->nslots) {
        ShowError(u"Can't reduce number in group");
        return;
    }
    if (size >= kLargestGroup) return;
    group->nslots = static_cast<int>(size);
    group->setnum(group->nslots, 290);
    Sheet().AnnounceGroupChange();
}

// ---- the sheet ----

PrefSheet::PrefSheet(std::u16string_view title, tradeset* shown, bool canEdit, CWnd* parent,
                     int firstPage)
    : QZPropSheet(title, parent, firstPage), set(shown), editable(canEdit) {
    // The order of these calls numbers the pages, and firstPage counts in it: 0 is the name page.
    AddSheetPage(&namePage);
    AddSheetPage(&statPage);
    AddSheetPage(&structPage);
    AddSheetPage(&groupPage);
    if (theMainFrame) {
        theMainFrame->HideSufPane();
        theMainFrame->HideWeightsPane();
    }
}

// Until the name page has a window there is no typed text, and the set's stored long name is used.
// After that the heading is the typed name, a space and the set's name extension.
std::u16string PrefSheet::TypedLongName() const {
    if (!namePage.IsWindow()) return set->longname();
    return PrefLimited(namePage.GetDlgItemText(IDC_PREFSET_NAME)) + u" " + set->nameext();
}

void PrefSheet::ShowTypedName() {
    // Pages without a window are passed over; they fetch the heading themselves in OnInitDialog.
    for (PrefPage* page : {static_cast<PrefPage*>(&statPage), static_cast<PrefPage*>(&structPage),
                           static_cast<PrefPage*>(&groupPage)})
        if (page->IsWindow()) page->ShowSetName();
}

// changedSet is filled in before the announcement so that whoever handles it can already see which
// set changed. Without a main frame nothing is announced.
void PrefSheet::Announce(int hint) {
    if (!theMainFrame) return;
    theMainFrame->changedSet = set;
    theMainFrame->AnalysisChanged(hint, nullptr);
}

void PrefSheet::ApplyChanges() {
    // A second call does nothing, so resets are not asked for twice and edits are not applied
    // twice.
    if (applied) return;
    applied = true;
    if (namePage.IsWindow()) SetCommentsFromWindow(set, namePage.GetDlgItem(IDC_PREFSET_COMMENTS));
    if (!editable) return;
    ApplyNames();
    std::vector<int> flags;
    // The selected goals are turned into flags before the resets, which put up questions and
    // announce changes, and before MUFs are added or removed.
    if (structPage.IsWindow()) flags = ChosenMufFlags();
    bool changed = ResetAssessments();
    if (structPage.IsWindow()) {
        // Goes before the MUF and SUF edits; its counterpart alloctrades follows them, when
        // something changed.
        set->collecttrades(false);
        // The call stands on the left of || so that it runs even when changed is already true. The
        // goals come before the default kind, so MUFs added here are present when
        // ApplyDefaultMufKind goes over the set.
        changed = ApplyMufFlags(flags) || changed;
        changed = ApplyDefaultMufKind(
                      structPage.GetDlgItemAs<CComboBox>(IDC_PREFSET_WEIGHTS)->GetCurSel()) ||
                  changed;
        changed = ApplyDefaultSufKind(
                      structPage.GetDlgItemAs<CComboBox>(IDC_PREFSET_COMMON_UNITS)->GetCurSel()) ||
                  changed;
    }
    if (changed) {
        // The weights are marked stale and recalculated before the announcement, so windows that
        // redraw on it find the new results.
        set->alloctrades();
        analysis->wtsstale = true;
        set->calcws();
        Announce(2);
        analysis->setcurtrades(set->index, true);
    }
    // From here on the steps run for an editable set even when nothing changed.
    if (theMainFrame) theMainFrame->UpdateStatusText();
    set->setcurmem(true);
    analysis->assessstate = -1;
}

void PrefSheet::ApplyNames() {
    if (!namePage.IsWindow()) return;
    // Copies, because the setters below replace the originals. They are compared after uniquename
    // has run, so an alteration it makes to the name refreshes the captions too.
    const std::u16string name = set->namestr(), id = set->idstr();
    set->setname(PrefLimited(namePage.GetDlgItemText(IDC_PREFSET_NAME)).c_str());
    set->setid(PrefLimited(namePage.GetDlgItemText(IDC_PREFSET_ID)).c_str());
    set->uniquename();
    // The windows are not told of a change, but the captions that name the set follow.
    if ((set->namestr() != name || set->idstr() != id) && theMainFrame) theMainFrame->RefreshCaptions();
}

// One flag per goal in the analysis's order, found by text because the list is sorted: with goals
// "Overall" and "Cost" the list shows Cost first, and selecting that item gives {0, 1}.
std::vector<int> PrefSheet::ChosenMufFlags() {
    std::vector<int> flags(static_cast<std::size_t>(analysis->numgoals()), 0);
    auto* goals = structPage.GetDlgItemAs<CListBox>(IDC_PREFSET_MUF_GOALS);
    for (int item : goals->GetSelItems()) {
        std::u16string text = goals->GetText(item);
        int index = analysis->goals.getstrindex(text.c_str());
        if (index >= 0 && index < static_cast<int>(flags.size()))
            flags[static_cast<std::size_t>(index)] = 1;
    }
    return flags;
}

// Compares wanted and present flags goal by goal and touches just those that differ. Deselecting
// goal 0 shows an error and keeps its MUF, while the remaining goals are still handled.
bool PrefSheet::ApplyMufFlags(const std::vector<int>& flags) {
    bool changed = false;
    for (int i = 0; i < static_cast<int>(flags.size()); ++i) {
        // A goal beyond the end of mufflags counts as having no MUF.
        int now = i < set->mufflags.GetItemsInContainer() ? set->mufflags.i(i) : 0;
        if ((now != 0) == (flags[static_cast<std::size_t>(i)] != 0)) continue;
        if (flags[static_cast<std::size_t>(i)] == 1) {
            set->addmuffor(analysis->g(i));
            changed = true;
        } else if (i != 0) {
            set->delmuffor(analysis->g(i));
            changed = true;
        } else {
            ShowError(u"Overall goal must have a MUF");
        }
    }
    return changed;
}

bool PrefSheet::ApplyDefaultMufKind(int kind) {
    // A combo box without a selection gives a negative kind. Choosing the present kind again is no
    // change either, so no MUF is replaced.
    if (kind < 0 || kind >= static_cast<int>(std::size(kMufClass)) || kind == set->spare)
        return false;
    set->spare = kind;
    for (int i = 0; i < set->mufs.GetItemsInContainer(); ++i) {
        muf* old = set->mufs.mu(i);
        // A status other than 0 means the MUF has been assessed, and it keeps its class and
        // values. The new default reaches the unassessed ones alone.
        if (old->status != 0) continue;
        muf* now = old;
        if (old->isA() != kMufClass[kind]) {
            now = MakeMuf(kind, old->mgoal, set);
            set->mufs.set(now, i);
        }
        // Set for a MUF that already had the right class as well as for a new one. The cast holds
        // because at this point the MUF is of the class that kMufClass gives for this kind.
        if (kind == kSmartKind) static_cast<smartmuf*>(now)->smartflag = 1;
    }
    return true;
}

bool PrefSheet::ApplyDefaultSufKind(int kind) {
    if (kind < 0 || kind == set->sufkind) return false;
    set->sufkind = kind;
    // SUF i belongs to measure i, so the loop ends with the shorter of the two lists. Assessed
    // SUFs stay, and so does an unassessed one for which defaultsuf returns null.
    for (int i = 0; i < set->sufs.GetItemsInContainer() && i < analysis->nummeas(); ++i)
        if (set->sufs.s(i)->status == 0)
            if (suf* fresh = set->defaultsuf(analysis->m(i))) set->sufs.set(fresh, i);
    return true;
}

// Each of the three resets needs its box checked and its question answered with Yes. The result
// tells ApplyChanges to recalculate and announce.
bool PrefSheet::ResetAssessments() {
    if (!statPage.IsWindow()) return false;
    bool reset = false;
    if (statPage.IsDlgButtonChecked(IDC_PREFSET_RESET_SUFS) &&
        Asked(u"Reset all SUFs for %s?", set)) {
        for (int i = 0; i < set->sufs.GetItemsInContainer(); ++i)
            set->sufs.s(i)->initsuf();
        Announce(12);
        reset = true;
    }
    if (statPage.IsDlgButtonChecked(IDC_PREFSET_RESET_MUFS) &&
        Asked(u"Reset all MUFs for %s?", set)) {
        for (int i = 0; i < set->mufs.GetItemsInContainer(); ++i)
            set->mufinit(set->mufs.mu(i));
        Announce(11);
        reset = true;
    }
    if (statPage.IsDlgButtonChecked(IDC_PREFSET_RESET_MULTIPLIERS) &&
        Asked(u"Reset all category multipliers for %s?", set)) {
        // Rebuilt from nothing with one row per measure and a 1.0 per category: measures with 3
        // and 0 categories give {1, 1, 1} and an empty row. The empty row keeps row i matched to
        // measure i. This reset has no announcement of its own and relies on the one in
        // ApplyChanges.
        set->catvals.Flush();
        for (int i = 0; i < analysis->nummeas(); ++i) {
            auto* row = new nvect();
            for (int c = 0; c < analysis->m(i)->numcats(); ++c)
                row->add(1.0);
            set->catvals.Add(row);
        }
        reset = true;
    }
    return reset;
}

void PrefSheet::Replace(tradeset* converted) {
    int number = set->index;
    // The set changes its kind, not what the user named it: the windows and lists that show
    // it go on naming it so.
    converted->setnamestr(set->namestr());
    converted->setidstr(set->idstr());
    converted->comments = set->comments;
    analysis->scenarios.swap(set, converted);
    // Kept as a bare address to tell the main frame which object was replaced; it must not be
    // dereferenced once the next line has run.
    const void* old = set;
    analysis->tsets.set(converted, number); // frees the shown set
    set = converted;
    if (theMainFrame) theMainFrame->ObjectReplaced(old, converted);
    converted->textschanged();
    // The converted set takes over the old index and is made the current one.
    analysis->setcurtrades(number, true);
}

void PrefSheet::AnnounceGroupChange() {
    // After a conversion windows and the status bar held the freed set: they take the new one.
    Announce(8);
    if (theMainFrame) theMainFrame->UpdateStatusText();
}

// Replace has to come first: the announcement names the sheet's set, which until then is the one
// about to be freed.
void PrefSheet::TakeConverted(tradeset* converted) {
    Replace(converted);
    AnnounceGroupChange();
}

// The plain set is made at the same index and filled by copyts while the group set still exists,
// since Replace frees it.
void PrefSheet::MakePlain() {
    tradeset* plain = maketradeset(set->index, analysis);
    plain->copyts(set);
    Replace(plain);
    // Group levels keep their consensus as plain numbers.
    plain->setnum(0, 0);
    AnnounceGroupChange();
}

// Ties the sheet to the tradeset class ID, so that the property dialog registry can open it for
// such an object. The cast relies on that ID. The sheet is a local that lasts as long as DoModal
// runs.
void RegisterPrefSheet() {
    RegisterPropertyDialog(cid::tradeset, [](namedclass* object, bool editable) {
        PrefSheet sheet(u"Preference Set Properties", static_cast<tradeset*>(object), editable,
                        nullptr, 0);
        return PropertyResult{sheet.DoModal(), nullptr};
    });
}
