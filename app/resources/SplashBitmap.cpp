/*
 * Draws the start-up picture in memory: LoadSplashBitmap selects a new bitmap into a memory
 * device, paints the background, the rules and three centred lines of text in that order, and
 * hands the bitmap over only when it is finished.
 */
#include "app/resources/SplashBitmap.h"

#include "platform/core/CDC.h"

namespace app {

namespace splash_bitmap {

constexpr COLORREF kBackground = RGB(239, 255, 241); // the windows' default background
constexpr COLORREF kTitle = RGB(117, 0, 0);          // and text colour
constexpr COLORREF kRule = RGB(0, 128, 0);

void DrawText(CDC& dc, std::u16string_view text, int top, int bottom, int points, int weight) {
    LOGFONT lf;
    // Points to pixels at 96 per inch, negative to ask for character height rather than cell
    // height: 36 gives -48, and 14 gives -18 since the division drops the fraction.
    lf.lfHeight = -points * 96 / 72;
    lf.lfWeight = weight;
    lf.lfFaceName = u"Arial";
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont old = dc.SelectObject(font);
    CRect r(0, top, kSplashWidth, bottom);
    dc.DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
}

} // namespace splash_bitmap

bool LoadSplashBitmap(CBitmap& bitmap) {
    using namespace splash_bitmap;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return false;
    CBitmap image;
    if (!image.CreateCompatibleBitmap(&dc, kSplashWidth, kSplashHeight)) return false;
    CBitmap old = dc.SelectObject(image);
    dc.FillSolidRect(CRect(0, 0, kSplashWidth, kSplashHeight), kBackground);
    dc.FillSolidRect(CRect(0, 0, kSplashWidth, 8), kRule);
    dc.FillSolidRect(CRect(0, kSplashHeight - 8, kSplashWidth, kSplashHeight), kRule);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kTitle);
    DrawText(dc, u"Corvane", 40, 120, 36, FW_BOLD);
    DrawText(dc, u"Version 8.0", 120, 160, 14, FW_NORMAL);
    DrawText(dc, u"Multi-attribute decision analysis", 170, 210, 11, FW_NORMAL);
    // Takes the image out of the device before it is handed to the caller.
    dc.SelectObject(old);
    bitmap = image;
    return true;
}

} // namespace app
