# SPDX-License-Identifier: Apache-2.0
"""Scene parts of the 346 x 194 maintenance pictures: printers, carriage close-ups, badges.

Colours follow the icons: action arrows and new parts teal, old parts grey,
parts the user handles (lever, tabs, tape) orange, black and red ink.
"""

import math

from svg import (INK, LIGHT, MID, ORANGE, OUT, PAPER, RED, SHADE, TEAL, arrow_head, centred_text,
                 circle, drop, ellipse, group, line, num, path, polygon, polyline, rect)

W, H = 346, 194
CAVITY = "#4A5561"   # the dark inside of an open printer
ZOOM = "#DDE4EB"     # backdrop of a close-up view


def scaled(items, x, y, s):
    """Places a full-size part at (x, y) at scale s."""
    return group(items, "translate(%s,%s) scale(%s)" % (num(x), num(y), num(s)))


# ---------------------------------------------------------------- arrows and marks


def big_arrow(x1, y1, x2, y2, colour=TEAL, sw=6, head=16, half=11):
    a = math.atan2(y2 - y1, x2 - x1)
    ex, ey = x2 - math.cos(a) * head * 0.8, y2 - math.sin(a) * head * 0.8
    return "\n".join([line(x1, y1, ex, ey, colour, sw), arrow_head(x2, y2, a, head, half, colour)])


def big_arc_arrow(cx, cy, r, start_deg, end_deg, colour=TEAL, sw=6, head=16, half=11):
    s, e = math.radians(start_deg), math.radians(end_deg)
    sign = 1 if e > s else -1
    cut = head * 0.8 / r * sign
    x1, y1 = cx + r * math.cos(s), cy + r * math.sin(s)
    x2, y2 = cx + r * math.cos(e - cut), cy + r * math.sin(e - cut)
    large = 1 if abs(e - s) > math.pi else 0
    d = "M%s,%s A%s,%s 0 %d %d %s,%s" % (num(x1), num(y1), num(r), num(r), large,
                                          1 if sign > 0 else 0, num(x2), num(y2))
    tx, ty = cx + r * math.cos(e), cy + r * math.sin(e)
    return "\n".join([path(d, colour, sw), arrow_head(tx, ty, e + sign * math.pi / 2, head, half, colour)])


def step_badge(n):
    """Step number in a teal disc at the top left."""
    return "\n".join([circle(29, 29, 20, OUT, 2.5, fill=TEAL),
                      centred_text(str(n), 29, 29, 18, PAPER, 3.2, 1.4)])


def done_badge(cx=306, cy=42, r=24):
    """Teal disc with a white tick: 'finished, press OK'."""
    return "\n".join([circle(cx, cy, r, OUT, 2.5, fill=TEAL),
                      polyline([(cx - r * 0.42, cy + r * 0.02), (cx - r * 0.1, cy + r * 0.34),
                                (cx + r * 0.45, cy - r * 0.3)], PAPER, 5.5)])


def click_marks(cx, cy, r=10, colour=TEAL):
    """Short rays around a point: the part snaps in."""
    items = []
    for deg in (-150, -110, -70, -30):
        a = math.radians(deg)
        items.append(line(cx + r * math.cos(a), cy + r * math.sin(a),
                          cx + (r + 9) * math.cos(a), cy + (r + 9) * math.sin(a), colour, 3))
    return "\n".join(items)


def cross_badge(cx, cy, r=14):
    """Red disc with a white bar: 'do not'."""
    return "\n".join([circle(cx, cy, r, OUT, 2, fill=RED), line(cx - r * 0.55, cy, cx + r * 0.55, cy, PAPER, 4)])


def magnifier(cx=84, cy=172):
    """Marks a close-up view."""
    return "\n".join([circle(cx - 3, cy - 3, 9, OUT, 3, fill=PAPER),
                      line(cx + 4, cy + 4, cx + 12, cy + 12, OUT, 4)])


# ---------------------------------------------------------------- parts


def head(x, y, colour=TEAL, w=64, h=76, nozzles=False):
    """Print head seen from the front; (x, y) is its top-left corner."""
    items = [rect(x, y, w, h, OUT, 3, fill=colour, rx=5),
             line(x + 14, y + 10, x + w - 14, y + 10, PAPER, 3),
             rect(x + 12, y + 24, w - 24, 26, OUT, 2, fill=LIGHT, rx=2)]
    for i in range(4):
        items.append(line(x + 18 + i * 9, y + 30, x + 18 + i * 9, y + 44, "#C9A227", 3))
    if nozzles:
        items.append(rect(x + 8, y + h - 1, w - 16, 7, OUT, 2, fill=OUT))
    return "\n".join(items)


