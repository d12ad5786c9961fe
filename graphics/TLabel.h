// Text labels: one line of wide text at a world position, sized when the text is measured;
// TAligned positions the text by its left end, right end or centre.
#pragma once

#include "graphics/TGraphic.h"
#include "graphics/TPXGDevice.h"

#include <optional>
#include <string>
#include <string_view>

namespace pxg {

class TPicture;

class TLabel : public TGraphic {
public:
    // The text is copied (none for null); the label is collapsed onto (x, y) until measured.
    TLabel(int32_t x = 0, int32_t y = 0, const char16_t* text = nullptr, TToolConstruct mode = 0,
           void* model = nullptr);

    // A label of the text as it stands (a view needs no terminating zero).
    TLabel(int32_t x, int32_t y, std::u16string_view text, void* model);

    uint16_t isA() const override { return ClassId::TLabel; }
    // The graphic fields, then the text as a wide string.
    void write(pxgiostr& os) const override;
    // A label read from a stream is measured again before it is drawn.
    void read(pxgiostr& is) override;
    TLabel* Copy() const override;
    void CopyFrom(const TLabel* other);
    void Scale(int32_t xPercent, int32_t yPercent) override;
    // Keeps a copy (a default text pen for null) and asks for measuring.
    void SetTextPen(const TTextPen* pen) override;
    // Measures the text on the display through the device hooks and fixes the size.
    void CalcCorner(TGraphSpace* space, TPXGPort* port) override;
    void Invalidate(TPXGPort* port) override;
    void FastDraw(TPXGPort* port) override;
    void Draw(TPXGPort* port) override;
    void Redraw(TPXGPort* port) override;
    uint32_t TextLength() const override;

    // Appends one label per line (lines end at CR LF) to picture.
    virtual void AsMultilineText(TPicture* picture) const;
    // The position of the next line below.
    virtual void GetNextLinePos(TGPoint* p) const;
    // True while the text still has to be measured.
    virtual bool IsModified() const;
    virtual void SetText(const char16_t* text);
    // Corner = origin + size; clears the text pen's changed flag.
    virtual void FixSize(const TGPoint* size);

    // Null when the label has no text.
    const char16_t* GetText() const { return text_ ? text_->c_str() : nullptr; }
    bool HasText() const { return text_.has_value(); }
    // The whole text, empty without one.
    std::u16string_view TextView() const {
        return text_ ? std::u16string_view(*text_) : std::u16string_view();
    }

private:
    std::optional<std::u16string> text_;
};

// Windows text-alignment values the application uses.
enum TTextAlign : int32_t { taLeft = 0, taRight = 2, taCenter = 6 };

class TAligned : public TLabel {
public:
    TAligned(int32_t x = 0, int32_t y = 0, const char16_t* text = nullptr, TToolConstruct mode = 0,
             int32_t alignment = taCenter, void* model = nullptr);

    uint16_t isA() const override { return ClassId::TAligned; }
    // The label's fields, then alignment, second and third value.
    void write(pxgiostr& os) const override;
    void read(pxgiostr& is) override;
    // A copy keeps the alignment (a plain label copy would move the text).
    TAligned* Copy() const override;
    void CopyFrom(const TAligned* other);
    void GetBoundsRect(TMathRect* out) const override;
    int32_t Right() const override;
    int32_t Left() const override;
    void GetBoundsRegion(TGRegion* region) const override;
    void Draw(TPXGPort* port) override;
    // Ignores a size with a negative component.
    void FixSize(const TGPoint* size) override;
    // Called by the device side after it has fixed the size; nothing here.
    virtual void updatedx() {}

    int32_t measuredWidth() const { return width_; }

    int32_t alignment;
    int32_t second = 0; // stored; cleared by FixSize
    int32_t third = 0;  // stored

private:
    // How far the text's left end lies left of the position.
    int32_t leftShift() const;

    int32_t width_ = 0;
};

// Measures labels on the display as their CalcCorner does, with one font for them all: a
// list of labels that share a look is measured without making its font again per label.
class TLabelMeasure {
public:
    // The font of pen; every label measured must have a text pen that looks the same.
    TLabelMeasure(const TTextPen& pen, TGraphSpace* space, TPXGPort* port);
    ~TLabelMeasure();
    TLabelMeasure(const TLabelMeasure&) = delete;
    TLabelMeasure& operator=(const TLabelMeasure&) = delete;

    // Fixes the label's size; nothing without a space.
    void Measure(TLabel& label) const;
    // The size a label of the text would take; 0 by 0 without a space.
    TGPoint SizeOf(std::u16string_view text) const;

    // What the sizes depend on: two measures of equal keys give every text the same size.
    struct Key {
        bool active = false;
        uint32_t style = 0;
        int32_t height = 0;
        TSymFont font = 0;
        const TPXGPort* port = nullptr;
        TTextMapping mapping;
        bool operator==(const Key& o) const;
    };
    const Key& GetKey() const { return key_; }

private:
    TMeasureFont font_;
    TTextMapping mapping_;
    bool active_ = false;
    Key key_;
};

// New labels owned by the caller.
TLabel* makelabel(int32_t x, int32_t y, const char16_t* text, TToolConstruct mode, void* model);
TLabel* makelabel(int32_t x, int32_t y, std::u16string_view text, void* model);
TAligned* makealigned(int32_t x, int32_t y, const char16_t* text, TToolConstruct mode,
                      int32_t alignment, void* model);

} // namespace pxg
