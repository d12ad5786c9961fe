/*
 * Builds records of single edits and takes them back. Each constructor captures what its kinds
 * need: the added object, a copy of the deleted one, the clipboard's address or an old value. Undo
 * checks the record against the analysis, then deletes, pastes or resets, and Announce tells the
 * main frame. A paste makes a new object at a new address, so PutBack also redirects the records
 * held under this one, which TakeHeldBack hands over after Undo. Cut records share one count of
 * clipboard changes.
 */
#include "app/shell/UndoItem.h"

#include <algorithm>
#include <utility>

#include "app/shell/CMainFrame.h"
#include "app/shell/ModelPresence.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/WeakView.h"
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

// Shared by all records and compared only for equality. The clipboard's address alone is not
// enough to recognise a copy, because a later copy can be allocated at the address of a freed one.
unsigned clipboardChanges = 0;

// Indexed by kind, so the order must follow the Kind enum. Entry 0 only fills the gap before
// kAddMeasure, which is 1; kCutAlternative, for example, is 9 and finds the cut alternative text
// at index 9.
const char16_t* const kCaptions[] = {
    u"",
    u"&Undo add measure",
    u"&Undo delete measure",
    u"&Undo add goal",
    u"&Undo delete goal",
    u"&Undo add category",
    u"&Undo delete category",
    u"&Undo add alternative",
    u"&Undo delete alternative",
    u"&Undo cut alternative",
    u"&Undo cut measure",
    u"&Undo cut goal",
    u"&Undo cut category",
    u"&Undo change level",
    u"&Undo change name",
    u"&Undo change ID",
    u"&Undo change swing weight",
    u"&Undo change swing weight",
    u"&Undo change SUF",
};

bool OneOf(int kind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Gives null both when the view is gone and when it is of another type, so callers test the result
// and otherwise do nothing.
AssessUndoTarget* AssessmentWindow() {
    return dynamic_cast<AssessUndoTarget*>(theUndoView.Get());
}

// The clipboard's copy pasted back with the copy held aside for the time of the paste, so
// the model's own paste (which reads the clipboard) restores it.
alter* PasteHeldCopy(analysis& a, cutalt* copy) {
    QZObject* held = copy;
    // The swaps go straight to the member and do not count as a clipboard change themselves. The
    // second one gives the user's clipboard back, and the copy stays owned by the record that
    // passed it in.
    std::swap(a.clipboard, held);
    alter* made = a.pastealt();
    std::swap(a.clipboard, held);
    return made;
}

} // namespace

void UndoItem::NoteClipboardChanged() {
    ++clipboardChanges;
}

// A kind outside the constructor's own leaves the caption empty, which several constructors then
// test as the sign to keep nothing. The test also keeps the table index in range.
void UndoItem::SetCaption(int kind, std::initializer_list<int> own) {
    if (OneOf(kind, own)) caption_ = kCaptions[kind];
}

// A null measure still gets a caption, but the record then holds nothing and Undo passes over it.
// The goal, category and alternative constructors work the same way.
UndoItem::UndoItem(measure* m, int kind) : analysis_(theAnalysis), kind_(kind) {
    SetCaption(kind, {kAddMeasure, kDeleteMeasure});
    if (!m) return;
    if (kind == kAddMeasure) addedMeasure_ = m;
    if (kind != kDeleteMeasure) return;
    // The copy leaves the sets' tradeoffs where they are (the deletion removes them), and is
    // marked cut so that Undo brings every one of them back.
    measureCopy_ = std::make_unique<cutmeas>(m, false, true, m->owner);
    measureCopy_->setwascut();
}

UndoItem::UndoItem(goal* g, int kind) : analysis_(theAnalysis), kind_(kind) {
    SetCaption(kind, {kAddGoal, kDeleteGoal});
    if (!g) return;
    if (kind == kAddGoal) addedGoal_ = g;
    if (kind != kDeleteGoal) return;
    goalCopy_ = std::make_unique<cutgoal>(g, false, true, g->owner);
    goalCopy_->setpreserveID(true);
    goalCopy_->setwascut();
}

