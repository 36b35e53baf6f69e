"""The figures that are things: the narrator's storybook, the calendar page, the clock, Grandpa's
letter and Rosa's phone. They stand in the middle of the stage, so their pivot is their centre.
Nothing on them is written in words: the same pictures serve every language.
"""

import math
import random

from paint import (Canvas, Clip, darker, ellipse, fill, glow, paint, path, rgb, rrect,
                   smooth, stroke, transform)

PAPER = rgb('fbf4e4')
WOOD = rgb('b0753f')
RED = rgb('d9534f')
LANTERN = rgb('f0784e')
LANTERN_GLOW = (255, 214, 130)


def lantern(cv, x, y, s, colour=LANTERN, lit=True):
    """A round paper festival lantern hanging from its string, the motif of the whole story."""
    if lit:
        glow(cv, x, y, s * 2.6, LANTERN_GLOW, 0.55)
    stroke(cv, [(x, y - s * 1.6), (x, y - s * 0.9)], s * 0.06, darker(colour, 0.4))
    body = ellipse(x, y, s, s * 0.82, n=80)
    paint(cv, body, colour, outline=2.4, shade=0.3, light=0.35, depth=s / 60)
    bclip = Clip(cv, body)
    for k in (-0.6, -0.2, 0.2, 0.6):
        stroke(cv, ellipse(x, y, s * abs(k) + s * 0.04, s * 0.82, start=-90, end=90, n=30) if k > 0 else
               ellipse(x, y, s * abs(k) + s * 0.04, s * 0.82, start=90, end=270, n=30),
               s * 0.035, darker(colour, 0.7), clip=bclip, opacity=0.6)
    if lit:
        fill(cv, ellipse(x, y + s * 0.1, s * 0.55, s * 0.45), (255, 236, 170), clip=bclip, opacity=0.55,
             blur=s * 0.25)
    for dy in (-0.82, 0.82):
        cap = rrect(x - s * 0.42, y + dy * s - s * 0.12, x + s * 0.42, y + dy * s + s * 0.12, s * 0.06)
        paint(cv, cap, rgb('3b3b46'), outline=1.8, shade=0.2, light=0.3, depth=0.3)
    stroke(cv, [(x, y + s * 0.94), (x, y + s * 1.35)], s * 0.06, rgb('e8b64c'))
    paint(cv, ellipse(x, y + s * 1.45, s * 0.1, s * 0.16), rgb('e8b64c'), outline=1.4, shade=0.2, light=0.3,
          depth=0.2)


def sparkle(cv, x, y, s, colour=(255, 232, 150)):
    pts = []
    for i in range(8):
        a = math.radians(-90 + i * 45)
        rr = s if i % 2 == 0 else s * 0.28
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    paint(cv, smooth(pts, n=4, tension=0.1), colour, outline=1.6, ink=darker(colour, 0.6), shade=0, light=0.3,
          depth=0.2)


def scribble(cv, x0, y, x1, rnd, colour, width=2.6, amp=5.0):
    """A line of handwriting that says nothing in any language."""
    x = x0
    while x < x1 - 20:
        word = min(x1 - x, 30 + rnd.random() * 60)
        pts = []
        n = int(word / 6) + 2
        for i in range(n):
            t = i / (n - 1)
            pts.append((x + t * word, y + math.sin(t * math.pi * (2 + rnd.random() * 3)) * amp * (0.5 + rnd.random())
                        - (amp * 0.8 if rnd.random() < 0.2 and 0.1 < t < 0.9 else 0)))
        stroke(cv, smooth(pts, closed=False, n=4), width, colour, opacity=0.85)
        x += word + 12 + rnd.random() * 8


# ------------------------------------------------------------------------------ the narrator

