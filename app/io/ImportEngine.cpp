// The import engine's record handling and the modes that change the current analysis: update,
// add alternatives, update and append. Every mode reads and checks the whole file before the
// model changes.
#include <algorithm>
#include <cmath>

#include "app/io/ImportCandidates.h"
#include "app/io/ImportSupport.h"
#include "app/io/QZExport.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/cutcopies.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/core/strobj.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"

namespace {

bool IsMeasureObject(const namedclass* c) {
    return c && c->isA() == cid::measure;
}

bool IsLabelMeasureObject(const namedclass* c) {
    return IsMeasureObject(c) && static_cast<const measure*>(c)->labelled;
}

// The number a field stands for: its text read as a number, or the number itself.
double FieldValue(std::optional<std::u16string_view> text, double value) {
    if (!text) return value;
    double v = 0.0;
    return io::FieldNumber(*text, v) ? v : 0.0;
}

std::u16string FieldText(std::optional<std::u16string_view> text, double value) {
    return text ? std::u16string(*text) : base::format(u"%g", value);
}

// The alternative's level on the label measure as a label level, made one when it is not.
labellevel* LabelLevelOf(alter* x, measure* m) {
    level* l = x->getlevel(m);
    if (!l || l->isA() != cid::labellevel) {
        x->setlevel(m, makelabellevel(m, x, nullptr));
        l = x->getlevel(m);
    }
    return l && l->isA() == cid::labellevel ? static_cast<labellevel*>(l) : nullptr;
}

void StoreLabel(measure* m, alter* x, const std::u16string& label, bool learn) {
    if (learn && m->labels && m->labels->getidx(label.c_str()) < 0) {
        m->labels->add(label.c_str());
        m->rangehigh += 1.0;
    }
    if (labellevel* l = LabelLevelOf(x, m)) l->setstrlev(label.c_str());
}

void Widen(measure* m, double v) {
    m->rangelow = std::min(m->rangelow, v);
    m->rangehigh = std::max(m->rangehigh, v);
}

} // namespace

// ---- one field ----

void QZExport::SetFieldValue(std::optional<std::u16string_view> text, alter* alt, int field,
                             bool learn, double value) {
    if (!alt || field < 0 || field >= static_cast<int>(fieldTypes.size())) return;
    const int type = fieldTypes[static_cast<std::size_t>(field)];
    if (type == kNameField) {
        recordName = FieldText(text, value).substr(0, io::kLongestField);
        // Made unique against the analysis only when pasted: most records update an
        // alternative of that very name or are never pasted.
        alt->setname(std::u16string(base::trimRight(recordName)).c_str());
        return;
    }
    namedclass* c = field < static_cast<int>(fieldColumns.size())
                        ? fieldColumns[static_cast<std::size_t>(field)]
                        : nullptr;
    if (!c || (type != kLabelField && type != kNumberField)) return;
    if (type == kLabelField && !IsMeasureObject(c)) return; // a category takes no label
    if (IsLabelMeasureObject(c) && type == kLabelField) {
        StoreLabel(static_cast<measure*>(c), alt, FieldText(text, value), learn);
        return;
    }
    double v = FieldValue(text, value);
    alt->setlev(c, v);
    if (learn && IsMeasureObject(c)) Widen(static_cast<measure*>(c), v);
}

// ---- checks before anything changes ----

std::vector<bool> QZExport::NumberFields() const {
    std::vector<bool> numbers(fieldTypes.size(), false);
    const bool newAnalysis = importMode == 0 || importMode == 4;
    for (std::size_t i = 0; i < fieldTypes.size(); ++i) {
        if (newAnalysis) {
            numbers[i] = fieldTypes[i] == kNumberField;
            continue;
        }
        namedclass* c = i < fieldColumns.size() ? fieldColumns[i] : nullptr;
        if (!c) continue;
        numbers[i] =
            fieldTypes[i] == kNumberField ||
            (fieldTypes[i] == kLabelField && IsMeasureObject(c) && !IsLabelMeasureObject(c));
    }
    return numbers;
}

