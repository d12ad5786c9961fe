/*
 * Merges a cell with its defaults by means of the set_ bits, and cuts a drop list's label text
 * into its choices.
 */
#include "platform/grid/GridCell.h"

namespace grid {

void GridCell::FillFrom(const GridCell& f) {
    // The bits f has and this cell lacks: own bits 0011 against 0110 leave 0100, so a value set
    // here is kept.
    std::uint16_t missing = static_cast<std::uint16_t>(f.set_ & ~set_);
    if (missing == 0) return;
    if (missing & kText) text_ = f.text_;
    if (missing & kReadOnly) readOnly_ = f.readOnly_;
    if (missing & kBackColor) backColor_ = f.backColor_;
    if (missing & kTextColor) textColor_ = f.textColor_;
    if (missing & kFont) font_ = f.font_;
    if (missing & kType) type_ = f.type_;
    if (missing & kTypeStyle) typeStyle_ = f.typeStyle_;
    if (missing & kAlignment) alignment_ = f.alignment_;
    if (missing & kDataType) dataType_ = f.dataType_;
    if (missing & kLabelText) labelText_ = f.labelText_;
    set_ |= missing;
}

std::vector<std::u16string> SplitChoices(std::u16string_view labelText) {
    std::vector<std::u16string> out;
    while (!labelText.empty()) {
        std::size_t end = labelText.find(u'\n');
        std::u16string_view item = labelText.substr(0, end);
        if (!item.empty() && item.back() == u'\r') item.remove_suffix(1);
        out.emplace_back(item);
        // A last choice without "\n" still counts, while "a\r\nb\n" gives just "a" and "b".
        if (end == std::u16string_view::npos) break;
        labelText.remove_prefix(end + 1);
    }
    return out;
}

} // namespace grid
