// Colours: the abstract TMavColor and its RGB, palette-index and system-colour kinds. Each keeps
// its physical value in the layout of a GDI colour reference (red in the low byte).
#pragma once

#include "graphics/PXGObject.h"

#include <array>
#include <variant>

namespace pxg {

// Indexes the eight primary colours of TGColor.
enum TPrimaryColor : int32_t {
    pcBlack = 0,
    pcWhite = 1,
    pcRed = 2,
    pcGreen = 3,
    pcBlue = 4,
    pcCyan = 5,
    pcMagenta = 6,
    pcYellow = 7,
};

// The platform's system-colour numbers 0 to 18 (8 window text, 5 window background).
using TSymSysColor = int32_t;

class TMavColor : public PXGObject {
public:
    explicit TMavColor(uint32_t physical = 0) : physical_(physical) {}

    uint16_t isA() const override { return ClassId::TMavColor; }
    virtual TMavColor* Copy() const { return new TMavColor(physical_); }
    // The setters that do not fit a kind leave the colour unchanged.
    virtual void SetColorSymbol(TSymSysColor) {}
    virtual void SetCMY(int32_t, int32_t, int32_t) {}
    virtual void SetIndex(uint16_t) {}
    virtual void SetPrimary(TPrimaryColor) {}
    virtual void SetRGB(int32_t, int32_t, int32_t) {}

    // The GDI colour reference: red, green, blue, flags from the low byte up.
    uint32_t Physical() const { return physical_; }

protected:
    uint32_t physical_;
};

class TGColor : public TMavColor {
public:
    TGColor(int32_t red, int32_t green, int32_t blue);
    explicit TGColor(TPrimaryColor primary = pcBlack);
    TGColor(const TGColor&) = default;
    TGColor& operator=(const TGColor&) = default;

    uint16_t isA() const override { return ClassId::TGColor; }
    // Red, blue, green as int32 (blue before green), then the flags byte.
    void write(pxgiostr& os) const override;
    void read(pxgiostr& is) override;
    TGColor* Copy() const override;
    void CopyFrom(const TGColor* other);
    void SetCMY(int32_t cyan, int32_t magenta, int32_t yellow) override;
    void SetPrimary(TPrimaryColor primary) override;
    void SetRGB(int32_t red, int32_t green, int32_t blue) override;
    virtual int32_t Yellow() const { return 255 - blue_; }
    virtual int32_t Magenta() const { return 255 - green_; }
    virtual int32_t Cyan() const { return 255 - red_; }
    virtual void Physicalize();

    void SetRed(int32_t v);
    void SetGreen(int32_t v);
    void SetBlue(int32_t v);
    void SetCyan(int32_t v) { SetRed(255 - v); }
    void SetMagenta(int32_t v) { SetGreen(255 - v); }
    void SetYellow(int32_t v) { SetBlue(255 - v); }
    void SetFlags(uint8_t flags);
    int32_t Red() const { return red_; }
    int32_t Green() const { return green_; }
    int32_t Blue() const { return blue_; }
    uint8_t Flags() const { return flags_; }

    static const std::array<std::array<int32_t, 3>, 8>& Primaries();

private:
    int32_t red_ = 0;
    int32_t green_ = 0;
    int32_t blue_ = 0;
    uint8_t flags_ = 0;
};

class TIndexColor : public TMavColor {
public:
    explicit TIndexColor(uint16_t index = 0) { SetIndex(index); }

    uint16_t isA() const override { return ClassId::TIndexColor; }
    void write(pxgiostr& os) const override;
    void read(pxgiostr& is) override;
    TIndexColor* Copy() const override { return new TIndexColor(Index()); }
    void CopyFrom(const TIndexColor* other) {
        if (other) SetIndex(other->Index());
    }
    void SetIndex(uint16_t index) override { physical_ = 0x01000000u + index; }
    virtual uint16_t Index() const { return static_cast<uint16_t>(physical_ & 0xFFFF); }
};

class TSystemColor : public TMavColor {
public:
    static constexpr int symbolCount = 19;
    // One colour reference per symbol; all zero, as nothing fills them.
    static std::array<uint32_t, symbolCount> Colors;
    // The platform's system-colour index of each symbol: the symbol's own number.
    static std::array<int32_t, symbolCount> Indices;
    static void InitColors();

    explicit TSystemColor(TSymSysColor symbol = 0) { SetColorSymbol(symbol); }

    uint16_t isA() const override { return ClassId::TSystemColor; }
    TSystemColor* Copy() const override { return new TSystemColor(symbol_); }
    void CopyFrom(const TSystemColor* other) {
        if (other) SetColorSymbol(other->symbol_);
    }
    void SetColorSymbol(TSymSysColor symbol) override;
    virtual void Physicalize();
    virtual int32_t Red() const { return static_cast<int32_t>(physical_ & 0xFF); }
    virtual int32_t Green() const { return static_cast<int32_t>((physical_ >> 8) & 0xFF); }
    virtual int32_t Blue() const { return static_cast<int32_t>((physical_ >> 16) & 0xFF); }
    virtual int32_t Yellow() const { return 255 - Blue(); }
    virtual int32_t Magenta() const { return 255 - Green(); }
    virtual int32_t Cyan() const { return 255 - Red(); }

    TSymSysColor Symbol() const { return symbol_; }

private:
    TSymSysColor symbol_ = 0;
};

// A colour of any of the library's kinds, held in place: pens, brushes and text pens keep
// their colours without a heap block each. Assigning copies the kind and the value, as the
// colour's Copy would.
class TColorSlot {
public:
    explicit TColorSlot(TPrimaryColor primary) : colour_(std::in_place_type<TGColor>, primary) {}
    // A copy of colour, or the primary colour without one.
    TColorSlot(const TMavColor* colour, TPrimaryColor fallback);

    void Assign(const TMavColor& colour);
    // Changeable through a const holder, as a colour a pen owned through a pointer was.
    TMavColor* get() const {
        return std::visit([](auto& c) -> TMavColor* { return &c; }, colour_);
    }

private:
    mutable std::variant<TGColor, TIndexColor, TSystemColor, TMavColor> colour_;
};

// New colours owned by the caller.
TGColor* makecolor(TPrimaryColor primary);
TGColor* makecolor3(int32_t red, int32_t green, int32_t blue);

} // namespace pxg
