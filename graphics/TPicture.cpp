/*
 * Implements a picture: an ordered list of graphics drawn from first to last, so the last element
 * lies in front. A picture owns its elements and deletes them through FreeItem; a TSubpicture may
 * only borrow them, which its flag ownsElements_ decides. FastAdd changes just the list, while Add
 * also widens the bounds with FixBounds, and Remove recomputes them with FindBounds. In a stream a
 * class id precedes each element, and MakeStreamGraphic turns it into the object that reads the
 * rest. A TGRegion is a picture that is handed to the port as one shape.
 */
#include "graphics/TPicture.h"

#include "graphics/TChooser.h"
#include "graphics/TCurve.h"
#include "graphics/TGBitmap.h"
#include "graphics/TGEllipse.h"
#include "graphics/TGIcon.h"
#include "graphics/TLabel.h"
#include "graphics/TPXGPort.h"
#include "graphics/TPolymark.h"
#include "graphics/TPolyshape.h"
#include "graphics/pxgiostr.h"

#include <algorithm>
#include <map>
#include <memory>

namespace pxg {

namespace {

struct HitTest {
    const TGPoint* point;
    TPXGPort* port;
};

bool containsPoint(TGraphic* graphic, void* data) {
    const auto* hit = static_cast<const HitTest*>(data);
    return graphic->Contains(hit->point, hit->port);
}

} // namespace

namespace {

// Graphic kinds of the application that pictures stream beside the library's own.
std::map<uint16_t, TGraphic* (*)()>& streamGraphics() {
    // Created on first use, so an application may register kinds from its own static initialisers.
    static std::map<uint16_t, TGraphic* (*)()> added;
    return added;
}

} // namespace

// Built-in kinds are tried first, so a registration cannot replace one of them. The caller owns
// the result, and an unknown id gives null.
TGraphic* MakeStreamGraphic(uint16_t classId) {
    switch (classId) {
    case ClassId::TGraphic:
        return new TGraphic(0, 0, 0, 0);
    case ClassId::TLabel:
        return new TLabel(0, 0, nullptr, 0, nullptr);
    case ClassId::TShape:
        return new TShape(0, 0, 0, 0, 1);
    case ClassId::TPicture:
        return new TPicture(1);
    case ClassId::TLine:
        return new TLine(0, 0, 0, 0, 1);
    case ClassId::TRectangle:
        return new TRectangle(0, 0, 0, 0, 1, nullptr);
    case ClassId::TSubpicture:
        return new TSubpicture(1);
    case ClassId::TGIcon:
        return new TGIcon(0, 0, static_cast<const char16_t*>(nullptr));
    case ClassId::TGRegion:
        return new TGRegion(1);
    case ClassId::TAligned:
        return new TAligned(0, 0, nullptr, 0, 6, nullptr);
    case ClassId::TPolymark:
        return new TPolymark(0);
    case ClassId::TChooser:
        return new TChooser(0, 0);
    case ClassId::TGEllipse:
        return new TGEllipse(0, 0, 0, 0, 1, nullptr);
    case ClassId::TPolyline:
        return new TPolyline(1);
    case ClassId::TRoundRect:
        return new TRoundRect(0, 0, 0, 0, 1);
    case ClassId::TBezier:
        return new TBezier(1);
    case ClassId::TGBitmap:
        return new TGBitmap(0, 0, 0, 0, 1);
    case ClassId::TPie:
        return new TPie(0, 0, 0, 0, 0, 0, 0, 0, 1);
    case ClassId::TEllipticalArc:
        return new TEllipticalArc(0, 0, 0, 0, 0, 0, 0, 0, 1);
    case ClassId::TPolygon:
        return new TPolygon(1);
    default:
        break;
    }
    const auto& added = streamGraphics();
    const auto it = added.find(classId);
    return it == added.end() ? nullptr : it->second();
}

void RegisterStreamGraphic(uint16_t classId, TGraphic* (*make)()) {
    if (make) streamGraphics()[classId] = make;
}

TPicture::TPicture(TToolConstruct mode) : TShape(0, 0, 0, 0, mode) {}

// This deletes elements whatever a derived FreeItem would do, so a class that borrows elements
// must empty the list in its own destructor, which runs first.
TPicture::~TPicture() {
    for (TGraphic* g : items_)
        TPicture::FreeItem(g);
}

void TPicture::write(pxgiostr& os) const {
    os << static_cast<int32_t>(items_.size());
    for (const TGraphic* g : items_) {
        os << g->isA();
        g->write(os);
    }
}

void TPicture::read(pxgiostr& is) {
    int32_t n = 0;
    is >> n;
    // An element can be a picture itself, so this method can be entered again through g->read.
    // When level is refused, no element is read.
    const pxgnest level(is);
    if (!level.ok()) return;
    for (int32_t i = 0; i < n && is.good(); ++i) {
        uint16_t id = 0;
        is >> id;
        if (is.failed()) break;
        // Until release hands it to the list, this pointer frees the element on an early exit.
        std::unique_ptr<TGraphic> g(MakeStreamGraphic(id));
        if (!g) {
            // No length is stored: nothing after an unknown element can be found again.
            is.setFailed();
            break;
        }
        g->read(is);
        if (is.failed()) break; // a damaged element is not kept
        FastAdd(g.release());
    }
}

TPicture* TPicture::Copy() const {
    auto* copy = new TPicture(1);
    copy->CopyFrom(this);
    return copy;
}

void TPicture::CopyFrom(const TPicture* other) {
    if (!other || other == this) return;
    TGraphic::CopyFrom(other);
    FreeAll();
    // The elements are copied one by one, so both pictures own separate objects; the bounds are
    // computed once at the end.
    for (const TGraphic* g : other->items_)
        FastAdd(g->Copy());
    FindBounds();
}

void TPicture::Offset(const TGPoint* delta) {
    if (!delta) return;
    TMathRect::Offset(delta);
    for (TGraphic* g : items_)
        g->Offset(delta);
}

void TPicture::Scale(int32_t xPercent, int32_t yPercent) {
    // Element origins are scaled about (0, 0), which shifts the whole picture; it is moved back to
    // this origin at the end.
    const TGPoint keep = origin_;
    TTextPen* pen = GetTextPen();
    // Adding 50 rounds a positive height to the nearest unit: 13 at 50 percent is (650 + 50) / 100
    // = 7. The product is 64-bit so that it cannot overflow.
    pen->SetHeight(sat32((int64_t{yPercent} * pen->GetHeight() + 50) / 100));
    for (TGraphic* g : items_) {
        TGPoint at = g->Origin();
        at.Scale(xPercent, yPercent);
        g->PositionAt(&at);
        g->Scale(xPercent, yPercent);
    }
    FindBounds();
    PositionAt(&keep);
}

void TPicture::GetBoundsRegion(TGRegion* region) const {
    if (!region) return;
    for (const TGraphic* g : items_)
        g->GetBoundsRegion(region);
}

// Each element is represented by its bounding rectangle only. The region owns the new rectangles.
void TPicture::GetFastRegion(TGRegion* region) const {
    if (!region) return;
    for (const TGraphic* g : items_) {
        TMathRect b;
        g->GetBoundsRect(&b);
        region->FastAdd(new TRectangle(b.Left(), b.Top(), b.Right(), b.Bottom(), 1, nullptr));
    }
    region->FindBounds();
}

void TPicture::Invalidate(TPXGPort* port) {
    if (!port) return;
    // The size is read again at each step and no iterator is held, so an element may change the
    // list during its call.
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i]->Invalidate(port);
}

