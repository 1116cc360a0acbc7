"""Building blocks for the battle maps: boxes of map geometry, props, lights and the markers
the battle code looks up by tag. Each map script describes its layout with these and writes
content/scenes/<Name>.json.

Conventions: y up, +z forward, +x right; positions are box centres in metres; rotations are
Euler degrees. Map geometry is static, on layer "MapMod", with a BoxCollider and a MeshRenderer
of the same size.
"""

import json
import math
import os
import struct
import zlib

MAP_LAYER = "MapMod"
# Whether lights get their Light components (build_maps.py --no-lights leaves the objects bare).
LIGHTS = True

# What bullets hit, by texture: picks the impact effect, sound and decal.
SURFACE_OF_TEXTURE = {"sand": "Sand", "stone": "Stone", "brick": "Stone", "ice": "Ice", "metal": "Metal",
                      "wood": "Wood", "plain": "Stone", "camouflage": "Stone"}


def rnd(v, digits=3):
    """Rounds a number or a list of numbers for compact JSON."""
    if isinstance(v, (list, tuple)):
        return [rnd(x, digits) for x in v]
    r = round(float(v), digits)
    if r == int(r):
        return int(r)
    return r


def material(color, texture="plain", tiling=(1, 1), emission=0.0):
    m = {"color": color, "texture": texture}
    if tuple(tiling) != (1, 1):
        m["tiling"] = rnd(list(tiling))
    if emission:
        m["emission"] = emission
    return m


