// DrawText: the text layout of device contexts (lines, word breaks, tabs, access-key marks,
// alignment and ellipsis), worked out in device pixels.
#include "platform/core/CDC.h"

#include <algorithm>

#include "platform/core/RasterDevice.h"
#include "platform/core/Resources.h"

namespace {

// A CR, an LF or a CR LF pair ends one line. There is at least one line even for empty text, and a
// break at the end leaves an empty last line: "a\r\n" gives "a" and "".
std::vector<std::u16string> SplitParagraphs(const std::u16string& text) {
    std::vector<std::u16string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

class Layout {
public:
    // Without a device the fixed metrics stand in, so text can still be measured and DT_CALCRECT
    // still answers.
    Layout(platform::DrawDevice* device, const LOGFONT& font, unsigned format)
        : device_(device), font_(font), format_(format) {
        TEXTMETRIC tm = device ? device->Metrics(font) : platform::FixedTextMetrics(font);
        lineHeight_ = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
        // With DT_TABSTOP the second byte of format holds the tab width in average characters.
        // That may be 0, and the minimum of 1 pixel keeps ForEachSegment from dividing by zero.
        int tabChars = (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8;
        tabWidth_ = std::max(1, tabChars * tm.tmAveCharWidth);
    }

    int LineHeight() const { return lineHeight_; }

    // Each run overwrites x, so what remains is the right end of the last run, tabs before it
    // included. A trailing tab counts too, as it leaves an empty run at the next stop.
    int Measure(std::u16string_view s) const {
        if (!(format_ & DT_EXPANDTABS)) return Extent(s);
        int x = 0;
        ForEachSegment(
            s, [&](int offset, std::u16string_view segment) { x = offset + Extent(segment); });
        return x;
    }

    // Calls f with the x offset and the text of each run between tabs.
    template <typename F> void ForEachSegment(std::u16string_view s, F&& f) const {
        if (!(format_ & DT_EXPANDTABS)) {
            f(0, s);
            return;
        }
        int x = 0;
        for (;;) {
            std::size_t tab = s.find(u'\t');
            std::u16string_view segment = s.substr(0, tab);
            f(x, segment);
            if (tab == std::u16string_view::npos) return;
            x += Extent(segment);
            // Moves to the next stop strictly to the right: with stops every 40 pixels, 35 goes to
            // 40 and 40 goes to 80.
            x = (x / tabWidth_ + 1) * tabWidth_;
            s = s.substr(tab + 1);
        }
    }

    // Fills lines greedily, breaking only at spaces and dropping the space at the break. A word
    // wider than the width stays whole on its own line, and an empty paragraph gives one empty
    // line. At 10 pixels a character and a width of 50, "aaa bb cc" becomes "aaa" and "bb cc".
    std::vector<std::u16string> Wrap(const std::u16string& paragraph, int width) const {
        std::vector<std::u16string> out;
        std::u16string line;
        std::size_t start = 0;
        bool first = true;
        while (start <= paragraph.size()) {
            std::size_t blank = paragraph.find(u' ', start);
            std::u16string word = paragraph.substr(
                start, blank == std::u16string::npos ? std::u16string::npos : blank - start);
            std::u16string candidate = first ? word : line + u' ' + word;
            // The whole candidate is measured, not the word alone, because a tab's width depends
            // on where it falls in the line.
            if (!first && Measure(candidate) > width) {
                out.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            first = false;
            if (blank == std::u16string::npos) break;
            start = blank + 1;
        }
        out.push_back(line);
        return out;
    }

    // A line that fits is returned unchanged. If not even the dots fit, they are returned alone,
    // wider than the width.
    std::u16string Ellipsis(const std::u16string& line, int width) const {
        if (Measure(line) <= width) return line;
        std::u16string cut = line;
        while (!cut.empty() && Measure(cut + u"...") > width)
            cut.pop_back();
        return cut + u"...";
    }

private:
    int Extent(std::u16string_view s) const {
        return device_ ? device_->TextExtent(s, font_).cx : platform::FixedTextExtent(s, font_).cx;
    }

    platform::DrawDevice* device_;
    LOGFONT font_;
    unsigned format_;
    int lineHeight_ = 0;
    int tabWidth_ = 1;
};

} // namespace

int CDC::DrawText(std::u16string_view text, CRect* rect, unsigned format) {
    if (!rect) return 0;
    Layout layout(device_.get(), DeviceFont(), format);
    std::u16string shown =
        (format & DT_NOPREFIX) ? std::u16string(text) : platform::WithoutMnemonics(text);
    // Layout runs in device pixels, matching DeviceFont; only the results go back to logical
    // units.
    CRect area = MapRect(rect->left, rect->top, rect->right, rect->bottom);
    bool single = format & DT_SINGLELINE;

    std::vector<std::u16string> lines;
    for (const std::u16string& paragraph :
         single ? std::vector<std::u16string>{shown} : SplitParagraphs(shown)) {
        if ((format & DT_WORDBREAK) && !single) {
            for (auto& l : layout.Wrap(paragraph, area.Width()))
                lines.push_back(std::move(l));
        } else {
            lines.push_back(paragraph);
        }
    }
    // Runs after wrapping and on every line, so a single word too long to wrap is shortened here.
    if (format & DT_END_ELLIPSIS)
        for (auto& l : lines)
            l = layout.Ellipsis(l, area.Width());

    int widest = 0;
    for (const auto& l : lines)
        widest = std::max(widest, layout.Measure(l));
    int lineHeight = layout.LineHeight();
    int total = static_cast<int>(lines.size()) * lineHeight;
    int top = area.top;
    // With a top of 10, a height of 30 and a line height of 16, the line starts at 17. DT_BOTTOM,
    // tested afterwards, wins when both are set.
    if (single && (format & DT_VCENTER)) top = area.top + (area.Height() - lineHeight) / 2;
    if (single && (format & DT_BOTTOM)) top = area.bottom - lineHeight;

    if (format & DT_CALCRECT) {
        // The top left corner stays put whatever the alignment, and the height returned is that of
        // the text alone.
        CSize size(widest, total);
        DPtoLP(&size);
        rect->right = rect->left + size.cx;
        rect->bottom = rect->top + size.cy;
        return size.cy;
    }
    if (device_) {
        platform::DrawState s = Snapshot();
        // Narrows the clip in the snapshot only, leaving the context's own clip region as it was.
        if (!(format & DT_NOCLIP)) {
            platform::Region base = s.clip ? *s.clip : platform::Region::FromRect(DeviceBounds());
            s.clip = std::make_shared<const platform::Region>(
                platform::Region::Combine(base, platform::Region::FromRect(area), RGN_AND));
        }
        // Where the lines went, for the drawn-text observer; text that is not clipped has all
        // the room it takes.
        const bool told = platform::DrawnTextObserved() && !lines.empty();
        CRect drawn;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            int width = layout.Measure(lines[i]);
            int x = area.left;
            // A line wider than the area hangs over equally on both sides: 140 pixels in 100 start
            // 20 left of the area.
            if (format & DT_CENTER) x = area.left + (area.Width() - width) / 2;
            if (format & DT_RIGHT) x = area.right - width;
            int y = top + static_cast<int>(i) * lineHeight;
            layout.ForEachSegment(lines[i], [&](int offset, std::u16string_view segment) {
                if (!segment.empty()) device_->Text({x + offset, y}, segment, s);
            });
            if (told) drawn.UnionRect(drawn, CRect(x, y, x + width, y + lineHeight));
        }
        if (told) {
            std::u16string joined = lines.front();
            for (std::size_t i = 1; i < lines.size(); ++i)
                joined += u"\n" + lines[i];
            platform::TellDrawnText({joined, drawn, (format & DT_NOCLIP) ? drawn : area});
        }
    }
    // Continuing the centred example, 17 + 16 - 10 gives 23.
    int height =
        single && (format & (DT_VCENTER | DT_BOTTOM)) ? top + lineHeight - area.top : total;
    CSize size(0, height);
    DPtoLP(&size);
    return size.cy;
}
