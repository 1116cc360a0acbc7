#!/usr/bin/env python3
"""Writes the battle maps from the map scripts beside this file: each map (geometry, lights, air,
cover, patrol and spawn markers) is the template content/templates/<Name>Map.json, which the
battle scene content/scenes/<Name>.json places beside the player. Scene files are written only
when missing (or with --scenes): the battle's other objects are added to them by hand.

    python3 tools/mapgen/build_maps.py                         # all maps
    python3 tools/mapgen/build_maps.py Dust2 --preview PLANS   # one map and a plan view PNG

After a change, run the game with --validate-content to see the navigation and cover figures.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import awp  # noqa: E402
import mapkit  # noqa: E402
import dust2  # noqa: E402
import iceworld  # noqa: E402

MAPS = {"Dust2": dust2.build, "IceWorld": iceworld.build, "Awp": awp.build}


def main():
    root = os.path.normpath(os.path.join(HERE, "..", ".."))
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("maps", nargs="*", help="maps to write (default: all)")
    p.add_argument("--content", default=os.path.join(root, "content"), help="the content folder")
    p.add_argument("--scenes", action="store_true", help="rewrite the scene files too")
    p.add_argument("--preview", help="also write a plan view <Map>.png into this folder")
    p.add_argument("--no-render", action="store_true", help="leave out renderers, lights and fog")
    p.add_argument("--no-lights", action="store_true", help="leave the light objects without Light components")
    p.add_argument("--player-stand-in", action="store_true",
                   help="a bare player with a camera instead of the Player template")
    args = p.parse_args()
    names = args.maps or list(MAPS)
    mapkit.LIGHTS = not args.no_lights
    for name in names:
        if name not in MAPS:
            p.error(f"no map named {name}; maps: {', '.join(MAPS)}")
        use_template = not args.player_stand_in and os.path.exists(
            os.path.join(args.content, "templates", "Player.json"))
        scene = MAPS[name](render=not args.no_render, use_player_template=use_template)
        for path in scene.write(args.content, write_scene=args.scenes):
            print(f"wrote {os.path.relpath(path, root)}")
        if args.preview:
            os.makedirs(args.preview, exist_ok=True)
            png = os.path.join(args.preview, name + ".png")
            scene.write_preview(png)
            print(f"wrote {png}")


if __name__ == "__main__":
    main()
