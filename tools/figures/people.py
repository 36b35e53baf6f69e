"""The cast: Grandma Rosa, Theo, Captain Ilse (also on the phone) and the player.

Each figure is a half-body portrait on an 800 x 1000 picture, cut at the waist by the bottom
edge, the pivot at the bottom centre. A person is drawn as a body picture (everything but the
eyes, brows and mouth) and one face picture per emotion; draw_<name> returns the body and the
face description that faces.draw_face turns into the emotions.
"""

from PIL import ImageChops

import math
import random

from paint import (Canvas, Clip, cast_shadow, darker, ellipse, fill, glow, ink_of, lighter, mix,
                   paint, rgb, rrect, smooth, stroke, transform)
from faces import FaceSpec

W, H = 800, 1000


# ------------------------------------------------------------------------------ shared parts

def face_shape(cx, cy, rx, ry, jaw=0.0, chin=0.0, cheek=0.0):
    """A head seen from the front: round skull, full cheeks, soft chin. jaw widens the lower face,
    chin makes it pointier, cheek rounds the cheeks out (children, grandmothers)."""
    right = [(0.0, -1.0), (0.55, -0.93), (0.9, -0.62), (1.0, -0.18), (1.0 + cheek * 0.04, 0.2),
             (0.9 + jaw * 0.1 + cheek * 0.05, 0.55), (0.62 + jaw * 0.12 - chin * 0.1, 0.84),
             (0.28 - chin * 0.06 + jaw * 0.06, 0.99)]
    pts = [(cx + x * rx, cy + y * ry) for x, y in right]
    left = [(2 * cx - x, y) for x, y in pts[1:]][::-1]
    bottom = [(cx, cy + ry * 1.03)]
    return smooth(pts + bottom + left, n=10)


def ear(cv, cx, cy, rx, ry, skin, side):
    shape = ellipse(cx, cy, rx, ry, rot=side * 8)
    paint(cv, shape, skin, outline=2.6, shade=0.35, light=0.1, depth=0.5)
    stroke(cv, ellipse(cx - side * rx * 0.05, cy, rx * 0.5, ry * 0.55, start=200 if side > 0 else -20,
                       end=340 if side > 0 else 120, n=20), 2.4, darker(skin, 0.72), opacity=0.7)


def nose(cv, cx, cy, size, skin):
    c = darker(skin, 0.62)
    stroke(cv, smooth([(cx - size * 0.45, cy + size * 0.05), (cx - size * 0.1, cy + size * 0.42),
                       (cx + size * 0.35, cy + size * 0.22)], closed=False), size * 0.16, c, opacity=0.8)
    fill(cv, ellipse(cx - size * 0.15, cy - size * 0.25, size * 0.22, size * 0.3), lighter(skin, 0.6), opacity=0.5,
         blur=size * 0.12)


def freckles(cv, cx, cy, skin, spread, seed=3):
    rnd = random.Random(seed)
    c = mix(darker(skin, 0.75), (170, 100, 70), 0.4)
    for side in (-1, 1):
        for _ in range(7):
            x = cx + side * (spread * 0.15 + rnd.random() * spread * 0.55)
            y = cy + (rnd.random() - 0.5) * spread * 0.35
            r = 2.2 + rnd.random() * 1.6
            fill(cv, ellipse(x, y, r, r), c, opacity=0.75)


def skin_sampler(cv):
    """Reads the body's colour under a point (the face picture's eyelids take it)."""
    small = cv.final()
    px = small.load()

    def at(x, y):
        x = max(0, min(small.width - 1, int(x)))
        y = max(0, min(small.height - 1, int(y)))
        return px[x, y][:3]
    return at


def buttons(cv, pts, r, colour):
    for x, y in pts:
        paint(cv, ellipse(x, y, r, r), colour, outline=2.0, shade=0.35, light=0.45, depth=0.3)
        fill(cv, ellipse(x - r * 0.3, y - r * 0.3, r * 0.3, r * 0.3), lighter(colour, 0.8), opacity=0.9)


def seam(cv, pts, colour, width=2.6, clip=None, opacity=0.75):
    stroke(cv, smooth(pts, closed=False), width, ink_of(colour), clip=clip, opacity=opacity)


# ------------------------------------------------------------------------------ Grandma Rosa

ROSA_SKIN = rgb('f3cdb2')
ROSA_HAIR = rgb('e9e6e6')
ROSA_CARDIGAN = rgb('d9776a')
ROSA_BLOUSE = rgb('fbf1de')
ROSA_APRON = rgb('fbf6ee')
ROSA_GINGHAM = rgb('d9534f')


def rosa_glasses(cv, f):
    frame = rgb('b88a4a')
    for side in (-1, 1):
        ex = f.cx + side * f.eye_dx * f.rx
        ey = f.cy + f.eye_y * f.ry
        r = f.eye_r * f.rx * 1.55
        ring = ellipse(ex, ey, r, r * 0.9, n=64)
        stroke(cv, ring + ring[:2], 4.2, frame)
        stroke(cv, ring + ring[:2], 1.6, lighter(frame, 0.5), opacity=0.6)
        stroke(cv, ellipse(ex, ey, r * 0.72, r * 0.62, start=200, end=250, n=10), 3.0, (255, 255, 255), opacity=0.55)
    y = f.cy + f.eye_y * f.ry - f.eye_r * f.rx * 0.25
    x0 = f.cx - f.eye_dx * f.rx + f.eye_r * f.rx * 1.5
    stroke(cv, smooth([(x0, y), (f.cx, y - 8), (2 * f.cx - x0, y)], closed=False), 3.6, frame)
    for side in (-1, 1):
        x = f.cx + side * (f.eye_dx * f.rx + f.eye_r * f.rx * 1.55)
        stroke(cv, [(x, y - 2), (x + side * (f.rx * 0.98 - abs(x - f.cx)), y - 6)], 3.6, frame)


