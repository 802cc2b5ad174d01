# SPDX-License-Identifier: Apache-2.0
"""SVG primitives, the palette and a small stroke font shared by the drawings."""

import math

# One palette for every drawing.  Each kind of setting has one accent colour.
OUT = "#2E3A46"      # outlines
MID = "#8795A3"      # secondary lines (text lines, rails)
LIGHT = "#E2E8EE"    # light fills (printer body, panels)
SHADE = "#C3CDD7"    # darker fill (openings, shadows)
PAPER = "#FFFFFF"
BLUE = "#2F7ED8"     # paper and form settings, general settings
ORANGE = "#E0861C"   # print mode and quality
GREEN = "#2E9A5B"    # characters and language
PURPLE = "#7E57C2"   # communication interface
TEAL = "#13968B"     # maintenance
INK = "#1E2633"      # black ink
RED = "#D9443B"      # red ink, seals, warnings
BACKGROUND = "#F3F6F9"


def num(v):
    """Formats a coordinate without needless decimals."""
    r = round(v, 2)
    if r == int(r):
        return str(int(r))
    return ("%.2f" % r).rstrip("0").rstrip(".")


def pts(points):
    return " ".join(num(x) + "," + num(y) for x, y in points)


def stroke_attrs(stroke, sw, fill, dash=None, extra=""):
    a = 'fill="%s"' % (fill or "none")
    if stroke:
        a += ' stroke="%s" stroke-width="%s"' % (stroke, num(sw))
    if dash:
        a += ' stroke-dasharray="%s"' % dash
    if extra:
        a += " " + extra
    return a


def rect(x, y, w, h, stroke=OUT, sw=2, fill=None, rx=0, dash=None):
    r = ' rx="%s"' % num(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (
        num(x), num(y), num(w), num(h), r, stroke_attrs(stroke, sw, fill, dash))


def line(x1, y1, x2, y2, stroke=OUT, sw=2, dash=None):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>' % (
        num(x1), num(y1), num(x2), num(y2), stroke_attrs(stroke, sw, None, dash))


def polyline(points, stroke=OUT, sw=2, fill=None, dash=None, extra=""):
    return '<polyline points="%s" %s/>' % (pts(points), stroke_attrs(stroke, sw, fill, dash, extra))


def polygon(points, stroke=OUT, sw=2, fill=None):
    return '<polygon points="%s" %s/>' % (pts(points), stroke_attrs(stroke, sw, fill))


def circle(cx, cy, r, stroke=OUT, sw=2, fill=None, dash=None):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (
        num(cx), num(cy), num(r), stroke_attrs(stroke, sw, fill, dash))


def ellipse(cx, cy, rx, ry, stroke=OUT, sw=2, fill=None):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (
        num(cx), num(cy), num(rx), num(ry), stroke_attrs(stroke, sw, fill))


def path(d, stroke=OUT, sw=2, fill=None, dash=None):
    return '<path d="%s" %s/>' % (d, stroke_attrs(stroke, sw, fill, dash))


def group(items, transform=None):
    t = ' transform="%s"' % transform if transform else ""
    return "<g%s>\n%s\n</g>" % (t, "\n".join(items))


def document(width, height, items, background=None):
    body = []
    if background:
        body.append(rect(0, 0, width, height, stroke=None, fill=background))
    body.extend(items)
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        'width="%d" height="%d" viewBox="0 0 %d %d">\n'
        '<g stroke-linecap="round" stroke-linejoin="round">\n%s\n</g>\n</svg>\n'
        % (width, height, width, height, "\n".join(body)))


# ---------------------------------------------------------------- arrows

def arrow_head(x, y, angle, length, half_width, colour):
    """Filled triangle whose tip is at (x, y), pointing along angle (radians)."""
    ux, uy = math.cos(angle), math.sin(angle)
    bx, by = x - ux * length, y - uy * length
    px, py = -uy * half_width, ux * half_width
    return polygon([(x, y), (bx + px, by + py), (bx - px, by - py)], stroke=colour, sw=1, fill=colour)


