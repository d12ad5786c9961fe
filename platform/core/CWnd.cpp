/*
 * Keeps the state of a window (handle, style, rectangle, text, children, region to repaint) and
 * carries its messages to handlers. State changes are stored here first and then reported to the
 * backend through platform::Windows(). A message goes from SendMessage to WindowProc, then to the
 * message map or a virtual handler, and to DefWindowProc if neither takes it; a handler gets the
 * default treatment by calling Default. Since handlers can destroy and delete their own window,
 * code that goes on after a message first looks the saved handle up again. The dialog helpers work
 * on the direct children, whose order in the list is also the tab and group order.
 */
#include "platform/core/CWnd.h"

#include <algorithm>

#include "base/format.h"
#include "base/parse.h"
#include "platform/core/CButton.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CWinApp.h"
#include "platform/core/Cursors.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Services.h"

namespace {

bool IsMinimizing(int showCommand) {
    return showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED ||
           showCommand == SW_SHOWMINNOACTIVE;
}

// A window that goes or hides with the focus in it, or in one of its children, hands the focus
// on once, as on Windows: to its nearest parent that stays (a top-level window's to none).
void HandFocusOn(CWnd& going) {
    // Climbs from the focus window through child links only, so a top-level window that merely has
    // the going window as its parent does not count as inside it.
    bool inside = false;
    for (CWnd* w = platform::FocusWindow(); w && !inside;
         w = (w->GetStyle() & WS_CHILD) ? w->GetParent() : nullptr)
        inside = w == &going;
    if (!inside) return;
    // Parents that are being destroyed themselves are passed over; giving them the focus would
    // only mean moving it again.
    CWnd* heir = nullptr;
    for (CWnd* w = &going; !heir && (w->GetStyle() & WS_CHILD) && w->GetParent();
         w = w->GetParent())
        if (!w->GetParent()->IsBeingDestroyed()) heir = w->GetParent();
    platform::SetFocusWindow(heir);
}

} // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // A window whose object goes away without DestroyWindow: let go of it quietly, without
    // the virtual handlers a half-destroyed object can no longer run.
    if (!hwnd_) return;
    // Walks a copy, because each child takes itself out of children_ as it is destroyed.
    for (CWnd* child : std::vector<CWnd*>(children_))
        child->DestroyWindow();
    platform::Windows().Destroyed(*this);
    DetachFromParent();
    platform::UnregisterWindow(hwnd_);
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    return platform::WindowFromHandle(hwnd);
}

bool CWnd::Create(std::u16string_view text, unsigned style, const CRect& rect, CWnd* parent, int id,
                  void* createParams) {
    // PreCreateWindow gets these values before anything is registered and may change them; the
    // window is then made from the changed ones.
    CREATESTRUCT cs;
    cs.createParams = createParams;
    cs.style = style;
    cs.rect = rect;
    cs.parent = parent;
    cs.id = id;
    cs.name = std::u16string(text);
    // A window that refuses to be made never gets a handle: it is let go as a destroyed one
    // would be (a view or frame the framework allocated deletes itself), and the frame whose
    // view refused closes because its client could not be made.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return false;
    }
    return CreateWindowObject(cs);
}

bool CWnd::CreateWindowObject(const CREATESTRUCT& cs) {
    if (hwnd_) return false;
    // The handle, the state and the link to the parent are all in place before the backend hears
    // of the window, and the backend before WM_CREATE. A handler that creates children in
    // WM_CREATE thus finds a complete parent.
    hwnd_ = platform::RegisterWindow(*this);
    id_ = cs.id;
    text_ = cs.name;
    style_ = cs.style;
    exStyle_ = cs.exStyle;
    showCommand_ = (style_ & WS_VISIBLE) ? SW_SHOW : SW_HIDE;
    if (style_ & WS_MAXIMIZE) showCommand_ = SW_SHOWMAXIMIZED;
    rect_ = cs.rect;
    rect_.NormalizeRect();
    parent_ = cs.parent;
    if (parent_) parent_->children_.push_back(this);
    platform::Windows().Created(*this);
    HWND self = hwnd_;
    // The handler gets a pointer it may write through, so it is given a copy of the caller's
    // constant values.
    CREATESTRUCT copy = cs;
    // A result of -1 refuses the creation. The handler may also have destroyed the window, and
    // perhaps deleted the object, so members are touched only while the handle still leads here.
    // After false the caller must not assume that the object still exists.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&copy)) == -1) {
        if (FromHandle(self) == this) DestroyWindow();
        return false;
    }
    if (FromHandle(self) != this) return false;
    if (style_ & WS_VISIBLE) Invalidate();
    return true;
}

