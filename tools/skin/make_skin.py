#!/usr/bin/python3
"""Seekscape's interface skin: draws every interface picture into assets/UI/, writes the
manifest assets/UI/skin.json and a contact sheet to look at.

    /usr/bin/python3 tools/skin/make_skin.py            # everything
    /usr/bin/python3 tools/skin/make_skin.py button_    # only names starting so (no manifest)

See README.md beside this file for the look, the files and their 9-slice borders.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from PIL import Image, ImageDraw, ImageFilter  # noqa: E402

import glyphs  # noqa: E402
from paint import (OUTLINE, Arc, Canvas, Circle, Ellipse, Line, Linear, Part, Pie, Poly,  # noqa: E402
                   Radial, RRect, Shape, Star, Text, Xf, bevel, font, gloss, inner_shadow, inter,
                   minus, mix, noise, shade, shift, sticker, texture, union)

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "UI")

# -- palette ----------------------------------------------------------------------------------
# Taken from the painted scenes: honey and amber woods, cream paper, terracotta, sage and a
# soft teal for the cool accents. Each button colour is (light top, body, dark lip).
COLOURS = {
    "orange": ((255, 204, 104), (244, 146, 40), (190, 94, 24)),
    "green": ((178, 224, 108), (104, 172, 56), (60, 118, 34)),
    "blue": ((126, 206, 226), (52, 150, 190), (30, 98, 138)),
    "red": ((252, 140, 112), (222, 80, 60), (158, 44, 34)),
    "purple": ((204, 160, 232), (150, 98, 196), (98, 58, 146)),
    "cream": ((255, 251, 238), (242, 224, 190), (186, 152, 110)),
    "grey": ((222, 212, 198), (170, 156, 140), (118, 104, 92)),
}
GOLD = ((255, 236, 140), (250, 196, 60), (214, 136, 26))
WOOD = ((196, 132, 80), (150, 92, 50), (104, 60, 30))
WOOD_DARK = ((150, 96, 58), (112, 68, 38), (78, 44, 24))
PAPER = ((255, 250, 236), (250, 238, 212), (240, 222, 188))
CREAM_GLYPH = Linear([(255, 255, 252), (252, 240, 220)])

ASSETS = {}   # name -> (folder, function)
MANIFEST = {}


def asset(name, folder):
    def wrap(fn):
        ASSETS[name] = (folder, fn)
        return fn
    return wrap


def save(name, folder, cv_or_img, border=(0, 0, 0, 0), use=None, extra=None):
    img = cv_or_img.finish() if isinstance(cv_or_img, Canvas) else cv_or_img
    path = os.path.join(OUT, folder, name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)
    entry = {"file": folder + "/" + name + ".png", "width": img.size[0], "height": img.size[1],
             "border": {"left": border[0], "top": border[1], "right": border[2], "bottom": border[3]}}
    if use:
        entry["use"] = use
    if extra:
        entry.update(extra)
    MANIFEST[name] = entry


# -- round buttons -----------------------------------------------------------------------------
ROUND = 160


def round_base(cv, colour, pressed, cx=None, size=ROUND, ox=0, oy=0):
    """The round button: outline, darker lip below for depth, a body lit from above, a rim of
    light and a sheen. Pressed, the body sits down on its lip and darkens a little."""
    top, mid, dark = COLOURS[colour] if isinstance(colour, str) else colour
    R = size * 0.40
    O = size * 0.034
    L = size * 0.045
    cx = ox + size / 2
    cy = oy + O + R + size * 0.025
    if pressed:
        cy += L * 0.8
        top, mid = shade(top, 0.92), shade(mid, 0.9)
    body = Shape().add(Circle(cx, cy, R))
    lip = Shape().add(Circle(cx, cy + (L * 0.2 if pressed else L), R))
    whole = union(body.mask(cv, O), lip.mask(cv, O))
    cv.shadow(whole, 0, size * 0.02 if pressed else size * 0.035, size * 0.03, 0.4)
    cv.fill(whole, OUTLINE)
    cv.fill(lip.mask(cv), dark)
    m = body.mask(cv)
    cv.fill(m, Linear([top, mid, shade(mid, 0.92)]))
    # a thin bright rim along the upper edge and a shadowed band along the lower one
    inner_shadow(cv, m, 0, -size * 0.02, size * 0.012, (255, 255, 255), 0.55)
    inner_shadow(cv, m, 0, size * 0.03, size * 0.03, dark, 0.5)
    hl = Shape().add(Ellipse(cx, cy - R * 0.42, R * 0.72, R * 0.42)).mask(cv)
    hl = hl.filter(ImageFilter.GaussianBlur(cv.p(size * 0.02)))
    cv.fill(inter(hl, m), Linear([(255, 255, 255, 170), (255, 255, 255, 20)]))
    return cx, cy, R


def glyph(cv, shape, cx, cy, box, dark, outline=None, paint=CREAM_GLYPH, shadow_dy=None):
    """A cream symbol with the skin's outline and a drop of the button's own dark colour."""
    s = box / 100.0
    xf = Xf(s, cx - 50 * s, cy - 50 * s)
    outline = outline if outline is not None else box * 0.038
    out = shape.mask(cv, outline, xf)
    dy = shadow_dy if shadow_dy is not None else box * 0.035
    cv.fill(shift(out, 0, cv.p(dy)).filter(ImageFilter.GaussianBlur(cv.p(box * 0.012))), dark, 0.7)
    cv.fill(out, OUTLINE)
    cv.fill(shape.mask(cv, 0, xf), paint)
    return xf


def strike(cv, xf, dark):
    """The red bar across a switched-off symbol."""
    bar = Shape().add(Line([(24, 24), (76, 76)], 9))
    cv.fill(bar.mask(cv, xf.len(6.5), xf), OUTLINE)
    cv.fill(bar.mask(cv, 0, xf), Linear([(255, 120, 96), (214, 62, 46)]))


ICON_BUTTONS = [
    # name, symbol, colour
    ("pause", "pause", "blue"), ("play", "play", "green"), ("hint", "hint", "orange"),
    ("home", "home", "orange"), ("replay", "replay", "orange"), ("next", "next", "green"),
    ("settings", "settings", "blue"), ("close", "close", "red"), ("back", "back", "orange"),
    ("sound_on", "sound_on", "blue"), ("sound_off", "sound_off", "grey"),
    ("music_on", "music_on", "blue"), ("music_off", "music_off", "grey"),
    ("notifications_on", "notifications_on", "blue"), ("notifications_off", "notifications_off", "grey"),
    ("language", "language", "blue"), ("info", "info", "blue"), ("video", "video", "purple"),
    ("plus", "plus", "green"), ("arrow_left", "arrow_left", "orange"), ("arrow_right", "arrow_right", "orange"),
    ("quit", "quit", "red"), ("more_games", "more_games", "purple"), ("like", "like", "blue"),
    ("privacy", "privacy", "cream"),
]
STRUCK = {"music_off", "notifications_off"}


def icon_button(name, symbol, colour, pressed):
    cv = Canvas(ROUND, ROUND)
    cx, cy, R = round_base(cv, colour, pressed)
    dark = COLOURS[colour][2]
    paint = CREAM_GLYPH
    if colour == "cream":
        paint = Linear([(120, 190, 220), (44, 128, 170)])
    xf = glyph(cv, glyphs.ALL[symbol](), cx, cy - R * 0.02, R * 1.5, dark, paint=paint)
    if symbol in STRUCK:
        strike(cv, xf, dark)
    return cv


def register_icon_buttons():
    for name, symbol, colour in ICON_BUTTONS:
        for pressed in (False, True):
            def fn(name=name, symbol=symbol, colour=colour, pressed=pressed):
                save("button_" + name + ("_pressed" if pressed else ""), "Buttons",
                     icon_button(name, symbol, colour, pressed),
                     use="round %s button%s, shown at 110 to 150 px" % (name.replace("_", " "),
                                                                        ", pressed" if pressed else ""))
            ASSETS["button_" + name + ("_pressed" if pressed else "")] = ("Buttons", fn)


register_icon_buttons()


# -- round bases, symbols alone ---------------------------------------------------------------
for _c in COLOURS:
    for _p in (False, True):
        def _fn(c=_c, p=_p):
            cv = Canvas(ROUND, ROUND)
            round_base(cv, c, p)
            save("button_round_%s%s" % (c, "_pressed" if p else ""), "Buttons", cv,
                 use="empty round button to put a symbol on, 110 to 150 px")
        ASSETS["button_round_%s%s" % (_c, "_pressed" if _p else "")] = ("Buttons", _fn)


@asset("hint_icon", "Icons")
def hint_icon():
    # the hint button's symbol on its own: the game tints it while the hint recharges
    cv = Canvas(128, 128)
    glyph(cv, glyphs.hint(), 64, 62, 120, (190, 94, 24))
    save("hint_icon", "Icons", cv, use="hint button symbol over button_round_orange, 96 px")


@asset("hint_progress", "Icons")
def hint_progress():
    # a full ring over the round button; the game shows part of it (radial fill) while the
    # hint recharges, so it must line up with the 160 px button's body
    cv = Canvas(ROUND, ROUND)
    R, O = ROUND * 0.40, ROUND * 0.034
    cx, cy = ROUND / 2, O + R + ROUND * 0.025
    ring = Shape().add(Circle(cx, cy, R + O * 0.4)).cut(Circle(cx, cy, R - 9))
    cv.fill(ring.mask(cv), Linear([(255, 240, 150), (250, 190, 50)]))
    inner_shadow(cv, ring.mask(cv), 0, 1.5, 1.5, (150, 80, 10), 0.6)
    save("hint_progress", "Icons", cv, use="recharge ring over the hint button (radial fill), 160 px like it")


# -- rectangular buttons (9-slice) --------------------------------------------------------------
BTN_W, BTN_H = 300, 128
BTN_BORDER = (58, 50, 58, 64)


def rect_button(colour, pressed):
    top, mid, dark = COLOURS[colour]
    cv = Canvas(BTN_W, BTN_H)
    O, L, r = 4.5, 8.0, 36.0
    x0, x1 = 6.0 + O, BTN_W - 6.0 - O
    y0 = 4.0 + O
    y1 = y0 + 94
    if pressed:
        y0 += L * 0.8
        y1 += L * 0.8
        top, mid = shade(top, 0.92), shade(mid, 0.9)
    lipd = L * 0.2 if pressed else L
    body = Shape().add(RRect(x0, y0, x1, y1, r))
    lip = Shape().add(RRect(x0, y0 + lipd, x1, y1 + lipd, r))
    whole = union(body.mask(cv, O), lip.mask(cv, O))
    cv.shadow(whole, 0, 3 if pressed else 5, 4, 0.4)
    cv.fill(whole, OUTLINE)
    cv.fill(lip.mask(cv), dark)
    m = body.mask(cv)
    cv.fill(m, Linear([top, mid, shade(mid, 0.93)]))
    inner_shadow(cv, m, 0, -3, 2, (255, 255, 255), 0.55)
    inner_shadow(cv, m, 0, 4, 5, dark, 0.45)
    # the sheen is a band, even along the middle, so the button stretches sideways cleanly
    band = Shape().add(RRect(x0 + 16, y0 + 6, x1 - 16, y0 + 42, 18)).mask(cv)
    band = band.filter(ImageFilter.GaussianBlur(cv.p(3)))
    cv.fill(inter(band, m), Linear([(255, 255, 255, 150), (255, 255, 255, 18)]))
    return cv


for _c in ("orange", "green", "blue", "red", "purple", "cream"):
    for _p in (False, True):
        def _fn(c=_c, p=_p):
            save("button_%s%s" % (c, "_pressed" if p else ""), "Buttons", rect_button(c, p), BTN_BORDER,
                 use="9-slice text button%s; label area is the top %d px of the body; 240-600 x 110-140 px"
                 % (", pressed: body 6 px lower" if p else "", 94))
        ASSETS["button_%s%s" % (_c, "_pressed" if _p else "")] = ("Buttons", _fn)


# -- panels --------------------------------------------------------------------------------------
def wood_frame(cv, box, r, frame, wood=WOOD, grain_seed=1, outline=5.0, shadow=True):
    """A mitred wooden frame: grain runs along each side, light falls from above."""
    x0, y0, x1, y1 = box
    outer = Shape().add(RRect(x0, y0, x1, y1, r))
    om = outer.mask(cv, outline)
    if shadow:
        cv.shadow(om, 0, 7, 9, 0.45)
    cv.fill(om, OUTLINE)
    m = outer.mask(cv)
    cv.fill(m, Linear([wood[0], wood[1], wood[2]]))
    # grain: sideways streaks on the top and bottom rails, upright ones on the sides
    tri = cv.blank()
    ix0, iy0, ix1, iy1 = [cv.p(v) for v in (x0 + frame, y0 + frame, x1 - frame, y1 - frame)]
    d = ImageDraw.Draw(tri)
    d.polygon([(cv.p(x0) - 50, cv.p(y0) - 50), (cv.p(x1) + 50, cv.p(y0) - 50), (ix1, iy0), (ix0, iy0)], fill=255)
    d.polygon([(cv.p(x0) - 50, cv.p(y1) + 50), (cv.p(x1) + 50, cv.p(y1) + 50), (ix1, iy1), (ix0, iy1)], fill=255)
    d.rectangle([ix0, iy0, ix1, iy1], fill=0)
    sides = minus(cv.blank(255), tri)
    texture(cv, inter(m, tri), noise(cv, 34, sx=60, sy=1.2, seed=grain_seed), (40, 20, 6), (255, 220, 170), 0.28)
    texture(cv, inter(m, sides), noise(cv, 34, sx=1.2, sy=60, seed=grain_seed + 1), (40, 20, 6), (255, 220, 170), 0.28)
    bevel(cv, m, 3.0, (255, 230, 190), (40, 20, 6), 0.5, 0.35)
    return m


def paper(cv, box, r, colours=PAPER, sunk=True):
    x0, y0, x1, y1 = box
    s = Shape().add(RRect(x0, y0, x1, y1, r))
    cv.fill(s.mask(cv, 3), OUTLINE, 0.85)
    m = s.mask(cv)
    cv.fill(m, Linear(list(colours)))
    if sunk:
        inner_shadow(cv, m, 0, 6, 7, (110, 60, 20), 0.45)
        inner_shadow(cv, m, 0, -2, 2, (255, 255, 255), 0.7)
    return m


def rivet(cv, x, y, r=7.0):
    sticker(cv, [Part(Shape().add(Circle(x, y, r)), Radial([(255, 246, 196), (236, 178, 56), (170, 104, 20)],
                                                                 centre=(x - r * 0.3, y - r * 0.35), radius=r * 1.4))],
            outline=2.0, inner=0, shadow=(0, 1.5, 1.2, 0.5))


def panel(cv, box, r=46, frame=26, wood=WOOD, rivets=True, paper_colours=PAPER, seed=1):
    x0, y0, x1, y1 = box
    wood_frame(cv, box, r, frame, wood, grain_seed=seed)
    pm = paper(cv, (x0 + frame, y0 + frame, x1 - frame, y1 - frame), max(8, r - frame + 6), paper_colours)
    if rivets:
        k = frame * 0.5 + 2
        for (x, y) in ((x0 + k + 4, y0 + k + 4), (x1 - k - 4, y0 + k + 4), (x0 + k + 4, y1 - k - 4), (x1 - k - 4, y1 - k - 4)):
            rivet(cv, x, y)
    return pm


@asset("panel_popup", "Panels")
def panel_popup():
    cv = Canvas(360, 360)
    panel(cv, (12, 10, 348, 340))
    save("panel_popup", "Panels", cv, (120, 120, 120, 120),
         use="9-slice pop-up body (messages, pause, prompts), 700-1100 x 450-800 px; paper starts 38 px in")


@asset("panel_wide", "Panels")
def panel_wide():
    cv = Canvas(480, 360)
    box = (12, 10, 468, 340)
    panel(cv, box, seed=5)
    # a title band of darker wood across the top, for full screens (settings, languages)
    band = Shape().add(RRect(38, 36, 442, 112, 14)).mask(cv)
    cv.fill(Shape().add(RRect(38, 36, 442, 112, 14)).mask(cv, 3), OUTLINE)
    cv.fill(band, Linear([(214, 120, 72), (178, 84, 48), (146, 62, 36)]))
    texture(cv, band, noise(cv, 30, sx=50, sy=1.5, seed=9), (60, 20, 6), (255, 200, 160), 0.25)
    bevel(cv, band, 2.5, (255, 220, 190), (60, 20, 6), 0.5, 0.4)
    line = Shape().add(RRect(38, 112, 442, 118, 2)).mask(cv)
    cv.fill(line, (236, 178, 70), 0.9)
    save("panel_wide", "Panels", cv, (120, 150, 120, 110),
         use="9-slice full-screen panel with a title band (top 36-112 px), 1200-1800 x 700-950 px")


@asset("panel_inner", "Panels")
def panel_inner():
    cv = Canvas(160, 160)
    paper(cv, (8, 8, 152, 152), 24, ((246, 232, 204), (240, 222, 190), (236, 216, 182)))
    save("panel_inner", "Panels", cv, (44, 44, 44, 44),
         use="9-slice sunken area inside a panel (message text, score lines), any size from 120 px")


@asset("panel_dark", "Panels")
def panel_dark():
    cv = Canvas(160, 160)
    s = Shape().add(RRect(8, 8, 152, 152, 30))
    cv.fill(s.mask(cv, 3), OUTLINE, 0.9)
    m = s.mask(cv)
    cv.fill(m, Linear([(96, 58, 32, 235), (70, 40, 22, 235)]))
    inner_shadow(cv, m, 0, 5, 6, (20, 8, 2), 0.6)
    inner_shadow(cv, m, 0, -2, 1.5, (255, 220, 170), 0.35)
    save("panel_dark", "Panels", cv, (48, 48, 48, 48),
         use="9-slice dark glassy plate behind counters and titles over a picture, any size from 120 px")


@asset("bar_background", "Panels")
def bar_background():
    # the offered-objects bar along the bottom of the play screen: a wooden shelf with a
    # brass rail on top; its bottom edge runs off the screen, so it has no bottom frame
    cv = Canvas(400, 220)
    box = (10, 14, 390, 250)
    wood_frame(cv, box, 40, 22, WOOD, grain_seed=3)
    paper(cv, (34, 40, 366, 240), 22, ((236, 204, 156), (222, 184, 132), (210, 170, 118)))
    rail = Shape().add(RRect(18, 16, 382, 30, 7))
    cv.fill(rail.mask(cv, 2.5), OUTLINE)
    cv.fill(rail.mask(cv), Linear([GOLD[0], GOLD[1], GOLD[2]]))
    gloss(cv, rail.mask(cv), 0.5)
    save("bar_background", "Panels", cv, (120, 70, 120, 30),
         use="9-slice bar of offered objects, full screen width x 200-240 px, bottom flush with the screen")


@asset("slot_frame", "Panels")
def slot_frame():
    cv = Canvas(200, 200)
    s = Shape().add(RRect(10, 8, 190, 188, 30))
    cv.shadow(s.mask(cv, 3), 0, 3, 3, 0.35)
    cv.fill(s.mask(cv, 3.5), OUTLINE)
    ring = s.mask(cv)
    cv.fill(ring, Linear([GOLD[0], GOLD[1], GOLD[2]]))
    bevel(cv, ring, 2, (255, 255, 230), (120, 60, 0), 0.6, 0.3)
    inner = Shape().add(RRect(20, 18, 180, 178, 22))
    cv.fill(inner.mask(cv, 1.5), (150, 90, 30))
    im = inner.mask(cv)
    cv.fill(im, Linear([(255, 250, 236), (246, 232, 206)]))
    inner_shadow(cv, im, 0, 5, 5, (120, 70, 20), 0.45)
    save("slot_frame", "Panels", cv, (52, 52, 52, 52),
         use="9-slice cell of one offered object (picture 180 px or a name), 160-230 px high")


@asset("slot_frame_found", "Panels")
def slot_frame_found():
    cv = Canvas(200, 200)
    s = Shape().add(RRect(10, 8, 190, 188, 30))
    cv.fill(s.mask(cv, 3.5), OUTLINE, 0.8)
    ring = s.mask(cv)
    cv.fill(ring, Linear([(190, 226, 130), (110, 176, 64), (70, 130, 40)]))
    inner = Shape().add(RRect(20, 18, 180, 178, 22))
    cv.fill(inner.mask(cv, 1.5), (60, 110, 30))
    im = inner.mask(cv)
    cv.fill(im, Linear([(236, 244, 214), (214, 228, 186)]))
    inner_shadow(cv, im, 0, 5, 5, (60, 100, 20), 0.45)
    save("slot_frame_found", "Panels", cv, (52, 52, 52, 52),
         use="9-slice cell of an object already found (same size as slot_frame)")


def pill_plate(cv, box, fill, sunk=True, rim=GOLD):
    x0, y0, x1, y1 = box
    r = (y1 - y0) / 2
    s = Shape().add(RRect(x0, y0, x1, y1, r))
    cv.shadow(s.mask(cv, 4), 0, 3, 3, 0.4)
    cv.fill(s.mask(cv, 4), OUTLINE)
    rm = s.mask(cv)
    cv.fill(rm, Linear([rim[0], rim[1], rim[2]]))
    bevel(cv, rm, 2, (255, 255, 230), (100, 50, 0), 0.6, 0.3)
    inner = Shape().add(RRect(x0 + 6, y0 + 6, x1 - 6, y1 - 6, r - 6))
    im = inner.mask(cv)
    cv.fill(inner.mask(cv, 1.5), OUTLINE, 0.8)
    cv.fill(im, Linear(list(fill)))
    if sunk:
        inner_shadow(cv, im, 0, 4, 4, (10, 4, 0), 0.55)
        inner_shadow(cv, im, 0, -1.5, 1.5, (255, 230, 200), 0.25)
    return im


@asset("timer_plate", "Panels")
def timer_plate():
    cv = Canvas(240, 100)
    pill_plate(cv, (8, 8, 232, 88), ((92, 56, 34), (70, 40, 22)))
    save("timer_plate", "Panels", cv, (50, 0, 50, 0),
         use="9-slice (sideways) plate of the play clock, cream digits, 200-320 x 90 px")


@asset("coin_counter", "Panels")
def coin_counter():
    cv = Canvas(300, 100)
    pill_plate(cv, (30, 12, 292, 84), ((92, 56, 34), (70, 40, 22)))
    save("coin_counter", "Panels", cv, (86, 0, 56, 0),
         use="9-slice (sideways) coin counter plate; the coin icon overlaps its left end, a plus button its right")


def bar_frame(w, h):
    cv = Canvas(w, h)
    pill_plate(cv, (6, 6, w - 6, h - 8), ((70, 42, 24), (92, 58, 34)))
    return cv


def bar_fill(w, h, colours, seed):
    cv = Canvas(w, h)
    r = h / 2 - 1
    s = Shape().add(RRect(1, 1, w - 1, h - 1, r))
    m = s.mask(cv)
    cv.fill(m, Linear(list(colours)))
    band = Shape().add(RRect(8, 4, w - 8, h * 0.45, h * 0.2)).mask(cv).filter(ImageFilter.GaussianBlur(cv.p(1.5)))
    cv.fill(inter(band, m), (255, 255, 255), 0.45)
    inner_shadow(cv, m, 0, -2, 2, shade(colours[-1], 0.7), 0.5)
    return cv


@asset("loading_bar_frame", "Bars")
def loading_bar_frame():
    save("loading_bar_frame", "Bars", bar_frame(400, 72), (40, 30, 40, 30),
         use="9-slice track of the loading bar, 900-1200 x 72 px; the fill goes 12 px inside it")


@asset("loading_bar_fill", "Bars")
def loading_bar_fill():
    save("loading_bar_fill", "Bars", bar_fill(200, 46, [(200, 238, 120), (118, 186, 60), (84, 150, 40)], 1), (24, 0, 24, 0),
         use="9-slice (sideways) fill of the loading bar, 46 px high, width driven by progress")


@asset("bonus_bar_frame", "Bars")
def bonus_bar_frame():
    save("bonus_bar_frame", "Bars", bar_frame(400, 60), (34, 26, 34, 26),
         use="9-slice track of the bonus-time bar, 1450 or 1750 x 60 px")


@asset("bonus_bar_fill", "Bars")
def bonus_bar_fill():
    save("bonus_bar_fill", "Bars", bar_fill(200, 36, [(255, 230, 110), (250, 160, 40), (226, 100, 30)], 2), (20, 0, 20, 0),
         use="9-slice (sideways) fill of the bonus bar, 36 px high; its width is the time left")


@asset("scrollbar_track", "Bars")
def scrollbar_track():
    save("scrollbar_track", "Bars", bar_frame(200, 36), (18, 0, 18, 0), use="9-slice carousel scroll bar track, 24-36 px high")


@asset("scrollbar_handle", "Bars")
def scrollbar_handle():
    save("scrollbar_handle", "Bars", bar_fill(100, 20, [(255, 236, 170), (240, 190, 90), (210, 140, 50)], 3), (10, 0, 10, 0),
         use="9-slice handle of the carousel scroll bar")


@asset("ribbon", "Panels")
def ribbon_asset():
    cv = Canvas(640, 180)
    ribbon(cv, 0, 640, 20, 130)
    save("ribbon", "Panels", cv, (150, 0, 150, 0),
         use="9-slice (sideways) title ribbon with folded ends, 600-1200 x 180 px; title on the middle band")


def ribbon(cv, x0, x1, y0, y1, colours=((236, 104, 80), (206, 70, 52), (158, 44, 34))):
    h = y1 - y0
    tail = h * 0.9
    fold = h * 0.25
    top, mid, dark = colours
    # tails behind, notched, lower than the band
    lt = Shape().add(Poly([(x0, y0 + fold + 14), (x0 + tail + 20, y0 + fold + 14), (x0 + tail + 20, y1 + fold),
                           (x0, y1 + fold), (x0 + tail * 0.38, (y0 + y1) / 2 + fold + 7)], 4))
    rt = Shape().add(Poly([(x1, y0 + fold + 14), (x1 - tail - 20, y0 + fold + 14), (x1 - tail - 20, y1 + fold),
                           (x1, y1 + fold), (x1 - tail * 0.38, (y0 + y1) / 2 + fold + 7)], 4))
    # the folds that tuck the band behind the tails
    lf = Shape().add(Poly([(x0 + tail - 6, y1), (x0 + tail + 20, y1 + fold), (x0 + tail + 20, y1 - 10)], 0))
    rf = Shape().add(Poly([(x1 - tail + 6, y1), (x1 - tail - 20, y1 + fold), (x1 - tail - 20, y1 - 10)], 0))
    band = Shape().add(RRect(x0 + tail - 6, y0, x1 - tail + 6, y1, 10))
    allm = union(lt.mask(cv, 5), rt.mask(cv, 5), band.mask(cv, 5), lf.mask(cv, 5), rf.mask(cv, 5))
    cv.shadow(allm, 0, 6, 7, 0.4)
    cv.fill(allm, OUTLINE)
    for t in (lt, rt):
        m = t.mask(cv)
        cv.fill(m, Linear([shade(mid, 0.82), shade(dark, 0.85)]))
        inner_shadow(cv, m, 0, -2, 2, (255, 200, 180), 0.3)
    for f in (lf, rf):
        cv.fill(f.mask(cv), shade(dark, 0.6))
    bm = band.mask(cv)
    cv.fill(bm, Linear([top, mid, dark]))
    inner_shadow(cv, bm, 0, -3, 2, (255, 220, 200), 0.6)
    inner_shadow(cv, bm, 0, 4, 4, shade(dark, 0.6), 0.4)
    # stitched seams along both edges
    # (one unbroken seam, so the band stretches without turning dashes into bars)
    for yy in (y0 + 10, y1 - 13):
        seam = Shape().add(RRect(x0 + tail + 6, yy, x1 - tail - 6, yy + 3, 1.5)).mask(cv)
        cv.fill(seam, (255, 214, 190), 0.55)
    sheen = Shape().add(RRect(x0 + tail + 4, y0 + 6, x1 - tail - 4, y0 + h * 0.42, 8)).mask(cv)
    cv.fill(inter(sheen.filter(ImageFilter.GaussianBlur(cv.p(3))), bm), (255, 255, 255), 0.22)
    return bm


# -- toggles ------------------------------------------------------------------------------------
TOG_W, TOG_H = 200, 100


def toggle_track(cv, on):
    colours = ((150, 210, 90), (96, 166, 52), (62, 118, 34)) if on else ((190, 176, 160), (150, 136, 122), (112, 98, 88))
    im = pill_plate(cv, (8, 14, 192, 86), (colours[2], colours[1]), rim=((236, 220, 196), (214, 192, 160), (180, 150, 116)))
    # a small mark on the empty side says which way is which without words
    if on:
        glyph(cv, glyphs.check(), 58, 50, 46, colours[2], outline=1.8)
    else:
        glyph(cv, glyphs.close(), 142, 50, 40, colours[2], outline=1.8)
    return im


def toggle_knob(cv, cx, cy, r=38):
    sticker(cv, [Part(Shape().add(Circle(cx, cy, r)), Radial([(255, 255, 250), (246, 236, 216), (214, 196, 170)],
                                                                 centre=(cx - r * 0.25, cy - r * 0.35), radius=r * 1.5),
                      gloss=0.35)], outline=4, inner=0, shadow=(0, 3.5, 3, 0.45))


for _on in (True, False):
    def _fn(on=_on):
        cv = Canvas(TOG_W, TOG_H)
        toggle_track(cv, on)
        save("toggle_track_" + ("on" if on else "off"), "Buttons", cv, use="switch track (knob drawn apart), 200 x 100 px")
        cv = Canvas(TOG_W, TOG_H)
        toggle_track(cv, on)
        toggle_knob(cv, 150 if on else 50, 48)
        save("toggle_" + ("on" if on else "off"), "Buttons", cv, use="whole switch, %s, 160-200 px wide" % ("on" if on else "off"))
    ASSETS["toggle_" + ("on" if _on else "off")] = ("Buttons", _fn)


@asset("toggle_knob", "Buttons")
def toggle_knob_asset():
    cv = Canvas(100, 100)
    toggle_knob(cv, 50, 48)
    save("toggle_knob", "Buttons", cv, use="switch knob: centre 50 px in from either end of the track when on or off")


# -- stars, coins, locks ------------------------------------------------------------------------
def star_parts(cx, cy, r):
    return Shape().add(Star(cx, cy, r, 0.5, round_=r * 0.09))


def star_full(cv, cx, cy, r, facets=True, outline=None):
    s = star_parts(cx, cy, r)
    outline = outline or max(2.5, r * 0.09)
    om = s.mask(cv, outline)
    cv.shadow(om, 0, r * 0.07, r * 0.05, 0.4)
    cv.fill(om, OUTLINE)
    m = s.mask(cv)
    cv.fill(m, Linear([(255, 240, 150), (252, 200, 58), (232, 146, 26)]))
    if facets:
        # light from the upper left: each point's two faces take more or less of it
        st = Star(cx, cy, r * 1.2, 0.5)
        pts = st.points()
        for i in range(10):
            a, b = pts[i], pts[(i + 1) % 10]
            mid = ((a[0] + b[0]) / 2 - cx, (a[1] + b[1]) / 2 - cy)
            ang = math.atan2(mid[1], mid[0])
            lit = math.cos(ang - math.radians(-135))
            face = cv.blank()
            ImageDraw.Draw(face).polygon([(cv.p(cx), cv.p(cy)), (cv.p(a[0]), cv.p(a[1])), (cv.p(b[0]), cv.p(b[1]))], fill=255)
            face = inter(face, m)
            if lit > 0:
                cv.fill(face, (255, 255, 220), 0.35 * lit)
            else:
                cv.fill(face, (170, 80, 0), 0.3 * -lit)
    inner_shadow(cv, m, 0, -r * 0.05, r * 0.03, (255, 255, 230), 0.6)
    spot = Shape().add(Ellipse(cx - r * 0.22, cy - r * 0.28, r * 0.16, r * 0.09, rot=-35)).mask(cv)
    cv.fill(spot.filter(ImageFilter.GaussianBlur(cv.p(r * 0.03))), (255, 255, 255), 0.85)
    return m


def star_empty(cv, cx, cy, r):
    s = star_parts(cx, cy, r)
    om = s.mask(cv, max(2.5, r * 0.09))
    cv.shadow(om, 0, r * 0.07, r * 0.05, 0.25)
    cv.fill(om, OUTLINE)
    m = s.mask(cv)
    cv.fill(m, Linear([(120, 86, 60), (146, 110, 80)]))
    inner_shadow(cv, m, 0, r * 0.1, r * 0.08, (40, 20, 6), 0.7)
    inner_shadow(cv, m, 0, -r * 0.04, r * 0.03, (255, 230, 190), 0.3)
    return m


STAR = 128


@asset("star_full", "Icons")
def star_full_asset():
    cv = Canvas(STAR, STAR)
    star_full(cv, 64, 66, 56)
    save("star_full", "Icons", cv, use="won star; same frame as star_empty so a fill image can lie on it; 40-128 px")


@asset("star_empty", "Icons")
def star_empty_asset():
    cv = Canvas(STAR, STAR)
    star_empty(cv, 64, 66, 56)
    save("star_empty", "Icons", cv, use="star not yet won, under star_full's fill; 40-128 px")


@asset("star_half", "Icons")
def star_half_asset():
    a, b = Canvas(STAR, STAR), Canvas(STAR, STAR)
    star_empty(a, 64, 66, 56)
    star_full(b, 64, 66, 56)
    left = b.img.crop((0, 0, b.size[0] // 2, b.size[1]))
    a.img.paste(left, (0, 0))
    save("star_half", "Icons", a, use="half-won star (rating prompts)")


@asset("star_big", "Icons")
def star_big():
    cv = Canvas(320, 320)
    # a warm burst behind the results star
    rays = cv.blank()
    d = ImageDraw.Draw(rays)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        w = math.radians(7)
        pts = [(160, 166), (160 + 170 * math.cos(a - w), 166 + 170 * math.sin(a - w)),
               (160 + 170 * math.cos(a + w), 166 + 170 * math.sin(a + w))]
        d.polygon([(cv.p(x), cv.p(y)) for x, y in pts], fill=255)
    fade = Radial([(255, 255, 255, 255), (255, 255, 255, 180), (255, 255, 255, 0)], centre=(160, 166), radius=160)
    fl = fade.render(cv, rays).getchannel("A")
    cv.fill(inter(rays, fl).filter(ImageFilter.GaussianBlur(cv.p(3))), (255, 226, 130), 0.55)
    halo = Shape().add(Circle(160, 166, 96)).mask(cv).filter(ImageFilter.GaussianBlur(cv.p(26)))
    cv.fill(halo, (255, 236, 150), 0.8)
    star_full(cv, 160, 170, 112)
    for (x, y, r) in ((262, 76, 14), (60, 92, 10), (250, 250, 9)):
        sparkle(cv, x, y, r)
    save("star_big", "Icons", cv, use="star of the results panel with its glow, 220-320 px")


def sparkle(cv, x, y, r, colour=(255, 252, 230)):
    s = Shape().add(Star(x, y, r, 0.22, points=4, round_=r * 0.04, rot=-90))
    cv.glow(s.mask(cv, r * 0.2), r * 0.35, (255, 230, 140), 0.9)
    cv.fill(s.mask(cv), colour)


@asset("sparkle", "Icons")
def sparkle_asset():
    cv = Canvas(64, 64)
    sparkle(cv, 32, 32, 26)
    save("sparkle", "Icons", cv, use="glint for star and coin particles, 16-64 px")


def coin(cv, cx, cy, r):
    rim = Shape().add(Circle(cx, cy, r))
    om = rim.mask(cv, max(2.5, r * 0.08))
    cv.shadow(om, 0, r * 0.08, r * 0.06, 0.4)
    cv.fill(om, OUTLINE)
    m = rim.mask(cv)
    cv.fill(m, Linear([(255, 232, 120), (244, 176, 40), (206, 122, 20)]))
    face = Shape().add(Circle(cx, cy, r * 0.76))
    fm = face.mask(cv)
    cv.fill(face.mask(cv, r * 0.04), (176, 98, 14))
    cv.fill(fm, Linear([(246, 172, 40), (255, 214, 90)]))
    inner_shadow(cv, fm, 0, r * 0.06, r * 0.05, (150, 80, 0), 0.55)
    # the game's magnifier struck on the face
    s = r / 50.0
    xf = Xf(s * 0.62, cx - 50 * s * 0.62, cy - 50 * s * 0.62)
    mag = glyphs.magnifier()
    cv.fill(shift(mag.mask(cv, 0, xf), cv.p(r * 0.03), cv.p(r * 0.04)), (170, 96, 10), 0.8)
    cv.fill(mag.mask(cv, 0, xf), Linear([(255, 246, 190), (252, 206, 80)]))
    inner_shadow(cv, m, 0, -r * 0.05, r * 0.03, (255, 255, 230), 0.7)
    gloss(cv, m, 0.35)


@asset("coin", "Icons")
def coin_asset():
    cv = Canvas(128, 128)
    coin(cv, 64, 62, 54)
    save("coin", "Icons", cv, use="coin, 40-128 px (counters, rewards, prices)")


@asset("coins_pile", "Icons")
def coins_pile():
    cv = Canvas(200, 160)
    for (x, y, r) in ((60, 100, 44), (140, 102, 44), (100, 66, 48)):
        coin(cv, x, y, r)
    sparkle(cv, 160, 34, 13)
    save("coins_pile", "Icons", cv, use="heap of coins for rewards and the shop, 120-200 px")


def padlock(cv, cx, cy, s):
    """A brass padlock; s is its height in pixels."""
    k = s / 100.0
    shackle = Shape().add(Arc(cx, cy - 12 * k, 21 * k, 180, 360, 11 * k, caps=False)) \
        .add(RRect(cx - 26.5 * k, cy - 13 * k, cx - 15.5 * k, cy + 4 * k, 0)) \
        .add(RRect(cx + 15.5 * k, cy - 13 * k, cx + 26.5 * k, cy + 4 * k, 0))
    body = Shape().add(RRect(cx - 35 * k, cy - 4 * k, cx + 35 * k, cy + 46 * k, 12 * k))
    hole = Shape().add(Circle(cx, cy + 15 * k, 7 * k)).add(Poly([(cx - 4 * k, cy + 17 * k), (cx + 4 * k, cy + 17 * k),
                                                                  (cx + 6 * k, cy + 33 * k), (cx - 6 * k, cy + 33 * k)], 1.5 * k))
    sticker(cv, [Part(shackle, Linear([(236, 236, 240), (170, 170, 182), (120, 120, 134)])),
                 Part(body, Linear([(255, 224, 110), (236, 164, 38), (196, 112, 20)]), gloss=0.35)],
            outline=max(2.5, 4.5 * k), inner=max(1.5, 2.5 * k), shadow=(0, 4 * k, 3 * k, 0.4))
    cv.fill(hole.mask(cv, 1.5 * k), (255, 236, 160), 0.7)
    cv.fill(hole.mask(cv), (92, 50, 20))
    inner_shadow(cv, hole.mask(cv), 0, 2 * k, 1.5 * k, (30, 10, 0), 0.8)


@asset("lock", "Icons")
def lock_asset():
    cv = Canvas(128, 128)
    padlock(cv, 64, 58, 110)
    save("lock", "Icons", cv, use="padlock of locked levels and worlds, 60-128 px")


def badge_glyph(cv, shape, cx, cy, r, colour):
    top, mid, dark = COLOURS[colour]
    disc = Shape().add(Circle(cx, cy, r))
    sticker(cv, [Part(disc, Linear([top, mid, dark]), gloss=0.4)], outline=max(2.5, r * 0.09), inner=0,
            shadow=(0, r * 0.08, r * 0.06, 0.4))
    glyph(cv, shape, cx, cy, r * 1.55, dark, outline=max(1.6, r * 0.07))


@asset("check", "Icons")
def check_asset():
    cv = Canvas(128, 128)
    badge_glyph(cv, glyphs.check(), 64, 62, 52, "green")
    save("check", "Icons", cv, use="found / done mark (found objects, completed cards, selected language), 48-128 px")


@asset("miss_marker", "Play")
def miss_marker():
    cv = Canvas(128, 128)
    x = glyphs.close()
    glyph(cv, x, 64, 64, 128, (120, 20, 10), outline=6, paint=Linear([(255, 120, 96), (214, 52, 40)]), shadow_dy=3)
    save("miss_marker", "Play", cv, use="cross shown where a tap missed, 80-128 px")


@asset("difference_marker", "Play")
def difference_marker():
    # a quick hand-drawn loop, as if circled with a marker pen
    cv = Canvas(200, 160)
    s = Shape()
    pts = []
    for i in range(0, 64):
        t = i / 60.0 * 2 * math.pi * 1.08 - 2.1
        rr = 1 + 0.05 * math.sin(3 * t)
        pts.append((100 + 86 * rr * math.cos(t), 80 + 64 * rr * math.sin(t) - 3 * t))
    s.add(Line(pts, 9))
    cv.fill(s.mask(cv, 3), OUTLINE, 0.9)
    cv.fill(s.mask(cv), Linear([(255, 110, 90), (226, 50, 40)]))
    save("difference_marker", "Play", cv, use="ring drawn round a found difference or matched card, stretched to fit")


@asset("hint_marker", "Play")
def hint_marker():
    cv = Canvas(256, 256)
    ring = Shape().add(Circle(128, 128, 98)).cut(Circle(128, 128, 84))
    m = ring.mask(cv)
    cv.glow(Shape().add(Circle(128, 128, 104)).cut(Circle(128, 128, 76)).mask(cv), 14, (255, 214, 90), 1.0)
    cv.glow(m, 5, (255, 240, 170), 1.0)
    cv.fill(m, Linear([(255, 252, 220), (255, 226, 130)]), 0.95)
    for i in range(4):
        a = math.radians(i * 90 - 45)
        sparkle(cv, 128 + 98 * math.cos(a), 128 + 98 * math.sin(a), 16)
    save("hint_marker", "Play", cv, use="glowing ring round a hinted object (pulsed by its animation), 200-400 px")


@asset("arrow_small", "Icons")
def arrow_small():
    cv = Canvas(96, 80)
    s = Shape().add(RRect(8, 28, 50, 52, 5)).add(Poly([(42, 10), (42, 70), (86, 40)], 5))
    sticker(cv, [Part(s, Linear([(255, 240, 150), (250, 190, 50), (220, 130, 20)]), gloss=0.3)], outline=4, inner=0)
    save("arrow_small", "Icons", cv, use="small arrow of the points-to-next-star line, 48-96 px")


@asset("trophy", "Icons")
def trophy():
    cv = Canvas(200, 200)
    cup = Shape().add(Poly([(52, 30), (148, 30), (142, 80), (124, 112), (76, 112), (58, 80)], 10))
    handles = Shape().add(Arc(50, 62, 22, 90, 290, 11)).add(Arc(150, 62, 22, -110, 90, 11))
    stem = Shape().add(RRect(88, 106, 112, 146, 4))
    base = Shape().add(RRect(56, 140, 144, 176, 8))
    plate = Shape().add(RRect(72, 150, 128, 166, 3))
    g = Linear([(255, 236, 130), (244, 180, 44), (204, 124, 20)])
    sticker(cv, [Part(handles, g), Part(cup, g, gloss=0.45, shade_=0.2), Part(stem, g),
                 Part(base, Linear([(170, 100, 60), (120, 66, 36)]), bevel_=2)], outline=5, inner=2.5)
    cv.fill(plate.mask(cv), Linear([(255, 232, 150), (226, 170, 60)]))
    star_full(cv, 100, 66, 22, facets=False, outline=2.5)
    sparkle(cv, 160, 30, 12)
    save("trophy", "Icons", cv, use="story results trophy, 160-240 px")


@asset("mode_cover", "Icons")
def mode_cover():
    cv = Canvas(128, 128)
    disc = Shape().add(Circle(64, 62, 54))
    sticker(cv, [Part(disc, Linear([(170, 150, 130), (124, 104, 88)]), gloss=0.3)], outline=5, inner=0)
    inner_shadow(cv, disc.mask(cv), 0, 4, 4, (40, 20, 6), 0.5)
    glyph(cv, glyphs.letter("?", 70), 64, 60, 100, (80, 60, 40), outline=3.5)
    save("mode_cover", "Icons", cv, use="cover over a world card's mode icon not yet met, same size as the icon (64-128 px)")


@asset("language_button", "Buttons")
def language_button():
    cv = Canvas(300, 110)
    s = Shape().add(RRect(10, 10, 290, 96, 24))
    sticker(cv, [Part(s, Linear([(255, 251, 238), (242, 226, 196)]), bevel_=2)], outline=4, inner=0)
    inner_shadow(cv, s.mask(cv), 0, 4, 4, (150, 110, 60), 0.35)
    save("language_button", "Buttons", cv, (40, 40, 40, 40), use="9-slice language button, not chosen, 300-420 x 100 px")


@asset("language_button_selected", "Buttons")
def language_button_selected():
    cv = Canvas(300, 110)
    s = Shape().add(RRect(10, 10, 290, 96, 24))
    sticker(cv, [Part(s, Linear([(196, 232, 130), (120, 184, 64)]), bevel_=2)], outline=4, inner=0)
    inner_shadow(cv, s.mask(cv), 0, -2, 2, (255, 255, 230), 0.6)
    save("language_button_selected", "Buttons", cv, (40, 40, 40, 40),
         use="9-slice language button of the chosen language (with the check icon at its right)")


@asset("day_tile", "Panels")
def day_tile():
    cv = Canvas(180, 220)
    panel(cv, (8, 8, 172, 208), r=28, frame=14, rivets=False, seed=11)
    coin(cv, 90, 120, 40)
    save("day_tile", "Panels", cv, use="one day of the daily reward (day number above the coin, amount below), 150-200 px")


# -- mode icons ----------------------------------------------------------------------------------
MODE_SIZE = 200
MODES = [
    # file name, medallion colour (light, dark)
    ("mode_classic", ((110, 200, 188), (40, 128, 122))),
    ("mode_time_attack", ((250, 140, 110), (194, 62, 48))),
    ("mode_picture_search", ((130, 194, 240), (52, 116, 182))),
    ("mode_silhouettes", ((206, 176, 240), (118, 80, 176))),
    ("mode_scrambled_words", ((255, 196, 110), (216, 114, 36))),
    ("mode_night", ((84, 104, 170), (26, 34, 80))),
    ("mode_picture_parts", ((170, 220, 120), (76, 140, 50))),
    ("mode_find_difference", ((244, 150, 190), (180, 64, 116))),
    ("mode_mosaic", ((252, 220, 120), (206, 146, 30))),
    ("mode_memory", ((150, 170, 240), (70, 90, 180))),
    ("mode_story", ((226, 150, 110), (156, 76, 44))),
]
SKY = Linear([(150, 210, 246), (214, 238, 250)])
HILL = Linear([(150, 204, 90), (92, 150, 54)])
INK = (92, 56, 32)


def medallion(cv, cx, cy, R, light, dark):
    disc = Shape().add(Circle(cx, cy, R))
    om = disc.mask(cv, 5)
    cv.shadow(om, 0, 5, 4, 0.4)
    cv.fill(om, OUTLINE)
    rm = disc.mask(cv)
    cv.fill(rm, Linear([GOLD[0], GOLD[1], GOLD[2]]))
    bevel(cv, rm, 2.5, (255, 255, 220), (120, 60, 0), 0.6, 0.35)
    inner = Shape().add(Circle(cx, cy, R * 0.86))
    cv.fill(inner.mask(cv, 2.5), (150, 86, 20))
    im = inner.mask(cv)
    cv.fill(im, Radial([light, dark], centre=(cx - R * 0.25, cy - R * 0.35), radius=R * 1.35))
    inner_shadow(cv, im, 0, 5, 6, shade(dark, 0.5), 0.55)
    return im


def art(cv, parts, xf, outline=4.0, inner=2.2):
    for p in parts:
        p.shape.xf = xf
    sticker(cv, parts, outline=outline, inner=inner, shadow=(0, 3, 2.5, 0.45))


def S(*prims, xf=None):
    s = Shape(xf) if xf else Shape()
    for p in prims:
        s.add(p)
    return s


def picture(cv, m, xf, sun=True):
    """A tiny landscape (sky, hill, sun) inside the mask m, like the level pictures; xf
    places the landscape's own 100-unit grid."""
    cv.fill(m, SKY)
    hill = S(Ellipse(38, 84, 44, 22), Ellipse(78, 88, 36, 24)).mask(cv, 0, xf)
    cv.fill(inter(hill, m), HILL)
    if sun:
        cv.fill(inter(S(Circle(66, 40, 7)).mask(cv, 0, xf), m), (255, 214, 80))
    return m


