"""Faces: eyes, brows and mouths for every emotion of the cast.

A face is drawn on its own transparent layer over a figure's body, so each emotion is one small
picture that the story player swaps. The same few shapes make every emotion, moved and bent by
a handful of numbers per emotion, which keeps the whole cast's expressions of one hand.
"""

import math

from paint import (Clip, darker, ellipse, fill, ink_of, lighter, mix, paint, path, ribbon, smooth,
                   stroke)

WHITE = (252, 250, 246)
MOUTH = (128, 44, 48)
TONGUE = (232, 120, 120)
TEETH = (255, 253, 248)

# How an emotion moves the face. eye: the eye's shape; open: how far the eyes open; look: where
# they look (x, y in eye radii); brow: (raise, inner lift, arch) in head units; mouth: its shape
# and size; blush: cheek colour strength; extra: the little signs around the face.
EMOTIONS = {
    'Default': dict(eye='open', open=1.0, look=(0.05, 0.05), brow=(0.0, 0.02, 0.45), mouth=('smile', 0.8),
                    blush=0.35, extra=()),
    'Happy': dict(eye='happy', open=1.0, look=(0.0, 0.0), brow=(0.05, -0.01, 0.35), mouth=('grin', 1.0),
                  blush=0.55, extra=()),
    'Laughing': dict(eye='closed', open=1.0, look=(0.0, 0.0), brow=(0.08, 0.0, 0.45), mouth=('laugh', 1.15),
                     blush=0.7, extra=()),
    'Surprised': dict(eye='wide', open=1.22, look=(0.0, -0.05), brow=(0.16, 0.03, 0.55), mouth=('o', 1.0),
                      blush=0.3, extra=()),
    'Worried': dict(eye='open', open=0.95, look=(-0.18, 0.08), brow=(0.06, 0.1, -0.1), mouth=('wavy', 0.85),
                    blush=0.25, extra=('sweat',)),
    'Sad': dict(eye='sad', open=0.62, look=(0.0, 0.28), brow=(0.03, 0.12, -0.15), mouth=('frown', 0.8),
                blush=0.3, extra=('tear',)),
    'Excited': dict(eye='sparkle', open=1.18, look=(0.0, -0.05), brow=(0.17, -0.02, 0.6), mouth=('laugh', 1.3),
                    blush=0.85, extra=('sparkles',)),
}


class FaceSpec:
    """Where a figure's face is and how it looks: head centre and size, eye look, colours."""

    def __init__(self, cx, cy, rx, ry, skin, brow, iris, eye_r=0.19, eye_dx=0.42, eye_y=0.12,
                 mouth_y=0.58, mouth_w=0.36, brow_w=5.5, lashes=0, age=0.0, glasses=None, skin_at=None):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.skin, self.brow, self.iris = skin, brow, iris
        self.eye_r, self.eye_dx, self.eye_y = eye_r, eye_dx, eye_y
        self.mouth_y, self.mouth_w = mouth_y, mouth_w
        self.brow_w, self.lashes, self.age = brow_w, lashes, age
        self.glasses = glasses
        self.skin_at = skin_at  # the body's skin colour under a point, for eyelids

    def skin_under(self, x, y):
        return self.skin_at(x, y) if self.skin_at else self.skin


# ------------------------------------------------------------------------------ eyes

