/*
 * Turns an XML text into events by moving one offset, at_, forward over a view of it. Next gives a
 * '<' to Markup and anything else to CharacterData; either returns Done when there is nothing to
 * report, and the loop goes on. open_ holds the open elements' names as written, prefix included,
 * so that end tags can be matched and text outside the root refused. Names and raw attribute
 * values are views into the caller's text, which must outlive the reader; only text and requested
 * attribute values are decoded into strings. Errors pass through Fail, after which Next returns
 * nothing but Error.
 */
#include "platform/workbook/XmlPull.h"

#include <cstdint>

namespace workbook {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNameChar(char c) {
    return !IsBlank(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'' &&
           c != '&' && c != '\0';
}

// Cuts at the first colon: "x:row" gives "row", and a name without a colon comes back whole.
std::string_view LocalName(std::string_view name) {
    std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Expects a code of at most 0x10FFFF, which CharacterReference ensures. 0xE9 takes the two-byte
// branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A character reference's code ("#65", "#x41"); false for anything else.
bool CharacterReference(std::string_view body, std::uint32_t& code) {
    if (body.size() < 2 || body[0] != '#') return false;
    bool hex = body[1] == 'x';
    std::size_t i = hex ? 2 : 1;
    if (i >= body.size()) return false;
    code = 0;
    for (; i < body.size(); ++i) {
        char c = body[i];
        int digit = c >= '0' && c <= '9'          ? c - '0'
                    : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
        if (digit < 0) return false;
        // "#x41" goes 4, then 4 * 16 + 1 = 65. Checking the bound after each digit keeps the next
        // multiplication within 32 bits, however many digits follow.
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        if (code > 0x10FFFF) return false;
    }
    // Code 0 is refused, so "&#0;" stays in the text as written and no NUL gets in this way.
    return code != 0;
}

// XML's own entities and character references resolved; others stay as they stand. Line ends
// become "\n".
void Decode(std::string_view raw, std::string& out) {
    out.clear();
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        // A "\r\n" pair and a lone '\r' each give one '\n'. Only literal characters come through
        // here; a '\r' written as "&#13;" is appended by AppendUtf8 and stays.
        if (c == '\r') {
            out += '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
            continue;
        }
        std::size_t semi = c == '&' ? raw.find(';', i + 1) : std::string_view::npos;
        // At most 11 characters may stand between '&' and ';'. The longest plain hexadecimal
        // reference, "&#x10FFFF;", has 8, while a stray '&' far from a semicolon is copied as
        // text.
        if (semi == std::string_view::npos || semi - i > 12) {
            out += c;
            continue;
        }
        std::string_view body = raw.substr(i + 1, semi - i - 1);
        std::uint32_t code = 0;
        if (body == "lt")
            out += '<';
        else if (body == "gt")
            out += '>';
        else if (body == "amp")
            out += '&';
        else if (body == "quot")
            out += '"';
        else if (body == "apos")
            out += '\'';
        else if (CharacterReference(body, code))
            AppendUtf8(out, code);
        else {
            // Only the '&' is copied here; the loop then copies the rest of the unknown entity
            // character by character.
            out += c;
            continue;
        }
        // Goes on behind the ';', so a result is not decoded again: "&amp;lt;" becomes "&lt;", not
        // "<".
        i = semi;
    }
}

} // namespace

// A non-empty error_ is what makes Next keep returning Error, so why must not be empty. Position
// reports the end of the text afterwards, not the place of the error.
XmlPull::Event XmlPull::Fail(const char* why) {
    error_ = why;
    at_ = xml_.size();
    open_.clear();
    return Event::Error;
}

void XmlPull::SkipBlanks() {
    while (at_ < xml_.size() && IsBlank(xml_[at_]))
        ++at_;
}

// Leaves at_ just behind the found mark, or unchanged when the mark does not occur.
bool XmlPull::Skip(std::string_view until) {
    std::size_t end = xml_.find(until, at_);
    if (end == std::string_view::npos) return false;
    at_ = end + until.size();
    return true;
}

bool XmlPull::ReadName(std::string_view& name) {
    std::size_t start = at_;
    while (at_ < xml_.size() && IsNameChar(xml_[at_]))
        ++at_;
    name = xml_.substr(start, at_ - start);
    return !name.empty();
}

XmlPull::Event XmlPull::Next() {
    if (!error_.empty()) return Event::Error;
    // "<c/>" gives Start and, on the following call, this End. The element stays in open_ in
    // between, so Depth counts it at Start just as for "<c></c>".
    if (pendingEnd_) {
        pendingEnd_ = false;
        name_ = LocalName(open_.back());
        open_.pop_back();
        return Event::End;
    }
    while (at_ < xml_.size()) {
        if (xml_[at_] == '<') {
            Event e = Markup();
            if (e != Event::Done) return e; // Done: a comment or the like, skipped
            continue;
        }
        Event e = CharacterData();
        if (e != Event::Done) return e;
    }
    if (!open_.empty()) return Fail("an element is not closed");
    if (!rootSeen_) return Fail("no document element");
    return Event::Done;
}

// A text ends at the next '<', so a comment or CDATA section inside an element splits its text
// into several Text events, each replacing text_. Blanks are judged before decoding: "&#32;" alone
// is still reported.
XmlPull::Event XmlPull::CharacterData() {
    std::size_t end = xml_.find('<', at_);
    if (end == std::string_view::npos) end = xml_.size();
    std::string_view raw = xml_.substr(at_, end - at_);
    at_ = end;
    bool blank = true;
    for (char c : raw)
        blank = blank && IsBlank(c);
    if (blank) return Event::Done;
    if (open_.empty()) return Fail("text outside the document element");
    Decode(raw, text_);
    return Event::Text;
}

XmlPull::Event XmlPull::Markup() {
    std::string_view rest = xml_.substr(at_);
    if (rest.starts_with("<!--"))
        return Skip("-->") ? Event::Done : Fail("a comment is not closed");
    if (rest.starts_with("<?"))
        return Skip("?>") ? Event::Done : Fail("an instruction is not closed");
    if (rest.starts_with("<![CDATA[")) {
        if (open_.empty()) return Fail("a CDATA section outside the document element");
        // 9 is the length of "<![CDATA["; at_ moves past it so that the search for the end starts
        // in the content.
        std::size_t start = at_ + 9;
        at_ = start;
        if (!Skip("]]>")) return Fail("a CDATA section is not closed");
        // at_ now lies behind "]]>", hence the 3 taken off. The content is not decoded: "&amp;"
        // stays five characters. Unlike ordinary text, a section is reported even when blank.
        text_.assign(xml_.substr(start, at_ - 3 - start));
        return Event::Text;
    }
    if (rest.starts_with("<!DOCTYPE")) {
        if (rootSeen_) return Fail("a document type inside the document");
        // No internal subset is read: entities it would declare stay unresolved.
        std::size_t bracket = rest.find('['), close = rest.find('>');
        // A '[' before the first '>' opens an internal subset, whose declarations contain '>'
        // themselves, so the end is sought as "]>". A '[' further on belongs to the document.
        if (bracket != std::string_view::npos && bracket < close)
            return Skip("]>") ? Event::Done : Fail("a document type is not closed");
        return Skip(">") ? Event::Done : Fail("a document type is not closed");
    }
    if (rest.starts_with("</")) return EndTag();
    return StartTag();
}

XmlPull::Event XmlPull::StartTag() {
    ++at_;
    std::string_view name;
    if (!ReadName(name)) return Fail("an element without a name");
    if (open_.empty() && rootSeen_) return Fail("a second document element");
    // The list is replaced only at a start tag, so Attribute still answers for the latest start
    // after a Text or End event.
    attributes_.clear();
    while (true) {
        std::size_t before = at_;
        SkipBlanks();
        if (at_ >= xml_.size()) return Fail("a start tag is not closed");
        char c = xml_[at_];
        if (c == '>' || c == '/') break;
        Attr a;
        // at_ == before means no blank came before this name, which refuses a="1"b="2".
        if (at_ == before || !ReadName(a.name)) return Fail("a bad attribute");
        if (attributes_.size() >= kMostAttributes) return Fail("an element with too many attributes");
        SkipBlanks();
        if (at_ >= xml_.size() || xml_[at_] != '=') return Fail("an attribute without a value");
        ++at_;
        SkipBlanks();
        if (at_ >= xml_.size() || (xml_[at_] != '"' && xml_[at_] != '\''))
            return Fail("an attribute value without quotes");
        char quote = xml_[at_++];
        // Only the quote that opened the value closes it, so a value in double quotes may hold
        // single ones.
        std::size_t end = xml_.find(quote, at_);
        if (end == std::string_view::npos) return Fail("an attribute value is not closed");
        a.raw = xml_.substr(at_, end - at_);
        if (a.raw.find('<') != std::string_view::npos) return Fail("a '<' in an attribute value");
        at_ = end + 1;
        attributes_.push_back(a);
    }
    bool empty = xml_[at_] == '/';
    if (empty && (at_ + 1 >= xml_.size() || xml_[at_ + 1] != '>'))
        return Fail("a bad empty element");
    at_ += empty ? 2 : 1;
    rootSeen_ = true;
    // Checked before the push, so open_ holds at most kMostDepth names.
    if (open_.size() >= kMostDepth) return Fail("elements nested too deeply");
    open_.push_back(name);
    pendingEnd_ = empty;
    name_ = LocalName(name);
    return Event::Start;
}

// Compares names with their prefixes: "</b:x>" does not close "<a:x>", though Name gives "x" for
// both. The element is popped before End is returned, so Depth is 0 at the root's end.
XmlPull::Event XmlPull::EndTag() {
    at_ += 2;
    std::string_view name;
    if (!ReadName(name)) return Fail("an end tag without a name");
    SkipBlanks();
    if (at_ >= xml_.size() || xml_[at_] != '>') return Fail("an end tag is not closed");
    ++at_;
    if (open_.empty() || open_.back() != name) return Fail("an end tag does not match its start");
    open_.pop_back();
    name_ = LocalName(name);
    return Event::End;
}

// Decodes on request, so attributes nobody asks for cost no copy. Prefixes are ignored: of "r:id"
// and "id" the one written first answers to "id". value is left untouched when there is no match.
bool XmlPull::Attribute(std::string_view local, std::string& value) const {
    for (const Attr& a : attributes_)
        if (LocalName(a.name) == local) {
            Decode(a.raw, value);
            for (char& c : value)
                if (c == '\t' || c == '\n') c = ' ';
            return true;
        }
    return false;
}

} // namespace workbook
