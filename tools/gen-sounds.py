#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Synthesises Mimecraft's four embedded SOUND resources.

    python3 tools/gen-sounds.py [output-folder]

writes (by default into media-resources/sounds/):

    16.wav  PCM mono 8000 Hz 8-bit, 4824 bytes   the splash chime (~0.6 s)
    17.wav  PCM mono 11025 Hz 8-bit, 22384 bytes the Make error sound (~2.0 s)
    19.wav  PCM mono 11025 Hz 8-bit, 6660 bytes  the file error knock (~0.6 s)
    18.mid  standard MIDI file, format 1, 13 tracks, 144 ticks per quarter,
            ~62.1 s, 14288 bytes                 the About-box music

Everything is computed, nothing is random (the noise of the knock comes from
a fixed linear congruential generator), so running it again gives the same
bytes. Only the Python standard library is used.
"""

import math
import os
import struct
import sys

# --------------------------------------------------------------------------
# WAV sounds
# --------------------------------------------------------------------------

WAV_HEADER_SIZE = 44


def wav_image(samples, rate):
    """A canonical 44-byte-header PCM WAV, mono, 8-bit unsigned."""
    data = bytes(samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate, 1, 8)
    header += b"data" + struct.pack("<I", len(data))
    assert len(header) == WAV_HEADER_SIZE
    return header + data


def quantise(signal, fade_in_s, fade_out_s, rate):
    """Floats in -1..1 to unsigned 8-bit samples, with raised-cosine fades at
    both ends so that the sound starts and ends on the centre line (128) and
    doesn't click."""
    n = len(signal)
    fi = max(1, int(fade_in_s * rate))
    fo = max(1, int(fade_out_s * rate))
    out = []
    for i, x in enumerate(signal):
        g = 1.0
        if i < fi:
            g *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
        if i >= n - fo:
            k = n - 1 - i  # fo-1 .. 0
            g *= 0.5 - 0.5 * math.cos(math.pi * k / fo)
        v = max(-1.0, min(1.0, x * g))
        out.append(max(0, min(255, int(round(128 + 127 * v)))))
    return out


def normalise(signal, peak):
    m = max(abs(x) for x in signal) or 1.0
    return [x * peak / m for x in signal]


def chime(rate, count):
    """Two bright bell strokes a major sixth apart (G6 then E7), each with a
    few slightly inharmonic partials that ring and decay."""
    partials = [(1.0, 1.0, 1.0), (2.0, 0.45, 1.6), (3.01, 0.22, 2.4),
                (4.16, 0.12, 3.2)]  # ratio, level, decay speed-up

    def bell(t, f, decay):
        s = 0.0
        for ratio, level, speed in partials:
            fr = f * ratio
            if fr >= rate / 2:
                continue
            s += level * math.sin(2 * math.pi * fr * t) * math.exp(-t * decay * speed)
        # a soft attack of 3 ms keeps the stroke from clicking
        return s * min(1.0, t / 0.003)

    sig = []
    for i in range(count):
        t = i / rate
        s = 0.8 * bell(t, 783.99, 5.0)          # G5 an octave up
        if t >= 0.12:
            s += 0.9 * bell(t - 0.12, 1318.51, 6.0)  # E6
        sig.append(s)
    return quantise(normalise(sig, 0.9), 0.002, 0.06, rate)


def saw(phase, harmonics):
    """A band-limited sawtooth from a few harmonics."""
    return sum(math.sin(k * phase) / k for k in range(1, harmonics + 1))


def error_sound(rate, count):
    """A low, brassy "wah-wah-wah-waaah": three falling notes and a long last
    one that sags and wobbles. Nobody mistakes it for success."""
    notes = [  # start, length, frequency (Hz)
        (0.00, 0.36, 196.00),  # G3
        (0.40, 0.36, 185.00),  # F#3
        (0.80, 0.36, 174.61),  # F3
        (1.20, 0.80, 164.81),  # E3, held, bending down
    ]
    sig = [0.0] * count
    for index, (start, length, freq) in enumerate(notes):
        first = int(start * rate)
        n = int(length * rate)
        phase = 0.0
        last = index == len(notes) - 1
        for j in range(n):
            i = first + j
            if i >= count:
                break
            t = j / rate
            f = freq
            if last:
                # sag a semitone and wobble like a mute in a bell
                f = freq * (1.0 - 0.06 * min(1.0, t / 0.8)) * (1.0 + 0.012 * math.sin(2 * math.pi * 6.0 * t))
            phase += 2 * math.pi * f / rate
            harm = max(1, min(12, int((rate / 2) / f) - 1))
            v = saw(phase, harm)
            # "wah": the tone opens after the attack and closes at the end
            env = min(1.0, t / 0.03) * min(1.0, (length - t) / 0.05)
            wah = 0.55 + 0.45 * math.sin(math.pi * min(1.0, t / length))
            sig[i] += v * env * wah
    return quantise(normalise(sig, 0.85), 0.005, 0.08, rate)


