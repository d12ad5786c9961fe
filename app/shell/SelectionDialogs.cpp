/*
 * Lets the user pick one, two or several named objects, pick a text, or type one. The lists show
 * display names, and a choice is turned back into an index by looking up the shown text, so the
 * row order of the list box does not matter. Results leave by different ways: Get2Dlg writes to
 * the analysis and a global, GetMany fills the caller's array, QZGetName ends with the index, and
 * CInputDlg writes to the caller's string. PickOneByName and PickOneText open QZGetName only when
 * there is a real choice.
 */
#include "app/shell/SelectionDialogs.h"

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "model/core/classids.h"
#include "model/core/namedarr.h"
#include "model/core/namedclass.h"
#include "model/core/strobj.h"
#include "model/core/typedarrs.h"
#include "platform/core/CListBox.h"

namespace {

constexpr std::size_t kGet2CaptionLimit = 335;

// An object without a noun, or no object, gives an empty string, so titles can be joined without
// further checks.
std::u16string KindNoun(namedclass* object) {
    const char16_t* noun = object ? object->nameext() : nullptr;
    return noun ? std::u16string(noun) : std::u16string();
}

// The index of the object showing the text, looked up the way the list shows names.
int IndexOfText(namedarr& list, const std::u16string& text, bool longNames) {
    // The flag must be the one the list was filled with; otherwise a long name would be looked up
    // among the short ones.
    return longNames ? list.getlongindex(text.c_str()) : list.getstrindex(text.c_str());
}

std::u16string SelectedText(const CListBox* list) {
    if (!list) return {};
    int sel = list->GetCurSel();
    return sel < 0 ? std::u16string() : list->GetText(sel);
}

// The first object whose class differs from the first object's, or null.
namedclass* FirstOfOtherKind(namedarr& list) {
    // For kinds A, A, B, C this returns the B object, so a title names two kinds at most. An empty
    // first place ends the search at once.
    namedclass* first = list.nc(0);
    for (int i = 1; first && i < list.GetItemsInContainer(); ++i)
        if (namedclass* o = list.nc(i); o && o->isA() != first->isA()) return o;
    return nullptr;
}

// The keyboard starts in the list, so that the first arrow moves the choice: the dialog would
// give it to Select, the first control, and the first Down would only move it to the list.
bool StartInList(CDialog& dialog, int listId) {
    dialog.GotoDlgCtrl(dialog.GetDlgItem(listId));
    // False tells the framework that the focus is already set; true would let it move the focus to
    // the first control. Callers therefore return this value from OnInitDialog as their last step.
    return false;
}

} // namespace

std::u16string DisplayName(namedclass* object, bool longName) {
    if (!object) return {};
    // Both come from the analysis's shared buffers: copy at once.
    const char16_t* text = longName ? object->longname() : object->name();
    return text ? std::u16string(text) : std::u16string();
}

// ---- Get2Dlg ----

Get2Dlg::Get2Dlg(memberarr* members, bool longNames, CWnd* parent)
    : QZDlg(IDD_GET2, parent), members_(members), longNames_(longNames) {}

bool Get2Dlg::OnInitDialog() {
    auto* first = GetDlgItemAs<CListBox>(IDC_PICK_LIST);
    auto* second = GetDlgItemAs<CListBox>(IDC_PICK_LIST2);
    namedclass* head = members_ ? members_->nc(0) : nullptr;
    std::u16string caption = u"Please select two " + KindNoun(head) + u"s";
    for (int i = 0; members_ && i < members_->GetItemsInContainer(); ++i) {
        std::u16string name = DisplayName(members_->nc(i), longNames_);
        first->AddString(name);
        second->AddString(name);
    }
    // With the nouns "goal" and "measure" the caption becomes "Please select two goals/measures".
    if (members_)
        if (namedclass* other = FirstOfOtherKind(*members_))
            caption += u"/" + KindNoun(other) + u"s";
    first->SetCurSel(0);
    second->SetCurSel(0);
    SetWindowText(caption.substr(0, kGet2CaptionLimit));
    // The base's return value is dropped on purpose, since StartInList decides where the focus
    // goes.
    QZDlg::OnInitDialog();
    return StartInList(*this, IDC_PICK_LIST);
}

int Get2Dlg::IndexOfSelection(int listId) const {
    if (!members_) return -1;
    return IndexOfText(*members_, SelectedText(GetDlgItemAs<CListBox>(listId)), longNames_);
}

