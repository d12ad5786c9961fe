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
#include "platform/core/Cursors.h"

using namespace pxg;

namespace {

constexpr int kSquareOffset = 5;
constexpr int kNewItemStep = 25;

int Clamped(int v) {
    return std::clamp(v, -brainstormWin::kFarthest, brainstormWin::kFarthest);
}

bool Assessing() {
    return theAnalysis && theAnalysis->assessing;
}

} // namespace

brainstormWin::brainstormWin() {
    viewId = 174;
    textOutput = false;
    sortKind = 0;
}

brainstormWin::~brainstormWin() {
    if (noteEdit_) noteEdit_->DestroyWindow();
}

void brainstormWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    FreePictures();
    BuildPicture();
    title = u"Brainstorming window";
}

const CommandMap& brainstormWin::GetCommandMap() const {
    using M = CommandMap;
    using W = brainstormWin;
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
        auto* square = new TRectangle(x + kSquareOffset, y + kSquareOffset, x + 30, y + 20, 1, item);
        picture->Add(square);
        AddTextLabel(x + 40, y, 20, item->getname(), item);
    }
    SizeToPicture();
}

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

std::vector<namedclass*> brainstormWin::ChosenItems() const {
    std::vector<namedclass*> items;
    analysis* a = analysisShown;
    for (int i = 0; i < a->brainstorm.GetItemsInContainer(); ++i) {
        namedclass* item = a->brainstorm.nc(i);
        for (int k = 0; k < selection->Count(); ++k)
            if (selection->At(k)->modelObject == item) {
                items.push_back(item);
                break;
            }
    }
    return items;
}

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
    Rebuild();
    return item;
}

void brainstormWin::RemoveItem(namedclass* item) {
    if (item == activeItem) activeItem = nullptr;
    analysisShown->brainstorm.delnamed(item);
}

namedclass* brainstormWin::CopyItem(const namedclass* item) const {
    auto* copy = new namedclass(analysisShown);
    copy->copynamed(*item, true);
    copy->setname(item->namestr.c_str());
    return copy;
}

// ---- New Item and the note edit ----

void brainstormWin::OnNewItem() {
    int y = 10;
    analysis* a = analysisShown;
    for (int i = 0; i < a->brainstorm.GetItemsInContainer(); ++i) {
        const namedclass* item = a->brainstorm.nc(i);
        if (item->xpos == 10 && item->ypos == y) {
            y += kNewItemStep;
            i = -1;
        }
    }
    activeItem = AddItem(u"New Item", 10, y);
    EditItemNote();
}

void brainstormWin::EditItemNote() {
    TGraphic* label = activeItem ? LabelOfItem(activeItem) : nullptr;
    if (!label) return;
    if (noteEdit_) noteEdit_->DestroyWindow();
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CRect r(label->Left(), label->Top(), label->Left() + 150, label->Top() + 25);
    dc.LPtoDP(&r);
    port->dc = nullptr;
    r.NormalizeRect();
    noteEdit_ = std::make_unique<CEdit>();
    noteEdit_->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r, this, kNoteEditId);
    noteEdit_->SetWindowText(activeItem->getname());
    noteEditing = true;
    noteEdit_->SetFocus();
    noteEdit_->SetSel(0, -1);
}

// Every way of ending the edit keeps what was typed.
void brainstormWin::UpdateActiveEdit() {
    if (!noteEditing) return;
    noteEditing = false;
    if (!noteEdit_) return;
    std::u16string text = noteEdit_->GetWindowText().substr(0, 254);
    if (activeItem && !text.empty()) {
        activeItem->setname(text.c_str());
        Changed();
    }
    std::unique_ptr<CEdit> gone = std::move(noteEdit_);
    gone->DestroyWindow();
    Rebuild();
}

// ---- the mouse ----

namedclass* brainstormWin::ItemAt(CPoint client) {
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint p = client;
    dc.DPtoLP(&p);
    const TGPoint at(p.x, p.y);
    TGraphic* g = picture->ThatContains(&at, port.get());
    port->dc = nullptr;
    return g ? static_cast<namedclass*>(g->modelObject) : nullptr;
}

void brainstormWin::OnLButtonDown(unsigned flags, CPoint point) {
    if (noteEditing || Assessing()) return;
    buttonDown_ = true;
    movedSinceDown_ = false;
    downPoint_ = point;
    namedclass* item = ItemAt(point);
    const std::vector<namedclass*> chosen = ChosenItems();
    activeItem = nullptr;
    if (item && std::find(chosen.begin(), chosen.end(), item) == chosen.end()) {
        // A click on an item not chosen: it alone moves, or its text opens.
        activeItem = item;
        Choose({item});
    }
    CMavQZNView::OnLButtonDown(activeItem ? flags & ~MK_SHIFT : flags, point);
    if (activeItem) SetCursor(LoadCursor(u"closedhand"));
}

