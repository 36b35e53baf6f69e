"""The game's sound effects: one function per effect of the sound service.

Each function takes (sr, rng) and returns a mono array; `EFFECTS` pairs it with the sound
service's source field, its play operation, the file name and the peak level it is mastered to.
UI feedback sits lower (-9 to -7 dBFS) than rewards (-4 to -3 dBFS) so that frequent taps never
tire the ear, and every reward is built from the same bright mallet family so they belong
together.
"""

import numpy as np

import dsp
import instruments as ins
from dsp import TAU, timeline, samples, mix_at
from notes import note


def hz(name):
    return dsp.midi_hz(note(name))


def buffer(seconds, sr):
    """A growing mix; `seconds` only documents the intended length of the sound."""
    return dsp.Mix(sr, seconds)


def place(buf, sr, at_seconds, signal, gain=1.0):
    return buf.add(at_seconds, signal, gain)


# ---------------------------------------------------------------- small building blocks

def whoosh(seconds, f_from, f_to, sr, rng, q=1.3, peak_at=0.5, curve=1.0):
    """Air moving past: noise through a band-pass sweeping from f_from to f_to."""
    n = samples(seconds, sr)
    centres, rows = dsp.band_bank(n, sr, rng, 120, 14000, 30)
    fc = dsp.glide(f_from, f_to, seconds, sr, curve)
    x = np.linspace(0, 1, n)
    # A swell that peaks at peak_at, smooth at both ends.
    rise = np.clip(x / peak_at, 0, 1)
    fall = np.clip((1 - x) / (1 - peak_at), 0, 1)
    env = np.sin(np.pi / 2 * rise) ** 2 * np.sin(np.pi / 2 * fall) ** 1.5
    return dsp.moving_band(rows, centres, fc, q, env)


def pop(freq, sr, rng, seconds=0.09, rise=0.9):
    """A round bubble pop: a sine that jumps up in pitch as it dies."""
    t = timeline(seconds, sr)
    f = freq * (1 + rise * (1 - np.exp(-t / 0.012)))
    x = np.sin(TAU * np.cumsum(f) / sr) * dsp.decay_env(t, seconds / 4, 0.0015)
    return x


def thud(freq, sr, rng, seconds=0.3, drop=1.6, decay=0.09):
    t = timeline(seconds, sr)
    f = freq * (1 + (drop - 1) * np.exp(-t / 0.02))
    body = np.sin(TAU * np.cumsum(f) / sr) * dsp.decay_env(t, decay, 0.002)
    felt = dsp.padded(rng.standard_normal(len(t)) * dsp.decay_env(t, 0.012, 0.001), sr, dsp.g_lowpass(700, 2))
    return body + 0.35 * felt


def knock(freq, sr, rng, ring=0.035):
    x = dsp.partials(freq, 0.25, sr, [(1.0, 1.0, ring), (2.21, 0.45, ring * 0.5), (3.55, 0.18, ring * 0.3)],
                     attack=0.0005, rng=rng)
    t = timeline(0.25, sr)
    hit = dsp.padded(rng.standard_normal(len(t)) * np.exp(-t / 0.004), sr, dsp.g_band(200, 1800, 2))
    return x + 0.5 * hit


def tick(freq, sr, rng, ring=0.012):
    return ins.woodblock(freq, sr, rng, 1.0, ring)


def coin(freq, sr, rng, ring=0.32):
    """One coin touching another: a thin metal disc's bright inharmonic ring."""
    modes = [(1.0, 1.0, ring), (1.47, 0.55, ring * 0.7), (2.09, 0.35, ring * 0.5), (2.9, 0.18, ring * 0.3),
             (3.8, 0.08, ring * 0.2)]
    x = dsp.partials(freq, ring * 3.5, sr, modes, attack=0.0004, rng=rng, detune=6.0)
    t = np.arange(len(x)) / sr
    clack = dsp.padded(rng.standard_normal(len(x)) * np.exp(-t / 0.0015), sr, dsp.g_band(3000, 9000, 2))
    return x + 0.3 * clack


