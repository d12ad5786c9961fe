// ReportWriter: one pass of a text report, drawn as labels into a view's picture or collected
// as Save-as-Text lines; the block writers run the same code for both.
#pragma once

#include <string>
#include <string_view>

class CMavQZNView;
class namedclass;
class strvect;

class ReportWriter {
public:
    // With lines the report goes into them; without, into the view's picture.
    ReportWriter(CMavQZNView& view, strvect* lines, int y) : view(view), lines(lines), y(y) {}

    bool Text() const { return lines != nullptr; }
    // A report line at x = 50 + 50 indent (picture) or a tab and the text (text).
    void Line(std::u16string_view text, int indent, namedclass* model = nullptr);
    // A cell of the open table row; Row ends the row with its last cell.
    void Cell(std::u16string_view text, int indent, namedclass* model = nullptr);
    void Row(std::u16string_view text, int indent, namedclass* model = nullptr);
    // The picture's further advance; the text has no y.
    void Advance(int units) {
        if (!lines) y += units;
    }

    CMavQZNView& view;
    strvect* lines;
    int y;

private:
    std::u16string row_;
};

// "%g" of the value.
std::u16string G(double value);