def mode_art(cv, i, xf):
    if i == 0:  # Classic: a list of words to find
        sheet = Xf(rot=-6).then(xf)
        art(cv, [Part(S(RRect(24, 14, 76, 86, 6)), Linear([(255, 252, 240), (240, 226, 198)]), bevel_=1.5)], sheet)
        for k, y in enumerate((32, 48, 64)):
            cv.fill(S(RRect(40, y - 3.5, 68 - 6 * (k == 1), y + 3.5, 3.5)).mask(cv, 0, sheet), INK)
            cv.fill(S(RRect(29, y - 5, 36, y + 2, 1.5)).mask(cv, 0, sheet), INK, 0.35)
        glyph(cv, glyphs.check(), *sheet.pt(33, 30), xf.len(24), (60, 118, 34), outline=2,
              paint=Linear([(170, 224, 100), (90, 160, 50)]))
    elif i == 1:  # Time attack: a stopwatch
        art(cv, [Part(S(RRect(44, 12, 56, 21, 3), RRect(47, 19, 53, 28, 1)), Linear([(236, 236, 240), (150, 150, 164)])),
                 Part(S(Poly([(70, 24), (78, 30), (74, 35), (66, 29)], 1.5)), Linear([(236, 236, 240), (150, 150, 164)])),
                 Part(S(Circle(50, 56, 31)), Linear([(255, 150, 110), (210, 70, 50)]), gloss=0.3)], xf)
        face = S(Circle(50, 56, 24))
        fm = face.mask(cv, 0, xf)
        cv.fill(face.mask(cv, 2, xf), OUTLINE)
        cv.fill(fm, Linear([(255, 255, 250), (236, 228, 214)]))
        cv.fill(inter(S(Pie(50, 56, 24, -90, 20)).mask(cv, 0, xf), fm), (255, 120, 90), 0.45)
        for k in range(12):
            a = math.radians(k * 30)
            cv.fill(S(Circle(50 + 19.5 * math.cos(a), 56 + 19.5 * math.sin(a), 1.5)).mask(cv, 0, xf), INK)
        cv.fill(S(Line([(50, 56), (50, 38)], 4.5), Line([(50, 56), (63, 61)], 4.5)).mask(cv, 0, xf), INK)
        cv.fill(S(Circle(50, 56, 4)).mask(cv, 0, xf), (214, 62, 46))
    elif i == 2:  # Picture Search: a framed picture
        art(cv, [Part(S(RRect(16, 22, 84, 80, 6)), Linear([WOOD[0], WOOD[1], WOOD[2]]), bevel_=2)], xf)
        win = S(RRect(25, 31, 75, 71, 2))
        cv.fill(win.mask(cv, 2, xf), OUTLINE)
        m = picture(cv, win.mask(cv, 0, xf), xf)
        inner_shadow(cv, m, 0, 2, 2, (30, 30, 60), 0.4)
        cv.fill(S(Circle(28, 26, 3.5), Circle(72, 26, 3.5)).mask(cv, 0, xf), GOLD[1])
    elif i == 3:  # Silhouettes: a teapot as a black shape
        pot = S(Ellipse(46, 60, 25, 20), Ellipse(46, 41, 15, 5), Circle(46, 34, 5),
                Poly([(64, 58), (86, 36), (91, 40), (72, 70)], 3), Arc(22, 58, 11, 90, 270, 7))
        art(cv, [Part(pot, Linear([(58, 50, 82), (30, 26, 46)]))], xf, outline=4.5)
        cv.fill(S(Ellipse(38, 52, 8, 4, rot=-30)).mask(cv, 0, xf), (255, 255, 255), 0.18)
    elif i == 4:  # Scrambled Words: letter tiles thrown together
        for (x, y, r, ch) in ((28, 60, -14, "K"), (52, 40, 9, "E"), (74, 62, -5, "S")):
            t = Xf(rot=r, cx=x, cy=y).then(xf)
            art(cv, [Part(S(RRect(x - 14, y - 14, x + 14, y + 14, 4.5)), Linear([(255, 250, 234), (236, 214, 176)]),
                          bevel_=1.5)], t, outline=3.5)
            cv.fill(S(Text(ch, x, y + 1, 22, "bold", rot=r)).mask(cv, 0, xf), INK)
    elif i == 5:  # Night Mode: a torch's beam in the dark
        for (x, y, r) in ((26, 26, 4), (40, 16, 2.5), (74, 78, 3), (18, 48, 2.5)):
            sparkle(cv, *xf.pt(x, y), xf.len(r) * 1.4)
        beam = S(Poly([(40, 62), (92, 20), (98, 46), (46, 72)], 0))
        bm = beam.mask(cv, 0, xf).filter(ImageFilter.GaussianBlur(cv.p(2)))
        cv.fill(bm, Linear([(255, 246, 180, 240), (255, 236, 140, 120)], horizontal=True))
        torch = Xf(rot=-38, cx=30, cy=70).then(xf)
        art(cv, [Part(S(RRect(12, 63, 38, 77, 4)), Linear([(120, 120, 140), (70, 70, 86)])),
                 Part(S(Poly([(36, 60), (50, 55), (50, 85), (36, 80)], 2)), Linear([(255, 170, 90), (214, 96, 40)]), gloss=0.3),
                 Part(S(RRect(49, 56, 54, 84, 2)), Linear([(255, 252, 220), (255, 226, 120)]))], torch, outline=3.5)
    elif i == 6:  # Picture Parts: a puzzle piece cut out of the picture
        def piece(dx, dy):
            return S(RRect(30 + dx, 30 + dy, 70 + dx, 70 + dy, 3), Circle(50 + dx, 25 + dy, 8.5),
                     Circle(75 + dx, 50 + dy, 8.5))
        hole = piece(-7, 5)
        hole.cut(Circle(23, 55, 8.5))
        hole.xf = xf
        cv.fill(hole.mask(cv, 0, xf), (30, 70, 20), 0.55)
        inner_shadow(cv, hole.mask(cv, 0, xf), 0, 3, 3, (10, 30, 6), 0.6)
        pc = piece(4, -6)
        pc.cut(Circle(34, 44, 8.5))
        t = Xf(rot=10, cx=54, cy=44).then(xf)
        om = pc.mask(cv, 4, t)
        cv.shadow(om, 0, 4, 3, 0.5)
        cv.fill(om, OUTLINE)
        m = pc.mask(cv, 0, t)
        cv.fill(m, SKY)
        cv.fill(inter(S(Ellipse(50, 86, 40, 26)).mask(cv, 0, t), m), HILL)
        cv.fill(inter(S(Circle(62, 36, 7)).mask(cv, 0, t), m), (255, 214, 80))
        bevel(cv, m, 2, (255, 255, 255), (0, 0, 40), 0.5, 0.25)
    elif i == 7:  # Find The Difference: two pictures side by side
        for k, x in enumerate((12, 52)):
            frame = S(RRect(x, 28, x + 36, 74, 4))
            art(cv, [Part(frame, Linear([(255, 250, 236), (232, 214, 180)]))], xf, outline=3.5)
            win = S(RRect(x + 4, 32, x + 32, 70, 2))
            m = picture(cv, win.mask(cv, 0, xf), Xf(0.36, x + 4, 32).then(xf), sun=False)
            cv.fill(inter(S(Circle(x + 24, 42, 4)).mask(cv, 0, xf), m), (255, 214, 80))
            if k == 0:
                cv.fill(S(Circle(x + 11, 58, 4.5)).mask(cv, 1.5, xf), OUTLINE)
                cv.fill(S(Circle(x + 11, 58, 4.5)).mask(cv, 0, xf), (236, 70, 90))
        ring = S(Ellipse(63, 58, 9, 8, width=3.5))
        cv.fill(ring.mask(cv, 1.2, xf), OUTLINE)
        cv.fill(ring.mask(cv, 0, xf), (236, 50, 40))
    elif i == 8:  # Mosaic: a grid of picture tiles, one being swapped
        cols = [[(150, 210, 246), (170, 220, 248), (255, 214, 80)], [(150, 204, 90), (130, 190, 80), (170, 214, 110)],
                [(110, 168, 64), (196, 140, 90), (150, 100, 60)]]
        tiles = []
        for r in range(3):
            for c in range(3):
                if (r, c) == (0, 2):
                    continue
                x, y = 20 + c * 21, 20 + r * 21
                tiles.append(Part(S(RRect(x, y, x + 18.5, y + 18.5, 3)), Linear([shade(cols[r][c], 1.12), cols[r][c]]), bevel_=1.2))
        art(cv, tiles, xf, outline=3.5, inner=1.8)
        cv.fill(S(RRect(62, 20, 80.5, 38.5, 3)).mask(cv, 0, xf), (0, 0, 0), 0.3)
        lifted = Xf(rot=14, cx=74, cy=26).then(xf)
        art(cv, [Part(S(RRect(64, 12, 86, 34, 3.5)), Linear([(255, 236, 130), (255, 200, 60)]), bevel_=1.5)], lifted,
            outline=3.5)
    elif i == 9:  # Memory Game: a pair of cards, one turned
        back = Xf(rot=-14, cx=36, cy=54).then(xf)
        art(cv, [Part(S(RRect(20, 30, 52, 78, 5)), Linear([(236, 110, 80), (180, 60, 44)]))], back, outline=3.5)
        cv.fill(S(RRect(25, 35, 47, 73, 3)).mask(cv, 1.2, back), (255, 220, 190), 0.8)
        cv.fill(S(Poly([(36, 40), (44, 54), (36, 68), (28, 54)], 1)).mask(cv, 0, back), (255, 210, 170), 0.9)
        front = Xf(rot=10, cx=64, cy=50).then(xf)
        art(cv, [Part(S(RRect(48, 26, 80, 74, 5)), Linear([(255, 252, 240), (236, 222, 196)]))], front, outline=3.5)
        star_full(cv, *front.pt(64, 50), xf.len(12), facets=False, outline=xf.len(1.6))
    elif i == 10:  # Story: an open book that speaks
        cover = S(Poly([(10, 62), (50, 70), (90, 62), (90, 86), (50, 94), (10, 86)], 3))
        lp = S(Poly([(14, 58), (50, 66), (50, 88), (14, 80)], 1.5))
        rp = S(Poly([(86, 58), (50, 66), (50, 88), (86, 80)], 1.5))
        pg = Linear([(255, 252, 240), (236, 222, 196)])
        art(cv, [Part(cover, Linear([(170, 70, 50), (120, 44, 30)])), Part(lp, pg), Part(rp, pg)], xf, outline=3.5, inner=1.5)
        for k in range(3):
            y = 70 + k * 5
            cv.fill(S(Line([(20, y - 6), (44, y)], 1.8), Line([(56, y), (80, y - 6)], 1.8)).mask(cv, 0, xf), INK, 0.4)
        bub = S(Ellipse(56, 32, 27, 18), Poly([(40, 42), (34, 58), (54, 46)], 1))
        art(cv, [Part(bub, Linear([(255, 255, 255), (236, 240, 246)]))], xf, outline=3.5)
        for x in (46, 56, 66):
            cv.fill(S(Circle(x, 32, 3.6)).mask(cv, 0, xf), INK)


