#!/usr/bin/env python3
"""Generates the numbered levels of the gameplay scene.

Writes two fragments:

- content/scenes/gameplay/levels.json: `Levels/Level1..20`, the levels of level mode 0, each a
  `_LevelProperties_Old` with its start spots, statement, time limit and objectives;
- content/scenes/gameplay/series.json: `Series`, the snow and desert series (`Series/Snow/Level1..`,
  `Series/Desert/Level1..`) with the `SeriesLevelManager` that runs them and the look of each.

A level is a route through the town's road grid (content/scenes/gameplay/README.md): it starts
half a block before a crossing and runs from objective to objective along straight roads,
turning only at crossings, so that a player (and the QA bots, which steer straight at their
target) can follow it. Car levels start the walker on the sidewalk beside the car; foot levels
walk along the parking strips. Every leg is checked against the solid colliders of town.json,
and the time limit comes from the route's length with a margin that shrinks as levels get
harder. Everything follows from the tables below and fixed seeds, so the output is the same on
every run.

    python3 tools/levelgen/levelgen.py           # rewrite the checked-in fragments
    python3 tools/levelgen/levelgen.py --check   # exit 1 when a fragment is stale
"""

import argparse
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
GAMEPLAY = ROOT / "content" / "scenes" / "gameplay"
sys.path.insert(0, str(ROOT / "tools" / "towngen"))
from towngen import Lcg  # noqa: E402  the town's own generator: the same bytes everywhere


class Rng:
    """choice and randint on the town's generator, so the output never depends on Python's
    random module."""

    def __init__(self, seed):
        self.lcg = Lcg(seed)

    def choice(self, items):
        return items[self.lcg.index(len(items))]

    def randint(self, low, high):
        return low + self.lcg.index(high - low + 1)

# --- the town (see content/scenes/gameplay/README.md) ---
ROADS = [-180.0, -108.0, -36.0, 36.0, 108.0, 180.0]  # centrelines, both axes
BLOCK = 72.0
ROAD_HALF = 6.0
LANE = 1.75
PARKING = 4.75
SIDEWALK = 7.5  # middle of the 3 m sidewalk
FOOT_LINE = 4.0  # where foot routes run: the parking strip's inner half, clear of the lamps
ROAD_TOP = 0.05
SIDEWALK_TOP = 0.15
SOLID_LAYERS = {0, 9, 15}  # lamps, trees, benches, fountain; buildings, walls; ramps

# --- how players get along ---
WALK_SPEED = 1.9  # m/s: the walker's 2 m/s, a little lost to turning
DRIVE_SPEED = 12.0  # m/s: the car's average from a standing start to a stop
GET_IN_SECONDS = 4.0
STOP_SECONDS = 4.0  # per objective reached by car: braking, turning away
STEP_SECONDS = 2.0  # per objective reached on foot
CAR_CLEARANCE = 2.0
FOOT_CLEARANCE = 0.8
CAR_ZONE = 8.0  # objective zones' width, metres
FOOT_ZONE = 3.0

DIRECTIONS = {"north": (0.0, 1.0), "east": (1.0, 0.0), "south": (0.0, -1.0), "west": (-1.0, 0.0)}
TURNS = {"north": ("west", "east"), "east": ("north", "south"),
         "south": ("east", "west"), "west": ("south", "north")}
HEADING = {"north": 0, "east": 90, "south": 180, "west": 270}

# --- the series: level count, seed, how the objectives grow, the margin, the words ---
SERIES = [
    {"key": "mode0", "root": "Levels", "count": 20, "seed": 1101,
     "objectives": [1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4],
     "foot": {2, 6, 11, 16}, "intro": ""},
    {"key": "snow", "root": "Series/Snow", "count": 10, "seed": 2203,
     "objectives": [1, 1, 2, 2, 2, 3, 3, 3, 4, 4], "foot": {3, 7},
     "intro": "Snowed-in streets. "},
    {"key": "desert", "root": "Series/Desert", "count": 10, "seed": 3307,
     "objectives": [1, 1, 2, 2, 2, 3, 3, 3, 4, 4], "foot": {4, 8},
     "intro": "Sand on every road. "},
]

