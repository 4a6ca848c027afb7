#!/usr/bin/env python3
"""The game's icon: a fir tree with snow on its branches, red, golden and
blue baubles and a star on top, on a transparent background.

Written as PNG files for the desktop's icon theme, one per size, as an SVG
of the same shapes for the theme's scalable folder, and as a 32-bit BMP with
alpha that the game sets as its window's icon. Standard library only; the
output is byte-for-byte the same on every run.

Usage: icon.py ICON_THEME_DIR WINDOW_ICON_BMP
  writes ICON_THEME_DIR/<N>x<N>/apps/christmas-pegs.png for every size and
  ICON_THEME_DIR/scalable/apps/christmas-pegs.svg.
"""
import math
import os
import struct
import sys
import zlib

# The colours are those of the trees on the board.
from palette import BLUE, GOLD, GREEN_DARK, GREEN_LIGHT, RED, SNOW, SNOW_SHADOW, STAR_LIGHT, TRUNK, TRUNK_SHADOW

SIZES = (16, 24, 32, 48, 64, 128, 256)
WINDOW_ICON_SIZE = 64

# The tiers of branches, top to bottom: apex height, bottom height and half
# width at the bottom, in picture units (x right, y down, 0 to 1).
TIERS = ((0.15, 0.40, 0.19), (0.29, 0.61, 0.29), (0.45, 0.84, 0.40))
# Baubles: centre, radius, colour.
BAUBLES = (((0.43, 0.34), 0.032, RED), ((0.58, 0.52), 0.036, GOLD), ((0.37, 0.57), 0.036, BLUE),
           ((0.66, 0.75), 0.040, RED), ((0.45, 0.76), 0.040, GOLD))
STAR_CENTRE = (0.5, 0.12)


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def over(below, colour, alpha):
    """Puts `colour` with coverage `alpha` over the premultiplied RGBA `below`."""
    k = 1.0 - alpha
    return (colour[0] * alpha + below[0] * k, colour[1] * alpha + below[1] * k,
            colour[2] * alpha + below[2] * k, alpha + below[3] * k)


# How much lower the middle of a tier's lower edge hangs than its ends.
SAG = 0.035


def tier_bottom(x, bottom, half):
    """The lower edge of a tier hangs a little lower in the middle."""
    t = (x - 0.5) / half
    return bottom - SAG * t * t


def snow_depth(x):
    """How far up from a tier's lower edge its snow reaches, in little heaps."""
    return 0.030 + 0.012 * math.cos((x - 0.5) * 70.0)


def star_radius(angle):
    """The star's outline, `angle` from straight up: the radius runs from 0.095
    at each of its five points to 0.04 between two."""
    phase = (angle / (2 * math.pi / 5)) % 1.0
    t = abs(phase - 0.5) * 2.0  # 1 at a point, 0 between points
    return 0.04 + (0.095 - 0.04) * t


def in_tier(x, y, apex, bottom, half):
    if y < apex:
        return False
    width = half * (y - apex) / (bottom - apex)
    return abs(x - 0.5) <= width and y <= tier_bottom(x, bottom, half)


def in_star(x, y):
    dx = x - STAR_CENTRE[0]
    dy = y - STAR_CENTRE[1]
    r = math.hypot(dx, dy)
    if r > 0.095:
        return False
    return r <= star_radius(math.atan2(dx, -dy))  # 0 points up


