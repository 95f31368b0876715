#!/usr/bin/python3
"""A connection peer written against the wire format alone (struct and python-lzo).

Usage: lzo_peer.py listen STEP...      prints the port, accepts one client, runs the steps
       lzo_peer.py connect PORT STEP...
Steps:
  int:N        send a 32-bit little-endian int
  txt:TEXT     send a counted UTF-16LE text (TEXT is UTF-8 on the command line; "-" is empty)
  raw:HEX      send bytes
  frame:HEX    send HEX as one LZO1X-1 frame (compressed length, payload length, data)
  recv:N       read N bytes, print "raw HEX"
  frame?       read one frame, print "frame C U HEX" with HEX the decompressed payload
  eof?         read until the other side closes, print "eof N" with N the bytes that came
  db?          read a database client's frames until it closes and print what they hold:
                 "svc NAME", "login [[att, value], ...]", then per request
                 "req OP FRAME NAME [child values]" (FRAME counts the client's frames from 0),
                 for a request tree named "file" one "items [[name, value], ...]" line per
                 child (its name:value items), and last "frames N"
Mode "tokens" decodes the token stream of the seed "req" that tests/fuzz/make_xml_seeds.py
encodes and prints it as a "tree" line: a check of this decoder against that encoder.
Texts in the printed lines are JSON, so that any character reads back exactly.
"""
import json
import os
import socket
import struct
import sys

import lzo

MAX_DEPTH = 200


def recv_exact(s, n):
    out = b""
    while len(out) < n:
        chunk = s.recv(n - len(out))
        if not chunk:
            raise EOFError("peer closed after %d of %d bytes" % (len(out), n))
        out += chunk
    return out


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


# ---- Token stream ------------------------------------------------------------------------
# A tree travels as counted texts: its name, its value, then "att" name value for each
# attribute, "elm" and the child's tree for each child, and "end".


class Reader:
    """Items read from a byte stream that was gathered from one or more frames."""

    def __init__(self, data, starts=None):
        self.data = data
        self.pos = 0
        self.starts = starts or [0]  # where each frame's payload begins

    def left(self):
        return len(self.data) - self.pos

    def frame(self):
        return sum(1 for st in self.starts if st <= self.pos) - 1

    def int(self):
        if self.left() < 4:
            raise EOFError("int past the end")
        (v,) = struct.unpack_from("<i", self.data, self.pos)
        self.pos += 4
        return v

    def chars(self, n):
        if n < 0 or 2 * n > self.left():
            raise ValueError("bad count %d" % n)
        t = self.data[self.pos:self.pos + 2 * n].decode("utf-16-le", "surrogatepass")
        self.pos += 2 * n
        return t

    def txt(self):
        return self.chars(self.int())

    def bytes(self, n):
        if n < 0 or n > self.left():
            raise ValueError("bad byte count %d" % n)
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def tree(self, depth=0):
        if depth > MAX_DEPTH:
            raise ValueError("tree too deep")
        t = {"name": self.txt(), "value": self.txt(), "atts": [], "kids": []}
        while True:
            tok = self.txt()
            if tok == "att":
                name = self.txt()
                t["atts"].append([name, self.txt()])
            elif tok == "elm":
                t["kids"].append(self.tree(depth + 1))
            elif tok == "end":
                return t
            else:
                raise ValueError("bad token %r" % tok)


# ---- Request items -----------------------------------------------------------------------


def parse_items(text):
    """The name:value items of one argument text, as [[name, value or None], ...].

    Items end at ',' and at the end of the text; the first ':' of an item ends its name.
    A quote that is not the text's first character and has no backslash before it opens a
    stretch that runs to the next quote without a backslash before it (or to the end);
    ',' and ':' inside it count for nothing. A value enclosed in one pair of quotes loses
    them; backslashes stay. A later item of the same name replaces the earlier one's value.
    """
    items = []
    s = text + "\0"
    start, colon, i = 0, None, 0
    while i < len(s):
        c = s[i]
        if c == "'" and i > 0 and s[i - 1] != "\\":
            j = i + 1
            while s[j] != "\0" and not (s[j] == "'" and s[j - 1] != "\\"):
                j += 1
            i = j if s[j] == "\0" else j + 1
            continue
        if c == ":" and colon is None:
            colon = i
        elif c in ",\0":
            name = s[start:colon if colon is not None else i]
            if name:
                value = None
                if colon is not None:
                    value = s[colon + 1:i]
                    if len(value) >= 2 and value[0] == "'" and value[-1] == "'":
                        value = value[1:-1]
                for it in items:
                    if it[0] == name:
                        it[1] = value
                        break
                else:
                    items.append([name, value])
            start, colon = i + 1, None
        i += 1
    return items


