#!/usr/bin/env python3
"""Generates the open world's town as a scene fragment (content/scenes/gameplay/town.json).

The town is a 5 x 5 grid of 60 m blocks between 12 m roads, inside boundary walls. Everything
comes from the constants below and one fixed seed, so the output is byte-for-byte the same on
every run; edit this script and regenerate instead of editing the JSON by hand.

    python3 tools/towngen/towngen.py                 # rewrite the checked-in fragment
    python3 tools/towngen/towngen.py --output FILE   # write elsewhere
    python3 tools/towngen/towngen.py --check         # exit 1 when the fragment is stale
"""

import argparse
import math
import pathlib
import sys

SEED = 20240611

# --- grid ---
BLOCKS = 5
BLOCK_SIZE = 60.0
ROAD_WIDTH = 12.0
PITCH = BLOCK_SIZE + ROAD_WIDTH
SIDEWALK_WIDTH = 3.0
LANE_OFFSET = 1.75  # lane centre from the road centre; two 3.5 m lanes, parking strips outside
PARKING_OFFSET = 4.75  # parking strip centre from the road centre
WALL_INSET = 24.0  # grass margin between the outer roads and the boundary walls
WALL_HEIGHT = 6.0
WALL_THICKNESS = 2.0

# --- heights (tops of the surfaces) ---
GROUND_TOP = 0.0
ROAD_TOP = 0.05
MARKING_Y = 0.065
PAVEMENT_TOP = 0.15
SURFACE_TOP = 0.18  # lots, lawn and plaza paving laid on a block's pavement
PATH_TOP = 0.2

# --- layers ---
LAYER_DEFAULT = 0
LAYER_IGNORE_RAYCAST = 2
LAYER_WATER = 4
LAYER_BUILDING = 9
LAYER_ROAD = 13
LAYER_GROUND = 14
LAYER_RAMP = 15

# --- meshes (PrimitiveMesh) ---
CUBE, SPHERE, CAPSULE, CYLINDER, PLANE, QUAD = range(6)

# --- what stands on each block, by (column, row); columns run west to east, rows south to north
PARK = (2, 2)
PARKING_LOT = (0, 0)
GARAGE_LOT = (4, 0)
STUNT_LOT = (4, 4)
PLAZA = (0, 4)
SPECIAL_BLOCKS = {PARK, PARKING_LOT, GARAGE_LOT, STUNT_LOT, PLAZA}

BUILDING_COLOURS = [
    ("Brick", "#A0522D"),
    ("Sand", "#D8C39A"),
    ("Slate", "#6C7A89"),
    ("Cream", "#EFE6D2"),
    ("Teal", "#4E8F8B"),
    ("Terracotta", "#C8694B"),
    ("Mint", "#9CC9A8"),
    ("Glass", "#7FA7C9"),
]

# Look-alikes wear the colours of the characters and dogs they stand for (character numbers as
# in the level manager's list; the characters' own materials are in gameplay/player.json).
CHARACTER_COLOURS = ["#1E88E5", "#D81B60", "#43A047", "#FB8C00", "#8E24AA"]
DOG_COLOURS = ["#8D6E63", "#E0C9A6", "#3E2C23"]

# Surfaces are textures drawn by the game in code ("tex:..."), tiled by each material's
# `tiling`: a surface material is made for every tiling a surface needs (see `surface`).
# Full-colour textures take a white material; pale ones (facades, water) take a colour.
MATERIALS = [
    {"name": "Town/LaneWhite", "color": "#F2F2F2"},
    {"name": "Town/LampLight", "color": "#FFF4D6", "shader": "Unlit", "emission": True},
    {"name": "Town/TreeLeaves", "color": "#4A9E4C", "texture": "tex:leaves", "tiling": [4, 2]},
    {"name": "Town/TreeLeavesDark", "color": "#3A8046", "texture": "tex:leaves",
     "tiling": [4, 2]},
    {"name": "Town/Ramp", "color": "#E67E22"},
] + [
    {"name": "Town/LookAlike%d" % k, "color": colour}
    for k, colour in enumerate(CHARACTER_COLOURS)] + [
    {"name": "Town/DogLookAlike%d" % k, "color": colour} for k, colour in enumerate(DOG_COLOURS)]

