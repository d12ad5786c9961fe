// Fuzz target of the workbook reader's XML: a valid archive whose parts stay as a workbook has
// them, but for one part whose text is the input (its first byte chooses the part: the sheet,
// the shared texts, the workbook, or the workbook's relationships). Raw archive bytes almost
// never get past the inflater; this reaches the readers of every part. Use with
// workbook.dict. The result is checked as for raw bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "app/fuzz/WorkbookChecks.h"
#include "platform/workbook/ZipArchive.h"

namespace {

const char kRels[] =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
const char kWorkbook[] =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Levels" sheetId="1" r:id="rId1"/></sheets>)"
    R"(<definedNames><definedName name="LEV_Cost">Levels!$B$2</definedName></definedNames></workbook>)";
const char kWorkbookRels[] =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";
const char kStrings[] =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>Cost</t></si>)"
    R"(<si><r><t>Ca</t></r><r><t>f&#233;</t></r></si></sst>)";
const char kSheet[] =
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
    R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)"
    R"(<row r="2"><c r="A2"><v>250</v></c><c r="B2" t="e"><v>#N/A</v></c></row>)"
    R"(</sheetData></worksheet>)";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string parts[] = {kSheet, kStrings, kWorkbook, kWorkbookRels};
    parts[data[0] % 4].assign(reinterpret_cast<const char*>(data + 1), size - 1);
    workbook::ZipWriter zip;
    zip.Add("_rels/.rels", kRels);
    zip.Add("xl/worksheets/sheet1.xml", parts[0]);
    zip.Add("xl/sharedStrings.xml", parts[1]);
    zip.Add("xl/workbook.xml", parts[2]);
    zip.Add("xl/_rels/workbook.xml.rels", parts[3]);
    std::vector<std::uint8_t> bytes;
    if (!zip.Finish(bytes)) return 0;
    workbook::Workbook book;
    workbook::Status status = workbook::DecodeXlsx(bytes, book);
    fuzzcheck::CheckRead(status, book);
    return 0;
}
