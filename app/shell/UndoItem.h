// UndoItem: one undoable edit of the model or of an open assessment window, as Edit Undo
// takes it back; and the interface through which the assessment windows take back theirs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/TGPoint.h"

class alter;
class analysis;
class category;
class cutalt;
class cutcat;
class cutgoal;
class cutmeas;
class goal;
class level;
class measure;
class member;
class namedclass;
class restorepoint;

// Implemented by the assessment windows whose edits the undo list takes back without changing
// the model: the swing-weight window (kinds 16 and 17) and the SUF editor (kind 18). Undo
// calls it on the window the edits were made in (theUndoView); with that window gone it does
// nothing.
class AssessUndoTarget {
public:
    virtual ~AssessUndoTarget() = default;
    // Puts the old swing back on the member at the index (kind 16).
    virtual void SetSwing(double swing, int item) {}
    // Shows the old swing on the bar of the row (kind 17).
    virtual void SetBarSwing(double swing, int row) {}
    // Moves the selected SUF point back to the position, in drawing units (kind 18).
    virtual void MovePoint(const pxg::TGPoint& point, bool apply) {}
};

// The record frees only the copies it owns (kinds 2, 4, 6, 8, 13). Pointers to model objects
// are not owned: a record whose object has left the analysis is dropped (RefersTo, IsValid)
// instead of being undone.
class UndoItem {
public:
    enum Kind : int {
        kAddMeasure = 1,
        kDeleteMeasure,
        kAddGoal,
        kDeleteGoal,
        kAddCategory,
        kDeleteCategory,
        kAddAlternative,
        kDeleteAlternative,
        kCutAlternative,
        kCutMeasure,
        kCutGoal,
        kCutCategory,
        kChangeLevel,
        kChangeName,
        kChangeId,
        kChangeSwing,
        kChangeBarSwing,
        kChangeSuf,
    };

    // A constructor given a kind outside its own keeps nothing and has an empty caption.
    UndoItem(measure* m, int kind);  // 1 the added measure, 2 a cut copy of it (ids kept)
    UndoItem(goal* g, int kind);     // 3, 4 (the copy holds the subtree)
    UndoItem(category* c, int kind); // 5, 6
    UndoItem(alter* a, int kind);    // 7, 8
    explicit UndoItem(int kind);     // 9-12: the analysis's clipboard holds the cut copy
    // 13: a duplicate of the level before the change, and the width its measure's or
    // category's matrix column kept then (an edit widens the column to show a level whole).
    explicit UndoItem(level* l);
    UndoItem(namedclass* object, std::u16string_view oldText, int kind); // 14 name, 15 ID
    UndoItem(double oldWeight, int item, int kind);                      // 16, 17
    UndoItem(const pxg::TGPoint& point, int kind);                       // 18
    ~UndoItem();
    UndoItem(const UndoItem&) = delete;
    UndoItem& operator=(const UndoItem&) = delete;

    // Takes the edit back and announces it; false for a kind outside 1 to 18.
    bool Undo();
    // Kinds 2, 4, 6, 10, 11, 12: pushing one drops the older records.
    bool IsDeleteKind() const;
    // Kinds 16, 17, 18: they act on the open assessment window only.
    bool IsAssessmentKind() const;
    int GetKind() const { return kind_; }
    const std::u16string& Caption() const { return caption_; }

    // Whether the record names one of the objects (kept pointers, by address only).
    bool RefersTo(const std::vector<const void*>& objects) const;
    // Whether every object the record names still belongs to its analysis and, for the cut
    // kinds, the clipboard still holds the copy the cut made.
    bool IsValid() const;

    // Objects a deletion took were brought back by an Undo as new objects (each old address
    // with its new object): a copy whose parent goal was one of them goes back under the new
    // one, and so does the clipboard copy a cut record pastes back.
    void Repoint(const std::vector<std::pair<const void*, namedclass*>>& replaced);

    // The delete and cut kinds: older records that named the objects the deletion took (their
    // addresses in gone), held until the Undo of this one brings the objects back. A category
    // deleted and then its measure: Undo brings the measure back, and then the category.
    void Hold(std::vector<std::unique_ptr<UndoItem>> records, std::vector<const void*> gone);
    // After Undo: the held records, oldest first, following the objects it brought back; a
    // record that names an object the Undo did not bring back is dropped.
    std::vector<std::unique_ptr<UndoItem>> TakeHeldBack();

    // The clipboard copies the model clipboard makes are counted, so a cut record knows
    // whether the copy it would paste back is still the one its cut made.
    static void NoteClipboardChanged();

    // The delete and cut kinds (2, 4, 6, 8 to 12): what the deletion changes beyond the
    // object's copy, taken just before it, so that Undo leaves the analysis as it was before the
    // deletion and not only as a paste of the copy would (restorepoint.h). Handed over once the
    // deletion is over; Undo puts the rest back only while the analysis is as the deletion left
    // it.
    void KeepPlaces(std::unique_ptr<restorepoint> point);

    // The add kinds (1, 3, 5): the box that the add or paste opens to show the new object (its
    // parent goal, or a category's measure), taken before it is opened. Undo closes it again as
    // it was, in the hierarchy picture and in the outline: the hierarchy's open boxes decide the
    // levels shown, which the file stores.
    void KeepOpenState(member* box);

private:
    void SetCaption(int kind, std::initializer_list<int> own);
    void Announce(int hint, bool recalculate);
    // After the paste of a delete or cut kind, given what it made and whether the analysis was
    // as the deletion left it just before (Untouched, asked before the paste). True when the
    // preference sets, groups and scenarios got back the records they held before the deletion.
    bool PutBack(bool exact, namedclass* made);
    bool Untouched();
    void OpenStateBack();

    measure* addedMeasure_ = nullptr;
    goal* addedGoal_ = nullptr;
    alter* addedAlternative_ = nullptr;
    category* addedCategory_ = nullptr;
    std::unique_ptr<cutmeas> measureCopy_;
    std::unique_ptr<cutgoal> goalCopy_;
    std::unique_ptr<cutalt> alternativeCopy_;
    std::unique_ptr<cutcat> categoryCopy_;
    std::unique_ptr<level> levelCopy_;
    float columnWidth_ = -1.0f;
    namedclass* namedObject_ = nullptr;
    std::int32_t item_ = 0;
    double oldWeight_ = 0.0;
    std::int32_t pointX_ = 0;
    std::int32_t pointY_ = 0;
    std::u16string caption_;
    std::u16string oldText_;
    analysis* analysis_;
    std::int32_t kind_;
    const void* clipboard_ = nullptr; // cut kinds: the copy their cut put on the clipboard
    unsigned clipboardCount_ = 0;
    std::unique_ptr<restorepoint> places_;
    std::vector<std::unique_ptr<UndoItem>> held_;
    std::vector<const void*> heldGone_;
    member* openedBox_ = nullptr;
    bool boxWasOpen_ = false;
    bool treeWasExpanded_ = false;
};

// The record of an add or a paste (kinds 1, 3, 5) that opens the box showing the new object.
template <class Object>
std::unique_ptr<UndoItem> AddRecord(Object* made, int kind, member* opened) {
    auto item = std::make_unique<UndoItem>(made, kind);
    item->KeepOpenState(opened);
    return item;
}

// The undo history: newest last.
using UndoList = std::vector<std::unique_ptr<UndoItem>>;
