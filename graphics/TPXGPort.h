// The drawing port: TMavPort keeps the drawing state and re-applies it to an attached device;
// TPXGPort adds the symbol tables and the device operations, which do nothing here and which a
// platform port overrides.
#pragma once

#include "graphics/TGPalette.h"
#include "graphics/TGPen.h"
#include "graphics/TGraphSpace.h"
#include "graphics/pxghandles.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace pxg {

class TAligned;
class TEllipticalArc;
class TGBitmap;
class TGEllipse;
class TGIcon;
class TGRegion;
class TGraphic;
class TLabel;
class TLine;
class TMavBitmap;
class TPXGPrinter;
class TPXGWindow;
class TPie;
class TPolygon;
class TPolyline;
class TPolyshape;
class TRectangle;
class TRoundRect;

// Cursor symbols index the port's cursor table (0 to 24).
using TSymCursor = int32_t;

class TMavPort : public PXGObject {
public:
    TMavPort();
    ~TMavPort() override;
    TMavPort(const TMavPort&) = delete;
    TMavPort& operator=(const TMavPort&) = delete;

    uint16_t isA() const override { return ClassId::TMavPort; }
    virtual TMavPort* Copy() const = 0;
    // Without an update rectangle: non-zero exactly when a graphic is given.
    virtual int ShouldDraw(const TGraphic* graphic) const;
    // Recalculates a flagged space first, then keeps a copy.
    virtual void SetSpace(TGraphSpace* space);
    virtual void SetBrush(const TGBrush* brush);
    virtual void SetPen(const TGPen* pen);
    virtual void SetTextPen(const TTextPen* pen);
    // Keeps copies of the palette's colours; null leaves the port without a palette.
    virtual void SetPalette(const TGPalette* palette);
    virtual void SetSystemColors();
    virtual void Dissociate() {}
    // Realise the state on the attached device.
    virtual void SetPhysicalPen() = 0;
    virtual void SetPhysicalBrush() = 0;
    virtual void SetPhysicalSpace() = 0;
    virtual void SetPhysicalPalette() = 0;
    virtual void SetPhysicalTextPen() = 0;

    void CopyFrom(const TMavPort* other);

    TGPen* GetPen() const { return pen_.get(); }
    TGBrush* GetBrush() const { return brush_.get(); }
    TTextPen* GetTextPen() const { return textPen_.get(); }
    TGPalette* GetPalette() const { return palette_.get(); }
    TGraphSpace* GetSpace() const { return space_.get(); }
    // The area being repainted, in world units; null for the whole area.
    const TMathRect* UpdateRectangle() const { return updateRect_.get(); }
    void SetUpdateRectangle(const TMathRect* r);

    // Non-null while the port is attached to a device; a platform port sets and clears it.
    void* Attachment() const { return attachment_; }
    void SetAttachment(void* marker) { attachment_ = marker; }
    bool IsAttached() const { return attachment_ != nullptr; }

private:
    void* attachment_ = nullptr;
    std::unique_ptr<TGPen> pen_;
    std::unique_ptr<TGBrush> brush_;
    std::unique_ptr<TTextPen> textPen_;
    std::unique_ptr<TMathRect> updateRect_;
    std::unique_ptr<TGPalette> palette_;
    std::unique_ptr<TGraphSpace> space_;
};

class TPXGPort : public TMavPort {
public:
    // Association kinds.
    enum : int32_t {
        assocNone = 0,
        assocWindow = 1,
        assocBitmap = 2,
        assocPrinter = 3,
        assocScreen = 4
    };

    TPXGPort();

    uint16_t isA() const override { return ClassId::TPXGPort; }
    TPXGPort* Copy() const override;
    // Only while attached, through the operation for the association kind.
    void Dissociate() override;
    void SetPhysicalPen() override {}
    void SetPhysicalBrush() override {}
    void SetPhysicalSpace() override {}
    void SetPhysicalPalette() override {}
    void SetPhysicalTextPen() override {}

