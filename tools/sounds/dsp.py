"""Signal building blocks: tones, shaped noise, envelopes, reverb, mastering and file writing.

Everything is a float64 numpy array at a given sample rate, full scale = 1.0. Filters work in
the frequency domain (zero phase) because every sound is rendered offline whole; loops are
rendered on a circular timeline, so the same FFT filters and the reverb wrap round the seam.
"""

import os
import subprocess
import tempfile
import wave

import numpy as np

TAU = 2.0 * np.pi


def samples(seconds, sr):
    return int(round(seconds * sr))


def timeline(seconds, sr):
    return np.arange(samples(seconds, sr)) / sr


def db(value):
    return 10.0 ** (value / 20.0)


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# ---------------------------------------------------------------- envelopes

def ramp_in(n_total, n_ramp):
    """Raised-cosine rise over the first n_ramp samples, 1 afterwards."""
    env = np.ones(n_total)
    n_ramp = min(max(n_ramp, 1), n_total)
    env[:n_ramp] = 0.5 - 0.5 * np.cos(np.pi * np.arange(n_ramp) / n_ramp)
    return env


def fade(x, sr, fade_in=0.0, fade_out=0.0):
    """Raised-cosine fades; the first and last samples end up exactly at zero."""
    y = x.copy()
    n = len(y)
    a = min(samples(fade_in, sr), n)
    b = min(samples(fade_out, sr), n)
    if a > 0:
        y[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    if b > 0:
        y[n - b:] *= 0.5 + 0.5 * np.cos(np.pi * (np.arange(b) + 1) / b)
    return y


def end_taper(x, portion=0.3):
    """Bring the end of a ringing voice smoothly to zero, so cutting it never clicks."""
    n = x.shape[-1]
    m = max(int(n * portion), 1)
    y = x.copy()
    y[..., n - m:] *= 0.5 + 0.5 * np.cos(np.pi * (np.arange(m) + 1) / m)
    return y


def decay_env(t, decay, attack=0.002):
    """Exponential decay (time constant `decay` seconds) after a smooth attack."""
    env = np.exp(-t / decay)
    if attack > 0:
        env *= np.clip(t / attack, 0, 1) ** 2 * (3 - 2 * np.clip(t / attack, 0, 1))
    return env


def adsr(t, attack, decay, sustain, release_at, release):
    """Piecewise envelope with smooth corners; the note is released at release_at seconds."""
    env = np.where(t < attack, 0.5 - 0.5 * np.cos(np.pi * np.clip(t / max(attack, 1e-6), 0, 1)),
                   sustain + (1 - sustain) * np.exp(-(t - attack) / max(decay, 1e-6)))
    after = t > release_at
    if np.any(after):
        level = np.interp(release_at, t, env)
        tail = level * np.exp(-(t[after] - release_at) / max(release, 1e-6))
        env = env.copy()
        env[after] = np.minimum(env[after], tail)
    return env


def smooth_random(n, sr, rate_hz, rng):
    """A slowly wandering curve around 0 (unit variance-ish), for swells and drifts."""
    points = max(int(n / sr * rate_hz) + 3, 4)
    knots = rng.standard_normal(points)
    x = np.linspace(0, points - 1, n)
    i = np.floor(x).astype(int).clip(0, points - 2)
    f = x - i
    f = f * f * (3 - 2 * f)
    return knots[i] * (1 - f) + knots[i + 1] * f


def periodic_random(n, count, rng):
    """Like smooth_random but the curve returns to its start after n samples (for loops)."""
    knots = rng.standard_normal(count)
    knots = np.append(knots, knots[0])
    x = np.linspace(0, count, n, endpoint=False)
    i = np.floor(x).astype(int)
    f = x - i
    f = f * f * (3 - 2 * f)
    return knots[i] * (1 - f) + knots[i + 1] * f


# ---------------------------------------------------------------- oscillators

def osc(freq, sr, phase=0.0):
    """Sine following a frequency curve (array) or a fixed frequency over len(phase) samples."""
    freq = np.asarray(freq, dtype=float)
    return np.sin(phase + TAU * np.cumsum(freq) / sr)


def partials(freq, seconds, sr, modes, attack=0.001, rng=None, detune=0.0):
    """Modal tone: modes are (ratio, amplitude, decay seconds). Modes above 0.45 sr are left out.

    `detune` (cents) adds a second, slightly mistuned copy of each mode for a natural beat.
    """
    t = timeline(seconds, sr)
    out = np.zeros_like(t)
    rng = rng or np.random.default_rng(1)
    for ratio, amp, decay in modes:
        f = freq * ratio
        if f >= sr * 0.45 or amp == 0:
            continue
        ph = rng.uniform(0, TAU)
        env = np.exp(-t / decay)
        if detune:
            f2 = f * 2 ** (detune / 1200.0)
            out += 0.5 * amp * env * (np.sin(TAU * f * t + ph) + np.sin(TAU * f2 * t + ph + 1.0))
        else:
            out += amp * env * np.sin(TAU * f * t + ph)
    return end_taper(out * decay_env(t, 1e9, attack))


def glide(f0, f1, seconds, sr, curve=1.0):
    """Frequency curve from f0 to f1 (exponential in pitch, `curve` bends its shape)."""
    t = np.linspace(0, 1, samples(seconds, sr))
    return f0 * (f1 / f0) ** (t ** curve)


# ---------------------------------------------------------------- noise and filters

def white(n, rng):
    return rng.standard_normal(n)


def spectral(x, sr, gain):
    """Zero-phase filter: multiply the spectrum by gain(freqs). Circular, so pad one-shots."""
    n = x.shape[-1]
    spectrum = np.fft.rfft(x, axis=-1)
    f = np.fft.rfftfreq(n, 1.0 / sr)
    return np.fft.irfft(spectrum * gain(f), n, axis=-1)


def padded(x, sr, gain, pad_seconds=0.05):
    """spectral() on a zero-padded copy, so nothing wraps from the end onto the start."""
    p = samples(pad_seconds, sr)
    y = spectral(np.concatenate([np.zeros(p), x, np.zeros(p)]), sr, gain)
    return y[p:p + len(x)]


def g_lowpass(fc, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (f / fc) ** (2 * order))


def g_highpass(fc, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (fc / np.maximum(f, 1e-3)) ** (2 * order))


def g_band(lo, hi, order=2):
    return lambda f: g_highpass(lo, order)(f) * g_lowpass(hi, order)(f)


def g_peak(fc, q):
    """Resonance of a band-pass of quality q at fc (1 at fc)."""
    return lambda f: 1.0 / np.sqrt(1.0 + (q * (np.maximum(f, 1e-3) / fc - fc / np.maximum(f, 1e-3))) ** 2)


def g_tilt(db_per_octave, ref=1000.0):
    """Spectral tilt: pink noise is -3 dB per octave, brown -6."""
    return lambda f: (np.maximum(f, 20.0) / ref) ** (db_per_octave / 6.0206)


def noise(n, sr, rng, gain):
    return spectral(white(n, rng), sr, gain)


def band_bank(n, sr, rng, lo=80.0, hi=14000.0, bands=28):
    """White noise split into log-spaced bands that sum back to the full noise. Returns the
    band centres and a (bands, n) array; mixing rows with time-varying gains makes moving
    filters (whooshes, wind, surf) without a sample loop."""
    spectrum = np.fft.rfft(white(n, rng))
    f = np.fft.rfftfreq(n, 1.0 / sr)
    edges = np.geomspace(lo, hi, bands + 1)
    centres = np.sqrt(edges[:-1] * edges[1:])
    logf = np.log(np.maximum(f, 1.0))
    loge = np.log(edges)
    rows = np.zeros((bands, n))
    for k in range(bands):
        # Overlapping raised-cosine windows in log frequency: neighbours sum to one.
        lo_c = loge[k] - (loge[1] - loge[0]) * 0.5
        hi_c = loge[k + 1] + (loge[1] - loge[0]) * 0.5
        width = hi_c - lo_c
        w = np.clip((logf - lo_c) / width, 0, 1)
        w = np.sin(np.pi * w) ** 2
        rows[k] = np.fft.irfft(spectrum * w, n)
    return centres, rows


def moving_band(rows, centres, fc_curve, q, gain_curve=None):
    """Mix a band bank through a band-pass whose centre follows fc_curve (per sample)."""
    out = np.zeros(rows.shape[1])
    logfc = np.log(fc_curve)
    for k, c in enumerate(centres):
        # Resonance in log frequency keeps the sweep even across octaves.
        d = (np.log(c) - logfc) * q
        out += rows[k] / (1.0 + d * d)
    if gain_curve is not None:
        out *= gain_curve
    return out


# ---------------------------------------------------------------- space

def reverb_ir(sr, seconds, rng, brightness=1.0, predelay=0.012, early=6):
    """A room's impulse response: decaying noise whose highs die sooner, a few early echoes."""
    n = samples(seconds * 1.1 + predelay, sr)
    t = np.arange(n) / sr
    ir = np.zeros(n)
    spectrum = np.fft.rfft(white(n, rng))
    f = np.fft.rfftfreq(n, 1.0 / sr)
    # Three bands, each with its own decay: lows ring longest, as in a furnished room.
    splits = [(0, 700, 1.0), (700, 3500, 0.7 * brightness), (3500, sr / 2, 0.42 * brightness)]
    for lo, hi, factor in splits:
        band = np.fft.irfft(spectrum * ((f >= lo) & (f < hi)), n)
        ir += band * np.exp(-6.9 * t / (seconds * max(factor, 0.05)))
    ir *= np.clip((t - predelay) / 0.02, 0, 1)
    for _ in range(early):
        at = samples(rng.uniform(predelay * 0.5, 0.06), sr)
        ir[at] += rng.uniform(-1.5, 1.5) * 8.0 / np.sqrt(n / sr * 1000)
    return ir / np.sqrt(np.sum(ir ** 2))


def convolve(x, ir, cyclic=False):
    if cyclic:
        n = len(x)
        h = np.zeros(n)
        m = min(len(ir), n)
        h[:m] = ir[:m]
        return np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(h), n)
    n = len(x) + len(ir) - 1
    size = 1 << (n - 1).bit_length()
    y = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)
    return y[:n]