# The first levels of each series are fixed, so that the scripts that play them read well.
FIXED_ROUTES = {
    ("mode0", 1): {"road": 108.0, "along": 144.0, "dir": "south", "legs": [3], "last_half": True},
    ("snow", 1): {"road": -108.0, "along": -144.0, "dir": "north", "legs": [3], "last_half": True},
}

MARGIN_FIRST = 1.8  # time limit over the estimate, first level of a series
MARGIN_LAST = 1.3  # and last level
MARGIN_SECONDS = 10.0


def reward(series_key, number):
    """Coins for a level. Level mode 0's come from ZVK_LevelManager.Reward (managers.json),
    which holds the same 500 + 250 per level number."""
    base = {"mode0": 500, "snow": 600, "desert": 700}[series_key]
    return base + 250 * number


# --- town obstacles ---

def euler_yaw(rotation):
    return rotation[1] if rotation else 0.0


def town_obstacles():
    """World-space boxes (x0, z0, x1, z1) of every solid collider that stands on the town."""
    town = json.loads((GAMEPLAY / "town.json").read_text())
    boxes = []

    def visit(obj, origin, yaw):
        pos = obj.get("position", [0.0, 0.0, 0.0])
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        world = (origin[0] + pos[0] * c + pos[2] * s, origin[1] + pos[2] * c - pos[0] * s)
        own_yaw = yaw + euler_yaw(obj.get("rotation"))
        scale = obj.get("scale", [1.0, 1.0, 1.0])
        if obj.get("layer", 0) in SOLID_LAYERS:
            for comp in obj.get("components", []):
                fields = comp.get("fields", {})
                if fields.get("isTrigger"):
                    continue
                if comp["type"] == "BoxCollider":
                    size = fields.get("size", [1.0, 1.0, 1.0])
                    hx, hz = abs(size[0] * scale[0]) / 2, abs(size[2] * scale[2]) / 2
                    if round(own_yaw / 90) % 2:
                        hx, hz = hz, hx
                    if own_yaw % 90:
                        hx = hz = max(hx, hz) * math.sqrt(2)
                    boxes.append((world[0] - hx, world[1] - hz, world[0] + hx, world[1] + hz))
                elif comp["type"] == "SphereCollider":
                    r = fields.get("radius", 0.5) * max(abs(v) for v in scale)
                    boxes.append((world[0] - r, world[1] - r, world[0] + r, world[1] + r))
        for child in obj.get("children", []):
            visit(child, world, own_yaw)

    for obj in town["objects"]:
        visit(obj, (0.0, 0.0), 0.0)
    return boxes


def segment_clear(a, b, boxes, clearance):
    """Whether the segment a-b keeps `clearance` metres from every box (sampled every 0.5 m)."""
    length = math.dist(a, b)
    steps = max(1, int(length / 0.5))
    for i in range(steps + 1):
        t = i / steps
        x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        for x0, z0, x1, z1 in boxes:
            if x0 - clearance < x < x1 + clearance and z0 - clearance < z < z1 + clearance:
                return False
    return True


def along_outer_road(a, b):
    """Whether a leg runs along one of the outer roads, where the traffic round the whole town
    is thickest: cars keep to the inner roads (they may cross the outer ones)."""
    outer = (ROADS[0], ROADS[-1])
    return (a[0] == b[0] and round(a[0]) in outer) or (a[1] == b[1] and round(a[1]) in outer) or \
        (abs(a[0] - b[0]) < 3 and min(abs(a[0] - r) for r in outer) < 3) or \
        (abs(a[1] - b[1]) < 3 and min(abs(a[1] - r) for r in outer) < 3)


def on_road(p):
    return any(abs(p[0] - r) <= ROAD_HALF for r in ROADS) or \
        any(abs(p[1] - r) <= ROAD_HALF for r in ROADS)


# --- routes ---

def right_of(direction):
    dx, dz = DIRECTIONS[direction]
    return (dz, -dx)


def along_of(position, direction):
    """The coordinate along a direction (x going east or west, z going north or south) and
    the sign of the way it grows."""
    dx, dz = DIRECTIONS[direction]
    return (position[0], dx) if dx else (position[1], dz)


