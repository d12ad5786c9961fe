/*
 * Reduces HTML to a title, text blocks, links and anchors in one forward pass, without building a
 * tree. ParseHtml cuts the input at its tags: the text between them goes to a Builder, and the
 * tags go through ReadTag for their name and attributes. The Builder gathers text until a block
 * tag arrives, then stores it with the heading level and item state in force. Finish has to come
 * last, as it stores the remaining text and may take the title from a heading.
 */
#include "platform/core/HtmlText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

std::u16string LowerText(std::u16string_view s) {
    std::u16string out(s);
    // One character gives one character, so a position found in the result is also valid in the
    // source. SkipRawText relies on this.
    for (char16_t& c : out)
        c = Lower(c);
    return out;
}

void AppendCodePoint(std::u16string& out, unsigned long cp) {
    // Zero, surrogate values and numbers past the Unicode range become the replacement character,
    // so the output gets no unpaired surrogate from a reference.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // Above 0xFFFF a surrogate pair is needed: 0x1F600 leaves 0xF600, whose upper bits give 0xD83D
    // and whose lower ten give 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// A numeric reference's value, or nothing when the text is not one.
bool ReadNumber(std::u16string_view digits, unsigned long& value) {
    bool hex = !digits.empty() && (digits[0] == u'x' || digits[0] == u'X');
    if (hex) digits.remove_prefix(1);
    // Eight hexadecimal digits fill 32 bits, which unsigned long holds at least, so the sum below
    // cannot overflow.
    if (digits.empty() || digits.size() > 8) return false;
    value = 0;
    for (char16_t c : digits) {
        int d = c >= u'0' && c <= u'9'          ? c - u'0'
                : hex && c >= u'a' && c <= u'f' ? c - u'a' + 10
                : hex && c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                : -1;
        if (d < 0) return false;
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(d);
    }
    return true;
}

// The characters a reference between & and ; stands for; empty when it is not one known here.
std::u16string Reference(std::u16string_view name) {
    static const std::array<std::pair<std::u16string_view, char16_t>, 12> named = {{
        {u"amp", u'&'},
        {u"lt", u'<'},
        {u"gt", u'>'},
        {u"quot", u'"'},
        {u"apos", u'\''},
        {u"nbsp", u'\u00A0'},
        {u"copy", u'\u00A9'},
        {u"ndash", u'\u2013'},
        {u"mdash", u'\u2014'},
        {u"hellip", u'\u2026'},
        {u"rarr", u'\u2192'},
        {u"larr", u'\u2190'},
    }};
    std::u16string out;
    if (!name.empty() && name[0] == u'#') {
        unsigned long cp = 0;
        if (ReadNumber(name.substr(1), cp)) AppendCodePoint(out, cp);
        return out;
    }
    // Names are compared with their case, so "AMP" is not found and the caller keeps its text as
    // written.
    for (const auto& [n, c] : named)
        if (n == name) out.push_back(c);
    return out;
}

std::u16string DecodeReferences(std::u16string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            std::size_t end = s.find(u';', i + 1);
            // Allows up to nine characters between & and ;, so a lone & does not pair with a
            // semicolon far away. For "&hellip;" the distance is 7.
            if (end != std::u16string_view::npos && end - i <= 10) {
                std::u16string decoded = Reference(s.substr(i + 1, end - i - 1));
                if (!decoded.empty()) {
                    out += decoded;
                    // The loop's own step then passes the semicolon. Decoded text is not read
                    // again: "&amp;lt;" becomes "&lt;", not "<".
                    i = end;
                    continue;
                }
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

struct Tag {
    std::u16string name;
    bool closing = false;
    std::vector<std::pair<std::u16string, std::u16string>> attributes;

    std::u16string Attribute(std::u16string_view key) const {
        // The first of several equal keys wins. Keys are stored in lower case, so the key asked
        // for must be too. A missing attribute and an empty one both give an empty text.
        for (const auto& [k, v] : attributes)
            if (k == key) return v;
        return {};
    }
};

// The tag written between < and >.
Tag ReadTag(std::u16string_view s) {
    Tag tag;
    std::size_t i = 0;
    if (i < s.size() && s[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    std::size_t start = i;
    while (i < s.size() && !IsSpace(s[i]) && s[i] != u'/' && s[i] != u'>')
        ++i;
    tag.name = LowerText(s.substr(start, i - start));
    while (i < s.size()) {
        while (i < s.size() && (IsSpace(s[i]) || s[i] == u'/'))
            ++i;
        start = i;
        // A key without = is kept with an empty value.
        while (i < s.size() && !IsSpace(s[i]) && s[i] != u'=' && s[i] != u'/')
            ++i;
        std::u16string key = LowerText(s.substr(start, i - start));
        while (i < s.size() && IsSpace(s[i]))
            ++i;
        std::u16string value;
        if (i < s.size() && s[i] == u'=') {
            ++i;
            while (i < s.size() && IsSpace(s[i]))
                ++i;
            if (i < s.size() && (s[i] == u'"' || s[i] == u'\'')) {
                char16_t quote = s[i++];
                start = i;
                // White space, slashes and = belong to a quoted value. Without a closing quote it
                // runs to the end of the tag.
                while (i < s.size() && s[i] != quote)
                    ++i;
                value = s.substr(start, i - start);
                if (i < s.size()) ++i;
            } else {
                start = i;
                // Only white space ends an unquoted value, so the slashes in href=a/b stay in it.
                while (i < s.size() && !IsSpace(s[i]))
                    ++i;
                value = s.substr(start, i - start);
            }
        }
        // References are decoded after the value has been cut out, so a decoded quote cannot end
        // it early. A value with no key before it is dropped.
        if (!key.empty()) tag.attributes.emplace_back(std::move(key), DecodeReferences(value));
        if (start == i && key.empty()) ++i; // a stray character
    }
    return tag;
}

bool IsBlockTag(std::u16string_view name) {
    static const std::array<std::u16string_view, 22> blocks = {
        u"p",     u"div",        u"br",   u"li", u"dt",  u"dd",      u"tr",     u"table",
        u"ul",    u"ol",         u"dl",   u"hr", u"pre", u"section", u"header", u"footer",
        u"title", u"blockquote", u"body", u"td", u"th",  u"caption"};
    // Expects a lower-case name, as ReadTag gives it. The second test accepts h1 to h6, while hr
    // is in the list.
    return std::find(blocks.begin(), blocks.end(), name) != blocks.end() ||
           (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6');
}

// Collects the text, a block at a time.
class Builder {
public:
    explicit Builder(HtmlPage& page) : page_(page) {}

    void Text(std::u16string_view raw) {
        // Decoding comes first so that a non-breaking space written as a reference collapses like
        // other white space.
        std::u16string text = DecodeReferences(raw);
        for (char16_t c : text) {
            if (IsSpace(c) || c == u'\u00A0') {
                // A space is only noted here and written before the next visible character, so a
                // block neither starts nor ends with one: "  a \n b " gives "a b". The note
                // outlives inline tags, which keeps the words of "a <b>b</b>" apart.
                space_ = !current_.empty();
                continue;
            }
            if (space_) current_.push_back(u' ');
            space_ = false;
            current_.push_back(c);
        }
    }

    void Open(const Tag& tag) {
        // Inline tags leave the current block running, so their text joins its surroundings.
        if (!IsBlockTag(tag.name)) return;
        // The text gathered so far belongs to the state before this tag, so it must be stored
        // before the title, heading or item state changes.
        Flush();
        if (tag.name == u"title") inTitle_ = !tag.closing;
        // A closing block tag, whichever it is, ends both heading and item. An opening one leaves
        // them set, so a paragraph opened inside a list item still counts as an item.
        if (tag.closing) {
            heading_ = 0;
            item_ = false;
            return;
        }
        if (tag.name.size() == 2 && tag.name[0] == u'h' && tag.name != u"hr")
            heading_ = tag.name[1] - u'0';
        if (tag.name == u"li" || tag.name == u"dt") item_ = true;
    }

    void Flush() {
        space_ = false;
        if (current_.empty()) return;
        if (inTitle_) {
            // The first title with text stays; the text of a later one is dropped and does not
            // become a block.
            if (page_.title.empty()) page_.title = current_;
        } else {
            page_.blocks.push_back({heading_, item_, current_});
        }
        current_.clear();
    }

    void Finish() {
        Flush();
        if (page_.title.empty()) {
            // The heading is copied, so it also remains among the blocks.
            for (const HtmlBlock& b : page_.blocks)
                if (b.heading > 0) {
                    page_.title = b.text;
                    break;
                }
        }
    }

private:
    // Filled in place, so the page must outlive the builder.
    HtmlPage& page_;
    std::u16string current_;
    bool space_ = false;
    bool inTitle_ = false;
    int heading_ = 0;
    bool item_ = false;
};

// Where the raw text of a script or style element ends: after its closing tag.
std::size_t SkipRawText(std::u16string_view html, std::size_t from, std::u16string_view name) {
    std::u16string lower = LowerText(html.substr(from));
    std::size_t end = lower.find(u"</" + std::u16string(name));
    if (end == std::u16string::npos) return html.size();
    // The first search began at from, so its result is shifted back to a position in html. Without
    // a closing tag the rest of the page is skipped.
    std::size_t close = html.find(u'>', from + end);
    return close == std::u16string_view::npos ? html.size() : close + 1;
}

} // namespace

std::u16string HtmlPage::PlainText() const {
    std::u16string out;
    for (const HtmlBlock& b : blocks) {
        if (!out.empty()) out.push_back(u'\n');
        out += b.text;
    }
    return out;
}

HtmlPage ParseHtml(std::u16string_view html) {
    HtmlPage page;
    Builder text(page);
    std::size_t i = 0;
    while (i < html.size()) {
        std::size_t open = html.find(u'<', i);
        text.Text(html.substr(i, (open == std::u16string_view::npos ? html.size() : open) - i));
        if (open == std::u16string_view::npos) break;
        // Comments are handled before tags because their content may hold > or unpaired quotes.
        // They do not end the current block.
        if (html.substr(open, 4) == u"<!--") {
            std::size_t end = html.find(u"-->", open + 4);
            i = end == std::u16string_view::npos ? html.size() : end + 3;
            continue;
        }
        std::size_t close = open + 1;
        char16_t quote = 0;
        // A > inside quotes does not close the tag, as in title="a>b". The other kind of quote
        // mark inside a quoted value is ignored.
        while (close < html.size() && (quote || html[close] != u'>')) {
            if (quote && html[close] == quote)
                quote = 0;
            else if (!quote && (html[close] == u'"' || html[close] == u'\''))
                quote = html[close];
            ++close;
        }
        if (close >= html.size()) break; // an unterminated tag ends the page
        Tag tag = ReadTag(html.substr(open + 1, close - open - 1));
        i = close + 1;
        // These tags do not reach the builder, so text before and after a script can share a
        // block. A stray closing tag is just passed over.
        if (tag.name == u"script" || tag.name == u"style") {
            if (!tag.closing) i = SkipRawText(html, i, tag.name);
            continue;
        }
        if (tag.name == u"a" && !tag.closing) {
            if (std::u16string href = tag.Attribute(u"href"); !href.empty())
                page.links.push_back(std::move(href));
            if (std::u16string name = tag.Attribute(u"name"); !name.empty())
                page.anchors.push_back(std::move(name));
        }
        // An a tag with both a name and an id adds two anchors, the name first, even when they are
        // equal.
        if (!tag.closing)
            if (std::u16string id = tag.Attribute(u"id"); !id.empty())
                page.anchors.push_back(std::move(id));
        text.Open(tag);
    }
    // Needed on the early exits too: text before an unterminated tag is still waiting in the
    // builder.
    text.Finish();
    return page;
}

std::u16string EscapeHtml(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // Working on single characters keeps the & of an inserted reference from being escaped again.
    // Apostrophes pass unchanged, so an attribute value built from the result needs double quotes.
    for (char16_t c : text) {
        switch (c) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

} // namespace platform