def js(v):
    return json.dumps(v, ensure_ascii=True)


def read_frames(s):
    """Every frame the client sends until it closes: the payloads joined, and their starts."""
    data, starts = b"", []
    while True:
        head = b""
        while len(head) < 8:
            chunk = s.recv(8 - len(head))
            if not chunk:
                if head:
                    raise EOFError("frame header cut short")
                return data, starts
            head += chunk
        c, u = struct.unpack("<ii", head)
        if c <= 0 or u < 0:
            raise ValueError("bad frame header %d %d" % (c, u))
        plain = lzo.decompress(recv_exact(s, c), False, u)
        starts.append(len(data))
        data += plain


TREE_OPS = (6, 7, 9, 6666, 7777, 8888)


def read_db_client(s):
    data, starts = read_frames(s)
    r = Reader(data, starts)
    svc = r.txt()
    say("svc " + js(svc))
    if svc in ("Servicio80", "Servicio7"):
        say("login " + js(r.tree()["atts"]))
    elif svc == "Servicio8":
        say("login " + js([r.txt() for _ in range(4)]))
    else:
        raise ValueError("unknown service %r" % svc)
    while r.left():
        frame = r.frame()
        op = r.int()
        tree = None
        if op in TREE_OPS or op in (1, 2):
            tree = r.tree()
        elif op == 9999:
            if svc == "Servicio80":
                tree = r.tree()
        elif op == 8:
            r.txt()
            tree = r.tree()
        elif op == 3:
            d = r.int()
            r.txt()
            if d == 2:
                r.bytes(r.int())
            elif d == 4:
                r.txt()
        elif op in (4, 5):
            r.txt()
            r.int()
            n = r.int()
            if op == 4:
                r.chars(n)
            else:
                r.bytes(n)
        else:
            raise ValueError("unknown opcode %d" % op)
        name = tree["name"] if tree else ""
        kids = [k["value"] for k in tree["kids"]] if tree else []
        say("req %d %d %s %s" % (op, frame, js(name), js(kids)))
        if tree and name == "file":
            for k in kids:
                say("items " + js(parse_items(k)))
    say("frames %d" % len(starts))


def seed_tokens():
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, os.path.join(here, "..", "fuzz"))
    import make_xml_seeds

    t = Reader(make_xml_seeds.REQ).tree()
    say("tree " + js(t))


def run(s, steps):
    for step in steps:
        kind, _, arg = step.partition(":")
        if kind == "int":
            s.sendall(struct.pack("<i", int(arg)))
        elif kind == "txt":
            text = "" if arg == "-" else arg
            data = text.encode("utf-16-le")
            s.sendall(struct.pack("<i", len(data) // 2) + data)
        elif kind == "raw":
            s.sendall(bytes.fromhex(arg))
        elif kind == "frame":
            plain = bytes.fromhex(arg)
            packed = lzo.compress(plain, 1, False)
            s.sendall(struct.pack("<ii", len(packed), len(plain)) + packed)
        elif kind == "recv":
            say("raw " + recv_exact(s, int(arg)).hex())
        elif kind == "frame?":
            c, u = struct.unpack("<ii", recv_exact(s, 8))
            plain = lzo.decompress(recv_exact(s, c), False, u)
            say("frame %d %d %s" % (c, u, plain.hex()))
        elif kind == "db?":
            read_db_client(s)
        elif kind == "eof?":
            n = 0
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                n += len(chunk)
            say("eof %d" % n)
        else:
            raise ValueError("unknown step " + step)


def main():
    mode = sys.argv[1]
    if mode == "tokens":
        seed_tokens()
        return
    if mode == "listen":
        srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        srv.bind(("127.0.0.1", 0))
        srv.listen(1)
        srv.settimeout(20)
        say("port %d" % srv.getsockname()[1])
        s, _ = srv.accept()
        steps = sys.argv[2:]
    else:
        s = socket.create_connection(("127.0.0.1", int(sys.argv[2])), timeout=20)
        steps = sys.argv[3:]
    s.settimeout(20)
    try:
        run(s, steps)
    finally:
        s.close()
    say("done")


if __name__ == "__main__":
    main()
