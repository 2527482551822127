#!/usr/bin/env python3
"""Draws the program's artwork and writes it as 16-colour BMP and ICO files.

Run from anywhere: python3 resources/draw_artwork.py
The files land beside this script. Only the standard library is used, and the
output is the same on every run (no clock, no unseeded randomness), so a
re-run that changes nothing leaves git clean.
"""

import math
import os
import struct

# The classic 16-colour palette, in its usual order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, DKRED, DKGREEN, OLIVE, NAVY, PURPLE, TEAL, LTGREY = range(8)
DKGREY, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(8, 16)

# A small 5 x 7 pixel font of our own: only the characters the pictures use.
FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'G': ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    'I': ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    'W': ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    '.': ["00", "00", "00", "00", "00", "11", "11"],
    ' ': ["000", "000", "000", "000", "000", "000", "000"],
}


class Canvas:
    def __init__(self, width, height, fill=BLACK):
        self.width = width
        self.height = height
        self.px = [[fill] * width for _ in range(height)]

    def set(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x0, y0, x1, y1, c):
        """Fills x0..x1, y0..y1 inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def ring(self, cx, cy, r_in, r_out, c):
        for y in range(int(cy - r_out) - 1, int(cy + r_out) + 2):
            for x in range(int(cx - r_out) - 1, int(cx + r_out) + 2):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if r_in * r_in <= d <= r_out * r_out:
                    self.set(x, y, c)

    def triangle(self, a, b, p, c):
        """Fills the triangle a, b, p (pixel centres inside or on an edge)."""
        xs = [a[0], b[0], p[0]]
        ys = [a[1], b[1], p[1]]

        def side(u, v, x, y):
            return (v[0] - u[0]) * (y - u[1]) - (v[1] - u[1]) * (x - u[0])

        for y in range(int(min(ys)) - 1, int(max(ys)) + 2):
            for x in range(int(min(xs)) - 1, int(max(xs)) + 2):
                s1, s2, s3 = side(a, b, x, y), side(b, p, x, y), side(p, a, x, y)
                if (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0):
                    self.set(x, y, c)

    def text(self, x, y, s, c, scale=1, gap=1):
        """Draws s with its top-left corner at (x, y); returns the width used."""
        start = x
        for ch in s:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == '1':
                        self.rect(x + gx * scale, y + gy * scale,
                                  x + gx * scale + scale - 1, y + gy * scale + scale - 1, c)
            x += (len(glyph[0]) + gap) * scale
        return x - start - gap * scale


def text_width(s, scale=1, gap=1):
    return sum((len(FONT[ch][0]) + gap) * scale for ch in s) - gap * scale


def palette_bytes():
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)


def pack_4bit_rows(canvas):
    """Bottom-up rows of 4-bit indices, each padded to 4 bytes."""
    stride = ((canvas.width * 4 + 31) // 32) * 4
    out = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray(stride)
        for x in range(canvas.width):
            c = canvas.get(x, y)
            if x % 2 == 0:
                row[x // 2] |= c << 4
            else:
                row[x // 2] |= c
        out += row
    return bytes(out)


def bmp_bytes(canvas):
    bits = pack_4bit_rows(canvas)
    pal = palette_bytes()
    offset = 14 + 40 + len(pal)
    header = struct.pack('<2sIHHI', b'BM', offset + len(bits), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, canvas.width, canvas.height, 1, 4, 0, len(bits),
                       2835, 2835, 16, 16)
    return header + info + pal + bits


def ico_bytes(canvas, transparent):
    """One 32 x 32 image: 4-bit colour plus the 1-bit AND mask (1 = see-through)."""
    w, h = canvas.width, canvas.height
    xor = pack_4bit_rows(canvas)
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(w):
            if transparent[y][x]:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    pal = palette_bytes()
    info = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = info + pal + xor + bytes(mask)
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', w, h, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


# ---------------------------------------------------------------- the pictures

def steel():
    """An 8 x 8 tile of brushed steel: grey with horizontal streaks, seamless."""
    rows = [
        "77777FF7",
        "88777777",
        "77777777",
        "7FFF7777",
        "77777777",
        "77777888",
        "F7777777",
        "77788777",
    ]
    c = Canvas(8, 8)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            c.set(x, y, int(ch, 16))
    return c


def ships_wheel(c, cx, cy, colour, hub):
    """A ship's wheel: a rim, eight spokes running out into handles, a hub."""
    c.ring(cx, cy, 5.6, 7.1, colour)
    for k in range(8):
        a = k * math.pi / 4
        dx, dy = round(math.cos(a)), round(math.sin(a))
        # Spokes from the hub to the rim, then the handle beyond it with a
        # knob across its end; a diagonal step is longer, so it takes fewer.
        if dx == 0 or dy == 0:
            steps, end = [2, 3, 4, 5, 8, 9, 10], 10
        else:
            steps, end = [2, 3, 6, 7], 7
        for r in steps:
            c.set(cx + dx * r, cy + dy * r, colour)
        if dx == 0 or dy == 0:
            c.set(cx + dx * end + dy, cy + dy * end + dx, colour)
            c.set(cx + dx * end - dy, cy + dy * end - dx, colour)
        else:
            c.set(cx + dx * (end - 1), cy + dy * end, colour)
            c.set(cx + dx * end, cy + dy * (end - 1), colour)
    c.rect(cx - 1, cy - 1, cx + 1, cy + 1, colour)
    c.set(cx, cy, hub)


