"""The music: two menu tracks and three gameplay tracks, each a seamless loop.

A song is rendered on a circular timeline: whatever rings past the last bar (a piano note, the
reverb) lands on the first bars, so the end flows into the start exactly as bar 8 flows into
bar 9. The game starts a track at a random point and loops it, so no track has an intro or an
ending; each is a few sections over one chord cycle, thinning and thickening so that a minute
of searching never feels like the same four bars.

Gameplay tracks stay out of the way: soft mallets and plucks in the middle register, melodies
only in some sections, no drums louder than a shaker and a felt kick. All tracks are mastered
quietly (see MUSIC_RMS_DB) so that the effects sit clearly on top.
"""

import numpy as np

import dsp
import instruments as ins
from notes import note, chord, voicing, close_voicing, bass_note

SR = 44100
MUSIC_RMS_DB = -24.0
MUSIC_PEAK_DB = -7.0

SENDS = {'piano': 0.28, 'pad': 0.4, 'harp': 0.32, 'glock': 0.38, 'celesta': 0.38, 'flute': 0.3, 'marimba': 0.22,
         'kalimba': 0.26, 'bass': 0.05, 'chime': 0.4, 'drums': 0.12}


class Song:
    def __init__(self, bpm, beats_per_bar, bars, seed, reverb_seconds=2.2):
        self.spb = 60.0 / bpm
        self.beats_per_bar = beats_per_bar
        self.bars = bars
        self.rng = np.random.default_rng(seed)
        self.n = dsp.samples(bars * beats_per_bar * self.spb, SR)
        self.dry = np.zeros((2, self.n))
        self.send = np.zeros((2, self.n))
        self.reverb_seconds = reverb_seconds

    def at(self, bar, beat=0.0):
        return (bar * self.beats_per_bar + beat) * self.spb

    def put(self, seconds, signal, position=0.0, send=0.25, gain=1.0, humanise=True):
        """Place a mono or stereo signal at a time in seconds, wrapping round the loop."""
        if humanise:
            seconds += self.rng.uniform(-0.006, 0.006)
        start = dsp.samples(seconds, SR)
        stereo = signal if signal.ndim == 2 else dsp.pan(signal, position)
        for ch in range(2):
            dsp.mix_at(self.dry[ch], stereo[ch], start, gain, cyclic=True)
            if send:
                dsp.mix_at(self.send[ch], stereo[ch], start, gain * send, cyclic=True)

    def play(self, voice, bar, beat, beats, midi, vel, position=0.0, send=None):
        vel *= self.rng.uniform(0.92, 1.05)
        sig = ins.VOICES[voice](dsp.midi_hz(midi), beats * self.spb, SR, self.rng, vel)
        self.put(self.at(bar, beat), sig, position, SENDS.get(voice, 0.25) if send is None else send)

    def melody(self, voice, first_bar, text, vel=0.6, position=0.0, transpose=0, send=None):
        """Notes written as 'C5/1.5' (name/beats), rests as 'r/1'; '|' marks bars and is
        checked against the beat count, so a mistyped bar fails loudly."""
        beat = 0.0
        for bar_index, bar_text in enumerate(text.split('|')):
            used = 0.0
            for token in bar_text.split():
                name, length = token.split('/')
                length = float(length)
                if name != 'r':
                    self.play(voice, first_bar, beat, length, note(name) + transpose, vel, position, send)
                beat += length
                used += length
            if abs(used - self.beats_per_bar) > 1e-6:
                raise ValueError('bar %d of a melody holds %s beats' % (first_bar + bar_index, used))

    def pad(self, bar, beats, symbol, vel=0.35, around=57, size=4, brightness=1.0, beat=0.0):
        freqs = [dsp.midi_hz(m) for m in close_voicing(symbol, around, size)]
        sig = ins.pad(freqs, beats * self.spb, SR, self.rng, vel, attack=0.5, release=1.0, brightness=brightness)
        self.put(self.at(bar, beat), sig, 0.0, SENDS['pad'], humanise=False)

    def drum(self, kind, bar, beat, vel, position=0.0):
        sig = {'kick': ins.soft_kick, 'shaker': ins.shaker, 'brush': ins.brush}[kind](SR, self.rng, vel)
        self.put(self.at(bar, beat), sig, position, SENDS['drums'])

    def render(self):
        out = self.dry.copy()
        for ch in range(2):
            ir = dsp.reverb_ir(SR, self.reverb_seconds, np.random.default_rng(900 + ch), 0.8, 0.02)
            out[ch] += dsp.convolve(self.send[ch], ir, cyclic=True)
        out = dsp.remove_dc(out, SR, cyclic=True)
        # Master tone: less of the sub-bass that phone speakers cannot play anyway (it would
        # only eat headroom), a little more air on top.
        out = dsp.spectral(out, SR, lambda f: (1 - 0.45 / (1 + (f / 90.0) ** 2))
                           * (1 + 0.4 * (f / 3000.0) ** 2 / (1 + (f / 3000.0) ** 2)))
        out -= out.mean(axis=1, keepdims=True)
        rms = np.sqrt(np.mean(out ** 2))
        out *= dsp.db(MUSIC_RMS_DB) / rms
        # Rare peaks above the ceiling are rounded off rather than letting them set the level.
        out = dsp.soft_limit(out, dsp.db(MUSIC_PEAK_DB))
        return out


