"""Sounds the level pictures name: an object's click when it is found, idle sounds a few
objects make now and then, and one ambient bed per location.

The pictures play an ambient bed from its start every 30 s or so (not as a seamless loop), so a
bed fades in and out gently and holds a calm scene in between: room tone or air, and a few
well-spaced events (a bird, a creak, a wave) that make the place feel lived in without
drawing the eye away from the search.
"""

import numpy as np

import dsp
import effects as fx
import instruments as ins
from dsp import TAU, timeline, samples

CLICK_RATE = 44100
IDLE_RATE = 44100
AMBIENT_RATE = 22050
AMBIENT_SECONDS = 18.0
AMBIENT_CREST_DB = 18.0


# ================================================================ shared natural sounds

def unit(x):
    """Scale a steady noise bed to unit RMS, so its level argument means the same everywhere."""
    return x / max(np.sqrt(np.mean(x ** 2)), 1e-12)


def syllable(contour, sr, rng, seconds, harmonics=(1.0, 0.12, 0.03)):
    """One bird note: a whistle following a frequency contour (function of 0..1)."""
    n = samples(seconds, sr)
    x = np.linspace(0, 1, n)
    f = contour(x)
    phase = TAU * np.cumsum(f) / sr
    tone = sum(a * np.sin((k + 1) * phase) for k, a in enumerate(harmonics))
    env = np.sin(np.pi * x) ** 1.5
    return tone * env


def bird_song(sr, rng, kind='warble', pitch=1.0):
    mix = dsp.Mix(sr)
    at = 0.0
    if kind == 'warble':
        for _ in range(rng.integers(5, 9)):
            lo, hi = rng.uniform(2500, 3800) * pitch, rng.uniform(3800, 6000) * pitch
            shape = rng.integers(0, 3)
            if shape == 0:
                c = lambda x, lo=lo, hi=hi: lo + (hi - lo) * x
            elif shape == 1:
                c = lambda x, lo=lo, hi=hi: hi - (hi - lo) * x ** 0.7
            else:
                c = lambda x, lo=lo, hi=hi: lo + (hi - lo) * np.sin(np.pi * x)
            d = rng.uniform(0.04, 0.11)
            mix.add(at, syllable(c, sr, rng, d), rng.uniform(0.6, 1.0))
            at += d + rng.uniform(0.025, 0.07)
    elif kind == 'tweet':
        for _ in range(rng.integers(2, 4)):
            hi, lo = rng.uniform(4300, 5200) * pitch, rng.uniform(2700, 3200) * pitch
            mix.add(at, syllable(lambda x, hi=hi, lo=lo: hi - (hi - lo) * x, sr, rng, 0.09), 1.0)
            at += 0.09 + rng.uniform(0.08, 0.14)
    elif kind == 'trill':
        d = rng.uniform(0.45, 0.7)
        base = rng.uniform(3600, 4300) * pitch
        mix.add(0, syllable(lambda x: base * (1 - 0.12 * x) + 450 * np.sin(TAU * 26 * d * x), sr, rng, d), 0.9)
    elif kind == 'coo':
        for i, (d, lift) in enumerate([(0.28, 1.0), (0.5, 1.08), (0.3, 1.0)]):
            base = 520 * pitch * lift
            mix.add(at, syllable(lambda x, b=base: b * (1 + 0.06 * np.sin(np.pi * x)), sr, rng, d, (1.0, 0.2, 0.05)),
                    1.0 if i != 1 else 1.2)
            at += d + 0.08
    elif kind == 'cuckoo':
        for f0 in (700 * pitch, 570 * pitch):
            mix.add(at, syllable(lambda x, f0=f0: f0 * (1 - 0.03 * x), sr, rng, 0.3, (1.0, 0.15, 0.04)))
            at += 0.42
    return mix.out()


def gull(sr, rng, seconds=0.45, pitch=1.0):
    """A gull's 'kyow': a rising-falling nasal call with strong upper harmonics."""
    n = samples(seconds, sr)
    x = np.linspace(0, 1, n)
    f0 = pitch * (620 + 380 * np.sin(np.pi * np.clip(x * 1.4, 0, 1)) - 160 * x)
    phase = TAU * np.cumsum(f0) / sr
    out = np.zeros(n)
    formant = dsp.g_peak(2100, 1.6)
    for k in range(1, 12):
        fk = k * f0
        if np.max(fk) > sr * 0.45:
            break
        out += formant(fk) / k ** 0.5 * np.sin(k * phase)
    rough = 1 + 0.25 * np.sin(TAU * 34 * x * seconds)
    env = np.sin(np.pi * x ** 0.6) ** 1.2
    return out * env * rough


