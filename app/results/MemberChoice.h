// What the simulation dialogs share: the member list box, the utilities-or-levels choice that
// only a measure allows, and reading a whole number held to a range.
#pragma once

#include <string_view>

class CDialog;
class CListBox;
class analysis;
class member;

// Every member's long name in member order (the overall goal included), the first entry that
// begins with prefix selected.
void FillMemberList(CListBox& list, analysis& a, std::u16string_view prefix);
// The member the list's selection names (by long name); null when none.
member* SelectedMember(const CListBox& list, analysis& a);
// Levels (IDC_UNC_LEVELS) only for a measure; otherwise they are disabled and utilities
// (IDC_UNC_UTILITIES) chosen.
void UpdateLevelsChoice(CDialog& dialog, const CListBox& list, analysis& a);
// The edit's text (at most limit - 1 characters) as a number truncated to a whole number and
// held to low ... high; a text that is not a number shows the data entry message and keeps
// old.
int ReadWholeNumber(CDialog& dialog, int edit, int limit, int old, int low, int high);
