#include "app/results/PlotShared.h"

#include <cmath>

#include "app/views/CMavQZNView.h"
#include "graphics/TGPen.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/Scenario.h"
#include "platform/core/CFrameWnd.h"

pxg::TRectangle* AddHollowFrame(CMavQZNView& view, int left, int top, int right, int bottom) {
    pxg::TRectangle* frame = pxg::makerect(left, top, right, bottom, 0, nullptr);
    frame->varyPenStyle = false;
    frame->varyBrushPattern = false;
    frame->GetBrush()->pattern = 2;
    view.picture->Add(frame);
    return frame;
}

int PlotAt(int start, int span, double fraction) {
    return start + static_cast<int>(std::trunc(span * fraction));
}

namespace {

bool InAnalysis(analysis& a, const void* object) {
    for (int i = 0; i < a.nummembers(); ++i)
        if (a.mem(i) == object) return true;
    for (int i = 0; i < a.numalts(); ++i)
        if (a.a(i) == object) return true;
    for (int i = 0; a.scen(i); ++i)
        if (a.scen(i) == object) return true;
    return false;
}

} // namespace

bool AnyObjectGone(analysis* a, std::initializer_list<const void*> objects) {
    if (!a) return false;
    for (const void* o : objects)
        if (o && !InAnalysis(*a, o)) return true;
    return false;
}

void CloseViewForDeletedObject(CMavQZNView& view) {
    view.FreePictures();
    if (CFrameWnd* frame = view.GetParentFrame()) frame->PostMessage(WM_CLOSE);
}
