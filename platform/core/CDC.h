// The device context: GDI's drawing state, mapping and text layout over a drawing device.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DrawDevice.h"

class CWnd;
namespace platform {
struct Metafile;
class Printer;

// A text a device context drew, in device pixels: where its lines went, and the room it was
// laid out in (DrawText's rectangle; a text drawn at a point has none but its own). Text
// turned by its font's escapement is not told.
struct DrawnText {
    std::u16string text;
    CRect drawn;
    CRect room;
};
// Hears of every text drawn on a device from now on; an empty one stops it. Tests look at
// what the program draws through it.
void SetDrawnTextObserver(std::function<void(const DrawnText&)> observer);
// Whether anyone hears: drawing works out what it would tell only then, so that nobody
// listening costs the drawing nothing.
bool DrawnTextObserved();
void TellDrawnText(const DrawnText& text);
}

// A device context in the manner of GDI. Pens, brushes, fonts and bitmaps are values: selecting
// one copies it in and hands back a copy of the one it replaces, so nothing can dangle. All
// coordinates are logical units, turned into device pixels through the mapping mode, the window
// and viewport origins and extents; clip regions are in device units, as in GDI.
// Without a device every drawing call is accepted and does nothing.
class CDC {
public:
    CDC();
    explicit CDC(std::shared_ptr<platform::DrawDevice> device);
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    platform::DrawDevice* GetDevice() const { return device_.get(); }
    const std::shared_ptr<platform::DrawDevice>& DeviceHandle() const { return device_; }
    void SetDevice(std::shared_ptr<platform::DrawDevice> device);
    bool IsPrinting() const { return m_bPrinting; }
    int GetDeviceCaps(int index) const;

    // Memory device contexts: a device like ref's (the screen when null) that draws on the
    // selected bitmap.
    bool CreateCompatibleDC(CDC* ref);

    // Printing device contexts: they draw on the printer's pages, answer IsPrinting, and take
    // the document and page steps, which return a value above 0 when they worked, as GDI's do.
    bool AttachPrinter(std::shared_ptr<platform::Printer> printer);
    platform::Printer* GetPrinter() const { return printer_.get(); }
    int StartDoc(std::u16string_view title);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