def draw_storybook():
    """The narrator: an open storybook with a festival lantern glowing over it."""
    cv = Canvas(720, 620)
    cx, cy = 360, 400
    cover = path(((cx - 320, cy - 40), (cx - 200, cy - 80), (cx - 60, cy - 70), (cx, cy - 30)),
                 ((cx, cy - 30), (cx + 60, cy - 70), (cx + 200, cy - 80), (cx + 320, cy - 40)),
                 (cx + 330, cy + 150),
                 ((cx + 330, cy + 150), (cx + 200, cy + 120), (cx + 60, cy + 130), (cx, cy + 170)),
                 ((cx, cy + 170), (cx - 60, cy + 130), (cx - 200, cy + 120), (cx - 330, cy + 150)))
    paint(cv, cover, rgb('3f6f8f'), outline=3.4, shade=0.35, light=0.2)
    for side in (-1, 1):
        page = path(((cx, cy - 44), (cx + side * 60, cy - 90), (cx + side * 200, cy - 100),
                     (cx + side * 300, cy - 64)),
                    (cx + side * 306, cy + 128),
                    ((cx + side * 306, cy + 128), (cx + side * 200, cy + 100), (cx + side * 60, cy + 108),
                     (cx, cy + 150)))
        paint(cv, page, PAPER, outline=2.6, shade=0.3, light=0.1, depth=1.2)
        for k in range(3):
            stroke(cv, smooth([(cx + side * 296, cy - 60 + k * 6), (cx + side * 300, cy + 40),
                               (cx + side * 302, cy + 124 + k * 5)], closed=False), 1.6, darker(PAPER, 0.75),
                   opacity=0.6)
        rnd = random.Random(7 + side)
        for k in range(6):
            y0 = cy - 40 + k * 26
            if side < 0 and 2 <= k <= 4:
                continue
            xa, xb = (cx - 270, cx - 40) if side < 0 else (cx + 40, cx + 270)
            scribble(cv, xa, y0, xb, rnd, rgb('8a7a68'), width=2.4, amp=3)
    # a small drawing on the left page: the harbour with a boat
    stroke(cv, smooth([(cx - 250, cy + 56), (cx - 200, cy + 46), (cx - 150, cy + 54), (cx - 100, cy + 44),
                       (cx - 60, cy + 50)], closed=False), 3, rgb('5f9fc4'))
    boat = [(cx - 200, cy + 30), (cx - 130, cy + 30), (cx - 144, cy + 46), (cx - 188, cy + 46)]
    paint(cv, boat, rgb('c96f4a'), outline=2.0, shade=0.1, light=0.1, depth=0.3)
    stroke(cv, [(cx - 166, cy + 30), (cx - 166, cy - 20)], 2.4, rgb('6b5440'))
    paint(cv, [(cx - 162, cy - 18), (cx - 130, cy + 24), (cx - 162, cy + 24)], (255, 255, 255), outline=1.8,
          shade=0, light=0, depth=0.2)
    stroke(cv, smooth([(cx - 8, cy - 36), (cx, cy + 60), (cx - 4, cy + 160)], closed=False), 8, RED)  # ribbon
    paint(cv, [(cx - 14, cy + 150), (cx + 6, cy + 150), (cx + 8, cy + 200), (cx - 4, cy + 186), (cx - 16, cy + 200)],
          RED, outline=2.0, shade=0.2, light=0.2, depth=0.3)
    lantern(cv, cx + 6, cy - 230, 70)
    for (x, y, s) in ((cx - 150, cy - 230, 16), (cx + 170, cy - 270, 13), (cx + 130, cy - 140, 9),
                      (cx - 110, cy - 130, 10), (cx - 40, cy - 330, 8)):
        sparkle(cv, x, y, s)
    return cv


# ------------------------------------------------------------------------------ the calendar