def draw_rosa():
    cv = Canvas(W, H)
    cx, cy, rx, ry = 400, 352, 130, 146
    skin, hair = ROSA_SKIN, ROSA_HAIR
    # hair behind the head: soft waves reaching the nape, and the bun on top
    back = smooth([(cx - 150, cy + 40), (cx - 168, cy - 60), (cx - 135, cy - 150), (cx - 60, cy - 178),
                   (cx + 60, cy - 178), (cx + 135, cy - 150), (cx + 168, cy - 60), (cx + 150, cy + 40),
                   (cx + 110, cy + 60), (cx - 110, cy + 60)])
    paint(cv, back, darker(hair, 0.88), outline=3.2, shade=0.35, light=0.1)
    bun = ellipse(cx + 6, cy - 178, 82, 64, rot=-6)
    paint(cv, bun, hair, outline=3.2, shade=0.35, light=0.3)
    bclip = Clip(cv, bun)
    for k in range(5):
        stroke(cv, ellipse(cx + 6, cy - 178, 70 - k * 12, 52 - k * 10, rot=-6, start=160 + k * 25, end=330 + k * 20,
                           n=30), 2.6, darker(hair, 0.72), clip=bclip, opacity=0.6)
    stroke(cv, ellipse(cx + 6, cy - 128, 46, 10, start=180, end=360, n=20), 5.0, ROSA_GINGHAM)  # her ribbon
    by = cy - 46  # where the body hangs from: a short neck
    # body: a round, soft figure in a cardigan
    torso = smooth([(cx - 62, by + 190), (cx - 140, by + 240), (cx - 250, by + 290), (cx - 300, by + 400),
                    (cx - 318, by + 560), (cx - 325, 1010), (cx + 325, 1010), (cx + 318, by + 560),
                    (cx + 300, by + 400), (cx + 250, by + 290), (cx + 140, by + 240), (cx + 62, by + 190)], n=14)
    neck = smooth([(cx - 58, cy + 60), (cx - 62, by + 230), (cx + 62, by + 230), (cx + 58, cy + 60)])
    paint(cv, neck, darker(skin, 0.95), outline=3.0, shade=0.2, light=0.0)
    paint(cv, torso, ROSA_CARDIGAN, outline=3.4, shade=0.4, light=0.18, depth=1.6)
    tclip = Clip(cv, torso)
    # the blouse in the cardigan's opening, with its round collar
    vee = [(cx - 92, by + 210), (cx + 92, by + 210), (cx + 70, by + 420), (cx, by + 520), (cx - 70, by + 420)]
    paint(cv, smooth(vee, n=6, tension=0.25), ROSA_BLOUSE, outline=2.8, clip=tclip, shade=0.25, light=0.0)
    for side in (-1, 1):
        collar = smooth([(cx + side * 4, by + 222), (cx + side * 36, by + 208), (cx + side * 80, by + 212),
                         (cx + side * 74, by + 236), (cx + side * 40, by + 252), (cx + side * 10, by + 248)], n=8,
                        tension=0.35)
        paint(cv, collar, ROSA_BLOUSE, outline=2.8, shade=0.25, light=0.2, depth=0.5)
        for k in range(4):  # a little lace along its edge
            t = (k + 0.5) / 4
            fill(cv, ellipse(cx + side * (12 + t * 60), by + 250 - t * 26, 3, 3), darker(ROSA_BLOUSE, 0.8))
    paint(cv, ellipse(cx, by + 276, 14, 18), rgb('f0c56c'), outline=2.2, shade=0.3, light=0.5, depth=0.4)  # brooch
    fill(cv, ellipse(cx, by + 276, 8, 11), rgb('e87f8a'))
    # knitted rib along the cardigan's fronts and its buttons
    for side in (-1, 1):
        band = [(cx + side * 96, by + 214), (cx + side * 72, by + 420), (cx + side * 10, by + 530),
                (cx + side * 10, 1010), (cx + side * 44, 1010), (cx + side * 44, by + 560),
                (cx + side * 104, by + 430), (cx + side * 126, by + 222)]
        paint(cv, smooth(band, n=6, tension=0.2), lighter(ROSA_CARDIGAN, 0.12), outline=2.4, clip=tclip,
              shade=0.2, light=0.1, depth=0.5)
    # the sleeves: arms resting at her sides
    for side in (-1, 1):
        seam(cv, [(cx + side * 232, by + 330), (cx + side * 222, by + 470), (cx + side * 228, 1005)], ROSA_CARDIGAN,
             clip=tclip, width=3.0)
        for k in range(5):
            stroke(cv, [(cx + side * (262 + k * 6), by + 600 + k * 60), (cx + side * (290 + k * 5), by + 590 + k * 60)],
                   2.0, darker(ROSA_CARDIGAN, 0.8), clip=tclip, opacity=0.5)
    # the apron: bib with gingham trim, straps round the neck, a pocket with her wooden spoon
    bib = smooth([(cx - 150, by + 420), (cx + 150, by + 420), (cx + 165, 1010), (cx - 165, 1010)], n=4, tension=0.1)
    for side in (-1, 1):
        strap = [(cx + side * 120, by + 424), (cx + side * 78, by + 230), (cx + side * 98, by + 222),
                 (cx + side * 146, by + 424)]
        paint(cv, strap, ROSA_APRON, outline=2.4, clip=tclip, shade=0.2, light=0.0)
    paint(cv, bib, ROSA_APRON, outline=3.0, clip=tclip, shade=0.3, light=0.15, depth=1.2)
    bclip2 = Clip(cv, bib)
    trim = [(cx - 160, by + 410), (cx + 160, by + 410), (cx + 160, by + 446), (cx - 160, by + 446)]
    paint(cv, trim, ROSA_GINGHAM, outline=2.2, clip=bclip2, shade=0.1, light=0.0)
    gclip = ImageChops.multiply(Clip(cv, trim).m, bclip2.m)
    for k in range(12):
        x = cx - 150 + k * 26
        fill(cv, [(x, by + 410), (x + 13, by + 410), (x + 13, by + 446), (x, by + 446)], (255, 245, 240),
             clip=Clip(cv, mask=gclip), opacity=0.45)
    fill(cv, [(cx - 160, by + 422), (cx + 160, by + 422), (cx + 160, by + 434), (cx - 160, by + 434)],
         (255, 245, 240), clip=Clip(cv, mask=gclip), opacity=0.4)
    spoon = smooth([(cx + 52, by + 610), (cx + 72, by + 520), (cx + 92, by + 468), (cx + 112, by + 472),
                    (cx + 96, by + 530), (cx + 74, by + 612)], n=6)
    paint(cv, spoon, rgb('d2a066'), outline=2.6, shade=0.3, light=0.3, depth=0.5)
    paint(cv, ellipse(cx + 104, by + 452, 24, 34, rot=18), rgb('d9a86e'), outline=2.6, shade=0.35, light=0.3,
          depth=0.5)
    pocket = smooth([(cx - 20, by + 560), (cx + 110, by + 560), (cx + 104, by + 650), (cx + 45, by + 668),
                     (cx - 14, by + 650)], n=6, tension=0.3)
    paint(cv, pocket, ROSA_APRON, outline=2.6, shade=0.25, light=0.1, depth=0.6)
    stroke(cv, [(cx - 14, by + 576), (cx + 104, by + 576)], 3.0, ROSA_GINGHAM, opacity=0.9)
    # flour: she has been baking
    for (x, y, r) in ((cx - 90, by + 520, 26), (cx - 60, by + 610, 14), (cx + 130, by + 700, 18)):
        fill(cv, ellipse(x, y, r, r * 0.7), (255, 255, 255), clip=bclip2, opacity=0.6, blur=r * 0.35)
    # head
    for side in (-1, 1):
        ear(cv, cx + side * (rx - 4), cy + 22, 22, 32, skin, side)
        paint(cv, ellipse(cx + side * (rx + 2), cy + 62, 8, 8), (250, 246, 238), outline=1.6, shade=0.2,
              light=0.5, depth=0.2)
    head = face_shape(cx, cy, rx, ry, jaw=0.5, cheek=1.0)
    paint(cv, head, skin, outline=3.2, shade=0.32, light=0.2, depth=1.3)
    hclip = Clip(cv, head)
    cast_shadow(cv, head, Clip(cv, neck), 0, 14, 8, darker(skin, 0.7), 0.55)
    cast_shadow(cv, head, tclip, 0, 22, 14, (70, 36, 30), 0.28)  # the head's shadow on the collar
    nose(cv, cx, cy + 52, 30, skin)
    for side in (-1, 1):  # smile lines of a face that laughs a lot
        stroke(cv, smooth([(cx + side * 50, cy + 70), (cx + side * 64, cy + 95), (cx + side * 62, cy + 118)],
                          closed=False), 2.0, darker(skin, 0.78), opacity=0.45, taper=True)
    # front hair: a soft side part swept back in waves
    front = smooth([(cx - 138, cy + 6), (cx - 150, cy - 70), (cx - 110, cy - 140), (cx - 20, cy - 162),
                    (cx + 80, cy - 152), (cx + 140, cy - 100), (cx + 150, cy - 10), (cx + 128, cy + 14),
                    (cx + 116, cy - 48), (cx + 70, cy - 86), (cx + 20, cy - 92), (cx - 18, cy - 112),
                    (cx - 70, cy - 80), (cx - 112, cy - 40), (cx - 120, cy + 10)], n=10)
    cast_shadow(cv, front, hclip, 2, 12, 6, darker(skin, 0.72), 0.5)
    paint(cv, front, hair, outline=3.0, shade=0.35, light=0.35, depth=1.0)
    fclip = Clip(cv, front)
    for k in range(7):
        t = k / 6
        x0 = cx - 20 + (t - 0.5) * 30
        stroke(cv, smooth([(x0, cy - 150), (cx - 60 - t * 70 + 30, cy - 110 + t * 30),
                           (cx - 120 - t * 10, cy - 40 + t * 40)], closed=False),
               2.2, darker(hair, 0.72), clip=fclip, opacity=0.55, taper=True)
        stroke(cv, smooth([(x0 + 10, cy - 150), (cx + 60 + t * 40, cy - 120 + t * 20),
                           (cx + 124 + t * 10, cy - 40 + t * 40)], closed=False),
               2.2, darker(hair, 0.72), clip=fclip, opacity=0.55, taper=True)
    stroke(cv, smooth([(cx - 60, cy - 130), (cx - 10, cy - 148), (cx + 50, cy - 138)], closed=False), 7,
           (255, 255, 255), clip=fclip, opacity=0.5, blur=2)
    face = FaceSpec(cx, cy, rx, ry, skin, brow=rgb('a9a3ad'), iris=rgb('6b8f5a'), eye_r=0.18, eye_dx=0.4,
                    eye_y=0.08, mouth_y=0.6, mouth_w=0.44, brow_w=5.0, lashes=1, age=0.8, glasses=rosa_glasses,
                    skin_at=skin_sampler(cv))
    return cv, face


