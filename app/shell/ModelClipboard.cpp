#include "app/shell/ModelClipboard.h"

#include <memory>
#include <string>

#include "app/shell/CMainFrame.h"
#include "app/shell/ModelPresence.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/UndoItem.h"
#include "app/shell/qznanalysis.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/cutcopies.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/restorepoint.h"

namespace {

void AnnounceClipboardChange(int hint, CView* sender) {
    if (theMainFrame) theMainFrame->AnalysisChanged(hint, sender);
}

void RecordClipboardUndo(std::unique_ptr<UndoItem> item, UndoRecording recording) {
    if (!theMainFrame) return;
    if (recording == UndoRecording::kKeepsOlder)
        theMainFrame->AppendDeletionRecord(std::move(item));
    else
        theMainFrame->AddUndoItem(std::move(item));
}

bool Refuse(const char16_t* text) {
    ShowError(text);
    return false;
}

// The model's refusals of a deletion, checked before anything changes: a cut copies first and
// would otherwise take the object's tradeoffs with it even when the deletion is refused.
bool MayRemove(analysis& a, namedclass* object) {
    switch (object->isA()) {
    case cid::measure:
        return a.nummeas() > 1 || Refuse(u"Can't delete last measure");
    case cid::alter:
        return a.numalts() > 1 || Refuse(u"Can't delete last alternative");
    case cid::goal:
        return static_cast<goal*>(object)->deletable();
    case cid::category:
        return true;
    }
    return false;
}

int CutKind(std::uint16_t classId) {
    switch (classId) {
    case cid::measure:
        return UndoItem::kCutMeasure;
    case cid::goal:
        return UndoItem::kCutGoal;
    case cid::category:
        return UndoItem::kCutCategory;
    case cid::alter:
        return UndoItem::kCutAlternative;
    }
    return 0;
}

// The copy on the clipboard keeps the ID numbers it was made with, so Undo of a cut brings
// them back; whether a paste gives them to the new objects is the copy's own flag.
void PasteIdsFromClipboard(bool keepIds) {
    QZObject* held = theAnalysis ? theAnalysis->clipboard : nullptr;
    if (auto* g = dynamic_cast<cutgoal*>(held))
        g->setpreserveID(keepIds);
    else if (auto* m = dynamic_cast<cutmeas*>(held))
        m->preserveid = keepIds;
}

} // namespace

ClipboardContent ClipboardHolds() {
    QZObject* held = theAnalysis ? theAnalysis->clipboard : nullptr;
    if (!held) return ClipboardContent::kNothing;
    switch (held->isA()) {
    case cid::cutmeas:
        return ClipboardContent::kMeasure;
    case cid::cutcat:
        return ClipboardContent::kCategory;
    case cid::cutgoal:
        return ClipboardContent::kGoal;
    case cid::cutalt:
        return ClipboardContent::kAlternative;
    }
    return held->isalevel() ? ClipboardContent::kLevel : ClipboardContent::kNothing;
}

bool CanPasteAt(int column, int row) {
    if (!theAnalysis || theAnalysis->assessing) return false;
    switch (ClipboardHolds()) {
    case ClipboardContent::kMeasure:
    case ClipboardContent::kCategory:
        return column >= 0;
    case ClipboardContent::kAlternative:
        return row >= 1;
    case ClipboardContent::kLevel:
        return column >= 0 && row >= 1;
    default:
        return false;
    }
}

void CopyObject(namedclass* object, bool keepIds) {
    if (!object) return;
    object->setcut(false, true);
    PasteIdsFromClipboard(keepIds);
    UndoItem::NoteClipboardChanged();
}

void CopyLevel(level* l) {
    if (!l) return;
    l->setcut();
    UndoItem::NoteClipboardChanged();
}

bool CutObject(namedclass* object, CView* sender, bool keepIds, UndoRecording recording) {
    qznanalysis* a = theAnalysis;
    int kind = object ? CutKind(object->isA()) : 0;
    if (!kind || !a || !MayRemove(*a, object)) return false;
    if (theMainFrame) theMainFrame->ForgetRemovedRecords();
    const void* gone = object;
    std::u16string name = object->getname();
    auto places = std::make_unique<restorepoint>(*a, object);
    object->cut(true);
    UndoItem::NoteClipboardChanged();
    if (InAnalysis(*a, gone)) return false; // the model refused after all
    PasteIdsFromClipboard(keepIds);
    // The copy keeps the alternative's own name, not one made unique against it.
    if (kind == UndoItem::kCutAlternative && a->clipboard)
        static_cast<namedclass*>(a->clipboard)->setname(name.substr(0, 256).c_str());
    // Every set, not the current one alone: an alternative that leaves moves the utilities of
    // each set's AHP SUFs over the alternatives, and with them the weights its tradeoffs give.
    a->recalctrades();
    auto record = std::make_unique<UndoItem>(kind);
    record->KeepPlaces(std::move(places));
    RecordClipboardUndo(std::move(record), recording);
    a->modified = true;
    AnnounceClipboardChange(1, sender);
    return true;
}

