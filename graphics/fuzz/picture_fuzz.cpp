// Fuzz target of the picture stream reader (the private clipboard format): any input reads
// into a picture, whole or up to the damage, that draws, copies, hit-tests, and writes into a
// stream that reads back whole and writes again unchanged.
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/pxgdll.h"

namespace {

using namespace pxg;

void require(bool ok) {
    if (!ok) __builtin_trap();
}

std::string written(const TPicture& picture) {
    pxgbuf buffer;
    pxgiostr os(&buffer);
    picture.write(os);
    return buffer.str();
}

// Rendered points a stream may make here. The program allows 2^20, which a few hundred bytes
// of curves at a large step reach; each point is then read, drawn, copied, written and read
// again under the sanitizers, seconds an input where the rest of a picture takes a
// millisecond. Spending the allowance takes the same paths at 4096 points as at 2^20.
constexpr std::size_t kRenderedPoints = 4096;

// Reads a picture; failed tells whether the stream ended damaged.
std::unique_ptr<TPicture> readPicture(std::string bytes, bool& failed) {
    auto picture = std::make_unique<TPicture>(1);
    pxgbuf buffer(std::move(bytes));
    buffer.setAllowance(kRenderedPoints);
    pxgiostr is(&buffer);
    picture->read(is);
    failed = is.failed();
    return picture;
}

// What a window does with a pasted picture: measure, draw, find a point, copy.
void use(TPicture& picture) {
    TPXGPort port;
    picture.FindBounds();
    TMathRect bounds;
    picture.GetBoundsRect(&bounds);
    picture.Draw(&port);
    const TGPoint centre((bounds.Left() / 2) + (bounds.Right() / 2),
                         (bounds.Top() / 2) + (bounds.Bottom() / 2));
    picture.ThatContains(&centre, &port);
    std::unique_ptr<TPicture> copy(picture.Copy());
    require(copy->Count() == picture.Count());
    copy->Draw(&port);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool failed = false;
    auto picture = readPicture(std::string(reinterpret_cast<const char*>(data), size), failed);
    use(*picture);

    // What was kept writes into a stream that reads back whole and writes the same again.
    const std::string first = written(*picture);
    auto back = readPicture(first, failed);
    require(!failed && back->Count() == picture->Count());
    require(written(*back) == first);
    return 0;
}
