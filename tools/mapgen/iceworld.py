"""IceWorld: a frozen container yard, 80 x 80 m, around a central block with a raised terrace on
its south and north faces (ramps at both ends). Rows and stacks of shipping containers, one of
them reached by a ramp, and store houses in the corners."""


from mapkit import (Scene, block, fill_lights, ground, house, material, perimeter, player, ramp, ramp_x,
                    render_settings, sun)

HALF = 40.0
CL, CH, CW = 6.06, 2.6, 2.44  # container length, height, width (m)

SNOW = material("#b8cad8", "ice", (0.5, 0.5))
WALL = material("#dce8f4", "stone", (0.5, 0.5))
CORE = material("#b4cce0", "ice", (0.25, 0.25))
CORE_DARK = material("#b8c8d8", "stone", (0.25, 0.25))
TERRACE = material("#d0e0f0", "metal", (0.5, 0.5))
STORE = material("#b8c8d8", "metal", (0.5, 0.5))
CONTAINERS = [
    material("#7aa0d0", "metal", (0.5, 1)), material("#d07060", "metal", (0.5, 1)),
    material("#70b090", "metal", (0.5, 1)), material("#f0f4f8", "metal", (0.5, 1)),
]


def container(s, name, x, z, along="x", level=0, colour=0, yaw=0.0):
    """A shipping container standing on the ground (or on `level` others)."""
    size = (CL, CH, CW) if along == "x" else (CW, CH, CL)
    return s.piece(name, (x, CH / 2 + level * CH, z), size, CONTAINERS[colour % len(CONTAINERS)], rot=(0, yaw, 0))


