// The import wizard's pairing page: which file field updates which measure or category. Every
// row begins with a marker, "*" for a paired row and a blank for an unpaired one; row 0 of the
// field list is "Don't Update".
#include <algorithm>
#include <numeric>

#include "app/io/ImportSheet.h"
#include "app/io/QZExport.h"
#include "app/resources/ImportExportDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/qznanalysis.h"
#include "base/text.h"
#include "model/core/namedclass.h"
#include "platform/core/CListBox.h"

namespace {

constexpr char16_t kDontUpdate[] = u"Don't Update";

// Folds only a to z. Other letters, accented ones included, keep their case, so they match only
// when written alike.
std::u16string UpperText(std::u16string_view text) {
    std::u16string upper(text);
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return upper;
}

// The order of rows by their sort keys, ascending by character code; equal keys keep their
// order.
std::vector<int> SortedOrder(const std::vector<std::u16string>& keys) {
    // Sorts positions, not the keys themselves, so a caller can map a list row back to its source:
    // keys b, a, c give 1, 0, 2.
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[a] < keys[b]; });
    return order;
}

} // namespace

GetDBMeasuresDlg::GetDBMeasuresDlg() : ImportPage(IDD_IMPORT_PAIRING) {}

const CommandMap& GetDBMeasuresDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        CPropertyPage::GetCommandMap(),
        {M::OnControl(LBN_SELCHANGE, IDC_IMPORT_PAIR_MEASURES,
                      &GetDBMeasuresDlg::OnSelchangeMeasures),
         M::OnControl(LBN_SELCHANGE, IDC_IMPORT_PAIR_FIELDS, &GetDBMeasuresDlg::OnSelchangeFields),
         M::On(IDC_IMPORT_PAIR_RESET, &GetDBMeasuresDlg::OnReset)});
    return map;
}

CListBox& GetDBMeasuresDlg::Measures() const {
    return *GetDlgItemAs<CListBox>(IDC_IMPORT_PAIR_MEASURES);
}

CListBox& GetDBMeasuresDlg::Fields() const {
    return *GetDlgItemAs<CListBox>(IDC_IMPORT_PAIR_FIELDS);
}

bool GetDBMeasuresDlg::OnSetActive() {
    QZExport* format = Format();
    if (!format) return false;
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    if (!format->OpenForRead() || !format->ReadHeader()) {
        GetSheet()->EndDialog(IDCANCEL); // reported by the reader
        return false;
    }
    format->fieldCount = format->ReadFieldNames();
    // A negative count means the names were refused with a message, which ends the wizard; a count
    // of zero is handled separately below.
    if (format->fieldCount < 0) {
        // Field names refused, and said why: as for a heading that cannot be read.
        format->CloseFile();
        GetSheet()->EndDialog(IDCANCEL);
        return false;
    }
    if (format->fieldCount < 1) {
        PassOnWhenRefused();
        return false;
    }
    analysis->modified = true;
    // The order matters: this sets up the columns and clears the field pairings, FillLists builds
    // the row maps from them, and automatic pairing needs both the maps and the filled lists.
    format->BuildUpdateColumns();
    FillLists();
    PairAutomatically();
    return true;
}

void GetDBMeasuresDlg::FillLists() {
    QZExport& f = *Format();
    CListBox& measures = Measures();
    CListBox& fields = Fields();
    measures.ResetContent();
    fields.ResetContent();
    std::vector<std::u16string> keys;
    for (namedclass* c : f.columns)
        keys.push_back(u" " + std::u16string(c->name()));
    // Rows are sorted by name but show the long name, so the visible order need not look
    // alphabetical. measureColumn_ gives the column behind each row.
    measureColumn_ = SortedOrder(keys);
    for (int column : measureColumn_)
        measures.AddString(u" " + std::u16string(f.columns[column]->longname()));
    // Here 0 means unpaired, as row 0 is the "Don't Update" row. rowItem below uses -1 instead,
    // because column 0 is a real column.
    itemRow.assign(f.columns.size(), 0);

    keys.clear();
    std::vector<int> fieldIndexes;
    for (int i = 0; i < static_cast<int>(f.fieldNames.size()); ++i) {
        // The name field cannot be paired, so rows and field indexes differ. With fields Name,
        // Price, Cost and Name as the name field, the sorted rows are Cost and Price, and
        // fieldOfRow_ becomes -1, 2, 1.
        if (i == f.nameField) continue;
        keys.push_back(u" " + f.fieldNames[i]);
        fieldIndexes.push_back(i);
    }
    fieldOfRow_ = {-1};
    fields.AddString(kDontUpdate);
    for (int k : SortedOrder(keys)) {
        fieldOfRow_.push_back(fieldIndexes[k]);
        fields.AddString(keys[k]);
    }
    rowItem.assign(fieldOfRow_.size(), -1);
    measures.SetCurSel(0);
    fields.SetCurSel(0);
    currentItem = measureColumn_.empty() ? -1 : measureColumn_[0];
}

