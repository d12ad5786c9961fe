// The graphics library pxgdll: every public header, its release function and its entry point.
#pragma once

#include "graphics/PXGObject.h"
#include "graphics/TChooser.h"
#include "graphics/TCurve.h"
#include "graphics/TGBitmap.h"
#include "graphics/TGColor.h"
#include "graphics/TGEllipse.h"
#include "graphics/TGIcon.h"
#include "graphics/TGPalette.h"
#include "graphics/TGPen.h"
#include "graphics/TGPoint.h"
#include "graphics/TGraphSpace.h"
#include "graphics/TGraphic.h"
#include "graphics/THeadlessDevice.h"
#include "graphics/TLabel.h"
#include "graphics/TMathRect.h"
#include "graphics/TNSCollection.h"
#include "graphics/TPXGDevice.h"
#include "graphics/TPXGPort.h"
#include "graphics/TPXGWindow.h"
#include "graphics/TPicture.h"
#include "graphics/TPointCollection.h"
#include "graphics/TPolymark.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "graphics/basearray.h"
#include "graphics/pxgiostr.h"

namespace pxg {

// Releases a block the library allocated with the C allocator, for a caller in another module.
// The library hands out no such block today: its objects are released by their destructors.
void pxgfr(void* block);

// The library's entry point: does nothing and reports success for every reason.
bool pxgdllEntry(void* module, uint32_t reason, void* reserved);

} // namespace pxg
