/*
 * Implements the drawing attributes as small objects that hold their own colours and copy, store
 * and reload themselves. A Copy method builds a new object from the colours and then lets CopyFrom
 * bring over the remaining settings. Streams carry only part of the state, and each read must take
 * its fields in exactly the order the matching write put them. Text pens also keep a changed flag,
 * raised by edits that affect the size of text.
 */
#include "graphics/TGPen.h"

#include "graphics/pxgiostr.h"

#include <algorithm>

namespace pxg {

int32_t TTextPen::StdHeight = 0;

TGPen::TGPen(const TMavColor* colour) : colour_(colour, pcBlack) {}

void TGPen::write(pxgiostr& os) const {
    colour_.get()->write(os);
    os << width;
}

// The stream holds no class id for the colour, so its fields are read into the colour object the
// pen already has.
void TGPen::read(pxgiostr& is) {
    colour_.get()->read(is);
    is >> width;
}

TGPen* TGPen::Copy() const {
    auto* copy = new TGPen(colour_.get());
    copy->CopyFrom(this);
    return copy;
}

// Brings over style, mode and background too, which a write and read would lose.
void TGPen::CopyFrom(const TGPen* other) {
    if (!other || other == this) return;
    SetColor(other->colour_.get());
    width = other->width;
    style = other->style;
    mode = other->mode;
    background = other->background;
}

void TGPen::SetColor(const TMavColor* colour) {
    // A null colour keeps the present one, here and in the other colour setters.
    if (colour) colour_.Assign(*colour);
}

TGBrush::TGBrush(const TMavColor* colour) : colour_(colour, pcWhite) {}

void TGBrush::write(pxgiostr& os) const {
    colour_.get()->write(os);
}

void TGBrush::read(pxgiostr& is) {
    colour_.get()->read(is);
}

TGBrush* TGBrush::Copy() const {
    auto* copy = new TGBrush(colour_.get());
    copy->CopyFrom(this);
    return copy;
}

void TGBrush::CopyFrom(const TGBrush* other) {
    if (!other || other == this) return;
    SetColor(other->colour_.get());
    pattern = other->pattern;
}

void TGBrush::SetColor(const TMavColor* colour) {
    if (colour) colour_.Assign(*colour);
}

// The standard height is read once, here; changing StdHeight later leaves existing pens as they
// are.
TTextPen::TTextPen(const TMavColor* text, const TMavColor* back)
    : text_(text, pcBlack), back_(back, pcWhite), height_(StdHeight) {}

TTextPen* TTextPen::Copy() const {
    auto* copy = new TTextPen(text_.get(), back_.get());
    copy->CopyFrom(this);
    return copy;
}

void TTextPen::CopyFrom(const TTextPen* other) {
    if (!other) return;
    if (other != this) {
        SetColor(other->text_.get());
        SetBackColor(other->back_.get());
        style_ = other->style_;
        height_ = other->height_;
        font_ = other->font_;
        extra = other->extra;
        background = other->background;
    }
    // Raised even when a pen is copied onto itself, so a copy of any non-null pen causes a new
    // measurement.
    changed_ = 1;
}

void TTextPen::SetStyle(uint32_t bits) {
    style_ = bits;
    changed_ = 1;
}

// Colour has no effect on text size, so the changed flag stays as it was, unlike in the style,
// height and font setters.
void TTextPen::SetColor(const TMavColor* colour) {
    if (colour) text_.Assign(*colour);
}

void TTextPen::SetHeight(int32_t height) {
    height_ = height;
    changed_ = 1;
}

void TTextPen::SetFont(TSymFont font) {
    font_ = font;
    changed_ = 1;
}

void TTextPen::SetBackColor(const TMavColor* colour) {
    if (colour) back_.Assign(*colour);
}

// The name ends at the first zero unit; without one, all 32 units are taken.
std::u16string TLogFont::face() const {
    const auto* end = std::find(std::begin(faceName), std::end(faceName), u'\0');
    return std::u16string(std::begin(faceName), end);
}

// Clearing the whole array first supplies the terminator: a 40-unit name keeps its first 31 units
// and the last stays zero. The name must not be a view of this same array, since it would be wiped
// before the copy.
void TLogFont::setFace(std::u16string_view name) {
    const std::size_t n = std::min<std::size_t>(name.size(), 31);
    std::fill(std::begin(faceName), std::end(faceName), u'\0');
    std::copy_n(name.data(), n, faceName);
}

void TQZTextPen::write(pxgiostr& os) const {
    const TLogFont& f = logFont;
    os << f.height << f.width << f.escapement << f.orientation << f.weight;
    os << f.italic << f.underline << f.strikeOut << f.charSet << f.outPrecision << f.clipPrecision
       << f.quality << f.pitchAndFamily;
    os.writeStr(f.face());
}

void TQZTextPen::read(pxgiostr& is) {
    TLogFont& f = logFont;
    is >> f.height >> f.width >> f.escapement >> f.orientation >> f.weight;
    is >> f.italic >> f.underline >> f.strikeOut >> f.charSet >> f.outPrecision >>
        f.clipPrecision >> f.quality >> f.pitchAndFamily;
    // The face is replaced only if the stream is still good after reading it, so a failed read
    // keeps the previous name.
    const std::u16string face = is.readStr();
    if (is.good()) f.setFace(face);
}

TQZTextPen* TQZTextPen::Copy() const {
    auto* copy = new TQZTextPen(GetColor(), GetBackColor());
    copy->CopyFrom(this);
    // CopyFrom belongs to the base class and knows nothing of the font description, so it is
    // copied separately.
    copy->logFont = logFont;
    return copy;
}

TGBrush* makebrush(const TMavColor* colour) {
    return new TGBrush(colour);
}

TQZTextPen* makeTQZTextPen(const TMavColor* text, const TMavColor* back) {
    return new TQZTextPen(text, back);
}

} // namespace pxg
