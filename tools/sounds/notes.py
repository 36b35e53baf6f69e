"""Note names and chord symbols to MIDI numbers."""

import re

_LETTERS = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def note(name):
    """'C4' is 60 (middle C); sharps with '#', flats with 'b': 'F#5', 'Bb3'."""
    m = re.fullmatch(r'([A-G])([#b]?)(-?\d)', name)
    if not m:
        raise ValueError('bad note name %r' % name)
    pc = _LETTERS[m.group(1)] + {'': 0, '#': 1, 'b': -1}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + pc


_QUALITIES = {
    '': (0, 4, 7),
    'm': (0, 3, 7),
    '7': (0, 4, 7, 10),
    'maj7': (0, 4, 7, 11),
    'm7': (0, 3, 7, 10),
    'm9': (0, 3, 7, 10, 14),
    'maj9': (0, 4, 7, 11, 14),
    'add9': (0, 4, 7, 14),
    '6': (0, 4, 7, 9),
    'm6': (0, 3, 7, 9),
    'sus2': (0, 2, 7),
    'sus4': (0, 5, 7),
    '7sus4': (0, 5, 7, 10),
}


def chord(symbol):
    """'Fmaj7', 'C/E', 'Am7', 'Gsus4' as (root pitch class, intervals, bass pitch class)."""
    m = re.fullmatch(r'([A-G][#b]?)([a-z0-9]*)(?:/([A-G][#b]?))?', symbol)
    if not m or m.group(2) not in _QUALITIES:
        raise ValueError('bad chord %r' % symbol)
    root = note(m.group(1) + '0') % 12
    bass = note(m.group(3) + '0') % 12 if m.group(3) else root
    return root, _QUALITIES[m.group(2)], bass


def voicing(symbol, low, high):
    """The chord's tones as MIDI notes between low and high (inclusive), lowest first."""
    root, intervals, _ = chord(symbol)
    pcs = {(root + i) % 12 for i in intervals}
    return [n for n in range(low, high + 1) if n % 12 in pcs]


def close_voicing(symbol, around, size=4):
    """A compact voicing of `size` notes centred near MIDI note `around`."""
    root, intervals, _ = chord(symbol)
    pcs = sorted({(root + i) % 12 for i in intervals})
    candidates = [n for n in range(around - 9, around + 13) if n % 12 in pcs]
    best = None
    for start in range(len(candidates) - size + 1):
        group = candidates[start:start + size]
        centre = sum(group) / size
        if len({n % 12 for n in group}) < min(size, len(pcs)):
            continue
        if best is None or abs(centre - around) < abs(sum(best) / size - around):
            best = group
    return best or candidates[:size]


def bass_note(symbol, low=36):
    """The chord's bass (the slash note when there is one) in the octave from `low`."""
    _, _, bass = chord(symbol)
    n = low + (bass - low) % 12
    return n
