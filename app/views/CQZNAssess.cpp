/*
 * Keeps push buttons and edit boxes standing on a zoomed, scrolled drawing, and carries the text
 * of boxes the user leaves into the window's values. Each control has its place and size in
 * drawing units at the same index of parallel lists; zooming, scrolling and rebuilding only clear
 * controlsPlaced, and the next OnDraw moves the real windows. Leaving a box notes its id and posts
 * one command, after which TakeLeftEdits snapshots the texts, hands each box to TakeEdit and
 * restores the focus. The flags takePosted_, takingEdits_ and deletingEdits_ keep the focus
 * changes this causes from starting the work again. A list shared by all these windows decides
 * when the analysis stops being marked as assessed.
 */
#include "app/views/CQZNAssess.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/QZEdit.h"
#include "app/shell/QuestionKinds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/WtEdit.h"
#include "base/format.h"
#include "graphics/TGPoint.h"
#include "graphics/TPicture.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CBitmapButton.h"
#include "platform/core/CDC.h"
#include "platform/core/CFrameWnd.h"

namespace {

// The push button's text wraps onto several lines (the Windows style value).
constexpr unsigned kMultiLineButton = 0x2000;

// Read anew at each call, for the analysis may be absent: callers test the result for null before
// touching the mark.
qznanalysis* Assessed() {
    return theAnalysis;
}

// An id other than the four trade ids yields 0.0, so AddTradeEdit would show such a box as "0".
double TradeValue(const trade& t, int id) {
    switch (id) {
    case qkind::tradeA1:
        return t.levA1;
    case qkind::tradeA2:
        return t.levA2;
    case qkind::tradeB1:
        return t.levB1;
    case qkind::tradeB2:
        return t.levB2;
    }
    return 0.0;
}

} // namespace

namespace {
// In the order they opened.
std::vector<CView*> openAssessments;
} // namespace

// The window is listed even when there is no analysis to mark, so the list and the mark can
// differ; AssessmentClosed goes by the list.
void CQZNAssess::AssessmentOpened(CView* window) {
    openAssessments.push_back(window);
    if (qznanalysis* a = Assessed()) a->assessing = true;
}

// Erasing a window that is not listed does no harm, but the mark is still cleared if the list is
// empty then.
void CQZNAssess::AssessmentClosed(CView* window) {
    std::erase(openAssessments, window);
    if (!openAssessments.empty()) return;
    if (qznanalysis* a = Assessed()) a->assessing = false;
}

std::u16string CQZNAssess::RefusalWhileAssessing() {
    return u"Preference assessment active. No changes allowed" + WindowsToClose();
}

// A view without a window handle, frame or caption is passed over, and a caption shared by several
// views is named once. Two captions A and B give "A", "B" in quotes with the plural sentence; one
// gives the singular.
std::u16string CQZNAssess::WindowsToClose() {
    std::vector<std::u16string> captions;
    for (CView* view : openAssessments) {
        CFrameWnd* frame = view->GetSafeHwnd() ? view->GetParentFrame() : nullptr;
        std::u16string caption = frame ? frame->GetWindowText() : std::u16string();
        if (!caption.empty() &&
            std::find(captions.begin(), captions.end(), caption) == captions.end())
            captions.push_back(std::move(caption));
    }
    if (captions.empty()) return {};
    std::u16string names;
    for (const std::u16string& c : captions)
        names += (names.empty() ? u"\"" : u", \"") + c + u"\"";
    return base::format(captions.size() == 1 ? u"\nClose the window %s to make changes."
                                             : u"\nClose the windows %s to make changes.",
                        names);
}

// Clears the mark without looking at the list, so it goes even while other assessment windows are
// still listed. When neither the view nor the main frame is closing, nothing changes and false is
// returned.
bool CQZNAssess::EndedWithTheAnalysis(const CMavQZNView& view) {
    if (!view.IsClosingForLoss() && !(theMainFrame && theMainFrame->closing)) return false;
    if (qznanalysis* a = Assessed()) a->assessing = false;
    return true;
}

int CQZNAssess::OpenAssessments() {
    return static_cast<int>(openAssessments.size());
}

