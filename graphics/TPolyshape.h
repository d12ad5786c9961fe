// Vertex shapes: the polyshape base with its owned vertices, polylines and polygons.
#pragma once

#include "graphics/TPointCollection.h"
#include "graphics/TShape.h"

#include <memory>
#include <span>

namespace pxg {

class TPolyshape : public TShape {
public:
    explicit TPolyshape(TToolConstruct mode = 1);
    ~TPolyshape() override;

    uint16_t isA() const override { return ClassId::TPolyshape; }
    // The graphic fields, then the vertices.
    void write(pxgiostr& os) const override;
    void read(pxgiostr& is) override;
    TPolyshape* Copy() const override = 0;
    void CopyFrom(const TPolyshape* other);

    // The bounds follow the vertices: these setters do nothing.
    void SetOrigin(const TGPoint*) override {}
    void SetCorner(const TGPoint*) override {}
    void SetTop(int32_t) override {}
    void SetLeft(int32_t) override {}
    void SetBottom(int32_t) override {}
    void SetRight(int32_t) override {}
    void SetRadial(const TGPoint*) override {}
    void ConvertToDisplay(TGraphSpace* space) override;
    void Offset(const TGPoint* delta) override;
    void Scale(int32_t xPercent, int32_t yPercent) override;
    void Mark(TPolymark* marks) const override;
    TRegionHandle AsPhysicalRegion(TPXGPort* port) override;

    // The device points the port draws, owned by the shape; null when there are none.
    virtual const TPhysPoint* Physical();
    virtual void Physicalize();
    virtual void FindBounds();
    virtual void FixBounds(const TGPoint* p);
    // Keeps a deep copy of vertices (an empty list for null).
    virtual void SetVertices(const TPointCollection* vertices);
    // The shape takes ownership of the points given to these.
    virtual void Add(TGPoint* p);
    // Appends new vertices at the points, as Add of each would, with the device points made
    // once at the end instead of after every vertex.
    void AddPoints(std::span<const TPhysPoint> points);
    virtual void AtInsert(int index, TGPoint* p);
    // Replaces the vertex at index; a point equal to it changes nothing and is released.
    virtual void AtPut(int index, TGPoint* p);
    virtual void AtFree(int index);
    virtual int Count() const { return vertices_->getCount(); }
    virtual void FastAdd(TGPoint* p);
    virtual TGPoint* First() const { return vertices_->First(); }
    virtual void FreeAll();
    virtual TGPoint* Last() const { return vertices_->Last(); }

    TPointCollection* Vertices() const { return vertices_.get(); }

private:
    std::unique_ptr<TPointCollection> vertices_;
};

class TPolyline : public TPolyshape {
public:
    explicit TPolyline(TToolConstruct mode = 1);

    uint16_t isA() const override { return ClassId::TPolyline; }
    void read(pxgiostr& is) override;
    TPolyline* Copy() const override;
    // A polyline keeps its brush.
    void SetBrush(const TGBrush*) override {}
    void UpdateColor(bool patterned) override;

    // The pen width of the colour look; not stored.
    int32_t lineWidth = 1;

protected:
    void DrawOn(TPXGPort* port) override;
};

class TPolygon : public TPolyshape {
public:
    explicit TPolygon(TToolConstruct mode = 1) : TPolyshape(mode) {}

    uint16_t isA() const override { return ClassId::TPolygon; }
    TPolygon* Copy() const override;

protected:
    void DrawOn(TPXGPort* port) override;
};

// A new empty polyline owned by the caller.
TPolyline* makepolyline(TToolConstruct mode);

} // namespace pxg