for _i, (_name, _col) in enumerate(MODES):
    def _fn(i=_i, name=_name, col=_col):
        cv = Canvas(MODE_SIZE, MODE_SIZE)
        cx, cy, R = 100, 96, 90
        medallion(cv, cx, cy, R, *col)
        s = R * 1.42 / 100
        mode_art(cv, i, Xf(s, cx - 50 * s, cy - 50 * s))
        save(name, "Modes", cv, use="icon of mode %d (curtain, cards, loading screen), 64-200 px" % i)
    ASSETS[_name] = ("Modes", _fn)


# -- level and world cards ----------------------------------------------------------------------
LOCKED_WOOD = ((168, 150, 134), (128, 112, 100), (94, 82, 74))
LOCKED_PAPER = ((226, 218, 206), (212, 202, 188), (200, 190, 176))


def window(cv, box, r=14, veil=None):
    """A hole for the card's picture, with the card's edge casting a shadow into it."""
    x0, y0, x1, y1 = box
    s = Shape().add(RRect(x0, y0, x1, y1, r))
    cv.fill(s.mask(cv, 4), OUTLINE)
    hole = s.mask(cv)
    cv.img.putalpha(minus(cv.img.getchannel("A"), hole))
    if veil:
        cv.fill(hole, veil)
    inner_shadow(cv, hole, 0, 6, 7, (30, 14, 4), 0.55)
    return hole


