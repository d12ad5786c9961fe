#include "graphics/PXGObject.h"

namespace pxg {

void PXGObject::write(pxgiostr&) const {}

void PXGObject::read(pxgiostr&) {}

} // namespace pxg
