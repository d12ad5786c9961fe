/*
 * Lets the user choose the columns of results and the hierarchy member for the preference set
 * matrix. EntryNames supplies the texts in index order, OnInitDialog shows them and preselects
 * from entries, and OnOK turns the selected texts back into indexes. The caller reads memberShown
 * and entries after the dialog has closed.
 */
#include "app/shell/PrefSetMatrixDlg.h"

#include <algorithm>

#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "model/core/goal.h"
#include "model/prefs/groupsets.h"
#include "platform/core/CListBox.h"

namespace {

// A group set's first two members hold combined values and are never preselected.
constexpr int kFirstNamedMember = 2;

} // namespace

// Both initialisers test theAnalysis, so the dialog can be constructed without one: member mode is
// then off and memberShown is null.
PrefSetMatrixDlg::PrefSetMatrixDlg(bool mode, CWnd* parentWnd)
    : QZDlg(IDD_PREFSET_MATRIX, parentWnd), memberMode(mode && theAnalysis && theAnalysis->group),
      memberShown(theAnalysis ? theAnalysis->g(0) : nullptr) {}

CListBox& PrefSetMatrixDlg::Entries() const {
    return *GetDlgItemAs<CListBox>(IDC_PREFSET_MATRIX_ENTRIES);
}

CListBox& PrefSetMatrixDlg::Members() const {
    return *GetDlgItemAs<CListBox>(IDC_PREFSET_MATRIX_MEMBERS);
}

// A name's position here is the index that entries holds. In member mode a current set that is not
// a namedgroup gives an empty list.
std::vector<std::u16string> PrefSetMatrixDlg::EntryNames() const {
    std::vector<std::u16string> names;
    if (memberMode) {
        if (auto* set = dynamic_cast<namedgroup*>(analysis->curtrades()))
            for (int i = 0; i < set->respnames.GetItemsInContainer(); ++i)
                names.emplace_back(set->respnames.str(i));
        return names;
    }
    for (int i = 0; i < analysis->numtradesets(); ++i)
        names.emplace_back(analysis->tset(i)->name());
    return names;
}

bool PrefSetMatrixDlg::OnInitDialog() {
    CListBox& list = Entries();
    int firstPreselected = memberMode ? kFirstNamedMember : 0;
    std::vector<std::u16string> names = EntryNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The list box decides where a text goes, so the position it returns is used for
        // selecting, while the index i is what entries is matched against.
        int position = list.AddString(names[i]);
        int index = static_cast<int>(i);
        bool chosen =
            entries.empty() || std::find(entries.begin(), entries.end(), index) != entries.end();
        // In member mode indexes 0 and 1 stay unselected even if entries names them: entries {0,
        // 3} selects member 3 alone.
        if (index >= firstPreselected && chosen) list.SetSel(position, true);
    }
    CListBox& members = Members();
    for (int i = 0; i < analysis->nummembers(); ++i)
        members.AddString(analysis->mem(i)->name());
    // The search with -1 covers the whole list from its top.
    if (memberShown) members.SetCurSel(members.FindStringExact(-1, memberShown->name()));
    return QZDlg::OnInitDialog();
}

void PrefSetMatrixDlg::OnOK() {
    // With no selection, or a name that leads to no member, memberShown keeps its former value.
    int selected = Members().GetCurSel();
    if (selected >= 0) {
        std::u16string name = Members().GetText(selected);
        if (member* m = analysis->mem(analysis->members.getstrindex(name.c_str()))) memberShown = m;
    }
    std::vector<std::u16string> names = EntryNames();
    entries.clear();
    for (int position : Entries().GetSelItems()) {
        std::u16string text = Entries().GetText(position);
        // Stays -1 when the text matches no name, and such an item is left out of entries.
        int index = -1;
        if (memberMode) {
            auto found = std::find(names.begin(), names.end(), text);
            if (found != names.end()) index = static_cast<int>(found - names.begin());
        } else {
            index = analysis->tsets.getstrindex(text.c_str());
        }
        if (index >= 0) entries.push_back(index);
    }
    EndDialog(IDOK);
}
