"""Awp: a long open sniper ground, 44 x 140 m, between rock cliffs. The middle stays open for
long sight lines; along both sides run low stone walls and big boulders to hide behind, and a few
ruined bunkers stand in the field."""

from mapkit import (Scene, block, fill_lights, ground, material, perimeter, player,
                    render_settings, sun)

HALF_X, HALF_Z = 22.0, 70.0

GROUND = material("#98a898", "sand", (0.25, 0.25))
CLIFF = material("#d0d0c8", "stone", (0.25, 0.25))
ROCK = material("#ffffff", "stone", (0.5, 0.5))
ROCK_DARK = material("#c8c8c0", "stone", (0.5, 0.5))
LOW_WALL = material("#f0e8d8", "stone", (0.5, 0.5))
BUNKER = material("#c8d0b8", "stone", (0.5, 0.5))
SANDBAG = material("#c8b890", "sand")

# Boulders along each side: (z, x offset from the side line, width, height, depth, yaw).
ROCKS = [
    (-44, 0.0, 5.0, 3.6, 4.0, 12), (-26, 0.5, 5.5, 4.2, 4.5, -8), (-9, -0.5, 4.8, 3.4, 4.0, 20),
    (8, 0.2, 5.6, 4.0, 4.2, -15), (24, -0.4, 5.0, 3.8, 4.4, 6), (40, 0.6, 5.4, 4.4, 4.0, -20),
    (56, 0.0, 5.0, 3.6, 4.2, 10),
]
# Low walls between the boulders: (z from, z to).
LOW_WALLS = [(-38, -31), (-20, -14), (-3, 2), (14, 19), (30, 35), (46, 51)]
# Ruined bunkers in the field: (x, z, width, depth, height).
BUNKERS = [(7, -36, 5, 3, 3.2), (-6, -18, 6, 3, 3.4), (7, 4, 6, 3, 3.4), (-6, 18, 5, 3, 3.2),
           (-5, 34, 6, 3, 3.4), (6, 50, 6, 3, 3.4)]
SIDE_X = 15.5


def build(render=True, use_player_template=False):
    s = Scene("Awp", render, ground_surface="Sand")
    s.comment = ("Long sniper ground, 44 x 140 m. Written by tools/mapgen (python3 tools/mapgen/build_maps.py); "
                 "edit the map script, not this file.")

    render_settings(s, fog=True, fogMode="Linear", fogColor="#c3cbc9", fogStartDistance=50,
                    fogEndDistance=210, ambientSkyColor="#a8b8c4", ambientGroundColor="#7f8a6e",
                    ambientIntensity=1.0, skyColor="#7a9cc0", skyHorizonColor="#cdd6d8")
    sun(s, (45, 20, 0), "#fff4e0", 1.1)
    fill_lights(s, [
        ("Fill South", (0, 6.0, -50), "#fff2dc", 0.5, 30),
        ("Fill Middle", (0, 6.0, 5), "#fff2dc", 0.5, 30),
        ("Fill North", (0, 6.0, 55), "#fff2dc", 0.5, 30),
    ])

    geo = [ground(s, HALF_X, HALF_Z, GROUND)]
    geo += perimeter(s, HALF_X, HALF_Z, 9.0, CLIFF, thickness=2.0)
    # Ledges at the cliff feet break the straight walls.
    for side in (-1, 1):
        for i, z in enumerate((-58, -30, 0, 30, 58), start=1):
            geo.append(s.piece(f"Cliff Ledge {'East' if side > 0 else 'West'} {i}",
                               (side * (HALF_X - 1.0), 1.5, z), (2.0, 3.0, 9.0), CLIFF, rot=(0, side * 4, 0)))

    for side in (-1, 1):
        label = "East" if side > 0 else "West"
        for i, (z, dx, w, h, d, yaw) in enumerate(ROCKS, start=1):
            x = side * (SIDE_X + dx)
            geo.append(s.piece(f"Rock {label} {i}", (x, h / 2, z), (w, h, d), ROCK, rot=(0, side * yaw, 0)))
            geo.append(s.piece(f"Rock {label} {i} Top", (x + side * 0.6, h + 0.5, z - 0.3),
                               (w * 0.6, 1.0, d * 0.6), ROCK_DARK, rot=(0, side * (yaw + 30), 0)))
        for i, (z0, z1) in enumerate(LOW_WALLS, start=1):
            geo.append(block(s, f"Low Wall {label} {i}", side * 11.5 - 0.4, side * 11.5 + 0.4, z0, z1, 1.2,
                             LOW_WALL))

    for i, (x, z, w, d, h) in enumerate(BUNKERS, start=1):
        geo.append(block(s, f"Bunker {i}", x - w / 2, x + w / 2, z - d / 2, z + d / 2, h, BUNKER))
        geo.append(s.piece(f"Bunker {i} Sandbags", (x, 0.45, z - d / 2 - 0.9), (w * 0.8, 0.9, 0.8), SANDBAG))

    # The players' end: a sandbag line and a low wall in front of the spawns.
    geo.append(s.piece("Spawn Sandbags West", (-6, 0.45, -58), (5, 0.9, 0.8), SANDBAG))
    geo.append(s.piece("Spawn Sandbags East", (6, 0.45, -58), (5, 0.9, 0.8), SANDBAG))

    s.map_group(geo)

    # Cover points just north of each boulder (away from the players' end) and of each bunker;
    # patrol points further along the sides.
    cover, patrol = [], []
    for side in (-1, 1):
        for i, (z, dx, w, h, d, yaw) in enumerate(ROCKS):
            x = side * (SIDE_X + dx)
            # The soldier lands up to 1.5 m along +x and +z of the point.
            cover.append((x - 1.2 if side > 0 else x - 0.3, 0, z + d / 2 + 1.0))
            if i % 2 == 1:
                cover.append((x + 1.0 if side > 0 else x - 2.5, 0, z + d / 2 + 1.2))
            patrol.append((x + side * 3.2 - 0.75, 0, z + d / 2 + 0.8))
    for x, z, w, d, h in BUNKERS:
        cover.append((x - 1.5, 0, z + d / 2 + 0.8))
        patrol.append((x + 1.0, 0, z + d / 2 + 2.5))
    spawns = [(-8, 0.05, -64, 0), (-3, 0.05, -66, 0), (3, 0.05, -66, 0), (8, 0.05, -64, 0)]
    respawns = [(0, 0, 62), (-14, 0, 60), (14, 0, 60), (0, 0, 40)]

    s.markers("CoverNode", "CoverNode", "Cover", cover, "cover")
    s.markers("PatrolCtrl", "PatrolCtrl", "Patrol", patrol, "patrol")
    s.markers("PlayerBornPosRoot", "PlayerBornPosRoot", "BornPos", spawns, "spawn")
    s.markers("EnemyRespawnPoints", None, "EnemyRespawnPoint", respawns, "respawn",
              child_tag="EnemyRespawnPoint")
    player(s, spawns[0][:3], spawns[0][3], use_player_template)
    return s