def draw_calendar():
    """The festival day on a tear-off calendar: a big date, circled, with a lantern."""
    cv = Canvas(560, 700)
    x0, y0, x1, y1 = 70, 70, 490, 650
    for k in (3, 2, 1):  # the pages under the top one
        paint(cv, rrect(x0 + k * 3, y0 + 40 + k * 7, x1 + k * 3, y1 + k * 7, 14), darker(PAPER, 0.93 - k * 0.01),
              outline=2.2, shade=0.2, light=0.0, depth=0.6)
    page = rrect(x0, y0 + 40, x1, y1, 14)
    paint(cv, page, PAPER, outline=3.0, shade=0.25, light=0.15, depth=1.0)
    pclip = Clip(cv, page)
    head = rrect(x0 - 8, y0, x1 + 8, y0 + 130, 18)
    paint(cv, head, RED, outline=3.0, shade=0.3, light=0.3, depth=1.0)
    hclip = Clip(cv, head)
    for k in range(7):  # a row of small lanterns where a month's name would be
        lx = x0 + 50 + k * 53
        stroke(cv, smooth([(lx - 26, y0 + 76), (lx, y0 + 84), (lx + 26, y0 + 76)], closed=False), 1.6,
               (255, 240, 220), clip=hclip, opacity=0.7)
        paint(cv, ellipse(lx, y0 + 100, 13, 11), rgb('ffcf6a'), outline=1.6, ink=darker(RED, 0.6), shade=0.2,
              light=0.3, depth=0.2)
    for side in (-1, 1):  # the rings it hangs from
        rx = (x0 + x1) / 2 + side * 120
        paint(cv, ellipse(rx, y0 + 30, 14, 14), darker(RED, 0.55), outline=2.0, shade=0, light=0)
        stroke(cv, ellipse(rx, y0 + 6, 12, 30, start=150, end=390, n=30), 7, rgb('9aa0aa'))
        stroke(cv, ellipse(rx, y0 + 6, 12, 30, start=180, end=260, n=10), 2.4, (240, 240, 246), opacity=0.8)
    # the weekdays as dots, Saturday picked out
    for k in range(7):
        dx = x0 + 80 + k * 44
        colour = RED if k == 5 else rgb('b9ab98')
        fill(cv, ellipse(dx, y0 + 190, 9 if k == 5 else 7, 9 if k == 5 else 7), colour)
    # the date, drawn as brush strokes so it needs no font
    digits_x = (x0 + x1) / 2
    _digit_two(cv, digits_x - 70, y0 + 350, rgb('4a3a34'))
    _digit_one(cv, digits_x + 60, y0 + 350, rgb('4a3a34'))
    circle = ellipse(digits_x - 4, y0 + 352, 170, 130, rot=-6, start=-40, end=300, n=80)
    stroke(cv, circle, 7, RED, opacity=0.85, taper=True)
    lantern(cv, x1 - 70, y0 + 520, 36)
    stroke(cv, smooth([(x0 + 60, y0 + 540), (x0 + 120, y0 + 520), (x0 + 190, y0 + 540), (x0 + 250, y0 + 522)],
                      closed=False), 3, rgb('8a7a68'), clip=pclip, opacity=0.7)
    sparkle(cv, x1 - 20, y0 + 240, 18)
    sparkle(cv, x0 + 24, y0 + 300, 12)
    return cv


def _digit_two(cv, x, y, colour):
    pts = smooth([(x - 50, y - 60), (x - 20, y - 100), (x + 36, y - 96), (x + 50, y - 50), (x + 20, y),
                  (x - 20, y + 44), (x - 56, y + 96)], closed=False, n=10)
    stroke(cv, pts, 26, colour)
    stroke(cv, [(x - 56, y + 96), (x + 60, y + 96)], 26, colour)


def _digit_one(cv, x, y, colour):
    stroke(cv, [(x - 34, y - 70), (x + 6, y - 100), (x + 6, y + 96)], 26, colour)
    stroke(cv, [(x - 30, y + 96), (x + 44, y + 96)], 22, colour)


# ------------------------------------------------------------------------------ the clock