// The two choices go to different places, the first to the analysis and the second to
// theUserChoice. Both are read before the base handler, because the lists are gone once the dialog
// has closed.
void Get2Dlg::OnOK() {
    if (analysis) analysis->assessstate = IndexOfSelection(IDC_PICK_LIST);
    theUserChoice = IndexOfSelection(IDC_PICK_LIST2);
    QZDlg::OnOK();
}

// ---- GetMany ----

GetMany::GetMany(namedarr* source, qzarray* result, bool longNames, std::u16string caption)
    : QZDlg(IDD_GETMANY, theMainFrame), source_(source), result_(result), longNames_(longNames),
      caption_(std::move(caption)) {}

bool GetMany::OnInitDialog() {
    SetWindowText(caption_);
    auto* list = GetDlgItemAs<CListBox>(IDC_PICK_LIST);
    for (int i = 0; source_ && i < source_->GetItemsInContainer(); ++i)
        list->AddString(DisplayName(source_->nc(i), longNames_));
    QZDlg::OnInitDialog();
    return StartInList(*this, IDC_PICK_LIST);
}

void GetMany::OnOK() {
    auto* list = GetDlgItemAs<CListBox>(IDC_PICK_LIST);
    // Emptied only on OK, so the array holds just this choice and a cancelled dialog leaves the
    // caller's earlier contents alone.
    if (result_) result_->Flush();
    for (int pos : list->GetSelItems()) {
        int index = source_ ? IndexOfText(*source_, list->GetText(pos), longNames_) : -1;
        // A row whose text is not found in the source is passed over.
        if (index >= 0 && result_) result_->Add(source_->nc(index));
    }
    EndDialog(IDOK);
}

// ---- QZGetName ----

QZGetName::QZGetName(CWnd* parent, namedarr* list, bool longNames, const char16_t* prompt,
                     namedclass* preselected)
    : QZDlg(IDD_GETNAME, parent), list_(list), longNames_(longNames),
      prompt_(prompt ? prompt : u""), hasPrompt_(prompt != nullptr), preselected_(preselected) {}

QZGetName::QZGetName(CWnd* parent, strobjarr* texts, const char16_t* prompt)
    : QZDlg(IDD_GETNAME, parent), texts_(texts), prompt_(prompt ? prompt : u""),
      hasPrompt_(prompt != nullptr), textMode_(true) {}

const CommandMap& QZGetName::GetCommandMap() const {
    using M = CommandMap;
    // A double click on a row accepts it as OK does; the remaining commands come from the base
    // map.
    static const M map(QZDlg::GetCommandMap(),
                       {M::OnControl(LBN_DBLCLK, IDC_PICK_LIST, &QZGetName::OnOK)});
    return map;
}

// Without a prompt there is nothing to ask when the list holds one entry or none.
bool QZGetName::EndEarly(int count) {
    // Without a prompt, one entry ends the dialog with 0 and an empty list with -1; two or more
    // are shown.
    if (hasPrompt_ || count > 1) return false;
    result = count == 1 ? 0 : -1;
    EndDialog(result);
    return true;
}

bool QZGetName::OnInitDialog() {
    int count = textMode_ ? (texts_ ? texts_->GetItemsInContainer() : 0)
                          : (list_ ? list_->GetItemsInContainer() : 0);
    // The dialog has already been ended, so filling the list and the base's centring are skipped.
    if (EndEarly(count)) return false;
    auto* list = GetDlgItemAs<CListBox>(IDC_PICK_LIST);
    if (textMode_) {
        SetWindowText(hasPrompt_ ? prompt_ : u"Please select one");
        FillTexts(*list);
    } else {
        FillNamed(*list, !hasPrompt_);
    }
    QZDlg::OnInitDialog();
    return StartInList(*this, IDC_PICK_LIST);
}

void QZGetName::FillTexts(CListBox& list) {
    for (int i = 0; i < texts_->GetItemsInContainer(); ++i)
        list.AddString(texts_->so(i));
    // Selects the row showing the first text, which need not be row 0 if the list box orders its
    // rows itself.
    if (texts_->GetItemsInContainer() > 0) list.SetCurSel(list.FindStringExact(-1, texts_->so(0)));
}

