#!/usr/bin/env python3
"""Builds the game's low-poly models as glTF 2.0 binary files (assets/models/NAME.glb).

Standard library only, so it runs on any machine with Python 3. Every model is made of simple
shapes with flat-shaded facets (each triangle has its own vertices and face normal); colour
comes from the materials the scene gives each slot, so a model carries one primitive per
material slot, in slot order, each with a plain default colour for viewers.

Conventions (a designer's export must keep them so nothing else changes): y up, facing +z,
1 unit = 1 metre, the origin at the model's feet or base.
  character, visitor, child   4 slots: 0 trousers, 1 shirt, 2 skin, 3 shoes; head centre at
                              y = 1.6 (the child is modelled at its own smaller size)
  hat0..hat2, hat             origin at the hat's bottom rim; sits on a head whose top is at
                              y = 1.77, so it is placed at (0, 1.75, 0) on the body
  hair0..hair2, glasses       modelled around the head centre: placed at (0, 1.6, 0)
  skirt                       origin at the waistband: placed at (0, 0.95, 0)
  racket                      origin at the end of the grip, the head pointing up +y
  court, net, stands,         origin on the ground at the centre of the court / of the piece
  stadium, ground, referee,   (the ground's top is open where the court's surface lies)
  podium                      (the stands have only the faces seen from the court, in front
                              and above: no backs, undersides or faces hidden inside them)
  target, cup, diamond, arrow origin at the base; the arrow points along +z

The output is byte-for-byte the same on every run: python3 tools/models/make_models.py [OUT]
"""
import json
import math
import os
import struct
import sys

# ---------------------------------------------------------------------------- vector helpers


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    length = math.sqrt(dot(a, a))
    return (0.0, 1.0, 0.0) if length < 1e-12 else mul(a, 1.0 / length)


# A part is a list of triangles, each a tuple of three points, wound counter-clockwise seen
# from outside.


def quad(a, b, c, d):
    return [(a, b, c), (a, c, d)]


def box(center, size, faces="+x -x +y -y +z -z"):
    """A box; `faces` names the sides it has, for a piece that is seen only from some sides."""
    cx, cy, cz = center
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    p = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    # index = 4*ix + 2*iy + iz
    sides = {
        "+x": quad(p[4], p[6], p[7], p[5]),
        "-x": quad(p[0], p[1], p[3], p[2]),
        "+y": quad(p[2], p[3], p[7], p[6]),
        "-y": quad(p[0], p[4], p[5], p[1]),
        "+z": quad(p[1], p[5], p[7], p[3]),
        "-z": quad(p[0], p[2], p[6], p[4]),
    }
    tris = []
    for name in ("+x", "-x", "+y", "-y", "+z", "-z"):
        if name in faces.split():
            tris += sides[name]
    return tris


def frame_for(axis):
    """Two unit vectors perpendicular to `axis` and to each other (u, v, axis right-handed)."""
    a = norm(axis)
    helper = (1.0, 0.0, 0.0) if abs(a[0]) < 0.9 else (0.0, 0.0, 1.0)
    u = norm(cross(helper, a))
    v = cross(a, u)
    return u, v, a


def tube(p0, p1, r0, r1, sides=8, caps=True, phase=0.5):
    """A frustum from p0 (radius r0) to p1 (radius r1)."""
    u, v, _ = frame_for(sub(p1, p0))
    ring = []
    for i in range(sides):
        t = 2 * math.pi * (i + phase) / sides
        ring.append(add(mul(u, math.cos(t)), mul(v, math.sin(t))))
    lo = [add(p0, mul(d, r0)) for d in ring]
    hi = [add(p1, mul(d, r1)) for d in ring]
    tris = []
    for i in range(sides):
        j = (i + 1) % sides
        tris += quad(lo[i], lo[j], hi[j], hi[i])
        if caps:
            if r1 > 0:
                tris.append((p1, hi[i], hi[j]))
            if r0 > 0:
                tris.append((p0, lo[j], lo[i]))
    return tris


def ellipsoid(center, radii, rings=6, sides=10, y_from=-1.0, y_to=1.0):
    """A low-poly ellipsoid; y_from/y_to (-1..1) cut it into a dome or a bowl."""
    lat0 = math.asin(max(-1.0, min(1.0, y_from)))
    lat1 = math.asin(max(-1.0, min(1.0, y_to)))

    def point(lat, lon):
        return (center[0] + radii[0] * math.cos(lat) * math.sin(lon),
                center[1] + radii[1] * math.sin(lat),
                center[2] + radii[2] * math.cos(lat) * math.cos(lon))

    tris = []
    for r in range(rings):
        a0 = lat0 + (lat1 - lat0) * r / rings
        a1 = lat0 + (lat1 - lat0) * (r + 1) / rings
        for s in range(sides):
            b0 = 2 * math.pi * s / sides
            b1 = 2 * math.pi * (s + 1) / sides
            p00, p01, p10, p11 = point(a0, b0), point(a0, b1), point(a1, b0), point(a1, b1)
            if abs(math.cos(a0)) > 1e-6:
                tris.append((p00, p01, p11))
            if abs(math.cos(a1)) > 1e-6:
                tris.append((p00, p11, p10))
    return tris


