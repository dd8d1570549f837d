#!/usr/bin/env python3
"""Tarnwick's own little synthesiser: writes the game's music and sounds as WAV files.

Standard library only. Everything is deterministic (fixed random seed), so running it again gives
the same files byte for byte.

    python3 tools/synth.py                      # writes into content/audio/
    python3 tools/synth.py --out DIR            # somewhere else
    python3 tools/synth.py --only Chop,Coins    # just some clips (names as in audio.json)

Output: 22050 Hz, mono, 16-bit PCM.
"""
import argparse
import math
import os
import random
import struct
import sys
import wave

SR = 22050
TAU = 2.0 * math.pi


# ---------------------------------------------------------------------------------------------
# small helpers

def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def mix_into(dst, src, start, gain=1.0, wrap=False):
    """Adds src into dst at sample `start`; with wrap, what runs past the end continues at 0."""
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain


def normalise(buf, peak):
    top = max(1e-9, max(abs(v) for v in buf))
    k = peak / top
    return [v * k for v in buf]


def fade_edges(buf, fade_in=0.002, fade_out=0.01):
    """Short ramps at both ends so a sound never starts or stops with a click."""
    a = max(1, int(fade_in * SR))
    b = max(1, int(fade_out * SR))
    n = len(buf)
    for i in range(min(a, n)):
        buf[i] *= i / a
    for i in range(min(b, n)):
        buf[n - 1 - i] *= i / b
    return buf


def lowpass(buf, cutoff):
    """One-pole low-pass; cutoff is a number (Hz) or a function of time in seconds."""
    out = [0.0] * len(buf)
    y = 0.0
    fixed = not callable(cutoff)
    if fixed:
        a = 1.0 - math.exp(-TAU * cutoff / SR)
    for i, x in enumerate(buf):
        if not fixed:
            a = 1.0 - math.exp(-TAU * cutoff(i / SR) / SR)
        y += a * (x - y)
        out[i] = y
    return out


def highpass(buf, cutoff):
    lp = lowpass(buf, cutoff)
    return [x - l for x, l in zip(buf, lp)]


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * SR))]


def tone(partials, seconds, attack=0.005, glide=None):
    """Sum of sine partials [(ratio, amplitude, decay_seconds)] over a base frequency.

    `glide(t)` gives the base frequency at time t (a number works too). Each partial decays
    exponentially with its own time constant; the attack is a short linear ramp.
    """
    if not callable(glide):
        f0 = glide
        glide = lambda t: f0  # noqa: E731
    n = int(seconds * SR)
    out = [0.0] * n
    phase = 0.0
    att = max(1, int(attack * SR))
    decays = [(r, amp, math.exp(-1.0 / (d * SR))) for (r, amp, d) in partials]
    levels = [amp for (_, amp, _) in partials]
    for i in range(n):
        t = i / SR
        phase += TAU * glide(t) / SR
        s = 0.0
        for k, (r, _, dk) in enumerate(decays):
            s += levels[k] * math.sin(phase * r)
            levels[k] *= dk
        if i < att:
            s *= i / att
        out[i] = s
    return out


# ---------------------------------------------------------------------------------------------
# instruments of the tune

_note_cache = {}


def pluck(note, seconds):
    """A soft plucked string: harmonics that fade faster the higher they are."""
    key = ("pluck", note, seconds)
    if key not in _note_cache:
        f = midi_hz(note)
        partials = []
        for k in range(1, 8):
            if f * k > 9000:
                break
            partials.append((k, 1.0 / k ** 1.6, 0.9 / (1.0 + 0.55 * (k - 1))))
        _note_cache[key] = fade_edges(tone(partials, seconds, attack=0.004, glide=f), 0.0, 0.05)
    return _note_cache[key]


def bell(note, seconds):
    """A gentle bell for the melody: fundamental, a soft octave and a faint twelfth."""
    key = ("bell", note, seconds)
    if key not in _note_cache:
        f = midi_hz(note)
        partials = [(1.0, 1.0, 1.1), (2.0, 0.28, 0.55), (3.0, 0.08, 0.3), (4.01, 0.03, 0.18)]
        _note_cache[key] = fade_edges(tone(partials, seconds, attack=0.012, glide=f), 0.0, 0.08)
    return _note_cache[key]


def bass(note, seconds):
    key = ("bass", note, seconds)
    if key not in _note_cache:
        f = midi_hz(note)
        partials = [(1.0, 1.0, 1.6), (2.0, 0.22, 0.5), (3.0, 0.05, 0.25)]
        _note_cache[key] = fade_edges(tone(partials, seconds, attack=0.015, glide=f), 0.0, 0.1)
    return _note_cache[key]