def crossings_ahead(position, direction):
    """How many crossings lie ahead of a point on a road, going that way."""
    along, sign = along_of(position, direction)
    return sum(1 for r in ROADS if (r - along) * sign > 1.0)


def random_route(rng, objectives, foot):
    """A start and the legs (direction, blocks) of a route with `objectives` objectives. A leg
    ends at its last crossing; the last leg's objective lies half a block beyond it, so the
    road must go on past that crossing."""
    max_blocks = 1 if foot else 3
    for _ in range(1000):
        direction = rng.choice(list(DIRECTIONS))
        dx, dz = DIRECTIONS[direction]
        road = rng.choice(ROADS[1:-1])  # inner roads: the walker starts on a sidewalk
        cross = rng.choice(ROADS[1:])
        sign = dx + dz
        along = (cross if sign > 0 else -cross) - BLOCK / 2 * sign
        start = (road, along) if dx == 0 else (along, road)
        legs, pos, d, ok = [], start, direction, True
        for k in range(objectives):
            last = k == objectives - 1
            ahead = crossings_ahead(pos, d) - (1 if last else 0)
            if ahead < 1:
                ok = False
                break
            blocks = rng.randint(1, min(max_blocks, ahead))
            legs.append((d, blocks))
            ddx, ddz = DIRECTIONS[d]
            first = BLOCK / 2 if k == 0 else BLOCK
            pos = (pos[0] + ddx * (first + BLOCK * (blocks - 1)),
                   pos[1] + ddz * (first + BLOCK * (blocks - 1)))
            if not last:
                d = rng.choice(TURNS[d])
        if ok:
            return start, direction, legs
    raise SystemExit("levelgen: no route found")


def fixed_route(spec):
    d = spec["dir"]
    dx, dz = DIRECTIONS[d]
    start = (spec["road"], spec["along"]) if dx == 0 else (spec["along"], spec["road"])
    return start, d, [(d, spec["legs"][0])]


def route_points(start, legs, foot):
    """The objective points of a route: crossings where it turns, half a block past the last
    crossing for the end; each on the right-hand lane (car) or parking strip (foot)."""
    offset = FOOT_LINE if foot else LANE
    points, pos = [], start
    for k, (d, blocks) in enumerate(legs):
        dx, dz = DIRECTIONS[d]
        first = BLOCK / 2 if k == 0 else BLOCK
        distance = first + BLOCK * (blocks - 1)
        centre = (pos[0] + dx * distance, pos[1] + dz * distance)
        last = k == len(legs) - 1
        rx, rz = right_of(d)
        if last:
            centre = (centre[0] + dx * BLOCK / 2, centre[1] + dz * BLOCK / 2)
            point = (centre[0] + rx * offset, centre[1] + rz * offset)
        elif foot:
            nrx, nrz = right_of(legs[k + 1][0])
            point = (centre[0] + (rx + nrx) * offset, centre[1] + (rz + nrz) * offset)
        else:
            point = centre
        points.append(point)
        pos = centre
    return points


ORDINALS = ["first", "second", "third", "fourth", "fifth"]


def statement(intro, foot, legs):
    """Where to go, as a player counts it: "Drive south past the third crossing to the green
    marker." / "Walk east to the first crossing, then south past the second: 2 green markers
    in order." Legs end at a crossing; the last objective lies half a block past one."""
    verb = "Walk" if foot else "Drive"
    parts = []
    for k, (d, blocks) in enumerate(legs):
        last = k == len(legs) - 1
        crossing = ORDINALS[blocks - 1] + ("" if k else " crossing")
        if k == 0 and len(legs) > 1 and not last:
            crossing = ORDINALS[blocks - 1] + " crossing"
        parts.append("%s %s the %s" % (d, "past" if last else "to", crossing))
    if len(legs) == 1:
        return "%s%s %s to the green marker." % (intro, verb, parts[0])
    way = ", then ".join([", ".join(parts[:-1]), parts[-1]])
    return "%s%s %s: %d green markers in order." % (intro, verb, way, len(legs))


