#!/usr/bin/env python3
"""Writes the story scripts assets/Story/<code>/scene_NNNN.xml for every language.

The shape of each story (items, speakers, emotions, actions, conditions, choices) is written
once, here; the words come from tools/stories/texts/<code>.json. So every language plays the
same story and only the texts differ, which the story player relies on: it reads answers and
responses by position, and conditions and next scenes must not depend on the language.

Run from anywhere:  python3 tools/stories/make_stories.py
The XML files are committed; edit this file or the texts and run it again, never the XML.
docs/stories.md explains the format, the cast and the conditions.
"""

import json
import os
import sys
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(REPO, 'assets', 'Story')

# The order of the language pop-up.
LANGUAGES = ['en', 'fr', 'de', 'ru', 'it', 'es', 'pt', 'tr', 'nl', 'da', 'fi', 'sv', 'sr', 'in', 'uk']

# Character keys: the part of an actor before its first "_" (so "Rosa_SMS" shows Rosa's name).
CHARACTERS = ['Narator', 'Rosa', 'Theo', 'Ilse', 'Note', 'Me']


# A line: (actor, emotion, action, text key). An action adding "_SMS" or "_Phone" to the actor
# picks the chat or phone figure of that character.
def L(actor, emotion, key, action=''):
    return (actor, emotion, action, key)


def background():
    return {'type': 'Background'}


def lines(kind, items, condition=None):
    return {'type': kind, 'condition': condition, 'lines': items}


def choice(question, answers, responses, kind='Choices', condition=None):
    assert len(answers) == len(responses)
    return {'type': kind, 'condition': condition, 'question': question, 'answers': answers,
            'responses': responses}