def with_reverb(x, sr, rng, seconds=0.6, wet=0.2, brightness=1.0, cyclic=False, tail=True):
    """Dry signal plus room. One-shots grow by the reverb tail (faded out) unless tail=False."""
    ir = reverb_ir(sr, seconds, rng, brightness)
    if cyclic:
        return x + wet * convolve(x, ir, cyclic=True)
    if tail:
        x = np.concatenate([x, np.zeros(len(ir))])
    y = x + wet * convolve(x, ir)[:len(x)]
    return y


# ---------------------------------------------------------------- placing and mixing

def mix_at(buffer, signal, start, gain=1.0, cyclic=False):
    """Add signal into buffer from sample `start`; a cyclic buffer wraps the overhang round."""
    n = len(buffer)
    if cyclic:
        start %= n
        pos = 0
        while pos < len(signal):
            take = min(len(signal) - pos, n - start)
            buffer[start:start + take] += gain * signal[pos:pos + take]
            pos += take
            start = 0
        return buffer
    if start >= n:
        return buffer
    take = min(len(signal), n - start)
    if start < 0:
        signal = signal[-start:]
        take = min(len(signal), n)
        start = 0
    buffer[start:start + take] += gain * signal[:take]
    return buffer


class Mix:
    """A one-shot under construction that grows to hold whatever is added, so no voice is
    ever cut off by a buffer that was sized too short."""

    def __init__(self, sr, seconds=None):
        self.sr = sr
        self.seconds = seconds
        self.buf = np.zeros(0)

    def add(self, at_seconds, signal, gain=1.0):
        start = samples(at_seconds, self.sr)
        need = start + len(signal)
        if need > len(self.buf):
            self.buf = np.concatenate([self.buf, np.zeros(need - len(self.buf))])
        self.buf[start:need] += gain * signal
        return self

    def out(self):
        return self.buf


