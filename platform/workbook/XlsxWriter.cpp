/*
 * Turns a Workbook into an .xlsx package, in a byte vector or in a file, with WritePackage as the
 * path common to both. It checks every sheet against the row and column limits, then scans the
 * cells for texts and formulas, because the parts that announce them go out before the sheets.
 * Sheet XML is appended as plain text and handed to the zip in pieces, while the smaller parts are
 * built whole in memory. One SharedStrings serves all sheets: cells store indexes into it, so its
 * own part is written after the last sheet. A Status passes from step to step, and the first
 * failure ends the writing.
 */
#include "platform/workbook/XlsxWriter.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <unordered_map>

#include <pugixml.hpp>

#include "base/text.h"
#include "platform/workbook/FileReplace.h"
#include "platform/workbook/XlsxParts.h"
#include "platform/workbook/ZipArchive.h"

namespace workbook {

namespace {

using namespace xlsx;

bool IsHex(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether text holds "_xHHHH_" at i, the form a cell text escapes a character in.
bool EscapeAt(std::u16string_view text, std::size_t i) {
    // The form is seven units long, so the length is tested before any unit is read; an escape
    // that ends exactly at the end of the text still counts.
    if (i + 7 > text.size() || text[i] != u'_' || text[i + 1] != u'x' || text[i + 6] != u'_')
        return false;
    for (std::size_t k = i + 2; k < i + 6; ++k)
        if (!IsHex(text[k])) return false;
    return true;
}

// Takes the whole text rather than one unit, since a surrogate can only be judged by its
// neighbour: a high one needs a low one after it, a low one a high one before it. Both halves of a
// proper pair therefore pass, and a half standing alone does not.
bool XmlCannotHold(std::u16string_view text, std::size_t i) {
    char16_t c = text[i];
    if (c < 0x20) return c != u'\t' && c != u'\n' && c != u'\r';
    if (c == 0xFFFE || c == 0xFFFF) return true;
    if (c >= 0xD800 && c <= 0xDBFF)
        return i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF;
    if (c >= 0xDC00 && c <= 0xDFFF)
        return i == 0 || text[i - 1] < 0xD800 || text[i - 1] > 0xDBFF;
    return false;
}

// A cell text as UTF-8 that XML can hold: a character XML 1.0 cannot hold becomes "_xHHHH_",
// and the "_" of a text that already reads as such an escape becomes "_x005F_", so a reader
// gets back exactly the text written.
std::string CellText(std::u16string_view text) {
    // Built in UTF-16 and converted at the end, so surrogate pairs reach the conversion whole. For
    // example U+0001 becomes "_x0001_", and the literal text "_x0041_" becomes "_x005F_x0041_":
    // only its first "_" is replaced, and the rest is copied as it stands.
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (XmlCannotHold(text, i) || EscapeAt(text, i)) {
            // A UTF-16 unit is at most FFFF, so four digits and the terminator fit.
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(text[i]));
            out += u"_x";
            out += base::fromUtf8(hex);
            out += u'_';
        } else {
            out += text[i];
        }
    }
    return base::toUtf8(out);
}

// Characters XML 1.0 cannot hold are dropped (the other control characters); unpaired
// surrogates become U+FFFD.
std::string XmlText(std::u16string_view text) {
    std::u16string clean;
    clean.reserve(text.size());
    for (char16_t c : text)
        if (c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') clean.push_back(c);
    return base::toUtf8(clean);
}

// Saves the tree without indentation or line breaks, collecting the chunks pugixml hands to
// write() in one string.
std::string Serialized(const pugi::xml_document& doc) {
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } writer;
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // part would be copied.
    return std::move(writer.out);
}

// Starts a part: the XML declaration, then the root element with its default namespace. Because
// the tree has its own declaration, pugixml does not add another when saving.
pugi::xml_node Root(pugi::xml_document& doc, const char* name, const char* ns) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    decl.append_attribute("standalone") = "yes";
    pugi::xml_node root = doc.append_child(name);
    root.append_attribute("xmlns") = ns;
    return root;
}

// Sheets are counted from 0 in the workbook and from 1 in the package: index 0 is
// "xl/worksheets/sheet1.xml". WorkbookRelsPart spells the same name relative to the workbook's
// folder, so the two must change together.
std::string SheetPart(std::size_t index) {
    return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml";
}

