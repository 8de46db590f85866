#!/usr/bin/env python3
"""Generates the town's hazards and props, content/scenes/gameplay/props.json.

Deadly water (the park pond's scrolling surface and a canal along the east margin), loose
props along the roads that fall over when hit (bins, cones, barriers), turning fans and the
speed cameras with their capture camera. Standard library only; the output depends on nothing
but this script.

    python3 tools/worldprops/worldprops.py            # rewrite the checked-in fragment
    python3 tools/worldprops/worldprops.py --check    # exit 1 when the fragment is stale
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "..", "..", "content", "scenes", "gameplay", "props.json")

CUBE, CYLINDER = 0, 3
LAYER_WATER = 4

# The park pond (the town's Town/Park/Pond): centre, size on the ground, top of the lawn.
POND_CENTRE = (13.0, 13.0)
POND_SIZE = (16.0, 12.0)
LAWN_TOP = 0.18
# The canal in the grass margin east of the outer road (road edge x = 186, wall x = 210).
CANAL_X = 198.0
CANAL_WIDTH = 10.0
CANAL_LENGTH = 300.0

# Speed cameras: name, the trigger's centre, its rotation about y (0 for an east-west road, 90
# for a north-south one) and the width it watches across the road (its own z).
SPEED_CAMERAS = [
    # The west outer road northbound, with the grass shoulder beside it.
    ("SpeedCamera0", (-186.0, 0.05, 150.0), 90.0, 24.0),
    ("SpeedCamera1", (36.0, 0.05, 72.0), 90.0, 12.0),    # avenue x = 36, north of the park
    ("SpeedCamera2", (-72.0, 0.05, 108.0), 0.0, 12.0),   # road z = 108
]


def num(v):
    return round(float(v), 3)


def vec(*values):
    return [num(v) for v in values]


def obj(name, position=None, rotation=None, scale=None, tag=None, layer=None, active=None,
        components=None, children=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = vec(*position)
    if rotation is not None:
        o["rotation"] = vec(*rotation)
    if scale is not None:
        o["scale"] = vec(*scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(mesh, material):
    return {"type": "MeshRenderer", "fields": {"mesh": mesh, "material": material}}


def box(size=None, trigger=False):
    fields = {}
    if trigger:
        fields["isTrigger"] = True
    if size is not None:
        fields["size"] = vec(*size)
    c = {"type": "BoxCollider"}
    if fields:
        c["fields"] = fields
    return c


def ref(path):
    return {"ref": path}


# --- water ---
def water():
    px, pz = POND_CENTRE
    sx, sz = POND_SIZE
    pond = obj("Pond", position=(px, LAWN_TOP, pz), tag="Water", layer=LAYER_WATER,
               components=[
                   box(size=(sx, 2.0, sz), trigger=True),
                   {"type": "WaterMoving", "fields": {
                       "speed": vec(0.05, 0.03),
                       "_renderer": ref("Props/Water/Pond/Surface")}},
               ],
               children=[obj("Surface", position=(0, 0.035, 0), scale=(sx, 0.02, sz),
                             components=[renderer(CUBE, "Props/PondWater")])])
    # The trigger box's centre sits 1 m up; its collider size is in the object's own units.
    pond["components"][0]["fields"]["center"] = vec(0, 1.0, 0)
    canal = obj("Canal", position=(CANAL_X, 0.0, 0.0), tag="Water", layer=LAYER_WATER,
                components=[
                    box(size=(CANAL_WIDTH, 3.0, CANAL_LENGTH), trigger=True),
                    {"type": "ForWater"},
                ],
                children=[
                    obj("Surface", position=(0, 0.03, 0), scale=(CANAL_WIDTH, 0.02, CANAL_LENGTH),
                        components=[renderer(CUBE, "Props/CanalWater")]),
                    obj("KerbWest", position=(-CANAL_WIDTH / 2 - 0.3, 0.15, 0),
                        scale=(0.6, 0.3, CANAL_LENGTH), components=[renderer(CUBE, "Props/Stone")]),
                    obj("KerbEast", position=(CANAL_WIDTH / 2 + 0.3, 0.15, 0),
                        scale=(0.6, 0.3, CANAL_LENGTH), components=[renderer(CUBE, "Props/Stone")]),
                ])
    canal["components"][0]["fields"]["center"] = vec(0, 1.5, 0)
    return obj("Water", children=[pond, canal])


# --- props that fall over ---
def prop(name, position, size, mesh, material, yaw=0.0):
    """A solid prop with a trigger a little larger, so it wakes before it is hit."""
    sx, sy, sz = size
    return obj(name, position=(position[0], position[1] + sy / 2.0, position[2]),
               rotation=(0, yaw, 0), scale=size,
               components=[
                   renderer(mesh, material),
                   box(),
                   box(size=(1.0 + 0.8 / sx, 1.2, 1.0 + 0.8 / sz), trigger=True),
                   {"type": "ZVK_AddRigidbody"},
               ])


def props():
    groups = []
    # Road works on the south parking strip of road z = -36, east of the park (the cars leave
    # the start westwards).
    cones = [prop(f"Cone{i}", (46.0 + 2.0 * i, 0.05, -40.5), (0.45, 0.75, 0.45), CYLINDER,
                  "Props/Cone") for i in range(6)]
    cones.append(prop("Barrier0", (58.0, 0.05, -40.5), (0.4, 1.0, 2.2), CUBE, "Props/Barrier"))
    groups.append(obj("RoadWorks", children=cones))
    # Bins along the sidewalks of the avenues beside the park (x = -36 and x = 36).
    bins = []
    for i, z in enumerate((-12.0, 12.0)):
        bins.append(prop(f"BinWest{i}", (-28.6, 0.15, z), (0.6, 1.0, 0.6), CYLINDER, "Props/Bin"))
        bins.append(prop(f"BinEast{i}", (28.6, 0.15, z), (0.6, 1.0, 0.6), CYLINDER, "Props/Bin"))
    groups.append(obj("Bins", children=bins))
    # Barriers along the kerb of the road z = 36, north of the park.
    barriers = [prop(f"Barrier{i}", (-20.0 + 10.0 * i, 0.15, 43.5), (2.2, 1.0, 0.4), CUBE,
                     "Props/Barrier") for i in range(5)]
    groups.append(obj("Barriers", children=barriers))
    # A marker past the road works: driving to it runs through the cones.
    groups.append(obj("RoadWorksTarget", position=(66.0, 0.05, -40.5)))
    return obj("Knockable", children=groups)


# --- fans ---
def fan(name, position):
    blades = [obj(f"Blade{i}", rotation=(0, 0, 60.0 * i), position=(0, 0, 0.15),
                  scale=(0.35, 3.2, 0.08), components=[renderer(CUBE, "Props/FanBlade")])
              for i in range(3)]
    rotor = obj("Rotor", position=(0, 5.2, 0.35),
                children=[obj("Hub", scale=(0.5, 0.5, 0.3),
                              components=[renderer(CYLINDER, "Props/FanHub")],
                              rotation=(90, 0, 0))] + blades)
    mast = obj("Mast", position=(0, 2.6, 0), scale=(0.3, 5.2, 0.3),
               components=[renderer(CUBE, "Props/FanMast"), box()])
    return obj(name, position=position, rotation=(0, 0, 0), children=[mast, rotor])


def fans():
    # On the park lawn behind the start, clear of the paths and the look-alikes.
    spots = [("Fan0", (-24.0, 0.18, -23.0)), ("Fan1", (24.0, 0.18, -23.0)),
             ("Fan2", (-24.0, 0.18, 23.0))]
    objects = [fan(name, pos) for name, pos in spots]
    return obj("Fans", components=[{"type": "WindController", "fields": {
        "rotateZSpeed": 100,
        "AllFans": [ref(f"Props/Fans/{name}/Rotor") for name, _ in spots]}}],
        children=objects)


# --- speed cameras ---
def speed_camera(name, position, yaw, span):
    x, y, z = position
    side = span / 2.0 + 0.8
    trigger = obj("Trigger", position=(0, 1.5, 0), tag="SS",
                  components=[box(size=(2.0, 3.0, span), trigger=True)])
    post = obj("Post", position=(0, 2.0, side), scale=(0.25, 4.0, 0.25),
               components=[renderer(CUBE, "Props/CameraPost"), box()])
    head = obj("Head", position=(0, 4.1, side), scale=(0.8, 0.5, 0.5),
               components=[renderer(CUBE, "Props/CameraHead")])
    lens = obj("Lens", position=(0.45, 4.1, side), scale=(0.12, 0.25, 0.25),
               components=[renderer(CUBE, "Props/CameraLens")])
    return obj(name, position=(x, y, z), rotation=(0, yaw, 0),
               children=[trigger, post, head, lens])


def speed_cameras():
    # The cars find the photo camera by the tag of the rig it hangs on (it is off between photos).
    capture = obj("CaptureRig", tag="CaptureCamera", children=[
        obj("CaptureCamera", active=False, components=[{"type": "Camera", "fields": {
            "fieldOfView": 50, "depth": -10}}])])
    return obj("SpeedCameras",
               children=[speed_camera(*camera) for camera in SPEED_CAMERAS] + [capture])


WATER_TILE = 4.0  # metres of water one copy of its texture covers (the pond's scrolls)


def tiling(size_u, size_v, tile):
    return [max(1, round(size_u / tile)), max(1, round(size_v / tile))]


# Textures are drawn by the game in code (docs/SCENES.md, "Textures and sprites").
MATERIALS = [
    {"name": "Props/PondWater", "color": "#3A8FD9CC", "texture": "tex:water",
     "tiling": tiling(POND_SIZE[0], POND_SIZE[1], WATER_TILE)},
    {"name": "Props/CanalWater", "color": "#2F6FB5D9", "texture": "tex:water",
     "tiling": tiling(CANAL_WIDTH, CANAL_LENGTH, WATER_TILE)},
    {"name": "Props/Stone", "color": "#B4B4B4", "texture": "tex:concrete",
     "tiling": [1, round(CANAL_LENGTH / 2.0)]},
    {"name": "Props/Cone", "color": "#FF6D00"},
    {"name": "Props/Barrier", "color": "#F5F5F5"},
    {"name": "Props/Bin", "color": "#3E9D42", "texture": "tex:metal"},
    {"name": "Props/FanMast", "color": "#C8D2D8", "texture": "tex:metal"},
    {"name": "Props/FanHub", "color": "#455A64"},
    {"name": "Props/FanBlade", "color": "#ECEFF1"},
    {"name": "Props/CameraPost", "color": "#7A95A3", "texture": "tex:metal"},
    {"name": "Props/CameraHead", "color": "#FFD600"},
    {"name": "Props/CameraLens", "color": "#212121"},
]


def document():
    return {"materials": MATERIALS,
            "objects": [obj("Props", children=[water(), props(), fans(), speed_cameras()])]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=OUTPUT)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    text = json.dumps(document(), indent=1) + "\n"
    if args.check:
        with open(args.output, encoding="utf-8") as f:
            if f.read() != text:
                print(f"{args.output} is stale: run tools/worldprops/worldprops.py", file=sys.stderr)
                return 1
        return 0
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