def progression(text):
    """'Fmaj7 | Am7 | Bb C' as a list of bars, each a list of chords sharing the bar."""
    return [bar.split() for bar in text.split('|')]


def each_chord(song, bars, first_bar=0):
    """(bar, start beat, beats, symbol) for every chord of the bars."""
    for i, chords in enumerate(bars):
        share = song.beats_per_bar / len(chords)
        for k, symbol in enumerate(chords):
            yield first_bar + i, k * share, share, symbol


# ================================================================ menu 1: Window Seat

def menu_window_seat():
    """F major, 80 bpm: a felt piano tune over broken chords, harp and glockenspiel joining
    the second time round."""
    song = Song(80, 4, 32, seed=11)
    a = progression('Fmaj7 | Am7 | Bbmaj7 | C | Fmaj7 | Am7 | Bbmaj7 C | F')
    b = progression('Dm7 | Am7 | Bbmaj7 | Fmaj7 | Gm7 | Am7 | Bbmaj7 | Csus4 C')
    form = a + b + a + b
    tune_a = ('C5/1.5 A4/0.5 C5/1 F5/1 | E5/1.5 D5/0.5 C5/2 | D5/1.5 C5/0.5 Bb4/1 A4/1 | G4/3 r/1 |'
              'C5/1.5 A4/0.5 C5/1 F5/1 | G5/1.5 F5/0.5 E5/1 C5/1 | D5/1 Bb4/1 E5/1 G5/1 | F5/3 r/1')
    tune_b = ('A5/1.5 G5/0.5 F5/1 D5/1 | E5/1.5 D5/0.5 C5/1 A4/1 | Bb4/1 D5/1 F5/1 A5/1 | A5/2 G5/1 F5/1 |'
              'F5/1.5 D5/0.5 Bb4/1 G4/1 | A4/1.5 C5/0.5 E5/1 G5/1 | F5/1.5 D5/0.5 C5/2 | G4/2 A4/1 Bb4/1')
    song.melody('piano', 0, tune_a, 0.55, 0.05)
    song.melody('piano', 8, tune_b, 0.55, 0.05)
    song.melody('piano', 16, tune_a, 0.5, 0.05)
    song.melody('piano', 24, tune_b, 0.55, 0.05)
    song.melody('glock', 24, tune_b, 0.13, 0.3, transpose=12)
    for bar, beat, beats, symbol in each_chord(song, form):
        tones = close_voicing(symbol, 55, 3)
        low = bass_note(symbol, 41)
        # Left hand: a low note, then the chord broken in gentle eighths.
        song.play('piano', bar, beat, beats, low, 0.38, -0.25)
        steps = [(0.5, 0), (1.0, 1), (1.5, 2), (2.5, 1), (3.0, 2), (3.5, 0)]
        for offset, idx in steps:
            if offset < beats:
                song.play('piano', bar, beat + offset, 1.0, tones[idx], 0.22, -0.2)
        song.pad(bar, beats, symbol, 0.3, 55)
        song.play('bass', bar, beat, min(beats, 2) - 0.1, bass_note(symbol, 36), 0.32)
        if bar >= 16:
            arp = voicing(symbol, 65, 86)
            for k in range(int(beats * 2)):
                if k % 2 == 1 or bar % 2 == 0:
                    song.play('harp', bar, beat + k * 0.5, 0.5, arp[(k * 2) % len(arp)], 0.16, 0.4)
    return song


# ================================================================ menu 2: Map Waltz