def plate(pressed):
    """The 64 x 40 button plate: outline, bevels, blue face, label and wheel."""
    c = Canvas(64, 40, BLUE)
    w, h = 64, 40
    if pressed:
        # Pressed in: thin light line top and left, thin dark line bottom and right.
        c.rect(1, 1, w - 2, 1, LTGREY)
        c.rect(1, 1, 1, h - 2, LTGREY)
        c.rect(1, h - 2, w - 2, h - 2, NAVY)
        c.rect(w - 2, 1, w - 2, h - 2, NAVY)
        shift = 1
    else:
        # Raised: two pixels of light at the top and left, two of shade below
        # and right, mitred where they meet.
        for i in (1, 2):
            c.rect(i, i, w - 1 - i, i, WHITE)
            c.rect(i, i, i, h - 1 - i, WHITE)
            c.rect(i, h - 1 - i, w - 1 - i, h - 1 - i, NAVY)
            c.rect(w - 1 - i, i, w - 1 - i, h - 1 - i, NAVY)
        shift = 0
    # Outline last so that it is always whole.
    c.rect(0, 0, w - 1, 0, BLACK)
    c.rect(0, h - 1, w - 1, h - 1, BLACK)
    c.rect(0, 0, 0, h - 1, BLACK)
    c.rect(w - 1, 0, w - 1, h - 1, BLACK)

    ships_wheel(c, 15 + shift, 19 + shift, LTGREY, DKGREY)
    label = "ABOUT"
    c.text(29 + shift, 15 + shift, label, WHITE, 1, 1)
    # A short rule under the label, as on an engraved plate.
    c.rect(29 + shift, 24 + shift, 29 + shift + text_width(label) - 1, 24 + shift, WHITE)
    return c


class Lcg:
    """A tiny deterministic generator so that the waves come out the same each run."""

    def __init__(self, seed):
        self.state = seed

    def next(self, n):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % n