// The mark is saved before AssessmentOpened sets it; in the other order savedAssessing would be
// true whenever there is an analysis.
CQZNAssess::CQZNAssess() {
    if (qznanalysis* a = Assessed()) savedAssessing = a->assessing;
    AssessmentOpened(this);
}

// The window leaves the list before the status text is refreshed, so the refresh runs with the
// list and mark already up to date. In a destructor the virtual DeleteEdits and DeleteButtons
// resolve to this class's versions: a derived window must clean up its own extras itself.
CQZNAssess::~CQZNAssess() {
    AssessmentClosed(this);
    if (theMainFrame) theMainFrame->UpdateStatusText();
    activeEdit = nullptr;
    DeleteEdits();
    DeleteButtons();
}

void CQZNAssess::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    if (theMainFrame) theMainFrame->UpdateStatusText();
}

// Built once, on the first call, and shared by all instances; commands not listed here fall to the
// base's map. OnUpdateEndGroup is not entered, so a window that wants it puts it in its own map.
const CommandMap& CQZNAssess::GetCommandMap() const {
    using M = CommandMap;
    using V = CQZNAssess;
    static const M map(CMavQZNView::GetCommandMap(),
                       {
                           M::On(kEditEnded, &V::OnEditEnded),
                           M::On(ID_QUESTIONNAIRE, &V::OnQuestionnaire),
                           M::OnUpdate(ID_BEGIN_GROUP, &V::OnUpdateBeginGroup),
                       });
    return map;
}

void CQZNAssess::OnQuestionnaire() {
    if (theMainFrame) theMainFrame->OpenQuestionnaire(this);
}

void CQZNAssess::OnUpdateBeginGroup(CCmdUI* ui) {
    tradeset* set = ViewPrefSet();
    ui->Enable(set && set->grpkind != 0 && !GroupQuestionBusy());
}

void CQZNAssess::OnUpdateEndGroup(CCmdUI* ui) {
    ui->Enable(GroupQuestionToEnd(this));
}

// ---- the mouse ----

void CQZNAssess::OnLButtonDown(unsigned flags, CPoint point) {
    dragFlag = true;
    SetCapture();
    CMavQZNView::OnLButtonDown(flags, point);
}

// The flag drops before the capture is released, because ReleaseCapture itself brings on
// OnCaptureChanged, which then finds the drag already over.
void CQZNAssess::OnLButtonUp(unsigned flags, CPoint point) {
    dragFlag = false;
    ReleaseCapture();
    CMavQZNView::OnLButtonUp(flags, point);
}

// The argument is the window gaining the capture; when that is this view, the drag goes on.
void CQZNAssess::OnCaptureChanged(CWnd* wnd) {
    if (wnd != this) dragFlag = false;
    CMavQZNView::OnCaptureChanged(wnd);
}

void CQZNAssess::OnLButtonDblClk(unsigned flags, CPoint point) {
    controlsPlaced = false;
    CMavQZNView::OnLButtonDblClk(flags, point);
}

// ---- drawing and placing ----

void CQZNAssess::OnDraw(CDC* dc) {
    // Moving the windows on every paint would be wasted work, so it is done only after something
    // cleared the flag. The dc here already carries the view's mapping, which ShownRect needs.
    if (!controlsPlaced) {
        PositionControls(dc);
        controlsPlaced = true;
    }
    CMavQZNView::OnDraw(dc);
}

// The positions before and after are compared rather than the result trusted: a scroll stopped at
// the edge moves nothing and leaves the controls as they are.
bool CQZNAssess::OnScrollBy(CSize delta, bool doScroll) {
    const CPoint before = GetDeviceScrollPosition();
    const bool scrolled = CMavQZNView::OnScrollBy(delta, doScroll);
    if (GetDeviceScrollPosition() != before) controlsPlaced = false;
    return scrolled;
}