def _eye(cv, f, side, e):
    """One eye; side is -1 for the figure's right eye (on the picture's left), 1 for the other."""
    r = f.eye_r * f.rx
    ex = f.cx + side * f.eye_dx * f.rx
    ey = f.cy + f.eye_y * f.ry
    kind, opened = e['eye'], e['open']
    lx, ly = e['look']
    lash = ink_of(f.brow) if f.age < 0.5 else mix(ink_of(f.brow), (90, 60, 50), 0.3)
    if kind == 'closed':
        # Laughing: the eye squeezed into a smiling arc.
        arc = ellipse(ex, ey + r * 0.35, r * 0.95, r * 0.75, start=200, end=340, n=40)
        stroke(cv, arc, r * 0.30, lash)
        if f.age > 0.3:
            _crows_feet(cv, f, ex, ey, side, r, strong=True)
        return
    rx, ry = r * 0.82, r * opened
    if kind == 'sparkle':
        rx *= 1.05
    white = ellipse(ex, ey, rx, ry, n=60)
    paint(cv, white, WHITE, outline=1.6, ink=mix(lash, WHITE, 0.35), shade=0.18, light=0.0, grad=0.0, depth=0.4)
    clip = Clip(cv, white)
    ir = rx * (0.50 if kind == 'wide' else 0.74)
    iris_c = f.iris
    icx, icy = ex + lx * rx * 0.5, ey + ly * ry * 0.5 + (0 if kind != 'wide' else 0)
    paint(cv, ellipse(icx, icy, ir, ir * 1.08, n=48), iris_c, outline=1.4, ink=darker(iris_c, 0.45), clip=clip,
          shade=0.0, light=0.0, grad=0.0)
    # the iris darker at the top under the lid, lighter at the bottom
    fill(cv, ellipse(icx, icy + ir * 0.45, ir * 0.7, ir * 0.45), lighter(iris_c, 0.35), clip=clip, opacity=0.55,
         blur=ir * 0.2)
    fill(cv, ellipse(icx, icy - ir * 0.55, ir * 1.1, ir * 0.6), darker(iris_c, 0.6), clip=clip, opacity=0.5,
         blur=ir * 0.15)
    pr = ir * (0.42 if kind != 'wide' else 0.34)
    fill(cv, ellipse(icx, icy, pr, pr * 1.05), (34, 22, 24), clip=clip)
    if kind == 'sparkle':
        _star(cv, icx - ir * 0.28, icy - ir * 0.3, ir * 0.52, WHITE)
        fill(cv, ellipse(icx + ir * 0.38, icy + ir * 0.42, ir * 0.13, ir * 0.13), WHITE)
    else:
        fill(cv, ellipse(icx - ir * 0.35, icy - ir * 0.38, ir * 0.27, ir * 0.29), WHITE, clip=clip)
        fill(cv, ellipse(icx + ir * 0.38, icy + ir * 0.38, ir * 0.12, ir * 0.12), WHITE, clip=clip, opacity=0.9)
    skin = f.skin_under(ex, ey - r * 1.6)
    if kind == 'happy':
        # The cheeks push the lower lid up into a smiling curve.
        lid = ellipse(ex, ey + ry * 1.55, rx * 1.7, ry * 1.05, n=60)
        fill(cv, lid, f.skin_under(ex, ey + r * 1.8), clip=Clip(cv, ellipse(ex, ey, rx * 1.6, ry * 1.6)))
        stroke(cv, ellipse(ex, ey + ry * 1.55, rx * 1.7, ry * 1.05, start=238, end=302, n=24), 2.2,
               mix(lash, f.skin, 0.35))
    if kind == 'sad':
        # The upper lid droops toward the outer corner.
        tilt = 0.28 * side
        lid_y = ey - ry * 0.15
        lid = [(ex - rx * 1.6, lid_y - rx * tilt * 1.4 - ry * 2.5), (ex + rx * 1.6, lid_y + rx * tilt * 1.4 - ry * 2.5),
               (ex + rx * 1.6, lid_y + rx * tilt * 1.4), (ex - rx * 1.6, lid_y - rx * tilt * 1.4)]
        fill(cv, lid, skin, clip=Clip(cv, ellipse(ex, ey, rx * 1.35, ry * 1.6)))
        edge = [(ex - rx * 1.02, lid_y - rx * tilt * 0.9), (ex, lid_y - ry * 0.05),
                (ex + rx * 1.02, lid_y + rx * tilt * 0.9)]
        stroke(cv, smooth(edge, closed=False), r * 0.22, lash)
    else:
        # the upper lash line, heavier toward the outer corner
        top = ellipse(ex, ey, rx * 1.02, ry * 1.02, start=188, end=352, n=40)
        if side > 0:
            top = top[::-1]
        stroke(cv, top, r * 0.2, lash)
        outer = top[0]
        for k in range(f.lashes):
            stroke(cv, [outer, (outer[0] + side * r * (0.32 - 0.06 * k), outer[1] - r * (0.10 + 0.16 * k))],
                   r * 0.11, lash)
        if kind == 'wide':
            stroke(cv, ellipse(ex, ey, rx * 1.0, ry * 1.0, start=40, end=140, n=20), 1.6, mix(lash, WHITE, 0.5))
    if f.age > 0.3 and kind in ('happy',):
        _crows_feet(cv, f, ex, ey, side, r, strong=False)


