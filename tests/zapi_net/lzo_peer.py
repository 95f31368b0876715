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
Every printed line is flushed at once.
"""
import socket
import struct
import sys

import lzo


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