class Lcg:
    """Fixed noise source (the constants of Numerical Recipes)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def knock(rate, count):
    """Two knocks on a wooden door: a damped low resonance with a short burst
    of filtered noise for the contact, the second one a little softer."""
    rng = Lcg(19)
    sig = [0.0] * count
    for start, level in ((0.02, 1.0), (0.22, 0.8)):
        first = int(start * rate)
        lp = 0.0
        for j in range(int(0.3 * rate)):
            i = first + j
            if i >= count:
                break
            t = j / rate
            body = (math.sin(2 * math.pi * 180 * t) * math.exp(-t * 38)
                    + 0.6 * math.sin(2 * math.pi * 310 * t) * math.exp(-t * 55)
                    + 0.3 * math.sin(2 * math.pi * 520 * t) * math.exp(-t * 80))
            lp += 0.35 * (rng.next() - lp)  # one-pole low-pass noise
            contact = lp * math.exp(-t * 160) * 1.6
            attack = min(1.0, t / 0.0015)
            sig[i] += level * attack * (body + contact)
    return quantise(normalise(sig, 0.9), 0.002, 0.05, rate)


def make_wav(generator, rate, total_size):
    count = total_size - WAV_HEADER_SIZE
    image = wav_image(generator(rate, count), rate)
    assert len(image) == total_size, (len(image), total_size)
    return image


# --------------------------------------------------------------------------
# The music: a standard MIDI file
# --------------------------------------------------------------------------

PPQ = 144
BAR = 4 * PPQ
MIDI_SIZE = 14288


def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    """Absolute-time events, written out sorted with delta times."""

    def __init__(self, name):
        self.events = []  # (tick, order, bytes)
        self.meta(0, 0x03, name.encode("ascii"))

    def add(self, tick, data, order=1):
        self.events.append((tick, order, len(self.events), bytes(data)))

    def meta(self, tick, kind, payload):
        self.add(tick, bytes([0xFF, kind]) + varlen(len(payload)) + payload, 0)

    def note(self, ch, tick, length, key, vel):
        # note offs sort before note ons at the same tick
        self.add(tick, [0x90 | ch, key, vel], 2)
        self.add(tick + length, [0x80 | ch, key, 0x40], 1)

    def control(self, ch, tick, cc, value):
        self.add(tick, [0xB0 | ch, cc, value], 0)

    def program(self, ch, tick, prog):
        self.add(tick, [0xC0 | ch, prog], 0)

    def end_tick(self):
        return max((e[0] for e in self.events), default=0)

    def chunk(self, end):
        body = bytearray()
        now = 0
        for tick, _order, _seq, data in sorted(self.events):
            body += varlen(tick - now) + data
            now = tick
        body += varlen(end - now) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'F#5' -> 78 (C4 = 60)."""
    base = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        base += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + base


def phrase(text):
    """'B4:2 D5:2 r:1 G5:3' -> [(key or None, eighths)], a bar is 8 eighths."""
    out = []
    for word in text.split():
        name, eighths = word.split(":")
        out.append((None if name == "r" else pitch(name), int(eighths)))
    return out


# Chords: root pitch class and the intervals above it.
MAJ, MIN, DOM7 = (0, 4, 7), (0, 3, 7), (0, 4, 7, 10)
CH = {
    "G": (7, MAJ), "D": (2, MAJ), "Em": (4, MIN), "C": (0, MAJ),
    "Am": (9, MIN), "Bm": (11, MIN), "D7": (2, DOM7), "C/D": (2, (0, 5, 10)),
}