// The texts of all sheets, each once, in the order they first appear.
class SharedStrings {
public:
    // Returns the position of the text in the table, adding it on first sight, and counts the use
    // either way. The texts "a", "b", "a" give 0, 1, 0, with three uses of two unique texts. Call
    // it once per text cell, or the count written by Part is off.
    int IndexOf(const std::u16string& text) {
        auto [it, added] = index_.try_emplace(text, static_cast<int>(texts_.size()));
        if (added) texts_.push_back(&it->first);
        ++uses_;
        return it->second;
    }
    bool Empty() const { return texts_.empty(); }
    std::string Part() const {
        pugi::xml_document doc;
        pugi::xml_node sst = Root(doc, "sst", kMainNamespace);
        sst.append_attribute("count") = uses_;
        sst.append_attribute("uniqueCount") = static_cast<unsigned long long>(texts_.size());
        for (const std::u16string* text : texts_) {
            pugi::xml_node t = sst.append_child("si").append_child("t");
            std::string utf8 = CellText(*text);
            // Leading or trailing blanks survive only when asked to be kept.
            if (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' ' ||
                                  utf8.find_first_of("\t\r\n") != std::string::npos))
                t.append_attribute("xml:space") = "preserve";
            // The text is passed as a C string; a zero character cannot cut it short, as CellText
            // has already turned it into "_x0000_".
            t.text().set(utf8.c_str());
        }
        return Serialized(doc);
    }

private:
    std::unordered_map<std::u16string, int> index_;
    // Points at the keys inside index_, so each text is stored once. Rehashing an unordered_map
    // leaves its elements in place, which keeps the pointers valid as the table grows; erasing an
    // entry would not.
    std::vector<const std::u16string*> texts_;
    unsigned long long uses_ = 0;
};

