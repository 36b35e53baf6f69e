"""Voices shared by the effects and the music: soft mallets, plucked strings, a felt piano, pads.

Each voice takes a frequency in Hz, a note length in seconds, the sample rate and a random
generator (for phases and tiny variations, seeded by the caller so output is reproducible) and
returns a mono array that includes its natural ring-out. Timbres are built from sums of decaying
sine modes; nothing here uses square or raw saw waves, so the sound stays round.
"""

import numpy as np

import dsp
from dsp import TAU, timeline, samples


def _damp(x, sr, at_seconds, release):
    """Let a ringing voice go quiet after the note ends (a damper or a lifted finger)."""
    t = np.arange(len(x)) / sr
    after = t > at_seconds
    x = x.copy()
    x[after] *= np.exp(-(t[after] - at_seconds) / release)
    return x


def felt_piano(freq, length, sr, rng, vel=0.8):
    ring = float(np.clip(2.6 * (261.6 / freq) ** 0.6, 0.5, 6.0))
    seconds = min(length + 0.9, ring * 3.5)
    t = timeline(seconds, sr)
    out = np.zeros_like(t)
    stiffness = 0.0002 * (freq / 261.6)
    n = 1
    while n * freq < 7000 and n <= 14:
        fn = n * freq * np.sqrt(1 + stiffness * n * n)
        # Felt hammers strike near the string's end and soften the highs; softer touch, darker.
        amp = (1.0 / n ** 1.25) * np.exp(-(n - 1) * (0.42 - 0.22 * vel)) * (abs(np.sin(np.pi * n * 0.13)) + 0.15)
        decay = ring / (1 + 0.45 * (n - 1) ** 1.15)
        ph = rng.uniform(0, TAU)
        beat = 2 ** (0.7 / 1200.0)
        out += amp * np.exp(-t / decay) * 0.5 * (np.sin(TAU * fn * t + ph) + np.sin(TAU * fn * beat * t + ph + 0.7))
        n += 1
    # Two-stage decay: the prompt sound fades fast, the after-sound lingers.
    out *= 0.65 * np.exp(-t / (ring * 0.35)) + 0.35
    out *= dsp.decay_env(t, 1e9, 0.004)
    thump = dsp.padded(rng.standard_normal(len(t)) * np.exp(-t / 0.006), sr, dsp.g_lowpass(900, 2))
    out += 0.02 * vel * thump
    return vel * dsp.end_taper(_damp(out, sr, length, 0.16))


def harp(freq, length, sr, rng, vel=0.8, pluck_point=0.18):
    ring = float(np.clip(1.8 * (261.6 / freq) ** 0.5, 0.35, 4.0))
    seconds = min(max(length, 0.3) + 1.6, ring * 3.5)
    modes = []
    n = 1
    while n * freq < 9000 and n <= 16:
        amp = abs(np.sin(np.pi * n * pluck_point)) / n ** 1.15
        modes.append((n * (1 + 0.00008 * n * n), amp, ring / (1 + 0.55 * (n - 1))))
        n += 1
    x = dsp.partials(freq, seconds, sr, modes, attack=0.0015, rng=rng, detune=0.8)
    return vel * _damp(x, sr, max(length, 0.3) + 0.9, 0.3)


def kalimba(freq, length, sr, rng, vel=0.8):
    ring = float(np.clip(1.5 * (440.0 / freq) ** 0.4, 0.4, 2.5))
    seconds = ring * 3.2
    x = dsp.partials(freq, seconds, sr, [(1.0, 1.0, ring), (2.0, 0.05, ring * 0.4), (6.1, 0.16, 0.10), (11.5, 0.05, 0.04)],
                     attack=0.001, rng=rng, detune=0.5)
    t = timeline(seconds, sr)
    tick = dsp.padded(rng.standard_normal(len(t)) * np.exp(-t / 0.002), sr, dsp.g_band(1500, 5000, 1))
    return vel * (x + 0.04 * tick)


def marimba(freq, length, sr, rng, vel=0.8, ring=None):
    ring = ring or float(np.clip(0.9 * (261.6 / freq) ** 0.55, 0.18, 2.0))
    seconds = ring * 4.0
    x = dsp.partials(freq, seconds, sr, [(1.0, 1.0, ring), (3.93, 0.22 * vel, ring * 0.22), (9.2, 0.05 * vel, ring * 0.07)],
                     attack=0.0015, rng=rng)
    t = timeline(seconds, sr)
    mallet = dsp.padded(rng.standard_normal(len(t)) * np.exp(-t / 0.0015), sr, dsp.g_lowpass(2500, 1))
    return vel * (x + 0.03 * mallet)


def glock(freq, length, sr, rng, vel=0.8, ring=None):
    ring = ring or float(np.clip(2.0 * (1000.0 / freq) ** 0.3, 0.6, 3.0))
    seconds = ring * 4.5
    modes = [(1.0, 1.0, ring), (2.76, 0.26 * vel, ring * 0.25), (5.40, 0.10 * vel, ring * 0.09), (8.93, 0.04 * vel, ring * 0.04)]
    return vel * dsp.partials(freq, seconds, sr, modes, attack=0.0008, rng=rng)


def celesta(freq, length, sr, rng, vel=0.8):
    ring = float(np.clip(1.6 * (880.0 / freq) ** 0.35, 0.5, 2.5))
    seconds = ring * 4.5
    modes = [(1.0, 1.0, ring), (2.0, 0.16, ring * 0.35), (3.0, 0.05, ring * 0.2), (4.16, 0.06, ring * 0.08)]
    x = dsp.partials(freq, seconds, sr, modes, attack=0.001, rng=rng, detune=1.0)
    return vel * _damp(x, sr, max(length, 0.25) + 0.8, 0.4)