    // Device primitives: nothing, null or false here.
    virtual TRegionHandle AsEllipticalRegion(TGraphic* graphic);
    virtual TBrushHandle AsPhysicalBrush(TDCHandle dc, const TGBrush* brush,
                                         TInstanceHandle instance);
    virtual TCursorHandle AsPhysicalCursor(TSymCursor cursor, TInstanceHandle instance);
    virtual TRegionHandle AsPhysicalRegion(TGRegion* region);
    virtual TRegionHandle AsPolyRegion(TPolyshape* shape);
    virtual TRegionHandle AsRectRegion(const TMathRect* r);
    virtual TRegionHandle AsRoundRectRegion(TGraphic* graphic);
    // Sets the display metrics to (0, 0); a platform port reads its display device.
    virtual void GetDisplayMetrics();
    virtual bool PointInRegion(TGRegion* region, const TGPoint* p);
    virtual TFontHandle AsPhysicalFont(const TTextPen* pen);
    virtual bool Associate(TMavBitmap* bitmap);
    virtual bool Associate(TPXGPrinter* printer);
    virtual bool Associate(TPXGWindow* window);
    virtual bool AssociateScreen();
    virtual void DissociateScreen() {}
    virtual void DissociatePrinter() {}
    virtual void DissociateWindow() {}
    virtual void DissociateBitmap() {}
    virtual void DrawAligned(TAligned*) {}
    virtual void DrawArc(TEllipticalArc*) {}
    virtual void DrawEllipse(TGEllipse*) {}
    virtual void DrawGrid() {}
    virtual void DrawLine(TLine*) {}
    virtual void DrawPie(TPie*) {}
    virtual void DrawPolygon(TPolygon*) {}
    virtual void DrawPolyline(TPolyline*) {}
    virtual void DrawRect(TRectangle*) {}
    virtual void DrawRegion(TGRegion*) {}
    virtual void DrawRoundRect(TRoundRect*) {}
    virtual void DrawBitmap(TGBitmap*) {}
    virtual void DrawGIcon(TGIcon*) {}
    // Leaves r unchanged here.
    virtual void GetUpdateRect(TMathRect* r);
    virtual void SetUpdateRect(const TMathRect*) {}
    virtual void SetUpdateRegion(TGraphic*) {}
    virtual void ExcludeUpdateRegion(TGraphic*) {}
    virtual void ExcludeUpdateRect(const TMathRect*) {}
    virtual void InvalidateRectangle(const TMathRect*, bool /*erase*/) {}
    virtual void InvalidateRegion(TGRegion*, bool /*erase*/) {}
    virtual void InvertRectangle(const TMathRect*) {}
    virtual void InvertRegion(TGRegion*) {}
    // While attached: measures a modified label, then invalidates its bounds.
    virtual void InvalidateText(TLabel* label, bool erase);
    // A platform port measures the label's text and calls its FixSize.
    virtual void FixText(TLabel*) {}
    virtual void SnapShot(const TMathRect*, TGBitmap*) {}
    virtual void DrawTxt(TLabel*) {}
    virtual void DrawTxtW(TLabel*) {}
    // Sets the four stock flags.
    virtual void Setup();
    virtual void Cleanup() {}

    void CopyFrom(const TPXGPort* other);

    // Binding symbols 11 to 20 to face names; other symbols are ignored. Null unbinds.
    void AddSymFont(int32_t symbol, const char16_t* face);
    // The integer form binds no name: the entry is left unbound.
    void AddSymFont(int32_t symbol, uint16_t id);
    // Symbols 20 to 29.
    void AddBrushPattern(int32_t symbol, const char16_t* name);
    void AddBrushPattern(int32_t symbol, uint16_t id);
    // Symbols 15 to 24.
    void AddSymCursor(int32_t symbol, const char16_t* name);
    void AddSymCursor(int32_t symbol, uint16_t id);

    // Symbol lookups for the device side. A symbol outside its table gives the entry of the
    // default symbol (1; 0 for cursors), so no lookup reads outside a table.
    int32_t BackgroundModeOf(int32_t backgroundSymbol) const;
    int32_t DrawModeOf(int32_t mode) const;
    uint32_t BitmapOpOf(int32_t mode) const;
    int32_t PenStyleOf(int32_t style) const;
    const TResourceId& CursorOf(TSymCursor cursor) const;
    int32_t BrushStyleOf(int32_t pattern) const;
    const TResourceId& PatternNameOf(int32_t pattern) const;
    int32_t PitchAndFamilyOf(TSymFont font) const;
    const std::optional<std::u16string>& FaceOf(TSymFont font) const;

    const std::array<int32_t, 3>& BackgroundModes() const { return backgroundModes_; }
    const std::array<int32_t, 9>& DrawModes() const { return drawModes_; }
    const std::array<uint32_t, 9>& BitmapOps() const { return bitmapOps_; }
    const std::array<int32_t, 9>& ModeToBitmapOp() const { return modeToBitmapOp_; }
    const std::array<int32_t, 7>& PenStyles() const { return penStyles_; }
    const std::array<TResourceId, 25>& Cursors() const { return cursors_; }
    const std::array<int32_t, 30>& BrushStyles() const { return brushStyles_; }
    const std::array<TResourceId, 30>& PatternNames() const { return patternNames_; }
    const std::array<int32_t, 21>& PitchAndFamilies() const { return pitchAndFamily_; }
    const std::array<std::optional<std::u16string>, 21>& Faces() const { return faces_; }

    uint32_t ClipboardFormat() const { return clipboardFormat_; }
    void SetClipboardFormat(uint32_t id) { clipboardFormat_ = id; }
    TGPoint& DisplayResolution() { return displayResolution_; }
    TGPoint& DisplaySize() { return displaySize_; }
    int32_t Association() const { return association_; }
    void SetAssociation(int32_t kind) { association_ = kind; }

    // Set while the device's own stock object of the kind is selected.
    bool stockPen = true;
    bool stockBrush = true;
    bool stockFont = true;
    bool stockPalette = true;

private:
    std::array<int32_t, 3> backgroundModes_;
    std::array<int32_t, 9> drawModes_;
    std::array<uint32_t, 9> bitmapOps_;
    std::array<int32_t, 9> modeToBitmapOp_;
    std::array<int32_t, 7> penStyles_;
    std::array<TResourceId, 25> cursors_;
    std::array<int32_t, 30> brushStyles_;
    std::array<TResourceId, 30> patternNames_;
    std::array<int32_t, 21> pitchAndFamily_;
    std::array<std::optional<std::u16string>, 21> faces_;
    uint32_t clipboardFormat_;
    TGPoint displayResolution_;
    TGPoint displaySize_;
    int32_t association_ = assocNone;
};

} // namespace pxg
