"""The white symbols of the round buttons, drawn on a 100 x 100 grid centred on (50, 50).

Each is a Shape; the button draws it in cream with the skin's brown outline. Symbols keep to
thick strokes (at least 8 units) so they stay readable on a 90-pixel button of a phone.
"""

import math

from paint import Arc, Circle, Ellipse, Line, Poly, RRect, Shape, Text


def pause():
    return Shape().add(RRect(30, 27, 44, 73, 4)).add(RRect(56, 27, 70, 73, 4))


def play():
    return Shape().add(Poly([(35, 24), (35, 76), (78, 50)], 5))


def magnifier(cx=45, cy=45, r=19, w=9):
    a = math.radians(45)
    x0, y0 = cx + (r + w * 0.3) * math.cos(a), cy + (r + w * 0.3) * math.sin(a)
    return (Shape().add(Circle(cx, cy, r + w / 2)).cut(Circle(cx, cy, r - w / 2))
            .add(Line([(x0, y0), (x0 + 17, y0 + 17)], 13)))


def hint():
    return magnifier()


def home():
    s = Shape()
    s.add(Poly([(50, 18), (17, 49), (83, 49)], 3.5))
    s.add(RRect(27, 42, 73, 79, 3.5))
    s.add(RRect(61, 22, 70, 40, 2))  # chimney
    s.cut(RRect(43, 58, 57, 82, 3))
    return s


def replay():
    a0, a1, r, cx, cy = -40, 236, 21, 50, 53
    s = Shape().add(Arc(cx, cy, r, a0, a1, 10, caps=False))
    s.add(Circle(cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)), 5))
    # the head sits on the end of the turn and points on along it, clockwise
    a = math.radians(a1)
    hx, hy = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)
    nx, ny = math.cos(a), math.sin(a)
    s.add(Poly([(hx + tx * 17, hy + ty * 17), (hx + nx * 13 - tx * 2, hy + ny * 13 - ty * 2),
                (hx - nx * 13 - tx * 2, hy - ny * 13 - ty * 2)], 2.5))
    return s


def arrow_right():
    return (Shape().add(RRect(20, 41, 58, 59, 4))
            .add(Poly([(48, 22), (48, 78), (81, 50)], 4.5)))


def arrow_left():
    return (Shape().add(RRect(42, 41, 80, 59, 4))
            .add(Poly([(52, 22), (52, 78), (19, 50)], 4.5)))


def chevron_right():
    return Shape().add(Line([(40, 24), (64, 50), (40, 76)], 15))


def chevron_left():
    return Shape().add(Line([(60, 24), (36, 50), (60, 76)], 15))


def next_():
    # two stacked chevrons read as "go on" at any size
    return (Shape().add(Line([(30, 27), (50, 50), (30, 73)], 13))
            .add(Line([(52, 27), (72, 50), (52, 73)], 13)))


def gear():
    s = Shape()
    for i in range(8):
        a = math.radians(i * 45)
        ca, sa = math.cos(a), math.sin(a)
        pts = []
        for (r, t) in ((22, -8.5), (33, -6), (33, 6), (22, 8.5)):
            pts.append((50 + r * ca - t * sa, 50 + r * sa + t * ca))
        s.add(Poly(pts, 2.0))
    s.add(Circle(50, 50, 25))
    s.cut(Circle(50, 50, 10))
    return s


def close():
    return Shape().add(Line([(31, 31), (69, 69)], 14)).add(Line([(69, 31), (31, 69)], 14))


def back():
    # a U-turn arrow: the way back, distinct from the carousel's left arrow
    s = Shape()
    s.add(Arc(52, 54, 18, -90, 90, 10, caps=False))
    s.add(Line([(52, 72), (40, 72)], 10))
    s.add(RRect(40, 31, 53, 41, 0))
    s.add(Poly([(18, 36), (42, 18), (42, 54)], 3))
    return s


def speaker():
    s = Shape()
    s.add(RRect(18, 38, 36, 62, 3))
    s.add(Poly([(30, 38), (52, 20), (52, 80), (30, 62)], 3))
    return s