void brainstormWin::OnMouseMove(unsigned flags, CPoint point) {
    if (splitter && !noteEditing && !Assessing()) splitter->ActivatePane(this);
    if (noteEditing || Assessing()) return;
    if (buttonDown_ && point != downPoint_) movedSinceDown_ = true;
    CMavQZNView::OnMouseMove(flags, point);
    // Items held by the mouse show the closed hand; a rubber band keeps its cursor.
    if (buttonDown_ && dragging && selection->Count() > 0 && !(flags & MK_SHIFT))
        SetCursor(LoadCursor(u"closedhand"));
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
    if (noteEditing || Assessing() || !buttonDown_) return;
    buttonDown_ = false;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    namedclass* single = activeItem;
    if (single && !movedSinceDown_) {
        CMavQZNView::OnLButtonUp(flags, point);
        selection->RemoveAll();
        handles->FreeAll();
        activeItem = single;
        EditItemNote();
        return;
    }
    const bool moving = selection->Count() > 0 && !(flags & MK_SHIFT);
    if (moving && OverTree(point)) {
        CMavQZNView::OnLButtonUp(flags, downPoint_); // ends the drag where it began
        CPoint screen = point;
        ClientToScreen(&screen);
        DropItemsOnTree(screen);
        return;
    }
    const std::vector<namedclass*> items = moving ? ChosenItems() : std::vector<namedclass*>{};
    CMavQZNView::OnLButtonUp(flags, point);
    activeItem = nullptr;
    if (!moving) return;
    TakePositionsFromSquares(items);
    Rebuild();
    if (!single) Choose(items); // a rubber-band choice stays chosen; a lone item does not
}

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
    if (splitter && splitter->closing) return;
    if (tree && tree->Tree() && tree->Tree()->GetSafeHwnd()) tree->Tree()->SelectItem(nullptr);
}

bool brainstormWin::ContainsScreenPoint(CPoint screen) const {
    CRect r;
    GetWindowRect(&r);
    return r.PtInRect(screen);
}

void brainstormWin::ScreenToDrawing(CPoint* p) {
    ScreenToClient(p);
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(p);
    port->dc = nullptr;
}

// ---- onto the outline ----

void brainstormWin::DropItemsOnTree(CPoint screen) {
    CMyTreeCtrl* control = tree ? tree->Tree() : nullptr;
    if (!control) return;
    analysis* a = analysisShown;
    CPoint client = screen;
    control->ScreenToClient(&client);
    namedclass* target = tree->ObjectOfItem(control->HitTest(client));
    goal* parent = nullptr;
    if (target && target->isA() == cid::goal) parent = static_cast<goal*>(target);
    if (target && target->isA() == cid::measure) parent = static_cast<measure*>(target)->parent;
    if (target && target->isA() == cid::category)
        parent = static_cast<category*>(target)->catmeasure->parent;
    const std::vector<namedclass*> items = ChosenItems();
    for (namedclass* item : items) {
        if (parent) {
            goal* g = makegoal(a->numgoals(), a, parent);
            g->setname(item->getname());
            g->uniquename();
            a->addgoal(g);
            if (theMainFrame) theMainFrame->changedGoal = g;
        } else {
            alter* x = makealter(a->numalts(), a);
            x->setname(item->getname());
            x->uniquename();
            a->addalt(x);
        }
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        RemoveItem(*it);
    Rebuild();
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
    if (items.empty() && activeItem) items.push_back(activeItem);
    for (namedclass* item : items)
        boardClipboard.emplace_back(CopyItem(item));
}

void brainstormWin::OnCut() {
    std::vector<namedclass*> items = ChosenItems();
    if (items.empty() && activeItem) items.push_back(activeItem);
    OnCopy();
    for (namedclass* item : items)
        RemoveItem(item);
    Changed();
    Rebuild();
}

void brainstormWin::OnPaste() {
    for (const auto& copy : boardClipboard)
        analysisShown->brainstorm.add(CopyItem(copy.get()));
    Changed();
    Rebuild();
}

void brainstormWin::OnDelete() {
    if (noteEditing) return;
    boardClipboard.clear();
    std::vector<namedclass*> items = ChosenItems();
    if (items.empty() && activeItem) items.push_back(activeItem);
    for (namedclass* item : items)
        RemoveItem(item);
    Changed();
    Rebuild();
}

void brainstormWin::OnUpdateChosen(CCmdUI* ui) {
    ui->Enable(!Assessing() && (activeItem || selection->Count() > 0));
}

void brainstormWin::OnUpdatePaste(CCmdUI* ui) {
    ui->Enable(!Assessing() && !boardClipboard.empty());
}

void brainstormWin::OnUpdateDelete(CCmdUI* ui) {
    ui->Enable(!Assessing() && !noteEditing && (activeItem || selection->Count() > 0));
}

void brainstormWin::OnUpdateNewItem(CCmdUI* ui) {
    ui->Enable(!Assessing());
}

void brainstormWin::OnUpdateNever(CCmdUI* ui) {
    ui->Enable(false);
}