// Pairs by the field each column was last exchanged under, else (when that pairs nothing) by
// the column's name. Exact matches come first, then names the field begins with; each field
// and each column is paired once.
void GetDBMeasuresDlg::PairAutomatically() {
    QZExport& f = *Format();
    // Exact matches for all columns are tried before any prefix match. Otherwise a column "Cost"
    // could take the field "Cost per unit" before the column of that full name was reached.
    auto pass = [&](auto textOf) {
        bool any = false;
        for (bool exact : {true, false})
            for (int c = 0; c < static_cast<int>(f.columns.size()); ++c) {
                std::u16string text = textOf(f.columns[c]);
                if (itemRow[c] == 0 && !text.empty() && PairByText(c, text, exact)) any = true;
            }
        return any;
    };
    // A single pairing by last exchanged field is enough to skip the pass by name, so the
    // remaining columns stay unpaired.
    if (pass([](namedclass* c) { return std::u16string(c->getlastupd()); })) return;
    pass([](namedclass* c) { return std::u16string(c->name()); });
}

bool GetDBMeasuresDlg::PairByText(int column, const std::u16string& text, bool exact) {
    QZExport& f = *Format();
    const std::u16string wanted = UpperText(text);
    for (int row = 1; row < static_cast<int>(fieldOfRow_.size()); ++row) {
        // Rows already taken are passed over, so automatic pairing never displaces an earlier
        // pair.
        if (rowItem[row] >= 0) continue;
        std::u16string name = UpperText(f.fieldNames[fieldOfRow_[row]]);
        // The prefix test runs one way: "PRICE" matches the field "PRICE (USD)", but "PRICE (USD)"
        // does not match the field "PRICE", which is too short to compare equal.
        bool match = exact ? name == wanted : name.compare(0, wanted.size(), wanted) == 0;
        if (!match) continue;
        Pair(column, row);
        return true;
    }
    return false;
}

int GetDBMeasuresDlg::MeasureRowOf(int column) const {
    auto it = std::find(measureColumn_.begin(), measureColumn_.end(), column);
    return it == measureColumn_.end() ? -1 : static_cast<int>(it - measureColumn_.begin());
}

// Takes the field away from another column if one holds it. The column's own earlier field is not
// released here, so callers must pass a column that is unpaired, or unpair it first.
void GetDBMeasuresDlg::Pair(int column, int fieldRow) {
    if (int other = rowItem[fieldRow]; other >= 0 && other != column) Unpair(other);
    itemRow[column] = fieldRow;
    rowItem[fieldRow] = column;
    // Pairings are kept by column index, while the measure list is in sorted order, hence the
    // conversion to a row.
    MarkRow(Measures(), true, MeasureRowOf(column), false);
    MarkRow(Fields(), true, fieldRow, true);
}

void GetDBMeasuresDlg::Unpair(int column) {
    int fieldRow = itemRow[column];
    // An unpaired column is left alone, which lets OnReset call this for every column.
    if (fieldRow <= 0) return;
    itemRow[column] = 0;
    rowItem[fieldRow] = -1;
    MarkRow(Fields(), false, fieldRow, true);
    MarkRow(Measures(), false, MeasureRowOf(column), false);
}

void GetDBMeasuresDlg::MarkRow(CListBox& list, bool mark, int row, bool isFieldList) {
    if (row < 0 || (isFieldList && row == 0) || row >= list.GetCount()) return;
    std::u16string text = list.GetText(row);
    if (text.empty()) return;
    text[0] = mark ? u'*' : u' ';
    // The marked text replaces the old row at the same position, so the row maps stay valid.
    // Deleting the row can lose the selection, so it is set again: to the row itself, or to "Don't
    // Update" when a field is unmarked.
    list.DeleteString(row);
    list.InsertString(row, text);
    list.SetCurSel(isFieldList && !mark ? 0 : row);
}

void GetDBMeasuresDlg::OnSelchangeMeasures() {
    int row = Measures().GetCurSel();
    if (row < 0 || row >= static_cast<int>(measureColumn_.size())) return;
    currentItem = measureColumn_[row];
    Fields().SetCurSel(itemRow[currentItem]);
}

void GetDBMeasuresDlg::OnSelchangeFields() {
    int row = Fields().GetCurSel();
    if (currentItem < 0 || row < 0) return;
    // The old pair goes first, so choosing row 0 simply leaves the measure unpaired.
    Unpair(currentItem);
    if (row > 0) Pair(currentItem, row);
    // Marking rows moves the selection in both lists, so the user's choice, read before the
    // changes, is put back.
    Measures().SetCurSel(MeasureRowOf(currentItem));
    Fields().SetCurSel(row);
}

void GetDBMeasuresDlg::OnReset() {
    if (!Format() || !IsWindow()) return;
    for (int c = 0; c < static_cast<int>(itemRow.size()); ++c)
        Unpair(c);
}

LRESULT GetDBMeasuresDlg::OnWizardNext() {
    QZExport& f = *Format();
    // Rebuilt from nothing each time, so pairs from an earlier press of Next do not linger or
    // count twice.
    f.fieldsPaired = 0;
    std::fill(f.fieldColumns.begin(), f.fieldColumns.end(), nullptr);
    for (int row = 1; row < static_cast<int>(fieldOfRow_.size()); ++row) {
        if (rowItem[row] < 0) continue;
        int field = fieldOfRow_[row];
        namedclass* column = f.columns[rowItem[row]];
        // Turns row pairs into the field-to-column table the import reads. With fieldOfRow_ -1, 2,
        // 1 and row 1 paired with column 4, field 2 gets columns[4].
        f.fieldColumns[field] = column;
        ++f.fieldsPaired;
    }
    return 0;
}