UndoItem::UndoItem(category* c, int kind) : analysis_(theAnalysis), kind_(kind) {
    SetCaption(kind, {kAddCategory, kDeleteCategory});
    if (!c) return;
    if (kind == kAddCategory) addedCategory_ = c;
    if (kind == kDeleteCategory) categoryCopy_ = std::make_unique<cutcat>(c);
}

UndoItem::UndoItem(alter* a, int kind) : analysis_(theAnalysis), kind_(kind) {
    SetCaption(kind, {kAddAlternative, kDeleteAlternative});
    if (!a) return;
    if (kind == kAddAlternative) addedAlternative_ = a;
    if (kind == kDeleteAlternative) alternativeCopy_ = std::make_unique<cutalt>(a, a->owner);
}

// Has to be built after the cut has put its copy on the clipboard, since the address and the count
// are both read here. The address is only compared, and the record does not own the copy.
UndoItem::UndoItem(int kind) : analysis_(theAnalysis), kind_(kind) {
    SetCaption(kind, {kCutAlternative, kCutMeasure, kCutGoal, kCutCategory});
    if (caption_.empty() || !analysis_) return;
    clipboard_ = analysis_->clipboard;
    clipboardCount_ = clipboardChanges;
}

UndoItem::UndoItem(level* l) : analysis_(theAnalysis), kind_(kChangeLevel) {
    SetCaption(kind_, {kChangeLevel});
    if (!l) return;
    // Both the duplicate and the column width are read from the present state, so the record must
    // be made before the level is edited.
    levelCopy_.reset(l->dup());
    if (auto* c = dynamic_cast<category*>(l->owner)) columnWidth_ = c->colwidth;
    if (auto* m = dynamic_cast<measure*>(l->owner)) columnWidth_ = m->colwidth;
}

UndoItem::UndoItem(namedclass* object, std::u16string_view oldText, int kind)
    : analysis_(theAnalysis), kind_(kind) {
    SetCaption(kind, {kChangeName, kChangeId});
    if (caption_.empty()) return;
    namedObject_ = object;
    // Text longer than maxname is cut to that length and shorter text is kept whole. The record
    // needs its own string: the view may point into the name that is about to change, and Undo
    // needs a terminated one.
    oldText_ = std::u16string(oldText.substr(0, namedclass::maxname));
}

UndoItem::UndoItem(double oldWeight, int item, int kind) : analysis_(theAnalysis), kind_(kind) {
    SetCaption(kind, {kChangeSwing, kChangeBarSwing});
    if (caption_.empty()) return;
    oldWeight_ = oldWeight;
    item_ = item;
}

UndoItem::UndoItem(const pxg::TGPoint& point, int kind) : analysis_(theAnalysis), kind_(kind) {
    SetCaption(kind, {kChangeSuf});
    if (caption_.empty()) return;
    pointX_ = point.x;
    pointY_ = point.y;
}

// Defined here because the header only declares the copy classes, and unique_ptr needs their full
// definitions to delete them.
UndoItem::~UndoItem() = default;

// Deleting or cutting an alternative (kinds 8 and 9) is left out, although those records also hold
// places and older records.
bool UndoItem::IsDeleteKind() const {
    return OneOf(
        kind_, {kDeleteMeasure, kDeleteGoal, kDeleteCategory, kCutMeasure, kCutGoal, kCutCategory});
}

bool UndoItem::IsAssessmentKind() const {
    return OneOf(kind_, {kChangeSwing, kChangeBarSwing, kChangeSuf});
}

// The model pointers are compared and not followed, so this works even when the objects are
// already freed. The parent goal of a measure or goal copy is not looked at: losing it does not
// rule the record out, as Undo picks a parent again.
bool UndoItem::RefersTo(const std::vector<const void*>& objects) const {
    const void* kept[] = {addedMeasure_,
                          addedGoal_,
                          addedAlternative_,
                          addedCategory_,
                          namedObject_,
                          levelCopy_ ? levelCopy_->alt : nullptr,
                          levelCopy_ ? levelCopy_->owner : nullptr,
                          categoryCopy_ ? categoryCopy_->catmeasure : nullptr};
    for (const void* k : kept)
        if (k && std::find(objects.begin(), objects.end(), k) != objects.end()) return true;
    return false;
}