def estimate(walker, car, points, foot):
    if foot:
        seconds, pos = 0.0, walker
        for p in points:
            seconds += math.dist(pos, p) / WALK_SPEED + STEP_SECONDS
            pos = p
        return seconds
    seconds = math.dist(walker, car) / WALK_SPEED + GET_IN_SECONDS
    pos = car
    for p in points:
        seconds += math.dist(pos, p) / DRIVE_SPEED + STOP_SECONDS
        pos = p
    return seconds


# --- scene objects ---

def spot(name, p, y, heading):
    return {"name": name, "position": [round(p[0], 3), y, round(p[1], 3)],
            "rotation": [0, heading, 0]}


def objective(root_path, index, p, foot, series_manager):
    size = FOOT_ZONE if foot else CAR_ZONE
    y = (SIDEWALK_TOP if foot else ROAD_TOP) + 2.0
    zone = {"type": "LevelObjectiveZone"}
    if series_manager:
        zone["fields"] = {"onReached": [{"target": series_manager,
                                         "component": "SeriesLevelManager",
                                         "method": "TaskCompleted"}]}
    return {
        "name": "Objective%d" % index, "active": False,
        "position": [round(p[0], 3), round(y, 3), round(p[1], 3)], "layer": 2,
        "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [size, 4, size]}},
            zone,
        ],
        "children": [{
            "name": "Marker", "position": [0, -1.8, 0], "scale": [size, 0.1, size],
            "components": [{"type": "MeshRenderer",
                            "fields": {"mesh": 3, "material": "Gameplay/Objective"}}],
        }],
    }


def place(start, direction, legs, foot, boxes):
    """The route's walker and car starts and objective points, or None when a leg is blocked
    or a point lies off the roads."""
    points = route_points(start, legs, foot)
    rx, rz = right_of(direction)
    dx, dz = DIRECTIONS[direction]
    if foot:
        # On foot along the parking strip, the car parked behind the walker.
        walker = (start[0] + rx * FOOT_LINE, start[1] + rz * FOOT_LINE)
        car = (start[0] + rx * PARKING - dx * 8, start[1] + rz * PARKING - dz * 8)
    else:
        # The car in the parking strip, the walker on the sidewalk beside it.
        car = (start[0] + rx * PARKING, start[1] + rz * PARKING)
        walker = (start[0] + rx * SIDEWALK - dx * 4, start[1] + rz * SIDEWALK - dz * 4)
    if not all(on_road(p) for p in points + [car]):
        return None
    if not foot and any(along_outer_road(a, b) for a, b in zip([start] + points, points)):
        return None
    # A leg from an objective starts anywhere in its zone: where the player came in.
    between = list(zip(points, points[1:]))
    if foot:
        first = segment_clear(walker, points[0], boxes, FOOT_CLEARANCE)
        rest = all(segment_clear(a, b, boxes, FOOT_CLEARANCE + FOOT_ZONE / 2) for a, b in between)
    else:
        first = segment_clear(walker, car, boxes, FOOT_CLEARANCE) and \
            segment_clear(car, points[0], boxes, CAR_CLEARANCE)
        rest = all(segment_clear(a, b, boxes, CAR_CLEARANCE) for a, b in between)
    if not (first and rest):
        return None
    return walker, car, points


def target_seconds(number, total, foot):
    """How long the route should take, growing from the first level to the last."""
    low, high = (50.0, 110.0) if foot else (35.0, 130.0)
    return low + (high - low) * (number - 1) / max(1, total - 1)


CANDIDATES = 40
USED_ROUTES = set()  # no two levels of any series share a route


