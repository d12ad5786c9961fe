// One cell of a grid: its text and the properties that say how it looks and behaves. A property
// the cell does not set is taken from the defaults (the column's, the headings', the grid's).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace grid {

// Cell types.
inline constexpr int kCellNormal = 0;
inline constexpr int kCellDropList = 1; // chooses among the texts of its label text

// Extended styles of the cell types.
inline constexpr unsigned kStyleMultiLine = 2;        // normal cells: text wraps onto lines
inline constexpr unsigned kStyleEllipsis = 4;         // normal cells: "..." ends cut text
inline constexpr unsigned kStyleHideDropButton = 512; // drop lists: button on the current cell only

// Alignment flags; without a horizontal flag text is left-aligned, without a vertical one it is
// at the top.
inline constexpr unsigned kAlignLeft = 1;
inline constexpr unsigned kAlignRight = 2;
inline constexpr unsigned kAlignCenter = 4;
inline constexpr unsigned kAlignTop = 8;
inline constexpr unsigned kAlignBottom = 16;
inline constexpr unsigned kAlignVCenter = 32;

// Data types, which decide how the sort compares cells.
inline constexpr int kDataText = 1;
inline constexpr int kDataNumber = 2;
inline constexpr int kDataBool = 3;
inline constexpr int kDataTime = 4;
inline constexpr int kDataCurrency = 5;

class GridCell {
public:
    enum Property : std::uint16_t {
        kText = 1 << 0,
        kReadOnly = 1 << 1,
        kBackColor = 1 << 2,
        kTextColor = 1 << 3,
        kFont = 1 << 4,
        kType = 1 << 5,
        kTypeStyle = 1 << 6,
        kAlignment = 1 << 7,
        kDataType = 1 << 8,
        kLabelText = 1 << 9,
    };

    bool Has(Property p) const { return (set_ & p) != 0; }
    void Unset(Property p) { set_ &= static_cast<std::uint16_t>(~p); }

    const std::u16string& Text() const { return text_; }
    bool ReadOnly() const { return readOnly_; }
    COLORREF BackColor() const { return backColor_; }
    COLORREF TextColor() const { return textColor_; }
    int Font() const { return font_; } // an index in the grid's font list, -1 for none
    int Type() const { return type_; }
    unsigned TypeStyle() const { return typeStyle_; }
    unsigned Alignment() const { return alignment_; }
    int DataType() const { return dataType_; }
    // A drop list's choices, each ended by "\n".
    const std::u16string& LabelText() const { return labelText_; }

    void SetText(std::u16string_view text) { text_ = text, set_ |= kText; }
    void ClearText() { text_.clear(), Unset(kText); }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly, set_ |= kReadOnly; }
    void SetBackColor(COLORREF c) { backColor_ = c, set_ |= kBackColor; }
    void SetTextColor(COLORREF c) { textColor_ = c, set_ |= kTextColor; }
    void SetFont(int index) { font_ = index, set_ |= kFont; }
    void SetType(int type) { type_ = type, set_ |= kType; }
    void SetTypeStyle(unsigned style) { typeStyle_ = style, set_ |= kTypeStyle; }
    void SetAlignment(unsigned alignment) { alignment_ = alignment, set_ |= kAlignment; }
    void SetDataType(int type) { dataType_ = type, set_ |= kDataType; }
    void SetLabelText(std::u16string_view text) { labelText_ = text, set_ |= kLabelText; }

    // Takes every property this cell does not set from fallback.
    void FillFrom(const GridCell& fallback);

private:
    std::u16string text_;
    std::u16string labelText_;
    COLORREF backColor_ = RGB(255, 255, 255);
    COLORREF textColor_ = RGB(0, 0, 0);
    int font_ = -1;
    int type_ = kCellNormal;
    unsigned typeStyle_ = 0;
    unsigned alignment_ = 0;
    int dataType_ = kDataText;
    bool readOnly_ = false;
    std::uint16_t set_ = 0;
};

// A drop list's choices from its label text.
std::vector<std::u16string> SplitChoices(std::u16string_view labelText);

} // namespace grid
