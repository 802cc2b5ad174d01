# SPDX-License-Identifier: Apache-2.0
"""Maintenance pictures, 346 x 194 pixels.

IMG_<short name> is the first screen of a maintenance item; <guide><n> are the
steps of the head and ink-box change guides.  The step meanings are listed
in resources/pictures/README.md.
"""

from scenes import (H, W, big_arc_arrow, big_arrow, capping_station, closeup, done_badge, head,
                    ink_box, ink_compartment, lever_down_arrow, new_box_shaken, new_head_with_cap,
                    new_head_with_tape, nozzle_pattern, scaled, std_printer, step_badge,
                    waiting_badge, wide_printer)
from svg import (BACKGROUND, INK, LIGHT, MID, ORANGE, OUT, PAPER, RED, TEAL, centred_text, circle,
                 clock, document, drop, line, padlock, path, rect, sparkle, text_lines, wrench)


def lid_opening():
    return big_arc_arrow(173, 112, 96, -150, -104, TEAL, 6, 16, 11)


def lid_closing():
    return big_arc_arrow(173, 112, 96, -78, -30, TEAL, 6, 16, 11)


def front_opening():
    return big_arc_arrow(173, 60, 112, 60, 100, TEAL, 6, 16, 11)


def front_closing():
    return big_arrow(324, 186, 324, 128, TEAL)


def swap(cx, cy, r=34):
    return "\n".join([big_arc_arrow(cx, cy, r, 200, 335, TEAL, 6, 15, 11),
                      big_arc_arrow(cx, cy, r, 20, 155, TEAL, 6, 15, 11)])


# ---------------------------------------------------------------- head change


def changehead(step):
    scenes = {
        1: lambda: [std_printer("open", highlight="head"), lid_opening()],
        2: lambda: [closeup("old-up", "up")],
        3: lambda: [new_head_with_tape()],
        4: lambda: [closeup("new-in", "down"), lever_down_arrow()],
        5: lambda: [std_printer("closed"), lid_closing(), done_badge()],
    }
    return scenes[step]()


def changehead_a(step):
    scenes = {
        1: lambda: [wide_printer("open"), front_opening()],
        2: lambda: [closeup("old-up", "up", box=False)],
        3: lambda: [closeup("new-in", "down", box=False), lever_down_arrow()],
        4: lambda: [wide_printer("closed"), front_closing(), done_badge()],
    }
    return scenes[step]()


def changehead_b(step):
    scenes = {
        1: lambda: [std_printer("open"), lid_opening()],
        2: lambda: [std_printer("open", highlight="head", moving=True), waiting_badge()],
        3: lambda: [closeup("old-in", "down", "full-up", latch_pressed=True)],
        4: lambda: [closeup("old-in", "up", "none")],
        5: lambda: [closeup("old-up", "up", "none")],
        6: lambda: [new_head_with_cap()],
        7: lambda: [closeup("new-down", "up", "none")],
        8: lambda: [closeup("new-in", "down", "none"), lever_down_arrow()],
        9: lambda: [closeup("new-in", "down", "new-down")],
        10: lambda: [std_printer("closed"), lid_closing(), done_badge()],
    }
    return scenes[step]()


# ---------------------------------------------------------------- ink-box change


def changebox(step):
    scenes = {
        1: lambda: [std_printer("open", highlight="box"), lid_opening()],
        2: lambda: [closeup("in", "down", "old-up", latch_pressed=True)],
        3: lambda: [new_box_shaken()],
        4: lambda: [closeup("in", "down", "new-in")],
        5: lambda: [std_printer("closed"), lid_closing(), done_badge()],
    }
    return scenes[step]()


def changebox_c(step):
    scenes = {
        1: lambda: [std_printer("closed", compartment="open"),
                    big_arc_arrow(241, 110, 64, -120, -60, TEAL, 5, 14, 10)],
        2: lambda: [ink_compartment("old-up")],
        3: lambda: [new_box_shaken()],
        4: lambda: [ink_compartment("new-in")],
        5: lambda: [std_printer("closed", compartment="closed"),
                    big_arc_arrow(241, 110, 64, -60, -120, TEAL, 5, 14, 10), done_badge()],
    }
    return scenes[step]()


def changebox_single(which):
    """Wide printer, front open, box A (black, left) or B (red, right) going in."""
    boxes = ("out", "in") if which == "A" else ("in", "out")
    return [wide_printer("open", boxes)]


# ---------------------------------------------------------------- first screens


