/*
 * Turns an .xlsx archive into a Workbook, or into a failure Status and an empty book. ReadXlsx
 * loads the file and DecodeXlsx guards against lack of memory around Decode, which reads the
 * shared texts, then the sheets in workbook.xml's order, then the defined names. That order is
 * needed: cells refer to shared texts by index, and names refer to sheets by title. Small parts
 * become pugixml trees, while shared texts and sheets are streamed through XmlPull by classes that
 * track element depth. One Budget runs through all the streaming, so its limits and progress cover
 * the whole workbook.
 */
#include "platform/workbook/XlsxReader.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include <pugixml.hpp>

#include "base/text.h"
#include "platform/workbook/XlsxParts.h"
#include "platform/workbook/XlsxWriter.h"
#include "platform/workbook/XmlPull.h"
#include "platform/workbook/ZipArchive.h"

namespace workbook {

namespace {

using namespace xlsx;

Status Malformed(const std::string& part, const std::string& why) {
    return Status::Failure(base::fromUtf8("The workbook's part " + part + " " + why));
}

// Element and attribute names without their namespace prefix: files use any prefix they like.
std::string_view Local(const char* name) {
    std::string_view n(name);
    std::size_t colon = n.find(':');
    // "x:row" gives "row". With no colon the name is returned whole.
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Looks at direct children only and returns the first match. Without one the node is empty, and
// pugixml lets an empty node be searched further, so calls can be nested without checks.
pugi::xml_node Child(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && Local(c.name()) == name) return c;
    return {};
}

// The callback cannot end the loop; a caller that wants to stop must remember that and return at
// once on later calls, as ReadSheets does.
template <typename F>
void EachChild(pugi::xml_node node, std::string_view name, F&& f) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && Local(c.name()) == name) f(c);
}

// Because prefixes are ignored, "id" finds "r:id" but not "sheetId". A missing attribute comes
// back empty and its value() reads as "".
pugi::xml_attribute Attribute(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (Local(a.name()) == name) return a;
    return {};
}

