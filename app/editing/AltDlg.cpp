#include "app/editing/AltDlg.h"

#include <memory>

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

constexpr int kAltName = 999;
constexpr int kId = 110;
constexpr int kComments = 107;
constexpr int kAddAnother = 3101;
constexpr int kCatHeading = 106;
constexpr int kCatName = 118;
constexpr int kCatUnits = 105;

void SelectName(CDialog& dialog, int id) {
    if (auto* name = dialog.GetDlgItemAs<CEdit>(id)) {
        name->SetFocus();
        name->SetSel(0, -1);
    }
}

// The comments typed in the dialog; a change marks the document modified.
void StoreComments(CDialog& dialog, namedclass* object) {
    std::u16string comments = editing::ReadWholeField(dialog, kComments);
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
    static const M map(QZDlg::GetCommandMap(), {M::On(kAddAnother, &AltDlg::OnAddAnother)});
    return map;
}

bool AltDlg::OnInitDialog() {
    editing::HideAssessPanes();
    SetDlgItemText(kAltName, alt_->getname());
    SetDlgItemText(kId, alt_->id());
    SetDlgItemText(kComments, alt_->comments);
    if (editable_) {
        SelectName(*this, kAltName);
    } else {
        for (int id : {kAddAnother, kId, kAltName})
            if (CWnd* w = GetDlgItem(id)) w->EnableWindow(false);
    }
    QZDlg::OnInitDialog();
    return !editable_;
}

void AltDlg::OnAddAnother() {
    if (!editable_) return;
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
    OnOK();
}

void AltDlg::OnOK() {
    if (editable_) {
        std::u16string name = editing::ReadField(*this, kAltName, editing::kNameChars);
        if (name != alt_->getname()) {
            alt_->setname(name.c_str());
            alt_->uniquename();
            if (theMainFrame) theMainFrame->changedAlternative = alt_;
            editing::Announce(3);
        }
        std::u16string id = editing::ReadField(*this, kId, editing::kNameChars);
        if (id != alt_->id()) {
            alt_->setid(id.c_str());
            alt_->uniquename();
            if (theMainFrame) theMainFrame->changedAlternative = alt_;
            editing::Announce(15);
        }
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
    SetDlgItemText(kCatName, cat_->getname());
    SetDlgItemText(kId, cat_->id());
    SetDlgItemText(kCatUnits, cat_->getunits());
    SetDlgItemText(kComments, cat_->comments);
    std::u16string measureName = cat_->catmeasure ? cat_->catmeasure->name() : u"";
    SetDlgItemText(kCatHeading, base::format(u"%s for: %s", analysis->word(vocab::measure),
                                             measureName));
    if (editable_)
        SelectName(*this, kCatName);
    else if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(false);
    QZDlg::OnInitDialog();
    return !editable_;
}

void CatDlg::OnOK() {
    if (!editable_) return;
    std::u16string name = editing::ReadField(*this, kCatName, editing::kNameChars);
    if (name != cat_->getname()) {
        cat_->setname(name.c_str());
        cat_->uniquename();
        if (theMainFrame) theMainFrame->changedCategory = cat_;
        editing::Announce(3);
    }
    cat_->setunits(editing::ReadField(*this, kCatUnits, editing::kNameChars).c_str());
    std::u16string id = editing::ReadField(*this, kId, editing::kNameChars);
    if (id != cat_->id()) {
        cat_->setid(id.c_str());
        if (theMainFrame) theMainFrame->changedCategory = cat_;
        editing::Announce(15);
    }
    analysis->modified = true;
    StoreComments(*this, cat_);
    EndDialog(IDOK);
}
