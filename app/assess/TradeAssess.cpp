// The tradeoff assessment window: its text, level boxes, guide band, drags and typed levels.
#include "app/assess/TradeAssess.h"

#include <algorithm>
#include <cmath>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/QuestionKinds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "base/format.h"
#include "graphics/TGPoint.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/member.h"
#include "model/prefs/trade.h"
#include "platform/core/CDC.h"
#include "platform/core/CMenu.h"
#include "platform/core/Cursors.h"
#include "platform/core/WinConst.h"

namespace {

constexpr int kBandColour = 9;
constexpr int kHitHalf = 8; // half the side of the square around a point that grabs it

// A1 and B1 are levels of the first member, along x; A2 and B2 are levels of the second, along y.
// Clamping, the drag axis and the guide band all pick their axis by this test.
bool IsFirstMemberLevel(int id) {
    return id == qkind::tradeA1 || id == qkind::tradeB1;
}

// A bare trailing G counts as well as the full mark, so "12G" and "12 (G)" are both taken as group
// levels.
bool EndsWithGroupMark(const std::u16string& text) {
    return !text.empty() && (text.back() == u'G' || text.ends_with(u"(G)"));
}

} // namespace

// ---- the level box ----

TrdEdit::TrdEdit(trade* t, TradeAssess* owner, int id, int x, int y, int width, int height)
    : QZEdit(owner, id, u"", x, y, width, height, 255, false), tradeoff(t), view(owner) {
    // A new box becomes the focused level at once, so after the four free float boxes are made in
    // order this is B2 until another box gets the focus.
    owner->focusedLevel = id;
}

// Tab is not caught here and goes on to QZEdit. A group level is refused before the window is
// asked to take the text.
void TrdEdit::OnKeyDown(int key, int repeat, unsigned flags) {
    if (key != VK_RETURN && key != VK_UP && key != VK_DOWN) {
        QZEdit::OnKeyDown(key, repeat, flags);
        return;
    }
    if (EndsWithGroupMark(GetWindowText())) {
        ShowError(u"Can't adjust group tradeoff here");
        return;
    }
    // The box stays; the window takes its text as it takes a box the user leaves.
    view->EditLeft(*this);
}

void TrdEdit::OnSetFocus(CWnd* oldWnd) {
    QZEdit::OnSetFocus(oldWnd);
    view->focusedLevel = controlId;
}

// ---- the window ----

TradeAssess::TradeAssess() {
    viewId = IDR_TRADEOFF_ASSESSMENT;
    choice = ID_TRADEOFF_CHOOSE_A;
}

TradeAssess::~TradeAssess() = default;

const CommandMap& TradeAssess::GetCommandMap() const {
    using M = CommandMap;
    using V = TradeAssess;
    static const M map(TradeReview::GetCommandMap(),
                       {
                           M::On(ID_TRADEOFF_EQUAL, &V::OnEqualCommand),
                           M::On(ID_TRADEOFF_CANCEL, &V::OnCancelCommand),
                           M::On(ID_TRADEOFF_DIRECT, &V::OnDirectEntry),
                           M::On(ID_TRADEOFF_REVISE_RANGE, &V::OnReviseRange),
                           M::On(ID_TRADEOFF_USE_ALTERNATIVES, &V::OnUseAlternatives),
                           M::On(ID_TRADEOFF_FREE_FLOAT, &V::OnFreeFloat),
                           M::On(ID_TRADEOFF_REFRESH, &V::OnRefresh),
                           M::On(ID_BEGIN_GROUP, &V::OnBeginGroup),
                           M::On(ID_END_GROUP, &V::OnEndGroup),
                           M::OnUpdate(ID_END_GROUP, &V::OnUpdateEndGroup),
                       });
    return map;
}

void TradeAssess::OnInitialUpdate() {
    TradeReview::OnInitialUpdate();
    if (tradeoff && range)
        title = base::format(u"Assess Tradeoff: %s", std::u16string(tradeoff->name()));
}

// The cast selects the overload below so that the switch exists once; the level is returned by
// value, so t is not changed.
double TradeAssess::LevelOf(const trade& t, int id) {
    return LevelOf(const_cast<trade&>(t), id);
}