// The -1 marks a character that is no hexadecimal digit, which Unescaped uses to leave the text as
// it is.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Undoes the "_xHHHH_" escapes of a cell text.
std::u16string Unescaped(std::u16string text) {
    // Most texts have no escape, and this returns them without building a second string.
    if (text.find(u"_x") == std::u16string::npos) return text;
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape is seven characters long: "_x000A_" has its digits at i + 2 to i + 5 and its
        // closing underscore at i + 6.
        if (i + 7 <= text.size() && text[i] == u'_' && text[i + 1] == u'x' && text[i + 6] == u'_') {
            int v = 0;
            bool hex = true;
            for (std::size_t k = i + 2; k < i + 6 && hex; ++k) {
                int h = HexValue(text[k]);
                hex = h >= 0;
                // For "000A" v ends as 10, a line feed. After a bad digit v is meaningless, but
                // hex is then false and v is not used.
                v = v * 16 + h;
            }
            if (hex) {
                out += static_cast<char16_t>(v);
                // Together with the loop's own step this passes all seven characters. The result
                // is not scanned again, so "_x005F_x000A_" becomes the literal text "_x000A_".
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The tree points into bytes, since the parser works in place. The two must live together, and
// bytes must not change while nodes of doc are in use.
struct Part {
    std::string bytes;
    pugi::xml_document doc;
};

Status LoadPart(ZipReader& zip, const std::string& name, Part& part) {
    // Tree parts have a bound of their own, because a parsed tree takes far more memory than its
    // text.
    if (Status read = zip.Read(name, part.bytes, kMaxTreePartBytes); !read) return read;
    // No DTDs or entities beyond XML's own are expanded: pugixml knows none.
    pugi::xml_parse_result parsed =
        part.doc.load_buffer_inplace(part.bytes.data(), part.bytes.size(),
                                    pugi::parse_default);
    if (!parsed) return Malformed(name, std::string("is not well-formed XML: ") + parsed.description());
    return Status::Success();
}

// The folder a part stands in, with its "/": "xl/" for "xl/workbook.xml".
std::string FolderOf(const std::string& part) {
    // The slash is kept so that a relative target can simply be appended; a part at the root gives
    // an empty folder.
    std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship's target as a part name, "." and ".." resolved; false when it leaves the
// archive or is an outside address.
bool ResolveTarget(const std::string& folder, std::string target, std::string& part) {
    // An address with a scheme lies outside the archive, so it is refused before its slashes are
    // taken for folders.
    if (target.find("://") != std::string::npos) return false;
    // A leading slash means the archive's root, and other targets start from the folder. From
    // "xl/", both "/xl/styles.xml" and "styles.xml" give "xl/styles.xml".
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string seg = path.substr(start, end - start);
        if (seg == "..") {
            // A ".." with no folder left would climb out of the archive, so the whole target is
            // refused.
            if (segments.empty()) return false;
            segments.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segments.push_back(seg);
        }
        // Stepping past the slash takes start beyond path.size() after the last segment, which
        // ends the loop.
        start = end + 1;
    }
    part.clear();
    for (const std::string& s : segments)
        part += (part.empty() ? "" : "/") + s;
    return !part.empty();
}

struct Relationship {
    std::string type;
    std::string part;
};

// The relationships of a part, by id; a missing relationships part gives none.
Status LoadRelationships(ZipReader& zip, const std::string& owner,
                         std::unordered_map<std::string, Relationship>& rels) {
    std::string folder = FolderOf(owner);
    // "xl/workbook.xml" leads to "xl/_rels/workbook.xml.rels", and the empty owner to the
    // package's own "_rels/.rels".
    std::string name = folder + "_rels/" + owner.substr(folder.size()) + ".rels";
    if (!zip.Has(name)) return Status::Success();
    Part part;
    if (Status loaded = LoadPart(zip, name, part); !loaded) return loaded;
    EachChild(Child(part.doc, "Relationships"), "Relationship", [&](pugi::xml_node r) {
        std::string target;
        // External targets are not parts of the archive. They get no entry, so a sheet that names
        // one is later reported as not held.
        if (Attribute(r, "TargetMode").value() == std::string_view("External")) return;
        if (!ResolveTarget(folder, Attribute(r, "Target").value(), target)) return;
        // Of two relationships with the same id the later one counts.
        rels[Attribute(r, "Id").value()] = {Attribute(r, "Type").value(), target};
    });
    return Status::Success();
}

// Relationship types are compared by their ending because their leading address varies between
// kinds of workbook files.
bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool ParseNumber(const char* text, double& value) {
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars does not accept a leading plus, so it is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up, so "12abc" fails. from_chars also reads "inf" and "nan",
    // which the last test turns away.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

// A part's text as UTF-8: a byte-order mark is dropped and UTF-16 text converted.
std::string_view AsUtf8(std::string& xml) {
    // The view returned points into xml, so the caller must keep that string alive and unchanged
    // while reading. UTF-16 input replaces the string's content.
    auto starts = [&](std::string_view mark) { return std::string_view(xml).starts_with(mark); };
    if (starts("\xEF\xBB\xBF")) return std::string_view(xml).substr(3);
    bool little = starts("\xFF\xFE"), big = starts("\xFE\xFF");
    if (!little && !big) return xml;
    std::u16string wide;
    // Starts after the two-byte mark and takes bytes in pairs; an odd byte at the end is dropped.
    // The letter A is 41 00 in little-endian and 00 41 in big-endian order, and both give 0x0041.
    for (std::size_t i = 2; i + 1 < xml.size(); i += 2) {
        auto lo = static_cast<unsigned char>(xml[i + (big ? 1 : 0)]);
        auto hi = static_cast<unsigned char>(xml[i + (big ? 0 : 1)]);
        wide += static_cast<char16_t>(hi << 8 | lo);
    }
    xml = base::toUtf8(wide);
    return xml;
}

// What the workbook has turned into so far, against the bounds of XlsxReader.h, and how far
// the reading has come.
class Budget {
public:
    // Only a reference to the callback is kept, so it must outlive the budget.
    explicit Budget(const ReadProgress& progress) : progress_(progress) {}

    Status Cells(std::size_t characters) {
        // The count goes up before the test, so exactly kMaxCells cells are still accepted.
        if (++cells_ > kMaxCells)
            return Refused(u"holds more than " + Count(kMaxCells) + u" cells");
        return Characters(characters);
    }
    Status Rows() {
        if (++rows_ > kMaxCellRows)
            return Refused(u"holds more than " + Count(kMaxCellRows) + u" rows");
        return Status::Success();
    }
    Status Characters(std::size_t n) {
        // Shared texts are counted once when loaded and again for each cell that uses them, since
        // each cell gets its own copy. A short text repeated in many cells therefore still meets
        // the limit.
        characters_ += n;
        if (characters_ > kMaxTextCharacters)
            return Refused(u"holds more than " + Count(kMaxTextCharacters) + u" characters of text");
        return Status::Success();
    }
    // The XML still to read, as the archive claims it.
    void Expect(std::uint64_t bytes) { total_ += bytes; }
    // Bytes of a part's XML read; false when the reading is to stop.
    bool Read(std::uint64_t bytes) {
        done_ += bytes;
        // Claimed sizes may be too small, so the total reported is never below what was read.
        // Without a callback the reading goes on.
        return !progress_ || progress_(done_, std::max(done_, total_));
    }

private:
    static std::u16string Count(std::size_t n) { return base::fromUtf8(std::to_string(n)); }
    static Status Refused(const std::u16string& why) {
        return Status::Failure(u"The workbook " + why + u", more than any workbook that can be "
                               u"imported; it is not read");
    }
    const ReadProgress& progress_;
    std::size_t cells_ = 0, rows_ = 0, characters_ = 0;
    std::uint64_t done_ = 0, total_ = 0;
};

// Reports how far a part's reading has come every so many events; false when it is to stop.
class Pacer {
public:
    // Holds references to both, so it must not outlive the XmlPull it watches.
    Pacer(Budget& budget, const XmlPull& x) : budget_(budget), x_(x) {}
    // The rest of the part; false when the reading is to stop.
    bool Finish() {
        // Reports only the bytes since the last report, so the tail of a part is neither lost nor
        // counted twice.
        std::size_t at = x_.Position();
        bool go = budget_.Read(at - reported_);
        reported_ = at;
        return go;
    }
    bool Tick() {
        // One event in 65536 reaches the callback, which keeps its cost small beside the parsing.
        // Cancelling takes effect at the next such event or at the part's end.
        if (++events_ % 65536 != 0) return true;
        std::size_t at = x_.Position();
        bool go = budget_.Read(at - reported_);
        reported_ = at;
        return go;
    }

private:
    Budget& budget_;
    const XmlPull& x_;
    std::size_t events_ = 0, reported_ = 0;
};

Status Stopped() {
    return Status::Failure(kReadCancelled);
}

// The shared texts, read as the text streams by, as the sheets are: a tree of millions of
// small items would take many times the part's size. A string item's text is its <t>, or its
// rich runs' <t> joined (phonetic runs left out).
class SharedStringsReader {
public:
    SharedStringsReader(const std::string& part, Budget& budget, std::vector<std::u16string>& strings)
        : part_(part), budget_(budget), strings_(strings) {}

    Status Read(std::string_view xml) {
        XmlPull x(xml);
        Pacer pacer(budget_, x);
        // The root is depth 1, <si> depth 2, its <t> or <r> depth 3 and a run's <t> depth 4. Start
        // raises depth before it is used and End lowers it afterwards, so both see the same number
        // for one element.
        int depth = 0;
        bool sst = false;
        for (XmlPull::Event e = x.Next(); e != XmlPull::Event::Done; e = x.Next()) {
            if (!pacer.Tick()) return Stopped();
            if (e == XmlPull::Event::Error)
                return Malformed(part_, "is not well-formed XML: " + x.Error());
            if (e == XmlPull::Event::Start) {
                ++depth;
                // With any other root element the part is still checked for being well formed but
                // gives no texts.
                if (depth == 1) sst = x.Name() == "sst";
                if (sst) Start(x.Name(), depth);
            } else if (e == XmlPull::Event::End) {
                // The item is stored only when its end is reached, as its runs may add text until
                // then.
                if (sst && depth == 2 && inItem_)
                    if (Status s = EndItem(); !s) return s;
                if (depth == 3) inRun_ = false, inText_ = false;
                if (depth == 4) inText_ = false;
                --depth;
            } else if (inText_ && !textTaken_) {
                text_ += x.Text();
                // Only the first piece of text in a <t> is taken; Start clears this flag for the
                // next one.
                textTaken_ = true;
                // Stops one huge item while it is still growing. The size alone is over the limit,
                // so Characters is bound to return the failure here.
                if (text_.size() > kMaxTextCharacters)
                    return budget_.Characters(text_.size());
            }
        }
        return pacer.Finish() ? Status::Success() : Stopped();
    }

private:
    void Start(std::string_view name, int depth) {
        if (depth == 2) {
            // Per-item state starts afresh, so that an item without text is stored as an empty
            // string and not as the previous item's text.
            inItem_ = name == "si";
            text_.clear();
            itemT_ = false;
        } else if (depth == 3 && inItem_) {
            inRun_ = name == "r";
            // Only the first <t> directly in the item counts. A phonetic <rPh> is neither "r" nor
            // "t", so inRun_ stays false and the <t> inside it is passed over.
            inText_ = name == "t" && !itemT_;
            if (inText_) itemT_ = true;
            runT_ = false;
            textTaken_ = false;
        } else if (depth == 4 && inRun_) {
            // Each run gives its first <t>: two runs "Ab" and "cd" leave "Abcd" in text_.
            inText_ = name == "t" && !runT_;
            if (inText_) runT_ = true;
            textTaken_ = false;
        }
    }

    Status EndItem() {
        inItem_ = false;
        // Tested before the push, so the list holds at most kMaxSharedStrings texts.
        if (strings_.size() >= kMaxSharedStrings)
            return Status::Failure(u"The workbook holds more than " +
                                   base::fromUtf8(std::to_string(kMaxSharedStrings)) +
                                   u" shared texts; it is not read");
        // Empty items are pushed too, because cells name texts by position and a skipped one would
        // shift all that follow. Escapes are undone on the joined text.
        strings_.push_back(Unescaped(base::fromUtf8(text_)));
        return budget_.Characters(strings_.back().size());
    }

    const std::string& part_;
    Budget& budget_;
    std::vector<std::u16string>& strings_;
    std::string text_;
    bool inItem_ = false, inRun_ = false, inText_ = false;
    bool itemT_ = false, runT_ = false, textTaken_ = false;
};

Status LoadSharedStrings(ZipReader& zip, const std::unordered_map<std::string, Relationship>& rels,
                         Budget& budget, std::vector<std::u16string>& strings) {
    // The first matching relationship is used and the rest are ignored. A workbook without one
    // succeeds with an empty list, and a cell of type "s" is then refused.
    for (const auto& [id, rel] : rels) {
        if (!EndsWith(rel.type, "/sharedStrings")) continue;
        std::string xml;
        if (Status read = zip.Read(rel.part, xml); !read) return read;
        return SharedStringsReader(rel.part, budget, strings).Read(AsUtf8(xml));
    }
    return Status::Success();
}

// What a cell element holds: its type, and the first <v>, <f> and <is> in it.
struct CellParts {
    std::string type;
    bool hasValue = false, hasFormula = false, hasInline = false;
    std::string value, formula;
    // An inline string's <t>, and its runs' <t> joined (phonetic runs left out).
    std::string inlineText, inlineRuns;
};

// An attribute's whole number as a spreadsheet program reads it: leading blanks, a sign,
// decimal or 0x digits, anything after them ignored; 0 without digits.
int WholeNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    int base = 10;
    // "0x1F" is read from "1F" in base 16 and gives 31.
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) base = 16, i += 2;
    long long v = 0;
    // On a number too large for long long, v keeps its 0. As a row number that fails the range
    // test in Start.
    std::from_chars(s.data() + i, s.data() + s.size(), v, base);
    v = negative ? -v : v;
    // Clamping keeps values beyond int from wrapping round into a valid row number.
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Reads a sheet part's cells as the text streams by: its rows are the <row> elements of the
// first <sheetData> of its <worksheet>, their cells the <c> elements in them.
class SheetReader {
public:
    SheetReader(const std::vector<std::u16string>& strings, const std::string& part,
                Worksheet& sheet, Budget& budget)
        : strings_(strings), part_(part), sheet_(sheet), budget_(budget) {}

    Status Read(std::string_view xml) {
        XmlPull x(xml);
        Pacer pacer(budget_, x);
        // Depth 1 is <worksheet>, 2 <sheetData>, 3 <row>, 4 <c>, 5 <v>, <f> or <is>, 6 an inline
        // string's <t> or <r>, and 7 a run's <t>. Start, Text and End choose by these numbers.
        int depth = 0;
        bool worksheet = false, data = false, dataDone = false;
        for (XmlPull::Event e = x.Next(); e != XmlPull::Event::Done; e = x.Next()) {
            if (!pacer.Tick()) return Stopped();
            if (e == XmlPull::Event::Error)
                return Malformed(part_, "is not well-formed XML: " + x.Error());
            if (e == XmlPull::Event::Start) {
                ++depth;
                if (depth == 1) worksheet = x.Name() == "worksheet";
                if (depth == 2 && worksheet && !dataDone && x.Name() == "sheetData") data = true;
                if (data && depth >= 3)
                    if (Status s = Start(x, depth); !s) return s;
            } else if (e == XmlPull::Event::End) {
                if (data && depth >= 3)
                    if (Status s = End(depth); !s) return s;
                // Setting dataDone keeps a second <sheetData> from adding cells.
                if (data && depth == 2) data = false, dataDone = true;
                // Lowered last, so that End above still sees the depth of the element being
                // closed.
                --depth;
            } else if (data && depth >= 4) {
                Text(x.Text(), depth);
            }
        }
        return pacer.Finish() ? Status::Success() : Stopped();
    }

private:
    Status Start(const XmlPull& x, int depth) {
        std::string_view name = x.Name();
        if (depth == 3) {
            inRow_ = name == "row";
            if (!inRow_) return Status::Success();
            // A row without a number follows the one before it, and the first such row is row 1
            // since rowNumber_ starts at 0.
            rowNumber_ = x.Attribute("r", scratch_) ? WholeNumber(scratch_) : rowNumber_ + 1;
            if (rowNumber_ < 1 || rowNumber_ > kMaxRows)
                return Malformed(part_, "has a row beyond a sheet's limits");
            // Cells without a reference count from the start of each row.
            column_ = 0;
        } else if (depth == 4 && inRow_) {
            inCell_ = name == "c";
            if (!inCell_) return Status::Success();
            // The same object serves each cell in turn, so flags and texts of the previous one
            // must be cleared.
            cell_ = CellParts();
            (void)x.Attribute("t", cell_.type);
            return CellPosition(x);
        } else if (depth == 5 && inCell_) {
            // A second <v>, <f> or <is> in a cell becomes None, and its text is then ignored.
            piece_ = name == "v" && !cell_.hasValue      ? Piece::Value
                       : name == "f" && !cell_.hasFormula  ? Piece::Formula
                       : name == "is" && !cell_.hasInline  ? Piece::Inline
                                                           : Piece::None;
            if (piece_ == Piece::Value) cell_.hasValue = true;
            if (piece_ == Piece::Formula) cell_.hasFormula = true;
            if (piece_ == Piece::Inline) cell_.hasInline = true, inlineT_ = false;
            textTaken_ = false;
        } else if (depth == 6 && piece_ == Piece::Inline) {
            // A phonetic <rPh> becomes Run::None, so the <t> inside it at depth 7 is not read.
            run_ = name == "r" ? Run::Run : name == "t" && !inlineT_ ? Run::Text : Run::None;
            if (run_ == Run::Text) inlineT_ = true;
            runT_ = false;
            textTaken_ = false;
        } else if (depth == 7 && piece_ == Piece::Inline && run_ == Run::Run) {
            runText_ = name == "t" && !runT_;
            if (runText_) runT_ = true;
            textTaken_ = false;
        }
        return Status::Success();
    }

    Status CellPosition(const XmlPull& x) {
        if (x.Attribute("r", scratch_)) {
            int cellRow = rowNumber_;
            // The reference must agree with its row: "B7" inside row 5 is refused. On success
            // column_ moves there, so a cell without a reference after "C5" takes column 4.
            if (!ParseCellReference(scratch_, cellRow, column_) || cellRow != rowNumber_)
                return Malformed(part_, "has a bad cell reference " + scratch_);
        } else if (++column_ > kMaxColumns) {
            return Malformed(part_, "has a column beyond a sheet's limits");
        }
        return Status::Success();
    }

    // Only an element's first text counts, as its text.
    void Text(const std::string& text, int depth) {
        if (textTaken_) return;
        // depth is that of the element around the text, so the blanks between elements match none
        // of these cases and do not use up textTaken_.
        if (depth == 5 && piece_ == Piece::Value) cell_.value = text;
        else if (depth == 5 && piece_ == Piece::Formula) cell_.formula = text;
        else if (depth == 6 && piece_ == Piece::Inline && run_ == Run::Text) cell_.inlineText = text;
        else if (depth == 7 && piece_ == Piece::Inline && run_ == Run::Run && runText_)
            cell_.inlineRuns += text;
        else return;
        textTaken_ = true;
    }

    Status End(int depth) {
        if (depth == 7) runText_ = false;
        if (depth == 6) run_ = Run::None;
        // Must be cleared, or elements nested in a later unknown child of the cell would be taken
        // for parts of this one.
        if (depth == 5) piece_ = Piece::None;
        if (depth == 4 && inCell_) {
            inCell_ = false;
            // The cell is judged only at its end tag, since <f>, <v> and <is> may come in any
            // order.
            return ReadCell(cell_, rowNumber_, column_);
        }
        if (depth == 3 && inRow_) {
            inRow_ = false;
            return EndRow();
        }
        return Status::Success();
    }

    // The row's cells go into the sheet at once, sorted there: cells in any order cost no
    // more than cells in order.
    Status EndRow() {
        // Rows without stored cells, such as those that carry only formatting, do not count
        // towards the row limit.
        if (row_.empty()) return Status::Success();
        if (Status s = budget_.Rows(); !s) return s;
        sheet_.SetRow(rowNumber_, row_);
        // SetRow has moved the values out; clearing drops the shells and keeps the vector's memory
        // for the next row.
        row_.clear();
        return Status::Success();
    }

    Status Put(int column, CellValue value, std::size_t characters = 0) {
        // The budget is charged before the cell is kept, so the limit stops the growth itself.
        if (Status s = budget_.Cells(characters); !s) return s;
        if (Status s = WithoutNul(value, column); !s) return s;
        row_.emplace_back(column, std::move(value));
        return Status::Success();
    }
    Status PutText(int column, std::u16string text) {
        // The length is taken first, because the text is moved away in the call below.
        std::size_t n = text.size();
        return Put(column, std::move(text), n);
    }

    Status ReadCell(const CellParts& c, int, int column) {
        const std::string& type = c.type;
        if (type == "s") {
            char* end = nullptr;
            unsigned long index = std::strtoul(c.value.c_str(), &end, 10);
            // The index must be wholly digits and within the list: with three shared texts "2" is
            // the last one, while "3" and "2x" are refused.
            if (!c.hasValue || *end || index >= strings_.size())
                return Malformed(part_, "names a shared text that does not exist");
            // Copied and not moved, as other cells may name the same text.
            return PutText(column, strings_[index]);
        }
        if (type == "inlineStr")
            return PutText(column, Unescaped(base::fromUtf8(c.inlineText + c.inlineRuns)));
        if (type == "str") {
            // The stored text becomes the formula's cached value. Without an <f> the expression is
            // empty, and DisplayText still shows the text.
            Formula f{base::fromUtf8(c.formula), base::fromUtf8(c.value)};
            std::size_t n = f.expression().size() + f.cached().size();
            return Put(column, std::move(f), n);
        }
        if (type == "b") return Put(column, c.value == "1");
        if (type == "e") {
            CellError error{base::fromUtf8(c.value)};
            std::size_t n = error.code.size();
            return Put(column, std::move(error), n);
        }
        if (type == "d") {
            CellDate date{base::fromUtf8(c.value)};
            std::size_t n = date.iso.size();
            return Put(column, std::move(date), n);
        }
        // A missing type means a number, as does "n".
        if (type.empty() || type == "n") return ReadNumber(c, column);
        return Malformed(part_, "has a cell of an unknown type");
    }

    Status ReadNumber(const CellParts& c, int column) {
        if (!c.hasValue) {
            // A cell with neither value nor formula, such as one that carries only a style, is
            // left out and costs no budget.
            if (!c.hasFormula) return Status::Success();
            Formula f{base::fromUtf8(c.formula), {}};
            std::size_t n = f.expression().size();
            return Put(column, std::move(f), n);
        }
        double number = 0;
        // A stored number takes precedence over the formula: <f>A1+1</f> with <v>3</v> becomes the
        // number 3, and the expression is not kept.
        if (!ParseNumber(c.value.c_str(), number))
            return Malformed(part_, "has a number that cannot be read");
        return Put(column, number);
    }

    // The program hands a cell's text on as a C string, which a NUL ("_x0000_", or the byte
    // itself) would end: such a cell is refused, never cut short.
    Status WithoutNul(const CellValue& value, int column) const {
        auto holds = [](const std::u16string& text) { return text.find(u'\0') != text.npos; };
        bool nul = std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Each kind that holds text is named here. A new text-bearing alternative of
                // CellValue would fall into the last branch and go unchecked until it is added.
                if constexpr (std::is_same_v<T, std::u16string>)
                    return holds(v);
                else if constexpr (std::is_same_v<T, Formula>)
                    return holds(v.expression()) || holds(v.cached());
                else if constexpr (std::is_same_v<T, CellError>)
                    return holds(v.code);
                else if constexpr (std::is_same_v<T, CellDate>)
                    return holds(v.iso);
                else
                    return false;
            },
            value);
        if (!nul) return Status::Success();
        return Status::Failure(u"The workbook's cell " +
                               base::fromUtf8(CellReference(rowNumber_, column)) + u" of sheet \"" +
                               sheet_.Name() + u"\" holds a NUL character; it is not read");
    }

    enum class Piece { None, Value, Formula, Inline };
    enum class Run { None, Text, Run };

    // The references belong to the caller and must last through Read. One SheetReader serves one
    // sheet, since the row number and flags are not reset between parts.
    const std::vector<std::u16string>& strings_;
    const std::string& part_;
    Worksheet& sheet_;
    Budget& budget_;
    std::vector<std::pair<int, CellValue>> row_;
    std::string scratch_;
    CellParts cell_;
    int rowNumber_ = 0;
    int column_ = 0;
    bool inRow_ = false, inCell_ = false;
    Piece piece_ = Piece::None;
    Run run_ = Run::None;
    bool inlineT_ = false, runT_ = false, runText_ = false, textTaken_ = false;
};

// A defined name naming one cell of a sheet ("'My sheet'!$B$5") joins the book; names of
// ranges, formulas or sheets it does not have are left out.
void ReadDefinedName(pugi::xml_node d, Workbook& book) {
    std::string ref = d.text().get();
    // The last "!" is the separator, because a quoted sheet title may itself contain one.
    std::size_t bang = ref.rfind('!');
    if (bang == std::string::npos) return;
    std::string sheet = ref.substr(0, bang);
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
        std::string unquoted;
        for (std::size_t i = 1; i + 1 < sheet.size(); ++i) {
            unquoted += sheet[i];
            // A doubled apostrophe counts once: 'It''s' becomes It's. The loop stops before the
            // closing quote, so sheet[i + 1] stays within the text.
            if (sheet[i] == '\'' && sheet[i + 1] == '\'') ++i;
        }
        sheet = unquoted;
    }
    int row = 0, column = 0;
    // For "Sheet1!$A$1:$B$2" the colon makes this fail, which is how ranges are left out.
    if (!ParseCellReference(ref.substr(bang + 1), row, column)) return;
    std::u16string title = base::fromUtf8(sheet);
    // The title must match exactly. If two sheets share it the first gets the name, as DefineName
    // refuses a name already defined. Its result is dropped so that an unacceptable name does not
    // fail the whole import.
    for (std::size_t i = 0; i < book.Sheets().size(); ++i)
        if (book.Sheets()[i].Name() == title)
            (void)book.DefineName(base::fromUtf8(Attribute(d, "name").value()), i, row, column);
}

