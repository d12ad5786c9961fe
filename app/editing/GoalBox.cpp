/*
 * Lays out and draws the goals hierarchy as a tree of boxes that mirrors the open part of the
 * model. Construction is recursive: a box builds its children, tracks the room they took and, in
 * the horizontal display, centres itself over them. Draw walks the finished tree and adds lines
 * and children to the window's picture before the box's own shape and labels. The window supplies
 * orientation, widths, colours and sort order, while layout writes the open state back to the
 * model. Label pointers are set only by drawing, so measuring names needs a drawn tree.
 */
#include "app/editing/GoalBox.h"

#include <algorithm>

#include "app/editing/CQZGoalWin.h"
#include "app/editing/HierarchyText.h"
#include "app/views/MFCPort.h"
#include "graphics/TGEllipse.h"
#include "graphics/TGPen.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/hierboxes.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/setsort.h"
#include "model/prefs/muf.h"
#include "platform/core/CDC.h"
#include "platform/core/GdiObjects.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
namespace ClassId = pxg::ClassId;
using pxg::TGColor, pxg::TGEllipse, pxg::TLabel, pxg::TLine, pxg::TRectangle, pxg::TRoundRect,
    pxg::TShape, pxg::TTextPen, pxg::makeline, pxg::tsBold;

namespace {

constexpr int kLevelStep = 150;      // horizontal display: parent centre to child centre
constexpr int kSiblingGap = 25;      // horizontal display: between neighbouring shapes
constexpr int kVerticalGap = 20;     // vertical display: between parent and child shapes
// Half of kLevelStep, so that lines meet in the horizontal display: a parent at y 100 draws down
// to 175, and its child at y 250 starts its line at 250 - 75 = 175. Changing one constant alone
// would break the join.
constexpr int kStub = 75;            // a node's own line toward its members
constexpr int kShadowOffset = 10;
constexpr COLORREF kGoalBoxFixedRed = RGB(255, 0, 0);

bool IsGoal(const namedclass* o) {
    return o && o->isA() == cid::goal;
}
bool IsMeasure(const namedclass* o) {
    return o && o->isA() == cid::measure;
}

// The children in display order: a goal's members or a measure's categories.
std::vector<namedclass*> ChildObjects(CQZGoalWin& w, namedclass* o) {
    std::vector<namedclass*> out;
    analysis* a = o->owner;
    if (IsGoal(o)) {
        auto* g = static_cast<goal*>(o);
        // The sort yields positions, not objects, so each entry is looked up in the goal's own
        // list. Without an order there are no children.
        std::unique_ptr<qzint> order(
            setsort(a, g, sortlist::members, w.sortKey, w.sortOrder));
        for (int i = 0; order && i < order->GetItemsInContainer(); ++i)
            out.push_back(g->members.nc(order->i(i)));
    } else if (IsMeasure(o)) {
        auto* m = static_cast<measure*>(o);
        std::unique_ptr<qzint> order(
            setsort(a, m, sortlist::categories, w.sortKey, w.sortOrder));
        for (int i = 0; order && i < order->GetItemsInContainer(); ++i)
            out.push_back(m->categories.nc(order->i(i)));
    }
    std::erase(out, nullptr);
    return out;
}

// Which colour items a node kind uses: background, name text, description text.
struct KindColours {
    const char16_t* background;
    const char16_t* name;
    const char16_t* description;
};
KindColours ColoursOf(const namedclass* o) {
    if (IsGoal(o)) return {u"Goal node background", u"Goal name text", u"Goal descr. text"};
    if (IsMeasure(o))
        return {u"Measure node background", u"Measure name text", u"Measure descr. text"};
    return {u"Category node background", u"Category name text", u"Category descr. text"};
}

const char16_t* StatusItem(namedclass* o) {
    switch (o->getstatus()) {
    case -1:
        return u"Status = indeterminate";
    case 2:
        return u"Status = completed";
    default:
        return u"Status = not completed";
    }
}

} // namespace