def plaque(cv, box, colours, r=16):
    s = Shape().add(RRect(*box, r))
    sticker(cv, [Part(s, Linear(list(colours)), bevel_=2)], outline=4, inner=0, shadow=(0, 3, 3, 0.4))
    inner_shadow(cv, s.mask(cv), 0, -2, 1.5, (255, 255, 255), 0.5)
    return s.mask(cv)


def tray(cv, box, r=20, colours=((110, 70, 40), (132, 88, 54))):
    s = Shape().add(RRect(*box, r))
    cv.fill(s.mask(cv, 2.5), OUTLINE, 0.6)
    m = s.mask(cv)
    cv.fill(m, Linear(list(colours)))
    inner_shadow(cv, m, 0, 4, 4, (20, 8, 2), 0.6)
    inner_shadow(cv, m, 0, -2, 1.5, (255, 220, 180), 0.3)


LEVEL_CARD = (360, 470)
LEVEL_WINDOW = (34, 92, 326, 282)


def level_card(kind):
    cv = Canvas(*LEVEL_CARD)
    wood = {"open": WOOD, "locked": LOCKED_WOOD, "completed": GOLD}[kind]
    pap = LOCKED_PAPER if kind == "locked" else PAPER
    panel(cv, (10, 20, 350, 456), r=40, frame=20, wood=wood, rivets=False, paper_colours=pap, seed=21)
    head = {"open": ((255, 204, 104), (244, 146, 40), (200, 104, 30)),
            "locked": ((200, 190, 178), (160, 148, 136), (130, 118, 108)),
            "completed": ((190, 226, 120), (110, 176, 60), (76, 136, 40))}[kind]
    plaque(cv, (64, 6, 296, 72), head)
    veil = (70, 56, 48, 150) if kind == "locked" else None
    window(cv, LEVEL_WINDOW, 16, veil)
    tray(cv, (44, 296, 316, 352), 26)
    if kind == "locked":
        padlock(cv, 180, 178, 130)
    if kind == "completed":
        badge_glyph(cv, glyphs.check(), 318, 94, 30, "green")
    return cv