# ------------------------------------------------------------------------------ Theo

THEO_SKIN = rgb('f4c9a4')
THEO_HAIR = rgb('9a5a2e')
THEO_SHIRT = rgb('fbfaf4')
THEO_STRIPE = rgb('3f8fc4')
THEO_DENIM = rgb('4b6fa8')


def draw_theo():
    cv = Canvas(W, H)
    cx, cy, rx, ry = 400, 452, 134, 140
    skin, hair = THEO_SKIN, THEO_HAIR
    by = cy - 36
    # a boy: narrow shoulders, a big head, a striped shirt under dungarees
    neck = smooth([(cx - 46, cy + 60), (cx - 50, by + 200), (cx + 50, by + 200), (cx + 46, cy + 60)])
    paint(cv, neck, darker(skin, 0.95), outline=3.0, shade=0.2, light=0.0)
    torso = smooth([(cx - 50, by + 170), (cx - 130, by + 200), (cx - 205, by + 240), (cx - 232, by + 330),
                    (cx - 246, by + 450), (cx - 254, 1010), (cx + 254, 1010), (cx + 246, by + 450),
                    (cx + 232, by + 330), (cx + 205, by + 240), (cx + 130, by + 200), (cx + 50, by + 170)], n=14)
    paint(cv, torso, THEO_SHIRT, outline=3.4, shade=0.35, light=0.1, depth=1.4)
    tclip = Clip(cv, torso)
    for k in range(9):
        y = by + 226 + k * 44
        band = smooth([(cx - 300, y + 10), (cx, y), (cx + 300, y + 10), (cx + 300, y + 30), (cx, y + 20),
                       (cx - 300, y + 30)], n=6, tension=0.3)
        fill(cv, band, THEO_STRIPE, clip=tclip)
    # shading again over the stripes so the shirt stays round
    fill(cv, torso, darker(THEO_STRIPE, 0.4), clip=Clip(cv, mask=_rim(cv, torso, 40)), opacity=0.35)
    collar = smooth([(cx - 62, by + 172), (cx, by + 214), (cx + 62, by + 172), (cx + 70, by + 186), (cx, by + 232),
                     (cx - 70, by + 186)], n=6)
    paint(cv, collar, THEO_STRIPE, outline=2.4, shade=0.2, light=0.2, depth=0.5)
    for side in (-1, 1):
        seam(cv, [(cx + side * 180, by + 300), (cx + side * 176, by + 420), (cx + side * 182, 1005)], THEO_SHIRT,
             clip=tclip, width=3.0)
    bib = smooth([(cx - 120, by + 400), (cx + 120, by + 400), (cx + 134, 1010), (cx - 134, 1010)], n=4, tension=0.1)
    for side in (-1, 1):
        strap = [(cx + side * 96, by + 404), (cx + side * 124, by + 196), (cx + side * 160, by + 208),
                 (cx + side * 126, by + 404)]
        paint(cv, strap, THEO_DENIM, outline=2.6, clip=tclip, shade=0.25, light=0.15, depth=0.6)
    paint(cv, bib, THEO_DENIM, outline=3.0, clip=tclip, shade=0.3, light=0.15, depth=1.0)
    biclip = Clip(cv, bib)
    stroke(cv, smooth([(cx - 108, by + 414), (cx + 108, by + 414)], closed=False), 2.0, lighter(THEO_DENIM, 0.5),
           clip=biclip, opacity=0.7)
    pocket = rrect(cx - 62, by + 450, cx + 62, by + 540, 14)
    paint(cv, pocket, THEO_DENIM, outline=2.6, shade=0.2, light=0.2, depth=0.5)
    stroke(cv, rrect(cx - 54, by + 458, cx + 54, by + 532, 10)[:-1], 1.6, lighter(THEO_DENIM, 0.55), opacity=0.8)
    buttons(cv, [(cx - 106, by + 424), (cx + 106, by + 424)], 11, rgb('f2c14e'))
    # a star patch Grandma sewed on
    star = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        rr = 24 if i % 2 == 0 else 11
        star.append((cx + 2 + rr * math.cos(a), by + 496 + rr * math.sin(a)))
    paint(cv, smooth(star, n=3, tension=0.1), rgb('f6b24a'), outline=2.2, shade=0.2, light=0.3, depth=0.3)
    # head
    for side in (-1, 1):
        ear(cv, cx + side * (rx - 2), cy + 20, 26, 34, skin, side)
    head = face_shape(cx, cy, rx, ry, jaw=0.2, chin=0.1, cheek=1.0)
    paint(cv, head, skin, outline=3.2, shade=0.3, light=0.2, depth=1.3)
    hclip = Clip(cv, head)
    cast_shadow(cv, head, Clip(cv, neck), 0, 14, 8, darker(skin, 0.7), 0.55)
    cast_shadow(cv, head, tclip, 0, 22, 14, (70, 36, 30), 0.28)  # the head's shadow on the collar
    nose(cv, cx, cy + 46, 26, skin)
    freckles(cv, cx, cy + 50, skin, 120)
    # a plaster on his cheek: he is a little clumsy
    plaster = rrect(-22, -9, 22, 9, 8)
    plaster = transform(plaster, dx=cx + 96, dy=cy + 86, rot=-32)
    paint(cv, plaster, rgb('f2c89a'), outline=2.0, shade=0.15, light=0.2, depth=0.3)
    for (dx, dy) in ((-3, -3), (3, 3), (3, -3), (-3, 3)):
        fill(cv, ellipse(cx + 96 + dx, cy + 86 + dy, 1.4, 1.4), darker(rgb('f2c89a'), 0.7))
    # messy chestnut hair with a cowlick
    back = smooth([(cx - 140, cy + 10), (cx - 150, cy - 80), (cx - 110, cy - 150), (cx - 30, cy - 176),
                   (cx + 60, cy - 172), (cx + 128, cy - 140), (cx + 152, cy - 70), (cx + 142, cy + 10)])
    front = smooth([(cx - 144, cy + 4), (cx - 158, cy - 64), (cx - 140, cy - 130), (cx - 150, cy - 150),
                    (cx - 100, cy - 168), (cx - 60, cy - 204), (cx - 20, cy - 182), (cx + 20, cy - 214),
                    (cx + 50, cy - 180), (cx + 110, cy - 196), (cx + 120, cy - 156), (cx + 164, cy - 140),
                    (cx + 150, cy - 80), (cx + 148, cy - 10), (cx + 130, cy + 0), (cx + 122, cy - 52),
                    (cx + 96, cy - 70), (cx + 78, cy - 52), (cx + 56, cy - 82), (cx + 24, cy - 60),
                    (cx + 0, cy - 90), (cx - 30, cy - 62), (cx - 56, cy - 88), (cx - 84, cy - 58),
                    (cx - 106, cy - 74), (cx - 122, cy - 30), (cx - 126, cy + 8)], n=8, tension=0.55)
    cast_shadow(cv, front, hclip, 2, 12, 6, darker(skin, 0.7), 0.5)
    paint(cv, back, darker(hair, 0.85), outline=0, shade=0.0, light=0.0, clip=Clip(cv, front))
    paint(cv, front, hair, outline=3.2, shade=0.4, light=0.3, depth=1.1)
    fclip = Clip(cv, front)
    for (a, b, c) in (((cx - 60, cy - 170), (cx - 80, cy - 120), (cx - 100, cy - 76)),
                      ((cx - 10, cy - 170), (cx - 20, cy - 120), (cx - 40, cy - 70)),
                      ((cx + 40, cy - 170), (cx + 40, cy - 120), (cx + 30, cy - 66)),
                      ((cx + 100, cy - 160), (cx + 100, cy - 110), (cx + 84, cy - 56)),
                      ((cx - 120, cy - 130), (cx - 136, cy - 70), (cx - 130, cy - 10))):
        stroke(cv, smooth([a, b, c], closed=False), 2.6, darker(hair, 0.65), clip=fclip, opacity=0.6, taper=True)
    stroke(cv, smooth([(cx - 70, cy - 150), (cx - 10, cy - 166), (cx + 60, cy - 150)], closed=False), 9,
           lighter(hair, 0.5), clip=fclip, opacity=0.45, blur=3)
    cowlick = smooth([(cx + 8, cy - 200), (cx + 26, cy - 250), (cx + 60, cy - 262), (cx + 40, cy - 240),
                      (cx + 30, cy - 206)], n=8)
    paint(cv, cowlick, hair, outline=3.0, shade=0.3, light=0.3, depth=0.5)
    face = FaceSpec(cx, cy, rx, ry, skin, brow=darker(hair, 0.7), iris=rgb('7a5232'), eye_r=0.225, eye_dx=0.41,
                    eye_y=0.12, mouth_y=0.6, mouth_w=0.42, brow_w=6.0, lashes=0, age=0.0, skin_at=skin_sampler(cv))
    return cv, face