def img_clean(deep=False):
    items = [rect(58, 6, 282, 182, OUT, 2, fill="#DDE4EB", rx=14),
             head(168, 16, TEAL, nozzles=True), capping_station(140, 150, 120)]
    columns = (184, 200, 216) if not deep else (176, 192, 208, 224)
    for i, x in enumerate(columns):
        for k, y in enumerate((112, 134) if not deep else (108, 124, 140)):
            items.append(drop(x, y + (i % 2) * 6, 4.5 if not deep else 5.5, INK))
    items += [sparkle(112, 60, 12, TEAL, 4), sparkle(290, 84, 10, TEAL, 4)]
    if deep:
        items += [sparkle(104, 128, 9, TEAL, 4), sparkle(300, 140, 12, TEAL, 4),
                  circle(300, 36, 20, OUT, 2.5, fill=TEAL), line(288, 36, 312, 36, PAPER, 5),
                  line(300, 24, 300, 48, PAPER, 5)]
    return items


def img_bearing_clean():
    """The carriage runs back and forth along its rail to wipe it."""
    items = [rect(58, 6, 282, 182, OUT, 2, fill="#DDE4EB", rx=14),
             rect(66, 112, 266, 14, OUT, 2, fill=MID),
             rect(140, 58, 96, 78, OUT, 3, fill=LIGHT, rx=8),
             scaled([head(0, 0, TEAL)], 162, 44, 0.8),
             big_arrow(124, 160, 76, 160, TEAL), big_arrow(252, 160, 300, 160, TEAL),
             sparkle(92, 96, 9, TEAL, 4), sparkle(286, 94, 11, TEAL, 4), sparkle(306, 40, 9, TEAL, 4)]
    return items


def img_bottom_clean():
    return [rect(58, 6, 282, 182, OUT, 2, fill="#DDE4EB", rx=14),
            head(150, 16, TEAL, w=100, nozzles=True),
            rect(136, 118, 14, 46, OUT, 3, fill=TEAL, rx=3),
            rect(96, 160, 206, 14, OUT, 3, fill=LIGHT, rx=4),
            big_arrow(162, 134, 242, 134, TEAL),
            sparkle(282, 116, 10, TEAL, 4), sparkle(100, 70, 10, TEAL, 4)]


def img_change_head(printer):
    return [printer, scaled([head(0, 0, TEAL, nozzles=True)], 268, 60, 0.75), swap(292, 90, 46)]


def img_change_box(printer, ink=INK):
    return [printer, scaled([ink_box(0, 0, ink)], 272, 52, 0.75), swap(292, 86, 46)]


def img_holecheck(colours):
    paper = nozzle_pattern(124, 164, colours, 4) + nozzle_pattern(124, 198, colours[::-1], 4)
    printer = std_printer("closed", paper=paper, paper_height=80)
    return [scaled([printer], 0, -38, 1), big_arrow(300, 120, 300, 176, TEAL, 5, 14, 10)]


def img_adjust():
    items = [rect(36, 14, 274, 170, OUT, 3, fill=PAPER)]
    for col in range(5):
        x0 = 56 + col * 52
        offset = (col - 2) * 3
        for i in range(4):
            items.append(line(x0 + i * 9, 36, x0 + i * 9, 90, INK, 3))
            items.append(line(x0 + i * 9 + offset, 96, x0 + i * 9 + offset, 150, TEAL, 3))
        items.append(centred_text(str(col - 2 + 3), x0 + 13, 168, 12, OUT, 2.5))
    items.append(rect(154, 28, 46, 130, ORANGE, 4, rx=6))
    return items


def img_horizontal():
    sheet = [rect(118, 14, 110, 168, OUT, 3, fill=PAPER),
             text_lines(134, 40, 78, 3, 12, MID, 3),
             line(134, 98, 212, 98, TEAL, 5),
             text_lines(134, 132, 78, 3, 12, MID, 3)]
    return sheet + [big_arrow(262, 84, 262, 24, TEAL), big_arrow(262, 112, 262, 172, TEAL),
                    line(246, 98, 278, 98, OUT, 3)]


def img_dry():
    return [rect(60, 18, 130, 160, OUT, 3, fill=PAPER), text_lines(78, 46, 94, 6, 18, MID, 3),
            drop(126, 112, 26, INK), path("M112,112 A14,14 0 0 0 124,126", PAPER, 4),
            circle(250, 98, 52, TEAL, 5, fill=PAPER),
            clock(250, 98, 44, OUT, PAPER, 4, hour=(0, -0.55), minute=(0.6, 0.2))]


def img_timer():
    return [scaled([std_printer("closed")], 30, 30, 0.7),
            circle(262, 86, 58, TEAL, 6, fill=PAPER),
            clock(262, 86, 50, OUT, PAPER, 4.5, hour=(-0.35, -0.45), minute=(0.62, 0.1)),
            circle(262, 86, 5, None, 0, fill=TEAL)]


