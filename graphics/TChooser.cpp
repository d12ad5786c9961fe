/*
 * Turns a rubber-band rectangle into a selection. When its two corners coincide it is a click and
 * the picture is asked for a graphic at that point; otherwise its bounds go to a search that tests
 * graphics with insideRect. Results are added to the caller's selection, and a click or a
 * next-graphic search that finds nothing leaves it as it was.
 */
#include "graphics/TChooser.h"

#include "graphics/TPicture.h"

namespace pxg {

namespace {

constexpr int32_t dottedStyle = 3;
constexpr int32_t notXorMode = 8;
constexpr int32_t hollowPattern = 2;

// Callback for ChooseThat and PreviousThat; the untyped argument must point to a TMathRect, as
// both callers here pass.
bool insideRect(TGraphic* graphic, void* rect) {
    return graphic->ContainedInRect(static_cast<const TMathRect*>(rect));
}

} // namespace

TChooser::TChooser(int32_t x, int32_t y) : TRectangle(x, y, x, y, 0, nullptr) {
    GetPen()->style = dottedStyle;
    GetPen()->mode = notXorMode;
    GetBrush()->pattern = hollowPattern;
}

TChooser* TChooser::Copy() const {
    auto* copy = new TChooser(0, 0);
    copy->CopyFrom(this);
    return copy;
}

void TChooser::Choose(TPicture* picture, TPicture* selection, TPXGPort* port) {
    if (!picture) return;
    if (isClick()) {
        TGraphic* hit = picture->ThatContains(&origin_, port);
        if (hit && selection) selection->Add(hit);
        return;
    }
    TMathRect area;
    GetBoundsRect(&area);
    picture->ChooseThat(insideRect, selection, &area);
}

void TChooser::ChooseNext(TPicture* picture, const TGraphic* current, TPicture* selection,
                          TPXGPort* port) {
    if (!picture) return;
    TGraphic* found = nullptr;
    if (isClick()) {
        found = picture->PreviousContains(&origin_, current, port);
    } else {
        TMathRect area;
        GetBoundsRect(&area);
        found = picture->PreviousThat(current, insideRect, &area);
    }
    if (found && selection) selection->Add(found);
}

TChooser* makechooser(int32_t x, int32_t y) {
    return new TChooser(x, y);
}

} // namespace pxg
