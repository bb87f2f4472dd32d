#!/usr/bin/python3
"""Reads real MIDI files from Debian packages with `tennis midi dump --json` and with Debian's
python3-mido, and fails on any disagreement: header, every event of every track, track texts
and counts, the combined order, and the notes generated from the combined order.

The packages are fetched with `apt-get download` and unpacked with `dpkg-deb -x` into the
cache folder once. Without network or apt the test is skipped (exit 77).

Usage: compare_mido.py --tennis TENNIS --cache DIR
"""
import argparse
import glob
import json
import os
import struct
import subprocess
import sys

PACKAGES = ["openttd-openmsx", "planetblupi-music-midi", "mma"]
SKIP = 77

META_KINDS = {
    "sequence_number": "Sequence_Number", "text": "Text_Event", "copyright": "Copyright_Notice",
    "track_name": "Sequence_Or_Track_Name", "instrument_name": "Instrument_Name", "lyrics": "Lyric_Text",
    "marker": "Marker_Text", "cue_marker": "Cue_Point", "channel_prefix": "Midi_Channel_Prefix_Assignment",
    "end_of_track": "End_of_Track", "set_tempo": "Tempo", "smpte_offset": "Smpte_Offset",
    "time_signature": "Time_Signature", "key_signature": "Key_Signature",
    "sequencer_specific": "Sequencer_Specific_Event",
}
CHANNEL_KINDS = {
    "note_on": "Note_On", "note_off": "Note_Off", "polytouch": "Note_Aftertouch",
    "control_change": "Controller", "program_change": "Program_Change", "aftertouch": "Channel_Aftertouch",
    "pitchwheel": "Pitch_Bend",
}
BANDS = [(60, 64), (72, 76), (84, 88), (96, 102), (120, 124)]
EASY = 1