// Any id other than the first three yields levB2, so code that gets an id from outside checks the
// range tradeA1 to tradeB2 first.
double& TradeAssess::LevelOf(trade& t, int id) {
    switch (id) {
    case qkind::tradeA1:
        return t.levA1;
    case qkind::tradeA2:
        return t.levA2;
    case qkind::tradeB1:
        return t.levB1;
    default:
        return t.levB2;
    }
}

QZEdit* TradeAssess::MakeTradeEdit(trade* t, int id, int x, int y, int width, int height, int,
                                   bool) {
    return new TrdEdit(t, this, id, x, y, width, height);
}

// The tables and tradeValueLabels are indexed by id - tradeA1, so the ids must stay consecutive in
// the order A1, A2, B1, B2. B1 gives index 2: column 150, row 465.
void TradeAssess::AddLevelEdit(int id) {
    static const int kX[] = {70, 70, 150, 150};
    static const int kY[] = {465, 510, 465, 510};
    const int i = id - qkind::tradeA1;
    AddTradeEdit(tradeoff, id, x0 + kX[i], kY[i], 70, 30, 255, false);
    // The box stands where the table showed the value.
    if (auto* cell = dynamic_cast<pxg::TLabel*>(tradeValueLabels[i])) cell->SetText(u"");
}

// The point that was not preferred is the one to improve, on the member where it is worse. If B
// was chosen and A has utility 0.2 against 0.8 on the first member, A1 becomes active; if A is
// equal or better there, A2 does. Free float makes both points movable and gives all four levels a
// box.
void TradeAssess::AddTextAndButtons() {
    const int middle = (x0 + x0 + kGraphSide) / 2;
    AddRatioAndRepresentatives(middle);
    const double uA1 = tradeoff->u('A', 1), uB1 = tradeoff->u('B', 1);
    const char16_t* instruction;
    if (choice == ID_TRADEOFF_CHOOSE_B) {
        instruction = u"Please Improve A until it is equally preferred to B";
        movableA = true;
        movableB = freeFloat;
        activeLevel = uB1 > uA1 ? qkind::tradeA1 : qkind::tradeA2;
    } else {
        instruction = u"Please Improve B until it is equally preferred to A";
        movableB = true;
        movableA = freeFloat;
        activeLevel = uB1 < uA1 ? qkind::tradeB1 : qkind::tradeB2;
    }
    AddTextLabel(x0 - 50, 610, 20, instruction);
    if (freeFloat) {
        for (int id = qkind::tradeA1; id <= qkind::tradeB2; ++id)
            AddLevelEdit(id);
    } else {
        AddLevelEdit(activeLevel);
    }
    AddGuideBand();
    AddButtonColumn(x0 + 350, {{ID_TRADEOFF_EQUAL, u"Equal"}, {ID_TRADEOFF_CANCEL, u"Cancel"}});
    // Comes after the boxes are made, because it writes the levels only into boxes it can find.
    RefreshEdits();
}

// A band along the edge where the member that is not adjusted stands at its better end.
void TradeAssess::AddGuideBand() {
    member* m1 = tradeoff->mem1;
    member* m2 = tradeoff->mem2;
    pxg::TRectangle* band;
    if (IsFirstMemberLevel(activeLevel)) {
        // Comparing utilities, not levels, puts the band on the right edge for a member whose
        // utility falls as its level rises. Equal utilities give the bottom edge here and the
        // right edge below.
        const bool topBetter = m2->u(HighY(), nullptr) > m2->u(LowY(), nullptr);
        const int y = topBetter ? kGraphTop : kGraphBottom;
        band = pxg::makerect(x0, y - 2, x0 + kGraphSide, y + 2, 0, nullptr);
    } else {
        const bool leftBetter = m1->u(LowX(), nullptr) > m1->u(HighX(), nullptr);
        const int x = leftBetter ? x0 : x0 + kGraphSide;
        band = pxg::makerect(x - 2, kGraphTop, x + 2, kGraphBottom, 0, nullptr);
    }
    band->SetColorNum(kBandColour, 3, 2, false, 0);
    band->varyPenStyle = false;
    band->varyBrushPattern = false;
    picture->Add(band);
}

