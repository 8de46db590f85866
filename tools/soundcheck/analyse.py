#!/usr/bin/env python3
"""Reads a capture of the game's sound (SDL's disk audio driver: raw 32-bit float, stereo,
44100 Hz) and prints what is in it, window by window: the level, the peak, the loudest
frequency and the energy in four bands; then the clipped samples and the clicks found.

    python3 tools/soundcheck/analyse.py /tmp/x.raw [--window 0.25] [--from S] [--to S]

A click is a jump between neighbouring samples far steeper than anything else the signal does
around it: a sound cut dead, a loop that does not meet itself, a step in volume.
"""
import argparse
import cmath
import math
import struct
import sys

RATE = 44100
BANDS = [(20, 250, "low"), (250, 1000, "mid"), (1000, 4000, "high"), (4000, 11000, "air")]


def read_mono(path):
    with open(path, "rb") as f:
        data = f.read()
    count = len(data) // 4
    samples = struct.unpack("<%df" % count, data[: count * 4])
    left, right = samples[0::2], samples[1::2]
    return [0.5 * (a + b) for a, b in zip(left, right)], max(map(abs, samples), default=0.0), \
        sum(1 for s in samples if abs(s) >= 0.999)


def fft(x):
    n = len(x)
    if n == 1:
        return list(x)
    even, odd = fft(x[0::2]), fft(x[1::2])
    out = [0j] * n
    for k in range(n // 2):
        t = cmath.exp(-2j * math.pi * k / n) * odd[k]
        out[k] = even[k] + t
        out[k + n // 2] = even[k] - t
    return out


def spectrum(chunk, size=2048):
    chunk = chunk[:size] + [0.0] * max(0, size - len(chunk))
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / (size - 1)) for i in range(size)]
    bins = fft([c * w for c, w in zip(chunk, window)])[: size // 2]
    return [abs(b) for b in bins], RATE / size


def db(value):
    return 20 * math.log10(value) if value > 1e-9 else -180.0


def clicks(mono, start, end):
    """Jumps far steeper than anything else within 20 ms either side of them: a sound that
    repeats its steep edges (an engine's firing, a note's attack within its beat) is not a
    click; a lone step is."""
    found = []
    block, near, reach = 256, RATE // 1000, RATE // 50
    slopes = [0.0] + [abs(mono[i] - mono[i - 1]) for i in range(1, len(mono))]
    for b in range(max(start, reach), min(end, len(mono) - reach) - block, block):
        worst = max(range(b, b + block), key=lambda i: slopes[i])
        if slopes[worst] < 0.05:
            continue
        around = max(max(slopes[worst - reach: worst - near]), max(slopes[worst + near: worst + reach]))
        if slopes[worst] > 2.5 * around:
            found.append((worst / RATE, slopes[worst], around))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("capture")
    parser.add_argument("--window", type=float, default=0.25)
    parser.add_argument("--from", dest="start", type=float, default=0.0)
    parser.add_argument("--to", dest="end", type=float, default=1e9)
    args = parser.parse_args()
    mono, peak, clipped = read_mono(args.capture)
    seconds = len(mono) / RATE
    print("%.2f s, peak %.3f (%.1f dBFS), %d clipped samples" % (seconds, peak, db(peak), clipped))
    step = int(args.window * RATE)
    first = int(args.start * RATE)
    last = min(len(mono), int(args.end * RATE))
    print("   time    rms dB   peak   top Hz    low   mid  high   air (dB)")
    for at in range(first, last - step + 1, step):
        chunk = mono[at: at + step]
        rms = math.sqrt(sum(c * c for c in chunk) / len(chunk))
        if rms < 1e-5:
            print("%7.2f    silent" % (at / RATE))
            continue
        mags, width = spectrum(chunk)
        top = max(range(1, len(mags)), key=lambda i: mags[i]) * width
        energies = []
        for lo, hi, _ in BANDS:
            energies.append(db(math.sqrt(sum(m * m for m in mags[int(lo / width): int(hi / width)]))
                               / len(mags)))
        print("%7.2f  %7.1f  %5.3f  %7.0f  %s" % (at / RATE, db(rms), max(map(abs, chunk)), top,
                                               " ".join("%5.0f" % e for e in energies)))
    found = clicks(mono, first, last)
    print("%d clicks" % len(found))
    for at, jump, typical in found[:40]:
        print("  click at %.3f s: jump %.3f, steepest nearby %.4f" % (at, jump, typical))
    return 0


if __name__ == "__main__":
    sys.exit(main())