void TPicture::Redraw(TPXGPort* port) {
    if (!port) return;
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i]->Redraw(port);
}

void TPicture::lendAttributes(TPXGPort* port) const {
    port->SetPen(GetPen());
    port->SetBrush(GetBrush());
    port->SetTextPen(GetTextPen());
}

// The picture's own pens go to the port once, before its elements are drawn; Draw does not do this
// and leaves the pens to the elements.
void TPicture::FastDraw(TPXGPort* port) {
    if (!port || !port->ShouldDraw(this)) return;
    lendAttributes(port);
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i]->FastDraw(port);
}

void TPicture::Draw(TPXGPort* port) {
    if (port && port->ShouldDraw(this))
        for (std::size_t i = 0; i < items_.size(); ++i)
            items_[i]->Draw(port);
    FindBounds();
}

uint32_t TPicture::TextLength() const {
    uint32_t sum = 0;
    for (const TGraphic* g : items_)
        sum += g->TextLength();
    return static_cast<uint16_t>(sum);
}

// The bounds are copied before the first move, so every element is aligned to the same rectangle.
// With elements spanning x 0 to 10 and 5 to 30, AlignLeft puts the second at 0 to 25, and
// FindBounds then narrows the picture to 25.
void TPicture::alignEach(void (*move)(TGraphic*, const TMathRect&)) {
    const TMathRect bounds(origin_.x, origin_.y, corner_.x, corner_.y);
    for (TGraphic* g : items_)
        move(g, bounds);
    FindBounds();
}