def fit(x, sr, seconds, fade_portion=0.4):
    """Hold a one-shot to a length: a long gentle fade over its last part, then the cut."""
    n = samples(seconds, sr)
    if len(x) <= n:
        return x
    y = x[:n].copy()
    m = int(n * fade_portion)
    y[n - m:] *= (0.5 + 0.5 * np.cos(np.pi * (np.arange(m) + 1) / m)) ** 1.5
    return y


def trim_tail(x, sr, threshold_db=-60.0, keep=0.02):
    """Cut a one-shot where it has fallen below the threshold for good (plus a short margin)."""
    level = db(threshold_db) * np.max(np.abs(x))
    above = np.nonzero(np.abs(x) > level)[0]
    if len(above) == 0:
        return x
    end = min(len(x), above[-1] + samples(keep, sr))
    return x[:end]


def remove_dc(x, sr, cyclic=False, cutoff=25.0):
    """High-pass below hearing (DC and rumble). Loops filter circularly; one-shots padded."""
    gain = g_highpass(cutoff, 2)
    if cyclic:
        return spectral(x, sr, gain)
    return padded(x, sr, gain, 0.2)


def master_oneshot(x, sr, peak_db, fade_in=0.001, fade_out=0.03, trim=True):
    """Finish a one-shot: no DC, silent first and last sample, peak at peak_db."""
    y = remove_dc(x, sr)
    if trim:
        y = trim_tail(y, sr)
    y = fade(y, sr, fade_in, fade_out)
    return normalise(y, peak_db)