def sphere(center, r, rings=5, sides=8):
    return ellipsoid(center, (r, r, r), rings, sides)


def disc(center, radius, sides=16, normal_up=True, y_scale=None):
    tris = []
    for i in range(sides):
        a0 = 2 * math.pi * i / sides
        a1 = 2 * math.pi * (i + 1) / sides
        p0 = (center[0] + radius * math.sin(a0), center[1], center[2] + radius * math.cos(a0))
        p1 = (center[0] + radius * math.sin(a1), center[1], center[2] + radius * math.cos(a1))
        tris.append((center, p0, p1) if normal_up else (center, p1, p0))
    return tris


def torus(center, major, minor, axis=(0, 0, 1), segments=16, sides=6, scale_u=1.0, scale_v=1.0,
          arc=(0.0, 1.0)):
    """A ring around `axis`; scale_u/scale_v make it an ellipse; arc keeps part of it."""
    u, v, a = frame_for(axis)
    tris = []
    n = segments

    def point(i, j):
        t = 2 * math.pi * (arc[0] + (arc[1] - arc[0]) * i / n)
        s = 2 * math.pi * j / sides
        radial = norm(add(mul(u, math.cos(t) * scale_u), mul(v, math.sin(t) * scale_v)))
        mid = add(center, add(mul(u, major * scale_u * math.cos(t)), mul(v, major * scale_v * math.sin(t))))
        return add(mid, add(mul(radial, minor * math.cos(s)), mul(a, minor * math.sin(s))))

    for i in range(n):
        for j in range(sides):
            jn = (j + 1) % sides
            tris += quad(point(i, j), point(i + 1, j), point(i + 1, jn), point(i, jn))
    return tris


def transform(tris, fn):
    return [(fn(a), fn(b), fn(c)) for a, b, c in tris]


def rotate_y(tris, degrees, pivot=(0, 0, 0)):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def f(p):
        x, y, z = sub(p, pivot)
        return add(pivot, (x * c + z * s, y, -x * s + z * c))

    return transform(tris, f)


def rotate_x(tris, degrees, pivot=(0, 0, 0)):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def f(p):
        x, y, z = sub(p, pivot)
        return add(pivot, (x, y * c - z * s, y * s + z * c))

    return transform(tris, f)


def mirror_x(tris):
    # Mirroring flips the winding, so swap two corners to keep faces outward.
    return [((-a[0], a[1], a[2]), (-c[0], c[1], c[2]), (-b[0], b[1], b[2])) for a, b, c in tris]


def scaled(tris, factor):
    return transform(tris, lambda p: mul(p, factor))


# ------------------------------------------------------------------------------ glb writer


def face_normal(a, b, c):
    return norm(cross(sub(b, a), sub(c, a)))


def r6(x):
    # Rounded coordinates keep the output identical across platforms' float printing.
    return round(x, 6) + 0.0