def chime(freq, length, sr, rng, vel=0.8, ring=1.4):
    """A small tuned bell: bright, clean, slightly shimmering."""
    modes = [(1.0, 1.0, ring), (2.0, 0.32, ring * 0.55), (3.01, 0.12, ring * 0.3), (4.2, 0.07, ring * 0.15),
             (5.43, 0.04, ring * 0.08)]
    return vel * dsp.partials(freq, ring * 4.5, sr, modes, attack=0.0006, rng=rng, detune=2.0)


def flute(freq, length, sr, rng, vel=0.8):
    seconds = length + 0.25
    t = timeline(seconds, sr)
    vib_depth = np.clip((t - 0.25) / 0.4, 0, 1) * 0.0065
    f = freq * (1 + vib_depth * np.sin(TAU * 5.1 * t + rng.uniform(0, TAU)))
    phase = TAU * np.cumsum(f) / sr
    tone = np.sin(phase) + 0.13 * np.sin(2 * phase + 0.4) + 0.035 * np.sin(3 * phase + 1.1)
    env = dsp.adsr(t, 0.07, 0.3, 0.85, length, 0.09)
    breath = dsp.noise(len(t), sr, rng, dsp.g_peak(freq * 2, 3.0)) * 0.07
    breath *= np.exp(-t / 0.12) * 2 + 0.5
    return vel * dsp.end_taper(env * (tone + breath), 0.15)


def bass(freq, length, sr, rng, vel=0.8):
    seconds = length + 0.25
    t = timeline(seconds, sr)
    phase = TAU * freq * t + rng.uniform(0, TAU)
    bright = np.exp(-t / 0.07)
    tone = np.sin(phase) + (0.22 + 0.3 * bright) * np.sin(2 * phase) + (0.06 + 0.2 * bright) * np.sin(3 * phase) \
        + 0.08 * bright * np.sin(4 * phase)
    env = 0.45 + 0.55 * np.exp(-t / 0.35)
    env *= dsp.decay_env(t, 1e9, 0.006)
    after = t > length
    env[after] *= np.exp(-(t[after] - length) / 0.06)
    return vel * dsp.end_taper(env * tone, 0.15)


def pad(freqs, length, sr, rng, vel=0.8, attack=0.7, release=1.1, brightness=1.0, spread=0.6):
    """A soft sustained chord, stereo (2, n): three slightly detuned voices per note, spread."""
    seconds = length + release * 3
    t = timeline(seconds, sr)
    out = np.zeros((2, len(t)))
    harmonics = [1.0, 0.33 * brightness, 0.14 * brightness, 0.06 * brightness, 0.03 * brightness]
    for freq in freqs:
        for voice, cents in enumerate((-6.0, 0.0, 6.5)):
            f = freq * 2 ** (cents / 1200.0)
            wobble = 1 + 0.0012 * np.sin(TAU * rng.uniform(0.15, 0.35) * t + rng.uniform(0, TAU))
            phase = TAU * np.cumsum(f * wobble) / sr + rng.uniform(0, TAU)
            tone = sum(a * np.sin((k + 1) * phase) for k, a in enumerate(harmonics) if (k + 1) * f < sr * 0.4)
            position = (voice - 1) * spread
            out += dsp.pan(tone, position)
    env = dsp.adsr(t, attack, 1.0, 1.0, length, release)
    tremolo = 1 + 0.06 * np.sin(TAU * 0.23 * t + rng.uniform(0, TAU))
    return vel * dsp.end_taper(out * env * tremolo, 0.25) / (3 * max(len(freqs), 1))


def soft_kick(sr, rng, vel=0.8):
    t = timeline(0.45, sr)
    f = 46 + 70 * np.exp(-t / 0.035)
    x = np.sin(TAU * np.cumsum(f) / sr) * dsp.decay_env(t, 0.17, 0.0015)
    click = dsp.padded(rng.standard_normal(len(t)) * np.exp(-t / 0.002), sr, dsp.g_lowpass(1200, 2))
    return vel * dsp.end_taper(x + 0.05 * click)


def shaker(sr, rng, vel=0.8):
    t = timeline(0.12, sr)
    env = dsp.adsr(t, 0.012, 0.03, 0.0, 0.1, 0.02)
    return vel * dsp.end_taper(env * dsp.noise(len(t), sr, rng, dsp.g_band(4500, 11000, 2)))


def brush(sr, rng, vel=0.8):
    t = timeline(0.3, sr)
    env = dsp.adsr(t, 0.025, 0.08, 0.0, 0.25, 0.04)
    return vel * dsp.end_taper(env * dsp.noise(len(t), sr, rng, dsp.g_band(1500, 7500, 1)))


def woodblock(freq, sr, rng, vel=0.8, ring=0.045):
    x = dsp.partials(freq, ring * 6, sr, [(1.0, 1.0, ring), (2.57, 0.35, ring * 0.45), (4.3, 0.12, ring * 0.25)],
                     attack=0.0004, rng=rng)
    t = np.arange(len(x)) / sr
    tick = dsp.padded(rng.standard_normal(len(x)) * np.exp(-t / 0.0012), sr, dsp.g_band(freq, freq * 5, 1))
    return vel * (x + 0.15 * tick)


VOICES = {
    'piano': felt_piano,
    'harp': harp,
    'kalimba': kalimba,
    'marimba': marimba,
    'glock': glock,
    'celesta': celesta,
    'chime': chime,
    'flute': flute,
    'bass': bass,
}