// Finds the farthest right and bottom edges over buttons and boxes, each axis on its own. Only x
// takes the shift: a button at x 20, 80 wide, with a shift of 10 reaches 110.
CPoint CQZNAssess::ControlsCorner() const {
    CPoint corner;
    auto reach = [&](const std::vector<CPoint>& positions, const std::vector<CPoint>& sizes) {
        for (std::size_t i = 0; i < positions.size() && i < sizes.size(); ++i) {
            corner.x = std::max(corner.x, positions[i].x + sizes[i].x + horizontalShift);
            corner.y = std::max(corner.y, positions[i].y + sizes[i].y);
        }
    };
    reach(buttonPositions, buttonSizes);
    reach(editPositions, editSizes);
    return corner;
}

void CQZNAssess::FreePictures() {
    DeleteEdits();
    DeleteButtons();
    activeEdit = nullptr;
    CMavQZNView::FreePictures();
}

// The dc must be prepared with the view's zoom and scroll. A mapping whose axis runs the other way
// would leave top below bottom, so the rectangle is normalized before it is used for a window or a
// width.
CRect CQZNAssess::ShownRect(CDC& dc, CPoint position, CPoint size) const {
    const int s = horizontalShift;
    CRect r(position.x + s, position.y, position.x + size.x + s, position.y + size.y);
    dc.LPtoDP(&r);
    r.NormalizeRect();
    return r;
}

// Indexes the place and size lists by the control's own index without a check, so whatever adds a
// control must append to all three lists, and whatever removes one must take it from all three.
void CQZNAssess::PositionControls(CDC* dc) {
    if (!dc) return;
    auto place = [this, dc](CWnd& control, CPoint position, CPoint size) {
        control.MoveWindow(ShownRect(*dc, position, size), true);
    };
    for (std::size_t i = 0; i < buttons.size(); ++i)
        place(*buttons[i], buttonPositions[i], buttonSizes[i]);
    for (std::size_t i = 0; i < edits.size(); ++i)
        place(*edits[i], editPositions[i], editSizes[i]);
}

void CQZNAssess::PlaceControls() {
    ScrollToDrawingPoint(pxg::TGPoint(0, 0));
    RefitControls();
}

// Clearing zoomChanged also lets ShiftControls move the controls again. Nothing moves here: only
// fonts change now, and the places follow at the next paint.
void CQZNAssess::RefitControls() {
    zoomChanged = false;
    controlsPlaced = false;
    for (auto& b : buttons)
        SetControlFont(b.get());
    for (std::size_t i = 0; i < edits.size(); ++i)
        FitEdit(edits[i].get(), editPositions[i].x, editPositions[i].y, editSizes[i].x,
                editSizes[i].y);
}

namespace {

// How far to scroll along one axis so that [low, high) shows in [0, room): none when it shows,
// else as little as brings it in, its start first when it is longer than the room.
int IntoRoom(int low, int high, int room) {
    if (low >= 0 && high <= room) return 0;
    if (low < 0 || high - low > room) return low;
    return high - room;
}

} // namespace

// A box not yet in the list has no known place, so it is left alone; this can happen if it gets
// the focus while it is being created.
void CQZNAssess::ScrollIntoSight(const QZEdit& box) {
    const int i = IndexOfEdit(&box);
    if (i < 0 || !GetSafeHwnd()) return;
    const auto at = static_cast<std::size_t>(i);
    CClientDC dc(this);
    OnPrepareDC(&dc);
    const CRect r = ShownRect(dc, editPositions[at], editSizes[at]);
    // The port outlives this function but dc does not, so the port must not be left pointing at
    // it.
    port->dc = nullptr;
    CRect client;
    GetClientRect(&client);
    const CPoint scrolled = GetDeviceScrollPosition();
    ScrollToDevicePosition({scrolled.x + IntoRoom(r.left, r.right, client.Width()),
                            scrolled.y + IntoRoom(r.top, r.bottom, client.Height())});
}

// With a zoom change pending it stops at once, since old coordinates would be of no use. Otherwise
// the last move reads horizontalShift after AlignPictureLeft has run, so the controls end up with
// the shift then in force. These moves use drawing units as they are; the next paint places the
// controls through the mapping.
void CQZNAssess::ShiftControls() {
    controlsPlaced = false;
    if (zoomChanged) return;
    auto move = [this](int shift) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            buttons[i]->MoveWindow(buttonPositions[i].x + shift, buttonPositions[i].y,
                                   buttonSizes[i].x, buttonSizes[i].y);
            SetControlFont(buttons[i].get());
        }
        for (std::size_t i = 0; i < edits.size(); ++i) {
            edits[i]->MoveWindow(editPositions[i].x + shift, editPositions[i].y, editSizes[i].x,
                                 editSizes[i].y);
            SetControlFont(edits[i].get());
        }
    };
    if (horizontalShift > 0) move(-horizontalShift);
    AlignPictureLeft();
    move(horizontalShift);
}