def build_glb(name, primitives):
    """primitives: list of (material name, rgba, triangles[, {"doubleSided": True}]). A slot is
    one-sided (faces turned away are not drawn) unless it says it is seen from both sides."""
    binary = bytearray()
    buffer_views, accessors, meshes_prims, materials = [], [], [], []

    def add_view(data, target):
        while len(binary) % 4:
            binary.append(0)
        offset = len(binary)
        binary.extend(data)
        buffer_views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(data), "target": target})
        return len(buffer_views) - 1

    for slot, (mat_name, rgba, tris, *options) in enumerate(primitives):
        double_sided = bool(options and options[0].get("doubleSided"))
        if not tris:
            raise SystemExit(f"{name}: slot {slot} ({mat_name}) has no triangles")
        positions, normals = [], []
        for a, b, c in tris:
            n = face_normal(a, b, c)
            for p in (a, b, c):
                positions.append(tuple(r6(x) for x in p))
                normals.append(tuple(r6(x) for x in n))
        count = len(positions)
        pos_bytes = b"".join(struct.pack("<3f", *p) for p in positions)
        nrm_bytes = b"".join(struct.pack("<3f", *n) for n in normals)
        if count < 65536:
            idx_bytes, idx_type = struct.pack(f"<{count}H", *range(count)), 5123
        else:
            idx_bytes, idx_type = struct.pack(f"<{count}I", *range(count)), 5125
        lo = [min(p[k] for p in positions) for k in range(3)]
        hi = [max(p[k] for p in positions) for k in range(3)]
        pv = add_view(pos_bytes, 34962)
        accessors.append({"bufferView": pv, "componentType": 5126, "count": count, "type": "VEC3",
                          "min": lo, "max": hi})
        nv = add_view(nrm_bytes, 34962)
        accessors.append({"bufferView": nv, "componentType": 5126, "count": count, "type": "VEC3"})
        iv = add_view(idx_bytes, 34963)
        accessors.append({"bufferView": iv, "componentType": idx_type, "count": count, "type": "SCALAR"})
        meshes_prims.append({"attributes": {"POSITION": len(accessors) - 3, "NORMAL": len(accessors) - 2},
                             "indices": len(accessors) - 1, "material": slot, "mode": 4})
        materials.append({"name": mat_name,
                          "pbrMetallicRoughness": {"baseColorFactor": list(rgba), "metallicFactor": 0.0,
                                                   "roughnessFactor": 0.85}})
        if double_sided:
            materials[-1]["doubleSided"] = True
    while len(binary) % 4:
        binary.append(0)
    doc = {
        "asset": {"version": "2.0", "generator": "tools/models/make_models.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": name, "mesh": 0}],
        "meshes": [{"name": name, "primitives": meshes_prims}],
        "materials": materials,
        "buffers": [{"byteLength": len(binary)}],
        "bufferViews": buffer_views,
        "accessors": accessors,
    }
    text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    while len(text) % 4:
        text += b" "
    total = 12 + 8 + len(text) + 8 + len(binary)
    out = struct.pack("<4sII", b"glTF", 2, total)
    out += struct.pack("<I4s", len(text), b"JSON") + text
    out += struct.pack("<I4s", len(binary), b"BIN\x00") + bytes(binary)
    return out


# --------------------------------------------------------------------------------- colours

TROUSERS = (0.20, 0.28, 0.48, 1)
SHIRT = (0.92, 0.36, 0.30, 1)
SKIN = (0.96, 0.76, 0.62, 1)
SHOES = (0.95, 0.95, 0.95, 1)
WHITE = (0.97, 0.97, 0.97, 1)

# -------------------------------------------------------------------------------- characters


def person(height=1.0, girth=1.0, head=1.0, arms="racket", seated=False, low=False):
    """The four slots of a body. `height` scales the whole figure, `girth` its width, `head` the
    head alone (a child has a big head for its size). With arms="racket" the right hand (+x, the
    character's right when it faces +z) holds the racket grip near (0.45, 1.0, 0.1). `low` makes
    a coarser figure with the same outline, for the many faces of the crowd."""
    g = girth

    def n(full, coarse):
        return coarse if low else full

    trousers, shirt, skin, shoes = [], [], [], []
    # Legs: slightly tapered, a little apart.
    for side in (-1, 1):
        x = side * 0.11 * g
        trousers += tube((x, 0.10, 0.0), (x, 0.88, 0.0), 0.075 * g, 0.095 * g, sides=n(7, 5), caps=not low)
        shoes += box((x, 0.055, 0.04), (0.13 * g, 0.11, 0.28))
        if not low:
            shoes += ellipsoid((x, 0.07, 0.15), (0.065 * g, 0.05, 0.06), rings=3, sides=6, y_from=0.0)
    trousers += ellipsoid((0, 0.92, 0), (0.2 * g, 0.11, 0.14 * g), rings=n(3, 2), sides=n(9, 6))
    # Torso: a soft barrel, wider at the shoulders; capped, so the round barrel shows no gap where
    # the flatter shoulders sit on it.
    shirt += tube((0, 0.92, 0), (0, 1.30, 0), 0.19 * g, 0.21 * g, sides=n(9, 6))
    shirt += ellipsoid((0, 1.30, 0), (0.21 * g, 0.11, 0.15 * g), rings=n(3, 2), sides=n(9, 6), y_from=0.0)
    if not low:
        shirt += ellipsoid((0, 0.92, 0), (0.19 * g, 0.05, 0.14 * g), rings=2, sides=9, y_to=0.0)
    skin += tube((0, 1.36, 0), (0, 1.47, 0), 0.055, 0.06, sides=n(6, 4), caps=not low)  # neck
    # Head: a rounded, slightly wide sphere with a nose and ears.
    hr = 0.165 * head
    hc = (0, 1.6, 0) if head == 1.0 else (0, 1.6 - (hr - 0.165) * 0.2, 0)
    skin += ellipsoid(hc, (hr * 1.02, hr, hr * 0.98), rings=n(6, 4), sides=n(10, 7))
    # Nose, ears and elbows are a pixel or two in the crowd, and hidden in its shading: its figure
    # has none.
    if not low:
        skin += ellipsoid((0, hc[1] - 0.02, hc[2] + hr * 0.95), (0.025, 0.03, 0.03), rings=2, sides=5)
        for side in (-1, 1):
            skin += ellipsoid((side * hr * 1.0, hc[1], 0), (0.025, 0.045, 0.035), rings=2, sides=5)
    # Arms: sleeve (shirt) then forearm and hand (skin).
    for side in (-1, 1):
        shoulder = (side * 0.25 * g, 1.34, 0.0)
        if arms == "racket" and side == 1:
            elbow, hand = (0.36 * g, 1.10, 0.02), (0.45, 1.0, 0.1)
        elif arms == "up":
            elbow, hand = (side * 0.36 * g, 1.58, 0.02), (side * 0.40 * g, 1.85, 0.05)
        else:
            elbow, hand = (side * 0.31 * g, 1.10, 0.0), (side * 0.33 * g, 0.88, 0.04)
        shirt += sphere(shoulder, 0.075 * g, rings=n(3, 2), sides=n(7, 5))
        shirt += tube(shoulder, elbow, 0.07 * g, 0.06 * g, sides=n(7, 5), caps=False)
        skin += tube(elbow, hand, 0.05 * g, 0.045 * g, sides=n(6, 4), caps=False)
        if not low:
            skin += sphere(elbow, 0.05 * g, rings=2, sides=6)
        skin += sphere(hand, 0.06, rings=n(3, 2), sides=n(6, 5))
    slots = [trousers, shirt, skin, shoes]
    if height != 1.0:
        slots = [scaled(s, height) for s in slots]
    return [("Trousers", TROUSERS, slots[0]), ("Shirt", SHIRT, slots[1]), ("Skin", SKIN, slots[2]),
            ("Shoes", SHOES, slots[3])]