bool CWnd::DestroyWindow() {
    if (!hwnd_ || destroying_) return false;
    // Set before any handler runs: a DestroyWindow call from within WM_DESTROY returns false
    // instead of starting over, and HandFocusOn passes this window over as an heir.
    destroying_ = true;
    HWND self = hwnd_;
    HandFocusOn(*this);
    // The handler runs while the children still exist, so it can read their last values.
    SendMessage(WM_DESTROY);
    for (CWnd* child : std::vector<CWnd*>(children_)) {
        // Destroying one child may take a sibling with it, and the copied pointer would then
        // dangle; only those still in the list are touched.
        if (std::find(children_.begin(), children_.end(), child) != children_.end())
            child->DestroyWindow();
    }
    platform::Windows().Destroyed(*this);
    peer.reset();
    DetachFromParent();
    platform::UnregisterWindow(self);
    // The members are cleared before PostNcDestroy, after which nothing may be touched. An object
    // that survives has no handle and can be created again.
    hwnd_ = {};
    update_ = {};
    destroying_ = false;
    PostNcDestroy(); // may delete this
    return true;
}

void CWnd::DetachFromParent() {
    if (parent_) std::erase(parent_->children_, this);
    // Children still listed lose their link, so none keeps a pointer to a parent that is gone.
    for (CWnd* child : children_)
        child->parent_ = nullptr;
    children_.clear();
    parent_ = nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
    const CWnd* w = this;
    // A window without WS_CHILD ends the climb even if it has a parent, so a dialog owned by a
    // frame is its own top level.
    while (w->parent_ && (w->style_ & WS_CHILD))
        w = w->parent_;
    return const_cast<CWnd*>(w);
}

CFrameWnd* CWnd::GetParentFrame() const {
    // Starts above this window, so a frame does not find itself, and follows parents of any style,
    // so a dialog owned by a frame finds that frame.
    for (CWnd* w = parent_; w; w = w->parent_)
        if (auto* frame = dynamic_cast<CFrameWnd*>(w)) return frame;
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const {
    // Looks at direct children only; with duplicate ids the first in the list wins.
    for (CWnd* child : children_)
        if (child->id_ == id) return child;
    return nullptr;
}

std::vector<CWnd*> CWnd::GroupOf(CWnd* control) const {
    auto it = std::find(children_.begin(), children_.end(), control);
    if (it == children_.end()) return {};
    auto first = it;
    // A group starts at the nearest WS_GROUP at or before the control and ends before the next
    // one. With A and D so marked among A B C D, the group of C is A B C. Without a mark the ends
    // of the list are the bounds.
    while (first != children_.begin() && !((*first)->style_ & WS_GROUP))
        --first;
    auto last = it + 1;
    while (last != children_.end() && !((*last)->style_ & WS_GROUP))
        ++last;
    return {first, last};
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, bool previous) const {
    std::vector<CWnd*> group = GroupOf(control);
    if (group.empty()) return nullptr;
    auto pos = std::find(group.begin(), group.end(), control) - group.begin();
    auto n = static_cast<std::ptrdiff_t>(group.size());
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        // The remainder of a negative number is negative in C++, hence the second step: in a group
        // of 3, going back from 0 gives -1, then 2. The last step comes round to the control
        // itself.
        CWnd* w = group[((previous ? pos - step : pos + step) % n + n) % n];
        if (w->IsWindowVisible() && w->IsWindowEnabled()) return w;
    }
    return control;
}

namespace {

bool Reachable(const CWnd* w) {
    return w->IsWindowVisible() && w->IsWindowEnabled();
}

bool IsRadio(const CWnd* w) {
    auto* button = dynamic_cast<const CButton*>(w);
    return button && button->IsRadio();
}

} // namespace