// Integer division, with the divisor held to at least 1 so that a zero zoom cannot divide by zero.
// Zooms of 100 give a font 16 high and 7 wide; zooms of 200 give 8 and 3.
LOGFONT CQZNAssess::ControlFont() const {
    LOGFONT font;
    font.lfHeight = 1600 / std::max(zoomY, 1);
    font.lfWidth = 700 / std::max(zoomX, 1);
    font.lfFaceName = u"Arial";
    return font;
}

// Starts from the control's current font, or the system font when it has none, so that weight,
// slant and the other attributes survive; only height, width and face are replaced.
void CQZNAssess::SetControlFont(CWnd* control) {
    if (!control) return;
    LOGFONT font;
    if (const CFont* current = control->GetFont())
        font = current->Log();
    else
        CFont::Stock(SYSTEM_FONT).GetLogFont(&font);
    const LOGFONT sized = ControlFont();
    font.lfHeight = sized.lfHeight;
    font.lfWidth = sized.lfWidth;
    font.lfFaceName = sized.lfFaceName;
    CFont made;
    made.CreateFontIndirect(&font);
    control->SetFont(made, true);
}

// The base needs only the font and ignores the rectangle, which RefitControls passes in drawing
// units for windows that override this.
void CQZNAssess::FitEdit(QZEdit* edit, int, int, int, int) {
    SetControlFont(edit);
}

// ---- adding and finding controls ----

void CQZNAssess::AddControl(CWnd* control, int x, int y, int width, int height, bool edit) {
    (edit ? editPositions : buttonPositions).emplace_back(x, y);
    (edit ? editSizes : buttonSizes).emplace_back(width, height);
    SetControlFont(control);
}

// The view owns the button; the returned pointer holds until DeleteButtons, which every rebuild of
// the pictures runs.
CButton* CQZNAssess::AddTextButton(int, int x, int y, int width, int height, int id,
                                   std::u16string_view text, int, bool enabled) {
    auto button = std::make_unique<CButton>();
    unsigned style = WS_CHILD | WS_VISIBLE | kMultiLineButton | (enabled ? 0u : WS_DISABLED);
    button->Create(text, style, CRect(x, y, x + width, y + height), this, id);
    CButton* made = button.get();
    buttons.push_back(std::move(button));
    AddControl(made, x, y, width, height, false);
    return made;
}

CBitmapButton* CQZNAssess::AddBitmapButton(int, int x, int y, int width, int height, int id,
                                           std::u16string_view caption) {
    auto button = std::make_unique<CBitmapButton>();
    button->Create(caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                   CRect(x, y, x + width, y + height), this, id);
    CBitmapButton* made = button.get();
    buttons.push_back(std::move(button));
    // A bitmap button draws no text: no font.
    buttonPositions.emplace_back(x, y);
    buttonSizes.emplace_back(width, height);
    return made;
}

// The bounds and the flag are read here, so a window sets them before adding the box. The text is
// rounded to six significant digits (0.123456789 shows as 0.123457), while the box is constructed
// with the full value.
WtEdit* CQZNAssess::AddWeightEdit(int x, int y, int width, int height, int n, double value) {
    auto edit = std::make_unique<WtEdit>(weightEditFlag, value, weightLower, weightUpper, this,
                                         kFirstEditId + n, u"", x, y, width, height, 255, false);
    WtEdit* made = edit.get();
    made->CreateEdit();
    edits.push_back(std::move(edit));
    AddControl(made, x, y, width, height, true);
    made->SetText(base::format(u"%g", value).c_str());
    return made;
}