def racket():
    tris = []
    tris += tube((0, 0, 0), (0, 0.2, 0), 0.018, 0.016, sides=6)  # grip
    tris += tube((0, 0.2, 0), (0, 0.3, 0), 0.014, 0.01, sides=5)  # throat
    tris += tube((0, 0.3, 0), (-0.07, 0.33, 0), 0.008, 0.008, sides=4)
    tris += tube((0, 0.3, 0), (0.07, 0.33, 0), 0.008, 0.008, sides=4)
    center = (0, 0.47, 0)
    tris += torus(center, 0.13, 0.012, axis=(0, 0, 1), segments=18, sides=5, scale_u=0.82, scale_v=1.12)
    # Strings: a thin lattice inside the head.
    for i in range(-4, 5):
        x = i * 0.022
        h = 0.142 * math.sqrt(max(0.0, 1 - (x / 0.105) ** 2))
        tris += box((x, center[1], 0), (0.003, 2 * h, 0.003))
    for j in range(-6, 7):
        y = j * 0.022
        w = 0.105 * math.sqrt(max(0.0, 1 - (y / 0.142) ** 2))
        tris += box((0, center[1] + y, 0), (2 * w, 0.003, 0.003))
    return [("Racket", (0.2, 0.2, 0.25, 1), tris)]


def hats():
    # Base rim at y = 0 sized for a head of radius 0.165 whose top is 0.02 above the rim.
    cap = ellipsoid((0, -0.05, 0), (0.175, 0.14, 0.175), rings=4, sides=12, y_from=0.35)
    cap += transform(disc((0, 0, 0.17), 0.14, sides=10), lambda p: (p[0], p[1] + 0.004, p[2]))
    cap += box((0, 0.0, 0.2), (0.22, 0.015, 0.13))  # peak
    cap += sphere((0, 0.085, 0), 0.015, rings=2, sides=5)  # button
    bucket = tube((0, -0.02, 0), (0, 0.11, 0), 0.18, 0.15, sides=12)
    bucket += torus((0, -0.02, 0), 0.24, 0.02, axis=(0, 1, 0), segments=14, sides=4, scale_u=1.0)
    bucket += tube((0, -0.03, 0), (0, -0.01, 0), 0.28, 0.26, sides=14)
    beanie = ellipsoid((0, -0.03, 0), (0.18, 0.17, 0.18), rings=4, sides=12, y_from=0.15)
    beanie += tube((0, -0.05, 0), (0, 0.02, 0), 0.185, 0.185, sides=12)  # cuff
    beanie += sphere((0, 0.16, 0), 0.05, rings=3, sides=7)  # pompom
    sun_hat = tube((0, -0.01, 0), (0, 0.1, 0), 0.16, 0.14, sides=10)
    sun_hat += tube((0, -0.02, 0), (0, 0.0, 0), 0.3, 0.3, sides=12)
    sun_hat += tube((0, 0.02, 0), (0, 0.05, 0), 0.165, 0.16, sides=10, caps=False)  # band
    return {
        "hat0": [("Hat", (0.9, 0.3, 0.3, 1), cap)],
        "hat1": [("Hat", (0.85, 0.8, 0.55, 1), bucket)],
        "hat2": [("Hat", (0.35, 0.5, 0.85, 1), beanie)],
        "hat": [("Hat", (0.95, 0.85, 0.4, 1), sun_hat)],
    }


