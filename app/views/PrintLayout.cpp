#include "app/views/PrintLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// A pen draws a little past the line it follows: a break keeps this far from any graphic.
constexpr int kPenAllowance = 2;
// Halvings of the search for the size that spares a sliver.
constexpr int kShrinkSteps = 24;
// The most pages a print job numbers.
constexpr std::size_t kMostPages = 0xFFFF;

// The stretches the graphics cover, merged where they overlap, top down. A break may fall
// anywhere outside them.
std::vector<PrintSpan> Covered(std::vector<PrintSpan> spans) {
    constexpr int kLowest = std::numeric_limits<int>::min(),
                  kHighest = std::numeric_limits<int>::max();
    for (PrintSpan& s : spans) {
        if (s.top > s.bottom) std::swap(s.top, s.bottom);
        s.top = s.top < kLowest + kPenAllowance ? kLowest : s.top - kPenAllowance;
        s.bottom = s.bottom > kHighest - kPenAllowance ? kHighest : s.bottom + kPenAllowance;
    }
    std::sort(spans.begin(), spans.end(),
              [](const PrintSpan& a, const PrintSpan& b) { return a.top < b.top; });
    std::vector<PrintSpan> merged;
    for (const PrintSpan& s : spans) {
        if (!merged.empty() && s.top < merged.back().bottom)
            merged.back().bottom = std::max(merged.back().bottom, s.bottom);
        else
            merged.push_back(s);
    }
    return merged;
}

// Where a page that starts at top and may reach down to limit ends: at limit when no graphic
// straddles it, else above the graphics that do, unless that would leave more than half the
// page empty (a graphic about as tall as a page is cut rather than given a page of its own).
int PageEnd(const std::vector<PrintSpan>& covered, int top, int limit) {
    auto after = std::upper_bound(covered.begin(), covered.end(), limit,
                                  [](int y, const PrintSpan& s) { return y <= s.top; });
    if (after == covered.begin()) return limit;
    const PrintSpan& straddling = *std::prev(after);
    if (straddling.bottom <= limit) return limit;
    const long long kept = static_cast<long long>(straddling.top) - top;
    return kept >= (static_cast<long long>(limit) - top) / 2 ? straddling.top : limit;
}

std::vector<PrintSpan> Pages(const std::vector<PrintSpan>& covered, int top, int bottom,
                             double scale, int pageHeight) {
    // Counted wide: a drawing near the ends of the coordinate range or a page taller than it
    // must not wrap.
    const long long tall = std::clamp<long long>(static_cast<long long>(pageHeight / scale), 1,
                                                 static_cast<long long>(bottom) - top + 1);
    std::vector<PrintSpan> pages;
    while (static_cast<long long>(bottom) - top > tall && pages.size() + 1 < kMostPages) {
        const int end = PageEnd(covered, top, static_cast<int>(top + tall));
        pages.push_back({top, end});
        top = end;
    }
    // A drawing of more pages than a job can number ends at the last of them.
    pages.push_back({top, bottom});
    return pages;
}

bool EndsInSliver(const std::vector<PrintSpan>& pages, double scale, int pageHeight) {
    const PrintSpan& last = pages.back();
    const double tall = static_cast<double>(last.bottom) - last.top;
    return pages.size() > 1 && tall * scale < kSliverShare * pageHeight;
}

} // namespace

PrintLayout LayOutSheet(const PrintSheet& sheet, int pageWidth, int pageHeight) {
    pageWidth = std::max(1, pageWidth);
    pageHeight = std::max(1, pageHeight);
    PrintLayout layout;
    // The drawing keeps its own margin above and left of it, as on the screen.
    layout.left = std::min(sheet.left, 0);
    const int top = std::min(sheet.top, 0);
    const int bottom = std::max(sheet.bottom, top);
    const long long wide =
        std::max<long long>(1, static_cast<long long>(sheet.right) - layout.left);
    double scale = sheet.naturalScale > 0 ? sheet.naturalScale : 1;
    scale = std::min(scale, double(pageWidth) / double(wide));
    const std::vector<PrintSpan> covered = Covered(sheet.graphics);
    layout.pages = Pages(covered, top, bottom, scale, pageHeight);
    if (EndsInSliver(layout.pages, scale, pageHeight)) {
        // The largest size, down to kMostShrink of this one, that needs one page fewer.
        const std::size_t count = layout.pages.size();
        double fewer = scale * kMostShrink, more = scale;
        if (Pages(covered, top, bottom, fewer, pageHeight).size() < count) {
            for (int i = 0; i < kShrinkSteps; ++i) {
                const double mid = (fewer + more) / 2;
                (Pages(covered, top, bottom, mid, pageHeight).size() < count ? fewer : more) = mid;
            }
            scale = fewer;
            layout.pages = Pages(covered, top, bottom, scale, pageHeight);
        }
    }
    layout.scale = scale;
    return layout;
}
