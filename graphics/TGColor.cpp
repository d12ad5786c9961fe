/*
 * Builds and changes colours, keeping each one's packed 32-bit value in step with the parts it
 * comes from. The RGB setters store components and then call Physicalize, so Physical() only
 * returns a ready value. RGB and index colours stream their parts, not the packed value, which
 * reading rebuilds. A system colour looks its value up in a shared table when its symbol is set.
 * TColorSlot copies a colour of any kind into its variant, choosing the alternative by isA.
 */
#include "graphics/TGColor.h"

#include "graphics/pxgiostr.h"

namespace pxg {

std::array<uint32_t, TSystemColor::symbolCount> TSystemColor::Colors{};
std::array<int32_t, TSystemColor::symbolCount> TSystemColor::Indices{
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

// Rows follow the TPrimaryColor numbers, since SetPrimary uses the symbol as row index: pcCyan, 5,
// gives (0, 255, 255).
const std::array<std::array<int32_t, 3>, 8>& TGColor::Primaries() {
    static const std::array<std::array<int32_t, 3>, 8> table{{
        {0, 0, 0},
        {255, 255, 255},
        {255, 0, 0},
        {0, 255, 0},
        {0, 0, 255},
        {0, 255, 255},
        {255, 0, 255},
        {255, 255, 0},
    }};
    return table;
}

TGColor::TGColor(int32_t red, int32_t green, int32_t blue) : red_(red), green_(green), blue_(blue) {
    Physicalize();
}

TGColor::TGColor(TPrimaryColor primary) {
    SetPrimary(primary);
}

void TGColor::write(pxgiostr& os) const {
    os << red_ << blue_ << green_ << flags_;
}

void TGColor::read(pxgiostr& is) {
    is >> red_ >> blue_ >> green_ >> flags_;
    Physicalize();
}

TGColor* TGColor::Copy() const {
    auto* copy = new TGColor(pcBlack);
    copy->CopyFrom(this);
    return copy;
}

void TGColor::CopyFrom(const TGColor* other) {
    if (!other) return;
    red_ = other->red_;
    green_ = other->green_;
    blue_ = other->blue_;
    flags_ = other->flags_;
    physical_ = other->physical_;
}

// Each component is the complement of its ink: cyan 255 with no magenta or yellow becomes RGB (0,
// 255, 255). The flags stay as they were.
void TGColor::SetCMY(int32_t cyan, int32_t magenta, int32_t yellow) {
    SetRGB(255 - cyan, 255 - magenta, 255 - yellow);
}

void TGColor::SetPrimary(TPrimaryColor primary) {
    // A symbol outside the table is a caller's mistake; black keeps the colour defined.
    const auto& p = Primaries()[primary >= 0 && primary < 8 ? primary : 0];
    SetRGB(p[0], p[1], p[2]);
}

void TGColor::SetRGB(int32_t red, int32_t green, int32_t blue) {
    red_ = red;
    green_ = green;
    blue_ = blue;
    Physicalize();
}

// Only the low byte of each component is packed, while the full int32 stays in its field. (255,
// 128, 0) with flags 0 gives 0x000080FF; a red of 256 packs as 0 but Red() still returns 256.
void TGColor::Physicalize() {
    physical_ = (static_cast<uint32_t>(red_) & 0xFF) | (static_cast<uint32_t>(green_) & 0xFF) << 8 |
                (static_cast<uint32_t>(blue_) & 0xFF) << 16 | static_cast<uint32_t>(flags_) << 24;
}

void TGColor::SetRed(int32_t v) {
    red_ = v;
    Physicalize();
}

void TGColor::SetGreen(int32_t v) {
    green_ = v;
    Physicalize();
}

void TGColor::SetBlue(int32_t v) {
    blue_ = v;
    Physicalize();
}

void TGColor::SetFlags(uint8_t flags) {
    flags_ = flags;
    Physicalize();
}

void TIndexColor::write(pxgiostr& os) const {
    os << Index();
}

void TIndexColor::read(pxgiostr& is) {
    // Starting from the current index keeps the colour unchanged if the extraction stores nothing.
    uint16_t index = Index();
    is >> index;
    SetIndex(index);
}

void TSystemColor::InitColors() {
    Colors.fill(0);
}

void TSystemColor::SetColorSymbol(TSymSysColor symbol) {
    symbol_ = symbol;
    Physicalize();
}

// The value is a snapshot: later changes to Colors reach this object only when Physicalize runs
// again. A symbol outside 0 to 18 is kept but gives 0.
void TSystemColor::Physicalize() {
    physical_ =
        symbol_ >= 0 && symbol_ < symbolCount ? Colors[static_cast<std::size_t>(symbol_)] : 0;
}

TGColor* makecolor(TPrimaryColor primary) {
    return new TGColor(primary);
}

TGColor* makecolor3(int32_t red, int32_t green, int32_t blue) {
    return new TGColor(red, green, blue);
}

TColorSlot::TColorSlot(const TMavColor* colour, TPrimaryColor fallback)
    : colour_(std::in_place_type<TGColor>, fallback) {
    if (colour) Assign(*colour);
}

void TColorSlot::Assign(const TMavColor& colour) {
    // emplace destroys the held colour before building the new one, so assigning the slot's own
    // colour would read a dead object. For the same reason, pointers from an earlier get() must
    // not be used after an assignment.
    if (&colour == get()) return;
    switch (colour.isA()) {
    case ClassId::TGColor:
        colour_.emplace<TGColor>(static_cast<const TGColor&>(colour));
        break;
    case ClassId::TIndexColor:
        colour_.emplace<TIndexColor>(static_cast<const TIndexColor&>(colour).Index());
        break;
    case ClassId::TSystemColor:
        colour_.emplace<TSystemColor>(static_cast<const TSystemColor&>(colour).Symbol());
        break;
    default: // the abstract base carries its physical value only
        colour_.emplace<TMavColor>(colour.Physical());
        break;
    }
}

} // namespace pxg