def hair():
    # Around the head centre; the face (+z, lower front) stays clear.
    r = 0.175
    short = ellipsoid((0, 0.015, -0.01), (r, r, r), rings=4, sides=12, y_from=0.1)
    short += ellipsoid((0, 0.0, -0.03), (r * 0.98, r * 0.9, r * 0.9), rings=3, sides=10, y_from=-0.55, y_to=0.2)
    short = [t for t in short if not all(p[2] > 0.06 and p[1] < 0.07 for p in t)]
    long = ellipsoid((0, 0.015, -0.01), (r * 1.02, r, r), rings=4, sides=12, y_from=0.05)
    long += tube((0, 0.04, -0.05), (0, -0.3, -0.07), 0.17, 0.14, sides=10)
    long = [t for t in long if not all(p[2] > 0.03 for p in t) or all(p[1] > 0.06 for p in t)]
    pony = ellipsoid((0, 0.015, -0.01), (r, r, r), rings=4, sides=12, y_from=0.1)
    pony += sphere((0, 0.1, -0.18), 0.04, rings=2, sides=6)
    pony += tube((0, 0.09, -0.2), (0, -0.12, -0.26), 0.05, 0.02, sides=6)
    brown = (0.35, 0.22, 0.12, 1)
    return {
        "hair0": [("Hair", brown, short)],
        "hair1": [("Hair", (0.85, 0.68, 0.35, 1), long)],
        "hair2": [("Hair", (0.15, 0.1, 0.08, 1), pony)],
    }


def glasses():
    tris = []
    z = 0.165
    for side in (-1, 1):
        tris += torus((side * 0.065, 0.02, z), 0.042, 0.008, axis=(0, 0, 1), segments=10, sides=4)
        tris += tube((side * 0.105, 0.03, z - 0.005), (side * 0.17, 0.03, -0.02), 0.006, 0.006, sides=4)
    tris += tube((-0.025, 0.03, z + 0.005), (0.025, 0.03, z + 0.005), 0.006, 0.006, sides=4)
    return [("Glasses", (0.1, 0.1, 0.12, 1), tris)]


def skirt():
    tris = tube((0, 0.0, 0), (0, -0.38, 0), 0.2, 0.3, sides=12, caps=False)
    tris += tube((0, 0.03, 0), (0, -0.01, 0), 0.205, 0.205, sides=12, caps=False)
    # The inside, so the open bottom is not see-through from below.
    tris += [(a, c, b) for a, b, c in tube((0, 0.0, 0), (0, -0.38, 0), 0.2, 0.3, sides=12, caps=False)]
    return [("Skirt", (0.95, 0.55, 0.7, 1), tris)]


# ------------------------------------------------------------------------------------ scenery

COURT_HALF_W, COURT_HALF_L = 5.485, 11.885  # doubles court
SINGLES_HALF_W, SERVICE_Z = 4.115, 6.40


def court():
    surface = quad((-7.0, 0, 14.5), (7.0, 0, 14.5), (7.0, 0, -14.5), (-7.0, 0, -14.5))
    w, y = 0.08, 0.004

    def strip(x0, z0, x1, z1):
        return quad((x0, y, z1), (x1, y, z1), (x1, y, z0), (x0, y, z0))

    lines = []
    for sx in (-1, 1):
        for half_w in (COURT_HALF_W, SINGLES_HALF_W):
            x = sx * half_w
            lines += strip(x - w / 2, -COURT_HALF_L, x + w / 2, COURT_HALF_L)
    for sz in (-1, 1):
        z = sz * COURT_HALF_L
        lines += strip(-COURT_HALF_W, z - w, COURT_HALF_W, z + w)  # baselines are wider
        z = sz * SERVICE_Z
        lines += strip(-SINGLES_HALF_W, z - w / 2, SINGLES_HALF_W, z + w / 2)
        inner = sz * (COURT_HALF_L - 0.3)
        lines += strip(-w / 2, min(inner, sz * COURT_HALF_L), w / 2, max(inner, sz * COURT_HALF_L))  # centre mark
    lines += strip(-w / 2, -SERVICE_Z, w / 2, SERVICE_Z)  # centre service line
    return [("Court", (0.24, 0.44, 0.69, 1), surface), ("Lines", WHITE, lines)]


