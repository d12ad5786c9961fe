// Windows in benchmarks: shown at full-HD size, their pictures rebuilt, and redrawn onto a
// full-HD image, the same way in every benchmark that times a window.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "app/views/CMavQZNView.h"
#include "platform/core/CDC.h"
#include "platform/qt/PainterDevice.h"

namespace bench {

// Creates the prepared view as a 1920 x 1080 window and gives it its first update.
inline void ShowFullHd(CView& view) {
    view.Create(u"", WS_VISIBLE, CRect(0, 0, 1920, 1080), nullptr, 1);
    view.OnInitialUpdate();
}

// What a window's rebuild does: the pictures freed and built again from the model.
inline void Rebuild(CMavQZNView& view) {
    view.FreePictures();
    view.BuildPicture();
}

// Times one paint of the view per iteration onto a white 1920 x 1080 image.
inline void RedrawEachIteration(CView& view, benchmark::State& state) {
    auto surface = std::make_shared<platform::Image>(1920, 1080, RGB(255, 255, 255));
    CDC dc(std::make_shared<platform::qt::PainterDevice>(surface));
    for (auto _ : state) {
        view.OnPrepareDC(&dc);
        view.OnDraw(&dc);
    }
}

} // namespace bench
