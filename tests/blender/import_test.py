# File > Import > DXF with ACI materials gives what Blender's glTF importer makes of the
# command's glTF of the same drawing: the objects, their materials and their aci, layer
# and handle; the temporary folder goes, and Blender's numpy is left as it was.
import os
import subprocess
import sys
import tempfile

import bpy
import numpy

sys.path.insert(0, os.path.dirname(__file__))
import harness  # noqa: E402

args = harness.set_up()
checks = harness.Checks()
from chromabind import gltf_import  # noqa: E402  (installed by set_up)

DRAWING = os.path.join(args.examples, "office.dxf")
TABLE = os.path.join(args.examples, "office.aci")
LIBRARY = os.path.join(args.examples, "office-materials.json")
LAYERS = os.path.join(args.examples, "office-layers.txt")
numpy_had_bool = "bool" in numpy.__dict__


def scene_record():
    objects = {}
    for obj in bpy.data.objects:
        objects[obj.name] = (
            obj.type, obj.parent.name if obj.parent else None,
            tuple(round(x, 4) for x in obj.dimensions),
            # The materials it shows: the add-on gives each ACI number of a merged object
            # a slot of its own, where Blender's importer gives two that share a material
            # one (merged_test.py).
            tuple(dict.fromkeys(slot.material.name if slot.material else None
                                for slot in obj.material_slots)),
            {key: obj[key] for key in ("aci", "layer", "handle") if key in obj})
    materials = {m.name: tuple(round(c, 4) for c in m.diffuse_color) for m in bpy.data.materials}
    return objects, materials


def commands_gltf(*extra):
    output = os.path.join(args.work, "office.glb")
    subprocess.run([args.command, "translate", DRAWING, TABLE, "--output", output, "--quiet"] +
                   list(extra), check=True, capture_output=True)
    harness.empty_scene()
    with gltf_import.numpy_bool():
        bpy.ops.import_scene.gltf(filepath=output)
    return scene_record()


# The command's options, and the import's of the same name.
imported = {}
for extra, options in (([], {}), (["--materials", LIBRARY], {"materials": LIBRARY}),
                       (["--layers", LAYERS], {"layers": LAYERS}),
                       (["--units", "mm"], {"units": "mm"}),
                       (["--merge", "none"], {"merge": "none"}),
                       (["--merge", "material", "--smooth", "30"], {"merge": "material", "smooth": 30})):
    what = "office.dxf with office.aci " + " ".join(os.path.basename(e) for e in extra)
    expected = commands_gltf(*extra)
    harness.empty_scene()
    result = bpy.ops.import_scene.chromabind_dxf(filepath=DRAWING, table=TABLE, **options)
    checks.equal(result, {'FINISHED'}, what + ": imported")
    got = scene_record()
    checks.equal(sorted(got[0]), sorted(expected[0]), what + ": the objects")
    checks.equal(got[0], expected[0], what + ": materials, parents and custom properties")
    checks.equal(got[1], expected[1], what + ": the materials and their colours")
    checks.true(any(record[-1] for record in got[0].values()), what + ": custom properties")
    imported[" ".join(extra)] = got[0]

# A drawing said to be in millimetres comes in a thousand times smaller.
wall = next(name for name, record in imported[""].items() if record[-1].get("layer") == "A-WALL")
checks.equal(tuple(round(x / 1000, 4) for x in imported[""][wall][2]),
             tuple(round(x, 4) for x in imported["--units mm"][wall][2]), "--units mm")

# The table beside the drawing is taken when none is named; a second import uses the
# materials the file has instead of making "Brick.001".
harness.empty_scene()
bpy.ops.import_scene.chromabind_dxf(filepath=DRAWING)
materials = sorted(m.name for m in bpy.data.materials)
bpy.ops.import_scene.chromabind_dxf(filepath=DRAWING)
checks.equal(sorted(m.name for m in bpy.data.materials), materials,
             "a second import keeps the library")
checks.true(len(bpy.data.objects) > 0 and all(
    obj.material_slots[0].material.name in materials for obj in bpy.data.objects
    if obj.type == 'MESH'), "every mesh has a library material")

# A run that stops writes nothing, so nothing is imported.
twice = os.path.join(args.work, "twice.aci")
with open(twice, "w") as out:
    out.write("Brick\t1\nGlass\t1\n")
harness.empty_scene()
checks.equal(bpy.ops.import_scene.chromabind_dxf(filepath=DRAWING, table=twice, answers="no"),
             {'CANCELLED'}, "a No stops the import")
checks.equal(len(bpy.data.objects), 0, "nothing imported after a No")

checks.equal(tempfile.gettempdir(), os.path.join(args.work, "tmp"), "the test's own temporary folder")
checks.equal(os.listdir(tempfile.gettempdir()), [], "the temporary folders are gone")
checks.equal("bool" in numpy.__dict__, numpy_had_bool, "numpy as it was")
checks.finish()
