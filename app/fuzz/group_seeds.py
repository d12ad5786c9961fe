#!/usr/bin/env python3
"""Writes the seed corpora of the group fuzz targets, built byte by byte from the file and
wire layouts (not by the program): station files into corpus/stationfiles, receiver lines
into corpus/replyframes. Findings added to a corpus later are kept; seeds are written over.

usage: group_seeds.py [FUZZ_FOLDER]   (default: the folder of this script)"""
import os
import struct
import sys


def text(s):
    units = s.encode("utf-16-le")
    return struct.pack("<i", len(units) // 2) + units + b"\0\0"


def question(kind, extra=b"", low=0.0, high=100.0, bench=None):
    return (text("What is it?") + struct.pack("<ddi", low, high, kind) +
            struct.pack("<B", bench is not None) + struct.pack("<d", -1.0 if bench is None else bench) +
            extra)


def frame(command, payload):
    n = len(payload) + 3
    return bytes([2, n >> 8, n & 255, command]) + payload + b"\x12\x34"


def records(*pairs):
    return b"".join(bytes([4, k]) + t for k, t in pairs)


STATION_FILES = {
    "seed-response": text("13") + text("fine"),
    "seed-response-empty": text("") + text(""),
    "seed-message": text("NEW QUESTION"),
    "seed-q": text("Q?"),
    "seed-question-weight": question(3),
    "seed-question-pairwise": question(8, text("Price") + text("Quality"), 1, 9, 4.0),
    "seed-question-labels": question(10, text("Labels") + struct.pack("<i", 3) + text("Low") +
                                     text("Medium") + text("High"), 1, 3),
    "seed-question-nolabels": question(10, text("NoLabels")),
    "seed-question-tradeoff": question(3001, text("A: 5\nB: ?")),
    "seed-count-negative": struct.pack("<i", -1) + b"\0\0",
    "seed-count-too-large": struct.pack("<i", 32769) + b"a\0\0\0",
    "seed-no-terminator": struct.pack("<i", 1) + b"7\x008\x00",
    "seed-label-count-huge": question(10, text("Labels") + struct.pack("<i", 0x7FFFFFFF)),
    "seed-empty": b"",
}

SILENT, FAILING = b"\x00", b"\x01"
REPLY_LINES = {
    "seed-reply": SILENT + frame(4, records((3, b"5\r"), (7, b"12"))),
    "seed-reply-failing": FAILING + frame(4, records((3, b"13\r"))),
    "seed-other-frames": SILENT + b"\xff\x00" + frame(9, b"xy") + frame(4, records((1, b"7\r"))),
    "seed-two-replies": SILENT + frame(4, records((2, b"1"))) + frame(4, records((2, b"1\r"))),
    "seed-short-length": SILENT + b"\x02\x00\x02\x04\x00",
    "seed-long-length": SILENT + b"\x02\x7f\xff\x04\x04\x03",
    "seed-cut-body": FAILING + b"\x02\x00\x10\x04\x04\x03\x35",
    "seed-bad-record": SILENT + frame(4, b"\x05\x04\x03\x31"),
    "seed-lone-start": SILENT + frame(4, b"\x04\x02x\x04"),
    "seed-keypad-255": SILENT + frame(4, records((255, b"9\r"), (0, b"1\r"), (51, b"3"))),
    "seed-long-text": SILENT + frame(4, records((7, b"1" * 300 + b"\r"))),
    "seed-empty-frame": SILENT + b"\x02\x00\x03\x04\x00\x00",
}


def write(folder, seeds):
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        print(os.path.join(folder, name))


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write(os.path.join(top, "corpus", "stationfiles"), STATION_FILES)
    write(os.path.join(top, "corpus", "replyframes"), REPLY_LINES)


main()