def sparkle(seconds, sr, rng, count, low='C6', high='C8', rising=False, vel=0.35, ring=0.5):
    """Fairy dust: tiny glockenspiel pings on a pentatonic scale, scattered in time."""
    scale = [n for n in range(note(low), note(high) + 1) if n % 12 in (0, 2, 4, 7, 9)]
    buf = buffer(seconds + ring * 3, sr)
    times = np.sort(rng.uniform(0, seconds, count))
    for i, at in enumerate(times):
        if rising:
            centre = int(len(scale) * (0.15 + 0.75 * i / max(count - 1, 1)))
            idx = int(np.clip(centre + rng.integers(-2, 3), 0, len(scale) - 1))
        else:
            idx = rng.integers(0, len(scale))
        v = vel * rng.uniform(0.5, 1.0)
        place(buf, sr, at, ins.glock(dsp.midi_hz(scale[idx]), 0.1, sr, rng, v, ring=ring * rng.uniform(0.6, 1.2)))
    return dsp.fit(buf.out(), sr, buf.seconds, 0.3)


def air(seconds, sr, rng, lo=4000, hi=12000, peak_at=0.4):
    """A soft high hiss that swells and fades: the shimmer under sparkles."""
    n = samples(seconds, sr)
    x = np.linspace(0, 1, n)
    env = np.sin(np.pi * np.clip(x / peak_at, 0, 1) / 2) ** 2 * (1 - x) ** 2
    return env * dsp.noise(n, sr, rng, dsp.g_band(lo, hi, 2))


def arpeggio(names, step, voice, sr, rng, vel=0.8, tail=1.5, gains=None):
    buf = buffer(step * len(names) + tail, sr)
    for i, name in enumerate(names):
        g = gains[i] if gains else 1.0
        place(buf, sr, i * step, voice(hz(name), 0.5, sr, rng, vel * g))
    return dsp.fit(buf.out(), sr, buf.seconds, 0.3)


def chord_hit(names, voice, sr, rng, vel=0.6, length=0.5):
    sig = [voice(hz(n), length, sr, rng, vel) for n in names]
    out = np.zeros(max(len(s) for s in sig))
    for s in sig:
        out[:len(s)] += s
    return out / np.sqrt(len(names))


def room(x, sr, rng, seconds=0.5, wet=0.18, brightness=1.0):
    """The effect in a small warm room, held to the length its mix was planned for."""
    limit = None
    if isinstance(x, dsp.Mix):
        x, limit = x.out(), x.seconds
    y = dsp.with_reverb(x, sr, rng, seconds, wet, brightness)
    return dsp.fit(y, sr, limit) if limit else y


# ---------------------------------------------------------------- the effects

def button_click(sr, rng):
    # A soft wooden tick with a little round body: felt on every press, never tiring.
    buf = buffer(0.2, sr)
    place(buf, sr, 0.0, tick(2100, sr, rng, 0.008), 0.6)
    place(buf, sr, 0.0, pop(620, sr, rng, 0.07, 0.5), 0.7)
    return room(buf, sr, rng, 0.25, 0.1)


def correct(sr, rng):
    # Two quick bright notes a fifth apart: the "yes, that's it!" of a find.
    buf = buffer(1.4, sr)
    place(buf, sr, 0.0, ins.chime(hz('E6'), 0.3, sr, rng, 0.7, ring=0.5))
    place(buf, sr, 0.075, ins.chime(hz('B6'), 0.5, sr, rng, 0.85, ring=0.7))
    place(buf, sr, 0.075, ins.glock(hz('E7'), 0.3, sr, rng, 0.2, ring=0.5))
    place(buf, sr, 0.12, sparkle(0.35, sr, rng, 5, 'E7', 'E8', vel=0.18, ring=0.3))
    return room(buf, sr, rng, 0.7, 0.2)


def eye_blink(sr, rng):
    # A wink: a tiny rising bloop with a glint on top.
    buf = buffer(0.35, sr)
    place(buf, sr, 0.0, pop(700, sr, rng, 0.12, 0.7))
    place(buf, sr, 0.03, ins.glock(hz('A7'), 0.1, sr, rng, 0.18, ring=0.18))
    return room(buf, sr, rng, 0.3, 0.12)


def finish_menu_coins_reward(sr, rng):
    # A little cascade of coins falling onto a pile, quickening.
    buf = buffer(1.6, sr)
    at = 0.0
    for i in range(9):
        f = rng.uniform(2700, 3900)
        place(buf, sr, at, coin(f, sr, rng, rng.uniform(0.2, 0.35)), rng.uniform(0.4, 0.8))
        at += 0.13 * 0.85 ** i + rng.uniform(0, 0.02)
    place(buf, sr, at + 0.02, ins.chime(hz('B6'), 0.4, sr, rng, 0.5, ring=0.6))
    place(buf, sr, at + 0.07, ins.chime(hz('E7'), 0.4, sr, rng, 0.45, ring=0.6))
    return room(buf, sr, rng, 0.5, 0.15)