std::string OfficeDocument(ZipReader& zip) {
    std::unordered_map<std::string, Relationship> rels;
    // A failure here is not reported; the usual part name is tried, and if it is missing too,
    // loading it gives the error.
    if (LoadRelationships(zip, "", rels))
        for (const auto& [id, rel] : rels)
            if (EndsWith(rel.type, "/officeDocument")) return rel.part;
    return kWorkbookPart;
}

Status ReadSheets(ZipReader& zip, const std::string& workbookPart, pugi::xml_node workbook,
                  Budget& budget, Workbook& book) {
    std::unordered_map<std::string, Relationship> rels;
    if (Status loaded = LoadRelationships(zip, workbookPart, rels); !loaded) return loaded;
    // What there is to read, for the progress.
    std::size_t sheets = 0;
    // Sizes are announced before any streaming starts, so the progress total is known from the
    // first report.
    for (const auto& [id, rel] : rels)
        if (EndsWith(rel.type, "/sharedStrings")) budget.Expect(zip.ClaimedSize(rel.part));
    EachChild(Child(workbook, "sheets"), "sheet", [&](pugi::xml_node s) {
        auto rel = rels.find(Attribute(s, "id").value());
        if (rel != rels.end()) budget.Expect(zip.ClaimedSize(rel->second.part));
        ++sheets;
    });
    // Checked after counting and before any shared text or sheet is read.
    if (sheets > kMaxSheets)
        return Status::Failure(u"The workbook holds more than " +
                               base::fromUtf8(std::to_string(kMaxSheets)) +
                               u" sheets; it is not read");
    std::vector<std::u16string> strings;
    if (Status loaded = LoadSharedStrings(zip, rels, budget, strings); !loaded) return loaded;
    Status status = Status::Success();
    EachChild(Child(workbook, "sheets"), "sheet", [&](pugi::xml_node s) {
        // After a failure the remaining sheets are passed over, so the first error is the one
        // returned.
        if (!status) return;
        auto rel = rels.find(Attribute(s, "id").value());
        if (rel == rels.end()) {
            status = Malformed(workbookPart, "names a sheet the workbook does not hold");
            return;
        }
        // The sheet joins the book before its cells are read; if reading fails, DecodeXlsx empties
        // the book.
        Worksheet& sheet = book.AddSheetAsIs(base::fromUtf8(Attribute(s, "name").value()));
        // Local to each call, so one sheet's XML is freed before the next is unpacked.
        std::string xml;
        status = zip.Read(rel->second.part, xml);
        if (status)
            status = SheetReader(strings, rel->second.part, sheet, budget).Read(AsUtf8(xml));
    });
    return status;
}