for _k in ("open", "locked", "completed"):
    def _fn(k=_k):
        save("card_level_" + k, "Cards", level_card(k),
             use="level card, %s; 300-360 px wide" % k,
             extra={"window": list(LEVEL_WINDOW), "header": [64, 6, 296, 72], "stars": [44, 296, 316, 352],
                    "footer": [40, 362, 320, 440]})
    ASSETS["card_level_" + _k] = ("Cards", _fn)


WORLD_CARD = (540, 660)
WORLD_WINDOW = (40, 100, 500, 396)


def world_card(kind):
    cv = Canvas(*WORLD_CARD)
    locked = kind == "locked"
    panel(cv, (10, 22, 530, 644), r=46, frame=24, wood=LOCKED_WOOD if locked else WOOD_DARK, rivets=True,
          paper_colours=LOCKED_PAPER if locked else PAPER, seed=31)
    head = ((200, 190, 178), (160, 148, 136), (130, 118, 108)) if locked else ((236, 110, 86), (206, 72, 52), (160, 46, 34))
    plaque(cv, (90, 6, 450, 80), head, 20)
    window(cv, WORLD_WINDOW, 18, (70, 56, 48, 150) if locked else None)
    tray(cv, (150, 410, 390, 466), 28)
    star_full(cv, 186, 438, 22, facets=False, outline=3)
    tray(cv, (46, 482, 494, 604), 26, ((150, 104, 64), (170, 122, 80)))
    if locked:
        padlock(cv, 270, 246, 170)
    return cv