class Scene:
    """One scene file being put together."""

    def __init__(self, name, render=True, ground_surface="Stone"):
        self.name = name
        self.render = render
        # The surface of the map's root; pieces of another surface carry their own mark.
        self.ground_surface = ground_surface
        self.objects = []          # children of the map template
        self.scene_objects = []    # objects of the scene beside the map (the player)
        self.comment = None
        # Top-down preview data: (corners, top height, colour) of each piece, and markers.
        self.pieces = []
        self.marks = []

    # -- geometry -----------------------------------------------------------------------

    def piece(self, name, center, size, mat, rot=(0, 0, 0), mesh="Box", collider=True):
        """A static piece of map geometry (returned as a JSON object to put into a group)."""
        obj = {"name": name, "layer": MAP_LAYER, "static": True, "position": rnd(center)}
        if any(rot):
            obj["rotation"] = rnd(rot, 2)
        comps = []
        if collider:
            comps.append({"type": "BoxCollider", "size": rnd(size)})
        if self.render:
            r = {"type": "MeshRenderer", "size": rnd(size), "material": mat}
            if mesh != "Box":
                r["mesh"] = mesh
            comps.append(r)
        surface = SURFACE_OF_TEXTURE.get(mat["texture"], "Stone")
        if collider and surface != self.ground_surface:
            comps.append({"type": "SurfaceType", "surface": surface})
        obj["components"] = comps
        self._preview_box(center, size, rot, _tinted(mat))
        return obj

    def _preview_box(self, center, size, rot, color):
        # Corners of the box's top face seen from above (yaw only, plus the top height under
        # the other rotations, good enough for a plan view).
        cx, cy, cz = center
        sx, sy, sz = size
        pitch, yaw, roll = [math.radians(a) for a in rot]
        hx, hz = sx / 2, sz / 2
        corners = []
        for dx, dz in ((-hx, -hz), (hx, -hz), (hx, hz), (-hx, hz)):
            # Pitch shortens the z extent, roll the x extent (plan view).
            dz2 = dz * math.cos(pitch)
            dx2 = dx * math.cos(roll)
            x = cx + dx2 * math.cos(yaw) + dz2 * math.sin(yaw)
            z = cz - dx2 * math.sin(yaw) + dz2 * math.cos(yaw)
            corners.append((x, z))
        top = cy + sy / 2 + abs(math.sin(pitch)) * sz / 2 + abs(math.sin(roll)) * sx / 2
        self.pieces.append((corners, top, color))

    def add(self, obj):
        self.objects.append(obj)
        return obj

    def group(self, name, children, tag=None, layer=None, static=False, components=None):
        g = {"name": name}
        if tag:
            g["tag"] = tag
        if layer:
            g["layer"] = layer
        if static:
            g["static"] = True
        if components:
            g["components"] = components
        g["children"] = children
        return self.add(g)

    def map_group(self, children):
        """The map geometry under one static root that marks the ground's surface."""
        return self.group("Map", children, layer=MAP_LAYER, static=True,
                          components=[{"type": "SurfaceType", "surface": self.ground_surface}])

    # -- markers ------------------------------------------------------------------------

    # Components the soldiers look for on marker roots and points, by marker kind.
    MARKER_ROOT_COMPONENTS = {"patrol": [{"type": "PatrolNodeCtrl"}]}
    MARKER_POINT_COMPONENTS = {"patrol": [{"type": "PatrolNode"}]}

    def markers(self, root_name, tag, prefix, points, kind, child_tag=None, yaw_of=None):
        """A tagged root with one child transform per point (x, y, z[, yaw])."""
        children = []
        for i, p in enumerate(points, start=1):
            c = {"name": f"{prefix} {i:02d}", "position": rnd(p[:3])}
            if len(p) > 3 and p[3]:
                c["rotation"] = [0, rnd(p[3], 1), 0]
            if child_tag:
                c["tag"] = child_tag
            if kind in self.MARKER_POINT_COMPONENTS:
                c["components"] = [dict(x) for x in self.MARKER_POINT_COMPONENTS[kind]]
            children.append(c)
            self.marks.append((kind, p[0], p[2]))
        g = {"name": root_name}
        if tag:
            g["tag"] = tag
        if kind in self.MARKER_ROOT_COMPONENTS:
            g["components"] = [dict(x) for x in self.MARKER_ROOT_COMPONENTS[kind]]
        g["children"] = children
        return self.add(g)

    # -- writing ------------------------------------------------------------------------

    def template_name(self):
        return self.name + "Map"

    def to_template(self):
        """The whole map as one template: geometry, lights, air and the markers."""
        root = {}
        if self.comment:
            root["#"] = self.comment
        root["name"] = self.template_name()
        root["children"] = self.objects
        return root

    def to_scene(self):
        """The battle scene: the map template and the player. Other objects of the battle (its
        controller, the HUD) are added to the scene file by hand; the generator never rewrites it."""
        return {"name": self.name, "objects": [{"template": self.template_name()}] + self.scene_objects}

    def write(self, content_dir, write_scene=False):
        """Writes templates/<Name>Map.json, and scenes/<Name>.json when asked or missing."""
        written = []
        path = os.path.join(content_dir, "templates", self.template_name() + ".json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump_object(self.to_template()))
        written.append(path)
        scene_path = os.path.join(content_dir, "scenes", self.name + ".json")
        if write_scene or not os.path.exists(scene_path):
            with open(scene_path, "w", encoding="utf-8") as f:
                f.write(dump_scene(self.to_scene()))
            written.append(scene_path)
        return written

    def write_preview(self, path, metres_per_pixel=0.125):
        write_plan_png(path, self.pieces, self.marks, metres_per_pixel)


def _write_tree(o, indent, out):
    """One line per leaf object, so that a file reads (and diffs) line by line."""
    pad = "  " * indent
    if isinstance(o, dict) and "children" in o:
        head = {k: v for k, v in o.items() if k != "children"}
        inner = json.dumps(head, separators=(", ", ": "))[1:-1]
        out.append(pad + "{ " + inner + (", " if inner else "") + '"children": [')
        kids = o["children"]
        for i, c in enumerate(kids):
            _write_tree(c, indent + 1, out)
            if i + 1 < len(kids):
                out[-1] += ","
        out.append(pad + "] }")
    else:
        out.append(pad + json.dumps(o, separators=(", ", ": ")))


def dump_object(obj):
    out = []
    _write_tree(obj, 0, out)
    return "\n".join(out) + "\n"


def dump_scene(doc):
    out = ["{"]
    for k, v in doc.items():
        if k != "objects":
            out.append(f"  {json.dumps(k)}: {json.dumps(v)},")
    out.append('  "objects": [')
    objs = doc["objects"]
    for i, o in enumerate(objs):
        _write_tree(o, 2, out)
        if i + 1 < len(objs):
            out[-1] += ","
    out.append("  ]")
    out.append("}")
    return "\n".join(out) + "\n"


# -- shapes made of several pieces ---------------------------------------------------------


def wall_with_openings(scene, name, axis, fixed, start, end, y0, height, thickness, openings, mat,
                       lintel_bottom=None):
    """A straight wall from `start` to `end` along x (axis 'x') or z, centred on `fixed` on the
    other axis, with door openings (from, to) along its length. With `lintel_bottom` the wall
    closes over each opening from that height up (an arch); without, openings go to the top."""
    parts = []
    cuts = sorted(openings)
    cursor = start
    segments = []
    for a, b in cuts:
        if a > cursor:
            segments.append((cursor, a))
        cursor = b
    if end > cursor:
        segments.append((cursor, end))
    n = 0
    for a, b in segments:
        n += 1
        parts.append(_wall_piece(scene, f"{name} {n}", axis, fixed, a, b, y0, y0 + height, thickness, mat))
    if lintel_bottom is not None:
        for i, (a, b) in enumerate(cuts, start=1):
            parts.append(_wall_piece(scene, f"{name} Arch {i}", axis, fixed, a, b, y0 + lintel_bottom,
                                     y0 + height, thickness, mat))
    return parts


def _wall_piece(scene, name, axis, fixed, a, b, y0, y1, thickness, mat):
    length = b - a
    mid = (a + b) / 2
    if axis == "x":
        center, size = (mid, (y0 + y1) / 2, fixed), (length, y1 - y0, thickness)
    else:
        center, size = (fixed, (y0 + y1) / 2, mid), (thickness, y1 - y0, length)
    return scene.piece(name, center, size, mat)


def block(scene, name, x0, x1, z0, z1, height, mat, y0=0.0, rot_y=0.0):
    """A solid block (a house, a pillar) over a rectangle."""
    return scene.piece(name, ((x0 + x1) / 2, y0 + height / 2, (z0 + z1) / 2),
                       (x1 - x0, height, z1 - z0), mat, rot=(0, rot_y, 0))


WINDOW = material("#2e2620", "plain")
DOOR_WOOD = material("#b08050", "wood")


def house(scene, name, x0, x1, z0, z1, height, mat, faces="nsew", door=None, spacing=4.0):
    """A block with windows on the given faces (n: +z, s: -z, e: +x, w: -x) and optionally a
    door ('s', offset from the face's middle). Windows and doors are drawn only: they change
    neither the collider nor the walkable ground."""
    parts = [block(scene, name, x0, x1, z0, z1, height, mat)]
    if not scene.render:
        return parts
    rows = [1.9] + ([4.2] if height >= 5.4 else [])
    t = 0.08
    for face in faces:
        along_x = face in "ns"
        a, b = (x0, x1) if along_x else (z0, z1)
        length = b - a
        n = int((length - 1.5) // spacing)
        if n < 1:
            continue
        fixed = {"n": z1 + t / 2, "s": z0 - t / 2, "e": x1 + t / 2, "w": x0 - t / 2}[face]
        door_at = None
        if door and door[0] == face:
            door_at = (a + b) / 2 + door[1]
        for i in range(n):
            c = a + (i + 0.5) * length / n
            for k, y in enumerate(rows):
                if k == 0 and door_at is not None and abs(c - door_at) < 1.5:
                    continue
                centre = (c, y, fixed) if along_x else (fixed, y, c)
                size = (1.0, 1.2, t) if along_x else (t, 1.2, 1.0)
                parts.append(scene.piece(f"{name} Window {face.upper()}{i + 1}{'' if k == 0 else ' Up'}", centre, size,
                                         WINDOW, collider=False))
        if door_at is not None:
            centre = (door_at, 1.1, fixed) if along_x else (fixed, 1.1, door_at)
            size = (1.3, 2.2, t) if along_x else (t, 2.2, 1.3)
            parts.append(scene.piece(f"{name} Door", centre, size, DOOR_WOOD, collider=False))
    return parts


def ramp(scene, name, x0, x1, z_low, z_high, rise, mat, thickness=0.4, y0=0.0):
    """A slab from the ground at z_low up to `rise` at z_high (or down when z_high < z_low),
    spanning x0..x1. Its top surface meets both ends."""
    run = z_high - z_low
    length = math.hypot(run, rise)
    angle = math.degrees(math.atan2(rise, abs(run)))
    pitch = -angle if run > 0 else angle
    # Centre of the top surface, then half the thickness down along the slab's normal.
    nz = -math.sin(math.radians(angle)) * (1 if run > 0 else -1)
    ny = math.cos(math.radians(angle))
    cx = (x0 + x1) / 2
    cy = y0 + rise / 2 - ny * thickness / 2
    cz = (z_low + z_high) / 2 - nz * thickness / 2
    return scene.piece(name, (cx, cy, cz), (x1 - x0, thickness, length), mat, rot=(pitch, 0, 0))


def ramp_x(scene, name, z0, z1, x_low, x_high, rise, mat, thickness=0.4, y0=0.0):
    """As ramp() but rising along x, spanning z0..z1."""
    run = x_high - x_low
    length = math.hypot(run, rise)
    angle = math.degrees(math.atan2(rise, abs(run)))
    # Rolling about z by +angle lifts the -x end in a left-handed frame; pick the sign that
    # lifts the x_high end.
    roll = angle if run > 0 else -angle
    nx = -math.sin(math.radians(angle)) * (1 if run > 0 else -1)
    ny = math.cos(math.radians(angle))
    cx = (x_low + x_high) / 2 - nx * thickness / 2
    cy = y0 + rise / 2 - ny * thickness / 2
    cz = (z0 + z1) / 2
    return scene.piece(name, (cx, cy, cz), (length, thickness, z1 - z0), mat, rot=(0, 0, roll))


def perimeter(scene, half_x, half_z, height, mat, thickness=1.0):
    """Four walls closing the map."""
    t = thickness
    return [
        scene.piece("Border North", (0, height / 2, half_z + t / 2), (2 * half_x + 2 * t, height, t), mat),
        scene.piece("Border South", (0, height / 2, -half_z - t / 2), (2 * half_x + 2 * t, height, t), mat),
        scene.piece("Border East", (half_x + t / 2, height / 2, 0), (t, height, 2 * half_z), mat),
        scene.piece("Border West", (-half_x - t / 2, height / 2, 0), (t, height, 2 * half_z), mat),
    ]


def ground(scene, half_x, half_z, mat, depth=1.0, margin=2.0):
    return scene.piece("Ground", (0, -depth / 2, 0), (2 * (half_x + margin), depth, 2 * (half_z + margin)), mat)


# -- scene furniture -----------------------------------------------------------------------


def render_settings(scene, **fields):
    comp = {"type": "RenderSettings"}
    comp.update(fields)
    obj = {"name": "RenderSettings", "components": [comp] if scene.render else []}
    return scene.add(obj)


def sun(scene, rotation, color, intensity):
    comps = [{"type": "Light", "color": color, "intensity": intensity}] if scene.render and LIGHTS else []
    return scene.add({"name": "Directional Light", "rotation": rnd(rotation), "components": comps})


def fill_lights(scene, lights):
    """Point lights that lift the shade in lanes and under arches: (name, position, colour,
    intensity, range)."""
    kids = []
    for name, pos, color, intensity, reach in lights:
        comps = []
        if scene.render and LIGHTS:
            comps = [{"type": "Light", "lightType": "Point", "color": color, "intensity": intensity,
                      "range": reach}]
        kids.append({"name": name, "position": rnd(pos), "components": comps})
    return scene.group("Fill Lights", kids)


def player(scene, position, yaw, use_template):
    """The player: the framework's template, or a stand-in with the camera the battle code finds."""
    if use_template:
        obj = {"template": "Player", "position": rnd(position)}
        if yaw:
            obj["rotation"] = [0, rnd(yaw, 1), 0]
        scene.scene_objects.append(obj)
        return obj
    cam_comps = [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05}] if scene.render else []
    obj = {"name": "Player", "tag": "Player", "layer": "LocalPlayer", "position": rnd(position)}
    if yaw:
        obj["rotation"] = [0, rnd(yaw, 1), 0]
    obj["children"] = [{"name": "Main Camera", "tag": "MainCamera", "layer": "LocalPlayer",
                        "position": [0, 1.6, 0], "components": cam_comps}]
    scene.scene_objects.append(obj)
    return obj


# -- plan view -----------------------------------------------------------------------------


# Average colours of the procedural textures, for the plan view only.
TEXTURE_BASE = {"sand": "#d8bc88", "stone": "#9c978f", "brick": "#b46142", "ice": "#dff0f9", "metal": "#969da4",
                "wood": "#9a6939", "plain": "#ffffff", "camouflage": "#5a6040"}


def _tinted(mat):
    base = _hex(TEXTURE_BASE.get(mat["texture"], "#ffffff"))
    tint = _hex(mat["color"])
    return "#" + "".join(f"{b * t // 255:02x}" for b, t in zip(base, tint))


def _hex(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def write_plan_png(path, pieces, marks, mpp):
    xs = [x for corners, _, _ in pieces for x, _ in corners]
    zs = [z for corners, _, _ in pieces for _, z in corners]
    x0, x1, z0, z1 = min(xs), max(xs), min(zs), max(zs)
    w = int((x1 - x0) / mpp) + 1
    h = int((z1 - z0) / mpp) + 1
    img = [[(40, 40, 40)] * w for _ in range(h)]
    depth = [[-1e9] * w for _ in range(h)]

    def to_px(x, z):
        return (x - x0) / mpp, (z1 - z) / mpp

    for corners, top, color in sorted(pieces, key=lambda p: p[1]):
        pts = [to_px(x, z) for x, z in corners]
        minx = max(0, int(min(p[0] for p in pts)))
        maxx = min(w - 1, int(max(p[0] for p in pts)) + 1)
        miny = max(0, int(min(p[1] for p in pts)))
        maxy = min(h - 1, int(max(p[1] for p in pts)) + 1)
        base = _hex(color)
        shade = max(0.35, min(1.0, 0.45 + top / 10.0))
        col = tuple(int(c * shade) for c in base)
        for py in range(miny, maxy + 1):
            for px in range(minx, maxx + 1):
                if _inside(pts, px + 0.5, py + 0.5) and top >= depth[py][px]:
                    depth[py][px] = top
                    img[py][px] = col
    colours = {"cover": (0, 220, 0), "patrol": (40, 120, 255), "spawn": (255, 40, 40),
               "respawn": (255, 160, 0)}
    for kind, x, z in marks:
        px, py = to_px(x, z)
        r = 4
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                if dx * dx + dy * dy <= r * r:
                    X, Y = int(px) + dx, int(py) + dy
                    if 0 <= X < w and 0 <= Y < h:
                        img[Y][X] = colours[kind]
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBB", *p) for p in row) for row in img)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def _inside(pts, x, y):
    inside = False
    n = len(pts)
    j = n - 1
    for i in range(n):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside
