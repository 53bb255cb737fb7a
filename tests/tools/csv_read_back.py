"""Compares brickcalc-report's CSV with the cells LibreOffice Calc read from it.

    csv_read_back.py CSV FODS SEPARATOR

CSV is the tool's file, FODS the flat OpenDocument spreadsheet that
`soffice --convert-to fods` made of it. Every field written bare as a number
must be a number cell of that value (the decimal text compared exactly with
the cell's value, not through a float), every other field a text cell with
that text, row by row and column by column; nothing else may be in the sheet.
"""

import csv
import decimal
import re
import sys
import xml.etree.ElementTree as ET

NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def sheet_rows(path):
    table = ET.parse(path).getroot().find(".//table:table", NS)
    rows = []
    for row in table.iter(q("table", "table-row")):
        cells = []
        for cell in row:
            if cell.tag not in (q("table", "table-cell"), q("table", "covered-table-cell")):
                continue
            repeat = int(cell.get(q("table", "number-columns-repeated"), "1"))
            kind = cell.get(q("office", "value-type"))
            value = cell.get(q("office", "value"))
            text = "\n".join("".join(p.itertext()) for p in cell.findall("text:p", NS))
            cells.extend([(kind, value, text)] * min(repeat, 64))
        while cells and cells[-1][0] is None:
            cells.pop()
        repeat = int(row.get(q("table", "number-rows-repeated"), "1"))
        rows.extend([cells] * min(repeat, 64))
    while rows and not rows[-1]:
        rows.pop()
    return rows


def main():
    csv_path, fods_path, separator = sys.argv[1], sys.argv[2], sys.argv[3]
    point = "," if separator == ";" else "."
    number = re.compile(r"-?[0-9]+(%s[0-9]+)?(E-?[0-9]+)?" % re.escape(point))
    with open(csv_path, "rb") as f:
        data = f.read()
    if not data.startswith(b"\xef\xbb\xbf"):
        print("no byte-order mark")
        return 1
    if b"\n" in data.replace(b"\r\n", b""):
        print("a row that does not end in CR LF")
        return 1
    # Which fields were written bare: the csv module unquotes, so read the
    # raw rows too, through a dialect that keeps the quotes.
    text = data[3:].decode("utf-8")
    parsed = list(csv.reader(text.splitlines(), delimiter=separator, quotechar='"'))
    raw = list(csv.reader(text.splitlines(), delimiter=separator, quoting=csv.QUOTE_NONE))
    cells = sheet_rows(fods_path)
    faults = []
    numbers = 0
    for r, row in enumerate(parsed):
        got = cells[r] if r < len(cells) else []
        for c, field in enumerate(row):
            kind, value, shown = got[c] if c < len(got) else (None, None, "")
            bare = r < len(raw) and c < len(raw[r]) and raw[r][c] == field
            where = "row %d column %d (%r)" % (r + 1, c + 1, field)
            if bare and number.fullmatch(field):
                numbers += 1
                want = decimal.Decimal(field.replace(point, "."))
                if kind != "float":
                    faults.append("%s: read as %s %r, not as a number" % (where, kind, shown))
                elif decimal.Decimal(value) != want:
                    faults.append("%s: read as the number %s" % (where, value))
            elif field == "":
                if kind is not None:
                    faults.append("%s: an empty field read as %s %r" % (where, kind, shown))
            elif kind != "string" or shown != field:
                faults.append("%s: read as %s %r, not as that text" % (where, kind, shown))
        if len(got) > len(row):
            faults.append("row %d: %d cells for %d fields" % (r + 1, len(got), len(row)))
    if len(cells) > len(parsed):
        faults.append("%d rows in the sheet for %d in the file" % (len(cells), len(parsed)))
    for f in faults:
        print(f)
    print("%d rows, %d numbers, %d faults" % (len(parsed), numbers, len(faults)))
    return 1 if faults or numbers == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
