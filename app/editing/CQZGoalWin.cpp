// The goals hierarchy window: opening, building the diagram, painting the selection, the mouse
// and the keyboard. Its commands are in CQZGoalWinCommands.cpp.
#include "app/editing/CQZGoalWin.h"

#include "app/editing/GoalBox.h"
#include "app/editing/HierarchyDlg.h"
#include "app/editing/HierarchyResources.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ModelPresence.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/views/MFCPort.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/CMenu.h"
#include "platform/core/Cursors.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
using pxg::TAligned, pxg::TGPoint, pxg::TLabel, pxg::TLine, pxg::TMathRect, pxg::TQZTextPen,
    pxg::makeTQZTextPen, pxg::makealigned, pxg::makeline;

namespace {

// The legend's other entries follow the view's colours; this one stays the same whatever the view
// uses.
constexpr COLORREF kFixedRed = RGB(255, 0, 0);

// Moves the label to its anchor by the object's own font and gives it that font.
void UseOwnFont(TLabel& label, const namedclass& o) {
    // The new pen takes over the label's present colour, so ColourLabel has to run before this.
    std::unique_ptr<TQZTextPen> pen(makeTQZTextPen(label.GetTextPen()->GetColor(), nullptr));
    pen->logFont.height = o.fontheight;
    pen->logFont.weight = o.fontweight;
    pen->logFont.italic = o.fontitalic ? 1 : 0;
    pen->logFont.setFace(o.fontface);
    label.SetTextPen(pen.get());
}

} // namespace

CQZGoalWin::CQZGoalWin() {
    viewId = IDR_GOALS_HIERARCHY;
    optionsDialogId = IDD_HIERARCHY_OPTIONS;
    sortKind = SORT_KIND_ONE_KEY;
    rowKind = columnKind = cid::member;
    // Both pairs start equal, because BuildPicture reads a difference between them as a new order
    // chosen with the Sort command.
    sortKey1 = sortKey;
    sortDir1 = sortOrder;
}

CQZGoalWin::~CQZGoalWin() = default;

void CQZGoalWin::TakeOpeningSettings() {
    analysis* a = analysisShown;
    // Null unless the window is opened with options and the waiting dialog is of this window's
    // kind; the analysis's defaults then apply.
    auto* options =
        theOpenWithOptions && theMainFrame
            ? dynamic_cast<HierarchyDlg*>(theMainFrame->nextViewDialog)
            : nullptr;
    if (options) {
        rootObject = options->startGoal;
        horizontal = options->horizontal;
        shadows = options->shadows;
        showStatus = options->status;
        description = options->description;
        levelsShown = options->levels;
    } else {
        levelsShown = a->hierlevels;
        horizontal = !a->vertical;
        shadows = true;
        showStatus = false;
        description = a->hierbox;
    }
    // Replaces a missing starting goal, or one no longer in the analysis, by the overall goal.
    rootObject = GoalOrOverall(*a, rootObject);
}

void CQZGoalWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    if (!analysisShown) return;
    // Comes before the selection below, which starts on the goal that this settles.
    TakeOpeningSettings();
    prefSet = analysisShown->curtrades();
    selectedObject = rootObject;
    selectedBox = nullptr;
    CWaitCursor wait;
    {
        ViewPrefSetScope scope(*this);
        BuildPicture();
    }
    UpdateTitle();
    SizeToPicture();
}

std::u16string CQZGoalWin::MakeTitle() {
    if (!rootObject) return title;
    return base::format(u"Goals Hierarchy for %s", rootObject->longname());
}

void CQZGoalWin::UpdateTitle() {
    RefreshTitle();
}

void CQZGoalWin::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    // A nonzero hint is treated as a change of the model. The flag is set before the base class
    // runs, so that a rebuild it starts keeps the boxes the user closed.
    if (hint != 0 && analysisShown) {
        keepExpansion = true;
        prefSet = analysisShown->curtrades();
    }
    CMavQZNView::OnUpdate(sender, hint, hintObject);
}

void CQZGoalWin::Refresh() {
    // BuildPicture clears this flag at its end, so it has to be set again before another build by
    // the nodes' own flags.
    keepExpansion = true;
    Rebuild();
}

// ---- building ----

GoalBox* CQZGoalWin::FindBox(const namedclass* object) const {
    return rootBox ? rootBox->Find(object) : nullptr;
}