def sample(x, y):
    """Premultiplied RGBA of the picture at point (x, y)."""
    c = (0.0, 0.0, 0.0, 0.0)
    if 0.445 <= x <= 0.555 and 0.78 <= y <= 0.95:
        c = over(c, mix(TRUNK, TRUNK_SHADOW, (x - 0.445) / 0.11), 1.0)
    for apex, bottom, half in reversed(TIERS):
        if not in_tier(x, y, apex, bottom, half):
            continue
        # Lit from the upper left: lighter on the left flank, darker low down
        # on the right.
        light = clamp01(0.75 - (x - 0.5) * 1.6 - (y - apex) / (bottom - apex) * 0.35)
        colour = mix(GREEN_DARK, GREEN_LIGHT, light)
        # Snow lies along the lower edge, thicker in little heaps.
        if tier_bottom(x, bottom, half) - y < snow_depth(x):
            colour = mix(SNOW, SNOW_SHADOW, clamp01((x - 0.5) / half + 0.3))
        c = over(c, colour, 1.0)
    for (bx, by), radius, colour in BAUBLES:
        d = math.hypot(x - bx, y - by)
        if d <= radius:
            shine = math.exp(-(math.hypot(x - bx + radius * 0.35, y - by + radius * 0.35) / (radius * 0.45)) ** 2)
            c = over(c, mix(mix(colour, (0, 0, 0), 0.25 * d / radius), (1, 1, 1), shine * 0.8), 1.0)
    if in_star(x, y):
        c = over(c, mix(GOLD, STAR_LIGHT, clamp01(0.6 - (y - STAR_CENTRE[1]) * 8)), 1.0)
    return c


def render(size, n=4):
    """Rows of straight (not premultiplied) RGBA bytes, top row first; every
    pixel averages n x n samples."""
    rows = []
    inv = 1.0 / (n * n)
    offsets = [(k + 0.5) / n for k in range(n)]
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0.0
            for oy in offsets:
                for ox in offsets:
                    s = sample((px + ox) / size, (py + oy) / size)
                    r += s[0]
                    g += s[1]
                    b += s[2]
                    a += s[3]
            a *= inv
            if a <= 0.0:
                row += b"\0\0\0\0"
                continue
            k = inv / a
            row += bytes(to_byte(v) for v in (r * k, g * k, b * k, a))
        rows.append(bytes(row))
    return rows


def to_byte(v):
    v = int(round(v * 255.0))
    return 0 if v < 0 else 255 if v > 255 else v


def write_png(path, size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    pixels = zlib.compress(b"".join(b"\0" + row for row in rows), 9)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b""))


def write_bmp(path, size, rows):
    """32 bpp with a BITMAPV4HEADER whose bit fields name the alpha channel;
    bottom row first, pixels stored blue, green, red, alpha."""
    image_size = size * size * 4
    offset = 14 + 108
    header = struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 108, size, size, 1, 32, 3, image_size, 2835, 2835, 0, 0)
    masks = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    colour_space = struct.pack("<I", 0x73524742) + b"\0" * 36 + b"\0" * 12  # sRGB, no end points, no gamma
    pixels = bytearray()
    for row in reversed(rows):
        for i in range(0, len(row), 4):
            pixels += bytes((row[i + 2], row[i + 1], row[i], row[i + 3]))
    with open(path, "wb") as f:
        f.write(header + info + masks + colour_space + bytes(pixels))

SVG_SIZE = 256  # the SVG's own units across the picture


def svg_number(v):
    """A length in picture units (0 to 1) in the SVG's units, briefly."""
    text = f"{v * SVG_SIZE:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def svg_point(x, y):
    return f"{svg_number(x)},{svg_number(y)}"


def svg_colour(c):
    return "#" + "".join(f"{to_byte(v):02x}" for v in c)


def svg_linear(name, start, end, stops):
    """A gradient along the line from `start` to `end` (picture units), flat
    beyond both ends; `stops` are (offset, colour) or (offset, colour, opacity)."""
    lines = [f'    <linearGradient id="{name}" gradientUnits="userSpaceOnUse" x1="{svg_number(start[0])}" '
             f'y1="{svg_number(start[1])}" x2="{svg_number(end[0])}" y2="{svg_number(end[1])}">']
    lines += svg_stops(stops)
    return lines + ["    </linearGradient>"]


def svg_radial(name, centre, radius, stops):
    lines = [f'    <radialGradient id="{name}" gradientUnits="userSpaceOnUse" cx="{svg_number(centre[0])}" '
             f'cy="{svg_number(centre[1])}" r="{svg_number(radius)}">']
    lines += svg_stops(stops)
    return lines + ["    </radialGradient>"]


