#!/usr/bin/env python3
"""Outside checks for the built-in tests, using Python's standard modules.

  check.py jsontree        JSON of the generic tree form on stdin; prints one line per
                           element in document order: depth, name, value, arr, then the
                           attributes as name=value (texts as UTF-8 hex; "-" for empty)
  check.py json            JSON on stdin; prints it again compactly (ASCII escapes)
  check.py url             hex-encoded URL-encoded texts, one per line; prints each
                           decoded by urllib.parse.unquote_plus, hex-encoded
  check.py csv DELIM QUOTE CSV text on stdin; prints one line per record, its fields
                           hex-encoded and separated by blanks
Exit status 1 when the input does not parse."""
import csv
import io
import json
import sys
import urllib.parse


def hx(s):
    return s.encode("utf-8").hex() or "-"


def walk(node, depth, out):
    atts = " ".join(hx(a["n"]) + "=" + hx(a["v"]) for a in node.get("a", []))
    out.append(" ".join([str(depth), hx(node["n"]), hx(node.get("v", "")),
                         node.get("arr", "0"), atts]).rstrip())
    for kid in node.get("c", []):
        walk(kid, depth + 1, out)


def main():
    mode = sys.argv[1]
    data = sys.stdin.buffer.read().decode("utf-8")
    try:
        if mode == "jsontree":
            out = []
            walk(json.loads(data), 0, out)
            print("\n".join(out))
        elif mode == "json":
            print(json.dumps(json.loads(data), separators=(",", ":")))
        elif mode == "url":
            for line in data.splitlines():
                print(hx(urllib.parse.unquote_plus(bytes.fromhex(line).decode("utf-8"))))
        elif mode == "csv":
            rows = csv.reader(io.StringIO(data, newline=""), delimiter=sys.argv[2],
                              quotechar=sys.argv[3], strict=True)
            for row in rows:
                print(" ".join(hx(c) for c in row))
    except (ValueError, csv.Error) as e:
        print(e, file=sys.stderr)
        sys.exit(1)


main()