def _crows_feet(cv, f, ex, ey, side, r, strong):
    c = mix(darker(f.skin, 0.7), f.skin, 0.2)
    x0 = ex + side * r * 1.15
    for k, dy in enumerate((-0.25, 0.15, 0.5)):
        if not strong and k == 0:
            continue
        stroke(cv, [(x0, ey + dy * r), (x0 + side * r * 0.45, ey + dy * r * 1.5 - r * 0.05)], 1.6, c,
               opacity=0.6 if strong else 0.45)


def _star(cv, cx, cy, r, colour):
    pts = []
    for i in range(8):
        a = math.radians(-90 + i * 45)
        rr = r if i % 2 == 0 else r * 0.3
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    fill(cv, smooth(pts, n=4, tension=0.2), colour)


# ------------------------------------------------------------------------------ brows

def _brows(cv, f, e):
    raise_, inner, arch = e['brow']
    for side in (-1, 1):
        ex = f.cx + side * f.eye_dx * f.rx
        by = f.cy + f.eye_y * f.ry - f.eye_r * f.rx * (1.55 if e['eye'] != 'wide' else 1.7) - raise_ * f.ry
        w = f.rx * 0.30
        x_in, x_out = ex - side * w * 0.95, ex + side * w * 1.05
        y_in = by - inner * f.ry + (0.02 * f.ry)
        y_out = by + inner * f.ry * 0.35 + 0.03 * f.ry
        mid = ((x_in + x_out) / 2, (y_in + y_out) / 2 - arch * f.ry * 0.12)
        pts = smooth([(x_in, y_in), mid, (x_out, y_out)], closed=False, n=10)
        paint(cv, ribbon(pts, f.brow_w * 1.5, f.brow_w * 0.8), f.brow, outline=0, shade=0.0, light=0.0, grad=0.0)


# ------------------------------------------------------------------------------ mouths

def _mouth(cv, f, e):
    kind, size = e['mouth']
    mx, my = f.cx, f.cy + f.mouth_y * f.ry
    w = f.mouth_w * f.rx * size
    line = mix(MOUTH, (60, 30, 30), 0.35)
    if kind == 'smile':
        pts = smooth([(mx - w / 2, my - w * 0.06), (mx, my + w * 0.16), (mx + w / 2, my - w * 0.06)], closed=False)
        stroke(cv, pts, 3.6, line)
        for s in (-1, 1):
            stroke(cv, [(mx + s * w * 0.5, my - w * 0.1), (mx + s * w * 0.56, my - w * 0.02)], 2.4, line, opacity=0.7)
        return
    if kind == 'frown':
        pts = smooth([(mx - w / 2, my + w * 0.12), (mx, my - w * 0.08), (mx + w / 2, my + w * 0.12)], closed=False)
        stroke(cv, pts, 3.6, line)
        return
    if kind == 'wavy':
        pts = smooth([(mx - w / 2, my + w * 0.04), (mx - w * 0.2, my - w * 0.06), (mx + w * 0.1, my + w * 0.05),
                      (mx + w / 2, my - w * 0.02)], closed=False)
        stroke(cv, pts, 3.4, line)
        return
    if kind == 'o':
        shape = ellipse(mx, my + w * 0.05, w * 0.2, w * 0.26, n=40)
        paint(cv, shape, MOUTH, outline=2.4, ink=line, shade=0.0, light=0.0, grad=0.0)
        clip = Clip(cv, shape)
        fill(cv, ellipse(mx, my + w * 0.28, w * 0.17, w * 0.12), TONGUE, clip=clip)
        return
    # open mouths: a smile opened wide, teeth along the top, the tongue at the bottom
    depth = {'grin': 0.34, 'laugh': 0.62}.get(kind, 0.4)
    top_lift = {'grin': 0.02, 'laugh': 0.0}.get(kind, 0.0)
    shape = path(((mx - w / 2, my - w * top_lift), (mx - w * 0.2, my + w * 0.04), (mx + w * 0.2, my + w * 0.04),
                  (mx + w / 2, my - w * top_lift)),
                 ((mx + w / 2, my - w * top_lift), (mx + w * 0.42, my + w * depth * 1.15),
                  (mx - w * 0.42, my + w * depth * 1.15), (mx - w / 2, my - w * top_lift)))
    paint(cv, shape, MOUTH, outline=2.6, ink=line, shade=0.0, light=0.0, grad=0.0)
    clip = Clip(cv, shape)
    fill(cv, ellipse(mx, my - w * 0.02, w * 0.5, w * 0.11), TEETH, clip=clip)
    fill(cv, ellipse(mx + w * 0.05, my + w * depth * 1.05, w * 0.3, w * depth * 0.42), TONGUE, clip=clip)
    for s in (-1, 1):
        stroke(cv, [(mx + s * w * 0.5, my - w * top_lift - w * 0.02),
                    (mx + s * w * 0.58, my - w * top_lift - w * 0.09)], 2.4, line, opacity=0.7)