    // Mapping.
    int SetMapMode(int mode);
    int GetMapMode() const { return state_.mapMode; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(CPoint p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const { return state_.windowOrg; }
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(CSize s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const { return state_.windowExt; }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(CPoint p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const { return state_.viewportOrg; }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint OffsetWindowOrg(int dx, int dy);
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(CSize s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const { return state_.viewportExt; }
    void LPtoDP(CPoint* points, int count = 1) const;
    void LPtoDP(CRect* rect) const;
    void LPtoDP(CSize* size) const;
    void DPtoLP(CPoint* points, int count = 1) const;
    void DPtoLP(CRect* rect) const;
    void DPtoLP(CSize* size) const;

    // Objects and attributes.
    CPen SelectObject(const CPen& pen);
    CBrush SelectObject(const CBrush& brush);
    CFont SelectObject(const CFont& font);
    CBitmap SelectObject(const CBitmap& bitmap);
    void SelectStockObject(int stockObject);
    const CPen& GetCurrentPen() const { return state_.draw.pen; }
    const CBrush& GetCurrentBrush() const { return state_.draw.brush; }
    const CFont& GetCurrentFont() const { return state_.draw.font; }
    const CBitmap& GetCurrentBitmap() const { return bitmap_; }
    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const { return state_.draw.textColor; }
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const { return state_.draw.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return state_.draw.bkMode; }
    int SetROP2(int mode);
    int GetROP2() const { return state_.draw.rop2; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return state_.draw.polyFillMode; }
    int SetStretchBltMode(int mode);
    unsigned SetTextAlign(unsigned flags);
    unsigned GetTextAlign() const { return state_.textAlign; }
    CPoint SetBrushOrg(int x, int y); // device units
    CPoint GetBrushOrg() const { return state_.draw.brushOrg; }
    int SaveDC();
    bool RestoreDC(int saved); // a negative value counts back from the newest save

    // Clipping.
    int SelectClipRgn(const CRgn* rgn); // device units; null removes the clip region
    int SelectClipRgn(const CRgn* rgn, int mode);
    int IntersectClipRect(int l, int t, int r, int b);
    int IntersectClipRect(const CRect& r) {
        return IntersectClipRect(r.left, r.top, r.right, r.bottom);
    }
    int ExcludeClipRect(int l, int t, int r, int b);
    int ExcludeClipRect(const CRect& r) {
        return ExcludeClipRect(r.left, r.top, r.right, r.bottom);
    }
    int GetClipBox(CRect* rect) const; // logical units
    bool PtVisible(int x, int y) const;

    // Lines and shapes.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
    bool LineTo(int x, int y);
    bool LineTo(CPoint p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return state_.position; }
    bool Polyline(const CPoint* points, int count);
    bool Polygon(const CPoint* points, int count);
    bool Rectangle(int l, int t, int r, int b);
    bool Rectangle(const CRect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    // The dotted mark of the control with the keyboard, inverting what it is drawn over: drawn
    // twice, it is gone.
    void DrawFocusRect(const CRect& r);
    bool Ellipse(int l, int t, int r, int b);
    bool Ellipse(const CRect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
    bool RoundRect(int l, int t, int r, int b, int ew, int eh);
    bool Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
    bool Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
    bool Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
    void FillRect(const CRect& r, const CBrush& brush);
    void FillSolidRect(const CRect& r, COLORREF c);
    void FrameRect(const CRect& r, const CBrush& brush);
    void InvertRect(const CRect& r);
    COLORREF SetPixel(int x, int y, COLORREF c);
    COLORREF GetPixel(int x, int y) const;

    // Regions (in logical units, as GDI takes them).
    bool FillRgn(const CRgn& rgn, const CBrush& brush);
    bool PaintRgn(const CRgn& rgn);
    bool FrameRgn(const CRgn& rgn, const CBrush& brush, int width, int height);
    bool InvertRgn(const CRgn& rgn);

    // Blits.
    bool PatBlt(int x, int y, int w, int h, std::uint32_t rop);
    bool BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, std::uint32_t rop);
    bool StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs,
                    std::uint32_t rop);

    // Text.
    bool TextOut(int x, int y, std::u16string_view text);
    // Lays text out in the rectangle as DrawText does; returns the height of the text, or with
    // DT_VCENTER or DT_BOTTOM the offset from the top to the bottom of it. DT_CALCRECT widens or
    // narrows the rectangle to the text and draws nothing.
    int DrawText(std::u16string_view text, CRect* rect, unsigned format);
    int DrawTextEx(std::u16string_view text, CRect* rect, unsigned format) {
        return DrawText(text, rect, format);
    }
    CSize GetTextExtent(std::u16string_view text) const;
    CSize GetOutputTextExtent(std::u16string_view text) const { return GetTextExtent(text); }
    bool GetTextMetrics(TEXTMETRIC* tm) const;

    bool m_bPrinting = false;

protected:
    // The rectangle of the device in device units: what an empty clip means.
    CRect DeviceBounds() const;

private:
    struct State {
        int mapMode = MM_TEXT;
        CPoint windowOrg;
        CSize windowExt{1, 1};
        CPoint viewportOrg;
        CSize viewportExt{1, 1};
        unsigned textAlign = TA_LEFT | TA_TOP;
        CPoint position;
        // In logical units here; Snapshot turns pen width and font height into pixels.
        platform::DrawState draw;
    };

    int MapX(int x) const;
    int MapY(int y) const;
    CPoint Map(CPoint p) const { return {MapX(p.x), MapY(p.y)}; }
    CRect MapRect(int l, int t, int r, int b) const;
    std::vector<CPoint> MapPoints(const CPoint* points, int count) const;
    int ScaleX(int len) const;
    int ScaleY(int len) const;
    platform::DrawState Snapshot() const;
    LOGFONT DeviceFont() const;
    void ApplyFixedMapping();
    // Extents count only in the scalable modes and are never 0; returns the previous one.
    CSize SetExtent(CSize& extent, int cx, int cy);
    void AdjustIsotropic();
    int SetClip(std::optional<platform::Region> clip);
    platform::Region DeviceRegion(const CRgn& rgn) const;
    CPoint AlignedOrigin(CPoint ref, std::u16string_view text, bool advance);
    bool Shape(platform::ArcKind kind, int l, int t, int r, int b, int x3, int y3, int x4, int y4);

    std::shared_ptr<platform::DrawDevice> device_;
    std::shared_ptr<platform::Printer> printer_;
    State state_;
    std::vector<State> saved_;
    CBitmap bitmap_;
};

// The device context of a window's client area, released when it goes out of scope.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
};

// The device context of a paint: clipped to what was invalid, which it then marks valid.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    CRect m_rcPaint; // the area to paint, in device units

private:
    HWND wnd_; // looked up again at the end: the paint may have destroyed the window
};

// A device context that records into an enhanced metafile.
class CMetaFileDC : public CDC {
public:
    CMetaFileDC();
    // ref is the reference device: its resolution and its text measures (the screen when
    // null). frame is the picture's frame in hundredths of a millimetre (null: the bounds of
    // what is drawn). Without a file name the metafile lives in memory (for the clipboard);
    // with one, CloseEnhanced writes it as an enhanced metafile file. False when the file's
    // folder does not exist.
    bool CreateEnhanced(CDC* ref, std::u16string_view fileName, const CRect* frame,
                        std::u16string_view description);
    // The recorded metafile; null when nothing was created or its file cannot be written, in
    // which case a file that was there before is left as it was.
    std::shared_ptr<const platform::Metafile> CloseEnhanced();

private:
    std::u16string description_;
    std::u16string fileName_;
    std::optional<CRect> frame_;
    std::shared_ptr<platform::DrawDevice> reference_;
};
