#!/usr/bin/env python3
"""Writes the opponents' outfit records that follow the hand-made ones (assets/resources/Outfit_N.json).

A new bracket dresses its opponents in outfits drawn from 0 to 199, and the match's opponent
wears the outfit of the match number, so records up to Outfit_199 keep every one of them
looking like somebody: without a record a model keeps its scene look, and a bracket of those
is a row of twins. The hand-made records (0 to 29) are left alone; the rest are drawn from the
same materials and shapes by a fixed generator, so the output is the same on every run, and no
record repeats the one before it.

    python3 tools/outfits/make_outfits.py [FIRST [LAST]]    (default 30 199)
"""
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "assets", "resources")

CHOICES = {
    "skin": ["Skin1", "Skin2", "Skin3", "Skin4", "Skin5"],
    "hatMat": ["Hat1", "Hat2", "Hat3", "Hat4", "Hat5", "Hat6"],
    "shirt": ["Shirt%d" % i for i in range(1, 11)],
    "pants": ["Pants%d" % i for i in range(1, 7)],
    "shoes": ["Shoes%d" % i for i in range(1, 6)],
    "racket": ["Racket", "Racket1", "Racket2", "Racket3", "Racket4"],
    "hair": ["Hair%d" % i for i in range(1, 7)],
}


def outfit(rng):
    # -1 is no hat (or no hair); 0..2 the model's shapes.
    o = {
        "hatType": rng.choice([-1, -1, 0, 1, 2]),
        "hairType": rng.choice([-1, 0, 1, 2]),
        "glasses": rng.random() < 0.35,
        "female": rng.random() < 0.5,
    }
    for key, values in CHOICES.items():
        o[key] = rng.choice(values)
    return o


def main():
    first = int(sys.argv[1]) if len(sys.argv) > 1 else 30
    last = int(sys.argv[2]) if len(sys.argv) > 2 else 199
    rng = random.Random(20240613)
    previous = None
    for n in range(first, last + 1):
        o = outfit(rng)
        while previous and o["shirt"] == previous["shirt"]:
            o["shirt"] = rng.choice(CHOICES["shirt"])
        previous = o
        with open(os.path.join(RESOURCES, "Outfit_%d.json" % n), "w") as f:
            f.write(json.dumps(o, indent=1) + "\n")


if __name__ == "__main__":
    main()