# The form, one chord per bar (C/D is a suspended dominant): 30 bars of two
# seconds, then the final chord, held a little longer.
INTRO = ["G", "D"]
VERSE = ["G", "Em", "C", "D", "G", "Em", "Am", "D"]
BRIDGE = ["C", "D", "Bm", "Em", "Am", "D", "G", "D7"]
CODA = ["C", "D", "Em", "C/D"]
FINAL = ["G"]
FORM = INTRO + VERSE + BRIDGE + VERSE + CODA
SECTIONS = {  # first bar, bar after the last
    "intro": (0, 2),
    "verse1": (2, 10),
    "bridge": (10, 18),
    "verse2": (18, 26),
    "coda": (26, 30),
}

VERSE_TUNE = phrase("""
    B4:2 D5:2 G5:3 F#5:1
    E5:4 D5:2 B4:2
    C5:2 E5:2 G5:2 E5:2
    D5:6 r:2
    B4:2 D5:2 G5:2 A5:1 B5:1
    G5:4 E5:2 G5:2
    A5:2 G5:1 F#5:1 E5:2 C5:2
    D5:6 r:2
""")

BRIDGE_TUNE = phrase("""
    E5:3 D5:1 C5:2 E5:2
    F#5:3 E5:1 D5:2 F#5:2
    B5:4 A5:2 F#5:2
    G5:6 r:2
    C6:2 B5:2 A5:2 E5:2
    F#5:2 A5:2 D6:4
    B5:2 A5:1 G5:1 D5:2 B4:2
    C5:2 A4:2 F#4:2 D5:2
""")

CODA_TUNE = phrase("""
    E5:2 G5:2 C6:2 B5:2
    A5:4 F#5:2 D5:2
    G5:2 B5:2 E6:2 D6:2
    C6:2 B5:2 A5:4
    G5:8
""")

INTRO_BELLS = phrase("""
    D6:2 B5:2 G5:2 B5:2
    A5:2 F#5:2 D5:2 F#5:2
""")

# Counter-melody of the clarinet in the second verse: long notes a third or a
# sixth under the tune.
COUNTER = phrase("""
    G4:4 B4:4
    B4:4 G4:4
    E4:4 G4:4
    F#4:4 A4:4
    G4:4 D5:4
    B4:4 E5:4
    C5:4 A4:4
    A4:4 F#4:4
""")


G_MAJOR = (7, 9, 11, 0, 2, 4, 6)  # pitch classes from G


def third_below(key):
    """The note of the G major scale two steps under key (None stays None)."""
    if key is None:
        return None
    k = key - 1
    steps = 0
    while steps < 2:
        if k % 12 in G_MAJOR:
            steps += 1
            if steps == 2:
                break
        k -= 1
    return k


def chord_notes(name, low, high):
    root, intervals = CH[name]
    notes = []
    for octave in range(0, 10):
        for iv in intervals:
            k = 12 * octave + root + iv
            if low <= k <= high:
                notes.append(k)
    return sorted(notes)


def voice(name, previous, low=55, high=74):
    """A close voicing of the chord near the previous one (smooth strings)."""
    root, intervals = CH[name]
    if len(intervals) == 4:  # a seventh chord: root, third and seventh
        intervals = (intervals[0], intervals[1], intervals[3])
    pcs = [(root + iv) % 12 for iv in intervals]
    best, best_cost = None, None
    for base in range(low, high - 11):
        cand = sorted(base + ((pc - base) % 12) for pc in pcs)
        if cand[-1] > high:
            continue
        cost = sum(abs(a - b) for a, b in zip(cand, previous)) if previous else abs(cand[0] - 60)
        if best_cost is None or cost < best_cost:
            best, best_cost = cand, cost
    return best


def play_phrase(track, ch, start_bar, tune, vel, legato=0.92, accent=True):
    tick = start_bar * BAR
    for key, eighths in tune:
        length = eighths * PPQ // 2
        if key is not None:
            v = vel + (8 if accent and tick % BAR == 0 else 0) - (6 if tick % PPQ else 0)
            track.note(ch, tick, max(24, int(length * legato)), key, max(1, min(127, v)))
        tick += length
    return tick