void ColourLabel(TLabel* label, COLORREF colour, bool bold) {
    if (!label) return;
    // Starts from a copy of the label's present pen, so its other text settings carry over and
    // only colour and boldness change.
    std::unique_ptr<TTextPen> pen(label->GetTextPen()->Copy());
    const TGColor c(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    pen->SetColor(&c);
    if (bold && pen->isA() != ClassId::TQZTextPen) pen->SetStyle(pen->GetStyle() | tsBold);
    label->SetTextPen(pen.get());
}

namespace {

TShape* MakeShape(const namedclass* o, int l, int t, int r, int b) {
    if (IsGoal(o)) return new TRectangle(l, t, r, b);
    if (IsMeasure(o)) return new TGEllipse(l, t, r, b);
    return new TRoundRect(l, t, r, b);
}

} // namespace

GoalBox::GoalBox(CQZGoalWin* w, namedclass* o, int a, int b, int lev, int half)
    : object(o), level(lev), window(w) {
    const int c = half ? half : w->DefaultHalfWidth();
    halfWidth = c;
    // A category is always a leaf. Its start and extent are its own coordinate along the axis on
    // which siblings are lined up.
    if (!IsGoal(o) && !IsMeasure(o)) {
        x = a;
        y = b;
        start = extent = w->horizontal ? a : b;
        return;
    }
    LayOutChildren(a, b, c);
}

GoalBox::~GoalBox() = default;

int GoalBox::HalfHeight() const {
    return window->HalfHeight();
}

bool GoalBox::Expanded() const {
    if (!IsGoal(object) && !IsMeasure(object)) return false;
    auto* m = static_cast<member*>(object);
    // With keepExpansion the flag stored in the model decides; otherwise the depth does, and the
    // stored flag is ignored.
    return window->keepExpansion ? m->boxopen : level < window->levelsShown;
}

void GoalBox::LayOutChildren(int a, int b, int c) {
    const bool h = window->horizontal;
    // Distance between sibling centres in the vertical display: 80, or 90 with shadows. Shapes
    // there are 70 high, and a shadow reaches 10 further down, so 10 stays free either way.
    const int step = 70 + (window->shadows ? 20 : 10);
    int cursor;
    if (h) {
        y = b;
        extent = a;
        // Begins one slot early, so that the loop's step brings the first child to a when widths
        // are equal. With c and e both 60 the cursor is a - 145, and adding 2 * 60 + 25 gives a; a
        // next leaf lands at a + 145.
        cursor = a - (2 * c + kSiblingGap);
    } else {
        x = a;
        extent = b;
        cursor = b - step;
    }
    auto* m = static_cast<member*>(object);
    const bool open = Expanded();
    // Writes the decision back to the model, so when the window keeps expansion later it continues
    // from what was last shown.
    m->boxopen = open;
    if (open) {
        const auto& widths = window->levelHalfWidths;
        // Indexed by this box's level, although the width is meant for the children one level
        // down; levels without an entry take the default.
        const int e = static_cast<int>(widths.size()) > level ? widths[level]
                                                               : window->DefaultHalfWidth();
        for (namedclass* child : ChildObjects(*window, object)) {
            const int ca = h ? cursor + 2 * e + kSiblingGap : a + c + e + kVerticalGap;
            const int cb = h ? b + kLevelStep : cursor + step;
            children.push_back(std::make_unique<GoalBox>(window, child, ca, cb, level + 1, e));
            extent = std::max(extent, children.back()->extent);
            // Continues from the furthest descendant, not from the child's centre, so that
            // neighbouring subtrees don't overlap.
            cursor = extent;
        }
    }
    // Centred only once the children are placed: with the first at 0 and the last at 290, x
    // becomes 145. In the vertical display the parent stays level with its first child.
    if (h && !children.empty()) {
        start = children.front()->x;
        x = (children.back()->x + start) / 2;
    } else if (h) {
        x = a;
        start = a;
    } else {
        y = b;
        start = b;
    }
}

int GoalBox::Depth() const {
    int deepest = 0;
    for (const auto& child : children)
        deepest = std::max(deepest, child->Depth());
    return 1 + deepest;
}

bool GoalBox::HasChildren() const {
    if (IsGoal(object)) return static_cast<goal*>(object)->members.GetItemsInContainer() > 0;
    if (IsMeasure(object)) return static_cast<measure*>(object)->numcats() > 0;
    return false;
}

int GoalBox::DrawLines() {
    CQZGoalWin& w = *window;
    const bool h = w.horizontal;
    bool nonAdditive = false;
    if (IsGoal(object) && w.showStatus && w.prefSet) {
        // A goal whose members are combined non-additively gets thick red lines, but only while
        // status is shown and a preference set is present.
        muf* combining = static_cast<goal*>(object)->membersmuf(w.prefSet);
        nonAdditive = combining && combining->isNonAdditive();
    }
    auto line = [&](int x1, int y1, int x2, int y2) {
        TLine* l = makeline(x1, y1, x2, y2, 1);
        if (nonAdditive) {
            w.SetLineColor(l, kGoalBoxFixedRed);
            l->GetPen()->width = 2;
        } else {
            w.SetLineColorByName(l, u"Lines");
        }
        w.picture->Add(l);
    };
    // Depends on the model and not on the boxes, so a closed node still shows a line hinting at
    // hidden members.
    if (HasChildren()) {
        if (h)
            line(x, y, x, y + kStub);
        else
            line(x, y, x + halfWidth + kStub, y);
    }
    int lowest = y;
    if (!Expanded() || children.empty()) return lowest;
    const GoalBox& last = *children.back();
    if (h)
        line(start, y + kStub, last.x, y + kStub);
    else
        line(x, start, x, last.y);
    for (const auto& child : children) {
        if (h)
            line(child->x, child->y - kStub, child->x, child->y);
        else
            line(x, child->y, child->x, child->y);
        // The child is drawn after the line leading to it, and this box's shape follows when Draw
        // resumes, so shapes cover the line ends that run to their centres.
        lowest = std::max(lowest, child->Draw());
    }
    return lowest;
}

void GoalBox::DrawShape(bool shadow) {
    CQZGoalWin& w = *window;
    const int hh = HalfHeight();
    const int d = shadow ? kShadowOffset : 0;
    TShape* shape = MakeShape(object, x - halfWidth + d, y - hh + d, x + halfWidth + d, y + hh + d);
    w.SetFillColorByName(shape, shadow ? u"Shadows" : ColoursOf(object).background);
    w.SetLineColorByName(shape, shadow ? u"Shadows" : u"Lines");
    w.picture->Add(shape);
    // Shadows stop here. Only real shapes are recorded, and the two lists must grow together
    // because equal indexes describe the same node.
    if (shadow) return;
    w.nodeRects.emplace_back(x - halfWidth, y - hh, x + halfWidth, y + hh);
    w.nodeObjects.push_back(object);
}

void GoalBox::DrawLabels() {
    CQZGoalWin& w = *window;
    const KindColours items = ColoursOf(object);
    const bool noDescription = w.description == IDC_DESCRIBE_NOTHING;
    // The name moves up by 12 to leave room for the description below, and sits on the centre when
    // there is none.
    nameLabel = w.MakeNodeLabel(x, noDescription ? y : y - 12, textSize, object->name(), 6, object);
    const COLORREF nameColour =
        w.GetViewColor(w.showStatus ? StatusItem(object) : items.name);
    ColourLabel(nameLabel, nameColour, true);
    const std::u16string text = NodeDescription(object, w.description);
    descriptionLabel = w.MakeNodeLabel(x, y + 12, textSize, text, 6, nullptr);
    ColourLabel(descriptionLabel,
                w.showStatus ? nameColour : w.GetViewColor(items.description), false);
}

int GoalBox::Draw() {
    const int lowest = DrawLines();
    if (window->shadows) DrawShape(true);
    DrawShape(false);
    DrawLabels();
    return lowest;
}

int GoalBox::MaxNameWidth(int atLevel) const {
    int widest = 0;
    // Without a drawn name label the box counts as width 0.
    if (level == atLevel && nameLabel) {
        nameLabel->CalcCorner(window->space.get(), window->port.get());
        widest = nameLabel->Right() - nameLabel->Left();
    }
    for (const auto& child : children)
        widest = std::max(widest, child->MaxNameWidth(atLevel));
    return widest;
}

void GoalBox::CopyFontToAll(const namedclass* source) {
    if (object != source) {
        object->fontheight = source->fontheight;
        object->fontface = source->fontface.substr(0, namedclass::maxfontface);
        object->fontweight = source->fontweight;
        object->fontitalic = source->fontitalic;
    }
    for (const auto& child : children)
        child->CopyFontToAll(source);
}

GoalBox* GoalBox::Find(const namedclass* target) {
    if (object == target) return this;
    for (const auto& child : children)
        if (GoalBox* found = child->Find(target)) return found;
    return nullptr;
}

GoalBox* GoalBox::ParentOf(const GoalBox* box) {
    // Compares addresses, not objects; the box this is called on gets null when asked for itself,
    // as it has no parent in its own subtree.
    for (const auto& child : children) {
        if (child.get() == box) return this;
        if (GoalBox* found = child->ParentOf(box)) return found;
    }
    return nullptr;
}

void GoalBox::Highlight(CDC& dc) const {
    const int hh = HalfHeight();
    // Saving and restoring gives the caller's pen and brush back, and the hollow brush keeps the
    // outline from painting over the node.
    const int saved = dc.SaveDC();
    dc.SelectObject(CPen(PS_SOLID, 4, window->GetViewColor(u"Selected node")));
    dc.SelectStockObject(HOLLOW_BRUSH);
    const CRect r(x - halfWidth, y - hh, x + halfWidth, y + hh);
    if (IsGoal(object))
        dc.Rectangle(r);
    else if (IsMeasure(object))
        dc.Ellipse(r);
    else
        dc.RoundRect(r.left, r.top, r.right, r.bottom, r.Width() / 4, r.Height() / 4);
    dc.RestoreDC(saved);
}