def pad(notes, seconds):
    """A warm chord: two slightly detuned soft voices per note, slow swell and release."""
    key = ("pad", tuple(notes), seconds)
    if key in _note_cache:
        return _note_cache[key]
    n = int(seconds * SR)
    out = [0.0] * n
    attack, release = 0.9, 1.2
    for note in notes:
        for detune in (-0.06, 0.06):  # semitones
            f = midi_hz(note + detune)
            w = TAU * f / SR
            for i in range(n):
                ph = w * i
                # sine plus a little second and third harmonic: soft, never buzzy
                out[i] += math.sin(ph) + 0.18 * math.sin(2 * ph) + 0.05 * math.sin(3 * ph)
    for i in range(n):
        t = i / SR
        env = min(1.0, t / attack) * min(1.0, (seconds - t) / release)
        out[i] *= max(0.0, env) / (2 * len(notes))
    _note_cache[key] = out
    return out


def shaker(seconds, rng, accent):
    buf = highpass(noise(seconds, rng), 3500)
    for i in range(len(buf)):
        t = i / SR
        buf[i] *= accent * math.exp(-t / 0.025) * min(1.0, t / 0.003)
    return buf


def reverb(dry, wet=0.28, warmup=None):
    """A small Schroeder reverb (four damped combs, two all-passes).

    `warmup` samples are run through first and dropped, so a looping piece can feed its own
    tail in and come out seamless.
    """
    pre = warmup or []
    src = pre + dry
    combs = [(557, 0.80), (593, 0.79), (641, 0.78), (677, 0.77)]
    damp = 0.35
    acc = [0.0] * len(src)
    for delay, fb in combs:
        buf = [0.0] * delay
        idx = 0
        store = 0.0
        for i, x in enumerate(src):
            y = buf[idx]
            store = y * (1.0 - damp) + store * damp
            buf[idx] = x + store * fb
            idx += 1
            if idx == delay:
                idx = 0
            acc[i] += y
    for delay in (277, 219):
        buf = [0.0] * delay
        idx = 0
        for i, x in enumerate(acc):
            b = buf[idx]
            y = -x + b
            buf[idx] = x + b * 0.5
            idx += 1
            if idx == delay:
                idx = 0
            acc[i] = y
    off = len(pre)
    return [d + wet * 0.25 * acc[off + i] for i, d in enumerate(dry)]


# ---------------------------------------------------------------------------------------------
# the tune: 16 bars at 80 beats a minute, 48 s, made to loop without a seam

BPM = 80
BEAT = 60.0 / BPM
BAR = 4 * BEAT

# chord name -> (bass root, pad voicing, arpeggio tones)
CHORDS = {
    "C": (48, [60, 64, 67], [60, 67, 72, 76]),
    "Am": (45, [57, 60, 64], [57, 64, 69, 72]),
    "F": (41, [57, 60, 65], [53, 60, 65, 69]),
    "G": (43, [55, 59, 62], [55, 62, 67, 71]),
    "Em": (40, [55, 59, 64], [52, 59, 64, 67]),
}
PROGRESSION = ["C", "Am", "F", "G", "C", "Am", "F", "G",
               "F", "G", "Em", "Am", "F", "G", "C", "G"]
ARP = [0, 1, 2, 3, 2, 1, 2, 1]  # eighth notes through the chord's tones

# melody as (bar, beat, midi note, beats held), bells over the second half of each section
MELODY = [
    (4, 0, 76, 2), (4, 2, 79, 1), (4, 3, 76, 1),
    (5, 0, 72, 2), (5, 2, 76, 1), (5, 3, 74, 1),
    (6, 0, 72, 2), (6, 2, 69, 1), (6, 3, 72, 1),
    (7, 0, 74, 3),
    (12, 0, 81, 2), (12, 2, 79, 1), (12, 3, 76, 1),
    (13, 0, 74, 2), (13, 2, 79, 1), (13, 3, 74, 1),
    (14, 0, 76, 3), (14, 3, 79, 1),
    (15, 0, 74, 4),
]


def at(seconds):
    return int(round(seconds * SR))