bool CWnd::IsDlgTabStop(CWnd* child) const {
    if (!Reachable(child)) return false;
    // A group of radio buttons counts as one stop, whatever its WS_TABSTOP bits: the checked
    // button, or the first reachable one if none is checked. A checked button that is hidden or
    // disabled is passed over, so the group can still be reached.
    if (!IsRadio(child)) return child->style_ & WS_TABSTOP;
    CWnd* first = nullptr;
    for (CWnd* w : GroupOf(child)) {
        if (!IsRadio(w) || !Reachable(w)) continue;
        if (static_cast<CButton*>(w)->GetCheck() == BST_CHECKED) return w == child;
        if (!first) first = w;
    }
    return first == child;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, bool previous) const {
    const auto n = static_cast<std::ptrdiff_t>(children_.size());
    const auto at = std::find(children_.begin(), children_.end(), control);
    // From outside the window (or from nowhere) the first stop comes, or the last going back.
    const std::ptrdiff_t from = at != children_.end() ? at - children_.begin() : previous ? n : -1;
    // Tab leaves the group of options it is in.
    const std::vector<CWnd*> options = IsRadio(control) ? GroupOf(control) : std::vector<CWnd*>{};
    // The other radio buttons of the group are skipped, but not the control itself, so it can be
    // found again when it is the only stop.
    auto leaving = [&](CWnd* w) {
        return w != control && IsRadio(w) && std::ranges::find(options, w) != options.end();
    };
    // With 4 children and no starting control, going forward starts from -1 and tries 0, 1, 2, 3;
    // going back starts from 4 and tries 3, 2, 1, 0. From a child, the last step returns to it.
    // Null means that there is no stop at all.
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        const std::ptrdiff_t i = previous ? from - step : from + step;
        CWnd* w = children_[static_cast<std::size_t>((i % n + n) % n)];
        if (!leaving(w) && IsDlgTabStop(w)) return w;
    }
    return nullptr;
}

void CWnd::SetWindowText(std::u16string_view text) {
    // Equal text ends here, so setting the same text repeatedly causes no change notices.
    if (text_ == text) return;
    text_ = std::u16string(text);
    NotifyChanged(platform::WindowChange::Text);
}

int CWnd::GetWindowText(char16_t* buffer, int maxCount) const {
    if (!buffer || maxCount <= 0) return 0;
    // maxCount includes the closing zero: "Hello" with 5 gives "Hell" and returns 4.
    std::u16string t = GetWindowText(maxCount);
    std::copy(t.begin(), t.end(), buffer);
    buffer[t.size()] = 0;
    return static_cast<int>(t.size());
}

std::u16string CWnd::GetWindowText(int maxCount) const {
    if (maxCount <= 0) return {};
    std::size_t n = std::min(text_.size(), static_cast<std::size_t>(maxCount - 1));
    // Never ends on the first half of a surrogate pair. For "ab" plus one paired character, a
    // maxCount of 4 leaves room for 3 units, and the cut moves back to 2.
    if (n > 0 && n < text_.size() && text_[n - 1] >= 0xD800 && text_[n - 1] < 0xDC00) --n;
    return text_.substr(0, n);
}

bool CWnd::ModifyStyle(unsigned remove, unsigned add) {
    // Removal comes first, so a bit named in both masks ends up set.
    unsigned style = (style_ & ~remove) | add;
    if (style == style_) return false;
    style_ = style;
    NotifyChanged(platform::WindowChange::Style);
    return true;
}

void CWnd::SetFont(const CFont& font, bool redraw) {
    font_ = font;
    hasFont_ = true;
    NotifyChanged(platform::WindowChange::Font);
    if (redraw) Invalidate(true);
}

bool CWnd::EnableWindow(bool enable) {
    bool wasDisabled = style_ & WS_DISABLED;
    // The result is the earlier state, true if the window was disabled, and not whether the call
    // succeeded.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable)
        style_ &= ~WS_DISABLED;
    else
        style_ |= WS_DISABLED;
    // The style bit is already set here, so handlers that run as the focus or the capture goes see
    // a disabled window.
    if (!enable && platform::FocusWindow() == this) platform::SetFocusWindow(nullptr);
    if (!enable) platform::EndCaptureWithin(*this);
    NotifyChanged(platform::WindowChange::Enabled);
    return wasDisabled;
}

