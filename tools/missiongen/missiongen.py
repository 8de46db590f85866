#!/usr/bin/env python3
"""Generates content/scenes/gameplay/missions.json: the open world's missions and their start
zones.

Every checkpoint chain runs along the town's roads: each leg from the car's start to the first
checkpoint, and from one checkpoint to the next, follows one road centreline, read from the
layout in content/scenes/gameplay/README.md. Time limits come from the length of the route, so
that a car at town speed finishes with a wide margin.

    python3 tools/missiongen/missiongen.py            # writes the fragment
    python3 tools/missiongen/missiongen.py --check    # fails when the fragment is out of date
"""

import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
README = os.path.join(ROOT, "content", "scenes", "gameplay", "README.md")
OUTPUT = os.path.join(ROOT, "content", "scenes", "gameplay", "missions.json")

ROAD_TOP = 0.05
SIDEWALK_TOP = 0.15
CHECKPOINT_BOX = (12.0, 5.0, 6.0)  # across the road, up, along it
ZONE_BOX = (8.0, 4.0, 8.0)
ZONE_SHOW_DISTANCE = 160.0  # the zone's activator switches it on nearer than this
PORTAL_RANGE = 40.0  # the banner sinks and shrinks within this distance
CUT_SCENE_SECONDS = 4.0

# Town speed for the time limits: well under the 50 km/h a careful driver holds, plus a
# stop at every checkpoint and a margin on top.
PLANNING_SPEED = 7.0  # m/s
SECONDS_PER_CHECKPOINT = 6.0
MARGIN_SECONDS = 30.0


def road_lines():
    """The road centrelines from the town's README: the same values on both axes."""
    with open(README, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"Road centrelines are at ([-\d, and]+?) on both axes", text.replace("\n", " "))
    if not match:
        sys.exit("missiongen: no road centrelines in " + README)
    return sorted(float(v) for v in re.findall(r"-?\d+", match.group(1)))


ROADS = road_lines()
OUTER = max(ROADS)


def on_road(x, z):
    return x in ROADS or z in ROADS


def leg_follows_road(a, b):
    """A straight leg along one road centreline, inside the town."""
    (ax, az), (bx, bz) = a, b
    inside = all(abs(v) <= OUTER for v in (ax, az, bx, bz))
    return inside and ((ax == bx and ax in ROADS) or (az == bz and az in ROADS))


def heading(a, b):
    """Yaw in degrees (0 north, 90 east) from a to b."""
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) % 360.0


# Each mission: statement, start (x, z) on a road and the way the car faces there, the
# chain of checkpoints (x, z) or the objectives, and whether a cut-scene opens it.
MISSIONS = [
    {"statement": "Warm up: drive west along the park road and take the first turn north.",
     "start": (0.0, -36.0), "chain": [(-72.0, -36.0), (-108.0, -36.0),
                                                    (-108.0, 0.0), (-108.0, 36.0)]},
    {"statement": "The vet is waiting: race round the park block.",
     "start": (-36.0, -72.0), "cut": True,
     "chain": [(-36.0, -36.0), (-36.0, 36.0), (36.0, 36.0), (36.0, -36.0), (0.0, -36.0)]},
    {"statement": "Deliver the dog food to the east side of town.",
     "start": (36.0, -108.0),
     "chain": [(72.0, -108.0), (108.0, -108.0), (108.0, -72.0), (108.0, 0.0), (108.0, 36.0),
               (144.0, 36.0)]},
    {"statement": "Pick up the groomer at the north avenue.",
     "start": (-36.0, 108.0),
     "chain": [(0.0, 108.0), (36.0, 108.0), (36.0, 144.0), (36.0, 180.0)]},
    {"statement": "Fetch the lost ball: three stops round the plaza.",
     "start": (-108.0, 72.0), "objectives": [(-108.0, 144.0), (-108.0, 180.0),
                                                             (-180.0, 180.0)]},
    {"statement": "Chase the mail van down the outer road!",
     "start": (-180.0, -72.0), "cut": True,
     "chain": [(-180.0, -108.0), (-180.0, -180.0), (-108.0, -180.0), (-36.0, -180.0),
               (36.0, -180.0), (108.0, -180.0)]},
    {"statement": "Tour the town's middle row from west to east.",
     "start": (-144.0, 36.0),
     "chain": [(-108.0, 36.0), (-36.0, 36.0), (36.0, 36.0), (108.0, 36.0), (144.0, 36.0),
               (180.0, 36.0)]},
    {"statement": "Bring the puppy home to the garage lot.",
     "start": (108.0, 144.0),
     "chain": [(108.0, 108.0), (108.0, 36.0), (108.0, -36.0), (108.0, -108.0),
               (144.0, -108.0), (180.0, -108.0), (180.0, -144.0)]},
]