def render_tune():
    rng = random.Random(7)
    length = at(len(PROGRESSION) * BAR)
    dry = [0.0] * length
    for b, name in enumerate(PROGRESSION):
        root, voicing, tones = CHORDS[name]
        t0 = b * BAR
        # pad: overlaps the next bar a little, so chords blend into each other
        mix_into(dry, pad(voicing, BAR + 1.0), at(t0), 0.20, wrap=True)
        # bass: root on beat one, the fifth (or root) on beat three
        mix_into(dry, bass(root, 2.2), at(t0), 0.34, wrap=True)
        mix_into(dry, bass(root + (7 if b % 2 else 0), 2.2), at(t0 + 2 * BEAT), 0.26, wrap=True)
        # plucked arpeggio in eighths, the first of each bar a touch louder
        for k, idx in enumerate(ARP):
            gain = 0.21 if k == 0 else 0.15
            mix_into(dry, pluck(tones[idx], 1.6), at(t0 + k * BEAT / 2), gain, wrap=True)
        # a very soft shaker on the off-beats of the second section
        if b >= 8:
            for k in range(4):
                mix_into(dry, shaker(0.12, rng, 1.0), at(t0 + k * BEAT + BEAT / 2), 0.035, wrap=True)
    for bar, beat, note, held in MELODY:
        mix_into(dry, bell(note, held * BEAT + 1.2), at(bar * BAR + beat * BEAT), 0.24, wrap=True)
    # the reverb is warmed with the loop's own last seconds, so the start hears the end's tail
    tail = at(4.0)
    out = reverb(dry, wet=0.30, warmup=dry[-tail:])
    # gentle saturation keeps chord peaks round, then a moderate level
    out = [math.tanh(1.2 * v) for v in out]
    return normalise(out, 0.45)


# ---------------------------------------------------------------------------------------------
# one-shot sounds

def sfx_chop():
    rng = random.Random(11)
    dur = 0.30
    body = tone([(1.0, 1.0, 0.06), (2.3, 0.3, 0.03)], dur, attack=0.001,
                glide=lambda t: 140 + 140 * math.exp(-t / 0.03))
    tock = tone([(1.0, 0.6, 0.03), (1.5, 0.2, 0.02)], dur, attack=0.001, glide=820)
    click = lowpass(noise(dur, rng), 2600)
    for i in range(len(click)):
        click[i] *= math.exp(-(i / SR) / 0.012) * 2.2
    out = [a + b + c for a, b, c in zip(body, tock, click)]
    return fade_edges(normalise(out, 0.75), 0.001, 0.03)


def sfx_fall():
    rng = random.Random(12)
    dur = 1.25
    n = at(dur)
    out = [0.0] * n
    # rustle while it topples: filtered noise whose colour sinks, swelling towards the impact
    hit = 0.55
    rustle = lowpass(noise(hit + 0.05, rng), lambda t: 1800 - 1500 * (t / (hit + 0.05)))
    for i in range(len(rustle)):
        t = i / SR
        rustle[i] *= (t / hit) ** 1.5 * 1.6 if t < hit else math.exp(-(t - hit) / 0.02) * 1.6
    mix_into(out, rustle, 0)
    # the thud, then a smaller bounce
    for start, gain in ((hit, 1.0), (hit + 0.2, 0.35)):
        thud = tone([(1.0, 1.0, 0.18), (2.0, 0.25, 0.08)], dur - start, attack=0.002,
                    glide=lambda t: 48 + 50 * math.exp(-t / 0.05))
        rumble = lowpass(noise(0.35, rng), 400)
        for i in range(len(rumble)):
            rumble[i] *= math.exp(-(i / SR) / 0.07) * 2.5
        mix_into(out, thud, at(start), gain)
        mix_into(out, rumble, at(start), gain)
    return fade_edges(normalise(out, 0.8), 0.005, 0.08)


def sfx_pickup():
    dur = 0.20
    out = tone([(1.0, 1.0, 0.06), (2.0, 0.25, 0.03)], dur, attack=0.004,
               glide=lambda t: 620 + 700 * min(1.0, t / 0.07))
    return fade_edges(normalise(out, 0.6), 0.002, 0.03)


def sfx_coins():
    dur = 0.70
    out = [0.0] * at(dur)
    for start, f, gain in ((0.0, 1568.0, 1.0), (0.075, 2093.0, 0.9), (0.16, 2637.0, 0.5)):
        ding = tone([(1.0, 1.0, 0.14), (2.0, 0.18, 0.06), (2.76, 0.22, 0.05)], dur - start,
                    attack=0.001, glide=f)
        mix_into(out, ding, at(start), gain)
    return fade_edges(normalise(out, 0.6), 0.001, 0.05)


def sfx_unlock():
    dur = 1.6
    out = [0.0] * at(dur)
    for k, note in enumerate((72, 76, 79, 84)):
        mix_into(out, bell(note, dur - k * 0.09), at(k * 0.09), 0.5 if k < 3 else 0.6)
    swell = pad([60, 64, 67], dur)
    mix_into(out, swell, 0, 0.6)
    return fade_edges(normalise(reverb(out, wet=0.5), 0.7), 0.002, 0.1)