// Copies the levels from the tradeoff to the boxes, so text typed but not yet taken is
// overwritten. Levels without a box are skipped. The difference labels show A minus B for each
// member: 30 against 10 gives 20.
void TradeAssess::RefreshEdits() {
    if (!tradeoff) return;
    for (int id = qkind::tradeA1; id <= qkind::tradeB2; ++id) {
        QZEdit* edit = FindEditById(id);
        if (!edit) continue;
        edit->value = LevelOf(*tradeoff, id);
        edit->SetText(LevelText(id).c_str());
    }
    if (theTradeDiffLabel1)
        theTradeDiffLabel1->SetText(base::format(u"%g", tradeoff->levA1 - tradeoff->levB1).c_str());
    if (theTradeDiffLabel2)
        theTradeDiffLabel2->SetText(base::format(u"%g", tradeoff->levA2 - tradeoff->levB2).c_str());
    Invalidate();
}

// ---- levels ----

bool TradeAssess::SetLevelChecked(int id, double value) {
    // Tested before the clamp, because a NaN would pass through std::clamp unchanged.
    if (!std::isfinite(value)) return false;
    value = IsFirstMemberLevel(id) ? std::clamp(value, LowX(), HighX())
                                   : std::clamp(value, LowY(), HighY());
    double& level = LevelOf(*tradeoff, id);
    const double old = level;
    // consistant() judges the tradeoff itself, so the new level is written first and the old one
    // put back on refusal. A level beyond the axis is not refused: 120 on an axis from 0 to 100 is
    // tried as 100.
    level = value;
    if (tradeoff->consistant()) return true;
    level = old;
    ShowError(u"Inconsistant tradeoff level");
    return false;
}

// Boxes that are not one of the four levels are left to CQZNAssess.
bool TradeAssess::TakeEdit(QZEdit& box) {
    const int id = box.controlId;
    if (!tradeoff || id < qkind::tradeA1 || id > qkind::tradeB2) return CQZNAssess::TakeEdit(box);
    // Comparing texts also protects the digits "%g" drops: a level of 1/3 shows as 0.333333, and
    // merely leaving the box must not store that shorter number.
    const std::u16string text = box.GetWindowText();
    // What the box shows already (a group level with its mark included) is no new level.
    if (text == LevelText(id)) return true;
    if (EndsWithGroupMark(text)) {
        ShowError(u"Can't adjust group tradeoff here");
        RefreshEdits();
        return false;
    }
    return CommitTypedLevel(id, text, false);
}

// TakeEdit compares a box's text with this result, so whatever fills a level box must use the same
// format. A group level of 12.5 reads "12.5 (G)".
std::u16string TradeAssess::LevelText(int id) const {
    std::u16string text = base::format(u"%g", LevelOf(*tradeoff, id));
    if (tradeoff->isgrp() && tradeoff->getreplace() == id) text += u" (G)";
    return text;
}

bool TradeAssess::CommitTypedLevel(int id, const std::u16string& typed, bool group) {
    if (!tradeoff || id < qkind::tradeA1 || id > qkind::tradeB2) return false;
    std::u16string text = typed;
    // Only a group answer may carry the mark; its four characters, space included, are cut before
    // the number is parsed.
    if (group && text.ends_with(u" (G)")) text.resize(text.size() - 4);
    const double old = LevelOf(*tradeoff, id);
    bool kept = false;
    const double level = ParseNumberOrKeep(text, old, &kept);
    const bool taken = SetLevelChecked(id, level) && !kept;
    // Rebuilt whether the level was taken or not, so the boxes and points show the level that now
    // stands.
    Rebuild();
    return taken;
}

pxg::TGPoint TradeAssess::ToDrawingUnits(CPoint client) {
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(&client);
    // The device context is local and ends with this call, so port must not go on pointing to it.
    port->dc = nullptr;
    return pxg::TGPoint(client.x, client.y);
}

