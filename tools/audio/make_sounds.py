#!/usr/bin/env python3
"""Synthesises the game's sounds as small mono 16-bit WAV files (assets/audio/NAME.wav).

Standard library only; a fixed seed makes every run write the same bytes:
    python3 tools/audio/make_sounds.py [OUT]
hit       the racket's stroke: a short bright knock
bounce    the ball on the court: a soft low thud
point     a point won: a rising three-note chime
lose      a point lost: two falling notes
matchpoint  the match-point banner: a short fanfare
fire      the ball catching fire: a rising whoosh
crowd     the crowd's murmur, looped under the match
cheer     the crowd cheering a point won: a swell of voices and clapping
groan     the crowd despairing at a point lost: voices sinking into an "ohh"
music     the background tune, looped
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def envelope(t, attack, decay_rate):
    return min(1.0, t / attack) * math.exp(-decay_rate * t) if attack > 0 else math.exp(-decay_rate * t)


def tone(freq, seconds, attack=0.005, decay=6.0, harmonics=(1.0, 0.4, 0.15), rate=RATE):
    out = []
    for i in range(int(seconds * rate)):
        t = i / rate
        s = sum(a * math.sin(2 * math.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
        out.append(s * envelope(t, attack, decay) / sum(harmonics))
    return out


def noise(seconds, rng, rate=RATE):
    return [rng.uniform(-1, 1) for _ in range(int(seconds * rate))]


def lowpass(samples, amount):
    out, y = [], 0.0
    for x in samples:
        y += amount * (x - y)
        out.append(y)
    return out


def mix(*tracks, offsets=None):
    offsets = offsets or [0] * len(tracks)
    n = max(len(t) + o for t, o in zip(tracks, offsets))
    out = [0.0] * n
    for t, o in zip(tracks, offsets):
        for i, x in enumerate(t):
            out[i + o] += x
    return out


def normalise(samples, peak=0.8):
    top = max(abs(x) for x in samples) or 1.0
    return [x * peak / top for x in samples]


def fade_edges(samples, seconds, rate=RATE):
    n = int(seconds * rate)
    for i in range(min(n, len(samples))):
        samples[i] *= i / n
        samples[-1 - i] *= i / n
    return samples


def hit(rng):
    knock = [x * envelope(i / RATE, 0.001, 60) for i, x in enumerate(lowpass(noise(0.12, rng), 0.5))]
    ping = tone(880, 0.12, decay=35, harmonics=(1.0, 0.5, 0.3))
    return normalise(mix(knock, ping), 0.9)


def bounce(rng):
    thud = tone(140, 0.14, attack=0.002, decay=30, harmonics=(1.0, 0.3))
    tap = [x * envelope(i / RATE, 0.001, 90) for i, x in enumerate(lowpass(noise(0.06, rng), 0.25))]
    return normalise(mix(thud, tap), 0.7)


def notes(freqs, step, length, decay=5.0):
    parts = [tone(f, length, decay=decay) for f in freqs]
    return mix(*parts, offsets=[int(k * step * RATE) for k in range(len(freqs))])


def point(rng):
    return normalise(notes([523.25, 659.25, 783.99], 0.09, 0.45), 0.7)


def lose(rng):
    return normalise(notes([392.0, 311.13], 0.18, 0.5, decay=4.0), 0.6)


def matchpoint(rng):
    fanfare = notes([392.0, 523.25, 659.25, 783.99], 0.12, 0.35, decay=4.0)
    chord = mix(*(tone(f, 0.6, decay=3.0) for f in (523.25, 659.25, 783.99)))
    return normalise(mix(fanfare, chord, offsets=[0, int(0.48 * RATE)]), 0.75)


def fire(rng):
    n = int(0.8 * RATE)
    raw = noise(0.8, rng)
    out, y = [], 0.0
    for i, x in enumerate(raw):
        t = i / n
        y += (0.02 + 0.3 * t) * (x - y)  # brighter as it grows
        out.append(y * math.sin(math.pi * t) ** 0.7)
    return normalise(out, 0.7)


def crowd_voices(rng, seconds, excitement):
    out = [0.0] * int(seconds * RATE)
    for _ in range(int(40 * seconds)):
        f = rng.uniform(180, 420) * (1 + excitement * 0.5)
        start = rng.randrange(len(out))
        length = int(rng.uniform(0.15, 0.5) * RATE)
        vib = rng.uniform(4, 7)
        for i in range(min(length, len(out) - start)):
            t = i / RATE
            env = math.sin(math.pi * i / length)
            out[start + i] += env * 0.2 * math.sin(2 * math.pi * f * t + 0.6 * math.sin(2 * math.pi * vib * t))
    hiss = lowpass(noise(seconds, rng), 0.08)
    return mix(out, [x * (0.6 + excitement) for x in hiss])


def crowd(rng):
    # A loop: the ends fade into each other so it repeats without a click.
    s = crowd_voices(rng, 4.0, 0.0)
    half = int(0.5 * RATE)
    body = s[: len(s) - half]
    for i in range(half):
        w = i / half
        body[i] = body[i] * w + s[len(s) - half + i] * (1 - w)
    return normalise(body, 0.35)


def claps(rng, seconds, per_second):
    out = [0.0] * int(seconds * RATE)
    for _ in range(int(per_second * seconds)):
        start = rng.randrange(len(out))
        burst = lowpass(noise(0.03, rng), 0.6)
        for i, x in enumerate(burst):
            if start + i < len(out):
                out[start + i] += x * envelope(i / RATE, 0.001, 120)
    return out


def swell(samples, rise, fall):
    n = len(samples)
    for i in range(n):
        t = i / n
        samples[i] *= min(1.0, t / rise) * min(1.0, (1 - t) / fall)
    return samples


def cheer(rng):
    # Excited voices over a patter of hands, rising fast and dying away.
    voices = crowd_voices(rng, 1.8, 1.0)
    hands = claps(rng, 1.8, 90)
    return normalise(swell(mix(voices, [0.8 * x for x in hands]), 0.12, 0.5), 0.6)


def groan(rng):
    # Many voices on a falling "ohh", with a breath of hiss beneath.
    seconds = 1.4
    out = [0.0] * int(seconds * RATE)
    for _ in range(28):
        f0 = rng.uniform(150, 320)
        start = rng.randrange(int(0.15 * RATE))
        length = int(rng.uniform(0.8, 1.2) * RATE)
        phase = 0.0
        for i in range(min(length, len(out) - start)):
            t = i / length
            phase += 2 * math.pi * f0 * (1 - 0.35 * t) / RATE
            env = math.sin(math.pi * t) ** 0.8
            out[start + i] += env * 0.2 * (math.sin(phase) + 0.3 * math.sin(2 * phase))
    hiss = lowpass(noise(seconds, rng), 0.05)
    return normalise(swell(mix(out, [0.5 * x for x in hiss]), 0.1, 0.4), 0.55)


def music(rng):
    # Four bars of a bright loop at 120 beats per minute: bass, chords and a little tune.
    beat = 0.5
    chords = [(261.63, 329.63, 392.0), (220.0, 261.63, 329.63), (174.61, 220.0, 261.63), (196.0, 246.94, 293.66)]
    tune = [784, 659, 523, 659, 659, 523, 440, 523, 523, 440, 349, 440, 494, 587, 784, 587]
    total = int(16 * beat * RATE)
    out = [0.0] * total
    for bar, chord in enumerate(chords):
        for b in range(4):
            at = int((bar * 4 + b) * beat * RATE)
            for k, x in enumerate(tone(chord[0] / 2, beat, decay=4, harmonics=(1.0, 0.5))):
                if at + k < total:
                    out[at + k] += 0.5 * x
            if b % 2 == 1:
                for f in chord:
                    for k, x in enumerate(tone(f, beat * 0.9, decay=6, harmonics=(1.0, 0.2))):
                        if at + k < total:
                            out[at + k] += 0.18 * x
    for n, f in enumerate(tune):
        at = int(n * beat * RATE)
        for k, x in enumerate(tone(f, beat * 0.95, attack=0.01, decay=3, harmonics=(1.0, 0.3, 0.1))):
            if at + k < total:
                out[at + k] += 0.3 * x
    return normalise(out, 0.6)


SOUNDS = {"hit": hit, "bounce": bounce, "point": point, "lose": lose, "matchpoint": matchpoint, "fire": fire,
          "crowd": crowd, "cheer": cheer, "groan": groan, "music": music}


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(x * 32767)))) for x in samples))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "audio")
    os.makedirs(out, exist_ok=True)
    for name, make in SOUNDS.items():
        samples = make(random.Random(name))
        if name not in ("crowd", "music"):
            samples = fade_edges(samples, 0.003)
        write(os.path.join(out, name + ".wav"), samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
