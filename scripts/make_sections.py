#!/usr/bin/env python3
"""Writes the section templates of assets/sections/ from the compact table at the end.

The templates are designer data; this script is only the way we author them, so that thirty
boards share one set of proportions (floor width, wall height, gate, decor) and a change of
those is one edit. Run it from the repository root and commit what it writes:

    python3 scripts/make_sections.py

A board is WIDTH wide (x) and `length` long (z), centred on the origin; the ball starts near
the back (-z) and the crowd lies ahead. Floors sit on layer "Ground", walls and obstacles on
"Level", zones on "Zone", bombs on "Bomb". Crowd sizes come from the layouts: each spawner's
count is exactly what its layout holds, so every spawner places its full count.
"""

import json
import math
import os

WIDTH = 11.0          # floor width; the side walls stand just outside it
WALL = 0.5            # wall thickness
SPACING = 0.6         # distance between neighbouring characters
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sections")

MATERIALS = {
    "level": "ambiance/materials/SharedLevel",
    "walls": "ambiance/materials/SharedWalls",
    "bomb": "ambiance/materials/SharedBomb",
    "gate": "ambiance/materials/SharedGate",
    "winzone": "ambiance/materials/SharedWinZone",
    "hole": "ambiance/materials/SharedHole",
}


def r3(v):
    return [round(float(x), 3) for x in v]


def look(mesh, colour, flip=False):
    special = {"id": colour}
    if flip:
        special["allowFlip"] = True
    return [
        {"type": "MeshFilter", "fields": {"mesh": mesh}},
        {"type": "MeshRenderer", "fields": {"materials": [{"asset": MATERIALS[colour]}]}},
        {"type": "AmbianceSpecialColor", "fields": special},
    ]


def block(name, layer, pos, scale, colour, collider="BoxCollider", mesh="box"):
    comps = []
    if collider == "MeshCollider":
        comps.append({"type": "MeshCollider", "fields": {"mesh": mesh}})
    elif collider:
        comps.append({"type": collider})
    return {"name": name, "layer": layer, "position": r3(pos), "scale": r3(scale),
            "components": comps + look(mesh, colour, flip=(colour == "level"))}


def pillar(name, x, z, radius=0.6, height=1.6):
    return {"name": name, "layer": "Level", "position": r3([x, height / 2, z]),
            "scale": r3([radius * 2, height / 2, radius * 2]),
            "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2}}]
            + look("cylinder", "walls")}


def floor_rects(zmin, zmax, holes, xmin=-WIDTH / 2, xmax=WIDTH / 2):
    """The floor as rectangles: the board minus the holes (x0, z0, x1, z1), merged along z."""
    zs = sorted({zmin, zmax} | {h[1] for h in holes} | {h[3] for h in holes})
    zs = [z for z in zs if zmin <= z <= zmax]
    strips = []
    for z0, z1 in zip(zs, zs[1:]):
        cuts = sorted((h[0], h[2]) for h in holes if h[1] < z1 and h[3] > z0)
        x = xmin
        spans = []
        for c0, c1 in cuts:
            if c0 > x:
                spans.append((x, min(c0, xmax)))
            x = max(x, c1)
        if x < xmax:
            spans.append((x, xmax))
        strips.append((z0, z1, spans))
    rects = []
    open_ = {}
    for z0, z1, spans in strips:
        nxt = {}
        for s in spans:
            if s in open_:
                nxt[s] = (open_[s][0], z1)
            else:
                nxt[s] = (z0, z1)
        for s, (a, b) in open_.items():
            if s not in nxt:
                rects.append((s[0], a, s[1], b))
        open_ = nxt
    for s, (a, b) in open_.items():
        rects.append((s[0], a, s[1], b))
    return [r for r in rects if r[2] - r[0] > 0.05 and r[3] - r[1] > 0.05]


def floor_objects(prefix, rects):
    out = []
    for i, (x0, z0, x1, z1) in enumerate(rects):
        out.append(block(f"{prefix}{i}", "Ground", [(x0 + x1) / 2, -0.5, (z0 + z1) / 2],
                         [x1 - x0, 1, z1 - z0], "level", collider="MeshCollider"))
    return out


def ring_counts(max_radius, inc, min_radius=0.0):
    counts = []
    r = min_radius
    while r <= max_radius + 1e-6:
        counts.append(1 if r < 0.3 else max(1, int(2 * math.pi * r / SPACING)))
        r += inc
    return counts