def build_midi():
    end_bar = len(FORM) + 1  # the final held chord
    end = end_bar * BAR

    conductor = Track("Ruvazoz")
    conductor.meta(0, 0x58, bytes([4, 2, 24, 8]))   # 4/4
    conductor.meta(0, 0x59, bytes([1, 0]))          # G major
    conductor.meta(0, 0x51, struct.pack(">I", 500000)[1:])  # 120 per minute
    # markers for the sections
    for name, (first, _last) in SECTIONS.items():
        conductor.meta(first * BAR, 0x06, name.encode("ascii"))
    conductor.meta(len(FORM) * BAR, 0x06, b"final")
    # a gentle ritardando over the last bar: 0.50 + 0.51 + 0.53 + 0.56 s
    for beat, usec in enumerate((500000, 510000, 530000, 560000)):
        conductor.meta(len(FORM) * BAR + beat * PPQ, 0x51, struct.pack(">I", usec)[1:])

    tracks = []

    def instrument(name, ch, prog, volume, pan, reverb=40):
        t = Track(name)
        t.control(ch, 0, 0, 0)        # bank 0
        t.program(ch, 0, prog)
        t.control(ch, 0, 7, volume)
        t.control(ch, 0, 10, pan)
        t.control(ch, 0, 91, reverb)
        tracks.append(t)
        return t

    flute = instrument("Flute", 0, 73, 104, 64, 50)
    clarinet = instrument("Clarinet", 1, 71, 84, 44, 45)
    strings = instrument("Strings", 2, 48, 76, 84, 60)
    piano = instrument("Piano", 3, 0, 92, 56, 40)
    guitar = instrument("Guitar", 4, 24, 80, 30, 35)
    bass = instrument("Bass", 5, 32, 100, 64, 20)
    bells = instrument("Glockenspiel", 6, 9, 72, 96, 55)
    horn = instrument("Horn", 7, 60, 72, 70, 50)
    kick = instrument("Kick", 9, 0, 100, 64, 10)
    snare = instrument("Snare", 9, 0, 100, 64, 10)
    hats = instrument("Hats", 9, 0, 100, 64, 10)
    cymbals = instrument("Cymbals and toms", 9, 0, 100, 64, 10)
    # the drum tracks share channel 10: only one of them sets it up
    for t in (snare, hats, cymbals):
        t.events = [e for e in t.events if e[1] != 0 or e[3][0] == 0xFF]

    chords = FORM + FINAL

    # --- melody ---------------------------------------------------------
    play_phrase(bells, 6, 0, INTRO_BELLS, 84)
    play_phrase(flute, 0, SECTIONS["verse1"][0], VERSE_TUNE, 92)
    play_phrase(flute, 0, SECTIONS["bridge"][0], BRIDGE_TUNE, 96)
    play_phrase(flute, 0, SECTIONS["verse2"][0], VERSE_TUNE, 96)
    play_phrase(flute, 0, SECTIONS["coda"][0], CODA_TUNE, 98)
    # the glockenspiel doubles the tune an octave up in the second verse,
    # softly, on the notes that fall on the beat
    tick = SECTIONS["verse2"][0] * BAR
    for key, eighths in VERSE_TUNE:
        length = eighths * PPQ // 2
        if key is not None and tick % PPQ == 0:
            bells.note(6, tick, PPQ, key + 12, 58)
        tick += length
    play_phrase(clarinet, 1, SECTIONS["verse2"][0], COUNTER, 70, legato=0.97, accent=False)
    # in the bridge the clarinet sings along under the flute, on the highest
    # note of the bar's chord a third to a sixth below the tune
    tick = SECTIONS["bridge"][0] * BAR
    for key, eighths in BRIDGE_TUNE:
        length = eighths * PPQ // 2
        if key is not None:
            under = [k for k in chord_notes(chords[tick // BAR], key - 9, key - 3)]
            low = under[-1] if under else third_below(key)
            clarinet.note(1, tick, int(length * 0.92), low, 62)
        tick += length
    # the clarinet answers where the flute breathes: two falling chord notes
    for first in (SECTIONS["verse1"][0], SECTIONS["bridge"][0]):
        for bar in (first + 3, first + 7):
            if chords[bar] == "D7" or bar >= SECTIONS["bridge"][1]:
                continue
            top = chord_notes(chords[bar], 62, 74)
            for i, key in enumerate(reversed(top[-2:])):
                clarinet.note(1, bar * BAR + (6 + i) * PPQ // 2, PPQ // 2 - 8, key, 68)

    # --- harmony --------------------------------------------------------
    prev = None
    for bar, name in enumerate(chords):
        v = voice(name, prev)
        prev = v
        length = BAR - 10 if bar < len(chords) - 1 else BAR
        vel = 52 if bar < SECTIONS["verse1"][0] else 60
        if bar >= SECTIONS["bridge"][0]:
            vel = 66
        for k in v:
            strings.note(2, bar * BAR, length, k, vel)

    # the strings breathe: each bar swells a little and falls back, and the
    # last chord grows
    for bar in range(len(chords)):
        shape = (84, 92, 100, 106, 110, 106, 100, 94) if bar < len(chords) - 1 else \
            (90, 100, 108, 114, 118, 122, 125, 127)
        for i, value in enumerate(shape):
            strings.control(2, bar * BAR + i * PPQ // 2, 11, value)

    # piano: rolling eighths (root, fifth, octave, tenth...) in every bar
    pattern = [0, 7, 12, 16, 19, 16, 12, 7]
    for bar, name in enumerate(chords):
        root, intervals = CH[name]
        third = intervals[1] if len(intervals) > 1 else 4
        base = 48 + root if root <= 7 else 36 + root
        if bar == len(chords) - 1:
            for i, step in enumerate((0, 7, 12, 12 + third, 19, 24)):
                piano.note(3, bar * BAR + i * PPQ // 4, BAR - i * PPQ // 4, base + step, 70)
            continue
        for i, step in enumerate(pattern):
            if step in (16,):
                step = 12 + third
            vel = 66 + (10 if i == 0 else 0) + (4 if i == 4 else 0)
            if bar < SECTIONS["verse1"][0]:
                vel -= 6
            piano.note(3, bar * BAR + i * PPQ // 2, PPQ // 2 + 30, base + step, vel)

    # guitar: off-beat chords from the first verse on
    for bar in range(SECTIONS["verse1"][0], len(FORM)):
        notes = chord_notes(chords[bar], 52, 67)[:4]
        for beat in (1, 3):
            t0 = bar * BAR + beat * PPQ
            for i, k in enumerate(notes):
                guitar.note(4, t0 + i * 6, PPQ - 20, k, 62 + (4 if beat == 1 else 0))
            # a lighter upstroke on the "and"
            for i, k in enumerate(reversed(notes[-3:])):
                guitar.note(4, t0 + PPQ // 2 + i * 5, PPQ // 2 - 12, k, 48)

    # horn: warm half notes under the bridge and the coda
    for bar in list(range(*SECTIONS["bridge"])) + list(range(*SECTIONS["verse2"])) + \
            list(range(*SECTIONS["coda"])):
        notes = chord_notes(chords[bar], 53, 65)
        horn.note(7, bar * BAR, 2 * PPQ - 12, notes[0], 62)
        horn.note(7, bar * BAR + 2 * PPQ, 2 * PPQ - 12, notes[min(1, len(notes) - 1)], 58)
    horn.note(7, len(FORM) * BAR, BAR, pitch("G3"), 64)
    horn.note(7, len(FORM) * BAR, BAR, pitch("D4"), 60)

    # --- bass -----------------------------------------------------------
    for bar, name in enumerate(chords):
        root, intervals = CH[name]
        low = 36 + root if root >= 4 else 48 + root  # E2..D#3
        fifth = low + 7 if low + 7 <= 55 else low - 5
        t0 = bar * BAR
        if bar == len(chords) - 1:
            bass.note(5, t0, BAR, 43, 100)
            continue
        if bar < SECTIONS["verse1"][0]:
            bass.note(5, t0, 2 * PPQ - 10, low, 86)
            bass.note(5, t0 + 2 * PPQ, 2 * PPQ - 10, fifth, 80)
            continue
        bass.note(5, t0, 3 * PPQ // 2 - 10, low, 100)
        bass.note(5, t0 + 3 * PPQ // 2, PPQ // 2 - 8, low, 84)
        bass.note(5, t0 + 2 * PPQ, PPQ - 10, fifth, 92)
        # lead into the next bar's root a step away
        nxt_root = CH[chords[bar + 1]][0]
        nxt = 36 + nxt_root if nxt_root >= 4 else 48 + nxt_root
        approach = nxt - 1 if nxt > low else nxt + 2
        bass.note(5, t0 + 3 * PPQ, PPQ - 10, approach, 84)

    # --- drums (channel 10) ---------------------------------------------
    KICK, STICK, SNARE, CHH, OHH, CRASH, RIDE = 36, 37, 38, 42, 46, 49, 51
    TOM_HI, TOM_MID, TOM_LO, SHAKER = 50, 47, 45, 70
    last_music_bar = len(FORM)
    for bar in range(SECTIONS["verse1"][0], last_music_bar):
        t0 = bar * BAR
        in_bridge = SECTIONS["bridge"][0] <= bar < SECTIONS["bridge"][1]
        busy = bar >= SECTIONS["bridge"][0]
        kick.note(9, t0, 60, KICK, 104)
        kick.note(9, t0 + 2 * PPQ, 60, KICK, 92)
        if busy:
            kick.note(9, t0 + 5 * PPQ // 2, 60, KICK, 78)
        fill = bar + 1 in (SECTIONS["bridge"][0], SECTIONS["verse2"][0], SECTIONS["coda"][0],
                           last_music_bar)
        for beat in (1, 3):
            if fill and beat == 3:
                continue
            snare.note(9, t0 + beat * PPQ, 60, SNARE if busy else STICK, 92 if busy else 80)
        for i in range(8):
            if fill and i >= 6:
                break
            if in_bridge:
                hats.note(9, t0 + i * PPQ // 2, 60, RIDE if i % 2 == 0 else CHH, 72 if i % 2 == 0 else 54)
            else:
                hats.note(9, t0 + i * PPQ // 2, 60, OHH if i == 7 and bar % 2 else CHH,
                          78 if i % 2 == 0 else 56)
        if fill:
            for i, tom in enumerate((TOM_HI, TOM_HI, TOM_MID, TOM_LO)):
                cymbals.note(9, t0 + 3 * PPQ + i * PPQ // 4, 50, tom, 84 + 4 * i)
        if bar in (SECTIONS["verse1"][0], SECTIONS["bridge"][0], SECTIONS["verse2"][0],
                   SECTIONS["coda"][0]):
            cymbals.note(9, t0, PPQ * 2, CRASH, 96)
    # a shaker in the intro to carry the beat
    for bar in range(0, SECTIONS["verse1"][0]):
        for i in range(8):
            hats.note(9, bar * BAR + i * PPQ // 2, 40, SHAKER, 60 if i % 2 else 72)
    # the last chord: crash and kick
    cymbals.note(9, last_music_bar * BAR, BAR, CRASH, 100)
    kick.note(9, last_music_bar * BAR, 60, KICK, 110)
    # melody holds the tonic over the final bar (part of CODA_TUNE already)

    for t in tracks:
        assert t.end_tick() <= end, (t.events[0], t.end_tick(), end)

    def assemble(padding):
        c = Track("Ruvazoz")
        c.events = list(conductor.events)
        if padding is not None:
            c.meta(0, 0x01, padding)
        all_tracks = [c] + tracks
        head = b"MThd" + struct.pack(">IHHH", 6, 1, len(all_tracks), PPQ)
        return head + b"".join(t.chunk(end) for t in all_tracks)

    note = (b"Ruvazoz - a little tune for Mimecraft. Flute, clarinet, strings, "
            b"piano, guitar, bass, glockenspiel, horn and drums. ")
    base = len(assemble(None))
    # The text event costs 1 (delta) + 2 (FF 01) + the length's own bytes + text.
    for pad_len in range(0, MIDI_SIZE):
        total = base + 3 + len(varlen(pad_len)) + pad_len
        if total == MIDI_SIZE:
            break
        if total > MIDI_SIZE:
            raise SystemExit("the music is %d bytes, too long for %d" % (base, MIDI_SIZE))
    text = (note * (pad_len // len(note) + 1))[:pad_len]
    image = assemble(text)
    assert len(image) == MIDI_SIZE, len(image)
    return image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "media-resources", "sounds")
    os.makedirs(out, exist_ok=True)
    files = {
        "16.wav": make_wav(chime, 8000, 4824),
        "17.wav": make_wav(error_sound, 11025, 22384),
        "19.wav": make_wav(knock, 11025, 6660),
        "18.mid": build_midi(),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        print("%s: %d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