def finish_menu_next_star(sr, rng):
    # A rising glint pointing at the next star.
    n = samples(0.35, sr)
    t = np.arange(n) / sr
    f = dsp.glide(900, 1800, 0.35, sr, 1.4)
    sweep = np.sin(TAU * np.cumsum(f) / sr) * np.sin(np.pi * np.clip(t / 0.35, 0, 1)) ** 2 * 0.25
    buf = buffer(1.3, sr)
    place(buf, sr, 0.0, sweep)
    place(buf, sr, 0.3, ins.chime(hz('A6'), 0.3, sr, rng, 0.7, ring=0.6))
    place(buf, sr, 0.3, sparkle(0.3, sr, rng, 4, 'A6', 'A7', vel=0.15, ring=0.3))
    return room(buf, sr, rng, 0.6, 0.18)


def finish_menu_points_won(sr, rng):
    # The points counter rolling up: quick ticks that climb, then a bright landing.
    buf = buffer(1.6, sr)
    count = 16
    for i in range(count):
        at = i * 0.055
        f = 1200 * 2 ** (i / count * 1.0)
        place(buf, sr, at, tick(f, sr, rng, 0.01), 0.5)
        place(buf, sr, at, ins.glock(f * 1.5, 0.05, sr, rng, 0.12, ring=0.08))
    place(buf, sr, count * 0.055, chord_hit(['G6', 'B6', 'D7'], ins.chime, sr, rng, 0.6))
    return room(buf, sr, rng, 0.6, 0.18)


def finish_menu_stars_won(sr, rng):
    buf = buffer(2.0, sr)
    place(buf, sr, 0.0, arpeggio(['C6', 'E6', 'G6', 'C7'], 0.09, ins.glock, sr, rng, 0.6))
    place(buf, sr, 0.36, chord_hit(['C6', 'E6', 'G6'], ins.chime, sr, rng, 0.45))
    place(buf, sr, 0.3, sparkle(0.8, sr, rng, 10, 'C7', 'C8', vel=0.14, ring=0.35))
    place(buf, sr, 0.3, air(1.0, sr, rng), 0.02)
    return room(buf, sr, rng, 0.9, 0.22)


def finish_screen(sr, rng):
    # The results board settling in: a short warm flourish ending on a held major chord.
    buf = buffer(2.6, sr)
    for i, name in enumerate(['G5', 'C6', 'E6', 'G6']):
        place(buf, sr, i * 0.1, ins.marimba(hz(name), 0.3, sr, rng, 0.65))
    chord_tones = [hz(n) for n in ('C4', 'G4', 'C5', 'E5', 'G5')]
    warm = ins.pad(chord_tones, 1.2, sr, rng, 0.9, attack=0.15, release=0.5, brightness=1.2)
    place(buf, sr, 0.35, warm[0] + warm[1])
    place(buf, sr, 0.4, chord_hit(['C6', 'E6', 'G6'], ins.celesta, sr, rng, 0.5))
    place(buf, sr, 0.4, sparkle(0.7, sr, rng, 7, 'C7', 'C8', vel=0.12))
    return room(buf, sr, rng, 1.0, 0.22)


def hint_clicked(sr, rng):
    # Magic dust swirling up towards the hinted object.
    buf = buffer(1.8, sr)
    place(buf, sr, 0.0, sparkle(0.7, sr, rng, 16, 'G5', 'E8', rising=True, vel=0.4, ring=0.4))
    place(buf, sr, 0.0, whoosh(0.9, 2500, 9000, sr, rng, 1.0, 0.6), 0.05)
    place(buf, sr, 0.55, ins.chime(hz('D7'), 0.4, sr, rng, 0.45, ring=0.7))
    return room(buf, sr, rng, 0.9, 0.25)


def hint_inactive(sr, rng):
    # A gentle nudge that a hint is ready: two soft celesta notes and a breath of shimmer.
    buf = buffer(1.4, sr)
    place(buf, sr, 0.0, ins.celesta(hz('A5'), 0.2, sr, rng, 0.55))
    place(buf, sr, 0.16, ins.celesta(hz('E6'), 0.3, sr, rng, 0.6))
    place(buf, sr, 0.2, sparkle(0.35, sr, rng, 4, 'E7', 'E8', vel=0.1, ring=0.3))
    return room(buf, sr, rng, 0.6, 0.2)