bool CWnd::ShowWindow(int showCommand) {
    bool wasVisible = style_ & WS_VISIBLE;
    showCommand_ = showCommand;
    if (showCommand == SW_HIDE)
        style_ &= ~WS_VISIBLE;
    else
        style_ |= WS_VISIBLE;
    if ((style_ & WS_VISIBLE) != 0 && !wasVisible) Invalidate();
    // The style bit is cleared first, so focus handlers already see the window as hidden.
    // Minimizing keeps WS_VISIBLE and does not move the focus here.
    if (wasVisible && !(style_ & WS_VISIBLE)) HandFocusOn(*this);
    // Nothing of a window that no longer shows keeps the mouse.
    if (showCommand == SW_HIDE || IsMinimizing(showCommand)) platform::EndCaptureWithin(*this);
    NotifyChanged(platform::WindowChange::Visible);
    return wasVisible;
}

bool CWnd::IsWindowVisible() const {
    // Each link up to the first window without WS_CHILD must have a handle and be visible. A
    // hidden owner of a top-level window does not count.
    for (const CWnd* w = this; w; w = (w->style_ & WS_CHILD) ? w->parent_ : nullptr)
        if (!w->hwnd_ || !(w->style_ & WS_VISIBLE)) return false;
    return true;
}

void CWnd::MoveWindow(const CRect& rect, bool repaint) {
    Place(rect, insets_, repaint);
}

void CWnd::PlaceWindow(const CRect& rect, const CRect& insets) {
    Place(rect, insets, true);
}

// WM_SIZE carries the client size, as on Windows: a window whose frame changed hears it too.
void CWnd::Place(const CRect& rect, const CRect& insets, bool repaint) {
    // Measured before anything changes, since WM_SIZE depends on the client size: with the same
    // outer 100 x 50, insets going from 0 to 2 on each side make the client area 96 x 46 and send
    // it, while a mere move does not.
    CRect before;
    GetClientRect(&before);
    rect_ = rect;
    rect_.NormalizeRect();
    insets_ = insets;
    // A child scrolled or moved wholly out of its parent's sight lets go of the mouse.
    if (parent_ && (style_ & WS_CHILD)) {
        CRect parentClient, seen;
        parent_->GetClientRect(&parentClient);
        if (!seen.IntersectRect(rect_, parentClient)) platform::EndCaptureWithin(*this);
    }
    // The backend learns the new place before WM_SIZE, whose handler may lay out the children
    // within it.
    NotifyChanged(platform::WindowChange::Geometry);
    CRect after;
    GetClientRect(&after);
    if (after.Size() != before.Size() && hwnd_)
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(after.Width(), after.Height()));
    if (repaint) Invalidate();
}

void CWnd::GetWindowRect(CRect* rect) const {
    if (!rect) return;
    *rect = rect_;
    // A child's rectangle is kept in its parent's client coordinates. The parent's ClientToScreen
    // calls this method in turn, so the two climb to the top level. With a frame at (100,100),
    // insets of 4 left and 30 top, a child at (10,10) lands at (114,140).
    if (parent_ && (style_ & WS_CHILD)) parent_->ClientToScreen(rect);
}

void CWnd::GetClientRect(CRect* rect) const {
    if (!rect) return;
    // Insets larger than the window give an empty client area, not a negative one.
    const int width = rect_.Width() - insets_.left - insets_.right;
    const int height = rect_.Height() - insets_.top - insets_.bottom;
    *rect = CRect(0, 0, std::max(width, 0), std::max(height, 0));
}

void CWnd::ClientToScreen(CPoint* p) const {
    if (!p) return;
    CRect w;
    GetWindowRect(&w);
    p->Offset(w.left + insets_.left, w.top + insets_.top);
}

void CWnd::ClientToScreen(CRect* r) const {
    if (!r) return;
    CPoint o;
    ClientToScreen(&o);
    r->OffsetRect(o.x, o.y);
}

void CWnd::ScreenToClient(CPoint* p) const {
    if (!p) return;
    CPoint o;
    ClientToScreen(&o);
    p->Offset(-o.x, -o.y);
}