std::u16string QZExport::CheckRow(const io::ImportRow& row) const {
    if (row.Count() < static_cast<int>(fieldTypes.size()))
        return base::format(u"Too few fields in record, processing abandoned (%s)",
                            Where(row.line, -1));
    // The fields read as numbers: those marked while the records load (the worker reading
    // them touches nothing of the model), worked out anew for a record checked on its own.
    const std::vector<bool> marked = numberFields_.empty() ? NumberFields() : std::vector<bool>();
    const std::vector<bool>& numbers = numberFields_.empty() ? marked : numberFields_;
    const std::size_t n = std::min(numbers.size(), static_cast<std::size_t>(row.Count()));
    for (std::size_t i = 0; i < n; ++i) {
        const bool number = numbers[i];
        const int f = static_cast<int>(i);
        double v = 0.0;
        bool sound = row.IsNumber(f) ? std::isfinite(row.Number(f)) : io::FieldNumber(row.Text(f), v);
        if (!number || sound) continue;
        return base::format(u"Bad number \"%s\" in record, processing abandoned (%s)",
                            row.IsNumber(f) ? std::u16string() : io::QuotedField(row.Text(f)),
                            Where(row.line, f));
    }
    // A name or label is handed to the model as a C string, which a NUL would cut short.
    for (int f = 0; f < row.Count(); ++f)
        if (!row.IsNumber(f) && io::HoldsNul(row.Text(f)))
            return io::NulRefusal(Where(row.line, f));
    return {};
}

bool QZExport::PrepareRecords() {
    if (!HasOpenFile()) {
        // A run that was cancelled or refused closed the file: read its heading again.
        const std::size_t paired = fieldColumns.size();
        if (!OpenForRead() || !ReadHeader()) return false;
        fieldCount = ReadFieldNames();
        if (fieldCount < 0) { // refused, and said why
            CloseFile();
            return false;
        }
        if (static_cast<std::size_t>(fieldCount) != paired) {
            ShowError(u"The file's fields have changed since they were paired");
            CloseFile();
            return false;
        }
    }
    bool ok = LoadRecords();
    CloseFile();
    if (ok) TakeHeaderTexts();
    return ok;
}

// ---- names ----

int QZExport::FindAlternativeByName(std::u16string& name) {
    name = std::u16string(base::trimRight(name));
    if (indexed_) {
        auto it = nameIndex_.find(name);
        return it == nameIndex_.end() ? -1 : it->second;
    }
    for (int i = 0; i < ana->numalts(); ++i)
        if (base::trimRight(ana->a(i)->name()) == name) return i;
    return -1;
}

void QZExport::IndexAlternativeNames() {
    nameIndex_.clear();
    for (int i = 0; i < ana->numalts(); ++i)
        nameIndex_.emplace(std::u16string(base::trimRight(ana->a(i)->name())), i);
    indexed_ = true;
}

// ---- pairing and copying ----

bool QZExport::BuildUpdateColumns() {
    columns.clear();
    for (int i = 0; i < ana->nummeas(); ++i) {
        measure* m = ana->m(i);
        if (m->numcats() == 0) columns.push_back(m);
        for (int k = 0; k < m->numcats(); ++k)
            columns.push_back(m->categories.c(k));
    }
    fieldCount = static_cast<int>(fieldNames.size());
    fieldColumns.assign(static_cast<std::size_t>(fieldCount), nullptr);
    columnCount = static_cast<int>(columns.size());
    return true;
}

void QZExport::ApplyPairing() {
    // The field a column was updated from pairs it with the same field next time.
    for (std::size_t i = 0; i < fieldColumns.size() && i < fieldNames.size(); ++i)
        if (fieldColumns[i]) fieldColumns[i]->setlastupd(fieldNames[i].c_str());
}

void QZExport::CopyRecord(alter* record, alter* target) {
    for (std::size_t i = 0; i < fieldColumns.size(); ++i) {
        namedclass* c = fieldColumns[i];
        if (!c) continue;
        if (IsLabelMeasureObject(c)) {
            char16_t* label = record->strlev(c);
            if (labellevel* l = LabelLevelOf(target, static_cast<measure*>(c)))
                l->setstrlev(label);
            dllfree(label);
            continue;
        }
        level* l = target->getlevel(c);
        if (l && l->isprob()) target->setlevel(c, makelevel(c, target));
        target->setlev(c, record->getlev(c));
    }
}

