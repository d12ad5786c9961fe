// The names an .xlsx package is made of: its parts, content types, relationship types and the
// sheet limits, shared by whatever writes or reads workbooks.
#pragma once

namespace workbook::xlsx {

// These namespace addresses are identifiers compared as text, not places to fetch from, so they
// must stay exact to the letter.
inline constexpr char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// The namespace of the r:id attributes in workbook.xml, distinct from the next one, which belongs
// to the elements of the .rels parts.
inline constexpr char kRelationshipsNamespace[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr char kPackageRelationshipsNamespace[] =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr char kContentTypesNamespace[] =
    "http://schemas.openxmlformats.org/package/2006/content-types";

// The brackets are part of the name, and the part stands at the root of the archive.
inline constexpr char kContentTypesPart[] = "[Content_Types].xml";
// The reader builds this same name from an empty owner: "_rels/" plus nothing plus ".rels".
inline constexpr char kPackageRelsPart[] = "_rels/.rels";
// The reader falls back on this name when the package relationships point to no workbook.
inline constexpr char kWorkbookPart[] = "xl/workbook.xml";
inline constexpr char kWorkbookRelsPart[] = "xl/_rels/workbook.xml.rels";
inline constexpr char kStylesPart[] = "xl/styles.xml";
inline constexpr char kSharedStringsPart[] = "xl/sharedStrings.xml";
// Worksheets are "xl/worksheets/sheet1.xml", "sheet2.xml" ...

inline constexpr char kOfficeDocumentType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr char kWorksheetType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr char kStylesType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
// The reader looks only at the ending "/sharedStrings", so other address prefixes are accepted
// too.
inline constexpr char kSharedStringsType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";

inline constexpr char kWorkbookContent[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr char kWorksheetContent[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr char kStylesContent[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
inline constexpr char kSharedStringsContent[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr char kRelationshipsContent[] =
    "application/vnd.openxmlformats-package.relationships+xml";

// 2 to the power of 20; rows count from 1, so this number is itself a valid row.
inline constexpr int kMaxRows = 1048576;
// 2 to the power of 14, which is column XFD.
inline constexpr int kMaxColumns = 16384;

} // namespace workbook::xlsx