void CWnd::ScreenToClient(CRect* r) const {
    if (!r) return;
    CPoint o;
    ClientToScreen(&o);
    r->OffsetRect(-o.x, -o.y);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    CRect area;
    if (CWnd* owner = alternateOwner ? alternateOwner : GetOwner()) {
        owner->GetWindowRect(&area);
    } else {
        area = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }
    int w = rect_.Width(), h = rect_.Height();
    // Worked out in screen coordinates: in an owner 800 wide, a window of 300 starts 250 from its
    // left edge. A child needs the result in its parent's client coordinates, hence the conversion
    // below.
    CRect r(area.left + (area.Width() - w) / 2, area.top + (area.Height() - h) / 2, 0, 0);
    r.right = r.left + w;
    r.bottom = r.top + h;
    if (parent_ && (style_ & WS_CHILD)) parent_->ScreenToClient(&r);
    MoveWindow(r, false);
}

void CWnd::Invalidate(bool erase) {
    InvalidateRect(nullptr, erase);
}

void CWnd::InvalidateRect(const CRect* rect, bool erase) {
    if (!hwnd_) return;
    CRect client;
    GetClientRect(&client);
    CRect r = rect ? *rect : client;
    r.NormalizeRect();
    // An empty rectangle stands for the whole client area, as null does. If that is empty too,
    // nothing is marked for painting below.
    if (r.IsRectEmpty()) r = client;
    // Adds to what is already waiting, so several calls before the next paint are served by one.
    update_ = platform::Region::Combine(update_, platform::Region::FromRect(r), RGN_OR);
    if (update_.IsEmpty()) return;
    platform::MarkInvalid(hwnd_);
    platform::Windows().Invalidated(*this);
}

void CWnd::ValidateRect(const CRect* rect) {
    if (!rect) {
        update_ = {};
    } else {
        CRect r = *rect;
        r.NormalizeRect();
        update_ = platform::Region::Combine(update_, platform::Region::FromRect(r), RGN_DIFF);
    }
    // The window stays marked for painting until its last piece has been validated.
    if (update_.IsEmpty() && hwnd_) platform::MarkValid(hwnd_);
}

bool CWnd::GetUpdateRect(CRect* rect) const {
    if (rect) *rect = update_.Bounds();
    return !update_.IsEmpty();
}

void CWnd::UpdateWindow() {
    // A hidden window keeps its update region, so the paint is still due when it shows.
    if (hwnd_ && !update_.IsEmpty() && IsWindowVisible()) {
        HWND self = hwnd_;
        SendMessage(WM_PAINT);
        // Drops what the paint handler left unvalidated, so one call here ends with nothing
        // waiting.
        if (FromHandle(self) == this) ValidateRect(nullptr);
    }
}

LRESULT CWnd::SendMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    // Runs the handler at once, on the caller's stack. Without a handle no handler runs and the
    // answer is 0, which callers cannot tell from a handler's 0.
    if (!hwnd_) return 0;
    return WindowProc(msg, wParam, lParam);
}

bool CWnd::PostMessage(unsigned msg, WPARAM wParam, LPARAM lParam) {
    return platform::Post(hwnd_, msg, wParam, lParam);
}

LRESULT CWnd::WindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) {
    HWND self = hwnd_;
    // Handlers nest, for instance when a paint handler resizes a child that sends a message back.
    // Restoring the outer message afterwards keeps a later Default() in the outer handler on the
    // right one.
    MSG saved = current_;
    current_ = {self, msg, wParam, lParam};
    LRESULT result = 0;
    if (!OnWndMsg(msg, wParam, lParam, &result)) result = DefWindowProc(msg, wParam, lParam);
    // The handler may have destroyed (and deleted) this window: touch nothing then.
    if (FromHandle(self) == this) current_ = saved;
    return result;
}

void CWnd::DragAcceptFiles(bool accept) {
    if (acceptsFiles_ == accept) return;
    acceptsFiles_ = accept;
    NotifyChanged(platform::WindowChange::Style);
}

