/*
 * Adds a rectangle and a format to the library's label and keeps them with it when it is streamed,
 * copied or moved; MFCPort::DrawLabelText lays the text out in them.
 */
#include "app/views/LabelBox.h"

#include "graphics/TPicture.h"
#include "graphics/pxgiostr.h"

LabelBox::LabelBox(const char16_t* text, std::int32_t l, std::int32_t t, std::int32_t r,
                   std::int32_t b, std::int32_t f, pxg::TToolConstruct mode, void* model)
    : pxg::TLabel(0, 0, text, mode, model), left(l), top(t), right(r), bottom(b), format(f) {}

void LabelBox::write(pxg::pxgiostr& os) const {
    pxg::TLabel::write(os);
    os << left << top << right << bottom << format;
}

void LabelBox::read(pxg::pxgiostr& is) {
    pxg::TLabel::read(is);
    std::int32_t box[5] = {};
    for (std::int32_t& v : box)
        is >> v;
    // The five values are committed together, so a stream that breaks off leaves the old box and
    // format in place.
    if (is.failed()) return;
    left = box[0];
    top = box[1];
    right = box[2];
    bottom = box[3];
    format = box[4];
}

LabelBox* LabelBox::Copy() const {
    auto* copy = new LabelBox(u"", 0, 0, 0, 0, 0, 1, nullptr);
    // CopyFrom is inherited and knows nothing of the box, so a new field needs its own line here.
    copy->CopyFrom(this);
    copy->left = left;
    copy->top = top;
    copy->right = right;
    copy->bottom = bottom;
    copy->format = format;
    return copy;
}

void LabelBox::Offset(const pxg::TGPoint* delta) {
    pxg::TLabel::Offset(delta);
    if (!delta) return;
    left += delta->x;
    right += delta->x;
    top += delta->y;
    bottom += delta->y;
}

void LabelBox::RegisterStreamReader() {
    pxg::RegisterStreamGraphic(classId, []() -> pxg::TGraphic* { return new LabelBox; });
}
