// MFCPort: the drawing port of the program's views. It carries out the graphics library's device
// operations on a device context, and copies pictures to the clipboard and pastes them back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/TPXGPort.h"
#include "platform/core/GdiObjects.h"

class CDC;
class CMavQZNView;
class CWnd;

namespace pxg {
class TGBitmap;
class TGPalette;
class TPicture;
class pxgiostr;
} // namespace pxg

// The header of the private clipboard block "QZNGraphic", as ReadClipHeader fills it.
struct ClipHeader {
    char name[11] = {}; // at most 10 characters and a terminator
    std::uint16_t version1 = 0;
    std::uint16_t version2 = 0;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
};

class MFCPort : public pxg::TPXGPort {
public:
    static constexpr std::uint16_t classId = 344;
    // The registered name of the private picture format on the clipboard.
    static constexpr char16_t privateFormat[] = u"QZNGraphic";

    explicit MFCPort(CWnd* owner);
    ~MFCPort() override;

    std::uint16_t isA() const override { return classId; }
    MFCPort* Copy() const override;
    void Dissociate() override;
    void SetPhysicalPen() override;
    void SetPhysicalBrush() override;
    void SetPhysicalSpace() override {}
    void SetPhysicalPalette() override;
    void SetPhysicalTextPen() override;

    pxg::TRegionHandle AsEllipticalRegion(pxg::TGraphic* graphic) override;
    pxg::TBrushHandle AsPhysicalBrush(pxg::TDCHandle dc, const pxg::TGBrush* brush,
                                      pxg::TInstanceHandle instance) override;
    pxg::TCursorHandle AsPhysicalCursor(pxg::TSymCursor cursor,
                                        pxg::TInstanceHandle instance) override;
    pxg::TRegionHandle AsPhysicalRegion(pxg::TGRegion* region) override;
    pxg::TRegionHandle AsPolyRegion(pxg::TPolyshape* shape) override;
    pxg::TRegionHandle AsRectRegion(const pxg::TMathRect* r) override;
    pxg::TRegionHandle AsRoundRectRegion(pxg::TGraphic* graphic) override;
    void GetDisplayMetrics() override;
    bool PointInRegion(pxg::TGRegion* region, const pxg::TGPoint* p) override;
    // A font of its own for the text pen (never a stock font); the device releases it.
    pxg::TFontHandle AsPhysicalFont(const pxg::TTextPen* pen) override;
    void DissociateWindow() override;
    void DrawAligned(pxg::TAligned* label) override;
    void DrawArc(pxg::TEllipticalArc* arc) override;
    void DrawEllipse(pxg::TGEllipse* ellipse) override;
    void DrawGrid() override;
    void DrawLine(pxg::TLine* line) override;
    void DrawPie(pxg::TPie* pie) override;
    void DrawPolygon(pxg::TPolygon* shape) override;
    void DrawPolyline(pxg::TPolyline* shape) override;
    void DrawRect(pxg::TRectangle* rect) override;
    void DrawRegion(pxg::TGRegion* region) override;
    void DrawRoundRect(pxg::TRoundRect* shape) override;
    void DrawBitmap(pxg::TGBitmap* bitmap) override;
    void DrawGIcon(pxg::TGIcon* icon) override;
    void GetUpdateRect(pxg::TMathRect* r) override;
    void SetUpdateRect(const pxg::TMathRect* r) override;
    void SetUpdateRegion(pxg::TGraphic* graphic) override;
    void ExcludeUpdateRegion(pxg::TGraphic* graphic) override;
    void ExcludeUpdateRect(const pxg::TMathRect* r) override;
    // Invalidates the owner's whole client area, whatever the rectangle.
    void InvalidateRectangle(const pxg::TMathRect* r, bool erase) override;
    void InvalidateRegion(pxg::TGRegion* region, bool erase) override;
    void InvertRectangle(const pxg::TMathRect* r) override;
    void InvertRegion(pxg::TGRegion* region) override;
    void InvalidateText(pxg::TLabel* label, bool erase) override;
    void FixText(pxg::TLabel* label) override;
    void SnapShot(const pxg::TMathRect* r, pxg::TGBitmap* bitmap) override;
    void DrawTxt(pxg::TLabel* label) override { DrawLabelText(label); }
    void Setup() override;
    void Cleanup() override;

    // Own operations.
    virtual void HookA(std::int32_t value, std::int32_t a, std::int32_t b) { HookB(static_cast<std::int16_t>(value), a, b); }
    virtual void HookB(std::int32_t, std::int32_t, std::int32_t) {}
    virtual void WriteClipHeader(pxg::pxgiostr& os);
    // Reads the header; the name is kept within its field whatever length the block claims.
    virtual int ReadClipHeader(pxg::pxgiostr& is, ClipHeader& header);
    // Attaches to the owner window's device context; false when there is none.
    virtual bool AttachToOwner();
    virtual void DrawLabelText(pxg::TLabel* label);
    virtual void HookC(std::int32_t) {}
    // The clipboard text into the label; the caller has opened the clipboard.
    virtual bool PasteText(pxg::TLabel* label);
    virtual bool PasteBitmap(pxg::TGBitmap* bitmap);
    // Adds to picture what the clipboard holds: the private format's graphics, or its text as a
    // multi-line label. A damaged private block gives what was read before the damage.
    virtual bool PastePicture(pxg::TGraphSpace* space, pxg::TPicture* picture);
    virtual void AnimatePaletteEntries(pxg::TGPalette* palette, int index, int start, int count) {}

    // Places a metafile of the picture (with the view's overlay and extra pictures when it is
    // the view's main picture) and, for any other picture, the private block. True when the
    // clipboard took the copy.
    bool CopyToClipboard(CMavQZNView* view, pxg::TPicture* picture);
    // The private block of the picture on the clipboard, which the caller has opened.
    bool PutPrivateFormat(pxg::TPicture* picture);
    // The bytes of the private block: the 26-byte header, then the picture stream.
    std::string PrivateBlock(pxg::TPicture* picture);

    CDC* dc = nullptr;  // the device context drawn on; not owned
    CWnd* owner;        // not owned
    bool recording = false;

private:
    // The attachment marker the port uses while it holds its owner's DC.
    void* OwnerMarker() { return this; }
    bool MakeBrush(const pxg::TGBrush& brush, CBrush& made);
    void SelectFont(const LOGFONT& font);
    void RealiseStockFont(int stockObject);
    void ApplyTextColours(const pxg::TTextPen& pen);

    std::unique_ptr<CDC> ownerDC_; // the DC AttachToOwner made
};

// The font description of a text pen as the port realises it, in world units: the pen's own
// description for a font-carrying pen, else one built from its symbols through the port's tables.
LOGFONT TextPenFont(const pxg::TPXGPort& port, const pxg::TTextPen& pen);
// A library colour as a platform colour reference.
COLORREF ColorOf(const pxg::TMavColor* colour);
