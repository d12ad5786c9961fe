/*
 * Turns mouse and keyboard input on the outline into selections, menus and changes of the model. A
 * press records the current object, BeginDrag picks it up, mouse moves remember the last legal
 * target, and the release goes to Drop. Drop ends the drag first, then either cuts and pastes the
 * object under that target or deletes it from the model and leaves its name on the board. EndDrag
 * therefore keeps the dragged object and the target, which the move still needs. AnalysisChanged
 * follows both kinds of drop and rebuilds the windows, so item handles must not be used after it.
 */
#include "app/editing/CMyTreeCtrl.h"

#include "app/editing/BrainstormFrame.h"
#include "app/editing/HierarchyResources.h"
#include "app/editing/TreeWnd.h"
#include "app/editing/brainstormWin.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ModelPresence.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/UndoItem.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/cutcopies.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/Beep.h"
#include "platform/core/CMenu.h"
#include "platform/core/Cursors.h"

namespace {

bool IsTreeLabelMeasure(namedclass* o) {
    // The class id is tested before the cast, so null and objects of other kinds give false.
    return o && o->isA() == cid::measure && static_cast<measure*>(o)->labelled;
}

bool TreeAssessing() {
    return theAnalysis && theAnalysis->assessing;
}

void HidePanes() {
    if (!theMainFrame) return;
    theMainFrame->HideWeightsPane();
    theMainFrame->HideSufPane();
}

// Whether deleting the object loses data the user entered: the levels of a measure, a
// category or an alternative, the members of a goal.
bool HoldsData(analysis& a, namedclass* o) {
    // A measure without alternatives, an alternative without measures and an empty goal hold
    // nothing, so MoveObjectToBoard deletes them without asking.
    switch (o->isA()) {
    case cid::measure:
    case cid::category:
        return a.numalts() > 0;
    case cid::alter:
        return a.nummeas() > 0;
    case cid::goal:
        return static_cast<goal*>(o)->members.GetItemsInContainer() > 0;
    }
    return false;
}

// The question before an object that holds data goes onto the board, where only its name
// stays: it says what goes with the object.
std::u16string BoardDeleteQuestion(analysis& a, namedclass* o) {
    // The nouns come from the analysis's vocabulary. With the words "alternative" and "level", a
    // measure named Cost gives "Delete Cost and every alternative's level on it?".
    const std::u16string name = o->longname();
    switch (o->isA()) {
    case cid::measure:
    case cid::category:
        return base::format(
            u"Delete %s and every %s's %s on it? Only its name stays, on the board.", name,
            a.word(vocab::alternative), a.word(vocab::level));
    case cid::alter:
        return base::format(
            u"Delete %s and its %ss on every %s? Only its name stays, on the board.", name,
            a.word(vocab::level), a.word(vocab::measure));
    default:
        return base::format(u"Delete %s and all it holds? Only its name stays, on the board.",
                            name);
    }
}

} // namespace

// A control rebuilt away in the middle of a drag takes its picture with it.
CMyTreeCtrl::~CMyTreeCtrl() {
    // EndDrag resets dragImage_, so a picture still held here belongs to a drag that did not
    // finish.
    if (dragImage_) CImageList::EndDrag();
}

bool CMyTreeCtrl::IsLegalDropTarget(namedclass* dragged, namedclass* target) {
    // Goals and measures go under goals, and categories under measures that are not labelled. An
    // alternative has no legal target in the outline and can leave it only for the board.
    if (!dragged || !target) return false;
    switch (dragged->isA()) {
    case cid::goal:
    case cid::measure:
        return target->isA() == cid::goal;
    case cid::category:
        return target->isA() == cid::measure && !IsTreeLabelMeasure(target);
    }
    return false;
}

HTREEITEM CMyTreeCtrl::FindItemByObject(const namedclass* object) const {
    // Compares pointers without reading the object, so the argument may already be gone from the
    // model. Null finds the first item that carries no object.
    for (HTREEITEM item : VisibleItemsAll())
        if (reinterpret_cast<const namedclass*>(GetItemData(item)) == object) return item;
    return nullptr;
}

HTREEITEM CMyTreeCtrl::FindItemByText(std::u16string_view text) const {
    for (HTREEITEM item : VisibleItemsAll())
        if (GetItemText(item) == text) return item;
    return nullptr;
}

std::vector<HTREEITEM> CMyTreeCtrl::VisibleItemsAll() const {
    std::vector<HTREEITEM> out;
    // Siblings are taken by the loop and children by recursion: A with children B and C, followed
    // by a sibling D, gives A, B, C, D. Whether a branch is expanded is not tested, and an empty
    // tree gives an empty list.
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM first) {
        for (HTREEITEM item = first; item; item = GetNextSiblingItem(item)) {
            out.push_back(item);
            walk(GetChildItem(item));
        }
    };
    walk(GetRootItem());
    return out;
}

bool CMyTreeCtrl::IsItemInSubtree(HTREEITEM item, HTREEITEM top) const {
    // Climbs from the item to the root, so an item counts as part of its own subtree and a null
    // item gives false.
    for (HTREEITEM at = item; at; at = GetParentItem(at))
        if (at == top) return true;
    return false;
}