def _rim(cv, shape, width):
    """The band just inside a shape's edge, as a full-size mask (for shading over patterns)."""
    from PIL import ImageChops, ImageFilter
    m = Clip(cv, shape).m
    inner = m.filter(ImageFilter.GaussianBlur(width * 3 / 2)).point(lambda v: 255 if v > 250 else int(v * 0.6))
    return ImageChops.subtract(m, inner).filter(ImageFilter.GaussianBlur(width))


# ------------------------------------------------------------------------------ Captain Ilse

ILSE_SKIN = rgb('e2ac88')
ILSE_HAIR = rgb('f1efea')
ILSE_COAT = rgb('2f4a78')
ILSE_KNIT = rgb('f2e6cc')
GOLD = rgb('e8b64c')


def _anchor(cv, x, y, s, colour):
    ink = darker(colour, 0.5)
    stroke(cv, [(x, y - s * 0.55), (x, y + s * 0.5)], s * 0.16, ink)
    stroke(cv, [(x - s * 0.28, y - s * 0.3), (x + s * 0.28, y - s * 0.3)], s * 0.14, ink)
    stroke(cv, ellipse(x, y + s * 0.05, s * 0.5, s * 0.45, start=20, end=160, n=20), s * 0.15, ink)
    paint(cv, ellipse(x, y - s * 0.68, s * 0.14, s * 0.14), colour, outline=1.4, ink=ink, shade=0, light=0)


