// Shapes with an outline drawn by one port call each: the shape base, rectangles, rounded
// rectangles and lines.
#pragma once

#include "graphics/TGraphic.h"

namespace pxg {

class TShape : public TGraphic {
public:
    TShape(int32_t left = 0, int32_t top = 0, int32_t right = 0, int32_t bottom = 0,
           TToolConstruct mode = 1);

    uint16_t isA() const override { return ClassId::TShape; }
    // Normalised and widened by pen width / 2 + 1 on every side: the room the outline takes.
    void GetBoundsRect(TMathRect* out) const override;
    // Null selects the default pen or brush.
    void SetPen(const TGPen* pen) override { replacePen(pen); }
    void SetBrush(const TGBrush* brush) override { replaceBrush(brush); }
    // Draws with whatever pen and brush the port holds.
    void FastDraw(TPXGPort* port) override;
    // Gives the port this shape's pen and brush, then draws.
    void Draw(TPXGPort* port) override;
    // Makes the shape symmetric about its centre with p on its right-bottom edge.
    virtual void SetRadial(const TGPoint* p);

protected:
    virtual void DrawOn(TPXGPort*) {}
};

class TRectangle : public TShape {
public:
    TRectangle(int32_t left = 0, int32_t top = 0, int32_t right = 0, int32_t bottom = 0,
               TToolConstruct mode = 1, void* model = nullptr);

    uint16_t isA() const override { return ClassId::TRectangle; }
    TRectangle* Copy() const override;
    const char16_t* nameOf() const { return u"TRectangle"; }

protected:
    void DrawOn(TPXGPort* port) override;
};

class TRoundRect : public TShape {
public:
    TRoundRect(int32_t left = 0, int32_t top = 0, int32_t right = 0, int32_t bottom = 0,
               TToolConstruct mode = 1)
        : TShape(left, top, right, bottom, mode) {}

    uint16_t isA() const override { return ClassId::TRoundRect; }
    TRoundRect* Copy() const override;
    TRegionHandle AsPhysicalRegion(TPXGPort* port) override;

protected:
    void DrawOn(TPXGPort* port) override;
};

// The origin and the corner are the end points, in the order given.
class TLine : public TShape {
public:
    TLine(int32_t x1 = 0, int32_t y1 = 0, int32_t x2 = 0, int32_t y2 = 0, TToolConstruct mode = 1);

    uint16_t isA() const override { return ClassId::TLine; }
    // The graphic fields, then the pen's fields once more.
    void write(pxgiostr& os) const override;
    void read(pxgiostr& is) override;
    TLine* Copy() const override;
    // A line keeps its brush.
    void SetBrush(const TGBrush*) override {}
    void UpdateColor(bool patterned) override;
    void Mark(TPolymark* marks) const override;

    // The pen width of the colour look; not stored.
    int32_t lineWidth = 1;

protected:
    void DrawOn(TPXGPort* port) override;
};

// New shapes owned by the caller.
TRectangle* makerect(int32_t left, int32_t top, int32_t right, int32_t bottom, TToolConstruct mode,
                     void* model);
TRoundRect* makeroundrect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                          TToolConstruct mode);
TLine* makeline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TToolConstruct mode);

} // namespace pxg