# The mission start zones (x, z, ground top), each offering the current mission: four on the
# roads, clear of the lanes' coins, and one for walkers in the middle of the park.
PARK_PATH_TOP = 0.2
START_ZONES = [(108.0, -36.0, ROAD_TOP), (-144.0, -108.0, ROAD_TOP), (144.0, 108.0, ROAD_TOP),
               (-72.0, 108.0, ROAD_TOP), (0.0, 0.0, PARK_PATH_TOP)]


def validate(missions):
    errors = []
    for n, m in enumerate(missions):
        points = m.get("chain") or m.get("objectives")
        if not points:
            errors.append("mission %d has neither checkpoints nor objectives" % n)
            continue
        if "chain" in m and not 3 <= len(m["chain"]) <= 8:
            errors.append("mission %d has %d checkpoints (3 to 8)" % (n, len(m["chain"])))
        if not on_road(*m["start"]):
            errors.append("mission %d starts off the roads at %s" % (n, m["start"]))
        route = [m["start"]] + points
        for k in range(1, len(route)):
            if not leg_follows_road(route[k - 1], route[k]):
                errors.append("mission %d: the leg to stop %d leaves the road (%s to %s)"
                              % (n, k - 1, route[k - 1], route[k]))
    for k, (x, z, top) in enumerate(START_ZONES):
        if top == ROAD_TOP and not on_road(x, z):
            errors.append("start zone %d is off the roads at %s" % (k, (x, z)))
    if errors:
        sys.exit("missiongen: " + "\n".join(errors))


def route_length(m):
    points = [m["start"]] + (m.get("chain") or m.get("objectives"))
    return sum(abs(points[k][0] - points[k - 1][0]) + abs(points[k][1] - points[k - 1][1])
               for k in range(1, len(points)))


def time_limit(m):
    stops = len(m.get("chain") or m.get("objectives"))
    seconds = route_length(m) / PLANNING_SPEED + stops * SECONDS_PER_CHECKPOINT + MARGIN_SECONDS
    if m.get("cut"):
        seconds += CUT_SCENE_SECONDS
    return int(math.ceil(seconds / 5.0) * 5)


def r(v):
    return round(v, 3)


def renderer(mesh, material):
    meshes = {"cube": 0, "sphere": 1, "cylinder": 3}
    return {"type": "MeshRenderer", "fields": {"mesh": meshes[mesh], "material": material}}


def visual(name, position, scale, mesh, material, extra=None):
    obj = {"name": name, "position": [r(v) for v in position], "scale": [r(v) for v in scale],
           "components": [renderer(mesh, material)] + (extra or [])}
    return obj


def kerb_beside(x, z, yaw):
    """A spot on the sidewalk to the right of a car at (x, z) facing yaw."""
    rad = math.radians(yaw)
    right = (math.cos(rad), -math.sin(rad))
    return (x + right[0] * 7.5, z + right[1] * 7.5)


def checkpoint(path, k, x, z, yaw):
    return {
        "name": "C%d" % k, "active": False, "layer": 2,
        "position": [r(x), r(ROAD_TOP + CHECKPOINT_BOX[1] / 2), r(z)], "rotation": [0, r(yaw), 0],
        "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(CHECKPOINT_BOX)}},
            {"type": "Checkpoint"},
            {"type": "CheckpointEffect", "fields": {"BurstTemplate": {"template": "CheckpointSpark"},
                                                    "Num": 8, "Scale": 0.25}},
        ],
        "children": [
            {"name": "RoutePoint", "position": [0, r(-CHECKPOINT_BOX[1] / 2), 0]},
            visual("PostLeft", (-5.5, 0.0, 0.0), (0.4, 2.5, 0.4), "cylinder", "Missions/Gate"),
            visual("PostRight", (5.5, 0.0, 0.0), (0.4, 2.5, 0.4), "cylinder", "Missions/Gate"),
            visual("Bar", (0.0, 2.3, 0.0), (11.4, 0.4, 0.4), "cube", "Missions/Gate"),
            visual("Line", (0.0, -2.43, 0.0), (11.0, 0.02, 0.6), "cube", "Missions/Gate"),
        ],
    }