Status Decode(std::span<const std::uint8_t> bytes, Workbook& book, const ReadProgress& progress) {
    ZipReader zip;
    // The limits are set before Open and hold for the reads that follow.
    zip.limit = kMaxPartBytes;
    zip.totalLimit = kMaxInflatedBytes;
    if (Status opened = zip.Open(bytes); !opened) return opened;
    const std::string workbookPart = OfficeDocument(zip);
    // Must outlive workbook and the nodes below, which are handles into its tree.
    Part part;
    if (Status loaded = LoadPart(zip, workbookPart, part); !loaded) return loaded;
    pugi::xml_node workbook = Child(part.doc, "workbook");
    if (!workbook) return Malformed(workbookPart, "is not a workbook");
    Budget budget(progress);
    if (Status read = ReadSheets(zip, workbookPart, workbook, budget, book); !read) return read;
    std::size_t names = 0;
    EachChild(Child(workbook, "definedNames"), "definedName", [&](pugi::xml_node d) {
        // Names beyond the limit are ignored without failing the import.
        if (names++ < kMaxDefinedNames) ReadDefinedName(d, book);
    });
    return Status::Success();
}

} // namespace

bool ParseCellReference(std::string_view text, int& row, int& column) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    long c = 0;
    std::size_t letters = 0;
    // Four letters are enough to detect an excess: "XFD" is 24 * 676 + 6 * 26 + 4 = 16384, the
    // last column, and "AAAA" is already 18279. The bound also keeps c from overflowing.
    for (; i < text.size() && letters < 4; ++i, ++letters) {
        char ch = text[i];
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        if (ch < 'A' || ch > 'Z') break;
        c = c * 26 + (ch - 'A' + 1);
    }
    if (letters == 0 || c > kMaxColumns) return false;
    if (i < text.size() && text[i] == '$') ++i;
    long r = 0;
    std::size_t digits = 0;
    // At most eight digits are read, which fits a 32-bit long; a ninth leaves i short of the end
    // and is refused below.
    for (; i < text.size() && digits < 8; ++i, ++digits) {
        if (text[i] < '0' || text[i] > '9') return false;
        r = r * 10 + (text[i] - '0');
    }
    if (digits == 0 || i != text.size() || r < 1 || r > kMaxRows) return false;
    // Written only on success, so callers keep their old row and column when the text is refused.
    row = static_cast<int>(r);
    column = static_cast<int>(c);
    return true;
}

