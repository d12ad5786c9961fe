/*
 * Lets the user pick sort keys and directions with radio buttons and hands the choice back as
 * control ids. Opening a dialog checks the buttons for the values it was constructed with and puts
 * the analysis's own words into the headings. OK reads the buttons back into the public members,
 * copies them into theAnalysis when storing was asked for, and then closes. Only OK writes those
 * members, so after a cancel they still hold the values passed in.
 */
#include "app/views/SortDlg.h"

#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"

int FirstChecked(const CWnd& dialog, std::initializer_list<int> ids, int fallback) {
    for (int id : ids)
        if (dialog.IsDlgButtonChecked(id) == BST_CHECKED) return id;
    return fallback;
}

void CheckIn(CWnd& dialog, int first, int last, int value) {
    dialog.CheckRadioButton(first, last, value >= first && value <= last ? value : 0);
}

// The member word needs no analysis, so it is tested first. The range test relies on the class ids
// from measure to alter being consecutive kinds that nameext can name.
std::u16string SortKindWord(std::uint16_t classId) {
    if (classId == cid::member) return u"Member";
    if (!theAnalysis || classId < cid::measure || classId > cid::alter) return {};
    const char16_t* word = theAnalysis->nameext(classId);
    return word ? word : u"";
}

SortBothDlg::SortBothDlg(CWnd* parentWnd, std::u16string_view, int k1, int d1, int k2, int d2,
                         bool store, std::uint16_t rowKind, std::uint16_t columnKind)
    : QZDlg(templateId, parentWnd), key1(k1), direction1(d1), key2(k2), direction2(d2),
      store_(store), rowKind_(rowKind), columnKind_(columnKind) {}

bool SortBothDlg::OnInitDialog() {
    CheckIn(*this, IDC_SORT_NAME, IDC_SORT_NOMINAL, key1);
    CheckIn(*this, IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, direction1);
    CheckIn(*this, IDC_SORT_ROWS_NAME, IDC_SORT_ROWS_NOMINAL, key2);
    CheckIn(*this, IDC_SORT_ROWS_ASCENDING, IDC_SORT_ROWS_DESCENDING, direction2);
    // The format adds a plural s, so "Member" gives "Sort Members"; with an empty word the heading
    // keeps the dialog template's text.
    if (const std::u16string rows = SortKindWord(rowKind_); !rows.empty())
        SetDlgItemText(IDC_SORT_UPPER_HEADING, base::format(u"Sort %ss", rows));
    if (const std::u16string columns = SortKindWord(columnKind_); !columns.empty())
        SetDlgItemText(IDC_SORT_LOWER_HEADING, base::format(u"Sort %ss", columns));
    return QZDlg::OnInitDialog();
}

void SortBothDlg::OnOK() {
    // The name button is not in the list: it is what remains when none of the others is checked.
    key1 = FirstChecked(*this, {IDC_SORT_NOMINAL, IDC_SORT_VALUE, IDC_SORT_ID}, IDC_SORT_NAME);
    key2 = FirstChecked(
        *this, {IDC_SORT_ROWS_NOMINAL, IDC_SORT_ROWS_VALUE, IDC_SORT_ROWS_ID, IDC_SORT_ROWS_NAME},
        IDC_SORT_NAME);
    direction1 = IsDlgButtonChecked(IDC_SORT_ASCENDING) == BST_CHECKED ? IDC_SORT_ASCENDING
                                                                       : IDC_SORT_DESCENDING;
    direction2 = IsDlgButtonChecked(IDC_SORT_ROWS_ASCENDING) == BST_CHECKED
                     ? IDC_SORT_ROWS_ASCENDING
                     : IDC_SORT_ROWS_DESCENDING;
    // Columns are stored as the measure sort and rows as the alternative sort. asortkey thus
    // receives an id from the rows group here but one from the single group in SortDlg, so its
    // readers must accept both.
    if (store_ && theAnalysis) {
        theAnalysis->msortkey = key1;
        theAnalysis->msortorder = direction1;
        theAnalysis->asortkey = key2;
        theAnalysis->asortorder = direction2;
    }
    EndDialog(IDOK);
}

SortDlg::SortDlg(CWnd* parentWnd, std::u16string_view, int k, int d, int sortKind, bool store,
                 std::uint16_t rowKind)
    : QZDlg(templateId, parentWnd), key(k), direction(d), sortKind_(sortKind), store_(store),
      rowKind_(rowKind) {}

bool SortDlg::OnInitDialog() {
    // A key outside this group leaves no button checked, and OK then yields IDC_SORT_NAME.
    CheckIn(*this, IDC_SORT_NAME, IDC_SORT_NOMINAL, key);
    CheckIn(*this, IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, direction);
    if (const std::u16string word = SortKindWord(rowKind_); !word.empty())
        SetWindowText(base::format(u"Set %s sort order", word));
    return QZDlg::OnInitDialog();
}

void SortDlg::OnOK() {
    key = FirstChecked(*this, {IDC_SORT_NOMINAL, IDC_SORT_VALUE, IDC_SORT_ID}, IDC_SORT_NAME);
    direction = IsDlgButtonChecked(IDC_SORT_ASCENDING) == BST_CHECKED ? IDC_SORT_ASCENDING
                                                                      : IDC_SORT_DESCENDING;
    // Any other sort kind stores nothing; the choice is then found only in key and direction.
    if (store_ && theAnalysis) {
        if (sortKind_ == SORT_KIND_ALTERNATIVES) {
            theAnalysis->asortkey = key;
            theAnalysis->asortorder = direction;
        } else if (sortKind_ == SORT_KIND_MEASURES) {
            theAnalysis->msortkey = key;
            theAnalysis->msortorder = direction;
        }
    }
    EndDialog(IDOK);
}