bool CWnd::OnWndMsg(unsigned msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    // An entry in the message map goes before the virtual handlers below, so a mapped message
    // reaches the virtual one only if the entry calls it.
    if (const CommandMap::Entry* e = FindMessageEntry(msg)) {
        *result = e->message(*this, wParam, lParam);
        return true;
    }
    // Taken as signed, so points left of or above the client area, as during a captured drag, stay
    // negative. It has meaning only for messages that carry a point.
    CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    auto other = [](WPARAM w) { return FromHandle(HWND{static_cast<std::uint32_t>(w)}); };
    switch (msg) {
    case WM_COMMAND:
        // False sends the message on to DefWindowProc; most other cases report it as handled
        // whatever the handler did.
        return OnCommand(wParam, lParam);
    case WM_NOTIFY:
        return OnNotify(wParam, lParam, result);
    case WM_CREATE:
        *result = OnCreate(reinterpret_cast<CREATESTRUCT*>(lParam));
        return true;
    case WM_DESTROY:
        OnDestroy();
        return true;
    case WM_CLOSE:
        OnClose();
        return true;
    case WM_TIMER:
        OnTimer(static_cast<int>(wParam));
        return true;
    case WM_DROPFILES:
        // The parameter is a pointer to the list of paths, which has to live until the handler
        // returns.
        if (lParam) OnDropFiles(*reinterpret_cast<const std::vector<std::u16string>*>(lParam));
        return true;
    case WM_SIZE:
        OnSize(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_ERASEBKGND:
        *result = OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
        return true;
    case WM_SETFOCUS:
        OnSetFocus(other(wParam));
        return true;
    case WM_KILLFOCUS:
        OnKillFocus(other(wParam));
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnKeyDown(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        OnKeyUp(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_CHAR:
        OnChar(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        return true;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<unsigned>(wParam), p);
        return true;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<unsigned>(wParam), p);
        return true;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<unsigned>(wParam), p);
        return true;
    case WM_RBUTTONDOWN:
        OnRButtonDown(static_cast<unsigned>(wParam), p);
        return true;
    case WM_RBUTTONUP:
        OnRButtonUp(static_cast<unsigned>(wParam), p);
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<unsigned>(wParam), p);
        return true;
    // The wheel distance is the signed high word: -120 travels as 0xFF88 and would read as 65416
    // without the cast.
    case WM_MOUSEWHEEL:
        *result = OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), p);
        return true;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), HIWORD(wParam), other(static_cast<WPARAM>(lParam)));
        return true;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam), other(static_cast<WPARAM>(lParam)));
        return true;
    case WM_CONTEXTMENU:
        OnContextMenu(other(wParam), p);
        return true;
    case WM_SETCURSOR:
        *result = OnSetCursor(other(wParam), static_cast<short>(LOWORD(lParam)), HIWORD(lParam));
        return true;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(other(static_cast<WPARAM>(lParam)));
        return true;
    case WM_CANCELMODE:
        OnCancelMode();
        return true;
    case WM_HELP:
        *result = OnHelpInfo();
        return true;
    case WM_SETFONT:
        SetFont(reinterpret_cast<const CFont*>(wParam), lParam != 0);
        return true;
    case WM_GETFONT:
        *result = reinterpret_cast<LRESULT>(GetFont());
        return true;
    default:
        return false;
    }
}

bool CWnd::OnHelpInfo() {
    // A child passes the request up and returns its parent's answer; the top-level window turns it
    // into the help command for the main window.
    if (style_ & WS_CHILD) return parent_ && parent_->SendMessage(WM_HELP) != 0;
    CWnd* main = AfxGetMainWnd();
    if (!main) return false;
    main->SendMessage(WM_COMMAND, ID_HELP);
    return true;
}

void CWnd::SetFont(const CFont* font, bool redraw) {
    // Null takes the window's own font away, whereas a font is handed to the overload that copies
    // it.
    if (font) return SetFont(*font, redraw);
    hasFont_ = false;
    NotifyChanged(platform::WindowChange::Font);
    if (redraw) Invalidate(true);
}

LRESULT CWnd::Default() {
    // Uses the message stored by WindowProc, so it makes sense only inside a handler and ignores
    // any parameters the handler has changed.
    return DefWindowProc(current_.message, current_.wParam, current_.lParam);
}

LRESULT CWnd::DefWindowProc(unsigned msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        // Reached through OnClose, so an override that does not call the base method or Default
        // keeps the window open.
        DestroyWindow();
        return 0;
    case WM_PAINT:
        // A handler that paints nothing still has to clear the region, or the window would stay
        // marked for painting.
        ValidateRect(nullptr);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
        // Input left to the default treatment goes to the backend with its original parameters.
        platform::Windows().DefaultInput(*this, {hwnd_, msg, wParam, lParam});
        return 0;
    case WM_SETCURSOR:
        // Every window here shows the arrow unless it sets a cursor of its own.
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return 1;
    case WM_CANCELMODE:
        // Only a capture held by this window is released, not one that another window has taken
        // meanwhile.
        if (platform::CaptureWindow() == this) ReleaseCapture();
        return 0;
    default:
        return 0;
    }
}