def ink_box(x, y, ink=INK, w=54, h=90, empty=False):
    """Ink box; empty boxes are drawn grey."""
    body = "#B7C1CB" if empty else LIGHT
    band = MID if empty else ink
    items = [rect(x, y, w, h, OUT, 3, fill=body, rx=4),
             rect(x, y + h * 0.3, w, h * 0.36, OUT, 2, fill=band),
             drop(x + w / 2, y + h * 0.5 + 4, 6.5, PAPER)]
    return "\n".join(items)


def tape_strip(points, colour=ORANGE):
    return polyline(points, colour, 6)


def lever(px, py, angle, length=60):
    """Head lock lever turning about (px, py); angle 0 lies flat to the right."""
    a = math.radians(angle)
    ex, ey = px + length * math.cos(a), py + length * math.sin(a)
    return "\n".join([line(px, py, ex, ey, OUT, 12), line(px, py, ex, ey, ORANGE, 7),
                      circle(px, py, 6.5, OUT, 2, fill=OUT)])


# ---------------------------------------------------------------- the standard printer


def std_printer(lid="closed", paper=None, highlight=None, compartment=None, paper_height=38, moving=False):
    """Ink-jet invoice printer seen from the front, body 200 x 78 at x 73, y 98.

    lid: "closed" or "open" (top cover).  compartment: None, "closed" or "open"
    for the separate ink-box cover at the top right (model C).  paper: None or
    a list of items drawn on the sheet coming out of the front slot (the sheet
    spans x 113..233 and starts at y 153, paper_height high).  highlight: "head" or "box" rings that
    part inside the open printer.  moving adds an arrow: the carriage
    travels to its change position.
    """
    items = [ellipse(173, 178, 112, 6, None, 0, fill=SHADE)]
    lid_right = 261 if compartment is None else 215
    if lid == "open":
        items.append(polygon([(85, 100), (lid_right, 100), (lid_right - 14, 24), (99, 24)], OUT, 3, fill=LIGHT))
        items.append(polygon([(97, 96), (lid_right - 12, 96), (lid_right - 23, 34), (108, 34)], None, 0,
                             fill=SHADE))
    else:
        items.append(rect(85, 74, lid_right - 85, 28, OUT, 3, fill=LIGHT, rx=9))
        items.append(line(120, 84, lid_right - 35, 84, MID, 3))
    if compartment == "closed":
        items.append(rect(222, 78, 39, 24, OUT, 3, fill=LIGHT, rx=6))
    elif compartment == "open":
        items.append(polygon([(222, 100), (261, 100), (256, 52), (227, 52)], OUT, 3, fill=LIGHT))
    items.append(rect(73, 98, 200, 78, OUT, 3, fill=LIGHT, rx=10))
    if lid == "open":
        items.append(_open_inside(compartment is None, highlight))
        if moving:
            items.append(big_arrow(246, 118, 178, 118, TEAL, 4, 12, 8))
    if compartment == "open":
        items.append(rect(224, 100, 35, 16, OUT, 2, fill=CAVITY, rx=3))
        items.append(rect(230, 96, 23, 14, OUT, 2, fill=INK, rx=2))
    items.append(rect(103, 150, 120, 7, None, 0, fill=OUT, rx=3.5))
    if paper is not None:
        items.append(rect(113, 153, 120, paper_height, OUT, 2.5, fill=PAPER))
        items.extend(paper)
    items.append(circle(244, 154, 4.5, None, 0, fill=TEAL))
    items.append(circle(258, 154, 4.5, None, 0, fill=ORANGE))
    return "\n".join(items)


def _open_inside(with_box, highlight):
    items = [rect(87, 100, 172, 36, OUT, 2, fill=CAVITY, rx=4),
             line(91, 114, 255, 114, MID, 3),
             rect(118, 104, 52, 28, OUT, 2, fill=LIGHT, rx=3),
             rect(122, 107, 22, 22, OUT, 1.5, fill=TEAL, rx=2)]
    if with_box:
        items.append(rect(148, 103, 18, 27, OUT, 1.5, fill=LIGHT, rx=2))
        items.append(rect(148, 111, 18, 9, None, 0, fill=INK))
    if highlight == "head":
        items.append(circle(133, 118, 19, TEAL, 3, dash="6,4"))
    elif highlight == "box":
        items.append(circle(157, 117, 19, TEAL, 3, dash="6,4"))
    return "\n".join(items)