bool QZExport::AskForAlternative(alter* record, int& target) {
    strobjarr choices;
    choices.SetOwnsElements(true);
    choices.add(makestrobj(u"Don't update from this record"));
    for (int i = 0; i < ana->numalts(); ++i)
        choices.add(makestrobj(ana->a(i)->name()));
    std::u16string recordShown = record->name();
    std::u16string prompt = base::format(u"%s to update with \"%s\":",
                                         ana->word(vocab::alternative), recordShown);
    int answer = theMainFrame
                     ? theMainFrame->PickObjectByNameSimple(nullptr, &choices, prompt.c_str())
                     : PickOneText(nullptr, &choices, prompt.c_str());
    if (answer < 0) return false;
    target = answer - 1;
    return true;
}

// ---- mode 1 ----

bool QZExport::ImportUpdate() {
    importMode = 1;
    alternativesUpdated = 0;
    ana->modified = true;
    if (!PrepareRecords()) return false;
    ApplyPairing();
    IndexAlternativeNames();
    nextRow = 0;
    std::unique_ptr<cutalt> record(makecutalt(ana)); // serves every record in turn
    for (;;) {
        if (ReadRecord(record.get(), false) <= 0) break;
        int n = FindAlternativeByName(recordName);
        bool ask = selectEachRecord || (selectWhenNoMatch && n < 0);
        // Cancel ends the pass; the records already taken stay.
        if (ask && !AskForAlternative(record.get(), n)) break;
        if (n < 0 || n >= ana->numalts()) continue;
        ++alternativesUpdated;
        CopyRecord(record.get(), ana->a(n));
    }
    indexed_ = false;
    measuresAdded = 0;
    alternativesAdded = 0;
    CloseFile();
    return true;
}

// ---- modes 2 and 3 ----

bool QZExport::AppendRecords(bool update) {
    ana->modified = true;
    if (appendLimit == 0) {
        CloseFile();
        return true;
    }
    if (!PrepareRecords()) return false;
    ApplyPairing();
    IndexAlternativeNames();
    alter* placeholder = io::UntouchedOnlyAlternative(*ana);
    nextRow = 0;
    recordsScreenedOut = 0;
    recordsReviewed = 0;
    if (tradeset* set = ana->curtrades()) set->calcws();
    goal* top = ana->g(0);
    ImportCandidates candidates(appendLimit);
    // A scratch alternative serves record after record until it is kept as a candidate: every
    // record sets the same paired fields, and the others keep their defaults.
    std::unique_ptr<cutalt> record;
    for (;;) {
        if (!record) record.reset(makecutalt(ana));
        if (ReadRecord(record.get(), false) <= 0) break;
        ++recordsReviewed;
        if (update) {
            int n = FindAlternativeByName(recordName);
            if (n >= 0) {
                ++alternativesUpdated;
                CopyRecord(record.get(), ana->a(n));
                continue;
            }
        } else {
            record->setid(base::format(u"%d", recordsReviewed).c_str());
        }
        if (applyCutoffs && record->checkcut()) {
            ++recordsScreenedOut;
            continue;
        }
        if (!update && !appendMatching && FindAlternativeByName(recordName) >= 0) continue;
        double u = top ? top->u(record.get(), nullptr, nullptr) : 0.0;
        candidates.Offer(std::move(record), u);
    }
    indexed_ = false;
    alternativesAdded = 0;
    for (std::unique_ptr<alter>& kept : candidates.Take()) {
        // Appended by update: the id a new alternative gets, its number.
        if (update) kept->setid(base::format(u"%d", ana->numalts() + 1).c_str());
        if (io::PasteThroughClipboard(*ana, static_cast<cutalt*>(kept.get()))) ++alternativesAdded;
    }
    io::DeletePlaceholder(*ana, placeholder);
    return true;
}

bool QZExport::ImportAddAlternatives() {
    importMode = 2;
    return AppendRecords(false);
}

bool QZExport::ImportUpdateAndAppend() {
    importMode = 3;
    alternativesUpdated = 0;
    return AppendRecords(true);
}