def img_selftest():
    paper = [line(124, 164, 220, 164, MID, 3), line(124, 176, 200, 176, MID, 3)]
    return [std_printer("closed", paper=paper), done_badge(306, 150, 24)]


def img_inquiry():
    items = [rect(40, 24, 46, 140, OUT, 3, fill=PAPER), rect(40, 74, 46, 90, None, 0, fill=INK),
             rect(40, 24, 46, 140, OUT, 3),
             rect(104, 24, 46, 140, OUT, 3, fill=PAPER), rect(104, 112, 46, 52, None, 0, fill=RED),
             rect(104, 24, 46, 140, OUT, 3)]
    for i in range(3):
        items.append(rect(196 - i * 8, 30 + i * 10, 100, 112, OUT, 3, fill=PAPER))
    items.append(text_lines(190, 70, 64, 3, 14, MID, 3))
    items.append(rect(178, 128, 142, 46, OUT, 3, fill=TEAL, rx=6))
    items.append(centred_text("12345", 249, 151, 24, PAPER, 4, 1.4))
    return items


def img_lock():
    return [rect(30, 20, 150, 96, OUT, 4, fill=LIGHT, rx=8), rect(44, 32, 122, 62, OUT, 3, fill=INK, rx=3),
            line(58, 52, 140, 52, TEAL, 5), line(58, 72, 116, 72, MID, 5),
            padlock(136, 86, 60, 52, TEAL, 4),
            rect(196, 110, 126, 64, OUT, 4, fill=LIGHT, rx=8), rect(208, 122, 102, 14, OUT, 2, fill=PAPER),
            line(216, 156, 302, 156, MID, 4), padlock(276, 126, 54, 46, ORANGE, 4)]


def img_maintenance():
    return [scaled([std_printer("closed")], 10, 10, 0.85), wrench(280, 56, 135, 4.5, TEAL, 2.5)]


# ---------------------------------------------------------------- the list


# Step pictures of the change guides: (picture, message key of its text, what it shows).
STEPS = [
    ("CHANGEHEAD1", "Step1", "Top cover opened; the print head on its carriage is ringed."),
    ("CHANGEHEAD2", "Step2", "Close-up: lock lever up, old head lifted out."),
    ("CHANGEHEAD3", "Step3", "New head; the protective tape is pulled off its nozzles."),
    ("CHANGEHEAD4", "Step4", "Close-up: new head seated, lock lever pressed down."),
    ("CHANGEHEAD5", "Step5", "Top cover closed, tick: finish with OK."),
    ("CHANGEHEADA1", "A4Step1", "Wide printer with its front cover opened."),
    ("CHANGEHEADA2", "A4Step2", "Close-up: head latch up, old head lifted out."),
    ("CHANGEHEADA3", "A4Step3", "Close-up: new head seated, latch closing."),
    ("CHANGEHEADA4", "A4Step4", "Front cover closing, tick: finish with OK."),
    ("CHANGEHEADB1", "CStep1", "Top cover opened."),
    ("CHANGEHEADB2", "CStep2", "Carriage travelling to the change position, clock: wait."),
    ("CHANGEHEADB3", "CStep3", "Close-up: release pressed, ink box lifted out (kept for later)."),
    ("CHANGEHEADB4", "CStep4", "Close-up: lock lever lifted."),
    ("CHANGEHEADB5", "CStep5", "Close-up: old head lifted out."),
    ("CHANGEHEADB6", "CStep6", "New head with its protective cap pulled off; do not touch the nozzles."),
    ("CHANGEHEADB7", "CStep7", "Close-up: new head going into the carriage."),
    ("CHANGEHEADB8", "CStep8", "Close-up: lock lever pressed down over the new head."),
    ("CHANGEHEADB9", "CStep9", "Close-up: ink box going back into its holder."),
    ("CHANGEHEADB10", "CStep10", "Top cover closed, tick: finish with OK."),
    ("CHANGEBOX1", "bStep1", "Top cover opened; the ink box on the carriage is ringed."),
    ("CHANGEBOX2", "bStep2", "Close-up: release lever pressed, empty ink box lifted out."),
    ("CHANGEBOX3", "bStep3", "New ink box shaken gently from side to side."),
    ("CHANGEBOX4", "bStep4", "Close-up: new ink box pushed in, click marks."),
    ("CHANGEBOX5", "bStep5", "Cover closing, tick: finish with OK."),
    ("CHANGEBOXC1", "bStep1", "Printer with a separate ink-box compartment: its cover opened."),
    ("CHANGEBOXC2", "bStep2", "Close-up of the compartment: release pressed, empty box lifted out."),
    ("CHANGEBOXC3", "bStep3", "New ink box shaken gently from side to side."),
    ("CHANGEBOXC4", "bStep4", "Close-up of the compartment: new box pushed in, click marks."),
    ("CHANGEBOXC5", "bStep5", "Compartment cover closing, tick: finish with OK."),
    ("CHANGEBOXA1", "A4Step5", "Wide printer, front open: new black ink box going into the left slot."),
    ("CHANGEBOXB1", "A4Step5", "Wide printer, front open: new red ink box going into the right slot."),
]

