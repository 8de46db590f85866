#!/usr/bin/env python3
"""Writes content/scenes/gameplay/dog.json: the companion dog with its three breeds and their
balls. Run from the repository root: python3 tools/doggen/doggen.py

Each breed is an articulated model of boxes, spheres and cylinders: a torso, a head on a neck
pivot, four legs on shoulder and hip pivots and a tail on its root pivot, so DogPose can swing
them. Breed k matches the look-alike Town/LookAlikes/Dog<k> (colour and size)."""

import json
import os

CUBE, SPHERE, CAPSULE, CYLINDER = 0, 1, 2, 3

# name, body colour, patch colour, ball colour, size factor, leg length, torso (w, h, l),
# animator controller, bark
BREEDS = [
    ("Mutt", "#8D6E63", "#5D4037", "#E53935", 1.0, 0.36, (0.32, 0.3, 0.75), "DogMedium",
     "dog_bark_medium"),
    ("Terrier", "#E0C9A6", "#A1887F", "#C6FF00", 0.75, 0.24, (0.24, 0.22, 0.52), "DogSmall",
     "dog_bark_small"),
    ("Hound", "#3E2C23", "#BCAAA4", "#1E88E5", 1.25, 0.48, (0.4, 0.36, 0.95), "DogLarge",
     "dog_bark_large"),
]
SPAWN = [1.5, 0.15, -28.5]  # Town/SpawnPoints/Dog
NOSE = "#212121"


def obj(name, position=None, rotation=None, scale=None, components=None, children=None,
        active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = [round(v, 4) for v in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(name, kind, material, position, scale, rotation=None):
    return obj(name, position=position, rotation=rotation, scale=scale,
               components=[{"type": "MeshRenderer", "fields": {"mesh": kind,
                                                               "material": material}}])


def leg(name, x, y, z, length, s, material):
    return obj(name, position=(x, y, z), children=[
        mesh("Mesh", CYLINDER, material, (0, -length / 2.0, 0),
             (0.09 * s, length / 2.0, 0.09 * s)),
        mesh("Paw", SPHERE, material, (0, -length + 0.03 * s, 0.02 * s),
             (0.1 * s, 0.06 * s, 0.13 * s))])


def model(k, breed):
    name, _, _, ball, s, leg_len, (w, h, l), _, _ = breed
    body = "Dog/Breed%d" % k
    patch = "Dog/Patch%d" % k
    top = leg_len + h
    head = obj("Head", position=(0, leg_len + h * 0.85, l / 2.0), children=[
        mesh("Skull", SPHERE, body, (0, 0.1 * s, 0.08 * s), (0.26 * s, 0.24 * s, 0.26 * s)),
        mesh("Snout", CUBE, body, (0, 0.05 * s, 0.23 * s), (0.12 * s, 0.1 * s, 0.16 * s)),
        mesh("Nose", SPHERE, "Dog/Nose", (0, 0.08 * s, 0.31 * s), (0.05 * s, 0.04 * s, 0.04 * s)),
        mesh("EarL", CUBE, patch, (-0.09 * s, 0.2 * s, 0.04 * s), (0.05 * s, 0.14 * s, 0.09 * s),
             rotation=[0, 0, 20]),
        mesh("EarR", CUBE, patch, (0.09 * s, 0.2 * s, 0.04 * s), (0.05 * s, 0.14 * s, 0.09 * s),
             rotation=[0, 0, -20]),
        obj("MouthBall", active=False, position=(0, 0.02 * s, 0.33 * s), children=[
            mesh("Mesh", SPHERE, "Dog/Ball%d" % k, (0, 0, 0), (0.2, 0.2, 0.2))]),
    ])
    tail_half = 0.15 * s
    tail = obj("Tail", position=(0, top - 0.05 * s, -l / 2.0), children=[
        mesh("Mesh", CYLINDER, body, (0, 0.707 * tail_half, -0.707 * tail_half),
             (0.05 * s, tail_half, 0.05 * s), rotation=[-45, 0, 0])])
    x = w / 2.0 - 0.05 * s
    z = l / 2.0 - 0.09 * s
    return obj(name, active=(k == 0), components=[
        {"type": "DogId", "fields": {"MyID": k}},
        {"type": "DogTecthurechanger", "fields": {
            "coatColours": [b[1] for b in BREEDS], "patchColours": [b[2] for b in BREEDS],
            "DogMatName": "Dog/Coat"}},
    ], children=[
        mesh("Torso", CUBE, "Dog/Coat", (0, leg_len + h / 2.0, 0), (w, h, l)),
        head,
        leg("LegFL", -x, leg_len, z, leg_len, s, body),
        leg("LegFR", x, leg_len, z, leg_len, s, body),
        leg("LegBL", -x, leg_len, -z, leg_len, s, body),
        leg("LegBR", x, leg_len, -z, leg_len, s, body),
        tail,
    ])


def ball(k, breed):
    return obj("DogBall%d" % k, components=[
        {"type": "Rigidbody", "fields": {"mass": 0.2, "drag": 1.0, "angularDrag": 0.5}},
        {"type": "SphereCollider", "fields": {"radius": 0.11, "bounciness": 0.4}},
    ], children=[mesh("Mesh", SPHERE, "Dog/Ball%d" % k, (0, 0, 0), (0.22, 0.22, 0.22))])


def dog():
    names = [b[0] for b in BREEDS]
    tables = {
        "All_Dogs": [{"ref": "Dog/%s" % n} for n in names],
        "All_AnimatorController": [b[7] for b in BREEDS],
        "All_DogsAwatar": ["Dog"] * len(BREEDS),
        "All_AnimalsVoices": [b[8] for b in BREEDS],
        "All_Mouthpoints": [{"ref": "Dog/%s/Head/MouthBall" % n} for n in names],
        "All_Animal_Clones": [{"ref": "Town/LookAlikes/Dog%d" % k} for k in range(len(BREEDS))],
    }
    return obj("Dog", position=SPAWN, rotation=[0, 180, 0], components=[
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.4, 0.6, 0.9],
                                           "center": [0, 0.4, 0]}},
        {"type": "AudioSource", "fields": {"playOnAwake": False}},
        {"type": "Animator", "fields": {"controllerName": BREEDS[0][7], "avatar": "Dog"}},
        {"type": "Dogs", "fields": tables},
        {"type": "DogController", "fields": {
            "Main_Animator": {"ref": "Dog"}, "AllDogs": {"ref": "Dog"},
            "DogButton": {"ref": "HUD/TpsControle/Throw"}}},
        {"type": "DogPose", "fields": {"dog": {"ref": "Dog"}, "animator": {"ref": "Dog"}}},
    ], children=[model(k, b) for k, b in enumerate(BREEDS)])


def document():
    materials = [{"name": "Dog/Coat", "color": "#FFFFFF"}, {"name": "Dog/Nose", "color": NOSE}]
    for k, b in enumerate(BREEDS):
        materials += [{"name": "Dog/Breed%d" % k, "color": b[1]},
                      {"name": "Dog/Patch%d" % k, "color": b[2]},
                      {"name": "Dog/Ball%d" % k, "color": b[3]}]
    return {"materials": materials, "objects": [dog()],
            "templates": [ball(k, b) for k, b in enumerate(BREEDS)]}


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    path = os.path.join(root, "content", "scenes", "gameplay", "dog.json")
    with open(path, "w") as f:
        json.dump(document(), f, indent=2)
        f.write("\n")
