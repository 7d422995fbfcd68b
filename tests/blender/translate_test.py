# Translate! on a scene made here gives each object the material chromabind translate
# gives the same scene as a scene file; one undo takes a whole run back.
import json
import os
import subprocess
import sys

import bpy

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

args = harness.set_up()
checks = harness.Checks()
from chromabind import runs  # noqa: E402  (installed by set_up)

MATERIALS = ["Brick", "Concrete", "Glass", "Steel", "Timber"]
# The palette colours of the ACI numbers objects carry, (plain, filtered).
PALETTE = {1: ((250, 0, 0), (252, 0, 0)), 5: ((0, 0, 250), (0, 0, 252)),
           30: ((255, 127, 0), (255, 169, 0))}

# name, parent, mesh, renders, viewport colour (Hex), aci property, material.
OBJECTS = [
    ("Wall", None, True, True, (252, 0, 0), None, None),
    ("Door", None, True, True, (252, 0, 0), None, "Timber"),
    ("Fence", None, True, True, (250, 0, 0), None, None),
    ("Sketch", None, True, True, (200, 100, 50), None, None),
    ("Storey", None, False, True, (0, 0, 0), None, None),
    ("Slab", "Storey", True, True, (175, 175, 175), None, None),
    ("Pane", "Storey", True, True, (0, 252, 252), None, "Brick"),
    ("Hidden", "Storey", True, False, (252, 0, 0), None, None),
    ("Column", "Slab", True, True, (1, 2, 3), 5, None),
    ("Roof", None, True, True, (9, 9, 9), 30, None),
    ("Gate", None, True, True, (0, 0, 0), 1, "Concrete"),
]


def linear(byte):
    c = byte / 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def make_scene():
    harness.empty_scene()
    for name in MATERIALS:
        bpy.data.materials.new(name)
    made = {}
    for name, parent, mesh, renders, colour, aci, material in OBJECTS:
        data = bpy.data.meshes.new(name) if mesh else None
        obj = bpy.data.objects.new(name, data)
        bpy.context.scene.collection.objects.link(obj)
        obj.parent = made.get(parent)
        obj.hide_render = not renders
        obj.color = [linear(c) for c in colour] + [1.0]
        if aci is not None:
            obj["aci"] = aci
        if material:
            data.materials.append(bpy.data.materials[material])
        made[name] = obj


def scene_file(path, filtered):
    """The same scene as the command reads it; an object's ACI number is its wire colour
    there, the palette's colour of that number."""
    def node(name, parent, mesh, renders, colour, aci, material):
        wire = PALETTE[aci][1 if filtered else 0] if aci else colour
        children = [node(*o) for o in sorted(OBJECTS) if o[1] == name]
        return {"name": name, "object": "geometry" if mesh else "helper",
                "wire": "#%02X%02X%02X" % wire, "material": material, "renderable": renders,
                "children": children}
    top = [node(*o) for o in sorted(OBJECTS) if o[1] is None]
    with open(path, "w") as out:
        json.dump({"materials": MATERIALS, "root": {"name": "", "children": top}}, out)


def command_materials(table, options, answers):
    scene = os.path.join(args.work, "scene.json")
    output = os.path.join(args.work, "translated.json")
    if os.path.exists(output):
        os.remove(output)
    scene_file(scene, options.get("filter", True))
    flags = [flag for name, flag in (("update_all", "--update-all"),) if options.get(name)]
    flags += [flag for name, flag in (("strict", "--no-strict"), ("filter", "--no-filter"),
                                      ("verbose", "--quiet")) if not options.get(name, True)]
    subprocess.run([args.command, "translate", scene, table, "--output", output] + flags,
                   input="".join("y\n" if a else "n\n" for a in answers), text=True,
                   capture_output=True)
    if not os.path.exists(output):
        return None
    with open(output) as source:
        root = json.load(source)["root"]
    found = {}

    def walk(node):
        if node["name"]:
            found[node["name"]] = node["material"]
        for child in node["children"]:
            walk(child)
    walk(root)
    return found


def blender_materials():
    found = {}
    for name, *_ in OBJECTS:
        obj = bpy.data.objects[name]
        material = obj.material_slots[0].material if obj.material_slots else None
        found[name] = material.name if material else None
    return found


PLAIN = args.file("plain.aci", "Brick\t1\nGlass\t4\nSteel\t5\nConcrete\t8\nTimber\t30\n")
MISSING = args.file("missing.aci", "Brick\t1\nMarble\t5\nTimber\t30\n")
TWICE = args.file("twice.aci", "Brick\t1\nSteel\t1\nGlass\t4\nSteel\t5\n")

# options, table, answers: every setting on and off, a missing material, a repeated
# number answered Yes and No.
CASES = [
    ({}, PLAIN, []),
    ({"update_all": True}, PLAIN, []),
    ({"strict": False}, PLAIN, []),
    ({"filter": False}, PLAIN, []),
    ({"strict": False, "filter": False, "update_all": True}, PLAIN, []),
    ({"verbose": False}, MISSING, []),
    ({}, MISSING, [True]),
    ({}, TWICE, [True]),
    ({}, TWICE, [False]),
]

for options, path, answers in CASES:
    what = "%s with %s, answers %s" % (options, os.path.basename(path), answers)
    make_scene()
    before = blender_materials()
    expected = command_materials(path, options, answers)
    text = ", ".join("yes" if a else "no" for a in answers)
    result = bpy.ops.chromabind.translate(filepath=path, answers=text, **options)
    if expected is None:
        checks.equal(result, {'CANCELLED'}, what + ": the run stops as the command's does")
        checks.equal(blender_materials(), before, what + ": nothing changed")
    else:
        checks.equal(result, {'FINISHED'}, what + ": the run ends")
        checks.equal(blender_materials(), expected, what + ": the command's materials")
    checks.equal(len(runs.last.texts(runs.QUESTION)), len(answers), what + ": the questions asked")

# The run's boxes are the plug-in's own texts.
make_scene()
bpy.ops.chromabind.translate(filepath=MISSING, yes=True)
checks.equal(runs.last.texts(runs.QUESTION),
             ["1 material(s) in your file are not defined in library!\nContinue?"],
             "the question about a missing material")
checks.equal(runs.last.texts(runs.INFO), ["material of 1 node(s) could't be set!"],
             "the summary: the slab's ACI 8 is not in the table")

# Cancelled half way: the objects the run reached keep their new materials, the others
# their old ones, in the run's order (each object after its children).
make_scene()
full = command_materials(PLAIN, {"update_all": True}, [])
bpy.ops.chromabind.translate(filepath=PLAIN, update_all=True, cancel_after=5)
checks.equal(runs.last.texts(runs.INFO), [], "a cancelled run still shows its summary only when due")
got = blender_materials()
# Door, Fence, Gate, Roof, Sketch come first; then Pane, Column, Slab (Storey's, the
# slab after its column) and Wall.
reached = {"Door", "Fence", "Gate", "Roof", "Sketch"}
before = {name: material for name, _, _, _, _, _, material in OBJECTS}
for name, *_ in OBJECTS:
    checks.equal(got[name], full[name] if name in reached else before[name],
                 "cancelled after 5 objects: " + name)

# One undo takes the whole run back, every material with it.
make_scene()
harness.check_undo(checks, blender_materials, filepath=PLAIN, update_all=True, strict=False)

checks.finish()
