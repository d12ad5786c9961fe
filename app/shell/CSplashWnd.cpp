/*
 * Shows at most one start-up picture, tracked by a file-level pointer. ShowSplashScreen creates
 * the window and OnCreate starts its timer. The timer or a key or button press leads to
 * HideSplashScreen, and the window's destruction deletes the object, whose destructor clears the
 * pointer.
 */
#include "app/shell/CSplashWnd.h"

#include "app/resources/SplashBitmap.h"
#include "platform/core/CDC.h"
#include "platform/core/CWinApp.h"

namespace {

bool showSplash = false;
CSplashWnd* splash = nullptr;

bool IsDismissingInput(unsigned message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

void CSplashWnd::EnableSplashScreen(bool enable) {
    showSplash = enable;
}

CSplashWnd* CSplashWnd::Current() {
    return splash;
}

void CSplashWnd::ShowSplashScreen(CWnd* parent) {
    if (!showSplash || splash) return;
    splash = new CSplashWnd;
    // A failure before a window exists, such as a bitmap that does not load, leaves the object to
    // be deleted here. The null test works because the destructor clears the pointer.
    if (!splash->Create(parent)) {
        // A window that came and went has deleted itself already.
        if (splash && !splash->IsWindow()) delete splash;
        splash = nullptr;
        return;
    }
    splash->UpdateWindow();
}

bool CSplashWnd::Create(CWnd* parent) {
    if (!app::LoadSplashBitmap(bitmap_)) return false;
    CSize size = bitmap_.GetBitmapDimension();
    // A popup above the main frame that goes with it.
    if (!CWnd::Create({}, WS_POPUP | WS_VISIBLE, CRect(0, 0, size.cx, size.cy), parent, 0))
        return false;
    CenterWindow(parent);
    return true;
}

CSplashWnd::~CSplashWnd() {
    if (splash == this) splash = nullptr;
}

bool CSplashWnd::PreTranslateAppMessage(const MSG* msg) {
    if (!splash || !msg || !IsDismissingInput(msg->message)) return false;
    splash->HideSplashScreen();
    return true;
}

void CSplashWnd::HideSplashScreen() {
    // This ends in PostNcDestroy, which deletes the object, so no member may be used afterwards.
    DestroyWindow();
    if (CWnd* main = AfxGetMainWnd()) main->UpdateWindow();
}

int CSplashWnd::OnCreate(CREATESTRUCT*) {
    SetTimer(kTimerId, kShowMs);
    return 0;
}

void CSplashWnd::OnPaint() {
    CPaintDC dc(this);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    CBitmap old = memory.SelectObject(bitmap_);
    CSize size = bitmap_.GetBitmapDimension();
    dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    // Puts the old bitmap back before the memory DC goes, so bitmap_ is not left selected in it.
    memory.SelectObject(old);
}

void CSplashWnd::OnTimer(int) {
    HideSplashScreen();
}

void CSplashWnd::PostNcDestroy() {
    bitmap_.DeleteObject();
    delete this;
}