def arrow(x1, y1, x2, y2, colour=OUT, sw=2, head=5, half=3.5, both=False):
    """Straight arrow from (x1, y1) to (x2, y2); both=True puts a head on each end."""
    a = math.atan2(y2 - y1, x2 - x1)
    ux, uy = math.cos(a), math.sin(a)
    inset = head * 0.8
    sx, sy = (x1 + ux * inset, y1 + uy * inset) if both else (x1, y1)
    ex, ey = x2 - ux * inset, y2 - uy * inset
    items = [line(sx, sy, ex, ey, colour, sw), arrow_head(x2, y2, a, head, half, colour)]
    if both:
        items.append(arrow_head(x1, y1, a + math.pi, head, half, colour))
    return "\n".join(items)


def arc_arrow(cx, cy, r, start_deg, end_deg, colour=OUT, sw=2, head=5, half=3.5):
    """Circular arrow from start to end angle (degrees, clockwise on screen), head at the end."""
    s, e = math.radians(start_deg), math.radians(end_deg)
    x1, y1 = cx + r * math.cos(s), cy + r * math.sin(s)
    # Stop the arc a little short so the shaft does not poke through the head.
    cut = (head * 0.7) / r * (1 if e > s else -1)
    x2, y2 = cx + r * math.cos(e - cut), cy + r * math.sin(e - cut)
    large = 1 if abs(e - s) > math.pi else 0
    sweep = 1 if e > s else 0
    d = "M%s,%s A%s,%s 0 %d %d %s,%s" % (num(x1), num(y1), num(r), num(r), large, sweep, num(x2), num(y2))
    tx, ty = cx + r * math.cos(e), cy + r * math.sin(e)
    tangent = e + (math.pi / 2 if e > s else -math.pi / 2)
    return "\n".join([path(d, colour, sw), arrow_head(tx, ty, tangent, head, half, colour)])


# ---------------------------------------------------------------- shapes

def drop(cx, cy, r, colour=INK, stroke=None, sw=1.5):
    """Ink drop: a circle of radius r at (cx, cy) with its point 2r above the centre."""
    k = math.sqrt(3) / 2
    d = "M%s,%s L%s,%s A%s,%s 0 1 1 %s,%s Z" % (
        num(cx), num(cy - 2 * r), num(cx + k * r), num(cy - r / 2), num(r), num(r),
        num(cx - k * r), num(cy - r / 2))
    return path(d, stroke, sw, fill=colour)


def sparkle(cx, cy, r, colour=TEAL, sw=2):
    """Four-pointed glint used for 'clean'."""
    return "\n".join([line(cx - r, cy, cx + r, cy, colour, sw), line(cx, cy - r, cx, cy + r, colour, sw)])


def star(cx, cy, r_out, r_in, colour, stroke=None, sw=1.5, points=5):
    p = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / points
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(p, stroke=stroke or colour, sw=sw, fill=colour)


def gear(cx, cy, r_out, r_in, teeth, colour, hole=None, stroke=OUT, sw=2):
    """Gear outline with square-ish teeth and a centre hole."""
    p = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step - math.pi / 2
        for da, r in ((-0.30, r_in), (-0.18, r_out), (0.18, r_out), (0.30, r_in)):
            p.append((cx + r * math.cos(a + da * step * 1.6), cy + r * math.sin(a + da * step * 1.6)))
    items = [polygon(p, stroke, sw, fill=colour)]
    if hole:
        items.append(circle(cx, cy, hole, stroke, sw, fill=PAPER))
    return "\n".join(items)


def check_mark(x, y, size, colour=GREEN, sw=2.5):
    """Tick whose lower corner is at (x, y)."""
    return polyline([(x - size * 0.45, y - size * 0.45), (x, y), (x + size * 0.8, y - size * 0.9)], colour, sw)