void TPicture::AlignLeft() {
    alignEach([](TGraphic* g, const TMathRect& b) {
        const TGPoint at(b.Left(), g->Top());
        g->PositionAt(&at);
    });
}

void TPicture::AlignTop() {
    alignEach([](TGraphic* g, const TMathRect& b) {
        const TGPoint at(g->Left(), b.Top());
        g->PositionAt(&at);
    });
}

void TPicture::AlignRight() {
    alignEach([](TGraphic* g, const TMathRect& b) {
        const TGPoint at(sat32(int64_t{b.Right()} - g->Width()), g->Top());
        g->PositionAt(&at);
    });
}

void TPicture::AlignBottom() {
    alignEach([](TGraphic* g, const TMathRect& b) {
        const TGPoint at(g->Left(), sat32(int64_t{b.Bottom()} - g->Height()));
        g->PositionAt(&at);
    });
}

void TPicture::AlignHCenter() {
    alignEach([](TGraphic* g, const TMathRect& b) {
        TGPoint centre, own;
        b.GetCenter(&centre);
        g->GetCenter(&own);
        const TGPoint at(centre.x, own.y);
        g->CenterAt(&at);
    });
}

void TPicture::AlignVCenter() {
    alignEach([](TGraphic* g, const TMathRect& b) {
        TGPoint centre, own;
        b.GetCenter(&centre);
        g->GetCenter(&own);
        const TGPoint at(own.x, centre.y);
        g->CenterAt(&at);
    });
}

// Expects graphic to be in the list already. As the sole element it sets the bounds outright,
// because the old rectangle of an empty picture must not be merged in; otherwise the bounds only
// grow.
void TPicture::FixBounds(const TGraphic* graphic) {
    if (!graphic) return;
    TMathRect b;
    graphic->GetBoundsRect(&b);
    if (Count() > 1) {
        TMathRect u;
        const TMathRect current(origin_.x, origin_.y, corner_.x, corner_.y);
        current.Union(&b, &u);
        setRaw(u);
    } else {
        setRaw(b);
    }
}

void TPicture::CalcCorners(TGraphSpace* space, TPXGPort* port) {
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i]->CalcCorner(space, port);
    FindBounds();
}

void TPicture::FindBounds() {
    // An empty picture keeps its position and has no size.
    if (items_.empty()) {
        corner_ = origin_;
        return;
    }
    TMathRect b;
    items_.front()->GetBoundsRect(&b);
    int32_t left = b.Left(), top = b.Top(), right = b.Right(), bottom = b.Bottom();
    for (std::size_t i = 1; i < items_.size(); ++i) {
        const TGraphic* g = items_[i];
        left = std::min(left, g->Left());
        top = std::min(top, g->Top());
        right = std::max(right, g->Right());
        bottom = std::max(bottom, g->Bottom());
    }
    setRaw(left, top, right, bottom);
}

// The selection receives the same pointers, not copies. A plain TPicture would delete them as
// well, so the selection should be one that borrows its elements, such as a TSubpicture that does
// not own them.
void TPicture::ChooseThat(TCondFunc test, TPicture* selection, void* data) {
    if (!test || !selection) return;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (test(items_[i], data)) selection->Add(items_[i]);
}

// The end of the list is drawn last and so lies in front. Remove does not delete, and a graphic
// that was not in the list is simply added.
void TPicture::BringFront(TGraphic* graphic) {
    if (!graphic) return;
    Remove(graphic);
    Add(graphic);
}

void TPicture::SendBack(TGraphic* graphic) {
    if (!graphic) return;
    Remove(graphic);
    AtInsert(0, graphic);
}

TGraphic* TPicture::FindWithId(int32_t wanted) const {
    for (TGraphic* g : items_)
        if (g->id == wanted) return g;
    return nullptr;
}