def objective(k, x, z):
    return {
        "name": "Objective%d" % k, "active": False, "layer": 2,
        "position": [r(x), r(ROAD_TOP + 2.0), r(z)],
        "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [10, 4, 10]}},
            {"type": "LevelObjectiveZone", "fields": {"tags": ["Player"]}},
        ],
        "children": [
            {"name": "RoutePoint", "position": [0, -2.0, 0]},
            visual("Marker", (0.0, -1.93, 0.0), (10.0, 0.02, 10.0), "cylinder", "Missions/Objective"),
            visual("Beam", (0.0, 3.0, 0.0), (0.5, 5.0, 0.5), "cylinder", "Missions/Objective"),
        ],
    }


def cut_scene(path, start, yaw):
    # A camera high behind the start, looking down the first leg.
    rad = math.radians(yaw)
    back = (-math.sin(rad) * 18.0, -math.cos(rad) * 18.0)
    return {
        "name": "CutScene", "active": False,
        "position": [r(start[0] + back[0]), 9.0, r(start[1] + back[1])],
        "rotation": [22, r(yaw), 0],
        "components": [
            {"type": "Camera", "fields": {"fieldOfView": 55, "farClipPlane": 600, "depth": 5,
                                          "backgroundColor": "#87CEEB"}},
            {"type": "PlayableDirector", "fields": {"timelineAsset": path.replace("/", "_") + "_Intro",
                                                    "duration": CUT_SCENE_SECONDS,
                                                    "playOnAwake": False}},
        ],
    }


def mission(n, m):
    path = "Missions/Mission%d" % n
    points = m.get("chain") or m.get("objectives")
    yaw = heading(m["start"], points[0])
    walk = kerb_beside(m["start"][0], m["start"][1], yaw)
    fields = {
        "PlayerPosition": {"ref": path + "/CarStart"},
        "TpsPosition": {"ref": path + "/WalkStart"},
        "LevelObjective": [],
        "LevelStatment": m["statement"],
        "Times": time_limit(m),
        "LevelReward": 0,  # paid by the end screen: the level manager's Reward[mission]
    }
    children = [
        {"name": "CarStart", "position": [r(m["start"][0]), ROAD_TOP, r(m["start"][1])],
         "rotation": [0, r(yaw), 0]},
        {"name": "WalkStart", "position": [r(walk[0]), SIDEWALK_TOP, r(walk[1])],
         "rotation": [0, r(yaw), 0]},
    ]
    if "chain" in m:
        route = [m["start"]] + m["chain"]
        chain = [checkpoint(path, k, x, z, heading(route[k], route[k + 1]))
                 for k, (x, z) in enumerate(m["chain"])]
        children.append({
            "name": "Checkpoints",
            "components": [{"type": "CheckpointController", "enabled": False, "fields": {
                "CheckpointsList": [{"ref": "%s/Checkpoints/C%d" % (path, k)}
                                    for k in range(len(chain))]}}],
            "children": chain})
        fields["checkpointController"] = {"ref": path + "/Checkpoints"}
    else:
        children += [objective(k, x, z) for k, (x, z) in enumerate(m["objectives"])]
        fields["LevelObjective"] = [{"ref": "%s/Objective%d" % (path, k)}
                                    for k in range(len(m["objectives"]))]
    if m.get("cut"):
        children.append(cut_scene(path, m["start"], yaw))
        fields["isCutScene"] = True
        fields["CutSceneRoot"] = {"ref": path + "/CutScene"}
        fields["Director"] = {"ref": path + "/CutScene"}
    return {"name": "Mission%d" % n, "active": False,
            "components": [{"type": "_LevelProperties_Old", "fields": fields}],
            "children": children}