// XML's five special characters as entities; the text is UTF-8 already.
void AppendEscaped(std::string& out, std::string_view text) {
    // Going byte by byte is enough: in UTF-8 the bytes of a multi-byte character are all 0x80 or
    // above and never equal one of these five.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

void AppendInt(std::string& out, long long value) {
    // The longest long long takes 20 characters with its sign, so the conversion always fits and
    // ec needs no test.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// The letters of a column ("A", "AB"), made once per column of a sheet.
class ColumnLetters {
public:
    // The reference holds only until a later call enlarges the vector; Open copies the letters at
    // once.
    const std::string& Of(int column) {
        if (static_cast<std::size_t>(column) >= letters_.size()) letters_.resize(column + 1);
        std::string& l = letters_[static_cast<std::size_t>(column)];
        // An empty entry means the letters are not made yet. Column 28 gives "B" from 27 % 26 = 1,
        // goes on with 27 / 26 = 1, puts "A" in front and ends with "AB". Subtracting 1 first is
        // what makes column 26 "Z", as these digits run from 1 to 26 with no zero.
        if (l.empty())
            for (int c = column; c > 0; c = (c - 1) / 26)
                l.insert(l.begin(), static_cast<char>('A' + (c - 1) % 26));
        return l;
    }

private:
    std::vector<std::string> letters_;
};

// Writes a sheet's cells straight into its part's text: a sheet of a million cells is written
// in one pass, without a document tree.
struct CellWriter {
    // References, so the table is shared by all sheets and the text is the very buffer that
    // WriteWorksheetPart empties between pieces.
    SharedStrings& strings;
    std::string& out;
    ColumnLetters letters;
    // The position of the next cell; WriteWorksheetPart sets row and column before each visit, and
    // Open reads them.
    int row = 0;
    int column = 0;

    // Starts a cell and leaves its element open; the caller must close it, through Value or by
    // hand. A null type leaves out the "t" attribute, which makes the cell a number, or a formula
    // if an "f" element follows.
    void Open(const char* type) {
        out += "<c r=\"";
        out += letters.Of(column);
        AppendInt(out, row);
        out += '"';
        if (type) {
            out += " t=\"";
            out += type;
            out += '"';
        }
        out += '>';
    }
    // Writes the escaped content and also closes the cell that Open began, so nothing may be added
    // to the cell afterwards.
    void Value(std::string_view v, const char* element = "v") {
        out += '<';
        out += element;
        out += '>';
        AppendEscaped(out, v);
        out += "</";
        out += element;
        out += "></c>";
    }
    // The cell holds only the index of its text; the text itself goes out later in the shared
    // strings part.
    void operator()(const std::u16string& text) {
        Open("s");
        out += "<v>";
        AppendInt(out, strings.IndexOf(text));
        out += "</v></c>";
    }
    // Digits, sign, point and exponent need no escaping; written in place, as ShortestNumber
    // writes them, without a string per cell.
    void operator()(double value) {
        Open(nullptr);
        out += "<v>";
        char digits[32];
        out.append(digits, ShortestNumberEnd(value, digits, digits + sizeof digits));
        out += "</v></c>";
    }
    // No stored value: the program that opens the file computes it.
    void operator()(const Formula& formula) {
        Open(nullptr);
        Value(XmlText(formula.expression()), "f");
    }
    void operator()(bool value) {
        Open("b");
        Value(value ? "1" : "0");
    }
    void operator()(const CellError& error) {
        Open("e");
        Value(XmlText(error.code));
    }
    void operator()(const CellDate& date) {
        Open("d");
        Value(XmlText(date.iso));
    }
};

// Rows and cells are ordered by number, so the last key of each is the largest and no other needs
// a look. WritePackage runs this for every sheet before the first part is written, so a sheet too
// large is refused before any output.
Status CheckSize(const Worksheet& sheet) {
    const auto& rows = sheet.Rows();
    bool tooLarge = !rows.empty() && rows.rbegin()->first > kMaxRows;
    for (const auto& [r, cells] : rows)
        tooLarge = tooLarge || (!cells.empty() && cells.rbegin()->first > kMaxColumns);
    if (!tooLarge) return Status::Success();
    return Status::Failure(u"The sheet \"" + sheet.Name() +
                           u"\" has more rows or columns than a workbook can hold");
}

std::string DimensionOf(const Worksheet& sheet) {
    const auto& rows = sheet.Rows();
    if (rows.empty()) return "A1";
    // Starting values that any cell replaces. Cells in columns 2 to 4 of rows 2 to 5 give "B2:D5".
    // If all rows are empty, firstColumn stays at kMaxColumns and the min below brings it back to
    // column 1.
    int lastColumn = 1, firstColumn = kMaxColumns;
    for (const auto& [r, cells] : rows) {
        if (cells.empty()) continue;
        firstColumn = std::min(firstColumn, cells.begin()->first);
        lastColumn = std::max(lastColumn, cells.rbegin()->first);
    }
    return CellReference(rows.begin()->first, std::min(firstColumn, lastColumn)) + ":" +
           CellReference(rows.rbegin()->first, lastColumn);
}

// A sheet's XML goes to the archive a piece at a time: a sheet of a million cells never sits
// whole in memory.
constexpr std::size_t kSheetPiece = std::size_t{1} << 20;

Status WriteWorksheetPart(const Worksheet& sheet, SharedStrings& strings, ZipStreamWriter& zip) {
    std::string out = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns=")";
    out += kMainNamespace;
    out += R"("><dimension ref=")" + DimensionOf(sheet) + R"("/><sheetData>)";
    // A quarter more than a piece, because the size is tested only after a whole row: the row that
    // crosses the limit usually fits without the string growing.
    out.reserve(kSheetPiece + (kSheetPiece >> 2));
    CellWriter writer{strings, out, {}};
    for (const auto& [r, cells] : sheet.Rows()) {
        if (cells.empty()) continue;
        out += "<row r=\"";
        AppendInt(out, r);
        out += "\">";
        writer.row = r;
        for (const auto& [c, value] : cells) {
            writer.column = c;
            // The writer is passed as an lvalue and so not copied; the column letters it has made
            // are kept for the following rows.
            std::visit(writer, value);
        }
        out += "</row>";
        if (out.size() >= kSheetPiece) {
            if (Status s = zip.Write(out); !s) return s;
            out.clear();
        }
    }
    out += "</sheetData></worksheet>";
    // Sends what is left since the last full piece, including the closing tags; for a small sheet
    // this is the only write.
    return zip.Write(out);
}

// What the parts written before the sheets need to know of all their cells.
struct Contents {
    bool texts = false;
    bool formulas = false;
};

// The shared table fills only while sheets are written, too late for the parts before them, hence
// this separate pass. Its test for texts must match the cells that CellWriter puts in the table,
// or the package would announce a part that is absent or leave out one the cells refer to.
Contents ContentsOf(const Workbook& book) {
    Contents found;
    for (const Worksheet& sheet : book.Sheets())
        for (const auto& [r, cells] : sheet.Rows())
            for (const auto& [c, value] : cells) {
                found.texts = found.texts || std::holds_alternative<std::u16string>(value);
                found.formulas = found.formulas || std::holds_alternative<Formula>(value);
            }
    return found;
}

// Lists the sheets in order, each tied to its part by "rId" and its number from 1.
// WorkbookRelsPart must give the same ids to the same sheets.
std::string WorkbookPart(const Workbook& book, bool formulas) {
    pugi::xml_document doc;
    pugi::xml_node wb = Root(doc, "workbook", kMainNamespace);
    wb.append_attribute("xmlns:r") = kRelationshipsNamespace;
    pugi::xml_node sheets = wb.append_child("sheets");
    for (std::size_t i = 0; i < book.Sheets().size(); ++i) {
        pugi::xml_node s = sheets.append_child("sheet");
        // pugixml copies the value, so the temporary string may end with the statement.
        s.append_attribute("name") = XmlText(book.Sheets()[i].Name()).c_str();
        s.append_attribute("sheetId") = static_cast<unsigned long long>(i + 1);
        s.append_attribute("r:id") = ("rId" + std::to_string(i + 1)).c_str();
    }
    if (!book.Names().empty()) {
        pugi::xml_node names = wb.append_child("definedNames");
        for (const DefinedName& n : book.Names()) {
            pugi::xml_node d = names.append_child("definedName");
            d.append_attribute("name") = XmlText(n.name).c_str();
            d.text().set(XmlText(book.NameReference(n)).c_str());
        }
    }
    // Formulas are stored without values: ask for everything to be computed on opening.
    if (formulas) wb.append_child("calcPr").append_attribute("fullCalcOnLoad") = "1";
    return Serialized(doc);
}

// A pugi::xml_node is a handle to a node in the tree, so passing it by value still adds to the
// caller's document.
void AddRelationship(pugi::xml_node rels, const std::string& id, const char* type,
                     const std::string& target) {
    pugi::xml_node r = rels.append_child("Relationship");
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = type;
    r.append_attribute("Target") = target.c_str();
}

// The sheets take the first ids, and styles and shared strings follow, so they never collide:
// three sheets use rId1 to rId3, the styles rId4 and the shared strings rId5. Targets are relative
// to the workbook part's folder, hence no "xl/".
std::string WorkbookRelsPart(std::size_t sheetCount, bool strings) {
    pugi::xml_document doc;
    pugi::xml_node rels = Root(doc, "Relationships", kPackageRelationshipsNamespace);
    for (std::size_t i = 0; i < sheetCount; ++i)
        AddRelationship(rels, "rId" + std::to_string(i + 1), kWorksheetType,
                        "worksheets/sheet" + std::to_string(i + 1) + ".xml");
    AddRelationship(rels, "rId" + std::to_string(sheetCount + 1), kStylesType, "styles.xml");
    if (strings)
        AddRelationship(rels, "rId" + std::to_string(sheetCount + 2), kSharedStringsType,
                        "sharedStrings.xml");
    return Serialized(doc);
}

std::string PackageRelsPart() {
    pugi::xml_document doc;
    pugi::xml_node rels = Root(doc, "Relationships", kPackageRelationshipsNamespace);
    AddRelationship(rels, "rId1", kOfficeDocumentType, kWorkbookPart);
    return Serialized(doc);
}

// Part names in the content types start with "/", while the names of the zip entries do not. An
// override takes precedence over the default for the part's extension.
void AddOverride(pugi::xml_node types, const std::string& part, const char* type) {
    pugi::xml_node o = types.append_child("Override");
    o.append_attribute("PartName") = ("/" + part).c_str();
    o.append_attribute("ContentType") = type;
}

std::string ContentTypesPart(std::size_t sheetCount, bool strings) {
    pugi::xml_document doc;
    pugi::xml_node types = Root(doc, "Types", kContentTypesNamespace);
    pugi::xml_node rels = types.append_child("Default");
    rels.append_attribute("Extension") = "rels";
    rels.append_attribute("ContentType") = kRelationshipsContent;
    pugi::xml_node xml = types.append_child("Default");
    xml.append_attribute("Extension") = "xml";
    xml.append_attribute("ContentType") = "application/xml";
    AddOverride(types, kWorkbookPart, kWorkbookContent);
    for (std::size_t i = 0; i < sheetCount; ++i)
        AddOverride(types, SheetPart(i), kWorksheetContent);
    AddOverride(types, kStylesPart, kStylesContent);
    if (strings) AddOverride(types, kSharedStringsPart, kSharedStringsContent);
    return Serialized(doc);
}

// The one cell format every cell uses: a workbook needs at least this much style.
std::string StylesPart() {
    // Cells are written without a style index and so use index 0, the single entry of cellXfs.
    // Each count attribute must match the number of elements it announces.
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
           R"(<fonts count="1"><font><sz val="11"/><name val="Arial"/></font></fonts>)"
           R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
           R"(<fill><patternFill patternType="gray125"/></fill></fills>)"
           R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border>)"
           R"(</borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" )"
           R"(borderId="0"/></cellStyleXfs><cellXfs count="1"><xf numFmtId="0" fontId="0" )"
           R"(fillId="0" borderId="0" xfId="0"/></cellXfs><cellStyles count="1">)"
           R"(<cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";
}

} // namespace

