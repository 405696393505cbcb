#!/usr/bin/python3
"""Builds the workbook templates that the program fills: the three documents
(sheet "Hoja1"), the cost report and a client's statement.

The program writes fixed cells of each sheet; everything else here is the
printed form around them. Run with Debian's python3-openpyxl:

    /usr/bin/python3 tools/make_templates.py [output folder, default templates/]
"""
import datetime
import os
import sys
import zipfile

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side

WORKSHOP = "CARPINTERÍA Y EBANISTERÍA VELMORA"
SIGNATURE = "Carpintería y Ebanistería Velmora"
TRADE = "Muebles a la medida · Cocinas integrales · Closets · Puertas y ventanas"
CITY = "Bogotá D.C. - Colombia"

AMOUNT = "#,##0"      # thousands grouping, whole amounts
DATE = "mm-dd-yy"     # the built-in short date: shown in the reader's own short form

THIN = Side(style="thin", color="404040")
MEDIUM = Side(style="medium", color="000000")
BOX = Border(left=THIN, right=THIN, top=THIN, bottom=THIN)
HEAD_FILL = PatternFill("solid", fgColor="5B3A1E")   # walnut
LABEL_FILL = PatternFill("solid", fgColor="EFE6DA")  # light oak
TITLE = Font(name="Calibri", size=18, bold=True, color="5B3A1E")
SUBTITLE = Font(name="Calibri", size=10, italic=True, color="404040")
DOC_TITLE = Font(name="Calibri", size=14, bold=True)
LABEL = Font(name="Calibri", size=10, bold=True)
VALUE = Font(name="Calibri", size=11)
HEAD = Font(name="Calibri", size=10, bold=True, color="FFFFFF")
TOTAL = Font(name="Calibri", size=12, bold=True)
SMALL = Font(name="Calibri", size=9, color="404040")

LEFT = Alignment(horizontal="left", vertical="center")
FIELD = Alignment(horizontal="left", vertical="center", indent=1)
RIGHT = Alignment(horizontal="right", vertical="center")
CENTER = Alignment(horizontal="center", vertical="center", wrap_text=True)
WRAP = Alignment(horizontal="left", vertical="top", wrap_text=True, indent=1)

# Fixed stamps keep the generated files the same from run to run.
STAMP = datetime.datetime(2026, 1, 1)


def new_book(widths):
    wb = Workbook()
    ws = wb.active
    ws.title = "Hoja1"
    for column, width in widths.items():
        ws.column_dimensions[column].width = width
    ws.sheet_view.showGridLines = False
    ws.page_setup.paperSize = ws.PAPERSIZE_LETTER
    ws.page_setup.orientation = "portrait"
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_margins.left = ws.page_margins.right = 0.5
    ws.page_margins.top = ws.page_margins.bottom = 0.6
    wb.properties.creator = WORKSHOP
    wb.properties.created = STAMP
    wb.properties.modified = STAMP
    return wb, ws


def put(ws, ref, value=None, font=VALUE, align=LEFT, fmt=None, fill=None, border=None):
    cell = ws[ref]
    if value is not None:
        cell.value = value
    cell.font = font
    cell.alignment = align
    if fmt:
        cell.number_format = fmt
    if fill:
        cell.fill = fill
    if border:
        cell.border = border
    return cell


def area(ws, span, border=BOX, fill=None, merge=True):
    """Borders (and fill) on every cell of a range, then merges it."""
    rows = ws[span] if ":" in span else ((ws[span],),)
    for row in rows:
        for cell in row:
            cell.border = border
            if fill:
                cell.fill = fill
    if merge and ":" in span:
        ws.merge_cells(span)


def label(ws, ref, text, span=None, align=RIGHT):
    put(ws, ref, text, LABEL, align, fill=LABEL_FILL)
    area(ws, span or ref, fill=LABEL_FILL)


def field(ws, ref, span=None, fmt=None, align=FIELD, font=VALUE):
    """A cell the program writes: bordered, formatted, left empty here."""
    put(ws, ref, None, font, align, fmt)
    area(ws, span or ref)


def heading(ws, last_column, title):
    ws.row_dimensions[1].height = 30
    put(ws, "A1", WORKSHOP, TITLE, Alignment(horizontal="center", vertical="center"))
    ws.merge_cells(f"A1:{last_column}1")
    put(ws, "A2", TRADE, SUBTITLE, Alignment(horizontal="center"))
    ws.merge_cells(f"A2:{last_column}2")
    put(ws, "A3", CITY, SUBTITLE, Alignment(horizontal="center"))
    ws.merge_cells(f"A3:{last_column}3")
    for row in ws[f"A3:{last_column}3"]:
        for cell in row:
            cell.border = Border(bottom=MEDIUM)
    if title:
        put(ws, "A5", title, DOC_TITLE, Alignment(horizontal="center"))
        ws.merge_cells(f"A5:{last_column}5")