def compass_rose(c, cx, cy, r):
    # Degree ring: a white band with ticks every 10 degrees, longer every 30.
    c.disc(cx, cy, r + 10, NAVY)
    c.ring(cx, cy, r + 1, r + 9, WHITE)
    c.ring(cx, cy, r + 9, r + 10, BLACK)
    c.ring(cx, cy, r, r + 1, BLACK)
    for deg in range(0, 360, 10):
        a = math.radians(deg - 90)
        inner = r + (1 if deg % 30 == 0 else 5)
        x0 = cx + inner * math.cos(a)
        y0 = cy + inner * math.sin(a)
        x1 = cx + (r + 9) * math.cos(a)
        y1 = cy + (r + 9) * math.sin(a)
        c.line(round(x0), round(y0), round(x1), round(y1), BLACK)
    c.disc(cx, cy, r - 1, TEAL)
    c.ring(cx, cy, r * 0.45, r * 0.45 + 1, CYAN)

    def point(angle_deg, length, width, light, dark):
        a = math.radians(angle_deg - 90)
        tip = (cx + length * math.cos(a), cy + length * math.sin(a))
        left = (cx + width * math.cos(a - math.pi / 2), cy + width * math.sin(a - math.pi / 2))
        right = (cx + width * math.cos(a + math.pi / 2), cy + width * math.sin(a + math.pi / 2))
        c.triangle((cx, cy), tip, left, light)
        c.triangle((cx, cy), tip, right, dark)

    for deg in (45, 135, 225, 315):
        point(deg, r * 0.62, r * 0.14, LTGREY, DKGREY)
    for deg in (90, 180, 270):
        point(deg, r - 2, r * 0.17, WHITE, DKGREY)
    point(0, r - 2, r * 0.17, RED, DKRED)
    c.disc(cx, cy, 3, YELLOW)
    c.set(cx, cy, BLACK)
    # The cardinal letters sit in the degree ring's shadow, outside the card.
    for letter, deg in (('N', 0), ('E', 90), ('S', 180), ('W', 270)):
        a = math.radians(deg - 90)
        lx = round(cx + (r + 20) * math.cos(a)) - 2
        ly = round(cy + (r + 20) * math.sin(a)) - 3
        c.rect(lx - 2, ly - 2, lx + 6, ly + 8, WHITE)
        c.text(lx, ly, letter, BLACK)


def plaque(c, x0, y0, x1, y1):
    """A light grey bevelled plaque behind the texts and the button."""
    c.rect(x0, y0, x1, y1, LTGREY)
    c.rect(x0, y0, x1, y0, WHITE)
    c.rect(x0, y0, x0, y1, WHITE)
    c.rect(x0, y1, x1, y1, DKGREY)
    c.rect(x1, y0, x1, y1, DKGREY)
    c.rect(x0 - 1, y0 - 1, x1 + 1, y0 - 1, BLACK)
    c.rect(x0 - 1, y1 + 1, x1 + 1, y1 + 1, BLACK)
    c.rect(x0 - 1, y0 - 1, x0 - 1, y1 + 1, BLACK)
    c.rect(x1 + 1, y0 - 1, x1 + 1, y1 + 1, BLACK)


