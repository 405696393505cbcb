"""Writes a small test workbook: a first sheet "Otra", then "Hoja1" (stored as
the second part) with a text, styled numbers, a date cell, gaps between rows
and a formula that carries a stale cached value.

Options: --without-hoja1 names the second sheet "Resumen"; --damaged cuts its
part short; --prefixed writes its part with an "x:" namespace prefix; --stray
adds an entry no relationship reaches (two megabytes of zeros)."""
import os
import re
import sys
import zipfile

from openpyxl import Workbook
from openpyxl.styles import Border, Font, Side

out = sys.argv[1]
second = "Resumen" if "--without-hoja1" in sys.argv else "Hoja1"
wb = Workbook()
other = wb.active
other.title = "Otra"
other["A1"] = "no se toca"
ws = wb.create_sheet(second)
ws["A1"] = "Título"
ws["A1"].font = Font(bold=True)
ws["C2"] = 1500
ws["C2"].number_format = "#,##0"
ws["C2"].border = Border(bottom=Side(style="thin"))
ws["D3"].number_format = "mm-dd-yy"
ws["B5"] = "=C2*2"
ws["E5"] = "fin"
tmp = out + ".tmp"
wb.save(tmp)

# A saved formula normally carries its last result; give B5 a stale one.
with zipfile.ZipFile(tmp) as src, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as dst:
    for item in src.infolist():
        data = src.read(item.filename)
        if item.filename == "xl/worksheets/sheet2.xml":
            data = re.sub(rb"<f>C2\*2</f>(<v></v>)?", b"<f>C2*2</f><v>99</v>", data)
            assert b"<v>99</v>" in data
            if "--damaged" in sys.argv:
                data = data[: len(data) // 2]
            if "--prefixed" in sys.argv:
                data = re.sub(rb"<(/?)(\w+)", rb"<\1x:\2", data).replace(b"<x:worksheet xmlns=", b"<x:worksheet xmlns:x=")
        if item.filename == "xl/workbook.xml":
            # No calculation settings: the writer has to add its own.
            data = re.sub(rb"<calcPr[^>]*/>", b"", data)
        dst.writestr(item, data)
    if "--stray" in sys.argv:
        dst.writestr("extra/stray.bin", bytes(2 * 1024 * 1024))
os.remove(tmp)
