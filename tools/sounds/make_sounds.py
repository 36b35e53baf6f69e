"""Writes every sound of the game: the effects, the music and the sounds the level pictures name.

    /usr/bin/python3 tools/sounds/make_sounds.py              # everything, then the checks
    /usr/bin/python3 tools/sounds/make_sounds.py effects      # only some groups:
    /usr/bin/python3 tools/sounds/make_sounds.py places music #   effects, music, places

Output is reproducible: every sound has its own random seed taken from its name, so running the
tool again rewrites the same bytes and adding a sound does not change the others.
"""

import glob
import os
import re
import shutil
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check  # noqa: E402
import dsp  # noqa: E402
import effects  # noqa: E402
import music  # noqa: E402
import places  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
SOUNDS = os.path.join(ROOT, 'assets', 'Sounds')
MUSIC = os.path.join(ROOT, 'assets', 'Music')
LOCATIONS = ['assets/Level*', 'content/bundles/Level*']
OGG_QUALITY = 2


def seed(name):
    return zlib.crc32(name.encode('utf-8'))


def make_effects():
    os.makedirs(SOUNDS, exist_ok=True)
    wanted = set()
    for field, _, function, peak in effects.EFFECTS:
        name = effects.file_name(field)
        wanted.add(name)
        dsp.write_wav(os.path.join(SOUNDS, name), effects.render(function, 44100, seed(name), peak), 44100)
    for path in glob.glob(os.path.join(SOUNDS, '*.wav')):
        if os.path.basename(path) not in wanted:
            os.remove(path)
    print('effects: %d files in %s' % (len(wanted), os.path.relpath(SOUNDS, ROOT)))


def make_music():
    if not shutil.which('oggenc'):
        sys.exit('oggenc is missing: apt-get install -y vorbis-tools')
    os.makedirs(MUSIC, exist_ok=True)
    for stem, compose, title in music.TRACKS:
        song = compose()
        dsp.write_ogg(os.path.join(MUSIC, stem + '.ogg'), song.render(), music.SR, OGG_QUALITY, seed(stem) & 0x7fffffff)
        print('music: %s.ogg (%s)' % (stem, title))


SOUND_NAME = re.compile(r'"(sounds/([a-z]+)_([a-z]+)\.wav)"')


def named_sounds(prefab):
    with open(prefab, encoding='utf-8') as f:
        return sorted({(m.group(1), m.group(2), m.group(3)) for m in SOUND_NAME.finditer(f.read())})


def make_places():
    generators = {'click': places.render_click, 'idle': places.render_idle, 'ambient': places.render_ambient}
    tables = {'click': places.CLICKS, 'idle': places.IDLES, 'ambient': places.AMBIENTS}
    cache = {}
    folders = sorted(p for pattern in LOCATIONS for p in glob.glob(os.path.join(ROOT, pattern)))
    for folder in folders:
        prefab = os.path.join(folder, 'SceneHolder.prefab')
        if not os.path.isfile(prefab):
            continue
        names = named_sounds(prefab)
        for rel, group, kind in names:
            if group not in tables or kind not in tables[group]:
                sys.exit('%s names %s, which this tool does not make' % (os.path.relpath(prefab, ROOT), rel))
            if rel not in cache:
                # One rendering per name: every location gets the same bytes, stored once by git.
                cache[rel] = generators[group](kind, seed(rel))
            x, sr = cache[rel]
            dsp.write_wav(os.path.join(folder, rel), x, sr)
        # Sounds the picture no longer names would only weigh down its bundle.
        keep = {os.path.basename(rel) for rel, _, _ in names}
        for path in glob.glob(os.path.join(folder, 'sounds', '*.wav')):
            if os.path.basename(path) not in keep:
                os.remove(path)
        print('places: %-26s %d sounds' % (os.path.relpath(folder, ROOT), len(names)))


def main(argv):
    groups = argv or ['effects', 'music', 'places']
    for group in groups:
        if group not in ('effects', 'music', 'places'):
            sys.exit('unknown group %r (effects, music, places)' % group)
    if 'effects' in groups:
        make_effects()
    if 'places' in groups:
        make_places()
    if 'music' in groups:
        make_music()
    failures = check.check_all(verbose=False)
    if failures:
        print('%d file(s) failed the checks' % failures)
        return 1
    print('all sounds pass the checks')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