# ---------------------------------------------------------------- the wide (A4) printer


def wide_printer(front="closed", boxes=("in", "in"), carriage=True):
    """Wide printer with a front cover, body 260 x 70 at x 43, y 100.

    front: "closed" or "open".  boxes: states of the black (left) and red
    (right) ink boxes in their front slots: "in", "none" or "out" (drawn
    above the slot, being put in).
    """
    items = [ellipse(173, 180, 140, 6, None, 0, fill=SHADE),
             rect(88, 84, 170, 20, OUT, 3, fill=LIGHT, rx=6),
             rect(108, 88, 130, 6, None, 0, fill=OUT, rx=3),
             rect(43, 100, 260, 74, OUT, 3, fill=LIGHT, rx=10)]
    if front == "open":
        items.append(rect(63, 110, 220, 38, OUT, 2, fill=CAVITY, rx=4))
        items.append(line(105, 122, 241, 122, MID, 3))
        if carriage:
            items.append(rect(146, 112, 40, 24, OUT, 2, fill=LIGHT, rx=3))
            items.append(rect(152, 115, 28, 18, OUT, 1.5, fill=TEAL, rx=2))
        for (x, ink), state in zip(((68, INK), (250, RED)), boxes):
            items.append(rect(x, 112, 28, 34, OUT, 2, fill=SHADE, rx=2))
            if state == "in":
                items.append(ink_box(x + 2, 114, ink, 24, 30))
        items.append(polygon([(63, 150), (283, 150), (297, 190), (49, 190)], OUT, 3, fill=LIGHT))
        items.append(line(150, 176, 196, 176, MID, 3))
        for (x, ink), state in zip(((68, INK), (250, RED)), boxes):
            if state == "out":
                items.append(ink_box(x - 5, 30, ink, 38, 58))
                items.append(big_arrow(x + 14, 92, x + 14, 112, TEAL, 5, 13, 9))
    else:
        items.append(rect(63, 110, 220, 38, OUT, 2.5, fill=LIGHT, rx=4))
        items.append(line(150, 140, 196, 140, MID, 3))
        items.append(rect(93, 158, 160, 6, None, 0, fill=OUT, rx=3))
        items.append(circle(290, 118, 4.5, None, 0, fill=TEAL))
    return "\n".join(items)


# ---------------------------------------------------------------- carriage close-up


# The head lock lever turns about a pivot at the right of the head bay: flat
# over the head (pointing left) when locked, standing up when released.
LEVER_PIVOT = (202, 70)
LEVER_DOWN = 180
LEVER_UP = 280


def closeup(head_state="in", lever_state="down", box_state="in", box=True, latch_pressed=False):
    """Zoomed view of the carriage.

    head_state: "in" (working head), "old-in" (the head to be replaced),
    "old-up" (lifted out), "new-down" (above its bay), "new-in".
    lever_state: "down" or "up"; an "up" lever next to a seated head gets
    the lifting arrow.  box_state: "in", "old-up" (empty box lifted out),
    "full-up" (box lifted out to be put back later), "new-down", "new-in",
    "none".  box=False draws a carriage without an ink-box bay.
    """
    items = [rect(58, 6, 282, 182, OUT, 2, fill=ZOOM, rx=14), magnifier(),
             rect(60, 148, 278, 10, OUT, 2, fill=MID),
             rect(118, 94, 164 if box else 92, 74, OUT, 3, fill=LIGHT, rx=6),
             rect(128, 102, 72, 56, OUT, 2, fill=SHADE, rx=3)]
    if box:
        items.append(rect(210, 102, 62, 56, OUT, 2, fill=SHADE, rx=3))
    items.append(_head_in_closeup(head_state))
    items.append(lever(*LEVER_PIVOT, LEVER_UP if lever_state == "up" else LEVER_DOWN))
    if lever_state == "up" and head_state in ("in", "old-in"):
        items.append(lever_up_arrow())
    if box:
        items.append(_box_in_closeup(box_state, latch_pressed))
    return "\n".join(i for i in items if i)


def lever_up_arrow():
    return big_arc_arrow(*LEVER_PIVOT, 50, LEVER_DOWN + 14, LEVER_UP - 16, TEAL, 5, 14, 10)


def lever_down_arrow():
    return big_arc_arrow(*LEVER_PIVOT, 50, LEVER_UP - 16, LEVER_DOWN + 14, TEAL, 5, 14, 10)