def build_level(series, number, rng, boxes):
    key = series["key"]
    foot = number in series["foot"]
    count = series["objectives"][number - 1]
    fixed = FIXED_ROUTES.get((key, number))
    if fixed:
        start, direction, legs = fixed_route(fixed)
        placed = place(start, direction, legs, foot, boxes)
        if not placed:
            raise SystemExit("levelgen: the fixed route of %s level %d is blocked" % (key, number))
    else:
        target = target_seconds(number, series["count"], foot)
        best = None
        for _ in range(CANDIDATES):
            start, direction, legs = random_route(rng, count, foot)
            placed = place(start, direction, legs, foot, boxes)
            if not placed or tuple(placed[2]) in USED_ROUTES:
                continue
            miss = abs(estimate(*placed, foot) - target)
            if best is None or miss < best[0]:
                best = (miss, start, direction, legs, placed)
        if best is None:
            raise SystemExit("levelgen: no clear route for %s level %d" % (key, number))
        _, start, direction, legs, placed = best
    walker, car, points = placed
    USED_ROUTES.add(tuple(points))

    total = series["count"]
    margin = MARGIN_FIRST + (MARGIN_LAST - MARGIN_FIRST) * (number - 1) / max(1, total - 1)
    seconds = estimate(walker, car, points, foot) * margin + MARGIN_SECONDS
    times = int(math.ceil(seconds / 10.0) * 10)
    path = "%s/Level%d" % (series["root"], number)
    manager = "Series" if key != "mode0" else None
    heading = HEADING[direction]
    # Level mode 0 pays ZVK_LevelManager.Reward on its complete screen; the series pay their own.
    component = {
        "type": "_LevelProperties_Old" if key == "mode0" else "SeriesLevel",
        "fields": {
            "TpsPosition": {"ref": path + "/TpsPosition"},
            "PlayerPosition": {"ref": path + "/PlayerPosition"},
            "LevelObjective": [{"ref": "%s/Objective%d" % (path, i)} for i in range(len(points))],
            "LevelStatment": statement(series["intro"], foot, legs),
            "Times": times,
            "LevelReward": 0 if key == "mode0" else reward(key, number),
        },
    }
    return {
        "name": "Level%d" % number, "active": False,
        "components": [component],
        "children": [spot("TpsPosition", walker, ROAD_TOP if foot else SIDEWALK_TOP, heading),
                     spot("PlayerPosition", car, ROAD_TOP, heading)] +
                    [objective(path, i, p, foot, manager) for i, p in enumerate(points)],
    }


def build_series(series, boxes):
    rng = Rng(series["seed"])
    return [build_level(series, n, rng, boxes) for n in range(1, series["count"] + 1)]


def level_refs(series):
    # Index 0 is no level: the level selection numbers its levels from 1.
    return [None] + [{"ref": "%s/Level%d" % (series["root"], n)}
                     for n in range(1, series["count"] + 1)]


OBJECTIVE_MATERIAL = {"name": "Gameplay/Objective", "color": "#2ECC7199"}

# The looks of the series: the town's materials tinted towards the series' colour, a few of
# them (the ground, the leaves) given a colour of their own, a sky and an ambient light.
SNOW_LOOK = {
    "tint": "#E8F0FA", "tintAmount": 0.35,
    "colours": {"Town/Grass": "#F4F7FB", "Town/Lawn": "#EEF3F9", "Town/Sidewalk": "#DDE3EA",
                "Town/Path": "#E6ECF2", "Town/Plaza": "#E3E8EE", "Town/TreeLeaves": "#D9E4DC",
                "Town/TreeLeavesDark": "#C9D6CC", "Town/Water": "#B9D3E6"},
    "textures": {"Town/Grass": "tex:snow", "Town/Lawn": "tex:snow", "Town/Sidewalk": "tex:snow",
                 "Town/Path": "tex:snow", "Town/Plaza": "tex:snow"},
    "capRoofs": True, "roofColor": "#FAFCFF",
    "ambientLight": [0.42, 0.45, 0.5, 1], "skyColor": "#C9D3DE",
}
DESERT_LOOK = {
    "tint": "#F2C98A", "tintAmount": 0.3,
    "colours": {"Town/Grass": "#D9B77A", "Town/Lawn": "#D2AE70", "Town/Sidewalk": "#E0C79A",
                "Town/Path": "#E6CFA0", "Town/Plaza": "#E4CC9E", "Town/TreeLeaves": "#8E9A4E",
                "Town/TreeLeavesDark": "#76803F"},
    "textures": {"Town/Grass": "tex:sand", "Town/Lawn": "tex:sand", "Town/Path": "tex:sand"},
    "capRoofs": False, "roofColor": "#FFFFFF",
    "ambientLight": [0.38, 0.3, 0.2, 1], "skyColor": "#F3D9A8",
}
UNTINTED = ("Town/LampLight", "Town/LookAlike", "Town/DogLookAlike")


