"""Drawing kit of the figure generator.

A figure is drawn several times larger than its file and scaled down at the end: PIL's shapes
have hard pixel edges, and the scaling gives the soft, even edges of hand-drawn cartoon art.
Every part is a list of polygons in final pixels (curves are flattened first), so the same part
can be filled, stroked for its outline, used as a clip for the parts drawn on it, or as the
caster of a shadow. Work is done on the part's own rectangle only, which keeps the tool fast.
Only PIL is used: Debian's python3-pil is all it needs.
"""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SS = 3  # supersampling factor

# The one outline tone of the cast: a warm brown mixed into every part's own dark tone, never
# black, as in the level pictures' inked clip art.
INK = (74, 44, 30)


# ------------------------------------------------------------------------------ colours

def rgb(hexcode):
    hexcode = hexcode.lstrip('#')
    return tuple(int(hexcode[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a[:3], b[:3]))


def darker(c, f):
    """A shadow tone: darker and a little warmer and more saturated, as painters shade."""
    d = tuple(x * f for x in c[:3])
    warm = (d[0] * 1.02 + 4, d[1] * 0.97, d[2] * 0.96 + 6)
    return tuple(max(0, min(255, int(round(v)))) for v in warm)


def lighter(c, t):
    return mix(c, (255, 250, 240), t)


def ink_of(c):
    return mix(darker(c, 0.42), INK, 0.55)


# ------------------------------------------------------------------------------ geometry

def bezier(p0, p1, p2, p3, n=24):
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        pts.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return pts


def path(*segments):
    """Joins points and curves: each segment is a point (x, y) or a tuple of 4 control points
    ((x0, y0), (x1, y1), (x2, y2), (x3, y3)) flattened as a cubic curve."""
    pts = []
    for s in segments:
        if isinstance(s[0], (tuple, list)):
            curve = bezier(*s)
            pts.extend(curve if not pts else curve[1:])
        else:
            pts.append(tuple(s))
    return pts


def smooth(points, closed=True, n=12, tension=0.5):
    """A curve through the given points (Catmull-Rom), for organic outlines such as hair."""
    pts = list(points)
    count = len(pts)
    out = []
    segs = count if closed else count - 1
    for i in range(segs):
        p0 = pts[(i - 1) % count] if closed or i > 0 else pts[0]
        p1 = pts[i % count]
        p2 = pts[(i + 1) % count]
        p3 = pts[(i + 2) % count] if closed or i + 2 < count else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        seg = bezier(p1, c1, c2, p2, n)
        out.extend(seg if not out else seg[1:])
    return out


def ellipse(cx, cy, rx, ry, rot=0.0, n=96, start=0.0, end=360.0):
    pts = []
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    full = abs(end - start) >= 360
    steps = n if full else max(4, int(n * abs(end - start) / 360))
    for i in range(steps + (0 if full else 1)):
        a = math.radians(start + (end - start) * i / steps)
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return pts


def rrect(x0, y0, x1, y1, r, n=10):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(n + 1):
            a = math.radians(a0 + 90 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def transform(pts, dx=0.0, dy=0.0, sx=1.0, sy=1.0, rot=0.0, cx=0.0, cy=0.0):
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    out = []
    for x, y in pts:
        x, y = (x - cx) * sx, (y - cy) * sy
        out.append((cx + x * c - y * s + dx, cy + x * s + y * c + dy))
    return out


def mirror(pts, axis):
    return [(2 * axis - x, y) for x, y in pts]


def bounds(polys):
    xs = [p[0] for poly in polys for p in poly]
    ys = [p[1] for poly in polys for p in poly]
    return min(xs), min(ys), max(xs), max(ys)


# ------------------------------------------------------------------------------ canvas

class Canvas:
    """An RGBA picture of w x h final pixels, held SS times larger until saved."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new('RGBA', (w * SS, h * SS), (0, 0, 0, 0))

    def box(self, polys, margin):
        x0, y0, x1, y1 = bounds(polys)
        x0 = max(0, int((x0 - margin) * SS))
        y0 = max(0, int((y0 - margin) * SS))
        x1 = min(self.w * SS, int(math.ceil((x1 + margin) * SS)))
        y1 = min(self.h * SS, int(math.ceil((y1 + margin) * SS)))
        return (x0, y0, max(x0 + 1, x1), max(y0 + 1, y1))

    def final(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def _as_polys(shape):
    if shape and isinstance(shape[0][0], (int, float)):
        return [shape]
    return shape


def mask_of(polys, box, grow=0.0, width_only=False):
    """The polygons drawn into a mask of the box (supersampled pixels); grow > 0 adds a stroke
    of that many final pixels around them (the outline)."""
    x0, y0, x1, y1 = box
    m = Image.new('L', (x1 - x0, y1 - y0), 0)
    d = ImageDraw.Draw(m)
    for poly in polys:
        pts = [((x * SS) - x0, (y * SS) - y0) for x, y in poly]
        if len(pts) < 3:
            continue
        if not width_only:
            d.polygon(pts, fill=255)
        if grow > 0:
            w = max(1, int(round(grow * 2 * SS)))
            d.line(pts + [pts[0]], fill=255, width=w, joint='curve')
            r = w / 2
            for x, y in pts[::4]:
                d.ellipse((x - r, y - r, x + r, y + r), fill=255)
    return m


class Clip:
    """A clip region kept at full canvas size (parts drawn on a head are clipped to it)."""

    def __init__(self, canvas, shape=None, mask=None):
        self.canvas = canvas
        if mask is not None:
            self.m = mask
        else:
            full = (0, 0, canvas.w * SS, canvas.h * SS)
            self.m = mask_of(_as_polys(shape), full)

    def crop(self, box):
        return self.m.crop(box)

    def minus(self, shape):
        full = (0, 0, self.canvas.w * SS, self.canvas.h * SS)
        return Clip(self.canvas, mask=ImageChops.subtract(self.m, mask_of(_as_polys(shape), full)))


def _shift(m, dx, dy):
    return ImageChops.offset(m, int(round(dx)), int(round(dy))) if (dx or dy) else m


def _shift_fill(m, dx, dy):
    """Shifts a mask without wrapping around the edges."""
    w, h = m.size
    out = Image.new('L', (w, h), 0)
    out.paste(m, (int(round(dx)), int(round(dy))))
    return out


def _colour_layer(size, colour, alpha):
    layer = Image.new('RGBA', size, tuple(colour[:3]) + (255,))
    layer.putalpha(alpha)
    return layer


def _scaled(m, f):
    return m.point(lambda v: int(v * f)) if f < 1 else m


def _gradient(size, top, bottom, y_from, y_to, box_y0):
    """A vertical gradient from top to bottom colour between canvas rows y_from and y_to."""
    w, h = size
    col = Image.new('RGBA', (1, h))
    px = col.load()
    for y in range(h):
        t = ((box_y0 + y) / SS - y_from) / max(1e-6, (y_to - y_from))
        t = max(0.0, min(1.0, t))
        c = mix(top, bottom, t)
        px[0, y] = c + (255,)
    return col.resize((w, h))


def paint(cv, shape, colour, outline=3.0, ink=None, clip=None, shade=0.28, light=0.22,
          grad=0.10, light_dir=(-1.0, -1.2), depth=1.0, outline_clip=True, soft=0.0):
    """Draws one part: its outline, its fill with a gentle top-to-bottom gradient, a soft shadow
    along the side away from the light and a highlight along the lit side."""
    polys = _as_polys(shape)
    margin = outline + 24 * depth + 4
    box = cv.box(polys, margin)
    size = (box[2] - box[0], box[3] - box[1])
    m = mask_of(polys, box)
    cm = clip.crop(box) if clip is not None else None
    if cm is not None:
        m = ImageChops.multiply(m, cm)
    region = cv.img.crop(box)
    if outline > 0:
        om = mask_of(polys, box, grow=outline)
        if cm is not None and outline_clip:
            om = ImageChops.multiply(om, cm)
        if soft:
            om = om.filter(ImageFilter.GaussianBlur(soft * SS))
        region.alpha_composite(_colour_layer(size, ink or ink_of(colour), om))
    _, y0, _, y1 = bounds(polys)
    fill = _gradient(size, lighter(colour, grad), darker(colour, 1 - grad * 0.8), y0, y1, box[1])
    fill.putalpha(m)
    region.alpha_composite(fill)
    lx, ly = light_dir
    n = math.hypot(lx, ly)
    lx, ly = lx / n, ly / n
    if shade > 0:
        d = 14 * depth * SS
        off = _shift_fill(m, lx * d, ly * d)
        rim = ImageChops.subtract(m, off).filter(ImageFilter.GaussianBlur(d * 0.6))
        rim = ImageChops.multiply(rim, m)
        region.alpha_composite(_colour_layer(size, darker(colour, 0.74), _scaled(rim, shade * 2.2)))
    if light > 0:
        d = 8 * depth * SS
        off = _shift_fill(m, -lx * d, -ly * d)
        rim = ImageChops.subtract(m, off).filter(ImageFilter.GaussianBlur(d * 0.8))
        rim = ImageChops.multiply(rim, m)
        region.alpha_composite(_colour_layer(size, lighter(colour, 0.55), _scaled(rim, light * 1.6)))
    cv.img.paste(region, box[:2])
    return m


def fill(cv, shape, colour, clip=None, opacity=1.0, blur=0.0):
    """A flat patch (blush, cheek shine, a stripe), optionally blurred, optionally clipped."""
    polys = _as_polys(shape)
    box = cv.box(polys, blur * 3 + 4)
    size = (box[2] - box[0], box[3] - box[1])
    m = mask_of(polys, box)
    if blur:
        m = m.filter(ImageFilter.GaussianBlur(blur * SS))
    if clip is not None:
        m = ImageChops.multiply(m, clip.crop(box))
    region = cv.img.crop(box)
    region.alpha_composite(_colour_layer(size, colour, _scaled(m, opacity)))
    cv.img.paste(region, box[:2])


def stroke(cv, pts, width, colour, clip=None, opacity=1.0, taper=False, blur=0.0):
    """A line with round ends (brows, creases, hair strands); a tapered line thins at both ends."""
    box = cv.box([pts], width + blur * 3 + 4)
    size = (box[2] - box[0], box[3] - box[1])
    m = Image.new('L', size, 0)
    d = ImageDraw.Draw(m)
    sp = [((x * SS) - box[0], (y * SS) - box[1]) for x, y in pts]
    n = len(sp)
    for i in range(n - 1):
        if taper:
            t = i / max(1, n - 2)
            w = width * SS * (0.35 + 0.65 * math.sin(math.pi * t))
        else:
            w = width * SS
        d.line([sp[i], sp[i + 1]], fill=255, width=max(1, int(round(w))))
        r = w / 2
        x, y = sp[i + 1]
        d.ellipse((x - r, y - r, x + r, y + r), fill=255)
    if not taper:
        r = width * SS / 2
        x, y = sp[0]
        d.ellipse((x - r, y - r, x + r, y + r), fill=255)
    if blur:
        m = m.filter(ImageFilter.GaussianBlur(blur * SS))
    if clip is not None:
        m = ImageChops.multiply(m, clip.crop(box))
    region = cv.img.crop(box)
    region.alpha_composite(_colour_layer(size, colour, _scaled(m, opacity)))
    cv.img.paste(region, box[:2])


def cast_shadow(cv, caster, target, dx, dy, blur, colour, opacity):
    """The shadow a part throws on the parts under it (chin on neck, fringe on forehead):
    the caster shifted by (dx, dy), kept inside the target clip, outside the caster itself."""
    polys = _as_polys(caster)
    box = cv.box(polys, abs(dx) + abs(dy) + blur * 3 + 6)
    size = (box[2] - box[0], box[3] - box[1])
    m = mask_of(polys, box)
    sh = _shift_fill(m, dx * SS, dy * SS).filter(ImageFilter.GaussianBlur(blur * SS))
    sh = ImageChops.subtract(sh, m)
    sh = ImageChops.multiply(sh, target.crop(box))
    region = cv.img.crop(box)
    region.alpha_composite(_colour_layer(size, colour, _scaled(sh, opacity)))
    cv.img.paste(region, box[:2])


def glow(cv, cx, cy, r, colour, opacity):
    box = (max(0, int((cx - r) * SS)), max(0, int((cy - r) * SS)),
           min(cv.w * SS, int((cx + r) * SS)), min(cv.h * SS, int((cy + r) * SS)))
    size = (box[2] - box[0], box[3] - box[1])
    if size[0] <= 0 or size[1] <= 0:
        return
    m = Image.new('L', size, 0)
    d = ImageDraw.Draw(m)
    ox, oy = cx * SS - box[0], cy * SS - box[1]
    rr = r * SS * 0.5
    d.ellipse((ox - rr, oy - rr, ox + rr, oy + rr), fill=255)
    m = m.filter(ImageFilter.GaussianBlur(r * SS * 0.3))
    region = cv.img.crop(box)
    region.alpha_composite(_colour_layer(size, colour, _scaled(m, opacity)))
    cv.img.paste(region, box[:2])


def drop_shadow(img, dx, dy, blur, opacity, colour=(40, 22, 12)):
    """A soft shadow under a finished (final-size) picture, for props that float on the stage."""
    a = img.getchannel('A')
    sh = Image.new('L', img.size, 0)
    sh.paste(a, (dx, dy))
    sh = sh.filter(ImageFilter.GaussianBlur(blur)).point(lambda v: int(v * opacity))
    out = _colour_layer(img.size, colour, sh)
    out.alpha_composite(img)
    return out


def trim(img, pad=2):
    """The picture cropped to what it shows, and the crop's box in the original."""
    bbox = img.getchannel('A').point(lambda v: 255 if v > 2 else 0).getbbox()
    if bbox is None:
        return img, (0, 0, img.width, img.height)
    x0, y0, x1, y1 = bbox
    x0, y0 = max(0, x0 - pad), max(0, y0 - pad)
    x1, y1 = min(img.width, x1 + pad), min(img.height, y1 + pad)
    return img.crop((x0, y0, x1, y1)), (x0, y0, x1, y1)


def ribbon(pts, w0, w1):
    """A band along a line, w0 wide at its start and w1 at its end, with round ends: a brow or
    a brush stroke that thins out."""
    import math as _m
    n = len(pts)
    left, right = [], []
    for i, (x, y) in enumerate(pts):
        a = pts[max(0, i - 1)]
        b = pts[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        d = _m.hypot(dx, dy) or 1.0
        nx, ny = -dy / d, dx / d
        w = (w0 + (w1 - w0) * i / max(1, n - 1)) / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    end = ellipse(pts[-1][0], pts[-1][1], w1 / 2, w1 / 2, n=16)
    start = ellipse(pts[0][0], pts[0][1], w0 / 2, w0 / 2, n=16)
    return [left + right[::-1], end, start]