# name: (texture, colour, metres one texture tile covers; None: `tiling` as given)
SURFACES = {
    "Town/Asphalt": ("tex:asphalt", "#FFFFFF", 4.0),
    "Town/Road": ("tex:road", "#FFFFFF", None),
    "Town/Crossing": ("tex:crossing", "#FFFFFF", None),
    "Town/Sidewalk": ("tex:pavement", "#FFFFFF", 2.0),
    "Town/Grass": ("tex:grass", "#FFFFFF", 4.0),
    "Town/Lawn": ("tex:grass", "#F4FFF0", 3.0),
    "Town/Path": ("tex:gravel", "#FFFFFF", 2.0),
    "Town/Plaza": ("tex:paving", "#FFFFFF", 3.0),
    "Town/Lot": ("tex:asphalt", "#E8E8E8", 4.0),
    "Town/Water": ("tex:water", "#3D8FD1", 4.0),
    "Town/Wall": ("tex:concrete", "#C9C0B4", 4.0),
    "Town/LampPost": ("tex:metal", "#6A7078", None),
    "Town/TreeTrunk": ("tex:wood", "#A07A5C", None),
    "Town/Stone": ("tex:concrete", "#D0D0D0", None),
    "Town/Bench": ("tex:wood", "#FFFFFF", None),
}
_surface_materials = {}


def surface(base, size_u=None, size_v=None, tiling=None):
    """The material `base` tiled for a face of size_u x size_v metres (or by `tiling`); each
    distinct tiling gets a material of its own, named after it."""
    texture, colour, tile = SURFACES[base]
    if tiling is None:
        tiling = (1.0, 1.0) if tile is None else (max(1.0, round(size_u / tile)),
                                                  max(1.0, round(size_v / tile)))
    tiling = tuple(float(t) for t in tiling)
    name = base
    existing = _surface_materials.get(name)
    if existing is not None and existing["tiling"] != list(tiling):
        name = "%s/%sx%s" % (base, format_number(tiling[0]), format_number(tiling[1]))
    if name not in _surface_materials:
        _surface_materials[name] = {"name": name, "color": colour, "texture": texture,
                                    "tiling": list(tiling)}
    return name


FACADE_BAY = 4.0  # metres of wall one facade texture tile covers across
FACADE_STOREY = 3.5  # and up


def facade_style(colour_name, height):
    if height >= 24 or colour_name == "Glass":
        return "office"
    if colour_name in ("Brick", "Terracotta"):
        return "brick"
    return "flats"


def building_material(colour_name, width, height, depth):
    """A building's walls: its colour over a facade of windows, one tile a bay and a storey.
    The sides share the front's tiling (a cube has one), so it is taken from both widths."""
    colour = dict(BUILDING_COLOURS)[colour_name]
    style = facade_style(colour_name, height)
    across = max(1, int(round((width + depth) / 2.0 / FACADE_BAY)))
    up = max(1, int(round(height / FACADE_STOREY)))
    name = "Town/Building%s/%s%dx%d" % (colour_name, style.capitalize(), across, up)
    if name not in _surface_materials:
        _surface_materials[name] = {"name": name, "color": colour,
                                    "texture": "tex:facade_" + style, "tiling": [across, up]}
    return name