def sound_on():
    s = speaker()
    s.add(Arc(50, 50, 14, -45, 45, 7.5))
    s.add(Arc(50, 50, 27, -48, 48, 7.5))
    return s


def sound_off():
    s = speaker()
    s.add(Line([(62, 39), (80, 61)], 8)).add(Line([(80, 39), (62, 61)], 8))
    return s


def note():
    s = Shape()
    s.add(Ellipse(33, 70, 11, 8.5, rot=-20)).add(Ellipse(67, 63, 11, 8.5, rot=-20))
    s.add(RRect(38, 26, 45, 70, 2)).add(RRect(72, 19, 79, 63, 2))
    s.add(Poly([(38, 24), (79, 16), (79, 30), (38, 38)], 2))
    return s


def bell():
    s = Shape()
    pts = []
    # the bell's side is a gentle curve from the crown down to the flared rim
    for i in range(13):
        t = i / 12
        y = 28 + t * 42
        x = 50 - (14 + 10 * t ** 2.2)
        pts.append((x, y))
    pts += [(50 - 27, 70), (50 - 27, 76)]
    right = [(100 - x, y) for (x, y) in reversed(pts)]
    s.add(Poly(pts + right, 0))
    s.add(Circle(50, 28, 14))
    s.add(Circle(50, 18, 6))
    s.add(Circle(50, 80, 7.5))
    return s


def globe():
    s = Shape()
    s.add(Circle(50, 50, 30)).cut(Circle(50, 50, 23))
    s.add(Ellipse(50, 50, 11, 27, width=6.5))
    s.add(RRect(21, 46.5, 79, 53.5, 3))
    s.add(RRect(27, 31, 73, 37, 3))
    s.add(RRect(27, 63, 73, 69, 3))
    return s


def info():
    return Shape().add(Circle(50, 27, 8.5)).add(RRect(42, 41, 58, 78, 5)).add(RRect(35, 41, 52, 49, 3)) \
        .add(RRect(36, 70, 64, 78, 3))


def video():
    s = Shape()
    s.add(RRect(16, 32, 64, 70, 8))
    s.add(Poly([(60, 47), (84, 34), (84, 68), (60, 55)], 3))
    return s


def plus():
    return Shape().add(RRect(42, 22, 58, 78, 5)).add(RRect(22, 42, 78, 58, 5))


def check():
    return Shape().add(Line([(25, 52), (43, 69), (76, 31)], 14))


def quit_():
    s = Shape()
    s.add(RRect(22, 20, 56, 80, 4)).cut(RRect(30, 28, 48, 72, 1))
    s.add(RRect(40, 44, 66, 56, 3))
    s.add(Poly([(62, 32), (84, 50), (62, 68)], 3))
    return s


def more_games():
    s = Shape()
    s.add(RRect(14, 34, 86, 70, 17))
    s.cut(RRect(25, 48, 41, 54, 1)).cut(RRect(30, 43, 36, 59, 1))
    s.cut(Circle(64, 47, 4.5)).cut(Circle(72, 56, 4.5))
    return s


def like():
    s = Shape()
    s.add(RRect(16, 44, 32, 80, 3))
    s.add(Poly([(36, 46), (50, 22), (58, 24), (56, 44), (80, 44), (84, 50), (78, 80), (36, 80)], 4))
    return s


def shield():
    s = Shape()
    s.add(Poly([(50, 16), (80, 26), (78, 54), (50, 84), (22, 54), (20, 26)], 5))
    s.cut(Poly([(50, 27), (70, 34), (69, 53), (50, 73)], 2))
    return s


def letter(ch, size=62):
    return Shape().add(Text(ch, 50, 52, size, "round"))


ALL = {
    "pause": pause, "play": play, "hint": hint, "home": home, "replay": replay,
    "next": next_, "settings": gear, "close": close, "back": back,
    "sound_on": sound_on, "sound_off": sound_off, "music_on": note, "music_off": note,
    "notifications_on": bell, "notifications_off": bell, "language": globe, "info": info,
    "video": video, "plus": plus, "arrow_left": chevron_left, "arrow_right": chevron_right,
    "check": check, "quit": quit_, "more_games": more_games, "like": like, "privacy": shield,
}
