// Pens, brushes and text pens: a colour and symbolic numbers that only the port's tables turn
// into device values.
#pragma once

#include "graphics/TGColor.h"

#include <memory>
#include <string>

namespace pxg {

class TGPen : public PXGObject {
public:
    // Keeps a copy of colour; black without one.
    explicit TGPen(const TMavColor* colour = nullptr);

    uint16_t isA() const override { return ClassId::TGPen; }
    // The colour's fields (no class id), then the width. Style, mode and background are not
    // stored.
    void write(pxgiostr& os) const override;
    void read(pxgiostr& is) override;
    virtual TGPen* Copy() const;
    void CopyFrom(const TGPen* other);
    virtual void SetColor(const TMavColor* colour);

    TMavColor* GetColor() const { return colour_.get(); }
    int32_t width = 0;
    // Line-style symbol: 0 and 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 none.
    int32_t style = 1;
    // Drawing-mode symbol: 0 and 1 copy, 2 and, 3 or, 4 xor, 5 invert, 6 nand, 7 nor, 8 nxor.
    int32_t mode = 1;
    // 1 draws gaps transparently, any other value opaquely.
    int32_t background = 1;

private:
    TColorSlot colour_;
};

class TGBrush : public PXGObject {
public:
    // Keeps a copy of colour; white without one.
    explicit TGBrush(const TMavColor* colour = nullptr);

    uint16_t isA() const override { return ClassId::TGBrush; }
    // The colour's fields only; the pattern is not stored.
    void write(pxgiostr& os) const override;
    void read(pxgiostr& is) override;
    virtual TGBrush* Copy() const;
    void CopyFrom(const TGBrush* other);
    virtual void SetColor(const TMavColor* colour);

    TMavColor* GetColor() const { return colour_.get(); }
    // Fill-pattern symbol: 0 and 1 solid, 2 hollow, 3 to 29 a pattern bitmap.
    int32_t pattern = 1;

private:
    TColorSlot colour_;
};

// Style bits of a text pen.
enum TTextStyle : uint32_t { tsBold = 1, tsItalic = 2, tsStrikeOut = 4, tsUnderline = 8 };

// Font symbols: 1 and 2 the system font, 6 the fixed-pitch system font, 11 to 20 bound by the
// port's AddSymFont.
using TSymFont = int32_t;

class TTextPen : public PXGObject {
public:
    // The character height a new text pen gets: 0 asks the device for its default.
    static int32_t StdHeight;

    // Keeps copies of the colours; black text on white without them.
    explicit TTextPen(const TMavColor* text = nullptr, const TMavColor* back = nullptr);

    uint16_t isA() const override { return ClassId::TTextPen; }
    // A plain text pen stores nothing.
    virtual TTextPen* Copy() const;
    void CopyFrom(const TTextPen* other);
    virtual void SetStyle(uint32_t bits);
    // True when every given bit is set.
    virtual bool HasStyle(uint32_t bits) const { return (bits & style_) == bits; }
    virtual void SetColor(const TMavColor* colour);
    virtual void SetHeight(int32_t height);
    virtual void SetFont(TSymFont font);
    virtual void SetBackColor(const TMavColor* colour);

    TMavColor* GetColor() const { return text_.get(); }
    TMavColor* GetBackColor() const { return back_.get(); }
    uint32_t GetStyle() const { return style_; }
    int32_t GetHeight() const { return height_; }
    TSymFont GetFont() const { return font_; }
    // Set by every change of style, height or font; a label measures its text again then.
    bool IsChanged() const { return changed_ != 0; }
    void ClearChanged() { changed_ = 0; }

    int32_t extra = 1;      // copied along, without meaning here
    int32_t background = 1; // 1 transparent text, any other value opaque with the back colour

private:
    TColorSlot text_;
    TColorSlot back_;
    uint32_t style_ = 0;
    int32_t height_;
    TSymFont font_ = 1;
    int32_t changed_ = 0;
};

// A wide font description in the layout of the platform's LOGFONTW record.
struct TLogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char16_t faceName[32] = {};

    std::u16string face() const;
    // Copies at most 31 units and terminates.
    void setFace(std::u16string_view name);
};

// A text pen with a complete font description chosen by the user; the device side uses the
// description and ignores style, height and font symbol.
class TQZTextPen : public TTextPen {
public:
    explicit TQZTextPen(const TMavColor* text = nullptr, const TMavColor* back = nullptr)
        : TTextPen(text, back) {}

    uint16_t isA() const override { return ClassId::TQZTextPen; }
    // Five int32, eight bytes, then the face name as a wide string.
    void write(pxgiostr& os) const override;
    void read(pxgiostr& is) override;
    TQZTextPen* Copy() const override;

    TLogFont logFont;
};

// New objects owned by the caller.
TGBrush* makebrush(const TMavColor* colour);
TQZTextPen* makeTQZTextPen(const TMavColor* text, const TMavColor* back);

} // namespace pxg
