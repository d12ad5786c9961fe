/*
 * Shows the loose items of the analysis as a square and a text label each, and lets the user
 * write, choose, drag, cut, copy and paste them. The picture is rebuilt from the items after a
 * change, so graphics are found again by their item and not kept. A mouse press runs through
 * OnLButtonDown, OnMouseMove and OnLButtonUp, where activeItem and imageDragging_ tell a click
 * that opens the text from a drag or a rubber band. A drag ends on the board, moving the items, or
 * on the outline, where they become goals or alternatives.
 */
#include "app/editing/brainstormWin.h"

#include <algorithm>

#include "app/editing/BrainstormFrame.h"
#include "app/editing/CMyTreeCtrl.h"
#include "app/editing/TreeWnd.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TPolymark.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/CDC.h"
#include "platform/core/CDocument.h"
#include "platform/core/CEdit.h"
#include "platform/core/CImageList.h"
#include "platform/core/Cursors.h"
#include "platform/core/Services.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
namespace ClassId = pxg::ClassId;
using pxg::TGPoint, pxg::TGraphic, pxg::TMathRect, pxg::TRectangle;

namespace {

// The distance from an item's position to its square's corner. BuildPicture adds it and
// TakePositionsFromSquares takes it off again; if the two differed, items would creep with every
// drag.
constexpr int kSquareOffset = 5;
constexpr int kNewItemStep = 25;

// Only the drawn position is held within kFarthest either way. The item keeps its own numbers
// until a drag writes the drawn ones back.
int Clamped(int v) {
    return std::clamp(v, -brainstormWin::kFarthest, brainstormWin::kFarthest);
}

bool BrainstormAssessing() {
    return theAnalysis && theAnalysis->assessing;
}

} // namespace

brainstormWin::brainstormWin() {
    viewId = IDR_BRAINSTORMING;
    // The board has no text form; OnUpdateNever disables Save as Text to match.
    textOutput = false;
    sortKind = SORT_KIND_NONE;
}

brainstormWin::~brainstormWin() {
    // The edit's window is destroyed here, while its CEdit object still exists; the object itself
    // is freed with the members after this body.
    if (noteEdit_) noteEdit_->DestroyWindow();
    // A board closed in the middle of a drag takes its picture with it.
    if (dragImage_) CImageList::EndDrag();
}

void brainstormWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    // BuildPicture only adds graphics, so an earlier picture has to go first or the items would
    // appear twice.
    FreePictures();
    BuildPicture();
    title = u"Brainstorming window";
}

const CommandMap& brainstormWin::GetCommandMap() const {
    using M = CommandMap;
    using W = brainstormWin;
    // The edit's loss of focus and the kUpdateEdit command lead to the same handler, so clicking
    // elsewhere keeps the typed text.
    static const M map(CMavQZNView::GetCommandMap(),
                       {
                           M::On(kUpdateEdit, &W::UpdateActiveEdit),
                           M::OnControl(EN_KILLFOCUS, kNoteEditId, &W::UpdateActiveEdit),
                           M::On(ID_NEW_ITEM, &W::OnNewItem),
                           M::On(ID_EDIT_COPY, &W::OnCopy),
                           M::On(ID_EDIT_CUT, &W::OnCut),
                           M::On(ID_EDIT_PASTE, &W::OnPaste),
                           M::On(ID_EDIT_DELETE, &W::OnDelete),
                           M::OnUpdate(ID_NEW_ITEM, &W::OnUpdateNewItem),
                           M::OnUpdate(ID_EDIT_COPY, &W::OnUpdateChosen),
                           M::OnUpdate(ID_EDIT_CUT, &W::OnUpdateChosen),
                           M::OnUpdate(ID_EDIT_PASTE, &W::OnUpdatePaste),
                           M::OnUpdate(ID_EDIT_DELETE, &W::OnUpdateDelete),
                           M::OnUpdate(ID_SAVE_AS_TEXT, &W::OnUpdateNever),
                       });
    return map;
}

// ---- the picture ----

