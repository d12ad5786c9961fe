#include "app/views/SortDlg.h"

#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/analysis.h"

namespace {

constexpr int kRowsLabel = 130;
constexpr int kColumnsLabel = 131;

} // namespace

int FirstChecked(const CWnd& dialog, std::initializer_list<int> ids, int fallback) {
    for (int id : ids)
        if (dialog.IsDlgButtonChecked(id) == BST_CHECKED) return id;
    return fallback;
}

void CheckIn(CWnd& dialog, int first, int last, int value) {
    dialog.CheckRadioButton(first, last, value >= first && value <= last ? value : 0);
}

std::u16string SortKindWord(std::uint16_t classId) {
    if (classId == 257) return u"Member";
    if (!theAnalysis || classId < 258 || classId > 260) return {};
    const char16_t* word = theAnalysis->nameext(classId);
    return word ? word : u"";
}

SortBothDlg::SortBothDlg(CWnd* parentWnd, std::u16string_view, int k1, int d1, int k2, int d2,
                         bool store, std::uint16_t rowKind, std::uint16_t columnKind)
    : QZDlg(templateId, parentWnd), key1(k1), direction1(d1), key2(k2), direction2(d2),
      store_(store), rowKind_(rowKind), columnKind_(columnKind) {}

bool SortBothDlg::OnInitDialog() {
    CheckIn(*this, 111, 114, key1);
    CheckIn(*this, 116, 117, direction1);
    CheckIn(*this, 120, 123, key2);
    CheckIn(*this, 125, 126, direction2);
    if (const std::u16string rows = SortKindWord(rowKind_); !rows.empty())
        SetDlgItemText(kRowsLabel, base::format(u"Sort %ss", rows));
    if (const std::u16string columns = SortKindWord(columnKind_); !columns.empty())
        SetDlgItemText(kColumnsLabel, base::format(u"Sort %ss", columns));
    return QZDlg::OnInitDialog();
}

void SortBothDlg::OnOK() {
    key1 = FirstChecked(*this, {114, 113, 112}, 111);
    key2 = FirstChecked(*this, {123, 122, 121, 120}, 111);
    direction1 = IsDlgButtonChecked(116) == BST_CHECKED ? 116 : 117;
    direction2 = IsDlgButtonChecked(125) == BST_CHECKED ? 125 : 126;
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
    CheckIn(*this, 111, 114, key);
    CheckIn(*this, 116, 117, direction);
    if (const std::u16string word = SortKindWord(rowKind_); !word.empty())
        SetWindowText(base::format(u"Set %s sort order", word));
    return QZDlg::OnInitDialog();
}

void SortDlg::OnOK() {
    key = FirstChecked(*this, {114, 113, 112}, 111);
    direction = IsDlgButtonChecked(116) == BST_CHECKED ? 116 : 117;
    if (store_ && theAnalysis) {
        if (sortKind_ == -2) {
            theAnalysis->asortkey = key;
            theAnalysis->asortorder = direction;
        } else if (sortKind_ == -1) {
            theAnalysis->msortkey = key;
            theAnalysis->msortorder = direction;
        }
    }
    EndDialog(IDOK);
}
