// A sheet to hand out on paper: no wider than the page, broken between the things it draws,
// never ending on a sliver of a page, and on no more pages than it needs.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/views/PrintLayout.h"

namespace {

// Pages of 800 by 1000 hundredths of an inch.
constexpr int kLayoutPageWide = 800, kLayoutPageHigh = 1000;

// Rows of the given height every step units from first to last (a form's lines).
std::vector<PrintSpan> LayoutRows(int first, int last, int step, int height) {
    std::vector<PrintSpan> rows;
    for (int y = first; y <= last; y += step)
        rows.push_back({y, y + height});
    return rows;
}

PrintSheet LayoutSheetOf(int left, int right, std::vector<PrintSpan> rows, double natural = 1) {
    PrintSheet sheet;
    sheet.left = left, sheet.right = right, sheet.naturalScale = natural;
    sheet.top = rows.front().top;
    sheet.bottom = rows.back().bottom;
    sheet.graphics = std::move(rows);
    return sheet;
}

std::string LayoutPagesOf(const PrintLayout& layout) {
    std::string text;
    for (const PrintSpan& p : layout.pages)
        text += "[" + std::to_string(p.top) + "," + std::to_string(p.bottom) + ") ";
    return text + "at " + std::to_string(layout.scale);
}

// Every page fits the page's height at the layout's scale, the pages follow each other
// without a gap or overlap from the sheet's top (or 0) to its bottom, and no break cuts a
// graphic shorter than a page.
void ExpectWholeLayout(const PrintSheet& sheet, const PrintLayout& layout) {
    ASSERT_FALSE(layout.pages.empty());
    EXPECT_EQ(layout.pages.front().top, std::min(sheet.top, 0)) << LayoutPagesOf(layout);
    EXPECT_EQ(layout.pages.back().bottom, sheet.bottom) << LayoutPagesOf(layout);
    EXPECT_LE((sheet.right - layout.left) * layout.scale, kLayoutPageWide + 1e-9);
    for (std::size_t i = 0; i < layout.pages.size(); ++i) {
        const PrintSpan& p = layout.pages[i];
        EXPECT_LE((p.bottom - p.top) * layout.scale, kLayoutPageHigh + 1e-9)
            << LayoutPagesOf(layout);
        if (i > 0) EXPECT_EQ(p.top, layout.pages[i - 1].bottom) << LayoutPagesOf(layout);
        if (i + 1 == layout.pages.size()) continue;
        for (const PrintSpan& g : sheet.graphics)
            if ((g.bottom - g.top) * layout.scale < kLayoutPageHigh)
                EXPECT_FALSE(g.top < p.bottom && p.bottom < g.bottom)
                    << "a break at " << p.bottom << " cuts [" << g.top << "," << g.bottom << "); "
                    << LayoutPagesOf(layout);
    }
}

TEST(PrintLayout, SizeAndPagesFollowTheSheet) {
    struct Case {
        const char* what;
        PrintSheet sheet;
        double scale;
        std::size_t pages;
    };
    const Case cases[] = {
        {"small: as on the screen, one page", LayoutSheetOf(5, 600, LayoutRows(10, 400, 30, 20)), 1,
         1},
        {"at another zoom, still within the page",
         LayoutSheetOf(5, 300, LayoutRows(10, 400, 30, 20), 2), 2, 1},
        {"wider than the page: made to fit", LayoutSheetOf(5, 1600, LayoutRows(10, 400, 30, 20)),
         0.5, 1},
        {"left of 0: the overhang counts", LayoutSheetOf(-800, 800, LayoutRows(10, 400, 30, 20)),
         0.5, 1},
        {"exactly a page tall: one page", LayoutSheetOf(0, 600, {{0, 500}, {990, 1000}}), 1, 1},
        {"a third of a page over: two pages as it is",
         LayoutSheetOf(5, 600, LayoutRows(10, 1300, 30, 20)), 1, 2},
        {"two pages and a half", LayoutSheetOf(5, 600, LayoutRows(10, 2480, 30, 20)), 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrintLayout layout = LayOutSheet(c.sheet, kLayoutPageWide, kLayoutPageHigh);
        EXPECT_NEAR(layout.scale, c.scale, 1e-9) << LayoutPagesOf(layout);
        EXPECT_EQ(layout.pages.size(), c.pages) << LayoutPagesOf(layout);
        EXPECT_EQ(layout.left, std::min(c.sheet.left, 0));
        ExpectWholeLayout(c.sheet, layout);
    }
}

TEST(PrintLayout, PagesBreakBetweenRowsNotThroughThem) {
    // Rows 25 tall every 30 units: the page's foot at 1000 falls inside the row at 990.
    const PrintSheet sheet = LayoutSheetOf(5, 600, LayoutRows(0, 1590, 30, 25));
    const PrintLayout layout = LayOutSheet(sheet, kLayoutPageWide, kLayoutPageHigh);
    ASSERT_EQ(layout.pages.size(), 2u) << LayoutPagesOf(layout);
    EXPECT_LT(layout.pages[0].bottom, 990) << LayoutPagesOf(layout);
    EXPECT_GT(layout.pages[0].bottom, 960) << "the row before still on the first page";
    ExpectWholeLayout(sheet, layout);
}

TEST(PrintLayout, ATallGraphicStartsAPageOfItsOwnOnlyWhenThatLeavesLittleEmpty) {
    // Past the middle of the page: the page ends above it.
    const PrintSheet late = LayoutSheetOf(0, 600, {{0, 600}, {700, 1500}});
    const PrintLayout two = LayOutSheet(late, kLayoutPageWide, kLayoutPageHigh);
    ASSERT_EQ(two.pages.size(), 2u) << LayoutPagesOf(two);
    EXPECT_LT(two.pages[0].bottom, 700) << LayoutPagesOf(two);
    ExpectWholeLayout(late, two);
    // Above the middle: taller than a page anyway, it is cut at the page's foot.
    const PrintSheet early = LayoutSheetOf(0, 600, {{0, 100}, {200, 2200}});
    const PrintLayout three = LayOutSheet(early, kLayoutPageWide, kLayoutPageHigh);
    ASSERT_EQ(three.pages.size(), 3u) << LayoutPagesOf(three);
    EXPECT_EQ(three.pages[0].bottom, 1000) << LayoutPagesOf(three);
    EXPECT_EQ(three.pages[1].bottom, 2000) << LayoutPagesOf(three);
    ExpectWholeLayout(early, three);
}

TEST(PrintLayout, ASliverOfALastPagePrintsTheSheetALittleSmaller) {
    // The last row 10 units over the first page's foot: one page, made just small enough.
    const PrintSheet over = LayoutSheetOf(5, 600, LayoutRows(0, 1000, 50, 40));
    const PrintLayout one = LayOutSheet(over, kLayoutPageWide, kLayoutPageHigh);
    ASSERT_EQ(one.pages.size(), 1u) << LayoutPagesOf(one);
    EXPECT_LE(over.bottom * one.scale, kLayoutPageHigh);
    EXPECT_GT(over.bottom * one.scale, 0.99 * kLayoutPageHigh) << "no smaller than needed";
    ExpectWholeLayout(over, one);
    // A sheet of three pages and a sliver: three pages.
    const PrintSheet longer = LayoutSheetOf(5, 600, LayoutRows(0, 3050, 50, 40));
    const PrintLayout three = LayOutSheet(longer, kLayoutPageWide, kLayoutPageHigh);
    EXPECT_EQ(three.pages.size(), 3u) << LayoutPagesOf(three);
    EXPECT_GE(three.scale, kMostShrink);
    ExpectWholeLayout(longer, three);
    // A sliver below a graphic that fills the first page.
    const PrintSheet stuck = LayoutSheetOf(5, 600, {{0, 995}, {1000, 1040}});
    const PrintLayout filled = LayOutSheet(stuck, kLayoutPageWide, kLayoutPageHigh);
    EXPECT_EQ(filled.pages.size(), 1u) << LayoutPagesOf(filled);
    const PrintSheet tall = LayoutSheetOf(5, 600, {{0, 1000}, {1100, 1400}});
    const PrintLayout kept = LayOutSheet(tall, kLayoutPageWide, kLayoutPageHigh);
    EXPECT_EQ(kept.pages.size(), 2u) << LayoutPagesOf(kept);
    EXPECT_EQ(kept.scale, 1) << "a page of 300 is no sliver";
}

// Coordinates at the ends of their range (a pasted drawing may have any): the pages follow
// each other to the drawing's foot, and a drawing of more pages than a job numbers ends on
// the last of them.
TEST(PrintLayout, AVastDrawingEndsOnTheLastPageAJobNumbers) {
    constexpr int kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
    const PrintSheet vast = LayoutSheetOf(0, 600, {{kLow, kLow + 10}, {kHigh - 10, kHigh}});
    const PrintLayout layout = LayOutSheet(vast, kLayoutPageWide, kLayoutPageHigh);
    EXPECT_EQ(layout.pages.size(), 0xFFFFu);
    EXPECT_EQ(layout.pages.front().top, kLow);
    EXPECT_EQ(layout.pages.back().bottom, kHigh);
    for (std::size_t i = 1; i < layout.pages.size(); ++i)
        ASSERT_EQ(layout.pages[i].top, layout.pages[i - 1].bottom) << i;
    const PrintSheet wide = LayoutSheetOf(kLow, kHigh, {{0, 100}});
    const PrintLayout narrowed = LayOutSheet(wide, kLayoutPageWide, kLayoutPageHigh);
    EXPECT_EQ(narrowed.pages.size(), 1u);
    EXPECT_GT(narrowed.scale, 0);
    EXPECT_LE((double(kHigh) - kLow) * narrowed.scale, kLayoutPageWide * 1.000001);
}

TEST(PrintLayout, AnEmptySheetIsOneEmptyPage) {
    PrintSheet empty;
    const PrintLayout layout = LayOutSheet(empty, kLayoutPageWide, kLayoutPageHigh);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(layout.pages[0].top, layout.pages[0].bottom);
    EXPECT_EQ(layout.scale, 1);
}

} // namespace