void QZGetName::FillNamed(CListBox& list, bool titleMadeHere) {
    for (int i = 0; list_ && i < list_->GetItemsInContainer(); ++i)
        list.AddString(DisplayName(list_->nc(i), longNames_));
    std::u16string title = prompt_;
    if (titleMadeHere) {
        namedclass* first = list_ ? list_->nc(0) : nullptr;
        // Picks the article: "an" for objects of class alter, "a" for other kinds.
        bool alternative = first && first->isA() == cid::alter;
        title = std::u16string(u"Please select a") + (alternative ? u"n " : u" ") + KindNoun(first);
        if (namedclass* other = list_ ? FirstOfOtherKind(*list_) : nullptr)
            title += u"/" + KindNoun(other);
    }
    SetWindowText(title);
    list.SetCurSel(0);
    // Row 0 stays selected when the wanted object's name is not in the list.
    if (preselected_) {
        int at = list.FindStringExact(-1, DisplayName(preselected_, longNames_));
        if (at >= 0) list.SetCurSel(at);
    }
}

void QZGetName::OnOK() {
    std::u16string text = SelectedText(GetDlgItemAs<CListBox>(IDC_PICK_LIST));
    // Texts have no object behind them, so this mode ends before the analysis is touched.
    if (textMode_) {
        result = texts_ ? texts_->getstrindex(text.c_str()) : -1;
        EndDialog(result);
        return;
    }
    result = list_ ? IndexOfText(*list_, text, longNames_) : -1;
    namedclass* chosen = result >= 0 ? list_->nc(result) : nullptr;
    if (chosen && analysis) {
        // Picking a measure, goal or alter also makes it current in the analysis, using its index
        // in list_. Other kinds are only reported to the caller.
        switch (chosen->isA()) {
        case cid::measure:
            analysis->setcurmeas(result);
            break;
        case cid::goal:
            analysis->setcurgoal(result);
            break;
        case cid::alter:
            analysis->setcuralt(result);
            break;
        default:
            break;
        }
    }
    EndDialog(result);
}

void QZGetName::OnCancel() {
    // The dialog's result is an index, so cancel has to be -1: the usual IDCANCEL is 2 and would
    // read as the third entry.
    result = -1;
    EndDialog(-1);
}

namespace {

// Asks only when there is a choice; an answer outside the list counts as cancelled.
template <class List, class... DialogArgs>
int PickOne(List* list, CWnd* owner, DialogArgs... args) {
    int count = list ? list->GetItemsInContainer() : 0;
    if (count == 0) return -1;
    // A single entry is taken without a dialog, so QZGetName::OnOK does not run and the analysis's
    // current objects stay as they are.
    if (count == 1) return 0;
    // The extra arguments choose the constructor: three for named objects, the prompt alone for
    // texts.
    QZGetName pick(owner, list, args...);
    int chosen = pick.DoModal();
    // With 3 entries only 0 to 2 pass; anything else becomes -1.
    return chosen >= 0 && chosen < count ? chosen : -1;
}

} // namespace

int PickOneByName(CWnd* owner, namedarr* list, bool longNames, const char16_t* prompt,
                  namedclass* preselected) {
    return PickOne(list, owner, longNames, prompt, preselected);
}

int PickOneText(CWnd* owner, strobjarr* texts, const char16_t* prompt) {
    return PickOne(texts, owner, prompt);
}

// ---- CInputDlg ----

CInputDlg::CInputDlg(CWnd* parent, std::u16string caption, std::u16string prompt,
                     std::u16string& text, int capacity, bool prefill)
    : QZDlg(IDD_INPUT, parent), caption_(std::move(caption)), prompt_(std::move(prompt)),
      text_(text), capacity_(capacity), prefill_(prefill) {}

bool CInputDlg::OnInitDialog() {
    SetDlgItemText(IDC_INPUT_PROMPT, prompt_);
    SetWindowText(caption_);
    // Without prefill the box is not given the caller's text, which still keeps its value until
    // OK.
    if (prefill_) SetDlgItemText(IDC_INPUT_EDIT, text_);
    return QZDlg::OnInitDialog();
}

void CInputDlg::OnOK() {
    CWnd* edit = GetDlgItem(IDC_INPUT_EDIT);
    // The edited state and the text are both read before the base handler closes the dialog and
    // its controls.
    edited_ = TextEdited(edit);
    // Writes through the reference into the caller's string, which must outlive the dialog. Cancel
    // never comes here, so the string is then unchanged.
    if (edit) text_ = edit->GetWindowText(capacity_);
    QZDlg::OnOK();
}
