#!/usr/bin/python3
"""Builds the level pictures from their declarative descriptions.

Each tools/pictures/locations/<n>.json describes one location: a painted background made of
layers (fills, gradients, shapes, textures, clip-art props, light), the hidden objects placed on
it, and the picture's sounds. From it this tool writes the location's folder (background.jpg,
objects/*.png, bar/*.png, SceneHolder.prefab), a preview of the whole scene, the shared English
object-name table and the art credits. Run it with Debian's /usr/bin/python3, which has PIL.

    /usr/bin/python3 tools/pictures/compose.py            # every location
    /usr/bin/python3 tools/pictures/compose.py 3 5        # only these
    /usr/bin/python3 tools/pictures/compose.py --debug 3  # also a marked-up preview in /tmp
"""
import argparse
import fcntl
import hashlib
import json
import math
import os
import random
import re
import sys
from xml.sax.saxutils import quoteattr

from PIL import Image, ImageChops, ImageDraw, ImageEnhance, ImageFilter, ImageFont, ImageOps

import layout

Image.MAX_IMAGE_PIXELS = None

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
ART_ROOT = '/usr/share/openclipart/png'
CACHE = os.path.join(os.path.expanduser('~'), '.cache', 'seekscape-pictures')

W, H = 2048, 1536
PPU = 100.0  # pixels per world unit, as the game draws pictures
BAR_BOX = 180  # bar pictures fit in this square
CLICK_KINDS = ('wood', 'metal', 'glass', 'paper', 'cloth', 'soft', 'porcelain', 'plastic')
IDLE_KINDS = ('tick', 'bird', 'buzz', 'croak', 'chirp', 'crackle', 'bubble', 'wave')
AMBIENT_KINDS = ('kitchen', 'garden', 'attic', 'workshop', 'beach', 'library', 'harbour', 'forest')
SIZE_RANGE = (55, 230)  # longest side of a hidden object on the picture, pixels
COUNT_RANGE = (40, 60)  # findable objects in a search scene
STYLE = {}  # the scene's one way of painting every piece of art (see stylize)


class PictureError(Exception):
    pass


# ---------------------------------------------------------------- colours and small helpers

def rgb(value, alpha=255):
    if isinstance(value, (list, tuple)):
        c = tuple(int(v) for v in value)
        return c if len(c) == 4 else c + (alpha,)
    s = value.lstrip('#')
    if len(s) == 3:
        s = ''.join(ch * 2 for ch in s)
    c = tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))
    if len(s) == 8:
        return c + (int(s[6:8], 16),)
    return c + (alpha,)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def jitter(color, rnd, amount):
    d = rnd.uniform(-amount, amount)
    return tuple(max(0, min(255, int(c * (1 + d)))) for c in color[:3]) + (color[3] if len(color) > 3 else 255,)


def slugify(word):
    return re.sub(r'[^a-z0-9]+', '_', word.lower()).strip('_')


def box_of(placement):
    x0, y0, x1, y1 = placement
    return int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))


# ---------------------------------------------------------------- clip art

_art_cache = {}


def load_art(name):
    """The clip art trimmed to its visible pixels, at most 1400 px on its longest side."""
    if name in _art_cache:
        return _art_cache[name]
    path = os.path.join(ART_ROOT, name)
    if not os.path.isfile(path):
        raise PictureError('clip art not found: ' + name)
    os.makedirs(CACHE, exist_ok=True)
    key = hashlib.sha1((name + str(os.path.getmtime(path))).encode()).hexdigest()[:16]
    cached = os.path.join(CACHE, key + '.png')
    if os.path.isfile(cached):
        img = Image.open(cached).convert('RGBA')
    else:
        img = Image.open(path)
        img.load()
        if img.mode != 'RGBA':
            img = img.convert('RGBA')
        img = _clear_white_surround(img)
        box = img.getchannel('A').point(lambda v: 255 if v > 10 else 0).getbbox()
        if box is None:
            raise PictureError('clip art is empty: ' + name)
        img = img.crop(box)
        longest = max(img.size)
        if longest > 1400:
            f = 1400.0 / longest
            img = img.resize((max(1, int(img.width * f)), max(1, int(img.height * f))), Image.LANCZOS)
        img.save(cached)
    _art_cache[name] = img
    return img


def _clear_white_surround(img):
    """Some drawings come on an opaque white sheet; the sheet around the drawing is cleared."""
    a = img.getchannel('A')
    w, h = img.size
    corners = [(0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)]
    if not all(a.getpixel(c) > 200 and min(img.getpixel(c)[:3]) > 235 for c in corners):
        return img
    work = img.convert('RGB')
    for c in corners:
        if work.getpixel(c) != (255, 0, 255):
            ImageDraw.floodfill(work, c, (255, 0, 255), thresh=24)
    mask = work.point(lambda v: 0).convert('L')
    r, g, b = work.split()
    key = ImageChops.multiply(ImageChops.multiply(r.point(lambda v: 255 if v == 255 else 0),
                                                  g.point(lambda v: 255 if v == 0 else 0)),
                              b.point(lambda v: 255 if v == 255 else 0))
    mask = ImageChops.invert(key)
    out = img.copy()
    out.putalpha(ImageChops.multiply(a, mask))
    return out


def placed_art(placement):
    """Scales, tints, mirrors and turns a clip art as its description says."""
    img = load_art(placement['art'])
    if 'crop' in placement:  # fractions of the trimmed art: [x0, y0, x1, y1]
        c = placement['crop']
        img = img.crop((int(c[0] * img.width), int(c[1] * img.height), int(c[2] * img.width), int(c[3] * img.height)))
        box = img.getchannel('A').getbbox()
        if box:
            img = img.crop(box)
    if placement.get('flip'):
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    if 'size' in placement:  # the longest side, whichever way the art lies
        f = placement['size'] / float(max(img.width, img.height))
    elif 'h' in placement:
        f = placement['h'] / float(img.height)
    elif 'w' in placement:
        f = placement['w'] / float(img.width)
    else:
        f = placement.get('scale', 1.0)
    size = (max(1, int(round(img.width * f))), max(1, int(round(img.height * f))))
    img = img.resize(size, Image.LANCZOS)
    if 'squash' in placement:
        img = img.resize((img.width, max(1, int(img.height * placement['squash']))), Image.LANCZOS)
    if 'tint' in placement:
        color, amount = placement['tint']
        img = tint(img, rgb(color), amount)
    if placement.get('bright', 1.0) != 1.0:
        img = scale_rgb(img, placement['bright'])
    img = stylize(img, STYLE)
    if placement.get('rotate'):
        img = img.rotate(placement['rotate'], resample=Image.BICUBIC, expand=True)
        box = img.getchannel('A').point(lambda v: 255 if v > 10 else 0).getbbox()
        if box:
            img = img.crop(box)
    if placement.get('opacity', 1.0) < 1.0:
        img.putalpha(img.getchannel('A').point(lambda v: int(v * placement['opacity'])))
    return img