def circle(name, x, z, max_radius, min_radius=0.0, inc=SPACING):
    counts = ring_counts(max_radius, inc, min_radius)
    return {"name": name, "position": r3([x, 0, z]), "components": [
        {"type": "CirclePositions", "fields": {"minRadius": min_radius, "circlesRadiusInc": inc,
                                               "characCirclesCounts": counts}},
        {"type": "AISpawner", "fields": {"count": sum(counts), "positionsProvider": {"ref": name}}}]}, sum(counts)


def lines(name, x, z, rows, per_row, dx=SPACING, dy=SPACING):
    counts = [per_row] * rows
    return {"name": name, "position": r3([x, 0, z - dy]), "components": [
        {"type": "LinesPositions", "fields": {"minDy": dy, "incDy": dy, "dx": dx,
                                              "characLineCounts": counts}},
        {"type": "AISpawner", "fields": {"count": sum(counts), "positionsProvider": {"ref": name}}}]}, sum(counts)


def bomb(name, x, z, radius=3.2, speed=6):
    return {"name": name, "layer": "Bomb", "position": r3([x, 0, z]), "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.6, "center": [0, 0.6, 0]}},
        {"type": "Bomb", "fields": {"explosionRadius": radius, "explosionSpeed": speed,
                                    "explosionFx": {"asset": "fx/BombBlast"}}}],
            "children": [{"name": "Body", "position": [0, 0.6, 0], "scale": [1.1, 1.1, 1.1],
                          "components": look("sphere", "bomb")}]}


def gate(z, width=WIDTH):
    half = width / 2
    return {"name": "Gate", "layer": "Zone", "position": r3([0, 0.5, z]), "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": r3([width, 1, 1.2])}},
        {"type": "SampleTarget"}, {"type": "TargetGate"}],
        "children": [
            {"name": "PostLeft", "position": r3([-half + 0.2, 0.7, 0]), "scale": [0.35, 1.2, 0.35],
             "components": look("cylinder", "gate")},
            {"name": "PostRight", "position": r3([half - 0.2, 0.7, 0]), "scale": [0.35, 1.2, 0.35],
             "components": look("cylinder", "gate")},
            {"name": "Bar", "position": r3([0, 1.8, 0]), "scale": r3([width, 0.35, 0.35]),
             "components": look("box", "gate")},
            {"name": "Line", "position": r3([0, -0.48, 0]), "scale": r3([width, 0.04, 0.5]),
             "components": look("box", "gate")}]}


def pad(name, x, z):
    return {"name": name, "layer": "Zone", "position": r3([x, 0.5, z]), "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.6, 1, 1.6]}},
        {"type": "SampleTarget"}, {"type": "TargetGate"}],
        "children": [
            {"name": "Disc", "position": [0, -0.47, 0], "scale": [1.6, 0.03, 1.6],
             "components": look("cylinder", "gate")},
            {"name": "Flag", "position": [0, 0.5, 0], "scale": [0.12, 1.0, 0.12],
             "components": look("cylinder", "gate")}]}


def win_zone(z, width=WIDTH):
    half = width / 2
    return {"name": "WinZone", "layer": "Zone", "position": r3([0, 0.5, z]), "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": r3([width, 1, 2.5])}},
        {"type": "WinZone"}],
        "children": [
            {"name": "Pad", "position": [0, -0.47, 0], "scale": r3([width, 0.04, 2.5]),
             "components": look("box", "winzone")},
            {"name": "PostLeft", "position": r3([-half + 0.25, 1.0, 1.1]), "scale": [0.45, 1.5, 0.45],
             "components": look("cylinder", "winzone")},
            {"name": "PostRight", "position": r3([half - 0.25, 1.0, 1.1]), "scale": [0.45, 1.5, 0.45],
             "components": look("cylinder", "winzone")},
            {"name": "Banner", "position": r3([0, 2.4, 1.1]), "scale": r3([width, 0.7, 0.3]),
             "components": look("box", "winzone")}]}


def walls(length, side_gaps, back=True, front=True, sides=True, width=WIDTH):
    """Side walls with gaps (z0, z1) where the edge is open; back and front walls."""
    half = length / 2
    out = []
    x = width / 2 + WALL / 2
    if sides:
        for sign, label in ((-1, "Left"), (1, "Right")):
            gaps = sorted(g[1:] for g in side_gaps if g[0] in (label, "Both"))
            z = -half - WALL
            pieces = []
            for g0, g1 in gaps:
                if g0 > z:
                    pieces.append((z, g0))
                z = max(z, g1)
            if z < half + WALL:
                pieces.append((z, half + WALL))
            for i, (z0, z1) in enumerate(pieces):
                out.append(block(f"Wall{label}{i}", "Level", [sign * x, 0.5, (z0 + z1) / 2],
                                 [WALL, 1, z1 - z0], "walls"))
    if back:
        out.append(block("WallBack", "Level", [0, 0.5, -half - WALL / 2], [width + 2 * WALL, 1, WALL], "walls"))
    if front:
        out.append(block("WallFront", "Level", [0, 0.5, half + WALL / 2], [width + 2 * WALL, 1, WALL], "walls"))
    return out