// Takes ownership of what MakeTradeEdit returns, and creates the window only if that function has
// not done so already. Without a tradeoff the box keeps the value and text it was made with.
QZEdit* CQZNAssess::AddTradeEdit(trade* tradeoff, int id, int x, int y, int width, int height,
                                 int maxLength, bool flag) {
    std::unique_ptr<QZEdit> edit(MakeTradeEdit(tradeoff, id, x, y, width, height, maxLength, flag));
    if (!edit) return nullptr;
    QZEdit* made = edit.get();
    if (!made->GetSafeHwnd()) made->CreateEdit();
    edits.push_back(std::move(edit));
    AddControl(made, x, y, width, height, true);
    if (tradeoff) {
        made->value = TradeValue(*tradeoff, id);
        made->SetText(base::format(u"%g", made->value).c_str());
    }
    return made;
}

QZEdit* CQZNAssess::AddEdit(int x, int y, int width, int height, int n, int maxLength,
                            std::u16string_view text, bool flag) {
    // A string view need not end in a null, so a copy is made for the calls that take c_str().
    const std::u16string initial(text);
    auto edit = std::make_unique<QZEdit>(this, kFirstEditId + n, initial.c_str(), x, y, width,
                                         height, maxLength, flag);
    QZEdit* made = edit.get();
    made->CreateEdit();
    made->SetText(initial.c_str());
    edits.push_back(std::move(edit));
    AddControl(made, x, y, width, height, true);
    return made;
}

QZEdit* CQZNAssess::FindEditById(int id) {
    for (auto& e : edits)
        if (e->controlId == id) return e.get();
    return nullptr;
}

// Compares addresses without following the pointer, so null or a box already deleted simply gives
// -1.
int CQZNAssess::IndexOfEdit(const QZEdit* edit) const {
    for (std::size_t i = 0; i < edits.size(); ++i)
        if (edits[i].get() == edit) return static_cast<int>(i);
    return -1;
}

QZEdit* CQZNAssess::SetActiveEdit(QZEdit* edit) {
    activeEdit = edit;
    activeEditIndex = IndexOfEdit(edit);
    return edit;
}

// ---- leaving boxes ----

void CQZNAssess::EditFocused(QZEdit& box) {
    SetActiveEdit(&box);
    ScrollIntoSight(box);
    // A box left for a button waits for the button's command; back in a box, it is taken.
    if (!leftEdits.empty() && !takePosted_ && !takingEdits_) {
        takePosted_ = true;
        PostMessage(WM_COMMAND, kEditEnded);
    }
}

void CQZNAssess::EditLeft(QZEdit& box) {
    // Focus moves made while boxes go or while the view takes boxes are the view's own.
    if (deletingEdits_ || takingEdits_) return;
    // Ids are kept rather than pointers, because a rebuild may delete the box before it is taken;
    // a box left twice is noted once.
    if (std::find(leftEdits.begin(), leftEdits.end(), box.controlId) == leftEdits.end())
        leftEdits.push_back(box.controlId);
    if (takePosted_) return;
    takePosted_ = true;
    PostMessage(WM_COMMAND, kEditEnded);
}

// The posted flag is cleared first, so that a box left from now on can post again. Boxes held back
// by the button or checking test stay in leftEdits until a command or the next focused box brings
// them up. A posted command that finds the list empty was overtaken by an earlier take and does
// nothing.
void CQZNAssess::OnEditEnded() {
    const bool posted = takePosted_;
    takePosted_ = false;
    if (leftEdits.empty()) {
        if (!posted) UpdateActiveEdit();
        return;
    }
    if (FocusOnOwnButton() || BoxChecking()) return;
    TakeLeftEdits();
}