def ilse_body(cv, cx, cy, rx, ry, by, phone=False):
    skin, hair = ILSE_SKIN, ILSE_HAIR
    neck = smooth([(cx - 54, cy + 60), (cx - 58, by + 220), (cx + 58, by + 220), (cx + 54, cy + 60)])
    paint(cv, neck, darker(skin, 0.95), outline=3.0, shade=0.2, light=0.0)
    # short white hair at the nape and the sides, under the cap
    back = smooth([(cx - 142, cy + 46), (cx - 158, cy - 40), (cx - 130, cy - 120), (cx + 130, cy - 120),
                   (cx + 158, cy - 40), (cx + 142, cy + 46), (cx + 100, cy + 70), (cx - 100, cy + 70)])
    paint(cv, back, darker(hair, 0.86), outline=3.0, shade=0.3, light=0.1)
    # a sailor's pea coat with wide lapels over a cable-knit jumper
    torso = smooth([(cx - 64, by + 180), (cx - 150, by + 222), (cx - 262, by + 270), (cx - 302, by + 380),
                    (cx - 316, by + 540), (cx - 322, 1010), (cx + 322, 1010), (cx + 316, by + 540),
                    (cx + 302, by + 380), (cx + 262, by + 270), (cx + 150, by + 222), (cx + 64, by + 180)], n=14)
    paint(cv, torso, ILSE_COAT, outline=3.4, shade=0.4, light=0.22, depth=1.6)
    tclip = Clip(cv, torso)
    knit = smooth([(cx - 96, by + 196), (cx + 96, by + 196), (cx + 84, by + 420), (cx, by + 500),
                   (cx - 84, by + 420)], n=6, tension=0.25)
    paint(cv, knit, ILSE_KNIT, outline=2.8, clip=tclip, shade=0.3, light=0.1)
    kclip = Clip(cv, knit)
    for k in range(-3, 4):
        x = cx + k * 24
        stroke(cv, smooth([(x, by + 250), (x + 4, by + 330), (x, by + 430)], closed=False), 3.4,
               darker(ILSE_KNIT, 0.82), clip=kclip, opacity=0.7)
    roll = smooth([(cx - 86, by + 150), (cx + 86, by + 150), (cx + 96, by + 214), (cx, by + 236),
                   (cx - 96, by + 214)], n=6, tension=0.3)
    paint(cv, roll, ILSE_KNIT, outline=2.8, shade=0.3, light=0.25, depth=0.7)
    rclip = Clip(cv, roll)
    for k in range(-7, 8):
        x = cx + k * 13
        stroke(cv, [(x, by + 154), (x, by + 226)], 2.2, darker(ILSE_KNIT, 0.84), clip=rclip, opacity=0.6)
    for side in (-1, 1):
        lapel = [(cx + side * 96, by + 200), (cx + side * 170, by + 236), (cx + side * 150, by + 330),
                 (cx + side * 192, by + 360), (cx + side * 92, by + 500), (cx + side * 62, by + 470)]
        paint(cv, smooth(lapel, n=4, tension=0.15), lighter(ILSE_COAT, 0.08), outline=2.8, clip=tclip, shade=0.3,
              light=0.25, depth=0.7)
        seam(cv, [(cx + side * 222, by + 330), (cx + side * 214, by + 480), (cx + side * 222, 1005)], ILSE_COAT,
             clip=tclip, width=3.0)
    buttons(cv, [(cx + s * 70, by + 560 + k * 110) for s in (-1, 1) for k in range(4)], 13, GOLD)
    _anchor(cv, cx - 150, by + 450, 40, GOLD)
    # head
    paint(cv, ellipse(cx + rx - 2, cy + 66, 9, 9), GOLD, outline=1.6, shade=0, light=0)  # gold hoop earring
    for side in (-1, 1):
        ear(cv, cx + side * (rx - 4), cy + 24, 22, 32, skin, side)
    stroke(cv, ellipse(cx + rx - 2, cy + 70, 9, 11, start=-60, end=240, n=24), 3.0, GOLD)
    head = face_shape(cx, cy, rx, ry, jaw=0.8, chin=0.0)
    paint(cv, head, skin, outline=3.2, shade=0.32, light=0.2, depth=1.3)
    hclip = Clip(cv, head)
    cast_shadow(cv, head, Clip(cv, neck), 0, 14, 8, darker(skin, 0.7), 0.55)
    cast_shadow(cv, head, tclip, 0, 22, 14, (70, 36, 30), 0.28)  # the head's shadow on the collar
    nose(cv, cx, cy + 50, 32, skin)
    for side in (-1, 1):
        stroke(cv, smooth([(cx + side * 54, cy + 72), (cx + side * 68, cy + 98), (cx + side * 66, cy + 122)],
                          closed=False), 2.0, darker(skin, 0.76), opacity=0.5, taper=True)
    # tufts of white hair under the cap
    for side in (-1, 1):
        tuft = smooth([(cx + side * 112, cy - 96), (cx + side * 138, cy - 84), (cx + side * 146, cy - 52),
                       (cx + side * 136, cy - 30), (cx + side * 142, cy - 6), (cx + side * 126, cy + 10),
                       (cx + side * 120, cy - 24), (cx + side * 110, cy - 56)], n=8)
        paint(cv, tuft, hair, outline=2.8, shade=0.35, light=0.3, depth=0.6)
        stroke(cv, smooth([(cx + side * 118, cy - 84), (cx + side * 134, cy - 50), (cx + side * 128, cy - 14)],
                          closed=False), 2.0, darker(hair, 0.75), opacity=0.7, taper=True)
    fringe = smooth([(cx - 110, cy - 96), (cx + 110, cy - 96), (cx + 84, cy - 62), (cx + 40, cy - 76),
                     (cx, cy - 58), (cx - 44, cy - 78), (cx - 90, cy - 60)], n=8)
    cast_shadow(cv, fringe, hclip, 2, 10, 5, darker(skin, 0.7), 0.45)
    paint(cv, fringe, hair, outline=2.8, shade=0.3, light=0.3, depth=0.6)
    # the captain's cap: white top, navy band, shiny black peak, gold cord and badge
    crown = smooth([(cx - 150, cy - 118), (cx - 176, cy - 168), (cx - 120, cy - 214), (cx, cy - 230),
                    (cx + 130, cy - 218), (cx + 186, cy - 176), (cx + 160, cy - 118)], n=10)
    paint(cv, crown, rgb('fbfbf8'), outline=3.2, shade=0.35, light=0.2, depth=1.0)
    band = smooth([(cx - 150, cy - 146), (cx + 158, cy - 146), (cx + 150, cy - 96), (cx, cy - 88),
                   (cx - 146, cy - 96)], n=6, tension=0.2)
    paint(cv, band, rgb('24365c'), outline=3.0, shade=0.25, light=0.2, depth=0.6)
    peak = smooth([(cx - 140, cy - 104), (cx, cy - 92), (cx + 144, cy - 104), (cx + 120, cy - 70), (cx, cy - 54),
                   (cx - 118, cy - 70)], n=8, tension=0.35)
    cast_shadow(cv, peak, hclip, 0, 16, 8, darker(skin, 0.6), 0.55)
    paint(cv, peak, rgb('2a2a32'), outline=3.0, ink=rgb('14141a'), shade=0.2, light=0.4, depth=0.6)
    stroke(cv, smooth([(cx - 80, cy - 84), (cx, cy - 74), (cx + 80, cy - 84)], closed=False), 4, (255, 255, 255),
           opacity=0.35, blur=1.5)
    stroke(cv, smooth([(cx - 138, cy - 108), (cx, cy - 100), (cx + 140, cy - 108)], closed=False), 5, GOLD)
    for side in (-1, 1):
        buttons(cv, [(cx + side * 140, cy - 108)], 7, GOLD)
    for side in (-1, 1):  # laurel leaves round the badge
        for k in range(4):
            leaf = ellipse(cx + side * (22 + k * 2), cy - 132 - k * 14, 9, 5, rot=side * (60 - k * 25))
            paint(cv, leaf, GOLD, outline=1.4, shade=0.2, light=0.3, depth=0.2)
    _anchor(cv, cx, cy - 150, 36, GOLD)
    return neck, torso, head