def decor(length):
    """Spots beside the board where the ambiance puts its decor (trees, cacti, buoys...)."""
    out = []
    half = length / 2
    z = -half + 3
    i = 0
    while z < half:
        for sign in (-1, 1):
            out.append({"name": f"Decor{i}", "position": r3([sign * (WIDTH / 2 + 1.6), -0.5, z + sign * 1.5]),
                        "components": [{"type": "AmbiancePrefabSpawner", "fields": {"prefabId": "decor"}}]})
            i += 1
        z += 7
    return out


def section(spec):
    name = spec["name"]
    length = spec.get("length", 34.0)
    half = length / 2
    holes = spec.get("holes", [])
    crowd_zone = spec.get("grid")  # (z0, z1): the floor under the grid crowd is its own parent
    children = [{"name": "Start", "position": r3([spec.get("startX", 0), 0.6, -half + 2.5])}]
    floor = {"name": "Floor", "children": []}
    extent = spec.get("floorX", (-WIDTH / 2, WIDTH / 2))
    if crowd_zone:
        z0, z1 = crowd_zone
        back = floor_rects(-half, z0, holes, *extent)
        mid = floor_rects(z0, z1, holes, *extent)
        front = floor_rects(z1, half, holes, *extent)
        floor["children"] = floor_objects("Ground", back + front)
        floor["children"].append({"name": "CrowdFloor", "children": floor_objects("Ground", mid)})
    else:
        floor["children"] = floor_objects("Ground", floor_rects(-half, half, holes, *extent))
    children.append(floor)
    # The sky shows through a bare gap, and a sky lighter than the floor makes a hole read as a
    # raised pad: a dark pit bottom under the floor's underside, with nothing to collide with.
    for i, (x0, z0, x1, z1) in enumerate(holes):
        x0, x1 = max(x0, extent[0]), min(x1, extent[1])
        children.append(block(f"Pit{i}", "Ground", [(x0 + x1) / 2, -1.1, (z0 + z1) / 2],
                              [x1 - x0, 0.2, z1 - z0], "hole", collider=None))
    children += walls(length, spec.get("gaps", []), front=spec.get("frontWall", True),
                      sides=spec.get("sides", True), width=extent[1] - extent[0])
    for i, (x, z, sx, sz) in enumerate(spec.get("blocks", [])):
        children.append(block(f"Block{i}", "Level", [x, 0.5, z], [sx, 1, sz], "walls"))
    for i, (x, z) in enumerate(spec.get("pillars", [])):
        children.append(pillar(f"Pillar{i}", x, z))
    total = 0
    comps_section = {"difficulty": spec["diff"], "canMirrorX": spec.get("mirrorX", True), "canMirrorZ": False,
                     "startPos": {"ref": "Start"}}
    if crowd_zone:
        count = spec["gridCount"]
        children.append({"name": "Crowd", "position": [0, 0, 0], "components": [
            {"type": "GroundGridSpawner", "fields": {"gridSpacing": spec.get("gridSpacing", SPACING),
                                                     "groundParent": {"ref": "Floor/CrowdFloor"}}},
            {"type": "AISpawner", "fields": {"count": count, "positionsProvider": {"ref": "Crowd"}}}]})
        comps_section["groundSpawner"] = {"ref": "Crowd"}
        total += count
    for i, c in enumerate(spec.get("circles", [])):
        obj, n = circle(f"Circle{i}", *c)
        children.append(obj)
        total += n
    for i, l in enumerate(spec.get("lines", [])):
        obj, n = lines(f"Rows{i}", *l)
        children.append(obj)
        total += n
    for i, b in enumerate(spec.get("bombs", [])):
        children.append(bomb(f"Bomb{i}", *b))
    pads = spec.get("pads")
    if spec.get("win"):
        children.append(win_zone(half - 1.5))
    elif pads:
        for i, (x, z) in enumerate(pads):
            children.append(pad(f"Target{i}", x, z))
    elif spec.get("gate", True):
        children.append(gate(spec.get("gateAt", half - 1.2)))
    if spec.get("decor", True):
        children += decor(length)
    root = {"name": name, "components": [
        {"type": "Section", "fields": comps_section},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 100, "useGravity": False}},
        {"type": "RotatingLevel", "fields": {"body": {"ref": ""}}}], "children": children}
    return {"type": "Template", "root": root}, total


