// TGraphic: the drawable object of the library, a world rectangle with its own pen, brush and
// text pen. It draws, invalidates, inverts and hit-tests itself through a drawing port.
#pragma once

#include "graphics/TGPen.h"
#include "graphics/TMathRect.h"
#include "graphics/pxghandles.h"

#include <memory>

namespace pxg {

class TGBitmap;
class TGRegion;
class TGraphSpace;
class TPXGPort;
class TPolymark;

// Construction mode; only regions give it a meaning (0 makes a visible grey area).
using TToolConstruct = int32_t;

class TGraphic : public TMathRect {
public:
    TGraphic(int32_t left = 0, int32_t top = 0, int32_t right = 0, int32_t bottom = 0);
    ~TGraphic() override;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;

    uint16_t isA() const override { return ClassId::TGraphic; }
    void write(pxgiostr& os) const override;
    // Reads the graphic fields; a marker byte 0 ends the record, keeping the other fields.
    void read(pxgiostr& is) override;
    TGraphic* Copy() const override;
    // Bounds, pen, brush, text pen and id; not the colour fields nor the model object.
    void CopyFrom(const TGraphic* other);
    bool ContainedInRect(const TMathRect* r) const override;
    bool VisibleInRect(const TMathRect* r) const override;
    using TMathRect::Contains;

    // Keep copies; the argument stays the caller's. Null is ignored here; shapes and pictures
    // take it as the default.
    virtual void SetPen(const TGPen* pen);
    virtual void SetBrush(const TGBrush* brush);
    virtual void SetTextPen(const TTextPen* pen);
    virtual void SetColorNum(int32_t number, int32_t scheme, int32_t greyLevel, bool patterned,
                             int32_t colorCount);
    // Derives the colour from the colour fields; patterned asks for a black-and-white look.
    virtual void UpdateColor(bool patterned);
    virtual void MarkCorners(TPolymark* marks) const;
    virtual void Mark(TPolymark* marks) const { MarkCorners(marks); }
    // Measures what needs measuring on the display (labels).
    virtual void CalcCorner(TGraphSpace* space, TPXGPort* port);
    virtual void GetBoundsRegion(TGRegion* region) const;
    virtual void GetFastRegion(TGRegion* region) const;
    // The hit test: inside the bounds and inside the area the port finds for the graphic.
    virtual bool Contains(const TGPoint* p, TPXGPort* port) const;
    // A device region of the graphic, owned by the caller.
    virtual TRegionHandle AsPhysicalRegion(TPXGPort* port);
    virtual void AlignToGrid(const TGraphSpace* space);
    virtual void Invert(TPXGPort* port);
    virtual void Invalidate(TPXGPort* port);
    virtual void FastDraw(TPXGPort* port);
    virtual void Draw(TPXGPort* port);
    virtual void Redraw(TPXGPort* port);
    // Renders the graphic into bitmap; true when the bitmap then holds bits.
    virtual bool AsBitmap(TPXGPort* port, int32_t colour, TGBitmap* bitmap);
    virtual uint32_t TextLength() const { return 0; }

    // Changeable through a const graphic, as when the graphic owned them through pointers.
    TGPen* GetPen() const { return &pen_; }
    TGBrush* GetBrush() const { return &brush_; }
    TTextPen* GetTextPen() const { return otherTextPen_ ? otherTextPen_.get() : &textPen_; }

    int32_t id = 0;
    int32_t colorNum = -1;
    int32_t colorScheme = 0;
    int32_t greyLevel = 2;
    int32_t colorCount = 0; // colours of the gradient scheme; not stored
    bool varyPenStyle = false;
    bool varyBrushPattern = true;
    bool colorPenAndText = true;
    // The decision-model object the graphic shows; the library never follows it.
    void* modelObject = nullptr;

protected:
    void replacePen(const TGPen* pen);
    void replaceBrush(const TGBrush* brush);
    void replaceTextPen(const TTextPen* pen);

private:
    // Pen, brush and a plain text pen are held in place, so that a graphic costs one block;
    // a text pen of another kind (a user's font) is kept apart and stands for the plain one.
    mutable TGPen pen_;
    mutable TGBrush brush_;
    mutable TTextPen textPen_;
    std::unique_ptr<TTextPen> otherTextPen_;
};

} // namespace pxg