def about():
    """The About picture: a sea chart with a compass rose and the program's name.

    The window puts its two text lines in the band x 50..199, y 85..124 (framed
    one pixel outside) and its Ok button at (260, 85), 64 x 40; both sit on
    plaques left clear for them.
    """
    w, h = 384, 302
    c = Canvas(w, h, NAVY)
    rnd = Lcg(1993)

    # Sea: wave marks scattered over the dark blue.
    for _ in range(420):
        x, y = rnd.next(w), rnd.next(h)
        c.line(x, y, x + 2, y, BLUE)
        c.set(x + 1, y - 1, BLUE)

    # Chart grid: meridians and parallels every 48 pixels.
    for x in range(24, w, 48):
        for y in range(0, h, 2):
            c.set(x, y, TEAL)
    for y in range(14, h, 48):
        for x in range(0, w, 2):
            c.set(x, y, TEAL)

    # Land along the right edge: an irregular coast with a darker shore.
    coast = []
    edge = 330
    for y in range(140, h):
        edge += rnd.next(5) - 2
        edge = max(322, min(352, edge))
        coast.append((y, edge))
    for y, edge in coast:
        c.rect(edge, y, w - 1, y, OLIVE)
        c.set(edge, y, YELLOW)
        c.set(edge - 1, y, CYAN)
    for _ in range(60):
        y = rnd.next(h - 150) + 150
        x = rnd.next(24) + 356
        c.set(x, y, DKGREEN)
        c.set(x + 1, y, DKGREEN)
    # A lighthouse on the point.
    c.rect(360, 150, 363, 166, WHITE)
    c.rect(360, 156, 363, 158, RED)
    c.rect(359, 147, 364, 149, YELLOW)
    c.line(352, 148, 340, 144, YELLOW)
    c.line(352, 149, 340, 152, YELLOW)

    # Title: the program's name, large, with a black shadow.
    name = "O.R.V.E.K."
    scale = 4
    tw = text_width(name, scale, 1)
    tx = (w - tw) // 2
    c.text(tx + 2, 14 + 2, name, BLACK, scale, 1)
    c.text(tx, 14, name, YELLOW, scale, 1)
    sub = "COMPASS CORRECTION CALCULATOR"
    sw = text_width(sub)
    c.rect((w - sw) // 2 - 4, 50, (w + sw) // 2 + 3, 62, NAVY)
    c.text((w - sw) // 2, 53, sub, CYAN)

    # Room for the window's texts and its Ok button.
    plaque(c, 43, 78, 206, 131)
    plaque(c, 254, 79, 329, 130)

    compass_rose(c, 190, 211, 50)

    # Signature line along the foot of the chart.
    foot = "TRUE  VARIATION  MAGNETIC  DEVIATION  COMPASS"
    fw = text_width(foot)
    c.text((w - fw) // 2, h - 9, foot, LTGREY)
    return c


def icon():
    """A 32 x 32 compass card; everything outside the card shows through."""
    c = Canvas(32, 32, BLACK)
    cx, cy = 15.5, 15.5
    clear = [[(x - cx) ** 2 + (y - cy) ** 2 > 15.9 ** 2 for x in range(32)] for y in range(32)]
    c.disc(cx, cy, 15.9, BLACK)
    c.disc(cx, cy, 14.6, WHITE)
    c.disc(cx, cy, 11.5, TEAL)
    for deg in range(0, 360, 30):
        a = math.radians(deg)
        c.line(round(cx + 12.5 * math.cos(a)), round(cy + 12.5 * math.sin(a)),
               round(cx + 14.2 * math.cos(a)), round(cy + 14.2 * math.sin(a)), BLACK)
    # North half red, the other points white and grey.
    c.triangle((cx, cy), (cx, 2.5), (cx - 4, cy), RED)
    c.triangle((cx, cy), (cx, 2.5), (cx + 4, cy), DKRED)
    c.triangle((cx, cy), (cx, 28.5), (cx - 4, cy), LTGREY)
    c.triangle((cx, cy), (cx, 28.5), (cx + 4, cy), WHITE)
    c.triangle((cx, cy), (2.5, cy), (cx, cy - 3), WHITE)
    c.triangle((cx, cy), (2.5, cy), (cx, cy + 3), LTGREY)
    c.triangle((cx, cy), (28.5, cy), (cx, cy - 3), LTGREY)
    c.triangle((cx, cy), (28.5, cy), (cx, cy + 3), WHITE)
    c.rect(15, 15, 16, 16, YELLOW)
    # Transparent pixels carry black colour bits, as an icon's AND mask expects.
    for y in range(32):
        for x in range(32):
            if clear[y][x]:
                c.set(x, y, BLACK)
    return c, clear


def main():
    here = os.path.dirname(os.path.abspath(__file__))

    def write(name, data):
        with open(os.path.join(here, name), 'wb') as f:
            f.write(data)

    write('STEEL.bmp', bmp_bytes(steel()))
    write('QUILLOBMP0.bmp', bmp_bytes(plate(False)))
    write('QUILLOBMP1.bmp', bmp_bytes(plate(True)))
    write('ABOUT.bmp', bmp_bytes(about()))
    card, clear = icon()
    write('ORVEK.ico', ico_bytes(card, clear))


if __name__ == '__main__':
    main()