bool DeleteObject(namedclass* object, CView* sender, UndoRecording recording) {
    qznanalysis* a = theAnalysis;
    if (!object || !a || !MayRemove(*a, object)) return false;
    if (theMainFrame) theMainFrame->ForgetRemovedRecords();
    std::unique_ptr<UndoItem> record;
    auto places = std::make_unique<restorepoint>(*a, object);
    bool removed = false;
    switch (object->isA()) {
    case cid::measure: {
        auto* m = static_cast<measure*>(object);
        record = std::make_unique<UndoItem>(m, UndoItem::kDeleteMeasure);
        removed = a->delmeas(m, true);
        break;
    }
    case cid::goal: {
        auto* g = static_cast<goal*>(object);
        record = std::make_unique<UndoItem>(g, UndoItem::kDeleteGoal);
        removed = g->destroy();
        break;
    }
    case cid::category: {
        auto* c = static_cast<category*>(object);
        record = std::make_unique<UndoItem>(c, UndoItem::kDeleteCategory);
        removed = a->delcat(c, true);
        break;
    }
    case cid::alter: {
        auto* x = static_cast<alter*>(object);
        record = std::make_unique<UndoItem>(x, UndoItem::kDeleteAlternative);
        removed = a->delalt(x, true);
        break;
    }
    }
    if (!removed) return false;
    // Every set, before the record settles and the windows hear: a member that leaves moves its
    // MUF's weights, and an alternative or a category that leaves moves the AHP SUFs over the
    // alternatives and their levels, in every set.
    a->recalctrades();
    record->KeepPlaces(std::move(places));
    RecordClipboardUndo(std::move(record), recording);
    AnnounceClipboardChange(1, sender);
    return true;
}

measure* PasteMeasure(goal* under, CView* sender) {
    qznanalysis* a = theAnalysis;
    auto* copy = a ? dynamic_cast<cutmeas*>(a->clipboard) : nullptr;
    if (!copy) return nullptr;
    // The goal the copy came from may have gone since.
    measure* m = a->pastemeas(under ? under : GoalOrOverall(*a, copy->parent));
    if (!m) return nullptr;
    a->recalctrades();
    CMainFrame* frame = theMainFrame;
    if (frame) frame->changedMeasure = m;
    AnnounceClipboardChange(18, sender);
    for (int i = 0; frame && i < m->numcats(); ++i) {
        frame->changedCategory = m->categories.c(i);
        AnnounceClipboardChange(18, sender);
    }
    return m;
}

goal* PasteGoal(goal* under, CView* sender) {
    qznanalysis* a = theAnalysis;
    auto* copy = a ? dynamic_cast<cutgoal*>(a->clipboard) : nullptr;
    if (!copy) return nullptr;
    goal* g = a->pastegoal(under ? under : GoalOrOverall(*a, copy->parent));
    if (!g) return nullptr;
    a->recalctrades();
    if (theMainFrame) theMainFrame->changedGoal = g;
    AnnounceClipboardChange(18, sender);
    return g;
}

category* PasteCategory(measure* m, CView* sender) {
    qznanalysis* a = theAnalysis;
    if (!a || !m) return nullptr;
    category* c = a->pastecat(m);
    if (!c) return nullptr;
    a->recalctrades();
    if (theMainFrame) theMainFrame->changedCategory = c;
    AnnounceClipboardChange(18, sender);
    return c;
}

alter* PasteAlternative(CView* sender) {
    qznanalysis* a = theAnalysis;
    alter* x = a ? a->pastealt() : nullptr;
    if (!x) return nullptr;
    // Every set follows the alternative that joins, as it follows one that leaves (CutObject).
    a->recalctrades();
    if (theMainFrame) theMainFrame->changedAlternative = x;
    AnnounceClipboardChange(18, sender);
    a->modified = true;
    return x;
}

bool PasteLevel(alter* x, namedclass* target, CView* sender) {
    qznanalysis* a = theAnalysis;
    if (!a || !x || !target || ClipboardHolds() != ClipboardContent::kLevel) return false;
    if (target->isA() == cid::category) {
        auto* c = static_cast<category*>(target);
        level* before = c->levels.l(x->index);
        a->pastelevel(&c->levels, x->index, x, c);
        if (c->levels.l(x->index) == before) return false;
        if (c->catmeasure) c->catmeasure->calccats();
    } else if (target->isA() == cid::measure) {
        auto* m = static_cast<measure*>(target);
        if (m->numcats() > 0) return Refuse(u"Sorry, can't paste here");
        level* before = x->levels.l(m->index);
        a->pastelevel(&x->levels, m->index, x, m);
        if (x->levels.l(m->index) == before) return false;
    } else {
        return false;
    }
    if (theMainFrame) theMainFrame->changedAlternative = x;
    AnnounceClipboardChange(4, sender);
    a->modified = true;
    return true;
}