# ------------------------------------------------------------------------------ the rest

def _blush(cv, f, e):
    if e['blush'] <= 0:
        return
    for side in (-1, 1):
        bx = f.cx + side * f.rx * 0.56
        by = f.cy + f.ry * 0.40
        fill(cv, ellipse(bx, by, f.rx * 0.17, f.rx * 0.10), (236, 118, 112), opacity=0.55 * e['blush'],
             blur=f.rx * 0.06)


def _extras(cv, f, e):
    for extra in e['extra']:
        if extra == 'sweat':
            x, y = f.cx + f.rx * 0.86, f.cy - f.ry * 0.32
            drop = path(((x, y - 26), (x + 6, y - 10), (x + 16, y + 2), (x + 12, y + 10)),
                        ((x + 12, y + 10), (x + 6, y + 20), (x - 10, y + 18), (x - 11, y + 7)),
                        ((x - 11, y + 7), (x - 12, y - 2), (x - 4, y - 12), (x, y - 26)))
            paint(cv, drop, (164, 214, 244), outline=2.2, ink=(70, 120, 170), shade=0.1, light=0.4, depth=0.4)
            fill(cv, ellipse(x - 3, y + 4, 3, 5), (255, 255, 255), opacity=0.9)
        elif extra == 'tear':
            side = 1
            x = f.cx + side * (f.eye_dx * f.rx + f.eye_r * f.rx * 0.5)
            y = f.cy + f.eye_y * f.ry + f.eye_r * f.rx * 0.9
            drop = path(((x, y), (x + 5, y + 10), (x + 9, y + 18), (x + 6, y + 24)),
                        ((x + 6, y + 24), (x + 2, y + 30), (x - 8, y + 28), (x - 8, y + 20)),
                        ((x - 8, y + 20), (x - 8, y + 13), (x - 4, y + 8), (x, y)))
            paint(cv, drop, (176, 220, 248), outline=1.8, ink=(80, 130, 180), shade=0.1, light=0.4, depth=0.3)
        elif extra == 'sparkles':
            for (dx, dy, s) in ((-1.25, -0.75, 22), (1.3, -0.55, 17), (1.18, -1.0, 11)):
                x, y = f.cx + dx * f.rx, f.cy + dy * f.ry
                star = []
                for i in range(8):
                    a = math.radians(-90 + i * 45)
                    rr = s if i % 2 == 0 else s * 0.28
                    star.append((x + rr * math.cos(a), y + rr * math.sin(a)))
                paint(cv, smooth(star, n=4, tension=0.1), (255, 214, 90), outline=2.0, ink=(196, 128, 40),
                      shade=0.0, light=0.3, depth=0.3)


def draw_face(cv, f, emotion):
    """One emotion of a face onto a transparent canvas the size of the figure."""
    e = EMOTIONS[emotion]
    for side in (-1, 1):
        _eye(cv, f, side, e)
    _blush(cv, f, e)
    _brows(cv, f, e)
    _mouth(cv, f, e)
    if f.glasses:
        f.glasses(cv, f)
    _extras(cv, f, e)
