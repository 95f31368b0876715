#!/usr/bin/env python3
"""Checks a navigation history file on its own: UTF-16LE without a byte-order mark, one CR
after each entry, at most 20 entries, and exactly the entries given, in order.

Usage: hist_check.py <file> [entry ...]   (exit 0 when the file is as expected)
"""
import sys


def main():
    path, want = sys.argv[1], sys.argv[2:]
    data = open(path, 'rb').read()
    if data[:2] in (b'\xff\xfe', b'\xfe\xff'):
        sys.exit('byte-order mark found')
    if len(data) % 2:
        sys.exit('odd number of bytes')
    text = data.decode('utf-16-le')
    if text and not text.endswith('\r'):
        sys.exit('the last entry has no CR after it')
    got = text.split('\r')[:-1] if text else []
    if len(got) > 20:
        sys.exit('%d entries, more than 20' % len(got))
    if got != want:
        sys.exit('entries %r, expected %r' % (got, want))


if __name__ == '__main__':
    main()
