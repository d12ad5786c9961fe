/*
 * Shows an alternative's or a category's fields and stores the edits on OK. Each changed name or
 * id is written to the object, which is then noted in the main frame before the change is
 * announced, so listeners can tell what changed. Whether a dialog is editable is fixed at
 * construction and decides both which controls work and what OnOK stores.
 */
#include "app/editing/AltDlg.h"

#include <memory>

#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UndoItem.h"
#include "app/shell/qznanalysis.h"
#include "app/views/PropertyFields.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/measure.h"
#include "platform/core/CEdit.h"
#include "platform/core/WinConst.h"

namespace {

void SelectName(CDialog& dialog, int id) {
    if (auto* name = dialog.GetDlgItemAs<CEdit>(id)) {
        name->SetFocus();
        // Selects the whole text, so typing replaces the name.
        name->SetSel(0, -1);
    }
}

// The comments typed in the dialog; a change marks the document modified.
void StoreComments(CDialog& dialog, namedclass* object) {
    std::u16string comments = editing::ReadWholeField(dialog, IDC_OBJECT_COMMENTS);
    // Unchanged text returns early, so just opening and closing a read-only alternative does not
    // mark the document modified.
    if (comments == object->comments) return;
    object->setcomments(comments.c_str());
    editing::MarkModified();
}

} // namespace

// ---- AltDlg ----

AltDlg::AltDlg(CWnd* parentWnd, alter* subject, bool editable)
    : QZDlg(IDD_ALTERNATIVE, parentWnd), alt_(subject),
      editable_(editable && theAnalysis &&
                (!theAnalysis->assessing || (theMainFrame && theMainFrame->treeWindowExists))) {}

const CommandMap& AltDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(), {M::On(IDC_ALT_ADD_ANOTHER, &AltDlg::OnAddAnother)});
    return map;
}

bool AltDlg::OnInitDialog() {
    editing::HideAssessPanes();
    SetDlgItemText(IDC_ALT_NAME, alt_->getname());
    SetDlgItemText(IDC_OBJECT_ID, alt_->id());
    SetDlgItemText(IDC_OBJECT_COMMENTS, alt_->comments);
    if (editable_) {
        SelectName(*this, IDC_ALT_NAME);
    } else {
        // The comments box is left out on purpose of the list: OnOK stores comments even when the
        // rest is read-only.
        for (int id : {IDC_ALT_ADD_ANOTHER, IDC_OBJECT_ID, IDC_ALT_NAME})
            if (CWnd* w = GetDlgItem(id)) w->EnableWindow(false);
    }
    QZDlg::OnInitDialog();
    // False means the focus has already been set, by SelectName; true lets the dialog choose the
    // first control.
    return !editable_;
}

void AltDlg::OnAddAnother() {
    if (!editable_) return;
    // Passes the count from before addalt: with three alternatives already there, the new one is
    // made with 3.
    alter* next = makealter(analysis->numalts(), analysis);
    if (!next) return;
    next->uniquename();
    nextAlternative = next;
    if (theMainFrame) theMainFrame->AppendUndoItem(std::make_unique<UndoItem>(next, 7));
    analysis->addalt(next);
    if (theMainFrame) theMainFrame->changedAlternative = next;
    editing::Announce(18);
    analysis->recalctrades();
    analysis->modified = true;
    // Also stores what was typed for the present alternative and closes the dialog; the new one is
    // left in nextAlternative for the caller.
    OnOK();
}

void AltDlg::OnOK() {
    if (editable_) {
        std::u16string name = editing::ReadField(*this, IDC_ALT_NAME, editing::kNameChars);
        if (name != alt_->getname()) {
            alt_->setname(name.c_str());
            // Runs after setname because it works on the name just stored, which may therefore end
            // up different from the typed one.
            alt_->uniquename();
            if (theMainFrame) theMainFrame->changedAlternative = alt_;
            editing::Announce(3);
        }
        std::u16string id = editing::ReadField(*this, IDC_OBJECT_ID, editing::kNameChars);
        if (id != alt_->id()) {
            alt_->setid(id.c_str());
            alt_->uniquename();
            if (theMainFrame) theMainFrame->changedAlternative = alt_;
            editing::Announce(15);
        }
        // Set on each editable OK, even when neither field changed.
        analysis->modified = true;
    }
    StoreComments(*this, alt_);
    EndDialog(IDOK);
}

// ---- CatDlg ----

CatDlg::CatDlg(CWnd* parentWnd, category* subject, bool editable)
    : QZDlg(IDD_CATEGORY, parentWnd), cat_(subject), editable_(editable) {}

bool CatDlg::OnInitDialog() {
    editing::HideAssessPanes();
    SetDlgItemText(IDC_OBJECT_NAME, cat_->getname());
    SetDlgItemText(IDC_OBJECT_ID, cat_->id());
    SetDlgItemText(IDC_CAT_UNITS, cat_->getunits());
    SetDlgItemText(IDC_OBJECT_COMMENTS, cat_->comments);
    // A category without a measure shows an empty name after the colon.
    std::u16string measureName = cat_->catmeasure ? cat_->catmeasure->name() : u"";
    SetDlgItemText(IDC_CAT_MEASURE,
                   base::format(u"%s for: %s", analysis->word(vocab::measure), measureName));
    if (editable_) {
        SelectName(*this, IDC_OBJECT_NAME);
    } else {
        // Nothing typed here could be stored: OnOK stores nothing while read-only.
        if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(false);
        SetEditsReadOnly(*this);
    }
    QZDlg::OnInitDialog();
    return !editable_;
}

void CatDlg::OnOK() {
    // Returns without EndDialog, so a read-only dialog stays open if OK reaches it by some other
    // way than the disabled button.
    if (!editable_) return;
    std::u16string name = editing::ReadField(*this, IDC_OBJECT_NAME, editing::kNameChars);
    if (name != cat_->getname()) {
        cat_->setname(name.c_str());
        cat_->uniquename();
        if (theMainFrame) theMainFrame->changedCategory = cat_;
        editing::Announce(3);
    }
    cat_->setunits(editing::ReadField(*this, IDC_CAT_UNITS, editing::kNameChars).c_str());
    std::u16string id = editing::ReadField(*this, IDC_OBJECT_ID, editing::kNameChars);
    if (id != cat_->id()) {
        cat_->setid(id.c_str());
        if (theMainFrame) theMainFrame->changedCategory = cat_;
        editing::Announce(15);
    }
    analysis->modified = true;
    StoreComments(*this, cat_);
    EndDialog(IDOK);
}
