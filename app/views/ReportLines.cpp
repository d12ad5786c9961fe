/*
 * Turns one report line into either text or a drawn label, so that the code laying out a report
 * can run once for both; x follows from the indent, and y moves on only for drawn lines.
 */
#include "app/views/ReportLines.h"

#include "app/views/CMavQZNView.h"
#include "model/core/strvect.h"

namespace {

constexpr int kLineHeight = 20;
constexpr int kLineStep = 25;

int ReportX(int indent) {
    return 50 + 50 * indent;
}

} // namespace

int AddReportLine(std::u16string_view text, int y, int indent, strvect* lines, CMavQZNView& view,
                  pxg::TPicture* picture, std::u16string_view prefix, namedclass* model) {
    if (lines) {
        std::u16string line(prefix);
        if (indent >= 1) line += u'\t';
        line += text;
        lines->add(line.c_str());
        return y;
    }
    view.AddTextLabel(ReportX(indent), y, kLineHeight, text, model, picture);
    return y + kLineStep;
}

void AddReportLineToBuffer(std::u16string_view text, int y, int indent, bool textMode,
                           std::u16string& buffer, std::size_t capacity, CMavQZNView& view,
                           pxg::TPicture* picture, namedclass* model) {
    if (!textMode) {
        view.AddTextLabel(ReportX(indent), y, kLineHeight, text, model, picture);
        return;
    }
    std::u16string piece = indent >= 1 ? u"\t" : u"";
    piece += text;
    // Capacity counts a terminator: with 100 and 90 characters held, 9 more fit. The comparison
    // comes first because the unsigned subtraction would wrap once the buffer is full.
    const std::size_t room = capacity > buffer.size() + 1 ? capacity - 1 - buffer.size() : 0;
    buffer += piece.substr(0, room);
}
