// brainstormWin: the brainstorming board, the right pane of the brainstorming window. Each
// board item (a plain named object of the analysis, saved with it) shows as a small square
// and its text at its own position. Items are added with New Item, renamed in a small edit
// box, chosen with a rubber band (Shift toggles), dragged, cut, copied, pasted and deleted;
// dropped on the outline they become alternatives or goals. Every board edit marks the
// document modified.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/views/CMavQZNView.h"
#include "platform/core/CTreeCtrl.h"

class BrainstormFrame;
class CEdit;
class CImageList;
class TreeWnd;
class namedclass;
namespace pxg {
class TMathRect;
}

class brainstormWin : public CMavQZNView {
public:
    static constexpr int kNoteEditId = 3000;
    static constexpr int kUpdateEdit = 208;
    // Positions beyond this are drawn at it: a damaged file cannot push items out of reach.
    static constexpr int kFarthest = 1000000;

    brainstormWin();
    ~brainstormWin() override;

    ViewKind GetViewKind() const override { return kBrainstormBoard; }
    void OnInitialUpdate() override;
    void BuildPicture() override;

    // A new board item at the position; the picture is rebuilt.
    namedclass* AddItem(const std::u16string& name, int x, int y);
    void OnNewItem();
    void EditItemNote();
    void UpdateActiveEdit();
    // The items, in list order, behind the chosen graphics.
    std::vector<namedclass*> ChosenItems() const;
    pxg::TGraphic* SquareOfItem(const namedclass* item) const;
    pxg::TGraphic* LabelOfItem(const namedclass* item) const;
    bool ContainsScreenPoint(CPoint screen) const;
    // A screen point in drawing units of the board.
    void ScreenToDrawing(CPoint* p);
    // What the screen shows under the rectangle (drawing units), clipped to the screen; the
    // part of the screen it shows goes into onScreen. Empty when none of it is on the screen.
    platform::Image CaptureScreenBitmap(const pxg::TMathRect& bounds, CRect* onScreen);
    // The chosen items onto the outline at the screen point: alternatives on the alternatives
    // root, an alternative or empty space; goals under the goal of a goal, measure or
    // category. They leave the board.
    void DropItemsOnTree(CPoint screen);

    namedclass* activeItem = nullptr;
    bool noteEditing = false;
    TreeWnd* tree = nullptr;
    BrainstormFrame* splitter = nullptr;
    std::vector<std::unique_ptr<namedclass>> boardClipboard;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnLButtonDown(unsigned flags, CPoint point) override;
    void OnMouseMove(unsigned flags, CPoint point) override;
    void OnLButtonUp(unsigned flags, CPoint point) override;
    // A press or a drag whose capture went elsewhere ends without moving anything.
    void OnCaptureChanged(CWnd* wnd) override;
    void OnSetFocus(CWnd* oldWnd) override;

private:
    // A rubber band, or a drag of the chosen graphics when the press is inside their bounds.
    void BeginChooseOrDrag(unsigned flags, CPoint client);
    // Dragging the chosen items: their picture follows the cursor; let go, they land on the
    // outline, move on the board, or stay where they were.
    void BeginImageDrag(CPoint client);
    void MoveImageDrag(CPoint client);
    void EndImageDrag(CPoint client);
    void EndDragImage();
    // Ends the press and any picture drag of the chosen items without a drop.
    void AbandonPress();
    void MoveChosenTo(CPoint client);
    void ShowTreeDropItem(HTREEITEM item);
    bool ChosenBounds(pxg::TMathRect* bounds);
    CPoint DrawingPoint(CPoint client);
    namedclass* ItemAt(CPoint client);
    void Choose(const std::vector<namedclass*>& items);
    void TakePositionsFromSquares(const std::vector<namedclass*>& items);
    void RemoveItem(namedclass* item);
    void Changed();
    bool OverTree(CPoint client) const;
    namedclass* CopyItem(const namedclass* item) const;
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnDelete();
    void OnUpdateChosen(CCmdUI* ui);
    void OnUpdatePaste(CCmdUI* ui);
    void OnUpdateDelete(CCmdUI* ui);
    void OnUpdateNewItem(CCmdUI* ui);
    void OnUpdateNever(CCmdUI* ui);

    std::unique_ptr<CEdit> noteEdit_;
    CPoint downPoint_;
    bool buttonDown_ = false;
    bool movedSinceDown_ = false;
    // A not-chosen item dragged on its own: it is not left chosen.
    bool moved_ = false;
    std::unique_ptr<CImageList> dragImage_;
    bool imageDragging_ = false;
    // From the chosen graphics' origin corner to the press, in drawing units.
    CPoint hotSpotOffset_;
    HTREEITEM treeDropItem_ = nullptr;
};
