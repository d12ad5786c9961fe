/*
 * Lets the user edit the colours of one kind of view on a working copy. Picked colours go into
 * working_ and reach the shared table through Preview or OK, while Cancel writes saved_ back over
 * the entry. Make default instead writes one colour straight into the table's entries. The view is
 * rebuilt after a preview and again when the dialog closes.
 */
#include "app/shell/ViewColorDlg.h"

#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/UiFunctions.h"
#include "platform/core/CListBox.h"
#include "platform/core/CView.h"

namespace {


} // namespace

ViewColorDlg::ViewColorDlg(CView* view, int viewid, ViewColourTable& table)
    : QZDlg(IDD_VIEW_COLORS, view), view_(view), table_(table),
      index_((table.ForView(viewid) ? viewid : IDR_DEFAULT_VIEW) - ViewColourTable::firstViewId),
      working_(*table.vp(index_)), saved_(working_) {}

const CommandMap& ViewColorDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        QZDlg::GetCommandMap(),
        {
            M::OnControl(LBN_SELCHANGE, IDC_VIEW_COLORS_ITEMS, &ViewColorDlg::OnSelChange),
            M::OnMessage(CPN_SELENDOK, &ViewColorDlg::OnColourPicked),
            M::On(IDC_VIEW_COLORS_PREVIEW, &ViewColorDlg::OnPreview),
            M::On(IDC_VIEW_COLORS_MAKE_DEFAULT, &ViewColorDlg::OnMakeDefault),
        });
    return map;
}

int ViewColorDlg::DoModal() {
    int result = QZDlg::DoModal();
    // Runs after Cancel too, because a preview may have left the view painted in colours that are
    // no longer in the table.
    RebuildView();
    return result;
}

bool ViewColorDlg::OnInitDialog() {
    background_.SubclassDlgItem(IDC_VIEW_COLORS_BACKGROUND_SAMPLE, this);
    item_.SubclassDlgItem(IDC_VIEW_COLORS_ITEM_SAMPLE, this);
    COLORREF first = working_.colors[0];
    DDX_ColourPicker(this, false, IDC_VIEW_COLORS_PICKER, picker_, first);
    auto* list = GetDlgItemAs<CListBox>(IDC_VIEW_COLORS_ITEMS);
    // The position in the list serves as the index into colors, so the names must stay in the
    // order of itemnames.
    for (const std::u16string& name : working_.itemnames)
        list->AddString(name);
    picker_.SetSelectionMode(CColourPicker::kTextColour);
    list->SetCurSel(0);
    GetDlgItem(IDC_VIEW_COLORS_MAKE_DEFAULT)->EnableWindow(false);
    bool focus = QZDlg::OnInitDialog();
    ShowItem(0);
    return focus;
}

int ViewColorDlg::Selected() const {
    int index = GetDlgItemAs<CListBox>(IDC_VIEW_COLORS_ITEMS)->GetCurSel();
    // With nothing selected GetCurSel gives -1, which becomes 0, the background; a position at or
    // past maxColors does too. The result can therefore index colors directly.
    return index >= 0 && index < ViewColours::maxColors ? index : 0;
}

void ViewColorDlg::ShowItem(int index) {
    // Both samples are set each time, since item 0 is the background itself and changing it alters
    // the two together.
    background_.SetBkColour(working_.colors[0]);
    item_.SetBkColour(working_.colors[static_cast<std::size_t>(index)]);
    picker_.SetColour(working_.colors[static_cast<std::size_t>(index)]);
    background_.Invalidate();
    item_.Invalidate();
    picker_.Invalidate();
    Invalidate();
}

// Only the background and the text colour are common to every kind of window.
void ViewColorDlg::OnSelChange() {
    int index = Selected();
    GetDlgItem(IDC_VIEW_COLORS_MAKE_DEFAULT)->EnableWindow(index == 0 || index == 1);
    ShowItem(index);
}

LRESULT ViewColorDlg::OnColourPicked(WPARAM, LPARAM) {
    int index = Selected();
    working_.colors[static_cast<std::size_t>(index)] = picker_.GetColour();
    ShowItem(index);
    // Preview copies this flag into the table along with the colours.
    working_.modified = true;
    return 0;
}

void ViewColorDlg::OnPreview() {
    *table_.vp(index_) = working_;
    RebuildView();
}

// Entries the user changed keep their colour unless the user says otherwise, asked once.
void ViewColorDlg::OnMakeDefault() {
    int position = Selected();
    // Repeats the rule that enables the button, so a call with another item selected changes
    // nothing.
    if (position > 1) return;
    COLORREF colour = working_.colors[static_cast<std::size_t>(position)];
    bool asked = false;
    bool alsoModified = false;
    for (int i = 0; i < table_.size(); ++i) {
        ViewColours& entry = *table_.vp(i);
        // The question waits for the first modified entry. With entries unmodified, modified,
        // modified, the first is changed without asking, the second raises the question and the
        // third follows the same answer. Any answer but Yes leaves modified entries alone.
        if (entry.modified && !asked) {
            asked = true;
            alsoModified =
                AskYesNoCancel(u"Change default for modified preferences also?") == IDYES;
        }
        if (!entry.modified || alsoModified)
            entry.colors[static_cast<std::size_t>(position)] = colour;
    }
    // Set after the loop, so that this mark does not itself raise the question in the same pass.
    table_.ForView(IDR_DEFAULT_VIEW)->modified = true;
}

void ViewColorDlg::OnOK() {
    // OK marks the entry even if no colour was picked, so a later Make default asks before
    // replacing its colours.
    working_.modified = true;
    *table_.vp(index_) = working_;
    EndDialog(IDOK);
}

void ViewColorDlg::OnCancel() {
    *table_.vp(index_) = saved_;
    QZDlg::OnCancel();
}

void ViewColorDlg::RebuildView() {
    // The dialog can be without a view, or the view's window may be gone.
    if (!view_ || !view_->IsWindow()) return;
    view_->OnUpdate(nullptr, kRebuildHint, nullptr);
    view_->Invalidate();
    // Paints at once instead of waiting for the next paint message, so a preview shows while the
    // dialog is still open.
    view_->UpdateWindow();
}