void CWnd::OnClose() {
    Default();
}

void CWnd::OnPaint() {
    Default();
}

bool CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    // No control handle means a menu item or a key; otherwise the high word is the control's
    // notification code and the enabled check is skipped.
    if (lParam == 0) {
        if (id == 0) return false;
        // Refuse a command whose source has become disabled since it was chosen or posted.
        CCmdUI state;
        state.m_nID = id;
        CmdArgs update;
        update.ui = &state;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, update);
        // A disabled command counts as handled, so it is dropped here and not offered further.
        if (state.enabled == false) return true;
        // The high word may only tell a key from a menu item, so it is replaced by the code that
        // command handlers are listed under.
        code = CN_COMMAND;
    }
    CmdArgs args;
    return OnCmdMsg(id, code, args);
}

bool CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return false;
    CmdArgs args;
    args.header = header;
    // The handler writes its answer straight into the result of the message.
    args.result = result;
    return OnCmdMsg(header->idFrom, CN_NOTIFY, args);
}

bool CWnd::WalkPreTranslateTree(CWnd* stop, MSG* msg) {
    for (CWnd* w = FromHandle(msg->hwnd); w; w = w->GetParent()) {
        if (w->PreTranslateMessage(msg)) return true;
        // The stop window is asked before the walk ends, so it is included; with null the walk
        // goes to the topmost parent.
        if (w == stop) break;
    }
    return false;
}

int CWnd::SetTimer(int id, unsigned elapseMs) {
    if (!hwnd_) return 0;
    platform::SetTimer(hwnd_, id, elapseMs);
    return id;
}

bool CWnd::KillTimer(int id) {
    return hwnd_ && platform::KillTimer(hwnd_, id);
}

CWnd* CWnd::SetFocus() {
    // Without a handle the focus stays where it is, and the present holder is returned.
    return hwnd_ ? platform::SetFocusWindow(this) : platform::FocusWindow();
}

CWnd* CWnd::GetFocus() {
    return platform::FocusWindow();
}

CWnd* CWnd::SetCapture() {
    return hwnd_ ? platform::SetCaptureWindow(this) : platform::CaptureWindow();
}

CWnd* CWnd::GetCapture() {
    return platform::CaptureWindow();
}

bool ReleaseCapture() {
    return platform::SetCaptureWindow(nullptr) != nullptr;
}

bool CWnd::OnSetCursor(CWnd*, int, unsigned) {
    return Default() != 0;
}

