#include "model/core/formdigest.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "model/core/analysis.h"
#include "model/core/iostr.h"
#include "model/core/qzarray.h"

namespace {

// The bytes written through it, hashed place by place; nothing is kept.
class hashingsink : public bytesink {
public:
    // The place written since the last cut.
    formdigest::chunk cut() {
        drain();
        formdigest::chunk c{hash.value(), hash.length()};
        hash.clear();
        return c;
    }

protected:
    void take(const unsigned char* bytes, std::size_t n) override { hash.add(bytes, n); }

private:
    base::hash128 hash;
};

// The analysis's write stream writes into the sink while this lasts, and then has its file
// and sink back (a writer of the application's may be using the stream).
class sinking {
public:
    sinking(analysis& a, bytesink& sink) : stream(a.writestream), kept(a.writestream) {
        stream.file = nullptr;
        stream.sink = &sink;
    }
    ~sinking() { stream = kept; }
    sinking(const sinking&) = delete;
    sinking& operator=(const sinking&) = delete;

private:
    iostr& stream;
    iostr kept;
};

// The form's parts written place by place into a sink.
struct placewriter {
    placewriter(analysis& a, formparts::viewprefsource handover)
        : parts(a, std::move(handover)), on(a, sink) {}

    int elements(int part) {
        qzarray* arr = parts.array(part);
        return arr ? arr->GetItemsInContainer() : 0;
    }
    // The chunk of the place as the analysis stands; none when it has no such place.
    std::optional<formdigest::chunk> chunkof(formplace place) {
        if (place.element < 0) {
            if (parts.array(place.part))
                parts.writehead(place.part);
            else
                parts.write(place.part);
        } else {
            if (place.element >= elements(place.part)) return std::nullopt;
            parts.writeelement(place.part, place.element);
        }
        return sink.cut();
    }

    formparts parts;
    hashingsink sink;
    sinking on;
};

} // namespace

formdigest::formdigest(analysis& a, formparts::viewprefsource handover) {
    placewriter writer(a, std::move(handover));
    for (int p = 0; p < formparts::count; ++p) {
        first[p] = static_cast<std::uint32_t>(chunks.size());
        chunks.push_back(*writer.chunkof({p, -1}));
        for (int i = 0; i < writer.elements(p); ++i)
            chunks.push_back(*writer.chunkof({p, i}));
    }
    first[formparts::count] = static_cast<std::uint32_t>(chunks.size());
    chunks.shrink_to_fit();
}

std::uint64_t formdigest::formsize() const {
    std::uint64_t n = 0;
    for (const chunk& c : chunks)
        n += c.length;
    return n;
}

const formdigest::chunk* formdigest::at(formplace place) const {
    if (!place.known() || empty()) return nullptr;
    std::size_t i = first[place.part];
    if (place.element >= 0) i += 1 + static_cast<std::size_t>(place.element);
    return i < first[place.part + 1] ? &chunks[i] : nullptr;
}

bool formdigest::matches(analysis& a, formplace& difference,
                         formparts::viewprefsource handover) const {
    if (empty()) return false;
    placewriter writer(a, std::move(handover));
    auto differs = [&](formplace place) {
        const chunk* before = at(place);
        std::optional<chunk> now = writer.chunkof(place);
        if (!before && !now) return false;
        if (before && now && *before == *now) return false;
        difference = place;
        return true;
    };
    if (difference.known() && differs(difference)) return false;
    for (int p = 0; p < formparts::count; ++p)
        if (differs({p, -1})) return false;
    // Equal heads give the arrays equal counts: every element has its place in both forms. The
    // arrays of fewer elements come first, the alternatives, which may be many, last.
    std::array<int, formparts::count> order;
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int x, int y) { return writer.elements(x) < writer.elements(y); });
    for (int p : order)
        for (int i = 0; i < writer.elements(p); ++i)
            if (differs({p, i})) return false;
    difference = {};
    return true;
}