class Lcg:
    """A small generator of our own so the output never depends on Python's random module."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next_float(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return (self.state >> 11) / float(1 << 53)

    def uniform(self, low, high):
        return low + (high - low) * self.next_float()

    def index(self, count):
        return min(int(self.next_float() * count), count - 1)


# --- grid geometry ---
def road_centre(i):
    """Centreline of road i (0..BLOCKS) along either axis."""
    return (i - BLOCKS / 2.0) * PITCH


def block_centre(i):
    return road_centre(i) + PITCH / 2.0


def block_min(i):
    return road_centre(i) + ROAD_WIDTH / 2.0


def block_max(i):
    return road_centre(i + 1) - ROAD_WIDTH / 2.0


TOWN_HALF = road_centre(BLOCKS) + ROAD_WIDTH / 2.0  # outer edge of the outer roads
WALL_HALF = TOWN_HALF + WALL_INSET  # inner face of the walls


# --- object helpers ---
def obj(name, position=None, rotation=None, scale=None, tag=None, layer=None, components=None,
        children=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None and layer != LAYER_DEFAULT:
        o["layer"] = layer
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(mesh, material):
    return {"type": "MeshRenderer", "fields": {"mesh": mesh, "material": material}}


def box_collider(size=None, trigger=False):
    fields = {}
    if trigger:
        fields["isTrigger"] = True
    if size is not None:
        fields["size"] = list(size)
    c = {"type": "BoxCollider"}
    if fields:
        c["fields"] = fields
    return c


def solid_box(name, centre, size, material, layer, tag=None, rotation=None):
    """A drawn box with a matching collider (unit cube scaled to `size`)."""
    return obj(name, position=centre, rotation=rotation, scale=size, tag=tag, layer=layer,
               components=[renderer(CUBE, material), box_collider()])


def slab(name, x, z, size_x, size_z, top, thickness, material, layer):
    """A flat box whose top (u along x, v along z) wears `material` tiled to its size."""
    return solid_box(name, (x, top - thickness / 2.0, z), (size_x, thickness, size_z),
                     surface(material, size_x, size_z), layer)


def marker(name, x, y, z, yaw=None):
    return obj(name, position=(x, y, z), rotation=None if yaw is None else (0, yaw, 0))


def flat_quad(name, x, z, size_x, size_z, material):
    # A quad faces -z; pitched 90 degrees it lies flat facing up, its height running along z.
    return obj(name, position=(x, MARKING_Y, z), rotation=(90, 0, 0), scale=(size_x, size_z, 1),
               components=[renderer(QUAD, material)])


# --- ground, roads and markings ---
def ground():
    half = WALL_HALF + WALL_THICKNESS
    return slab("Ground", 0, 0, 2 * half, 2 * half, GROUND_TOP, 1.0, "Town/Grass", LAYER_GROUND)


def road_surfaces():
    """East-west roads run the full width and own the crossings; north-south roads fill the
    gaps between them, so no two road slabs overlap."""
    length = 2 * TOWN_HALF
    surfaces = []
    for i in range(BLOCKS + 1):
        surfaces.append(slab("EastWest%d" % i, 0, road_centre(i), length, ROAD_WIDTH, ROAD_TOP,
                             0.1, "Town/Asphalt", LAYER_ROAD))
    for i in range(BLOCKS + 1):
        for j in range(BLOCKS):
            surfaces.append(slab("NorthSouth%d_%d" % (i, j), road_centre(i), block_centre(j),
                                 ROAD_WIDTH, BLOCK_SIZE, ROAD_TOP, 0.1, "Town/Asphalt",
                                 LAYER_ROAD))
    return obj("Surfaces", children=surfaces)


# One period of the road texture's dashed centre line; a segment between two junctions takes
# a whole number of periods, so it starts and ends in a gap.
DASH_PERIOD = 8.5


def road_quad(name, x, z, along_x, length, material):
    # A quad faces -z; pitched 90 degrees it lies flat facing up with its width along x;
    # turned 90 degrees more about y, its width runs along z.
    return obj(name, position=(x, MARKING_Y, z), rotation=(90, 0 if along_x else 90, 0),
               scale=(length, ROAD_WIDTH, 1), components=[renderer(QUAD, material)])


def road_markings():
    """Each road segment between two junctions is one quad of the road texture (lanes and
    their lines), laid over the slabs; each junction is one quad with zebra crossings."""
    length = BLOCK_SIZE
    periods = max(1, int(round(length / DASH_PERIOD)))
    road = surface("Town/Road", tiling=(periods, 1))
    crossing = surface("Town/Crossing")
    segments = []
    for i in range(BLOCKS + 1):
        for j in range(BLOCKS):
            segments.append(road_quad("EastWest%d_%d" % (i, j), block_centre(j), road_centre(i),
                                      True, length, road))
            segments.append(road_quad("NorthSouth%d_%d" % (i, j), road_centre(i),
                                      block_centre(j), False, length, road))
    for i in range(BLOCKS + 1):
        for j in range(BLOCKS + 1):
            segments.append(road_quad("Crossing%d_%d" % (i, j), road_centre(i), road_centre(j),
                                      True, ROAD_WIDTH, crossing))
    return obj("Markings", children=segments)


# --- waypoint loops ---
def rectangle_loop(x0, z0, x1, z1, clockwise, y, spacing, chamfer):
    """Points around a rectangle, starting at its north-west corner. Seen from above (north up)
    clockwise runs east along the north side first. Corners are cut by `chamfer` metres so a
    follower turns smoothly; sides get evenly spaced points no more than `spacing` apart."""
    corners = [(x0, z1), (x1, z1), (x1, z0), (x0, z0)]
    if not clockwise:
        corners = [corners[0]] + corners[:0:-1]
    points = []
    for k in range(4):
        ax, az = corners[k]
        bx, bz = corners[(k + 1) % 4]
        length = math.hypot(bx - ax, bz - az)
        ux, uz = (bx - ax) / length, (bz - az) / length
        inner = length - 2 * chamfer
        steps = max(1, int(math.ceil(inner / spacing)))
        for s in range(steps + 1):
            d = chamfer + inner * s / steps
            points.append((ax + ux * d, y, az + uz * d))
    return points


def lane_around_blocks(c0, r0, c1, r1):
    """The right-hand lane that circles blocks c0..c1 x r0..r1 with them on its right."""
    inset = ROAD_WIDTH / 2.0 - LANE_OFFSET
    return rectangle_loop(block_min(c0) - inset, block_min(r0) - inset, block_max(c1) + inset,
                          block_max(r1) + inset, True, ROAD_TOP, 12.0, 5.0)


def outer_ring_lane():
    """The outer lane of the outer roads, counter-clockwise: the town on its left."""
    half = road_centre(BLOCKS) + LANE_OFFSET
    return rectangle_loop(-half, -half, half, half, False, ROAD_TOP, 12.0, 5.0)


LANE_LOOPS = [
    ("ring, inner lane, clockwise", lambda: lane_around_blocks(0, 0, BLOCKS - 1, BLOCKS - 1)),
    ("ring, outer lane, counter-clockwise", outer_ring_lane),
    ("avenues around column 2", lambda: lane_around_blocks(2, 0, 2, BLOCKS - 1)),
    ("avenues around row 2", lambda: lane_around_blocks(0, 2, BLOCKS - 1, 2)),
] + [("around block %d,%d" % b, (lambda b=b: lane_around_blocks(b[0], b[1], b[0], b[1])))
     for b in [(1, 1), (3, 1), (1, 3), (3, 3), (0, 2), (4, 2), (2, 0), (2, 4)]]

WALK_INSET = 1.8  # from the kerb: clear of the lamps at the corners, in front of the buildings


def walk_around_block(c, r):
    return rectangle_loop(block_min(c) + WALK_INSET, block_min(r) + WALK_INSET,
                          block_max(c) - WALK_INSET, block_max(r) - WALK_INSET, False,
                          PAVEMENT_TOP, 10.0, 2.0)


WALK_BLOCKS = [(c, r) for r in range(BLOCKS) for c in range(BLOCKS) if (c + r) % 2 == 0]


# Speed limits (km/h) of the looped lanes: town streets for cars, a walking pace on sidewalks.
LANE_SPEED_LIMIT = 40.0
WALK_SPEED_LIMIT = 5.0


def traffic_lane(speed_limit):
    # Waypoints are left unset: the lane takes its children, in order.
    return {"type": "TrafficLane", "fields": {"loop": True, "speedLimit": speed_limit}}


def waypoint_group(name, loops, prefix, speed_limit):
    groups = []
    for n, points in enumerate(loops):
        groups.append(obj("%s%d" % (prefix, n), components=[traffic_lane(speed_limit)],
                          children=[marker("P%d" % k, *p) for k, p in enumerate(points)]))
    # The network finds every lane below it.
    return obj(name, components=[{"type": "RoadNetwork"}], children=groups)


# --- blocks ---
def pavement(c, r):
    return slab("Pavement", block_centre(c), block_centre(r), BLOCK_SIZE, BLOCK_SIZE,
                PAVEMENT_TOP, PAVEMENT_TOP, "Town/Sidewalk", LAYER_GROUND)


def block_surface(c, r, material, layer):
    inner = BLOCK_SIZE - 2 * SIDEWALK_WIDTH
    return slab("Surface", block_centre(c), block_centre(r), inner, inner, SURFACE_TOP,
                SURFACE_TOP - PAVEMENT_TOP, material, layer)


def buildings(c, r, rng):
    """Splits the block inside its sidewalk into 1-3 x 1-3 lots, one building each, with
    alleys between them; heights grow toward the middle of town."""
    x0 = block_min(c) + SIDEWALK_WIDTH
    z0 = block_min(r) + SIDEWALK_WIDTH
    inner = BLOCK_SIZE - 2 * SIDEWALK_WIDTH
    alley = 4.0
    columns = 1 + rng.index(3)
    rows = 1 + rng.index(3)
    if columns == 1 and rows == 1:
        columns = 2
    centrality = 1.0 - max(abs(c - 2), abs(r - 2)) / 2.0
    cell_x = (inner - (columns - 1) * alley) / columns
    cell_z = (inner - (rows - 1) * alley) / rows
    result = []
    for i in range(columns):
        for j in range(rows):
            setback = rng.uniform(0.0, 1.5)
            width = cell_x - 2 * setback * rng.next_float()
            depth = cell_z - 2 * setback * rng.next_float()
            height = round(rng.uniform(6.0, 14.0) + centrality * rng.uniform(0.0, 28.0))
            name, _ = BUILDING_COLOURS[rng.index(len(BUILDING_COLOURS))]
            cx = x0 + i * (cell_x + alley) + cell_x / 2.0
            cz = z0 + j * (cell_z + alley) + cell_z / 2.0
            result.append(solid_box("Building%d" % len(result),
                                    (cx, PAVEMENT_TOP + height / 2.0, cz),
                                    (width, height, depth),
                                    building_material(name, width, height, depth),
                                    LAYER_BUILDING))
    return result


def lamp(name, x, z):
    return obj(name, position=(x, PAVEMENT_TOP, z), children=[
        obj("Post", position=(0, 2.5, 0), scale=(0.2, 2.5, 0.2),
            components=[renderer(CYLINDER, surface("Town/LampPost")), box_collider((1, 2, 1))]),
        obj("Head", position=(0, 5.1, 0), scale=(0.6, 0.6, 0.6),
            components=[renderer(SPHERE, "Town/LampLight")]),
    ])


LAMP_INSET = 0.6


def lamps():
    result = []
    for r in range(BLOCKS):
        for c in range(BLOCKS):
            for x in (block_min(c) + LAMP_INSET, block_max(c) - LAMP_INSET):
                for z in (block_min(r) + LAMP_INSET, block_max(r) - LAMP_INSET):
                    result.append(lamp("Lamp%d" % len(result), x, z))
    return obj("Lamps", children=result)


def tree(name, x, base, z, rng):
    trunk = rng.uniform(2.5, 3.5)
    crown = rng.uniform(3.0, 4.5)
    leaves = "Town/TreeLeaves" if rng.next_float() < 0.6 else "Town/TreeLeavesDark"
    return obj(name, position=(x, base, z), children=[
        obj("Trunk", position=(0, trunk / 2.0, 0), scale=(0.5, trunk / 2.0, 0.5),
            components=[renderer(CYLINDER, surface("Town/TreeTrunk")), box_collider((1, 2, 1))]),
        obj("Crown", position=(0, trunk + crown * 0.4, 0), scale=(crown, crown, crown),
            components=[renderer(SPHERE, leaves), {"type": "SphereCollider"}]),
    ])


# The park's layout in its own block's coordinates (the park is the middle block, centred on 0).
POND = (13.0, 13.0, 16.0, 12.0)  # centre x, centre z, size x, size z
POND_WALK_MARGIN = 3.0
PATH_WIDTH = 4.0


def pond_walk():
    px, pz, sx, sz = POND
    m = POND_WALK_MARGIN
    return rectangle_loop(px - sx / 2 - m, pz - sz / 2 - m, px + sx / 2 + m, pz + sz / 2 + m,
                          False, SURFACE_TOP, 10.0, 2.0)


# x, z, yaw in the park's coordinates
PARK_BENCHES = [(-6.0, 4.0, 0), (6.0, -4.0, 0), (-4.0, -12.0, 90), (4.0, 14.0, 90)]


def park_reserved():
    """Spots the trees keep clear of: markers, benches and the mission zone."""
    return [(p[0], p[2]) for p in park_coin_spots() + dog_lookalike_spots()] + [
        (b[0], b[1]) for b in PARK_BENCHES] + [(0.0, 0.0)]


def park(rng):
    cx, cz = block_centre(PARK[0]), block_centre(PARK[1])
    inner = BLOCK_SIZE - 2 * SIDEWALK_WIDTH
    px, pz, sx, sz = POND
    pond = obj("Pond", children=[
        obj("Surface", position=(cx + px, SURFACE_TOP + 0.02, cz + pz), scale=(sx, 0.02, sz),
            components=[renderer(CUBE, surface("Town/Water", sx, sz))]),
        obj("WaterZone", position=(cx + px, SURFACE_TOP + 1.0, cz + pz), tag="Water",
            layer=LAYER_WATER, components=[box_collider((sx, 2.0, sz), trigger=True)]),
    ])
    paths = obj("Paths", children=[
        slab("NorthSouth", cx, cz, PATH_WIDTH, inner, PATH_TOP, 0.05, "Town/Path", LAYER_GROUND),
        slab("EastWest", cx, cz, inner, PATH_WIDTH, PATH_TOP, 0.05, "Town/Path", LAYER_GROUND),
    ])
    benches = obj("Benches", children=[
        solid_box("Bench%d" % k, (cx + x, SURFACE_TOP + 0.25, cz + z), (2.0, 0.5, 0.6),
                  surface("Town/Bench"), LAYER_DEFAULT, rotation=(0, yaw, 0))
        for k, (x, z, yaw) in enumerate(PARK_BENCHES)])
    trees = []
    reserved = park_reserved()
    walk_x0, walk_z0 = px - sx / 2 - POND_WALK_MARGIN - 1.5, pz - sz / 2 - POND_WALK_MARGIN - 1.5
    half = inner / 2.0 - 2.0
    for gz in range(-3, 4):
        for gx in range(-3, 4):
            x = gx * 7.5 + rng.uniform(-1.5, 1.5)
            z = gz * 7.5 + rng.uniform(-1.5, 1.5)
            if abs(x) > half or abs(z) > half:
                continue
            if abs(x) < PATH_WIDTH / 2 + 2 or abs(z) < PATH_WIDTH / 2 + 2:
                continue
            if x > walk_x0 and z > walk_z0:
                continue  # the pond and the walk round it
            if any(math.hypot(x - a, z - b) < 3.5 for a, b in reserved):
                continue
            trees.append(tree("Tree%d" % len(trees), cx + x, SURFACE_TOP, cz + z, rng))
    return obj("Park", children=[
        pavement(*PARK), block_surface(PARK[0], PARK[1], "Town/Lawn", LAYER_GROUND), paths, pond,
        benches, obj("Trees", children=trees)])


BAY_WIDTH = 4.0
BAY_ROW_Z = 10.0  # the row of bays, north of the lot's middle


def parking_bays(c, r):
    """Bay lines either side of four spots in a row across the lot's north half."""
    cx, cz = block_centre(c), block_centre(r)
    lines = []
    for k in range(5):
        x = cx + (k - 2) * BAY_WIDTH
        lines.append(obj("Bay%d" % k, position=(x, SURFACE_TOP + 0.015, cz + BAY_ROW_Z),
                         rotation=(90, 0, 0), scale=(0.12, 5.5, 1),
                         components=[renderer(QUAD, "Town/LaneWhite")]))
    return lines