void brainstormWin::BuildPicture() {
    analysis* a = analysisShown;
    if (!a) return;
    for (int i = 0; i < a->brainstorm.GetItemsInContainer(); ++i) {
        namedclass* item = a->brainstorm.nc(i);
        const int x = Clamped(item->xpos), y = Clamped(item->ypos);
        // An item at 10, 10 gets a square from 15, 15 to 40, 30 and its text from 50, 10. Both
        // graphics carry the item as modelObject, and the lookups, the hit test and the selection
        // all find their way back to the item through it.
        auto* square = new TRectangle(x + kSquareOffset, y + kSquareOffset, x + 30, y + 20, 1, item);
        picture->Add(square);
        AddTextLabel(x + 40, y, 20, item->getname(), item);
    }
    SizeToPicture();
}

// The square and the label share one modelObject, so the class id tells them apart. Null means the
// item is not in the picture, and callers test for it.
TGraphic* brainstormWin::SquareOfItem(const namedclass* item) const {
    for (int i = 0; i < picture->Count(); ++i) {
        TGraphic* g = picture->At(i);
        if (g->modelObject == item && g->isA() == ClassId::TRectangle) return g;
    }
    return nullptr;
}

TGraphic* brainstormWin::LabelOfItem(const namedclass* item) const {
    for (int i = 0; i < picture->Count(); ++i) {
        TGraphic* g = picture->At(i);
        if (g->modelObject == item && g->isA() == ClassId::TLabel) return g;
    }
    return nullptr;
}

// Turns chosen graphics into items. The outer loop runs over the container, so the result is in
// board order, not in the order of choosing.
std::vector<namedclass*> brainstormWin::ChosenItems() const {
    std::vector<namedclass*> items;
    analysis* a = analysisShown;
    for (int i = 0; i < a->brainstorm.GetItemsInContainer(); ++i) {
        namedclass* item = a->brainstorm.nc(i);
        for (int k = 0; k < selection->Count(); ++k)
            if (selection->At(k)->modelObject == item) {
                // The break keeps an item from being listed twice when both its square and its
                // label are chosen.
                items.push_back(item);
                break;
            }
    }
    return items;
}

// Takes items, not graphics, so that a choice can be restored after Rebuild has made new graphics.
// Both graphics of an item are chosen, so the bounds cover its text as well as its square.
void brainstormWin::Choose(const std::vector<namedclass*>& items) {
    selection->RemoveAll();
    for (namedclass* item : items)
        for (TGraphic* g : {SquareOfItem(item), LabelOfItem(item)})
            if (g) selection->Add(g);
    MarkSelection();
}

// Board items are saved with the analysis: every edit of them is a change of the document.
void brainstormWin::Changed() {
    analysisShown->modified = true;
    if (theCurrentDoc) theCurrentDoc->SetModifiedFlag(true);
}

namedclass* brainstormWin::AddItem(const std::u16string& name, int x, int y) {
    auto* item = new namedclass(analysisShown);
    item->setname(name.substr(0, 255).c_str());
    item->xpos = x;
    item->ypos = y;
    analysisShown->brainstorm.add(item);
    Changed();
    // The picture has to be rebuilt before returning: OnNewItem goes straight on to EditItemNote,
    // which needs the new item's label.
    Rebuild();
    return item;
}

// Clears activeItem first, so that it does not point to a removed item. The picture is not rebuilt
// here: callers remove all their items and then call Rebuild once, and until then graphics still
// refer to the removed items.
void brainstormWin::RemoveItem(namedclass* item) {
    if (item == activeItem) activeItem = nullptr;
    analysisShown->brainstorm.delnamed(item);
}

// The caller must give the new object an owner: the copy commands put it into the clipboard, paste
// into the analysis.
namedclass* brainstormWin::CopyItem(const namedclass* item) const {
    auto* copy = new namedclass(analysisShown);
    copy->copynamed(*item, true);
    // The name is set once more after copynamed, so the copy bears the source's text exactly.
    copy->setname(item->namestr().c_str());
    return copy;
}

// ---- New Item and the note edit ----

