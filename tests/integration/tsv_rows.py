#!/usr/bin/python3
"""Reads a tab-separated table of kwixel-cli back with Python's csv module (tab dialect).

tsv_rows.py TSV: prints the header's cells joined by "|", then for each row its cell count and,
when the table is a concordance, "file|number|line|left[[hit]]right|text", where text is what the
corpus file holds at the row's offset, as long as the hit's first word. Texts are read as
Latin-1, so every byte stands for itself.
"""
import csv
import sys

with open(sys.argv[1], newline="", encoding="latin-1") as f:
    rows = list(csv.reader(f, dialect="excel-tab", quoting=csv.QUOTE_NONE))
header = rows[0]
print("|".join(header))
for row in rows[1:]:
    out = [str(len(row))]
    if header[:7] == ["file", "number", "offset", "line", "left", "hit", "right"] and len(row) == len(header):
        cell = dict(zip(header, row))
        word = cell["hit"].split(" ")[0]
        with open(cell["file"], "rb") as text:
            text.seek(int(cell["offset"]))
            at = text.read(len(word)).decode("latin-1")
        out += [cell["file"], cell["number"], cell["line"], cell["left"] + "[[" + cell["hit"] + "]]" + cell["right"], at]
    print("|".join(out))
