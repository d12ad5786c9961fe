/*
 * Keeps pictures of one size in a vector and runs a single drag, whose state is one static object
 * shared by all lists. BeginDrag copies a picture into it, DragEnter makes it visible, DragMove
 * places it, and DragLeave hides it until the next DragEnter. Tell then passes the picture, or
 * null when nothing is to show, to the window service.
 */
#include "platform/core/CImageList.h"

#include "platform/core/Services.h"

namespace {

struct DragInfo {
    CImageList::DragState state;
    HWND lock;
    bool entered = false;
};

DragInfo& Info() {
    static DragInfo info;
    return info;
}

// The screen point of a point in the locked window's coordinates.
CPoint OnScreen(CPoint p) {
    if (CWnd* lock = CWnd::FromHandle(Info().lock)) {
        CRect r;
        lock->GetWindowRect(&r);
        p.Offset(r.left, r.top);
    }
    return p;
}

void Tell() {
    const CImageList::DragState& s = Info().state;
    platform::Windows().DragImageChanged(s.dragging && s.shown ? &s.image : nullptr, s.topLeft);
}

} // namespace

CImageList::~CImageList() = default;

bool CImageList::Create(int cx, int cy, unsigned, int, int) {
    // A refused size leaves the list as it was; an accepted one drops the old images, which had
    // the old size.
    if (cx <= 0 || cy <= 0) return false;
    cx_ = cx;
    cy_ = cy;
    images_.clear();
    created_ = true;
    return true;
}

int CImageList::Add(const platform::Image& image, COLORREF mask) {
    if (!created_) return -1;
    platform::Image own(cx_, cy_, mask);
    // Pixels are copied just where the picture has them, and a 20-wide picture in a 16-wide list
    // loses columns 16 to 19.
    for (int y = 0; y < cy_; ++y)
        for (int x = 0; x < cx_; ++x)
            if (image.Contains(x, y)) own.Set(x, y, image.At(x, y));
    const std::uint32_t maskPixel = platform::ColorToPixel(mask);
    for (std::uint32_t& pixel : own.pixels)
        if ((pixel & 0xFFFFFFu) == maskPixel) pixel = kTransparent;
    images_.push_back(std::move(own));
    return GetImageCount() - 1;
}

const platform::Image* CImageList::GetImage(int index) const {
    if (index < 0 || index >= GetImageCount()) return nullptr;
    // This points into the vector, so a later Add or Create can leave it dangling.
    return &images_[static_cast<std::size_t>(index)];
}

bool CImageList::BeginDrag(int image, CPoint hotSpot) {
    const platform::Image* picture = GetImage(image);
    if (!picture || Info().state.dragging) return false;
    Info() = {};
    Info().state.dragging = true;
    Info().state.image = *picture;
    Info().state.hotSpot = hotSpot;
    return true;
}

bool CImageList::DragEnter(CWnd* lock, CPoint point) {
    DragInfo& info = Info();
    if (!info.state.dragging) return false;
    info.lock = lock ? lock->GetSafeHwnd() : HWND{};
    // DragMove returns false until this is set, so it must come before that call.
    info.entered = true;
    info.state.shown = true;
    return DragMove(point);
}

bool CImageList::DragMove(CPoint point) {
    DragInfo& info = Info();
    if (!info.state.dragging || !info.entered) return false;
    // With the window at (100, 50), hot spot (5, 4) and point (10, 10), the screen point is (110,
    // 60) and the corner (105, 56).
    CPoint at = OnScreen(point);
    at.Offset(-info.state.hotSpot.x, -info.state.hotSpot.y);
    info.state.topLeft = at;
    Tell();
    return true;
}

bool CImageList::DragLeave(CWnd*) {
    DragInfo& info = Info();
    if (!info.state.dragging) return false;
    info.entered = false;
    info.state.shown = false;
    Tell();
    return true;
}

bool CImageList::DragShowNolock(bool show) {
    DragInfo& info = Info();
    if (!info.state.dragging) return false;
    // The entered flag is left alone, so DragMove keeps the position current while the image is
    // hidden.
    info.state.shown = show;
    Tell();
    return true;
}

void CImageList::EndDrag() {
    // Read before the reset wipes it, so the service hears of the end only if a drag was running.
    const bool was = Info().state.dragging;
    Info() = {};
    if (was) Tell();
}

const CImageList::DragState& CImageList::Drag() {
    return Info().state;
}