void brainstormWin::OnNewItem() {
    int y = 10;
    analysis* a = analysisShown;
    for (int i = 0; i < a->brainstorm.GetItemsInContainer(); ++i) {
        const namedclass* item = a->brainstorm.nc(i);
        // Looks for a free place down the column at x 10. The items are in no order of height, so
        // after each step the scan starts again from the first. With items at y 10 and 35 the new
        // one lands at 60. Only an item at exactly that spot counts as in the way.
        if (item->xpos == 10 && item->ypos == y) {
            y += kNewItemStep;
            i = -1;
        }
    }
    activeItem = AddItem(u"New Item", 10, y);
    EditItemNote();
}

void brainstormWin::EditItemNote() {
    // The edit is placed over the label, so without an active item that is in the picture nothing
    // opens.
    TGraphic* label = activeItem ? LabelOfItem(activeItem) : nullptr;
    if (!label) return;
    if (noteEdit_) noteEdit_->DestroyWindow();
    CClientDC dc(this);
    // Sets up the view's mapping, so that LPtoDP can turn the label's drawing coordinates into the
    // client pixels a child window needs.
    OnPrepareDC(&dc);
    CRect r(label->Left(), label->Top(), label->Left() + 150, label->Top() + 25);
    dc.LPtoDP(&r);
    // The port must not hold on to this dc, which ends with the function.
    port->dc = nullptr;
    // The mapping may turn an axis round, which would leave top below bottom.
    r.NormalizeRect();
    noteEdit_ = std::make_unique<CEdit>();
    noteEdit_->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r, this, kNoteEditId);
    noteEdit_->SetWindowText(activeItem->getname());
    // From here on mouse presses and Delete are ignored by the board until UpdateActiveEdit clears
    // the flag.
    noteEditing = true;
    noteEdit_->SetFocus();
    // The whole text is selected, so typing replaces "New Item" at once.
    noteEdit_->SetSel(0, -1);
}

// Every way of ending the edit keeps what was typed.
void brainstormWin::UpdateActiveEdit() {
    if (!noteEditing) return;
    // Cleared before anything else: destroying the edit below can send the loss of focus back to
    // this handler, and that second call then returns at the test above.
    noteEditing = false;
    if (!noteEdit_) return;
    std::u16string text = noteEdit_->GetWindowText().substr(0, 254);
    // An emptied edit leaves the old name in place.
    if (activeItem && !text.empty()) {
        activeItem->setname(text.c_str());
        Changed();
    }
    // Taken out of the member first, so that noteEdit_ is already null while the window is being
    // destroyed. The CEdit object lives until the function returns.
    std::unique_ptr<CEdit> gone = std::move(noteEdit_);
    gone->DestroyWindow();
    Rebuild();
}

// ---- the mouse ----

CPoint brainstormWin::DrawingPoint(CPoint client) {
    // Goes through a prepared dc, as the view's mapping decides where a client pixel lies in the
    // drawing.
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(&client);
    port->dc = nullptr;
    return client;
}

namedclass* brainstormWin::ItemAt(CPoint client) {
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(&client);
    const TGPoint at(client.x, client.y);
    // The hit test works through the port, so the dc may be taken from it only afterwards. That is
    // why this does not simply call DrawingPoint.
    TGraphic* g = picture->ThatContains(&at, port.get());
    port->dc = nullptr;
    return g ? static_cast<namedclass*>(g->modelObject) : nullptr;
}

void brainstormWin::OnLButtonDown(unsigned flags, CPoint point) {
    if (noteEditing || BrainstormAssessing()) return;
    buttonDown_ = true;
    movedSinceDown_ = false;
    moved_ = false;
    downPoint_ = point;
    namedclass* item = ItemAt(point);
    const std::vector<namedclass*> chosen = ChosenItems();
    // A press forgets the item of the press before; only the branch below sets a new one.
    activeItem = nullptr;
    if (item && std::find(chosen.begin(), chosen.end(), item) == chosen.end()) {
        // A press on an item not chosen: it alone moves once the mouse moves, or its text opens.
        selection->RemoveAll();
        // The handles of the former choice go with it.
        handles->FreeAll();
        Invalidate(true);
        activeItem = item;
        // The capture brings the moves and the release here even when the mouse leaves the board,
        // which a drag to the outline depends on.
        SetCapture();
        SetCursor(LoadCursor(u"closedhand"));
        return;
    }
    // Reached for a press on a chosen item or on empty board. Here activeItem is null, so letting
    // go does not open a text.
    BeginChooseOrDrag(flags, point);
}