bool UndoItem::IsValid() const {
    if (!analysis_) return false;
    analysis& a = *analysis_;
    if (addedMeasure_ && !HasMeasure(a, addedMeasure_)) return false;
    if (addedGoal_ && !HasGoal(a, addedGoal_)) return false;
    if (addedAlternative_ && !HasAlternative(a, addedAlternative_)) return false;
    if (addedCategory_ && !HasCategory(a, addedCategory_)) return false;
    if (namedObject_ && !InAnalysis(a, namedObject_)) return false;
    if (categoryCopy_ && !HasMeasure(a, categoryCopy_->catmeasure)) return false;
    if (levelCopy_) {
        const level& l = *levelCopy_;
        // A level belongs to a category or directly to a measure, so either one being present will
        // do. Undo relies on this when it takes an owner that is not a category for a measure.
        bool owner = HasCategory(a, l.owner) || HasMeasure(a, l.owner);
        if (!owner || !HasAlternative(a, l.alt)) return false;
    }
    // If the cut left the count at 5 and a later copy lands at the same address with the count at
    // 6, the addresses agree but the record is still refused.
    if (clipboard_ && (a.clipboard != clipboard_ || clipboardChanges != clipboardCount_))
        return false;
    return true;
}

void UndoItem::KeepPlaces(std::unique_ptr<restorepoint> point) {
    places_ = std::move(point);
    // This must come after the deletion, because Untouched later asks whether the analysis is
    // still as the deletion left it.
    if (places_) places_->settle();
}

void UndoItem::KeepOpenState(member* box) {
    // For other kinds openedBox_ stays null, which makes OpenStateBack do nothing.
    if (!box || !OneOf(kind_, {kAddMeasure, kAddGoal, kAddCategory})) return;
    openedBox_ = box;
    boxWasOpen_ = box->boxopen;
    treeWasExpanded_ = box->treeexpanded;
}

// The box is the parent of the added object, which is gone with it if it has gone.
void UndoItem::OpenStateBack() {
    if (!openedBox_ || !analysis_ || !InAnalysis(*analysis_, openedBox_)) return;
    openedBox_->boxopen = boxWasOpen_;
    openedBox_->treeexpanded = treeWasExpanded_;
}

bool UndoItem::Untouched() {
    return places_ && places_->unchanged();
}

bool UndoItem::PutBack(bool exact, namedclass* made) {
    if (!made || !places_) return false;
    // Taken before the put-back moves anything.
    const auto replaced = places_->replacements(made);
    // When exact is false putback is not called at all, yet the steps below still run: the paste
    // made new objects either way, and the held records must follow them.
    const bool back = exact && places_->putback(made);
    for (const std::unique_ptr<UndoItem>& r : held_)
        r->Repoint(replaced);
    // Those objects are back: a held record may name them (a new object can take an old
    // address).
    for (const auto& restored : replaced)
        std::erase(heldGone_, restored.first);
    if (theMainFrame) theMainFrame->ObjectsRestored(replaced);
    return back;
}

void UndoItem::Repoint(const std::vector<std::pair<const void*, namedclass*>>& replaced) {
    // A pointer moves only if it equals an old address and the new object can be cast to the
    // pointer's own type; otherwise it stays as it was.
    auto follow = [&]<class Object>(Object*& kept) {
        for (const auto& [old, made] : replaced)
            if (kept && kept == old)
                if (auto* same = dynamic_cast<Object*>(made)) kept = same;
    };
    if (measureCopy_) follow(measureCopy_->parent);
    if (goalCopy_) follow(goalCopy_->parent);
    // What RefersTo names: a record kept for an object the Undo brought back acts on the new one.
    follow(addedMeasure_);
    follow(addedGoal_);
    follow(addedAlternative_);
    follow(addedCategory_);
    follow(namedObject_);
    if (categoryCopy_) follow(categoryCopy_->catmeasure);
    if (levelCopy_) {
        follow(levelCopy_->alt);
        follow(levelCopy_->owner);
    }
    // Records this one holds follow too: they come back with its Undo.
    for (const std::unique_ptr<UndoItem>& r : held_)
        r->Repoint(replaced);
    // Only cut records get past this line, and only while the clipboard has the address they
    // noted. Without it another cut's copy could be given a new parent here.
    if (!clipboard_ || !analysis_ || analysis_->clipboard != clipboard_) return;
    if (auto* m = dynamic_cast<cutmeas*>(analysis_->clipboard)) follow(m->parent);
    if (auto* g = dynamic_cast<cutgoal*>(analysis_->clipboard)) follow(g->parent);
}

