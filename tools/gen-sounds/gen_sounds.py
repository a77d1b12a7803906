#!/usr/bin/env python3
"""Writes data/sounds/on.wav and data/sounds/off.wav, the prompt sounds a
trainer plays when a cheat switches on and off. See README.md.

Only the standard library is used, and nothing is random, so a rerun gives the
same bytes (barring a last-bit difference in a platform's sin()).
"""

import argparse
import math
import pathlib
import struct

# The trainers and their tests know these formats and sizes, so they are fixed
# here rather than derived from a duration.
ON_RATE, ON_SAMPLES = 22050, 4507  # 16-bit signed, 9058 bytes in all
OFF_RATE, OFF_SAMPLES = 11025, 2334  # 8-bit unsigned, 2378 bytes in all

# Peak level as a fraction of full scale (about -8 dBFS): clearly audible over
# game music without startling anyone.
PEAK = 0.40


def wave_file(rate, bits, data):
    """A canonical 44-byte RIFF header (one fmt chunk of 16 bytes, then the
    data chunk) in front of mono PCM data."""
    block = bits // 8
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * block, block, bits)
    header += b"data" + struct.pack("<I", len(data))
    assert len(header) == 44
    return header + data


def raised_cosine(x):
    """0 at x <= 0, 1 at x >= 1, smooth in between: fades without clicks."""
    x = min(max(x, 0.0), 1.0)
    return 0.5 - 0.5 * math.cos(math.pi * x)


def glide(start_hz, end_hz, fraction):
    """Exponential glide, so the pitch moves evenly to the ear."""
    return start_hz * (end_hz / start_hz) ** fraction


def normalized(samples):
    peak = max(abs(s) for s in samples)
    return [s * PEAK / peak for s in samples]


def on_sound():
    """Two short notes, each sliding upwards, the second higher than the
    first: a bright rising chirp. Both notes carry some second and third
    harmonic for brightness (the highest, 3 x 1568 Hz, stays well under the
    11025 Hz limit of the rate)."""
    split = ON_SAMPLES * 9 // 20  # the first note is a little shorter
    notes = [(0, split, 880.0, 1046.5), (split, ON_SAMPLES, 1318.5, 1568.0)]
    fade_in = round(0.004 * ON_RATE)
    fade_out = round(0.012 * ON_RATE)
    samples = []
    for begin, end, low, high in notes:
        phase = 0.0
        length = end - begin
        for i in range(length):
            fraction = i / length
            phase += 2.0 * math.pi * glide(low, high, fraction) / ON_RATE
            tone = math.sin(phase) + 0.30 * math.sin(2 * phase) + 0.12 * math.sin(3 * phase)
            # Each note starts and ends at silence, which keeps the two notes
            # apart and the jump between their pitches free of clicks; a gentle
            # decay makes them ring rather than buzz.
            envelope = raised_cosine(i / fade_in) * raised_cosine((length - 1 - i) / fade_out)
            envelope *= math.exp(-3.0 * i / ON_RATE / 0.2)
            samples.append(tone * envelope)
    data = bytearray()
    for s in normalized(samples):
        data += struct.pack("<h", math.floor(s * 32767 + 0.5))
    return wave_file(ON_RATE, 16, bytes(data))


def off_sound():
    """One lower note falling by an octave, D5 to D4, that fades out: the
    opposite of the ON sound in pitch and direction."""
    fade_in = round(0.004 * OFF_RATE)
    hold = OFF_SAMPLES * 3 // 10  # full level for the first 30 %, then fading
    samples = []
    phase = 0.0
    for i in range(OFF_SAMPLES):
        fraction = i / OFF_SAMPLES
        phase += 2.0 * math.pi * glide(587.3, 293.7, fraction) / OFF_RATE
        tone = math.sin(phase) + 0.20 * math.sin(2 * phase)
        fade = 1.0 - raised_cosine((i - hold) / (OFF_SAMPLES - 1 - hold))
        samples.append(tone * raised_cosine(i / fade_in) * fade)
    # 8-bit PCM is unsigned: silence is 128.
    data = bytes(min(255, max(0, 128 + math.floor(s * 127 + 0.5))) for s in normalized(samples))
    return wave_file(OFF_RATE, 8, data)


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=root / "data" / "sounds",
                        help="folder to write on.wav and off.wav into (default: data/sounds)")
    out = parser.parse_args().out
    out.mkdir(parents=True, exist_ok=True)
    for name, sound, size in (("on.wav", on_sound(), 9058), ("off.wav", off_sound(), 2378)):
        assert len(sound) == size, f"{name}: {len(sound)} bytes, expected {size}"
        (out / name).write_bytes(sound)
        print(f"{out / name}: {len(sound)} bytes")


if __name__ == "__main__":
    main()