def ground():
    # The stadium's floor, a slab 1 m thick. Its top leaves open the middle, a little smaller
    # than the court's surface, which lies there: the software rasteriser would otherwise test
    # the depth of a whole hidden screen of floor under the court in every frame.
    half_w, half_l, top = 30.0, 40.0, 0.0
    hole_w, hole_l = 6.9, 14.4
    sides = box((0, -0.5, 0), (2 * half_w, 1.0, 2 * half_l))
    sides = sides[:4] + sides[8:]  # no full top; the bottom lies in the ground and is never seen

    def patch(x0, z0, x1, z1):
        return quad((x0, top, z1), (x1, top, z1), (x1, top, z0), (x0, top, z0))

    frame = patch(-half_w, hole_l, half_w, half_l) + patch(-half_w, -half_l, half_w, -hole_l)
    frame += patch(-half_w, -hole_l, -hole_w, hole_l) + patch(hole_w, -hole_l, half_w, hole_l)
    return [("Floor", (0.24, 0.49, 0.29, 1), frame + sides)]


def net():
    tris = []
    half = 6.4
    for sx in (-1, 1):
        tris += tube((sx * half, 0, 0), (sx * half, 1.07, 0), 0.05, 0.045, sides=8)
        tris += sphere((sx * half, 1.07, 0), 0.055, rings=2, sides=8)
    # Mesh: a lattice of thin cords under a white tape that sags from 1.07 to 0.914.
    def top(x):
        return 0.914 + (1.07 - 0.914) * (x / half) ** 2

    step = 0.16
    n = int(2 * half / step)
    for i in range(n + 1):
        x = -half + i * step
        t = top(x)
        tris += cord((x, 0.02, 0), (x, t - 0.02, 0))
    # The rows all pass under the tape's lowest point, so each is one cord from post to post.
    for j in range(1, 6):
        yv = j * 0.15
        assert yv < top(0) - 0.03
        tris += cord((-half, yv, 0), (half, yv, 0))
    segs = 16
    for k in range(segs):
        x0 = -half + 2 * half * k / segs
        x1 = -half + 2 * half * (k + 1) / segs
        y0, y1 = top(x0), top(x1)
        a, b = (x0, y0 - 0.06, 0.015), (x1, y1 - 0.06, 0.015)
        c, d = (x1, y1, 0.015), (x0, y0, 0.015)
        tris += quad(a, b, c, d)
        tris += quad(mul_x(d), mul_x(c), mul_x(b), mul_x(a))
        tris += quad(d, c, (x1, y1, -0.015), (x0, y0, -0.015))
    return [("Net", (0.12, 0.12, 0.14, 1), tris, {"doubleSided": True})]


def cord(p0, p1, width=0.012):
    """A flat strip from p0 to p1 in the plane z = p0's z, facing +z."""
    d = norm(sub(p1, p0))
    side = mul((-d[1], d[0], 0.0), width / 2)
    return quad(sub(p0, side), sub(p1, side), add(p1, side), add(p0, side))


def mul_x(p):
    return (p[0], p[1], -p[2])


# The crowd's rows, relative to the stands' origin: (step height, front of the row's step).
STAND_ROWS = [(0.5, 2.0), (1.05, 0.9), (1.6, -0.2), (2.15, -1.3), (2.7, -2.4)]
STAND_X0, STAND_SEAT_SPACE, STAND_SEATS = 9.0, 1.5, 12


def stands():
    # Seen only from the court, in front and above: every camera that shows the stands stays in
    # front of them (+z) and above their top. So they have no backs, no undersides, and no faces
    # that lie inside another piece or behind the row in front; the software rasteriser would
    # test the depth of every hidden pixel of them in every frame.
    tris = []
    x_lo, x_hi = STAND_X0 - STAND_SEAT_SPACE * (STAND_SEATS - 1) - 1.0, STAND_X0 + 1.0
    depth = 1.1
    below = 0.0  # the top of the row in front, which hides the lower part of this row's front
    for r, (y, z) in enumerate(STAND_ROWS):
        # The step the spectators stand on: the part of its front above the row in front, and its
        # top. Its ends lie in the railings' outer faces.
        front, back = z + depth / 2, z - depth / 2
        tris += quad((x_lo, below, front), (x_hi, below, front), (x_hi, y, front), (x_lo, y, front))
        tris += quad((x_lo, y, back), (x_lo, y, front), (x_hi, y, front), (x_hi, y, back))
        below = y
        tris += box(((x_lo + x_hi) / 2, y + 0.015, z + depth / 2 - 0.04), (x_hi - x_lo, 0.03, 0.08), "+y +z")  # edge trim
        # One seat behind each standing place: pan, back and a pedestal. The pedestal's top lies
        # inside the pan.
        seats = STAND_SEATS if r % 2 == 0 else STAND_SEATS - 1
        for j in range(seats):
            x = STAND_X0 - STAND_SEAT_SPACE * j
            sz = z - 0.3
            tris += box((x, y + 0.42, sz), (0.5, 0.06, 0.38), "+x -x +y +z")
            tris += box((x, y + 0.68, sz - 0.2), (0.5, 0.46, 0.06), "+x -x +y +z")
            tris += box((x, y + 0.2, sz), (0.12, 0.4, 0.12), "+x -x +z")
    # Railings at the ends of the rows.
    for x in (x_lo + 0.05, x_hi - 0.05):
        tris += box((x, 1.9, -0.2), (0.1, 3.8, 5.6), "+x -x +y +z")
    return [("Seat", (0.85, 0.3, 0.3, 1), tris)]