_GUIDES = {"CHANGEHEAD": changehead, "CHANGEHEADA": changehead_a, "CHANGEHEADB": changehead_b,
           "CHANGEBOX": changebox, "CHANGEBOXC": changebox_c,
           "CHANGEBOXA": lambda n: changebox_single("A"), "CHANGEBOXB": lambda n: changebox_single("B")}


def _step_scene(name):
    prefix = name.rstrip("0123456789")
    n = int(name[len(prefix):])
    return _GUIDES[prefix](n) + [step_badge(n)]


def _first_screens():
    """(picture, drawing, what it shows) for the first screen of each maintenance item."""
    black, black_red = (INK,), (INK, RED)
    std, wide = std_printer("closed"), wide_printer("closed")
    with_compartment = std_printer("closed", compartment="closed")
    yield "IMG_CLEAN", img_clean(), "Print head over its cap, drops and glints: head cleaning."
    yield "IMG_DEEPCLEAN", img_clean(deep=True), "Print head flushing many drops, glints and a plus: deep cleaning."
    yield "IMG_BEARING_CLEAN", img_bearing_clean(), "Carriage running both ways along its rail, glints: rail cleaning."
    yield "IMG_BOTTOM_CLEAN", img_bottom_clean(), "Wiper passing under the print head: bottom cleaning."
    yield "IMG_CHANGEHEAD", img_change_head(scaled([std], -20, 20, 0.85)), "Printer, head and change arrows."
    yield ("IMG_CHANGEHEADA", img_change_head(scaled([wide], -10, 30, 0.75)),
           "Wide (front-loading) printer, head and change arrows.")
    yield ("IMG_CHANGEHEADB", img_change_head(scaled([std_printer("open", highlight="head")], -20, 20, 0.85)),
           "Open printer with the head ringed, head and change arrows.")
    yield ("IMG_CHANGEHEADC", img_change_head(scaled([with_compartment], -20, 20, 0.85)),
           "Printer with an ink compartment, head and change arrows.")
    yield "IMG_CHANGEBOX", img_change_box(scaled([std], -20, 20, 0.85)), "Printer, black ink box and change arrows."
    yield ("IMG_CHANGEBOXA", img_change_box(scaled([wide], -10, 30, 0.75)),
           "Wide printer, black ink box and change arrows.")
    yield ("IMG_CHANGEBOXB", img_change_box(scaled([wide], -10, 30, 0.75), RED),
           "Wide printer, red ink box and change arrows.")
    yield ("IMG_CHANGEBOXC", img_change_box(scaled([with_compartment], -20, 20, 0.85)),
           "Printer with a separate ink compartment, ink box and change arrows.")
    yield "IMG_HOLECHECK", img_holecheck(black), "Printer printing the staircase nozzle-check pattern."
    for model, colours in (("K1A1", black_red), ("K1B2", black), ("K2C1", black),
                           ("K4F1", black_red), ("K5G1", black), ("K6H1", black)):
        kind = "black and red" if len(colours) > 1 else "black"
        yield ("IMG_HOLECHECK" + model, img_holecheck(colours),
               "Printer printing the nozzle-check pattern in %s (model %s)." % (kind, model))
    yield "IMG_ADJUST", img_adjust(), "Alignment pattern, groups 1-5, the best-aligned group framed."
    yield "IMG_HORIZONTAL", img_horizontal(), "Sheet with the print line and up/down arrows: vertical position."
    yield "IMG_DRY", img_dry(), "Printed sheet, ink drop and clock: ink dry time."
    yield "IMG_TIMER", img_timer(), "Printer and a large clock: printer clock."
    yield "IMG_SELFTEST", img_selftest(), "Printer printing a page, tick: self test."
    yield "IMG_INQUIRY", img_inquiry(), "Black and red ink levels, page stack and a counter: counters."
    yield "IMG_LOCK", img_lock(), "Screen and paper tray, each with a padlock: locks."
    yield "IMG_MAINTENANCE", img_maintenance(), "Printer and wrench: any other maintenance item."


def ALL():
    """(name, svg text, description) of every picture."""
    for name, items, what in _first_screens():
        yield name, document(W, H, [i for i in items if i], background=BACKGROUND), what
    for name, key, what in STEPS:
        yield name, document(W, H, [i for i in _step_scene(name) if i], background=BACKGROUND), \
            "%s (text `%s`)" % (what, key)