def ink_compartment(box_state):
    """Zoomed view of a separate ink-box compartment (model C)."""
    return "\n".join([rect(58, 6, 282, 182, OUT, 2, fill=ZOOM, rx=14), magnifier(),
                      rect(150, 94, 124, 80, OUT, 3, fill=LIGHT, rx=6),
                      rect(180, 102, 62, 64, OUT, 2, fill=SHADE, rx=3),
                      path("M242,150 H292 Q304,150 304,162 V188", MID, 5),
                      _box_in_closeup(box_state, box_state == "old-up", dx=-30)])


def _head_in_closeup(state):
    if state in ("in", "new-in", "old-in"):
        return head(132, 80, {"in": "#5DB8AF", "new-in": TEAL, "old-in": MID}[state])
    if state == "old-up":
        return "\n".join([head(132, 8, MID, nozzles=True), big_arrow(112, 112, 112, 40, TEAL)])
    if state == "new-down":
        return "\n".join([head(132, 8, TEAL, nozzles=True), big_arrow(112, 40, 112, 112, TEAL)])
    return ""


def _box_in_closeup(state, latch_pressed, dx=0):
    items = []
    if state in ("in", "new-in"):
        items.append(ink_box(214 + dx, 64))
    elif state in ("old-up", "full-up"):
        items.append(ink_box(214 + dx, 12, empty=state == "old-up"))
        items.append(big_arrow(300 + dx, 112, 300 + dx, 34, TEAL))
    elif state == "new-down":
        items.append(ink_box(214 + dx, 12))
        items.append(big_arrow(300 + dx, 34, 300 + dx, 112, TEAL))
    latch_y = 96 if latch_pressed else 90
    items.append(rect(274 + dx, latch_y, 12, 18, OUT, 2, fill=ORANGE, rx=2))
    if state == "new-in":
        items.append(click_marks(241 + dx, 64))
    return "\n".join(items)


# ---------------------------------------------------------------- single parts, large


def new_head_with_cap():
    """New head with its protective cap being pulled off the nozzles."""
    return "\n".join([
        head(140, 20, TEAL, nozzles=True),
        rect(144, 120, 56, 18, OUT, 3, fill=ORANGE, rx=4),
        big_arrow(172, 144, 172, 182, TEAL, 5, 14, 10),
        cross_badge(232, 110), line(206, 104, 222, 104, RED, 3, dash="4,3"),
    ])


def new_head_with_tape():
    """New head with the protective tape being pulled off its nozzles and contacts."""
    return "\n".join([
        head(140, 20, TEAL, nozzles=True),
        tape_strip([(146, 106), (198, 106), (228, 128), (244, 152)]),
        big_arrow(256, 136, 294, 170, TEAL, 5, 14, 10),
    ])


def new_box_shaken(ink=INK):
    """New ink box being shaken gently from side to side."""
    items = [ink_box(146, 44, ink, 64, 110)]
    for sign in (-1, 1):
        items.append(big_arc_arrow(178, 190, 150, -90 + sign * 6, -90 + sign * 26, TEAL, 5, 14, 10))
        x = 178 + sign * 52
        items.append(path("M%d,80 Q%d,99 %d,118" % (x, x + sign * 10, x), MID, 3))
        items.append(path("M%d,72 Q%d,99 %d,126" % (x + sign * 12, x + sign * 24, x + sign * 12), MID, 3))
    return "\n".join(items)


def nozzle_pattern(x, y, colours=(INK,), blocks=4):
    """Staircase nozzle-check pattern starting at (x, y)."""
    items = []
    for b in range(blocks):
        colour = colours[b % len(colours)]
        x0 = x + b * 26
        for i in range(6):
            items.append(line(x0 + i * 2.5, y + i * 5, x0 + i * 2.5 + 10, y + i * 5, colour, 2.5))
    return items


def waiting_badge(cx=306, cy=42, r=24):
    """Clock in a teal ring: 'wait'."""
    return "\n".join([circle(cx, cy, r, TEAL, 4, fill=PAPER),
                      line(cx, cy, cx, cy - r * 0.6, OUT, 3.5), line(cx, cy, cx + r * 0.45, cy + r * 0.1, OUT, 3.5)])


def capping_station(x, y, w):
    """Tray under the head that catches the ink during cleaning."""
    return "\n".join([rect(x, y, w, 22, OUT, 3, fill=LIGHT, rx=4),
                      rect(x + 8, y + 4, w - 16, 10, OUT, 2, fill=SHADE, rx=3)])