H = WIDTH / 2
# Each entry: name, difficulty class, and what stands on the board. Lengths are 34 unless set.
# circles: (x, z, outer radius[, inner radius]); lines: (x, first row z, rows, per row);
# grid: (z0, z1) of the floor it covers, gridCount; holes: (x0, z0, x1, z1); gaps: (side, z0, z1);
# blocks: (x, z, size x, size z); bombs: (x, z[, radius]); pads: target positions.
SECTIONS = [
    # Class 0: walled all round, no holes; 100-130 characters.
    # The first level's: a short board, a bomb in a ring right ahead, the gate close behind.
    dict(name="first_bomb", diff=0, length=30, circles=[(0, -2, 3.6, 1.2)], bombs=[(0, -2, 3.8)]),
    dict(name="easy_circle", diff=0, circles=[(0, 3, 3.6)]),
    dict(name="easy_lines", diff=0, lines=[(0, -4, 8, 15)]),
    dict(name="easy_grid", diff=0, grid=(-4, 4), gridCount=120),
    dict(name="easy_twins", diff=0, circles=[(-2.6, 0, 2.4), (2.6, 6, 2.4)]),
    dict(name="easy_bomb_circle", diff=0, circles=[(0, 3, 3.6, 1.2)], bombs=[(0, 3)]),
    dict(name="easy_rows_bomb", diff=0, lines=[(0, -4, 4, 15), (0, 1, 4, 15)], bombs=[(0, -0.6, 3)]),
    dict(name="easy_wide_rows", diff=0, lines=[(0, -2, 7, 17)], pads=[(-3.5, 12), (3.5, 12)]),
    dict(name="easy_pillars", diff=0, grid=(-3, 5), gridCount=110, pillars=[(-2.5, -1), (2.5, 1)]),
    # Class 1: obstacles and short open edges; 130-170 characters.
    dict(name="medium_bomb", diff=1, circles=[(-2.75, 2, 2.7, 1.2), (2.75, 2, 2.7, 1.2)],
         bombs=[(-2.75, 2), (2.75, 2)], lines=[(0, 8, 4, 15)]),
    dict(name="medium_edges", diff=1, lines=[(0, -5, 10, 15)], gaps=[("Both", 0, 8)]),
    dict(name="medium_obstacles", diff=1, grid=(-5, 6), gridCount=150,
         blocks=[(-3, -1, 2, 2), (3, 2, 2, 2), (0, 9, 4, 1)]),
    dict(name="medium_pillar_rings", diff=1, circles=[(-2.6, 0, 2.5, 1.2), (2.6, 7, 2.5, 1.2)],
         pillars=[(-2.6, 0), (2.6, 7)], lines=[(0, 11, 4, 15)]),
    dict(name="medium_baffles", diff=1, lines=[(0, -6, 4, 15), (0, 3, 5, 15)],
         blocks=[(-3, 0.8, 5, 0.6), (3, 10, 5, 0.6)]),
    dict(name="medium_grid_bombs", diff=1, grid=(-5, 5), gridCount=160, bombs=[(-2.5, -2.5), (2.5, -1)]),
    dict(name="medium_targets", diff=1, circles=[(0, 2, 4.2)], pads=[(-4, 11), (4, 11), (0, 14)]),
    dict(name="medium_open_left", diff=1, grid=(-5, 5), gridCount=150, gaps=[("Left", -2, 8)]),
    # Class 2: holes, open edges, a bridge; 170-220 characters.
    dict(name="hard_holes", diff=2, grid=(-6, 7), gridCount=180, holes=[(-H, 10, -3, 12), (3, 10, H, 12)]),
    dict(name="hard_obstacles", diff=2, grid=(-6, 7), gridCount=190, blocks=[(-2.5, -1, 2, 2), (2.5, 4, 2, 2)],
         gaps=[("Both", 0, 8)]),
    dict(name="hard_bridge", diff=2, holes=[(-H, -2, -1.5, 3), (1.5, -2, H, 3)],
         lines=[(0, -9, 6, 15), (0, 4, 7, 15)], gaps=[("Both", -3, 4)]),
    dict(name="hard_ring_pillar", diff=2, holes=[(-H, 12, -3, 14), (3, 12, H, 14)], circles=[(0, 3, 4.6, 2.2)],
         pillars=[(0, 3)],
         gaps=[("Both", 8, 14)]),
    dict(name="hard_open_rows", diff=2, lines=[(0, -6, 13, 15)], sides=False),
    dict(name="hard_bomb_holes", diff=2, grid=(-6, 7), gridCount=200, holes=[(-H, -3, -2.5, -1), (2.5, -3, H, -1)],
         bombs=[(0, -2), (0, 0.5)]),
    dict(name="hard_islands", diff=2, holes=[(-H, -4, -1, -2.5), (1, -4, H, -2.5), (-H, 5.5, -1.2, 7), (1.2, 5.5, H, 7)],
         circles=[(-2.6, 1.5, 2.5), (2.6, 1.5, 2.5), (0, 11, 2.8)], bombs=[(0, 11)], gaps=[("Both", -5, 8)]),
    dict(name="hard_side_holes", diff=2, holes=[(-H, -3, -3, 0), (3, 4, H, 7), (-H, 9, -3, 12)],
         lines=[(0, -7, 16, 11, 0.55)]),
    # Class 3: no side walls, holes and bridges; 220-280 characters.
    dict(name="expert_gauntlet", diff=3, lines=[(0, -7, 10, 15), (0, 2.6, 5, 15), (0, 8.6, 4, 15)],
         holes=[(-0.6, 0.2, 0.6, 1.8), (-0.6, 6.2, 0.6, 7.8)],
         gaps=[("Both", -2, 6)]),
    # Two islands either side of a wall, over a gap crossed in the middle, a third beyond.
    dict(name="expert_islands", diff=3,
         holes=[(-H, -3, -3.6, -1.8), (3.6, -3, H, -1.8),
                (-H, 6.2, -3.6, 7.4), (3.6, 6.2, H, 7.4)], blocks=[(0, 2.2, 1.2, 8)],
         lines=[(-3.35, -1.2, 12, 7), (3.35, -1.2, 12, 7)], circles=[(0, 11.2, 3.6)],
         bombs=[(-3.35, 2.2), (3.35, 2.2)], gaps=[("Both", -2, 6)]),
    dict(name="expert_narrow", diff=3, grid=(-7, 9), gridCount=230, floorX=(-3.5, 3.5), gaps=[("Both", -2, 6)]),
    dict(name="expert_hole_grid", diff=3, grid=(-7, 9), gridCount=240,
         holes=[(-3.5, -3, -1.5, -1), (1.5, 1, 3.5, 3), (-3.5, 5, -1.5, 7)], bombs=[(0, 0), (0, 6)], gaps=[("Both", -2, 6)]),
    dict(name="expert_cross", diff=3, holes=[(-H, -8, -2.75, -1), (2.75, -8, H, -1), (-H, 7, -2.75, 12), (2.75, 7, H, 12)],
         lines=[(0, -8, 7, 6), (0, 0, 10, 15), (0, 7, 8, 6)], gaps=[("Both", -2, 6)]),
    dict(name="expert_pillars_open", diff=3, grid=(-7, 9), gridCount=250,
         pillars=[(-3, -3), (3, -1), (-1.5, 3), (2, 6)], gaps=[("Both", -2, 6)]),
    dict(name="expert_twin_bridges", diff=3,
         holes=[(-H, -3, -3, 3), (-1, -3, 1, 3), (3, -3, H, 3)],
         lines=[(0, -9, 6, 15), (0, 4, 10, 15)], bombs=[(0, 9)], gaps=[("Both", -2, 6)]),
]

# Every level opens on the runway: nothing to crush, a gate to roll through.
RUNWAY = dict(name="intro_runway", diff=0, length=30, mirrorX=False, gateAt=-1)

FINALE = dict(name="finale_arena", diff=1, length=30, win=True,
              circles=[(-2.75, -6, 2.7, 1.2), (2.75, -6, 2.7, 1.2), (0, 3, 4.2, 1.2)],
              bombs=[(-2.75, -6), (2.75, -6), (0, 3, 3.8)])


def main():
    counts = {}
    for spec in SECTIONS + [RUNWAY, FINALE]:
        data, total = section(spec)
        counts[spec["name"]] = (spec["diff"], total)
        with open(os.path.join(OUT, spec["name"] + ".json"), "w") as f:
            json.dump(data, f, indent=2)
            f.write("\n")
    for name, (diff, total) in counts.items():
        print(f"{name:24s} class {diff}  {total:4d} characters")


if __name__ == "__main__":
    main()
