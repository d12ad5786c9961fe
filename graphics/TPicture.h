// Pictures: ordered display lists of graphics (the first drawn first, at the bottom), selection
// sets that refer to graphics owned elsewhere, and regions used as compound areas.
#pragma once

#include "graphics/TShape.h"

#include <vector>

namespace pxg {

// A test answers true or false for a graphic and the caller's data; an action answers nothing.
using TCondFunc = bool (*)(TGraphic* graphic, void* data);
using TActionFunc = void (*)(TGraphic* graphic, void* data);

class TPicture : public TShape {
public:
    explicit TPicture(TToolConstruct mode = 1);
    ~TPicture() override;

    uint16_t isA() const override { return ClassId::TPicture; }
    // The element count, then per element its class id (uint16) and its fields.
    void write(pxgiostr& os) const override;
    // Appends the elements of a picture stream. Reading stops at the first element that is
    // unknown, truncated or damaged; the elements before it are kept and the stream is failed.
    void read(pxgiostr& is) override;
    TPicture* Copy() const override;
    void CopyFrom(const TPicture* other);

    // A picture's bounds follow its elements: these setters do nothing.
    void SetOrigin(const TGPoint*) override {}
    void SetCorner(const TGPoint*) override {}
    void SetTop(int32_t) override {}
    void SetLeft(int32_t) override {}
    void SetBottom(int32_t) override {}
    void SetRight(int32_t) override {}
    void SetRadial(const TGPoint*) override {}
    void Offset(const TGPoint* delta) override;
    void Scale(int32_t xPercent, int32_t yPercent) override;
    // The picture's own text pen; the graphics keep theirs. Null gives a default one.
    void SetTextPen(const TTextPen* pen) override { replaceTextPen(pen); }
    void GetBoundsRegion(TGRegion* region) const override;
    void GetFastRegion(TGRegion* region) const override;
    void Invalidate(TPXGPort* port) override;
    void FastDraw(TPXGPort* port) override;
    void Draw(TPXGPort* port) override;
    void Redraw(TPXGPort* port) override;
    uint32_t TextLength() const override;

    virtual void AlignVCenter();
    virtual void AlignHCenter();
    virtual void AlignTop();
    virtual void AlignLeft();
    virtual void AlignBottom();
    virtual void AlignRight();
    virtual void FixBounds(const TGraphic* graphic);
    virtual void CalcCorners(TGraphSpace* space, TPXGPort* port);
    virtual void FindBounds();
    // Adds to selection every graphic, from the bottom, that passes the test.
    virtual void ChooseThat(TCondFunc test, TPicture* selection, void* data);
    virtual void BringFront(TGraphic* graphic);
    virtual void SendBack(TGraphic* graphic);
    virtual TGraphic* FindWithId(int32_t id) const;
    virtual TGraphic* At(int index) const;
    virtual int IndexOf(const TGraphic* graphic) const;
    // The adding operations take ownership (except in a selection set) and ignore null.
    virtual void AtInsert(int index, TGraphic* graphic);
    virtual void AtPut(int index, TGraphic* graphic);
    // Unlinks without freeing; the caller owns the graphic then.
    virtual void AtRemove(int index);
    virtual void AtFree(int index);
    virtual void Add(TGraphic* graphic);
    // Appends without touching the bounds.
    virtual void FastAdd(TGraphic* graphic);
    // Moves every graphic of from, in its order, to stand before index here (at the end for
    // an index outside); from is left empty.
    void TakeAll(int index, TPicture& from);
    virtual void Remove(TGraphic* graphic);
    virtual void RemoveAll();
    virtual void Free(TGraphic* graphic);
    virtual void FreeItem(TGraphic* graphic);
    virtual void FreeAll();
    virtual TGraphic* First() const { return At(0); }
    virtual TGraphic* FirstThat(TCondFunc test, void* data) const;
    virtual TGraphic* Last() const { return At(Count() - 1); }
    virtual TGraphic* LastThat(TCondFunc test, void* data) const;
    // The graphic after (before) the given one, wrapping around; null when it is not held.
    virtual TGraphic* Next(const TGraphic* graphic) const;
    virtual TGraphic* NextThat(const TGraphic* graphic, TCondFunc test, void* data) const;
    virtual TGraphic* Previous(const TGraphic* graphic) const;
    virtual TGraphic* PreviousThat(const TGraphic* graphic, TCondFunc test, void* data) const;
    virtual void ForEach(TActionFunc action, void* data) const;
    virtual void ForEachBackwards(TActionFunc action, void* data) const;
    // The topmost graphic under p.
    virtual TGraphic* ThatContains(const TGPoint* p, TPXGPort* port) const;
    virtual TGraphic* NextContains(const TGPoint* p, const TGraphic* graphic, TPXGPort* port) const;
    virtual TGraphic* PreviousContains(const TGPoint* p, const TGraphic* graphic,
                                       TPXGPort* port) const;

    int Count() const { return static_cast<int>(items_.size()); }

protected:
    // Forgets every element without freeing any.
    void releaseNodes() { items_.clear(); }
    // Gives the port this picture's pen, brush and text pen to draw its elements with.
    void lendAttributes(TPXGPort* port) const;

private:
    int findNode(const TGraphic* graphic) const;
    void removeNode(int index);
    void alignEach(void (*move)(TGraphic* graphic, const TMathRect& bounds));

    std::vector<TGraphic*> items_;
};

// A selection set: lists graphics that another picture owns and never frees them.
class TSubpicture : public TPicture {
public:
    explicit TSubpicture(TToolConstruct mode = 1) : TPicture(mode) {}
    ~TSubpicture() override;

    uint16_t isA() const override { return ClassId::TSubpicture; }
    // Graphics read from a stream have no other owner: the set then owns them.
    void read(pxgiostr& is) override;
    TSubpicture* Copy() const override;
    // Lists the very graphics of other, not copies.
    void CopyFrom(const TSubpicture* other);
    void FreeItem(TGraphic* graphic) override;

private:
    bool ownsElements_ = false;
};

// A picture used as a compound area for hit tests, inversion and invalidation.
class TGRegion : public TPicture {
public:
    // Mode 0 makes a visible grey area with a one-unit pen.
    explicit TGRegion(TToolConstruct mode = 1);

    uint16_t isA() const override { return ClassId::TGRegion; }
    TGRegion* Copy() const override;
    // region becomes a deep copy of this region.
    void GetBoundsRegion(TGRegion* region) const override;
    void FastDraw(TPXGPort* port) override;
    void Draw(TPXGPort* port) override;

protected:
    void DrawOn(TPXGPort* port) override;
};

// A new graphic of the kind a picture stream names by class id, as the stream reader makes it
// before it reads the fields; null for an id the stream cannot hold.
TGraphic* MakeStreamGraphic(uint16_t classId);
// Lets pictures stream a graphic kind of the application: make gives a new, empty graphic of the
// class, which then reads its fields. The library's own kinds cannot be replaced.
void RegisterStreamGraphic(uint16_t classId, TGraphic* (*make)());

// New objects owned by the caller.
TPicture* makepicture(TToolConstruct mode);
TSubpicture* makesubpicture(TToolConstruct mode);
TGRegion* makeregion(TToolConstruct mode);

} // namespace pxg