def stylize(img, st):
    """Paints a clip art the scene's one way, so that drawings of many hands read as one picture:
    colours pulled toward the scene's tone and flattened into few shades, small detail smoothed
    away, and one outline of the scene's ink colour around the shape."""
    if not st:
        return img
    a = img.getchannel('A')
    col = img.convert('RGB')
    if st.get('saturation', 1.0) != 1.0:
        col = ImageEnhance.Color(col).enhance(st['saturation'])
    if st.get('tone'):
        color, amount = st['tone']
        col = Image.blend(col, ImageChops.multiply(col, Image.new('RGB', col.size, rgb(color)[:3])), amount)
    if st.get('smooth') and min(col.size) > 12:
        col = col.filter(ImageFilter.MedianFilter(st['smooth']))
    if st.get('posterize'):
        col = ImageOps.posterize(col, st['posterize'])
        col = col.filter(ImageFilter.GaussianBlur(0.5))
    out = col.convert('RGBA')
    out.putalpha(a)
    w = st.get('outline', 0)
    if w and min(img.size) > 4 * w:
        pad = w + 1
        big = Image.new('RGBA', (img.width + 2 * pad, img.height + 2 * pad), (0, 0, 0, 0))
        big.alpha_composite(out, (pad, pad))
        ring = big.getchannel('A').point(lambda v: 255 if v > 60 else 0).filter(ImageFilter.MaxFilter(2 * w + 1))
        ring = ring.filter(ImageFilter.GaussianBlur(0.6))
        line = Image.new('RGBA', big.size, rgb(st.get('ink', '#2a1e14'))[:3] + (0,))
        line.putalpha(ring)
        line.alpha_composite(big)
        out = line
    return out


def tint(img, color, amount):
    solid = Image.new('RGB', img.size, color[:3])
    toned = ImageChops.multiply(img.convert('RGB'), solid)
    out = Image.blend(img.convert('RGB'), toned, amount)
    out.putalpha(img.getchannel('A'))
    return out


def scale_rgb(img, factor):
    r, g, b, a = img.split()
    f = lambda v: min(255, int(v * factor))
    return Image.merge('RGBA', (r.point(f), g.point(f), b.point(f), a))


def anchor_offset(img, at, anchor):
    x, y = at
    if anchor == 'center':
        return int(round(x - img.width / 2.0)), int(round(y - img.height / 2.0))
    if anchor == 'top':
        return int(round(x - img.width / 2.0)), int(round(y))
    return int(round(x - img.width / 2.0)), int(round(y - img.height))