def level_finished(sr, rng):
    # The level is done: a rising mallet run into a bright, held major-add-nine chord.
    buf = buffer(3.2, sr)
    run = ['C5', 'E5', 'G5', 'C6', 'E6', 'G6']
    for i, name in enumerate(run):
        place(buf, sr, i * 0.075, ins.marimba(hz(name), 0.3, sr, rng, 0.55 + 0.05 * i))
    hit = 0.5
    tones = [hz(n) for n in ('C3', 'G3', 'C4', 'E4', 'G4', 'D5')]
    warm = ins.pad(tones, 1.6, sr, rng, 1.0, attack=0.05, release=0.6, brightness=1.4)
    place(buf, sr, hit, warm[0] + warm[1], 1.3)
    place(buf, sr, hit, chord_hit(['C6', 'E6', 'G6', 'D7'], ins.chime, sr, rng, 0.55, 0.8))
    place(buf, sr, hit, thud(70, sr, rng, 0.5, 1.8, 0.18), 0.45)
    place(buf, sr, hit + 0.05, sparkle(1.2, sr, rng, 14, 'C7', 'C8', vel=0.13, ring=0.4))
    place(buf, sr, hit, air(1.6, sr, rng, 5000, 12000, 0.2), 0.025)
    return room(buf, sr, rng, 1.2, 0.25)


def level_unlock(sr, rng):
    # A latch springs open, then a harp sweeps up into a chime: something new to play.
    buf = buffer(2.6, sr)
    place(buf, sr, 0.0, knock(900, sr, rng, 0.015), 0.5)
    place(buf, sr, 0.0, coin(2300, sr, rng, 0.08), 0.35)
    place(buf, sr, 0.09, knock(650, sr, rng, 0.025), 0.6)
    gliss = ['G4', 'A4', 'C5', 'D5', 'E5', 'G5', 'A5', 'C6', 'D6', 'E6', 'G6']
    for i, name in enumerate(gliss):
        place(buf, sr, 0.2 + i * 0.035, ins.harp(hz(name), 0.3, sr, rng, 0.35 + 0.03 * i))
    top = 0.2 + len(gliss) * 0.035
    place(buf, sr, top, chord_hit(['G6', 'C7', 'E7'], ins.chime, sr, rng, 0.5, 0.7))
    place(buf, sr, top, sparkle(0.8, sr, rng, 10, 'C7', 'C8', vel=0.12))
    return room(buf, sr, rng, 1.0, 0.22)


def locked_world_click(sr, rng):
    # Knocking on a locked door: two dull knocks and a small latch rattle. Not a buzzer.
    buf = buffer(0.6, sr)
    place(buf, sr, 0.0, knock(210, sr, rng, 0.05))
    place(buf, sr, 0.11, knock(190, sr, rng, 0.05), 0.85)
    for i in range(3):
        place(buf, sr, 0.02 + i * 0.028, coin(1800 + 200 * i, sr, rng, 0.03), 0.12)
    return room(buf, sr, rng, 0.3, 0.1, 0.6)


def logo(sr, rng):
    # The maker's little signature tune: four celesta notes over a soft chord, with a twinkle.
    buf = buffer(3.4, sr)
    for i, (name, at) in enumerate([('G5', 0.0), ('C6', 0.18), ('D6', 0.36), ('G6', 0.6)]):
        place(buf, sr, at, ins.celesta(hz(name), 0.4, sr, rng, 0.6 + 0.05 * i))
    tones = [hz(n) for n in ('C4', 'G4', 'D5', 'E5')]
    warm = ins.pad(tones, 1.6, sr, rng, 0.8, attack=0.4, release=0.7)
    place(buf, sr, 0.0, warm[0] + warm[1])
    place(buf, sr, 0.6, sparkle(0.8, sr, rng, 8, 'G6', 'G7', vel=0.12))
    return room(buf, sr, rng, 1.1, 0.25)


def menu_scroll(sr, rng):
    # Paper-light swish of the map sliding by.
    buf = buffer(0.45, sr)
    place(buf, sr, 0.0, whoosh(0.32, 900, 3200, sr, rng, 1.4, 0.45))
    place(buf, sr, 0.26, tick(1800, sr, rng, 0.006), 0.12)
    return room(buf, sr, rng, 0.3, 0.1)


def clap(sr, rng):
    t = timeline(0.06, sr)
    body = dsp.noise(len(t), sr, rng, dsp.g_peak(rng.uniform(900, 1800), 1.2))
    return body * dsp.decay_env(t, rng.uniform(0.008, 0.016), 0.0008)


