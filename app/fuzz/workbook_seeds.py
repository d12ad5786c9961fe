#!/usr/bin/env python3
"""Writes the seeds of the two workbook fuzz targets: for workbook_fuzz (raw archive bytes)
small archives that turn into more than the reader's bounds allow, claim sizes they do not
hold or give their cells out of order; for workbook_xml_fuzz (a selector byte, then one part's
XML) parts as spreadsheet programs write them and hostile ones at a size a corpus can hold.
Run from the source tree's top folder: python3 app/fuzz/workbook_seeds.py"""
import io
import os
import struct
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        'relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
BOOK = ('<workbook xmlns="%s" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
        'relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>'
        % MAIN)
BOOK_RELS = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
             '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
             'relationships/worksheet" Target="worksheets/s.xml"/><Relationship Id="rId2" '
             'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
             'sharedStrings" Target="sharedStrings.xml"/></Relationships>')


def sheet(rows):
    return '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (MAIN, rows)


def strings(items):
    return '<sst xmlns="%s">%s</sst>' % (MAIN, items)


def archive(sheet_xml, sst_xml):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("_rels/.rels", RELS)
        z.writestr("xl/workbook.xml", BOOK)
        z.writestr("xl/_rels/workbook.xml.rels", BOOK_RELS)
        z.writestr("xl/sharedStrings.xml", sst_xml)
        z.writestr("xl/worksheets/s.xml", sheet_xml)
    return out.getvalue()


def claimed(size):
    """An archive whose workbook part claims size bytes and holds a few."""
    data = bytearray(archive(sheet(""), strings("")))
    name = b"xl/workbook.xml"
    for at in range(len(data) - 4):
        sig = struct.unpack_from("<I", data, at)[0]
        if sig == 0x04034B50 and data[at + 30:at + 30 + len(name)] == name:
            struct.pack_into("<I", data, at + 22, size)
        if sig == 0x02014B50 and data[at + 46:at + 46 + len(name)] == name:
            struct.pack_into("<I", data, at + 24, size)
    return bytes(data)


def column(c):
    name = ""
    while c:
        c, r = divmod(c - 1, 26)
        name = chr(65 + r) + name
    return name


def right_to_left(rows, columns):
    xml = ""
    for r in range(rows, 0, -1):
        xml += '<row r="%d">' % r
        for c in range(columns, 0, -1):
            xml += '<c r="%s%d"><v>%d</v></c>' % (column(c), r, c)
        xml += "</row>"
    return xml


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
    print(path)


def main():
    raw = "app/fuzz/corpus/workbook"
    one = strings("<si><t>x</t></si>")
    write(raw, "seed-empty-strings-over-bound",
          archive(sheet(""), strings("<si/>" * 4000001)))
    write(raw, "seed-cells-over-bound",
          archive(sheet(("<row>" + "<c><v>1</v></c>" * 1000 + "</row>") * 4001), one))
    write(raw, "seed-large-text-in-many-cells",
          archive(sheet('<row><c t="s"><v>0</v></c></row>' * 100),
                  strings("<si><t>" + "x" * (1 << 20) + "</t></si>")))
    write(raw, "seed-claimed-size", claimed(250 << 20))
    write(raw, "seed-right-to-left", archive(sheet(right_to_left(2, 2000)), one))

    xml = "app/fuzz/corpus/workbook_xml"
    write(xml, "seed-sheet", "\x00" + sheet(
        '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>Caf&#233;</t>'
        '</is></c></row><row r="2"><c r="A2"><v>2.5</v></c><c r="B2" t="e"><v>#DIV/0!</v></c>'
        '<c r="C2" t="str"><f>A2*2</f><v>5</v></c><c r="D2" t="b"><v>1</v></c></row>'))
    write(xml, "seed-sheet-right-to-left", "\x00" + sheet(right_to_left(3, 40)))
    write(xml, "seed-sheet-nested", "\x00" + sheet("<row>" * 300))
    write(xml, "seed-sheet-attributes", "\x00" + sheet('<row ' + 'a="" ' * 1100 + "/>"))
    write(xml, "seed-strings", "\x01" + strings(
        "<si><t>Cost</t></si><si><r><t>Ca</t></r><r><rPr/><t>f\u00e9</t></r><rPh><t>X</t></rPh>"
        "</si><si><t>a_x0009_b</t></si><si/>"))
    write(xml, "seed-strings-empty", "\x01" + strings("<si/>" * 2000))
    write(xml, "seed-workbook", "\x02" + BOOK.replace(
        "</workbook>", '<definedNames><definedName name="LEV_A">\'S\'!$A$1</definedName>'
        "</definedNames></workbook>"))
    write(xml, "seed-rels", "\x03" + BOOK_RELS)


if __name__ == "__main__":
    main()
