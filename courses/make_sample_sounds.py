#!/usr/bin/env python3
"""Writes the sample course's sounds into courses/sample/sound/.

The files are committed, so the build needs no tool; run this only to change them:

    python3 courses/make_sample_sounds.py

greeting.wav is a school bell's two-note chime ("ding-dong"): 8 kHz, mono, 16-bit, 1.6 s.
"""

import math
import os
import struct
import wave

RATE = 8000
SECONDS = 1.6

# A struck bell: a fundamental and a few inharmonic partials, each dying away at its own
# rate (the higher, the sooner), so the chime sounds round rather than electronic.
PARTIALS = ((1.0, 1.0, 2.2), (2.0, 0.45, 3.5), (2.76, 0.25, 5.0), (5.4, 0.08, 8.0))


def bell(freq, t):
    if t < 0:
        return 0.0
    attack = min(1.0, t / 0.006)  # no click at the strike
    return attack * sum(
        amp * math.exp(-decay * t) * math.sin(2 * math.pi * freq * ratio * t)
        for ratio, amp, decay in PARTIALS
    )


def chime():
    # E5 then C5, the second note struck while the first still rings.
    notes = ((659.25, 0.0), (523.25, 0.55))
    samples = []
    for i in range(int(RATE * SECONDS)):
        t = i / RATE
        samples.append(sum(bell(f, t - start) for f, start in notes))
    peak = max(abs(s) for s in samples)
    fade = int(RATE * 0.05)  # end on silence
    out = []
    for i, s in enumerate(samples):
        gain = min(1.0, (len(samples) - i) / fade)
        out.append(int(round(s / peak * 0.7 * gain * 32767)))
    return out


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples))


if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample", "sound")
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "greeting.wav"), chime())
