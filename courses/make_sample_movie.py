#!/usr/bin/env python3
"""Writes small Flash movies (SWF, version 8, uncompressed) with no tool but this script.

    python3 courses/make_sample_movie.py sample  courses/sample/media/film.swf
    python3 courses/make_sample_movie.py command OUT.swf   # the tests' movie

sample: 48 frames at 12 fps, 320 x 200: a sun crosses the sky over a river, a bar at the
bottom counts the frames, and the orange button sends the command
'label*label_movie*Фильм прислал команду' to the course (fscommand "label" with the
arguments "label_movie*Фильм прислал команду").

command: 20 frames at 24 fps, 200 x 100, one rectangle moving; frame 3 calls
fscommand("html_load", "html1*page.htm") once, and the last frame calls
fscommand("at_end", "20").

The committed sample movie is this script's output, so no movie of unknown origin is
shipped.
"""

import struct
import sys

TWIPS = 20


class Bits:
    """Big-endian bit writer for the packed records of the format."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, width):
        for i in range(width - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                self.acc = 0
                self.n = 0

    def sput(self, value, width):
        self.put(value & ((1 << width) - 1), width)

    def flush(self):
        if self.n:
            self.out.append(self.acc << (8 - self.n))
            self.acc = 0
            self.n = 0
        return bytes(self.out)


def sbits(*values):
    """Bits needed for signed values."""
    need = 1
    for v in values:
        n = 1
        while not (-(1 << (n - 1)) <= v < (1 << (n - 1))):
            n += 1
        need = max(need, n)
    return need


def rect(xmin, xmax, ymin, ymax):
    b = Bits()
    n = sbits(xmin, xmax, ymin, ymax)
    b.put(n, 5)
    for v in (xmin, xmax, ymin, ymax):
        b.sput(v, n)
    return b.flush()


def matrix(tx, ty):
    b = Bits()
    b.put(0, 1)  # no scale
    b.put(0, 1)  # no rotate
    n = sbits(tx, ty)
    b.put(n, 5)
    b.sput(tx, n)
    b.sput(ty, n)
    return b.flush()


def tag(code, body=b""):
    if len(body) < 0x3F and code not in (6, 21, 35, 36):
        return struct.pack("<H", (code << 6) | len(body)) + body
    return struct.pack("<HI", (code << 6) | 0x3F, len(body)) + body


def rgb(c):
    return bytes(((c >> 16) & 255, (c >> 8) & 255, c & 255))


def shape_polygon(points, fill):
    """Shape records of one filled polygon (points in twips, closed)."""
    b = Bits()
    b.put(1, 4)  # NumFillBits
    b.put(0, 4)  # NumLineBits
    x0, y0 = points[0]
    # style change: move to, fill style 0 (FillStyle0 = 1)
    b.put(0, 1)
    b.put(0, 1)  # new styles
    b.put(0, 1)  # line style
    b.put(0, 1)  # fill style 1
    b.put(1, 1)  # fill style 0
    b.put(1, 1)  # move to
    n = sbits(x0, y0)
    b.put(n, 5)
    b.sput(x0, n)
    b.sput(y0, n)
    b.put(1, 1)  # FillStyle0 index
    px, py = x0, y0
    for x, y in points[1:] + [points[0]]:
        dx, dy = x - px, y - py
        b.put(1, 1)  # edge
        b.put(1, 1)  # straight
        n = max(sbits(dx, dy), 2)
        b.put(n - 2, 4)
        b.put(1, 1)  # general line
        b.sput(dx, n)
        b.sput(dy, n)
        px, py = x, y
    b.put(0, 6)  # end of shape
    return bytes((1, 0x00)) + rgb(fill) + b"\x00" + b.flush()


def define_shape(sid, points, fill):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    body = struct.pack("<H", sid) + rect(min(xs), max(xs), min(ys), max(ys))
    return tag(2, body + shape_polygon(points, fill))


def box(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def disc(cx, cy, r, steps=16):
    import math

    return [
        (int(cx + r * math.cos(2 * math.pi * i / steps)), int(cy + r * math.sin(2 * math.pi * i / steps)))
        for i in range(steps)
    ]


def place(depth, char, tx, ty):
    return tag(26, bytes((0x06,)) + struct.pack("<HH", depth, char) + matrix(tx, ty))


def move(depth, tx, ty):
    return tag(26, bytes((0x05,)) + struct.pack("<H", depth) + matrix(tx, ty))


def cstr(s):
    return s.encode("utf-8") + b"\x00"


def fscommand(command, args):
    """The compiled form of fscommand with constant arguments: GetURL "FSCommand:..."."""
    body = cstr("FSCommand:" + command) + cstr(args)
    return bytes((0x83,)) + struct.pack("<H", len(body)) + body


def do_action(*actions):
    return tag(12, b"".join(actions) + b"\x00")


def button(bid, shape, actions):
    """DefineButton2: one shape for every state; the actions run on release."""
    record = bytes((0x0F,)) + struct.pack("<HH", shape, 1) + matrix(0, 0) + b"\x00"  # cxform
    records = record + b"\x00"
    cond = struct.pack("<HH", 0, 0x0008) + actions + b"\x00"  # last condition, OverDownToOverUp
    body = struct.pack("<HBH", bid, 0, 2 + len(records)) + records + cond
    return tag(34, body)


def movie(width, height, rate, frames, background, version=8):
    body = rect(0, width * TWIPS, 0, height * TWIPS)
    body += struct.pack("<HH", rate << 8, len(frames))
    tags = tag(69, struct.pack("<I", 0))  # FileAttributes: AVM1, no network
    tags += tag(9, rgb(background))
    for f in frames:
        tags += f + tag(1)
    tags += tag(0)
    data = body + tags
    return b"FWS" + bytes((version,)) + struct.pack("<I", 8 + len(data)) + data


def sample():
    w, h = 320, 200
    frames = []
    first = b"".join(
        (
            define_shape(1, box(0, 0, w * TWIPS, 130 * TWIPS), 0x9CCFEF),  # sky
            define_shape(2, box(0, 130 * TWIPS, w * TWIPS, 70 * TWIPS), 0x2F7FBF),  # river
            define_shape(3, disc(0, 0, 18 * TWIPS), 0xFFD23F),  # sun
            define_shape(4, box(0, 0, 6 * TWIPS, 8 * TWIPS), 0xFFFFFF),  # frame bar step
            define_shape(5, box(0, 0, 92 * TWIPS, 26 * TWIPS), 0xF08A24),  # button face
            define_shape(6, box(10 * TWIPS, 9 * TWIPS, 72 * TWIPS, 8 * TWIPS), 0xFFFFFF),
            button(7, 5, fscommand("label", "label_movie*Фильм прислал команду")),
            place(1, 1, 0, 0),
            place(2, 2, 0, 0),
            place(3, 3, 20 * TWIPS, 110 * TWIPS),
            place(100, 7, 216 * TWIPS, 8 * TWIPS),
            place(101, 6, 216 * TWIPS, 8 * TWIPS),
        )
    )
    for i in range(48):
        t = i / 47
        sun = move(3, int((20 + 280 * t) * TWIPS), int((110 - 320 * t * (1 - t)) * TWIPS))
        bar = place(4 + i, 4, int((8 + i * 6.4) * TWIPS), 186 * TWIPS)
        frames.append((first if i == 0 else b"") + sun + bar)
    # The last frame clears the bar, so the movie starts over empty.
    frames[-1] += b"".join(tag(28, struct.pack("<H", 4 + i)) for i in range(48))
    return movie(w, h, 12, frames, 0x9CCFEF)


def command():
    w, h = 200, 100
    frames = []
    for i in range(20):
        f = b""
        if i == 0:
            f += define_shape(1, box(0, 0, 20 * TWIPS, 20 * TWIPS), 0xC03030)
            f += place(1, 1, 0, 40 * TWIPS)
        else:
            f += move(1, i * 9 * TWIPS, 40 * TWIPS)
        if i == 2:
            f += do_action(fscommand("html_load", "html1*page.htm"))
        if i == 19:
            f += do_action(fscommand("at_end", "20"))
        frames.append(f)
    return movie(w, h, 24, frames, 0xFFFFFF)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("sample", "command"):
        sys.exit(__doc__)
    data = sample() if sys.argv[1] == "sample" else command()
    with open(sys.argv[2], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