def creak(sr, rng, seconds=0.8, rate=(35, 110), pitch=1.0):
    """Wood under strain: stick-slip pulses at a wandering rate through a few wooden resonances."""
    n = samples(seconds, sr)
    x = np.linspace(0, 1, n)
    r = rate[0] + (rate[1] - rate[0]) * (0.5 + 0.5 * np.sin(np.pi * (x * rng.uniform(0.8, 1.6) + rng.uniform(0, 1))))
    phase = np.cumsum(r) / sr
    pulses = np.zeros(n)
    hits = np.nonzero(np.diff(np.floor(phase)) > 0)[0]
    pulses[hits] = rng.uniform(0.5, 1.0, len(hits))
    ir = dsp.partials(420 * pitch, 0.05, sr, [(1.0, 1.0, 0.012), (1.73, 0.7, 0.009), (2.61, 0.4, 0.006),
                                            (4.1, 0.2, 0.004)], attack=0.0002, rng=rng)
    out = dsp.convolve(pulses, ir)[:n]
    return out * np.sin(np.pi * x) ** 0.8


def crackle(seconds, sr, rng, density=14.0, hiss=0.05):
    """Burning wood: sharp random pops over a soft hiss."""
    n = samples(seconds, sr)
    out = hiss * dsp.noise(n, sr, rng, dsp.g_band(900, 6000, 1)) * (1 + 0.5 * dsp.smooth_random(n, sr, 3, rng))
    count = int(seconds * density)
    for at in rng.uniform(0, seconds - 0.05, count):
        size = min(rng.pareto(2.0) + 0.2, 3.0)
        t = timeline(0.03, sr)
        pop = dsp.noise(len(t), sr, rng, dsp.g_band(rng.uniform(800, 2500), rng.uniform(4000, 9000), 2))
        pop *= dsp.decay_env(t, rng.uniform(0.0015, 0.005), 0.0002) * size
        dsp.mix_at(out, pop, samples(at, sr))
    for at in rng.uniform(0, seconds - 0.1, max(1, count // 8)):
        dsp.mix_at(out, fx.thud(rng.uniform(120, 200), sr, rng, 0.08, 1.3, 0.015), samples(at, sr), 0.3)
    return out


def bubble(sr, rng, freq):
    """A bubble surfacing: its resonance rises as it nears the top."""
    seconds = rng.uniform(0.04, 0.08)
    t = timeline(seconds, sr)
    f = freq * (1 + 0.6 * t / seconds)
    return np.sin(TAU * np.cumsum(f) / sr) * dsp.decay_env(t, seconds / 3, 0.001)


def wash(seconds, sr, rng, rise=1.2, low=300.0, high=2400.0, fizz=0.4):
    """One wave: a swell of noise that brightens as it breaks and hisses away."""
    n = samples(seconds, sr)
    x = np.arange(n) / sr
    env = np.where(x < rise, np.sin(np.pi / 2 * x / rise) ** 2, np.exp(-(x - rise) / ((seconds - rise) / 3.5)))
    env = dsp.end_taper(env, 0.2)
    centres, rows = dsp.band_bank(n, sr, rng, 80, min(12000, sr * 0.45), 24)
    fc = low + (high - low) * env ** 1.5
    body = dsp.moving_band(rows, centres, fc, 0.9, env)
    hiss = dsp.noise(n, sr, rng, dsp.g_band(2500, 9000, 2))
    hiss_env = np.clip((x - rise * 0.8) / 0.3, 0, 1) * np.exp(-np.maximum(x - rise, 0) / ((seconds - rise) / 2))
    return body + fizz * hiss * dsp.end_taper(hiss_env, 0.2)


def wind(seconds, sr, rng, centre=450.0, spread=0.7, q=1.4, whistle=0.0, rate=0.25):
    n = samples(seconds, sr)
    centres, rows = dsp.band_bank(n, sr, rng, 60, min(12000, sr * 0.45), 24)
    wander = dsp.smooth_random(n, sr, rate, rng)
    fc = centre * np.exp(spread * 0.6 * wander)
    gain = np.clip(0.65 + 0.35 * dsp.smooth_random(n, sr, rate * 1.3, rng), 0.15, 1.5)
    out = dsp.moving_band(rows, centres, fc, q, gain)
    out = unit(out)
    if whistle:
        out += whistle * unit(dsp.moving_band(rows, centres, fc * 1.8, 7.0, gain ** 2))
    return out


def leaves(seconds, sr, rng, level=1.0):
    """Breeze in foliage: high rustle in gusts."""
    n = samples(seconds, sr)
    gust = np.clip(0.5 + 0.5 * dsp.smooth_random(n, sr, 0.35, rng), 0.05, 1.4) ** 2
    flutter = 1 + 0.4 * dsp.smooth_random(n, sr, 12, rng)
    return level * unit(gust * flutter * dsp.noise(n, sr, rng, dsp.g_band(1200, 7000, 1)))


def room_tone(seconds, sr, rng, level=1.0):
    n = samples(seconds, sr)
    return level * unit(dsp.noise(n, sr, rng, lambda f: dsp.g_tilt(-5)(f) * dsp.g_band(40, 900, 1)(f)))


def rustle(seconds, sr, rng, lo=1500, hi=8000, crinkles=30):
    """Paper handled: band noise with a flurry of tiny crinkles."""
    n = samples(seconds, sr)
    x = np.linspace(0, 1, n)
    env = np.sin(np.pi * x) ** 0.8 * (0.6 + 0.4 * dsp.smooth_random(n, sr, 20, rng))
    out = 0.5 * env * dsp.noise(n, sr, rng, dsp.g_band(lo, hi, 1))
    for at in rng.uniform(0, seconds * 0.95, crinkles):
        t = timeline(0.012, sr)
        c = dsp.noise(len(t), sr, rng, dsp.g_band(2500, 9000, 2)) * dsp.decay_env(t, 0.0015, 0.0002)
        dsp.mix_at(out, c * rng.uniform(0.3, 1.2) * np.interp(at / seconds, x, env), samples(at, sr))
    return out


def distant(x, sr, rng, cutoff=2500.0, wet=0.5, seconds=1.0):
    """Far away: dull the highs and sink it into a wide space."""
    y = dsp.padded(x, sr, dsp.g_lowpass(cutoff, 1), 0.1)
    return dsp.with_reverb(y, sr, rng, seconds, wet, 0.6)


def outdoors(x, sr, rng, wet=0.18):
    return dsp.with_reverb(x, sr, rng, 0.7, wet, 0.8)


def frog_croak(sr, rng, pitch=1.0, seconds=0.26, pulses=30.0):
    n = samples(seconds, sr)
    t = np.arange(n) / sr
    phase = (t * pulses) % 1.0
    train = np.exp(-phase / 0.18) * (phase > 0)
    f0 = 210 * pitch * (1 + 0.08 * np.sin(np.pi * t / seconds))
    ph = TAU * np.cumsum(f0) / sr
    formant = dsp.g_peak(900 * pitch, 1.8)
    tone = sum(formant(k * f0) / k ** 0.3 * np.sin(k * ph) for k in range(1, 10))
    return tone * train * np.sin(np.pi * t / seconds) ** 0.7


def cricket(sr, rng, seconds=1.4, carrier=4600.0):
    n = samples(seconds, sr)
    out = np.zeros(n)
    chirp_every = 0.36
    at = 0.05
    while at < seconds - 0.15:
        for p in range(4):
            t = timeline(0.014, sr)
            pulse = np.sin(TAU * carrier * t) * np.sin(np.pi * t / 0.014) ** 2
            dsp.mix_at(out, pulse, samples(at + p * 0.024, sr))
        at += chirp_every * rng.uniform(0.92, 1.08)
    return out


def bee(seconds, sr, rng, pitch=1.0):
    n = samples(seconds, sr)
    x = np.linspace(0, 1, n)
    # Flying past: louder and a touch higher in pitch as it approaches, lower as it leaves.
    doppler = 1 + 0.035 * np.cos(np.pi * x)
    f0 = 215 * pitch * doppler * (1 + 0.02 * dsp.smooth_random(n, sr, 6, rng))
    ph = TAU * np.cumsum(f0) / sr
    formant = dsp.g_peak(800, 1.2)
    tone = sum(formant(k * f0) / k * np.sin(k * ph + k) for k in range(1, 16) if k * 215 * pitch * 1.1 < sr * 0.45)
    env = np.sin(np.pi * x) ** 2 * (1 + 0.2 * dsp.smooth_random(n, sr, 4, rng))
    return tone * env


def clock_ticks(seconds, sr, rng, period=1.0, level=1.0, start=0.3):
    mix = dsp.Mix(sr)
    i = 0
    at = start
    while at < seconds - 0.05:
        f = 3000 if i % 2 == 0 else 2500
        mix.add(at, fx.tick(f, sr, rng, 0.006), level * (1.0 if i % 2 == 0 else 0.8))
        mix.add(at, fx.tick(f * 0.37, sr, rng, 0.01), level * 0.3)
        at += period
        i += 1
    out = np.zeros(samples(seconds, sr))
    return dsp.mix_at(out, mix.out(), 0)


# ================================================================ clicks (a found object)

def click_wood(sr, rng):
    mix = dsp.Mix(sr, 0.35)
    mix.add(0, fx.knock(420, sr, rng, 0.06))
    mix.add(0, fx.knock(760, sr, rng, 0.025), 0.4)
    return fx.room(mix, sr, rng, 0.35, 0.12)


def click_metal(sr, rng):
    mix = dsp.Mix(sr, 0.8)
    modes = [(1.0, 1.0, 0.3), (1.93, 0.6, 0.22), (2.87, 0.4, 0.14), (4.12, 0.2, 0.09), (5.6, 0.1, 0.05)]
    mix.add(0, dsp.partials(1650, 1.0, sr, modes, attack=0.0003, rng=rng, detune=4))
    t = timeline(0.02, sr)
    mix.add(0, dsp.noise(len(t), sr, rng, dsp.g_band(3000, 10000, 2)) * dsp.decay_env(t, 0.002, 0.0002), 0.4)
    return fx.room(mix, sr, rng, 0.4, 0.12)


def click_glass(sr, rng):
    mix = dsp.Mix(sr, 0.9)
    modes = [(1.0, 1.0, 0.45), (2.32, 0.4, 0.28), (4.1, 0.15, 0.12), (6.3, 0.05, 0.06)]
    mix.add(0, dsp.partials(2900, 1.2, sr, modes, attack=0.0003, rng=rng, detune=3))
    mix.add(0.055, dsp.partials(3150, 1.0, sr, modes, attack=0.0003, rng=rng, detune=3), 0.45)
    return fx.room(mix, sr, rng, 0.5, 0.15)


def click_paper(sr, rng):
    mix = dsp.Mix(sr, 0.4)
    mix.add(0, rustle(0.28, sr, rng, 1500, 8000, 26))
    return fx.room(mix, sr, rng, 0.25, 0.08)


def click_cloth(sr, rng):
    mix = dsp.Mix(sr, 0.4)
    n = samples(0.3, sr)
    t = np.arange(n) / sr
    env = dsp.decay_env(t, 0.07, 0.03) * (1 + 0.3 * dsp.smooth_random(n, sr, 25, rng))
    mix.add(0, env * dsp.noise(n, sr, rng, dsp.g_band(180, 2200, 1)))
    mix.add(0, fx.thud(110, sr, rng, 0.2, 1.2, 0.04), 0.3)
    return fx.room(mix, sr, rng, 0.25, 0.08)


def click_soft(sr, rng):
    # Fruit, bread, a cat, a flower: a round soft "pomf" with a small friendly bloop.
    mix = dsp.Mix(sr, 0.35)
    mix.add(0, fx.thud(170, sr, rng, 0.2, 1.5, 0.05), 0.7)
    mix.add(0.004, fx.pop(360, sr, rng, 0.1, 0.5), 0.5)
    n = samples(0.06, sr)
    t = np.arange(n) / sr
    mix.add(0, dsp.noise(n, sr, rng, dsp.g_band(250, 1400, 1)) * dsp.decay_env(t, 0.012, 0.002), 0.25)
    return fx.room(mix, sr, rng, 0.3, 0.1)


def click_porcelain(sr, rng):
    mix = dsp.Mix(sr, 0.6)
    modes = [(1.0, 1.0, 0.2), (1.62, 0.5, 0.14), (2.47, 0.35, 0.09), (3.7, 0.15, 0.05)]
    mix.add(0, dsp.partials(2300, 0.8, sr, modes, attack=0.0003, rng=rng, detune=5))
    t = timeline(0.02, sr)
    mix.add(0, dsp.noise(len(t), sr, rng, dsp.g_band(2000, 8000, 2)) * dsp.decay_env(t, 0.0025, 0.0002), 0.5)
    return fx.room(mix, sr, rng, 0.35, 0.12)


def click_plastic(sr, rng):
    mix = dsp.Mix(sr, 0.25)
    modes = [(1.0, 1.0, 0.03), (1.8, 0.6, 0.02), (3.1, 0.3, 0.012)]
    mix.add(0, dsp.partials(1100, 0.2, sr, modes, attack=0.0003, rng=rng))
    t = timeline(0.02, sr)
    mix.add(0, dsp.noise(len(t), sr, rng, dsp.g_band(1000, 5000, 2)) * dsp.decay_env(t, 0.003, 0.0002), 0.5)
    return fx.room(mix, sr, rng, 0.25, 0.1)


# ================================================================ idle sounds

def idle_tick(sr, rng):
    return clock_ticks(2.1, sr, rng, 0.5, 1.0, 0.02)


def idle_bird(sr, rng):
    mix = dsp.Mix(sr, 1.8)
    mix.add(0.02, bird_song(sr, rng, 'warble'))
    mix.add(0.9, bird_song(sr, rng, 'tweet'), 0.7)
    return outdoors(mix.out(), sr, rng)


def idle_buzz(sr, rng):
    return outdoors(bee(1.8, sr, rng), sr, rng, 0.1)


def idle_croak(sr, rng):
    mix = dsp.Mix(sr)
    mix.add(0.0, frog_croak(sr, rng, 1.0))
    mix.add(0.4, frog_croak(sr, rng, 1.06, 0.34))
    return outdoors(mix.out(), sr, rng)


def idle_chirp(sr, rng):
    return outdoors(cricket(sr, rng), sr, rng, 0.15)


def idle_crackle(sr, rng):
    return crackle(2.2, sr, rng, 16, 0.06)


def idle_bubble(sr, rng):
    mix = dsp.Mix(sr)
    for at in np.sort(rng.uniform(0, 1.2, 8)):
        mix.add(at, bubble(sr, rng, rng.uniform(450, 1400)), rng.uniform(0.4, 1.0))
    return dsp.with_reverb(mix.out(), sr, rng, 0.3, 0.1)


def idle_wave(sr, rng):
    return wash(3.2, sr, rng, 1.0, 250, 2000, 0.3)


# ================================================================ ambient beds

def _bed(sr, seconds=AMBIENT_SECONDS):
    return np.zeros(samples(seconds, sr))


def _at(bed, sr, at, sound, gain=1.0):
    dsp.mix_at(bed, sound, samples(at, sr), gain)


def _spread(rng, count, lo=1.5, hi=AMBIENT_SECONDS - 3.0, gap=1.2):
    """Event times, spread out so no two crowd each other."""
    for _ in range(200):
        times = np.sort(rng.uniform(lo, hi, count))
        if count < 2 or np.min(np.diff(times)) >= gap:
            return times
    return np.linspace(lo, hi, count)


def ambient_kitchen(sr, rng):
    s = AMBIENT_SECONDS
    bed = room_tone(s, sr, rng, 0.012)
    # A pot simmering on the stove: a low hiss and a steady fizz of small bubbles.
    n = len(bed)
    bed += 0.006 * unit(dsp.noise(n, sr, rng, dsp.g_band(1500, 6000, 1))) * (1 + 0.3 * dsp.smooth_random(n, sr, 0.5, rng))
    for at in rng.uniform(0, s - 0.1, int(s * 18)):
        _at(bed, sr, at, bubble(sr, rng, rng.uniform(500, 1600)), rng.uniform(0.01, 0.04))
    bed += clock_ticks(s, sr, rng, 1.0, 0.12)
    for at in _spread(rng, 3, gap=3.0):
        _at(bed, sr, at, distant(click_porcelain(sr, rng), sr, rng, 5000, 0.35, 0.6), 0.25)
    return bed


def ambient_garden(sr, rng):
    s = AMBIENT_SECONDS
    bed = leaves(s, sr, rng, 0.012) + 0.02 * wind(s, sr, rng, 350, 0.6)
    kinds = ['warble', 'tweet', 'trill', 'warble', 'coo', 'tweet']
    for at, kind in zip(_spread(rng, len(kinds), gap=1.5), kinds):
        near = rng.uniform(0.3, 1.0)
        song = bird_song(sr, rng, kind, rng.uniform(0.92, 1.08))
        _at(bed, sr, at, distant(song, sr, rng, 3500 + 4000 * near, 0.5 - 0.3 * near, 0.8), 0.35 * near)
    _at(bed, sr, rng.uniform(6, 10), distant(bee(2.2, sr, rng), sr, rng, 5000, 0.2, 0.5), 0.1)
    return bed


def ambient_attic(sr, rng):
    s = AMBIENT_SECONDS
    bed = room_tone(s, sr, rng, 0.01) + 0.025 * wind(s, sr, rng, 500, 0.8, 1.8, whistle=0.3, rate=0.18)
    for at in _spread(rng, 3, gap=3.5):
        c = creak(sr, rng, rng.uniform(0.5, 1.0), (30, rng.uniform(70, 130)), rng.uniform(0.8, 1.2))
        _at(bed, sr, at, distant(c, sr, rng, 3000, 0.3, 0.6), 0.3)
    _at(bed, sr, rng.uniform(9, 13), distant(fx.knock(250, sr, rng, 0.04), sr, rng, 1500, 0.4, 0.8), 0.1)
    return bed


def ambient_workshop(sr, rng):
    s = AMBIENT_SECONDS
    bed = room_tone(s, sr, rng, 0.012) + clock_ticks(s, sr, rng, 1.0, 0.1)
    # Someone working quietly in the next room: a few taps of a hammer, a plane on wood.
    for at in _spread(rng, 3, gap=3.5):
        for k in range(rng.integers(2, 4)):
            _at(bed, sr, at + k * rng.uniform(0.35, 0.5), distant(fx.knock(380, sr, rng, 0.03), sr, rng, 2000, 0.5, 0.7),
                0.18)
    for at in _spread(rng, 2, gap=4.0):
        n = samples(0.9, sr)
        x = np.linspace(0, 1, n)
        shave = dsp.noise(n, sr, rng, dsp.g_band(1200, 5000, 1)) * np.sin(np.pi * x) ** 2 * (0.7 + 0.3 * np.sin(TAU * 3 * x))
        _at(bed, sr, at, distant(shave, sr, rng, 4000, 0.3, 0.6), 0.03)
    _at(bed, sr, rng.uniform(5, 12), distant(creak(sr, rng, 0.6), sr, rng, 3000, 0.3), 0.15)
    return bed


def ambient_beach(sr, rng):
    s = AMBIENT_SECONDS
    bed = 0.015 * wind(s, sr, rng, 400, 0.5, 1.2)
    at = rng.uniform(0.0, 1.0)
    while at < s - 2.0:
        d = rng.uniform(5.0, 6.5)
        _at(bed, sr, at, wash(min(d + 1.5, s - at), sr, rng, rng.uniform(1.3, 1.8), 250, 2600, 0.5), rng.uniform(0.5, 0.7))
        at += d * rng.uniform(0.75, 0.9)
    for at in _spread(rng, 2, 3.0, 13.0, gap=5.0):
        _at(bed, sr, at, distant(gull(sr, rng, 0.45, rng.uniform(0.95, 1.1)), sr, rng, 4000, 0.5, 1.2), 0.45)
        _at(bed, sr, at + 0.55, distant(gull(sr, rng, 0.35, rng.uniform(0.95, 1.1)), sr, rng, 4000, 0.5, 1.2), 0.35)
    return bed


def ambient_library(sr, rng):
    s = AMBIENT_SECONDS
    bed = room_tone(s, sr, rng, 0.01) + clock_ticks(s, sr, rng, 1.2, 0.12)
    for at in _spread(rng, 2, gap=5.0):
        _at(bed, sr, at, distant(rustle(0.7, sr, rng, 900, 7000, 40), sr, rng, 6000, 0.3, 0.8), 0.12)
    _at(bed, sr, rng.uniform(6, 12), distant(creak(sr, rng, 0.5, (40, 90), 1.2), sr, rng, 2500, 0.4, 0.9), 0.1)
    return bed


def ambient_harbour(sr, rng):
    s = AMBIENT_SECONDS
    bed = 0.015 * wind(s, sr, rng, 380, 0.6, 1.3)
    at = rng.uniform(0, 0.5)
    while at < s - 1.0:
        d = rng.uniform(1.8, 2.8)
        _at(bed, sr, at, wash(min(d + 0.8, s - at), sr, rng, d * 0.35, 200, 1100, 0.12), rng.uniform(0.25, 0.4))
        at += d
    for at in rng.uniform(0.5, s - 0.5, 10):
        _at(bed, sr, at, bubble(sr, rng, rng.uniform(280, 600)), 0.05)
    for at in _spread(rng, 3, gap=3.0):
        _at(bed, sr, at, distant(creak(sr, rng, rng.uniform(0.6, 1.1), (25, 70), 0.7), sr, rng, 2500, 0.3), 0.2)
    bell_at = rng.uniform(4, 8)
    for k in range(2):
        _at(bed, sr, bell_at + k * 2.2, distant(ins.chime(fx.hz('F5'), 1.0, sr, rng, 0.6, ring=1.6), sr, rng, 3000,
                                                 0.6, 1.5), 0.09)
    _at(bed, sr, rng.uniform(10, 13), distant(gull(sr, rng, 0.4), sr, rng, 3500, 0.6, 1.2), 0.07)
    return bed


def ambient_forest(sr, rng):
    s = AMBIENT_SECONDS
    bed = leaves(s, sr, rng, 0.01) + 0.015 * wind(s, sr, rng, 300, 0.6)
    # The camp fire close by, birds further off, once a woodpecker at work.
    bed += 0.25 * crackle(s, sr, rng, 7, 0.03)
    kinds = ['cuckoo', 'warble', 'trill', 'tweet']
    for at, kind in zip(_spread(rng, len(kinds), gap=2.5), kinds):
        song = bird_song(sr, rng, kind, rng.uniform(0.9, 1.05))
        _at(bed, sr, at, distant(song, sr, rng, 4000, 0.5, 1.2), 0.25)
    pecker = dsp.Mix(sr)
    for k in range(14):
        pecker.add(k / 17.0, fx.knock(900, sr, rng, 0.01), 1 - k / 20)
    _at(bed, sr, rng.uniform(8, 12), distant(pecker.out(), sr, rng, 2500, 0.5, 1.2), 0.12)
    return bed


CLICKS = {
    'wood': click_wood, 'metal': click_metal, 'glass': click_glass, 'paper': click_paper,
    'cloth': click_cloth, 'soft': click_soft, 'porcelain': click_porcelain, 'plastic': click_plastic,
}
IDLES = {
    'tick': idle_tick, 'bird': idle_bird, 'buzz': idle_buzz, 'croak': idle_croak,
    'chirp': idle_chirp, 'crackle': idle_crackle, 'bubble': idle_bubble, 'wave': idle_wave,
}
AMBIENTS = {
    'kitchen': ambient_kitchen, 'garden': ambient_garden, 'attic': ambient_attic,
    'workshop': ambient_workshop, 'beach': ambient_beach, 'library': ambient_library,
    'harbour': ambient_harbour, 'forest': ambient_forest,
}

# Peak levels: clicks are the find itself, idle sounds stay in the background.
CLICK_PEAK_DB = -5.0
IDLE_PEAK_DB = -10.0


def render_click(kind, seed):
    rng = np.random.default_rng(seed)
    return dsp.master_oneshot(CLICKS[kind](CLICK_RATE, rng), CLICK_RATE, CLICK_PEAK_DB), CLICK_RATE


def render_idle(kind, seed):
    rng = np.random.default_rng(seed)
    return dsp.master_oneshot(IDLES[kind](IDLE_RATE, rng), IDLE_RATE, IDLE_PEAK_DB, fade_out=0.05), IDLE_RATE


def render_ambient(place, seed):
    rng = np.random.default_rng(seed)
    sr = AMBIENT_RATE
    bed = AMBIENTS[place](sr, rng)[:samples(AMBIENT_SECONDS, sr)]
    bed = dsp.remove_dc(bed, sr)
    bed = dsp.fade(bed, sr, 2.0, 3.0)
    # Round off the sharpest transients (a crackle, a tick) so they do not set the level.
    rms = np.sqrt(np.mean(bed ** 2))
    bed = dsp.soft_limit(bed, rms * dsp.db(AMBIENT_CREST_DB))
    # Loudness by the body of the bed, capped so a near event never jumps out.
    rms = np.sqrt(np.mean(bed ** 2))
    gain = min(dsp.db(-27.0) / max(rms, 1e-9), dsp.db(-4.0) / max(np.max(np.abs(bed)), 1e-9))
    return bed * gain, sr