// A nested call returns true at once and leaves the work to the outer one. The outer call copies
// the texts, empties leftEdits, takes the boxes in the order they were left, then settles the
// focus.
bool CQZNAssess::TakeLeftEdits() {
    if (takingEdits_) return true;
    takingEdits_ = true;
    // What the boxes hold now: taking one box may build all boxes anew from the window's
    // values, and the text of the others, and of the box the user is typing in, must outlive it.
    const int focusedId = FocusedEditId();
    const BoxText focusedText = focusedId >= 0 ? TextOf(*FindEditById(focusedId)) : BoxText();
    std::vector<std::pair<int, BoxText>> typed;
    for (int id : leftEdits)
        if (QZEdit* box = FindEditById(id)) typed.emplace_back(id, TextOf(*box));
    leftEdits.clear();
    // DeleteEdits raises this counter, so a different value after the loop means the boxes were
    // built anew and the focused one may need its text back.
    const unsigned built = editsBuilt_;
    bool taken = true;
    for (const auto& [id, held] : typed) {
        QZEdit* box = FindEditById(id);
        if (!box) continue;
        if (box->GetWindowText() != held.text) { // built anew meanwhile: the text comes back
            PutBack(*box, held);
            box->Leave();
        }
        // A window that builds its boxes anew gives the focus back to the box the user is in,
        // and to none when the user went to a button or the drawing.
        refocusId = focusedId;
        // TakeEdit stands first so that it runs for every box still found: with taken in front,
        // one refusal would skip the rest.
        taken = TakeEdit(*box) && taken;
    }
    // Still under takingEdits_, because giving the focus back makes other boxes lose it, and
    // EditLeft must not note those as left by the user.
    KeepFocusIn(focusedId, editsBuilt_ != built ? &focusedText : nullptr);
    takingEdits_ = false;
    return taken;
}

bool CQZNAssess::TakeEdit(QZEdit& box) {
    SetActiveEdit(&box);
    UpdateActiveEdit();
    return true;
}

// Relies on Leave to report the box through EditLeft, which puts it in leftEdits. With nothing
// left to take, the result is true.
bool CQZNAssess::TakeFocusedEdit() {
    const int id = FocusedEditId();
    if (id >= 0) {
        QZEdit* box = FindEditById(id);
        box->Leave();
    }
    return leftEdits.empty() || TakeLeftEdits();
}

// Probes and notifications other than commands pass without taking anything, and so does
// kEditEnded, whose handler has its own tests for when to wait. After a refusal, a probe of this
// window's map tells whether the command is its own; one that belongs elsewhere still goes on.
bool CQZNAssess::OnCmdMsg(int id, int code, CmdArgs& args) {
    if (code == CN_COMMAND && !args.probe && id != kEditEnded && !takingEdits_ &&
        !leftEdits.empty() && !TakeLeftEdits()) {
        // A text refused on the way to one of this window's own commands stops the command:
        // the user has seen why and the value kept, and answers again.
        CmdArgs probe;
        probe.probe = true;
        if (DispatchFromMap(id, code, probe)) return true;
    }
    return CMavQZNView::OnCmdMsg(id, code, args);
}

void CQZNAssess::TakeTypedText() {
    TakeFocusedEdit();
}

bool CQZNAssess::BoxChecking() const {
    return std::any_of(edits.begin(), edits.end(), [](const auto& e) { return e->Checking(); });
}

int CQZNAssess::FocusedEditId() const {
    const CWnd* focus = GetFocus();
    for (const auto& e : edits)
        if (e.get() == focus) return e->controlId;
    return -1;
}

bool CQZNAssess::FocusOnOwnButton() const {
    const CWnd* focus = GetFocus();
    return std::any_of(buttons.begin(), buttons.end(),
                       [focus](const auto& b) { return b.get() == focus; });
}

// Only a WtEdit can have an entry that was read; for other boxes entered is false, and PutBack
// then ignores the value copied along.
CQZNAssess::BoxText CQZNAssess::TextOf(const QZEdit& box) {
    const auto* number = dynamic_cast<const WtEdit*>(&box);
    return {box.GetWindowText(), box.GetModify(), number && number->Entered(), box.value};
}

// The order matters: setting an edit control's text clears its modify flag, so the flag is
// restored afterwards. The entry is restored as a number because the text may be rounded, as
// 0.333333 is for a third.
void CQZNAssess::PutBack(QZEdit& box, const BoxText& held) {
    box.SetWindowText(held.text);
    box.SetModify(held.typed);
    if (auto* number = dynamic_cast<WtEdit*>(&box); number && held.entered)
        number->KeepEntry(held.entry);
}