def parking_lot(name, block):
    return obj(name, children=[pavement(*block), block_surface(*block, "Town/Lot", LAYER_ROAD)] +
               [obj("Bays", children=parking_bays(*block))])


def ramp(name, x, base, z, yaw, length, width, angle):
    """A wedge: a box pitched by `angle` whose low end meets the ground and whose thickness
    reaches the ground under the high end, so nothing can drive beneath it."""
    a = math.radians(angle)
    thickness = length * math.tan(a) + 0.2
    y = base + length / 2.0 * math.sin(a) - thickness / 2.0 * math.cos(a)
    return solid_box(name, (x, y, z), (width, thickness, length), "Town/Ramp", LAYER_RAMP,
                     tag="Ramp", rotation=(-angle, yaw, 0))


def ramps():
    sx, sz = block_centre(STUNT_LOT[0]), block_centre(STUNT_LOT[1])
    margin = TOWN_HALF + WALL_INSET / 2.0
    return obj("Ramps", children=[
        ramp("Ramp0", sx - 13, SURFACE_TOP, sz - 13, 0, 10, 6, 15),
        ramp("Ramp1", sx + 13, SURFACE_TOP, sz - 13, 270, 10, 6, 15),
        ramp("Ramp2", sx + 13, SURFACE_TOP, sz + 13, 180, 10, 6, 15),
        ramp("Ramp3", sx - 13, SURFACE_TOP, sz + 13, 90, 10, 6, 15),
        ramp("Ramp4", -40, GROUND_TOP, margin, 90, 14, 8, 18),
        ramp("Ramp5", 40, GROUND_TOP, -margin, 270, 14, 8, 18),
    ])


