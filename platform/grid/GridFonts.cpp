/*
 * Keeps a list of fonts whose places serve as their indexes. Adding looks for an equal font before
 * it appends, and does not refill a place emptied in the middle.
 */
#include "platform/grid/GridFonts.h"

namespace grid {

int GridFonts::Add(const LOGFONT& font) {
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] && fonts_[i]->Log() == font) return static_cast<int>(i);
    CFont f;
    f.CreateFontIndirect(&font);
    fonts_.emplace_back(std::move(f));
    return static_cast<int>(fonts_.size()) - 1;
}

int GridFonts::Add(std::u16string_view face, int height, int weight, bool italic) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = ANSI_CHARSET;
    // One character is kept free for the terminating null of a LOGFONT face name.
    lf.lfFaceName = std::u16string(face.substr(0, LF_FACESIZE - 1));
    return Add(lf);
}

bool GridFonts::Remove(int index) {
    if (!Get(index)) return false;
    fonts_[static_cast<std::size_t>(index)].reset();
    // Only empty places at the end are dropped: with 1 already empty, removing 2 leaves just 0,
    // and the next new font gets 1.
    while (!fonts_.empty() && !fonts_.back())
        fonts_.pop_back();
    return true;
}

const CFont* GridFonts::Get(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    const auto& f = fonts_[static_cast<std::size_t>(index)];
    return f ? &*f : nullptr;
}

} // namespace grid