def stadium():
    tris = []
    # A low padded barrier round the court, open nowhere, with the stands behind the far end.
    zf, zb, xw = -14.0, 16.5, 11.5
    for sx in (-1, 1):
        tris += box((sx * xw, 0.55, (zf + zb) / 2), (0.3, 1.1, zb - zf))
    tris += box((0, 0.55, zf), (2 * xw + 0.3, 1.1, 0.3))
    tris += box((0, 0.55, zb), (2 * xw + 0.3, 1.1, 0.3))
    # The tall back wall behind the stands, with a frame for the scoreboard.
    tris += box((0, 4.0, -21.6), (30.0, 8.0, 0.6))
    tris += box((0, 4.0, -21.25), (6.8, 3.8, 0.2))
    tris += box((0, 1.25, -21.2), (0.5, 2.5, 0.3))
    # Side walls of the arena and the roof edge.
    for sx in (-1, 1):
        tris += box((sx * 15.0, 3.0, -3.0), (0.6, 6.0, 37.0))
        tris += box((sx * 14.5, 6.2, -3.0), (1.6, 0.4, 37.0))
        # Floodlight masts at the corners.
        for z in (-20.0, 14.0):
            tris += tube((sx * 14.0, 0, z), (sx * 14.0, 11.0, z), 0.18, 0.12, sides=8)
            tris += box((sx * 13.6, 11.4, z), (1.8, 1.0, 0.3))
    tris += box((0, 8.2, -21.6), (31.0, 0.4, 1.6))
    return [("Stadium", (0.17, 0.23, 0.33, 1), tris)]


def referee():
    # An umpire's chair beside the net with its umpire, looking along +z.
    tris = []
    for sx in (-1, 1):
        for sz in (-1, 1):
            tris += tube((sx * 0.35, 0, sz * 0.35), (sx * 0.28, 1.5, sz * 0.28), 0.04, 0.04, sides=5)
    for y in (0.4, 0.8, 1.2):
        tris += box((0, y, 0.33), (0.6, 0.04, 0.05))  # ladder rungs
    tris += box((0, 1.52, 0), (0.8, 0.06, 0.8))  # platform
    tris += box((0, 1.9, -0.3), (0.6, 0.7, 0.06))  # seat back
    tris += box((0, 1.75, 0), (0.6, 0.06, 0.5))  # seat
    # The umpire: seated, legs forward, arms on the knees.
    body = 1.76
    tris += box((0, body + 0.25, -0.05), (0.4, 0.5, 0.26))
    tris += sphere((0, body + 0.68, -0.05), 0.15, rings=4, sides=8)
    tris += ellipsoid((0, body + 0.74, -0.05), (0.17, 0.07, 0.17), rings=2, sides=8, y_from=0.0)  # visor cap
    tris += box((0, body + 0.72, 0.08), (0.22, 0.015, 0.12))
    for sx in (-1, 1):
        tris += tube((sx * 0.1, body + 0.05, 0.0), (sx * 0.1, body + 0.05, 0.35), 0.07, 0.065, sides=6)
        tris += tube((sx * 0.1, body + 0.05, 0.35), (sx * 0.1, body - 0.4, 0.4), 0.06, 0.055, sides=6)
        tris += tube((sx * 0.22, body + 0.45, -0.05), (sx * 0.18, body + 0.15, 0.25), 0.05, 0.045, sides=6)
    return [("Referee", (0.25, 0.45, 0.35, 1), tris)]


