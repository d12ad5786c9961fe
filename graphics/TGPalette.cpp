/*
 * Keeps a list of colours and, on demand, the byte record the platform needs to build a palette
 * from them. Edits made through the palette's own methods raise a stale flag, and asking for the
 * record rebuilds it only when that flag is up. Copying and rebuilding both walk the list with
 * forEach and a free function that receives its target as an untyped pointer.
 */
#include "graphics/TGPalette.h"

namespace pxg {

TGPalette::~TGPalette() {
    // The base's destructor can no longer reach this class's freeItem.
    if (getShouldDelete()) freeAll();
}

// Ownership passes on the call, not on success: after a negative index the colour is already
// deleted and the caller must not touch it.
int TGPalette::insert(void* colour) {
    changed_ = 1;
    const int index = TNSCollection::insert(colour);
    // The palette was given the colour; when it is full at its largest limit nobody else
    // holds it.
    if (index < 0) freeItem(colour);
    return index;
}

void TGPalette::freeItem(void* colour) {
    delete static_cast<TGColor*>(colour);
}

TGPalette* TGPalette::Copy() const {
    auto* copy = new TGPalette(getLimit(), getDelta());
    copy->CopyFrom(this);
    return copy;
}

void TGPalette::CopyFrom(const TGPalette* other) {
    if (!other || other == this) return;
    // The old colours go first, so the copies inserted below start from an empty list and keep the
    // order of the source.
    freeAll();
    changed_ = 1;
    setLimit(other->getLimit());
    other->forEach(CopyColor, this);
    Physicalize();
}

// Changes bit 0 alone: flags 4 become 5 when switched on, and 5 become 4 when switched off. An
// index without a colour changes nothing.
void TGPalette::SetAnimateFlag(int index, bool on) {
    TGColor* colour = colorAt(index);
    if (!colour) return;
    const uint8_t flags = colour->Flags();
    colour->SetFlags(on ? static_cast<uint8_t>(flags | 1) : static_cast<uint8_t>(flags & ~1));
    changed_ = 1;
}

const uint8_t* TGPalette::Physical() {
    if (changed_) Physicalize();
    return physical_.empty() ? nullptr : physical_.data();
}

// Rebuilds the block at 8 + 4n bytes: two colours take 16, with entries at offsets 4 to 11. The
// count is stored low byte first, so 300 becomes 44 and 1. Reassigning the vector can move the
// block, so pointers obtained earlier from Physical must not be kept.
void TGPalette::Physicalize() {
    const int n = getCount();
    // The platform's record already counts one entry; its last four bytes stay unused.
    physical_.assign(8 + 4 * static_cast<std::size_t>(n), 0);
    physical_[0] = 0x00;
    physical_[1] = 0x03;
    physical_[2] = static_cast<uint8_t>(n & 0xFF);
    physical_[3] = static_cast<uint8_t>((n >> 8) & 0xFF);
    uint8_t* cursor = physical_.data() + 4;
    forEach(LoadColor, &cursor);
    changed_ = 0;
}

void TGPalette::atRemove(int index) {
    changed_ = 1;
    TNSCollection::atRemove(index);
}

void TGPalette::atInsert(int index, TGColor* colour) {
    changed_ = 1;
    TNSCollection::atInsert(index, colour);
}

void TGPalette::atPut(int index, TGColor* colour) {
    changed_ = 1;
    TNSCollection::atPut(index, colour);
}

void TGPalette::remove(TGColor* colour) {
    changed_ = 1;
    TNSCollection::remove(colour);
}

void TGPalette::removeAll() {
    changed_ = 1;
    setCount(0);
}

void CopyColor(void* colour, void* palette) {
    if (!colour || !palette) return;
    static_cast<TGPalette*>(palette)->insert(static_cast<TGColor*>(colour)->Copy());
}

void LoadColor(void* colour, void* cursor) {
    if (!colour || !cursor) return;
    // This is a reference to the caller's own cursor, so the final += 4 is what makes the next
    // colour land in the next entry.
    auto*& entry = *static_cast<uint8_t**>(cursor);
    const auto* c = static_cast<const TGColor*>(colour);
    entry[0] = static_cast<uint8_t>(c->Red());
    entry[1] = static_cast<uint8_t>(c->Green());
    entry[2] = static_cast<uint8_t>(c->Blue());
    entry[3] = c->Flags();
    entry += 4;
}

} // namespace pxg
