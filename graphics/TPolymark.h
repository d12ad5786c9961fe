// TPolymark: a mark set, a picture of copies of one marker graphic placed on points (the
// handles of selected graphics). Marks keep their screen size at any zoom unless scaled.
#pragma once

#include "graphics/TPicture.h"

#include <memory>

namespace pxg {

class TPolymark : public TPicture {
public:
    explicit TPolymark(TToolConstruct mode = 0);
    ~TPolymark() override;

    uint16_t isA() const override { return ClassId::TPolymark; }
    // The picture stream of the marks, the marker's fields, then scale marks.
    void write(pxgiostr& os) const override;
    void read(pxgiostr& is) override;
    TPolymark* Copy() const override;
    void CopyFrom(const TPolymark* other);
    // Normalised and widened by half the marker's larger side plus 1.
    void GetBoundsRect(TMathRect* out) const override;
    void FastDraw(TPXGPort* port) override;
    void Draw(TPXGPort* port) override;

    // Draw the marks at their zoomed places in their unzoomed size.
    virtual void DrawUnscaled(TPXGPort* port);
    virtual void FastDrawUnscaled(TPXGPort* port);
    // A copy of the marker centred on p, with the mark set's pen and brush.
    virtual void AddMark(const TGPoint* p);
    // A new rectangle marker of half a scroll-bar arrow's width and half a scroll bar's height.
    virtual void makestdmark();
    // The area unscaled marks may cover at the zoom of the port's space.
    virtual void GetUpdateRect(TPXGPort* port, TMathRect* out) const;
    // Keeps a copy of marker, or makes the standard marker for null.
    virtual void SetMarker(const TGraphic* marker);

    TGraphic* Marker() const { return marker_.get(); }
    // While 0, marks keep their size on the screen whatever the zoom.
    int32_t scaleMarks = 0;

private:
    bool drawsUnscaled(TPXGPort* port) const;
    void drawUnscaled(TPXGPort* port, bool fast);

    std::unique_ptr<TGraphic> marker_;
};

// A new empty mark set with the standard marker, owned by the caller.
TPolymark* makepolymark(TToolConstruct mode);

} // namespace pxg