// The outline stays on selectedObject: a command chosen from a right-clicked node's menu acts
// on that node (selectedBox) without moving the outline to it.
void CQZGoalWin::ForgetTree() {
    // Points into the tree that rootBox owns, so it must go before the boxes are freed. OnDraw
    // finds the box again from selectedObject.
    selectedBox = nullptr;
    rootBox.reset();
}

TAligned* CQZGoalWin::MakeNodeLabel(int x, int y, int size, std::u16string_view text,
                                    int alignment, namedclass* object) {
    if (!object || object->fontface.empty())
        return AddAlignedLabel(x, y - 9, size, text, static_cast<std::int16_t>(alignment));
    // The view may lack a terminating zero, which c_str() supplies for makealigned.
    const std::u16string owned(text);
    // Half the object's font height replaces the fixed offset of 9: a height of -18 gives y - 9,
    // the same place as the view's font.
    TAligned* label = makealigned(x, y + object->fontheight / 2, owned.c_str(), 0,
                                  static_cast<std::int32_t>(alignment), nullptr);
    picture->Add(label);
    ColourLabel(label, GetViewColor(u"Text"), false);
    UseOwnFont(*label, *object);
    // Must follow UseOwnFont, since the corner depends on the size of the text in its final font.
    label->CalcCorner(space.get(), port.get());
    return label;
}

void CQZGoalWin::LayOut(int rootHalfWidth) {
    // Keeps a margin of 25 at the left and top. With the default half width the root goes to (125,
    // 75) when horizontal and to (115, 60) when vertical.
    rootBox = std::make_unique<GoalBox>(this, rootObject, rootHalfWidth + 25, HalfHeight() + 25,
                                        1, rootHalfWidth);
}

void CQZGoalWin::MeasureLevels() {
    const int d = DefaultHalfWidth();
    for (int level = 1; level <= levelsShown; ++level) {
        const int w = rootBox->MaxNameWidth(level);
        // A name gets 10 units of room on either side once it outgrows the default box. With d =
        // 100 the limit is 180: a name 240 wide gives a half width of 130, one of 180 or less
        // keeps 100. Level 1 lands at index 0, so the vector must be empty beforehand.
        levelHalfWidths.push_back(w > 2 * d - 20 ? (w + 20) / 2 : d);
    }
}

void CQZGoalWin::AddLegend(int b) {
    // Offsets count down from the diagram's bottom: with b = 400 the heading is at 475, the status
    // rows at 505, 530 and 555, and the red line at 590.
    AddTextLabel(25, b + 75, 20, u"Key:");
    const struct {
        int dy;
        const char16_t* text;
        const char16_t* item;
    } rows[] = {{105, u"Assessment completed", u"Status = completed"},
                {130, u"Assessment not completed", u"Status = not completed"},
                {155, u"Members in higher level goal", u"Status = indeterminate"}};
    for (const auto& row : rows)
        ColourLabel(AddTextLabel(50, b + row.dy, 20, row.text), GetViewColor(row.item), false);
    ColourLabel(AddTextLabel(175, b + 180, 20, u"Red line = non-additive MUF"), kFixedRed, false);
    TLine* line = makeline(50, b + 190, 150, b + 190, 1);
    SetLineColor(line, kFixedRed);
    line->GetPen()->width = 2;
    picture->Add(line);
}

namespace {

void ReferTree(ShownObjects& shown, GoalBox& box) {
    // Visits the box before its children, down to the leaves, since the boxes hold model pointers
    // of their own.
    shown.Refer(box.object);
    for (auto& child : box.children)
        ReferTree(shown, *child);
}

} // namespace

void CQZGoalWin::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    // The second argument is the overall goal, which takes the place of a deleted starting goal.
    shown.Refer(rootObject, analysisShown ? analysisShown->g(0) : nullptr);
    shown.Refer(selectedObject);
    shown.Refer(nodeObjects);
    shown.Refer(prefSet);
    if (rootBox) ReferTree(shown, *rootBox);
}