for _k in ("open", "locked"):
    def _fn(k=_k):
        save("card_world_" + k, "Cards", world_card(k),
             use="world card, %s; 420-540 px wide" % k,
             extra={"window": list(WORLD_WINDOW), "header": [90, 8, 450, 80], "stars": [208, 410, 390, 466],
                    "modes": [46, 482, 494, 604]})
    ASSETS["card_world_" + _k] = ("Cards", _fn)


# -- curtain -----------------------------------------------------------------------------------
CURTAIN = (960, 1080)


@asset("curtain_left", "Curtain")
def curtain_left():
    img = curtain_half()
    save("curtain_left", "Curtain", img, use="left half of the loading curtain, 960 x 1080; meets the right half at the screen's middle")
    mirror = img.transpose(Image.FLIP_LEFT_RIGHT)
    save("curtain_right", "Curtain", mirror, use="right half of the loading curtain (mirror of the left)")


def curtain_half():
    W, H = CURTAIN
    cv = Canvas(W, H, ss=2)
    # velvet: folds as a row of soft highlights, brightest near the middle of each fold
    Wp = cv.size[0]
    row = Image.new("RGBA", (Wp, 1))
    px = row.load()
    base, hi, lo = (150, 34, 42), (214, 78, 76), (70, 12, 22)
    for x in range(Wp):
        u = x / cv.ss
        period = 150 + 18 * math.sin(u / 210.0)
        t = 0.5 + 0.5 * math.cos(2 * math.pi * (u + 30) / period)
        t = t ** 1.6
        c = mix(lo, base, min(1, t * 2)) if t < 0.5 else mix(base, hi, (t - 0.5) * 2)
        px[x, 0] = c + (255,)
    cloth = row.resize(cv.size, Image.NEAREST)
    cv.img.alpha_composite(cloth)
    full = cv.blank(255)
    # darker toward the top where the cloth hangs in shadow, and a soft sheen lower down
    cv.fill(full, Linear([(30, 4, 8, 255), (30, 4, 8, 0), (30, 4, 8, 0), (30, 4, 8, 140)],
                         box=(0, 0, W, H)), 0.8)
    texture(cv, full, noise(cv, 20, sx=1.5, sy=40, seed=41), (40, 0, 6), (255, 140, 140), 0.12)
    # braided trim along the meeting edge
    trim = Shape().add(RRect(W - 34, -10, W + 20, H + 10, 0)).mask(cv)
    cv.fill(Shape().add(RRect(W - 38, -10, W + 20, H + 10, 0)).mask(cv), OUTLINE)
    cv.fill(trim, Linear([GOLD[2], GOLD[0], GOLD[1]], horizontal=True, box=(W - 34, 0, W, H)))
    for y in range(-20, H + 20, 26):
        twist = Shape().add(Line([(W - 32, y), (W - 4, y + 18)], 5)).mask(cv)
        cv.fill(inter(twist, trim), (150, 86, 12), 0.55)
    # the pelmet: swags of darker velvet edged in gold
    swag = Shape().add(RRect(-10, -10, W + 10, 96, 0))
    for k in range(4):
        swag.add(Ellipse(k * 320 + 160, 96, 170, 64))
    sm = swag.mask(cv)
    cv.shadow(sm, 0, 12, 14, 0.6)
    cv.fill(swag.mask(cv, 5), OUTLINE)
    cv.fill(swag.mask(cv), Linear([(190, 140, 60), (214, 160, 64)]))
    inner_sw = Shape().add(RRect(-10, -10, W + 10, 84, 0))
    for k in range(4):
        inner_sw.add(Ellipse(k * 320 + 160, 84, 162, 58))
    im = inner_sw.mask(cv)
    cv.fill(im, Linear([(120, 20, 30), (170, 40, 46), (130, 24, 34)]))
    # soft folds following each swag's hem
    low = Shape().add(RRect(-10, 40, W + 10, 160, 0)).mask(cv)
    for k in range(4):
        for (ry, op) in ((34, 0.22), (16, 0.16)):
            folds = Shape().add(Ellipse(k * 320 + 160, 84 - ry - 12, 150 - (34 - ry) * 2, ry + 8, width=7)).mask(cv)
            cv.fill(inter(inter(folds, im), low).filter(ImageFilter.GaussianBlur(cv.p(2))), (240, 120, 110), op)
    for k in range(4):
        tassel(cv, k * 320 + 320, 150)
    # fringe along the bottom
    band = Shape().add(RRect(-10, H - 70, W + 10, H - 52, 0))
    cv.fill(band.mask(cv, 3), OUTLINE)
    cv.fill(band.mask(cv), Linear([GOLD[0], GOLD[2]]))
    fr = Shape()
    for x in range(-6, W + 10, 12):
        fr.add(Line([(x, H - 52), (x + 2, H - 10)], 6))
    fm = fr.mask(cv)
    cv.fill(fr.mask(cv, 1.5), OUTLINE, 0.8)
    cv.fill(fm, Linear([GOLD[1], GOLD[2]]))
    # half of the round crest that carries the mode icon when the halves meet
    cx, cy = W, 500
    ring = Shape().add(Circle(cx, cy, 190))
    rm = ring.mask(cv, 6)
    cv.shadow(rm, -6, 10, 14, 0.6)
    cv.fill(rm, OUTLINE)
    cv.fill(ring.mask(cv), Linear([GOLD[0], GOLD[1], GOLD[2]]))
    for k in range(24):
        a = math.radians(90 + k * 7.5)
        p = (cx + 175 * math.cos(a), cy + 175 * math.sin(a))
        cv.fill(Shape().add(Circle(*p, 4)).mask(cv), (170, 100, 16), 0.8)
    disc = Shape().add(Circle(cx, cy, 158))
    cv.fill(disc.mask(cv, 4), (130, 70, 10))
    dm = disc.mask(cv)
    cv.fill(dm, Radial([(120, 26, 34), (76, 12, 20)], centre=(cx, cy), radius=170))
    inner_shadow(cv, dm, 0, 10, 12, (20, 0, 4), 0.7)
    # and half of the plate that carries the mode's name
    plate = Shape().add(RRect(W - 330, 740, W + 40, 846, 26))
    pm = plate.mask(cv, 5)
    cv.shadow(pm, -4, 8, 10, 0.55)
    cv.fill(pm, OUTLINE)
    cv.fill(plate.mask(cv), Linear([GOLD[0], GOLD[1], GOLD[2]]))
    inner = Shape().add(RRect(W - 316, 754, W + 40, 832, 18))
    cv.fill(inner.mask(cv, 2.5), (130, 70, 10))
    ipm = inner.mask(cv)
    cv.fill(ipm, Linear([(255, 250, 236), (240, 222, 188)]))
    inner_shadow(cv, ipm, 0, 5, 5, (110, 60, 20), 0.45)
    img = cv.finish()
    return img


