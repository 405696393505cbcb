"""Dumps a workbook as JSON for the tests, read by openpyxl, a reader that
owes nothing to the program's writer.

Output: {"sheets": [...], "fullCalcOnLoad": bool, "parts": {name: sha1},
         "cells": {sheet: {ref: {"value", "type", "format", "style"}}},
         "order": {sheet: [refs in document order]},
         "cached": {sheet: [refs of formula cells that still carry a value]}}
"""
import datetime
import hashlib
import json
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

from openpyxl import load_workbook

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
R_ID = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"


def style_of(cell):
    f, b, a = cell.font, cell.border, cell.alignment
    side = lambda s: s.style if s is not None else None
    return [bool(f.b), f.sz, bool(f.i), side(b.left), side(b.right), side(b.top), side(b.bottom),
            cell.fill.fgColor.rgb if cell.fill and cell.fill.fgColor else None,
            a.horizontal, bool(a.wrap_text)]


def plain(value):
    if isinstance(value, datetime.datetime):
        return {"date": value.date().isoformat()}
    if isinstance(value, datetime.date):
        return {"date": value.isoformat()}
    return value


def raw_sheets(path):
    """Document order of the cells and the formula cells with cached values."""
    order, cached = {}, {}
    with zipfile.ZipFile(path) as z:
        book = ET.fromstring(z.read("xl/workbook.xml"))
        rels = ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels.iter(REL + "Relationship")}
        for sheet in book.iter(MAIN + "sheet"):
            target = targets[sheet.get(R_ID)]
            part = target.lstrip("/") if target.startswith("/") else posixpath.normpath("xl/" + target)
            root = ET.fromstring(z.read(part))
            refs, with_value = [], []
            for row in root.iter(MAIN + "row"):
                for c in row.iter(MAIN + "c"):
                    refs.append(c.get("r"))
                    if c.find(MAIN + "f") is not None and c.find(MAIN + "v") is not None:
                        with_value.append(c.get("r"))
            order[sheet.get("name")] = refs
            cached[sheet.get("name")] = with_value
    return order, cached


def main(path):
    wb = load_workbook(path)
    out = {"sheets": wb.sheetnames,
           "fullCalcOnLoad": bool(wb.calculation is not None and wb.calculation.fullCalcOnLoad),
           "cells": {}}
    for ws in wb.worksheets:
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and not c.has_style:
                    continue
                cells[c.coordinate] = {"value": plain(c.value), "type": c.data_type,
                                       "format": c.number_format, "style": style_of(c)}
        out["cells"][ws.title] = cells
    with zipfile.ZipFile(path) as z:
        out["parts"] = {n: hashlib.sha1(z.read(n)).hexdigest() for n in z.namelist()}
    out["order"], out["cached"] = raw_sheets(path)
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