def sfx_button():
    dur = 0.09
    out = tone([(1.0, 1.0, 0.018), (2.0, 0.15, 0.01)], dur, attack=0.001,
               glide=lambda t: 700 + 350 * math.exp(-t / 0.01))
    return fade_edges(normalise(out, 0.5), 0.001, 0.02)


def sfx_toast():
    dur = 0.60
    out = [0.0] * at(dur)
    for start, note in ((0.0, 81), (0.11, 88)):
        mix_into(out, tone([(1.0, 1.0, 0.22), (2.0, 0.2, 0.1), (3.0, 0.06, 0.05)], dur - start,
                           attack=0.004, glide=midi_hz(note)), at(start), 1.0)
    return fade_edges(normalise(out, 0.55), 0.002, 0.06)


def sfx_splash():
    """A fish caught: a bright splash of water over a small rising blip."""
    rng = random.Random(13)
    dur = 0.55
    wash = highpass(lowpass(noise(dur, rng), lambda t: 5200 - 3800 * min(1.0, t / dur)), 300)
    for i in range(len(wash)):
        t = i / SR
        wash[i] *= (min(1.0, t / 0.015)) * math.exp(-t / 0.12) * 1.8
    blip = tone([(1.0, 1.0, 0.08), (2.0, 0.2, 0.04)], dur, attack=0.003,
                glide=lambda t: 420 + 500 * min(1.0, t / 0.09))
    out = [a + 0.5 * b for a, b in zip(wash, blip)]
    return fade_edges(normalise(out, 0.65), 0.002, 0.06)


def sfx_rustle():
    """A fruit tree shaken: leaves rustling in three quick waves."""
    rng = random.Random(14)
    dur = 0.7
    out = [0.0] * at(dur)
    for k, start in enumerate((0.0, 0.2, 0.38)):
        burst = highpass(lowpass(noise(0.3, rng), 3600), 700)
        for i in range(len(burst)):
            t = i / SR
            burst[i] *= math.sin(math.pi * min(1.0, t / 0.3)) ** 2
        mix_into(out, burst, at(start), 1.0 - 0.2 * k)
    return fade_edges(normalise(out, 0.5), 0.005, 0.05)


def sfx_type():
    """One typed letter of a dialogue line: a tiny soft tick, quiet enough to repeat."""
    dur = 0.06
    out = tone([(1.0, 1.0, 0.008), (2.5, 0.2, 0.004)], dur, attack=0.0005, glide=1250)
    return fade_edges(normalise(out, 0.28), 0.0005, 0.01)


# name -> (file, maker); the names are the clip names of content/audio/audio.json
CLIPS = {
    "IslandBreeze": ("music_island_breeze.wav", render_tune),
    "Chop": ("sfx_chop.wav", sfx_chop),
    "Fall": ("sfx_fall.wav", sfx_fall),
    "PickUp": ("sfx_pickup.wav", sfx_pickup),
    "Coins": ("sfx_coins.wav", sfx_coins),
    "Unlock": ("sfx_unlock.wav", sfx_unlock),
    "Button": ("sfx_button.wav", sfx_button),
    "Toast": ("sfx_toast.wav", sfx_toast),
    "Splash": ("sfx_splash.wav", sfx_splash),
    "Rustle": ("sfx_rustle.wav", sfx_rustle),
    "Type": ("sfx_type.wav", sfx_type),
}


def write_wav(path, samples):
    frames = bytearray()
    for v in samples:
        s = int(round(max(-1.0, min(1.0, v)) * 32767))
        frames += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "content", "audio"))
    p = argparse.ArgumentParser(description="Writes Tarnwick's music and sounds as WAV files.")
    p.add_argument("--out", default=default_out, help="output folder (default: content/audio)")
    p.add_argument("--only", default="", help="comma-separated clip names to write")
    args = p.parse_args(argv)
    wanted = [n for n in args.only.split(",") if n] or list(CLIPS)
    unknown = [n for n in wanted if n not in CLIPS]
    if unknown:
        p.error("unknown clip name(s): " + ", ".join(unknown) + "; known: " + ", ".join(CLIPS))
    os.makedirs(args.out, exist_ok=True)
    for name in wanted:
        file, make = CLIPS[name]
        samples = make()
        path = os.path.join(args.out, file)
        write_wav(path, samples)
        print(f"{name}: {path} ({len(samples) / SR:.2f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
