// The line emitters of text reports: one routine serves both renderings of a report, labels in
// a view's picture and the lines Save as Text writes.
#pragma once

#include <string>
#include <string_view>

class CMavQZNView;
class namedclass;
class strvect;

namespace pxg {
class TPicture;
}

// With lines: appends prefix, a tab when indent is 1 or more, then the text, and returns y.
// Without: draws the text as a label of height 20 at x = 50 + 50 * indent into picture (the
// view's main picture when null), tied to model, and returns y + 25.
int AddReportLine(std::u16string_view text, int y, int indent, strvect* lines, CMavQZNView& view,
                  pxg::TPicture* picture = nullptr, std::u16string_view prefix = {},
                  namedclass* model = nullptr);
// With textMode: appends a tab when indent is 1 or more, then the text, to buffer, which holds
// at most capacity - 1 characters (what does not fit is left out). Without: draws the label as
// AddReportLine does; the caller advances y.
void AddReportLineToBuffer(std::u16string_view text, int y, int indent, bool textMode,
                           std::u16string& buffer, std::size_t capacity, CMavQZNView& view,
                           pxg::TPicture* picture = nullptr, namedclass* model = nullptr);