def start_zone(k, x, z, top):
    path = "MissionStarts/Zone%d" % k
    start = path + "/Start"
    return {
        "name": "Zone%d" % k, "position": [r(x), 0, r(z)],
        "components": [{"type": "MissionActivator", "fields": {
            "Mission": {"ref": start}, "DistanceToShowMission": ZONE_SHOW_DISTANCE}}],
        "children": [{
            "name": "Start", "tag": "Checkpoint", "layer": 2,
            "position": [0, r(top + ZONE_BOX[1] / 2), 0],
            "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(ZONE_BOX)}},
                {"type": "MissionBanner", "fields": {"BannerName": "MISSION", "icone": "mission_icon",
                                                     "triggerColor": ["#FFB300"]}},
                {"type": "MissionTrigger", "fields": {
                    "portal": {"ref": start + "/Portal"},
                    "POrtalActiveRange": PORTAL_RANGE,
                    "CanvasTransform": {"ref": start + "/Banner", "component": "RectTransform"},
                    "CurrentScale": 0.6,
                    "BannerNameText": {"ref": start + "/Banner/Title", "component": "Text"},
                    "BannerImage": {"ref": start + "/Banner/Icon", "component": "Image"},
                    "MegaRampData": {"ref": start},
                    "startPointImage": {"ref": start + "/StartPoint", "component": "Image"},
                    "LineRender_": {"ref": start + "/Line", "component": "LineRenderer"},
                    "BannerBgImage": {"ref": start + "/Banner", "component": "Image"},
                    "roundportal": {"ref": start + "/Portal/Ring", "component": "ParticleSystem"},
                }},
            ],
            "children": [
                {"name": "Portal", "children": [
                    visual("Disc", (0.0, -1.93, 0.0), (7.5, 0.02, 7.5), "cylinder", "Missions/Portal"),
                    visual("Ring", (0.0, -0.5, 0.0), (7.8, 0.6, 7.8), "cylinder", "Missions/PortalGlow",
                           [{"type": "ParticleSystem", "fields": {"startLifetime": 1.5,
                                                                   "startSpeed": 1.0,
                                                                   "emissionRate": 20}}]),
                ]},
                {"name": "Line", "position": [0, 2.0, 0], "scale": [0.25, 6.0, 0.25],
                 "components": [renderer("cylinder", "Missions/Portal"),
                                {"type": "LineRenderer", "fields": {
                                    "positions": [[0, -4, 0], [0, 8, 0]], "useWorldSpace": False,
                                    "startWidth": 0.25, "endWidth": 0.25}}]},
                {"name": "StartPoint", "position": [0, -1.9, 0],
                 "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "Banner", "position": [0, 7, 0], "scale": [0.6, 0.6, 0.6],
                 "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 7]}},
                                {"type": "Image"}],
                 "children": [
                     visual("Board", (0.0, 0.0, 0.0), (10.0, 3.0, 0.3), "cube", "Missions/Banner"),
                     {"name": "Icon", "position": [-3.6, 0, -0.2], "scale": [2.2, 2.2, 0.1],
                      "components": [{"type": "RectTransform"}, {"type": "Image"},
                                     renderer("sphere", "Missions/Portal")]},
                     {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                 ]},
            ],
        }],
    }


def document():
    validate(MISSIONS)
    return {
        "materials": [
            {"name": "Missions/Gate", "color": "#29B6F6", "shader": "Unlit"},
            {"name": "Missions/Objective", "color": "#66BB6A", "shader": "Unlit"},
            {"name": "Missions/Portal", "color": "#FFB300", "shader": "Unlit"},
            {"name": "Missions/PortalGlow", "color": "#FFE08266", "shader": "Unlit"},
            {"name": "Missions/Banner", "color": "#3949AB", "shader": "Unlit"},
            {"name": "Missions/Spark", "color": "#FFF59D", "shader": "Unlit"},
        ],
        "objects": [
            {"name": "Missions",
             "components": [{"type": "ZVK_OpenWorldManager", "fields": {
                 "carPostion": {"ref": "Town/SpawnPoints/Cars/Car0"},
                 "TpsPosition": {"ref": "Town/SpawnPoints/Player"},
                 "AllMission": [{"ref": "Missions/Mission%d" % n} for n in range(len(MISSIONS))],
                 "AllMissiontriggers": {"ref": "MissionStarts"},
                 "TotalMisson": len(MISSIONS)}}],
             "children": [mission(n, m) for n, m in enumerate(MISSIONS)]},
            {"name": "MissionStarts",
             "children": [start_zone(k, *zone) for k, zone in enumerate(START_ZONES)]},
        ],
        "templates": [
            {"name": "CheckpointSpark", "scale": [0.25, 0.25, 0.25], "components": [
                # No collider: the sparks fly through the car that set them off.
                renderer("cube", "Missions/Spark"),
                {"type": "Rigidbody", "fields": {"mass": 0.2}}]},
        ],
    }


def main():
    text = json.dumps(document(), indent=1) + "\n"
    if "--check" in sys.argv[1:]:
        with open(OUTPUT, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit("missiongen: %s is out of date; run tools/missiongen/missiongen.py"
                         % os.path.relpath(OUTPUT, ROOT))
        return
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