def tassel(cv, x, y):
    cord = Shape().add(Line([(x, 70), (x, y - 28)], 6))
    knot = Shape().add(Circle(x, y - 26, 12))
    body = Shape().add(Poly([(x - 12, y - 18), (x + 12, y - 18), (x + 22, y + 34), (x - 22, y + 34)], 5))
    g = Linear([GOLD[0], GOLD[1], GOLD[2]])
    sticker(cv, [Part(cord, g), Part(body, g, shade_=0.2), Part(knot, g, gloss=0.4)], outline=4, inner=2)
    for k in range(-3, 4):
        cv.fill(Shape().add(Line([(x + k * 4, y - 10), (x + k * 6.5, y + 30)], 2)).mask(cv), (170, 100, 16), 0.6)


# -- results panel ---------------------------------------------------------------------------------
@asset("results_panel", "Panels")
def results_panel():
    W, H = 1100, 880
    cv = Canvas(W, H, ss=2)
    panel(cv, (60, 70, 1040, 860), r=60, frame=32, seed=51)
    ribbon(cv, 0, W, 14, 150)
    tray(cv, (180, 200, 920, 380), 60, ((120, 78, 44), (146, 98, 60)))
    for box in ((200, 420, 900, 500), (200, 520, 900, 600)):
        paper(cv, box, 24, ((246, 232, 204), (240, 222, 190), (236, 216, 182)))
    save("results_panel", "Panels", cv,
         use="results panel, 1100 x 880 at the reference screen: title on the ribbon (y 40-140), five stars on "
             "the tray (y 200-380), score and coin lines (y 420-500, 520-600), buttons below y 640",
         extra={"title": [220, 40, 880, 140], "stars": [180, 200, 920, 380], "lines": [[200, 420, 900, 500], [200, 520, 900, 600]]})


# -- memory cards ----------------------------------------------------------------------------------
MEMORY = (220, 290)


@asset("memory_card_back", "Play")
def memory_card_back():
    cv = Canvas(*MEMORY)
    s = Shape().add(RRect(10, 8, 210, 276, 22))
    sticker(cv, [Part(s, Linear([(226, 100, 74), (176, 56, 40)]))], outline=5, inner=0, shadow=(0, 5, 5, 0.45))
    m = s.mask(cv)
    inner = Shape().add(RRect(24, 22, 196, 262, 14))
    cv.fill(minus(inner.mask(cv, 3), inner.mask(cv)), (255, 214, 170), 0.9)
    lat = cv.blank()
    d = ImageDraw.Draw(lat)
    for k in range(-12, 20):
        x = k * 22
        d.line([(cv.p(x), cv.p(0)), (cv.p(x + 290), cv.p(290))], fill=255, width=int(cv.p(3)))
        d.line([(cv.p(x + 290), cv.p(0)), (cv.p(x), cv.p(290))], fill=255, width=int(cv.p(3)))
    cv.fill(inter(lat, inner.mask(cv, -4)), (255, 170, 140), 0.35)
    medal = Shape().add(Circle(110, 142, 50))
    sticker(cv, [Part(medal, Linear([GOLD[0], GOLD[1], GOLD[2]]), gloss=0.3)], outline=4, inner=0)
    glyph(cv, glyphs.magnifier(), 110, 140, 84, (170, 100, 16), outline=3, paint=Linear([(150, 52, 36), (110, 34, 24)]))
    inner_shadow(cv, m, 0, -3, 2, (255, 220, 200), 0.5)
    gloss(cv, m, 0.18)
    save("memory_card_back", "Play", cv, use="back of a memory card, 150-220 px wide")


@asset("memory_card_front", "Play")
def memory_card_front():
    cv = Canvas(*MEMORY)
    s = Shape().add(RRect(10, 8, 210, 276, 22))
    sticker(cv, [Part(s, Linear([GOLD[0], GOLD[1], GOLD[2]]))], outline=5, inner=0, shadow=(0, 5, 5, 0.45))
    paper(cv, (22, 20, 198, 264), 14, PAPER)
    save("memory_card_front", "Play", cv, use="face of a memory card; the object's picture goes in x 30-190, y 28-256",
         extra={"content": [30, 28, 190, 256]})


# -- night mode light ---------------------------------------------------------------------------------
@asset("flashlight_light", "Play")
def flashlight_light():
    cv = Canvas(512, 512)
    m = cv.blank(255)
    cv.fill(m, Radial([(0.0, (255, 250, 236, 255)), (0.55, (255, 248, 230, 250)), (0.78, (255, 240, 210, 150)),
                       (0.92, (255, 232, 190, 40)), (1.0, (255, 230, 180, 0))], centre=(256, 256), radius=256))
    save("flashlight_light", "Play", cv,
         use="Night Mode light: alpha is how much the dark opens; 400-700 px round the finger")


# -- tutorial hand ------------------------------------------------------------------------------------
@asset("tutorial_hand", "Play")
def tutorial_hand():
    cv = Canvas(220, 270)
    skin = Linear([(255, 230, 204), (246, 196, 160)])
    xf = Xf(rot=-18, cx=110, cy=130)
    # the back of a hand pointing up: the curled fingers show as three stacked knuckles
    finger = Shape(xf).add(RRect(72, 14, 106, 150, 17))
    palm = Shape(xf).add(RRect(64, 104, 168, 222, 34))
    curled = [Shape(xf).add(RRect(96, 104 + k * 32, 178, 140 + k * 32, 17)) for k in range(3)]
    thumb = Shape(xf).add(RRect(46, 140, 104, 176, 18))
    cuff = Shape(xf).add(RRect(70, 210, 170, 262, 10))
    sticker(cv, [Part(cuff, Linear([(120, 190, 220), (50, 140, 180)]), bevel_=2), Part(palm, skin, shade_=0.12)]
            + [Part(c, skin, shade_=0.08) for c in curled]
            + [Part(finger, skin, gloss=0.25), Part(thumb, skin, shade_=0.1)],
            outline=5, inner=2.5, shadow=(4, 8, 6, 0.35))
    nail = Shape(xf).add(RRect(79, 20, 99, 44, 9))
    cv.fill(nail.mask(cv), (255, 244, 234), 0.85)
    tip = [int(round(v)) for v in xf.pt(89, 17)]
    save("tutorial_hand", "Play", cv, use="pointing hand of the tutorials; the fingertip is at (%d, %d); 160-240 px high" % tuple(tip),
         extra={"tip": tip})