def plaza(rng):
    cx, cz = block_centre(PLAZA[0]), block_centre(PLAZA[1])
    fountain = obj("Fountain", position=(cx, SURFACE_TOP, cz), children=[
        obj("Basin", position=(0, 0.4, 0), scale=(7, 0.4, 7),
            components=[renderer(CYLINDER, surface("Town/Stone")), box_collider((1, 2, 1))]),
        obj("Water", position=(0, 0.82, 0), scale=(6.4, 0.02, 6.4),
            components=[renderer(CYLINDER, surface("Town/Water", tiling=(2, 2)))]),
    ])
    corner = BLOCK_SIZE / 2.0 - SIDEWALK_WIDTH - 4.0
    trees = [tree("Tree%d" % k, cx + x * corner, SURFACE_TOP, cz + z * corner, rng)
             for k, (x, z) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)])]
    return obj("Plaza", children=[pavement(*PLAZA),
                                  block_surface(*PLAZA, "Town/Plaza", LAYER_GROUND), fountain,
                                  obj("Trees", children=trees)])


def blocks(rng):
    result = []
    for r in range(BLOCKS):
        for c in range(BLOCKS):
            if (c, r) in SPECIAL_BLOCKS:
                continue
            result.append(obj("Block%d_%d" % (c, r),
                              children=[pavement(c, r)] + buildings(c, r, rng)))
    return obj("Blocks", children=result)