TGraphic* TPicture::At(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

int TPicture::IndexOf(const TGraphic* graphic) const {
    return findNode(graphic);
}

int TPicture::findNode(const TGraphic* graphic) const {
    if (!graphic) return -1;
    const auto found = std::find(items_.begin(), items_.end(), graphic);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TPicture::removeNode(int index) {
    if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

void TPicture::AtInsert(int index, TGraphic* graphic) {
    if (!graphic || graphic == this) return;
    if (index < 0 || index >= Count()) {
        Add(graphic);
        return;
    }
    items_.insert(items_.begin() + index, graphic);
    FixBounds(graphic);
}

// Takes ownership of graphic only when the index is valid; otherwise nothing changes and the
// caller still owns it. The old element may have set an edge, hence FindBounds rather than
// FixBounds.
void TPicture::AtPut(int index, TGraphic* graphic) {
    TGraphic* old = At(index);
    if (!graphic || !old || graphic == old || graphic == this) return;
    items_[static_cast<std::size_t>(index)] = graphic;
    FreeItem(old);
    FindBounds();
}

void TPicture::AtRemove(int index) {
    removeNode(index);
    FindBounds();
}

void TPicture::AtFree(int index) {
    TGraphic* g = At(index);
    if (!g) return;
    removeNode(index);
    FindBounds();
    FreeItem(g);
}

// Duplicates are not looked for: a graphic must be added once only, since each entry is deleted
// with the picture.
void TPicture::Add(TGraphic* graphic) {
    if (!graphic || graphic == this) return;
    FastAdd(graphic);
    FixBounds(graphic);
}

void TPicture::TakeAll(int index, TPicture& from) {
    if (&from == this || from.Count() == 0) return;
    if (index < 0 || index > Count()) index = Count();
    // Must be taken before the insert. If several elements arrive in an empty picture, FixBounds
    // would see a count above 1 and merge the old rectangle into the bounds.
    const bool wasEmpty = Count() == 0;
    items_.insert(items_.begin() + index, from.items_.begin(), from.items_.end());
    if (wasEmpty)
        FindBounds();
    else
        for (TGraphic* graphic : from.items_)
            FixBounds(graphic);
    from.releaseNodes();
}

void TPicture::FastAdd(TGraphic* graphic) {
    // A picture inside itself would draw and free itself without end.
    if (graphic && graphic != this) items_.push_back(graphic);
}

void TPicture::Remove(TGraphic* graphic) {
    // A null or unknown graphic gives -1, which removeNode ignores. The graphic itself is not
    // deleted.
    removeNode(findNode(graphic));
    FindBounds();
}

void TPicture::RemoveAll() {
    items_.clear();
}

void TPicture::Free(TGraphic* graphic) {
    if (!graphic) return;
    Remove(graphic);
    FreeItem(graphic);
}

void TPicture::FreeItem(TGraphic* graphic) {
    delete graphic;
}

void TPicture::FreeAll() {
    std::vector<TGraphic*> items;
    items.swap(items_);
    for (TGraphic* g : items)
        FreeItem(g);
    // A picture emptied to be built again grows as large again: it keeps the room.
    if (items_.empty()) {
        items.clear();
        items_.swap(items);
    }
    corner_ = origin_;
}

TGraphic* TPicture::FirstThat(TCondFunc test, void* data) const {
    if (!test) return nullptr;
    for (TGraphic* g : items_)
        if (test(g, data)) return g;
    return nullptr;
}

TGraphic* TPicture::LastThat(TCondFunc test, void* data) const {
    if (!test) return nullptr;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (test(*it, data)) return *it;
    return nullptr;
}

TGraphic* TPicture::Next(const TGraphic* graphic) const {
    const int i = findNode(graphic);
    // The modulo wraps round: after index 2 of 3 comes (2 + 1) % 3 = 0. A sole element is its own
    // successor.
    return i < 0 ? nullptr : items_[static_cast<std::size_t>((i + 1) % Count())];
}

TGraphic* TPicture::Previous(const TGraphic* graphic) const {
    const int i = findNode(graphic);
    return i < 0 ? nullptr : items_[static_cast<std::size_t>((i + Count() - 1) % Count())];
}

TGraphic* TPicture::NextThat(const TGraphic* graphic, TCondFunc test, void* data) const {
    const int start = findNode(graphic);
    if (start < 0 || !test) return nullptr;
    const int n = Count();
    // k runs up to n, so the start element is tested last, after all others.
    for (int k = 1; k <= n; ++k) {
        TGraphic* g = items_[static_cast<std::size_t>((start + k) % n)];
        if (test(g, data)) return g;
    }
    return nullptr;
}

TGraphic* TPicture::PreviousThat(const TGraphic* graphic, TCondFunc test, void* data) const {
    const int start = findNode(graphic);
    if (start < 0 || !test) return nullptr;
    const int n = Count();
    for (int k = 1; k <= n; ++k) {
        // Adding n keeps the index from going negative: start 0, k 1 and n 3 give (0 - 1 + 3) % 3
        // = 2.
        TGraphic* g = items_[static_cast<std::size_t>((start - k % n + n) % n)];
        if (test(g, data)) return g;
    }
    return nullptr;
}

void TPicture::ForEach(TActionFunc action, void* data) const {
    if (!action) return;
    for (std::size_t i = 0; i < items_.size(); ++i)
        action(items_[i], data);
}

void TPicture::ForEachBackwards(TActionFunc action, void* data) const {
    if (!action) return;
    // The action may shorten the list: if 5 elements become 2 at the first call, indices 3 and 2
    // are passed over and the walk goes on at 1.
    for (std::size_t i = items_.size(); i-- > 0;)
        if (i < items_.size()) action(items_[i], data);
}

TGraphic* TPicture::ThatContains(const TGPoint* p, TPXGPort* port) const {
    if (!p) return nullptr;
    HitTest hit{p, port};
    // LastThat searches from the end of the list, so of overlapping elements the one drawn on top
    // is found.
    return LastThat(containsPoint, &hit);
}

TGraphic* TPicture::NextContains(const TGPoint* p, const TGraphic* graphic, TPXGPort* port) const {
    if (!p) return nullptr;
    HitTest hit{p, port};
    return NextThat(graphic, containsPoint, &hit);
}

TGraphic* TPicture::PreviousContains(const TGPoint* p, const TGraphic* graphic,
                                     TPXGPort* port) const {
    if (!p) return nullptr;
    HitTest hit{p, port};
    return PreviousThat(graphic, containsPoint, &hit);
}

TSubpicture::~TSubpicture() {
    // Empties a borrowed list before the TPicture destructor runs, which would delete the
    // elements.
    if (!ownsElements_) releaseNodes();
}

void TSubpicture::read(pxgiostr& is) {
    // Elements built from the stream belong to nobody else, so this subpicture must delete them.
    ownsElements_ = true;
    TPicture::read(is);
}

TSubpicture* TSubpicture::Copy() const {
    auto* copy = new TSubpicture(1);
    copy->CopyFrom(this);
    return copy;
}

void TSubpicture::CopyFrom(const TSubpicture* other) {
    if (!other || other == this) return;
    TGraphic::CopyFrom(other);
    FreeAll();
    // The elements are shared with other, not copied, so a copy that does not own them must not be
    // used after they are freed.
    for (int i = 0; i < other->Count(); ++i)
        FastAdd(other->At(i));
    FindBounds();
}

void TSubpicture::FreeItem(TGraphic* graphic) {
    if (ownsElements_) TPicture::FreeItem(graphic);
}

TGRegion::TGRegion(TToolConstruct mode) : TPicture(mode) {
    // Modes other than 0, such as the 1 passed by Copy and MakeStreamGraphic, keep the attributes
    // set by the base class.
    if (mode != 0) return;
    TGBrush brush;
    const TGColor grey(96, 96, 96);
    brush.SetColor(&grey);
    brush.pattern = 1;
    SetBrush(&brush);
    GetPen()->width = 1;
}

TGRegion* TGRegion::Copy() const {
    auto* copy = new TGRegion(1);
    copy->CopyFrom(this);
    return copy;
}

void TGRegion::GetBoundsRegion(TGRegion* region) const {
    if (region) region->CopyFrom(this);
}

void TGRegion::FastDraw(TPXGPort* port) {
    DrawOn(port);
}

// Bypasses TPicture::Draw, so the elements are not drawn one by one.
void TGRegion::Draw(TPXGPort* port) {
    TShape::Draw(port);
}

void TGRegion::DrawOn(TPXGPort* port) {
    if (port) port->DrawRegion(this);
}

TPicture* makepicture(TToolConstruct mode) {
    return new TPicture(mode);
}

TSubpicture* makesubpicture(TToolConstruct mode) {
    return new TSubpicture(mode);
}

TGRegion* makeregion(TToolConstruct mode) {
    return new TGRegion(mode);
}

} // namespace pxg