def people_in_finish_menu(sr, rng):
    # A small crowd applauding warmly, swelling and thinning out.
    seconds = 2.8
    buf = buffer(seconds + 0.2, sr)
    for _ in range(22):
        rate = rng.uniform(4.0, 6.0)
        start = rng.uniform(0.0, 0.35)
        stop = rng.uniform(1.6, 2.7)
        at = start
        while at < stop:
            x = at / seconds
            level = np.sin(np.pi * min(x * 2.2, 1) / 2) * (1 - max(0, (at - 1.3) / 1.5)) ** 1.5
            place(buf, sr, at, clap(sr, rng), level * rng.uniform(0.5, 1.0) * rng.uniform(0.5, 1.0))
            at += 1 / rate * rng.uniform(0.85, 1.15)
    return room(buf, sr, rng, 0.9, 0.3, 0.8)


def ready_go_countdown(sr, rng):
    # "Ready..." two soft mallet notes, "Go!" a bright chord with a whoosh.
    buf = buffer(2.4, sr)
    place(buf, sr, 0.0, ins.marimba(hz('G5'), 0.3, sr, rng, 0.7))
    place(buf, sr, 0.5, ins.marimba(hz('G5'), 0.3, sr, rng, 0.7))
    place(buf, sr, 1.0, chord_hit(['C6', 'E6', 'G6', 'C7'], ins.chime, sr, rng, 0.6))
    place(buf, sr, 1.0, ins.marimba(hz('C5'), 0.3, sr, rng, 0.6))
    place(buf, sr, 0.75, whoosh(0.4, 800, 5000, sr, rng, 1.2, 0.7), 0.06)
    return room(buf, sr, rng, 0.7, 0.2)


def show_menu_animation(sr, rng):
    # A pop-up sliding in: upward whoosh ending in a soft pop.
    buf = buffer(0.6, sr)
    place(buf, sr, 0.0, whoosh(0.32, 500, 3500, sr, rng, 1.3, 0.7))
    place(buf, sr, 0.26, pop(520, sr, rng, 0.08, 0.6), 0.5)
    return room(buf, sr, rng, 0.35, 0.12)


def show_start_button(sr, rng):
    buf = buffer(0.8, sr)
    place(buf, sr, 0.0, pop(560, sr, rng, 0.09, 0.8), 0.8)
    place(buf, sr, 0.05, ins.glock(hz('E7'), 0.2, sr, rng, 0.35, ring=0.4))
    place(buf, sr, 0.08, sparkle(0.2, sr, rng, 3, 'G7', 'E8', vel=0.12, ring=0.25))
    return room(buf, sr, rng, 0.5, 0.15)


def win_star(sr, rng):
    # A star popping into place: bubble pop, bright bell and glitter.
    buf = buffer(1.4, sr)
    place(buf, sr, 0.0, pop(480, sr, rng, 0.1, 1.0), 0.9)
    place(buf, sr, 0.03, ins.chime(hz('G6'), 0.4, sr, rng, 0.6, ring=0.6))
    place(buf, sr, 0.03, ins.glock(hz('D7'), 0.3, sr, rng, 0.35, ring=0.5))
    place(buf, sr, 0.06, sparkle(0.45, sr, rng, 7, 'G7', 'G8', vel=0.14, ring=0.3))
    return room(buf, sr, rng, 0.7, 0.2)


def wrong(sr, rng):
    # A miss: a muffled low tap and a falling pair of dull mallet notes. Soft, never scolding.
    buf = buffer(0.7, sr)
    place(buf, sr, 0.0, thud(150, sr, rng, 0.3, 1.5, 0.07))
    soft = lambda f: dsp.padded(ins.marimba(f, 0.2, sr, rng, 0.5, ring=0.11), sr, dsp.g_lowpass(1400, 2))
    place(buf, sr, 0.02, soft(hz('E4')), 0.6)
    place(buf, sr, 0.12, soft(hz('C4')), 0.6)
    return room(buf, sr, rng, 0.3, 0.08, 0.6)


def level_selected(sr, rng):
    buf = buffer(1.2, sr)
    place(buf, sr, 0.0, ins.marimba(hz('C5'), 0.2, sr, rng, 0.7))
    place(buf, sr, 0.09, ins.marimba(hz('G5'), 0.3, sr, rng, 0.8))
    place(buf, sr, 0.09, ins.glock(hz('G6'), 0.3, sr, rng, 0.25, ring=0.6))
    place(buf, sr, 0.05, whoosh(0.35, 1200, 6000, sr, rng, 1.2, 0.6), 0.05)
    return room(buf, sr, rng, 0.6, 0.18)


