/*
 * Keeps a port's drawing state and turns drawing symbols into device values. The setters for pens,
 * brush, space and palette store their own copies, then call the matching SetPhysical method if a
 * device is attached; a detached port only records the change. TPXGPort fills its symbol tables in
 * the constructor, lets the Add methods rebind the upper entries of some, and answers lookups
 * mostly through entry(), which replaces an out-of-range symbol by a default. The association
 * kind, kept apart from the attachment marker, decides which operation Dissociate calls.
 */
#include "graphics/TPXGPort.h"

#include "graphics/TLabel.h"
#include "graphics/TPXGDevice.h"

namespace pxg {

namespace {

constexpr int32_t windowText = 8;
constexpr int32_t windowBackground = 5;

TResourceId named(const char16_t* name) {
    return TResourceId::fromName(name);
}

// The fallback itself is not checked, so callers must pass an index that exists in the table. With
// the 7 pen styles, symbol 9 is outside and entry 1 is returned instead.
template <typename T, std::size_t N>
const T& entry(const std::array<T, N>& table, int32_t symbol, int32_t fallback) {
    const bool inside = symbol >= 0 && static_cast<std::size_t>(symbol) < N;
    return table[static_cast<std::size_t>(inside ? symbol : fallback)];
}

} // namespace

TMavPort::TMavPort()
    : pen_(std::make_unique<TGPen>()), brush_(std::make_unique<TGBrush>()),
      textPen_(std::make_unique<TTextPen>()),
      space_(std::make_unique<TGraphSpace>(nullptr, nullptr, 5, 1)) {
    const TSystemColor text(windowText), back(windowBackground);
    pen_->SetColor(&text);
    brush_->SetColor(&back);
    textPen_->SetColor(&text);
    textPen_->SetBackColor(&back);
}

TMavPort::~TMavPort() = default;

int TMavPort::ShouldDraw(const TGraphic* graphic) const {
    if (!graphic) return 0;
    if (!updateRect_) return 1;
    return graphic->VisibleInRect(updateRect_.get()) ? 1 : 0;
}

void TMavPort::SetSpace(TGraphSpace* space) {
    if (!space) return;
    // This updates the caller's own space, not only the copy, so the parameter cannot be const.
    if (space->NeedsRecalc()) space->Recalculate();
    // Copy runs before reset frees the old space, so the port's own space may be passed in.
    // Pointers got earlier from GetSpace are dead after this.
    space_.reset(space->Copy());
    if (IsAttached()) SetPhysicalSpace();
}

// Every graphic drawn sets its pens: the port's own take the values in place.
void TMavPort::SetBrush(const TGBrush* brush) {
    if (!brush) return;
    brush_->CopyFrom(brush);
    if (IsAttached()) SetPhysicalBrush();
}

void TMavPort::SetPen(const TGPen* pen) {
    if (!pen) return;
    pen_->CopyFrom(pen);
    if (IsAttached()) SetPhysicalPen();
}

// Only when both pens are plain TTextPen objects are the values copied in place. Otherwise a new
// copy replaces the port's pen, and a pointer taken earlier from GetTextPen must not be used
// again.
void TMavPort::SetTextPen(const TTextPen* pen) {
    if (!pen) return;
    // A text pen of another kind carries more than the plain one copies.
    if (pen->isA() == ClassId::TTextPen && textPen_->isA() == ClassId::TTextPen)
        textPen_->CopyFrom(pen);
    else
        textPen_.reset(pen->Copy());
    if (IsAttached()) SetPhysicalTextPen();
}

void TMavPort::SetPalette(const TGPalette* palette) {
    // The new palette is complete before the old one is freed, so the port's own palette can be
    // the source.
    std::unique_ptr<TGPalette> copy;
    if (palette) {
        copy = std::make_unique<TGPalette>(10, 10);
        palette->forEach(CopyColor, copy.get());
    }
    palette_ = std::move(copy);
    if (IsAttached()) SetPhysicalPalette();
}

void TMavPort::SetSystemColors() {
    const TSystemColor text(windowText), back(windowBackground);
    pen_->SetColor(&text);
    textPen_->SetColor(&text);
    brush_->SetColor(&back);
    textPen_->SetBackColor(&back);
    if (!IsAttached()) return;
    SetPhysicalPen();
    SetPhysicalBrush();
    SetPhysicalTextPen();
}

void TMavPort::CopyFrom(const TMavPort* other) {
    if (!other || other == this) return;
    // The device is let go before the state changes, because the pens and the space below are
    // copied without a SetPhysical call.
    if (IsAttached()) Dissociate();
    updateRect_.reset();
    pen_->CopyFrom(other->pen_.get());
    brush_->CopyFrom(other->brush_.get());
    space_->CopyFrom(other->space_.get());
    textPen_->CopyFrom(other->textPen_.get());
    SetPalette(other->palette_.get());
}

void TMavPort::SetUpdateRectangle(const TMathRect* r) {
    updateRect_.reset(r ? new TMathRect(*r) : nullptr);
}

// Each new port, including one made by Copy, asks PXGDevice() for the clipboard format. The pitch
// table lists 11 of its 21 values, so entries 11 to 20, the ones AddSymFont can bind, are 0.
TPXGPort::TPXGPort()
    : backgroundModes_{1, 1, 2}, drawModes_{13, 13, 9, 15, 7, 6, 8, 2, 10},
      bitmapOps_{0x00CC0020, 0x00CC0020, 0x008800C6, 0x00EE0086, 0x00660046,
                 0x00550009, 0x007700E6, 0x001100A6, 0x00990066},
      modeToBitmapOp_{1, 1, 2, 3, 4, 5, 6, 7, 8}, penStyles_{0, 0, 1, 2, 3, 4, 5},
      pitchAndFamily_{0, 0, 0, 0x21, 0x31, 0x12, 0x21, 0x22, 0x12, 0x32, 0x42},
      clipboardFormat_(PXGDevice().RegisterClipboardFormat(u"CF_PXC")) {
    const TResourceId arrow = TResourceId::fromId(32512);
    // The arrow goes everywhere first, so symbols 0 to 2 keep it, as do 15 to 24 until
    // AddSymCursor binds them.
    cursors_.fill(arrow);
    cursors_[3] = cursors_[4] = TResourceId::fromId(32513);
    cursors_[5] = cursors_[6] = TResourceId::fromId(32514);
    cursors_[7] = cursors_[8] = TResourceId::fromId(32515);
    cursors_[9] = cursors_[10] = named(u"spread");
    cursors_[11] = cursors_[12] = TResourceId::fromId(32640);
    cursors_[13] = cursors_[14] = named(u"finger");

    brushStyles_.fill(3);
    brushStyles_[0] = brushStyles_[1] = 0;
    brushStyles_[2] = 1;

    // The position in this list is the pattern symbol: 3 is ten, 19 is Brick. The list ends at 23,
    // so entries 24 to 29 keep a default TResourceId until AddBrushPattern sets them.
    static constexpr const char16_t* patterns[] = {
        u"",           u"",         u"",         u"ten",        u"fifteen",   u"thirty",
        u"fifty",      u"seventy",  u"eighty5",  u"horizontal", u"thinHorz",  u"Vertical",
        u"ThinVert",   u"Diagonal", u"ThinDiag", u"Hatch",      u"ThinHatch", u"Pebble",
        u"ThinPebble", u"Brick",    u"ten",      u"ten",        u"ten",       u"ten"};
    for (std::size_t i = 0; i < std::size(patterns); ++i)
        patternNames_[i] = named(patterns[i]);

    // Entries 0 and 11 to 20 are not assigned here and hold no value.
    faces_[1] = faces_[2] = u"system";
    for (std::size_t i = 3; i <= 7; ++i)
        faces_[i] = u"";
    faces_[8] = u"Roman";
    faces_[9] = u"Modern";
    faces_[10] = u"Script";
}

TPXGPort* TPXGPort::Copy() const {
    auto* copy = new TPXGPort;
    copy->CopyFrom(this);
    return copy;
}

// Takes over the drawing state only; symbol tables, clipboard format and display metrics stay as
// they are in this port.
void TPXGPort::CopyFrom(const TPXGPort* other) {
    if (!other) return;
    // This must come before association_ is reset: the base copy calls Dissociate, which needs the
    // old kind to pick its operation.
    TMavPort::CopyFrom(other);
    stockPen = stockBrush = stockFont = stockPalette = true;
    association_ = assocNone;
}

void TPXGPort::Dissociate() {
    if (!IsAttached()) return;
    switch (association_) {
    case assocWindow:
        DissociateWindow();
        break;
    case assocBitmap:
        DissociateBitmap();
        break;
    case assocPrinter:
        DissociatePrinter();
        break;
    case assocScreen:
        DissociateScreen();
        break;
    default:
        break;
    }
}

TRegionHandle TPXGPort::AsEllipticalRegion(TGraphic*) {
    return nullptr;
}

TBrushHandle TPXGPort::AsPhysicalBrush(TDCHandle, const TGBrush*, TInstanceHandle) {
    return nullptr;
}

TCursorHandle TPXGPort::AsPhysicalCursor(TSymCursor, TInstanceHandle) {
    return nullptr;
}

TRegionHandle TPXGPort::AsPhysicalRegion(TGRegion*) {
    return nullptr;
}

TRegionHandle TPXGPort::AsPolyRegion(TPolyshape*) {
    return nullptr;
}

TRegionHandle TPXGPort::AsRectRegion(const TMathRect*) {
    return nullptr;
}

TRegionHandle TPXGPort::AsRoundRectRegion(TGraphic*) {
    return nullptr;
}

void TPXGPort::GetDisplayMetrics() {
    displayResolution_.SetXY(0, 0);
    displaySize_.SetXY(0, 0);
}

bool TPXGPort::PointInRegion(TGRegion*, const TGPoint*) {
    return false;
}

TFontHandle TPXGPort::AsPhysicalFont(const TTextPen*) {
    return nullptr;
}

bool TPXGPort::Associate(TMavBitmap*) {
    return false;
}

bool TPXGPort::Associate(TPXGPrinter*) {
    return false;
}

bool TPXGPort::Associate(TPXGWindow*) {
    return false;
}

bool TPXGPort::AssociateScreen() {
    return false;
}

void TPXGPort::GetUpdateRect(TMathRect*) {}

void TPXGPort::InvalidateText(TLabel* label, bool erase) {
    if (!label || !IsAttached()) return;
    if (label->IsModified()) {
        // The pen is set before FixText so that the label is measured with its own text pen, and
        // the bounds are read after both because the size may have changed.
        SetTextPen(label->GetTextPen());
        FixText(label);
    }
    TMathRect bounds;
    label->GetBoundsRect(&bounds);
    InvalidateRectangle(&bounds, erase);
}

void TPXGPort::Setup() {
    stockPen = stockBrush = stockFont = stockPalette = true;
}

void TPXGPort::AddSymFont(int32_t symbol, const char16_t* face) {
    if (symbol < 11 || symbol > 20) return;
    faces_[static_cast<std::size_t>(symbol)] =
        face ? std::optional<std::u16string>(face) : std::nullopt;
}

void TPXGPort::AddSymFont(int32_t symbol, uint16_t) {
    if (symbol < 11 || symbol > 20) return;
    faces_[static_cast<std::size_t>(symbol)] = std::nullopt;
}

void TPXGPort::AddBrushPattern(int32_t symbol, const char16_t* name) {
    if (symbol < 20 || symbol > 29) return;
    patternNames_[static_cast<std::size_t>(symbol)] = name ? named(name) : TResourceId();
}

void TPXGPort::AddBrushPattern(int32_t symbol, uint16_t id) {
    if (symbol < 20 || symbol > 29) return;
    patternNames_[static_cast<std::size_t>(symbol)] = TResourceId::fromId(id);
}

void TPXGPort::AddSymCursor(int32_t symbol, const char16_t* name) {
    if (symbol < 15 || symbol > 24) return;
    cursors_[static_cast<std::size_t>(symbol)] = name ? named(name) : TResourceId();
}

void TPXGPort::AddSymCursor(int32_t symbol, uint16_t id) {
    if (symbol < 15 || symbol > 24) return;
    cursors_[static_cast<std::size_t>(symbol)] = TResourceId::fromId(id);
}

int32_t TPXGPort::BackgroundModeOf(int32_t backgroundSymbol) const {
    // Only symbol 1 gives 1; 0, 2 and values outside the table give 2.
    return backgroundModes_[backgroundSymbol == 1 ? 1 : 2];
}

int32_t TPXGPort::DrawModeOf(int32_t mode) const {
    return entry(drawModes_, mode, 1);
}

// Two lookups: the mode gives an index, and the index gives the operation. Mode 4 leads to index 4
// and 0x00660046; mode 12 is outside, so it takes entry 1, index 1 and 0x00CC0020.
uint32_t TPXGPort::BitmapOpOf(int32_t mode) const {
    return entry(bitmapOps_, entry(modeToBitmapOp_, mode, 1), 1);
}

int32_t TPXGPort::PenStyleOf(int32_t style) const {
    return entry(penStyles_, style, 1);
}

const TResourceId& TPXGPort::CursorOf(TSymCursor cursor) const {
    return entry(cursors_, cursor, 0);
}

int32_t TPXGPort::BrushStyleOf(int32_t pattern) const {
    return entry(brushStyles_, pattern, 1);
}

const TResourceId& TPXGPort::PatternNameOf(int32_t pattern) const {
    return entry(patternNames_, pattern, 1);
}

int32_t TPXGPort::PitchAndFamilyOf(TSymFont font) const {
    return entry(pitchAndFamily_, font, 1);
}

// The result holds no value for symbol 0 and for unbound symbols 11 to 20, so callers must test it
// before use.
const std::optional<std::u16string>& TPXGPort::FaceOf(TSymFont font) const {
    return entry(faces_, font, 1);
}

} // namespace pxg