def walls():
    length = 2 * (WALL_HALF + WALL_THICKNESS)
    offset = WALL_HALF + WALL_THICKNESS / 2.0
    y = GROUND_TOP + WALL_HEIGHT / 2.0
    wall = surface("Town/Wall", length, WALL_HEIGHT)
    return obj("Walls", children=[
        solid_box("North", (0, y, offset), (length, WALL_HEIGHT, WALL_THICKNESS), wall,
                  LAYER_BUILDING),
        solid_box("South", (0, y, -offset), (length, WALL_HEIGHT, WALL_THICKNESS), wall,
                  LAYER_BUILDING),
        solid_box("East", (offset, y, 0), (WALL_THICKNESS, WALL_HEIGHT, length), wall,
                  LAYER_BUILDING),
        solid_box("West", (-offset, y, 0), (WALL_THICKNESS, WALL_HEIGHT, length), wall,
                  LAYER_BUILDING),
    ])


# --- markers ---
# The player's cars wait in the parking strip of the road south of the park, facing west (the
# strip on the right of westbound traffic); the player and the dog start on the park's kerb.
SPAWN_ROAD_Z = road_centre(PARK[1]) + PARKING_OFFSET
CAR_SPAWN_XS = [14.0, 7.0, 0.0, -7.0, -14.0]


