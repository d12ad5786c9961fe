// The brainstorming tree pane: building the outline, its objects, its text, zoom, the pane's
// own mouse handling and the deferred deletion of replaced controls.
#include "app/editing/TreeWnd.h"

#include "app/editing/BrainstormFrame.h"
#include "app/editing/CMyTreeCtrl.h"
#include "app/editing/HierarchyResources.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ModelPresence.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "platform/core/CMenu.h"
#include "platform/core/Cursors.h"

namespace {

constexpr std::size_t kItemText = 255;

// Images of the outline: 0 goal, 1 measure, 2 category, 3 alternative.
constexpr int kGoalImage = 0, kMeasureImage = 1, kCategoryImage = 2, kAlternativeImage = 3;

// A null text becomes an empty one, and a longer text is cut: 300 characters leave 255.
std::u16string ItemText(const char16_t* text) {
    std::u16string s = text ? text : u"";
    if (s.size() > kItemText) s.resize(kItemText);
    return s;
}

} // namespace

TreeWnd::TreeWnd() {
    viewId = IDR_BRAINSTORMING;
    textOutput = true;
    graphicOutput = false;
    sortKind = SORT_KIND_ROWS_AND_COLUMNS;
    rowKind = cid::alter;
    columnKind = cid::member;
    // The first key and direction order the alternatives in the outline control; the second pair
    // orders the members of goals.
    sortKey1 = IDC_SORT_ROWS_NAME;
    sortDir1 = IDC_SORT_ROWS_ASCENDING;
    sortKey2 = IDC_SORT_NAME;
    sortDir2 = IDC_SORT_ASCENDING;
}

TreeWnd::~TreeWnd() {
    if (tree_) tree_->DestroyWindow();
    // Controls can still be waiting here if the pane closes before its posted kDeleteRetired
    // arrives.
    for (auto& old : retired_)
        old->DestroyWindow();
}

void TreeWnd::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    {
        CWaitCursor wait;
        BuildPicture();
    }
    title = u"Brainstorming Window";
    SizeToPicture();
}

std::u16string TreeWnd::AlternativesHeading() const {
    return base::format(u"%ss", analysisShown->word(vocab::alternative));
}

// ---- building ----

void TreeWnd::Retire() {
    // Hides the control and parks it, so a rebuild begun inside one of its own message handlers
    // does not destroy it while that handler is still running.
    if (!tree_) return;
    tree_->ShowWindow(SW_HIDE);
    retired_.push_back(std::move(tree_));
    // Posted, not sent: the deletion waits until the current message has been handled.
    PostMessage(kDeleteRetired);
}

LRESULT TreeWnd::OnDeleteRetired(WPARAM, LPARAM) {
    // Several rebuilds can queue up before the first message is handled; it clears them together,
    // and the later messages find the list empty.
    for (auto& old : retired_)
        old->DestroyWindow();
    retired_.clear();
    return 0;
}

void TreeWnd::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    shown.Refer(currentObject);
    shown.Refer(pendingObject);
}

void TreeWnd::BuildPicture() {
    analysis* a = analysisShown;
    if (!a || !GetSafeHwnd()) return;
    // Read before Retire, which moves the control out of tree_; it is applied again after the
    // fill, when there are rows to scroll to.
    const int topRow = tree_ ? tree_->GetTopRow() : 0;
    Retire();
    tree_ = std::make_unique<CMyTreeCtrl>();
    CRect client;
    GetClientRect(&client);
    const unsigned style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                           TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS;
    if (!tree_->Create(u"", style, client, this, kTreeId)) return;
    tree_->window = this;
    tree_->model = a;
    tree_->SetImageList(kOutlineImages, kOutlineImageWidth);
    tree_->SetBkColor(GetViewColor(u"Background"));
    tree_->SetTextColor(GetViewColor(u"Text"));
    const float kept = zoomFactor;
    // A new control has the unscaled size, so the previous zoom passed in is 1; at a zoom of 1 the
    // call does nothing.
    ApplyZoom(1.0f);
    zoomFactor = kept;
    if (a->g(0)) FillGoal(a->g(0), TVI_ROOT);
    FillAlternatives();
    tree_->filling = false;
    tree_->SetTopRow(topRow);
    // The object may have left the model since the last build, and the pointer must not outlive
    // it.
    if (currentObject && !InAnalysis(*a, currentObject)) currentObject = nullptr;
}

