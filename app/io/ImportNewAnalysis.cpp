// Modes 0 and 4 of the import engine: a new analysis (or only its structure) whose measures are
// the fields of a matrix file, made only once the whole file has been read and checked.
#include <algorithm>

#include "app/io/ImportSupport.h"
#include "app/io/QZExport.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "model/core/analysis.h"
#include "model/core/cutcopies.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

bool QZExport::ImportNewAnalysis() {
    const bool structureOnly = importMode == 4;
    if (!OpenForRead() || !ReadHeader()) return false;
    fieldCount = ReadFieldNames();
    bool ok = fieldCount > 0 && LoadRecords();
    CloseFile();
    if (!ok || !MayReplaceAnalysis()) return false;

    if (theMainFrame) theMainFrame->CloseAllChildWindows();
    replacedAnalysis = true;
    ana->initqz(false);
    TakeHeaderTexts();
    ana->modified = true;
    MakeFieldMeasures();
    LearnRecords(!structureOnly);
    FitMeasureRanges();
    CompleteNewAnalysis(structureOnly);
    return true;
}

void QZExport::MakeFieldMeasures() {
    fieldColumns.assign(static_cast<std::size_t>(fieldCount), nullptr);
    auto isMeasureField = [this](std::size_t i) {
        int type = i < fieldTypes.size() ? fieldTypes[i] : -1;
        return type == kLabelField || type == kNumberField;
    };
    int count = 0;
    for (std::size_t i = 0; i < fieldColumns.size(); ++i)
        count += isMeasureField(i);
    // All at once: a table of thousands of fields takes time that grows with it.
    std::vector<measure*> made = ana->addnewmeasures(ana->g(0), count);
    std::size_t next = 0;
    for (std::size_t i = 0; i < fieldColumns.size() && next < made.size(); ++i) {
        if (!isMeasureField(i)) continue;
        const int type = fieldTypes[i];
        measure* m = made[next++];
        m->setname(fieldNames[i].c_str());
        m->setlastupd(m->name());
        if (type == kLabelField) {
            m->setlabels(nullptr); // labelled, earlier labels preferred; learned from the data
            m->rangelow = 1.0;
            m->rangehigh = 0.0;
        } else {
            // The first value read sets both ends.
            m->rangelow = 1e99;
            m->rangehigh = -1e99;
        }
        fieldColumns[i] = m;
    }
}

void QZExport::LearnRecords(bool paste) {
    nextRow = 0;
    if (!paste) {
        // The structure alone: the labels and ranges are learned, no alternative is kept.
        std::unique_ptr<cutalt> record(makecutalt(ana));
        while (ReadRecord(record.get(), true) > 0) {
        }
        return;
    }
    // A new analysis has no categories or preference data for a record to carry: each record
    // is read straight into a new alternative (the records were checked before the reset).
    while (nextRow < Rows().Size()) {
        alter* x = makealter(ana->numalts(), ana);
        ana->addalt(x);
        ReadRecord(x, true);
        x->uniquename();
    }
}

void QZExport::FitMeasureRanges() {
    for (int i = 0; i < ana->nummeas(); ++i) {
        measure* m = ana->m(i);
        if (m->labelled) continue; // 1 to the number of labels
        if (m->rangelow > m->rangehigh) {
            // No value read.
            m->rangelow = 0.0;
            m->rangehigh = 1.0;
        } else if (m->rangelow == m->rangehigh) {
            // Every value the same: the range runs from it to 0 (to 1 for 0).
            double v = m->rangelow;
            m->rangelow = std::min(v, 0.0);
            m->rangehigh = v == 0.0 ? 1.0 : std::max(v, 0.0);
        }
    }
}

void QZExport::CompleteNewAnalysis(bool structureOnly) {
    goal* top = ana->g(0);
    if (ana->nummeas() == 0) {
        ShowError(u"File contains no measures, QZN will create one");
        ana->addmeas(makemeasure(ana->nummeas(), ana, top));
    }
    if (!structureOnly && ana->numalts() == 0) {
        ShowError(u"File contains no alternatives, QZN will create one");
        ana->addalt(makealter(ana->numalts(), ana));
    }
    ana->setcurtrades(0, false);
    if (tradeset* set = ana->tset(0)) {
        for (int i = 0; i < ana->nummeas(); ++i) {
            measure* m = ana->m(i);
            if (m->labelled)
                set->sufs.set(makedirectsuf(m), m->index);
            else if (suf* s = set->sufs.s(m->index))
                s->initsuf();
        }
    }
    if (structureOnly) {
        std::unique_ptr<cutalt> fresh(makecutalt(ana));
        io::PasteThroughClipboard(*ana, fresh.get());
    }
    if (theMainFrame) theMainFrame->ResetWindows(true);
    measuresAdded = ana->nummeas();
    alternativesAdded = ana->numalts();
    alternativesUpdated = 0;
    recordsScreenedOut = 0;
    importMode = 0;
}
