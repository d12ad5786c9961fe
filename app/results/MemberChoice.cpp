/*
 * Helpers for dialogs that pick a member from a list box, allow levels only for a measure, and
 * read a bounded whole number.
 */
#include "app/results/MemberChoice.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/resources/UncertaintyDialogIds.h"
#include "app/shell/UiFunctions.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/member.h"
#include "platform/core/CDialog.h"
#include "platform/core/CListBox.h"

void FillMemberList(CListBox& list, analysis& a, std::u16string_view prefix) {
    list.ResetContent();
    for (int i = 0; i < a.nummembers(); ++i)
        list.AddString(a.mem(i)->longname());
    list.SelectString(-1, prefix);
}

// Finds the member by the text of the entry and not by its position, so the list's order need not
// match the analysis's.
member* SelectedMember(const CListBox& list, analysis& a) {
    int selected = list.GetCurSel();
    if (selected < 0) return nullptr;
    std::u16string text = list.GetText(selected);
    return a.mem(a.members.getlongindex(text.c_str()));
}

void UpdateLevelsChoice(CDialog& dialog, const CListBox& list, analysis& a) {
    member* m = SelectedMember(list, a);
    bool isMeasure = m && m->isA() == cid::measure;
    dialog.GetDlgItem(IDC_UNC_LEVELS)->EnableWindow(isMeasure);
    if (isMeasure) return;
    dialog.CheckDlgButton(IDC_UNC_UTILITIES, 1);
    dialog.CheckDlgButton(IDC_UNC_LEVELS, 0);
}

int ReadWholeNumber(CDialog& dialog, int edit, int limit, int old, int low, int high) {
    double typed = ParseNumberOrKeep(dialog.GetDlgItem(edit)->GetWindowText(limit), old);
    // Clamped as a double before the cast, so a huge entry cannot overflow the int. With a range
    // of 1 to 5, 3.9 gives 3 and 80 gives 5.
    return static_cast<int>(std::clamp(std::trunc(typed), double(low), double(high)));
}
