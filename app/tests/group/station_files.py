#!/usr/bin/env python3
"""Decodes a shared-folder station file as a station program would, with struct and nothing of
ours: a text is an int32 length n, then n + 1 UTF-16LE units, the last one 0; ints and doubles
are little-endian, a bool one byte. Prints one line per field ("name<TAB>value", doubles by
repr, texts with \\n escaped), then "end" when the file held exactly the fields.

usage: station_files.py question|message|response FILE"""
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, fmt):
        values = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += struct.calcsize(fmt)
        return values[0]

    def text(self):
        n = self.take("<i")
        if n < 0 or n > 32768:
            raise ValueError("length out of range")
        units = struct.unpack_from("<%dH" % (n + 1), self.data, self.pos)
        self.pos += 2 * (n + 1)
        if units[-1] != 0 or 0 in units[:-1]:
            raise ValueError("text not ended by its 0 unit")
        raw = struct.pack("<%dH" % n, *units[:-1])
        return raw.decode("utf-16-le")


def show(name, value):
    if isinstance(value, float):
        value = repr(value)
    elif isinstance(value, str):
        value = value.replace("\\", "\\\\").replace("\n", "\\n")
    print("%s\t%s" % (name, value))


def question(r):
    show("text", r.text())
    show("low", r.take("<d"))
    show("high", r.take("<d"))
    kind = r.take("<i")
    show("kind", kind)
    show("hasbench", r.take("<B"))
    show("bench", r.take("<d"))
    if kind == 8:
        show("name1", r.text())
        show("name2", r.text())
    if kind == 10:
        marker = r.text()
        show("labels", marker)
        if marker == "Labels":
            for _ in range(r.take("<i")):
                show("label", r.text())
    if 3001 <= kind <= 3004:
        show("tradeoff", r.text())


def main():
    kind, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        r = Reader(f.read())
    if kind == "question":
        question(r)
    elif kind == "message":
        show("message", r.text())
    else:
        show("response", r.text())
        show("comment", r.text())
    if r.pos == len(r.data):
        print("end")


main()