def svg_stops(stops):
    lines = []
    for stop in stops:
        opacity = f' stop-opacity="{stop[2]:.3f}"' if len(stop) > 2 else ""
        lines.append(f'      <stop offset="{stop[0]:.4g}" stop-color="{svg_colour(stop[1])}"{opacity}/>')
    return lines


def tier_ends(apex, bottom, half):
    """Where a tier's straight flanks meet its lower edge: the offset from the
    middle in units of `half`, and the height there. There
    apex + (bottom - apex) * s = bottom - SAG * s * s."""
    height = bottom - apex
    s = (math.sqrt(height * height + 4 * SAG * height) - height) / (2 * SAG)
    return s, bottom - SAG * s * s


def wave_pieces(line, slope, x0, x1):
    """SVG path data for `line` from x0 to x1, after a point at (x0, line(x0)):
    cubic Bezier pieces that follow its value and slope at both ends of each."""
    pieces = max(1, math.ceil(abs(x1 - x0) / 0.015))
    xs = [x0 + (x1 - x0) * i / pieces for i in range(pieces + 1)]
    data = []
    for a, b in zip(xs, xs[1:]):
        third = (b - a) / 3
        data.append(f"C{svg_point(a + third, line(a) + slope(a) * third)} "
                    f"{svg_point(b - third, line(b) - slope(b) * third)} {svg_point(b, line(b))}")
    return " ".join(data)


def tier_outlines(apex, bottom, half):
    """A tier as two shapes, SVG path data each: the green, and the snow along
    its lower edge, which is painted over it. The snow has the tier's lower
    edge, a parabola, as the one quadratic Bezier curve that is exactly it,
    and the snow line on top; the green reaches a little below the snow line,
    so that no edge of the two lies on another and lets the background show
    through where both are smoothed."""
    s, end_y = tier_ends(apex, bottom, half)
    control = bottom + SAG * s * s  # where the edge's tangents at both ends meet
    overlap = 0.008

    def snow_line(x, lower=0.0):
        return tier_bottom(x, bottom, half) - snow_depth(x) + lower

    def snow_slope(x):
        return -2 * SAG * (x - 0.5) / (half * half) + 0.84 * math.sin((x - 0.5) * 70.0)

    def meets_right_flank(lower):
        """Where the (lowered) snow line meets the right flank, by bisection: it
        lies below the flank at the middle and above it at the flank's end."""
        low, high = 0.5, 0.5 + s * half
        for _ in range(60):
            x = (low + high) / 2
            if snow_line(x, lower) > apex + (bottom - apex) * (x - 0.5) / half:
                low = x
            else:
                high = x
        return low

    right = meets_right_flank(0.0)
    snow = (f"M{svg_point(1 - right, snow_line(1 - right))} "
            f"{wave_pieces(snow_line, snow_slope, 1 - right, right)} "
            f"L{svg_point(0.5 + s * half, end_y)} Q{svg_point(0.5, control)} {svg_point(0.5 - s * half, end_y)} Z")
    right = meets_right_flank(overlap)
    green = (f"M{svg_point(0.5, apex)} L{svg_point(right, snow_line(right, overlap))} "
             f"{wave_pieces(lambda x: snow_line(x, overlap), snow_slope, right, 1 - right)} Z")
    return green, snow


def star_outline():
    """The star's outline as SVG path data, its curved sides in short straight steps."""
    steps = 100
    points = []
    for i in range(steps):
        angle = 2 * math.pi * i / steps
        r = star_radius(angle)
        points.append(svg_point(STAR_CENTRE[0] + r * math.sin(angle), STAR_CENTRE[1] - r * math.cos(angle)))
    return "M" + " L".join(points) + " Z"


