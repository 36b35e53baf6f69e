#!/usr/bin/python3
"""Draws the story figures and writes them as the game loads them.

For every figure listed in docs/stories.md (between its "figures" markers) this writes
assets/Characters/<actor>/: the pictures (PNG with alpha) and Character.prefab, the object tree
the story player instantiates as "Characters/<actor>/Character" (README.md in this folder
describes the tree). It also writes tools/figures/contact-sheet.png, every figure in every
emotion over a dimmed level picture as the stage shows them, for a person to judge, and the
figures' part of assets/CREDITS.md.

    sudo apt-get install -y python3-pil        # once
    /usr/bin/python3 tools/figures/make_figures.py

Use Debian's /usr/bin/python3 (it has PIL). The output is committed; change the drawing code
and run the tool again, never edit the output. It exits with 1 and names the problem when the
figure list asks for a figure or an emotion it cannot draw.
"""

import os
import re
import shutil
import sys
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from PIL import Image, ImageDraw, ImageEnhance, ImageFilter, ImageFont  # noqa: E402

import faces  # noqa: E402
import paint  # noqa: E402
import people  # noqa: E402
import props  # noqa: E402

OUT = os.path.join(REPO, 'assets', 'Characters')
DOCS = os.path.join(REPO, 'docs', 'stories.md')
CREDITS = os.path.join(REPO, 'assets', 'CREDITS.md')
SHEET = os.path.join(HERE, 'contact-sheet.png')
FONT = os.path.join(REPO, 'assets', 'Fonts', 'DejaVuSans.ttf')
FONT_BOLD = os.path.join(REPO, 'assets', 'Fonts', 'DejaVuSans-Bold.ttf')

PPU = 100.0  # pixels per world unit, as in the level pictures
SORTING = 'Front'
ORDER_BODY, ORDER_FACE, ORDER_FRONT, ORDER_TEXT = 10, 11, 12, 13

# Who is drawn how. People have a body and a face per emotion and stand on the bottom edge of
# the stage; things float in the middle; the chat figure is a phone with its own labels.
PEOPLE = {'Rosa': people.draw_rosa, 'Theo': people.draw_theo, 'Ilse': people.draw_ilse,
          'Ilse_Phone': people.draw_ilse_phone, 'Me': people.draw_me}
THINGS = {'Narator': props.draw_storybook, 'Narator_Calendar': props.draw_calendar,
          'Narator_Clock': props.draw_clock, 'Note': props.draw_letter}
CHATS = {'Rosa_SMS': 'Rosa'}


def fail(message):
    sys.stderr.write('figures: %s\n' % message)
    sys.exit(1)


def read_figure_list():
    """The docs table: actor -> emotions, in the order written."""
    try:
        text = open(DOCS, encoding='utf-8').read()
    except OSError as e:
        fail('cannot read %s: %s' % (DOCS, e))
    m = re.search(r'<!-- figures: begin -->(.*?)<!-- figures: end -->', text, re.S)
    if not m:
        fail('no figure table between the markers in %s' % DOCS)
    figures = {}
    for row in m.group(1).splitlines():
        if not row.startswith('| `'):
            continue
        cells = row.split('|')
        actor = re.findall(r'`([^`]*)`', cells[1])[0]
        figures[actor] = re.findall(r'`([^`]*)`', cells[3])
    return figures


# ------------------------------------------------------------------------------ writing

def fmt(v):
    s = '%.3f' % v
    s = s.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def place(box, origin):
    """The local position of a trimmed picture's centre, origin being the figure's own point
    (in picture pixels, y down)."""
    x0, y0, x1, y1 = box
    return ((x0 + x1) / 2 - origin[0]) / PPU, (origin[1] - (y0 + y1) / 2) / PPU


class Node:
    def __init__(self, name, active=True, position=None, rect=False):
        self.name, self.active, self.position, self.rect = name, active, position, rect
        self.components = []
        self.children = []

    def add(self, child):
        self.children.append(child)
        return child

    def component(self, type_, **fields):
        self.components.append((type_, fields))
        return self

    def xml(self, depth):
        pad = '  ' * depth
        attrs = ' name=%s' % quoteattr(self.name)
        if self.rect:
            attrs += ' rect="true"'
        if not self.active:
            attrs += ' active="false"'
        if self.position and (abs(self.position[0]) > 1e-6 or abs(self.position[1]) > 1e-6):
            attrs += ' position="%s %s"' % (fmt(self.position[0]), fmt(self.position[1]))
        lines = [pad + '<object%s>' % attrs]
        for type_, fields in self.components:
            f = ''.join(' %s=%s' % (k, quoteattr(str(v))) for k, v in fields.items())
            lines.append(pad + '  <component type="%s"%s/>' % (type_, f))
        for c in self.children:
            lines.extend(c.xml(depth + 1))
        lines.append(pad + '</object>')
        return lines


