/*
 * Keeps a list of points it owns and, beside it, a packed array of device points for drawing and
 * streaming. Operations that change which points are held set changed_, and Physical and write
 * rebuild the array when they find it set; Offset moves both sides together instead. Code that
 * alters a point through at() leaves changed_ alone, so it must call Physicalize itself before the
 * array is used again.
 */
#include "graphics/TPointCollection.h"

#include "graphics/pxgiostr.h"

namespace pxg {

TPointCollection::TPointCollection() {
    SetOwnsElements(true);
}

bool TPointCollection::classok(const Obj* element) const {
    return dynamic_cast<const TGPoint*>(element) != nullptr;
}

TPointCollection* TPointCollection::Copy() const {
    auto* copy = new TPointCollection;
    copy->CopyFrom(this);
    return copy;
}

void TPointCollection::CopyFrom(const TPointCollection* other) {
    if (!other || other == this) return;
    Flush();
    // basearray::Add is called directly because the device array is taken over from other below,
    // so this list need not be marked stale.
    for (int i = 0; i < other->getCount(); ++i)
        basearray::Add(other->at(i)->Copy());
    // A stale source is refreshed first, so copying can rewrite the array of a const source.
    if (other->changed_) const_cast<TPointCollection*>(other)->Physicalize();
    physical_ = other->physical_;
    physicalSize_ = physical_.empty() ? 0 : other->physicalSize_;
    changed_ = 0;
}

void TPointCollection::Add(TGPoint* point) {
    if (!point) return;
    changed_ = 1;
    basearray::Add(point);
}

TGPoint* TPointCollection::First() const {
    return at(0);
}

TGPoint* TPointCollection::Last() const {
    return at(getCount() - 1);
}

void TPointCollection::Offset(const TGPoint* delta) {
    if (!delta) return;
    for (int i = 0; i < getCount(); ++i)
        at(i)->Add(delta);
    // The array moves by the same delta, so a current one stays current without a rebuild; a stale
    // one still has changed_ set and is rebuilt later.
    const std::size_t n = static_cast<std::size_t>(physicalSize_ / 8);
    for (std::size_t i = 0; i < n && i < physical_.size(); ++i) {
        physical_[i].x = sat32(int64_t{physical_[i].x} + delta->x);
        physical_[i].y = sat32(int64_t{physical_[i].y} + delta->y);
    }
}

const TPhysPoint* TPointCollection::Physical() {
    if (changed_) Physicalize();
    return physical_.empty() ? nullptr : physical_.data();
}

void TPointCollection::Physicalize() {
    const int n = getCount();
    physical_.assign(static_cast<std::size_t>(n), TPhysPoint{0, 0});
    physicalSize_ = n * 8;
    if (physical_.empty()) {
        physicalSize_ = 0;
        return;
    }
    for (int i = 0; i < n; ++i)
        at(i)->AsPhysicalPoint(physical_[static_cast<std::size_t>(i)]);
    changed_ = 0;
}

int TPointCollection::insert(TGPoint* point) {
    Add(point);
    return getCount() - 1;
}

void TPointCollection::atRemove(int index) {
    changed_ = 1;
    RemoveEntry(index);
}

void TPointCollection::atInsert(int index, TGPoint* point) {
    if (!point) return;
    changed_ = 1;
    // A refused index destroys the point, since ownership passed with the call.
    if (!AddAt(point, index)) delete point;
}

void TPointCollection::atPut(int index, TGPoint* point) {
    if (!point) return;
    changed_ = 1;
    if (index < 0 || index >= getCount()) {
        delete point;
        return;
    }
    set(point, index);
}

void TPointCollection::remove(TGPoint* point) {
    changed_ = 1;
    Detach(point);
}

void TPointCollection::removeAll() {
    changed_ = 1;
    Flush();
}

void TPointCollection::write(pxgiostr& os) {
    const int32_t n = getCount();
    os << n;
    if (changed_) Physicalize();
    for (const TPhysPoint& p : physical_)
        os << p.x << p.y;
}

void TPointCollection::read(pxgiostr& is) {
    removeAll();
    physical_.clear();
    physicalSize_ = 0;
    int32_t n = 0;
    is >> n;
    if (is.failed() || n <= 0) {
        changed_ = 0;
        return;
    }
    // Each point takes 8 bytes, so with 20 bytes left a count of 3 fails (20 / 8 = 2) before any
    // array is sized by it.
    if (static_cast<std::size_t>(n) > is.remaining() / 8) {
        is.setFailed();
        return;
    }
    decltype(physical_) points(static_cast<std::size_t>(n));
    for (TPhysPoint& p : points)
        is >> p.x >> p.y;
    for (const TPhysPoint& p : points)
        insert(new TGPoint(p.x, p.y));
    // insert has set changed_ for each point, but the values just read already form the device
    // array, so it is adopted and the mark cleared.
    physical_ = std::move(points);
    physicalSize_ = n * 8;
    changed_ = 0;
}

TGPoint* TPointCollection::at(int index) const {
    return static_cast<TGPoint*>(getobj(index));
}

void TPointCollection::forEach(void (*action)(TGPoint*, void*), void* data) const {
    if (!action) return;
    for (int i = 0; i < getCount(); ++i)
        action(at(i), data);
}

} // namespace pxg