// Returns false and leaves bounds untouched when nothing is chosen. The bounds are worked out anew
// first, since the selection changes between calls.
bool brainstormWin::ChosenBounds(TMathRect* bounds) {
    if (selection->Count() == 0) return false;
    selection->FindBounds();
    selection->GetBoundsRect(bounds);
    return true;
}

void brainstormWin::BeginChooseOrDrag(unsigned flags, CPoint client) {
    TMathRect bounds;
    const CPoint p = DrawingPoint(client);
    const TGPoint at(p.x, p.y);
    // The test is against the rectangle round all chosen graphics, so a press on the empty space
    // between two chosen items drags them both. Shift always starts the rubber band.
    if (!(flags & MK_SHIFT) && ChosenBounds(&bounds) && bounds.Contains(&at)) {
        BeginImageDrag(client);
        return;
    }
    CMavQZNView::OnLButtonDown(flags, client); // the rubber band
}

platform::Image brainstormWin::CaptureScreenBitmap(const TMathRect& bounds, CRect* onScreen) {
    CRect r(bounds.Left(), bounds.Top(), bounds.Right(), bounds.Bottom());
    {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        dc.LPtoDP(&r);
        port->dc = nullptr;
    }
    r.NormalizeRect();
    ClientToScreen(&r);
    // The part beyond the screen cannot be captured and is cut off; onScreen tells the caller what
    // is left. If the items start at -20 and the press was at 10, the image starts at 0 and is
    // held 10 from its edge, not 30.
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, GetSystemMetrics(SM_CXSCREEN));
    r.bottom = std::min(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    // Nothing of the items is on the screen: the image is empty and onScreen is not written.
    if (r.left >= r.right || r.top >= r.bottom) return {};
    *onScreen = r;
    return platform::Windows().CaptureScreen(r);
}

void brainstormWin::BeginImageDrag(CPoint client) {
    TMathRect bounds;
    ChosenBounds(&bounds);
    const CPoint at = DrawingPoint(client);
    // Kept in drawing units for MoveChosenTo, unlike the image's own hold point below, which is in
    // screen pixels.
    hotSpotOffset_ = CPoint(at.x - bounds.Left(), at.y - bounds.Top());
    UpdateWindow(); // the screen shows the board as it is now
    CPoint screen = client;
    ClientToScreen(&screen);
    CRect shown;
    const platform::Image shot = CaptureScreenBitmap(bounds, &shown);
    dragImage_ = std::make_unique<CImageList>();
    // The image is held where the press was on it, so it lies over the items it shows, also
    // when they reach past the screen's left or top edge.
    if (dragImage_->Create(shot.width, shot.height, ILC_COLOR32 | ILC_MASK, 1, 0) &&
        dragImage_->Add(shot, GetViewColor(u"Background")) == 0 &&
        dragImage_->BeginDrag(0, CPoint(screen.x - shown.left, screen.y - shown.top))) {
        // With no window given, the drag image is placed in screen coordinates, so it can pass
        // from the board over the outline.
        CImageList::DragEnter(nullptr, screen);
        CImageList::DragMove(screen);
    }
    // Set even when no image could be made: the drag then goes on without a picture and the drop
    // still works.
    imageDragging_ = true;
    SetCursor(LoadCursor(u"closedhand"));
    SetCapture();
}