// A point is grabbed within 8 units of its centre or anywhere in the bounds of its drawn set: at
// (100, 200), x from 92 to 108 and y from 192 to 208 hit. Top and bottom are sorted first, since
// either may be the larger.
bool TradeAssess::HitsPoint(int which, int x, int y) const {
    const int px = which == 1 ? pointAX : pointBX;
    const int py = which == 1 ? pointAY : pointBY;
    if (std::abs(x - px) <= kHitHalf && std::abs(y - py) <= kHitHalf) return true;
    const pxg::TSubpicture* set = which == 1 ? setA.get() : setB.get();
    const int top = std::min(set->Top(), set->Bottom()),
              bottom = std::max(set->Top(), set->Bottom());
    return x >= set->Left() && x <= set->Right() && y >= top && y <= bottom;
}

void TradeAssess::OnMouseMove(unsigned flags, CPoint point) {
    // A drag whose release never came (the button is up) ends where it began.
    if (dragged && !(flags & MK_LBUTTON)) CancelPointDrag();
    const pxg::TGPoint p = ToDrawingUnits(point);
    if (dragged) {
        ShowDrag(p.x, p.y);
        return;
    }
    if ((movableA && HitsPoint(1, p.x, p.y)) || (movableB && HitsPoint(2, p.x, p.y))) {
        SetCursor(LoadCursor(u"finger"));
        return;
    }
    TradeReview::OnMouseMove(flags, point);
}

void TradeAssess::OnLButtonDown(unsigned flags, CPoint point) {
    const pxg::TGPoint p = ToDrawingUnits(point);
    int which = 0;
    // The points of a group tradeoff cannot be dragged. Where both points are movable and overlap,
    // A is taken.
    if (!(tradeoff && tradeoff->isgrp())) {
        if (movableA && HitsPoint(1, p.x, p.y))
            which = 1;
        else if (movableB && HitsPoint(2, p.x, p.y))
            which = 2;
    }
    if (!which) {
        TradeReview::OnLButtonDown(flags, point);
        return;
    }
    dragged = which;
    dragStartX = p.x;
    dragStartY = p.y;
    // The point's place is kept apart from the mouse's, so the point does not jump to the pointer.
    // Grabbed at 104 with its centre at 100, it stands at 120 when the mouse reaches 124.
    dragOriginX = dragNowX = which == 1 ? pointAX : pointBX;
    dragOriginY = dragNowY = which == 1 ? pointAY : pointBY;
    // With the capture, moves and the release still arrive when the pointer leaves the window.
    SetCapture();
    SetCursor(LoadCursor(u"closedhand"));
}

void TradeAssess::OnLButtonUp(unsigned flags, CPoint point) {
    if (!dragged) {
        TradeReview::OnLButtonUp(flags, point);
        return;
    }
    const pxg::TGPoint p = ToDrawingUnits(point);
    // The point is brought to the release position first, since EndDrag commits dragNowX and
    // dragNowY.
    ShowDrag(p.x, p.y);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    EndDrag(true);
}

void TradeAssess::OnRButtonDown(unsigned flags, CPoint point) {
    CMenu menu;
    if (!menu.LoadMenu(IDR_TRADEOFF_CONTEXT)) return;
    if (CMenu* popup = menu.GetSubMenu(0)) {
        UpdateMenuCommandUI(this, popup);
        // The menu is placed in screen coordinates, while the mouse message gives client ones.
        CPoint screen = point;
        ClientToScreen(&screen);
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
    }
}