void CQZGoalWin::BuildPicture() {
    analysis* a = analysisShown;
    if (!a) return;
    // The starting goal may have been deleted, cut or demoted since the last build.
    rootObject = GoalOrOverall(*a, rootObject);
    // A selection that has left the analysis is dropped here, before the layout and painting can
    // use it.
    if (selectedObject && !InAnalysis(*a, selectedObject)) selectedObject = nullptr;
    nodeRects.clear();
    nodeObjects.clear();
    ForgetTree();
    if (!rootObject) return;
    if (sortKey1 != sortKey || sortDir1 != sortOrder) {
        // The Sort command chose another order: it lasts until the next build by level.
        sortKey = sortKey1;
        sortOrder = sortDir1;
        keepExpansion = true;
    }
    // A build by level returns to the analysis's own sort order. Both copies are set, so the next
    // build does not take the difference for a Sort command.
    if (!keepExpansion) {
        sortKind = SORT_KIND_MEASURES;
        rowKind = cid::member;
        sortKey = sortKey1 = a->msortkey;
        sortOrder = sortDir1 = a->msortorder;
    }
    // The preference set may have been removed since the last build; the current one then replaces
    // it.
    if (!prefSet || !Holds(a->tsets, prefSet)) prefSet = a->curtrades();
    if (tradeset* current = a->curtrades()) current->calcws();
    CClientDC dc(this);
    OnPrepareDC(&dc);
    levelHalfWidths.clear();
    // The diagram is laid out twice. This first pass uses default widths and serves to find the
    // depth and the widest name of each level; its boxes, hit areas and pictures are then thrown
    // away, and the second pass uses the measured widths.
    LayOut(DefaultHalfWidth());
    levelsShown = rootBox->Depth();
    rootBox->Draw();
    MeasureLevels();
    nodeRects.clear();
    nodeObjects.clear();
    FreePictures();
    ForgetTree();
    LayOut(levelHalfWidths.front());
    const int bottom = rootBox->Draw();
    if (showStatus) AddLegend(bottom);
    // Stored for the overall goal only, because new windows take their number of levels from it
    // and the depth of a partial hierarchy would mislead them.
    if (rootObject == a->g(0)) a->hierlevels = rootBox->Depth();
    keepExpansion = false;
    picture->FindBounds();
    // Measured after the legend is added and before the caption, which goes 50 below whatever has
    // been drawn.
    TMathRect bounds;
    picture->GetBoundsRect(&bounds);
    AddPrefSetCaption(bounds.Bottom() + 50, 25);
    // The dc is local to this build, so the port must not keep it after the return.
    port->dc = nullptr;
    SizeToPicture();
}

// ---- painting and the mouse ----

void CQZGoalWin::OnDraw(CDC* dc) {
    CMavQZNView::OnDraw(dc);
    if (!selectedObject || dc->IsPrinting()) return;
    // Looked up again at each paint, because a rebuild frees the boxes and a right click points
    // selectedBox at another node. The outline is drawn over the picture and left out when
    // printing.
    selectedBox = FindBox(selectedObject);
    if (selectedBox) selectedBox->Highlight(*dc);
}

TGPoint CQZGoalWin::ToDrawingPoint(CPoint client) {
    CClientDC dc(this);
    // Sets the mapping that DPtoLP needs to turn window pixels into drawing units.
    OnPrepareDC(&dc);
    dc.DPtoLP(&client);
    port->dc = nullptr;
    return TGPoint(client.x, client.y);
}

int CQZGoalWin::HitNode(const TGPoint& p, bool lastWins) const {
    int hit = -1;
    for (std::size_t i = 0; i < nodeRects.size(); ++i) {
        const TMathRect& r = nodeRects[i];
        // The edges count as inside. Where areas 2 and 5 overlap, lastWins gives 5 and otherwise
        // 2; a point outside the areas gives -1.
        if (p.x < r.Left() || p.x > r.Right() || p.y < r.Top() || p.y > r.Bottom()) continue;
        hit = static_cast<int>(i);
        if (!lastWins) break;
    }
    return hit;
}

void CQZGoalWin::SelectObject(namedclass* object) {
    // The object must not be null, as its kind is read below. A goal or measure also becomes the
    // analysis's current one; a category changes neither.
    selectedObject = object;
    selectedBox = FindBox(object);
    analysis* a = analysisShown;
    if (object->isA() == cid::goal)
        a->setcurgoal(a->goals.Find(object));
    else if (object->isA() == cid::measure)
        a->setcurmeas(a->measures.Find(object));
}