def loading_screen_arrive(sr, rng):
    # The curtain sweeping in and landing softly.
    buf = buffer(1.1, sr)
    place(buf, sr, 0.0, whoosh(0.55, 3500, 400, sr, rng, 1.1, 0.75))
    place(buf, sr, 0.48, thud(90, sr, rng, 0.35, 1.4, 0.1), 0.5)
    return room(buf, sr, rng, 0.5, 0.15, 0.7)


def loading_screen_depart(sr, rng):
    buf = buffer(0.9, sr)
    place(buf, sr, 0.0, whoosh(0.6, 400, 4500, sr, rng, 1.1, 0.35, 0.8))
    return room(buf, sr, rng, 0.5, 0.15, 0.8)


def loading_screen_tips_arrive(sr, rng):
    buf = buffer(0.9, sr)
    place(buf, sr, 0.0, whoosh(0.3, 700, 3000, sr, rng, 1.4, 0.7), 0.8)
    place(buf, sr, 0.25, ins.celesta(hz('D6'), 0.2, sr, rng, 0.35))
    return room(buf, sr, rng, 0.5, 0.15)


def add_coins(sr, rng):
    # Coins into the purse: three clinks and a bright "ka-ching".
    buf = buffer(1.3, sr)
    for i, at in enumerate((0.0, 0.06, 0.1)):
        place(buf, sr, at, coin(rng.uniform(2900, 3600), sr, rng, 0.25), 0.6)
    place(buf, sr, 0.14, ins.chime(hz('B6'), 0.2, sr, rng, 0.55, ring=0.35))
    place(buf, sr, 0.21, ins.chime(hz('E7'), 0.4, sr, rng, 0.65, ring=0.6))
    return room(buf, sr, rng, 0.5, 0.15)


def last_five_seconds(sr, rng):
    # Five ticks, one a second, each a little brighter, then a soft two-bell "time's up".
    buf = buffer(6.6, sr)
    for i in range(5):
        f = 1300 if i % 2 == 0 else 1050
        place(buf, sr, i * 1.0, tick(f * (1 + 0.05 * i), sr, rng, 0.018), 0.5 + 0.1 * i)
        place(buf, sr, i * 1.0, ins.glock(hz('A6') * (1 + 0.06 * i), 0.1, sr, rng, 0.1 + 0.04 * i, ring=0.2))
    for k in range(2):
        at = 4.9 + k * 0.22
        place(buf, sr, at, chord_hit(['E5', 'A5', 'E6'], ins.chime, sr, rng, 0.55, 0.5))
        place(buf, sr, at, ins.marimba(hz('A4'), 0.3, sr, rng, 0.5))
    return room(buf, sr, rng, 0.6, 0.18)


def mosaic_parts_swap(sr, rng):
    buf = buffer(0.5, sr)
    place(buf, sr, 0.0, whoosh(0.22, 1500, 4000, sr, rng, 1.6, 0.5), 0.7)
    place(buf, sr, 0.2, knock(700, sr, rng, 0.012), 0.35)
    return room(buf, sr, rng, 0.3, 0.1)


def mosaic_part_correct(sr, rng):
    buf = buffer(1.0, sr)
    place(buf, sr, 0.0, knock(900, sr, rng, 0.01), 0.3)
    place(buf, sr, 0.01, ins.chime(hz('G6'), 0.3, sr, rng, 0.6, ring=0.5))
    place(buf, sr, 0.06, ins.glock(hz('D7'), 0.2, sr, rng, 0.2, ring=0.4))
    return room(buf, sr, rng, 0.5, 0.18)


def mosaic_part_selected(sr, rng):
    buf = buffer(0.25, sr)
    place(buf, sr, 0.0, tick(2400, sr, rng, 0.007), 0.5)
    place(buf, sr, 0.0, pop(880, sr, rng, 0.06, 0.4), 0.5)
    return room(buf, sr, rng, 0.25, 0.1)


