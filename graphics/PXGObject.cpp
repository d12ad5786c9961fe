/*
 * Sends the allocation of library objects through the graphic pool and gives persistent classes
 * empty default stream methods.
 */
#include "graphics/PXGObject.h"

#include "graphics/TGraphicPool.h"

namespace pxg {

void* Obj::operator new(std::size_t size) {
    return graphicpool::Allocate(size);
}

void Obj::operator delete(void* block, std::size_t size) noexcept {
    graphicpool::Release(block, size);
}

void PXGObject::write(pxgiostr&) const {}

void PXGObject::read(pxgiostr&) {}

} // namespace pxg