SCRIPTS = {
    # Location 3, the attic (world 1). Rosa meets the player; the pie chosen here comes back at
    # the festival.
    'scene_0001': [
        background(),
        lines('Narator', [L('Narator', 'Default', 'n1'), L('Narator', 'Default', 'n2')]),
        lines('StoryLine', [
            L('Rosa', 'Happy', 'r1'),
            L('Rosa', 'Worried', 'r2'),
            L('Rosa', 'Worried', 'r3', 'Thinking'),
            L('Rosa', 'Surprised', 'r4', 'Cloud_SelfCloudStop'),
            L('Me', 'Happy', 'm1'),
        ]),
        choice(L('Rosa', 'Happy', 'q1'), ['a1', 'a2'], [
            [L('Rosa', 'Happy', 'p1', 'Condition_ApplePie')],
            [L('Rosa', 'Laughing', 'p2', 'Condition_CherryPie')],
        ]),
        lines('StoryLine', [
            L('Narator', 'Default', 'b1', 'SoundOn_Bell'),
            L('Theo', 'Happy', 't1'),
            L('Me', 'Happy', 'm2'),
        ]),
        lines('StoryLine', [L('Theo', 'Excited', 't2')], condition='ApplePie'),
        lines('StoryLine', [L('Theo', 'Laughing', 't3')], condition='CherryPie'),
        lines('StoryLine', [
            L('Theo', 'Sad', 't4'),
            L('Rosa', 'Laughing', 'r5'),
            L('Theo', 'Happy', 't5'),
            L('Me', 'Happy', 'm3'),
        ]),
    ],
    # Location 5, the beach (world 2). The storm's mess, a chat with Rosa, Grandpa's map and the
    # choice that decides where the next story takes place: the beach hut (scene 3, location 5)
    # or the library (scene 4, location 6).
    'scene_0002': [
        background(),
        lines('Narator', [L('Narator', 'Default', 'n1'), L('Narator', 'Default', 'n2')]),
        lines('StoryLine', [
            L('Theo', 'Worried', 't1'),
            L('Me', 'Laughing', 'm1'),
            L('Theo', 'Worried', 't2', 'Thinking#SetCondition_LostUmbrella'),
        ]),
        lines('StoryLine', [
            L('Rosa', 'Default', 's1', 'SmsMe'),
            L('Rosa', 'Default', 's2', 'SmsMe'),
        ]),
        lines('StoryLine', [
            L('Theo', 'Laughing', 't3'),
            L('Theo', 'Surprised', 't4'),
            L('Theo', 'Excited', 't5'),
            L('Theo', 'Sad', 't6'),
            L('Me', 'Surprised', 'm2', 'Think_SelfCloud'),
        ]),
        choice(L('Theo', 'Happy', 'q1'), ['a1', 'a2'], [
            [L('Theo', 'Excited', 'p1', 'NextScene_3'), L('Theo', 'Happy', 'p2')],
            [L('Theo', 'Excited', 'p3', 'NextScene_4'), L('Theo', 'Happy', 'p4')],
        ]),
        lines('StoryLine', [L('Theo', 'Happy', 't7')]),
    ],
    # Location 5 again, the beach hut behind the dunes: one branch (world 3). Grandpa's letter,
    # the lantern trunk, and the umbrella that Theo lost in scene 2.
    'scene_0003': [
        background(),
        lines('Narator', [L('Narator', 'Default', 'n1')]),
        lines('StoryLine', [
            L('Theo', 'Surprised', 't1'),
            L('Me', 'Surprised', 'm1'),
            L('Theo', 'Excited', 't2'),
        ]),
        lines('StoryLine', [L('Note', 'Default', 'l1'), L('Note', 'Default', 'l2')]),
        lines('StoryLine', [
            L('Theo', 'Surprised', 't3', 'Thinking'),
            L('Me', 'Laughing', 'm2'),
            L('Theo', 'Excited', 't4'),
        ]),
        choice(L('Theo', 'Happy', 'q1'), ['a1', 'a2'], [
            [L('Theo', 'Happy', 'p1', 'Condition_OldLanterns')],
            [L('Theo', 'Laughing', 'p2', 'Condition_PaintedLanterns')],
        ]),
        # Theo always lost it in scene 2; found here, Rosa never has to ask at the festival.
        lines('StoryLine', [
            L('Theo', 'Surprised', 'c1', 'ClearCondition_LostUmbrella'),
            L('Me', 'Laughing', 'm3'),
        ]),
        lines('StoryLine', [L('Theo', 'Happy', 't5')]),
    ],
    # Location 6, the library: the other branch (world 3). A phone call, Captain Ilse, who keeps
    # the town's books now, and her shelves.
    'scene_0004': [
        background(),
        lines('Narator', [L('Narator', 'Default', 'n1')]),
        lines('StoryLine', [
            L('Ilse', 'Default', 'i1', 'Phone_Bell'),
            L('Ilse', 'Default', 'i2', 'Phone'),
        ]),
        lines('Narator', [L('Narator', 'Default', 'n2')]),
        lines('StoryLine', [
            L('Ilse', 'Laughing', 'i3'),
            L('Ilse', 'Happy', 'i4'),
            L('Theo', 'Surprised', 't1'),
            L('Ilse', 'Happy', 'i5'),
            L('Ilse', 'Worried', 'i6', 'Thinking'),
        ]),
        choice(L('Ilse', 'Happy', 'q1'), ['a1', 'a2'], [
            [L('Me', 'Happy', 'p1'), L('Ilse', 'Laughing', 'p2')],
            [L('Me', 'Surprised', 'p3'), L('Ilse', 'Laughing', 'p4', 'Condition_CatFound')],
        ]),
        lines('StoryLine', [
            L('Ilse', 'Happy', 'i7', 'Condition_IlseComes'),
            L('Theo', 'Excited', 't2'),
        ]),
    ],
    # Location 7, the harbour at dusk (world 4): the festival. Everything chosen so far shows up
    # here.
    'scene_0005': [
        background(),
        lines('Narator', [L('Narator', 'Default', 'n1', 'Calendar'), L('Narator', 'Default', 'n2')]),
        lines('StoryLine', [L('Rosa', 'Happy', 'r1')]),
        lines('StoryLine', [L('Rosa', 'Laughing', 'r2')], condition='ApplePie'),
        lines('StoryLine', [L('Rosa', 'Laughing', 'r3')], condition='CherryPie'),
        lines('StoryLine', [L('Rosa', 'Worried', 'r4'), L('Theo', 'Worried', 't1')],
              condition='LostUmbrella'),
        lines('StoryLine', [L('Ilse', 'Happy', 'i1'), L('Rosa', 'Surprised', 'r5')], condition='IlseComes'),
        lines('StoryLine', [L('Ilse', 'Laughing', 'i2')], condition='CatFound'),
        lines('StoryLine', [L('Theo', 'Excited', 't2')], condition='PaintedLanterns'),
        lines('StoryLine', [L('Theo', 'Happy', 't3')], condition='OldLanterns'),
        lines('StoryLine', [L('Rosa', 'Sad', 'r6')]),
        # Asked by the narrator, so the player's own figure steps in to answer.
        choice(L('Narator', 'Default', 'q1', 'SoundOn'), ['a1', 'a2', 'a3'], [
            [L('Me', 'Happy', 'p1')],
            [L('Me', 'Laughing', 'p2')],
            [L('Me', 'Happy', 'p3', 'Condition_SailorCap')],
        ], kind='ChoicesHairClothes'),
        lines('StoryLine', [L('Theo', 'Laughing', 't5')], condition='SailorCap'),
        lines('StoryLine', [
            L('Narator', 'Default', 'n3', 'Clock'),
            L('Theo', 'Happy', 't4'),
            L('Rosa', 'Happy', 'r7'),
        ]),
    ],
}