def hex_colour(text):
    return [int(text[i:i + 2], 16) / 255.0 for i in (1, 3, 5)]


def as_hex(rgb):
    return "#" + "".join("%02X" % max(0, min(255, round(c * 255))) for c in rgb)


def look_colours(spec):
    town = json.loads((GAMEPLAY / "town.json").read_text())
    tint = hex_colour(spec["tint"])
    names, colours, textures = [], [], []
    for material in town["materials"]:
        name = material["name"]
        if name.startswith(UNTINTED):
            continue
        # The town makes a material per tiling of a surface ("Town/Path/27x2"): each takes
        # its surface's look.
        surface = "/".join(name.split("/")[:2])
        if surface in spec["colours"]:
            colour = spec["colours"][surface]
        else:
            base = hex_colour(material["color"])
            colour = as_hex([b + (t - b) * spec["tintAmount"] for b, t in zip(base, tint)])
        names.append(name)
        colours.append(colour)
        textures.append(spec["textures"].get(surface, ""))
    return names, colours, textures


def look(name, spec, snowfall):
    names, colours, textures = look_colours(spec)
    components = [{"type": "SeriesLook", "fields": {
        "materialNames": names, "materialColors": colours, "materialTextures": textures,
        "ambientLight": spec["ambientLight"], "skyColor": spec["skyColor"],
        "cameras": [{"ref": "Player/TpsCamera"},
                    {"ref": "Managers/VehicleCamera/Noise/Shake/Lens"}],
        "roofs": {"ref": "Town/Blocks"}, "capRoofs": spec["capRoofs"],
        "roofColor": spec["roofColor"],
    }}]
    if snowfall:
        components.append({"type": "SnowFall", "fields": {
            "follow": {"ref": "Player/TpsCamera"}, "flakes": 300, "seed": 7,
            "materialName": "Gameplay/Snowflake"}})
    return {"name": name, "active": False, "components": components}


def levels_fragment(boxes):
    series = SERIES[0]
    return {"materials": [OBJECTIVE_MATERIAL],
            "objects": [{"name": "Levels", "children": build_series(series, boxes)}]}


def series_fragment(boxes):
    snow, desert = SERIES[1], SERIES[2]
    return {
        "materials": [{"name": "Gameplay/Snowflake", "color": "#FFFFFF", "shader": "Unlit"}],
        "objects": [{
            "name": "Series",
            "components": [{"type": "SeriesLevelManager", "fields": {
                "SnowLevels": level_refs(snow),
                "DesertLevels": level_refs(desert),
                "SnowLook": {"ref": "Series/SnowLook"},
                "DesertLook": {"ref": "Series/DesertLook"},
            }}],
            "children": [
                {"name": "Snow", "children": build_series(snow, boxes)},
                {"name": "Desert", "children": build_series(desert, boxes)},
                look("SnowLook", SNOW_LOOK, True),
                look("DesertLook", DESERT_LOOK, False),
            ],
        }],
    }


def render(document):
    return json.dumps(document, indent=2) + "\n"


def reserve_fixed_routes():
    for spec in FIXED_ROUTES.values():
        start, _, legs = fixed_route(spec)
        USED_ROUTES.add(tuple(route_points(start, legs, False)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when a fragment is stale")
    args = parser.parse_args()
    boxes = town_obstacles()
    reserve_fixed_routes()
    outputs = {GAMEPLAY / "levels.json": render(levels_fragment(boxes)),
               GAMEPLAY / "series.json": render(series_fragment(boxes))}
    stale = [path for path, text in outputs.items()
             if not path.exists() or path.read_text() != text]
    if args.check:
        for path in stale:
            print("levelgen: %s is stale; run tools/levelgen/levelgen.py" % path, file=sys.stderr)
        return 1 if stale else 0
    for path, text in outputs.items():
        path.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