def draw_clock():
    """An old wooden wall clock at seven in the evening; the moon in its little window says so."""
    cv = Canvas(600, 700)
    cx, cy, r = 300, 300, 230
    pend = rrect(cx - 90, cy + 150, cx + 90, cy + 380, 30)
    paint(cv, pend, darker(WOOD, 0.9), outline=3.2, shade=0.35, light=0.2)
    paint(cv, rrect(cx - 60, cy + 170, cx + 60, cy + 352, 20), rgb('f3e2bf'), outline=2.6, shade=0.3, light=0.0,
          depth=0.6)
    stroke(cv, [(cx, cy + 160), (cx + 14, cy + 300)], 5, rgb('b88a4a'))
    paint(cv, ellipse(cx + 16, cy + 310, 30, 30), rgb('e8b64c'), outline=2.4, shade=0.3, light=0.5, depth=0.5)
    rim = ellipse(cx, cy, r, r, n=120)
    paint(cv, rim, WOOD, outline=3.4, shade=0.4, light=0.35, depth=1.4)
    for k in range(3):
        stroke(cv, ellipse(cx, cy, r - 14 - k * 7, r - 14 - k * 7, start=200 + k * 40, end=280 + k * 40, n=20), 2.4,
               darker(WOOD, 0.8), opacity=0.5)
    face = ellipse(cx, cy, r - 36, r - 36, n=120)
    paint(cv, face, rgb('fbf3dc'), outline=3.0, ink=darker(WOOD, 0.5), shade=0.3, light=0.1, depth=1.0)
    fclip = Clip(cv, face)
    # the evening sky in the window above the centre
    win = ellipse(cx, cy - 40, 104, 100, start=180, end=360, n=60)
    paint(cv, win, rgb('35477a'), outline=2.6, ink=darker(WOOD, 0.5), shade=0.0, light=0.0, depth=0.6)
    wclip = Clip(cv, win)
    fill(cv, ellipse(cx, cy - 40, 110, 70), rgb('f09a6a'), clip=wclip, opacity=0.6, blur=20)
    fill(cv, ellipse(cx + 40, cy - 96, 24, 24), rgb('fff1c0'), clip=wclip)
    fill(cv, ellipse(cx + 52, cy - 104, 22, 22), rgb('35477a'), clip=wclip, opacity=0.95)
    for (sx, sy, s) in ((cx - 60, cy - 100, 6), (cx - 20, cy - 120, 4), (cx - 70, cy - 62, 3), (cx + 76, cy - 60, 4)):
        sparkle(cv, sx, sy, s, (255, 246, 210))
    for hill in ((cx - 110, cy - 34, cx + 10, 30), (cx - 20, cy - 34, cx + 120, 22)):
        fill(cv, ellipse((hill[0] + hill[2]) / 2, hill[1] + 6, (hill[2] - hill[0]) / 2, hill[3]), rgb('2d5a4c'),
             clip=wclip)
    # hour marks
    for h in range(12):
        a = math.radians(h * 30 - 90)
        ro = r - 52
        ri = ro - (22 if h % 3 == 0 else 12)
        stroke(cv, [(cx + ro * math.cos(a), cy + ro * math.sin(a)), (cx + ri * math.cos(a), cy + ri * math.sin(a))],
               8 if h % 3 == 0 else 5, rgb('4a3a34'), clip=fclip)
    # seven o'clock
    hour = math.radians(7 * 30 - 90 + 2)
    minute = math.radians(-90 + 6)
    stroke(cv, [(cx, cy), (cx + 100 * math.cos(hour), cy + 100 * math.sin(hour))], 14, rgb('3a2c28'))
    stroke(cv, [(cx, cy), (cx + 150 * math.cos(minute), cy + 150 * math.sin(minute))], 9, rgb('3a2c28'))
    paint(cv, ellipse(cx, cy, 16, 16), rgb('e8b64c'), outline=2.4, shade=0.3, light=0.5, depth=0.3)
    # the wooden crest on top
    crest = smooth([(cx - 90, cy - r + 20), (cx - 60, cy - r - 30), (cx, cy - r - 50), (cx + 60, cy - r - 30),
                    (cx + 90, cy - r + 20)], n=10)
    paint(cv, crest, WOOD, outline=3.0, shade=0.3, light=0.35, depth=0.8)
    fill(cv, ellipse(cx, cy - r - 12, 16, 16), rgb('e8b64c'))
    # a shine on the glass
    stroke(cv, ellipse(cx, cy, r - 60, r - 60, start=200, end=250, n=20), 12, (255, 255, 255), clip=fclip,
           opacity=0.5, blur=3)
    return cv


# ------------------------------------------------------------------------------ the letter

