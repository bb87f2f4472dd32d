#!/usr/bin/env python3
"""Writes the sample song the content loader ships with: a format-1 Standard MIDI File with a
tempo track, a chart track holding a pattern for every difficulty band, and a melody track
whose notes fall in no band (so they count as Easy).

The output is fully determined by this script, so the committed content file can be checked
against it. Usage: make_sample_song.py OUT.mid
"""
import struct
import sys

TICKS = 480
TEMPO = 600000  # 100 beats per minute

# Lowest note of each band, by difficulty: SuperEasy, Easy, Normal, Advanced, SuperHard.
BANDS = [(60, 64), (72, 76), (84, 88), (96, 102), (120, 124)]


def quantity(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def meta(kind, data):
    return bytes([0xFF, kind]) + quantity(len(data)) + data


def track(events):
    """events: (absolute tick, bytes); written in tick order with delta times."""
    body = b""
    now = 0
    for tick, data in sorted(events, key=lambda e: e[0]):
        body += quantity(tick - now) + data
        now = tick
    body += quantity(0) + meta(0x2F, b"")
    return b"MTrk" + struct.pack(">I", len(body)) + body


def notes(channel, pattern):
    """pattern: (start tick, length in ticks, note, velocity). Note-offs are note-ons of velocity 0
    where the note is even, true note-offs where it is odd, as real files mix both."""
    events = []
    for start, length, note, velocity in pattern:
        events.append((start, bytes([0x90 | channel, note, velocity])))
        if note % 2 == 0:
            events.append((start + length, bytes([0x90 | channel, note, 0])))
        else:
            events.append((start + length, bytes([0x80 | channel, note, 64])))
    return events


def chart_pattern():
    pattern = []
    bar = 4 * TICKS
    for bars, (low, high) in enumerate(BANDS):
        base = bars * 2 * bar
        lanes = list(range(low, high + 1))
        # Eight short taps walking the lanes, then two long holds and a chord.
        for i in range(8):
            pattern.append((base + i * TICKS // 2, 60, lanes[i % len(lanes)], 100))
        pattern.append((base + bar, TICKS * 2, lanes[0], 110))
        pattern.append((base + bar + TICKS // 2, TICKS // 4, lanes[-1], 90))
        pattern.append((base + bar + 3 * TICKS, TICKS, lanes[len(lanes) // 2], 100))
        pattern.append((base + bar + 3 * TICKS, TICKS, lanes[(len(lanes) // 2 + 1) % len(lanes)], 100))
    return pattern


def melody_pattern():
    scale = [48, 50, 52, 53, 55, 57, 59, 65, 67, 69, 71]
    return [(i * TICKS, TICKS - 40, scale[(i * 3) % len(scale)], 80) for i in range(40)]


def song():
    tempo_track = track([
        (0, meta(0x03, b"Sample Rally")),
        (0, meta(0x58, bytes([4, 2, 24, 8]))),
        (0, meta(0x51, TEMPO.to_bytes(3, "big"))),
        (0, meta(0x06, b"Serve")),
    ])
    chart = track([(0, meta(0x03, b"Chart"))] + notes(0, chart_pattern()))
    melody = track([(0, meta(0x03, b"Melody")), (0, bytes([0xC1, 24]))] + notes(1, melody_pattern()))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 3, TICKS)
    return header + tempo_track + chart + melody


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_sample_song.py OUT.mid")
    with open(sys.argv[1], "wb") as f:
        f.write(song())


if __name__ == "__main__":
    main()