void brainstormWin::OnMouseMove(unsigned flags, CPoint point) {
    // Moving the mouse over the board is enough to make it the active pane, except during a note
    // edit, which should keep the focus.
    if (splitter && !noteEditing && !BrainstormAssessing()) splitter->ActivatePane(this);
    if (noteEditing || BrainstormAssessing()) return;
    // A press whose release never came (the button is up) ends without a drop.
    if (buttonDown_ && !(flags & MK_LBUTTON)) AbandonPress();
    if (!buttonDown_ || !(flags & MK_LBUTTON)) {
        CMavQZNView::OnMouseMove(flags, point);
        return;
    }
    if (activeItem) SetCursor(LoadCursor(u"closedhand"));
    // Holds back only until the first real move. After that, coming back to the starting point
    // counts as a move like any other.
    if (point == downPoint_ && !movedSinceDown_) return;
    movedSinceDown_ = true;
    if (activeItem) {
        // The item pressed starts moving on its own, held where it was pressed; it shows no
        // handles, as it is not left chosen.
        Choose({activeItem});
        handles->FreeAll();
        activeItem = nullptr;
        moved_ = true;
        // BeginChooseOrDrag needs a chosen item with bounds, hence Choose above. Flags of 0 hide a
        // held Shift, which would turn this into a rubber band, and downPoint_ keeps the hold
        // where the press was although the mouse has moved on.
        BeginChooseOrDrag(0, downPoint_);
    }
    if (imageDragging_)
        MoveImageDrag(point);
    else
        CMavQZNView::OnMouseMove(flags, point);
}

void brainstormWin::MoveImageDrag(CPoint client) {
    CPoint screen = client;
    ClientToScreen(&screen);
    CImageList::DragMove(screen);
    SetCursor(LoadCursor(u"closedhand"));
    CMyTreeCtrl* control = tree ? tree->Tree() : nullptr;
    // Away from the outline the drop mark is cleared, so it does not stay on the last item passed.
    if (!control || !OverTree(client)) {
        ShowTreeDropItem(nullptr);
        return;
    }
    control->ScreenToClient(&screen);
    ShowTreeDropItem(control->HitTest(screen));
}

// Any item under the cursor is shown as the drop target: every item takes board items.
void brainstormWin::ShowTreeDropItem(HTREEITEM item) {
    CMyTreeCtrl* control = tree ? tree->Tree() : nullptr;
    // Mouse moves within the same item change nothing, so the control is not asked to redraw its
    // mark each time.
    if (!control || item == treeDropItem_) return;
    control->SelectDropTarget(item);
    treeDropItem_ = item;
}

bool brainstormWin::OverTree(CPoint client) const {
    CMyTreeCtrl* control = tree ? tree->Tree() : nullptr;
    if (!control) return false;
    CPoint screen = client;
    ClientToScreen(&screen);
    CRect r;
    control->GetWindowRect(&r);
    return r.PtInRect(screen);
}

void brainstormWin::OnLButtonUp(unsigned flags, CPoint point) {
    if (noteEditing || BrainstormAssessing() || !buttonDown_) return;
    // Cleared before the capture is released: ReleaseCapture leads to OnCaptureChanged and so to
    // AbandonPress, which must find no press, or it would throw away the drop being made.
    buttonDown_ = false;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (imageDragging_) {
        EndImageDrag(point);
        return;
    }
    if (activeItem) {
        // Pressed and let go without moving: its text opens.
        if (GetCapture() == this) ReleaseCapture();
        EditItemNote();
        return;
    }
    // Neither a drag nor a click on an item, so the base view finishes its rubber band.
    CMavQZNView::OnLButtonUp(flags, point);
}