// ---- the mouse ----

void CMyTreeCtrl::OnLButtonDown(unsigned flags, CPoint point) {
    if (TreeAssessing()) return;
    lastMouse_ = point;
    HTREEITEM item = HitTest(point);
    namedclass* o = window->ObjectOfItem(item);
    // This comes before DetectDrag because BeginDrag drags window->currentObject. While a label is
    // being edited the pressed object waits in pendingObject, and the current object stays the
    // edited one.
    if (item && o) (window->labelEditing ? window->pendingObject : window->currentObject) = o;
    if (item) UserSelect(item);
    DetectDrag(item, point);
    if (window->labelEditing && !GetEditedItem()) window->labelEditing = false;
}

void CMyTreeCtrl::OnMouseMove(unsigned flags, CPoint point) {
    lastMouse_ = point;
    // A drag whose release never came (the button is up) ends without a drop.
    if (dragging_ && !(flags & MK_LBUTTON)) AbandonDrag();
    if (dragging_) {
        CPoint screen = point;
        ClientToScreen(&screen);
        CImageList::DragMove(screen);
        SetCursor(LoadCursor(u"closedhand"));
        HTREEITEM item = HitTest(point);
        namedclass* o = window->ObjectOfItem(item);
        // Over an illegal target the earlier one stays highlighted and remembered, so a release
        // there still drops on the last legal item.
        if (item && IsLegalDropTarget(draggedObject_, o)) {
            SelectDropTarget(item);
            dropItem_ = item;
            dropObject_ = o;
        }
    }
    // The handle is read before ActivatePane runs; if it no longer maps to this control
    // afterwards, drag detection is skipped.
    HWND self = GetSafeHwnd();
    if (window->splitter) window->splitter->ActivatePane(window);
    // The platform's handling, which begins a drag once the pressed mouse has moved far enough.
    if (!dragging_ && FromHandle(self) == this && !TreeAssessing()) DragDetected(flags, point);
}

void CMyTreeCtrl::OnLButtonUp(unsigned flags, CPoint point) {
    DetectDrag(nullptr, point);
    if (dragging_) {
        // Returns at once, because the drop rebuilds the windows and the selection read below may
        // no longer hold.
        Drop(point);
        return;
    }
    if (namedclass* o = window->ObjectOfItem(GetSelectedItem())) window->currentObject = o;
}

void CMyTreeCtrl::OnLButtonDblClk(unsigned, CPoint point) {
    if (HTREEITEM item = HitTest(point)) SelectItem(item);
    CmdArgs args;
    window->OnCmdMsg(ID_PROPERTIES, CN_COMMAND, args);
}

// The menu of the selected item, not of the item under the cursor.
void CMyTreeCtrl::OnRButtonDown(unsigned, CPoint point) {
    namedclass* o = window->ObjectOfItem(GetSelectedItem());
    if (!o) return;
    window->currentObject = o;
    int menuId = 0;
    switch (o->isA()) {
    case cid::goal:
        menuId = kTreeGoalMenu;
        break;
    case cid::measure:
        menuId = kTreeMeasureMenu;
        break;
    case cid::category:
        menuId = kTreeCategoryMenu;
        break;
    case cid::alter:
        menuId = kTreeAlternativeMenu;
        break;
    }
    CMenu menu;
    if (!menu.LoadMenu(menuId)) return;
    if (CMenu* popup = menu.GetSubMenu(0)) {
        // Enables and disables the entries before the menu shows; the queries reach the window
        // through OnCmdMsg.
        UpdateMenuCommandUI(this, popup);
        CPoint screen = point;
        ClientToScreen(&screen);
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
    }
}

void CMyTreeCtrl::OnKeyDown(int key, int repeat, unsigned flags) {
    if (key == VK_F2 && !TreeAssessing() && GetSelectedItem()) {
        EditLabel(GetSelectedItem());
        return;
    }
    CTreeCtrl::OnKeyDown(key, repeat, flags);
}

bool CMyTreeCtrl::OnCmdMsg(int id, int code, CmdArgs& args) {
    if (code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI)
        return window && window->OnCmdMsg(id, code, args);
    return CTreeCtrl::OnCmdMsg(id, code, args);
}

// ---- dragging ----

void CMyTreeCtrl::BeginDrag() {
    namedclass* o = window->currentObject;
    // The overall goal is the top of the hierarchy and cannot be dragged.
    if (!o || o == model->g(0)) return;
    HTREEITEM item = FindItemByObject(o);
    if (!item) return;
    draggedObject_ = o;
    draggedItem_ = item;
    // Clears the target of an earlier drag, so a release before any legal item is reached moves
    // nothing in the tree.
    dropItem_ = nullptr;
    dropObject_ = nullptr;
    dragging_ = true;
    // The item's picture held at its top left corner, over the whole screen.
    dragImage_ = CreateDragImage(item);
    if (dragImage_ && dragImage_->BeginDrag(0, CPoint(0, 0))) {
        CPoint screen = lastMouse_;
        ClientToScreen(&screen);
        CImageList::DragEnter(nullptr, screen);
    }
    // With the capture held, moves and the release keep arriving here while the cursor is over the
    // board, which is another window.
    SetCapture();
    SetCursor(LoadCursor(u"closedhand"));
}