def master_loop(x, sr, peak_db, cyclic=True):
    y = remove_dc(x, sr, cyclic=cyclic)
    y -= np.mean(y, axis=-1, keepdims=True)
    return normalise(y, peak_db)


def normalise(x, peak_db):
    peak = np.max(np.abs(x))
    if peak == 0:
        return x
    return x * (db(peak_db) / peak)


def soft_limit(x, ceiling=0.9):
    """Gentle saturation above about half the ceiling, so rare overlaps never clip."""
    knee = ceiling * 0.6
    y = x.copy()
    over = np.abs(y) > knee
    span = ceiling - knee
    y[over] = np.sign(y[over]) * (knee + span * np.tanh((np.abs(y[over]) - knee) / span))
    return y


def pan(mono, position):
    """Equal-power pan, position -1 (left) to 1 (right); returns (2, n)."""
    angle = (position + 1) * np.pi / 4
    return np.vstack([mono * np.cos(angle), mono * np.sin(angle)])


# ---------------------------------------------------------------- files

def to_int16(x):
    return np.round(np.clip(x, -1.0, 32767 / 32768) * 32768).astype('<i2')


def write_wav(path, x, sr):
    """16-bit PCM; x is (n,) for mono or (2, n) for stereo."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    x = np.atleast_2d(x)
    data = to_int16(x.T.reshape(-1) if x.shape[0] > 1 else x[0])
    with wave.open(path, 'wb') as w:
        w.setnchannels(x.shape[0])
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(data.tobytes())


def write_ogg(path, x, sr, quality=2, serial=1):
    """Ogg Vorbis through Debian's oggenc; a fixed serial keeps the output reproducible."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, 'source.wav')
        write_wav(source, x, sr)
        subprocess.run(['oggenc', '-Q', '-q', str(quality), '-s', str(serial),
                        '-o', path, source], check=True)


def read_wav(path):
    """(samples as float (channels, n), rate) of a 16-bit PCM file."""
    with wave.open(path, 'rb') as w:
        if w.getsampwidth() != 2:
            raise ValueError('%s: not 16-bit' % path)
        channels = w.getnchannels()
        sr = w.getframerate()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').astype(float) / 32768
    return data.reshape(-1, channels).T, sr


def read_ogg(path):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, 'decoded.wav')
        subprocess.run(['oggdec', '-Q', '-o', out, path], check=True)
        return read_wav(out)
