// TChooser: the rubber-band rectangle that picks graphics of a picture into a selection set,
// the topmost one under a click or every one wholly inside a drag.
#pragma once

#include "graphics/TShape.h"

namespace pxg {

class TPicture;

class TChooser : public TRectangle {
public:
    // Collapsed at (x, y); draws as a dotted, self-erasing frame with a hollow inside.
    TChooser(int32_t x = 0, int32_t y = 0);

    uint16_t isA() const override { return ClassId::TChooser; }
    TChooser* Copy() const override;
    // Adds the picked graphics to selection (which is not emptied first).
    virtual void Choose(TPicture* picture, TPicture* selection, TPXGPort* port);
    // Adds the next graphic below current that the chooser picks, wrapping to the top.
    virtual void ChooseNext(TPicture* picture, const TGraphic* current, TPicture* selection,
                            TPXGPort* port);

private:
    bool isClick() const { return origin_ == corner_; }
};

// A new chooser owned by the caller.
TChooser* makechooser(int32_t x, int32_t y);

} // namespace pxg