def arrow():
    # Flat on the ground, pointing +z, origin at the tail.
    y = 0.01
    shaft = quad((-0.09, y, 0.0), (0.09, y, 0.0), (0.09, y, 0.5), (-0.09, y, 0.5))
    head = [((-0.25, y, 0.5), (0.25, y, 0.5), (0.0, y, 0.9))]
    # Clockwise seen from above would face down: turn them to face up.
    tris = [(a, c, b) for a, b, c in shaft + head]
    return [("Arrow", (1.0, 0.85, 0.2, 1), tris)]


def target():
    # A round board facing +z on a short pole; rings stand out as raised steps.
    tris = tube((0, 0, 0), (0, 0.25, 0), 0.03, 0.03, sides=6)
    c = (0, 0.62, 0)
    for i, (r, d) in enumerate([(0.42, 0.06), (0.32, 0.08), (0.22, 0.1), (0.11, 0.12)]):
        tris += tube((0, c[1], -0.03), (0, c[1], -0.03 + d), r, r, sides=20)
    return [("Target", (0.95, 0.3, 0.25, 1), tris)]


def cup():
    tris = []
    tris += box((0, 0.06, 0), (0.34, 0.12, 0.34))
    tris += tube((0, 0.12, 0), (0, 0.16, 0), 0.13, 0.11, sides=10)
    tris += tube((0, 0.16, 0), (0, 0.36, 0), 0.035, 0.03, sides=8)
    tris += sphere((0, 0.37, 0), 0.055, rings=3, sides=8)
    bowl = ellipsoid((0, 0.62, 0), (0.18, 0.24, 0.18), rings=4, sides=12, y_from=-1.0, y_to=0.0)
    tris += bowl
    tris += tube((0, 0.62, 0), (0, 0.72, 0), 0.18, 0.2, sides=12, caps=False)
    tris += [(a, c, b) for a, b, c in tube((0, 0.55, 0), (0, 0.72, 0), 0.17, 0.19, sides=12, caps=False)]
    tris += torus((0, 0.72, 0), 0.19, 0.012, axis=(0, 1, 0), segments=12, sides=4)
    for sx in (-1, 1):
        tris += torus((sx * 0.2, 0.6, 0), 0.08, 0.015, axis=(0, 0, 1), segments=10, sides=4,
                      arc=(0.75, 1.25) if sx > 0 else (0.25, 0.75))
    return [("Cup", (0.98, 0.78, 0.2, 1), tris)]


def diamond():
    # A brilliant-cut gem: crown above, pavilion below, table on top.
    n = 8
    girdle, table, h_crown, h_pav = 0.25, 0.14, 0.12, 0.3
    base = 0.0
    y_g = base + h_pav
    tris = []
    for i in range(n):
        a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
        g0 = (girdle * math.sin(a0), y_g, girdle * math.cos(a0))
        g1 = (girdle * math.sin(a1), y_g, girdle * math.cos(a1))
        t0 = (table * math.sin(a0), y_g + h_crown, table * math.cos(a0))
        t1 = (table * math.sin(a1), y_g + h_crown, table * math.cos(a1))
        tris.append(((0, base, 0), g1, g0))
        tris += quad(g0, g1, t1, t0)
        tris.append(((0, y_g + h_crown, 0), t0, t1))
    return [("Diamond", (0.4, 0.85, 1.0, 1), tris)]


def podium():
    # The stage of the results screen: the two dancers stand on its top (y = 0.3) at x = -0.7
    # and 0.7, whoever has won, with a step along its front.
    tris = box((0, 0.14, 0), (2.9, 0.28, 1.1))
    tris += box((0, 0.29, 0), (2.8, 0.02, 1.0))  # the top's plate
    tris += box((0, 0.07, 0.7), (2.6, 0.14, 0.3))  # the step
    return [("Podium", (0.9, 0.9, 0.95, 1), tris)]


def all_models():
    models = {
        "character": person(),
        "visitor": person(girth=1.12, arms="down", low=True),
        "child": person(height=0.68, girth=1.05, head=1.25, arms="down"),
        "racket": racket(),
        "glasses": glasses(),
        "skirt": skirt(),
        "court": court(),
        "ground": ground(),
        "net": net(),
        "stands": stands(),
        "stadium": stadium(),
        "referee": referee(),
        "arrow": arrow(),
        "target": target(),
        "cup": cup(),
        "diamond": diamond(),
        "podium": podium(),
    }
    models.update(hats())
    models.update(hair())
    return models


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "models")
    os.makedirs(out, exist_ok=True)
    for name, prims in sorted(all_models().items()):
        data = build_glb(name, prims)
        with open(os.path.join(out, name + ".glb"), "wb") as f:
            f.write(data)
        tris = sum(len(p[2]) for p in prims)
        print(f"{name}.glb  {len(prims)} slot(s)  {tris} triangles  {len(data)} bytes")


if __name__ == "__main__":
    main()