// Gives the "AB12" form for row 12, column 28, by the same steps as ColumnLetters. Both numbers
// count from 1; a column of 0 would yield no letters.
std::string CellReference(int row, int column) {
    std::string letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

namespace {

// Writes one whole part; a failure skips the remaining steps and is returned.
Status AddPart(ZipStreamWriter& zip, std::string name, std::string_view data) {
    Status s = zip.Begin(std::move(name));
    if (s) s = zip.Write(data);
    if (s) s = zip.End();
    return s;
}

Status WritePackage(const Workbook& given, ZipStreamWriter& zip) {
    // A workbook must have at least one sheet, so an empty one is written with a blank "Sheet1".
    // The fallback is declared here because book may refer to it until the end of the function.
    Workbook fallback;
    if (given.Sheets().empty()) fallback.AddSheet(u"Sheet1");
    const Workbook& book = given.Sheets().empty() ? fallback : given;
    for (const Worksheet& sheet : book.Sheets())
        if (Status size = CheckSize(sheet); !size) return size;
    const Contents contents = ContentsOf(book);
    const std::size_t n = book.Sheets().size();
    // The same n and contents.texts go to the content types and the relationships, so both name
    // exactly the parts written below.
    Status s = AddPart(zip, kContentTypesPart, ContentTypesPart(n, contents.texts));
    if (s) s = AddPart(zip, kPackageRelsPart, PackageRelsPart());
    if (s) s = AddPart(zip, kWorkbookPart, WorkbookPart(book, contents.formulas));
    if (s) s = AddPart(zip, kWorkbookRelsPart, WorkbookRelsPart(n, contents.texts));
    if (s) s = AddPart(zip, kStylesPart, StylesPart());
    // One table for all sheets: a text found in two sheets gets one index. It is complete only
    // after the loop, which is why its part comes last.
    SharedStrings strings;
    for (std::size_t i = 0; s && i < n; ++i) {
        s = zip.Begin(SheetPart(i));
        if (s) s = WriteWorksheetPart(book.Sheets()[i], strings, zip);
        if (s) s = zip.End();
    }
    if (s && contents.texts) s = AddPart(zip, kSharedStringsPart, strings.Part());
    // Reached only when every part was written, so a failed package is never finished.
    if (s) s = zip.Finish();
    return s;
}

} // namespace

Status EncodeXlsx(const Workbook& book, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    // The sink is declared before the writer that uses it, and so outlives it.
    ZipMemorySink sink(bytes);
    ZipStreamWriter zip(sink);
    return WritePackage(book, zip);
}

Status WriteXlsx(const Workbook& book, const std::filesystem::path& path) {
    return ReplaceFileWith(path, [&](std::FILE* file) {
        ZipFileSink sink(file, path.string());
        ZipStreamWriter zip(sink);
        // The callback returns the Status of the writing, so ReplaceFileWith learns of a failure.
        return WritePackage(book, zip);
    });
}

} // namespace workbook