def invoice(path):
    wb, ws = new_book({"A": 2, "B": 11, "C": 10, "D": 10, "E": 10, "F": 10, "G": 17, "H": 13,
                       "I": 8, "J": 8, "K": 4, "L": 17, "M": 15, "N": 16})
    # The heading leaves N3 and the rows below it to the invoice's own data.
    ws.row_dimensions[1].height = 30
    put(ws, "A1", WORKSHOP, TITLE, Alignment(horizontal="left", vertical="center"))
    ws.merge_cells("A1:J1")
    put(ws, "A2", TRADE, SUBTITLE)
    ws.merge_cells("A2:J2")
    put(ws, "A3", CITY, SUBTITLE)
    ws.merge_cells("A3:J3")
    put(ws, "L1", "FACTURA DE VENTA", DOC_TITLE, Alignment(horizontal="center", vertical="center"))
    ws.merge_cells("L1:N1")
    label(ws, "L3", "No.", "L3:M3")
    field(ws, "N3", align=Alignment(horizontal="center"), font=TOTAL)

    label(ws, "G4", "Fecha:")
    field(ws, "H4", fmt=DATE, align=Alignment(horizontal="center"))
    label(ws, "L5", "Orden de compra:")
    field(ws, "M5", "M5:N5")
    label(ws, "G6", "Fecha de entrega:")
    field(ws, "H6", fmt=DATE, align=Alignment(horizontal="center"))
    label(ws, "L6", "Forma de pago:")
    field(ws, "M6", "M6:N6")

    label(ws, "B7", "Cliente:")
    field(ws, "C7", "C7:J7")
    label(ws, "L7", "C.C. / NIT:")
    field(ws, "M7", "M7:N7")
    label(ws, "B8", "Dirección:")
    field(ws, "C8", "C8:F8")
    label(ws, "G8", "Teléfono:")
    field(ws, "H8", "H8:J8")
    label(ws, "L8", "Ciudad:")
    field(ws, "M8", "M8:N8")

    # The lines table: one line for the project, room for handwritten ones.
    for ref, text, span in (("B10", "DESCRIPCIÓN", "B10:K10"), ("L10", "VALOR UNITARIO", None),
                            ("M10", "CANTIDAD", None), ("N10", "VALOR TOTAL", None)):
        put(ws, ref, text, HEAD, CENTER, fill=HEAD_FILL)
        area(ws, span or ref, fill=HEAD_FILL)
    ws.row_dimensions[11].height = 45
    field(ws, "B11", "B11:K11", align=WRAP)
    field(ws, "L11", fmt=AMOUNT, align=RIGHT)
    put(ws, "M11", 1, VALUE, Alignment(horizontal="center", vertical="center"), border=BOX)
    field(ws, "N11", fmt=AMOUNT, align=RIGHT)
    for row in range(12, 21):
        area(ws, f"B{row}:K{row}")
        for column in "LMN":
            put(ws, f"{column}{row}", None, VALUE, RIGHT, AMOUNT, border=BOX)

    # Totals, read downwards as an invoice reads.
    put(ws, "B22", "Observaciones:", LABEL)
    area(ws, "B23:J28", border=BOX)
    ws["B23"].alignment = WRAP
    for row, text, font in ((22, "SUBTOTAL", LABEL), (24, "IVA", LABEL), (25, "TOTAL", TOTAL),
                            (27, "ABONO", LABEL), (28, "SALDO", TOTAL)):
        label(ws, f"L{row}", text, f"L{row}:M{row}")
        field(ws, f"N{row}", fmt=AMOUNT, align=RIGHT, font=font)
    ws["L25"].font = TOTAL
    ws["L28"].font = TOTAL
    # The total in words, written by the program beside its label.
    put(ws, "B29", "LA SUMA DE:", LABEL)
    field(ws, "C29", "C29:N29", align=WRAP)
    ws.row_dimensions[29].height = 30

    put(ws, "B31", None)
    for row in ws["B31:F31"]:
        for cell in row:
            cell.border = Border(top=THIN)
    for row in ws["J31:N31"]:
        for cell in row:
            cell.border = Border(top=THIN)
    put(ws, "B32", "Firma y sello " + SIGNATURE, SMALL)
    put(ws, "J32", "Recibido por el cliente (nombre, C.C. y fecha)", SMALL)
    put(ws, "B34", "Esta factura se asimila en todos sus efectos a una letra de cambio.", SMALL)
    ws.print_area = "A1:N34"
    wb.save(path)


