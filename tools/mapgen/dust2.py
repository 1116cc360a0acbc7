"""Dust2: a desert town, 96 x 96 m. The attackers' yard in the south opens through three gaps
(west, the arched mid doors, east) in a row of houses; two long lanes and a middle lane with
arches lead north to a raised west site, the central square and an east site."""

from mapkit import (Scene, block, fill_lights, ground, house, material, perimeter, player, ramp,
                    render_settings, sun, wall_with_openings)

HALF = 48.0

SAND = material("#e8d4b0", "sand", (0.5, 0.5))
WALL = material("#ffe2b0", "stone", (0.5, 0.5))
HOUSE = material("#fff0d8", "sand", (0.25, 0.25))
HOUSE_DARK = material("#e8c8a0", "sand", (0.25, 0.25))
TRIM = material("#d0a070", "wood")
CRATE = material("#ffffff", "wood")
CRATE_DARK = material("#c8b090", "wood")
DOOR = material("#6a9ad8", "metal")
PLATFORM = material("#fff0d0", "stone", (0.5, 0.5))


def crate(s, name, x, z, size=1.2, level=0, mat=CRATE, yaw=0.0):
    return s.piece(name, (x, size / 2 + level * size, z), (size, size, size), mat, rot=(0, yaw, 0))


def build(render=True, use_player_template=False):
    s = Scene("Dust2", render, ground_surface="Sand")
    s.comment = ("Desert town, 96 x 96 m. Written by tools/mapgen (python3 tools/mapgen/build_maps.py); "
                 "edit the map script, not this file.")

    render_settings(s, fog=True, fogMode="Linear", fogColor="#e9d8b8", fogStartDistance=45,
                    fogEndDistance=190, ambientSkyColor="#9fb7d8", ambientGroundColor="#b08a5a",
                    ambientIntensity=1.0, skyColor="#3f7fd0", skyHorizonColor="#bcd3ea")
    sun(s, (52, -35, 0), "#fff1d6", 1.15)
    fill_lights(s, [
        ("Fill Mid Doors", (0, 3.0, -28), "#ffd9a0", 0.8, 14),
        ("Fill West Lane", (-33, 4.0, -8), "#ffe2b8", 0.6, 22),
        ("Fill East Lane", (33, 4.0, -8), "#ffe2b8", 0.6, 22),
        ("Fill Square", (0, 5.0, 24), "#ffe8c8", 0.6, 26),
    ])

    geo = []
    geo.append(ground(s, HALF, HALF, SAND))
    geo += perimeter(s, HALF, HALF, 7.0, WALL)

    # Row of houses that closes the attackers' yard, with the west gap, the mid doors and the
    # east gap.
    geo += house(s, "Yard House West", -48, -36, -32, -24, 5.5, HOUSE, faces="nse")
    geo += house(s, "Yard House Mid West", -28, -4, -32, -24, 5.5, HOUSE_DARK, faces="nsw", door=("s", -5))
    geo += house(s, "Yard House Mid East", 4, 28, -32, -24, 5.5, HOUSE, faces="nse", door=("n", 4))
    geo += house(s, "Yard House East", 36, 48, -32, -24, 5.5, HOUSE_DARK, faces="nsw")
    geo.append(s.piece("Mid Doors Arch", (0, 4.6, -28), (8, 1.8, 8), HOUSE))
    geo.append(s.piece("Mid Doors Lintel", (0, 3.6, -24.2), (8.4, 0.3, 0.6), TRIM))
    # Door leaves left open against the mid doors' sides.
    geo.append(s.piece("Mid Door Leaf West", (-3.7, 1.6, -23.4), (0.3, 3.2, 1.6), DOOR))
    geo.append(s.piece("Mid Door Leaf East", (3.7, 1.6, -23.4), (0.3, 3.2, 1.6), DOOR))

    # The attackers' yard.
    geo += [
        crate(s, "Yard Crate 1", -14, -38), crate(s, "Yard Crate 2", -12.8, -38),
        crate(s, "Yard Crate 3", -13.4, -38, level=1, mat=CRATE_DARK),
        crate(s, "Yard Crate 4", 14, -37, size=1.6, yaw=20),
        crate(s, "Yard Crate 5", 20, -42), crate(s, "Yard Crate 6", -22, -44, size=1.6, mat=CRATE_DARK),
        block(s, "Yard Well", -1.2, 1.2, -35, -33, 1.0, PLATFORM),
    ]

    # Blocker in front of the mid doors: the middle lane forks around it.
    geo.append(block(s, "Mid Wall", -7, 7, -19.5, -18.5, 4.0, WALL))

    # The two big blocks between the lanes.
    geo += house(s, "Block West", -26, -10, -14, 8, 6.0, HOUSE, door=("e", 3))
    geo.append(block(s, "Block West Roof", -25.5, -10.5, -13.5, 7.5, 0.6, TRIM, y0=6.0))
    geo += house(s, "Block East", 10, 26, -14, 8, 6.0, HOUSE_DARK, door=("w", -4))
    geo.append(block(s, "Block East Roof", 10.5, 25.5, -13.5, 7.5, 0.6, TRIM, y0=6.0))

    # Houses along the outer walls narrow the long lanes to 14 m.
    geo += house(s, "West Houses", -48, -40, -24, 10, 5.0, HOUSE_DARK, faces="nse", door=("e", 8))
    geo += house(s, "East Houses", 40, 48, -24, 10, 5.0, HOUSE, faces="nsw", door=("w", -6))

    # The long doors: a wall across each lane with an arched gap.
    geo += wall_with_openings(s, "West Long Doors", "x", -3.5, -40, -26, 0, 5.0, 1.0, [(-35, -31)], WALL,
                              lintel_bottom=3.4)
    geo += wall_with_openings(s, "East Long Doors", "x", -1.5, 26, 40, 0, 5.0, 1.0, [(31, 35)], WALL,
                              lintel_bottom=3.4)

    # Lane crates.
    geo += [
        crate(s, "West Lane Crate 1", -30, -14, size=1.6), crate(s, "West Lane Crate 2", -28.4, -14),
        crate(s, "West Lane Crate 3", -37, 3, size=1.6, mat=CRATE_DARK),
        crate(s, "West Lane Crate 4", -29, 6), crate(s, "West Lane Crate 5", -29, 6, level=1),
        crate(s, "East Lane Crate 1", 29, -12, size=1.6, mat=CRATE_DARK),
        crate(s, "East Lane Crate 2", 37, 4), crate(s, "East Lane Crate 3", 35.8, 4),
        crate(s, "East Lane Crate 4", 37, 4, level=1),
        crate(s, "Mid Crate 1", -5, -8, size=1.6), crate(s, "Mid Crate 2", 6, -2),
        crate(s, "Mid Crate 3", 6, -2, level=1, mat=CRATE_DARK), crate(s, "Mid Crate 4", -4, 6),
    ]

    # The mid arch wall north of the middle lane.
    geo += wall_with_openings(s, "Mid Arch Wall", "x", 12.5, -10, 10, 0, 5.0, 1.0, [(-2, 2)], WALL,
                              lintel_bottom=3.4)

    # West site: a raised stone floor with a ramp up from the south.
    geo.append(block(s, "West Site Floor", -46, -28, 30, 46, 1.2, PLATFORM))
    geo.append(ramp(s, "West Site Ramp", -42, -32, 24, 30, 1.2, PLATFORM))
    geo += [
        crate(s, "West Site Crate 1", -40, 38, size=1.6, mat=CRATE_DARK),
        crate(s, "West Site Crate 2", -34, 42), crate(s, "West Site Crate 3", -32.8, 42),
        crate(s, "West Site Crate 4", -34, 42, level=1),
        s.piece("West Site Wall", (-37, 1.2 + 1.5, 34), (6, 3.0, 1.0), WALL),
    ]
    # The short lane from the square to the west site, behind a low wall.
    geo.append(block(s, "West Cut Wall", -28, -26, 14, 26, 3.5, WALL))

    # The square and the defenders' end.
    geo += house(s, "North House West", -20, -8, 28, 38, 5.0, HOUSE, door=("s", 0))
    geo += house(s, "North House East", 8, 18, 26, 36, 5.0, HOUSE_DARK, door=("s", 2))
    geo.append(s.piece("North House East Awning", (13, 3.2, 25.2), (10, 0.2, 1.6), TRIM))
    geo += [
        crate(s, "Square Crate 1", 0, 22, size=1.6), crate(s, "Square Crate 2", 1.6, 22),
        crate(s, "Square Crate 3", -3, 41, size=1.6, mat=CRATE_DARK), crate(s, "Square Crate 4", -1.6, 41.2),
        block(s, "Square Fountain", -2, 2, 30, 34, 1.0, PLATFORM),
    ]

    # East site: open ground in front of a house with an arched way through its wall.
    geo += house(s, "East Site House", 30, 46, 38, 46, 5.0, HOUSE, faces="sw", door=("s", -3))
    geo += wall_with_openings(s, "East Site Wall", "z", 24.5, 16, 34, 0, 4.0, 1.0, [(22, 26)], WALL,
                              lintel_bottom=3.0)
    geo += [
        crate(s, "East Site Crate 1", 36, 24, size=1.6), crate(s, "East Site Crate 2", 37.6, 24),
        crate(s, "East Site Crate 3", 36.8, 24, level=1, size=1.6, mat=CRATE_DARK),
        crate(s, "East Site Crate 4", 42, 30), crate(s, "East Site Crate 5", 30, 32, size=1.6),
    ]

    s.map_group(geo)

    # Cover points: ground spots behind walls, houses and crate stacks; a soldier is placed up to
    # 1.5 m further along +x and +z, so each has that much free ground on those sides.
    cover = [
        (-38, 0, -1.5), (-29, 0, -1.5), (-37.5, 0, 5.5), (-31, 0, 8),
        (-30.5, 0, -12.5), (-38, 0, -19),
        (29.5, 0, 0.2), (37.5, 0, 0.2), (35, 0, 6), (30.5, 0, -10.5), (37, 0, -18),
        (-5.5, 0, -6.5), (7.5, 0, -0.5), (-4, 0, 9), (4, 0, 14.5), (-7, 0, 14.5),
        (-40, 1.2, 40), (-33, 1.2, 44), (-36, 1.2, 35.5), (-44, 1.2, 32),
        (-24.5, 0, 20), (-21.5, 0, 40.5), (-6, 0, 26), (2.5, 0, 23), (-0.5, 0, 42.5),
        (20, 0, 28), (37.5, 0, 25.5), (43, 0, 31), (31.5, 0, 33.5), (27, 0, 17.5),
    ]
    patrol = [
        (-33, 0, -16), (-35, 0, -8), (-32, 0, 2), (-36, 0, 12), (-33, 0, 20),
        (33, 0, -16), (33, 0, -6), (33, 0, 3), (35, 0, 12), (30, 0, 20),
        (0, 0, -12), (0, 0, 0), (0, 0, 8), (0, 0, 17), (-4, 0, 26), (6, 0, 40),
        (-37, 1.2, 37), (-30, 1.2, 32), (-14, 0, 22), (14, 0, 20), (22, 0, 38), (40, 0, 34),
        (-24, 0, 44), (2, 0, 46),
    ]
    spawns = [(-8, 0.05, -42, 0), (-3, 0.05, -44, 0), (3, 0.05, -44, 0), (8, 0.05, -42, 0), (0, 0.05, -39, 0)]
    respawns = [(-36, 1.2, 44), (0, 0, 45), (38, 0, 34), (-36, 0, 14), (36, 0, 14)]

    s.markers("CoverNode", "CoverNode", "Cover", cover, "cover")
    s.markers("PatrolCtrl", "PatrolCtrl", "Patrol", patrol, "patrol")
    s.markers("PlayerBornPosRoot", "PlayerBornPosRoot", "BornPos", spawns, "spawn")
    s.markers("EnemyRespawnPoints", None, "EnemyRespawnPoint", respawns, "respawn",
              child_tag="EnemyRespawnPoint")
    player(s, spawns[0][:3], spawns[0][3], use_player_template)
    return s
