// CMyTreeCtrl: the outline of the brainstorming window's tree pane. Each item carries the
// model object it shows (null for the alternatives root), checked against the analysis before
// use. It selects, opens context menus, and drags goals, measures and categories onto other
// items (a move in the model) or any object onto the board (the object becomes a board item).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/CImageList.h"
#include "platform/core/CTreeCtrl.h"

class TreeWnd;
class analysis;
class namedclass;

class CMyTreeCtrl : public CTreeCtrl {
public:
    ~CMyTreeCtrl() override;
    // Whether the dragged object may be dropped on the target (null never).
    static bool IsLegalDropTarget(namedclass* dragged, namedclass* target);
    // The first item, depth first, whose object is the given one.
    HTREEITEM FindItemByObject(const namedclass* object) const;
    HTREEITEM FindItemByText(std::u16string_view text) const;
    bool IsItemInSubtree(HTREEITEM item, HTREEITEM top) const;

    // TVN_BEGINDRAG: starts dragging the window's current object; its picture follows the
    // cursor, which shows the closed hand, until the drop.
    void BeginDrag();
    bool Dragging() const { return dragging_; }
    // The drop at a client point: onto the board when the point lies over it, else onto the
    // last legal target highlighted.
    void Drop(CPoint client);
    // Moves the dragged object onto the board at the screen point: made a board item once
    // the model has let it go.
    void MoveObjectToBoard(CPoint screen);

    TreeWnd* window = nullptr;
    analysis* model = nullptr;
    bool filling = true;

protected:
    void OnLButtonDown(unsigned flags, CPoint point) override;
    void OnMouseMove(unsigned flags, CPoint point) override;
    void OnLButtonUp(unsigned flags, CPoint point) override;
    // A drag whose capture went elsewhere ends without a drop.
    void OnCaptureChanged(CWnd* wnd) override;
    void OnLButtonDblClk(unsigned flags, CPoint point) override;
    void OnRButtonDown(unsigned flags, CPoint point) override;
    // F2 edits the selected item's label.
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    // Commands of the context menus go on to the window.
    bool OnCmdMsg(int id, int code, CmdArgs& args) override;

private:
    // Every item, depth first, each before its children.
    std::vector<HTREEITEM> VisibleItemsAll() const;
    void MoveInTree();
    void EndDrag();
    // Ends a drag without a drop: the object stays where it was.
    void AbandonDrag();

    bool dragging_ = false;
    std::unique_ptr<CImageList> dragImage_;
    CPoint lastMouse_; // client point of the last press or move, where a drag begins
    namedclass* draggedObject_ = nullptr;
    HTREEITEM draggedItem_ = nullptr;
    HTREEITEM dropItem_ = nullptr;
    namedclass* dropObject_ = nullptr;
};