def mosaic_game_finish(sr, rng):
    buf = buffer(2.8, sr)
    gliss = ['C5', 'D5', 'E5', 'G5', 'A5', 'C6', 'D6', 'E6', 'G6', 'A6', 'C7']
    for i, name in enumerate(gliss):
        place(buf, sr, i * 0.04, ins.harp(hz(name), 0.3, sr, rng, 0.35 + 0.03 * i))
    top = len(gliss) * 0.04
    place(buf, sr, top, chord_hit(['C6', 'E6', 'G6', 'C7'], ins.chime, sr, rng, 0.55, 0.8))
    tones = [hz(n) for n in ('C4', 'G4', 'E5')]
    warm = ins.pad(tones, 1.3, sr, rng, 0.8, attack=0.1, release=0.6)
    place(buf, sr, top, warm[0] + warm[1])
    place(buf, sr, top, sparkle(1.0, sr, rng, 12, 'C7', 'C8', vel=0.12))
    return room(buf, sr, rng, 1.0, 0.24)


def card_turned_front(sr, rng):
    # A card flipped over: a quick flick of air and the snap of card stock.
    buf = buffer(0.3, sr)
    place(buf, sr, 0.0, whoosh(0.1, 2000, 5000, sr, rng, 1.5, 0.6), 0.9)
    t = timeline(0.05, sr)
    snap = dsp.noise(len(t), sr, rng, dsp.g_band(1800, 6000, 2)) * dsp.decay_env(t, 0.005, 0.0005)
    place(buf, sr, 0.085, snap, 0.5)
    return room(buf, sr, rng, 0.2, 0.08)


def wrong_cards_selected(sr, rng):
    buf = buffer(0.8, sr)
    soft = lambda f, v: dsp.padded(ins.marimba(f, 0.2, sr, rng, v, ring=0.2), sr, dsp.g_lowpass(1600, 2))
    place(buf, sr, 0.0, soft(hz('A4'), 0.6))
    place(buf, sr, 0.14, soft(hz('F4'), 0.6))
    return room(buf, sr, rng, 0.35, 0.1)


def correct_cards_selected(sr, rng):
    buf = buffer(1.2, sr)
    place(buf, sr, 0.0, ins.chime(hz('E6'), 0.3, sr, rng, 0.6, ring=0.5))
    place(buf, sr, 0.1, ins.chime(hz('A6'), 0.4, sr, rng, 0.7, ring=0.6))
    place(buf, sr, 0.12, sparkle(0.35, sr, rng, 5, 'A7', 'A8', vel=0.13, ring=0.3))
    return room(buf, sr, rng, 0.6, 0.2)


def world_to_levels_swipe(sr, rng):
    buf = buffer(0.8, sr)
    place(buf, sr, 0.0, whoosh(0.55, 600, 2600, sr, rng, 1.2, 0.45))
    place(buf, sr, 0.08, whoosh(0.45, 1800, 5500, sr, rng, 1.6, 0.5), 0.3)
    return room(buf, sr, rng, 0.4, 0.12)


def stars_arrive_level_finish(sr, rng):
    buf = buffer(1.2, sr)
    place(buf, sr, 0.0, whoosh(0.5, 2500, 8000, sr, rng, 1.1, 0.6), 0.5)
    place(buf, sr, 0.1, sparkle(0.5, sr, rng, 12, 'C7', 'C8', rising=True, vel=0.25, ring=0.35))
    return room(buf, sr, rng, 0.7, 0.2)


def coins_arrive_level_finish(sr, rng):
    buf = buffer(1.4, sr)
    for i in range(12):
        at = 0.05 + 0.6 * (i / 11) ** 0.8 + rng.uniform(-0.02, 0.02)
        place(buf, sr, max(at, 0), coin(rng.uniform(2600, 4000), sr, rng, rng.uniform(0.15, 0.3)),
              rng.uniform(0.3, 0.65))
    place(buf, sr, 0.0, whoosh(0.35, 1500, 5000, sr, rng, 1.2, 0.7), 0.25)
    return room(buf, sr, rng, 0.5, 0.15)


def button_arrive_level_finish(sr, rng):
    # A tonal pop: the results raise its pitch for each further button, so it must stay clean.
    buf = buffer(0.45, sr)
    place(buf, sr, 0.0, pop(520, sr, rng, 0.1, 0.6), 0.8)
    place(buf, sr, 0.0, ins.marimba(hz('C6'), 0.1, sr, rng, 0.35))
    return room(buf, sr, rng, 0.3, 0.12)


def coins_loading(sr, rng):
    buf = buffer(1.0, sr)
    for i in range(6):
        place(buf, sr, i * 0.07 + rng.uniform(0, 0.02), coin(rng.uniform(2800, 3800), sr, rng, 0.2), 0.5)
    return room(buf, sr, rng, 0.4, 0.12)