def collection_bill(path):
    wb, ws = new_book({"A": 16, "B": 14, "C": 10, "D": 10, "E": 10, "F": 12, "G": 14, "H": 14})
    heading(ws, "H", "CUENTA DE COBRO")
    label(ws, "A7", "Fecha:", align=LEFT)
    field(ws, "B7", fmt=DATE, align=Alignment(horizontal="center"))
    label(ws, "G7", "No.")
    field(ws, "H7", align=Alignment(horizontal="center"), font=TOTAL)

    label(ws, "A9", "CLIENTE (nombre, documento y teléfono)", "A9:H9", align=LEFT)
    for row in (10, 11, 12):
        field(ws, f"A{row}", f"A{row}:H{row}")

    put(ws, "A14", "DEBE A:", LABEL)
    put(ws, "B14", WORKSHOP, VALUE)
    ws.merge_cells("B14:H14")
    put(ws, "A16", "LA SUMA DE:", LABEL)
    ws.row_dimensions[16].height = 30
    field(ws, "B16", "B16:H16", align=WRAP)
    label(ws, "F18", "VALOR $")
    field(ws, "G18", "G18:H18", fmt=AMOUNT, align=RIGHT, font=TOTAL)

    label(ws, "A20", "POR CONCEPTO DE:", "A20:H20", align=LEFT)
    ws.row_dimensions[21].height = 60
    field(ws, "A21", "A21:H21", align=WRAP)

    put(ws, "A24", "Favor consignar o pagar en efectivo en nuestro taller.", SMALL)
    ws.merge_cells("A24:H24")
    for row in ws["A28:C28"]:
        for cell in row:
            cell.border = Border(top=THIN)
    put(ws, "A29", "Firma", SMALL)
    put(ws, "A30", SIGNATURE, SMALL)
    ws.print_area = "A1:H30"
    wb.save(path)


def quotation(path):
    wb, ws = new_book({"A": 16, "B": 14, "C": 10, "D": 10, "E": 10, "F": 12, "G": 14, "H": 14})
    heading(ws, "H", "COTIZACIÓN")
    label(ws, "A7", "Fecha:", align=LEFT)
    field(ws, "B7", fmt=DATE, align=Alignment(horizontal="center"))
    label(ws, "G7", "Cotización No.")
    field(ws, "H7", align=Alignment(horizontal="center"), font=TOTAL)

    put(ws, "A9", "Cliente:", LABEL)
    field(ws, "A10", "A10:H10", font=TOTAL)
    put(ws, "A12", "Atendiendo su amable solicitud, nos permitimos presentar la siguiente cotización:",
        VALUE)
    ws.merge_cells("A12:H12")

    label(ws, "A14", "DESCRIPCIÓN DEL TRABAJO", "A14:H14", align=LEFT)
    ws.row_dimensions[15].height = 90
    field(ws, "A15", "A15:H15", align=WRAP)

    label(ws, "E23", "VALOR TOTAL $", "E23:F23")
    field(ws, "G23", "G23:H23", fmt=AMOUNT, align=RIGHT, font=TOTAL)

    ws.row_dimensions[26].height = 30
    field(ws, "A26", "A26:H26", align=WRAP)
    ws["A26"].font = Font(name="Calibri", size=10, italic=True)

    put(ws, "A28", "CONDICIONES", LABEL)
    put(ws, "A29", "Forma de pago: 50% de anticipo y el saldo contra entrega.", VALUE)
    ws.merge_cells("A29:H29")
    label(ws, "A30", "Tiempo de fabricación:", "A30:D30", align=LEFT)
    field(ws, "E30", align=Alignment(horizontal="center"))
    put(ws, "F30", "días hábiles", VALUE)
    put(ws, "A31", "Validez de la oferta: 30 días.", VALUE)
    ws.merge_cells("A31:H31")
    for row in ws["A35:C35"]:
        for cell in row:
            cell.border = Border(top=THIN)
    put(ws, "A36", "Atentamente,", SMALL)
    put(ws, "A37", SIGNATURE, SMALL)
    ws.print_area = "A1:H37"
    wb.save(path)


# The cost report: one sheet per table. The program writes the period (B2),
# the client (B3), the headings (row 5) and the rows from row 6; new cells
# take their column's style.
COST_SHEETS = (
    ("Obras", "COSTOS REALES POR OBRA",
     (("Factura", 10, "0"), ("Fecha", 12, DATE), ("Cliente", 34, None), ("Materiales facturados", 16, AMOUNT),
      ("Materiales comprados", 16, AMOUNT), ("Diferencia", 14, AMOUNT), ("Diferencia %", 12, "0.0%"))),
    ("Materiales", "COSTOS REALES POR MATERIAL",
     (("Insumo", 30, None), ("Medida", 24, None), ("Líneas", 8, "#,##0"), ("Materiales facturados", 16, AMOUNT),
      ("Materiales comprados", 16, AMOUNT), ("Diferencia", 14, AMOUNT), ("Diferencia %", 12, "0.0%"),
      ("Diferencia por precios", 16, AMOUNT), ("Diferencia por lo demás", 16, AMOUNT))),
    ("Proveedores", "COSTOS REALES POR PROVEEDOR",
     (("Proveedor", 36, None), ("Líneas", 8, "#,##0"), ("Materiales facturados", 16, AMOUNT),
      ("Materiales comprados", 16, AMOUNT), ("Diferencia", 14, AMOUNT), ("Diferencia %", 12, "0.0%"))),
    ("Láminas", "LÁMINAS DEL DESPIECE Y LÁMINAS COMPRADAS",
     (("Tablero", 40, None), ("Obras", 8, "#,##0"), ("Láminas del despiece", 14, "#,##0"),
      ("Láminas compradas", 14, "#,##0.00"), ("Diferencia", 12, "#,##0.00"),
      ("Desperdicio del despiece %", 14, "0.0%"), ("Desperdicio real %", 14, "0.0%"))),
)


