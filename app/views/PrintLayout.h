// How a sheet meant to be handed out (a questionnaire, an evaluation form) is laid on paper: no
// wider than the page, broken into pages between the things it draws rather than through them,
// and never ending on a page that holds only a sliver of it.
#pragma once

#include <vector>

// A stretch of the drawing from top down to (not including) bottom, in drawing units, y down.
struct PrintSpan {
    int top = 0;
    int bottom = 0;
};

struct PrintLayout {
    // Printed hundredths of an inch per drawing unit.
    double scale = 1;
    // The drawing's x at the left edge of every page.
    int left = 0;
    // What each page shows, from the first page on.
    std::vector<PrintSpan> pages;
};

struct PrintSheet {
    // The drawing's extent in drawing units, y down.
    int left = 0, top = 0, right = 0, bottom = 0;
    // The vertical extent of every graphic drawn: a page break never cuts through one when
    // another place will do.
    std::vector<PrintSpan> graphics;
    // Hundredths of an inch per drawing unit at the view's zoom: the sheet prints at this size
    // unless that is wider than the page.
    double naturalScale = 1;
};

// A share of the page that the last page's drawing must at least fill; less is a sliver, which
// the sheet avoids by printing a little smaller on one page fewer.
inline constexpr double kSliverShare = 0.15;
// The most a sheet is made smaller to spare a sliver of a page.
inline constexpr double kMostShrink = 0.8;

// The layout of the sheet on pages of the printable width and height (hundredths of an inch).
PrintLayout LayOutSheet(const PrintSheet& sheet, int pageWidth, int pageHeight);
