"""Lays out a dense search scene: the clutter heaped behind, the findable objects placed among it
and the clutter tucked in front of them.

A description's "fill" names the pieces and the places; this turns it into plain background
layers (props with ids) and hidden-object placements (with "at", "h", "rotate", "behind") that
compose.py then draws as if they had been written by hand. Everything is drawn from one seeded
random source, so a description always gives the same picture.

The places findable objects may take are the part of the picture every screen shows at the
start of a play, clear of the controls at the top and of the object bar at the bottom (see
OFFER_BOX); whatever lies outside it is clutter only.
"""
import math
import random

from PIL import Image, ImageChops

# The camera starts on a 10.8-unit-tall view of the picture's middle (1080 of its 1536 pixels)
# and the bar covers the bottom 230/1080 of the screen; a 4:3 screen shows 1440 of the 2048
# pixels across, a screen wider than 2:1 a view 996 pixels tall. The timer and the menu button
# reach 0.111 of the screen's height down from its top, and the hint button stands in the
# bottom right corner above the bar, which on a 4:3 screen lies inside the picture. Findable
# objects keep inside what all of these leave free, with a margin.
OFFER_BOX = (330, 385, 1718, 1040)
HINT_CORNER = (1520, 915, 1718, 1040)


def offered_place(box):
    """Whether a findable object's box lies where every screen shows it free at the start."""
    ox0, oy0, ox1, oy1 = OFFER_BOX
    if box[0] < ox0 or box[1] < oy0 or box[2] > ox1 or box[3] > oy1:
        return False
    hx0, hy0, hx1, hy1 = HINT_CORNER
    return box[2] <= hx0 or box[3] <= hy0


def count(mask):
    return mask.histogram()[255]


def binary(alpha, threshold=40):
    return alpha.point(lambda v: 255 if v > threshold else 0)


def mound_point(rnd, box, steep):
    """A point of a heap resting on the bottom of `box`: most of it low, narrowing upward."""
    x0, y0, x1, y1 = box
    up = rnd.random() ** steep  # 0 at the bottom edge
    half = (x1 - x0) / 2.0 * (1 - 0.45 * up)
    return rnd.uniform((x0 + x1) / 2.0 - half, (x0 + x1) / 2.0 + half), y1 - up * (y1 - y0)


class Deck:
    """Draws art from a list so that every piece comes round as often as the others, in an order
    that does not repeat: a heap of clutter shows all its kinds, never one kind twenty times."""

    def __init__(self, arts, rnd):
        self.arts, self.rnd, self.left = list(arts), rnd, []

    def draw(self):
        if not self.left:
            self.left = list(self.arts)
            self.rnd.shuffle(self.left)
        return self.left.pop()


