#!/usr/bin/env python3
"""Checks that every #include in the tree respects the layers.

    layercheck.py [ROOT]     (default: the repository this file is in)

Layers, bottom to top: engine, packages, game, app. A file may include headers of its own
layer and of the layers below, never above. Tests, benchmarks, fuzz targets and tools sit
above every layer. Some headers are private whatever the layer:

- engine/physics/bullet/ and Bullet's own headers: only engine/physics uses them; everything
  else drives physics through engine types (Physics, Rigidbody, RaycastVehicle, ...).
- engine/platform/ and the SDL, OpenGL and ImGui headers: the windowed backends, for the
  backends themselves, the executable (app/) and their tests only.

Inside the game, game/core and game/services are a library of their own that the rest of the
game stands on (the thread sanitizer builds it alone): they include nothing else of game/.

Prints one line per breach (file:line, the include, the rule) and exits 1 if there is any.
"""

import pathlib
import re
import sys

LAYERS = ["engine", "packages", "game", "app"]
ABOVE_ALL = {"tests", "bench", "fuzz", "tools"}
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
SKIPPED = {"build", ".git"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
BULLET_SYSTEM = re.compile(r"^(bt[A-Z]\w*\.h|btBulletDynamicsCommon\.h|btBulletCollisionCommon\.h|"
                           r"BulletCollision/|BulletDynamics/|BulletSoftBody/|LinearMath/)")
WINDOWING_SYSTEM = re.compile(r"^(SDL\w*\.h|SDL2/|epoxy/|GL/|imgui\w*\.h|imgui/)")


def rank(top):
    if top in ABOVE_ALL:
        return len(LAYERS)
    return LAYERS.index(top) if top in LAYERS else None


def private_rule(source, target, system):
    """The breach of a private-header rule, or None."""
    in_physics = source.startswith("engine/physics/")
    windowed = source.startswith(("engine/platform/", "app/", "tests/"))
    if system:
        if BULLET_SYSTEM.match(target) and not in_physics:
            return "Bullet's headers are private to engine/physics"
        if WINDOWING_SYSTEM.match(target) and not windowed:
            return "SDL, OpenGL and ImGui are private to the windowed backends (engine/platform)"
        return None
    if target.startswith("engine/physics/bullet/") and not in_physics:
        return "engine/physics/bullet/ is private to engine/physics"
    if target.startswith("engine/platform/") and not windowed:
        return "engine/platform/ is for the executable (app/) and its tests only"
    return None


def layer_rule(source, target):
    source_rank = rank(source.split("/", 1)[0])
    target_top = target.split("/", 1)[0]
    target_rank = rank(target_top) if target_top in LAYERS else None
    if source_rank is None or target_rank is None or target_rank <= source_rank:
        return None
    return f"{source.split('/', 1)[0]} may not include {target_top}, a layer above it"


GAME_SERVICES = ("game/core/", "game/services/")


def services_rule(source, target):
    if source.startswith(GAME_SERVICES) and target.startswith("game/") and not target.startswith(GAME_SERVICES):
        return "game/core and game/services may include only each other of the game"
    return None


def check_file(root, path):
    source = path.relative_to(root).as_posix()
    breaches = []
    try:
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
    except OSError as error:
        return [f"{source}: cannot read: {error}"]
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        system = match.group(1) == "<"
        target = match.group(2)
        rule = private_rule(source, target, system) or (
            None if system else layer_rule(source, target) or services_rule(source, target))
        if rule:
            breaches.append(f"{source}:{number}: includes {target}: {rule}")
    return breaches


def sources(root):
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root).parts
        if relative and relative[0] in SKIPPED:
            continue
        if path.is_file() and path.suffix in SOURCE_SUFFIXES:
            yield path


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    if not root.is_dir():
        print(f"layercheck: {root} is not a directory", file=sys.stderr)
        return 2
    checked = 0
    breaches = []
    for path in sources(root):
        checked += 1
        breaches.extend(check_file(root, path))
    for breach in breaches:
        print(breach)
    print(f"layercheck: {checked} files, {len(breaches)} breaches")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