def draw_ilse():
    cv = Canvas(W, H)
    cx, cy, rx, ry = 400, 372, 124, 142
    ilse_body(cv, cx, cy, rx, ry, cy - 46)
    face = FaceSpec(cx, cy, rx, ry, ILSE_SKIN, brow=rgb('d8d4cc'), iris=rgb('4f7fa8'), eye_r=0.17, eye_dx=0.4,
                    eye_y=0.1, mouth_y=0.6, mouth_w=0.46, brow_w=7.0, lashes=0, age=0.8, skin_at=skin_sampler(cv))
    return cv, face


# ------------------------------------------------------------------------------ the player

ME_SKIN = rgb('e9b58e')
ME_HAIR = rgb('6a4334')
ME_JACKET = rgb('3f9a8c')
ME_SHIRT = rgb('fbf3e2')
ME_STRAP = rgb('9a6238')


def _pin(cv, x, y):
    """A little festival-lantern pin on the player's jacket."""
    glow(cv, x, y, 30, (255, 214, 120), 0.45)
    stroke(cv, [(x, y - 26), (x, y - 16)], 2.4, rgb('3b3b46'))
    paint(cv, ellipse(x, y, 17, 14), rgb('ef6d4f'), outline=2.2, shade=0.25, light=0.4, depth=0.3)
    for k in (-7, 0, 7):
        stroke(cv, [(x + k, y - 12), (x + k * 1.2, y + 12)], 1.4, darker(rgb('ef6d4f'), 0.7), opacity=0.7)
    for dy in (-14, 14):
        paint(cv, rrect(x - 8, y + dy - 3, x + 8, y + dy + 3, 2), rgb('3b3b46'), outline=1.2, shade=0, light=0)