Status DecodeXlsx(std::span<const std::uint8_t> bytes, Workbook& book,
                  const ReadProgress& progress) {
    book = Workbook();
    Status status = Status::Success();
    try {
        status = Decode(bytes, book, progress);
    } catch (const std::bad_alloc&) {
        status = Status::Failure(u"There is not enough memory to read the workbook");
    } catch (const std::length_error&) {
        status = Status::Failure(u"There is not enough memory to read the workbook");
    }
    // Sheets read before the failure are discarded, so the caller never gets a partly filled book.
    if (!status) book = Workbook();
    return status;
}

Status ReadXlsx(const std::filesystem::path& path, Workbook& book, const ReadProgress& progress) {
    // Emptied here as well, because the returns below do not reach DecodeXlsx.
    book = Workbook();
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return Status::Failure(u"Cannot read " + path.u16string());
    // Tested before the buffer is made, so the file's size cannot demand more memory than the
    // limit.
    if (size > kMaxWorkbookFile)
        return Status::Failure(u"The workbook " + path.u16string() + u" is too large to read");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return Status::Failure(u"There is not enough memory to read the workbook");
    }
    // Also fails when the file could not be opened or became shorter after its size was taken.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return Status::Failure(u"Cannot read " + path.u16string());
    return DecodeXlsx(bytes, book, progress);
}

} // namespace workbook
