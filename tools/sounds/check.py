"""Waveform checks of the generated sounds, and spectrogram sheets for a person to look at.

    /usr/bin/python3 tools/sounds/check.py                 # check every generated file
    /usr/bin/python3 tools/sounds/check.py --sheet out.png assets/Sounds/*.wav

A file fails when it peaks at or above -1 dBFS, carries a DC offset, starts or ends with a jump
(one-shots must begin and end at silence), or, for a loop, when the step across its seam stands
out from the steps inside it. Lengths are held to what each group should be.
"""

import argparse
import glob
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dsp  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))

# (glob under the repository, is a loop, shortest, longest seconds)
GROUPS = [
    ('assets/Sounds/*.wav', False, 0.1, 8.0),
    ('assets/Music/*.ogg', True, 45.0, 120.0),
    ('assets/Level*/sounds/click_*.wav', False, 0.08, 1.5),
    ('content/bundles/Level*/sounds/click_*.wav', False, 0.08, 1.5),
    ('assets/Level*/sounds/idle_*.wav', False, 0.3, 4.0),
    ('content/bundles/Level*/sounds/idle_*.wav', False, 0.3, 4.0),
    ('assets/Level*/sounds/ambient_*.wav', False, 10.0, 20.0),
    ('content/bundles/Level*/sounds/ambient_*.wav', False, 10.0, 20.0),
]

PEAK_LIMIT_DB = -1.0


def load(path):
    if path.endswith('.ogg'):
        return dsp.read_ogg(path)
    return dsp.read_wav(path)


def analyse(path, loop):
    x, sr = load(path)
    mono = x.mean(axis=0)
    peak = np.max(np.abs(x))
    rms = np.sqrt(np.mean(mono ** 2))
    steps = np.abs(np.diff(x, axis=1))
    typical = np.percentile(steps, 99.9)
    info = {
        'seconds': x.shape[1] / sr,
        'rate': sr,
        'channels': x.shape[0],
        'peak_db': 20 * np.log10(max(peak, 1e-9)),
        'rms_db': 20 * np.log10(max(rms, 1e-9)),
        'dc': float(np.max(np.abs(x.mean(axis=1)))),
        'first': float(np.max(np.abs(x[:, 0]))),
        'last': float(np.max(np.abs(x[:, -1]))),
        'seam': float(np.max(np.abs(x[:, 0] - x[:, -1]))),
        'typical_step': float(typical),
    }
    return info


def problems(info, loop, shortest, longest):
    found = []
    if info['peak_db'] >= PEAK_LIMIT_DB:
        found.append('peak %.2f dBFS' % info['peak_db'])
    if info['peak_db'] < -30:
        found.append('nearly silent (peak %.1f dBFS)' % info['peak_db'])
    if info['dc'] > 0.002:
        found.append('DC offset %.4f' % info['dc'])
    if not shortest <= info['seconds'] <= longest:
        found.append('length %.2f s outside %.1f..%.1f' % (info['seconds'], shortest, longest))
    if loop:
        # Vorbis smears a little, so the seam may be as large as a busy step inside the track.
        if info['seam'] > max(info['typical_step'] * 1.5, 0.002):
            found.append('loop seam jumps %.4f (typical step %.4f)' % (info['seam'], info['typical_step']))
    else:
        if info['first'] > 0.001 or info['last'] > 0.001:
            found.append('does not start and end at silence (%.4f, %.4f)' % (info['first'], info['last']))
    return found


def check_all(verbose=True):
    failures = 0
    total_bytes = 0
    for pattern, loop, shortest, longest in GROUPS:
        for path in sorted(glob.glob(os.path.join(ROOT, pattern))):
            total_bytes += os.path.getsize(path)
            info = analyse(path, loop)
            found = problems(info, loop, shortest, longest)
            failures += bool(found)
            if verbose or found:
                print('%-58s %5.2fs %5d Hz %dch peak %6.2f rms %6.1f %s' % (
                    os.path.relpath(path, ROOT), info['seconds'], info['rate'], info['channels'],
                    info['peak_db'], info['rms_db'], ('  FAIL: ' + '; '.join(found)) if found else ''))
    # Sound files in the bundles count once each; the whole set is what the repository carries.
    print('total %.1f MB' % (total_bytes / 1e6))
    return failures


# ---------------------------------------------------------------- spectrogram sheets

def spectrogram(mono, sr, width, height):
    size = 1024
    hop = max(64, (len(mono) - size) // max(width, 1))
    frames = max(1, (len(mono) - size) // hop)
    window = np.hanning(size)
    cols = []
    for i in range(frames):
        seg = mono[i * hop:i * hop + size]
        if len(seg) < size:
            seg = np.pad(seg, (0, size - len(seg)))
        cols.append(np.abs(np.fft.rfft(seg * window)))
    spectrum = np.array(cols).T + 1e-9
    freqs = np.fft.rfftfreq(size, 1.0 / sr)
    # Log frequency axis from 50 Hz to 16 kHz (or Nyquist).
    top = min(16000, sr / 2)
    rows = np.geomspace(50, top, height)[::-1]
    idx = np.clip(np.searchsorted(freqs, rows), 0, len(freqs) - 1)
    img = 20 * np.log10(spectrum[idx] / (size / 4))
    img = np.clip((img + 90) / 90, 0, 1)
    from PIL import Image
    col_idx = np.linspace(0, img.shape[1] - 1, width).astype(int)
    img = img[:, col_idx]
    r = np.clip(img * 3 - 1.2, 0, 1)
    g = np.clip(img * 3 - 1.9, 0, 1) + np.clip(img * 1.2 - 0.4, 0, 1) * 0.3
    b = np.clip(np.sin(img * np.pi) * 0.9, 0, 1)
    rgb = (np.stack([r, np.clip(g, 0, 1), b], axis=-1) * 255).astype(np.uint8)
    return Image.fromarray(rgb)


def sheet(paths, out, width=900, row=110):
    from PIL import Image, ImageDraw
    image = Image.new('RGB', (width, row * len(paths)), (16, 16, 24))
    draw = ImageDraw.Draw(image)
    for k, path in enumerate(paths):
        x, sr = load(path)
        mono = x.mean(axis=0)
        wave_h = 30
        y0 = k * row
        # Waveform envelope on top.
        cols = np.array_split(mono, width)
        for i, c in enumerate(cols):
            if len(c) == 0:
                continue
            hi, lo = np.max(c), np.min(c)
            draw.line([(i, y0 + wave_h / 2 - hi * wave_h / 2), (i, y0 + wave_h / 2 - lo * wave_h / 2)],
                      fill=(120, 200, 255))
        image.paste(spectrogram(mono, sr, width, row - wave_h - 4), (0, y0 + wave_h))
        draw.text((4, y0 + 2), '%s  %.2f s' % (os.path.basename(path), x.shape[1] / sr), fill=(255, 255, 255))
    image.save(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--sheet', help='write a spectrogram sheet of the given files to this PNG')
    parser.add_argument('--quiet', action='store_true', help='print only failures')
    parser.add_argument('files', nargs='*')
    args = parser.parse_args()
    if args.sheet:
        sheet(args.files, args.sheet)
        return 0
    failures = check_all(not args.quiet)
    if failures:
        print('%d file(s) failed' % failures)
        return 1
    print('all sounds pass')
    return 0


if __name__ == '__main__':
    sys.exit(main())