def menu_map_waltz():
    """G major waltz, 96 bpm: celesta tune the first time, a soft flute the second, harp
    'oom-pah-pah' under both."""
    song = Song(96, 3, 32, seed=12)
    a = progression('G | Em | C | D | G | Bm | C | D7')
    b = progression('Em | C | G | D | C | D | G | D7')
    form = a + b + a + b
    tune_a = 'B4/2 D5/1 | E5/2 D5/1 | C5/1 E5/1 G5/1 | F#5/3 | G5/2 F#5/1 | D5/2 B4/1 | E5/1 G5/1 E5/1 | D5/3'
    tune_b = 'E5/1 G5/1 B5/1 | A5/2 G5/1 | G5/1 D5/1 B4/1 | A4/3 | C5/1 E5/1 G5/1 | A5/2 F#5/1 | G5/2 B4/1 | C5/1 A4/1 F#4/1'
    song.melody('celesta', 0, tune_a, 0.5, 0.1)
    song.melody('celesta', 8, tune_b, 0.5, 0.1)
    song.melody('flute', 16, tune_a, 0.33, -0.1)
    song.melody('flute', 24, tune_b, 0.33, -0.1)
    for bar, beat, beats, symbol in each_chord(song, form):
        song.play('bass', bar, 0, 0.9, bass_note(symbol, 36), 0.34)
        tones = close_voicing(symbol, 62, 3)
        for pah in (1, 2):
            for k, m in enumerate(tones):
                song.play('harp', bar, pah + k * 0.03, 0.7, m, 0.13, -0.3 + 0.3 * k)
        song.pad(bar, 3, symbol, 0.22, 57, 3)
        if bar >= 16 and bar % 2 == 0:
            top = voicing(symbol, 84, 96)
            song.play('celesta', bar, 0, 1, top[0], 0.14, 0.45)
    return song


# ================================================================ gameplay 1: Afternoon Search

def gameplay_afternoon_search():
    """A minor, 88 bpm: a marimba ostinato with a shaker; a glockenspiel motif in the middle
    section, a kalimba line in the last."""
    song = Song(88, 4, 24, seed=21)
    cycle = progression('Am7 | Fmaj7 | C | G | Am7 | Fmaj7 | Dm7 | G')
    form = cycle * 3
    glock = ('r/2 E6/0.5 G6/0.5 A6/1 | r/2 E6/0.5 C6/0.5 A5/1 | r/2 G6/0.5 E6/0.5 C6/1 | r/2 D6/0.5 B5/0.5 G5/1 |'
             'r/2 E6/0.5 G6/0.5 A6/1 | r/2 A6/0.5 G6/0.5 E6/1 | r/2 F6/0.5 E6/0.5 D6/1 | r/2 D6/0.5 B5/0.5 D6/1')
    kalimba = ('A4/1.5 C5/0.5 E5/2 | F5/1.5 E5/0.5 C5/2 | G4/1.5 C5/0.5 E5/2 | D5/1.5 B4/0.5 G4/2 |'
               'A4/1.5 C5/0.5 E5/1 G5/1 | A5/1.5 G5/0.5 E5/1 C5/1 | D5/1.5 F5/0.5 A5/1 F5/1 | D5/2 B4/2')
    song.melody('glock', 8, glock, 0.24, 0.3)
    song.melody('kalimba', 16, kalimba, 0.42, -0.15)
    for bar, beat, beats, symbol in each_chord(song, form):
        tones = voicing(symbol, 57, 77)
        order = [0, 2, 1, 3, 2, 4, 3, 1]
        for k in range(8):
            vel = 0.34 if k % 2 == 0 else 0.24
            song.play('marimba', bar, k * 0.5, 0.5, tones[order[k] % len(tones)], vel, -0.3 + 0.08 * (k % 4))
        root = bass_note(symbol, 33)
        fifth = root + 7
        for offset, m, length in ((0, root, 1.4), (1.5, root, 0.4), (2, fifth, 1.4), (3.5, root, 0.4)):
            song.play('bass', bar, offset, length, m, 0.34)
        song.pad(bar, 4, symbol, 0.18, 60, 4, 0.8)
        for k in range(8):
            song.drum('shaker', bar, k * 0.5, 0.1 if k % 2 == 0 else 0.06, 0.35)
        if bar >= 8:
            song.drum('kick', bar, 0, 0.3)
            song.drum('kick', bar, 2, 0.22)
            song.drum('brush', bar, 1, 0.05, -0.2)
            song.drum('brush', bar, 3, 0.05, -0.2)
    return song


# ================================================================ gameplay 2: Garden Path

