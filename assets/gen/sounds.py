"""Sound effects and the two looping tunes, synthesised sample by sample and
encoded to Ogg Vorbis with sox."""
import math
import os
import random
import struct
import subprocess
import tempfile
import wave
import zlib

SR = 22050


def note_hz(n):
    """MIDI note number to frequency."""
    return 440.0 * 2 ** ((n - 69) / 12.0)


class Buf:
    def __init__(self, seconds, loop=False):
        self.n = int(seconds * SR)
        self.s = [0.0] * self.n
        self.loop = loop

    def add(self, t0, samples):
        i0 = int(t0 * SR)
        n = self.n
        s = self.s
        for k, v in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not self.loop:
                    break
                i %= n  # tails wrap round so the tune loops without a click
            s[i] += v


def pluck(freq, dur, amp=0.3, decay=6.0, harmonics=(1.0, 0.5, 0.25, 0.12)):
    n = int(dur * SR)
    w = 2 * math.pi * freq / SR
    out = []
    for i in range(n):
        e = math.exp(-decay * i / SR) * min(1.0, i / (0.004 * SR))
        v = 0.0
        for h, a in enumerate(harmonics, 1):
            v += a * math.sin(w * h * i)
        out.append(amp * e * v)
    return out


def pad(freq, dur, amp=0.08, attack=0.25, release=0.4):
    n = int(dur * SR)
    w = 2 * math.pi * freq / SR
    out = []
    for i in range(n):
        t = i / SR
        e = min(1.0, t / attack) * min(1.0, max(0.0, (dur - t) / release))
        out.append(amp * e * (math.sin(w * i) + 0.3 * math.sin(2 * w * i + 0.5) + 0.1 * math.sin(3 * w * i)))
    return out


def square(freq, dur, amp=0.15, decay=4.0):
    """A soft square: the first odd harmonics only, so it rings rather than buzzes."""
    n = int(dur * SR)
    out = []
    w = 2 * math.pi * freq / SR
    for i in range(n):
        e = math.exp(-decay * i / SR) * min(1.0, i / (0.003 * SR)) * min(1.0, (n - i) / (0.01 * SR))
        out.append(amp * e * (math.sin(w * i) + math.sin(3 * w * i) / 3 + math.sin(5 * w * i) / 5))
    return out


def knock(dur=0.12, amp=0.6, base=1.0, seed=1):
    rng = random.Random(seed)
    n = int(dur * SR)
    out = []
    modes = [(310 * base, 1.0, 38), (520 * base, 0.6, 45), (910 * base, 0.35, 60), (1480 * base, 0.2, 80)]
    for i in range(n):
        t = i / SR
        v = sum(a * math.exp(-d * t) * math.sin(2 * math.pi * f * t) for f, a, d in modes)
        v += 0.5 * math.exp(-300 * t) * rng.uniform(-1, 1)
        out.append(amp * v * 0.5)
    return out


def whoosh(dur=0.25, amp=0.25, seed=2):
    rng = random.Random(seed)
    n = int(dur * SR)
    out = []
    prev = 0.0
    for i in range(n):
        t = i / n
        prev = 0.85 * prev + 0.15 * rng.uniform(-1, 1)
        out.append(amp * math.sin(math.pi * t) ** 2 * prev * 3)
    return out


def glide(f0, f1, dur, amp=0.25):
    n = int(dur * SR)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / n
        f = f0 + (f1 - f0) * t
        ph += 2 * math.pi * f / SR
        e = math.exp(-5 * t) * min(1.0, i / (0.002 * SR))
        out.append(amp * e * math.sin(ph))
    return out


def effect(name):
    if name == "move":
        b = Buf(0.2)
        b.add(0, knock())
    elif name == "select":
        b = Buf(0.12)
        b.add(0, glide(880, 1320, 0.1, 0.3))
    elif name == "select_4":
        b = Buf(0.22)
        b.add(0, glide(660, 700, 0.08, 0.28))
        b.add(0.09, glide(990, 1050, 0.11, 0.28))
    elif name == "check":
        b = Buf(0.45)
        b.add(0, square(880, 0.16, 0.14))
        b.add(0.18, square(660, 0.25, 0.14))
    elif name == "checkmate":
        b = Buf(1.6)
        for k, n in enumerate((76, 72, 69, 64)):
            b.add(0.16 * k, pluck(note_hz(n), 1.0, 0.3, 4.0))
        for n in (45, 52, 57):
            b.add(0.64, pad(note_hz(n), 0.9, 0.1, 0.02, 0.6))
    elif name == "castling":
        b = Buf(0.4)
        b.add(0, knock(seed=3))
        b.add(0.16, knock(base=0.85, seed=4))
    elif name == "enpassant":
        b = Buf(0.5)
        b.add(0, whoosh())
        b.add(0.24, knock(seed=5))
    elif name == "promotion":
        b = Buf(1.0)
        for k, n in enumerate((72, 76, 79, 84)):
            b.add(0.09 * k, pluck(note_hz(n), 0.6, 0.22, 5.0))
        b.add(0.36, glide(2200, 3300, 0.3, 0.08))
    elif name == "stalemate":
        b = Buf(1.1)
        b.add(0, pluck(note_hz(67), 0.9, 0.25, 3.5))
        b.add(0.3, pluck(note_hz(67), 0.8, 0.2, 3.5))
        b.add(0.3, pluck(note_hz(74), 0.8, 0.2, 3.5))
    elif name == "buy":
        b = Buf(0.55)
        b.add(0, square(note_hz(83), 0.09, 0.1, 8))
        b.add(0.08, square(note_hz(88), 0.45, 0.1, 6))
    elif name == "win":
        b = Buf(2.0)
        for k, n in enumerate((72, 76, 79)):
            b.add(0.14 * k, pluck(note_hz(n), 0.5, 0.25, 4.0))
        for n in (84, 79, 76, 72, 60):
            b.add(0.42, pluck(note_hz(n), 1.5, 0.16, 2.2))
    else:
        raise KeyError(name)
    return b