void CWnd::SetDlgItemText(int id, std::u16string_view text) {
    if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

std::u16string CWnd::GetDlgItemText(int id) const {
    CWnd* item = GetDlgItem(id);
    return item ? item->GetWindowText() : std::u16string();
}

int CWnd::GetDlgItemText(int id, char16_t* buffer, int maxCount) const {
    CWnd* item = GetDlgItem(id);
    if (!item) {
        // A missing control gives an empty, terminated string, so the caller never reads an unset
        // buffer.
        if (buffer && maxCount > 0) buffer[0] = 0;
        return 0;
    }
    return item->GetWindowText(buffer, maxCount);
}

void CWnd::SetDlgItemInt(int id, int value, bool isSigned) {
    // The same bits are written either way: -1 appears as "-1" or as "4294967295".
    if (isSigned)
        SetDlgItemText(id, base::format(u"%d", value));
    else
        SetDlgItemText(id, base::format(u"%u", static_cast<unsigned>(value)));
}

int CWnd::GetDlgItemInt(int id, bool* translated, bool isSigned) const {
    // Cleared first, so every early return reports failure; this is how a caller tells a real 0
    // from no number.
    if (translated) *translated = false;
    CWnd* item = GetDlgItem(id);
    if (!item) return 0;
    std::u16string text = item->GetWindowText();
    std::size_t end = 0;
    long long v = base::parseInteger(text, &end);
    if (end == 0) return 0;
    // Checked in the wider type, before the cast could wrap. "3000000000" fails as signed; as
    // unsigned it passes and returns -1294967296, which the caller casts back.
    if (isSigned ? (v < INT32_MIN || v > INT32_MAX) : (v < 0 || v > UINT32_MAX)) return 0;
    if (translated) *translated = true;
    return static_cast<int>(v);
}

void CWnd::CheckDlgButton(int id, int check) {
    if (auto* button = GetDlgItemAs<CButton>(id)) button->SetCheck(check);
}

int CWnd::IsDlgButtonChecked(int id) const {
    auto* button = GetDlgItemAs<CButton>(id);
    return button ? button->GetCheck() : BST_UNCHECKED;
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (CWnd* child : children_) {
        int id = child->GetDlgCtrlID();
        // The range goes by id and includes both ends, whatever the order of the children. A
        // checkId outside it leaves the whole range unchecked.
        if (id < firstId || id > lastId) continue;
        if (auto* button = dynamic_cast<CButton*>(child))
            button->SetCheck(id == checkId ? BST_CHECKED : BST_UNCHECKED);
    }
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
    for (CWnd* child : children_) {
        int id = child->GetDlgCtrlID();
        if (id < firstId || id > lastId) continue;
        if (auto* button = dynamic_cast<CButton*>(child))
            if (button->GetCheck() == BST_CHECKED) return id;
    }
    return 0;
}

int CWnd::MessageBox(std::u16string_view text, std::u16string_view caption, unsigned type) {
    // The leading :: is needed: plain MessageBox would find this member, which hides the free
    // function.
    return ::MessageBox(this, text, caption, type);
}

void CWnd::NotifyChanged(platform::WindowChange what) {
    // Without a handle the backend does not know the window, so the change is only stored.
    if (hwnd_) platform::Windows().Changed(*this, what);
}

void CWnd::NotifyParent(int code) {
    // The handle in lParam marks this as coming from a control, so the parent's OnCommand keeps
    // the code and skips its enabled check. The parent's handler has finished when this returns.
    if (parent_ && hwnd_)
        parent_->SendMessage(WM_COMMAND, MAKEWPARAM(id_, code), static_cast<LPARAM>(hwnd_.value));
}

bool CWnd::SubclassDlgItem(int id, CWnd* parent) {
    if (!parent || hwnd_) return false;
    CWnd* old = parent->GetDlgItem(id);
    if (!old) return false;
    // State and creation values are taken while the old control is still whole, as it is destroyed
    // further down.
    TakeStateFrom(*old);
    CREATESTRUCT cs;
    cs.style = old->style_;
    cs.exStyle = old->exStyle_;
    cs.rect = old->rect_;
    cs.parent = parent;
    cs.id = id;
    cs.name = old->text_;
    // Take the old control's place among its siblings, so tab and group order stay.
    auto& siblings = parent->children_;
    auto pos = std::find(siblings.begin(), siblings.end(), old) - siblings.begin();
    // Taking over the parent's ownership, if it has any, keeps the old object alive through
    // DestroyWindow; it is released just after.
    std::unique_ptr<CWnd> owned = parent->ReleaseOwnedChild(old);
    // Asked before the old control goes, because DestroyWindow hands the focus on to a parent.
    bool hadFocus = platform::FocusWindow() == old;
    old->DestroyWindow();
    owned.reset();
    // If this fails, the old control is already gone and the parent has neither.
    if (!CreateWindowObject(cs)) return false;
    std::erase(siblings, this);
    // Creation put the new control last. Replacing B in A B C leaves A C, then A C N, and moving N
    // to index 1 gives A N C. The minimum keeps the index valid if the list has become shorter.
    siblings.insert(siblings.begin() + std::min<std::ptrdiff_t>(pos, siblings.size()), this);
    if (hadFocus) SetFocus();
    return true;
}

short GetKeyState(int virtualKey) {
    // Only the high bit is reported, which makes the value negative while the key is down, so
    // tests for < 0 and for 0x8000 both work.
    return platform::IsKeyDown(virtualKey) ? static_cast<short>(0x8000) : 0;
}

int GetSystemMetrics(int index) {
    // The screen size comes from the backend on each call, so it is not a stored value; an index
    // not listed below gives 0.
    platform::DeviceCaps caps = platform::Windows().ScreenCaps();
    switch (index) {
    case SM_CXSCREEN:
        return caps.horzRes;
    case SM_CYSCREEN:
        return caps.vertRes;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 17;
    default:
        return 0;
    }
}