// Ends a press without moving or dropping anything, when the release was missed or another window
// took the capture.
void brainstormWin::AbandonPress() {
    if (!buttonDown_) return;
    // Cleared first, because the ReleaseCapture below comes back here through OnCaptureChanged.
    buttonDown_ = false;
    activeItem = nullptr;
    if (imageDragging_) {
        EndDragImage();
        ShowTreeDropItem(nullptr);
        if (moved_) selection->RemoveAll(); // a lone item is not left chosen
        moved_ = false;
        handles->FreeAll();
        // Items chosen before the drag stay chosen and get their handles back.
        if (selection->Count() > 0) MarkSelection();
        Invalidate(true);
    }
    if (GetCapture() == this) ReleaseCapture();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void brainstormWin::OnCaptureChanged(CWnd* wnd) {
    // BeginImageDrag can take the capture when the board already holds it; that is no loss, and
    // the press goes on.
    if (wnd != this) AbandonPress();
    CMavQZNView::OnCaptureChanged(wnd);
}

void brainstormWin::EndDragImage() {
    // The image leaves the screen before the drag ends, and only then is the list behind it freed.
    // The null window matches the one given to DragEnter.
    CImageList::DragLeave(nullptr);
    CImageList::EndDrag();
    dragImage_.reset();
    imageDragging_ = false;
}

// The picture goes first; then the window under the point decides.
void brainstormWin::EndImageDrag(CPoint client) {
    EndDragImage();
    if (GetCapture() == this) ReleaseCapture();
    ShowTreeDropItem(nullptr);
    CPoint screen = client;
    ClientToScreen(&screen);
    // Taken before the reset, because the flag is needed again below to decide whether the item
    // stays chosen.
    const bool lone = moved_;
    moved_ = false;
    if (OverTree(client)) {
        DropItemsOnTree(screen);
        // Nothing is left to mark: the dropped items have been removed from the board and the
        // picture rebuilt.
        return;
    }
    // A release over neither the outline nor the board moves nothing.
    if (ContainsScreenPoint(screen)) MoveChosenTo(client);
    if (lone) selection->RemoveAll(); // a lone item is not left chosen
    handles->FreeAll();
    if (selection->Count() > 0) MarkSelection();
    Invalidate(true);
}

// The chosen graphics' origin corner goes where the press was held from; their items follow.
void brainstormWin::MoveChosenTo(CPoint client) {
    // The items are noted before the rebuild, which replaces the graphics the selection refers to.
    const std::vector<namedclass*> items = ChosenItems();
    TMathRect bounds;
    if (items.empty() || !ChosenBounds(&bounds)) return;
    const CPoint at = DrawingPoint(client);
    // With the bounds starting at 15 and the press at 20, the hold is 5; a release at 120 gives
    // 120 - 5 - 15, a shift of 100.
    const TGPoint delta(at.x - hotSpotOffset_.x - bounds.Left(),
                        at.y - hotSpotOffset_.y - bounds.Top());
    selection->Offset(&delta);
    picture->FindBounds();
    // Must come before Rebuild, which draws from the items' positions and would otherwise put
    // everything back.
    TakePositionsFromSquares(items);
    Rebuild();
    Choose(items);
}

// Undoes the offset of BuildPicture: a square whose left edge is at 115 gives an xpos of 110. An
// item without a square keeps its old position.
void brainstormWin::TakePositionsFromSquares(const std::vector<namedclass*>& items) {
    for (namedclass* item : items) {
        TGraphic* square = SquareOfItem(item);
        if (!square) continue;
        item->xpos = square->Left() - kSquareOffset;
        item->ypos = square->Top() - kSquareOffset;
    }
    if (!items.empty()) Changed();
}

void brainstormWin::OnSetFocus(CWnd* oldWnd) {
    CMavQZNView::OnSetFocus(oldWnd);
    // While the frame is closing, the outline is left alone.
    if (splitter && splitter->closing) return;
    // Only one pane shows a selection at a time: when the board gets the focus, the outline's is
    // cleared.
    if (tree && tree->Tree() && tree->Tree()->GetSafeHwnd()) tree->Tree()->SelectItem(nullptr);
}

bool brainstormWin::ContainsScreenPoint(CPoint screen) const {
    CRect r;
    GetWindowRect(&r);
    return r.PtInRect(screen);
}

// Two steps: from screen to client pixels, then through the view's mapping into the drawing.
void brainstormWin::ScreenToDrawing(CPoint* p) {
    ScreenToClient(p);
    *p = DrawingPoint(*p);
}

// ---- onto the outline ----

void brainstormWin::DropItemsOnTree(CPoint screen) {
    CMyTreeCtrl* control = tree ? tree->Tree() : nullptr;
    if (!control) return;
    analysis* a = analysisShown;
    CPoint client = screen;
    control->ScreenToClient(&client);
    namedclass* target = tree->ObjectOfItem(control->HitTest(client));
    // A goal takes the items itself; a measure or category passes them to the goal above it. With
    // no parent found, as over an alternative, the alternatives root or empty space, the items
    // become alternatives.
    goal* parent = nullptr;
    if (target && target->isA() == cid::goal) parent = static_cast<goal*>(target);
    if (target && target->isA() == cid::measure) parent = static_cast<measure*>(target)->parent;
    if (target && target->isA() == cid::category)
        parent = static_cast<category*>(target)->catmeasure->parent;
    const std::vector<namedclass*> items = ChosenItems();
    for (namedclass* item : items) {
        if (parent) {
            // The count is read again for each item: with 3 goals in the analysis, two dropped
            // items are made with 3 and 4.
            goal* g = makegoal(a->numgoals(), a, parent);
            g->setname(item->getname());
            g->uniquename();
            a->addgoal(g);
            // After several items the slot holds the last goal made, as there is a single
            // announcement for the whole drop.
            if (theMainFrame) theMainFrame->changedGoal = g;
        } else {
            alter* x = makealter(a->numalts(), a);
            x->setname(item->getname());
            x->uniquename();
            a->addalt(x);
        }
    }
    // Removal waits until every item has passed on its name.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        RemoveItem(*it);
    Rebuild();
    // Done once for the whole drop, after all the new objects have joined the analysis.
    a->recalctrades();
    Changed();
    if (theMainFrame) {
        theMainFrame->AnalysisChanged(18, nullptr);
        theMainFrame->HideWeightsPane();
        theMainFrame->HideSufPane();
    }
}

// ---- the board clipboard ----

void brainstormWin::OnCopy() {
    boardClipboard.clear();
    std::vector<namedclass*> items = ChosenItems();
    // With nothing chosen, the item last opened or added stands in for the choice. Cut and Delete
    // follow the same rule.
    if (items.empty() && activeItem) items.push_back(activeItem);
    for (namedclass* item : items)
        boardClipboard.emplace_back(CopyItem(item));
}

void brainstormWin::OnCut() {
    std::vector<namedclass*> items = ChosenItems();
    if (items.empty() && activeItem) items.push_back(activeItem);
    // The copies are made from the items, so this must come before they are removed. The list
    // above was taken first, as RemoveItem clears activeItem.
    OnCopy();
    for (namedclass* item : items)
        RemoveItem(item);
    Changed();
    Rebuild();
}

void brainstormWin::OnPaste() {
    // Copies of the copies are added, so the clipboard keeps its own and the same items can be
    // pasted again.
    for (const auto& copy : boardClipboard)
        analysisShown->brainstorm.add(CopyItem(copy.get()));
    Changed();
    Rebuild();
}

void brainstormWin::OnDelete() {
    // During a note edit Delete is meant for the text, not for the item.
    if (noteEditing) return;
    // Deleting also empties the board clipboard, so Paste is disabled until the next copy or cut.
    boardClipboard.clear();
    std::vector<namedclass*> items = ChosenItems();
    if (items.empty() && activeItem) items.push_back(activeItem);
    for (namedclass* item : items)
        RemoveItem(item);
    Changed();
    Rebuild();
}

void brainstormWin::OnUpdateChosen(CCmdUI* ui) {
    // Enabled for the same choice the commands act on: the chosen items or, failing those,
    // activeItem.
    ui->Enable(!BrainstormAssessing() && (activeItem || selection->Count() > 0));
}

void brainstormWin::OnUpdatePaste(CCmdUI* ui) {
    ui->Enable(!BrainstormAssessing() && !boardClipboard.empty());
}

void brainstormWin::OnUpdateDelete(CCmdUI* ui) {
    // The extra test for a note edit matches the early return in OnDelete.
    ui->Enable(!BrainstormAssessing() && !noteEditing && (activeItem || selection->Count() > 0));
}

void brainstormWin::OnUpdateNewItem(CCmdUI* ui) {
    ui->Enable(!BrainstormAssessing());
}

void brainstormWin::OnUpdateNever(CCmdUI* ui) {
    ui->Enable(false);
}