def draw_me():
    cv = Canvas(W, H)
    cx, cy, rx, ry = 400, 372, 126, 144
    by = cy - 40
    skin, hair = ME_SKIN, ME_HAIR
    back = smooth([(cx - 146, cy + 30), (cx - 156, cy - 60), (cx - 120, cy - 150), (cx - 30, cy - 180),
                   (cx + 70, cy - 174), (cx + 140, cy - 130), (cx + 160, cy - 40), (cx + 146, cy + 40),
                   (cx + 100, cy + 70), (cx - 100, cy + 70)])
    paint(cv, back, darker(hair, 0.85), outline=3.0, shade=0.3, light=0.1)
    neck = smooth([(cx - 50, cy + 60), (cx - 54, by + 220), (cx + 54, by + 220), (cx + 50, cy + 60)])
    paint(cv, neck, darker(skin, 0.95), outline=3.0, shade=0.2, light=0.0)
    torso = smooth([(cx - 56, by + 180), (cx - 140, by + 222), (cx - 246, by + 264), (cx - 286, by + 370),
                    (cx - 298, by + 540), (cx - 304, 1010), (cx + 304, 1010), (cx + 298, by + 540),
                    (cx + 286, by + 370), (cx + 246, by + 264), (cx + 140, by + 222), (cx + 56, by + 180)], n=14)
    paint(cv, torso, ME_JACKET, outline=3.4, shade=0.4, light=0.2, depth=1.6)
    tclip = Clip(cv, torso)
    shirt = smooth([(cx - 110, by + 200), (cx + 110, by + 200), (cx + 120, 1010), (cx - 120, 1010)], n=4,
                   tension=0.1)
    paint(cv, shirt, ME_SHIRT, outline=2.8, clip=tclip, shade=0.3, light=0.1)
    neckline = smooth([(cx - 64, by + 186), (cx, by + 240), (cx + 64, by + 186)], closed=False)
    stroke(cv, neckline, 8, darker(ME_SHIRT, 0.85))
    # the hood lying round the neck, and the jacket's fronts with their zips
    for side in (-1, 1):
        front = [(cx + side * 80, by + 190), (cx + side * 150, by + 226), (cx + side * 250, by + 270),
                 (cx + side * 300, 1010), (cx + side * 112, 1010), (cx + side * 110, by + 420)]
        paint(cv, smooth(front, n=4, tension=0.15), ME_JACKET, outline=3.0, clip=tclip, shade=0.3, light=0.2,
              depth=1.0)
        stroke(cv, [(cx + side * 116, by + 420), (cx + side * 118, 1005)], 4, rgb('d9dcd6'), clip=tclip)
        seam(cv, [(cx + side * 210, by + 330), (cx + side * 204, by + 480), (cx + side * 210, 1005)], ME_JACKET,
             clip=tclip, width=3.0)
    for side in (-1, 1):  # the jacket's collar, turned down
        collar = [(cx + side * 62, by + 176), (cx + side * 120, by + 196), (cx + side * 150, by + 226),
                  (cx + side * 132, by + 300), (cx + side * 108, by + 286), (cx + side * 84, by + 226)]
        paint(cv, smooth(collar, n=5, tension=0.25), lighter(ME_JACKET, 0.1), outline=3.0, shade=0.3, light=0.3,
              depth=0.6)
    # the strap of a satchel across the chest, and a little lantern pin
    strap = [(cx - 250, by + 262), (cx - 200, by + 240), (cx + 250, 1010), (cx + 180, 1010)]
    paint(cv, strap, ME_STRAP, outline=2.6, clip=tclip, shade=0.25, light=0.2, depth=0.6)
    stroke(cv, [(cx - 214, by + 262), (cx + 206, 1008)], 1.6, lighter(ME_STRAP, 0.5), clip=Clip(cv, strap),
           opacity=0.8)
    buckle = rrect(cx - 30, by + 496, cx + 12, by + 548, 6)
    buckle = transform(buckle, rot=-30, cx=cx - 9, cy=by + 522)
    paint(cv, buckle, GOLD, outline=2.2, shade=0.2, light=0.4, depth=0.3)
    _pin(cv, cx - 176, by + 380)
    # head
    for side in (-1, 1):
        ear(cv, cx + side * (rx - 4), cy + 22, 22, 32, skin, side)
    head = face_shape(cx, cy, rx, ry, jaw=0.3, chin=0.15)
    paint(cv, head, skin, outline=3.2, shade=0.3, light=0.2, depth=1.3)
    hclip = Clip(cv, head)
    cast_shadow(cv, head, Clip(cv, neck), 0, 14, 8, darker(skin, 0.7), 0.55)
    cast_shadow(cv, head, tclip, 0, 22, 14, (70, 36, 30), 0.28)  # the head's shadow on the collar
    nose(cv, cx, cy + 48, 30, skin)
    # soft, tousled hair swept to one side
    front = smooth([(cx - 140, cy + 24), (cx - 150, cy - 30), (cx - 168, cy - 70), (cx - 146, cy - 96),
                    (cx - 150, cy - 140), (cx - 110, cy - 170), (cx - 76, cy - 200), (cx - 30, cy - 190),
                    (cx + 10, cy - 214), (cx + 50, cy - 192), (cx + 104, cy - 196), (cx + 120, cy - 160),
                    (cx + 162, cy - 140), (cx + 156, cy - 90), (cx + 170, cy - 50), (cx + 150, cy - 10),
                    (cx + 136, cy + 24), (cx + 126, cy - 30), (cx + 112, cy - 66), (cx + 84, cy - 56),
                    (cx + 60, cy - 82), (cx + 22, cy - 62), (cx - 6, cy - 90), (cx - 40, cy - 52),
                    (cx - 80, cy - 40), (cx - 100, cy - 62), (cx - 118, cy - 30), (cx - 124, cy + 8)], n=8,
                   tension=0.55)
    cast_shadow(cv, front, hclip, 2, 12, 6, darker(skin, 0.72), 0.5)
    paint(cv, front, hair, outline=3.2, shade=0.38, light=0.32, depth=1.1)
    fclip = Clip(cv, front)
    for (a, b, c) in (((cx + 80, cy - 170), (cx + 20, cy - 120), (cx - 40, cy - 60)),
                      ((cx + 40, cy - 176), (cx - 30, cy - 130), (cx - 96, cy - 44)),
                      ((cx + 110, cy - 150), (cx + 70, cy - 110), (cx + 40, cy - 74)),
                      ((cx - 40, cy - 176), (cx - 110, cy - 130), (cx - 140, cy - 50)),
                      ((cx + 130, cy - 120), (cx + 140, cy - 70), (cx + 140, cy - 10))):
        stroke(cv, smooth([a, b, c], closed=False), 2.6, darker(hair, 0.62), clip=fclip, opacity=0.6, taper=True)
    stroke(cv, smooth([(cx - 60, cy - 160), (cx + 10, cy - 174), (cx + 80, cy - 158)], closed=False), 9,
           lighter(hair, 0.45), clip=fclip, opacity=0.45, blur=3)
    face = FaceSpec(cx, cy, rx, ry, skin, brow=darker(hair, 0.8), iris=rgb('5b7a3e'), eye_r=0.2, eye_dx=0.41,
                    eye_y=0.11, mouth_y=0.6, mouth_w=0.42, brow_w=6.0, lashes=0, age=0.0, skin_at=skin_sampler(cv))
    return cv, face


# ------------------------------------------------------------------------------ Ilse on the phone

CAT = rgb('e8964a')