def sprite_node(name, file, box, origin, order, active=True):
    n = Node(name, active=active, position=place(box, origin))
    n.component('SpriteRenderer', sprite=file, sortingLayer=SORTING, order=order)
    return n


def save(img, folder, file):
    img.save(os.path.join(folder, file), optimize=True)


def write_prefab(folder, root):
    text = '<?xml version="1.0" encoding="utf-8"?>\n'
    text += '<!-- Made by tools/figures/make_figures.py; run it again instead of editing. -->\n'
    text += '<prefab>\n' + '\n'.join(root.xml(1)) + '\n</prefab>\n'
    with open(os.path.join(folder, 'Character.prefab'), 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def figure_root(actor):
    root = Node('Character', rect=True)
    root.component('StoryCharacter', name=actor, scaleOnScene='1 1 1')
    emotions = root.add(Node('Emotions'))
    emotions.component('Animator', controller='StoryCharacter', keepStateOnDisable='true')
    return root, emotions


def emotion_names(listed):
    """The emotion children of a figure: Default first (shown until an emotion plays), then
    the listed ones."""
    return ['Default'] + [e for e in listed if e != 'Default']


# ------------------------------------------------------------------------------ the figures

def make_person(actor, listed, folder):
    drawn = PEOPLE[actor]()
    body, face = drawn[0], drawn[1]
    front = drawn[2] if len(drawn) > 2 else None
    origin = (people.W / 2, people.H)  # bottom centre: people stand on the stage's lower edge
    root, emotions = figure_root(actor)
    full = body.final()
    img, box = paint.trim(full)
    save(img, folder, 'Body.png')
    emotions.add(sprite_node('Body', 'Body.png', box, origin, ORDER_BODY))
    shown = {}
    for emotion in emotion_names(listed):
        cv = paint.Canvas(people.W, people.H)
        faces.draw_face(cv, face, emotion)
        layer = cv.final()
        img, box = paint.trim(layer)
        save(img, folder, emotion + '.png')
        emotions.add(sprite_node(emotion, emotion + '.png', box, origin, ORDER_FACE, active=emotion == 'Default'))
        composed = full.copy()
        composed.alpha_composite(layer)
        shown[emotion] = composed
    if front is not None:
        layer = front.final()
        img, box = paint.trim(layer)
        save(img, folder, 'Front.png')
        emotions.add(sprite_node('Front', 'Front.png', box, origin, ORDER_FRONT))
        for k in shown:
            shown[k].alpha_composite(layer)
    write_prefab(folder, root)
    return shown


def make_thing(actor, listed, folder):
    cv = THINGS[actor]()
    img = paint.drop_shadow(cv.final(), 6, 12, 10, 0.35)
    origin = (cv.w / 2, cv.h / 2)  # things float in the middle of the stage
    root, emotions = figure_root(actor)
    trimmed, box = paint.trim(img)
    save(trimmed, folder, 'Default.png')
    emotions.add(sprite_node('Default', 'Default.png', box, origin, ORDER_BODY))
    write_prefab(folder, root)
    return {'Default': img}


def text_node(box, origin, size, bold, colour, alignment):
    """A label the story player types into; its rectangle is the box."""
    n = Node('Text', position=place(box, origin), rect=True)
    n.component('Text', font='DejaVuSans', fontStyle='Bold' if bold else 'Normal', fontSize=size,
                color=' '.join(fmt(c / 255.0) for c in colour) + ' 1', alignment=alignment, richText='true',
                size='%s %s' % (fmt((box[2] - box[0]) / PPU), fmt((box[3] - box[1]) / PPU)))
    return n


def make_chat(actor, listed, folder, portraits):
    owner = CHATS[actor]

    def avatar(cv, x, y, r):
        # the owner's happy face in the name bar's circle
        portrait = portraits[owner]
        head = portrait.crop((220, 80, 580, 440)) if owner != 'Theo' else portrait.crop((220, 200, 580, 560))
        ss = paint.SS
        size = int(2 * r * ss)
        head = head.resize((size, size), Image.LANCZOS)
        disc = Image.new('RGBA', (size, size), (255, 242, 222, 255))
        disc.alpha_composite(head)
        mask = Image.new('L', (size * 2, size * 2), 0)
        ImageDraw.Draw(mask).ellipse((0, 0, size * 2 - 1, size * 2 - 1), fill=255)
        mask = mask.resize((size, size), Image.LANCZOS)
        cv.img.paste(disc, (int((x - r) * ss), int((y - r) * ss)), mask)
        ring = paint.ellipse(x, y, r, r)
        paint.stroke(cv, ring + ring[:2], 3, (255, 255, 255))

    phone, bar, closed, bubble, layout = props.draw_phone(avatar)
    origin = (phone.w / 2, phone.h / 2)
    root, emotions = figure_root(actor)
    shown = {}
    base = paint.drop_shadow(phone.final(), 6, 12, 10, 0.35)
    img, box = paint.trim(base)
    save(img, folder, 'Default.png')
    emotions.add(sprite_node('Default', 'Default.png', box, origin, ORDER_BODY))
    holder = root.add(Node('TextHolder', rect=True))
    holder.component('Animator', controller='SmsPhone', keepStateOnDisable='true')
    tag = holder.add(Node('NameTagHolder', rect=True))
    bar_img, bar_box = paint.trim(bar.final(), pad=0)
    save(bar_img, folder, 'NameBar.png')
    tag.component('SpriteRenderer', sprite='NameBar.png', sortingLayer=SORTING, order=ORDER_FACE)
    tag.position = place(bar_box, origin)
    name_holder = tag.add(Node('NameHolder', rect=True))
    name = text_node(layout['name'], origin, 30, True, (255, 255, 255), 'MiddleLeft')
    # children are placed relative to their parents
    nx, ny = name.position
    name.position = (nx - tag.position[0], ny - tag.position[1])
    name_holder.add(name)
    closed_img, closed_box = paint.trim(closed.final())
    save(closed_img, folder, 'NewMessage.png')
    holder.add(sprite_node('ClosedScreen', 'NewMessage.png', closed_box, origin, ORDER_FACE))
    bubble_img, bubble_box = paint.trim(bubble.final())
    save(bubble_img, folder, 'Bubble.png')
    chat = sprite_node('CharacterTextHolder', 'Bubble.png', bubble_box, origin, ORDER_FACE, active=False)
    chat.rect = True
    message = text_node(layout['message'], origin, 28, False, (62, 50, 46), 'UpperLeft')
    mx, my = message.position
    message.position = (mx - chat.position[0], my - chat.position[1])
    chat.add(message)
    holder.add(chat)
    write_prefab(folder, root)
    # for the contact sheet: the phone closed, then open with a message, labels filled in as the
    # story player fills them
    name_font, text_font = ImageFont.truetype(FONT_BOLD, 30), ImageFont.truetype(FONT, 28)
    pc, po = base.copy(), base.copy()
    for pic, screen in ((pc, closed), (po, bubble)):
        pic.alpha_composite(bar.final())
        pic.alpha_composite(screen.final())
        ImageDraw.Draw(pic).text((layout['name'][0], layout['name'][1] + 12), 'Grandma Rosa', font=name_font,
                                 fill=(255, 255, 255))
    for k, line in enumerate(('Theo, is Sam with you?', "Don't forget to have", 'lunch!')):
        ImageDraw.Draw(po).text((layout['message'][0], layout['message'][1] + k * 40), line, font=text_font,
                                fill=(62, 50, 46))
    shown['SMSDefault'] = pc
    shown['OpenSMS'] = po
    return shown


# ------------------------------------------------------------------------------ the sheet

def contact_sheet(rendered, order):
    """One row per person in every emotion, then a row of the things, each over the dimmed
    beach picture as the stage dims the level behind a story."""
    tile_w, tile_h, label_h, left = 300, 380, 34, 150
    rows = [(a, list(rendered[a].items())) for a in order if a in PEOPLE]
    things = [('%s' % a if len(rendered[a]) == 1 else '%s %s' % (a, k), k, img)
              for a in order if a not in PEOPLE for k, img in rendered[a].items()]
    cols = max(max(len(r[1]) for r in rows), len(things))
    sheet = Image.new('RGBA', (left + cols * tile_w + 10, (len(rows) + 1) * (tile_h + label_h) + 20), (58, 44, 38, 255))
    backdrop = None
    preview = os.path.join(REPO, 'tools', 'pictures', 'previews', '5.png')
    if os.path.exists(preview):
        backdrop = Image.open(preview).convert('RGBA').resize((tile_w * 4, tile_w * 3))
        backdrop = ImageEnhance.Brightness(backdrop.filter(ImageFilter.GaussianBlur(3))).enhance(0.55)
    font = ImageFont.truetype(FONT, 17)
    bold = ImageFont.truetype(FONT_BOLD, 20)
    d = ImageDraw.Draw(sheet)

    def tile(x, y, img, standing, caption, c):
        t = Image.new('RGBA', (tile_w, tile_h), (236, 226, 206, 255))
        if backdrop is not None:
            ox = (c * 137) % (backdrop.width - tile_w)
            t.alpha_composite(backdrop.crop((ox, 200, ox + tile_w, 200 + tile_h)))
        fit = img.copy()
        fit.thumbnail((tile_w - 16, tile_h - 16), Image.LANCZOS)
        at_y = tile_h - fit.height if standing else (tile_h - fit.height) // 2
        t.alpha_composite(fit, ((tile_w - fit.width) // 2, at_y))
        sheet.alpha_composite(t, (x, y))
        d.text((x + 8, y + tile_h + 6), caption, font=font, fill=(255, 236, 210))

    for r, (actor, states) in enumerate(rows):
        y = 10 + r * (tile_h + label_h)
        d.text((12, y + tile_h // 2 - 10), actor, font=bold, fill=(255, 236, 210))
        for c, (state, img) in enumerate(states):
            tile(left + c * tile_w, y, img, True, state, c)
    y = 10 + len(rows) * (tile_h + label_h)
    d.text((12, y + tile_h // 2 - 10), 'Things', font=bold, fill=(255, 236, 210))
    for c, (caption, _, img) in enumerate(things):
        tile(left + c * tile_w, y, img, False, caption, c)
    sheet.convert('RGB').save(SHEET, optimize=True)


# ------------------------------------------------------------------------------ credits

CREDITS_TEXT = """<!-- figures: begin -->
## Story figures

The story figures (assets/Characters: Grandma Rosa, Theo, Captain Ilse, the player, the
narrator's storybook, the calendar page, the clock, Grandpa's letter and Rosa's phone) are drawn
from code by tools/figures/make_figures.py for this game; no clip art, photograph or other
outside picture is used, so they carry no third-party licence and are the game's own, like its
code. The phone's labels use the game's DejaVu Sans (assets/Fonts/LICENSE.txt).
<!-- figures: end -->
"""


def write_credits():
    try:
        text = open(CREDITS, encoding='utf-8').read()
    except OSError:
        text = '# Credits\n\n'
    m = re.search(r'<!-- figures: begin -->.*?<!-- figures: end -->\n?', text, re.S)
    if m:
        text = text[:m.start()] + CREDITS_TEXT + text[m.end():]
    else:
        text = text.rstrip('\n') + '\n\n' + CREDITS_TEXT
    with open(CREDITS, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def main():
    figures = read_figure_list()
    known = set(PEOPLE) | set(THINGS) | set(CHATS)
    for actor, listed in figures.items():
        if actor not in known:
            fail('docs/stories.md lists %s, which this tool does not draw' % actor)
        for emotion in listed:
            if emotion not in faces.EMOTIONS:
                fail('docs/stories.md gives %s the emotion %s, which faces.py does not draw' % (actor, emotion))
            if actor not in PEOPLE and emotion != 'Default':
                fail('%s is a thing and has no emotion but Default, docs/stories.md gives it %s' % (actor, emotion))
    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    rendered = {}
    order = [a for a in figures if a in PEOPLE] + [a for a in figures if a not in PEOPLE]
    for actor in order:
        folder = os.path.join(OUT, actor)
        os.makedirs(folder)
        if actor in PEOPLE:
            rendered[actor] = make_person(actor, figures[actor], folder)
        elif actor in THINGS:
            rendered[actor] = make_thing(actor, figures[actor], folder)
        else:
            continue
        print('figures: %s' % actor)
    portraits = {a: rendered[a].get('Happy', rendered[a]['Default']) for a in PEOPLE if a in rendered}
    for actor in order:
        if actor in CHATS:
            folder = os.path.join(OUT, actor)
            rendered[actor] = make_chat(actor, figures[actor], folder, portraits)
            print('figures: %s' % actor)
    contact_sheet(rendered, order)
    write_credits()


if __name__ == '__main__':
    main()