void CQZGoalWin::OnLButtonUp(unsigned flags, CPoint point) {
    CMavQZNView::OnLButtonUp(flags, point);
    const TGPoint p = ToDrawingPoint(point);
    if (selectedBox) {
        const int at = HitNode(p, true);
        // A release on the node already selected needs no new selection and no repaint.
        if (at >= 0 && nodeObjects[at] == selectedBox->object) return;
        selectedBox = nullptr;
        Invalidate(true);
    }
    const int hit = HitNode(p, true);
    if (hit >= 0) {
        SelectObject(nodeObjects[hit]);
        Invalidate(true);
    }
    SetFocus();
}

void CQZGoalWin::OnLButtonDblClk(unsigned flags, CPoint point) {
    const int hit = HitNode(ToDrawingPoint(point), true);
    // A double click beside the nodes keeps the selection, and the properties command still runs.
    if (hit >= 0) SelectObject(nodeObjects[hit]);
    OnProperties();
}

void CQZGoalWin::OnRButtonDown(unsigned flags, CPoint point) {
    const int hit = HitNode(ToDrawingPoint(point), false);
    int menuId = kHierarchyMenu;
    if (hit >= 0) {
        namedclass* target = nodeObjects[hit];
        namedclass* kept = selectedObject;
        // Called for selectedBox and the analysis's current goal or measure, which must be set
        // before the menu's entries are updated and shown.
        SelectObject(target);
        selectedObject = kept; // the outline stays where it was
        menuId = target->isA() == cid::goal      ? kGoalBoxMenu
                 : target->isA() == cid::measure ? kMeasureBoxMenu
                                                 : kCategoryBoxMenu;
    }
    CMenu menu;
    if (menu.LoadMenu(menuId)) {
        if (CMenu* popup = menu.GetSubMenu(0)) {
            UpdateMenuCommandUI(this, popup);
            CPoint screen = point;
            ClientToScreen(&screen);
            popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
        }
    }
    Default();
}

// ---- the keyboard ----

void CQZGoalWin::MoveSelection(int key) {
    // With nothing selected, or a selection that has no box in the diagram, an arrow key starts at
    // the root.
    GoalBox* at = selectedObject ? FindBox(selectedObject) : nullptr;
    if (!at) {
        if (rootBox) SelectObject(rootBox->object);
        return;
    }
    // Moves follow the hierarchy and not the screen, so the keys mean the same in both
    // orientations. Up at the root, Down at a leaf, and Left or Right past the first or last
    // sibling leave the selection alone.
    GoalBox* parent = rootBox->ParentOf(at);
    GoalBox* next = nullptr;
    if (key == VK_UP) next = parent;
    if (key == VK_DOWN && !at->children.empty()) next = at->children.front().get();
    if ((key == VK_LEFT || key == VK_RIGHT) && parent) {
        auto& siblings = parent->children;
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i].get() != at) continue;
            if (key == VK_LEFT && i > 0) next = siblings[i - 1].get();
            if (key == VK_RIGHT && i + 1 < siblings.size()) next = siblings[i + 1].get();
        }
    }
    if (next) SelectObject(next->object);
}

void CQZGoalWin::OnKeyDown(int key, int repeat, unsigned flags) {
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
        MoveSelection(key);
        Invalidate(true);
        return;
    case VK_RETURN:
        OnProperties();
        return;
    }
    CMavQZNView::OnKeyDown(key, repeat, flags);
}

// ---- the options dialog ----

CDialog* CQZGoalWin::CreateOptionsDialog() {
    auto* dialog = new HierarchyDlg(this);
    // Filled from the window's present state, so the dialog opens on what is shown; ApplyOptions
    // reads the same fields back.
    dialog->startGoal = rootObject;
    dialog->horizontal = horizontal;
    dialog->shadows = shadows;
    dialog->status = showStatus;
    dialog->description = description;
    dialog->levels = levelsShown;
    return dialog;
}

bool CQZGoalWin::ApplyOptions() {
    auto* dialog = theMainFrame ? dynamic_cast<HierarchyDlg*>(theMainFrame->nextViewDialog)
                                : nullptr;
    // Without a dialog of this kind nothing changes, and false tells the caller so.
    if (!dialog) return false;
    rootObject = dialog->startGoal ? dialog->startGoal : analysisShown->g(0);
    horizontal = dialog->horizontal;
    shadows = dialog->shadows;
    showStatus = dialog->status;
    description = dialog->description;
    levelsShown = dialog->levels;
    // Makes the next build go by the number of levels just chosen, not by the nodes' own flags.
    keepExpansion = false;
    UpdateTitle();
    return true;
}