def build(render=True, use_player_template=False):
    s = Scene("IceWorld", render, ground_surface="Ice")
    s.comment = ("Frozen container yard, 80 x 80 m. Written by tools/mapgen (python3 tools/mapgen/build_maps.py); "
                 "edit the map script, not this file.")

    render_settings(s, fog=True, fogMode="Linear", fogColor="#dfe9f2", fogStartDistance=30,
                    fogEndDistance=150, ambientSkyColor="#a9c4e0", ambientGroundColor="#c8d6e2",
                    ambientIntensity=1.1, skyColor="#6f9fd0", skyHorizonColor="#e4edf5")
    # A low sun from the south-west.
    sun(s, (18, 40, 0), "#ffe6c4", 1.0)
    fill_lights(s, [
        ("Fill South Terrace", (0, 4.0, -14), "#d8e8ff", 0.6, 20),
        ("Fill North Terrace", (0, 4.0, 14), "#d8e8ff", 0.6, 20),
        ("Fill West Yard", (-26, 4.0, 0), "#e0ecff", 0.5, 24),
        ("Fill East Yard", (26, 4.0, 0), "#e0ecff", 0.5, 24),
    ])

    geo = [ground(s, HALF, HALF, SNOW)]
    geo += perimeter(s, HALF, HALF, 6.0, WALL)

    # The central block and its two terraces, each with a ramp down at either end.
    geo.append(block(s, "Core", -8, 8, -8, 8, 8.0, CORE))
    geo.append(block(s, "Core Cap", -8.5, 8.5, -8.5, 8.5, 0.6, CORE_DARK, y0=8.0))
    th = 2.4
    geo.append(block(s, "South Terrace", -14, 14, -12, -8, th, TERRACE))
    geo.append(block(s, "North Terrace", -14, 14, 8, 12, th, TERRACE))
    geo.append(ramp_x(s, "South Terrace Ramp East", -12, -8, 20, 14, th, TERRACE))
    geo.append(ramp_x(s, "South Terrace Ramp West", -12, -8, -20, -14, th, TERRACE))
    geo.append(ramp_x(s, "North Terrace Ramp East", 8, 12, 20, 14, th, TERRACE))
    geo.append(ramp_x(s, "North Terrace Ramp West", 8, 12, -20, -14, th, TERRACE))
    # Rails along the terraces' open edges.
    geo.append(s.piece("South Terrace Rail", (0, th + 0.5, -11.9), (28, 1.0, 0.2), CORE_DARK))
    geo.append(s.piece("North Terrace Rail", (0, th + 0.5, 11.9), (28, 1.0, 0.2), CORE_DARK))

    # Store houses in the corners.
    geo += house(s, "Store North West", -40, -30, 30, 40, 6.0, STORE, faces="se", door=("s", 0))
    geo += house(s, "Store North East", 30, 40, 30, 40, 6.0, STORE, faces="sw", door=("s", 0))
    geo += house(s, "Store South West", -40, -32, -40, -32, 5.0, STORE, faces="ne", door=("n", 0))
    geo += house(s, "Store South East", 32, 40, -40, -32, 5.0, STORE, faces="nw", door=("n", 0))

    # Containers: the south-west and south-east rows, the west and east columns (the west one
    # climbed by a ramp), and the northern yard.
    geo += [
        container(s, "Container SW 1", -24, -20, colour=0),
        container(s, "Container SW 2", -24, -20, level=1, colour=1),
        container(s, "Container SW 3", -16.5, -24, colour=2),
        container(s, "Container SE 1", 24, -20, colour=1),
        container(s, "Container SE 2", 16.5, -24, colour=3),
        container(s, "Container SE 3", 24, -20, level=1, colour=2, yaw=8),
        container(s, "Container W 1", -28, -4, along="z", colour=3),
        container(s, "Container W 2", -28, 4, along="z", colour=0),
        container(s, "Container W 3", -28, 4, along="z", level=1, colour=2),
        container(s, "Container E 1", 28, -4, along="z", colour=2),
        container(s, "Container E 2", 28, 4.5, along="z", colour=1),
        container(s, "Container E 3", 31, 0, along="z", colour=0),
        container(s, "Container N 1", -20, 24, colour=1),
        container(s, "Container N 2", -12, 28, along="z", colour=0),
        container(s, "Container N 3", 14, 26, along="z", colour=2),
        container(s, "Container N 4", 22, 21, colour=3),
        container(s, "Container N 5", 22, 21, level=1, colour=0),
        container(s, "Container N 6", 0, 31, colour=1),
    ]
    # A ramp up onto the first west container, from the south.
    geo.append(ramp(s, "Container Ramp", -29.0, -27.0, -14, -4 - CL / 2, CH, TERRACE, thickness=0.3))

    # Loose crates and drums.
    crate = material("#ffffff", "wood")
    geo += [
        s.piece("Crate South 1", (-4, 0.6, -22), (1.2, 1.2, 1.2), crate),
        s.piece("Crate South 2", (-2.8, 0.6, -22), (1.2, 1.2, 1.2), crate),
        s.piece("Crate South 3", (5, 0.8, -19), (1.6, 1.6, 1.6), crate, rot=(0, 25, 0)),
        s.piece("Crate North 1", (-4, 0.8, 20), (1.6, 1.6, 1.6), crate),
        s.piece("Crate North 2", (6, 0.6, 19), (1.2, 1.2, 1.2), crate),
        s.piece("Crate West", (-34, 0.8, -16), (1.6, 1.6, 1.6), crate, rot=(0, 15, 0)),
        s.piece("Crate East", (34, 0.8, 14), (1.6, 1.6, 1.6), crate),
    ]

    s.map_group(geo)

    # Cover points, behind the core, the terraces, container rows and stores.
    cover = [
        (-2, 0, 13.5), (3, 0, 13.5), (-5, 0, 21.5), (7.5, 0, 20.5), (-0.5, 0, 33.5),
        (-25, 0, -17.5), (-18, 0, -21.5), (23, 0, -17.5), (15.5, 0, -21.5),
        (-26, 0, -1), (-25.5, 0, 7.5), (30.5, 0, -6.5), (32.5, 0, 4), (26, 0, 8.5),
        (-21, 0, 26.5), (-9.5, 0, 30), (15.8, 0, 29), (22, 0, 23.5), (-33, 0, 27.5),
        (33, 0, 27.5), (-36, 0, -14), (34.5, 0, 15.5), (-12, 0, 16), (10, 0, 16),
        (-37, 0, 8), (37, 0, -10),
        # Up on the north terrace and on the first west container (over its ramp).
        (-6, 2.4, 9.2), (-28.6, 2.6, -6.5),
    ]
    patrol = [
        (0, 0, 16), (-10, 0, 20), (10, 0, 22), (-16, 0, 30), (16, 0, 34), (0, 0, 36), (-30, 0, 18),
        (30, 0, 20), (-34, 0, 0), (34, 0, -2), (-26, 0, -14), (26, 0, -14), (-22, 0, 10), (22, 0, 12),
        (-24, 0, 34), (24, 0, 30), (-36, 0, 24), (36, 0, 24), (-20, 0, -4), (20, 0, 2),
        (8, 2.4, -10.5),
    ]
    spawns = [(-9, 0.05, -35, 0), (-3, 0.05, -36, 0), (3, 0.05, -36, 0), (9, 0.05, -35, 0)]
    respawns = [(0, 0, 36), (-24, 0, 34), (24, 0, 30), (-34, 0, 0), (34, 0, 0)]

    s.markers("CoverNode", "CoverNode", "Cover", cover, "cover")
    s.markers("PatrolCtrl", "PatrolCtrl", "Patrol", patrol, "patrol")
    s.markers("PlayerBornPosRoot", "PlayerBornPosRoot", "BornPos", spawns, "spawn")
    s.markers("EnemyRespawnPoints", None, "EnemyRespawnPoint", respawns, "respawn",
              child_tag="EnemyRespawnPoint")
    player(s, spawns[0][:3], spawns[0][3], use_player_template)
    return s