class TextError(Exception):
    pass


def text_of(texts, script, key, used):
    table = texts.get(script, {})
    if key not in table:
        raise TextError('%s: no text "%s"' % (script, key))
    used.add((script, key))
    return escape(table[key])


def line_xml(element, line, texts, script, used, indent):
    actor, emotion, action, key = line
    attributes = 'actor=%s emotion=%s' % (quoteattr(actor), quoteattr(emotion))
    if action:
        attributes += ' action=%s' % quoteattr(action)
    return '%s<%s %s>%s</%s>' % (indent, element, attributes, text_of(texts, script, key, used), element)


def script_xml(code, script, items, texts, used):
    names = texts['names']
    missing = [c for c in CHARACTERS if c not in names]
    if missing:
        raise TextError('names: missing ' + ', '.join(missing))
    for c in CHARACTERS:
        if ',' in names[c]:
            raise TextError('names: "%s" holds a comma, which splits the list' % names[c])
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<!-- Made by tools/stories/make_stories.py from tools/stories/texts/%s.json; edit those. -->' % code,
           '<xml>',
           '  <characters_en>%s</characters_en>' % ','.join(CHARACTERS),
           '  <characters_Translation>%s</characters_Translation>' % escape(','.join(names[c] for c in CHARACTERS))]
    for item in items:
        attributes = 'type=%s' % quoteattr(item['type'])
        if item.get('condition'):
            attributes += ' condition=%s' % quoteattr(item['condition'])
        if item['type'] == 'Background':
            out.append('  <storyItem %s />' % attributes)
            continue
        out.append('  <storyItem %s>' % attributes)
        if 'lines' in item:
            for line in item['lines']:
                out.append(line_xml('line', line, texts, script, used, '    '))
        else:
            out.append(line_xml('question', item['question'], texts, script, used, '    '))
            for index, key in enumerate(item['answers']):
                out.append('    <answer idResponse="%d">%s</answer>' % (index, text_of(texts, script, key, used)))
            for response in item['responses']:
                out.append('    <storyItem>')
                out.append('      <lines>')
                for line in response:
                    out.append(line_xml('line', line, texts, script, used, '        '))
                out.append('      </lines>')
                out.append('    </storyItem>')
        out.append('  </storyItem>')
    out.append('</xml>')
    return '\n'.join(out) + '\n'


def main():
    failed = False
    for code in LANGUAGES:
        with open(os.path.join(HERE, 'texts', code + '.json'), encoding='utf-8') as f:
            texts = json.load(f)
        used = set()
        folder = os.path.join(OUT, code)
        os.makedirs(folder, exist_ok=True)
        # A story taken out of the game must not linger in the assets.
        for name in os.listdir(folder):
            if name.endswith('.xml') and name[:-4] not in SCRIPTS:
                os.remove(os.path.join(folder, name))
        try:
            for script, items in SCRIPTS.items():
                text = script_xml(code, script, items, texts, used)
                with open(os.path.join(folder, script + '.xml'), 'w', encoding='utf-8', newline='\n') as f:
                    f.write(text)
        except TextError as e:
            print('%s: %s' % (code, e), file=sys.stderr)
            failed = True
            continue
        unused = sorted('%s/%s' % (s, k) for s in SCRIPTS for k in texts.get(s, {}) if (s, k) not in used)
        if unused:
            print('%s: texts no story uses: %s' % (code, ', '.join(unused)), file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