def sheet(x, y, w, h, fold=6, sw=2, fill=PAPER, stroke=OUT):
    """Sheet of paper with a folded top-right corner."""
    body = path("M%s,%s H%s L%s,%s V%s H%s Z" % (
        num(x), num(y), num(x + w - fold), num(x + w), num(y + fold), num(y + h), num(x)), stroke, sw, fill)
    corner = polyline([(x + w - fold, y), (x + w - fold, y + fold), (x + w, y + fold)], stroke, sw)
    return body + "\n" + corner


def text_lines(x, y, w, count, gap, colour=MID, sw=2, short_last=True):
    items = []
    for i in range(count):
        ww = w * 0.6 if (short_last and i == count - 1 and count > 1) else w
        items.append(line(x, y + i * gap, x + ww, y + i * gap, colour, sw))
    return "\n".join(items)


def clock(cx, cy, r, colour=OUT, face=PAPER, sw=2, hour=(0, -0.55), minute=(0.55, 0.0), ticks=True):
    items = [circle(cx, cy, r, colour, sw, fill=face)]
    if ticks:
        for k in range(4):
            a = k * math.pi / 2
            items.append(line(cx + 0.78 * r * math.cos(a), cy + 0.78 * r * math.sin(a),
                              cx + 0.9 * r * math.cos(a), cy + 0.9 * r * math.sin(a), colour, sw * 0.75))
    items.append(line(cx, cy, cx + hour[0] * r, cy + hour[1] * r, colour, sw))
    items.append(line(cx, cy, cx + minute[0] * r, cy + minute[1] * r, colour, sw))
    return "\n".join(items)


def padlock(x, y, w, h, colour, sw=2, shackle_open=False):
    """Padlock whose body is the box (x, y, w, h); the shackle sits above it."""
    r = w * 0.32
    cx = x + w / 2
    top = y - r * 1.5
    if shackle_open:
        # Left leg stays in the body; the right leg hangs free above it.
        d = "M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s" % (
            num(cx - r), num(y), num(top + r - 4), num(r), num(r), num(cx + r), num(top + r - 4), num(top + r))
    else:
        d = "M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s" % (
            num(cx - r), num(y), num(top + r), num(r), num(r), num(cx + r), num(top + r), num(y))
    items = [path(d, OUT, sw), rect(x, y, w, h, OUT, sw, fill=colour, rx=1.5)]
    items.append(line(cx, y + h * 0.35, cx, y + h * 0.62, PAPER, sw))
    return "\n".join(items)


def wrench(x, y, angle, scale=1.0, colour=TEAL, sw=2):
    """Open-end wrench; its jaw is centred at (x, y), the handle leaves at angle (degrees)."""
    d = ("M18,-2.4 L5.5,-2.4 A6,6 0 0 0 -5.5,-2.4 L-1,-2.4 L-1,2.4 L-5.5,2.4 "
         "A6,6 0 0 0 5.5,2.4 L18,2.4 A2.4,2.4 0 0 0 18,-2.4 Z")
    return group([path(d, OUT, sw / scale, fill=colour)],
                 "translate(%s,%s) scale(%s) rotate(%s)" % (num(x), num(y), num(scale), num(angle)))


def speaker(x, y, size, colour, sw=2):
    """Loudspeaker facing right; (x, y) is the left end of its centre line."""
    s = size
    p = [(x, y - s * 0.25), (x + s * 0.35, y - s * 0.25), (x + s * 0.8, y - s * 0.65),
         (x + s * 0.8, y + s * 0.65), (x + s * 0.35, y + s * 0.25), (x, y + s * 0.25)]
    return polygon(p, OUT, sw, fill=colour)


# ---------------------------------------------------------------- stroke font