def gameplay_garden_path():
    """D major, 100 bpm: a syncopated kalimba figure and a walking bass; a flute tune in two
    of the four sections, a high glockenspiel answer in another."""
    song = Song(100, 4, 32, seed=22)
    cycle = progression('D | Bm7 | Gmaj7 | A | D | F#m7 | G | A7sus4 A')
    form = cycle * 4
    flute = ('F#5/1.5 E5/0.5 D5/1 A4/1 | B4/1.5 D5/0.5 F#5/2 | G5/1 F#5/1 D5/1 B4/1 | C#5/1.5 E5/0.5 A5/2 |'
             'A5/1.5 F#5/0.5 D5/1 F#5/1 | E5/1.5 C#5/0.5 A4/2 | B4/1 D5/1 G5/1 F#5/1 | E5/2 C#5/2')
    glock = ('r/1 A5/0.5 D6/0.5 F#6/2 | r/1 F#6/0.5 D6/0.5 B5/2 | r/1 B5/0.5 D6/0.5 F#6/2 | r/1 E6/0.5 C#6/0.5 A5/2 |'
             'r/1 A5/0.5 D6/0.5 F#6/2 | r/1 A6/0.5 F#6/0.5 C#6/2 | r/1 G6/0.5 D6/0.5 B5/2 | r/1 D6/1 C#6/2')
    song.melody('flute', 8, flute, 0.3, 0.1)
    song.melody('glock', 16, glock, 0.2, 0.35)
    song.melody('flute', 24, flute, 0.3, 0.1)
    for bar, beat, beats, symbol in each_chord(song, form):
        tones = voicing(symbol, 62, 81)
        for offset, idx in ((0, 0), (0.75, 2), (1.5, 1), (2, 3), (2.75, 2), (3.5, 1)):
            if beat <= offset < beat + beats:
                song.play('kalimba', bar, offset, 0.75, tones[idx % len(tones)], 0.3 if offset in (0, 2) else 0.22, -0.3)
        root = bass_note(symbol, 38)
        _, intervals, _ = chord(symbol)
        third = root + intervals[1]
        walk = [(0, root), (1, root), (2, root + 7), (3, third)] if beats == 4 else [(beat, root), (beat + 1, root + 7)]
        for offset, m in walk:
            song.play('bass', bar, offset, 0.85, m, 0.32)
        if bar >= 8:
            rolled = close_voicing(symbol, 67, 3)
            for k, m in enumerate(rolled):
                song.play('harp', bar, beat + k * 0.04, 1.5, m, 0.14, 0.3)
        song.pad(bar, beats, symbol, 0.16, 62, 3, 0.9, beat)
        for k in range(16):
            song.drum('shaker', bar, k * 0.25, 0.07 if k % 2 == 0 else 0.035, 0.3)
        if bar >= 8:
            song.drum('kick', bar, 0, 0.26)
            song.drum('kick', bar, 2.5, 0.18)
        song.drum('brush', bar, 1, 0.06, -0.25)
        song.drum('brush', bar, 3, 0.06, -0.25)
    return song


# ================================================================ gameplay 3: Quiet Corners

def gameplay_quiet_corners():
    """E minor, 72 bpm, no drums: felt piano arpeggios and a pad; a piano tune in the middle
    section, the same tune on celesta in the last."""
    song = Song(72, 4, 24, seed=23, reverb_seconds=2.6)
    cycle = progression('Em9 | Cmaj7 | G | D/F# | Em9 | Cmaj7 | Am7 | D')
    form = cycle * 3
    tune = ('B5/2 F#5/1 G5/1 | E5/2 G5/1 B5/1 | D6/2 B5/1 A5/1 | F#5/3 r/1 |'
            'G5/1.5 F#5/0.5 E5/1 B4/1 | C5/1.5 E5/0.5 G5/2 | A5/1.5 G5/0.5 E5/1 C5/1 | D5/2 F#5/1 A5/1')
    song.melody('piano', 8, tune, 0.42, 0.1)
    song.melody('celesta', 16, tune, 0.36, 0.25)
    for bar, beat, beats, symbol in each_chord(song, form):
        low = bass_note(symbol, 40)
        tones = voicing(symbol, 55, 76)
        song.play('piano', bar, 0, 3.5, low, 0.3, -0.2)
        for offset, idx in ((1, 1), (1.5, 2), (2.5, 3), (3, 4)):
            song.play('piano', bar, offset, 2.0, tones[idx % len(tones)], 0.2, -0.15 + 0.1 * idx)
        song.pad(bar, 4, symbol, 0.26, 55, 4, 0.7)
        song.play('bass', bar, 0, 3.6, bass_note(symbol, 33), 0.22)
        if bar >= 8 and bar % 2 == 1:
            high = voicing(symbol, 79, 91)
            song.play('harp', bar, 2, 1, high[bar % len(high)], 0.12, 0.45)
    return song


# (file stem under assets/Music, composer, title)
TRACKS = [
    ('Menu1', menu_window_seat, 'Window Seat'),
    ('Menu2', menu_map_waltz, 'Map Waltz'),
    ('Gameplay1', gameplay_afternoon_search, 'Afternoon Search'),
    ('Gameplay2', gameplay_garden_path, 'Garden Path'),
    ('Gameplay3', gameplay_quiet_corners, 'Quiet Corners'),
]