def draw_letter():
    """Grandpa Anton's letter, found tied to the lantern trunk: a folded page in an old hand,
    with a little key and a stopped clock drawn in the margin."""
    rnd = random.Random(11)
    cv = Canvas(700, 640)
    cx, cy = 350, 320
    env = transform(rrect(-270, -150, 270, 150, 10), dx=cx + 20, dy=cy + 80, rot=6)
    paint(cv, env, rgb('e9d3aa'), outline=3.0, shade=0.3, light=0.1)
    eclip = Clip(cv, env)
    flap = transform([(-270, -150), (0, 20), (270, -150)], dx=cx + 20, dy=cy + 80, rot=6)
    stroke(cv, flap, 2.6, darker(rgb('e9d3aa'), 0.65), clip=eclip, opacity=0.7)
    sheet = transform(smooth([(-230, -260), (0, -268), (236, -256), (232, 0), (240, 250), (0, 244), (-236, 254),
                              (-240, 0)], n=6, tension=0.15), dx=cx - 10, dy=cy - 16, rot=-4)
    paint(cv, sheet, rgb('f7ecd4'), outline=3.0, shade=0.3, light=0.15, depth=1.2)
    sclip = Clip(cv, sheet)
    # old paper: warm stains and the creases of its folds
    fill(cv, ellipse(cx + 150, cy + 160, 90, 70), rgb('e7cfa2'), clip=sclip, opacity=0.5, blur=30)
    fill(cv, ellipse(cx - 170, cy - 200, 70, 50), rgb('e7cfa2'), clip=sclip, opacity=0.45, blur=26)
    for y in (-90, 90):
        line = transform([(-240, y), (240, y)], dx=cx - 10, dy=cy - 16, rot=-4)
        stroke(cv, line, 3, darker(rgb('f7ecd4'), 0.84), clip=sclip, opacity=0.6)
        stroke(cv, transform(line, dy=3), 2, (255, 255, 255), clip=sclip, opacity=0.6)
    ink = rgb('3d4a6b')
    for k in range(11):
        y = -210 + k * 36
        x0 = -190
        x1 = 190 if k not in (10,) else 40
        if 3 <= k <= 6:
            x1 = 40
        row = [(x0, y), (x1, y)]
        a, b = transform(row, dx=cx - 10, dy=cy - 16, rot=-4)
        scribble(cv, a[0], a[1], b[0], rnd, ink, width=2.8, amp=4)
    # the margin drawings: a key, and a clock with its hands stopped
    kx, ky = cx + 140, cy - 60
    key_bow = ellipse(kx, ky - 50, 20, 20)
    stroke(cv, key_bow + key_bow[:2], 4, ink)
    stroke(cv, [(kx, ky - 30), (kx, ky + 40)], 4, ink)
    stroke(cv, [(kx, ky + 30), (kx + 16, ky + 30)], 4, ink)
    stroke(cv, [(kx, ky + 16), (kx + 12, ky + 16)], 4, ink)
    clock = ellipse(kx - 10, ky + 110, 28, 28)
    stroke(cv, clock + clock[:2], 3.6, ink)
    stroke(cv, [(kx - 10, ky + 110), (kx - 10, ky + 92)], 3.4, ink)
    stroke(cv, [(kx - 10, ky + 110), (kx + 4, ky + 118)], 3.4, ink)
    # his signature, and a string round the page
    sig = transform(smooth([(-150, 200), (-130, 170), (-118, 206), (-100, 180), (-80, 204), (-40, 190),
                            (-10, 196)], closed=False), dx=cx - 10, dy=cy - 16, rot=-4)
    stroke(cv, sig, 3.2, ink)
    stroke(cv, smooth([(cx - 300, cy + 40), (cx - 100, cy + 60), (cx + 100, cy + 70), (cx + 300, cy + 50)],
                      closed=False), 5, rgb('c98f5a'))
    seal = ellipse(cx + 170, cy + 210, 40, 38)
    paint(cv, seal, rgb('b83a3a'), outline=2.8, shade=0.4, light=0.4, depth=0.6)
    _anchor_mark(cv, cx + 170, cy + 210, 24, darker(rgb('b83a3a'), 0.6))
    return cv


def _anchor_mark(cv, x, y, s, colour):
    stroke(cv, [(x, y - s * 0.6), (x, y + s * 0.55)], s * 0.16, colour)
    stroke(cv, [(x - s * 0.3, y - s * 0.32), (x + s * 0.3, y - s * 0.32)], s * 0.14, colour)
    stroke(cv, ellipse(x, y + s * 0.05, s * 0.5, s * 0.5, start=20, end=160, n=20), s * 0.15, colour)


# ------------------------------------------------------------------------------ Rosa's phone

PHONE = dict(w=560, h=960, screen=(86, 120, 474, 860))


