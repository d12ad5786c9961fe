/*
 * Keeps one cursor state for the program and tells the window backend when the cursor to show
 * changes. SetCursor stores the cursor and calls Show, which compares it and the window under the
 * mouse with what the backend last heard; while a CursorBatch lives, the report waits until the
 * outermost batch ends. Wait cursors run beside this on a nesting count, and the backend hears of
 * the first start and the last end.
 */
#include "platform/core/Cursors.h"

#include <utility>

#include "platform/core/CWnd.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"

namespace platform {

namespace {

struct CursorState {
    HCURSOR set{CursorShape::Arrow};
    int waitDepth = 0;
    int batchDepth = 0;
    // What the backend was last told, so it hears of changes only.
    HWND shownWindow;
    HCURSOR shown;
};

CursorState& CursorStates() {
    static CursorState state;
    return state;
}

// Tells the backend of the cursor set, for the window under the mouse; the wait cursor shows
// over it until the wait ends.
void Show() {
    CursorState& state = CursorStates();
    if (state.batchDepth > 0 || !state.set) return;
    CWnd* window = MouseWindow();
    HWND handle = window ? window->GetSafeHwnd() : HWND{};
    // Both window and cursor must match to stay silent, so the same shape over another window is
    // reported again. The shown cursor starts as none, which differs from the initial Arrow.
    if (handle == state.shownWindow && state.set == state.shown) return;
    state.shownWindow = handle;
    state.shown = state.set;
    Windows().CursorChanged(window, state.set.Shape());
}

} // namespace

CursorBatch::CursorBatch() {
    ++CursorStates().batchDepth;
}

CursorBatch::~CursorBatch() {
    if (--CursorStates().batchDepth == 0) Show();
}

bool Waiting() {
    return CursorStates().waitDepth > 0;
}

void BeginWaitCursor() {
    if (CursorStates().waitDepth++ == 0) Windows().WaitCursorChanged(true);
}

void EndWaitCursor() {
    CursorState& state = CursorStates();
    // An end without a start is ignored; a count below zero would make the next BeginWaitCursor
    // miss its change from 0 and go unreported.
    if (state.waitDepth == 0) return;
    if (--state.waitDepth == 0) Windows().WaitCursorChanged(false);
}

} // namespace platform

HCURSOR LoadCursor(std::nullptr_t, int standardId) {
    using platform::CursorShape;
    static constexpr std::pair<int, CursorShape> standard[] = {
        {IDC_ARROW, CursorShape::Arrow},
        {IDC_IBEAM, CursorShape::IBeam},
        {IDC_WAIT, CursorShape::Wait},
        {IDC_CROSS, CursorShape::Cross},
        {IDC_UPARROW, CursorShape::UpArrow},
        {IDC_SIZENWSE, CursorShape::SizeNWSE},
        {IDC_SIZENESW, CursorShape::SizeNESW},
        {IDC_SIZEWE, CursorShape::SizeWE},
        {IDC_SIZENS, CursorShape::SizeNS},
        {IDC_SIZEALL, CursorShape::SizeAll},
        {IDC_NO, CursorShape::No},
        {IDC_HAND, CursorShape::Hand},
        {IDC_APPSTARTING, CursorShape::AppStarting}};
    for (auto [id, shape] : standard)
        if (id == standardId) return HCURSOR(shape);
    return {};
}

HCURSOR LoadCursor(std::u16string_view resourceName) {
    const platform::CursorShape* shape = platform::Resources().FindCursor(resourceName);
    return shape ? HCURSOR(*shape) : HCURSOR();
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = GetCursor();
    platform::CursorStates().set = cursor;
    platform::Show();
    return previous;
}

HCURSOR GetCursor() {
    return platform::Waiting() ? HCURSOR(platform::CursorShape::Wait) : platform::CursorStates().set;
}

void CWaitCursor::Restore() {
    // The depth is left alone. The notice is repeated because a nested start would not reach the
    // backend.
    if (platform::Waiting()) platform::Windows().WaitCursorChanged(true);
}