class Layout:
    def __init__(self, fill, placed_art, size, seed):
        self.fill = fill
        self.placed_art = placed_art
        self.W, self.H = size
        self.rnd = random.Random(seed)
        self.found = Image.new('L', size, 0)      # the findable objects' pixels so far
        self.boxes = []                           # their boxes
        self.objects = []                         # placements, with masks
        self.layers = []                          # background layers the fill adds

    # ------------------------------------------------------------ helpers

    def _art_mask(self, placement):
        img = self.placed_art(dict(placement, ink=0))
        return img, binary(img.getchannel('A'))

    def _shared(self, canvas_mask, mask, x0, y0):
        """Pixels of `mask` placed at (x0, y0) that are already set in `canvas_mask`."""
        box = (x0, y0, x0 + mask.width, y0 + mask.height)
        under = canvas_mask.crop(box)
        return count(ImageChops.multiply(under, mask).point(lambda v: 255 if v > 128 else 0))

    @staticmethod
    def _gap(a, b):
        dx = max(a[0] - b[2], b[0] - a[2], 0)
        dy = max(a[1] - b[3], b[1] - a[3], 0)
        return math.hypot(dx, dy)

    # ------------------------------------------------------------ clutter behind

    def clutter(self, group, index):
        """A heap of props no one asks for, drawn into the background."""
        rnd = random.Random(self.rnd.random())
        x0, y0, x1, y1 = group['box']
        arts = group['art']
        hmin, hmax = group.get('h', [50, 140])
        rmin, rmax = group.get('rotate', [-30, 30])
        shelf = group.get('kind') == 'shelf'
        deck = Deck(arts, rnd)
        for k in range(group.get('n', 20)):
            h = rnd.uniform(hmin, hmax)
            layer = {'type': 'prop', 'art': deck.draw(), 'size': h, 'flip': rnd.random() < 0.5,
                     'rotate': rnd.uniform(rmin, rmax), 'mark': True,
                     'shadow': group.get('shadow', [4, 6, 5, 0.35])}
            if shelf:
                layer['at'] = [rnd.uniform(x0, x1), y1 + rnd.uniform(-3, 3)]
            else:
                layer['at'] = list(mound_point(rnd, group['box'], group.get('mound', 1.6)))
                layer['anchor'] = 'center'
            if 'tint' in group:
                layer['tint'] = group['tint']
            # repeated pieces differ a little in light, as things in one room do
            b = group.get('bright', [0.86, 1.06])
            layer['bright'] = rnd.uniform(*b) if isinstance(b, list) else b
            self.layers.append(layer)

    # ------------------------------------------------------------ findable objects

    def place_objects(self, zones, objects):
        quota = [z.get('n', 1) for z in zones]
        taken = [0] * len(zones)
        placed = []
        for obj in objects:
            if 'zone' in obj:
                prefer = [obj['zone']]
            else:
                # a zone marked "only" takes just the objects that name it (the sea, the sky)
                prefer = sorted((i for i in range(len(zones)) if not zones[i].get('only')),
                                key=lambda i: taken[i] / float(max(1, quota[i])))
            best = None
            for tries in (28, 90):  # a crowded scene gets a longer search before it gives up
                for zi in prefer:
                    best = self._try_zone(zones[zi], obj, tries)
                    if best is not None:
                        break
                if best is not None:
                    break
            if best is None:
                raise ValueError('%s: no room in any zone' % obj['word'])
            _, trial, mask, x0, y0, tb, size = best
            self.found.paste(255, (x0, y0), mask)
            self.boxes.append(tb)
            taken[zi] += 1
            p = {k: v for k, v in obj.items() if k not in ('h', 'size', 'zone', 'rotate', 'flip')}
            p.update(trial)
            p['at'] = [x0 + size[0] / 2.0, y0 + size[1] / 2.0]
            p['anchor'] = 'center'
            p['behind'] = list(obj.get('behind', []))
            p['_mask'] = (mask, x0, y0)
            p['_open'] = not zones[zi].get('only')  # nothing is heaped over what floats or flies
            placed.append(p)
        self.objects = placed
        return placed

    def _try_zone(self, zone, obj, tries):
        best = None
        for attempt in range(7):
            hr = obj.get('h', zone.get('h', [70, 150]))
            h = self.rnd.uniform(*hr) if isinstance(hr, list) else hr
            h *= 0.85 ** max(0, attempt - 2)  # a crowded zone still takes a smaller one
            rr = zone.get('rotate', [-25, 25])
            rot = obj.get('rotate', self.rnd.uniform(*rr))
            flip = obj.get('flip', self.rnd.random() < 0.4)
            trial = {'art': obj['art'], 'size': h, 'rotate': rot, 'flip': flip}
            for key in ('crop', 'tint', 'squash', 'bright'):
                if key in obj:
                    trial[key] = obj[key]
            img, mask = self._art_mask(trial)
            longest = max(img.size)
            if longest > 225:  # turned art grows; keep it inside the size rule
                trial['size'] = h * 220.0 / longest
                img, mask = self._art_mask(trial)
            if max(mask.getbbox()[2] - mask.getbbox()[0], mask.getbbox()[3] - mask.getbbox()[1]) < 60:
                continue
            area = max(1, count(mask))
            zx0, zy0, zx1, zy1 = zone['box']
            for _ in range(tries):
                if zone.get('kind') == 'shelf':
                    cx = self.rnd.uniform(zx0, zx1)
                    x0 = int(cx - img.width / 2)
                    y0 = int(zy1 + self.rnd.uniform(-2, 4) - img.height)
                else:
                    cx, cy = mound_point(self.rnd, zone['box'], zone.get('mound', 1.3))
                    x0, y0 = int(cx - img.width / 2), int(cy - img.height / 2)
                tight = mask.getbbox()
                tb = (x0 + tight[0], y0 + tight[1], x0 + tight[2], y0 + tight[3])
                if not offered_place(tb):
                    continue
                shared = self._shared(self.found, mask, x0, y0)
                if shared > 0.008 * area:
                    continue
                near = min([self._gap(tb, b) for b in self.boxes] or [0])
                score = shared / float(area) * 40 + max(0, near - 30) / 40.0 + self.rnd.random() * 0.3
                if best is None or score < best[0]:
                    best = (score, trial, mask, x0, y0, tb, img.size)
            if best is not None and best[0] < 0.6:
                break
        return best

    # ------------------------------------------------------------ clutter in front

    def cover(self, group):
        """Props that lie over part of some findable objects, so that these look tucked in."""
        arts = group['art']
        hmin, hmax = group.get('h', [50, 110])
        lo, hi = group.get('share', [0.12, 0.35])
        n = group.get('n', len(self.objects) // 2)
        covered = {id(p): Image.new('L', p['_mask'][0].size, 0) for p in self.objects}
        order = [i for i, p in enumerate(self.objects) if p['_open']]
        self.rnd.shuffle(order)
        made = 0
        deck = Deck(arts, self.rnd)
        for k in range(n * 3):
            if made >= n:
                break
            target = self.objects[order[k % len(order)]]
            if target['behind'] and self.rnd.random() < 0.7:
                continue
            h = self.rnd.uniform(hmin, hmax)
            layer = {'type': 'prop', 'art': deck.draw(), 'size': h,
                     'rotate': self.rnd.uniform(*group.get('rotate', [-35, 35])),
                     'flip': self.rnd.random() < 0.5, 'anchor': 'center', 'mark': True,
                     'shadow': group.get('shadow', [4, 6, 5, 0.35])}
            for key in ('tint', 'bright'):
                if key in group:
                    layer[key] = group[key]
            img, mask = self._art_mask(layer)
            tm, tx, ty = target['_mask']
            ok = None
            for _ in range(16):
                # a point on the target's outline, the prop centred just outside it
                ang = self.rnd.uniform(0, 2 * math.pi)
                rx, ry = tm.width / 2.0, tm.height / 2.0
                cx = tx + rx + math.cos(ang) * (rx + img.width * self.rnd.uniform(0.15, 0.45))
                cy = ty + ry + math.sin(ang) * (ry + img.height * self.rnd.uniform(0.15, 0.45))
                x0, y0 = int(cx - img.width / 2), int(cy - img.height / 2)
                if x0 < -img.width // 2 or y0 < -img.height // 2 or x0 > self.W or y0 > self.H:
                    continue
                shares = {}
                good = True
                for p in self.objects:
                    pm, px, py = p['_mask']
                    if x0 >= px + pm.width or px >= x0 + img.width or y0 >= py + pm.height or py >= y0 + img.height:
                        continue
                    part = Image.new('L', pm.size, 0)
                    part.paste(mask, (x0 - px, y0 - py))
                    union = ImageChops.lighter(covered[id(p)], part)
                    hidden = count(ImageChops.multiply(union, pm).point(lambda v: 255 if v > 128 else 0))
                    share = hidden / float(max(1, count(pm)))
                    if share > hi + 0.05:
                        good = False
                        break
                    shares[id(p)] = (p, union, share)
                if not good or id(target) not in shares or shares[id(target)][2] < lo:
                    continue
                ok = (x0, y0, shares)
                break
            if ok is None:
                continue
            x0, y0, shares = ok
            pid = 'cover%d' % made
            layer['at'] = [x0 + img.width / 2.0, y0 + img.height / 2.0]
            layer['id'] = pid
            self.layers.append(layer)
            for p, union, share in shares.values():
                if share > 0.002:
                    covered[id(p)] = union
                    p['behind'].append(pid)
            made += 1
        return made


def expand(desc, placed_art, size):
    """The description with its "fill" turned into background layers and hidden objects."""
    fill = desc.get('fill')
    if not fill:
        return desc
    out = dict(desc)
    lay = Layout(fill, placed_art, size, fill.get('seed', 1))
    for i, group in enumerate(fill.get('clutter', [])):
        lay.clutter(group, i)
    objects = lay.place_objects(fill['zones'], fill['objects'])
    if 'cover' in fill:
        lay.cover(fill['cover'])
    toned = fill.get('toned', 0.25)
    blend = fill.get('tonedBlend', 0.38)
    rnd = random.Random(fill.get('seed', 1) * 31 + 7)
    for p in objects:
        del p['_mask']
        del p['_open']
        if not p['behind']:
            del p['behind']
        if 'blend' not in p and rnd.random() < toned:
            p['blend'] = blend
    out['background'] = list(desc['background']) + lay.layers + list(fill.get('after', []))
    out['objects'] = list(desc.get('objects', [])) + objects
    return out