void CQZNAssess::KeepFocusIn(int id, const BoxText* held) {
    QZEdit* box = id >= 0 ? FindEditById(id) : nullptr;
    if (!box || !box->GetSafeHwnd()) return;
    // A box built anew while the user typed in it gets the text back, the caret at its end;
    // a box built anew otherwise has its text selected, as Tab leaves it. A box that was not
    // built anew keeps its caret and selection.
    const bool retyped = held && held->text != box->GetWindowText();
    if (retyped) PutBack(*box, *held);
    if (GetFocus() != box || retyped) {
        box->SetFocus();
        const int end = box->GetWindowTextLength();
        // For a text of 5 characters this is 5 to 5, a bare caret, when the user's text was put
        // back, and 0 to 5, all selected, otherwise. With held null the selection is not touched.
        if (held) box->SetSel(retyped ? end : 0, end);
    }
    SetActiveEdit(box);
}

void CQZNAssess::UpdateActiveEdit() {
    QZEdit* edit = activeEdit;
    if (!edit) return;
    // The flag is cleared with the restore, so a saved text goes back once and a later call does
    // not overwrite newer typing.
    if (edit->textSaved) {
        edit->SetWindowText(edit->savedText);
        edit->textSaved = false;
    }
    if (edit->keepFocus) edit->PostMessage(WM_SETFOCUS);
}

// The window is destroyed before its object, and the three lists are emptied together so that the
// indexes stay matched.
void CQZNAssess::DeleteButtons() {
    // As with the boxes: a button that goes while it has the focus leaves it to the view.
    if (takingEdits_ && FocusOnOwnButton()) SetFocus();
    for (auto& b : buttons)
        if (b->GetSafeHwnd()) b->DestroyWindow();
    buttons.clear();
    buttonPositions.clear();
    buttonSizes.clear();
}

// Destroying a focused box makes it report that it was left; deletingEdits_ has EditLeft ignore
// that. The former flag value is restored, not false, so that a nested call does not end the
// protection of the outer one. Ids in leftEdits are dropped with the boxes; TakeLeftEdits works
// from its own copies.
void CQZNAssess::DeleteEdits() {
    activeEdit = nullptr;
    // Taking a box may build the boxes anew under the user's focus: the view holds the focus
    // meanwhile, so that it does not pass from one dying box to the next.
    const bool wasDeleting = deletingEdits_;
    deletingEdits_ = true;
    ++editsBuilt_;
    if (takingEdits_ && FocusedEditId() >= 0) SetFocus();
    for (auto& e : edits)
        if (e->GetSafeHwnd()) e->DestroyWindow();
    edits.clear();
    editPositions.clear();
    editSizes.clear();
    leftEdits.clear();
    deletingEdits_ = wasDeleting;
}

// On failure the caller still owns the SUF; on success s is left empty, since its pointer was
// released into the set. The weights are recomputed before other windows hear of the change, so
// they read the new ones. The close is posted, not run here, so that the view is not destroyed
// inside its own method.
bool CQZNAssess::StoreSufAndClose(std::unique_ptr<suf>& s, int measureIndex) {
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (!set || !s) return false;
    set->sufs.set(s.release(), measureIndex);
    theAnalysis->wtsstale = true;
    set->calcws();
    if (theMainFrame) {
        theMainFrame->changedSet = set;
        theMainFrame->AnalysisChanged(2, this);
    }
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
    return true;
}

pxg::TGPoint CQZNAssess::DrawingPointOf(CPoint client) {
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(&client);
    port->dc = nullptr;
    return pxg::TGPoint(client.x, client.y);
}

// The hit test uses the port, so its dc is cleared only after ThatContains has run. The result
// points to a graphic the picture holds, not to a copy.
pxg::TGraphic* CQZNAssess::GraphicAt(const pxg::TPicture& in, CPoint client) {
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(&client);
    const pxg::TGPoint p(client.x, client.y);
    pxg::TGraphic* found = in.ThatContains(&p, port.get());
    port->dc = nullptr;
    return found;
}

// The flag is cleared first, so that a paint set off during the rebuild already places the new
// controls.
void CQZNAssess::RebuildWithControls() {
    controlsPlaced = false;
    Rebuild();
}
