# Translate! on objects the import merged from entities of several colours gives each face
# the material chromabind translate gives its entity, whether the import's table gave two
# colours one material or not; one undo takes every slot back.
import json
import os
import subprocess
import sys

import bpy

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

args = harness.set_up()
checks = harness.Checks()

# ezdxf's drawing: on layer WALLS a face of ACI 1, 2, 3 and one by layer (7), each a metre
# wide and starting every 2 m along x, 2.8 m high; over them layer ROOF (ACI 5).
DRAWING = os.path.join(args.examples, "..", "tests", "dxf", "drawings", "layer-colours.dxf")
MATERIALS = ["Brick", "Concrete", "Glass", "Plaster", "Roof Tiles", "Steel", "Timber"]


# At import ACI 1 and 2 take one material; the second table tells them apart.
IMPORTED = args.file("imported.aci", "Brick\t1\nBrick\t2\nGlass\t3\nPlaster\t7\nRoof Tiles\t5\n")
CHANGED = args.file("changed.aci", "Brick\t1\nConcrete\t2\nSteel\t3\nTimber\t7\nGlass\t5\n")


def aci_by_place(centre):
    if centre.z > 2.7:
        return 5
    return {0: 1, 1: 2, 2: 3, 3: 7}[int(centre.x // 2)]


def face_materials():
    """The material each face shows, by the ACI number of the entity at its place."""
    found = {}
    for obj in bpy.data.objects:
        if obj.type != 'MESH':
            continue
        for face in obj.data.polygons:
            slot = obj.material_slots[face.material_index]
            aci = aci_by_place(obj.matrix_world @ face.center)
            found.setdefault(aci, set()).add(slot.material.name if slot.material else None)
    return found


def commands_materials(path):
    """The material chromabind translate gives each ACI number's entity with the table."""
    output = os.path.join(args.work, "command.gltf")
    subprocess.run([args.command, "translate", DRAWING, path, "--output", output, "--merge", "none",
                    "--quiet"], check=True, capture_output=True)
    with open(output) as source:
        document = json.load(source)
    found = {}
    for node in document["nodes"]:
        if "mesh" in node:
            primitive = document["meshes"][node["mesh"]]["primitives"][0]
            found[node["extras"]["aci"]] = {document["materials"][primitive["material"]]["name"]}
    return found


def imported(merge):
    harness.empty_scene()
    for name in MATERIALS:
        bpy.data.materials.new(name)
    result = bpy.ops.import_scene.chromabind_dxf(filepath=DRAWING, table=IMPORTED, merge=merge)
    checks.equal(result, {'FINISHED'}, merge + ": imported")


def slot_of(obj, aci):
    """The slot the faces of the ACI number's entity show."""
    faces = [f for f in obj.data.polygons if aci_by_place(obj.matrix_world @ f.center) == aci]
    return faces, faces[0].material_index


for merge in ("layer", "material"):
    imported(merge)
    merged = [obj for obj in bpy.data.objects if obj.type == 'MESH' and len(obj.material_slots) > 1]
    checks.true(merged, merge + ": an object merged from several colours")
    checks.equal(face_materials(), commands_materials(IMPORTED), merge + ": the import's materials")

    # update all: every face takes its own number's material, the two that shared one
    # at import as well.
    bpy.ops.chromabind.translate(filepath=CHANGED, update_all=True)
    checks.equal(face_materials(), commands_materials(CHANGED), merge + ": update all")

    # Without update all a face whose slot has a material keeps it; the emptied slot of
    # ACI 3 is the only one the run fills.
    imported(merge)
    walls = next(obj for obj in bpy.data.objects if obj.type == 'MESH' and any(
        aci_by_place(obj.matrix_world @ f.center) == 3 for f in obj.data.polygons))
    walls.material_slots[slot_of(walls, 3)[1]].material = None
    before = face_materials()
    bpy.ops.chromabind.translate(filepath=CHANGED)
    expected = {**before, 3: commands_materials(CHANGED)[3]}
    checks.equal(face_materials(), expected, merge + ": only the slot without a material")

# Faces of two numbers in one slot, as joining two objects leaves them: each number
# takes its own material, and the faces of the other keep theirs.
imported("layer")
walls = bpy.data.objects["WALLS"]
faces, slot = slot_of(walls, 1)
for face in slot_of(walls, 2)[0]:
    face.material_index = slot
bpy.ops.chromabind.translate(filepath=CHANGED, update_all=True)
checks.equal(face_materials(), commands_materials(CHANGED), "two numbers in one slot")

# One undo restores every slot of every merged object.
imported("layer")
harness.check_undo(checks, face_materials, filepath=CHANGED, update_all=True)

checks.finish()