# Source field of the sound service, its play operation ("" when it has none), the effect's
# function and its peak level in dBFS. The file is assets/Sounds/<field without "sound">.wav.
EFFECTS = [
    ('soundButtonClick', 'Play_ButtonClick', button_click, -8.0),
    ('soundCorrect', 'Play_CorrectClick', correct, -4.0),
    ('soundEyeBlink', 'Play_ButtonEyeBlink', eye_blink, -8.0),
    ('soundFinishMenuCoinsReward', '', finish_menu_coins_reward, -5.0),
    ('soundFinishMenuNextStar', 'Play_FinishMenuNextStar', finish_menu_next_star, -5.0),
    ('soundFinishMenuPointsWon', 'Play_FinishMenuPointsWon', finish_menu_points_won, -5.0),
    ('soundFinishMenuStarsWon', 'Play_FinishMenuStarsWon', finish_menu_stars_won, -4.0),
    ('soundFinishScreen', 'Play_FinishScreen', finish_screen, -4.0),
    ('soundHintClicked', 'Play_HintClicked', hint_clicked, -4.0),
    ('soundHintInactive', 'Play_HintInactive', hint_inactive, -8.0),
    ('soundLevelFinished', 'Play_LevelFinished', level_finished, -3.0),
    ('soundLevelUnlock', 'Play_LevelUnlock', level_unlock, -3.5),
    ('soundLockedWorldClick', 'Play_LockedWorldClick', locked_world_click, -6.0),
    ('soundLogo', 'Play_Logo', logo, -4.0),
    ('soundMenuScroll', 'Play_MenuScroll', menu_scroll, -9.0),
    ('soundPeopleInFinishMenu', 'Play_PeopleInFinishMenu', people_in_finish_menu, -7.0),
    ('soundReadyGoCountdown', 'Play_ReadyGoCountdown', ready_go_countdown, -5.0),
    ('soundShowMenuAnimation', 'Play_ShowMenuAnimation', show_menu_animation, -9.0),
    ('soundShowStartButton', 'Play_ShowStartButton', show_start_button, -7.0),
    ('soundWinStar', 'Play_WinStar', win_star, -4.0),
    ('soundWrong', 'Play_Wrong', wrong, -6.0),
    ('soundLevelSelected', 'Play_LevelSelected', level_selected, -6.0),
    ('soundLoadingScreenArrive', 'Play_LoadingScreenArrive', loading_screen_arrive, -7.0),
    ('soundLoadingScreenDepart', 'Play_LoadingScreenDepart', loading_screen_depart, -8.0),
    ('soundLoadingScreenTipsArrive', 'Play_LoadingScreenTipsArrive', loading_screen_tips_arrive, -9.0),
    ('soundAddCoins', 'Play_AddCoins', add_coins, -4.0),
    ('soundLastFiveSeconds', 'Play_LastFiveSeconds', last_five_seconds, -5.0),
    ('soundMosaicPartsSwap', 'Play_MosaicPartsSwap', mosaic_parts_swap, -8.0),
    ('soundMosaicPartCorrect', 'Play_MosaicPartCorrect', mosaic_part_correct, -6.0),
    ('soundMosaicPartSelected', 'Play_MosaicPartSelected', mosaic_part_selected, -9.0),
    ('soundMosaicGameFinish', 'Play_MosaicGameFinish', mosaic_game_finish, -3.5),
    ('soundCardTurnedFront', 'Play_CardTurnedFront', card_turned_front, -8.0),
    ('soundWrongCardsSelected', 'Play_WrongCardsSelected', wrong_cards_selected, -7.0),
    ('soundCorrectCardsSelected', 'Play_CorrectCardsSelected', correct_cards_selected, -5.0),
    ('worldToLevelsSwipe', 'Play_WorldsToLevelsSwipe', world_to_levels_swipe, -9.0),
    ('starsArriveLevelFinish', 'Play_StarsArriveLevelFinish', stars_arrive_level_finish, -6.0),
    ('coinsArriveLevelFinish', 'Play_CoinsArriveLevelFinish', coins_arrive_level_finish, -6.0),
    ('buttonArriveLevelFinish', 'Play_ButtonArriveLevelFinish', button_arrive_level_finish, -7.0),
    ('coinsLoading', 'Play_CoinsArriveLoading', coins_loading, -6.0),
]


def file_name(field):
    name = field[len('sound'):] if field.startswith('sound') else field
    return name[0].upper() + name[1:] + '.wav'


def render(function, sr, seed, peak_db):
    rng = np.random.default_rng(seed)
    return dsp.master_oneshot(function(sr, rng), sr, peak_db, fade_out=0.04)
