#!/usr/bin/env python3
"""Reads a form-210 file as the tax authority's tools do, sharing nothing with the writer: the
bytes as Windows-1250 text, records ended by LF + CR LF, fields separated by "," with "#" as the
quote character. Prints the records as JSON; fails when a record has not 184 fields."""
import csv
import json
import sys

data = open(sys.argv[1], "rb").read()
text = data.decode("cp1250")
parts = text.split("\n\r\n")
if parts[-1] != "":
    sys.exit("the last record is not ended by 0A 0D 0A")
records = []
for rec in parts[:-1]:
    if "\n" in rec or "\r" in rec:
        sys.exit("a record holds a line break")
    fields = next(csv.reader([rec], delimiter=",", quotechar="#"))
    if len(fields) != 184:
        sys.exit("a record has %d fields" % len(fields))
    records.append(fields)
json.dump(records, sys.stdout, ensure_ascii=False)