def draw_phone(avatar):
    """Rosa's phone in its coral case. Returns the phone, the closed screen (a new message
    waiting), the chat bubble, the name bar; avatar draws Rosa's little face into a circle."""
    w, h = PHONE['w'], PHONE['h']
    cv = Canvas(w, h)
    case = rrect(60, 60, w - 60, h - 40, 70)
    paint(cv, case, rgb('ef8a78'), outline=3.4, shade=0.35, light=0.35, depth=1.2)
    body = rrect(74, 74, w - 74, h - 54, 58)
    paint(cv, body, rgb('2e2c36'), outline=2.0, ink=rgb('18161e'), shade=0.1, light=0.15, depth=0.6)
    x0, y0, x1, y1 = PHONE['screen']
    screen = rrect(x0, y0, x1, y1, 30)
    paint(cv, screen, rgb('fdf5e6'), outline=0, shade=0.0, light=0.0, grad=0.04)
    sclip = Clip(cv, screen)
    # a pattern of tiny hearts and lanterns behind the chat
    for row in range(10):
        for col in range(6):
            px = x0 + 30 + col * 68 + (row % 2) * 34
            py = y0 + 150 + row * 72
            fill(cv, ellipse(px, py, 7, 6), rgb('f6d9c4'), clip=sclip, opacity=0.8)
    paint(cv, rrect(w / 2 - 50, 88, w / 2 + 50, 104, 8), rgb('15141a'), outline=0, shade=0, light=0)  # speaker
    stroke(cv, ellipse(w / 2 - 110, h * 0.3, 150, 260, start=200, end=235, n=20), 16, (255, 255, 255), clip=sclip,
           opacity=0.25, blur=6)
    # side buttons
    paint(cv, rrect(w - 64, 250, w - 50, 330, 6), darker(rgb('ef8a78'), 0.85), outline=2.0, shade=0.2, light=0.2,
          depth=0.2)
    phone = cv

    # the name bar at the top of the screen, with her little portrait
    bar = Canvas(w, h)
    paint(bar, rrect(x0, y0, x1, y0 + 96, 0), rgb('7cc3b4'), outline=0, shade=0.15, light=0.15, depth=0.5,
          clip=Clip(bar, screen))
    avatar(bar, x0 + 56, y0 + 50, 34)

    # closed: a new message waiting, an envelope with a badge
    closed = Canvas(w, h)
    ex, ey = w / 2, (y0 + y1) / 2 + 20
    glow(closed, ex, ey, 170, rgb('ffe6b0'), 0.7)
    env = rrect(ex - 110, ey - 74, ex + 110, ey + 74, 14)
    paint(closed, env, (255, 255, 255), outline=3.0, ink=rgb('b07a5a'), shade=0.25, light=0.0, depth=0.8)
    stroke(closed, [(ex - 104, ey - 66), (ex, ey + 10), (ex + 104, ey - 66)], 4, rgb('d2a088'))
    paint(closed, ellipse(ex + 104, ey - 70, 30, 30), RED, outline=2.6, shade=0.3, light=0.4, depth=0.4)
    stroke(closed, [(ex + 96, ey - 80), (ex + 106, ey - 88), (ex + 106, ey - 54)], 7, (255, 255, 255))  # one new message
    for k in range(3):
        stroke(closed, ellipse(ex, ey, 150 + k * 26, 110 + k * 22, start=210, end=250, n=10), 5, rgb('ef8a78'),
               opacity=0.6 - k * 0.15)
        stroke(closed, ellipse(ex, ey, 150 + k * 26, 110 + k * 22, start=-70, end=-30, n=10), 5, rgb('ef8a78'),
               opacity=0.6 - k * 0.15)

    # open: an incoming message bubble for the typed text
    bubble = Canvas(w, h)
    bx0, by0, bx1, by1 = x0 + 22, y0 + 150, x1 - 22, y0 + 470
    shape = [rrect(bx0, by0, bx1, by1, 26), [(bx0 + 4, by1 - 40), (bx0 - 18, by1 + 14), (bx0 + 50, by1 - 6)]]
    paint(bubble, shape, (255, 255, 255), outline=2.6, ink=rgb('c9b8a8'), shade=0.15, light=0.0, depth=0.6)
    fill(bubble, [(bx1 - 90, by1 - 30), (bx1 - 30, by1 - 30), (bx1 - 30, by1 - 24), (bx1 - 90, by1 - 24)],
         rgb('c9d6d2'))
    layout = dict(bar=(x0, y0, x1, y0 + 96), name=(x0 + 104, y0 + 20, x1 - 20, y0 + 80),
                  bubble=(bx0, by0, bx1, by1), message=(bx0 + 24, by0 + 20, bx1 - 24, by1 - 44))
    return phone, bar, closed, bubble, layout
