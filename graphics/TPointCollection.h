// TPointCollection: the owned vertex list of polylines and polygons, with a packed array of
// device points beside it for the port's drawing calls.
#pragma once

#include "graphics/TGPoint.h"
#include "graphics/basearray.h"

#include <vector>

namespace pxg {

class TPointCollection : public basearray {
public:
    TPointCollection();

    uint16_t isA() const override { return ClassId::TPointCollection; }
    // Only TGPoint objects are accepted.
    bool classok(const Obj* element) const override;

    virtual TPointCollection* Copy() const;
    void CopyFrom(const TPointCollection* other);
    // The collection takes ownership of the points given to these.
    virtual void Add(TGPoint* point);
    virtual TGPoint* First() const;
    virtual TGPoint* Last() const;
    // Moves every point and every current device point by delta.
    virtual void Offset(const TGPoint* delta);
    // The device points (refreshed when stale), owned by the collection; null when empty.
    virtual const TPhysPoint* Physical();
    virtual void Physicalize();
    // Returns count - 1 after adding.
    virtual int insert(TGPoint* point);
    virtual void atRemove(int index);
    virtual void atInsert(int index, TGPoint* point);
    // Replaces and destroys the point at index.
    virtual void atPut(int index, TGPoint* point);
    virtual void remove(TGPoint* point);
    virtual void removeAll();
    virtual void write(pxgiostr& os);
    // Reads into an empty collection; a count the stream cannot hold fails the stream.
    virtual void read(pxgiostr& is);

    TGPoint* at(int index) const;
    int getCount() const { return GetItemsInContainer(); }
    void forEach(void (*action)(TGPoint* point, void* data), void* data) const;
    int physicalSize() const { return physicalSize_; }
    bool changed() const { return changed_ != 0; }

private:
    std::vector<TPhysPoint, graphicpool::Allocator<TPhysPoint>> physical_; // none while empty
    int physicalSize_ = 0;             // bytes; count x 8 when current
    int changed_ = 0;
};

} // namespace pxg