# The title waltz over C, Am, F, G: sixteen bars of (beats, note) pairs.
_A = [[(2, 76), (1, 79)], [(2, 81), (1, 76)], [(1, 77), (1, 81), (1, 84)], [(2, 83), (1, 74)]]
_B = [[(2, 84), (1, 79)], [(1, 76), (1, 81), (1, 84)], [(2, 81), (1, 77)], [(3, 79)]]
_B2 = [[(2, 76), (1, 79)], [(2, 81), (1, 84)], [(1, 77), (1, 76), (1, 74)], [(2, 74), (1, 71)]]
WALTZ = _A + _B + _A + _B2


def tune(name):
    """Two 24-second loops: a light waltz for the title, a thoughtful minor piece for play."""
    if name == "main_bgm":
        bar, beats = 1.5, 3
        prog = [(60, [0, 4, 7]), (57, [0, 3, 7]), (53, [0, 4, 7]), (55, [0, 4, 7])] * 4
    else:
        bar, beats = 24.0 / 9, 4
        prog = [(57, [0, 3, 7]), (62, [0, 3, 7]), (52, [0, 4, 7]), (57, [0, 3, 7]),
                (53, [0, 4, 7]), (50, [0, 3, 7]), (52, [0, 4, 7]), (57, [0, 3, 7]), (52, [0, 4, 7])]
    total = bar * len(prog)
    b = Buf(total, loop=True)
    beat = bar / beats
    for i, (root, chord) in enumerate(prog):
        t = i * bar
        b.add(t, pluck(note_hz(root - 12), bar, 0.22, 2.5, (1.0, 0.3)))
        for iv in chord:
            b.add(t, pad(note_hz(root + iv), bar, 0.035))
        if name == "play_bgm":
            # broken chords in eighths, the top note rising every fourth
            for k in range(beats * 2):
                sub = beat / 2
                n = root + 12 + chord[k % 3] + (12 if k % 4 == 3 else 0)
                b.add(t + k * sub, pluck(note_hz(n), sub * 2, 0.09, 3.0))
        else:
            # oom-pah-pah under the tune
            for k in (1, 2):
                for iv in chord:
                    b.add(t + k * beat, pluck(note_hz(root + iv), beat * 0.8, 0.05, 6.0, (1.0, 0.3)))
    if name == "main_bgm":
        t = 0.0
        for bar_notes in WALTZ:
            for beats_long, n in bar_notes:
                b.add(t, pluck(note_hz(n), beat * beats_long + 0.3, 0.2, 2.2))
                t += beat * beats_long
    return b


# Effects that are bright by nature play a little softer than the rest.
LOUDNESS = {"check": 0.55, "buy": 0.6, "select": 0.7, "select_4": 0.7}


def _ogg_crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else (r << 1)
        table.append(r & 0xFFFFFFFF)
    return table


_OGG_CRC = _ogg_crc_table()


def _ogg_crc(data):
    crc = 0
    for b in data:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ _OGG_CRC[((crc >> 24) ^ b) & 0xFF]
    return crc


def set_ogg_serial(path, serial):
    """The encoder picks a random stream serial number each run; every page
    gets `serial` instead (and its checksum again), so that a build is
    byte-identical to the one before."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    pos = 0
    while pos < len(data):
        if data[pos:pos + 4] != b"OggS" or pos + 27 > len(data):
            raise RuntimeError(f"{path}: not an Ogg page at byte {pos}")
        nsegs = data[pos + 26]
        size = 27 + nsegs + sum(data[pos + 27:pos + 27 + nsegs])
        struct.pack_into("<I", data, pos + 14, serial)
        struct.pack_into("<I", data, pos + 22, 0)
        struct.pack_into("<I", data, pos + 22, _ogg_crc(data[pos:pos + size]))
        pos += size
    with open(path, "wb") as f:
        f.write(data)


def write_ogg(buf, path, level=0.85):
    peak = max(1e-6, max(abs(v) for v in buf.s))
    gain = level / peak
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "x.wav")
        with wave.open(wav, "wb") as wf:
            wf.setnchannels(1)
            wf.setsampwidth(2)
            wf.setframerate(SR)
            wf.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * gain)) * 32767)) for v in buf.s))
        try:
            subprocess.run(["sox", wav, "-C", "4", path], check=True)
        except FileNotFoundError:
            raise RuntimeError("sox is needed to encode the sounds: run scripts/install-deps.sh") from None
    set_ogg_serial(path, zlib.crc32(os.path.basename(path).encode()))


def make(name, path):
    buf = tune(name) if name.endswith("_bgm") else effect(name)
    write_ogg(buf, path, LOUDNESS.get(name, 0.85))
