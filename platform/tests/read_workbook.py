#!/usr/bin/env python3
"""Prints what a workbook holds, as a reader we did not write sees it: one line per sheet
("sheet NAME") followed by one line per cell that holds something ("A1<TAB>n<TAB>1.5" for a
number, "A1<TAB>s<TAB>text" for a text, line breaks as \\n, a formula as its text with "="),
then one line per defined name ("name NAME<TAB>REFERENCE")."""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print("sheet " + sheet.title)
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            kind = "n" if isinstance(cell.value, (int, float)) else "s"
            value = repr(float(cell.value)) if kind == "n" else cell.value.replace("\n", "\\n")
            print(f"{cell.coordinate}\t{kind}\t{value}")
for name in book.defined_names.definedName:
    print(f"name {name.name}\t{name.attr_text}")

