"""Drawing kit of the skin generator.

Everything is drawn on a canvas several times larger than the file it becomes and scaled down
at the end, which is what gives the soft, even edges of hand-made interface art; PIL's own
shapes have hard pixel edges. Shapes are kept as descriptions (not pixels) so that the same
shape can be drawn grown or shrunk: a grown copy is the outline behind it, a shrunk one its
inner bevel. Only PIL is used, so Debian's python3-pil is all the tool needs.
"""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

# The one outline and shadow of the whole skin: a dark, warm brown, never black, so the
# interface sits in the painted scenes instead of floating over them like clip art.
OUTLINE = (72, 40, 22)
SHADOW = (52, 26, 10)

FONT_DIRS = {
    "bold": ["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"],
    "round": ["/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"],
    "title": ["/usr/share/fonts/opentype/lobster/lobster.otf",
              "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"],
}
_font_cache = {}


def font(kind, size):
    key = (kind, int(size))
    if key not in _font_cache:
        for path in FONT_DIRS[kind]:
            try:
                _font_cache[key] = ImageFont.truetype(path, int(size))
                break
            except OSError:
                continue
        else:
            raise SystemExit("skin: no font for %s (install fonts-dejavu-core)" % kind)
    return _font_cache[key]


def mix(a, b, t):
    """Blends two colours (3 or 4 channels)."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def shade(c, f):
    """Darkens (f < 1) or lightens toward white (f > 1) a colour."""
    if f <= 1:
        return tuple(int(round(x * f)) for x in c[:3])
    return mix(c[:3], (255, 255, 255), min(1.0, f - 1))


def _ramp(stops, t):
    t = max(0.0, min(1.0, t))
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            u = 0.0 if p1 == p0 else (t - p0) / (p1 - p0)
            return mix(c0, c1, u)
    return stops[-1][1]


def _stops(colours):
    """Accepts [c0, c1, ...] (evenly spaced) or [(pos, c), ...]."""
    if isinstance(colours[0][1], (tuple, list)):
        out = list(colours)
    else:
        n = len(colours) - 1
        out = [(i / n, c) for i, c in enumerate(colours)]
    return [(p, tuple(c) + (255,) * (4 - len(c))) for p, c in out]


class Xf:
    """Places unit-space drawings (a 100 x 100 design grid) on a canvas, in final pixels."""

    def __init__(self, scale=1.0, ox=0.0, oy=0.0, rot=0.0, cx=50.0, cy=50.0, flip=False):
        self.scale, self.ox, self.oy = scale, ox, oy
        self.rot, self.cx, self.cy, self.flip = rot, cx, cy, flip

    def pt(self, x, y):
        if self.flip:
            x = 2 * self.cx - x
        if self.rot:
            a = math.radians(self.rot)
            dx, dy = x - self.cx, y - self.cy
            x = self.cx + dx * math.cos(a) - dy * math.sin(a)
            y = self.cy + dx * math.sin(a) + dy * math.cos(a)
        return (self.ox + x * self.scale, self.oy + y * self.scale)

    def len(self, v):
        return v * self.scale

    def then(self, other):
        """This transform followed by other (other works on this one's output)."""
        return _Chain(self, other)


class _Chain(Xf):
    def __init__(self, a, b):
        super().__init__(a.scale * b.scale, rot=a.rot + b.rot, flip=a.flip != b.flip)
        self.a, self.b = a, b

    def pt(self, x, y):
        return self.b.pt(*self.a.pt(x, y))

    def len(self, v):
        return self.b.len(self.a.len(v))


ID = Xf()


class Canvas:
    def __init__(self, w, h, ss=4):
        self.w, self.h, self.ss = int(w), int(h), ss
        self.img = Image.new("RGBA", (self.w * ss, self.h * ss), (0, 0, 0, 0))

    @property
    def size(self):
        return self.img.size

    def blank(self, value=0):
        return Image.new("L", self.img.size, value)

    def p(self, v):
        return v * self.ss

    def box(self, b):
        return [v * self.ss for v in b]

    # -- painting ---------------------------------------------------------------------------
    def fill(self, mask, paint, opacity=1.0):
        """Puts paint (a colour or a gradient) through mask."""
        if mask is None:
            return
        layer = paint.render(self, mask) if hasattr(paint, "render") else solid(self, paint)
        alpha = ImageChops.multiply(layer.getchannel("A"), mask)
        if opacity < 1.0:
            alpha = alpha.point(lambda v: int(v * opacity))
        layer.putalpha(alpha)
        self.img.alpha_composite(layer)

    def shadow(self, mask, dx=0.0, dy=4.0, blur=6.0, opacity=0.4, colour=SHADOW):
        m = shift(mask, self.p(dx), self.p(dy))
        if blur > 0:
            m = m.filter(ImageFilter.GaussianBlur(self.p(blur)))
        self.fill(m, colour, opacity)

    def glow(self, mask, radius, colour, opacity=1.0):
        m = mask.filter(ImageFilter.GaussianBlur(self.p(radius)))
        self.fill(m, colour, opacity)

    def paste(self, other, x=0, y=0):
        """Draws another canvas (drawn at the same supersampling) at (x, y) final pixels."""
        self.img.alpha_composite(other.img, (int(self.p(x)), int(self.p(y))))

    def finish(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def solid(cv, colour):
    c = tuple(colour) + (255,) * (4 - len(colour))
    return Image.new("RGBA", cv.size, c)


class Linear:
    """A gradient along a line; by default top to bottom over the mask's bounds."""

    def __init__(self, colours, box=None, horizontal=False):
        self.stops = _stops(colours)
        self.fixed = box
        self.horizontal = horizontal

    def render(self, cv, mask):
        W, H = cv.size
        if self.fixed is not None:
            x0, y0, x1, y1 = cv.box(self.fixed)
        else:
            bb = mask.getbbox() or (0, 0, W, H)
            x0, y0, x1, y1 = bb
        n, a, b = (W, x0, x1) if self.horizontal else (H, y0, y1)
        line = Image.new("RGBA", (n, 1) if self.horizontal else (1, n))
        span = max(1.0, b - a)
        px = line.load()
        for i in range(n):
            c = _ramp(self.stops, (i - a) / span)
            if self.horizontal:
                px[i, 0] = c
            else:
                px[0, i] = c
        return line.resize((W, H), Image.NEAREST)


class Radial:
    """A round gradient from a centre out to a radius (final pixels)."""

    def __init__(self, colours, centre=None, radius=None, sy=1.0):
        self.stops = _stops(colours)
        self.centre, self.radius, self.sy = centre, radius, sy

    def render(self, cv, mask):
        W, H = cv.size
        if self.centre is None:
            bb = mask.getbbox() or (0, 0, W, H)
            cx, cy = (bb[0] + bb[2]) / 2, (bb[1] + bb[3]) / 2
            r = max(bb[2] - bb[0], bb[3] - bb[1]) / 2
        else:
            cx, cy = cv.p(self.centre[0]), cv.p(self.centre[1])
            r = cv.p(self.radius)
        # PIL's radial gradient reads 0 at the centre and about 180 at the inscribed circle.
        rw, rh = max(2, int(2 * r)), max(2, int(2 * r * self.sy))
        dist = Image.radial_gradient("L").resize((rw, rh), Image.BILINEAR)
        full = Image.new("L", (W, H), 255)
        full.paste(dist, (int(cx - rw / 2), int(cy - rh / 2)))
        lut = [_ramp(self.stops, v / 180.0) for v in range(256)]
        chans = [full.point([c[i] for c in lut]) for i in range(4)]
        return Image.merge("RGBA", chans)


def shift(mask, dx, dy):
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (int(round(dx)), int(round(dy))))
    return out


def inter(a, b):
    return ImageChops.multiply(a, b)


def union(*ms):
    out = ms[0]
    for m in ms[1:]:
        out = ImageChops.lighter(out, m)
    return out


def minus(a, b):
    return ImageChops.subtract(a, b)


def invert(m):
    return ImageChops.invert(m)


def scale_alpha(m, f):
    return m.point(lambda v: int(min(255, v * f)))


def inner_shadow(cv, mask, dx, dy, blur, colour, opacity):
    """Shade just inside an edge, as if the area were sunk into the surface."""
    outside = invert(mask)
    m = shift(outside, cv.p(dx), cv.p(dy)).filter(ImageFilter.GaussianBlur(cv.p(blur)))
    cv.fill(inter(m, mask), colour, opacity)


def bevel(cv, mask, width, light=(255, 255, 255), dark=(0, 0, 0), lo=0.45, do=0.3):
    """Light from above: a bright rim along the top edges and a dark one along the bottom."""
    m_up = shift(mask, 0, cv.p(width))
    m_down = shift(mask, 0, -cv.p(width))
    top = minus(mask, m_up).filter(ImageFilter.GaussianBlur(cv.p(width * 0.35)))
    bot = minus(mask, m_down).filter(ImageFilter.GaussianBlur(cv.p(width * 0.35)))
    cv.fill(inter(top, mask), light, lo)
    cv.fill(inter(bot, mask), dark, do)


# -- shapes ---------------------------------------------------------------------------------
class Shape:
    """A shape made of primitives added and cut in order, in a unit space placed by an Xf."""

    def __init__(self, xf=ID):
        self.ops = []
        self.xf = xf

    def add(self, prim):
        self.ops.append((True, prim))
        return self

    def cut(self, prim):
        self.ops.append((False, prim))
        return self

    def extend(self, other):
        for keep, prim in other.ops:
            self.ops.append((keep, _Placed(prim, other.xf)))
        return self

    def mask(self, cv, grow=0.0, xf=None):
        xf = xf or self.xf
        out = cv.blank()
        for keep, prim in self.ops:
            m = cv.blank()
            prim.draw(cv, m, grow if keep else -grow, xf)
            out = ImageChops.lighter(out, m) if keep else ImageChops.subtract(out, m)
        return out


class _Placed:
    def __init__(self, prim, inner):
        self.prim, self.inner = prim, inner

    def draw(self, cv, m, grow, xf):
        self.prim.draw(cv, m, grow, self.inner.then(xf))


def _poly_draw(cv, m, pts, grow):
    d = ImageDraw.Draw(m)
    P = [(cv.p(x), cv.p(y)) for x, y in pts]
    if grow >= 0:
        d.polygon(P, fill=255)
        if grow > 0:
            w = int(round(cv.p(grow) * 2))
            d.line(P + [P[0], P[1]], fill=255, width=w, joint="curve")
            r = cv.p(grow)
            for x, y in P:
                d.ellipse([x - r, y - r, x + r, y + r], fill=255)
    else:
        tmp = Image.new("L", m.size, 0)
        td = ImageDraw.Draw(tmp)
        td.polygon(P, fill=255)
        w = int(round(cv.p(-grow) * 2))
        td.line(P + [P[0], P[1]], fill=0, width=w, joint="curve")
        r = cv.p(-grow)
        for x, y in P:
            td.ellipse([x - r, y - r, x + r, y + r], fill=0)
        m.paste(ImageChops.lighter(m, tmp))


class Poly:
    """A polygon; round > 0 rounds its corners (the polygon is the shape's outer edge)."""

    def __init__(self, pts, round_=0.0):
        self.pts, self.round = pts, round_

    def draw(self, cv, m, grow, xf):
        pts = [xf.pt(x, y) for x, y in self.pts]
        r = xf.len(self.round)
        if r > 0:
            pts = _inset(pts, r)
        _poly_draw(cv, m, pts, grow + r)


def _inset(pts, d):
    """Moves each edge of a convex-ish polygon inward by d (for rounded corners)."""
    n = len(pts)
    area = sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1] for i in range(n))
    sgn = 1 if area > 0 else -1
    lines = []
    for i in range(n):
        (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
        ex, ey = x1 - x0, y1 - y0
        L = math.hypot(ex, ey) or 1
        nx, ny = -ey / L * sgn, ex / L * sgn
        lines.append(((x0 + nx * d, y0 + ny * d), (ex, ey)))
    out = []
    for i in range(n):
        (p, e), (q, f) = lines[i - 1], lines[i]
        den = e[0] * f[1] - e[1] * f[0]
        if abs(den) < 1e-9:
            out.append(q)
            continue
        t = ((q[0] - p[0]) * f[1] - (q[1] - p[1]) * f[0]) / den
        out.append((p[0] + e[0] * t, p[1] + e[1] * t))
    return out


class RRect:
    def __init__(self, x0, y0, x1, y1, r=0.0):
        self.b, self.r = (x0, y0, x1, y1), r

    def draw(self, cv, m, grow, xf):
        x0, y0, x1, y1 = self.b
        if xf.rot % 360 == 0:
            (a, b), (c, d) = xf.pt(x0, y0), xf.pt(x1, y1)
            a, c = min(a, c), max(a, c)
            b, d = min(b, d), max(b, d)
            r = max(0.0, xf.len(self.r) + grow)
            box = [cv.p(a - grow), cv.p(b - grow), cv.p(c + grow), cv.p(d + grow)]
            if box[2] <= box[0] or box[3] <= box[1]:
                return
            ImageDraw.Draw(m).rounded_rectangle(box, radius=cv.p(r), fill=255)
        else:
            r = min(self.r, (x1 - x0) / 2, (y1 - y0) / 2)
            pts = []
            for (cx, cy, a0) in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
                for k in range(9):
                    a = math.radians(a0 + k * 90 / 8)
                    pts.append(xf.pt(cx + r * math.cos(a), cy + r * math.sin(a)))
            _poly_draw(cv, m, pts, grow)


class Circle:
    def __init__(self, cx, cy, r):
        self.c, self.r = (cx, cy), r

    def draw(self, cv, m, grow, xf):
        x, y = xf.pt(*self.c)
        r = xf.len(self.r) + grow
        if r <= 0:
            return
        ImageDraw.Draw(m).ellipse([cv.p(x - r), cv.p(y - r), cv.p(x + r), cv.p(y + r)], fill=255)


class Ellipse:
    """An ellipse, filled or (width > 0) as a ring, turned by rot degrees."""

    def __init__(self, cx, cy, rx, ry, width=0.0, rot=0.0):
        self.c, self.rx, self.ry, self.width, self.rot = (cx, cy), rx, ry, width, rot

    def draw(self, cv, m, grow, xf):
        x, y = xf.pt(*self.c)
        rx, ry = xf.len(self.rx), xf.len(self.ry)
        tmp = Image.new("L", m.size, 0)
        d = ImageDraw.Draw(tmp)
        if self.width > 0:
            w = xf.len(self.width) + 2 * grow
            if w <= 0:
                return
            R = (rx + w / 2 - xf.len(self.width) / 2, ry + w / 2 - xf.len(self.width) / 2)
            d.ellipse([cv.p(x - R[0]), cv.p(y - R[1]), cv.p(x + R[0]), cv.p(y + R[1])],
                      outline=255, width=max(1, int(round(cv.p(w)))))
        else:
            rx, ry = rx + grow, ry + grow
            if rx <= 0 or ry <= 0:
                return
            d.ellipse([cv.p(x - rx), cv.p(y - ry), cv.p(x + rx), cv.p(y + ry)], fill=255)
        rot = self.rot + xf.rot
        if rot % 360:
            tmp = tmp.rotate(-rot, resample=Image.BICUBIC, center=(cv.p(x), cv.p(y)))
        m.paste(ImageChops.lighter(m, tmp))


class Line:
    """A thick polyline with round ends and joints."""

    def __init__(self, pts, width):
        self.pts, self.width = pts, width

    def draw(self, cv, m, grow, xf):
        P = [xf.pt(x, y) for x, y in self.pts]
        w = xf.len(self.width) + 2 * grow
        if w <= 0:
            return
        d = ImageDraw.Draw(m)
        S = [(cv.p(x), cv.p(y)) for x, y in P]
        d.line(S, fill=255, width=max(1, int(round(cv.p(w)))), joint="curve")
        r = cv.p(w / 2)
        for x, y in (S[0], S[-1]):
            d.ellipse([x - r, y - r, x + r, y + r], fill=255)


class Arc:
    """Part of a ring (angles in degrees, 0 at three o'clock, clockwise), round ends."""

    def __init__(self, cx, cy, r, a0, a1, width, caps=True):
        self.c, self.r, self.a0, self.a1, self.width, self.caps = (cx, cy), r, a0, a1, width, caps

    def draw(self, cv, m, grow, xf):
        x, y = xf.pt(*self.c)
        r = xf.len(self.r)
        w = xf.len(self.width) + 2 * grow
        if w <= 0:
            return
        a0, a1 = self.a0 + xf.rot, self.a1 + xf.rot
        if xf.flip:
            a0, a1 = 180 - a1, 180 - a0
        d = ImageDraw.Draw(m)
        R = r + w / 2
        d.arc([cv.p(x - R), cv.p(y - R), cv.p(x + R), cv.p(y + R)], a0, a1, fill=255,
              width=max(1, int(round(cv.p(w)))))
        if self.caps:
            for a in (a0, a1):
                px, py = x + r * math.cos(math.radians(a)), y + r * math.sin(math.radians(a))
                d.ellipse([cv.p(px - w / 2), cv.p(py - w / 2), cv.p(px + w / 2), cv.p(py + w / 2)], fill=255)


class Pie:
    def __init__(self, cx, cy, r, a0, a1):
        self.c, self.r, self.a0, self.a1 = (cx, cy), r, a0, a1

    def draw(self, cv, m, grow, xf):
        x, y = xf.pt(*self.c)
        r = xf.len(self.r) + grow
        if r <= 0:
            return
        ImageDraw.Draw(m).pieslice([cv.p(x - r), cv.p(y - r), cv.p(x + r), cv.p(y + r)],
                                   self.a0 + xf.rot, self.a1 + xf.rot, fill=255)


class Text:
    def __init__(self, s, cx, cy, size, kind="bold", rot=0.0):
        self.s, self.c, self.size, self.kind, self.rot = s, (cx, cy), size, kind, rot

    def draw(self, cv, m, grow, xf):
        x, y = xf.pt(*self.c)
        f = font(self.kind, cv.p(xf.len(self.size)))
        tmp = Image.new("L", m.size, 0)
        d = ImageDraw.Draw(tmp)
        if grow >= 0:
            d.text((cv.p(x), cv.p(y)), self.s, font=f, fill=255, anchor="mm",
                   stroke_width=int(round(cv.p(grow))), stroke_fill=255)
        else:
            d.text((cv.p(x), cv.p(y)), self.s, font=f, fill=255, anchor="mm")
            tmp = tmp.filter(ImageFilter.MinFilter(_odd(cv.p(-grow) * 2)))
        rot = self.rot + xf.rot
        if rot % 360:
            tmp = tmp.rotate(-rot, resample=Image.BICUBIC, center=(cv.p(x), cv.p(y)))
        m.paste(ImageChops.lighter(m, tmp))


def _odd(v):
    v = max(3, int(round(v)))
    return v if v % 2 else v + 1


class Star:
    def __init__(self, cx, cy, r, inner=0.5, points=5, round_=0.0, rot=-90.0):
        self.c, self.r, self.inner, self.n, self.round, self.rot = (cx, cy), r, inner, points, round_, rot

    def points(self):
        cx, cy = self.c
        pts = []
        for i in range(self.n * 2):
            rr = self.r if i % 2 == 0 else self.r * self.inner
            a = math.radians(self.rot + i * 180.0 / self.n)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        return pts

    def draw(self, cv, m, grow, xf):
        # A star is not convex, so its corners are rounded by shrinking the whole star and
        # growing it back rather than by moving its edges.
        k = self.round
        cx, cy = self.c
        s = Star(cx, cy, self.r - k * 1.6, self.inner * (self.r - k * 0.2) / max(1e-6, self.r - k * 1.6),
                 self.n, 0, self.rot) if k else self
        pts = [xf.pt(x, y) for x, y in s.points()]
        _poly_draw(cv, m, pts, grow + xf.len(k))


# -- the sticker look -------------------------------------------------------------------------
class Part:
    """One coloured piece of an icon."""

    def __init__(self, shape, paint, gloss=0.0, bevel_=0.0, inner_line=True, shade_=0.0):
        self.shape, self.paint, self.gloss, self.bevel = shape, paint, gloss, bevel_
        self.inner_line, self.shade = inner_line, shade_


def sticker(cv, parts, outline=4.0, inner=2.0, shadow=(0, 3.5, 3.0, 0.38), outline_colour=OUTLINE,
            base=None):
    """Draws parts with one thick outline around them all and thin lines between them, the
    way every icon of the skin is drawn. base, when given, is the shape the outline follows
    (otherwise the union of the parts)."""
    outer = None
    if base is not None:
        outer = base.mask(cv, outline)
    else:
        for p in parts:
            m = p.shape.mask(cv, outline)
            outer = m if outer is None else union(outer, m)
    if shadow:
        dx, dy, blur, op = shadow
        cv.shadow(outer, dx, dy, blur, op)
    cv.fill(outer, outline_colour)
    for p in parts:
        m0 = p.shape.mask(cv, 0)
        if p.inner_line and inner > 0:
            cv.fill(p.shape.mask(cv, inner), outline_colour)
        cv.fill(m0, p.paint)
        if p.bevel:
            bevel(cv, m0, p.bevel)
        if p.shade:
            # a darker lower half gives round parts their volume
            bb = m0.getbbox()
            if bb:
                low = cv.blank()
                ImageDraw.Draw(low).ellipse([bb[0] - (bb[2] - bb[0]) * 0.3, bb[1] + (bb[3] - bb[1]) * 0.55,
                                             bb[2] + (bb[2] - bb[0]) * 0.3, bb[3] + (bb[3] - bb[1]) * 0.9], fill=255)
                low = low.filter(ImageFilter.GaussianBlur((bb[3] - bb[1]) * 0.08))
                cv.fill(inter(low, m0), (60, 20, 0), p.shade)
        if p.gloss:
            gloss(cv, m0, p.gloss)
    return outer


def gloss(cv, mask, opacity=0.35):
    """A soft sheen over the upper part of a shape."""
    bb = mask.getbbox()
    if not bb:
        return
    x0, y0, x1, y1 = bb
    w, h = x1 - x0, y1 - y0
    g = cv.blank()
    ImageDraw.Draw(g).ellipse([x0 - w * 0.1, y0 - h * 0.45, x1 + w * 0.1, y0 + h * 0.52], fill=255)
    g = g.filter(ImageFilter.GaussianBlur(max(1, min(w, h) * 0.04)))
    fade = Linear([(0.0, (255, 255, 255, 255)), (1.0, (255, 255, 255, 40))], box=None)
    m = inter(g, mask)
    layer = fade.render(cv, m)
    a = ImageChops.multiply(layer.getchannel("A"), m)
    layer.putalpha(a.point(lambda v: int(v * opacity)))
    cv.img.alpha_composite(layer)


def noise(cv, sigma=40, sx=1.0, sy=1.0, seed=0):
    """Grey noise around 128, stretched (sx, sy > 1) into streaks; deterministic per seed."""
    import random
    rnd = random.Random(seed)
    w, h = max(2, int(cv.size[0] / sx)), max(2, int(cv.size[1] / sy))
    img = Image.new("L", (w, h))
    img.putdata([max(0, min(255, int(rnd.gauss(128, sigma)))) for _ in range(w * h)])
    return img.resize(cv.size, Image.BICUBIC)


def texture(cv, mask, tex, dark, light, opacity):
    """Lays a noise texture over a masked area: low values darken, high values lighten."""
    lo = tex.point(lambda v: max(0, 128 - v) * 2)
    hi = tex.point(lambda v: max(0, v - 128) * 2)
    cv.fill(inter(lo, mask), dark, opacity)
    cv.fill(inter(hi, mask), light, opacity)