// Does nothing without a drag, so the several places that cancel can call it freely.
void TradeAssess::CancelPointDrag() {
    if (!dragged) return;
    EndDrag(false);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void TradeAssess::OnCaptureChanged(CWnd* wnd) {
    if (wnd != this) CancelPointDrag();
    TradeReview::OnCaptureChanged(wnd);
}

void TradeAssess::OnKeyDown(int key, int repeat, unsigned flags) {
    // Escape is used up only during a drag; otherwise it goes on to TradeReview.
    if (key == VK_ESCAPE && dragged) {
        CancelPointDrag();
        return;
    }
    TradeReview::OnKeyDown(key, repeat, flags);
}

// The dragged point follows the mouse, kept to its axis unless it floats, inside the box.
void TradeAssess::ShowDrag(int x, int y) {
    int nx = dragOriginX + (x - dragStartX);
    int ny = dragOriginY + (y - dragStartY);
    if (!freeFloat) {
        if (IsFirstMemberLevel(activeLevel))
            ny = dragOriginY;
        else
            nx = dragOriginX;
    }
    nx = std::clamp(nx, x0, x0 + kGraphSide);
    ny = std::clamp(ny, int(kGraphTop), int(kGraphBottom));
    pxg::TSubpicture* set = dragged == 1 ? setA.get() : setB.get();
    // Offset moves the set from where it is now, so only the step since the last move is passed:
    // from 110 to 115 is 5. The tradeoff's levels stay untouched until the release.
    pxg::TGPoint delta(nx - dragNowX, ny - dragNowY);
    set->Offset(&delta);
    dragNowX = nx;
    dragNowY = ny;
    Invalidate();
}

// The drag is over before the capture goes, so letting the capture go cancels nothing.
void TradeAssess::EndDrag(bool commit) {
    // Saved before dragged is cleared, because MovePoint still needs to know which point moved.
    const int which = dragged;
    dragged = 0;
    if (GetCapture() == this) ReleaseCapture();
    if (commit)
        MovePoint(dragNowX, dragNowY, true, which);
    else
        Rebuild(); // the point goes back where it was
}

// Turns the place of a point into levels. Without commit nothing changes. Constrained, only
// activeLevel is written, so the other coordinate cannot alter its level through rounding to
// drawing units; in free float both levels of the point are written.
void TradeAssess::MovePoint(int x, int y, bool commit, int dragPoint) {
    const int which = dragPoint ? dragPoint : (activeLevel <= qkind::tradeA2 ? 1 : 2);
    if (!tradeoff || !commit) return;
    // A copy of the old levels, since consistant() can be asked only after the new ones are in the
    // tradeoff.
    const trade before(*tradeoff);
    const int first = which == 1 ? qkind::tradeA1 : qkind::tradeB1;
    const int second = which == 1 ? qkind::tradeA2 : qkind::tradeB2;
    const double x1 = std::clamp(LevelOfX(x), LowX(), HighX());
    const double y1 = std::clamp(LevelOfY(y), LowY(), HighY());
    if (freeFloat) {
        LevelOf(*tradeoff, first) = x1;
        LevelOf(*tradeoff, second) = y1;
    } else {
        LevelOf(*tradeoff, activeLevel) = IsFirstMemberLevel(activeLevel) ? x1 : y1;
    }
    if (!tradeoff->consistant()) {
        tradeoff->levA1 = before.levA1;
        tradeoff->levA2 = before.levA2;
        tradeoff->levB1 = before.levB1;
        tradeoff->levB2 = before.levB2;
        ShowError(u"Inconsistant tradeoff level");
    }
    // Needed after a refusal too: the drag has already moved the drawn point, and this puts it
    // back at its stored levels.
    Rebuild();
}

// ---- answers ----

bool TradeAssess::OnAnswer(int id) {
    // The Equal and Cancel commands of the command map come through here as well, and the virtual
    // answers let each derived window reply in its own way. False means the id was neither of the
    // two.
    if (id == ID_TRADEOFF_EQUAL) {
        AnswerEqual();
        return true;
    }
    if (id == ID_TRADEOFF_CANCEL) {
        AnswerCancel();
        return true;
    }
    return false;
}

void TradeAssess::AnswerEqual() {
    Answer(ID_TRADEOFF_KEEP, ID_TRADEOFF_ASSESSED);
}

void TradeAssess::AnswerCancel() {
    Answer(ID_TRADEOFF_CANCEL, ID_TRADEOFF_ASSESSED);
}

// Closing the window counts as Cancel, so the levels reached are not reported as equal.
void TradeAssess::AnswerOnClose() {
    Answer(ID_TRADEOFF_CANCEL, ID_TRADEOFF_ASSESSED);
}

// Reports the same state as Equal in TradeAssess, but with the command of the consistency road.
void ConsistAss::AnswerEqual() {
    Answer(ID_TRADEOFF_KEEP, ID_CONSISTENCY_REVISE);
}

void ConsistAss::AnswerCancel() {
    Answer(2, ID_CONSISTENCY_REVISE);
}

// Must stay in step with AnswerCancel above, so that closing and Cancel lead to the same place.
void ConsistAss::AnswerOnClose() {
    Answer(2, ID_CONSISTENCY_REVISE);
}
