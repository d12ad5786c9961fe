#include "platform/workbook/XlsxReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "base/text.h"
#include "platform/workbook/XlsxParts.h"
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
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

pugi::xml_node Child(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && Local(c.name()) == name) return c;
    return {};
}

template <typename F>
void EachChild(pugi::xml_node node, std::string_view name, F&& f) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && Local(c.name()) == name) f(c);
}

pugi::xml_attribute Attribute(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (Local(a.name()) == name) return a;
    return {};
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Undoes the "_xHHHH_" escapes of a cell text.
std::u16string Unescaped(std::u16string text) {
    if (text.find(u"_x") == std::u16string::npos) return text;
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i + 7 <= text.size() && text[i] == u'_' && text[i + 1] == u'x' && text[i + 6] == u'_') {
            int v = 0;
            bool hex = true;
            for (std::size_t k = i + 2; k < i + 6 && hex; ++k) {
                int h = HexValue(text[k]);
                hex = h >= 0;
                v = v * 16 + h;
            }
            if (hex) {
                out += static_cast<char16_t>(v);
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The text of a string item: its <t>, or its rich runs' <t> joined (phonetic runs left out).
std::u16string StringItem(pugi::xml_node item) {
    std::string utf8;
    if (pugi::xml_node t = Child(item, "t")) utf8 += t.text().get();
    EachChild(item, "r", [&](pugi::xml_node run) {
        if (pugi::xml_node t = Child(run, "t")) utf8 += t.text().get();
    });
    return Unescaped(base::fromUtf8(utf8));
}

struct Part {
    std::string bytes;
    pugi::xml_document doc;
};

Status LoadPart(ZipReader& zip, const std::string& name, Part& part) {
    if (Status read = zip.Read(name, part.bytes); !read) return read;
    // No DTDs or entities beyond XML's own are expanded: pugixml knows none.
    pugi::xml_parse_result parsed =
        part.doc.load_buffer_inplace(part.bytes.data(), part.bytes.size(), pugi::parse_default);
    if (!parsed) return Malformed(name, std::string("is not well-formed XML: ") + parsed.description());
    return Status::Success();
}

// The folder a part stands in, with its "/": "xl/" for "xl/workbook.xml".
std::string FolderOf(const std::string& part) {
    std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship's target as a part name, "." and ".." resolved; false when it leaves the
// archive or is an outside address.
bool ResolveTarget(const std::string& folder, std::string target, std::string& part) {
    if (target.find("://") != std::string::npos) return false;
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string seg = path.substr(start, end - start);
        if (seg == "..") {
            if (segments.empty()) return false;
            segments.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segments.push_back(seg);
        }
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
    std::string name = folder + "_rels/" + owner.substr(folder.size()) + ".rels";
    if (!zip.Has(name)) return Status::Success();
    Part part;
    if (Status loaded = LoadPart(zip, name, part); !loaded) return loaded;
    EachChild(Child(part.doc, "Relationships"), "Relationship", [&](pugi::xml_node r) {
        std::string target;
        if (Attribute(r, "TargetMode").value() == std::string_view("External")) return;
        if (!ResolveTarget(folder, Attribute(r, "Target").value(), target)) return;
        rels[Attribute(r, "Id").value()] = {Attribute(r, "Type").value(), target};
    });
    return Status::Success();
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

Status LoadSharedStrings(ZipReader& zip, const std::unordered_map<std::string, Relationship>& rels,
                         std::vector<std::u16string>& strings) {
    for (const auto& [id, rel] : rels) {
        if (!EndsWith(rel.type, "/sharedStrings")) continue;
        Part part;
        if (Status loaded = LoadPart(zip, rel.part, part); !loaded) return loaded;
        EachChild(Child(part.doc, "sst"), "si",
                  [&](pugi::xml_node si) { strings.push_back(StringItem(si)); });
        return Status::Success();
    }
    return Status::Success();
}

bool ParseNumber(const char* text, double& value) {
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

class SheetReader {
public:
    SheetReader(const std::vector<std::u16string>& strings, const std::string& part,
                Worksheet& sheet)
        : strings_(strings), part_(part), sheet_(sheet) {}

    Status Read(pugi::xml_node worksheet) {
        int rowNumber = 0;
        for (pugi::xml_node row = Child(Child(worksheet, "sheetData"), "row"); row;
             row = row.next_sibling()) {
            if (row.type() != pugi::node_element || Local(row.name()) != "row") continue;
            pugi::xml_attribute r = Attribute(row, "r");
            rowNumber = r ? r.as_int(-1) : rowNumber + 1;
            if (rowNumber < 1 || rowNumber > kMaxRows)
                return Malformed(part_, "has a row beyond a sheet's limits");
            if (Status read = ReadRow(row, rowNumber); !read) return read;
        }
        return Status::Success();
    }

private:
    Status ReadRow(pugi::xml_node row, int rowNumber) {
        int column = 0;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || Local(c.name()) != "c") continue;
            int cellRow = rowNumber;
            if (pugi::xml_attribute ref = Attribute(c, "r")) {
                if (!ParseCellReference(ref.value(), cellRow, column) || cellRow != rowNumber)
                    return Malformed(part_, std::string("has a bad cell reference ") + ref.value());
            } else if (++column > kMaxColumns) {
                return Malformed(part_, "has a column beyond a sheet's limits");
            }
            if (Status cell = ReadCell(c, rowNumber, column); !cell) return cell;
        }
        return Status::Success();
    }

    Status ReadCell(pugi::xml_node c, int row, int column) {
        std::string_view type = Attribute(c, "t").value();
        pugi::xml_node v = Child(c, "v");
        pugi::xml_node f = Child(c, "f");
        const char* value = v.text().get();
        if (type == "s") {
            char* end = nullptr;
            unsigned long index = std::strtoul(value, &end, 10);
            if (!v || *end || index >= strings_.size())
                return Malformed(part_, "names a shared text that does not exist");
            sheet_.Set(row, column, strings_[index]);
        } else if (type == "inlineStr") {
            sheet_.Set(row, column, StringItem(Child(c, "is")));
        } else if (type == "str") {
            sheet_.Set(row, column, Formula{base::fromUtf8(f.text().get()), base::fromUtf8(value)});
        } else if (type == "b") {
            sheet_.Set(row, column, std::string_view(value) == "1");
        } else if (type == "e") {
            sheet_.Set(row, column, CellError{base::fromUtf8(value)});
        } else if (type == "d") {
            sheet_.Set(row, column, CellDate{base::fromUtf8(value)});
        } else if (type.empty() || type == "n") {
            return ReadNumber(v, f, row, column);
        } else {
            return Malformed(part_, "has a cell of an unknown type");
        }
        return Status::Success();
    }

    Status ReadNumber(pugi::xml_node v, pugi::xml_node f, int row, int column) {
        if (!v) {
            if (f) sheet_.Set(row, column, Formula{base::fromUtf8(f.text().get()), {}});
            return Status::Success();
        }
        double number = 0;
        if (!ParseNumber(v.text().get(), number))
            return Malformed(part_, "has a number that cannot be read");
        sheet_.Set(row, column, number);
        return Status::Success();
    }

    const std::vector<std::u16string>& strings_;
    const std::string& part_;
    Worksheet& sheet_;
};

// A defined name naming one cell of a sheet ("'My sheet'!$B$5") joins the book; names of
// ranges, formulas or sheets it does not have are left out.
void ReadDefinedName(pugi::xml_node d, Workbook& book) {
    std::string ref = d.text().get();
    std::size_t bang = ref.rfind('!');
    if (bang == std::string::npos) return;
    std::string sheet = ref.substr(0, bang);
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
        std::string unquoted;
        for (std::size_t i = 1; i + 1 < sheet.size(); ++i) {
            unquoted += sheet[i];
            if (sheet[i] == '\'' && sheet[i + 1] == '\'') ++i;
        }
        sheet = unquoted;
    }
    int row = 0, column = 0;
    if (!ParseCellReference(ref.substr(bang + 1), row, column)) return;
    std::u16string title = base::fromUtf8(sheet);
    for (std::size_t i = 0; i < book.Sheets().size(); ++i)
        if (book.Sheets()[i].Name() == title)
            (void)book.DefineName(base::fromUtf8(Attribute(d, "name").value()), i, row, column);
}

std::string OfficeDocument(ZipReader& zip) {
    std::unordered_map<std::string, Relationship> rels;
    if (LoadRelationships(zip, "", rels))
        for (const auto& [id, rel] : rels)
            if (EndsWith(rel.type, "/officeDocument")) return rel.part;
    return kWorkbookPart;
}

Status ReadSheets(ZipReader& zip, const std::string& workbookPart, pugi::xml_node workbook,
                  Workbook& book) {
    std::unordered_map<std::string, Relationship> rels;
    if (Status loaded = LoadRelationships(zip, workbookPart, rels); !loaded) return loaded;
    std::vector<std::u16string> strings;
    if (Status loaded = LoadSharedStrings(zip, rels, strings); !loaded) return loaded;
    Status status = Status::Success();
    EachChild(Child(workbook, "sheets"), "sheet", [&](pugi::xml_node s) {
        if (!status) return;
        auto rel = rels.find(Attribute(s, "id").value());
        if (rel == rels.end()) {
            status = Malformed(workbookPart, "names a sheet the workbook does not hold");
            return;
        }
        Worksheet& sheet = book.AddSheetAsIs(base::fromUtf8(Attribute(s, "name").value()));
        Part part;
        status = LoadPart(zip, rel->second.part, part);
        if (status)
            status = SheetReader(strings, rel->second.part, sheet).Read(Child(part.doc, "worksheet"));
    });
    return status;
}

} // namespace

bool ParseCellReference(std::string_view text, int& row, int& column) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    long c = 0;
    std::size_t letters = 0;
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
    for (; i < text.size() && digits < 8; ++i, ++digits) {
        if (text[i] < '0' || text[i] > '9') return false;
        r = r * 10 + (text[i] - '0');
    }
    if (digits == 0 || i != text.size() || r < 1 || r > kMaxRows) return false;
    row = static_cast<int>(r);
    column = static_cast<int>(c);
    return true;
}

Status DecodeXlsx(std::span<const std::uint8_t> bytes, Workbook& book) {
    book = Workbook();
    ZipReader zip;
    zip.limit = kMaxPartBytes;
    zip.totalLimit = kMaxInflatedBytes;
    if (Status opened = zip.Open(bytes); !opened) return opened;
    const std::string workbookPart = OfficeDocument(zip);
    Part part;
    if (Status loaded = LoadPart(zip, workbookPart, part); !loaded) return loaded;
    pugi::xml_node workbook = Child(part.doc, "workbook");
    if (!workbook) return Malformed(workbookPart, "is not a workbook");
    if (Status read = ReadSheets(zip, workbookPart, workbook, book); !read) {
        book = Workbook();
        return read;
    }
    EachChild(Child(workbook, "definedNames"), "definedName",
              [&](pugi::xml_node d) { ReadDefinedName(d, book); });
    return Status::Success();
}

Status ReadXlsx(const std::filesystem::path& path, Workbook& book) {
    book = Workbook();
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return Status::Failure(u"Cannot read " + path.u16string());
    if (size > kMaxWorkbookFile)
        return Status::Failure(u"The workbook " + path.u16string() + u" is too large to read");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return Status::Failure(u"Cannot read " + path.u16string());
    return DecodeXlsx(bytes, book);
}

} // namespace workbook