def cost_report(path):
    wb = Workbook()
    wb.remove(wb.active)
    wb.properties.creator = WORKSHOP
    wb.properties.created = STAMP
    wb.properties.modified = STAMP
    for name, title, columns in COST_SHEETS:
        ws = wb.create_sheet(name)
        ws.sheet_view.showGridLines = False
        ws.page_setup.orientation = "landscape"
        ws.page_setup.fitToWidth = 1
        ws.page_setup.fitToHeight = 0
        ws.sheet_properties.pageSetUpPr.fitToPage = True
        put(ws, "A1", title, DOC_TITLE)
        put(ws, "A2", "Periodo", LABEL, fill=LABEL_FILL)
        put(ws, "A3", "Cliente", LABEL, fill=LABEL_FILL)
        for ref in ("B2", "B3"):
            put(ws, ref, None, VALUE)
        for index, (heading_text, width, fmt) in enumerate(columns, start=1):
            letter = chr(ord("A") + index - 1)
            column = ws.column_dimensions[letter]
            column.width = width
            if fmt:
                column.number_format = fmt
            put(ws, f"{letter}5", heading_text, HEAD, CENTER, fill=HEAD_FILL, border=BOX)
        ws.freeze_panes = "A6"
    wb.save(path)


STATEMENT_COLUMNS = (("Fecha", 12, DATE), ("Documento", 16, None), ("Detalle", 44, None),
                     ("Cargo", 15, AMOUNT), ("Abono", 15, AMOUNT), ("Saldo", 15, AMOUNT))


def statement(path):
    """A client's statement: client, period and the balance owed before it
    in B2:B4; the lines from row 7 under the heads of row 6."""
    wb = Workbook()
    ws = wb.active
    ws.title = "Estado de cuenta"
    wb.properties.creator = WORKSHOP
    wb.properties.created = STAMP
    wb.properties.modified = STAMP
    ws.sheet_view.showGridLines = False
    ws.page_setup.paperSize = ws.PAPERSIZE_LETTER
    ws.page_setup.orientation = "portrait"
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    put(ws, "A1", "ESTADO DE CUENTA - " + WORKSHOP, DOC_TITLE)
    put(ws, "A2", "Cliente", LABEL, fill=LABEL_FILL)
    put(ws, "A3", "Periodo", LABEL, fill=LABEL_FILL)
    put(ws, "A4", "Saldo anterior", LABEL, fill=LABEL_FILL)
    for ref in ("B2", "B3"):
        put(ws, ref, None, VALUE)
    put(ws, "B4", None, VALUE)
    ws["B4"].number_format = AMOUNT
    for index, (heading_text, width, fmt) in enumerate(STATEMENT_COLUMNS, start=1):
        letter = chr(ord("A") + index - 1)
        column = ws.column_dimensions[letter]
        column.width = width
        if fmt:
            column.number_format = fmt
        put(ws, f"{letter}6", heading_text, HEAD, CENTER, fill=HEAD_FILL, border=BOX)
    ws.freeze_panes = "A7"
    wb.save(path)


def fix_stamps(path):
    """Rewrites the package with fixed entry times, so that an unchanged
    design gives the same bytes."""
    with zipfile.ZipFile(path) as src:
        entries = [(item.filename, src.read(item.filename)) for item in src.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as dst:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=STAMP.timetuple()[:6])
            info.compress_type = zipfile.ZIP_DEFLATED
            dst.writestr(info, data)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "templates")
    os.makedirs(folder, exist_ok=True)
    for build, name in ((invoice, "Factura.xlsx"), (collection_bill, "C_Cobro.xlsx"),
                        (quotation, "Cotizacion.xlsx"), (cost_report, "Costos_Reales.xlsx"),
                        (statement, "Estado_Cuenta.xlsx")):
        path = os.path.join(folder, name)
        build(path)
        fix_stamps(path)


if __name__ == "__main__":
    main()