def spawn_points():
    kerb_z = block_min(PARK[1]) + 1.5
    x = block_centre(PARK[0])
    return obj("SpawnPoints", children=[
        marker("Player", x, PAVEMENT_TOP, kerb_z, 180),
        marker("Dog", x + 1.5, PAVEMENT_TOP, kerb_z, 180),
        obj("Cars", children=[marker("Car%d" % k, x + dx, ROAD_TOP, SPAWN_ROAD_Z, 270)
                              for k, dx in enumerate(CAR_SPAWN_XS)]),
    ])


def car_handle_zones():
    # Beside each spawn spot on the kerb side, where a walking player comes from.
    x = block_centre(PARK[0])
    return obj("CarHandleZones", children=[
        marker("Zone%d" % k, x + dx, ROAD_TOP + 1.0, SPAWN_ROAD_Z + 2.2)
        for k, dx in enumerate(CAR_SPAWN_XS)])


def parked_cars():
    spots = []
    for block in (PARKING_LOT, GARAGE_LOT):
        cx, cz = block_centre(block[0]), block_centre(block[1])
        for k in range(4):
            spots.append(marker("Spot%d" % len(spots), cx + (k - 1.5) * BAY_WIDTH, SURFACE_TOP,
                                cz + BAY_ROW_Z, 0))
    return obj("ParkedCars", children=spots)


def park_coin_spots():
    """In the park's own coordinates: along both paths and two on the pond walk."""
    y = PATH_TOP + 1.0
    spots = [(0.0, y, z) for z in (-20.0, -12.0, 12.0, 20.0)]
    spots += [(x, y, 0.0) for x in (-20.0, -12.0, 12.0, 20.0)]
    px, pz, sx, sz = POND
    spots += [(px, SURFACE_TOP + 1.0, pz - sz / 2 - POND_WALK_MARGIN),
              (px - sx / 2 - POND_WALK_MARGIN, SURFACE_TOP + 1.0, pz)]
    return spots


def road_coin_spots():
    """Mid-block on the avenues either side of the middle row and column, alternating lanes."""
    y = ROAD_TOP + 1.0
    spots = []
    for i in (2, 3):
        for j in range(BLOCKS):
            lane = LANE_OFFSET if (i + j) % 2 == 0 else -LANE_OFFSET
            spots.append((block_centre(j), y, road_centre(i) + lane))
    for i in (1, 4):
        for j in range(BLOCKS):
            lane = LANE_OFFSET if (i + j) % 2 == 0 else -LANE_OFFSET
            spots.append((road_centre(i) + lane, y, block_centre(j)))
    return spots


def coin_spots():
    cx, cz = block_centre(PARK[0]), block_centre(PARK[1])
    points = road_coin_spots() + [(cx + x, y, cz + z) for x, y, z in park_coin_spots()]
    return obj("CoinSpots", children=[marker("Coin%d" % k, *p) for k, p in enumerate(points)])


def dog_lookalike_spots():
    """In the park's own coordinates, on the lawn of its south-west quarter."""
    return [(-18.0, SURFACE_TOP, -8.0), (-10.0, SURFACE_TOP, -18.0), (-20.0, SURFACE_TOP, -20.0)]


LOOKALIKE_ZONE = (2.5, 2.0, 2.5)  # the swap zone round a look-alike, standing on its ground


def character_lookalike_spots():
    """(x, ground top, z, yaw) per character number: four round the plaza's fountain, and one on
    the park's south kerb beside the free-mode start, in view but clear of the camera behind
    the player."""
    px, pz = block_centre(PLAZA[0]), block_centre(PLAZA[1])
    beside_start = (block_centre(PARK[0]) - 3.0, PAVEMENT_TOP, block_min(PARK[1]) + 1.0, 180)
    return [(px - 9, SURFACE_TOP, pz + 2, 90), (px + 9, SURFACE_TOP, pz + 2, 270),
            (px, SURFACE_TOP, pz + 10, 180), beside_start, (px - 9, SURFACE_TOP, pz - 6, 60)]


