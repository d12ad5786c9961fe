// LabelBox: a text label drawn wrapped and aligned inside a rectangle with DrawText flags.
#pragma once

#include <cstdint>

#include "graphics/TLabel.h"

class LabelBox : public pxg::TLabel {
public:
    static constexpr std::uint16_t classId = 426;

    // A label at (0, 0) with the text; the box and the DrawText format.
    LabelBox(const char16_t* text = nullptr, std::int32_t left = 0, std::int32_t top = 0,
             std::int32_t right = 0, std::int32_t bottom = 0, std::int32_t format = 0,
             pxg::TToolConstruct mode = 0, void* model = nullptr);

    std::uint16_t isA() const override { return classId; }
    // The label's fields, then the box (left, top, right, bottom) and the format, so that a
    // pasted box label comes back whole.
    void write(pxg::pxgiostr& os) const override;
    void read(pxg::pxgiostr& is) override;
    LabelBox* Copy() const override;
    // Moving a box label moves its box with it.
    void Offset(const pxg::TGPoint* delta) override;

    // Lets picture streams read box labels (class id 426).
    static void RegisterStreamReader();

    std::int32_t left, top, right, bottom;
    std::int32_t format;
};