def write_svg(path):
    """The picture sample() draws, as the same shapes in SVG: each colour that
    runs linearly across a shape in sample() is a gradient here, flat where
    sample() clamps it."""
    defs, body = [], []
    body.append(f'  <rect x="{svg_number(0.445)}" y="{svg_number(0.78)}" width="{svg_number(0.11)}" '
                f'height="{svg_number(0.17)}" fill="url(#trunk)"/>')
    defs += svg_linear("trunk", (0.445, 0.0), (0.555, 0.0), ((0, TRUNK), (1, TRUNK_SHADOW)))
    for number, (apex, bottom, half) in reversed(list(enumerate(TIERS))):
        # The light, 0.75 - (x - 0.5) * 1.6 - (y - apex) / (bottom - apex) * 0.35,
        # grows along (gx, gy): from 0 to 1 between these two points.
        gx, gy = -1.6, -0.35 / (bottom - apex)
        length2 = gx * gx + gy * gy
        dark = (0.5 - 0.75 * gx / length2, apex - 0.75 * gy / length2)
        light = (0.5 + 0.25 * gx / length2, apex + 0.25 * gy / length2)
        defs += svg_linear(f"tier{number}", dark, light, ((0, GREEN_DARK), (1, GREEN_LIGHT)))
        defs += svg_linear(f"snow{number}", (0.5 - 0.3 * half, 0.0), (0.5 + 0.7 * half, 0.0),
                           ((0, SNOW), (1, SNOW_SHADOW)))
        green, snow = tier_outlines(apex, bottom, half)
        body.append(f'  <path d="{green}" fill="url(#tier{number})"/>')
        body.append(f'  <path d="{snow}" fill="url(#snow{number})"/>')
    for number, ((bx, by), radius, colour) in enumerate(BAUBLES):
        # Darker toward the rim, and a shine up and to the left that fades as
        # exp(-(d / 0.45 r)^2), in stops out to three times that width.
        defs += svg_radial(f"bauble{number}", (bx, by), radius, ((0, colour), (1, mix(colour, (0, 0, 0), 0.25))))
        shine = [(i / 12, (1, 1, 1), 0.8 * math.exp(-(3 * i / 12) ** 2)) for i in range(13)]
        defs += svg_radial(f"shine{number}", (bx - radius * 0.35, by - radius * 0.35), radius * 0.45 * 3, shine)
        for fill in (f"bauble{number}", f"shine{number}"):
            body.append(f'  <circle cx="{svg_number(bx)}" cy="{svg_number(by)}" r="{svg_number(radius)}" '
                        f'fill="url(#{fill})"/>')
    # The star's light, 0.6 - (y - STAR_CENTRE[1]) * 8, from 0 to 1 upward.
    defs += svg_linear("star", (0.0, STAR_CENTRE[1] + 0.6 / 8), (0.0, STAR_CENTRE[1] - 0.4 / 8),
                       ((0, GOLD), (1, STAR_LIGHT)))
    body.append(f'  <path d="{star_outline()}" fill="url(#star)"/>')
    with open(path, "w") as f:
        f.write(f'<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<svg xmlns="http://www.w3.org/2000/svg" width="{SVG_SIZE}" height="{SVG_SIZE}" '
                f'viewBox="0 0 {SVG_SIZE} {SVG_SIZE}">\n'
                f'  <title>Christmas Pegs</title>\n'
                f'  <defs>\n' + "\n".join(defs) + "\n  </defs>\n" + "\n".join(body) + "\n</svg>\n")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    theme, window_icon = sys.argv[1], sys.argv[2]
    for size in SIZES:
        folder = os.path.join(theme, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "christmas-pegs.png")
        write_png(path, size, render(size))
        print("icon: wrote", path)
    folder = os.path.join(theme, "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "christmas-pegs.svg")
    write_svg(path)
    print("icon: wrote", path)
    write_bmp(window_icon, WINDOW_ICON_SIZE, render(WINDOW_ICON_SIZE))
    print("icon: wrote", window_icon)
    return 0


if __name__ == "__main__":
    sys.exit(main())