def fetch(cache):
    """Returns the folders the packages were unpacked into; downloads what is missing."""
    os.makedirs(cache, exist_ok=True)
    roots, missing = [], []
    for package in PACKAGES:
        root = os.path.join(cache, package)
        if not os.path.exists(os.path.join(root, ".unpacked")):
            debs = glob.glob(os.path.join(cache, package + "_*.deb"))
            if not debs:
                r = subprocess.run(["apt-get", "download", package], cwd=cache,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                debs = glob.glob(os.path.join(cache, package + "_*.deb"))
                if r.returncode != 0 or not debs:
                    missing.append("%s (%s)" % (package, r.stderr.strip().splitlines()[-1:] or "no .deb"))
                    continue
            os.makedirs(root, exist_ok=True)
            subprocess.run(["dpkg-deb", "-x", debs[0], root], check=True)
            open(os.path.join(root, ".unpacked"), "w").close()
        roots.append(root)
    return roots, missing


def midi_files(roots):
    files = []
    for root in roots:
        for folder, _, names in os.walk(root):
            for name in names:
                path = os.path.join(folder, name)
                if os.path.isfile(path) and not os.path.islink(path):
                    with open(path, "rb") as f:
                        if f.read(4) == b"MThd":
                            files.append(path)
    return sorted(files)


def ours(tennis, path, *args):
    r = subprocess.run([tennis, *args, path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        return None, r.stderr.decode("utf-8", "replace").strip()
    return json.loads(r.stdout), None


def text_of(mido_text):
    # mido decodes meta texts as Latin-1; the reader decodes the same bytes as UTF-8.
    return mido_text.encode("latin1").decode("utf-8", "replace")


def expected_event(msg):
    """(channelEvent, metaEvent, checks) for one mido message; checks are (field, value) pairs
    on the dumped event, where field is a key or a parameter slot index."""
    t = msg.type
    if t in CHANNEL_KINDS:
        kind = CHANNEL_KINDS[t]
        checks = [("channel", msg.channel)]
        if t in ("note_on", "note_off"):
            if t == "note_on" and msg.velocity == 0:
                kind = "Note_Off"
            checks += [("parameter1", msg.note), ("parameter2", msg.velocity), (1, msg.note), (2, msg.velocity)]
        elif t == "polytouch":
            checks += [("parameter1", msg.note), ("parameter2", msg.value)]
        elif t == "control_change":
            checks += [("parameter1", msg.control), ("parameter2", msg.value), (2, msg.value)]
        elif t == "program_change":
            checks += [("parameter1", msg.program), (1, msg.program)]
        elif t == "aftertouch":
            checks += [("parameter1", msg.value)]
        elif t == "pitchwheel":
            checks += [(1, msg.pitch / 8192.0)]
        checks.append((0, msg.channel))
        return kind, "None", checks
    if t == "sysex":
        return "None", "None", []
    if not msg.is_meta:
        return "?", "?", []
    kind = META_KINDS.get(t, "None")
    checks = []
    if t in ("text", "copyright", "track_name"):
        checks = [(1, text_of(msg.text if t != "track_name" else msg.name))]
    elif t in ("instrument_name", "lyrics", "marker", "cue_marker"):
        checks = [(0, text_of(msg.name if t == "instrument_name" else msg.text))]
    elif t == "set_tempo":
        checks = [(0, msg.tempo)]
    elif t == "time_signature":
        denominator = msg.denominator.bit_length() - 1
        checks = [(0, msg.numerator), (1, denominator), (2, msg.clocks_per_click),
                  (3, msg.notated_32nd_notes_per_beat)]
    elif t == "channel_prefix":
        checks = [(1, msg.channel)]
    elif t == "sequencer_specific":
        checks = [(0, list(msg.data))]
    return "None", kind, checks


def value_of(event, field):
    return event[field] if isinstance(field, str) else event["parameters"][field]


def same(a, b):
    if isinstance(a, float) or isinstance(b, float):
        return a is not None and b is not None and abs(a - b) < 1e-9
    return a == b


def compare_track(where, mine, theirs, problems):
    events = mine["events"]
    if len(events) != len(theirs):
        problems.append("%s: %d events, mido %d" % (where, len(events), len(theirs)))
        return
    tick = 0
    notes_played = 0
    names = []
    for i, (e, msg) in enumerate(zip(events, theirs)):
        tick += msg.time
        channel_kind, meta_kind, checks = expected_event(msg)
        here = "%s event %d (%s)" % (where, i, msg.type)
        if e["deltaTime"] != msg.time or e["deltaTimeFromStart"] != tick:
            problems.append("%s: delta %d/%d, mido %d/%d" % (here, e["deltaTime"], e["deltaTimeFromStart"], msg.time, tick))
        if e["channelEvent"] != channel_kind or e["metaEvent"] != meta_kind:
            problems.append("%s: %s/%s, mido %s/%s" % (here, e["channelEvent"], e["metaEvent"], channel_kind, meta_kind))
            continue
        for field, value in checks:
            if not same(value_of(e, field), value):
                problems.append("%s: %s is %r, mido %r" % (here, field, value_of(e, field), value))
        if msg.type == "note_on":
            notes_played += 1
        if msg.type == "track_name":
            names.append(text_of(msg.name))
    if mine["notesPlayed"] != notes_played:
        problems.append("%s: notesPlayed %d, mido %d" % (where, mine["notesPlayed"], notes_played))
    if mine["totalTime"] != tick:
        problems.append("%s: totalTime %d, mido %d" % (where, mine["totalTime"], tick))
    if mine["trackName"] != (names[-1] if names else ""):
        problems.append("%s: trackName %r, mido %r" % (where, mine["trackName"], names[-1] if names else ""))


def merged(midi):
    """All messages with absolute ticks, earlier tracks first at equal ticks (a stable sort)."""
    out = []
    for track in midi.tracks:
        tick = 0
        for msg in track:
            tick += msg.time
            out.append((tick, msg))
    out.sort(key=lambda m: m[0])
    return out


def band(note):
    for d, (low, high) in enumerate(BANDS):
        if low <= note <= high:
            return d
    return EASY


def expected_notes(midi, order):
    """Pairs note-ons with note-offs in the combined order for the Easy band, timed with the
    first tempo (tracks in file order) in single precision like the game does."""
    import array
    tempo = 500000
    for track in midi.tracks:
        found = [m.tempo for m in track if m.type == "set_tempo"]
        if found:
            tempo = found[0]
            break
    f32 = lambda x: array.array("f", [x])[0]
    spt = f32(f32(f32(tempo) / f32(1000000.0)) / f32(midi.ticks_per_beat))
    open_notes = {}
    notes = []
    for tick, msg in order:
        if msg.type == "note_on" and msg.velocity > 0:
            open_notes.setdefault(msg.note, []).append(tick)
        elif msg.type in ("note_on", "note_off"):
            stack = open_notes.get(msg.note)
            if not stack:
                continue
            start = stack.pop()
            if band(msg.note) != EASY:
                continue
            length = tick - start
            duration = f32(spt * f32(length)) if length > 86 else 0.0
            notes.append((f32(spt * f32(start)), msg.note, duration))
    return tempo, notes


def compare_file(tennis, path, problems):
    import mido
    try:
        midi = mido.MidiFile(path)
    except Exception as e:  # mido is stricter than the game's reader
        return "mido refused (%s: %s)" % (type(e).__name__, e)

    mine, error = ours(tennis, path, "midi", "dump", "--combined", "--json")
    if mine is None:
        problems.append("%s: tennis failed: %s" % (path, error))
        return None
    h = mine["header"]
    if h["format"] != (midi.type if midi.type in (0, 1, 2) else 0) or h["tracks"] != len(midi.tracks):
        problems.append("%s: header %r, mido type %d with %d tracks" % (path, h, midi.type, len(midi.tracks)))
    if midi.ticks_per_beat > 0 and (h["ticksPerQuarterNote"] != midi.ticks_per_beat or h["timeFormat"] != "TicksPerBeat"):
        problems.append("%s: division %r, mido %d" % (path, h, midi.ticks_per_beat))
    if len(mine["tracks"]) != len(midi.tracks):
        return None
    for i, (t, mt) in enumerate(zip(mine["tracks"], midi.tracks)):
        compare_track("%s track %d" % (path, i), t, mt, problems)

    order = merged(midi)
    combined = mine["combined"]
    if len(midi.tracks) > 1:
        got = [(e["deltaTimeFromStart"], e["channelEvent"], e["metaEvent"], e["parameter1"]) for e in combined["events"]]
        want = []
        for tick, msg in order:
            channel_kind, meta_kind, _ = expected_event(msg)
            p1 = getattr(msg, "note", getattr(msg, "control", getattr(msg, "program", None)))
            want.append((tick, channel_kind, meta_kind, p1))
        if len(got) != len(want):
            problems.append("%s combined: %d events, mido %d" % (path, len(got), len(want)))
        else:
            for i, (g, w) in enumerate(zip(got, want)):
                if g[:3] != w[:3] or (w[3] is not None and g[3] != w[3]):
                    problems.append("%s combined event %d: %r, mido %r" % (path, i, g, w))
                    break
        samples = sum(e["sampleTime"] for e in combined["events"])
        if samples != (order[-1][0] if order else 0):
            problems.append("%s combined: sampleTimes add up to %d, mido %d" % (path, samples, order[-1][0]))
    elif combined is not None:
        problems.append("%s: a single track was combined" % path)

    if midi.ticks_per_beat > 0:
        notes, error = ours(tennis, path, "notes", "--difficulty", "Easy", "--json")
        tempo, want = expected_notes(midi, order)
        if notes is None:
            if tempo != 0:
                problems.append("%s: tennis notes failed: %s" % (path, error))
        else:
            got = [(n["timeAppear"], n["nodeID"], n["duration"]) for n in notes["notes"]]
            if notes["mpqn"] != tempo:
                problems.append("%s notes: mpqn %d, mido %d" % (path, notes["mpqn"], tempo))
            if len(got) != len(want):
                problems.append("%s notes: %d, expected %d" % (path, len(got), len(want)))
            else:
                for i, (g, w) in enumerate(zip(got, want)):
                    if g[1] != w[1] or abs(g[0] - w[0]) > 1e-6 * max(1, w[0]) or abs(g[2] - w[2]) > 1e-6 * max(1, w[2]):
                        problems.append("%s note %d: %r, expected %r" % (path, i, g, w))
                        break
    return None


def check_file(tennis, path):
    problems = []
    note = compare_file(tennis, path, problems)
    return path, note, problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tennis", required=True)
    parser.add_argument("--cache", required=True)
    args = parser.parse_args()
    try:
        import mido  # noqa: F401
    except ImportError:
        print("SKIPPED: python3-mido is not installed for /usr/bin/python3 (bash scripts/setup installs it)")
        return SKIP

    roots, missing = fetch(args.cache)
    for m in missing:
        print("could not download %s" % m)
    files = midi_files(roots)
    if not files:
        print("SKIPPED: no MIDI files: the Debian packages %s could not be downloaded" % ", ".join(PACKAGES))
        return SKIP

    import multiprocessing
    with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
        results = pool.starmap(check_file, [(args.tennis, path) for path in files])
    problems, refused = [], []
    for path, note, found in results:
        problems += found
        if note:
            refused.append("%s: %s" % (os.path.relpath(path, args.cache), note))
    compared = len(files) - len(refused)
    print("%d MIDI files from %s; compared %d, mido refused %d" % (len(files), ", ".join(PACKAGES), compared, len(refused)))
    for r in refused:
        print("  " + r)
    for p in problems[:50]:
        print("DISAGREE " + p)
    if len(problems) > 50:
        print("... and %d more" % (len(problems) - 50))
    if compared == 0:
        print("FAILED: mido read none of the files")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