def swap_zone(tag, number, for_dog):
    """A look-alike's trigger: walking in offers the swap to `number` (see chagetag)."""
    fields = {"Tag": tag, "playerId": number}
    fields["UseForAnimal" if for_dog else "IsuseForTps"] = True
    return obj("SwapZone", position=(0, LOOKALIKE_ZONE[1] / 2.0, 0), tag=tag,
               layer=LAYER_IGNORE_RAYCAST,
               components=[box_collider(LOOKALIKE_ZONE, trigger=True),
                           {"type": "chagetag", "fields": fields}])


def character_lookalike(k, x, y, z, yaw):
    return obj("Character%d" % k, position=(x, y, z), rotation=(0, yaw, 0), children=[
        obj("Body", position=(0, 0.9, 0), scale=(0.56, 0.9, 0.56),
            components=[renderer(CAPSULE, "Town/LookAlike%d" % k)]),
        swap_zone("PlayerChange", k, False)])


def dog_lookalike(k, x, y, z):
    material = "Town/DogLookAlike%d" % k
    return obj("Dog%d" % k, position=(x, y, z), rotation=(0, 45, 0), children=[
        obj("Body", position=(0, 0.35, 0), scale=(0.35, 0.35, 0.8),
            components=[renderer(CUBE, material)]),
        obj("Head", position=(0, 0.6, 0.45), scale=(0.3, 0.3, 0.3),
            components=[renderer(SPHERE, material)]),
        swap_zone("AnimalChange", k, True)])


def look_alikes():
    cx, cz = block_centre(PARK[0]), block_centre(PARK[1])
    result = [character_lookalike(k, *spot) for k, spot in enumerate(character_lookalike_spots())]
    result += [dog_lookalike(k, cx + x, y, cz + z)
               for k, (x, y, z) in enumerate(dog_lookalike_spots())]
    return obj("LookAlikes", children=result)


def roads():
    return obj("Roads", children=[
        road_surfaces(), road_markings(),
        waypoint_group("Lanes", [make() for _, make in LANE_LOOPS], "Lane",
                       LANE_SPEED_LIMIT)])


def sidewalks():
    loops = [walk_around_block(c, r) for c, r in WALK_BLOCKS]
    cx, cz = block_centre(PARK[0]), block_centre(PARK[1])
    loops.append([(cx + x, y, cz + z) for x, y, z in pond_walk()])
    return waypoint_group("Sidewalks", loops, "Walk", WALK_SPEED_LIMIT)


def town():
    rng = Lcg(SEED)
    return obj("Town", children=[
        ground(),
        roads(),
        sidewalks(),
        blocks(rng),
        park(rng),
        plaza(rng),
        parking_lot("ParkingLot", PARKING_LOT),
        parking_lot("GarageLot", GARAGE_LOT),
        obj("StuntLot", children=[pavement(*STUNT_LOT),
                                  block_surface(*STUNT_LOT, "Town/Lot", LAYER_ROAD)]),
        ramps(),
        lamps(),
        walls(),
        spawn_points(),
        parked_cars(),
        coin_spots(),
        look_alikes(),
        car_handle_zones(),
    ])


def document():
    _surface_materials.clear()
    objects = [town()]
    return {"materials": MATERIALS + list(_surface_materials.values()), "objects": objects}


# --- output: small values on one line, the rest indented, numbers to the millimetre ---
INLINE_LIMIT = 100


def format_number(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    text = "%.3f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def format_string(value):
    out = ['"']
    for ch in value:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ord(ch) < 0x20:
            out.append("\\u%04x" % ord(ch))
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def inline(value):
    if isinstance(value, dict):
        return "{" + ", ".join(format_string(k) + ": " + inline(v) for k, v in value.items()) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(inline(v) for v in value) + "]"
    if isinstance(value, str):
        return format_string(value)
    return format_number(value)


def dump(value, indent=0):
    flat = inline(value)
    if len(flat) + indent <= INLINE_LIMIT or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + format_string(k) + ": " + dump(v, indent + 2) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def render():
    return dump(document()) + "\n"


def default_output():
    return pathlib.Path(__file__).resolve().parents[2] / "content/scenes/gameplay/town.json"


def main(argv):
    parser = argparse.ArgumentParser(description="Generate the town scene fragment.")
    parser.add_argument("--output", type=pathlib.Path, default=None,
                        help="where to write (default: the checked-in fragment)")
    parser.add_argument("--check", action="store_true",
                        help="compare with the output file instead of writing it")
    args = parser.parse_args(argv)
    output = args.output or default_output()
    text = render()
    if args.check:
        current = output.read_text(encoding="utf-8") if output.exists() else None
        if current != text:
            print("%s is stale: run python3 tools/towngen/towngen.py" % output, file=sys.stderr)
            return 1
        return 0
    output.parent.mkdir(parents=True, exist_ok=True)
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