void CMyTreeCtrl::AbandonDrag() {
    if (!dragging_) return;
    EndDrag();
    draggedObject_ = nullptr;
    dropItem_ = nullptr;
    dropObject_ = nullptr;
}

void CMyTreeCtrl::OnCaptureChanged(CWnd* wnd) {
    if (wnd != this) AbandonDrag();
    CTreeCtrl::OnCaptureChanged(wnd);
}

void CMyTreeCtrl::EndDrag() {
    // Must be cleared before ReleaseCapture: the capture change calls AbandonDrag, which would
    // otherwise forget the object and target that Drop is about to use.
    dragging_ = false;
    CImageList::DragLeave(nullptr);
    CImageList::EndDrag();
    dragImage_.reset();
    if (GetCapture() == this) ReleaseCapture();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    SelectDropTarget(nullptr);
}

void CMyTreeCtrl::Drop(CPoint client) {
    CPoint screen = client;
    ClientToScreen(&screen);
    brainstormWin* board = window->board;
    HWND self = GetSafeHwnd();
    EndDrag();
    if (board && board->ContainsScreenPoint(screen)) {
        MoveObjectToBoard(screen);
        HidePanes();
    } else {
        MoveInTree();
    }
    // Every window, this pane included, rebuilds; this control is deleted only later.
    if (theMainFrame) theMainFrame->AnalysisChanged(18, nullptr);
    // If the handle now belongs to another control, this one has been replaced and its fields are
    // left alone.
    if (FromHandle(self) != this) return;
    draggedObject_ = nullptr;
}

void CMyTreeCtrl::MoveInTree() {
    // Refuses a drop with no target, on the item itself, on its present parent or inside its own
    // subtree. Dragging goal A onto its member goal B fails here, since cutting A would take B
    // along. Contains comes before the walk up the parents, which needs a live item.
    if (!dropObject_ || !Contains(dropItem_) || dropItem_ == draggedItem_ ||
        IsItemInSubtree(dropItem_, draggedItem_) || GetParentItem(draggedItem_) == dropItem_ ||
        !InAnalysis(*model, dropObject_) || !InAnalysis(*model, draggedObject_)) {
        MessageBeep(MB_OK_SOUND);
        return;
    }
    namedclass* moved = draggedObject_;
    moved->cut(true);
    UndoItem::NoteClipboardChanged();
    if (InAnalysis(*model, moved)) return; // the model kept it
    CMainFrame* f = theMainFrame;
    QZObject* copy = model->clipboard;
    const std::uint16_t kind = copy ? copy->isA() : 0;
    // The kind of the clipboard copy, not the dragged pointer, chooses the paste, because the
    // object has left the analysis by now. The result is noted on the main frame before Drop calls
    // AnalysisChanged.
    if (kind == cid::cutmeas && dropObject_->isA() == cid::goal) {
        measure* m = model->pastemeas(static_cast<goal*>(dropObject_));
        if (f) f->changedMeasure = m;
    } else if (kind == cid::cutgoal && dropObject_->isA() == cid::goal) {
        goal* g = model->pastegoal(static_cast<goal*>(dropObject_));
        if (f) f->changedGoal = g;
    } else if (kind == cid::cutcat && dropObject_->isA() == cid::measure) {
        auto* target = static_cast<measure*>(dropObject_);
        category* c = model->pastecat(target);
        if (f) f->changedCategory = c;
        target->calccats();
    }
    model->recalctrades();
    model->modified = true;
    HidePanes();
}

// The board item is made only once the model has let the object go, so a refusal leaves
// the object where it was and no copy of it on the board.
void CMyTreeCtrl::MoveObjectToBoard(CPoint screen) {
    namedclass* o = draggedObject_;
    brainstormWin* board = window->board;
    if (!o || o == model->g(0) || !board || !InAnalysis(*model, o)) return;
    // The board keeps only the name: the user is asked first, as Edit > Delete asks.
    if (HoldsData(*model, o) && AskYesNoCancel(BoardDeleteQuestion(*model, o)) != IDYES) return;
    CPoint at = screen;
    board->ScreenToDrawing(&at);
    // Copied now, because the deletion below takes the object and its name away.
    const std::u16string name = o->getname();
    bool removed = false;
    switch (o->isA()) {
    case cid::measure:
        removed = model->delmeas(static_cast<measure*>(o), true);
        break;
    case cid::goal:
        removed = model->delgoal(static_cast<goal*>(o), true);
        break;
    case cid::alter:
        removed = model->delalt(static_cast<alter*>(o), true);
        break;
    case cid::category:
        removed = model->delcat(static_cast<category*>(o), true);
        break;
    }
    if (!removed) return;
    // The object is no longer in the model, so the drag must not keep pointing to it.
    draggedObject_ = nullptr;
    board->AddItem(name, at.x, at.y);
    model->recalctrades();
    model->modified = true;
}