def ship_cat(cv, x, y, s):
    """Ilse's ginger ship's cat, curled contentedly over her shoulder."""
    ink = darker(CAT, 0.45)
    body = ellipse(x - s * 1.1, y + s * 0.55, s * 1.5, s * 0.72, rot=-12)
    tail = smooth([(x - s * 0.2, y + s * 1.0), (x + s * 0.4, y + s * 1.7), (x + s * 0.2, y + s * 2.6),
                   (x + s * 0.5, y + s * 3.0), (x + s * 0.62, y + s * 2.66), (x + s * 0.46, y + s * 1.8),
                   (x + s * 0.1, y + s * 1.0)], n=8)
    paint(cv, body, CAT, outline=3.0, ink=ink, shade=0.4, light=0.3, depth=1.0)
    bclip = Clip(cv, body)
    for k in range(5):
        bx = x - s * 2.1 + k * s * 0.42
        stroke(cv, smooth([(bx, y + s * 0.0), (bx + s * 0.1, y + s * 0.3), (bx + s * 0.05, y + s * 0.6)],
                          closed=False), s * 0.12, darker(CAT, 0.72), clip=bclip, opacity=0.75, taper=True)
    paint(cv, tail, CAT, outline=2.8, ink=ink, shade=0.35, light=0.3, depth=0.6)
    tclip = Clip(cv, tail)
    for k in range(4):
        ty = y + s * (1.5 + k * 0.36)
        stroke(cv, [(x - s * 0.2, ty), (x + s * 0.9, ty + s * 0.1)], s * 0.12, darker(CAT, 0.72), clip=tclip,
               opacity=0.75)
    for side in (-1, 1):
        paw = ellipse(x + side * s * 0.32, y + s * 0.95, s * 0.24, s * 0.18)
        paint(cv, paw, lighter(CAT, 0.25), outline=2.4, ink=ink, shade=0.2, light=0.3, depth=0.3)
    for side in (-1, 1):
        ear_ = [(x + side * s * 0.72, y - s * 0.28), (x + side * s * 0.58, y - s * 0.98),
                (x + side * s * 0.12, y - s * 0.62)]
        paint(cv, smooth(ear_, n=4, tension=0.2), CAT, outline=2.8, ink=ink, shade=0.3, light=0.3, depth=0.4)
        inner = [(x + side * s * 0.6, y - s * 0.4), (x + side * s * 0.56, y - s * 0.8), (x + side * s * 0.26, y - s * 0.58)]
        fill(cv, smooth(inner, n=4, tension=0.2), rgb('f2b3a6'))
    head = ellipse(x, y, s * 0.8, s * 0.66)
    paint(cv, head, CAT, outline=3.0, ink=ink, shade=0.35, light=0.35, depth=0.8)
    hclip = Clip(cv, head)
    fill(cv, ellipse(x, y + s * 0.3, s * 0.46, s * 0.3), lighter(CAT, 0.55), clip=hclip)
    for k in (-1, 0, 1):
        stroke(cv, [(x + k * s * 0.18, y - s * 0.62), (x + k * s * 0.14, y - s * 0.38)], s * 0.09, darker(CAT, 0.7),
               clip=hclip, opacity=0.8)
    for side in (-1, 1):
        stroke(cv, ellipse(x + side * s * 0.3, y - s * 0.02, s * 0.16, s * 0.1, start=200, end=340, n=12),
               s * 0.07, ink)
        for k in (-1, 1):
            stroke(cv, [(x + side * s * 0.36, y + s * 0.24 + k * s * 0.05),
                        (x + side * s * 1.0, y + s * 0.18 + k * s * 0.12)], 1.6, (255, 250, 240), opacity=0.9)
    fill(cv, [(x - s * 0.08, y + s * 0.15), (x + s * 0.08, y + s * 0.15), (x, y + s * 0.25)], rgb('d9707a'))
    for side in (-1, 1):
        stroke(cv, smooth([(x, y + s * 0.25), (x + side * s * 0.08, y + s * 0.34), (x + side * s * 0.17, y + s * 0.28)],
                          closed=False), s * 0.05, ink)


def draw_ilse_phone():
    cv = Canvas(W, H)
    cx, cy, rx, ry = 400, 372, 124, 142
    by = cy - 46
    ilse_body(cv, cx, cy, rx, ry, by)
    ship_cat(cv, cx + 256, by + 210, 64)
    face = FaceSpec(cx, cy, rx, ry, ILSE_SKIN, brow=rgb('d8d4cc'), iris=rgb('4f7fa8'), eye_r=0.17, eye_dx=0.4,
                    eye_y=0.1, mouth_y=0.6, mouth_w=0.46, brow_w=7.0, lashes=0, age=0.8, skin_at=skin_sampler(cv))
    # her arm comes up and holds the old red receiver to her ear, in front of her face
    front = Canvas(W, H)
    sleeve = smooth([(cx - 330, 1010), (cx - 346, by + 660), (cx - 300, by + 540), (cx - 196, cy + 214),
                     (cx - 168, cy + 168), (cx - 100, cy + 190), (cx - 112, cy + 236), (cx - 190, by + 600),
                     (cx - 196, 1010)], n=10, tension=0.4)
    paint(front, sleeve, ILSE_COAT, outline=3.4, shade=0.4, light=0.25, depth=1.2)
    slclip = Clip(front, sleeve)
    for k in range(2):  # the captain's gold rings round her cuff
        y = cy + 218 + k * 22
        stroke(front, smooth([(cx - 220, y + 6), (cx - 160, y + 4), (cx - 96, y + 18)], closed=False), 8, GOLD,
               clip=slclip)
    # the old red receiver: earpiece at her ear, mouthpiece by her chin
    ear_c, mouth_c = (cx - 132, cy - 4), (cx - 74, cy + 138)
    handle = smooth([(ear_c[0] + 14, ear_c[1] + 24), (cx - 96, cy + 60), (mouth_c[0] - 6, mouth_c[1] - 28),
                     (mouth_c[0] - 34, mouth_c[1] - 20), (cx - 128, cy + 70), (ear_c[0] - 18, ear_c[1] + 30)], n=8)
    red = rgb('d6453e')
    paint(front, handle, red, outline=3.0, shade=0.35, light=0.45, depth=0.6)
    paint(front, ellipse(ear_c[0], ear_c[1], 30, 44, rot=-20), red, outline=3.0, shade=0.35, light=0.45, depth=0.6)
    paint(front, ellipse(mouth_c[0], mouth_c[1], 34, 26, rot=-30), red, outline=3.0, shade=0.35, light=0.45,
          depth=0.6)
    cord = []
    for i in range(90):
        t = i / 89
        bx = mouth_c[0] - 10 - t * 50
        byy = mouth_c[1] + 24 + t * 480
        cord.append((bx + 14 * math.cos(t * 44), byy + 7 * math.sin(t * 44)))
    stroke(front, cord, 4.2, darker(red, 0.8))
    hand = smooth([(cx - 160, cy + 150), (cx - 168, cy + 90), (cx - 140, cy + 40), (cx - 100, cy + 40),
                   (cx - 80, cy + 74), (cx - 88, cy + 130), (cx - 120, cy + 168)], n=8)
    paint(front, hand, ILSE_SKIN, outline=3.0, shade=0.35, light=0.25, depth=0.8)
    hclip = Clip(front, hand)
    for k in range(3):
        y = cy + 70 + k * 26
        stroke(front, smooth([(cx - 156, y), (cx - 120, y - 6), (cx - 86, y + 4)], closed=False), 2.2,
               darker(ILSE_SKIN, 0.7), clip=hclip, opacity=0.7)
    thumb = smooth([(cx - 146, cy + 60), (cx - 128, cy + 22), (cx - 108, cy + 18), (cx - 116, cy + 50)], n=6)
    paint(front, thumb, ILSE_SKIN, outline=2.6, shade=0.3, light=0.3, depth=0.5)
    return cv, face, front