void UndoItem::Hold(std::vector<std::unique_ptr<UndoItem>> records, std::vector<const void*> gone) {
    held_ = std::move(records);
    heldGone_ = std::move(gone);
}

// Call this after Undo, because PutBack takes the restored addresses out of heldGone_. If A and B
// were gone and only A came back, B remains in the list: a record naming B is dropped, while one
// redirected to A's new object is returned if it is valid. Both lists end empty.
std::vector<std::unique_ptr<UndoItem>> UndoItem::TakeHeldBack() {
    std::vector<std::unique_ptr<UndoItem>> back;
    for (std::unique_ptr<UndoItem>& r : held_)
        if (!r->RefersTo(heldGone_) && r->IsValid()) back.push_back(std::move(r));
    held_.clear();
    heldGone_.clear();
    return back;
}

void UndoItem::Announce(int hint, bool recalculate) {
    // The tradeoffs are recomputed before the frame is told, so whatever it refreshes reads the
    // new values.
    if (recalculate && analysis_) analysis_->recalctrades();
    if (theMainFrame) theMainFrame->AnalysisChanged(hint, nullptr);
}

// A true result does not mean that something changed: an outdated record, or one with nothing to
// restore, also gives true. The validity check comes before the switch because the cases follow
// the kept pointers.
bool UndoItem::Undo() {
    if (kind_ < kAddMeasure || kind_ > kChangeSuf) return false;
    if (!analysis_ || !IsValid()) return true;
    analysis& a = *analysis_;
    CMainFrame* frame = theMainFrame;
    // The delete and cut kinds put back exactly only what the deletion left untouched.
    const bool exact = Untouched();
    switch (kind_) {
    case kAddMeasure:
        if (addedMeasure_ && a.delmeas(addedMeasure_, false)) {
            // The open flags go back after the deletion, which could alter them, and before the
            // announcement, so that the frame finds the old state.
            OpenStateBack();
            Announce(1, true);
        }
        break;
    case kDeleteMeasure:
        if (!measureCopy_) break;
        // IsValid does not check the copy's parent, which may have left the analysis since, so it
        // goes through GoalOrOverall before the paste uses it.
        measureCopy_->parent = GoalOrOverall(a, measureCopy_->parent);
        if (measure* m = a.pastemeas(measureCopy_.get(), true, true)) {
            PutBack(exact, m);
            // Set before Announce, so that code reacting to the change already finds the new
            // measure.
            if (frame) frame->changedMeasure = m;
            Announce(18, true);
        }
        break;
    case kAddGoal:
        if (addedGoal_ && a.delgoal(addedGoal_, false)) {
            OpenStateBack();
            Announce(1, true);
        }
        break;
    case kDeleteGoal:
        if (!goalCopy_) break;
        goalCopy_->parent = GoalOrOverall(a, goalCopy_->parent);
        if (goal* g = a.pastegoal(goalCopy_.get(), true, true)) {
            PutBack(exact, g);
            if (frame) frame->changedGoal = g;
            Announce(18, true);
        }
        break;
    case kAddCategory:
        if (addedCategory_ && a.delcat(addedCategory_, false)) {
            OpenStateBack();
            Announce(1, false);
        }
        break;
    case kDeleteCategory:
        if (!categoryCopy_) break;
        // No substitute parent is needed here, since IsValid has refused a copy whose measure is
        // no longer in the analysis.
        if (category* c = a.pastecat(categoryCopy_.get())) {
            PutBack(exact, c);
            if (frame) frame->changedCategory = c;
            Announce(18, false);
        }
        break;
    // An alternative that leaves or comes back moves the utilities of every set's AHP SUFs
    // over the alternatives, and with them the weights its tradeoffs give: every set is
    // recomputed, unless the put-back gave every set its record from before the deletion.
    case kAddAlternative:
        if (addedAlternative_ && a.delalt(addedAlternative_, false)) Announce(1, true);
        break;
    case kDeleteAlternative:
        if (!alternativeCopy_) break;
        if (alter* x = PasteHeldCopy(a, alternativeCopy_.get())) {
            const bool back = PutBack(exact, x);
            // From here on RefersTo and IsValid judge this record by the alternative it brought
            // back.
            addedAlternative_ = x;
            if (frame) frame->changedAlternative = x;
            Announce(18, !back);
        }
        break;
    case kCutAlternative:
        // The clipboard is pasted directly, as IsValid has shown that it still holds this cut's
        // copy. PutBack is an argument of Announce and so runs before it.
        if (alter* x = a.pastealt()) {
            Announce(18, !PutBack(exact, x));
        }
        break;
    // Undo of a cut brings the object back as it was, ID numbers included, whatever a paste
    // of the copy gives.
    case kCutMeasure:
        if (auto* c = dynamic_cast<cutmeas*>(a.clipboard)) {
            // The flag sits on the clipboard copy, which the user may paste again, so its old
            // value is put back afterwards. The address is compared first because the paste may
            // have freed the copy.
            const bool pasteKeeps = c->preserveid;
            c->preserveid = true;
            measure* back = a.pastemeas(GoalOrOverall(a, c->parent));
            if (a.clipboard == c) c->preserveid = pasteKeeps;
            PutBack(exact, back);
            if (back) Announce(18, true);
        }
        break;
    case kCutGoal:
        if (auto* c = dynamic_cast<cutgoal*>(a.clipboard)) {
            const bool pasteKeeps = c->preserveid;
            c->setpreserveID(true);
            goal* back = a.pastegoal(GoalOrOverall(a, c->parent));
            // The paste may have let the copy go.
            if (a.clipboard == c) c->setpreserveID(pasteKeeps);
            PutBack(exact, back);
            if (back) Announce(18, true);
        }
        break;
    case kCutCategory:
        if (auto* c = dynamic_cast<cutcat*>(a.clipboard)) {
            category* back = a.pastecat(c->catmeasure);
            PutBack(exact, back);
            if (back) Announce(18, false);
        }
        break;
    case kChangeLevel: {
        level& kept = *levelCopy_;
        // The model receives a duplicate of its own, and the record goes on owning levelCopy_.
        level* fresh = kept.dup();
        // The two owners store levels the opposite way round: a category holds one per
        // alternative, found by the alternative's index, while a measure's level sits in the
        // alternative, found by the measure's index. After a category's level changes, its
        // measure's calccats has to run before the announcement.
        if (kept.owner->isA() == cid::category) {
            auto* c = static_cast<category*>(kept.owner);
            c->levels.set(fresh, kept.alt->index);
            c->colwidth = columnWidth_;
            if (c->catmeasure) c->catmeasure->calccats();
        } else {
            auto* m = static_cast<measure*>(kept.owner);
            kept.alt->levels.set(fresh, m->index);
            m->colwidth = columnWidth_;
        }
        Announce(4, false);
        break;
    }
    case kChangeName:
    case kChangeId:
        if (!namedObject_) break;
        if (kind_ == kChangeName)
            namedObject_->setname(oldText_.c_str());
        else
            namedObject_->setid(oldText_.c_str());
        Announce(3, false);
        break;
    case kChangeSwing:
        if (AssessUndoTarget* w = AssessmentWindow()) w->SetSwing(oldWeight_, item_);
        break;
    case kChangeBarSwing:
        if (AssessUndoTarget* w = AssessmentWindow()) w->SetBarSwing(oldWeight_, item_);
        break;
    case kChangeSuf:
        if (AssessUndoTarget* w = AssessmentWindow())
            w->MovePoint(pxg::TGPoint(pointX_, pointY_), true);
        break;
    }
    return true;
}
