#!/usr/bin/env python3
"""Reads a CSV file the way a spreadsheet user's script would, with Python's csv module, and prints
what it found as JSON: whether the file starts with a UTF-8 byte-order mark, and the rows."""
import csv
import json
import sys

with open(sys.argv[1], "rb") as raw:
    bom = raw.read(3) == b"\xef\xbb\xbf"
with open(sys.argv[1], newline="", encoding="utf-8-sig") as text:
    rows = list(csv.reader(text, delimiter=";"))
json.dump({"bom": bom, "rows": rows}, sys.stdout, ensure_ascii=False)