// Adds the goal, then its members under it, calling itself for goals, so the nesting follows the
// model. An entry of order is an index into members, not the sorted position itself.
void TreeWnd::FillGoal(goal* g, HTREEITEM parent) {
    HTREEITEM item = tree_->InsertItem(ItemText(g->name()), kGoalImage, kGoalImage, parent);
    // Cast to namedclass first because ObjectOfItem reads the number back as that type, and a base
    // pointer can differ from the derived one.
    tree_->SetItemData(item, reinterpret_cast<LPARAM>(static_cast<namedclass*>(g)));
    std::unique_ptr<qzint> order(setsort(analysisShown, g, sortlist::members, sortKey2, sortDir2));
    for (int i = 0; order && i < order->GetItemsInContainer(); ++i) {
        namedclass* m = g->members.nc(order->i(i));
        if (m && m->isA() == cid::goal)
            FillGoal(static_cast<goal*>(m), item);
        else if (m && m->isA() == cid::measure)
            FillMeasure(static_cast<measure*>(m), item);
    }
    // Expansion comes after the children are in, since an item without children has nothing to
    // expand.
    tree_->Expand(item, g->treeexpanded ? TVE_EXPAND : TVE_COLLAPSE);
}

void TreeWnd::FillMeasure(measure* m, HTREEITEM parent) {
    HTREEITEM item = tree_->InsertItem(ItemText(m->name()), kMeasureImage, kMeasureImage, parent);
    tree_->SetItemData(item, reinterpret_cast<LPARAM>(static_cast<namedclass*>(m)));
    for (int i = 0; i < m->numcats(); ++i) {
        category* c = m->categories.c(i);
        HTREEITEM ci = tree_->InsertItem(ItemText(c->name()), kCategoryImage, kCategoryImage, item);
        tree_->SetItemData(ci, reinterpret_cast<LPARAM>(static_cast<namedclass*>(c)));
    }
    // Categories are inserted in model order and the control then sorts them by text, so the
    // chosen sort keys do not apply to them here.
    tree_->SortChildren(item);
    tree_->Expand(item, m->treeexpanded ? TVE_EXPAND : TVE_COLLAPSE);
}

void TreeWnd::FillAlternatives() {
    HTREEITEM root =
        tree_->InsertItem(AlternativesHeading(), kAlternativeImage, kAlternativeImage, TVI_ROOT);
    std::unique_ptr<qzint> order(
        setsort(analysisShown, nullptr, sortlist::alternatives, sortKey1, sortDir1));
    for (int i = 0; order && i < order->GetItemsInContainer(); ++i) {
        alter* x = analysisShown->a(order->i(i));
        if (!x) continue;
        HTREEITEM item =
            tree_->InsertItem(ItemText(x->name()), kAlternativeImage, kAlternativeImage, root);
        tree_->SetItemData(item, reinterpret_cast<LPARAM>(static_cast<namedclass*>(x)));
    }
    tree_->Expand(root, alternativesExpanded ? TVE_EXPAND : TVE_COLLAPSE);
}

namedclass* TreeWnd::ObjectOfItem(HTREEITEM item) const {
    if (!tree_ || !tree_->Contains(item)) return nullptr;
    // The stored pointer may be stale if its object was deleted after the build, so it is looked
    // up in the analysis before being handed out.
    auto* object = reinterpret_cast<namedclass*>(tree_->GetItemData(item));
    return object && InAnalysis(*analysisShown, object) ? object : nullptr;
}

namedclass* TreeWnd::SelectedObject() const {
    return tree_ ? ObjectOfItem(tree_->GetSelectedItem()) : nullptr;
}

// ---- the outline as text ----

strvect* TreeWnd::GetTextLines() {
    analysis* a = analysisShown;
    // The caller takes over this object; nothing here keeps or deletes it.
    auto* lines = new strvect;
    lines->add(base::format(u"%ss Hierarchy", a->word(vocab::goal)).c_str());
    lines->add(u" ");
    if (a->g(0)) AddGoalLines(*lines, a->g(0), 0);
    lines->add(u" ");
    lines->add(AlternativesHeading().c_str());
    lines->add(u" ");
    std::unique_ptr<qzint> order(setsort(a, nullptr, sortlist::alternatives, sortKey2, sortDir2));
    for (int i = 0; order && i < order->GetItemsInContainer(); ++i)
        if (alter* x = a->a(order->i(i))) lines->add(x->name());
    lines->add(u" ");
    return lines;
}