# Glyphs on a 4 x 6 grid (x right, y down); each glyph is a list of strokes.
_GLYPHS = {
    "0": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "1": [[(0.8, 1.3), (2.2, 0), (2.2, 6)]],
    "2": [[(0, 1.2), (1, 0), (3, 0), (4, 1), (4, 2.2), (0, 6), (4, 6)]],
    "3": [[(0, 0.6), (1, 0), (3, 0), (4, 1), (4, 2), (3, 2.9), (1.5, 2.9)],
          [(3, 2.9), (4, 3.8), (4, 5), (3, 6), (1, 6), (0, 5.4)]],
    "4": [[(3, 6), (3, 0), (0, 4.2), (4, 4.2)]],
    "5": [[(4, 0), (0.3, 0), (0, 2.8), (3, 2.6), (4, 3.6), (4, 5), (3, 6), (1, 6), (0, 5.3)]],
    "6": [[(3.6, 0.4), (2.6, 0), (1.4, 0), (0, 1.5), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.6),
           (3, 2.7), (1, 2.7), (0, 3.6)]],
    "7": [[(0, 0), (4, 0), (1.5, 6)]],
    "8": [[(1, 2.9), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 2.9), (1, 2.9), (0, 3.9),
           (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.9), (3, 2.9)]],
    "9": [[(0.4, 5.6), (1.4, 6), (2.6, 6), (4, 4.5), (4, 1), (3, 0), (1, 0), (0, 1), (0, 2.4),
           (1, 3.3), (3, 3.3), (4, 2.4)]],
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.7, 4), (3.3, 4)]],
    "B": [[(0, 0), (0, 6), (2.8, 6), (4, 5), (4, 4), (2.8, 3), (0, 3)],
          [(0, 0), (2.6, 0), (3.6, 0.8), (3.6, 2.2), (2.6, 3)]],
    "C": [[(4, 0.8), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5.2)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "S": [[(4, 0.8), (3, 0), (1, 0), (0, 1), (0, 2), (1, 2.9), (3, 3.1), (4, 4), (4, 5), (3, 6), (1, 6),
           (0, 5.2)]],
    "a": [[(0.6, 2.2), (1.4, 1.8), (3, 1.8), (3.8, 2.6), (3.8, 6)],
          [(3.8, 3.6), (1, 3.6), (0, 4.4), (0, 5.2), (1, 6), (2.6, 6), (3.8, 5)]],
    "#": [[(1.4, 0.4), (0.9, 5.6)], [(3.1, 0.4), (2.6, 5.6)], [(0, 2), (4, 2)], [(0, 4), (4, 4)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    "x": [[(0.4, 2), (3.6, 6)], [(3.6, 2), (0.4, 6)]],
    "+": [[(2, 1), (2, 5)], [(0, 3), (4, 3)]],
    "-": [[(0.5, 3), (3.5, 3)]],
    # A plain square glyph with a centre stroke, standing for a CJK character.
    "中": [[(0, 1.5), (4, 1.5), (4, 4.5), (0, 4.5), (0, 1.5)], [(2, 0), (2, 6)]],
}

# Glyphs drawn with square corners (the CJK stand-in would look round otherwise).
_SQUARE = {"中"}


def text(s, x, y, height, colour=OUT, sw=2, spacing=1.6):
    """Draws s with its top-left corner at (x, y); returns (svg, width)."""
    k = height / 6.0
    items = []
    cx = x
    for ch in s:
        if ch == " ":
            cx += 3 * k
            continue
        joins = 'stroke-linejoin="miter"' if ch in _SQUARE else ""
        for stroke in _GLYPHS[ch]:
            items.append(polyline([(cx + px * k, y + py * k) for px, py in stroke], colour, sw, extra=joins))
        cx += (4 + spacing) * k
    return "\n".join(items), cx - x - spacing * k


def text_width(s, height, spacing=1.6):
    k = height / 6.0
    w = 0
    for ch in s:
        w += (3 if ch == " " else 4 + spacing) * k
    return w - spacing * k


def centred_text(s, cx, cy, height, colour=OUT, sw=2, spacing=1.6):
    w = text_width(s, height, spacing)
    svg, _ = text(s, cx - w / 2, cy - height / 2, height, colour, sw, spacing)
    return svg
