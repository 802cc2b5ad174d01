# SPDX-License-Identifier: Apache-2.0
"""Button icons, 46 x 38 pixels: one drawing per icon name a scheme can give.

Coordinates are pixels; 2-pixel strokes sit on whole pixels so they stay crisp.
Accent colours by kind: paper and form blue, print mode orange, characters
green, interface purple, maintenance teal (with black and red ink).
"""

from svg import (BLUE, GREEN, INK, LIGHT, MID, ORANGE, OUT, PAPER, PURPLE, RED, SHADE, TEAL,
                 arc_arrow, arrow, centred_text, check_mark, circle, clock, document, drop,
                 ellipse, gear, line, padlock, path, polygon, polyline, rect, sheet, sparkle,
                 speaker, star, text, text_lines, wrench)

W, H = 46, 38

# ---------------------------------------------------------------- shared parts


def printer(x, y, w, h, paper=True, led=TEAL):
    """Small printer seen from the front; (x, y, w, h) is its body."""
    items = []
    if paper:
        pw = round(w * 0.55)
        items.append(rect(x + (w - pw) // 2, y - 9, pw, 10, fill=PAPER))
    items.append(rect(x, y, w, h, fill=LIGHT, rx=3))
    items.append(line(x + 6, y + h - 5, x + w - 6, y + h - 5, OUT, 2))
    if led:
        items.append(circle(x + w - 5, y + 4, 1.5, stroke=None, fill=led))
    return "\n".join(items)


def print_head(x, y, w, h, colour=TEAL):
    """Ink-jet print head: a block with its nozzle plate underneath."""
    return "\n".join([
        rect(x, y, w, h, fill=colour, rx=2),
        polygon([(x + 3, y + h), (x + w - 3, y + h), (x + w - 6, y + h + 4), (x + 6, y + h + 4)],
                OUT, 2, fill=OUT),
    ])


def ink_box(x, y, w, h, ink=INK):
    """Ink box with a label band in its ink colour."""
    return "\n".join([
        rect(x, y, w, h, fill=LIGHT, rx=2),
        rect(x, y + h * 0.35, w, h * 0.32, fill=ink),
        drop(x + w / 2, y + h * 0.51 + 1.2, h * 0.085, PAPER),
        rect(x + w / 2 - 3, y + h, 6, 3, fill=OUT, sw=1.5),
    ])


def swap_arrows(cx, cy, r, colour=TEAL):
    """Two half-circle arrows chasing each other: 'change'."""
    return "\n".join([arc_arrow(cx, cy, r, 200, 340, colour, 2.5, 5, 3.5),
                      arc_arrow(cx, cy, r, 20, 160, colour, 2.5, 5, 3.5)])


def badge(cx, cy, r, colour):
    return circle(cx, cy, r, OUT, 2, fill=colour)


def dimension_v(x, y1, y2, colour=BLUE, tick=4):
    """Vertical measure: double arrow between two short ticks."""
    return "\n".join([
        line(x - tick, y1, x + tick, y1, colour, 2),
        line(x - tick, y2, x + tick, y2, colour, 2),
        arrow(x, y1 + 1, x, y2 - 1, colour, 2, 5, 3.5, both=True),
    ])


def dimension_h(y, x1, x2, colour=BLUE, tick=4):
    return "\n".join([
        line(x1, y - tick, x1, y + tick, colour, 2),
        line(x2, y - tick, x2, y + tick, colour, 2),
        arrow(x1 + 1, y, x2 - 1, y, colour, 2, 5, 3.5, both=True),
    ])


# ---------------------------------------------------------------- pages


def settings():
    return [gear(23, 19, 16, 12, 8, BLUE, hole=5)]


def advance():
    return [gear(18, 22, 14, 10.5, 8, BLUE, hole=4.5),
            gear(36, 10, 8.5, 6, 6, ORANGE, hole=2.5)]


def maintenance():
    return [printer(3, 15, 30, 16), wrench(37, 15, 135)]


# ---------------------------------------------------------------- paper and form (blue)


def line_spacing():
    return [sheet(4, 3, 26, 32),
            line(9, 11, 24, 11, OUT, 2), line(9, 24, 24, 24, OUT, 2),
            line(9, 17, 20, 17, MID, 2), line(9, 30, 20, 30, MID, 2),
            dimension_v(38, 11, 24)]


def form_length():
    return [sheet(6, 3, 22, 32), text_lines(10, 12, 12, 4, 6),
            dimension_v(37, 3, 35)]


def form_lock():
    return [sheet(4, 3, 24, 32), text_lines(8, 12, 14, 4, 6),
            padlock(27, 21, 15, 12, BLUE)]


def head_blank():
    return [sheet(8, 3, 30, 32), rect(10, 5, 26, 11, stroke=None, fill="#DCE9F8"),
            dimension_v(23, 4, 16), text_lines(12, 21, 22, 3, 5)]


def back_headblank():
    return [sheet(14, 3, 28, 32), rect(16, 5, 24, 11, stroke=None, fill="#DCE9F8"),
            dimension_v(28, 4, 16), text_lines(18, 21, 20, 3, 5),
            arrow(6, 34, 6, 6, OUT, 2.5, 6, 4)]


def peeling_pos():
    return [rect(13, 2, 20, 26, fill=PAPER),
            line(13, 11, 33, 11, BLUE, 2, dash="3,2"),
            text_lines(16, 16, 14, 2, 5),
            rect(3, 24, 40, 11, fill=LIGHT, rx=2),
            line(9, 24, 37, 24, OUT, 3),
            dimension_v(39, 11, 24)]


def page_skip():
    return [rect(8, 2, 22, 15, fill=PAPER), rect(8, 21, 22, 15, fill=PAPER),
            line(8, 19, 30, 19, BLUE, 2, dash="2,2"),
            text_lines(12, 7, 12, 2, 5), text_lines(12, 26, 12, 2, 5),
            arc_arrow(31, 19, 9, -100, 100, BLUE, 2.5, 5, 3.5)]


def load_paper():
    return [rect(14, 2, 18, 22, fill=PAPER),
            arrow(23, 5, 23, 19, BLUE, 2.5, 6, 4),
            rect(3, 20, 40, 15, fill=LIGHT, rx=3),
            line(10, 20, 36, 20, OUT, 3),
            line(9, 30, 37, 30, OUT, 2),
            circle(38, 25, 1.5, stroke=None, fill=TEAL)]


def paper_sign():
    return [sheet(4, 3, 22, 32), text_lines(8, 12, 12, 4, 6),
            rect(33, 13, 9, 12, fill=BLUE, rx=2),
            line(30, 16, 27, 16, BLUE, 2, dash="2,2"), line(30, 22, 27, 22, BLUE, 2, dash="2,2"),
            circle(37.5, 19, 2, stroke=None, fill=PAPER)]


def left_space():
    return [sheet(5, 3, 34, 32), rect(7, 5, 12, 28, stroke=None, fill="#DCE9F8"),
            text_lines(21, 15, 12, 4, 5, OUT),
            dimension_h(10, 6, 19)]


def black_sign():
    return [sheet(8, 3, 28, 32), text_lines(19, 12, 11, 4, 6),
            rect(11, 21, 6, 11, stroke=None, fill=INK),
            arrow(45, 26, 38, 26, BLUE, 2.5, 5, 3.5)]


def black_sign_pos():
    return [sheet(8, 3, 28, 32), text_lines(19, 12, 11, 4, 6),
            rect(11, 23, 6, 9, stroke=None, fill=INK),
            dimension_v(4, 3, 23)]


def eject_dir():
    return [rect(15, 3, 16, 18, fill=PAPER), text_lines(18, 8, 9, 2, 5),
            rect(5, 19, 36, 15, fill=LIGHT, rx=3),
            line(12, 19, 34, 19, OUT, 3), line(11, 29, 35, 29, OUT, 2),
            arrow(38, 16, 38, 3, BLUE, 2.5, 5, 3.5),
            arrow(8, 16, 8, 3, BLUE, 2.5, 5, 3.5)]


def cut_pos_feed():
    return [rect(8, 2, 22, 34, fill=PAPER),
            line(4, 24, 34, 24, BLUE, 2, dash="3,2"),
            text_lines(11, 28, 12, 2, 4),
            arrow(19, 5, 19, 19, OUT, 2.5, 5, 3.5),
            polygon([(44, 24), (36, 19), (36, 29)], OUT, 2, fill=BLUE)]


def cover_detect():
    return [rect(4, 20, 32, 14, fill=LIGHT, rx=3),
            line(9, 29, 31, 29, OUT, 2),
            polygon([(6, 19), (27, 6), (31, 9), (12, 20)], OUT, 2, fill=SHADE),
            circle(37, 10, 7, OUT, 2, fill=BLUE),
            line(37, 6, 37, 11, PAPER, 2.5), circle(37, 14.5, 1.3, stroke=None, fill=PAPER)]


def form_width():
    return [sheet(6, 11, 34, 24), text_lines(10, 19, 24, 3, 5),
            dimension_h(5, 6, 40)]


def cutter_set():
    return [circle(9, 11, 5, BLUE, 2.5), circle(9, 27, 5, BLUE, 2.5),
            polygon([(13, 14), (42, 30), (39, 31), (21, 21)], OUT, 2, fill=LIGHT),
            polygon([(13, 24), (42, 8), (39, 7), (21, 17)], OUT, 2, fill=LIGHT),
            circle(21, 19, 1.5, stroke=None, fill=OUT)]


def invoice_type():
    zig = [(8, 34)]
    for i in range(7):
        zig.append((8 + i * 4 + 2, 31))
        zig.append((8 + i * 4 + 4, 34))
    d = "M8,3 H36 V34 " + " ".join("L%g,%g" % p for p in reversed(zig)) + " Z"
    return [path(d, OUT, 2, fill=PAPER),
            line(12, 9, 32, 9, BLUE, 2.5), text_lines(12, 15, 16, 2, 5),
            ellipse(28, 26, 6.5, 5, RED, 2), star(28, 26, 2.6, 1.1, RED, sw=1)]


# ---------------------------------------------------------------- print mode (orange)


def compress():
    narrow_a = [polyline([(18, 29), (23, 9), (28, 29)], OUT, 2.5), line(19.6, 23, 26.4, 23, OUT, 2.5)]
    return narrow_a + [arrow(2, 19, 14, 19, ORANGE, 2.5, 5, 4), arrow(44, 19, 32, 19, ORANGE, 2.5, 5, 4)]


def prt_speed():
    return [path("M6,31 A17,17 0 0 1 40,31 Z", OUT, 2, fill=PAPER),
            path("M33.5,18 A17,17 0 0 1 40,31", ORANGE, 4),
            line(10, 31, 12, 31, OUT, 2), line(11.5, 20, 13, 21.5, OUT, 2), line(23, 15, 23, 17, OUT, 2),
            line(23, 31, 33, 21, ORANGE, 2.5), circle(23, 31, 2.5, stroke=None, fill=OUT)]


def prt_direction():
    return [print_head(16, 3, 14, 10, ORANGE),
            arrow(4, 23, 42, 23, OUT, 2.5, 6, 4, both=True),
            line(6, 32, 40, 32, MID, 2, dash="4,3")]


def quiet_mode():
    return [speaker(4, 19, 20, ORANGE),
            path("M38,8 A11,11 0 0 0 38,30 A14,14 0 0 1 38,8 Z", OUT, 2, fill=ORANGE)]


def auto_lf():
    return [line(6, 8, 30, 8, MID, 2), line(6, 31, 26, 31, MID, 2),
            polyline([(37, 5), (37, 20), (13, 20)], ORANGE, 3),
            arrow(14, 20, 7, 20, ORANGE, 3, 6, 5)]


def copy_mode():
    return [sheet(5, 3, 22, 27, fill="#F8D7AE"),
            sheet(17, 9, 24, 27), text_lines(21, 18, 14, 3, 5)]


def high_quality():
    return [sheet(4, 3, 24, 32), text_lines(8, 12, 14, 4, 6),
            star(33, 24, 11, 5, ORANGE, stroke=OUT, sw=2)]


def head_pin():
    items = [rect(5, 4, 16, 30, fill=LIGHT, rx=2), rect(21, 4, 6, 30, fill=ORANGE)]
    for i in range(7):
        y = 7 + i * 4
        items.append(line(27, y, 34, y, OUT, 2))
        items.append(circle(40, y, 1.5, stroke=None, fill=INK))
    return items


def pin_switch():
    items = [rect(4, 4, 10, 30, fill=ORANGE, rx=2)]
    for i in range(7):
        items.append(line(14, 7 + i * 4, 19, 7 + i * 4, OUT, 2))
    items += [rect(24, 12, 19, 12, fill=ORANGE, rx=6), circle(37, 18, 4, OUT, 2, fill=PAPER)]
    return items


def gradient():
    shades = ["#FFFFFF", "#C3CDD7", "#8795A3", "#2E3A46"]
    items = [rect(3 + i * 10, 8, 10, 18, stroke=None, fill=c) for i, c in enumerate(shades)]
    items.append(rect(3, 8, 40, 18, OUT, 2))
    items.append(polygon([(28, 30), (32, 36), (24, 36)], OUT, 1.5, fill=ORANGE))
    return items


def error_beep():
    return [speaker(3, 21, 19, ORANGE),
            path("M23,15 A8,8 0 0 1 23,27", OUT, 2.5),
            path("M27,11 A13,13 0 0 1 27,31", OUT, 2.5),
            circle(38, 9, 7, OUT, 2, fill=RED),
            line(38, 5, 38, 10, PAPER, 2.5), circle(38, 13.5, 1.3, stroke=None, fill=PAPER)]


# ---------------------------------------------------------------- characters (green)


def emulation():
    items = [rect(8, 8, 30, 22, fill=GREEN, rx=2)]
    for x in (13, 19, 25, 31):
        items.append(line(x + 1, 3, x + 1, 8, OUT, 2))
        items.append(line(x + 1, 30, x + 1, 35, OUT, 2))
    items.append(rect(8, 8, 30, 22, OUT, 2, rx=2))
    items.append(centred_text("ESC", 23, 19, 9, PAPER, 1.8, 1.2))
    return items


def char_mode():
    a, _ = text("A", 5, 10, 18, OUT, 2.5)
    c, _ = text("中", 26, 10, 18, GREEN, 2.5)
    return [a, c, line(22, 6, 22, 32, MID, 2)]


def font():
    a, _ = text("A", 4, 7, 26, OUT, 3)
    s, _ = text("a", 27, 16, 17, GREEN, 2.5)
    return [a, s]


def eng_pitch():
    a1, _ = text("A", 7, 5, 15, OUT, 2.5)
    a2, _ = text("A", 29, 5, 15, OUT, 2.5)
    return [a1, a2, dimension_h(30, 12, 34, GREEN)]


def chi_pitch():
    a1, _ = text("中", 7, 5, 15, OUT, 2.5)
    a2, _ = text("中", 29, 5, 15, OUT, 2.5)
    return [a1, a2, dimension_h(30, 12, 34, GREEN)]


def slash_zero():
    z, _ = text("0", 14, 4, 30, OUT, 3)
    return [z, line(12, 32, 34, 6, GREEN, 3)]


def intl_char():
    return [circle(23, 19, 15, OUT, 2, fill=PAPER),
            ellipse(23, 19, 6.5, 15, GREEN, 2),
            line(8, 19, 38, 19, GREEN, 2),
            path("M11,11 Q23,15 35,11", GREEN, 2), path("M11,27 Q23,23 35,27", GREEN, 2),
            circle(23, 19, 15, OUT, 2)]


def char_set():
    items = [rect(4, 4, 38, 30, fill=PAPER), rect(4, 4, 13, 15, stroke=None, fill=GREEN)]
    items += [line(17, 4, 17, 34, OUT, 2), line(30, 4, 30, 34, OUT, 2), line(4, 19, 42, 19, OUT, 2),
              rect(4, 4, 38, 30, OUT, 2)]
    for s, x, y, c in (("A", 8, 8, PAPER), ("B", 21, 8, OUT), ("#", 34, 8, OUT),
                       ("中", 8, 23, OUT), ("a", 21, 23, OUT), ("0", 34, 23, OUT)):
        g, _ = text(s, x, y, 7.5, c, 1.6)
        items.append(g)
    return items


def language():
    a, _ = text("A", 9, 6, 10, PAPER, 2.2)
    c, _ = text("中", 27, 17, 10, OUT, 2.2)
    return [path("M3,4 H25 V19 H13 L8,24 V19 H3 Z", OUT, 2, fill=GREEN), a,
            path("M20,14 H43 V30 H38 V35 L33,30 H20 Z", OUT, 2, fill=PAPER), c]


def code_page():
    h, _ = text("#", 8, 12, 13, OUT, 2.2)
    a, _ = text("A", 30, 12, 13, GREEN, 2.5)
    return [sheet(3, 3, 40, 32), h, arrow(19, 18.5, 28, 18.5, GREEN, 2.2, 4.5, 3.5), a]


def self_check_font():
    a, _ = text("Aa", 13, 6, 10, GREEN, 2.2)
    return [rect(9, 2, 28, 22, fill=PAPER), a, line(13, 20, 33, 20, MID, 2),
            rect(3, 20, 40, 15, fill=LIGHT, rx=3), line(10, 20, 36, 20, OUT, 3),
            line(9, 30, 37, 30, OUT, 2), circle(38, 25, 1.5, stroke=None, fill=TEAL)]


# ---------------------------------------------------------------- interface (purple)


def baud_rate():
    wave = [(3, 24), (8, 24), (8, 10), (14, 10), (14, 24), (20, 24), (20, 10), (26, 10), (26, 24),
            (32, 24), (32, 10), (38, 10), (38, 24), (43, 24)]
    return [polyline(wave, PURPLE, 2.5), arrow(4, 32, 42, 32, OUT, 2, 5, 3.5)]


def parity():
    items = []
    for i, bit in enumerate("101"):
        items.append(rect(3 + i * 9, 11, 9, 14, fill=PAPER))
        items.append(centred_text(bit, 7.5 + i * 9, 18, 7, OUT, 1.6))
    items.append(rect(32, 9, 11, 18, fill=PURPLE, rx=2))
    items.append(check_mark(36.3, 21.5, 6, PAPER, 2.5))
    return items


def data_bit():
    items = [rect(3, 12, 40, 14, fill=PAPER)]
    for i, bit in enumerate("10110010"):
        if bit == "1":
            items.append(rect(3 + i * 5, 12, 5, 14, stroke=None, fill=PURPLE))
    for i in range(1, 8):
        items.append(line(3 + i * 5, 12, 3 + i * 5, 26, OUT, 1.5))
    items.append(rect(3, 12, 40, 14, OUT, 2))
    items.append(line(3, 31, 43, 31, MID, 2))
    items.append(line(3, 29, 3, 33, MID, 2))
    items.append(line(43, 29, 43, 33, MID, 2))
    return items


def stop_bit():
    wave = [(2, 26), (6, 26), (6, 12), (12, 12), (12, 26), (18, 26), (18, 12), (24, 12)]
    octagon = []
    import math
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        octagon.append((35 + 8.5 * math.cos(a), 19 + 8.5 * math.sin(a)))
    return [polyline(wave, OUT, 2.5), line(24, 12, 26, 12, OUT, 2.5),
            polygon(octagon, OUT, 2, fill=PURPLE), line(30.5, 19, 39.5, 19, PAPER, 3)]


def protocol():
    return [rect(2, 7, 15, 12, fill=LIGHT, rx=1), line(9.5, 19, 9.5, 24, OUT, 2), line(5, 25, 14, 25, OUT, 2),
            rect(33, 6, 8, 6, fill=PAPER), rect(29, 11, 15, 11, fill=LIGHT, rx=2),
            arrow(19, 12, 28, 12, PURPLE, 2.5, 5, 3.5),
            arrow(28, 20, 19, 20, PURPLE, 2.5, 5, 3.5),
            line(4, 32, 42, 32, PURPLE, 2, dash="2,3")]


# ---------------------------------------------------------------- maintenance (teal and ink)


def ink_clean():
    return [print_head(12, 2, 22, 11),
            drop(17, 25, 2.6), drop(23, 30, 2.6), drop(29, 25, 2.6),
            sparkle(6, 24, 4), sparkle(40, 24, 4)]


def ink_deepclean():
    return [print_head(9, 2, 22, 11),
            drop(12, 23, 2.4), drop(20, 23, 2.4), drop(28, 23, 2.4),
            drop(16, 32, 2.4), drop(24, 32, 2.4),
            sparkle(5, 32, 3.5), sparkle(35, 30, 3.5),
            circle(38, 9, 7, OUT, 2, fill=TEAL), line(34, 9, 42, 9, PAPER, 2.5), line(38, 5, 38, 13, PAPER, 2.5)]


def ink_bearing_clean():
    return [line(2, 20, 44, 20, OUT, 3),
            rect(9, 11, 26, 18, fill=TEAL, rx=3),
            line(12, 15, 32, 15, PAPER, 2),
            line(15, 11, 15, 29, OUT, 1.5), line(22, 11, 22, 29, OUT, 1.5), line(29, 11, 29, 29, OUT, 1.5),
            rect(9, 11, 26, 18, OUT, 2, rx=3),
            sparkle(40, 7, 4), sparkle(5, 32, 3.5)]


def ink_bottom_clean():
    return [print_head(9, 2, 28, 11),
            rect(14, 21, 5, 12, fill=TEAL, rx=1),
            rect(5, 32, 36, 4, fill=LIGHT, rx=1),
            arrow(22, 26, 37, 26, TEAL, 2.5, 5, 3.5),
            sparkle(40, 18, 3)]


def ink_changebox():
    return [ink_box(4, 5, 18, 26), swap_arrows(34, 19, 8)]


def ink_changehead():
    return [print_head(3, 9, 20, 14), swap_arrows(34, 19, 8)]


def ink_dry():
    return [drop(14, 24, 9, INK, OUT, 2), path("M9,24 A5,5 0 0 0 13,29", PAPER, 2),
            clock(33, 23, 10, OUT, PAPER, 2, hour=(0, -0.55), minute=(0.55, 0), ticks=False),
            circle(33, 23, 10, TEAL, 2.5)]


def ink_holecheck():
    items = [sheet(3, 2, 40, 34)]
    for block in range(3):
        x0 = 7 + block * 11
        for i in range(5):
            y = 10 + i * 5
            items.append(line(x0 + i * 1.5, y, x0 + i * 1.5 + 5, y, TEAL if block == 1 else INK, 2))
    return items


def ink_adjust():
    items = []
    for i in range(6):
        x = 6 + i * 7
        items.append(line(x, 4, x, 17, INK, 2.5))
        items.append(line(x + 3, 21, x + 3, 34, TEAL, 2.5))
    return items


def ink_horizontal():
    return [sheet(3, 3, 26, 32), text_lines(7, 11, 14, 2, 5),
            line(7, 21, 24, 21, TEAL, 3), text_lines(7, 28, 14, 1, 5),
            arrow(37, 16, 37, 3, TEAL, 2.5, 6, 4), arrow(37, 24, 37, 36, TEAL, 2.5, 6, 4),
            line(32, 20, 42, 20, OUT, 2)]


def ink_selftest():
    return [rect(9, 2, 22, 22, fill=PAPER), text_lines(13, 7, 14, 3, 4),
            rect(3, 20, 40, 15, fill=LIGHT, rx=3), line(10, 20, 36, 20, OUT, 3),
            line(9, 30, 30, 30, OUT, 2),
            badge(37, 10, 7, TEAL), check_mark(35.8, 12.6, 6, PAPER, 2.5)]


def ink_timer():
    return [circle(23, 19, 16, TEAL, 3, fill=PAPER),
            clock(23, 19, 13, OUT, PAPER, 2, hour=(0, -0.55), minute=(0.62, 0.3)),
            circle(23, 19, 2, stroke=None, fill=TEAL)]


# Icon names as the scheme files give them, with the drawing and a short description.
ICONS = [
    ("00_ADVANCE", advance, "Two gears: the advanced settings page."),
    ("01_LINE_SPACING", line_spacing, "Sheet with two text lines and the distance between them."),
    ("02_FORM_LENGTH", form_length, "Sheet with its length measured beside it."),
    ("03_FORM_LOCK", form_lock, "Sheet with a padlock: form length locked."),
    ("04_HEAD_BLANK", head_blank, "Sheet with the blank top margin measured."),
    ("05_BACK_HEADBLANK", back_headblank, "Top margin measured, with a backward-feed arrow."),
    ("06_PEELING_POS", peeling_pos, "Paper out of the printer, tear/peel line and its distance to the edge."),
    ("07_COMPRESS", compress, "Narrow letter A squeezed between two arrows: compressed print."),
    ("08_PAGE_SKIP", page_skip, "Two forms with an arrow jumping over the perforation."),
    ("09_PRT_SPEED", prt_speed, "Speed gauge with its needle in the fast zone."),
    ("10_PRT_DIRECTION", prt_direction, "Print head over a double arrow: print direction."),
    ("11_LOAD_PAPER", load_paper, "Sheet going down into the printer."),
    ("12_QUIET_MODE", quiet_mode, "Loudspeaker and moon: quiet mode."),
    ("13_AUTO_LF", auto_lf, "Line-feed (return) arrow between text lines."),
    ("14_COPY_MODE", copy_mode, "Two overlapping sheets: copies."),
    ("15_HIGH_QUALITY", high_quality, "Printed sheet with a star: high quality."),
    ("16_EMULATION", emulation, "Command-set chip marked ESC: printer command emulation."),
    ("17_CHAR_MODE", char_mode, "Letter A and a CJK-style character: character mode."),
    ("18_FONT", font, "Large A and small a: font."),
    ("19_ENG_PITCH", eng_pitch, "Two letters A with the pitch measured below."),
    ("20_CHI_PITCH", chi_pitch, "Two CJK-style characters with the pitch measured below."),
    ("21_SLASH_ZERO", slash_zero, "Zero with a slash."),
    ("22_INTL_CHAR", intl_char, "Globe: international characters."),
    ("23_CHAR_SET", char_set, "Table of characters: character set."),
    ("24_BAUD_RATE", baud_rate, "Square wave with a speed arrow: baud rate."),
    ("25_PARITY", parity, "Data bits followed by a checked parity bit."),
    ("26_DATA_BIT", data_bit, "Byte of eight bit cells: data bits."),
    ("27_STOP_BIT", stop_bit, "Bit wave ending at a stop sign: stop bits."),
    ("28_PROTOCOL", protocol, "Computer and printer with arrows both ways: handshake protocol."),
    ("29_HEAD_PIN", head_pin, "Impact print head with its column of pins."),
    ("30_PIN_SWITCH", pin_switch, "Pin column with a toggle switch."),
    ("31_PAPER_SIGN", paper_sign, "Sheet watched by a paper sensor."),
    ("32_LEFT_SPACE", left_space, "Sheet with the blank left margin measured."),
    ("33_GRADIENT", gradient, "Grey steps from light to dark with a marker: print density."),
    ("34_BLACK_SIGN", black_sign, "Sheet with a black mark and a sensor arrow."),
    ("35_LANGUAGE", language, "Two speech bubbles, A and a CJK-style character: language."),
    ("36_BLACK_SIGN_POS", black_sign_pos, "Sheet with a black mark and its position measured."),
    ("37_EJECTDIR", eject_dir, "Paper leaving the printer with direction arrows."),
    ("40_CUT_POS_FEED", cut_pos_feed, "Paper fed down to a dashed cut line at the cutter."),
    ("41_COVER_DETECT", cover_detect, "Printer with its cover open and an alert sign."),
    ("42_FORM_WIDTH", form_width, "Sheet with its width measured above it."),
    ("43_CUTTER_SET", cutter_set, "Scissors: cutter settings."),
    ("44_ERROR_BEEP", error_beep, "Sounding loudspeaker with an alert sign: error beep."),
    ("45_CODE_PAGE", code_page, "Page with a code sign mapped to a letter: code page."),
    ("46_SELF_CHECK_FONT", self_check_font, "Printer printing letters: self-test font."),
    ("47_INVOICE_TYPE", invoice_type, "Receipt with a torn edge and a red seal: invoice type."),
    ("99_MAINTENANCE", maintenance, "Printer with a wrench: the maintenance page."),
    ("100_SETTINGS", settings, "Gear: the base settings page, and the fallback icon."),
    ("INK_ADJUST", ink_adjust, "Two rows of offset lines: print head alignment."),
    ("INK_BEARING_CLEAN", ink_bearing_clean, "Roller on its shaft with glints: bearing cleaning."),
    ("INK_BOTTOM_CLEAN", ink_bottom_clean, "Wiper moving under the print head: bottom cleaning."),
    ("INK_CHANGEBOX", ink_changebox, "Ink box with change arrows."),
    ("INK_CHANGEHEAD", ink_changehead, "Print head with change arrows."),
    ("INK_CLEAN", ink_clean, "Print head with drops and glints: head cleaning."),
    ("INK_DEEPCLEAN", ink_deepclean, "Print head with many drops and a plus: deep cleaning."),
    ("INK_DRY", ink_dry, "Ink drop and clock: ink dry time."),
    ("INK_HOLECHECK", ink_holecheck, "Sheet with the staircase nozzle-check pattern."),
    ("INK_HORIZONTAL", ink_horizontal, "Print line on a sheet with up and down arrows: vertical position."),
    ("INK_SELFTEST", ink_selftest, "Printer printing a page, with a tick: self test."),
    ("INK_TIMER", ink_timer, "Clock: printer clock."),
]


def ALL():
    """(name, svg text, description) of every icon."""
    for name, draw, what in ICONS:
        yield name, document(W, H, [i for i in draw() if i]), what