// Tabs show the depth: the top goal has none, a measure directly under it has one and that
// measure's categories have two.
void TreeWnd::AddGoalLines(strvect& lines, goal* g, int depth) {
    lines.add((std::u16string(depth, u'\t') + g->longname()).c_str());
    std::unique_ptr<qzint> order(setsort(analysisShown, g, sortlist::members, sortKey2, sortDir2));
    for (int i = 0; order && i < order->GetItemsInContainer(); ++i) {
        namedclass* m = g->members.nc(order->i(i));
        if (m && m->isA() == cid::goal)
            AddGoalLines(lines, static_cast<goal*>(m), depth + 1);
        else if (m && m->isA() == cid::measure)
            AddMeasureLines(lines, static_cast<measure*>(m), depth + 1);
    }
}

void TreeWnd::AddMeasureLines(strvect& lines, measure* m, int depth) {
    lines.add((std::u16string(depth, u'\t') + m->longname()).c_str());
    std::unique_ptr<qzint> order(
        setsort(analysisShown, m, sortlist::categories, sortKey2, sortDir2));
    for (int i = 0; order && i < order->GetItemsInContainer(); ++i)
        if (category* c = m->categories.c(order->i(i)))
            lines.add((std::u16string(depth + 1, u'\t') + c->longname()).c_str());
}

// ---- zoom ----

void TreeWnd::ApplyZoom(float previous) {
    if (!tree_ || zoomFactor == previous) return;
    const CFont* current = tree_->GetFont();
    LOGFONT font = current ? current->Log() : CFont::Stock(DEFAULT_GUI_FONT).Log();
    // Recorded once, with 0 meaning not yet, so that scaling starts from the original height and
    // rounding does not pile up. From -12, a zoom of 1.2 gives -14 and 1.44 gives -17; scaling -14
    // again would give -16.
    if (baseFontHeight == 0.0) baseFontHeight = font.lfHeight;
    font.lfHeight = static_cast<int>(zoomFactor * baseFontHeight);
    CFont scaled;
    scaled.CreateFontIndirect(&font);
    tree_->SetFont(scaled);
    // The row height is scaled from its present value, hence by the ratio of the two zooms: 16
    // going from 1 to 1.2 becomes 19.
    tree_->SetItemHeight(static_cast<int>(zoomFactor / previous * tree_->GetItemHeight()));
}

void TreeWnd::OnZoomIn() {
    if (zoomFactor >= kLargestZoom) return;
    const float previous = zoomFactor;
    zoomFactor = static_cast<float>(1.2 * zoomFactor);
    ApplyZoom(previous);
}

void TreeWnd::OnZoomOut() {
    if (zoomFactor <= kSmallestZoom) return;
    const float previous = zoomFactor;
    zoomFactor = static_cast<float>(zoomFactor / 1.2);
    ApplyZoom(previous);
}

// ---- the pane ----

void TreeWnd::OnSize(int type, int cx, int cy) {
    CMavQZNView::OnSize(type, cx, cy);
    // A size message can come before the first build, when there is no control yet.
    if (tree_) tree_->MoveWindow(0, 0, cx, cy);
}

void TreeWnd::OnMouseMove(unsigned flags, CPoint point) {
    if (splitter) splitter->ActivatePane(this);
    CMavQZNView::OnMouseMove(flags, point);
}

void TreeWnd::OnRButtonDown(unsigned flags, CPoint point) {
    // The control fills the pane from its top left corner, so pane coordinates serve for the hit
    // test.
    namedclass* o = tree_ ? ObjectOfItem(tree_->HitTest(point)) : nullptr;
    // Stays 0 for alternatives, their heading and empty space, which get no menu.
    int menuId = 0;
    if (o && o->isA() == cid::goal) menuId = kGoalBoxMenu;
    if (o && o->isA() == cid::measure) menuId = kMeasureBoxMenu;
    if (o && o->isA() == cid::category) menuId = kCategoryBoxMenu;
    CMenu menu;
    if (menuId && menu.LoadMenu(menuId)) {
        if (CMenu* popup = menu.GetSubMenu(0)) {
            UpdateMenuCommandUI(this, popup);
            CPoint screen = point;
            // TrackPopupMenu wants screen coordinates; point itself stays in pane coordinates for
            // the base handler below.
            ClientToScreen(&screen);
            popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
        }
    }
    CMavQZNView::OnRButtonDown(flags, point);
}