def soften_ink(img, amount, local=None):
    """Turns the hard black outlines of clip art into dark tones of the drawing's own colour."""
    if amount <= 0:
        return img
    rgb_img = img.convert('RGB')
    lum = rgb_img.convert('L')
    ink = lum.point(lambda v: 255 if v < 60 else (int(255 * (95 - v) / 35.0) if v < 95 else 0))
    ink = ink.filter(ImageFilter.GaussianBlur(0.6)).point(lambda v: int(v * amount))
    if local is None:
        base = rgb_img.filter(ImageFilter.BoxBlur(max(2, min(img.size) // 10)))
    else:
        base = Image.new('RGB', img.size, local[:3])
    dark = base.point(lambda v: int(v * 0.38))
    out = Image.composite(dark, rgb_img, ink)
    out.putalpha(img.getchannel('A'))
    return out


def drop_shadow(img, dx, dy, blur, opacity, color=(20, 12, 6)):
    """The picture with a soft shadow under it; returns (picture, shift of the original inside)."""
    pad = int(blur * 2 + max(abs(dx), abs(dy))) + 2
    out = Image.new('RGBA', (img.width + 2 * pad, img.height + 2 * pad), (0, 0, 0, 0))
    a = img.getchannel('A').point(lambda v: int(v * opacity))
    shadow = Image.new('RGBA', img.size, color + (0,))
    shadow.putalpha(a)
    out.alpha_composite(shadow, (pad + int(dx), pad + int(dy)))
    out = out.filter(ImageFilter.GaussianBlur(blur)) if blur > 0 else out
    out.alpha_composite(img, (pad, pad))
    return out, pad


# ---------------------------------------------------------------- shapes and textures

SS = 3  # supersampling of drawn shapes


def shape_mask(kind, geom, box):
    """An anti-aliased mask of a shape, the size of `box` (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = box
    w, h = max(1, x1 - x0), max(1, y1 - y0)
    m = Image.new('L', (w * SS, h * SS), 0)
    d = ImageDraw.Draw(m)
    if kind == 'rect':
        r = geom.get('radius', 0) * SS
        d.rounded_rectangle((0, 0, w * SS - 1, h * SS - 1), radius=r, fill=255)
    elif kind == 'ellipse':
        d.ellipse((0, 0, w * SS - 1, h * SS - 1), fill=255)
    elif kind == 'poly':
        pts = [((px - x0) * SS, (py - y0) * SS) for px, py in geom['points']]
        d.polygon(pts, fill=255)
    elif kind == 'line':
        pts = [((px - x0) * SS, (py - y0) * SS) for px, py in geom['points']]
        d.line(pts, fill=255, width=int(geom.get('width', 4) * SS), joint='curve')
    return m.resize((w, h), Image.LANCZOS)


def geometry_box(layer):
    if 'box' in layer:
        return box_of(layer['box'])
    pts = layer['points']
    pad = int(layer.get('width', 0)) + 2 if layer.get('type') == 'line' else 0
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return int(min(xs)) - pad, int(min(ys)) - pad, int(math.ceil(max(xs))) + pad, int(math.ceil(max(ys))) + pad


def radial_falloff():
    """0 at the centre rising to 255 at the inscribed circle and beyond (PIL's own reaches 255 only
    in the corners, which leaves a visible square edge on soft lights)."""
    return Image.radial_gradient('L').point(lambda p: min(255, int(p * 255 / 181.0)))


def gradient_image(size, stops, direction):
    w, h = size
    stops = [rgb(s) for s in stops]
    n = h if direction == 'v' else w
    strip = Image.new('RGBA', (1, n) if direction == 'v' else (n, 1))
    for i in range(n):
        t = i / float(max(1, n - 1)) * (len(stops) - 1)
        k = min(int(t), len(stops) - 2)
        c = mix(stops[k], stops[k + 1], t - k)
        strip.putpixel((0, i) if direction == 'v' else (i, 0), c)
    return strip.resize(size, Image.BILINEAR)


def radial_image(size, inner, outer):
    w, h = size
    m = radial_falloff().resize(size, Image.BILINEAR)  # 0 at the centre, 255 at the rim
    a = Image.new('RGBA', size, rgb(inner))
    b = Image.new('RGBA', size, rgb(outer))
    return Image.composite(b, a, m)


def texture_image(size, tex, seed):
    """A texture the size of a shape's box: boards, tiles, bricks, stripes, wallpaper, grain."""
    rnd = random.Random(seed)
    w, h = size
    kind = tex['kind']
    colors = [rgb(c) for c in tex.get('colors', ['#888888', '#666666'])]
    img = Image.new('RGBA', size, colors[0])
    d = ImageDraw.Draw(img)
    s = tex.get('size', 60)
    line = rgb(tex.get('line', '#00000060'))
    if kind == 'planks':
        vertical = tex.get('dir', 'h') == 'v'
        grow = tex.get('grow', 1.0)  # boards widen toward the viewer on floors
        pos, step = 0.0, float(s)
        length = w if vertical else h
        while pos < length:
            c = jitter(rnd.choice(colors), rnd, 0.07)
            a, b = int(pos), int(pos + step)
            if vertical:
                d.rectangle((a, 0, b, h), fill=c)
                d.line((a, 0, a, h), fill=line, width=2)
            else:
                d.rectangle((0, a, w, b), fill=c)
                d.line((0, a, w, a), fill=line, width=2)
                # board ends, staggered
                x = rnd.randint(-400, 0)
                while x < w:
                    x += rnd.randint(300, 700)
                    d.line((x, a, x, b), fill=line, width=2)
            for _ in range(int((step / 6.0) * (w if not vertical else h) / 300.0)):
                g = jitter(c, rnd, 0.12)
                if vertical:
                    gx = rnd.uniform(a + 2, b - 2)
                    y0 = rnd.uniform(0, h)
                    d.line((gx, y0, gx + rnd.uniform(-2, 2), y0 + rnd.uniform(60, 300)), fill=g, width=1)
                else:
                    gy = rnd.uniform(a + 2, b - 2)
                    x0 = rnd.uniform(0, w)
                    d.line((x0, gy, x0 + rnd.uniform(60, 300), gy + rnd.uniform(-2, 2)), fill=g, width=1)
            if rnd.random() < tex.get('knots', 0.3):
                kx = rnd.uniform(0, w) if not vertical else rnd.uniform(a, b)
                ky = rnd.uniform(a, b) if not vertical else rnd.uniform(0, h)
                r = step * 0.15
                d.ellipse((kx - r * 1.8, ky - r, kx + r * 1.8, ky + r), outline=jitter(c, rnd, 0.25), width=2)
            pos += step
            step *= grow
    elif kind == 'tiles':
        g = tex.get('grout', 3)
        sx, sy = s, tex.get('sizeY', s)
        d.rectangle((0, 0, w, h), fill=rgb(tex.get('grout_color', '#00000040')))
        for j in range(int(h / sy) + 2):
            for i in range(int(w / sx) + 2):
                c = colors[(i + j) % len(colors)] if tex.get('checker', True) else colors[0]
                c = jitter(c, rnd, 0.04)
                d.rectangle((i * sx + g, j * sy + g, (i + 1) * sx - g, (j + 1) * sy - g), fill=c)
    elif kind == 'bricks':
        bw, bh, g = s, tex.get('sizeY', s // 2.5), tex.get('grout', 4)
        d.rectangle((0, 0, w, h), fill=rgb(tex.get('grout_color', '#b8a898')))
        for j in range(int(h / bh) + 2):
            off = (bw / 2.0) if j % 2 else 0
            for i in range(-1, int(w / bw) + 2):
                c = jitter(rnd.choice(colors), rnd, 0.08)
                x0 = i * bw + off
                d.rectangle((x0 + g, j * bh + g, x0 + bw - g, (j + 1) * bh - g), fill=c)
    elif kind == 'stripes':
        widths = tex.get('widths', [s, s])
        x, k = 0, 0
        vertical = tex.get('dir', 'v') == 'v'
        while x < (w if vertical else h):
            c = colors[k % len(colors)]
            ww = widths[k % len(widths)]
            if vertical:
                d.rectangle((x, 0, x + ww, h), fill=c)
            else:
                d.rectangle((0, x, w, x + ww), fill=c)
            x += ww
            k += 1
    elif kind == 'wallpaper':
        motif = tex.get('motif', 'dots')
        c2 = colors[1] if len(colors) > 1 else mix(colors[0], (255, 255, 255, 255), 0.3)
        for j in range(int(h / s) + 2):
            for i in range(int(w / s) + 2):
                cx = i * s + (s / 2.0 if j % 2 else 0)
                cy = j * s
                r = tex.get('dot', s * 0.1)
                if motif == 'dots':
                    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=c2)
                elif motif == 'diamonds':
                    d.polygon([(cx, cy - r * 1.6), (cx + r, cy), (cx, cy + r * 1.6), (cx - r, cy)], fill=c2)
                elif motif == 'flowers':
                    for a in range(5):
                        ang = a * 2 * math.pi / 5
                        px, py = cx + math.cos(ang) * r, cy + math.sin(ang) * r
                        d.ellipse((px - r * 0.7, py - r * 0.7, px + r * 0.7, py + r * 0.7), fill=c2)
                    if len(colors) > 2:
                        d.ellipse((cx - r * 0.5, cy - r * 0.5, cx + r * 0.5, cy + r * 0.5), fill=colors[2])
        if tex.get('stripes'):
            for i in range(0, w, int(s)):
                d.line((i, 0, i, h), fill=rgb(tex['stripes']), width=2)
    elif kind == 'grain':
        pass
    elif kind == 'waves':
        for j in range(int(h / s) + 2):
            y = j * s + rnd.uniform(-s * 0.2, s * 0.2)
            c = rnd.choice(colors[1:] or colors)
            pts = [(x, y + math.sin(x / (s * 1.7) + j) * s * 0.15) for x in range(0, w + 20, 20)]
            d.line(pts, fill=c, width=max(1, int(s * 0.08)))
    else:
        raise PictureError('unknown texture: ' + kind)
    amount = tex.get('noise', 0.0)
    if amount > 0:
        noise = Image.effect_noise(size, 64).filter(ImageFilter.GaussianBlur(tex.get('blur', 3)))
        noise = noise.point(lambda v: 128 + int((v - 128) * amount * 3))
        img = _apply_noise(img, noise)
    return img


def _apply_noise(img, noise_l):
    r, g, b, a = img.split()
    r = ImageChops.add(r, noise_l, 1.0, -128)
    g = ImageChops.add(g, noise_l, 1.0, -128)
    b = ImageChops.add(b, noise_l, 1.0, -128)
    return Image.merge('RGBA', (r, g, b, a))


# ---------------------------------------------------------------- the scene

class Scene:
    def __init__(self, desc):
        self.desc = desc
        self.canvas = Image.new('RGBA', (W, H), rgb(desc.get('base', '#808080')))
        self.masks = {}  # prop id -> (alpha image, x0, y0)
        self.ink = desc.get('grade', {}).get('ink', 0.45)
        self.art_used = set()
        self.clutter = []  # (name, box) of each piece of clutter no one asks for
        self._build_fields(desc.get('grade', {}))

    # the light, glow and grain that the whole picture, objects included, is finished with
    def _build_fields(self, g):
        warm = rgb(g.get('light', '#ffffff'))
        light = Image.new('RGB', (W, H), warm[:3])
        v = g.get('vignette', 0.25)
        if v > 0:
            rad = radial_falloff().resize((W, H), Image.BILINEAR)
            rad = rad.point(lambda x: 255 - int(max(0, x - 110) / 145.0 * 255 * v))
            light = ImageChops.multiply(light, Image.merge('RGB', (rad, rad, rad)))
        for shade in g.get('shadows', []):
            box = box_of(shade['box'])
            size = (box[2] - box[0], box[3] - box[1])
            m = radial_falloff().resize(size, Image.BILINEAR).point(
                lambda x: int(255 - (255 - x) * shade.get('strength', 0.4)))
            patch = light.crop(box)
            light.paste(ImageChops.multiply(patch, Image.merge('RGB', (m, m, m))), box[:2])
        self.light = light
        glow = Image.new('RGB', (W, H), (0, 0, 0))
        for gl in g.get('glows', []):
            x, y = gl['at']
            r = gl['r']
            box = (int(x - r), int(y - r), int(x + r), int(y + r))
            size = (box[2] - box[0], box[3] - box[1])
            m = radial_falloff().resize(size, Image.BILINEAR).point(
                lambda p: int((255 - p) * gl.get('strength', 0.35)))
            col = Image.new('RGB', size, rgb(gl.get('color', '#ffe8b0'))[:3])
            spot = Image.composite(col, Image.new('RGB', size, (0, 0, 0)), m)
            self._paste_clipped(glow, spot, box)
        self.glow = glow
        amt = g.get('grain', 7)
        self.grain = Image.effect_noise((W, H), amt).filter(ImageFilter.GaussianBlur(0.7))
        self.soften = g.get('soften', 0.3)

    @staticmethod
    def _paste_clipped(dst, src, box):
        x0, y0 = box[0], box[1]
        cx0, cy0 = max(0, x0), max(0, y0)
        cx1, cy1 = min(dst.width, box[2]), min(dst.height, box[3])
        if cx1 <= cx0 or cy1 <= cy0:
            return
        part = src.crop((cx0 - x0, cy0 - y0, cx1 - x0, cy1 - y0))
        dst.paste(ImageChops.screen(dst.crop((cx0, cy0, cx1, cy1)), part), (cx0, cy0))

    def finish(self, img, x0, y0):
        """Grades a picture placed at (x0, y0) exactly as the background there is graded."""
        box = (x0, y0, x0 + img.width, y0 + img.height)
        a = img.getchannel('A')
        col = img.convert('RGB')
        if self.soften > 0:
            col = Image.blend(col, col.filter(ImageFilter.GaussianBlur(1.1)), self.soften)
        light = self._field(self.light, box, (255, 255, 255))
        glow = self._field(self.glow, box, (0, 0, 0))
        grain = self._field(self.grain.convert('RGB'), box, (128, 128, 128))
        col = ImageChops.multiply(col, light)
        col = ImageChops.screen(col, glow)
        col = ImageChops.add(col, grain, 1.0, -128)
        out = col.convert('RGBA')
        out.putalpha(a)
        return out

    @staticmethod
    def _field(field, box, fill):
        x0, y0, x1, y1 = box
        if x0 >= 0 and y0 >= 0 and x1 <= field.width and y1 <= field.height:
            return field.crop(box)
        out = Image.new(field.mode, (x1 - x0, y1 - y0), fill)
        cx0, cy0, cx1, cy1 = max(0, x0), max(0, y0), min(field.width, x1), min(field.height, y1)
        if cx1 > cx0 and cy1 > cy0:
            out.paste(field.crop((cx0, cy0, cx1, cy1)), (cx0 - x0, cy0 - y0))
        return out

    # background layers
    def draw(self, layer, index):
        t = layer['type']
        seed = layer.get('seed', index * 7919 + 13)
        if t == 'fill':
            self.canvas.alpha_composite(Image.new('RGBA', (W, H), rgb(layer['color'])))
        elif t == 'gradient':
            box = box_of(layer.get('box', [0, 0, W, H]))
            img = gradient_image((box[2] - box[0], box[3] - box[1]), layer['colors'], layer.get('dir', 'v'))
            self._put_shape(img, 'rect', layer, box)
        elif t == 'radial':
            box = box_of(layer['box'])
            img = radial_image((box[2] - box[0], box[3] - box[1]), layer['inner'], layer['outer'])
            self._put_shape(img, 'ellipse', layer, box)
        elif t in ('rect', 'ellipse', 'poly', 'line'):
            box = geometry_box(layer)
            size = (box[2] - box[0], box[3] - box[1])
            if 'texture' in layer:
                img = texture_image(size, layer['texture'], seed)
            elif 'colors' in layer:
                img = gradient_image(size, layer['colors'], layer.get('dir', 'v'))
            else:
                img = Image.new('RGBA', size, rgb(layer.get('color', '#000000')))
            self._put_shape(img, t, layer, box)
            if 'outline' in layer and t != 'line':
                ring = self._outline_mask(t, layer, box, layer.get('ow', 3))
                o = Image.new('RGBA', size, rgb(layer['outline']))
                o.putalpha(ImageChops.multiply(o.getchannel('A'), ring))
                self._composite(o, box[:2])
        elif t == 'prop':
            self.prop(layer)
        elif t == 'props':  # the same prop repeated along a line or at listed places
            for k, at in enumerate(layer['at']):
                p = dict(layer)
                p['type'] = 'prop'
                p['at'] = at
                if 'hs' in layer:
                    p['h'] = layer['hs'][k % len(layer['hs'])]
                if 'flips' in layer:
                    p['flip'] = layer['flips'][k % len(layer['flips'])]
                if 'ids' in layer:
                    p['id'] = layer['ids'][k]
                self.prop(p)
        elif t == 'books':
            self.books(layer, seed)
        elif t == 'scatter':
            self.scatter(layer, seed)
        elif t == 'glow':
            x, y = layer['at']
            r = layer['r']
            box = (int(x - r), int(y - r), int(x + r), int(y + r))
            size = (box[2] - box[0], box[3] - box[1])
            m = radial_falloff().resize(size, Image.BILINEAR).point(
                lambda p: int((255 - p) * layer.get('opacity', 0.5)))
            img = Image.new('RGBA', size, rgb(layer.get('color', '#fff2c0')))
            img.putalpha(m)
            self._composite(img, box[:2])
        elif t == 'blur':  # softens what is drawn so far inside a box (distance, haze)
            box = box_of(layer.get('box', [0, 0, W, H]))
            part = self.canvas.crop(box).filter(ImageFilter.GaussianBlur(layer.get('radius', 2)))
            self.canvas.paste(part, box[:2])
        else:
            raise PictureError('unknown layer type: ' + t)

    def _outline_mask(self, kind, layer, box, width):
        outer = shape_mask(kind, layer, box)
        inner = outer.filter(ImageFilter.MinFilter(int(width) * 2 + 1)) if width > 0 else outer
        return ImageChops.subtract(outer, inner)

    def _put_shape(self, img, kind, layer, box):
        mask = shape_mask(kind, layer, box)
        if layer.get('feather'):
            pad = int(layer['feather'] * 2)
            big = Image.new('L', (mask.width + 2 * pad, mask.height + 2 * pad), 0)
            big.paste(mask, (pad, pad))
            mask = big.filter(ImageFilter.GaussianBlur(layer['feather'])).crop((pad, pad, pad + mask.width, pad + mask.height))
        a = ImageChops.multiply(img.getchannel('A'), mask)
        op = layer.get('opacity', 1.0)
        if op < 1.0:
            a = a.point(lambda v: int(v * op))
        img = img.copy()
        img.putalpha(a)
        if 'id' in layer:
            self.masks[layer['id']] = (a, box[0], box[1])
        if layer.get('shadow'):
            sh = layer['shadow']
            shimg, pad = drop_shadow(img, sh[0], sh[1], sh[2], sh[3])
            self._composite(shimg, (box[0] - pad, box[1] - pad))
        else:
            self._composite(img, box[:2])

    def _composite(self, img, at):
        x0, y0 = int(at[0]), int(at[1])
        cx0, cy0 = max(0, x0), max(0, y0)
        cx1, cy1 = min(W, x0 + img.width), min(H, y0 + img.height)
        if cx1 <= cx0 or cy1 <= cy0:
            return
        part = img.crop((cx0 - x0, cy0 - y0, cx1 - x0, cy1 - y0))
        self.canvas.alpha_composite(part, (cx0, cy0))

    def prop(self, layer):
        self.art_used.add(layer['art'])
        img = placed_art(layer)
        img = soften_ink(img, layer.get('ink', self.ink))
        x0, y0 = anchor_offset(img, layer['at'], layer.get('anchor', 'bottom'))
        if 'id' in layer:
            self.masks[layer['id']] = (img.getchannel('A'), x0, y0)
        if layer.get('mark'):
            b = img.getchannel('A').point(lambda v: 255 if v > 40 else 0).getbbox()
            if b:
                name = re.sub(r'(_\d+)?\.png$', '', os.path.basename(layer['art']))
                self.clutter.append((name, (x0 + b[0], y0 + b[1], x0 + b[2], y0 + b[3])))
        sh = layer.get('shadow', [6, 8, 6, 0.35])
        if sh:
            shimg, pad = drop_shadow(img, sh[0], sh[1], sh[2], sh[3])
            self._composite(shimg, (x0 - pad, y0 - pad))
        else:
            self._composite(img, (x0, y0))

    def books(self, layer, seed):
        """A row of book spines standing on the bottom edge of a box."""
        rnd = random.Random(seed)
        x0, y0, x1, y1 = box_of(layer['box'])
        palette = [rgb(c) for c in layer.get('colors', ['#7a2a22', '#2f4a6b', '#3d5e34', '#8a6a2a', '#5a2d4f', '#a0522d'])]
        x = x0
        hmin, hmax = layer.get('heights', [0.62, 0.96])
        wmin, wmax = layer.get('widths', [16, 40])
        gap = layer.get('gaps', 0.08)
        ids = layer.get('gapIds', [])
        while x < x1 - wmin:
            if rnd.random() < gap:
                x += rnd.randint(20, 70)
                continue
            bw = min(rnd.randint(wmin, wmax), x1 - x)
            bh = int((y1 - y0) * rnd.uniform(hmin, hmax))
            c = jitter(rnd.choice(palette), rnd, 0.12)
            spine = Image.new('RGBA', (bw, bh), c)
            d = ImageDraw.Draw(spine)
            band = rgb(rnd.choice(['#d8b455', '#e8d8a0', '#20160e', '#c8a040']))
            for k in range(rnd.randint(1, 3)):
                by = int(bh * rnd.uniform(0.08, 0.85))
                d.rectangle((2, by, bw - 3, by + max(2, bh // 30)), fill=band)
            d.line((1, 0, 1, bh), fill=mix(c, (255, 255, 255, 255), 0.25), width=2)
            d.line((bw - 2, 0, bw - 2, bh), fill=mix(c, (0, 0, 0, 255), 0.35), width=2)
            if rnd.random() < 0.3:
                d.rectangle((bw // 4, int(bh * 0.3), bw - bw // 4, int(bh * 0.5)), fill=mix(c, (240, 230, 200, 255), 0.6))
            self._composite(spine, (x, y1 - bh))
            x += bw + rnd.randint(0, 2)

    def scatter(self, layer, seed):
        rnd = random.Random(seed)
        x0, y0, x1, y1 = box_of(layer['box'])
        kind = layer.get('kind', 'art')
        colors = [rgb(c) for c in layer.get('colors', ['#4f7a2a', '#6a9a35', '#3a6020'])]
        hmin, hmax = layer.get('h', [20, 40])
        for _ in range(layer.get('n', 40)):
            x = rnd.uniform(x0, x1)
            y = rnd.uniform(y0, y1)
            hh = rnd.uniform(hmin, hmax) * (0.6 + 0.4 * (y - y0) / max(1, y1 - y0) if layer.get('depth') else 1)
            if kind == 'grass':
                tuft = Image.new('RGBA', (int(hh * 1.2) + 4, int(hh) + 2), (0, 0, 0, 0))
                d = ImageDraw.Draw(tuft)
                for b in range(rnd.randint(4, 8)):
                    bx = tuft.width / 2 + rnd.uniform(-hh * 0.3, hh * 0.3)
                    tip = (bx + rnd.uniform(-hh * 0.4, hh * 0.4), rnd.uniform(0, hh * 0.4))
                    c = jitter(rnd.choice(colors), rnd, 0.15)
                    d.polygon([(bx - 2.5, tuft.height), (bx + 2.5, tuft.height), tip], fill=c)
                self._composite(tuft, (int(x - tuft.width / 2), int(y - tuft.height)))
            elif kind in ('pebbles', 'leaves', 'dots'):
                c = jitter(rnd.choice(colors), rnd, 0.1)
                ww, hh2 = hh * rnd.uniform(0.9, 1.6), hh * rnd.uniform(0.5, 0.9)
                blob = Image.new('RGBA', (int(ww) + 4, int(hh2) + 4), (0, 0, 0, 0))
                d = ImageDraw.Draw(blob)
                d.ellipse((2, 2, 2 + ww, 2 + hh2), fill=c)
                if kind == 'pebbles':
                    d.ellipse((2 + ww * 0.2, 2 + hh2 * 0.15, 2 + ww * 0.55, 2 + hh2 * 0.45), fill=mix(c, (255, 255, 255, 255), 0.25))
                if kind == 'leaves':
                    d.line((2, 2 + hh2 / 2, 2 + ww, 2 + hh2 / 2), fill=mix(c, (0, 0, 0, 255), 0.3), width=1)
                    blob = blob.rotate(rnd.uniform(0, 360), expand=True, resample=Image.BICUBIC)
                self._composite(blob, (int(x - blob.width / 2), int(y - blob.height / 2)))
            else:
                arts = layer['art'] if isinstance(layer['art'], list) else [layer['art']]
                p = {'art': rnd.choice(arts), 'h': hh, 'at': [x, y], 'flip': rnd.random() < 0.5,
                     'rotate': rnd.uniform(*layer.get('rotate', [0, 0])), 'shadow': layer.get('shadow', False)}
                if 'tint' in layer:
                    p['tint'] = layer['tint']
                self.prop(p)


# ---------------------------------------------------------------- hidden objects

class Placed:
    pass


def place_object(scene, placement, bg):
    """The object's picture on the scene: graded, tucked behind the props it names, shadowed."""
    scene.art_used.add(placement['art'])
    img = placed_art(placement)
    x0, y0 = anchor_offset(img, placement['at'], placement.get('anchor', 'bottom'))
    local = average_color(bg, (x0, y0, x0 + img.width, y0 + img.height), img.getchannel('A'))
    img = soften_ink(img, placement.get('ink', scene.ink))
    blend = placement.get('blend', scene.desc.get('objectBlend', 0.12))
    if blend > 0:
        toned = Image.blend(img.convert('RGB'), Image.new('RGB', img.size, local[:3]), blend)
        toned.putalpha(img.getchannel('A'))
        img = toned
    full_alpha = img.getchannel('A')
    for pid in placement.get('behind', []):
        if pid not in scene.masks:
            raise PictureError('%s: no prop with id "%s"' % (placement['word'], pid))
        m, mx, my = scene.masks[pid]
        cover = Image.new('L', img.size, 0)
        cover.paste(m, (mx - x0, my - y0))
        img.putalpha(ImageChops.subtract(img.getchannel('A'), cover))
    alpha = img.getchannel('A')
    sh = placement.get('shadow', [0.03, 0.04, 0.035, 0.4])
    pad = 0
    if sh:
        longest = max(img.size)
        shimg, pad = drop_shadow(img, sh[0] * longest, sh[1] * longest, max(1.5, sh[2] * longest), sh[3])
        for pid in placement.get('behind', []):
            m, mx, my = scene.masks[pid]
            cover = Image.new('L', shimg.size, 0)
            cover.paste(m, (mx - (x0 - pad), my - (y0 - pad)))
            shimg.putalpha(ImageChops.subtract(shimg.getchannel('A'), cover))
        img = shimg
    sx0, sy0 = x0 - pad, y0 - pad
    img = scene.finish(img, sx0, sy0)
    trim = img.getchannel('A').point(lambda v: 255 if v > 6 else 0).getbbox()
    if trim is None:
        raise PictureError('%s: wholly covered' % placement['word'])
    img = img.crop(trim)
    sx0 += trim[0]
    sy0 += trim[1]
    p = Placed()
    p.placement = placement
    p.sprite = img
    p.x0, p.y0 = sx0, sy0
    # the visible object alone (no shadow), in canvas pixels
    vis = alpha.point(lambda v: 255 if v > 40 else 0)
    full = full_alpha.point(lambda v: 255 if v > 40 else 0)
    p.mask = vis
    p.mask_at = (x0, y0)
    p.box = vis.getbbox()
    if p.box is None:
        raise PictureError('%s: wholly covered' % placement['word'])
    p.box = (p.box[0] + x0, p.box[1] + y0, p.box[2] + x0, p.box[3] + y0)
    p.visible = count(vis) / float(max(1, count(full)))
    p.extent = max(full.getbbox()[2] - full.getbbox()[0], full.getbbox()[3] - full.getbbox()[1])
    return p


def count(mask):
    return mask.histogram()[255]


def average_color(img, box, mask=None):
    x0, y0, x1, y1 = box
    x0, y0 = max(0, x0), max(0, y0)
    x1, y1 = min(img.width, x1), min(img.height, y1)
    if x1 <= x0 or y1 <= y0:
        return (128, 128, 128, 255)
    part = img.crop((x0, y0, x1, y1)).convert('RGB').resize((1, 1), Image.BOX)
    return part.getpixel((0, 0)) + (255,)


def bar_picture(placement):
    """The object as the offered-objects bar shows it: upright, clean, fitted to a square."""
    img = load_art(placement['art'])
    if 'crop' in placement:
        c = placement['crop']
        img = img.crop((int(c[0] * img.width), int(c[1] * img.height), int(c[2] * img.width), int(c[3] * img.height)))
        img = img.crop(img.getchannel('A').getbbox())
    if placement.get('flip'):
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    if 'tint' in placement:
        color, amount = placement['tint']
        img = tint(img, rgb(color), amount)
    f = (BAR_BOX - 8) / float(max(img.size))
    img = img.resize((max(1, int(round(img.width * f))), max(1, int(round(img.height * f)))), Image.LANCZOS)
    return stylize(img, STYLE)


# ---------------------------------------------------------------- checks

def overlap(a, b):
    """Pixels that two objects' visible shapes share."""
    bx0 = max(a.box[0], b.box[0])
    by0 = max(a.box[1], b.box[1])
    bx1 = min(a.box[2], b.box[2])
    by1 = min(a.box[3], b.box[3])
    if bx1 <= bx0 or by1 <= by0:
        return 0
    ma = Image.new('L', (bx1 - bx0, by1 - by0), 0)
    mb = Image.new('L', ma.size, 0)
    ma.paste(a.mask, (a.mask_at[0] - bx0, a.mask_at[1] - by0))
    mb.paste(b.mask, (b.mask_at[0] - bx0, b.mask_at[1] - by0))
    return count(ImageChops.multiply(ma, mb).point(lambda v: 255 if v > 128 else 0))


def check_location(desc, placed, clutter=()):
    errors, notes = [], []
    n = len(placed)
    if not (COUNT_RANGE[0] <= n <= COUNT_RANGE[1]):
        errors.append('%d hidden objects (%d to %d wanted)' % (n, COUNT_RANGE[0], COUNT_RANGE[1]))
    if len(clutter) < n:
        errors.append('only %d pieces of clutter for %d objects' % (len(clutter), n))
    for p in placed:
        b = p.box
        if not layout.offered_place(b):
            errors.append('%s: outside the part every screen shows free at the start %s' % (p.placement['word'], b))
    words = [p.placement['word'] for p in placed]
    dup = set(w for w in words if words.count(w) > 1)
    if dup:
        errors.append('names used twice: ' + ', '.join(sorted(dup)))
    for p in placed:
        w = p.placement['word']
        if ',' in w:
            errors.append('%s: a name must not hold ","' % w)
        if len(w) >= 18:
            errors.append('%s: name too long' % w)
        letters = set(w.replace(' ', ''))
        if len(letters) < 2:
            errors.append('%s: cannot be scrambled' % w)
        if not (SIZE_RANGE[0] <= p.extent <= SIZE_RANGE[1]):
            errors.append('%s: %d px, outside %d..%d' % (w, p.extent, SIZE_RANGE[0], SIZE_RANGE[1]))
        if p.visible < 0.5:
            errors.append('%s: only %d%% visible' % (w, p.visible * 100))
        if p.box[0] < 8 or p.box[1] < 8 or p.box[2] > W - 8 or p.box[3] > H - 8:
            errors.append('%s: off the picture' % w)
        if p.placement.get('click') not in CLICK_KINDS:
            errors.append('%s: click sound kind must be one of %s' % (w, ', '.join(CLICK_KINDS)))
        if p.placement.get('idle') and p.placement['idle'] not in IDLE_KINDS:
            errors.append('%s: idle sound kind must be one of %s' % (w, ', '.join(IDLE_KINDS)))
    for i in range(n):
        for j in range(i + 1, n):
            shared = overlap(placed[i], placed[j])
            smaller = min(count(placed[i].mask), count(placed[j].mask))
            if shared > 0.02 * smaller:
                errors.append('%s and %s overlap (%d px)' % (placed[i].placement['word'], placed[j].placement['word'], shared))
    sil = sum(1 for p in placed if p.placement.get('silhouette'))
    if sil < 16:
        errors.append('only %d silhouettes (at least 16)' % sil)
    # Find The Difference shifts both cameras up to a quarter screen left or right of the centre
    # and offers what both halves show; objects 50..300 px either side of the middle line, within
    # the camera's height, are on offer wherever the shift lands, on any screen shape.
    left = right = 0
    for p in placed:
        cx = (p.box[0] + p.box[2]) / 2.0 - W / 2.0
        top, bottom = p.box[1] - H / 2.0, p.box[3] - H / 2.0
        if top > -470 and bottom < 470:
            if 50 <= cx <= 300:
                right += 1
            elif -300 <= cx <= -50:
                left += 1
    if left < 8 or right < 8:
        errors.append('near the centre: %d left and %d right (8 each wanted)' % (left, right))
    notes.append('%d objects, %d clutter, %d silhouettes, centre %d+%d' % (n, len(clutter), sil, left, right))
    return errors, notes


# ---------------------------------------------------------------- writing

def fmt(v):
    s = ('%.3f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def write_prefab(path, desc, placed, word_index, clutter=()):
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<!-- Made by tools/pictures/compose.py from tools/pictures/locations/%d.json; edit that, not this. -->'
           % desc['location'],
           '<prefab>', '  <object name="SceneHolder">',
           '    <object name="BackgroundHolder">',
           '      <object name="BackgroundImage" position="0 0 10">',
           '        <component type="SpriteRenderer" sprite="background.jpg" sortingLayer="Background"/>',
           '      </object>', '    </object>', '    <object name="ObjectsHolder">']
    for k, p in enumerate(placed):
        s = p.placement
        word = s['word']
        slug = slugify(word)
        sw, sh = p.sprite.size
        cx = p.x0 + sw / 2.0
        cy = p.y0 + sh / 2.0
        px, py = (cx - W / 2.0) / PPU, (H / 2.0 - cy) / PPU
        bx0, by0, bx1, by1 = p.box
        size = ((bx1 - bx0) / PPU, (by1 - by0) / PPU)
        off = (((bx0 + bx1) / 2.0 - cx) / PPU, (cy - (by0 + by1) / 2.0) / PPU)
        click = 'sounds/click_%s.wav' % s['click']
        idle = ('sounds/idle_%s.wav' % s['idle']) if s.get('idle') else ''
        delay = s.get('idleDelay', 0) if idle else 0
        out.append('      <object name=%s position="%s %s">' % (quoteattr(word), fmt(px), fmt(py)))
        out.append('        <component type="ObjectProperties" objectName=%s translationIndex="%d"' % (quoteattr(word), word_index[word]))
        out.append('                   objectSprite="bar/%s.png" isSilhouette="%s"' % (slug, 'true' if s.get('silhouette') else 'false'))
        out.append('                   soundClick="%s" soundIdle="%s" idleSoundPlayTimeDelay="%s"/>' % (click, idle, fmt(delay)))
        out.append('        <object name="AnimationHolder">')
        out.append('          <component type="Animator" controller="HiddenObject" keepStateOnDisable="true"/>')
        out.append('          <object name="ObjectSprite">')
        out.append('            <component type="SpriteRenderer" sprite="objects/%s.png" sortingLayer="Objects" order="%d"/>' % (slug, k + 1))
        out.append('            <component type="BoxCollider2D" size="%s %s" offset="%s %s" enabled="false"/>' % (fmt(size[0]), fmt(size[1]), fmt(off[0]), fmt(off[1])))
        out.append('          </object>')
        out.append('          <object name="Pivot" position="%s %s"/>' % (fmt(off[0]), fmt(off[1])))
        out.append('          <object name="AudioHolder">')
        if idle:
            out.append('            <component type="AudioSource" clip="%s"/>' % idle)
            out.append('            <component type="ObjectSound" timeDelay="%s" playOnAwake="false"/>' % fmt(delay))
        else:
            out.append('            <component type="AudioSource"/>')
        out.append('          </object>')
        out.append('          <object name="ParticlesHolder">')
        out.append('            <component type="ParticleSystem" preset="Sparkle"/>')
        out.append('          </object>')
        out.append('        </object>')
        out.append('      </object>')
    out.append('    </object>')
    if clutter:
        # What the picture shows but never asks for: a name and a box each (the scale is the
        # box's size in units), for the content checks; the game gives these objects no part.
        out.append('    <object name="ClutterHolder">')
        for name, (x0, y0, x1, y1) in clutter:
            cx, cy = ((x0 + x1) / 2.0 - W / 2.0) / PPU, (H / 2.0 - (y0 + y1) / 2.0) / PPU
            out.append('      <object name=%s position="%s %s" scale="%s %s"/>' % (
                quoteattr(name), fmt(cx), fmt(cy), fmt((x1 - x0) / PPU), fmt((y1 - y0) / PPU)))
        out.append('    </object>')
    amb = desc.get('ambient', [])
    if amb:
        out.append('    <object name="AmbientSoundsHolder">')
        for a in amb:
            if a['kind'] not in AMBIENT_KINDS:
                raise PictureError('ambient kind must be one of ' + ', '.join(AMBIENT_KINDS))
            out.append('      <object name=%s>' % quoteattr(a['name']))
            out.append('        <component type="AudioSource" clip="sounds/ambient_%s.wav" volume="%s"/>' % (a['kind'], fmt(a.get('volume', 0.6))))
            out.append('        <component type="ObjectSound" timeDelay="%s" playOnAwake="%s"/>' % (fmt(a.get('delay', 20)), 'true' if a.get('playOnAwake') else 'false'))
            out.append('      </object>')
        out.append('    </object>')
    out.append('  </object>')
    out.append('</prefab>')
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')


def save_png(img, path, colors=None):
    if colors:
        img = img.quantize(colors=colors, method=Image.FASTOCTREE, dither=Image.FLOYDSTEINBERG)
        if img.palette.mode == 'RGBA':  # the quantizer leaves the clear surround faintly opaque
            pal = img.getpalette('RGBA')
            for i in range(3, len(pal), 4):
                if pal[i] < 10:
                    pal[i] = 0
            img.putpalette(pal, 'RGBA')
    img.save(path, optimize=True)


def build(desc, words, debug=False):
    global STYLE
    STYLE = desc.get('style', {})
    desc = layout.expand(desc, placed_art, (W, H))
    scene = Scene(desc)
    for i, layer in enumerate(desc['background']):
        scene.draw(layer, i)
    bg_raw = scene.canvas.copy()
    placed = [place_object(scene, placement, bg_raw) for placement in desc['objects']]
    for layer_i, layer in enumerate(desc.get('over', [])):
        raise PictureError('nothing may be drawn over the objects; use "behind" on the object')
    background = scene.finish(bg_raw, 0, 0).convert('RGB')
    errors, notes = check_location(desc, placed, scene.clutter)
    for p in placed:
        if p.placement['word'] not in words:
            words.append(p.placement['word'])
    index = {w: i for i, w in enumerate(words)}
    out_dir = os.path.join(REPO, desc['output'])
    os.makedirs(os.path.join(out_dir, 'objects'), exist_ok=True)
    os.makedirs(os.path.join(out_dir, 'bar'), exist_ok=True)
    for sub in ('objects', 'bar'):
        for f in os.listdir(os.path.join(out_dir, sub)):
            os.remove(os.path.join(out_dir, sub, f))
    background.save(os.path.join(out_dir, 'background.jpg'), quality=84, optimize=True, progressive=False, subsampling='4:2:0')
    for p in placed:
        slug = slugify(p.placement['word'])
        # the painted style leaves few shades: a palette keeps the bundles small
        save_png(p.sprite, os.path.join(out_dir, 'objects', slug + '.png'), colors=255)
        save_png(bar_picture(p.placement), os.path.join(out_dir, 'bar', slug + '.png'), colors=255)
    write_prefab(os.path.join(out_dir, 'SceneHolder.prefab'), desc, placed, index, scene.clutter)
    # the preview: the scene as a player first sees it
    full = background.convert('RGBA')
    for p in placed:
        full.alpha_composite(p.sprite, (p.x0, p.y0))
    preview = full.convert('RGB').resize((1280, 960), Image.LANCZOS)
    os.makedirs(os.path.join(HERE, 'previews'), exist_ok=True)
    save_png(preview, os.path.join(HERE, 'previews', '%d.png' % desc['location']), colors=256)
    # the map's card of the location
    thumb = full.convert('RGB').resize((480, 360), Image.LANCZOS)
    thumb.save(os.path.join(REPO, 'assets', 'Thumbnails', 'Location%d.jpg' % desc['location']),
               quality=85, optimize=True, progressive=False)
    if debug:
        dbg = full.copy()
        d = ImageDraw.Draw(dbg)
        font = ImageFont.load_default()
        for gx in range(0, W, 128):
            d.line((gx, 0, gx, H), fill=(255, 255, 255, 90), width=1)
            d.text((gx + 2, 2), str(gx), fill=(255, 255, 0, 255), font=font)
        for gy in range(0, H, 128):
            d.line((0, gy, W, gy), fill=(255, 255, 255, 90), width=1)
            d.text((2, gy + 2), str(gy), fill=(255, 255, 0, 255), font=font)
        d.rectangle((W / 2 - 300, H / 2 - 470, W / 2 + 300, H / 2 + 470), outline=(0, 255, 255, 255), width=2)
        for p in placed:
            d.rectangle(p.box, outline=(255, 0, 0, 255), width=3)
            d.text((p.box[0] + 2, p.box[1] + 2), p.placement['word'], fill=(255, 255, 0, 255), font=font)
        dbg.convert('RGB').resize((1600, 1200), Image.LANCZOS).save('/tmp/pictures-debug-%d.png' % desc['location'])
        background.resize((1280, 960), Image.LANCZOS).save('/tmp/pictures-bg-%d.png' % desc['location'])
    return errors, notes, scene.art_used


def write_words(words):
    path = os.path.join(REPO, 'assets', 'Languages', 'Words', 'Language_en.json')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write('{\n  "xml": [\n')
        f.write(',\n'.join('    ' + json.dumps(w, ensure_ascii=False) for w in words))
        f.write('\n  ]\n}\n')
    with open(os.path.join(HERE, 'words.json'), 'w', encoding='utf-8') as f:
        json.dump(words, f, indent=1, ensure_ascii=False)
        f.write('\n')


def write_credits(used_by_location):
    path = os.path.join(REPO, 'assets', 'CREDITS.md')
    marker_begin = '<!-- level pictures: begin -->'
    marker_end = '<!-- level pictures: end -->'
    lines = [marker_begin, '## Level pictures', '',
             'The level pictures (assets/Level1 to Level3, content/bundles/Level4 to Level%d) are composed by'
             % max(used_by_location),
             'tools/pictures/compose.py from clip art of the Open Clip Art Library (openclipart.org), as',
             "packaged by Debian in openclipart-png. That art is in the public domain; the dedication is in",
             'tools/pictures/LICENSE-art.txt. Files used, under /usr/share/openclipart/png/:', '']
    for loc in sorted(used_by_location):
        lines.append('- Location %d: %s' % (loc, ', '.join(sorted(used_by_location[loc]))))
    lines += ['', marker_end]
    block = '\n'.join(lines) + '\n'
    text = ''
    if os.path.isfile(path):
        with open(path, encoding='utf-8') as f:
            text = f.read()
    if marker_begin in text and marker_end in text:
        a = text.index(marker_begin)
        b = text.index(marker_end) + len(marker_end)
        text = text[:a] + block.rstrip('\n') + text[b:]
    else:
        if not text:
            text = '# Credits\n\n'
        text = text.rstrip('\n') + '\n\n' + block
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def credits_of_existing():
    """The art each location used, read back from the credits for locations not rebuilt now."""
    path = os.path.join(REPO, 'assets', 'CREDITS.md')
    found = {}
    if os.path.isfile(path):
        with open(path, encoding='utf-8') as f:
            for line in f:
                m = re.match(r'- Location (\d+): (.*)$', line.strip())
                if m:
                    found[int(m.group(1))] = set(s.strip() for s in m.group(2).split(','))
    return found


def main():
    ap = argparse.ArgumentParser(description='Builds the level pictures.')
    ap.add_argument('locations', nargs='*', type=int)
    ap.add_argument('--debug', action='store_true', help='also write marked-up previews to /tmp')
    args = ap.parse_args()
    words_path = os.path.join(HERE, 'words.json')
    words = json.load(open(words_path, encoding='utf-8')) if os.path.isfile(words_path) else []
    loc_dir = os.path.join(HERE, 'locations')
    all_locs = sorted(int(f[:-5]) for f in os.listdir(loc_dir) if re.match(r'^\d+\.json$', f))
    todo = args.locations or all_locs
    used = credits_of_existing()
    rebuilt = {}
    failed = False
    for n in all_locs:
        with open(os.path.join(loc_dir, '%d.json' % n), encoding='utf-8') as f:
            desc = json.load(f)
        desc['location'] = n
        if n not in todo:
            for o in desc['objects']:  # names keep their order even when only some are rebuilt
                if o['word'] not in words:
                    words.append(o['word'])
            continue
        errors, notes, art = build(desc, words, args.debug)
        used[n] = art
        rebuilt[n] = art
        print('location %d (%s): %s' % (n, desc.get('theme', ''), '; '.join(notes)))
        for e in errors:
            print('  problem: ' + e)
        failed = failed or bool(errors)
    # Several runs may build different locations at once: the shared files are read again and
    # written under a lock, each run adding only what it built.
    with open(os.path.join(HERE, '.lock'), 'w') as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        latest = json.load(open(words_path, encoding='utf-8')) if os.path.isfile(words_path) else []
        for w in words:
            if w not in latest:
                latest.append(w)
        write_words(latest)
        used = credits_of_existing()
        used.update(rebuilt)
        write_credits(used)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