# -- story bubbles ------------------------------------------------------------------------------------
@asset("speech_bubble", "Story")
def speech_bubble():
    cv = Canvas(360, 300)
    s = Shape().add(RRect(10, 10, 350, 220, 44)).add(Poly([(56, 200), (120, 200), (44, 286)], 6))
    sticker(cv, [Part(s, Linear([(255, 255, 255), (244, 238, 228)]))], outline=5, inner=0, shadow=(0, 5, 5, 0.35))
    save("speech_bubble", "Story", cv, (130, 60, 60, 100),
         use="9-slice speech bubble with its tail at the bottom left, 500-1400 x 200-400 px")


@asset("thought_cloud", "Story")
def thought_cloud():
    cv = Canvas(520, 400)
    s = Shape().add(Ellipse(266, 160, 210, 118))
    for (x, y, r) in ((96, 160, 70), (150, 84, 74), (250, 60, 82), (350, 74, 76), (430, 140, 72),
                      (420, 222, 66), (320, 256, 72), (200, 256, 72), (110, 226, 60)):
        s.add(Circle(x, y, r))
    dots = Shape().add(Circle(86, 318, 24)).add(Circle(46, 366, 14))
    sticker(cv, [Part(s, Linear([(255, 255, 255), (240, 236, 234)])), Part(dots, Linear([(255, 255, 255), (240, 236, 234)]))],
            outline=5, inner=0, shadow=(0, 5, 5, 0.35))
    save("thought_cloud", "Story", cv, use="thought cloud of a story line; text in x 80-450, y 60-250; 400-700 px wide",
         extra={"content": [80, 60, 450, 250]})


# -- splash logo ---------------------------------------------------------------------------------------
@asset("logo", "Logo")
def logo():
    W, H = 1200, 520
    cv = Canvas(W, H, ss=3)
    word, size = "Seekscape", 250
    # letters: thick outline, warm gold-to-amber face, a bright lip on top
    txt = Shape().add(Text(word, 600, 250, size, "title"))
    om = txt.mask(cv, 16)
    cv.shadow(om, 0, 14, 10, 0.5)
    cv.fill(om, OUTLINE)
    cv.fill(txt.mask(cv, 8), Linear([(255, 246, 226), (242, 214, 170)]))
    cv.fill(txt.mask(cv, 2.5), OUTLINE)
    tm = txt.mask(cv)
    cv.fill(tm, Linear([(255, 226, 110), (250, 170, 50), (226, 104, 36)]))
    inner_shadow(cv, tm, 0, -5, 2, (255, 252, 220), 0.8)
    inner_shadow(cv, tm, 0, 6, 5, (150, 50, 10), 0.45)
    # a magnifying glass leaning over the word, its lens over the second 'e'
    # the lens frames the 'a', whose round bowl reads through the glass, so the name stays
    # whole; the letter is found from the advance of the letters before it
    f1 = font("title", size)
    start = 600 - f1.getlength(word) / 2
    k = word.index("a")
    lx = start + f1.getlength(word[:k]) + f1.getlength(word[k]) / 2
    top, bottom = f1.getbbox("a", anchor="lm")[1], f1.getbbox("a", anchor="lm")[3]
    ly, lr = 250 + (top + bottom) / 2, 74
    lens = Shape().add(Circle(lx, ly, lr))
    handle = Shape().add(Line([(lx + lr * 0.74, ly + lr * 0.74), (lx + lr * 1.75, ly + lr * 1.75)], 36))
    collar = Shape().add(Line([(lx + lr * 0.70, ly + lr * 0.70), (lx + lr * 0.98, ly + lr * 0.98)], 44))
    frame_ring = Shape().add(Circle(lx, ly, lr + 13))
    hm = union(handle.mask(cv, 7), collar.mask(cv, 7), frame_ring.mask(cv, 7))
    cv.shadow(hm, 0, 12, 10, 0.45)
    cv.fill(hm, OUTLINE)
    cv.fill(handle.mask(cv), Linear([(190, 110, 60), (120, 62, 30)]))
    bevel(cv, handle.mask(cv), 4, (255, 210, 160), (40, 10, 0), 0.5, 0.4)
    cv.fill(collar.mask(cv, 3), OUTLINE)
    cv.fill(collar.mask(cv), Linear([GOLD[0], GOLD[1], GOLD[2]]))
    rm = frame_ring.mask(cv)
    cv.fill(rm, Linear([GOLD[0], GOLD[1], GOLD[2]]))
    bevel(cv, rm, 4, (255, 255, 220), (120, 60, 0), 0.6, 0.35)
    lm = lens.mask(cv)
    cv.fill(lens.mask(cv, 4), OUTLINE)
    # inside the lens the word shows larger, as through real glass
    inside = Canvas(W, H, ss=3)
    inside.img.alpha_composite(Image.new("RGBA", inside.size, (214, 238, 246, 255)))
    z = 1.12
    big = Shape(Xf(z, lx - lx * z, ly - ly * z)).add(Text(word, 600, 250, size, "title"))
    inside.fill(big.mask(inside, 8), OUTLINE)
    bm = big.mask(inside, 2)
    inside.fill(bm, Linear([(255, 226, 110), (250, 170, 50), (226, 104, 36)]))
    inner_shadow(inside, bm, 0, -6, 2.5, (255, 252, 220), 0.8)
    layer = inside.img.copy()
    layer.putalpha(lm)
    cv.img.alpha_composite(layer)
    inner_shadow(cv, lm, 0, 8, 12, (40, 80, 110), 0.5)
    sheen = Shape().add(Ellipse(lx - 40, ly - 52, 50, 24, rot=-35)).mask(cv)
    cv.fill(inter(sheen.filter(ImageFilter.GaussianBlur(cv.p(4))), lm), (255, 255, 255), 0.7)
    cv.fill(inter(Shape().add(Ellipse(lx, ly, lr - 10, lr - 10, width=5)).mask(cv), lm), (255, 255, 255), 0.25)
    for (x, y, r) in ((1110, 120, 22), (150, 90, 16), (1050, 400, 14)):
        sparkle(cv, x, y, r)
    save("logo", "Logo", cv, use="title of the splash and start screens, 900-1200 px wide")




def main(argv):
    only = argv[1:]
    names = [n for n in ASSETS if not only or any(n.startswith(p) for p in only)]
    for n in names:
        ASSETS[n][1]()
        print("skin:", n)
    if not only:
        with open(os.path.join(OUT, "skin.json"), "w") as f:
            json.dump({"images": dict(sorted(MANIFEST.items()))}, f, indent=1)
            f.write("\n")
        write_table()
        write_credits()
    contact_sheet()


def replace_between(path, begin, end, body):
    """Rewrites the part of a text file between two marker lines (adding them at the end when
    the file has none yet), so hand-written text around them is kept."""
    text = open(path).read() if os.path.exists(path) else ""
    block = begin + "\n" + body.rstrip("\n") + "\n" + end + "\n"
    if begin in text and end in text:
        a = text.index(begin)
        b = text.index(end) + len(end) + 1
        text = text[:a] + block + text[b:]
    else:
        text = text.rstrip("\n") + ("\n\n" if text else "") + block
    with open(path, "w") as f:
        f.write(text)


def write_table():
    rows = ["| name | file (under assets/UI/) | size | 9-slice borders l, t, r, b | use |",
            "|---|---|---|---|---|"]
    for name, e in sorted(MANIFEST.items(), key=lambda kv: kv[1]["file"]):
        b = e["border"]
        border = "-" if not any(b.values()) else "%d, %d, %d, %d" % (b["left"], b["top"], b["right"], b["bottom"])
        marks = [k for k in ("window", "header", "stars", "footer", "modes", "content", "title", "tip") if k in e]
        use = e.get("use", "")
        if marks:
            use += " (areas in skin.json: %s)" % ", ".join(marks)
        rows.append("| %s | %s | %d x %d | %s | %s |" % (name, e["file"], e["width"], e["height"], border, use))
    replace_between(os.path.join(HERE, "README.md"), "<!-- files: begin -->", "<!-- files: end -->", "\n".join(rows))


def write_credits():
    body = """## Interface skin

The interface pictures under assets/UI (buttons, panels, icons, mode icons, cards, curtain, bars,
logo) are original art drawn by tools/skin/make_skin.py for this game; no outside picture is used.
The logo's letters are set in Lobster by Pablo Impallari (SIL Open Font License 1.1, Debian's
fonts-lobster) and a few letters on icons in Comfortaa by Johan Aakerlund (SIL Open Font License
1.1, fonts-comfortaa) and DejaVu Sans Bold (fonts-dejavu-core); the fonts are only drawn into the
pictures, not shipped with them."""
    replace_between(os.path.join(ROOT, "assets", "CREDITS.md"), "<!-- interface skin: begin -->",
                    "<!-- interface skin: end -->", body)


def contact_sheet():
    """Everything on one warm background, at most 200 px a tile, with names under them."""
    tiles = []
    for n, e in MANIFEST.items():  # what this run drew, in drawing order
        img = Image.open(os.path.join(OUT, e["file"])).convert("RGBA")
        tiles.append((n, img))
    W, cell, lab = 2400, 230, 22
    cols = W // cell
    rows = (len(tiles) + cols - 1) // cols
    sheet = Image.new("RGBA", (W, rows * (cell + lab) + 20), (0, 0, 0, 255))
    bg = Image.open(os.path.join(ROOT, "tools", "pictures", "previews", "1.png")).convert("RGBA")
    bg = bg.resize(sheet.size, Image.BICUBIC).filter(ImageFilter.GaussianBlur(6))
    sheet.alpha_composite(bg)
    sheet.alpha_composite(Image.new("RGBA", sheet.size, (40, 24, 12, 70)))
    d = ImageDraw.Draw(sheet)
    f = font("bold", 13)
    for i, (n, img) in enumerate(tiles):
        r, c = divmod(i, cols)
        t = img.copy()
        t.thumbnail((cell - 14, cell - 14), Image.LANCZOS)
        x = c * cell + (cell - t.size[0]) // 2
        y = 10 + r * (cell + lab) + (cell - t.size[1]) // 2
        sheet.alpha_composite(t, (x, y))
        d.text((c * cell + cell // 2, 10 + r * (cell + lab) + cell + 6), n, font=f, fill=(255, 246, 226),
               anchor="mm", stroke_width=2, stroke_fill=(50, 28, 14))
    sheet.convert("RGB").save(os.path.join(HERE, "contact-sheet.png"), optimize=True)


if __name__ == "__main__":
    main(sys.argv)
